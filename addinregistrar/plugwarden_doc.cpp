// The registrar's document: configuration, add-in states, registration and removal.
#include "addinregistrar/plugwarden_doc.h"

#include "addinregistrar/addin_library.h"
#include "addinregistrar/ie_context_menu.h"
#include "addinregistrar/registrar_texts.h"
#include "addinregistrar/registry_values.h"
#include "platform/com/activation.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry_key.h"

namespace zr::addinregistrar {

namespace {

using P = OfficeProgram;

// Works out from the registry what state each office add-in is in, and registers or removes it
// accordingly. A version number indexes both the table of versions and the arrays of the
// configuration. GetAddinState combines the two with the registry into state bits, and
// registration and removal of a version start from those bits, read anew on each call, so no
// cached state has to be updated after a change. The constructor may start COM and create the
// removal object, which CallRemovalObject uses and the destructor releases before COM ends.
constexpr const char* kWordAddins = "Software\\Microsoft\\Office\\Word\\Addins";
constexpr const char* kExcelAddins = "Software\\Microsoft\\Office\\Excel\\Addins";
constexpr const char* kOutlookAddins = "Software\\Microsoft\\Office\\Outlook\\Addins";
constexpr const char* kPowerPointAddins = "Software\\Microsoft\\Office\\PowerPoint\\Addins";

constexpr size_t kProgIdBytes = 80;
constexpr size_t kPathBytes = 260;

std::string InstalledKey() { return std::string(kProfileKey) + "\\Installed"; }

}  // namespace

// A row's position is its version number. The constructor relies on it through its index 6 for
// Outlook 2002, so reordering the rows would change which add-in it clears. The rows of one
// program share the add-in key and the dispid and differ in the install key.
const std::array<AddinVersion, kVersionCount> kAddinVersions = {{
    {"Word2003",
     "Software\\Microsoft\\Office\\11.0\\Word\\InstallRoot",
     kWordAddins,
     P::kWord,
     false,
     0x60030006,
     {"Microsoft Office Word", "WINWORD.EXE", 20051}},
    {"Excel2003",
     "Software\\Microsoft\\Office\\11.0\\Excel\\InstallRoot",
     kExcelAddins,
     P::kExcel,
     false,
     0x60030007,
     {"Microsoft Office Excel", "EXCEL.EXE", 20052}},
    {"Outlook2003",
     "Software\\Microsoft\\Office\\11.0\\Outlook\\InstallRoot",
     kOutlookAddins,
     P::kOutlook,
     false,
     0x60030008,
     {"Microsoft Office Outlook", "OUTLOOK.EXE", 20053}},
    {"PowerPoint2003",
     "Software\\Microsoft\\Office\\11.0\\PowerPoint\\InstallRoot",
     kPowerPointAddins,
     P::kPowerPoint,
     false,
     0x6003000B,
     {"Microsoft Office PowerPoint", "POWERPNT.EXE", 20054}},
    {"Word2002",
     "Software\\Microsoft\\Office\\10.0\\Word\\InstallRoot",
     kWordAddins,
     P::kWord,
     false,
     0x60030006,
     {"Microsoft Word", "WINWORD.EXE", 20037}},
    {"Excel2002",
     "Software\\Microsoft\\Office\\10.0\\Excel\\InstallRoot",
     kExcelAddins,
     P::kExcel,
     false,
     0x60030007,
     {"Microsoft Excel", "EXCEL.EXE", 20038}},
    {"Outlook2002",
     "Software\\Microsoft\\Office\\10.0\\Outlook\\InstallRoot",
     kOutlookAddins,
     P::kOutlook,
     false,
     0x60030008,
     {"Microsoft Outlook", "OUTLOOK.EXE", 20040}},
    {"PowerPoint2002",
     "Software\\Microsoft\\Office\\10.0\\PowerPoint\\InstallRoot",
     kPowerPointAddins,
     P::kPowerPoint,
     false,
     0x6003000B,
     {"Microsoft PowerPoint", "POWERPNT.EXE", 20043}},
    {"Word2000",
     "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot",
     kWordAddins,
     P::kWord,
     true,
     0x60030006,
     {"Microsoft Word", "WINWORD.EXE", 20102}},
    {"Excel2000",
     "Software\\Microsoft\\Office\\9.0\\Excel\\InstallRoot",
     kExcelAddins,
     P::kExcel,
     true,
     0x60030007,
     {"Microsoft Excel", "EXCEL.EXE", 20103}},
    {"Outlook2000",
     "Software\\Microsoft\\Office\\9.0\\Outlook\\InstallRoot",
     kOutlookAddins,
     P::kOutlook,
     true,
     0x60030008,
     {"Microsoft Outlook", "OUTLOOK.EXE", 20104}},
    {"PowerPoint2000",
     "Software\\Microsoft\\Office\\9.0\\PowerPoint\\InstallRoot",
     kPowerPointAddins,
     P::kPowerPoint,
     true,
     0x6003000B,
     {"Microsoft PowerPoint", "POWERPNT.EXE", 20105}},
}};

AddinConfiguration AddinConfiguration::ReadFromRegistry() {
  AddinConfiguration config;
  const std::string progIds = std::string(kMachineKey) + "\\ProgIDInformation";
  const std::string files = std::string(kMachineKey) + "\\FileInformation";
  const std::string office = std::string(kMachineKey) + "\\OfficeInformation";
  for (int v = 0; v < kVersionCount; ++v) {
    // The row name "Word2003" leads to the values "Word2003ProgID" and "Word2003AddinProgID" for
    // the classes and to plain "Word2003" for the file.
    const std::string name = kAddinVersions[v].name;
    config.progId[v] = ReadString(HKEY_LOCAL_MACHINE, progIds, name + "ProgID", kProgIdBytes);
    config.addinProgId[v] = ReadString(HKEY_LOCAL_MACHINE, progIds, name + "AddinProgID", kProgIdBytes);
    config.fileName[v] = ReadString(HKEY_LOCAL_MACHINE, files, name, kPathBytes);
  }
  config.addinFolder = ReadString(HKEY_LOCAL_MACHINE, files, "AddinFolder", kPathBytes);
  config.waitTime = ReadNumber(HKEY_LOCAL_MACHINE, office, "WaitTime").value_or(5);
  // Only a stored zero turns the office call off; a missing value counts as 1.
  config.officeCall = ReadNumber(HKEY_LOCAL_MACHINE, office, "OfficeCall").value_or(1) != 0;
  config.stopDllProgId = ReadString(HKEY_LOCAL_MACHINE, office, "StopDllProgID", kPathBytes);
  return config;
}

// A missing record reads as 0, the same as one cleared by a removal.
DWORD InstalledRecord(int version) {
  return ReadNumber(HKEY_CURRENT_USER, InstalledKey(), kAddinVersions[version].name).value_or(0);
}

void SetInstalledRecord(int version, DWORD value) {
  WriteNumber(HKEY_CURRENT_USER, InstalledKey(), kAddinVersions[version].name, value);
}

PlugwardenDoc::PlugwardenDoc(std::string programFolder, bool screenShot, RegistrarMessages& messages,
                             RunningProgramCheck& running)
    : screenShot_(screenShot), messages_(messages), running_(running) {
  // An empty folder gets no slash: the library path then stays a bare name, which
  // CallDllRegisterServer refuses because it is not absolute.
  if (!programFolder.empty() && programFolder.back() != '/') programFolder += '/';
  removalLibrary_ = programFolder + kRemovalLibraryName;
  // Must precede GetAnyAddinState, which takes file names and ProgIDs from the configuration.
  configuration_ = AddinConfiguration::ReadFromRegistry();
  // The conditions run in this order for a reason: the library is registered only if some add-in
  // needs it, and COM is started only once that registration has succeeded, so that the ProgID can
  // be resolved below.
  if (GetAnyAddinState() != 0 && CallDllRegisterServer(removalLibrary_).ok &&
      SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    comStarted_ = true;
    CLSID clsid{};
    // If either step fails, removal_ stays empty and CallRemovalObject leaves out the Invoke; the
    // rest of a removal still runs.
    if (SUCCEEDED(CLSIDFromProgID(Utf8ToUtf16(kRemovalProgId).c_str(), &clsid)))
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid, removal_.ReleaseAndGetVoidAddress());
  }
  // An Outlook 2002 add-in that is no longer configured must not stay in Outlook.
  constexpr int kOutlook2002 = 6;
  // The empty file name marks the version as not configured. Its entry in Outlook's key can be
  // deleted only when the add-in ProgID is known, but the record is cleared in either case.
  if (configuration_.fileName[kOutlook2002].empty()) {
    if (!configuration_.addinProgId[kOutlook2002].empty())
      DeleteSubkey(HKEY_CURRENT_USER, kOutlookAddins, configuration_.addinProgId[kOutlook2002]);
    SetInstalledRecord(kOutlook2002, 0);
  }
  messages_.messagesOn = true;
}

PlugwardenDoc::~PlugwardenDoc() {
  // The object has to be released while COM is still running, so Reset comes before
  // CoUninitialize. The other branch balances a COM start after which no object was created.
  if (removal_) {
    removal_.Reset();
    CoUninitialize();
  } else if (comStarted_) {
    CoUninitialize();
  }
  CallDllUnregisterServer(removalLibrary_);
}

// With an empty folder the file name comes back unchanged, and the library calls reject it unless
// it is itself an absolute path.
std::string PlugwardenDoc::AddinPath(const std::string& fileName) const {
  std::string path = configuration_.addinFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + fileName;
}

int PlugwardenDoc::GetAddinState(int version) const {
  // The screen-shot flag only adds kAvailable; the other two bits still come from the registry.
  int state = screenShot_ ? kAvailable : 0;
  const AddinVersion& row = kAddinVersions[version];
  if (!configuration_.fileName[version].empty() && IsProgIDRegistered(configuration_.progId[version]) &&
      KeyExists(HKEY_LOCAL_MACHINE, row.installKey))
    state |= kAvailable;
  const std::string& addinProgId = configuration_.addinProgId[version];
  // kRegistered is tested only inside this branch, so an add-in present in the office key without
  // the registrar's record does not count as registered. A configured and installed version with
  // record and key entry yields 1 | 4 | 2 = 7; if the key entry has gone, it yields 5.
  if (InstalledRecord(version) != 0 && IsProgIDRegistered(addinProgId)) {
    state |= kRecorded;
    if (KeyExists(HKEY_CURRENT_USER, std::string(row.addinKey) + "\\" + addinProgId)) state |= kRegistered;
  }
  return state;
}

// The bits may come from different versions: with Word2003 at 1, Word2000 at 6 and Word2002 at 0
// the result is 7, although no single version is both available and registered.
int PlugwardenDoc::GetApplicationState(OfficeProgram program) const {
  int state = 0;
  for (int v = 0; v < kVersionCount; ++v)
    if (kAddinVersions[v].program == program) state |= GetAddinState(v);
  return state;
}

int PlugwardenDoc::GetAnyAddinState() const {
  int any = 0;
  for (OfficeProgram program : {P::kWord, P::kExcel, P::kOutlook, P::kPowerPoint}) {
    int state = GetApplicationState(program);
    // Drops kRecorded: a state of 4, a record whose key entry has gone, counts as 0 and does not
    // by itself make the constructor set up the removal object.
    any |= state & (kAvailable | kRegistered);
  }
  return any;
}

bool PlugwardenDoc::CheckRegistryWritePermission(int messageId) {
  constexpr const char* kProbe = "PlugwardenWriteTest";
  RegistryKey key;
  // Opening the key is not taken as proof of write access; a value must also be stored. The key is
  // created when absent and stays afterwards, while the probe value is deleted.
  bool writable = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Zorvander", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, key.out(), nullptr) == ERROR_SUCCESS;
  if (writable) {
    DWORD probe = 1;
    writable = RegSetValueExW(key.get(), Utf8ToUtf16(kProbe).c_str(), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&probe), sizeof probe) == ERROR_SUCCESS;
    if (writable) RegDeleteValueW(key.get(), Utf8ToUtf16(kProbe).c_str());
  }
  if (writable) return true;
  // A message id of 0 makes the check silent, as does messagesOn being false.
  if (messageId != 0 && messages_.messagesOn) messages_.ShowPermissionWarning(messageId);
  return false;
}

// True means that no error occurred, not that something was registered: an unavailable or already
// registered version and a running office program also return true.
bool PlugwardenDoc::RegisterAddinVersion(int version) {
  int state = GetAddinState(version);
  if (!(state & kAvailable) || (state & kRegistered)) return true;
  if (running_.IsApplicationRunning(kAddinVersions[version].check)) return true;
  LibraryCall call = CallDllRegisterServer(AddinPath(configuration_.fileName[version]));
  if (!call.ok) {
    messages_.ShowSystemErrorMessage(call.code, call.text, kRegisterFailed, ui::AlertIcon::kWarning);
    return false;
  }
  // Recorded only after the library's entry point has succeeded. The office key entry is not
  // written here, and until it exists GetAddinState reports kRecorded without kRegistered.
  SetInstalledRecord(version, 1);
  return true;
}

// False only when write permission is missing. A version that fails does not stop the following
// ones or change the result.
bool PlugwardenDoc::RegisterApplicationAddins(OfficeProgram program) {
  if (!CheckRegistryWritePermission(kNoWritePermission)) return false;
  for (int v = 0; v < kVersionCount; ++v)
    if (kAddinVersions[v].program == program) RegisterAddinVersion(v);
  return true;
}

void PlugwardenDoc::CallRemovalObject(int version) {
  std::string stopServer;
  bool stopped = false;
  if (!configuration_.stopDllProgId.empty() && FindProgIDServerPath(configuration_.stopDllProgId, &stopServer)) {
    // The stop library is unregistered for the duration of the removal call. Its path was fetched
    // beforehand because the ProgID may no longer resolve after this, and the last line of the
    // method needs the path to register it again.
    CallDllUnregisterServer(stopServer);
    stopped = true;
  }
  if (removal_) {
    // Both arguments are passed by reference, so these locals must live until Invoke returns. The
    // string is freed through progId afterwards, whatever BSTR the call has left there.
    LONG waitTime = static_cast<LONG>(configuration_.waitTime);
    BSTR progId = SysAllocString(ToUtf16(configuration_.addinProgId[version], CP_ACP).c_str());
    VARIANTARG arguments[2];
    VariantInit(&arguments[0]);
    VariantInit(&arguments[1]);
    // Arguments go in reverse order: the add-in ProgID last, the wait time first.
    arguments[0].vt = VT_BYREF | VT_BSTR;
    arguments[0].pbstrVal = &progId;
    arguments[1].vt = VT_BYREF | VT_I4;
    arguments[1].plVal = &waitTime;
    DISPPARAMS params{arguments, nullptr, 2, 0};
    removal_->Invoke(kAddinVersions[version].removalDispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                     nullptr);
    SysFreeString(progId);
  }
  if (stopped) CallDllRegisterServer(stopServer);
}

// Returns false only for an Office 2000 version without write permission; a version that is not
// registered, or whose program is running, is left as it is with true.
bool PlugwardenDoc::UnregisterAddinVersion(int version, bool unregisterLibrary, bool callOffice) {
  int state = GetAddinState(version);
  if (!(state & kRegistered)) return true;
  const AddinVersion& row = kAddinVersions[version];
  if (row.office2000 && !CheckRegistryWritePermission(kNoWritePermission)) return false;
  if (running_.IsApplicationRunning(row.check)) return true;
  if ((state & kAvailable) && callOffice && configuration_.officeCall) CallRemovalObject(version);
  DeleteSubkey(HKEY_CURRENT_USER, row.addinKey, configuration_.addinProgId[version]);
  // When this is skipped, the library's class stays registered, so the version can still show as
  // available and be registered again.
  if (unregisterLibrary) CallDllUnregisterServer(AddinPath(configuration_.fileName[version]));
  // Cleared whatever the library call returned, so the version loses both kRecorded and
  // kRegistered.
  SetInstalledRecord(version, 0);
  return true;
}

// The removal itself is left to the callback, which must not be empty, since calling an empty
// std::function throws. The state is read just before each call, so changes made by an earlier
// callback are seen.
bool PlugwardenDoc::UnregisterApplicationAddins(OfficeProgram program,
                                                const std::function<void(int version)>& removingAddin) {
  if (!CheckRegistryWritePermission(kNoWritePermission)) return false;
  for (int v = 0; v < kVersionCount; ++v)
    if (kAddinVersions[v].program == program && (GetAddinState(v) & kRegistered)) removingAddin(v);
  return true;
}

// The running check comes second, so a 2002 or 2003 version never triggers it here.
bool PlugwardenDoc::RemovalBlocked(int version) {
  return kAddinVersions[version].office2000 && running_.IsApplicationRunning(kAddinVersions[version].check);
}

bool PlugwardenDoc::UnregisterAll(bool messages, bool unregisterLibraries, bool callOffice) {
  // The caller's message setting is kept and put back at the end. The results of the single
  // versions are ignored, so one that cannot be removed does not hold up the others.
  bool previous = messages_.messagesOn;
  messages_.messagesOn = messages;
  RemoveAllBrowserMenuEntries();
  for (int v = 0; v < kVersionCount; ++v) UnregisterAddinVersion(v, unregisterLibraries, callOffice);
  messages_.messagesOn = previous;
  return true;
}

}  // namespace zr::addinregistrar
