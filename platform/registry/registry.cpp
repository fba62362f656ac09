// Registry calls with Windows' names and meanings over the hive databases.
#include "platform/registry/registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/kernel/code_pages.h"
#include "platform/kernel/files.h"
#include "platform/kernel/kernel_object.h"
#include "platform/registry/change_notifier.h"
#include "platform/registry/hive.h"
#include "platform/registry/key_handle.h"

namespace zr {

namespace {

// The low bits above this base are the hive's index: HKEY_CURRENT_USER is 0x80000001, so it gives
// index 1.
constexpr uintptr_t kFirstPredefined = 0x80000000u;
// The order must match the numbers of the HKEY_ constants: index 0 is HKEY_CLASSES_ROOT, 1 is
// HKEY_CURRENT_USER and 2 is HKEY_LOCAL_MACHINE. Swapping two names would make each root open the
// other's database.
constexpr const char* kHiveFiles[] = {"classes.db", "user.db", "machine.db"};
constexpr size_t kHives = std::size(kHiveFiles);

// With three hives this accepts 0x80000000 to 0x80000002. 0x80000003 is not predefined and is
// looked up as an ordinary handle.
bool IsPredefined(uintptr_t value) { return value >= kFirstPredefined && value < kFirstPredefined + kHives; }

// The process-wide registry state: the hives, the open key handles and the change notifier.
// Made on first use and never destroyed, so that registry calls stay valid during static
// destruction; its own mutex guards the hive and handle tables (each Hive and the notifier lock
// themselves).
class RegistryState {
 public:
  static RegistryState& Get() {
    // The language runs this initialiser once even when several threads arrive together, so there
    // is one state and one exit handler.
    static RegistryState* state = [] {
      auto* made = new RegistryState;
      // The hives are never closed; their logs are copied into their files when the process ends.
      std::atexit([] { Get().Checkpoint(); });
      return made;
    }();
    return *state;
  }

  // Runs at process exit, when another thread may still be inside a registry call. It gives up
  // rather than wait for the mutex, since a holder that no longer runs would hang the exit. Hives
  // that were not opened have a null slot and are skipped.
  void Checkpoint() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (auto& hive : hives_) {
      if (hive) hive->Checkpoint();
    }
  }

  // The handle behind an HKEY (a predefined key or an open handle), or null.
  std::shared_ptr<KeyHandle> Find(HKEY key) {
    // The HKEY is treated as a number and not dereferenced, so an arbitrary value from a caller
    // ends in a failed lookup.
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    std::lock_guard lock(mutex_);
    if (IsPredefined(value)) {
      size_t index = value - kFirstPredefined;
      // The handle of a predefined key is made on first use, and that use also opens its hive; the
      // other hives stay closed. It is kept and shared by later calls, so an enumeration cursor in
      // it is shared by every user of that root.
      if (!predefined_[index]) {
        predefined_[index] = std::make_shared<KeyHandle>(HiveLocked(index), kRootKeyId, KEY_ALL_ACCESS);
      }
      return predefined_[index];
    }
    auto it = handles_.find(value);
    // The caller gets a share in the handle, so a RegCloseKey on another thread cannot destroy it
    // in the middle of a call.
    return it == handles_.end() ? nullptr : it->second;
  }

  HKEY Add(std::shared_ptr<KeyHandle> handle) {
    std::lock_guard lock(mutex_);
    // Numbers count up and are not given out again after a close, so a stale HKEY does not come to
    // mean a newer key.
    uintptr_t value = nextHandle_++;
    handles_.emplace(value, std::move(handle));
    return reinterpret_cast<HKEY>(value);
  }

  std::shared_ptr<KeyHandle> Remove(HKEY key) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(reinterpret_cast<uintptr_t>(key));
    if (it == handles_.end()) return nullptr;
    // The handle is moved out before its entry is erased. The caller thus decides when it is
    // destroyed, which happens after mutex_ is released.
    std::shared_ptr<KeyHandle> handle = std::move(it->second);
    handles_.erase(it);
    return handle;
  }

  ChangeNotifier& notifier() { return notifier_; }

  // The order matters. The notifier's polling stops first, while the handles and hives still
  // exist. Handles go before hives because they hold plain pointers to them, which would dangle
  // otherwise. nextHandle_ keeps its value, so an HKEY from before the reset stays unknown instead
  // of naming a new key.
  void Reset() {
    notifier_.Stop();
    std::lock_guard lock(mutex_);
    handles_.clear();
    for (auto& handle : predefined_) handle.reset();
    for (auto& hive : hives_) hive.reset();
    // The environment may name another folder next time, which then has to be created.
    folderMade_ = false;
  }

 private:
  // The caller must hold mutex_. Opens the hive on first use and returns a pointer that stays
  // owned by hives_ and valid until Reset.
  Hive* HiveLocked(size_t index) {
    if (!hives_[index]) {
      std::string folder = RegistryFolder();
      if (!folderMade_) {
        MakeFolder(folder);
        folderMade_ = true;
      }
      // As on Windows, the user's and the machine's hives start with their "Software" key.
      std::vector<std::u16string> initialKeys;
      // Index 0 is HKEY_CLASSES_ROOT, which gets no initial key.
      if (index != 0) initialKeys.push_back(u"Software");
      hives_[index] = std::make_unique<Hive>(folder + "/" + kHiveFiles[index], std::move(initialKeys));
    }
    return hives_[index].get();
  }

  // Creates the folder and its missing parents, private to the user. A failure is reported here;
  // the hive then fails to open with ERROR_CANTOPEN.
  static void MakeFolder(const std::string& folder) {
    // Stops at each "/" and at the end of the text, so parents are made before children: "/a/b"
    // gives "/a" at position 2 and "/a/b" at position 4. Starting at 1 skips the leading "/",
    // which would give an empty name.
    for (size_t slash = 1; slash <= folder.size(); ++slash) {
      if (slash != folder.size() && folder[slash] != '/') continue;
      std::string part = folder.substr(0, slash);
      // A folder that exists already is the usual case for the parents and is no failure.
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "registry: cannot create %s: %s\n", part.c_str(), std::strerror(errno));
        return;
      }
    }
  }

  std::mutex mutex_;
  // This and predefined_ have one slot for each entry of kHiveFiles, null until first use.
  std::array<std::unique_ptr<Hive>, kHives> hives_;
  std::array<std::shared_ptr<KeyHandle>, kHives> predefined_;
  // Holds the handles made by opening or creating keys. Predefined keys are kept apart in
  // predefined_, so closing cannot remove them.
  std::unordered_map<uintptr_t, std::shared_ptr<KeyHandle>> handles_;
  // Starts above zero, so no open key is ever represented by a null HKEY.
  uintptr_t nextHandle_ = 0x1000;
  bool folderMade_ = false;
  ChangeNotifier notifier_;
};

// Turns the generic rights into registry rights, then drops the bits outside KEY_ALL_ACCESS.
// GENERIC_READ becomes KEY_READ, 0x20019, and KEY_READ with KEY_WOW64_64KEY, 0x20119, also ends as
// 0x20019. Later checks therefore need to look at specific rights alone.
REGSAM NormaliseAccess(REGSAM access) {
  if ((access & (MAXIMUM_ALLOWED | GENERIC_ALL)) != 0) access |= KEY_ALL_ACCESS;
  if ((access & (GENERIC_READ | GENERIC_EXECUTE)) != 0) access |= KEY_READ;
  if ((access & GENERIC_WRITE) != 0) access |= KEY_WRITE;
  return access & KEY_ALL_ACCESS;
}

// True when the handle has all the rights asked for, not just one of them.
bool Has(const KeyHandle& handle, REGSAM rights) { return (handle.access & rights) == rights; }

// Splits "A\B\C" into its names. A null or empty text is the empty path; one trailing "\" is
// allowed. A leading "\" or an empty name gives ERROR_BAD_PATHNAME, a name longer than 255
// characters ERROR_INVALID_PARAMETER.
LONG SplitKeyPath(LPCWSTR text, KeyPath* path) {
  path->clear();
  if (text == nullptr) return ERROR_SUCCESS;
  std::u16string_view rest(text);
  // Removing a single "\" makes "A\B\" the same as "A\B". In "A\\" one remains, so the loop finds
  // an empty second name and refuses the path. A text that is just "\" becomes the empty path.
  if (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
  if (rest.empty()) return ERROR_SUCCESS;
  while (true) {
    size_t slash = rest.find(u'\\');
    // When no "\" is left, slash is npos and substr takes the rest of the text as the last name.
    std::u16string_view name = rest.substr(0, slash);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    if (name.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
    path->push_back(name);
    if (slash == std::u16string_view::npos) return ERROR_SUCCESS;
    rest.remove_prefix(slash + 1);
  }
}

// Null and empty both name the default value. The view borrows the caller's text and must not
// outlive it.
std::u16string_view ValueName(LPCWSTR name) { return name == nullptr ? std::u16string_view() : name; }

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The bytes a read returns: string values get the terminator they lack (a list of strings a
// second one), so that a buffer sized by a size query always holds a terminated string.
void AddTerminators(DWORD type, std::vector<BYTE>* data) {
  if (!IsStringType(type)) return;
  // String data is handled in units of two bytes, so an odd length is filled up with a zero byte
  // first. The three bytes 41 00 00 become 41 00 00 00, which already ends in a terminator and
  // gets nothing more.
  if (data->size() % 2 != 0) data->push_back(0);
  // Tests the unit that many places from the end, 1 being the last. The size is read anew at each
  // call, so the answer is still right after an insertion.
  auto lastUnitIsZero = [&](size_t fromEnd) {
    size_t at = data->size() - 2 * fromEnd;
    return (*data)[at] == 0 && (*data)[at + 1] == 0;
  };
  if (data->empty() || !lastUnitIsZero(1)) data->insert(data->end(), {0, 0});
  // A list "a" stored as 61 00 00 00 has its string's terminator but not the list's, and grows to
  // six bytes. An empty list is two zero bytes, which the size test leaves as it is.
  if (type == REG_MULTI_SZ && data->size() >= 4 && !lastUnitIsZero(2)) data->insert(data->end(), {0, 0});
}

// Hands data out as RegQueryValueEx does.
LONG CopyOut(DWORD type, const std::vector<BYTE>& data, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpType != nullptr) *lpType = type;
  // Without a size pointer just the type is wanted. Callers have already refused a data buffer
  // that comes without its size.
  if (lpcbData == nullptr) return ERROR_SUCCESS;
  // The size is reported in a DWORD, so larger data is refused before the cast could cut its
  // length.
  if (data.size() > std::numeric_limits<DWORD>::max()) return ERROR_INVALID_PARAMETER;
  DWORD size = static_cast<DWORD>(data.size());
  if (lpData == nullptr) {
    *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (size != 0) std::memcpy(lpData, data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

// String data converted from UTF-16 to the ANSI code page, every unit (terminators included).
std::vector<BYTE> AnsiData(DWORD type, const std::vector<BYTE>& data) {
  if (!IsStringType(type) || data.empty()) return data;
  std::u16string units(data.size() / 2, u'\0');
  std::memcpy(units.data(), data.data(), units.size() * 2);
  std::string ansi = FromUtf16(units, CP_ACP);
  return std::vector<BYTE>(ansi.begin(), ansi.end());
}

// Keeps null apart from empty, because the W forms treat them differently: RegCreateKeyExW refuses
// a null subkey name but accepts an empty one.
std::optional<std::u16string> WideName(LPCSTR name) {
  if (name == nullptr) return std::nullopt;
  return ToUtf16(name, CP_ACP);
}

// The pointer is valid as long as the optional it came from. The A forms pass a temporary, which
// lives until the end of the full expression, so the W call has to stand in that same expression.
LPCWSTR Ptr(const std::optional<std::u16string>& name) { return name ? name->c_str() : nullptr; }

// Splits the 64-bit count into its low and then its high half: 0x100000002 gives low 2 and high 1.
// The cast to unsigned makes the shift fill with zeros.
FILETIME ToFileTime(int64_t count) {
  auto value = static_cast<uint64_t>(count);
  return {static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

// Copies a name with its terminator into a buffer of *size characters; ERROR_MORE_DATA (size
// untouched) when it does not fit.
template <class Char>
LONG CopyName(std::basic_string_view<Char> name, Char* buffer, LPDWORD size) {
  // The size given includes room for the terminator but the size returned does not: "Key" needs 4
  // and reports 3. A caller that loops over an enumeration must therefore set the size back to its
  // buffer's before each call.
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Reports an empty class. The buffer is written when it has room for at least one character, and
// unit is that character's size in bytes, so one function serves both the W and the A forms.
void ClearClass(LPDWORD lpcchClass, void* lpClass, size_t unit) {
  if (lpcchClass == nullptr) return;
  if (lpClass != nullptr && *lpcchClass > 0) std::memset(lpClass, 0, unit);
  *lpcchClass = 0;
}

}  // namespace

void ResetRegistry() { RegistryState::Get().Reset(); }

size_t PendingRegistryNotifications() { return RegistryState::Get().notifier().PendingCount(); }

// The first usable source wins. ZR_REGISTRY_DIR is taken as given, while XDG_DATA_HOME and HOME
// count only when they are absolute paths. Without a usable HOME the user database supplies the
// home directory, and /tmp stands in if it has no entry.
std::string RegistryFolder() {
  const char* own = std::getenv("ZR_REGISTRY_DIR");
  if (own != nullptr && *own != '\0') return own;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && *data == '/') return std::string(data) + "/zorvander/registry";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : "/tmp";
  }
  return std::string(home) + "/.local/share/zorvander/registry";
}

}  // namespace zr

using zr::KeyHandle;
using zr::RegistryState;

namespace zr {
namespace {

// The handle of hKey and the path of lpSubKey, the first steps of every call that names a key.
LONG BaseAndPath(HKEY hKey, LPCWSTR lpSubKey, std::shared_ptr<KeyHandle>* base, KeyPath* path) {
  *base = RegistryState::Get().Find(hKey);
  // The handle is checked before the path, so a call with both wrong reports ERROR_INVALID_HANDLE.
  if (!*base) return ERROR_INVALID_HANDLE;
  return SplitKeyPath(lpSubKey, path);
}

}  // namespace
}  // namespace zr

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult) {
  // The result is set to null right after this check, so a failed call leaves no leftover handle
  // in the caller's variable.
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  auto& state = RegistryState::Get();
  std::shared_ptr<KeyHandle> base;
  zr::KeyPath path;
  LONG result = zr::BaseAndPath(hKey, lpSubKey, &base, &path);
  if (result != ERROR_SUCCESS) return result;
  zr::KeyId key;
  // No right of the base handle is needed to open a key below it, and the new handle gets the
  // rights asked for here rather than those of its base.
  result = base->hive->Lookup(base->key, path, &key);
  if (result != ERROR_SUCCESS) return result;
  *phkResult = state.Add(std::make_shared<KeyHandle>(base->hive, key, zr::NormaliseAccess(samDesired)));
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  return RegOpenKeyExW(hKey, zr::Ptr(zr::WideName(lpSubKey)), ulOptions, samDesired, phkResult);
}

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD /*Reserved*/, LPWSTR /*lpClass*/, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                     LPDWORD lpdwDisposition) {
  // An empty subkey name passes this test and leads to hKey itself, while null is refused.
  if (phkResult == nullptr || lpSubKey == nullptr || (dwOptions & REG_OPTION_VOLATILE) != 0) {
    return ERROR_INVALID_PARAMETER;
  }
  *phkResult = nullptr;
  auto& state = RegistryState::Get();
  std::shared_ptr<KeyHandle> base;
  zr::KeyPath path;
  LONG result = zr::BaseAndPath(hKey, lpSubKey, &base, &path);
  if (result != ERROR_SUCCESS) return result;
  zr::KeyId key;
  bool created = false;
  // The right to create is handed over as a flag instead of being checked here, because whether it
  // is needed depends on whether the path exists, which Create finds out.
  result = base->hive->Create(base->key, path, zr::Has(*base, KEY_CREATE_SUB_KEY), &key, &created);
  if (result != ERROR_SUCCESS) return result;
  // Opening an existing key changes nothing, so there is nothing to tell the notifier.
  if (created) state.notifier().Poke();
  *phkResult = state.Add(std::make_shared<KeyHandle>(base->hive, key, zr::NormaliseAccess(samDesired)));
  if (lpdwDisposition != nullptr) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR /*lpClass*/, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition) {
  return RegCreateKeyExW(hKey, zr::Ptr(zr::WideName(lpSubKey)), Reserved, nullptr, dwOptions, samDesired,
                         lpSecurityAttributes, phkResult, lpdwDisposition);
}

LONG RegCloseKey(HKEY hKey) {
  uintptr_t value = reinterpret_cast<uintptr_t>(hKey);
  // Answered before the registry state is touched, so closing a predefined key neither creates
  // that state nor opens a hive.
  if (zr::IsPredefined(value)) return ERROR_SUCCESS;
  auto& state = RegistryState::Get();
  // Taking the handle out of the table decides between two threads closing the same key: one
  // receives it, the other gets ERROR_INVALID_HANDLE.
  auto handle = state.Remove(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  // The notifier gets a plain pointer. The local share keeps the handle alive until this call has
  // returned.
  state.notifier().HandleClosed(handle.get());
  return ERROR_SUCCESS;
}

namespace zr {
namespace {

// The type and the bytes (terminated as a read returns them) of a value.
LONG ReadValue(HKEY hKey, LPCWSTR lpValueName, DWORD* type, std::vector<BYTE>* data) {
  auto handle = RegistryState::Get().Find(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!Has(*handle, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  LONG result = handle->hive->QueryValue(handle->key, ValueName(lpValueName), type, data);
  // Terminators are added to the copy that was read; the stored value stays as it was written.
  if (result == ERROR_SUCCESS) AddTerminators(*type, data);
  return result;
}

}  // namespace
}  // namespace zr

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
  // CopyOut reports success when it has no size pointer, so a buffer without a size has to be
  // refused here, or it would look filled.
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) return ERROR_INVALID_PARAMETER;
  DWORD type;
  std::vector<BYTE> data;
  LONG result = zr::ReadValue(hKey, lpValueName, &type, &data);
  if (result != ERROR_SUCCESS) return result;
  return zr::CopyOut(type, data, lpType, lpData, lpcbData);
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) return ERROR_INVALID_PARAMETER;
  DWORD type;
  std::vector<BYTE> data;
  LONG result = zr::ReadValue(hKey, zr::Ptr(zr::WideName(lpValueName)), &type, &data);
  if (result != ERROR_SUCCESS) return result;
  // The data is converted before it is measured, so size queries and ERROR_MORE_DATA count ANSI
  // bytes, not the UTF-16 size in the hive.
  return zr::CopyOut(type, zr::AnsiData(type, data), lpType, lpData, lpcbData);
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                    DWORD cbData) {
  // A null pointer with a count of zero is valid and stores an empty value.
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  std::u16string_view name = zr::ValueName(lpValueName);
  if (name.size() > zr::kMaxValueName) return ERROR_INVALID_PARAMETER;
  auto& state = RegistryState::Get();
  auto handle = state.Find(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!zr::Has(*handle, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  LONG result = handle->hive->SetValue(handle->key, name, dwType, lpData, cbData);
  // A write that failed changed nothing, so the notifier is told after success alone.
  if (result == ERROR_SUCCESS) state.notifier().Poke();
  return result;
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  auto name = zr::WideName(lpValueName);
  // Data that is not text goes through byte for byte. An empty string value takes this way too,
  // since there is nothing to convert and lpData may be null.
  if (!zr::IsStringType(dwType) || cbData == 0) {
    return RegSetValueExW(hKey, zr::Ptr(name), Reserved, dwType, lpData, cbData);
  }
  // The length is passed explicitly so that zeros inside the data survive. A REG_MULTI_SZ keeps
  // its separators, and a string given without a terminator is stored without one.
  std::u16string text = zr::ToUtf16(std::string_view(reinterpret_cast<const char*>(lpData), cbData), CP_ACP);
  // The size is in bytes again: the four bytes of "abc" with its terminator become four units, so
  // 8 is passed on.
  return RegSetValueExW(hKey, zr::Ptr(name), Reserved, dwType, reinterpret_cast<const BYTE*>(text.data()),
                        static_cast<DWORD>(text.size() * 2));
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  auto& state = RegistryState::Get();
  auto handle = state.Find(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!zr::Has(*handle, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  LONG result = handle->hive->DeleteValue(handle->key, zr::ValueName(lpValueName));
  if (result == ERROR_SUCCESS) state.notifier().Poke();
  return result;
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return RegDeleteValueW(hKey, zr::Ptr(zr::WideName(lpValueName)));
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  auto& state = RegistryState::Get();
  std::shared_ptr<KeyHandle> base;
  zr::KeyPath path;
  LONG result = zr::BaseAndPath(hKey, lpSubKey, &base, &path);
  if (result != ERROR_SUCCESS) return result;
  // An empty path would mean hKey itself, which this call does not delete.
  if (path.empty()) return ERROR_INVALID_PARAMETER;
  result = base->hive->DeleteKey(base->key, path);
  if (result == ERROR_SUCCESS) state.notifier().Poke();
  return result;
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) { return RegDeleteKeyW(hKey, zr::Ptr(zr::WideName(lpSubKey))); }

LONG RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  auto& state = RegistryState::Get();
  std::shared_ptr<KeyHandle> base;
  zr::KeyPath path;
  LONG result = zr::BaseAndPath(hKey, lpSubKey, &base, &path);
  if (result != ERROR_SUCCESS) return result;
  // KEY_READ and KEY_WRITE together do not contain DELETE, so a handle opened with those two is
  // refused; KEY_ALL_ACCESS contains it. An empty path is allowed here, unlike in RegDeleteKeyW,
  // and stands for the contents of hKey.
  if (!zr::Has(*base, DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  result = base->hive->DeleteTree(base->key, path);
  if (result == ERROR_SUCCESS) state.notifier().Poke();
  return result;
}

LONG RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) { return RegDeleteTreeW(hKey, zr::Ptr(zr::WideName(lpSubKey))); }

namespace zr {
namespace {

LONG NextSubkey(HKEY hKey, DWORD index, SubkeyEntry* entry) {
  auto handle = RegistryState::Get().Find(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!Has(*handle, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  // The cursor lives in the handle and is handed over by pointer, so two threads enumerating with
  // the same HKEY must take turns.
  std::lock_guard lock(handle->enumMutex);
  return handle->hive->EnumKey(handle->key, index, &handle->subkeyCursor, entry);
}

}  // namespace
}  // namespace zr

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPWSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (lpName == nullptr || lpcchName == nullptr || lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  zr::SubkeyEntry entry;
  LONG result = zr::NextSubkey(hKey, dwIndex, &entry);
  if (result != ERROR_SUCCESS) return result;
  // The character type is written out because it cannot be deduced from a string that still has to
  // be converted to a view. When the name does not fit, the class and time outputs stay untouched.
  result = zr::CopyName<char16_t>(entry.name, lpName, lpcchName);
  if (result != ERROR_SUCCESS) return result;
  zr::ClearClass(lpcchClass, lpClass, sizeof(WCHAR));
  if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = zr::ToFileTime(entry.written);
  return ERROR_SUCCESS;
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (lpName == nullptr || lpcchName == nullptr || lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  zr::SubkeyEntry entry;
  LONG result = zr::NextSubkey(hKey, dwIndex, &entry);
  if (result != ERROR_SUCCESS) return result;
  // The name is converted first, so the buffer size and the returned length count bytes of the
  // ANSI code page, which can differ from the UTF-16 length.
  std::string name = zr::FromUtf16(entry.name, CP_ACP);
  result = zr::CopyName<char>(name, lpName, lpcchName);
  if (result != ERROR_SUCCESS) return result;
  zr::ClearClass(lpcchClass, lpClass, sizeof(char));
  if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = zr::ToFileTime(entry.written);
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr ||
      (lpData != nullptr && lpcbData == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  auto handle = RegistryState::Get().Find(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!zr::Has(*handle, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  zr::ValueEntry entry;
  {
    // The lock covers the cursor alone. The entry is a local copy, so the rest of the call runs
    // without holding up other threads.
    std::lock_guard lock(handle->enumMutex);
    LONG result = handle->hive->EnumValue(handle->key, dwIndex, &handle->valueCursor, &entry);
    if (result != ERROR_SUCCESS) return result;
  }
  // The name is delivered before the data. If the data then does not fit, the name and its length
  // have already been written, and a caller that retries must restore the name's buffer size as
  // well.
  LONG result = zr::CopyName<char16_t>(entry.name, lpValueName, lpcchValueName);
  if (result != ERROR_SUCCESS) return result;
  zr::AddTerminators(entry.type, &entry.data);
  return zr::CopyOut(entry.type, entry.data, lpType, lpData, lpcbData);
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                      LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  if (lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  auto handle = RegistryState::Get().Find(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  // This one right covers the subkey figures too; KEY_ENUMERATE_SUB_KEYS is not asked for.
  if (!zr::Has(*handle, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  zr::KeyInfo info;
  LONG result = handle->hive->QueryInfo(handle->key, &info);
  if (result != ERROR_SUCCESS) return result;
  zr::ClearClass(lpcchClass, lpClass, sizeof(WCHAR));
  if (lpcSubKeys != nullptr) *lpcSubKeys = info.subkeys;
  if (lpcbMaxSubKeyLen != nullptr) *lpcbMaxSubKeyLen = info.maxSubkeyName;
  if (lpcbMaxClassLen != nullptr) *lpcbMaxClassLen = 0;
  if (lpcValues != nullptr) *lpcValues = info.values;
  if (lpcbMaxValueNameLen != nullptr) *lpcbMaxValueNameLen = info.maxValueName;
  if (lpcbMaxValueLen != nullptr) *lpcbMaxValueLen = info.maxValueData;
  if (lpcbSecurityDescriptor != nullptr) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = zr::ToFileTime(info.written);
  return ERROR_SUCCESS;
}

LONG RegNotifyChangeKeyValue(HKEY hKey, BOOL bWatchSubtree, DWORD dwNotifyFilter, HANDLE hEvent, BOOL fAsynchronous) {
  constexpr DWORD kFilters =
      REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES | REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_SECURITY;
  // The thread-agnostic bit is accepted but has no effect. It is removed before the test, so given
  // alone it counts as an empty filter and is refused.
  DWORD filter = dwNotifyFilter & ~REG_NOTIFY_THREAD_AGNOSTIC;
  if (filter == 0 || (filter & ~kFilters) != 0) return ERROR_INVALID_PARAMETER;
  if (fAsynchronous && hEvent == nullptr) return ERROR_INVALID_PARAMETER;
  // Obtaining the state first means its exit handler is registered before the one below. Exit
  // handlers run in reverse order, so the notifier stops before the hives are checkpointed.
  auto& state = RegistryState::Get();
  auto handle = state.Find(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!zr::Has(*handle, KEY_NOTIFY)) return ERROR_ACCESS_DENIED;
  // The event is checked before the request is made, so an unknown handle is reported now and
  // leaves no pending notification.
  if (fAsynchronous && !zr::ObjectFromHandle(hEvent)) return ERROR_INVALID_HANDLE;
  // The polling thread ends before the kernel's objects are destroyed at exit (they were made
  // before this runs, so their destructors run after this handler).
  static const bool stopAtExit = [] { return std::atexit([] { RegistryState::Get().notifier().Stop(); }) == 0; }();
  (void)stopAtExit;
  // A null event selects the synchronous form, so an hEvent passed without fAsynchronous is
  // ignored. The table's mutex is not held here, which lets other threads make the very change
  // this call waits for.
  return state.notifier().Watch(handle, bWatchSubtree != FALSE, filter, fAsynchronous ? hEvent : nullptr);
}
