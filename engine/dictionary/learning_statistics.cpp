// Learning weights of compiled dictionaries: keys, the weights document, the shared weights
// files and the learning capability.
#include "engine/dictionary/learning_statistics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/common/file_helpers.h"
#include "platform/com/com_error.h"
#include "platform/kernel/char_types.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"

using Helper = Dictionary_EX_70Compiled_LearningInterface_Helper;
using StatsFile = Helper::StatsFile;
using StatsFileHandle = Helper::StatsFileHandle;

namespace {

constexpr char16_t kRootName[] = u"DictionaryUserWeightsData";
constexpr char16_t kEntryName[] = u"Entry";
constexpr char16_t kSourceTextName[] = u"SourceText";
constexpr char16_t kSourceFeaturesName[] = u"SourceFeatures";
constexpr char16_t kTranslationKeyName[] = u"TranslationKey";
constexpr char16_t kWeightName[] = u"LearningWeight";

// Largest weights file that is read; a larger one is taken as damaged.
constexpr int64_t kMaxFileBytes = 0x1FFFFFFF;

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The leading number of `text` as "%f" scans it (white space skipped); 0 when none.
float ScanWeight(const std::u16string& text) {
  std::string ascii;
  size_t i = 0;
  while (i < text.size() && zr::iswspace(text[i])) ++i;
  for (; i < text.size() && text[i] < 0x80; ++i) ascii += static_cast<char>(text[i]);
  std::string_view digits(ascii);
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  float value = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc()) return 0;
  return negative ? -value : value;
}

// "%f" of the weight, independent of the process locale.
std::u16string FormatWeight(float weight) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(weight), std::chars_format::fixed, 6);
  return std::u16string(buffer, result.ptr);
}

}  // namespace

// ---- Keys ---------------------------------------------------------------------------------------

namespace {

// The code units of sourceText + "/" + sourceFeatures + "/" + translationKey, one at a time,
// without building the joined string.
class JoinedKeyReader {
 public:
  explicit JoinedKeyReader(const LearningKey& key)
      : parts_{&key.sourceText, &key.sourceFeatures, &key.translationKey} {}

  // The next unit, or -1 at the end.
  int32_t Next() {
    while (part_ < 3) {
      const std::u16string& text = *parts_[part_];
      if (position_ < text.size()) return text[position_++];
      ++part_;
      position_ = 0;
      if (part_ < 3) return u'/';
    }
    return -1;
  }

 private:
  const std::u16string* parts_[3];
  size_t part_ = 0;
  size_t position_ = 0;
};

}  // namespace

bool LearningKeyLess::operator()(const LearningKey& a, const LearningKey& b) const {
  JoinedKeyReader left(a), right(b);
  for (;;) {
    int32_t x = left.Next(), y = right.Next();
    if (x != y) return x < y;
    if (x < 0) break;
  }
  return std::tie(a.sourceText, a.sourceFeatures, a.translationKey) <
         std::tie(b.sourceText, b.sourceFeatures, b.translationKey);
}

LearningKey MakeLearningKey(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
  GrammarStrings strings = finePOS.GetGrammarStrings();
  std::string source = finePOS.GetEntry().GetHeadword();
  bool first = true;
  for (const std::string& word : strings) {
    if (word.empty() || word[0] < 'a' || word[0] > 'z') continue;
    if (!first) source += '/';
    source += word;
    first = false;
  }
  std::string features = zr::GrammarCodeName(finePOS.GetGrammarCode());
  features += '/';
  features += strings[0];

  LearningKey key;
  key.sourceText = zr::ToUtf16(source, CP_ACP);
  key.sourceFeatures = zr::ToUtf16(features, CP_ACP);
  for (char16_t& unit : key.sourceFeatures) unit = static_cast<char16_t>(unit + kSourceFeatureShift);
  key.translationKey = LearningTranslationKey(paraphrase);
  return key;
}

std::u16string LearningTranslationKey(const Paraphrase_EX& paraphrase) {
  const std::string number = std::to_string(static_cast<int32_t>(paraphrase.GetTranslationKey()));
  return std::u16string(number.begin(), number.end());
}

// ---- Document -----------------------------------------------------------------------------------

std::u16string LearningDataExporter::ExportLearningData(const LearningWeightTable& table) {
  std::u16string text = kXmlDeclaration;
  text += kXmlLineEnd;
  text += StartTagWithAttribute(kRootName, u"version", u"1.0") + kXmlLineEnd;
  for (const auto& [key, weight] : table) {
    text += Indent(1) + StartTag(kEntryName) + kXmlLineEnd;
    text += Indent(2) + TextElement(kSourceTextName, key.sourceText) + kXmlLineEnd;
    text += Indent(2) + TextElement(kSourceFeaturesName, key.sourceFeatures) + kXmlLineEnd;
    text += Indent(2) + TextElement(kTranslationKeyName, key.translationKey) + kXmlLineEnd;
    text += Indent(2) + TextElement(kWeightName, FormatWeight(weight)) + kXmlLineEnd;
    text += Indent(1) + StartTag(kXmlEndTagSlash + std::u16string(kEntryName)) + kXmlLineEnd;
  }
  text += StartTag(kXmlEndTagSlash + std::u16string(kRootName)) + kXmlLineEnd;
  return text;
}

void LearningDataImporter::HandleDocumentElement(IXMLDOMElement* root) {
  std::u16string rootName = NameOf(root);
  if (rootName != kRootName) {
    RejectDocument("the root element is <" + Narrow(rootName) + ">");
    return;
  }
  for (auto entry = FirstChildOf(root); entry; entry = NextSiblingOf(entry.Get())) {
    if (NameOf(entry.Get()) != kEntryName) continue;
    LearningKey key;
    float weight = 0;
    for (auto child = FirstChildOf(entry.Get()); child; child = NextSiblingOf(child.Get())) {
      std::u16string name = NameOf(child.Get());
      if (name == kSourceTextName)
        key.sourceText = TextOf(child.Get());
      else if (name == kSourceFeaturesName)
        key.sourceFeatures = TextOf(child.Get());
      else if (name == kTranslationKeyName)
        key.translationKey = TextOf(child.Get());
      else if (name == kWeightName)
        weight = ScanWeight(TextOf(child.Get()));
    }
    if (!key.sourceText.empty() && !key.sourceFeatures.empty() && !key.translationKey.empty())
      ImportWeight(key, weight);
  }
}

// ---- Registry of living weights files -----------------------------------------------------------

// Every living StatsFile with its handle count; one per process, made on first use. Lock order:
// registry, then a file's own lock. A file whose last handle goes is written and removed under
// the registry lock, so a concurrent Obtain of the same path waits and then reads the new file.
class StatsFileRegistry {
 public:
  static StatsFileRegistry& Instance() {
    static StatsFileRegistry registry;
    return registry;
  }

  StatsFileHandle Obtain(const char* path, LearningFileErrorSink* sink) {
    std::lock_guard lock(mutex_);
    for (Holder& holder : holders_) {
      if (lstrcmpiA(holder.file->Path().c_str(), path) == 0) {
        ++holder.handles;
        return StatsFileHandle(holder.file.get(), sink);
      }
    }
    auto file = std::unique_ptr<StatsFile>(new StatsFile(path, sink));
    StatsFile* opened = file.get();
    holders_.push_back({std::move(file), 1});
    return StatsFileHandle(opened, sink);
  }

  void Release(StatsFile* file, LearningFileErrorSink* sink) {
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(holders_.begin(), holders_.end(), [&](const Holder& holder) { return holder.file.get() == file; });
    if (it == holders_.end() || --it->handles > 0) return;
    if (!file->Save(sink)) return;  // kept with its weights; written again by the next holder
    holders_.erase(it);
  }

  // At exit another thread may still be releasing a dictionary: the files are written under the
  // lock and forgotten, so such a late Release finds nothing left to write or free.
  ~StatsFileRegistry() {
    std::lock_guard lock(mutex_);
    for (Holder& holder : holders_) holder.file->Save(nullptr);
    holders_.clear();
  }

 private:
  struct Holder {
    std::unique_ptr<StatsFile> file;
    int handles;
  };

  std::mutex mutex_;
  std::vector<Holder> holders_;
};

StatsFileHandle::~StatsFileHandle() {
  if (file_) StatsFileRegistry::Instance().Release(file_, sink_);
}

// ---- StatsFile ----------------------------------------------------------------------------------

StatsFileHandle StatsFile::Obtain(const char* path, LearningFileErrorSink* sink) {
  return StatsFileRegistry::Instance().Obtain(path, sink);
}

namespace {

// How often an open that found the path naming another file is made again before giving up.
constexpr int kOpenTries = 16;

// Opens the weights file, denying every other open, and makes sure that the open file is still
// the one its path names. A holder's save renames a new file over the path and only then lets the
// old file go: an open made just before that rename is granted the old file's lock once the
// holder is gone, and would learn from weights already replaced, write over the holder's save,
// and let a third process take the new file beside it. Such an open is dropped and made again. A
// missing file is created readable by its owner alone, as the learning in it is private.
FILE* OpenCurrentWeightsFile(const std::string& path, const std::string& native) {
  for (int attempt = 1;; ++attempt) {
    int made = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made >= 0) close(made);
    FILE* file = OpenOrCreateFile(path.c_str(), "rb+", _SH_DENYRW);
    struct stat opened {};
    struct stat named {};
    if (fstat(fileno(file), &opened) == 0 && ::stat(native.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
      return file;
    fclose(file);
    if (attempt == kOpenTries) throw FileAccessDenied(path.c_str());
  }
}

}  // namespace

StatsFile::StatsFile(const char* path, LearningFileErrorSink* sink)
    : path_(path), native_(zr::NativePathFromAnsi(path)), readSink_(sink) {
  file_ = OpenCurrentWeightsFile(path_, native_);
  try {
    Read();
  } catch (...) {
    ReportDamage("the file could not be read");
  }
  if (!damage_.empty()) {
    try {
      KeepDamagedFileAside(native_);
    } catch (...) {
      if (file_) fclose(file_);
      throw;
    }
  }
  readSink_ = nullptr;
}

// The damaged file is renamed aside with a time stamp, never overwritten: the user's learning
// may still be recovered from it. Learning starts afresh in a new file, opened before the damaged
// one is let go, so that no other process reads the damaged file in between. A file that cannot
// be renamed aside would otherwise be learned in and replaced by the next save: it is left
// alone instead, and the open fails with what was found.
void StatsFile::KeepDamagedFileAside(const std::string& native) {
  std::string detail = damage_;
  char stamp[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = native + ".damaged-" + stamp;
  for (int n = 2; access(aside.c_str(), F_OK) == 0; ++n) aside = native + ".damaged-" + stamp + "-" + std::to_string(n);
  EraseAll();
  if (rename(native.c_str(), aside.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    throw DamagedWeightsFileNotKept(path_.c_str(),
                                    detail + "; it could not be kept aside (" + why +
                                        "), so it is left unchanged and learning is off until it can be");
  }
  detail += "; it was kept as " + aside.substr(aside.find_last_of('/') + 1) + " and learning starts afresh";
  if (readSink_) readSink_->ReportLearningFileError(LearningFileProblem::kDamaged, CorruptFile(path_.c_str()), detail);
  FILE* damaged = std::exchange(file_, nullptr);
  try {
    file_ = OpenCurrentWeightsFile(path_, native);
  } catch (...) {
    fclose(damaged);
    throw;
  }
  fclose(damaged);
}

StatsFile::~StatsFile() {
  if (file_) fclose(file_);
}

void StatsFile::Read() {
  int64_t size = GetFileLength(file_);
  if (size == 0) return;
  if (size < 2 || size > kMaxFileBytes || size % 2 != 0) {
    ReportDamage("the file is " + std::to_string(size) + " bytes long");
    return;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (fseeko(file_, 0, SEEK_SET) != 0 || fread(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    ReportDamage("the file could not be read");
    return;
  }
  if (bytes[0] != 0xFF || bytes[1] != 0xFE) {
    ReportDamage("the file does not start with the UTF-16 little-endian byte-order mark");
    return;
  }
  std::u16string text;
  text.reserve(bytes.size() / 2 - 1);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  try {
    LoadFromText(std::move(text));
  } catch (const zr::ComError&) {
    ReportDamage("the file is not well-formed XML");
  }
}

void StatsFile::ReportDamage(const std::string& why) {
  if (damage_.empty()) damage_ = why;
}

void StatsFile::ImportWeight(const LearningKey& key, float weight) { Store(key, weight); }

void StatsFile::Store(const LearningKey& key, float weight) {
  auto [at, added] = table_.insert_or_assign(key, weight);
  if (added) ++learnedKeys_[key.translationKey];
  keyCount_ = table_.size();
}

void StatsFile::Erase(const LearningKey& key) {
  if (table_.erase(key) == 0) return;
  auto learned = learnedKeys_.find(key.translationKey);
  if (--learned->second == 0) learnedKeys_.erase(learned);
  keyCount_ = table_.size();
}

void StatsFile::EraseAll() {
  table_.clear();
  learnedKeys_.clear();
  keyCount_ = 0;
}

void StatsFile::RejectDocument(const std::string& why) { ReportDamage("not a weights file: " + why); }

bool StatsFile::Save(LearningFileErrorSink* sink) {
  std::lock_guard lock(lock_);
  try {
    Write();
    return true;
  } catch (const FileException& error) {
    if (sink)
      sink->ReportLearningFileError(LearningFileProblem::kNotSaved, error, "the learned weights were not saved");
  } catch (const std::bad_alloc&) {
    if (sink)
      sink->ReportLearningFileError(LearningFileProblem::kNotSaved, FileException(path_.c_str()),
                                    "out of memory while saving the learned weights");
  }
  clearerr(file_);
  return false;
}

namespace {

// What a test runs in the middle of a save, as a kill there would stop it; null: nothing.
std::atomic<void (*)()> saveInterruption{nullptr};

// Writes all of `bytes` to fd; FileNoSpaceError when the disk is full or a write comes back short.
void WriteAll(int fd, const unsigned char* bytes, size_t size, const char* name) {
  while (size > 0) {
    errno = 0;
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (errno == ENOSPC || errno == 0) throw FileNoSpaceError(name);
      ThrowFileErrorFromErrno(name);
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

// Commits a rename in `folder` to disk; a folder that cannot be opened is left as it is.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void StatsFile::SetSaveInterruptionForTesting(void (*interruption)()) { saveInterruption.store(interruption); }

// The document is written whole to a temporary file beside the weights file, committed to disk
// and renamed over it: a save stopped at any point (a kill, a full disk) leaves either the old
// file or the new one, never a torn one. Symbolic links are followed, so that a linked weights
// file stays linked; anything but a regular file (a device) is refused rather than replaced.
void StatsFile::Write() {
  std::u16string text = ExportLearningData(table_);
  std::vector<unsigned char> bytes;
  bytes.reserve(2 + text.size() * 2);
  bytes.push_back(0xFF);
  bytes.push_back(0xFE);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }
  const char* name = path_.c_str();
  std::string target = native_;
  if (char* resolved = ::realpath(target.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat existing {};
  mode_t mode = 0600;
  if (::stat(target.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) throw FileException(name, EINVAL, EINVAL);
    mode = existing.st_mode & 0777;
  }
  const std::string temporary = target + ".new";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) ThrowFileErrorFromErrno(name);
  try {
    const size_t half = bytes.size() / 2;
    WriteAll(fd, bytes.data(), half, name);
    if (auto interruption = saveInterruption.load()) interruption();
    WriteAll(fd, bytes.data() + half, bytes.size() - half, name);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) ThrowFileErrorFromErrno(name);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) ThrowFileErrorFromErrno(name);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  SyncFolder(target.substr(0, target.find_last_of('/') + 1));
}

void StatsFile::ClearAll() {
  std::lock_guard lock(lock_);
  EraseAll();
}

bool StatsFile::Get(const LearningKey& key, float& weight) {
  std::lock_guard lock(lock_);
  auto it = table_.find(key);
  if (it == table_.end()) return false;
  weight = it->second;
  return true;
}

bool StatsFile::Get(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight) {
  if (keyCount_.load(std::memory_order_relaxed) == 0) return false;
  {
    std::lock_guard lock(lock_);
    if (learnedKeys_.empty() || !learnedKeys_.contains(LearningTranslationKey(paraphrase))) return false;
  }
  return Get(MakeLearningKey(finePOS, paraphrase), weight);
}

void StatsFile::Reset(const LearningKey& key) {
  std::lock_guard lock(lock_);
  Erase(key);
}

void StatsFile::Set(const LearningKey& key, float weight) {
  std::lock_guard lock(lock_);
  Store(key, weight);
}

LearningWeightTable StatsFile::Weights() {
  std::lock_guard lock(lock_);
  return table_;
}

// ---- Learning capability ------------------------------------------------------------------------

Helper::Dictionary_EX_70Compiled_LearningInterface_Helper() = default;

Helper::~Dictionary_EX_70Compiled_LearningInterface_Helper() = default;

void Helper::ClearAllWeights() {
  std::lock_guard lock(lock_);
  RetakeIfDue();
  if (file_) (*file_)->ClearAll();
}

bool Helper::GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight) {
  {
    // Translations on several threads look weights up at once; only a wait for the file to be
    // taken again needs the lock alone.
    std::shared_lock read(lock_);
    if (waitingPath_.empty()) return file_ && (*file_)->Get(finePOS, paraphrase, weight);
  }
  std::lock_guard lock(lock_);
  RetakeIfDue();
  return file_ && (*file_)->Get(finePOS, paraphrase, weight);
}

void Helper::ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
  std::lock_guard lock(lock_);
  RetakeIfDue();
  if (file_) (*file_)->Reset(MakeLearningKey(finePOS, paraphrase));
}

void Helper::SetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) {
  std::lock_guard lock(lock_);
  RetakeIfDue();
  if (file_) (*file_)->Set(MakeLearningKey(finePOS, paraphrase), weight);
}

bool Helper::IsLearningActive() {
  {
    std::shared_lock read(lock_);
    if (waitingPath_.empty()) return file_ != nullptr;
  }
  std::lock_guard lock(lock_);
  RetakeIfDue();
  return file_ != nullptr;
}

void Helper::SetStatisticsFile(const char* path) {
  std::lock_guard lock(lock_);
  file_.reset();
  waitingPath_.clear();
  if (!path) return;
  try {
    file_ = std::make_unique<StatsFileHandle>(StatsFile::Obtain(path, sink_));
  } catch (const FileException&) {
    waitingPath_ = path;
    nextTry_ = std::chrono::steady_clock::now() + retakeInterval_;
    throw;
  }
}

void Helper::RetakeIfDue() {
  if (waitingPath_.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextTry_) return;
  try {
    file_ = std::make_unique<StatsFileHandle>(StatsFile::Obtain(waitingPath_.c_str(), sink_));
    waitingPath_.clear();
  } catch (const FileException&) {
    nextTry_ = now + retakeInterval_;
  }
}

bool Helper::IsWaitingForFile() {
  std::lock_guard lock(lock_);
  RetakeIfDue();
  return !waitingPath_.empty();
}

void Helper::SetRetakeInterval(std::chrono::milliseconds interval) {
  std::lock_guard lock(lock_);
  retakeInterval_ = interval;
  nextTry_ = std::chrono::steady_clock::now() + interval;
}

void Helper::SetErrorSink(LearningFileErrorSink* sink) {
  std::lock_guard lock(lock_);
  sink_ = sink;
}

StatsFile* Helper::AttachedFile() {
  std::lock_guard lock(lock_);
  return file_ ? file_->get() : nullptr;
}

namespace {

std::unique_ptr<DictionaryInterface_> MakeCompiledLearning(zr::CompiledDictVersion version) {
  if (version == zr::CompiledDictVersion::k40) return std::make_unique<Dictionary_EX_40Compiled_LearningInterface>();
  return std::make_unique<Dictionary_EX_50Compiled_LearningInterface>();
}

// Installs the factory during static initialisation of any program that links this file.
[[maybe_unused]] const bool learningInstalled = (InstallCompiledDictionaryLearning(), true);

}  // namespace

void InstallCompiledDictionaryLearning() { SetCompiledLearningFactory(&MakeCompiledLearning); }
