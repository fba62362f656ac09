// Open-dictionary records and the running-object registration.
#include "dictworkbench/base/open_dictionaries.h"

#include <algorithm>

#include "comdata/dictionary_locators.h"
#include "platform/com/com_error.h"
#include "platform/com/variant_types.h"
#include "platform/rpc/moniker.h"
#include "platform/rpc/running_object_table.h"

// Holds a snapshot of the open dictionaries and manages the running object table entries by which
// a shown dictionary is found. Ensure takes the names from the finder's preferences, leaves out
// translation-memory archives, fills one record per name and marks the browsed ones. Find and
// Names read the snapshot as it stands, so a caller that needs current records calls Ensure first.
// Registration and search both build their moniker with MakeFileClassMoniker from the same class
// id, and so they match only when the name text agrees too.
std::vector<std::u16string> DictionaryNamesOf(DictionaryPreferences& prefs) {
  std::vector<std::u16string> names;
  for (std::u16string& name : prefs.GetDictionaryNames())
    if (!prefs.IsTMADictionaryName(name)) names.push_back(std::move(name));
  return names;
}

OpenDictionaryInfo OpenDictionaryList::FillDictionaryInfo(DictionaryBrowsingSource& finder,
                                                          const std::u16string& name) {
  DictionaryPreferences& prefs = finder.Preferences();
  OpenDictionaryInfo record;
  record.mangledName = name;
  // Long names are the only names here: the display text is the path as it stands.
  record.path = DictionaryDisplayName(prefs, name);
  // The display name is the last component without its final extension: "C:\dict\my.words.zru"
  // gives "my.words".
  const size_t slash = record.path.find_last_of(u"/\\");
  const size_t file = slash == std::u16string::npos ? 0 : slash + 1;
  const size_t dot = record.path.rfind(u'.');
  record.displayName =
      record.path.substr(file, (dot == std::u16string::npos || dot < file ? record.path.size() : dot) - file);
  // Cleared only now because the display name was cut from it. Text without a folder, such as the
  // base name of a built-in system dictionary, is no path.
  if (slash == std::u16string::npos) record.path.clear();
  record.kind = DictionaryKindOf(prefs, name);
  // A failure here is thrown through Ensure, which has not yet replaced the old records.
  const DictionaryFacts facts = finder.Facts(name);
  record.modifiable = facts.modifiable;
  record.entryCount = facts.entryCount;
  record.fileSize = facts.fileSize;
  record.canResetWeights = facts.canResetWeights;
  return record;
}

void OpenDictionaryList::Ensure(DictionaryBrowsingSource* finder, DictionaryBrowsingSource* current) {
  if (valid_) return;
  // The engine's answers come through calls that let other calls in meanwhile (a change
  // notification reads the records too): the list is built apart and put in place whole, and an
  // invalidation that came in while it was built leaves the new list stale.
  const uint64_t generation = ++generation_;
  std::vector<OpenDictionaryInfo> records;
  if (finder) {
    for (const std::u16string& name : DictionaryNamesOf(finder->Preferences()))
      records.push_back(FillDictionaryInfo(*finder, name));
  }
  // Without a current browsing object every record keeps browsed as false.
  if (current) {
    // Both sides are mangled names and are compared exactly, so a different spelling of the same
    // file does not count as browsed.
    const std::vector<std::u16string> browsed = DictionaryNamesOf(current->Preferences());
    for (OpenDictionaryInfo& record : records)
      record.browsed = std::find(browsed.begin(), browsed.end(), record.mangledName) != browsed.end();
  }
  records_ = std::move(records);
  // If this build took number 5 and an invalidation or a nested build moved the counter to 6
  // meanwhile, the list stays stale. The records may therefore be in place while Valid() is still
  // false, and the next Ensure builds again.
  valid_ = generation == generation_;
}

bool OpenDictionaryList::Find(const std::u16string& mangledName, OpenDictionaryInfo& out) const {
  for (const OpenDictionaryInfo& record : records_) {
    if (record.mangledName != mangledName) continue;
    out = record;
    return true;
  }
  return false;
}

std::vector<std::u16string> OpenDictionaryList::Names(bool displayNames, bool usersOnly) const {
  std::vector<std::u16string> names;
  for (const OpenDictionaryInfo& record : records_)
    if (!usersOnly || record.kind == DictionaryKind::User)
      names.push_back(displayNames ? record.displayName : record.mangledName);
  return names;
}

zr::ComPtr<IMoniker> MakeFileClassMoniker(REFCLSID clsid, const std::u16string& path) {
  zr::ComPtr<IMoniker> file, type, composite;
  zr::ThrowIfFailed(CreateFileMoniker(reinterpret_cast<LPCOLESTR>(path.c_str()), file.ReleaseAndGetAddressOf()));
  zr::ThrowIfFailed(CreateClassMoniker(clsid, type.ReleaseAndGetAddressOf()));
  // The class moniker stands on the left and the file moniker on the right. The order is part of
  // the composite's identity, so registration and search must compose alike. FALSE allows a
  // generic composite.
  zr::ThrowIfFailed(type->ComposeWith(file.Get(), FALSE, composite.ReleaseAndGetAddressOf()));
  return composite;
}

zr::ComPtr<IUnknown> FindRunningObject(IMoniker* moniker) {
  zr::ComPtr<IRunningObjectTable> table;
  zr::ThrowIfFailed(GetRunningObjectTable(0, table.ReleaseAndGetAddressOf()));
  zr::ComPtr<IEnumMoniker> names;
  zr::ThrowIfFailed(table->EnumRunning(names.ReleaseAndGetAddressOf()));
  for (;;) {
    zr::ComPtr<IMoniker> name;
    // The end of the enumeration and a failure of it both count as "not found".
    if (names->Next(1, name.ReleaseAndGetAddressOf(), nullptr) != S_OK) return nullptr;
    // Inequality is reported as S_FALSE, which is a success code, so the test must be against S_OK
    // and not through SUCCEEDED.
    if (name->IsEqual(moniker) != S_OK) continue;
    zr::ComPtr<IUnknown> object;
    // An entry can be revoked between its enumeration and this call; the search then goes on with
    // the next one.
    if (SUCCEEDED(table->GetObject(name.Get(), object.ReleaseAndGetAddressOf()))) return object;
  }
}

zr::ComPtr<IUnknown> FindRunningDocument(REFCLSID clsid, const std::u16string& path) {
  zr::ComPtr<IMoniker> moniker = MakeFileClassMoniker(clsid, path);
  return FindRunningObject(moniker.Get());
}

namespace {

// Calls the automation method `name` of `object` with the arguments given; false when the object
// has no such method.
bool CallByName(IDispatch* object, const char16_t* name, std::vector<VARIANT> arguments) {
  DISPID id = DISPID_UNKNOWN;
  auto* text = const_cast<LPOLESTR>(reinterpret_cast<LPCOLESTR>(name));
  // Any failure to resolve the name counts as a missing method, which lets the caller try another
  // name.
  if (FAILED(object->GetIDsOfNames(IID_NULL, &text, 1, 0, &id))) return false;
  // Invoke expects positional arguments in reverse order, so a caller with more than one must pass
  // the last one first.
  DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  // A method that exists but fails throws instead of returning false, so a failing "Select" does
  // not lead to a try of "show".
  zr::ThrowIfFailed(object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
  return true;
}

}  // namespace

bool ActivateRunningDocument(const std::u16string& path) {
  // Windows register the names their preferences hold: the engine's locator of a file.
  const std::u16string name = IsFileLocator(path) || IsBuiltinLocator(path) ? path : FileLocatorOf(path);
  zr::ComPtr<IUnknown> object = FindRunningDocument(CLSID_LexiscopeApplication, name);
  if (!object) return false;
  zr::ComPtr<IDispatch> application;
  zr::ThrowIfFailed(object->QueryInterface(IID_IDispatch, application.ReleaseAndGetVoidAddress()));
  if (CallByName(application.Get(), u"Select", {})) return true;
  VARIANT shown{};
  shown.vt = VT_BOOL;
  // Automation's true is VARIANT_TRUE, which is -1 and not 1.
  shown.boolVal = VARIANT_TRUE;
  if (CallByName(application.Get(), u"show", {shown})) return true;
  // This throws, so the return after it only completes the function's paths.
  zr::ThrowIfFailed(E_NOINTERFACE);
  return false;
}

RunningDictionaryRegistration::~RunningDictionaryRegistration() {
  // An exception leaving a destructor would end the process, so a failed revocation stops here.
  try {
    Revoke();
  } catch (const zr::ComError&) {
    // The table is gone with the apartment; nothing is left to revoke.
  }
}

void RunningDictionaryRegistration::Update(bool registerNow, DictionaryPreferences* prefs, IUnknown* object) {
  // The old entry goes first, whatever follows, so a window that now shows no dictionary or
  // several is no longer found under its former name.
  Revoke();
  if (!registerNow || !prefs) return;
  std::vector<std::u16string> names;
  try {
    names = prefs->GetDictionaryNames();
  } catch (const zr::ComError&) {
    names.clear();
  }
  // The list is unfiltered here, unlike in DictionaryNamesOf: one dictionary plus one
  // translation-memory archive makes two names, and nothing is registered.
  if (names.size() == 1) Register(names.front(), object);
}

// The object holds one cookie, so an earlier registration must be revoked before this is called,
// as Update does.
void RunningDictionaryRegistration::Register(const std::u16string& name, IUnknown* object) {
  zr::ComPtr<IMoniker> moniker = MakeFileClassMoniker(CLSID_LexiscopeApplication, name);
  zr::ComPtr<IRunningObjectTable> table;
  zr::ThrowIfFailed(GetRunningObjectTable(0, table.ReleaseAndGetAddressOf()));
  // With this flag the table holds a strong reference, so the object stays alive until Revoke.
  zr::ThrowIfFailed(table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, object, moniker.Get(), &cookie_));
}

void RunningDictionaryRegistration::Revoke() {
  // A cookie of 0 means nothing is registered, which makes repeated calls harmless.
  if (cookie_ == 0) return;
  zr::ComPtr<IRunningObjectTable> table;
  zr::ThrowIfFailed(GetRunningObjectTable(0, table.ReleaseAndGetAddressOf()));
  const DWORD old = cookie_;
  // Forgotten before the table is called, so that a failing revocation is not repeated with the
  // same cookie, for instance by the destructor.
  cookie_ = 0;
  zr::ThrowIfFailed(table->Revoke(old));
}
