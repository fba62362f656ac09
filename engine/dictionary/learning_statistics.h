// Learned translation weights of compiled dictionaries: the weights file (one UTF-16 XML
// document per dictionary), its process-wide sharing between dictionaries, and the learning
// capability that reads and writes it.
//
// Weights file format (UTF-16 little-endian after the byte-order mark FF FE; lines end in CR LF;
// one TAB per indentation level):
//
//   <?xml version="1.0"?>
//   <DictionaryUserWeightsData version="1.0">
//   	<Entry>
//   		<SourceText>headword + word-like grammar strings</SourceText>
//   		<SourceFeatures>grammar-code name "/" first grammar string, shifted</SourceFeatures>
//   		<TranslationKey>decimal translation key</TranslationKey>
//   		<LearningWeight>weight with six decimals</LearningWeight>
//   	</Entry>
//   </DictionaryUserWeightsData>
//
// Entries come in key order; texts are escaped by XMLCreatorHelper.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/dictionary/dictionary_rep.h"
#include "platform/kernel/file_errors.h"
#include "engine/common/xml_helpers.h"

// Added to every code unit of the source features, for keys built here and files read back.
inline constexpr char16_t kSourceFeatureShift = 1;

// The three strings a weight is stored under.
struct LearningKey {
  std::u16string sourceText;
  std::u16string sourceFeatures;
  std::u16string translationKey;

  bool operator==(const LearningKey&) const = default;
};

// Orders keys by sourceText + "/" + sourceFeatures + "/" + translationKey compared by code
// units; keys whose joined texts are equal are told apart by their parts, so no two keys merge.
struct LearningKeyLess {
  bool operator()(const LearningKey& a, const LearningKey& b) const;
};

using LearningWeightTable = std::map<LearningKey, float, LearningKeyLess>;

// The key of (fine POS, paraphrase): see the format above. The headword and grammar strings are
// converted from the ANSI code page.
LearningKey MakeLearningKey(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase);
// The translation-key part of that key alone: the paraphrase's key as a signed decimal number.
std::u16string LearningTranslationKey(const Paraphrase_EX& paraphrase);

// What went wrong with a weights file.
enum class LearningFileProblem {
  kDamaged,   // the file could not be read as a weights file; it is kept aside, learning starts afresh
  kNotSaved,  // writing failed; the weights stay in memory and are written again later
};

// A weights file found damaged that could not be renamed aside (its folder refuses the rename,
// the kept name would be too long). It is left exactly as it is, never written over, and nothing
// is learned until it can be kept aside; `Detail` says what was found and why it stays.
class DamagedWeightsFileNotKept : public CorruptFile {
 public:
  DamagedWeightsFileNotKept(const char* name, std::string detail) : CorruptFile(name), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

// Receives weights-file problems. The engine's error reporting connects here and reports them
// with its file-error code; `detail` says what was found, in English.
class LearningFileErrorSink {
 public:
  virtual ~LearningFileErrorSink() = default;
  virtual void ReportLearningFileError(LearningFileProblem problem, const FileException& error,
                                       const std::string& detail) = 0;
};

// Writes a weight table as the weights document.
class LearningDataExporter : public XMLCreatorHelper {
 public:
  std::u16string ExportLearningData(const LearningWeightTable& table);
};

// Reads a weights document and hands each complete entry to ImportWeight. A document with
// another root element goes to RejectDocument and nothing is imported. Entries lacking a key
// part are dropped; a weight that does not scan as a number is 0; of repeated children the last
// counts.
class LearningDataImporter : public XMLReaderHelper {
 public:
  void HandleDocumentElement(IXMLDOMElement* root) override;
  virtual void ImportWeight(const LearningKey& key, float weight) = 0;
  virtual void RejectDocument(const std::string& why) = 0;
};

// The learning capability of compiled dictionaries: weights per (fine POS, paraphrase) kept in
// the statistics file attached through SetStatisticsFile. Without a file, learning is inactive:
// GetWeight answers false and the other weight operations do nothing. Every operation takes the
// capability's lock, then the file's; looking weights up shares the capability's lock with other
// look-ups, and with no weight stored takes neither.
class Dictionary_EX_70Compiled_LearningInterface_Helper
    : public DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> {
 public:
  class StatsFile;
  class StatsFileHandle;

  Dictionary_EX_70Compiled_LearningInterface_Helper();
  // Drops the attached file (which is written when this was its last holder).
  ~Dictionary_EX_70Compiled_LearningInterface_Helper() override;

  void ClearAllWeights() override;
  // Weights are kept as 32-bit floating-point numbers; this interface hands them out truncated
  // toward zero (and takes whole numbers).
  bool GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight) override;
  void ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) override;
  void SetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) override;
  bool IsLearningActive() override;
  // Drops the current file, then attaches the file at `path` (null: none), shared with every
  // other capability attached to the same path (compared without case). A file that cannot be
  // opened or created throws its FileException and leaves the capability without a file, and
  // waiting for it: while another engine holds the file, learning is off; the capability tries
  // the path again on its operations, at most once per retake interval, and learns again from
  // the first try that gets the file.
  void SetStatisticsFile(const char* path) override;
  // True while the capability waits for a file it could not attach.
  bool IsWaitingForFile();
  // How long the capability waits between tries (2 s unless set).
  void SetRetakeInterval(std::chrono::milliseconds interval);

  // Where damaged or unsaved weights files are reported (null: nowhere), for files attached
  // afterwards. The sink must outlive the capability.
  void SetErrorSink(LearningFileErrorSink* sink);

  // The attached file, or null; for inspection under the caller's own care.
  StatsFile* AttachedFile();

 private:
  // Attaches the waited-for file when a try is due; under lock_.
  void RetakeIfDue();

  std::shared_mutex lock_;  // shared by the reads of translations on several threads
  LearningFileErrorSink* sink_ = nullptr;
  std::unique_ptr<StatsFileHandle> file_;
  std::string waitingPath_;  // the file to try again; empty when none is awaited
  std::chrono::steady_clock::time_point nextTry_;
  std::chrono::milliseconds retakeInterval_{2000};
};

class Dictionary_EX_50Compiled_LearningInterface final : public Dictionary_EX_70Compiled_LearningInterface_Helper {};
class Dictionary_EX_40Compiled_LearningInterface final : public Dictionary_EX_70Compiled_LearningInterface_Helper {};

// Makes compiled dictionaries answer "DictionaryLearningInterface" with the capability of their
// version (installed as their learning factory). It runs by itself when the program starts,
// whenever this file's code is linked; whoever opens dictionaries may call it again to be sure,
// at no cost.
void InstallCompiledDictionaryLearning();

// The weights of one weights file, shared by every capability attached to its path. Made by
// Obtain, which opens the file (created empty when missing) denying every other open for as long
// as the object lives, makes sure the file it holds is the one the path names (not one a holder's
// save has just replaced), and reads it; written back when its last handle goes. A file that cannot
// be read as a weights file is reported to the sink and gives an empty table; one that cannot
// be renamed aside is not opened at all (DamagedWeightsFileNotKept). When writing
// fails, the failure is reported and the object stays registered with its weights, so the next
// attach of the path finds them and the write is tried again when that holder lets go (and a
// last time at program end). A save replaces the file whole (see Write). A damaged file is
// renamed aside ("<name>.damaged-<local time>") and a new one started; a new file is made
// readable by its owner alone.
class Dictionary_EX_70Compiled_LearningInterface_Helper::StatsFile final : public LearningDataExporter,
                                                                           public LearningDataImporter {
 public:
  // The living object of `path` (compared without regard to case) or a new one, with one more
  // handle. Throws the FileException of the open; nothing is registered then.
  static StatsFileHandle Obtain(const char* path, LearningFileErrorSink* sink);

  const std::string& Path() const { return path_; }

  void ClearAll();
  // True and `weight` set when the key is stored; otherwise false and `weight` untouched.
  bool Get(const LearningKey& key, float& weight);
  // The same for the key of (fine POS, paraphrase), which is built only when a stored key has the
  // paraphrase's translation key: most paraphrases a translation weighs were never learned.
  bool Get(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight);
  void Reset(const LearningKey& key);
  void Set(const LearningKey& key, float weight);
  LearningWeightTable Weights();

  // Runs `interruption` (null: nothing) in the middle of every save, once half the document is
  // written, for tests that stop a save there as a kill would.
  static void SetSaveInterruptionForTesting(void (*interruption)());

  ~StatsFile();

 private:
  friend class StatsFileRegistry;

  StatsFile(const char* path, LearningFileErrorSink* sink);
  void Read();
  // Writes the document; false (after reporting to `sink`) when writing failed.
  bool Save(LearningFileErrorSink* sink);
  void Write();
  // Notes the first damage found while reading.
  void ReportDamage(const std::string& why);
  // Renames the damaged file aside, opens a new one and reports both to the sink; throws
  // DamagedWeightsFileNotKept when the rename fails.
  void KeepDamagedFileAside(const std::string& native);

  void ImportWeight(const LearningKey& key, float weight) override;
  void RejectDocument(const std::string& why) override;
  // Every change of table_ goes through these, which keep learnedKeys_ with it; under lock_ (or
  // while reading, before the object is shared).
  void Store(const LearningKey& key, float weight);
  void Erase(const LearningKey& key);
  void EraseAll();

  const std::string path_;
  const std::string native_;  // path_ as the system names it (also at program end, when saved last)
  FILE* file_ = nullptr;
  std::mutex lock_;
  LearningWeightTable table_;
  std::unordered_map<std::u16string, size_t> learnedKeys_;  // translation keys of table_, with their counts
  std::atomic<size_t> keyCount_{0};                         // table_.size(), read without the lock
  LearningFileErrorSink* readSink_;                         // only while reading
  std::string damage_;                                      // what was wrong with the file read, if anything
};

// One holder's share of a StatsFile; the last handle to go writes and closes the file.
class Dictionary_EX_70Compiled_LearningInterface_Helper::StatsFileHandle {
 public:
  StatsFileHandle(StatsFile* file, LearningFileErrorSink* sink) : file_(file), sink_(sink) {}
  StatsFileHandle(const StatsFileHandle&) = delete;
  StatsFileHandle& operator=(const StatsFileHandle&) = delete;
  StatsFileHandle(StatsFileHandle&& other) noexcept : file_(other.file_), sink_(other.sink_) { other.file_ = nullptr; }
  ~StatsFileHandle();

  StatsFile* operator->() const { return file_; }
  StatsFile* get() const { return file_; }

 private:
  StatsFile* file_;
  LearningFileErrorSink* sink_;
};
