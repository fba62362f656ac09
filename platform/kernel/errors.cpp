// Per-thread last error and the mapping of errno values to Windows error codes.
#include "platform/kernel/errors.h"

#include <cerrno>

namespace {
// Keeps one last-error value per thread, starting at ERROR_SUCCESS, and fills it from errno when a
// system call has failed. FailWithErrno passes errno through ErrorFromErrno to SetLastError, so a
// failure in one thread is not seen by GetLastError in another.
thread_local DWORD lastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

namespace zr {

// Several errno values share one result, so the original cannot be recovered from it. Values not
// listed become ERROR_GEN_FAILURE, never success.
DWORD ErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EAGAIN: return ERROR_LOCK_VIOLATION;  // the only would-block case here: a held lock
    case EBUSY: return ERROR_BUSY;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EIO: return ERROR_GEN_FAILURE;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EDEADLK: return ERROR_LOCK_VIOLATION;
    case EFBIG:
    case EOVERFLOW: return ERROR_ARITHMETIC_OVERFLOW;
    default: return ERROR_GEN_FAILURE;
  }
}

BOOL FailWithErrno() {
  // Call this straight after the failing call, since another library call may overwrite errno.
  SetLastError(ErrorFromErrno(errno));
  return FALSE;
}

}  // namespace zr
