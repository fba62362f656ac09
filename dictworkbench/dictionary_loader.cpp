// The check, creation and upgrade of a dictionary before the workbench opens it.
#include "dictworkbench/dictionary_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "appframework/user_dictionary_upgrade.h"
#include "idl/browsing.idl.h"
#include "idl/wordferry.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// Decides under which name a dictionary can be opened, converting or creating its file first where
// needed. LoadOrUpgradeDictionary drives three stages: preparation finds importers and settles the
// new name, conversion runs them on a worker, and a last check accepts or refuses the result. The
// stages share newPath, which starts as the requested path and may be replaced by a name the user
// chooses. The classes at the end answer the loader's questions through COM objects of the engine.
constexpr UIText kLoadFailed{"Attempt to load dictionary %s failed. It is damaged or missing.",
                             "辞書 %s のロードに失敗しました。この辞書は壊れているか、あるいは存在しません。",
                             "Falló el intento de cargar el diccionario %s. Falta o está dañado."};
constexpr UIText kUserDictionaryFilter{"User Dictionary", "ユーザ辞書", "Diccionario de usuario"};
constexpr UIText kSaveAs{"Save As", "名前を付けて保存", "Guardar como"};
constexpr UIText kUpgradeFailed{"Attempt to upgrade the user dictionary failed.",
                                "ユーザ辞書のアップグレードに失敗しました。",
                                "Falló el intento de actualizar el diccionario de usuario."};

std::string NarrowPath(const std::u16string& path) { return zr::Utf16ToUtf8(path); }

// Only S_OK means yes; S_FALSE, though a success code, counts as no. Exceptions count as no too,
// so one failing importer does not end the search through the others.
bool ImporterCanConvert(IDispatch* object, const std::u16string& path) {
  try {
    auto importer = zr::QueryAs<IUserDictImporter2>(object);
    if (!importer) return false;
    zr::Bstr name{path};
    return importer->CanConvert(name.Get()) == S_OK;
  } catch (...) {
    return false;
  }
}

// An empty user dictionary at `path`; false without an engine.
bool CreateMissingUserDictionary(const std::u16string& path, LoaderEngine* engine) {
  if (!engine) return false;
  engine->CreateNewUserDictionary(path);
  return true;
}

// The copy of a ".jud" file under a name the user chooses (there is no importer for it).
// Cancelled when the user cancelled the name dialog.
void CopyJudDictionary(const std::u16string& displayName, const std::u16string& newSuffix, std::u16string& newPath,
                       DictionaryLoaderHost& host, bool& cancelled) {
  // The name dialog starts with no proposal here, unlike the importer case, which proposes the old
  // name with the new suffix.
  newPath.clear();
  cancelled = !host.AskForUpgradedDictionaryName(newSuffix, newPath);
  // A failed copy is reported by the validation of the new name that follows.
  if (!cancelled) CopyDictionaryFile(NarrowPath(displayName), NarrowPath(newPath));
}

// Steps before any conversion: the file exists (or is made), importers are found, the name the
// conversion will write is chosen and checked. False when nothing is to be opened.
bool PrepareDictionaryForLoading(const DictionaryLoadRequest& request, std::u16string& newPath,
                                 DictionaryLoaderHost& host, std::vector<zr::ComPtr<IDispatch>>& importers) {
  DictionaryPreferences& names = request.preferences->Names();
  newPath = request.path;
  const std::u16string displayName = DictionaryDisplayName(names, request.path);
  const bool user = names.IsUserDictionaryName(request.path);
  // Only user and TMA dictionaries are checked as files at this point; other names go straight on
  // to validation. Of the two, only a missing user dictionary can be created.
  if ((user || names.IsTMADictionaryName(request.path)) && !DictionaryFileExists(displayName)) {
    if (request.createIfMissing && user) {
      if (!CreateMissingUserDictionary(displayName, request.engine)) return false;
    } else {
      AlertDictionaryLoadFailed(displayName);
      return false;
    }
  }
  // These flags tell the handler below how far the work got. Once the search has finished, newPath
  // is the name to report; before that, it is the requested one. With importers at hand, a failed
  // validation is no reason to stop.
  bool converting = false;
  bool searched = false;
  try {
    bool cancelled = false;
    importers = FindUserDictionaryImporters(request, newPath, host, cancelled);
    searched = true;
    if (cancelled) {
      ShowAlertDialog(302, kUpgradeFailed.Pick());
      return false;
    }
    converting = !importers.empty();
    const std::u16string locator = ToDictionaryLocator(newPath, names);
    // The file a conversion will write does not exist yet: its failure is expected.
    zr::ThrowIfFailed(request.preferences->ValidateDictionary(locator, converting ? nullptr : request.errorSink));
  } catch (...) {
    // The real check of a converted file comes after the conversion, in LoadOrUpgradeDictionary.
    if (converting) return true;
    AlertDictionaryLoadFailed(searched ? DictionaryDisplayName(names, newPath) : displayName);
    return false;
  }
  return true;
}

// Runs the importers on a worker while the user interface keeps running; true when one of them
// converted the file.
bool RunConversion(const DictionaryLoadRequest& request, const std::u16string& newPath,
                   const std::vector<zr::ComPtr<IDispatch>>& importers, DictionaryLoaderHost& host) {
  // The importers read a file: they get its path, as their CanConvert did, never a locator.
  const std::u16string oldPath = DictionaryDisplayName(request.preferences->Names(), request.path);
  std::shared_ptr<ConvertDictionaryThread> worker =
      ConvertDictionaryThread::Create(oldPath, newPath, request.engine ? request.engine->Object() : nullptr,
                                      request.errorSink, request.progressOwner, importers, host.Poster());
  worker->Start();
  // The wait can also end because the program is asked to quit, so its return proves nothing about
  // the result; Converted() decides that.
  host.WaitForWorker(*worker);
  if (request.progressOwner) request.progressOwner->DestroyProgressWindow();
  const bool converted = worker->Converted();
  worker->ReleaseProgress();
  return converted;
}

}  // namespace

void AlertDictionaryLoadFailed(const std::u16string& displayName) {
  // The name is put in, never read as a format.
  ShowAlertDialog(302, ReplaceFirst(kLoadFailed.Pick(), "%s", zr::Utf16ToUtf8(displayName)));
}

bool AskForUpgradedDictionaryName(DictionaryFileDialog& dialog, const std::u16string& newSuffix, std::u16string& path) {
  const std::string suffix = NarrowPath(newSuffix);
  DictionaryFileDialogSetup setup;
  setup.title = kSaveAs.Pick();
  // With the suffix ".zru" the English filter reads "User Dictionary (*.zru)". As it is the only
  // filter, the number the dialog hands back is not used.
  setup.filters.push_back({std::string(kUserDictionaryFilter.Pick()) + " (*" + suffix + ")", "*" + suffix});
  std::string chosen = NarrowPath(path);
  int filter = 1;
  if (!dialog.Show(setup, true, chosen, filter)) return false;
  path = zr::Utf8ToUtf16(WithDefaultExtension(chosen, suffix));
  return true;
}

bool DictionaryFileExists(const std::u16string& path) {
  struct stat info {};
  const std::string name = NarrowPath(path);
  // stat follows symbolic links, so a link to a readable regular file passes, while a directory
  // fails.
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(name.c_str(), R_OK) == 0;
}

bool CopyDictionaryFile(const std::string& source, const std::string& target) {
  struct stat info {};
  // A name the user chose that exists already is used as it is.
  if (lstat(target.c_str(), &info) == 0) return true;
  FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return false;
  // The temporary file lies in the target's folder because link() works only within one file
  // system. For "/d/a.zru" and process 42 it is "/d/a.zru.42.part". O_EXCL below makes the open
  // fail if that name is already taken.
  const std::string temporary = target + "." + std::to_string(getpid()) + ".part";
  const int descriptor = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    std::fclose(in);
    return false;
  }
  // Once fdopen succeeds, the stream owns the descriptor and fclose closes it. Only on failure
  // must the descriptor be closed by hand.
  FILE* out = fdopen(descriptor, "wb");
  if (!out) {
    close(descriptor);
    std::fclose(in);
    unlink(temporary.c_str());
    return false;
  }
  bool copied = true;
  char block[1000];
  // fread returns 0 both at the end of the file and on an error, so ferror has to tell them apart
  // afterwards, before the stream is closed.
  for (size_t count; (count = std::fread(block, 1, sizeof block, in)) > 0;)
    if (std::fwrite(block, 1, count, out) != count) {
      copied = false;
      break;
    }
  copied = copied && !std::ferror(in);
  std::fclose(in);
  // Closing flushes the last buffered bytes, so a full disk may show up only here. The call stands
  // first in the condition so that it runs even after a failed copy.
  copied = std::fclose(out) == 0 && copied;
  // The rename never replaces a file another program made meanwhile.
  if (copied) copied = link(temporary.c_str(), target.c_str()) == 0 || errno == EEXIST;
  unlink(temporary.c_str());
  return copied;
}

std::vector<zr::ComPtr<IDispatch>> FindUserDictionaryImporters(const DictionaryLoadRequest& request,
                                                               std::u16string& newPath, DictionaryLoaderHost& host,
                                                               bool& cancelled) {
  cancelled = false;
  std::vector<zr::ComPtr<IDispatch>> importers;
  DictionaryPreferences& names = request.preferences->Names();
  const std::u16string displayName = DictionaryDisplayName(names, request.path);
  size_t file = 0, extension = 0;
  SplitName(displayName, &file, &extension);
  std::u16string newSuffix;
  // Each suffix is tested as if it were a whole name, and the first one that denotes a user
  // dictionary becomes the suffix of the converted file.
  for (const std::u16string& suffix : request.preferences->DictionarySuffixes())
    if (names.IsUserDictionaryName(suffix)) {
      newSuffix = suffix;
      break;
    }
  const std::vector<std::string> progIds =
      GetImporterProgIDs(NarrowPath(displayName.substr(extension)), NarrowPath(newSuffix));
  // No registered importer is not an error: the list returned is empty, and the caller goes on to
  // validate newPath without converting.
  if (progIds.empty()) {
    if (request.path.find(u".jud") != std::u16string::npos)
      CopyJudDictionary(displayName, newSuffix, newPath, host, cancelled);
    return importers;
  }
  for (const std::string& progId : progIds) {
    zr::ComPtr<IDispatch> importer = host.CreateImporter(progId);
    if (!importer || !ImporterCanConvert(importer.Get(), displayName)) continue;
    // The user is asked only when the first usable importer turns up; later ones share the chosen
    // name. Cancelling leaves the loop before anything is added, so a cancelled search returns no
    // importers.
    if (importers.empty()) {
      // The old suffix is exchanged for the new one as a proposal: "/d/old.xyz" with ".zru" is
      // offered as "/d/old.zru".
      newPath = displayName.substr(0, extension) + newSuffix;
      if (!host.AskForUpgradedDictionaryName(newSuffix, newPath)) {
        cancelled = true;
        break;
      }
    }
    importers.push_back(importer);
  }
  return importers;
}

// A system dictionary is returned as its locator, any other as newPath. An empty result stops the
// opening. Preparation runs outside the try block below, so what escapes it, such as a failure to
// create the empty dictionary, reaches the caller.
std::u16string LoadOrUpgradeDictionary(const DictionaryLoadRequest& request, DictionaryLoaderHost& host) {
  std::u16string newPath;
  std::vector<zr::ComPtr<IDispatch>> importers;
  if (!PrepareDictionaryForLoading(request, newPath, host, importers)) return {};
  if (!importers.empty() && !RunConversion(request, newPath, importers, host)) return {};
  DictionaryPreferences& names = request.preferences->Names();
  const std::u16string locator = ToDictionaryLocator(newPath, names);
  const std::u16string displayName = DictionaryDisplayName(names, locator);
  try {
    // System dictionaries are judged by membership in the engine's default list instead of a
    // second validation. Without an engine there is no list to compare with, and the locator is
    // accepted.
    if (names.IsSystemDictionaryName(locator)) {
      std::vector<std::u16string> defaults;
      // This inner block covers only the reading of the list. The throw for a name missing from
      // the list must stay outside it, or the dictionary would be accepted instead of reported by
      // the outer handler.
      try {
        if (!request.engine) return locator;
        defaults = request.engine->DefaultDictionaryNames();
      } catch (...) {
        // Defaults that cannot be read accept the dictionary.
        return locator;
      }
      if (std::find(defaults.begin(), defaults.end(), locator) == defaults.end())
        throw zr::ComError(E_INVALIDARG, "not one of the engine's system dictionaries");
      return locator;
    }
    // For a converted file this is the first validation whose failure counts, and it passes the
    // error sink that was held back during preparation.
    zr::ThrowIfFailed(request.preferences->ValidateDictionary(displayName, request.errorSink));
    return newPath;
  } catch (...) {
    AlertDictionaryLoadFailed(displayName);
    return {};
  }
}

// names_ is built from the member, since the parameter has already been moved from. This relies on
// preferences_ being declared before names_ in the class.
EngineLoaderPreferences::EngineLoaderPreferences(zr::ComPtr<IDispatch> preferences)
    : preferences_(std::move(preferences)), names_(preferences_) {}

std::vector<std::u16string> EngineLoaderPreferences::DictionarySuffixes() {
  return DictionarySuffixesOf(preferences_.Get());
}

HRESULT EngineLoaderPreferences::ValidateDictionary(const std::u16string& name, IDispatch* errorSink) {
  return TranslationPreferencesRef(preferences_.Get()).ValidateDictionary(name, errorSink);
}

EngineLoaderEngine::EngineLoaderEngine(zr::ComPtr<IDispatch> engine, zr::ComPtr<IDispatch> preferences)
    : engine_(std::move(engine)), preferences_(std::move(preferences)) {}

std::vector<std::u16string> EngineLoaderEngine::DefaultDictionaryNames() {
  zr::ComPtr<IDispatch> defaults = TranslationEngineRef(engine_.Get()).GetDefaultPreferences();
  // LoadOrUpgradeDictionary treats this failure like any other unreadable list and accepts the
  // dictionary.
  if (!defaults) throw zr::ComError(E_FAIL, "the engine has no default preferences");
  return TranslationPreferencesRef(defaults.Get()).GetIndexedPreferences(u"Dictionary_");
}

// Reaches the editing interface in two steps: the engine supplies a browsing object for these
// preferences, and that object is asked whether it can edit user dictionaries. A missing interface
// or a failed call is thrown, so a normal return means that the engine reported success.
void EngineLoaderEngine::CreateNewUserDictionary(const std::u16string& path) {
  auto finder = zr::QueryAs<IDictionaryBrowsingFinder>(engine_.Get());
  if (!finder) throw zr::ComError(E_NOINTERFACE, "the engine cannot browse dictionaries");
  zr::ComPtr<IDispatch> browsing;
  zr::ThrowIfFailed(finder->GetDictionaryBrowsingInterface(preferences_.Get(), browsing.GetAddressOf()));
  auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
  if (!editing) throw zr::ComError(E_NOINTERFACE, "the engine cannot make user dictionaries");
  zr::Bstr name{path};
  zr::ThrowIfFailed(editing->CreateNewUserDictionary(name.Get()));
}

bool KeepsRefusedDictionarySet(const std::vector<int32_t>& codesLoggedSince) {
  constexpr int32_t kNoSystemDictionary = 11;
  // The codes {11} keep the set. An empty list, {11, 11} or 11 together with another code does
  // not.
  return codesLoggedSince.size() == 1 && codesLoggedSince.front() == kNoSystemDictionary;
}
