// Private: error mapping for calls on file-system paths, shared by the file, path and mapping code.
#pragma once

#include <string>

#include "platform/kernel/files.h"
#include "platform/kernel/types.h"

namespace zr {

// The Windows error for a failed call on `path` (UTF-8): ENOENT gives ERROR_FILE_NOT_FOUND when
// the parent folder exists and ERROR_PATH_NOT_FOUND when it does not; others as ErrorFromErrno.
DWORD ErrorFromPathErrno(int errnoValue, const std::string& path);

// The Windows attributes of a file-system path (following symbolic links); FALSE with the last
// error set when it cannot be read.
BOOL NativeAttributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data);

}  // namespace zr
