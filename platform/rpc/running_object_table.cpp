// The per-user running object table over files in the runtime folder, with objects served by
// the processes that registered them.
#include "platform/rpc/running_object_table.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/list_enumerator.h"
#include "platform/com/marshal.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/connection.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/runtime_folder.h"

namespace zr::rpc {

namespace {

// Lets the user's processes find each other's objects by name. Each registration has two halves:
// an entry file that all of them can read, and a LocalEntry in the owning process that holds the
// object, tied together by pid and cookie. A lookup scans the files for an equal moniker key, then
// takes the object from this process's table or asks the owner over a connection. Stale files are
// removed along the way. The active-object functions at the end are a thin layer that turns a
// CLSID into an item moniker.
constexpr char kSignature[] = "ZRROT1";
constexpr uintmax_t kMaxEntryBytes = 64 * 1024;  // longer files are not entries

// object is what this process gets back for its own registrations. For other processes, marshalled
// is turned into served on the first request; while served is empty, object itself is handed out.
struct LocalEntry {
  ComPtr<IUnknown> object;
  std::string file;
  // An object of a single-threaded apartment is served to other processes through a proxy that
  // runs its calls on its own thread: marshalled when registered, unmarshalled on first use.
  IStream* marshalled = nullptr;
  ComPtr<IUnknown> served;
};

// Lets go of what an entry holds for other processes.
void DropServed(LocalEntry& entry) {
  if (entry.marshalled) {
    IUnknown* unk = nullptr;
    // A stream that was never unmarshalled still carries a reference to the object. Unmarshalling
    // it and releasing the result gives that reference back.
    if (SUCCEEDED(CoGetInterfaceAndReleaseStream(entry.marshalled, IID_IUnknown, reinterpret_cast<void**>(&unk))))
      unk->Release();
    entry.marshalled = nullptr;
  }
  entry.served = nullptr;
}

// This process's own registration, as the object itself.
HRESULT FindOwnRunningObject(DWORD cookie, IUnknown** object);

// This process's registrations. Process-wide; `mutex` guards the members. Never destroyed (the
// endpoint's threads may read it while the process exits).
struct LocalTable {
  std::mutex mutex;
  // Starts at 1 because 0 means "no registration": Register reports it on failure and ReadEntry
  // rejects it.
  DWORD nextCookie = 1;
  std::map<DWORD, LocalEntry> entries;
};

LocalTable& Local() {
  static LocalTable* table = new LocalTable;
  return *table;
}

// What one entry file says, with its path kept so that ObjectOf can delete the file once the owner
// disowns it.
struct FileEntry {
  pid_t pid;
  DWORD cookie;
  std::u16string key;
  std::string path;
};

// Reads one entry file; false for a file that is not an entry.
bool ReadEntry(const std::string& path, FileEntry* entry) {
  std::error_code error;
  // Checked before reading, so an oversized file is never loaded into memory.
  if (std::filesystem::file_size(path, error) > kMaxEntryBytes || error) return false;
  std::ifstream in(path, std::ios::binary);
  std::string signature, pidText, cookieText;
  if (!std::getline(in, signature) || signature != kSignature || !std::getline(in, pidText) ||
      !std::getline(in, cookieText)) {
    return false;
  }
  std::stringstream rest;
  // Everything after the third line is the key, line breaks included, since a file moniker's path
  // may contain them.
  rest << in.rdbuf();
  char* end = nullptr;
  long pid = std::strtol(pidText.c_str(), &end, 10);
  // *end catches trailing characters, as in "12x"; an empty line parses as 0 and fails the range
  // test.
  if (*end || pid <= 0) return false;
  unsigned long cookie = std::strtoul(cookieText.c_str(), &end, 10);
  // unsigned long can be wider than DWORD, so the upper bound is tested before the cast below.
  if (*end || cookie == 0 || cookie > 0xFFFFFFFFul) return false;
  entry->pid = static_cast<pid_t>(pid);
  entry->cookie = static_cast<DWORD>(cookie);
  entry->key = Utf8ToUtf16(rest.str());
  entry->path = path;
  return true;
}

// The entries of live processes; those of processes that have gone are deleted.
std::vector<FileEntry> Scan(const std::string& folder) {
  std::vector<FileEntry> found;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  while (dirent* d = ::readdir(dir)) {
    // Only finished entries start with 'e'; Register's temporary files start with 't' and are
    // passed over.
    if (d->d_name[0] != 'e') continue;
    FileEntry entry;
    std::string path = folder + "/" + d->d_name;
    // An unreadable or malformed file is skipped but left in place; only a dead owner leads to
    // deletion here.
    if (!ReadEntry(path, &entry)) continue;
    if (!ProcessExists(entry.pid)) {
      ::unlink(path.c_str());
      continue;
    }
    found.push_back(std::move(entry));
  }
  ::closedir(dir);
  return found;
}

// The object of one entry: from this process's table or from the process holding it. An entry
// that its process no longer knows is deleted.
HRESULT ObjectOf(const FileEntry& entry, IUnknown** object) {
  // Within the owning process the caller gets the object itself, without a connection and without
  // the proxy kept in served.
  if (entry.pid == ::getpid()) return FindOwnRunningObject(entry.cookie, object);
  HRESULT hr = S_OK;
  std::shared_ptr<Connection> connection = ConnectToProcess(entry.pid, &hr);
  if (!connection) return hr;
  WireWriter request;
  request.U32(entry.cookie);
  hr = connection->Call(Op::kGetRunningObject, request, [&](HRESULT answer, WireReader& in) -> HRESULT {
    // A failure to read the object takes precedence over the owner's answer, so success is not
    // reported without a readable reply.
    HRESULT made = connection->ReadReplyObject(in, IID_IUnknown, reinterpret_cast<void**>(object));
    return FAILED(made) ? made : answer;
  });
  // Only this answer proves that the registration is gone. After other failures, such as a
  // timeout, the file stays because the owner may still hold the object.
  if (hr == MK_E_UNAVAILABLE) ::unlink(entry.path.c_str());
  return hr;
}

// Walks a list of names fixed at creation, so later registrations and revocations do not show up
// in it.
class EnumMoniker final : public ListEnumerator<IEnumMoniker, ComPtr<IMoniker>> {
 public:
  explicit EnumMoniker(std::vector<ComPtr<IMoniker>> items, size_t next = 0) : ListEnumerator(std::move(items), next) {}
  HRESULT Next(ULONG celt, IMoniker** rgelt, ULONG* fetched) override {
    // Without fetched the caller could not tell how many monikers it received, so null is allowed
    // only when asking for one.
    if (!rgelt || (!fetched && celt != 1)) return E_POINTER;
    ULONG n = 0;
    while (n < celt && next_ < items_.size()) items_[next_++].CopyTo(&rgelt[n++]);
    if (fetched) *fetched = n;
    return n == celt ? S_OK : S_FALSE;
  }
  // The clone starts at the current position and then advances independently.
  HRESULT Clone(IEnumMoniker** out) override {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) EnumMoniker(items_, next_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
};

class RunningObjectTable final : public ComObject<IRunningObjectTable> {
 public:
  explicit RunningObjectTable(std::string folder) : folder_(std::move(folder)) {}

  // Publishes the file first and fills the table entry afterwards, so a failed write leaves no
  // entry behind. An equal name only changes the success code.
  HRESULT Register(DWORD, IUnknown* object, IMoniker* name, DWORD* cookie) override {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    std::u16string key;
    if (!object || !MonikerKey(name, &key)) return E_INVALIDARG;
    bool already = false;
    for (const FileEntry& e : Scan(folder_)) already = already || e.key == key;
    LocalTable& table = Local();
    // Held until the entry is complete: another process may see the file right after the rename,
    // and its request then waits in FindLocalRunningObject instead of missing the cookie.
    std::lock_guard lock(table.mutex);
    DWORD id = table.nextCookie++;
    // For pid 4321 and cookie 1 the file is first t4321-1, then e4321-1.
    std::string suffix = std::to_string(::getpid()) + "-" + std::to_string(id);
    std::string file = folder_ + "/e" + suffix;
    std::string temporary = folder_ + "/t" + suffix;
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << kSignature << '\n' << ::getpid() << '\n' << id << '\n' << Utf16ToUtf8(key);
      // Flushing here brings out write errors, such as a full disk, before the file is published.
      if (!out.flush()) {
        ::unlink(temporary.c_str());
        return STG_E_WRITEFAULT;
      }
    }
    // Renaming within one folder is atomic, so a scan sees either no entry or a whole one.
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
      ::unlink(temporary.c_str());
      return STG_E_WRITEFAULT;
    }
    LocalEntry& entry = table.entries[id];
    entry.object = ComPtr<IUnknown>(object);
    entry.file = file;
    // Marshalling has to happen now, on the object's own thread; requests from other processes
    // arrive on other threads. An object that is already a proxy is stored as it is.
    if (CurrentApartmentKind() == ApartmentKind::kSingleThreaded && !IsProxy(object)) {
      MSG msg;  // the calls posted to this thread need its queue
      PeekMessageW(&msg, nullptr, WM_ZR_APARTMENT_CALL, WM_ZR_APARTMENT_CALL, PM_NOREMOVE);
      CoMarshalInterThreadInterfaceInStream(IID_IUnknown, object, &entry.marshalled);
    }
    *cookie = id;
    return already ? MK_S_MONIKERALREADYREGISTERED : S_OK;
  }

  HRESULT Revoke(DWORD cookie) override {
    // Declared before the lock guard because locals are destroyed in reverse order. The last
    // release may run the object's own code, which could call this table again, and the mutex is
    // not recursive.
    ComPtr<IUnknown> released;  // let go after the lock
    LocalTable& table = Local();
    std::lock_guard lock(table.mutex);
    auto found = table.entries.find(cookie);
    // Only this process's table is searched, so revoking a cookie a second time ends here.
    if (found == table.entries.end()) return E_INVALIDARG;
    ::unlink(found->second.file.c_str());
    DropServed(found->second);
    released = std::move(found->second.object);
    table.entries.erase(found);
    return S_OK;
  }

  HRESULT IsRunning(IMoniker* name) override {
    ComPtr<IUnknown> object;
    // Really fetches the object and drops it again, so an entry its owner no longer knows does not
    // count as running. This can cost a call to another process.
    return GetObject(name, object.ReleaseAndGetAddressOf()) == S_OK ? S_OK : S_FALSE;
  }

  HRESULT GetObject(IMoniker* name, IUnknown** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    std::u16string key;
    if (!MonikerKey(name, &key)) return E_INVALIDARG;
    for (const FileEntry& e : Scan(folder_)) {
      // A failed entry does not end the search, as another process may hold an object under the
      // same name. Entries are tried in directory order, not in order of registration.
      if (e.key == key && SUCCEEDED(ObjectOf(e, object)) && *object) return S_OK;
    }
    return MK_E_UNAVAILABLE;
  }

  HRESULT EnumRunning(IEnumMoniker** out) override {
    if (!out) return E_POINTER;
    std::vector<ComPtr<IMoniker>> names;
    // Owners are not asked, only checked for being alive. A name registered twice is listed twice,
    // and a key that does not parse is left out.
    for (const FileEntry& e : Scan(folder_)) {
      ComPtr<IMoniker> m;
      if (SUCCEEDED(MonikerFromKey(e.key, m.ReleaseAndGetAddressOf()))) names.push_back(m);
    }
    *out = new (std::nothrow) EnumMoniker(std::move(names));
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::string folder_;
};

// The braced CLSID has 38 characters and the buffer one more for the terminator. With "1:!" in
// front the item text is 41 long, so the key starts with "I41:1:!{".
HRESULT ActiveObjectName(REFCLSID clsid, IMoniker** out) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return CreateItemMoniker(u"!", text, out);
}

}  // namespace

namespace {

HRESULT FindOwnRunningObject(DWORD cookie, IUnknown** object) {
  *object = nullptr;
  LocalTable& table = Local();
  std::lock_guard lock(table.mutex);
  auto found = table.entries.find(cookie);
  if (found == table.entries.end()) return MK_E_UNAVAILABLE;
  // The reference is taken under the lock, so a Revoke on another thread cannot release the object
  // in between.
  return found->second.object.CopyTo(object);
}

}  // namespace

HRESULT FindLocalRunningObject(DWORD cookie, IUnknown** object) {
  *object = nullptr;
  LocalTable& table = Local();
  std::lock_guard lock(table.mutex);
  auto found = table.entries.find(cookie);
  if (found == table.entries.end()) return MK_E_UNAVAILABLE;
  LocalEntry& entry = found->second;
  if (entry.marshalled) {
    // The stream can be unmarshalled only once. Clearing the field first, under the lock, makes
    // later requests use served.
    IStream* stream = std::exchange(entry.marshalled, nullptr);
    CoGetInterfaceAndReleaseStream(stream, IID_IUnknown, entry.served.ReleaseAndGetVoidAddress());
  }
  return (entry.served ? entry.served : entry.object).CopyTo(object);
}

}  // namespace zr::rpc

using namespace zr::rpc;

// Each call makes a new table object, but they all work on the same folder and the same
// process-wide entries, so a cookie from one can be revoked through another.
HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  std::string folder;
  HRESULT hr = OpenRuntimeSubfolder("rot", &folder);
  if (FAILED(hr)) return hr;
  *out = new (std::nothrow) RunningObjectTable(std::move(folder));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The caller's flags are not used: even with ACTIVEOBJECT_WEAK the table keeps a reference until
// RevokeActiveObject. Register checks object and cookie for null.
HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD, DWORD* cookie) {
  zr::ComPtr<IMoniker> name;
  zr::ComPtr<IRunningObjectTable> table;
  HRESULT hr = ActiveObjectName(clsid, name.ReleaseAndGetAddressOf());
  if (SUCCEEDED(hr)) hr = GetRunningObjectTable(0, table.ReleaseAndGetAddressOf());
  if (SUCCEEDED(hr)) hr = table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, object, name.Get(), cookie);
  return hr;
}

HRESULT RevokeActiveObject(DWORD cookie, void*) {
  zr::ComPtr<IRunningObjectTable> table;
  HRESULT hr = GetRunningObjectTable(0, table.ReleaseAndGetAddressOf());
  return SUCCEEDED(hr) ? table->Revoke(cookie) : hr;
}

// Builds the same item moniker as RegisterActiveObject, so the keys match exactly; with several
// registrations the first that answers is returned.
HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  zr::ComPtr<IMoniker> name;
  zr::ComPtr<IRunningObjectTable> table;
  HRESULT hr = ActiveObjectName(clsid, name.ReleaseAndGetAddressOf());
  if (SUCCEEDED(hr)) hr = GetRunningObjectTable(0, table.ReleaseAndGetAddressOf());
  return SUCCEEDED(hr) ? table->GetObject(name.Get(), object) : hr;
}
