// In-memory dictionary: records, iterators, look-up and the in-memory learning capability.
#include "engine/dictionary/temporary_dictionary.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/common/sjis_text.h"

// ---- Records ----

struct EntryRep_EX_Temporary::ParaphraseRecord {
  // The fine POS that owns this record; its entry is reached through here when a handle is made.
  FinePOSRecord* finePOS = nullptr;
  std::string text;
  // Plain link for walking the chain; ownership lies in the fine POS's paraphraseOwners.
  ParaphraseRecord* next = nullptr;
  uint32_t translationKey = 0;
  SemanticSlots semanticSlots{};
  // Null stands for a set with no bits, so SetParaphraseFeatureSet allocates only when one of the
  // three words is non-zero.
  std::unique_ptr<Bits96> featureSet;
  uint16_t value = 0;
  std::string extraText;
  uint32_t bits = 0;  // bits 0-9 target POS, 10-12 subclass, both signed
  uint8_t flags = 0;  // bit 0 paraphrase flag
};

// One fine POS of an entry. Records form families: a base and its CFs, which may lie in different
// entries. Each CF points straight at the base, and the base heads the nextCF chain. Paraphrases
// and token features are read through the base, while grammar code, flags, strings and P values
// belong to each record.
struct EntryRep_EX_Temporary::FinePOSRecord {
  EntryRep_EX_Temporary* entry = nullptr;
  FinePOSRecord* base = nullptr;  // the record itself when it is no CF
  // Next member of the family; on a base it is the first CF, and on the last member it is null.
  FinePOSRecord* nextCF = nullptr;
  // Next fine POS of the same entry, newest first; independent of the family chain.
  FinePOSRecord* next = nullptr;
  int16_t pValues[2] = {};
  GrammarStringFields grammarStrings = {};
  int16_t grammarCode = 0;
  uint8_t flagsA = 0;  // bit 0 flag 1, bit 1 flag 2
  int8_t subclass = 0;
  uint8_t flagsB = 0;  // bits 0-4 flags 3 to 7
  // Can be set only while the record is a base; a CF's readers get the base's list.
  TokenFeatures tokenFeatures;
  ParaphraseRecord* paraphrases = nullptr;  // the chain, newest first
  // Owns the records linked by `paraphrases`; a record must be unlinked from the chain before its
  // owner is erased.
  std::vector<std::unique_ptr<ParaphraseRecord>> paraphraseOwners;

  bool IsCF() const { return base != this; }
};

namespace {

using FinePOSRecord = EntryRep_EX_Temporary::FinePOSRecord;
using ParaphraseRecord = EntryRep_EX_Temporary::ParaphraseRecord;

// Longest text, in bytes, that Lookup compares; the rest of a longer text is ignored.
constexpr size_t kLookupBufferBytes = 1023;

// A RecordRef is the record's address in integer form. The cast checks nothing, so the ref must
// come from a live record of the matching kind.
FinePOSRecord* AsFinePOS(RecordRef f) { return reinterpret_cast<FinePOSRecord*>(f); }
ParaphraseRecord* AsParaphrase(RecordRef p) { return reinterpret_cast<ParaphraseRecord*>(p); }
RecordRef Ref(const void* record) { return reinterpret_cast<RecordRef>(record); }

// The value of the low `bits` bits of `value` as a signed number.
int SignExtend(uint32_t value, int bits) {
  // With 10 bits, 0x3FF has mask 0x3FF and sign 0x200: 0x3FF ^ 0x200 is 511, and 511 - 512 gives
  // -1. `bits` must lie between 1 and 31 for the shifts to be defined.
  uint32_t mask = (1u << bits) - 1;
  value &= mask;
  uint32_t sign = 1u << (bits - 1);
  return static_cast<int>(value ^ sign) - static_cast<int>(sign);
}

bool Bit(uint8_t byte, int bit) { return (byte >> bit) & 1; }
void SetBit(uint8_t& byte, int bit, bool value) {
  byte = static_cast<uint8_t>(value ? byte | (1u << bit) : byte & ~(1u << bit));
}

int CompareHeadwords(std::string_view a, std::string_view b) {
  return zr::CompareRangesNoCaseDBCS(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

// The entry comes from the record, not from the caller, because a CF chain can lead into other
// entries.
FinePOS_EX HandleOf(const FinePOSRecord* record) { return FinePOS_EX(record->entry, Ref(record)); }
Paraphrase_EX HandleOf(const ParaphraseRecord* record) { return Paraphrase_EX(record->finePOS->entry, Ref(record)); }

// Iterator along a chain of records linked by `Next`. It holds its starting entry so that the
// records stay alive while it exists; it is valid while the chain is not changed.
template <class Record, class Handle, Record* Record::*Next>
class RecordChainIteratorRep : public ForwardIteratorRep_<Handle> {
 public:
  RecordChainIteratorRep(EntryRep_EX* entry, Record* first) : entry_(entry), position_(first) {}

  typename ForwardIteratorRep_<Handle>::Owner Clone() const override {
    return std::make_unique<RecordChainIteratorRep>(*this);
  }
  Handle Current() const override {
    // Reading past the end throws, whereas advancing there does nothing.
    if (!position_) ThrowIteratorPastEnd();
    return HandleOf(position_);
  }
  void Advance() override {
    if (position_) position_ = position_->*Next;
  }
  bool IsEqual(const ForwardIteratorRep_<Handle>& other) const override {
    // Only the position is compared, so two iterators of this type that have both run out are
    // equal even if they began in different entries.
    auto* chain = dynamic_cast<const RecordChainIteratorRep*>(&other);
    return chain && chain->position_ == position_;
  }
  bool AtEnd() const override { return position_ == nullptr; }

 private:
  CountedRep<EntryRep_EX> entry_;
  Record* position_;
};

using FinePOSesInEntryIteratorRep_EX_Temporary =
    RecordChainIteratorRep<FinePOSRecord, FinePOS_EX, &FinePOSRecord::next>;
using CFIteratorRep_EX_Temporary = RecordChainIteratorRep<FinePOSRecord, FinePOS_EX, &FinePOSRecord::nextCF>;
using ParaphrasesInFinePOSIteratorRep_EX_Temporary =
    RecordChainIteratorRep<ParaphraseRecord, Paraphrase_EX, &ParaphraseRecord::next>;

// Entry iterator in headword order. Valid while the dictionary lives and is not changed.
class EntryIteratorRep_Entry_EX_Temporary : public BidirectionalIteratorRep_<Entry_EX> {
 public:
  using Position = DictionaryRep_EX_Temporary::EntrySet::const_iterator;

  EntryIteratorRep_Entry_EX_Temporary(const DictionaryRep_EX_Temporary::EntrySet* entries, Position position)
      : entries_(entries), position_(position) {}

  Owner Clone() const override { return std::make_unique<EntryIteratorRep_Entry_EX_Temporary>(*this); }
  Entry_EX Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    return position_->second;
  }
  void Advance() override {
    if (!AtEnd()) ++position_;
  }
  void Retreat() override {
    // Moving before the beginning is ignored, just as Advance ignores the end, so the map iterator
    // never leaves its range.
    if (!AtBegin()) --position_;
  }
  bool IsEqual(const BidirectionalIteratorRep_<Entry_EX>& other) const override {
    auto* entry = dynamic_cast<const EntryIteratorRep_Entry_EX_Temporary*>(&other);
    // The containers are compared first, because iterators of two different containers must not be
    // compared with each other.
    return entry && entry->entries_ == entries_ && entry->position_ == position_;
  }
  bool AtBegin() const override { return position_ == entries_->begin(); }
  bool AtEnd() const override { return position_ == entries_->end(); }

 private:
  const DictionaryRep_EX_Temporary::EntrySet* entries_;
  Position position_;
};

// Makes `record` its own base with no CFs. A base with CFs hands the family to its first CF;
// a CF is unlinked from its base's chain.
void LeaveFamily(FinePOSRecord* record) {
  if (!record->IsCF()) {
    // The first CF takes over. The loop starts at the heir itself, so it becomes its own base
    // while the rest of its chain stays linked. Paraphrases and token features are not moved with
    // the family.
    FinePOSRecord* heir = record->nextCF;
    for (FinePOSRecord* cf = heir; cf; cf = cf->nextCF) cf->base = heir;
  } else {
    // The chain is singly linked, so the predecessor is found by walking from the base; this
    // relies on each CF being in its base's chain.
    FinePOSRecord* before = record->base;
    while (before->nextCF != record) before = before->nextCF;
    before->nextCF = record->nextCF;
  }
  // Done last, since both branches still need the old links.
  record->base = record;
  record->nextCF = nullptr;
}

ForwardIterator<Entry_EX> ListIterator(std::vector<Entry_EX> entries) {
  return ForwardIterator<Entry_EX>(
      new VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>(std::move(entries)));
}

}  // namespace

// ---- Learning capability ----

void TempDict_EX_DictionaryLearningInterface::ClearAllWeights() {
  std::lock_guard lock(mutex_);
  weights_.clear();
}

bool TempDict_EX_DictionaryLearningInterface::GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                                                        float& weight) {
  // Every access to the weights takes this mutex, so calls from several threads do not meet in the
  // map.
  std::lock_guard lock(mutex_);
  auto it = weights_.find(Key{finePOS, paraphrase});
  // `weight` is left untouched when the pair has none, so a caller can preset a default.
  if (it == weights_.end()) return false;
  weight = it->second;
  return true;
}

void TempDict_EX_DictionaryLearningInterface::ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
  std::lock_guard lock(mutex_);
  weights_.erase(Key{finePOS, paraphrase});
}

void TempDict_EX_DictionaryLearningInterface::SetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                                                        float weight) {
  std::lock_guard lock(mutex_);
  // Overwrites an existing weight for the pair instead of keeping the first one.
  weights_.insert_or_assign(Key{finePOS, paraphrase}, weight);
}

// ---- Dictionary ----

// Bytes after a lead byte are kept, all others folded, as the compare does; missing bytes are
// 0, so a shorter headword sorts first unless the full compare must decide.
DictionaryRep_EX_Temporary::HeadwordKey::HeadwordKey(std::string_view headword) : prefix(0), text(headword) {
  // True when the current byte is the second half of a double-byte character, which must not be
  // case-folded.
  bool trail = false;
  for (size_t i = 0; i < sizeof prefix; ++i) {
    uint8_t byte = i < headword.size() ? static_cast<uint8_t>(headword[i]) : 0;
    // In the pair 0x83 0x41 the second byte stays 0x41 although it equals 'A'; a plain "A" folds
    // to 0x61.
    uint8_t folded = !trail && byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte;
    // The first byte ends up most significant, so comparing two prefixes as integers compares
    // their bytes from left to right.
    prefix = prefix << 8 | folded;
    // A trail byte can have a value in the lead-byte range, so a lead is recognised only when the
    // current byte is not itself a trail.
    trail = !trail && zr::IsSJISLeadByte(byte);
  }
}

bool DictionaryRep_EX_Temporary::HeadwordLess::operator()(const HeadwordKey& a, const HeadwordKey& b) const {
  // A quick decision for most pairs; equal prefixes say nothing about later bytes, so the full
  // compare must follow. The folding in the key has to agree with that compare, or the ordering
  // breaks.
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  return CompareHeadwords(a.text, b.text) < 0;
}

DictionaryRep_EX_Temporary::~DictionaryRep_EX_Temporary() {
  // The weights are keyed by handles to records of these entries, so they are dropped before the
  // entries are detached.
  learning_.reset();
  // Callers may still hold entries after the dictionary is gone, so each entry is made to let go
  // of it.
  for (const auto& [headword, entry] : entries_)
    static_cast<EntryRep_EX_Temporary*>(entry.Rep())->DetachFromDictionary();
}

ForwardIterator<Entry_EX> DictionaryRep_EX_Temporary::Lookup(const char* text, size_t length,
                                                             MaybeAnyLongerCallback* callback) {
  // Reported on every call without searching, so the note does not prove that a longer entry
  // exists.
  if (callback) callback->NoteLongerEntries();
  std::string_view word(text, std::min(length, kLookupBufferBytes));
  auto first = entries_.lower_bound(HeadwordKey(word));
  // Headwords equal under the case-insensitive compare lie side by side, so "May" and "may" fall
  // into one run.
  auto last = first;
  while (last != entries_.end() && CompareHeadwords(last->first.text, word) == 0) ++last;
  // No match and a single match get their own light iterators; a list is built only for two or
  // more entries.
  if (first == last) return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  if (std::next(first) == last)
    return ForwardIterator<Entry_EX>(new SingleEltForwardIteratorRep_<Entry_EX>(first->second));
  // Entries are collected in container order, so equal headwords come out in the order they were
  // added.
  std::vector<Entry_EX> results;
  for (; first != last; ++first) results.push_back(first->second);
  return ListIterator(std::move(results));
}

// The compare is lexicographic, so the headwords that begin with the prefix form one run that
// starts at the prefix's lower bound.
ForwardIterator<Entry_EX> DictionaryRep_EX_Temporary::LookupByPrefix(const std::string& prefix) {
  std::vector<Entry_EX> results;
  for (auto it = entries_.lower_bound(HeadwordKey(prefix)); it != entries_.end(); ++it) {
    std::string_view headword = it->first.text;
    // With prefix "car", the headwords "car", "card" and "Carpet" are taken and "cat" ends the
    // run. A headword shorter than the prefix at this point already sorts after it, so nothing
    // later can match either. The size test also keeps the compare from matching on a partial
    // prefix.
    if (headword.size() < prefix.size() || CompareHeadwords(headword.substr(0, prefix.size()), prefix) != 0) break;
    results.push_back(it->second);
  }
  return ListIterator(std::move(results));
}

DictionaryInterface_* DictionaryRep_EX_Temporary::GetInterface(const std::string& name) {
  // Learning is the one capability this dictionary offers; other names give null.
  if (name != kDictionaryLearningInterfaceName) return nullptr;
  // Held across the test and the creation, so two threads cannot each make an object.
  std::lock_guard lock(learningMutex_);
  if (!learning_) {
    try {
      learning_ = std::make_unique<TempDict_EX_DictionaryLearningInterface>();
    } catch (const std::bad_alloc&) {
      // learning_ is still empty after a failed allocation, so a later call tries again.
      return nullptr;
    }
  }
  // The dictionary keeps ownership; the pointer is good only while the dictionary lives.
  return learning_.get();
}

TempDict_EX_DictionaryLearningInterface* DictionaryRep_EX_Temporary::LearningIfMade() {
  // Never creates the object: the deletions use this, and with no learning object there are no
  // weights to forget.
  std::lock_guard lock(learningMutex_);
  return learning_.get();
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_Temporary::Begin() {
  return BidirectionalIterator<Entry_EX>(new EntryIteratorRep_Entry_EX_Temporary(&entries_, entries_.begin()));
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_Temporary::End() {
  return BidirectionalIterator<Entry_EX>(new EntryIteratorRep_Entry_EX_Temporary(&entries_, entries_.end()));
}

// An entry of this dictionary is searched among its equal headwords only; any other entry is
// compared with every entry by its own IsSameEntry.
DictionaryRep_EX_Temporary::EntrySet::const_iterator DictionaryRep_EX_Temporary::Position(const Entry_EX& entry) const {
  if (entry.IsNull()) return entries_.end();
  auto* temporary = dynamic_cast<const EntryRep_EX_Temporary*>(entry.Rep());
  if (temporary && temporary->OwningDictionary() == this) {
    // equal_range narrows the search to headwords that compare equal, and the identity test then
    // picks the exact entry, as duplicates are allowed.
    auto [first, last] = entries_.equal_range(HeadwordKey(temporary->Headword()));
    auto found = std::find_if(first, last, [&](const auto& node) { return node.second.Rep() == entry.Rep(); });
    // A miss in the range leaves `last`, which may point at a different headword, so it is turned
    // into the end position callers test for.
    return found == last ? entries_.end() : found;
  }
  return std::find_if(entries_.begin(), entries_.end(),
                      [&](const auto& node) { return entry.IsSameEntry(node.second); });
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_Temporary::Find(const Entry_EX& entry) {
  // An entry that is not found, or a null one, gives an iterator equal to End().
  return BidirectionalIterator<Entry_EX>(new EntryIteratorRep_Entry_EX_Temporary(&entries_, Position(entry)));
}

Entry_EX DictionaryRep_EX_Temporary::AddEntry(const std::string& headword) {
  // No check for an existing headword is made, so adding "bank" twice gives two separate entries.
  auto* rep = new EntryRep_EX_Temporary(this, headword);
  Entry_EX entry(rep);
  // The key is built from the entry's own headword rather than the argument, whose lifetime
  // belongs to the caller.
  entries_.emplace(HeadwordKey(rep->Headword()), entry);  // at the upper end of the run of equal headwords
  return entry;
}

void DictionaryRep_EX_Temporary::DeleteEntry(const Entry_EX& entry) {
  auto position = Position(entry);
  if (position == entries_.end()) return;
  // Takes the stored entry, not the argument, which may belong to another dictionary and merely
  // match. The handle also keeps the record alive after the erase.
  Entry_EX removed = position->second;
  entries_.erase(position);
  if (auto* learning = LearningIfMade()) {
    // Both tests accept any record, so all weights tied to the removed entry go.
    auto any = [](RecordRef) { return true; };
    learning->ForgetIf(removed.Rep(), any, any);
  }
  // Comes last: holders of the entry can go on using it, but it no longer refers to this
  // dictionary.
  static_cast<EntryRep_EX_Temporary*>(removed.Rep())->DetachFromDictionary();
}

// ---- Entry ----

EntryRep_EX_Temporary::EntryRep_EX_Temporary(DictionaryRep_EX_Temporary* dictionary, std::string headword)
    : dictionary_(dictionary), headword_(std::move(headword)) {}

EntryRep_EX_Temporary::~EntryRep_EX_Temporary() {
  // Families can reach into other entries, so each record leaves its family before it is freed;
  // otherwise a base or CF elsewhere would keep a dangling link. LeaveFamily does not touch
  // `next`, so the walk stays valid.
  for (FinePOSRecord* record = finePOSes_; record; record = record->next) LeaveFamily(record);
}

Dictionary_EX EntryRep_EX_Temporary::GetDictionary() const { return Dictionary_EX(OwningDictionary()); }

void EntryRep_EX_Temporary::CopyHeadword(char* buffer, size_t maximum) const {
  // Writes exactly `maximum` bytes: "cat" with 5 gives the three letters and two zeros, with 2
  // just "ca". There is no terminating NUL when the headword fills the buffer.
  size_t n = std::min(maximum, headword_.size());
  std::memcpy(buffer, headword_.data(), n);
  std::memset(buffer + n, 0, maximum - n);
}

bool EntryRep_EX_Temporary::HoldsFinePOS(const FinePOSRecord* record) const {
  // Compares addresses without reading `record`, so it can be asked about a ref whose record may
  // be gone.
  for (const FinePOSRecord* r = finePOSes_; r; r = r->next)
    if (r == record) return true;
  return false;
}

ForwardIterator<FinePOS_EX> EntryRep_EX_Temporary::GetFinePOSes() {
  return ForwardIterator<FinePOS_EX>(new FinePOSesInEntryIteratorRep_EX_Temporary(this, finePOSes_));
}

FinePOS_EX EntryRep_EX_Temporary::AddFinePOS() {
  // The owner vector holds the record by pointer, so its address, and with it the handle, stays
  // the same when the vector grows.
  FinePOSRecord* record = finePOSOwners_.emplace_back(std::make_unique<FinePOSRecord>()).get();
  record->entry = this;
  // A new record is its own base, which is what IsCF takes as the mark of no CF.
  record->base = record;
  record->next = finePOSes_;
  finePOSes_ = record;
  return HandleOf(record);
}

void EntryRep_EX_Temporary::DeleteFinePOS(const FinePOS_EX& finePOS) {
  FinePOSRecord* record = AsFinePOS(finePOS.Record());
  // A handle from another entry, or one whose record is not in this chain, is ignored before the
  // record is read.
  if (finePOS.EntryRep() != this || !HoldsFinePOS(record)) return;
  // Null for an entry that was detached, in which case there are no weights to clear.
  if (DictionaryRep_EX_Temporary* dictionary = OwningDictionary()) {
    if (auto* learning = dictionary->LearningIfMade()) {
      // Weights can pair this record's paraphrases with another fine POS, since CFs list their
      // base's paraphrases, so they are gathered to be matched too.
      std::vector<RecordRef> paraphrases;
      for (ParaphraseRecord* p = record->paraphrases; p; p = p->next) paraphrases.push_back(Ref(p));
      learning->ForgetIf(
          this, [&](RecordRef f) { return f == finePOS.Record(); },
          [&](RecordRef p) { return std::find(paraphrases.begin(), paraphrases.end(), p) != paraphrases.end(); });
    }
  }
  // Must happen while the record still exists: its CFs need a new base, or its own base must drop
  // it from the chain.
  LeaveFamily(record);
  // Walking the address of each link lets the first record be removed in the same way as the
  // others.
  FinePOSRecord** link = &finePOSes_;
  while (*link != record) link = &(*link)->next;
  *link = record->next;
  // Frees the record together with its paraphrases, so handles to them must not be used
  // afterwards.
  std::erase_if(finePOSOwners_, [record](const auto& owner) { return owner.get() == record; });
}

FinePOS_EX EntryRep_EX_Temporary::GetBaseFinePOS(RecordRef f) { return HandleOf(AsFinePOS(f)->base); }

void EntryRep_EX_Temporary::SetBaseFinePOS(RecordRef f, const FinePOS_EX& base) {
  // Families link records by address, so the base must be an in-memory entry as well; it may be
  // another entry.
  auto* baseEntry = dynamic_cast<EntryRep_EX_Temporary*>(base.EntryRep());
  if (!baseEntry) throw NotSupportedOnDictionary<Dictionary_EX>(GetDictionary());
  FinePOSRecord* record = AsFinePOS(f);
  FinePOSRecord* newBase = AsFinePOS(base.Record());
  if (record->base == newBase) return;
  // If the record was a base with CFs, its first CF inherits them; they do not follow it to the
  // new base.
  LeaveFamily(record);
  // Naming a CF as its own base only takes it out of its family.
  if (newBase == record) return;
  // Keeps families one level deep. With base A and CFs B and C, making C the base of A first lets
  // B inherit C, then takes C away from B, and A joins C. It has to follow the first LeaveFamily,
  // which can change whether newBase is a CF.
  if (newBase->IsCF()) LeaveFamily(newBase);
  // Inserted right after the base, so the newest CF comes first.
  record->nextCF = newBase->nextCF;
  newBase->nextCF = record;
  record->base = newBase;
}

ForwardIterator<FinePOS_EX> EntryRep_EX_Temporary::GetCFs(RecordRef f) {
  // The walk starts at the base, so the list includes the base itself, and asking any family
  // member gives the same list. The iterator holds the base's entry, which need not be this one.
  FinePOSRecord* base = AsFinePOS(f)->base;
  return ForwardIterator<FinePOS_EX>(new CFIteratorRep_EX_Temporary(base->entry, base));
}

int16_t EntryRep_EX_Temporary::GetGrammarCode(RecordRef f) const { return AsFinePOS(f)->grammarCode; }
void EntryRep_EX_Temporary::SetGrammarCode(RecordRef f, int16_t code) { AsFinePOS(f)->grammarCode = code; }
bool EntryRep_EX_Temporary::GetFinePOSFlag1(RecordRef f) const { return Bit(AsFinePOS(f)->flagsA, 0); }
void EntryRep_EX_Temporary::SetFinePOSFlag1(RecordRef f, bool value) { SetBit(AsFinePOS(f)->flagsA, 0, value); }
bool EntryRep_EX_Temporary::GetFinePOSFlag2(RecordRef f) const { return Bit(AsFinePOS(f)->flagsA, 1); }
void EntryRep_EX_Temporary::SetFinePOSFlag2(RecordRef f, bool value) { SetBit(AsFinePOS(f)->flagsA, 1, value); }
int EntryRep_EX_Temporary::GetFinePOSSubclass(RecordRef f) const { return AsFinePOS(f)->subclass; }
void EntryRep_EX_Temporary::SetFinePOSSubclass(RecordRef f, int value) {
  // Keeps the low 4 bits as a signed number from -8 to 7, so storing 9 (binary 1001) reads back as
  // -7.
  AsFinePOS(f)->subclass = static_cast<int8_t>(SignExtend(static_cast<uint32_t>(value), 4));
}
bool EntryRep_EX_Temporary::GetParaphraseFlag(RecordRef p) const { return Bit(AsParaphrase(p)->flags, 0); }
bool EntryRep_EX_Temporary::GetFinePOSFlag3(RecordRef f) const { return Bit(AsFinePOS(f)->flagsB, 0); }
void EntryRep_EX_Temporary::SetParaphraseFlag(RecordRef p, bool value) { SetBit(AsParaphrase(p)->flags, 0, value); }
void EntryRep_EX_Temporary::SetFinePOSFlag3(RecordRef f, bool value) { SetBit(AsFinePOS(f)->flagsB, 0, value); }
bool EntryRep_EX_Temporary::GetFinePOSFlag4(RecordRef f) const { return Bit(AsFinePOS(f)->flagsB, 1); }
void EntryRep_EX_Temporary::SetFinePOSFlag4(RecordRef f, bool value) { SetBit(AsFinePOS(f)->flagsB, 1, value); }
bool EntryRep_EX_Temporary::GetFinePOSFlag5(RecordRef f) const { return Bit(AsFinePOS(f)->flagsB, 2); }
void EntryRep_EX_Temporary::SetFinePOSFlag5(RecordRef f, bool value) { SetBit(AsFinePOS(f)->flagsB, 2, value); }
bool EntryRep_EX_Temporary::GetFinePOSFlag6(RecordRef f) const { return Bit(AsFinePOS(f)->flagsB, 3); }
void EntryRep_EX_Temporary::SetFinePOSFlag6(RecordRef f, bool value) { SetBit(AsFinePOS(f)->flagsB, 3, value); }
bool EntryRep_EX_Temporary::GetFinePOSFlag7(RecordRef f) const { return Bit(AsFinePOS(f)->flagsB, 4); }
void EntryRep_EX_Temporary::SetFinePOSFlag7(RecordRef f, bool value) { SetBit(AsFinePOS(f)->flagsB, 4, value); }
uint16_t EntryRep_EX_Temporary::GetParaphraseValue(RecordRef p) const { return AsParaphrase(p)->value; }
int16_t EntryRep_EX_Temporary::GetPValue(RecordRef f, int which) const {
  // Any `which` other than 0 selects the second value, so the index cannot leave the array.
  return AsFinePOS(f)->pValues[which == 0 ? 0 : 1];
}
void EntryRep_EX_Temporary::SetParaphraseValue(RecordRef p, uint16_t value) { AsParaphrase(p)->value = value; }
void EntryRep_EX_Temporary::SetPValue(RecordRef f, int16_t value, int which) {
  AsFinePOS(f)->pValues[which == 0 ? 0 : 1] = value;
}

GrammarStrings EntryRep_EX_Temporary::GetGrammarStrings(RecordRef f) const {
  const FinePOSRecord* record = AsFinePOS(f);
  return {record->grammarStrings[0], record->grammarStrings[1], record->grammarStrings[2]};
}

void EntryRep_EX_Temporary::SetGrammarStrings(RecordRef f, const GrammarStrings& strings) {
  FinePOSRecord* record = AsFinePOS(f);
  for (size_t i = 0; i < strings.size(); ++i) {
    // Longer strings are cut without notice, and the rest of the field is zeroed so that no bytes
    // of an earlier, longer string remain.
    size_t n = std::min(strings[i].size(), kGrammarStringMaxBytes);
    std::memcpy(record->grammarStrings[i], strings[i].data(), n);
    std::memset(record->grammarStrings[i] + n, 0, sizeof record->grammarStrings[i] - n);
  }
}

const GrammarStringFields* EntryRep_EX_Temporary::PeekGrammarStrings(RecordRef f) const {
  // Points into the record itself: later SetGrammarStrings calls show through it, and it ends with
  // the record.
  return &AsFinePOS(f)->grammarStrings;
}

int EntryRep_EX_Temporary::GetTokenFeatureCount(RecordRef f) const {
  // Counted on the base, so it agrees with GetTokenFeatures for a CF as well.
  return static_cast<int>(AsFinePOS(f)->base->tokenFeatures.size());
}
TokenFeatures EntryRep_EX_Temporary::GetTokenFeatures(RecordRef f) const { return AsFinePOS(f)->base->tokenFeatures; }

void EntryRep_EX_Temporary::SetTokenFeatures(RecordRef f, const TokenFeatures& features) {
  FinePOSRecord* record = AsFinePOS(f);
  // Readers go to the base, so a list stored on a CF would not be seen; refusing avoids a silent
  // loss.
  if (record->IsCF()) throw CannotSetThatOnCF();
  record->tokenFeatures = features;
}

ForwardIterator<Paraphrase_EX> EntryRep_EX_Temporary::GetParaphrases(RecordRef f) {
  // For a CF this lists the base's paraphrases, and the iterator keeps the base's entry alive, not
  // necessarily this one.
  FinePOSRecord* base = AsFinePOS(f)->base;
  return ForwardIterator<Paraphrase_EX>(
      new ParaphrasesInFinePOSIteratorRep_EX_Temporary(base->entry, base->paraphrases));
}

Paraphrase_EX EntryRep_EX_Temporary::AddParaphrase(RecordRef f) {
  FinePOSRecord* record = AsFinePOS(f);
  // A CF shows its base's chain, so a paraphrase added to the CF's own chain would stay hidden.
  if (record->IsCF()) throw CannotSetThatOnCF();
  ParaphraseRecord* paraphrase = record->paraphraseOwners.emplace_back(std::make_unique<ParaphraseRecord>()).get();
  paraphrase->finePOS = record;
  // Put at the head, so GetParaphrases returns the newest first; an iterator already running does
  // not meet it.
  paraphrase->next = record->paraphrases;
  record->paraphrases = paraphrase;
  return HandleOf(paraphrase);
}

void EntryRep_EX_Temporary::DeleteParaphrase(RecordRef f, const Paraphrase_EX& paraphrase) {
  FinePOSRecord* record = AsFinePOS(f);
  if (record->IsCF()) throw CannotSetThatOnCF();
  ParaphraseRecord** link = &record->paraphrases;
  while (*link && Ref(*link) != paraphrase.Record()) link = &(*link)->next;
  // Nothing happens when the paraphrase is not in this fine POS's own chain. The address
  // comparison above does not read the given record, so an unknown ref does no harm.
  if (!*link || paraphrase.EntryRep() != this) return;
  if (DictionaryRep_EX_Temporary* dictionary = OwningDictionary()) {
    // The fine-POS test rejects everything, so weights are chosen by the paraphrase alone,
    // whichever fine POS they were stored with.
    if (auto* learning = dictionary->LearningIfMade())
      learning->ForgetIf(
          this, [](RecordRef) { return false; }, [&](RecordRef p) { return p == paraphrase.Record(); });
  }
  // Saved before the link is changed, because the link is then the only other way to reach the
  // record to be freed.
  ParaphraseRecord* doomed = *link;
  *link = doomed->next;
  std::erase_if(record->paraphraseOwners, [doomed](const auto& owner) { return owner.get() == doomed; });
}

FinePOS_EX EntryRep_EX_Temporary::GetFinePOSOfParaphrase(RecordRef p) { return HandleOf(AsParaphrase(p)->finePOS); }

std::string EntryRep_EX_Temporary::GetParaphraseBaseForm(RecordRef p) const {
  const ParaphraseRecord* record = AsParaphrase(p);
  std::string display;
  // Worked out on each call from the stored text, the target POS and the grammar code of the
  // owning fine POS, so a change to any of them shows at once.
  zr::TranslationDisplayForm(display, record->text, GetTargetPOS(p), record->finePOS->grammarCode);
  return display;
}

std::string EntryRep_EX_Temporary::GetParaphraseText(RecordRef p) const { return AsParaphrase(p)->text; }
void EntryRep_EX_Temporary::SetParaphraseText(RecordRef p, const std::string& text) { AsParaphrase(p)->text = text; }

int16_t EntryRep_EX_Temporary::GetTargetPOS(RecordRef p) const {
  // Reads bits 0-9 as a signed value from -512 to 511.
  return static_cast<int16_t>(SignExtend(AsParaphrase(p)->bits, 10));
}
void EntryRep_EX_Temporary::SetTargetPOS(RecordRef p, int16_t pos) {
  uint32_t& bits = AsParaphrase(p)->bits;
  // Replaces just the low 10 bits, so the subclass above them survives; -1 is stored as 0x3FF.
  bits = (bits & ~0x3FFu) | (static_cast<uint32_t>(pos) & 0x3FFu);
}

uint32_t EntryRep_EX_Temporary::GetTranslationKey(RecordRef p) const { return AsParaphrase(p)->translationKey; }
void EntryRep_EX_Temporary::SetTranslationKey(RecordRef p, uint32_t key) { AsParaphrase(p)->translationKey = key; }

SemanticSlots EntryRep_EX_Temporary::GetSemanticSlots(RecordRef p) const {
  SemanticSlots slots;
  // Copying through CopySemanticSlots passes on only the meaningful parts of each slot, in both
  // the getter and the setter.
  CopySemanticSlots(AsParaphrase(p)->semanticSlots, slots);
  return slots;
}
void EntryRep_EX_Temporary::SetSemanticSlots(RecordRef p, const SemanticSlots& slots) {
  CopySemanticSlots(slots, AsParaphrase(p)->semanticSlots);
}
const SemanticSlots* EntryRep_EX_Temporary::PeekSemanticSlots(RecordRef p) const {
  // Gives the stored slots without a copy; valid while the paraphrase exists.
  return &AsParaphrase(p)->semanticSlots;
}

Bits96 EntryRep_EX_Temporary::GetParaphraseFeatureSet(RecordRef p) const {
  const ParaphraseRecord* record = AsParaphrase(p);
  // A missing set reads as three zero words, so callers need not tell it from an empty one.
  return record->featureSet ? *record->featureSet : Bits96{};
}
void EntryRep_EX_Temporary::SetParaphraseFeatureSet(RecordRef p, const Bits96& features) {
  ParaphraseRecord* record = AsParaphrase(p);
  bool any = features[0] != 0 || features[1] != 0 || features[2] != 0;
  // Replaces or frees the old set, so a pointer from PeekParaphraseFeatureSet does not survive
  // this call.
  record->featureSet = any ? std::make_unique<Bits96>(features) : nullptr;
}
const Bits96* EntryRep_EX_Temporary::PeekParaphraseFeatureSet(RecordRef p) const {
  // Null when no bit is set, unlike GetParaphraseFeatureSet, which returns zeros.
  return AsParaphrase(p)->featureSet.get();
}

std::string EntryRep_EX_Temporary::GetParaphraseExtraText(RecordRef p) const { return AsParaphrase(p)->extraText; }
void EntryRep_EX_Temporary::SetParaphraseExtraText(RecordRef p, const std::string& text) {
  AsParaphrase(p)->extraText = text;
}

int EntryRep_EX_Temporary::GetParaphraseSubclass(RecordRef p) const {
  // Shifting by 10 drops the target POS, and three signed bits give -4 to 3.
  return SignExtend(AsParaphrase(p)->bits >> 10, 3);
}
void EntryRep_EX_Temporary::SetParaphraseSubclass(RecordRef p, int value) {
  uint32_t& bits = AsParaphrase(p)->bits;
  // Storing -2 puts 0x6 into bits 10-12, that is 0x1800, and the getter turns it back into -2;
  // values outside -4 to 3 wrap.
  bits = (bits & ~(0x7u << 10)) | ((static_cast<uint32_t>(value) & 0x7u) << 10);
}
