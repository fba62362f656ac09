// Server paths of ProgIDs and the self-registration of in-process libraries through dlopen.
#include "addinregistrar/addin_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "addinregistrar/registry_values.h"

namespace zr::addinregistrar {
namespace {

constexpr size_t kPathBytes = 260;

// The program of a server's command line as the registry gives it: a path in double quotes (as
// the programs of the system register themselves, so that a folder with blanks stays one path)
// is the text between the quotes, whatever follows; an unquoted one ends before the first blank
// followed by '/' or '-' (a switch). Empty for an unterminated quote.
std::string ServerProgram(std::string path) {
  if (!path.empty() && path[0] == '"') {
    const size_t close = path.find('"', 1);
    return close == std::string::npos ? std::string() : path.substr(1, close - 1);
  }
  for (size_t at = path.find(' '); at != std::string::npos; at = path.find(' ', at + 1)) {
    size_t next = path.find_first_not_of(' ', at);
    if (next != std::string::npos && (path[next] == '/' || path[next] == '-')) {
      path.resize(at);
      break;
    }
  }
  while (!path.empty() && path.back() == ' ') path.pop_back();
  return path;
}

LibraryCall Failure(unsigned long code, std::string text) { return LibraryCall{false, code, std::move(text)}; }

LibraryCall CallEntry(const std::string& path, const char* entry) {
  if (path.empty() || path[0] != '/') return Failure(EINVAL, "not an absolute path: \"" + path + "\"");
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return Failure(errno, path + ": " + std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return Failure(EINVAL, path + ": not a regular file");
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    return Failure(ENOEXEC, error ? error : path);
  }
  using Entry = long (*)();
  auto function = reinterpret_cast<Entry>(dlsym(library, entry));
  LibraryCall call;
  if (!function) {
    const char* error = dlerror();
    call = Failure(ENOENT, error ? error : entry);
  } else {
    // An HRESULT: negative on failure.
    auto result = static_cast<int32_t>(function());
    call =
        result >= 0 ? LibraryCall{true, 0, {}} : Failure(static_cast<uint32_t>(result), std::string(entry) + " failed");
  }
  dlclose(library);
  return call;
}

}  // namespace

bool FindProgIDServerPath(const std::string& progId, std::string* path) {
  if (progId.empty()) return false;
  std::string clsid = ReadString(HKEY_CLASSES_ROOT, progId + "\\CLSID", "", kPathBytes);
  if (clsid.empty()) return false;
  std::string server = ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\LocalServer32", "", kPathBytes);
  if (server.empty()) server = ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", "", kPathBytes);
  server = ServerProgram(server);
  struct stat status {};
  if (server.empty() || stat(server.c_str(), &status) != 0) return false;
  if (path) *path = server;
  return true;
}

bool IsProgIDRegistered(const std::string& progId) { return FindProgIDServerPath(progId, nullptr); }

LibraryCall CallDllRegisterServer(const std::string& path) { return CallEntry(path, "DllRegisterServer"); }

LibraryCall CallDllUnregisterServer(const std::string& path) { return CallEntry(path, "DllUnregisterServer"); }

}  // namespace zr::addinregistrar
