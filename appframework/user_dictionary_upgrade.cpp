// The upgrade of an older user dictionary listed in engine preferences.
#include "appframework/user_dictionary_upgrade.h"

#include "idl/wordferry.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"

namespace {

// Finds importers for a dictionary's suffix, keeps those that say they can convert the file, and
// hands them to a worker while the host keeps the user interface running. UpgradeUserDictionary
// reaches the importers and the user through its host; the last two functions look importers up in
// the registry and create them. CanConvert takes an exception, a missing interface or a result
// other than S_OK as a no, so one failing importer does not stop the search.
bool CanConvert(IDispatch* object, const std::u16string& path) {
  try {
    auto importer = zr::QueryAs<IUserDictImporter2>(object);
    return importer && importer->CanConvert(zr::Bstr(path).Get()) == S_OK;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::u16string UpgradeUserDictionary(const std::u16string& path, const std::u16string& newSuffix, IDispatch* engine,
                                     IDispatch* errorSink, UserDictionaryUpgradeHost& host) {
  const size_t slash = path.find_last_of(u'/');
  const size_t dot = path.find_last_of(u'.');
  // A dot counts as the suffix's start only after the last slash: "/d/my.old" has its stem end at
  // 5, while "/a.b/words" has no suffix and the stem is all 10 characters.
  const size_t stem = dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash) ? path.size() : dot;
  std::u16string newPath;
  std::vector<zr::ComPtr<IDispatch>> importers;
  for (const std::string& progId :
       host.ImporterProgIDs(zr::Utf16ToUtf8(path.substr(stem)), zr::Utf16ToUtf8(newSuffix))) {
    zr::ComPtr<IDispatch> importer = host.CreateImporter(progId);
    if (!importer || !CanConvert(importer.Get(), path)) continue;
    // The user names the new file once, before the first importer that can convert is kept.
    if (importers.empty()) {
      newPath = path.substr(0, stem) + newSuffix;
      // The dialog may change newPath. Cancelling returns "" before a worker exists.
      if (!host.AskForUpgradedDictionaryName(newSuffix, newPath)) return {};
    }
    importers.push_back(importer);
  }
  // Nobody was asked for a name in this case, so the caller simply goes on with the old file.
  if (importers.empty()) return path;
  std::shared_ptr<ConvertDictionaryThread> worker =
      ConvertDictionaryThread::Create(path, newPath, engine, errorSink, nullptr, importers, host.Poster());
  worker->Start();
  // Converted is read only after this wait, when the worker has ended and its result is final.
  host.WaitForWorker(*worker);
  const bool converted = worker->Converted();
  worker->ReleaseProgress();
  return converted ? newPath : std::u16string();
}

std::vector<std::string> RegisteredImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix) {
  std::vector<std::string> progIds;
  // A backslash would act as a key separator in the path built below and open a different key.
  if (oldSuffix.find('\\') != std::string::npos || newSuffix.find('\\') != std::string::npos) return progIds;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (oldSuffix + "\\Conversion\\" + newSuffix).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return progIds;
  for (DWORD index = 0;; ++index) {
    char name[261] = {};
    // The call overwrites length with the name's length, so it is set back to the buffer size for
    // each key. The loop ends at the first result that is not success, which includes the end of
    // the list.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    progIds.emplace_back(name, length);
  }
  RegCloseKey(key);
  return progIds;
}

zr::ComPtr<IDispatch> CreateImporterOfProgID(const std::string& progId) {
  CLSID clsid{};
  const std::u16string name = zr::Utf8ToUtf16(progId);
  if (FAILED(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(name.c_str()), &clsid))) return {};
  zr::ComPtr<IDispatch> importer;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                              IID_IDispatch, reinterpret_cast<void**>(importer.GetAddressOf()))))
    return {};
  return importer;
}
