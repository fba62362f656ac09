// The user-dictionary file: header, entry cache, indexes and changes written in place.
#include "engine/userdict/ud_file.h"

#include "engine/dictionary/key_value_text.h"
#include "engine/userdict/ud_file_iterators.h"
#include "platform/com/com_error.h"
#include "platform/com/hresult.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr size_t kCacheStep = 10000;

// The header values this file writes and accepts.
constexpr char kFileType[] = "Zorvander User Dictionary";
constexpr char kFileVersion[] = "5.2";
constexpr char kLanguagePair[] = "English to Japanese";

const KeyValueMap& NewFileHeader() {
  static const KeyValueMap header = {
      {"FileType", kFileType},
      {"FileVersion", kFileVersion},
      {"LanguagePair", kLanguagePair},
  };
  return header;
}

std::string Value(const KeyValueMap& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

}  // namespace

bool UDFile_EX_50::InflectionIndexKey::Pred::operator()(const InflectionIndexKey& a,
                                                        const InflectionIndexKey& b) const {
  if (int r = a.keyText.compare(b.keyText)) return r < 0;
  if (a.streamId != b.streamId) return a.streamId < b.streamId;
  return a.inflection < b.inflection;
}

bool UDFile_EX_50::GroupLeaderIndexKey::Pred::operator()(const GroupLeaderIndexKey& a,
                                                         const GroupLeaderIndexKey& b) const {
  const UDEntryInOSS_EX& x = a.record ? *a.record : file->LoadEntry(a.streamId);
  const UDEntryInOSS_EX& y = b.record ? *b.record : file->LoadEntry(b.streamId);
  return CompareEntries(x, y) < 0;
}

UDFile_EX_50::UDFile_EX_50(const std::string& fileName, bool create)
    : MultiStreamFile(kSignature, fileName, create, false), groupLeaders_(GroupLeaderIndexKey::Pred{this}) {
  AccessHeader();
  if (!create) BuildIndexes();
}

UDFile_EX_50::UDFile_EX_50(std::u16string_view fileName, bool create)
    : UDFile_EX_50(zr::Utf16ToUtf8(fileName), create) {}

UDFile_EX_50::~UDFile_EX_50() = default;

void UDFile_EX_50::AccessHeader() {
  if (IsWriting()) {
    std::string text = JoinKeyValueText(NewFileHeader(), '\n');
    Write(text.c_str(), text.size() + 1);
    CloseStream();
    return;
  }
  std::string text;
  for (char c;;) {
    if (Read(&c, 1) != 1) throw UDEntryBadFormatException("");
    if (c == '\0') break;
    text.push_back(c);
  }
  KeyValueMap header = ParseKeyValueText(text, '\n');
  if (Value(header, "FileType") != kFileType) throw CorruptUDFile();
  if (Value(header, "FileVersion") != kFileVersion) throw WrongFileVersion();
  if (Value(header, "LanguagePair") != kLanguagePair) throw WrongLanguagePair();
}

UDEntryInOSS_EX& UDFile_EX_50::LoadEntry(StreamId s) {
  if (s < cache_.size() && cache_[s]) return *cache_[s];
  SelectStream(s);
  auto record = std::make_unique<UDEntryInOSS_EX>();
  record->Read(*this);
  return *(CacheSlot(s) = std::move(record));
}

std::unique_ptr<UDEntryInOSS_EX>& UDFile_EX_50::CacheSlot(StreamId s) {
  if (s >= cache_.size()) cache_.resize((s / kCacheStep + 1) * kCacheStep);
  return cache_[s];
}

void UDFile_EX_50::DropCached(StreamId s) {
  if (s < cache_.size()) cache_[s].reset();
}

void UDFile_EX_50::InsertInflectionKeys(const UDEntryInOSS_EX& record, StreamId s) {
  for (int i = 0; i < UDEntryInOSS_EX::kInflections; ++i)
    if (!record.SourceInflection(i).empty())
      inflections_.Insert({UpperCaseAsciiLetters(record.KeyText(i)), s, static_cast<uint8_t>(i)});
}

void UDFile_EX_50::EraseInflectionKeys(const UDEntryInOSS_EX& record, StreamId s) {
  for (int i = 0; i < UDEntryInOSS_EX::kInflections; ++i) {
    if (record.SourceInflection(i).empty()) continue;
    auto at = inflections_.Find({UpperCaseAsciiLetters(record.KeyText(i)), s, static_cast<uint8_t>(i)});
    if (!at.AtEnd()) inflections_.Erase(at);
  }
}

void UDFile_EX_50::IndexStream(StreamId s, std::vector<StreamId>& duplicates) {
  UDEntryInOSS_EX& record = LoadEntry(s);
  record.Validate(nullptr);  // fills the cached result; an invalid stored entry is still indexed
  auto [at, inserted] = groupLeaders_.Insert({s, nullptr});
  if (!inserted) {
    // An equal entry is already indexed: a replace was cut short between writing the new
    // entry and freeing the old one.
    DropCached(s);
    duplicates.push_back(s);
    return;
  }
  try {
    InsertInflectionKeys(record, s);
  } catch (...) {
    EraseInflectionKeys(record, s);
    groupLeaders_.Erase(at);
    throw;
  }
}

void UDFile_EX_50::BuildIndexes() {
  std::vector<StreamId> duplicates;
  // The entry a replace cut short by a crash still has to free is not read; it is freed below.
  const StreamId replaced = InterruptedReplace();
  {
    InMemoryScope scope(*this);
    SelectStream(1);
    for (;;) {
      try {
        NextStream();
      } catch (const FileException&) {
        // The stream's first block is damaged; it stays current, so the walk goes on after it.
        if (CurrentStream() == 0) break;
        skipped_.push_back({CurrentStream(), "damaged block chain"});
        continue;
      }
      const StreamId s = CurrentStream();
      if (s == 1) break;
      if (s == replaced) continue;
      try {
        IndexStream(s, duplicates);
      } catch (const UDEntryBadFormatException&) {
        DropCached(s);
        skipped_.push_back({s, "entry record cut short"});
      } catch (const CorruptUDFile&) {
        DropCached(s);
        skipped_.push_back({s, "entry codes out of range"});
      } catch (const FileException&) {
        DropCached(s);
        skipped_.push_back({s, "damaged block chain"});
      }
    }
    // A file with entries that cannot be read is damaged, which a killed writer never leaves: it
    // stays byte for byte as it was, so that its owner can be told before anything of it changes
    // (the blocks of a broken entry would otherwise be taken back as lost). Otherwise what a
    // killed writer left is finished: the interrupted replace, the lost blocks, the duplicates.
    if (!skipped_.empty()) return;
    FinishInterruptedReplace();
    ReclaimLostBlocks();  // reads from the same memory copy unless the replace was finished
  }
  for (StreamId s : duplicates) DeleteStream(s);
}

UDFile_EX_50::StreamId UDFile_EX_50::WriteEntry(const UDEntryInOSS_EX& record, StreamId replacing) {
  StreamId s = CreateStream();
  try {
    record.Write(*this);
    if (replacing != 0)
      CloseStreamReplacing(replacing);
    else
      CloseStream();
    CacheSlot(s) = std::make_unique<UDEntryInOSS_EX>(record);
  } catch (...) {
    try {
      DeleteStream(s);
    } catch (...) {
      // A stream that never got written out is not there to delete; the failure that got here
      // is what the caller hears.
    }
    DropCached(s);
    throw;
  }
  return s;
}

RandomAccessIterator<UDEntryInOSS_EX> UDFile_EX_50::GroupLeaderIterator(const GroupLeaderIndex::SmartIterator& at) {
  return RandomAccessIterator<UDEntryInOSS_EX>(new UDFile_EX_50_RandomAccessIteratorRep<GroupLeaderIndex>(at, this));
}

bool UDFile_EX_50::ContainsIdenticalEntry(const UDEntryInOSS_EX& record) {
  auto at = groupLeaders_.Find({0, &record});
  return !at.AtEnd() && LoadEntry(at->streamId).Equals(record);
}

RandomAccessIterator<UDEntryInOSS_EX> UDFile_EX_50::AddEntry(const UDEntryInOSS_EX& record) {
  UDEntryInOSS_EX copy(record);
  copy.Normalize();
  if (!copy.Validate(nullptr)) throw InvalidEntry();
  if (ContainsIdenticalEntry(copy)) throw NonUniqueEntry();
  const StreamId s = WriteEntry(copy);
  try {
    InsertInflectionKeys(copy, s);
    auto [at, inserted] = groupLeaders_.Insert({s, nullptr});
    return GroupLeaderIterator(at);
  } catch (...) {
    EraseInflectionKeys(copy, s);
    auto at = groupLeaders_.Find({s, nullptr});
    if (!at.AtEnd() && at->streamId == s) groupLeaders_.Erase(at);
    try {
      DeleteStream(s);
    } catch (...) {
      // The entry is out of the index, so no look-up finds it; the failure that got here is
      // what the caller hears.
    }
    DropCached(s);
    throw;
  }
}

RandomAccessIterator<UDEntryInOSS_EX> UDFile_EX_50::DeleteEntry(const UDEntryInOSS_EX& record) {
  auto at = groupLeaders_.Find({0, &record});
  if (at.AtEnd()) throw zr::ComError(E_INVALIDARG);
  const StreamId s = at->streamId;
  const UDEntryInOSS_EX stored = LoadEntry(s);
  auto following = groupLeaders_.Erase(at);
  EraseInflectionKeys(stored, s);
  DropCached(s);
  DeleteStream(s);
  return GroupLeaderIterator(following);
}

RandomAccessIterator<UDEntryInOSS_EX> UDFile_EX_50::ReplaceEntry(const UDEntryInOSS_EX& oldRecord,
                                                                 const UDEntryInOSS_EX& newRecord) {
  UDEntryInOSS_EX copy(newRecord);
  copy.Normalize();
  if (!copy.Validate(nullptr)) throw InvalidEntry();
  auto oldAt = groupLeaders_.Find({0, &oldRecord});
  if (oldAt.AtEnd()) throw zr::ComError(E_INVALIDARG);
  const StreamId oldStream = oldAt->streamId;
  const UDEntryInOSS_EX old = LoadEntry(oldStream);
  const bool sameContent = CompareEntries(old, copy) == 0;
  if (!sameContent && ContainsIdenticalEntry(copy)) throw NonUniqueEntry();

  // The new entry is written before the old one is freed, and the container makes the switch
  // one step; only then do the indexes follow.
  const StreamId s = WriteEntry(copy, oldStream);
  EraseInflectionKeys(old, oldStream);
  InsertInflectionKeys(copy, s);
  GroupLeaderIndex::SmartIterator newAt;
  if (sameContent) {
    oldAt->streamId = s;  // equal entries: the key keeps its place and its iterators
    newAt = oldAt;
  } else {
    newAt = groupLeaders_.Insert({s, nullptr}).first;
    groupLeaders_.Erase(oldAt);
  }
  DropCached(oldStream);
  return GroupLeaderIterator(newAt);
}

UDFile_EX_50::InflectionIndex::SmartIterator UDFile_EX_50::FirstKeyNotBelow(std::u16string_view word) {
  return inflections_.LowerBound({UpperCaseAsciiLetters(word), 0, 0});
}

bool UDFile_EX_50::HasLongerKey(std::u16string_view word, InflectionIndex::SmartIterator position) {
  const std::u16string upper = UpperCaseAsciiLetters(word);
  while (!position.AtEnd() && position->keyText == upper) position.Next();
  return !position.AtEnd() && position->keyText.compare(0, upper.size(), upper) == 0;
}

std::vector<UDEntryInOSS_EX> UDFile_EX_50::LookupEntries(std::u16string_view word, bool* longerKey) {
  const std::u16string upper = UpperCaseAsciiLetters(word);
  std::vector<UDEntryInOSS_EX> entries;
  auto at = FirstKeyNotBelow(word);
  for (; !at.AtEnd() && at->keyText == upper; at.Next()) entries.push_back(CurrentEntryOf(*this, at->streamId));
  if (longerKey) *longerKey = HasLongerKey(word, at);
  return entries;
}

ForwardIterator<UDEntryInOSS_EX> UDFile_EX_50::LookupWord(std::u16string_view word, bool* longerKey) {
  auto at = FirstKeyNotBelow(word);
  if (longerKey) *longerKey = HasLongerKey(word, at);
  return ForwardIterator<UDEntryInOSS_EX>(new UDFile_EX_50_ForwardIteratorRep_InitialSubstring(at, this, word));
}

RandomAccessIterator<UDEntryInOSS_EX> UDFile_EX_50::SeekInflection(std::u16string_view word, bool* longerKey) {
  auto at = FirstKeyNotBelow(word);
  if (longerKey) *longerKey = HasLongerKey(word, at);
  return RandomAccessIterator<UDEntryInOSS_EX>(new UDFile_EX_50_RandomAccessIteratorRep<InflectionIndex>(at, this));
}

RandomAccessIterator<UDEntryInOSS_EX> UDFile_EX_50::SeekHeadword(std::u16string_view word) {
  UDEntryInOSS_EX probe;
  probe.SetSourceInflection(0, word);
  return GroupLeaderIterator(groupLeaders_.LowerBound({0, &probe}));
}

RandomAccessIterator<UDEntryInOSS_EX> UDFile_EX_50::BeginEntries() {
  return GroupLeaderIterator(groupLeaders_.Begin());
}

UDEntryInOSS_EX CurrentEntryOf(UDFile_EX_50& file, uint32_t s) {
  UDEntryInOSS_EX& record = file.LoadEntry(s);
  if (!record.Validate(nullptr)) throw CorruptUDFile();
  return record;
}

UDFile_EX_50_ForwardIteratorRep_InitialSubstring::UDFile_EX_50_ForwardIteratorRep_InitialSubstring(
    UDFile_EX_50::InflectionIndex::SmartIterator position, UDFile_EX_50* file, std::u16string_view text)
    : position_(std::move(position)), file_(file), text_(UpperCaseAsciiLetters(text)) {}

UDEntryInOSS_EX UDFile_EX_50_ForwardIteratorRep_InitialSubstring::Current() const {
  if (AtEnd()) ThrowIteratorPastEnd();
  return CurrentEntryOf(*file_, position_->streamId);
}

void UDFile_EX_50_ForwardIteratorRep_InitialSubstring::Advance() {
  if (position_.AtEnd()) return;
  const uint32_t stream = position_->streamId;
  do {
    position_.Next();
  } while (!AtEnd() && position_->streamId == stream);
}

bool UDFile_EX_50_ForwardIteratorRep_InitialSubstring::IsEqual(
    const ForwardIteratorRep_<UDEntryInOSS_EX>& other) const {
  auto* same = dynamic_cast<const UDFile_EX_50_ForwardIteratorRep_InitialSubstring*>(&other);
  return same && same->position_ == position_;
}

bool UDFile_EX_50_ForwardIteratorRep_InitialSubstring::AtEnd() const {
  return position_.AtEnd() || position_->keyText != text_;
}
