// Opening the dictionaries of a preference set.
#include "engine/server/dictionary_loading.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <utility>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/corrupt_dictionary.h"
#include "engine/dictionary/learning_statistics.h"
#include "engine/userdict/ud_dictionary.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_file_table.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/server/dictionary_naming.h"
#include "engine/server/error_table.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preference_failures.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/translation_error_helper.h"
#include "platform/kernel/file_errors.h"
#include "platform/kernel/code_pages.h"

namespace {

void ReportText(ITranslationErrorHelper& errors, LONG severity, LONG code, std::u16string_view text) {
  zr::Variant arg;
  V_VT(arg.Get()) = VT_BSTR;
  V_BSTR(arg.Get()) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  errors.LogError(severity, code, arg.Get());
}

// The learning directory of the set, or empty when learning is off.
std::string LearningDirectory(const PreferencesAccessor& prefs) {
  if (ReadPreferenceNumber(prefs.GetPreference(u"UseLearning")) == 0) return {};
  const std::u16string directory = PathOfFileLocator(prefs.GetPreference(u"LearningDirectory"));
  if (directory.empty()) throw UseLearningButNoLearningDirectorySpecified();
  // A full path is one the system would not change: absolute, no "." or ".." steps, no doubled
  // or trailing separator.
  const std::string utf8 = zr::Utf16ToUtf8(directory);
  const std::filesystem::path path(utf8);
  if (directory.size() > 260 || !path.is_absolute() || path.lexically_normal().string() != utf8 || utf8.ends_with('/'))
    throw LearningDirectoryNotFullPath{directory.substr(0, 260)};
  return utf8;
}

// Warning 16, with what was found as its argument when there is something to say.
void LogWarning16(ITranslationErrorHelper& errors, const std::string& detail) {
  try {
    if (detail.empty())
      errors.LogError(kSeverityWarning, 16);
    else
      ReportText(errors, kSeverityWarning, 16, zr::Utf8ToUtf16(detail));
  } catch (...) {
    // A report that fails does not stop the translation.
  }
}

// The weights files this engine could not attach and has said so: while one stays held elsewhere
// (another engine learns into it) the user hears it once, not at every set of preferences; the
// dictionary takes the file back by itself once it is free, and a later failure is said again.
class UnattachedWeightsFiles {
 public:
  static UnattachedWeightsFiles& Process() {
    static UnattachedWeightsFiles files;
    return files;
  }
  bool FirstFailure(const std::string& path) {
    std::lock_guard hold(lock_);
    return paths_.insert(path).second;
  }
  void Attached(const std::string& path) {
    std::lock_guard hold(lock_);
    paths_.erase(path);
  }

 private:
  std::mutex lock_;
  std::set<std::string> paths_;
};

// The one sink the learning of every compiled dictionary reports to (it lives as long as the
// process, as a weights file may be saved at its end). A report made while a set's dictionaries
// are opened on this thread (a weights file found damaged) goes to that set's error interface as
// warning 16 with what was found; one made at another time (a save that failed when a dictionary
// went) has no caller to tell and is dropped, as before.
class WeightsFileReports : public LearningFileErrorSink {
 public:
  static WeightsFileReports& Process() {
    static auto* reports = new WeightsFileReports;
    return *reports;
  }
  void ReportLearningFileError(LearningFileProblem, const FileException& error, const std::string& detail) override {
    if (target) LogWarning16(*target, std::string(error.fileName) + ": " + detail);
  }

  // Sends this thread's reports to `errors` while it lives.
  class Scope {
   public:
    explicit Scope(ITranslationErrorHelper& errors) : kept_(std::exchange(target, &errors)) {}
    ~Scope() { target = kept_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ITranslationErrorHelper* kept_;
  };

 private:
  static thread_local ITranslationErrorHelper* target;
};

thread_local ITranslationErrorHelper* WeightsFileReports::target = nullptr;

// Attaches the learning-weights file; a failure is warning 16 and the dictionary goes without
// (and takes the file when it can, see SetStatisticsFile).
void AttachLearning(Dictionary_EX& dictionary, const std::u16string& name, const std::string& directory,
                    std::span<const std::string> setFiles, ITranslationErrorHelper& errors) {
  std::string path;
  try {
    auto* learning = dictionary.GetLearningInterface(false);
    if (!learning) return;
    path = WeightsFilePath(zr::Utf16ToUtf8(name), directory, setFiles);
    if (auto* compiled = dynamic_cast<Dictionary_EX_70Compiled_LearningInterface_Helper*>(learning))
      compiled->SetErrorSink(&WeightsFileReports::Process());
    WeightsFileReports::Scope reports(errors);
    learning->SetStatisticsFile(path.c_str());
    UnattachedWeightsFiles::Process().Attached(path);
  } catch (const DamagedWeightsFileNotKept& damaged) {
    // Said once, with what was found: the file stays damaged until the user moves or mends it.
    if (UnattachedWeightsFiles::Process().FirstFailure(path)) LogWarning16(errors, path + ": " + damaged.Detail());
  } catch (...) {
    if (path.empty() || UnattachedWeightsFiles::Process().FirstFailure(path))
      LogWarning16(errors, path.empty() ? std::string() : path + ": the learning-weights file cannot be attached");
  }
}

// Runs `open`; a file that cannot be opened is reported as error 2 with its name and raised as
// already reported.
template <class Open>
auto ReportingFileFailures(ITranslationErrorHelper& errors, Open open) {
  try {
    return open();
  } catch (const FileException& failure) {
    try {
      ReportText(errors, kSeverityError, 2, zr::ToUtf16(failure.fileName, CP_UTF8));
    } catch (...) {
      // The caller still learns of the failure from the result.
    }
    throw FailureAlreadyReported();
  }
}

[[noreturn]] void ThrowDamagedUserDictionary(const std::string& path, const std::string& what) {
  CorruptDictionary failure("damaged user dictionary: " + what);
  failure.SetDictionaryName(path);
  throw failure;
}

// A user dictionary some of whose entries could not be read when it was opened (a file cut
// short, blocks overwritten) is refused by name rather than used with the entries that are left:
// a killed writer leaves every entry whole or absent, so these are damage, never an interrupted
// change.
void RefuseDamagedUserDictionary(IDispatch* file, const std::string& path) {
  auto* object = dynamic_cast<UDFile*>(file);
  if (!object) return;
  std::vector<UDFile_EX_50::SkippedStream> skipped;
  {
    UDFile::ReadAccess hold(*object);
    skipped = object->File().SkippedStreams();
  }
  if (skipped.empty()) return;
  ThrowDamagedUserDictionary(path, std::to_string(skipped.size()) + " entries cannot be read (the first, stream " +
                                       std::to_string(skipped.front().streamId) + ": " + skipped.front().reason + ")");
}

// An archive found damaged when it was opened has been repaired, dropping what could not be
// read: the user hears what was kept and dropped, and where the damaged file is kept (warning 16
// with the report as its argument). A repair that dropped nothing (an interrupted change) is not
// worth a word.
void ReportArchiveRepair(ITranslationErrorHelper& errors, const TBE_Archive& archive) {
  const TBE_File* file = archive.Dictionary()->Archive();
  if (!file || !file->LastRepair() || file->LastRepair()->damaged.empty()) return;
  LogWarning16(errors, file->PathText() + ": the translation memory was damaged and has been repaired: " +
                           file->LastRepair()->Describe());
}

}  // namespace

Dictionary_EX OpenCompiledDictionary(int fd) {
  const int duplicate = dup(fd);
  try {
    Dictionary_EX dictionary(new DictionaryRep_EX_50Compiled(fd));
    if (duplicate >= 0) close(duplicate);
    return dictionary;
  } catch (const CorruptDictionary&) {
    if (duplicate < 0) throw;
    // Only a file of the older version is tried as one; a damaged 5.0 file keeps its own report.
    static constexpr char kOlderSignature[] = "Zorvander E2J 4.0";
    char start[sizeof kOlderSignature - 1] = {};
    if (pread(duplicate, start, sizeof start, 0) != static_cast<ssize_t>(sizeof start) ||
        std::memcmp(start, kOlderSignature, sizeof start) != 0) {
      close(duplicate);
      throw;
    }
    return Dictionary_EX(new DictionaryRep_EX_40Compiled(duplicate));
  } catch (...) {
    if (duplicate >= 0) close(duplicate);
    throw;
  }
}

EngineDictionaryLoader::EngineDictionaryLoader(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
  // Compiled dictionaries keep learning weights only once the learning library has installed
  // its factory; do it here so that every program that opens dictionaries learns.
  InstallCompiledDictionaryLearning();
}

zr::ComPtr<IDispatch> OpenCheckedUserDictionary(const std::u16string& name) {
  const std::string path = zr::Utf16ToUtf8(name);
  zr::ComPtr<IDispatch> file;
  try {
    // The table shares one file object per file among every user of the engine.
    file = OpenUserDictionaryThroughROT(zr::Utf8ToUtf16(std::filesystem::absolute(path).string()), 1);
  } catch (const zr::ComError& failure) {
    // A file another process holds, or one that is not there, cannot be opened like any other
    // dictionary file; other failures keep their result.
    const HRESULT hr = failure.Result();
    if (hr == STG_E_LOCKVIOLATION || hr == STG_E_FILENOTFOUND || hr == STG_E_PATHNOTFOUND || hr == STG_E_ACCESSDENIED)
      throw FileException(path.c_str());
    // The file is there but is no user dictionary this engine can read: damaged, of another type
    // or version.
    if (hr == E_FAIL) ThrowDamagedUserDictionary(path, "the file cannot be read as a user dictionary");
    throw;
  }
  RefuseDamagedUserDictionary(file.Get(), path);
  return file;
}

Dictionary_EX OpenUserDictionaryFile(const std::u16string& name, bool learning, int& userDictionaryCounter) {
  const zr::ComPtr<IDispatch> file = OpenCheckedUserDictionary(name);
  Dictionary_EX dictionary(new DictionaryRep_EX_50UserDict(file.Get(), true));
  dictionary.SetDictionaryID(static_cast<int16_t>(++userDictionaryCounter));
  if (learning) EnableUserDictionaryLearning(dictionary, true);
  return dictionary;
}

TBE_Archive OpenTranslationMemory(const std::u16string& name, WORD number) {
  const std::string path = zr::Utf16ToUtf8(name);
  try {
    return TBE_Archive(std::filesystem::absolute(path).string(), number);
  } catch (const FileException&) {
    throw;
  } catch (...) {
    // A damaged archive, one of another character set or one an older program must upgrade
    // cannot be opened like any other dictionary file.
    throw FileException(path.c_str());
  }
}

Dictionary_EX EngineDictionaryLoader::OpenDictionaryFile(const std::u16string& name,
                                                         const std::string& learningDirectory,
                                                         ITranslationErrorHelper& errors, int& userDictionaryCounter,
                                                         std::span<const std::string> setFiles) const {
  const std::string path = zr::Utf16ToUtf8(name);
  switch (DictionaryKindOfName(name)) {
    case DictionaryFileKind::System:
    case DictionaryFileKind::Technical: break;
    case DictionaryFileKind::User:
      return OpenUserDictionaryFile(name, !learningDirectory.empty(), userDictionaryCounter);
    default: throw FileException(path.c_str());
  }
  const std::string absolute = std::filesystem::absolute(path).string();
  const int fd = open(absolute.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileException(path.c_str(), errno, 0);
  Dictionary_EX dictionary;
  try {
    dictionary = OpenCompiledDictionary(fd);
  } catch (DictionaryFileError& failure) {
    // The reader only knows what it found; the user needs to know which dictionary it was.
    failure.SetDictionaryName(path);
    throw;
  }
  if (!learningDirectory.empty()) AttachLearning(dictionary, name, learningDirectory, setFiles, errors);
  return dictionary;
}

void EngineDictionaryLoader::LoadDictionaries(const PreferencesAccessor& prefs, IUnknown* errorInterface,
                                              DecorePrefs& record) const {
  ITranslationErrorHelper errors(errorInterface);
  ReportingFileFailures(errors, [&] {
    Load(prefs, errors, record);
    return 0;
  });
}

void EngineDictionaryLoader::Load(const PreferencesAccessor& prefs, ITranslationErrorHelper& errors,
                                  DecorePrefs& record) const {
  record.dictionaries.clear();
  record.translationMemories.clear();
  record.loadedLocators.clear();
  record.loadedIDs.clear();
  const std::string learning = LearningDirectory(prefs);
  int userDictionaryCounter = kFirstUserDictionaryID;
  int systemDictionaries = 0;
  const std::vector<std::u16string> entries = prefs.GetDictionaryNames();
  // The files of the set's dictionaries that learn, so that no two of them share a weights file.
  std::vector<std::string> setFiles;
  for (const std::u16string& entry : entries) {
    const std::u16string path = PathOfFileLocator(entry);
    const DictionaryFileKind kind = DictionaryKindOfName(path);
    if (kind == DictionaryFileKind::System || HasDictionaryExtension(path, ".sd"))
      setFiles.push_back(dataFolder_ + "/" + kSystemDictionaryFileName);
    else if (kind == DictionaryFileKind::Technical || kind == DictionaryFileKind::User)
      setFiles.push_back(zr::Utf16ToUtf8(path));
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    std::u16string name = PathOfFileLocator(entries[k]);
    if (HasDictionaryExtension(name, ".sd")) {
      name += u"ej";
      errors.LogError(kSeverityWarning, 32);
    }
    if (DictionaryKindOfName(name) == DictionaryFileKind::TranslationMemory) {
      // An archive's dictionary number is 1000 plus its place in the list.
      const auto number = static_cast<WORD>(kFirstTranslationMemoryNumber + k);
      record.translationMemories.push_back(OpenTranslationMemory(name, number));
      ReportArchiveRepair(errors, record.translationMemories.back());
      record.loadedLocators.push_back(FileLocatorOf(zr::FromUtf16(name, CP_ACP)));
      record.loadedIDs.push_back(number);
      continue;
    }
    std::string locator = FileLocatorOf(zr::FromUtf16(name, CP_ACP));
    const bool system = HasDictionaryExtension(name, ".sdej");
    if (system) {
      name = zr::Utf8ToUtf16(dataFolder_ + "/" + kSystemDictionaryFileName);
      locator = kSystemDictionaryLocator;
      ++systemDictionaries;
    }
    Dictionary_EX dictionary = OpenDictionaryFile(name, learning, errors, userDictionaryCounter, setFiles);
    record.dictionaries.push_back(dictionary);
    if (std::find(record.loadedLocators.begin(), record.loadedLocators.end(), locator) != record.loadedLocators.end())
      continue;
    const auto id = static_cast<WORD>(dictionary.GetDictionaryID());
    if (std::find(record.loadedIDs.begin(), record.loadedIDs.end(), id) != record.loadedIDs.end()) {
      if (system) throw TooManySystemDictionariesSpecified();
      throw MoreThanOneTDWithSameIDSpecified();
    }
    record.loadedLocators.push_back(std::move(locator));
    record.loadedIDs.push_back(id);
  }
  if (!record.allowNoSystemDictionary && systemDictionaries == 0) throw NoSystemDictionarySpecified();
  if (systemDictionaries > 1) throw TooManySystemDictionariesSpecified();
}

void EngineDictionaryLoader::OpenAndRelease(const std::string& name, IUnknown* errorInterface) const {
  ITranslationErrorHelper errors(errorInterface);
  ReportingFileFailures(errors, [&] {
    std::u16string wide = PathOfFileLocator(zr::ToUtf16(name, CP_ACP));
    if (HasDictionaryExtension(wide, ".sdej")) wide = zr::Utf8ToUtf16(dataFolder_ + "/" + kSystemDictionaryFileName);
    int userDictionaryCounter = kFirstUserDictionaryID;
    OpenDictionaryFile(wide, {}, errors, userDictionaryCounter);
    return 0;
  });
}
