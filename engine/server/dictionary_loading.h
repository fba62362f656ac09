// Opening the dictionaries a preference set names: the system dictionary from the engine's data
// folder, compiled technical dictionaries, with their learning-weights files.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/server/core_prefs.h"
#include "platform/com/com_ptr.h"

class ITranslationErrorHelper;

// The loader the engine's preferences objects use. Thread-safe (holds only the folder).
//
// User dictionaries (".zruej") are opened through the process's table of open user-dictionary
// files, so every translation and browsing client shares one file object per file; they are
// numbered 10001, 10002, ... in list order and learn into their own file when the set learns. A
// user dictionary that is missing, or that another process holds, fails like any dictionary file
// that cannot be opened. Translation-memory archives (".tmaej", ".tma") cannot be opened yet and
// fail the same way.
//
// Failures: a dictionary file that cannot be opened (any kind) is reported to the error
// interface as error 2 with its name and then raised as FailureAlreadyReported; the set's own
// faults raise the exceptions of preference_failures.h; a damaged compiled file raises
// CorruptDictionary, one of a format before 4.0 OldUnsupportedFormatDictionary, each carrying
// the dictionary's name. Warnings 32 (an ".sd" entry taken for the current system dictionary) and
// 16 (a learning file that cannot be attached) are reported and loading goes on.
class EngineDictionaryLoader : public DictionaryLoader {
 public:
  // `dataFolder`: where the system dictionary file is (no trailing separator), UTF-8; the engine
  // program passes its data folder (engine_data_folder.h).
  explicit EngineDictionaryLoader(std::string dataFolder);

  void LoadDictionaries(const PreferencesAccessor& prefs, IUnknown* errorInterface, DecorePrefs& record) const override;
  void OpenAndRelease(const std::string& name, IUnknown* errorInterface) const override;

  // Opens one system, technical or user dictionary file (UTF-16 name without "file:///",
  // relative names against the working folder); `learningDirectory` empty for none. A user
  // dictionary takes the identifier one above `userDictionaryCounter`, which it raises. Any other
  // kind, and a file that cannot be opened, throw FileException with the name.
  // `setFiles`: the files of the set being opened, which decide the weights file's name.
  Dictionary_EX OpenDictionaryFile(const std::u16string& name, const std::string& learningDirectory,
                                   ITranslationErrorHelper& errors, int& userDictionaryCounter,
                                   std::span<const std::string> setFiles = {}) const;

  const std::string& DataFolder() const { return dataFolder_; }

 private:
  void Load(const PreferencesAccessor& prefs, ITranslationErrorHelper& errors, DecorePrefs& record) const;
  std::string dataFolder_;
};

// Owed: OpenDefaultSystemDictionary (the data folder's system dictionary) for the browsing service.

// The file object of a user dictionary, through the process's table of open user-dictionary
// files, checked as every reader of the engine checks it: a file that is missing or held by another
// process throws FileException with the name; one that is no user dictionary, or some of whose
// entries cannot be read (a file cut short, blocks overwritten), throws CorruptDictionary naming the
// file and what is damaged; other failures throw their HRESULT (zr::ComError).
zr::ComPtr<IDispatch> OpenCheckedUserDictionary(const std::u16string& name);

// Opens a user dictionary (OpenCheckedUserDictionary) and numbers it one above
// `userDictionaryCounter` (which it raises); with `learning` its learning is on.
Dictionary_EX OpenUserDictionaryFile(const std::u16string& name, bool learning, int& userDictionaryCounter);

// The first dictionary number of the translation-memory archives of a set.
constexpr WORD kFirstTranslationMemoryNumber = 1000;

// Opens a translation-memory archive read-write (repairing an interrupted one) as the dictionary
// numbered `number`. An archive that cannot be opened or is refused throws FileException with
// the name.
TBE_Archive OpenTranslationMemory(const std::u16string& name, WORD number);

// Makes a compiled dictionary of an open file (taking over the descriptor): format 5.0, or 4.0
// when the file is no 5.0 dictionary.
Dictionary_EX OpenCompiledDictionary(int fd);
