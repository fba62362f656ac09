// The check every dictionary passes before the workbench opens it: a missing user dictionary is
// created on request, an older user dictionary is converted by the importers registered for its
// suffix (behind the progress window, on a worker thread), and the engine validates the result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appframework/convert_dictionary_thread.h"
#include "dictworkbench/dictionary_file_types.h"
#include "dictworkbench/base/dictionary_names.h"
#include "dictworkbench/workbench_engine.h"

// What the loader asks of the preferences that will receive the dictionary.
class LoaderPreferences {
 public:
  virtual ~LoaderPreferences() = default;
  virtual DictionaryPreferences& Names() = 0;
  // The engine's dictionary suffixes (".sd", ".td", ".zru", ".tma" for older preferences).
  virtual std::vector<std::u16string> DictionarySuffixes() = 0;
  // The engine's verdict on one dictionary; its details go to the error sink.
  virtual HRESULT ValidateDictionary(const std::u16string& name, IDispatch* errorSink) = 0;
};

// What the loader asks of the engine of those preferences. Failures thrown as zr::ComError.
class LoaderEngine {
 public:
  virtual ~LoaderEngine() = default;
  // The engine as the importers get it.
  virtual IDispatch* Object() = 0;
  // The "Dictionary_" list of the engine's default preferences.
  virtual std::vector<std::u16string> DefaultDictionaryNames() = 0;
  // An empty user dictionary file at `path`.
  virtual void CreateNewUserDictionary(const std::u16string& path) = 0;
};

// What the loader asks of the window it works for.
class DictionaryLoaderHost {
 public:
  virtual ~DictionaryLoaderHost() = default;
  // The save dialog for the converted file's name, starting at `path`; false when cancelled.
  virtual bool AskForUpgradedDictionaryName(const std::u16string& newSuffix, std::u16string& path) = 0;
  // Keeps the user interface running until the worker has ended or the program is asked to quit.
  virtual void WaitForWorker(SimpleOLECallThread& worker) = 0;
  // The importer object of a ProgID (null when it cannot be made).
  virtual zr::ComPtr<IDispatch> CreateImporter(const std::string& progId) = 0;
  virtual UiThreadPoster Poster() = 0;
};

struct DictionaryLoadRequest {
  std::u16string path;  // a file path or a locator
  bool createIfMissing = false;
  LoaderPreferences* preferences = nullptr;
  LoaderEngine* engine = nullptr;  // may be null
  IDispatch* errorSink = nullptr;
  ProgressNotificationWndOwner* progressOwner = nullptr;  // may be null
};

// The name under which the dictionary is to be opened, or "" when nothing is to be opened (every
// problem then reported by alert 302 or to the error sink). Failures outside the checks (the
// kind tests, creating the empty dictionary, starting the worker) are thrown as zr::ComError.
std::u16string LoadOrUpgradeDictionary(const DictionaryLoadRequest& request, DictionaryLoaderHost& host);

// Alert 302: the dictionary of that display name could not be loaded (the name put in as it is).
void AlertDictionaryLoadFailed(const std::u16string& displayName);

// The importers of the path's suffix into the preferences' user-dictionary suffix that say they
// can convert the file, in registry order; the user names the new file (`newPath`) once, before
// the first is kept. Without importers a ".jud" file is copied to a name the user chooses.
// `cancelled` tells that the user cancelled the name dialog.
std::vector<zr::ComPtr<IDispatch>> FindUserDictionaryImporters(const DictionaryLoadRequest& request,
                                                               std::u16string& newPath, DictionaryLoaderHost& host,
                                                               bool& cancelled);

// The save dialog for an upgraded user dictionary's name: one filter "User Dictionary (*<suffix>)"
// in the interface language, `path` proposed; on OK true with `path` the chosen file, given the
// suffix when its name has no dot.
bool AskForUpgradedDictionaryName(DictionaryFileDialog& dialog, const std::u16string& newSuffix, std::u16string& path);

// Copies the file to `target` through a temporary file beside it that is renamed into place, so
// a failed copy leaves nothing; an existing `target` is kept as it is. False when the copy failed.
bool CopyDictionaryFile(const std::string& source, const std::string& target);

// True when the path names a regular file this process can read.
bool DictionaryFileExists(const std::u16string& path);

// The loader's questions answered by an engine preferences object.
class EngineLoaderPreferences : public LoaderPreferences {
 public:
  explicit EngineLoaderPreferences(zr::ComPtr<IDispatch> preferences);
  DictionaryPreferences& Names() override { return names_; }
  std::vector<std::u16string> DictionarySuffixes() override;
  // Through the newer interface, else the older; E_NOINTERFACE without either.
  HRESULT ValidateDictionary(const std::u16string& name, IDispatch* errorSink) override;

 private:
  zr::ComPtr<IDispatch> preferences_;
  EngineDictionaryPreferences names_;
};

// The loader's questions answered by an engine over one preferences object.
class EngineLoaderEngine : public LoaderEngine {
 public:
  EngineLoaderEngine(zr::ComPtr<IDispatch> engine, zr::ComPtr<IDispatch> preferences);
  IDispatch* Object() override { return engine_.Get(); }
  std::vector<std::u16string> DefaultDictionaryNames() override;
  void CreateNewUserDictionary(const std::u16string& path) override;

 private:
  zr::ComPtr<IDispatch> engine_;
  zr::ComPtr<IDispatch> preferences_;
};

// Whether a dictionary just added to the open set stays although the engine refused the set:
// only when the one error it logged is 11 (no system dictionary named), which leaves the set
// browsable all the same. `codesLoggedSince` are the codes logged by that validation.
bool KeepsRefusedDictionarySet(const std::vector<int32_t>& codesLoggedSince);
