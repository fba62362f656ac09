// Start-up, shut-down and special-folder services of the engine program.
#include "engine/server/com_compat.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/activation.h"
#include "platform/kernel/files.h"

HRESULT CoInitializeExIfAvailable(DWORD flags) { return CoInitializeEx(nullptr, flags); }

HRESULT CoSuspendClassObjectsIfAvailable() { return CoSuspendClassObjects(); }

BOOL GetSpecialFolderPathCompat(HWND, LPSTR path, int folder, BOOL create) {
  if (!path || folder != CSIDL_PERSONAL) return FALSE;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return FALSE;
  std::string documents = std::string(home) + "/Documents";
  if (documents.size() >= MAX_PATH) return FALSE;
  if (create) CreateDirectoryA(documents.c_str(), nullptr);
  DWORD attributes = GetFileAttributesA(documents.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  std::memcpy(path, documents.c_str(), documents.size() + 1);
  return TRUE;
}
