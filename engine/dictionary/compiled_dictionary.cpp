// Compiled dictionaries over a read-only mapping: look-up, iteration, entries and capabilities.
#include "engine/dictionary/compiled_dictionary.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>

#include "engine/dictionary/compiled_checksums.h"
#include "engine/dictionary/dictionary_exceptions.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/sentence_word_lists.h"
#include "engine/dictionary/translation_inflection.h"

namespace {

using zr::CompiledDictImage;

// Longest text a look-up copies (the buffer holds 1024 bytes with its terminator).
constexpr size_t kLookupBufferBytes = 1024;

// Null until SetCompiledLearningFactory stores a factory. GetInterface reads it when a dictionary
// is first asked for its learning capability; a later change does not touch capabilities already
// made.
std::atomic<CompiledLearningFactory> learningFactory{nullptr};

// ---- Iterators ----------------------------------------------------------------------------------

// All entries in file order: a position in the all-entries array.
class CompiledEntryIteratorRep : public BidirectionalIteratorRep_<Entry_EX> {
 public:
  // Keeps a plain pointer to the dictionary, which must therefore outlive the iterator and its
  // clones.
  CompiledEntryIteratorRep(CompiledDictionaryRep* dictionary, uint32_t position)
      : dictionary_(dictionary), position_(position) {}
  Owner Clone() const override { return std::make_unique<CompiledEntryIteratorRep>(*this); }
  Entry_EX Current() const override {
    // Without this check the terminator 0 would be passed to MakeEntry as a record offset.
    if (AtEnd()) ThrowIteratorPastEnd();
    return Entry_EX(dictionary_->MakeEntry(Element()));
  }
  void Advance() override {
    // Advancing at the end does nothing, so the position never passes the terminator and Element
    // never reads behind it.
    if (!AtEnd()) ++position_;
  }
  void Retreat() override {
    if (!AtBegin()) --position_;
  }
  // Iterators are equal when they stand at the same position of the same dictionary; one of
  // another class is never equal. This lets a loop compare an advanced Begin() with End().
  bool IsEqual(const BidirectionalIteratorRep_<Entry_EX>& other) const override {
    auto* o = dynamic_cast<const CompiledEntryIteratorRep*>(&other);
    return o && o->dictionary_ == dictionary_ && o->position_ == position_;
  }
  bool AtBegin() const override { return position_ == 0; }
  // At the 0 terminator after the last element.
  bool AtEnd() const override { return Element() == 0; }
  uint32_t Position() const { return position_; }

 private:
  uint32_t Element() const { return dictionary_->Image().AllEntriesElement(position_); }

  CompiledDictionaryRep* dictionary_;
  uint32_t position_;
};

// Entries of the index rows whose keys begin with a prefix, made one at a time.
class CompiledPrefixIteratorRep : public ForwardIteratorRep_<Entry_EX> {
 public:
  CompiledPrefixIteratorRep(CompiledDictionaryRep* dictionary, std::string prefix, uint32_t row)
      : dictionary_(dictionary), prefix_(std::move(prefix)), row_(row) {
    // The starting row may already lie outside the prefix's range, since FindPosition only gives
    // the first row not below the prefix; such an iterator is at its end from the start.
    SkipToEndUnlessMatching();
  }
  Owner Clone() const override { return std::make_unique<CompiledPrefixIteratorRep>(*this); }
  Entry_EX Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    return Entry_EX(dictionary_->MakeEntry(dictionary_->Image().IndexEntry(row_)));
  }
  void Advance() override {
    if (AtEnd()) return;
    ++row_;
    SkipToEndUnlessMatching();
  }
  // The prefix is not compared. Iterators that have run out all stand at the row count, so they
  // are equal whatever prefix they were made for.
  bool IsEqual(const ForwardIteratorRep_<Entry_EX>& other) const override {
    auto* o = dynamic_cast<const CompiledPrefixIteratorRep*>(&other);
    return o && o->dictionary_ == dictionary_ && o->row_ == row_;
  }
  bool AtEnd() const override { return row_ >= Rows(); }

 private:
  uint32_t Rows() const { return dictionary_->Image().Header().indexRowCount; }
  // The index is sorted, so the first key that does not begin with the prefix ends the range, and
  // jumping to the row count marks the end. With prefix "car" and keys "car", "cargo", "cat", the
  // iterator gives two rows and stops at "cat".
  void SkipToEndUnlessMatching() {
    if (AtEnd()) return;
    const char* key = dictionary_->Image().String(dictionary_->Image().IndexKey(row_));
    if (zr::CompareNoCaseDBCSN(prefix_.c_str(), key, prefix_.size()) != 0) row_ = Rows();
  }

  CompiledDictionaryRep* dictionary_;
  std::string prefix_;
  uint32_t row_;
};

// Elements of an array of record offsets (an entry's FinePOS array or a paraphrase array),
// each handed out on the entry the iterator keeps alive.
template <class T>
class CompiledDictArrayBasedForwardIterator : public ForwardIteratorRep_<T> {
 public:
  using Element = uint32_t (*)(const CompiledDictImage&, uint32_t array, int i);
  // `array` is the offset of the record that owns the array, not of the array itself; `element`
  // finds the i-th member from it. `count` must come from that same record.
  CompiledDictArrayBasedForwardIterator(Entry_EX entry, uint32_t array, int count, Element element)
      : entry_(std::move(entry)), array_(array), count_(count), element_(element) {}
  typename ForwardIteratorRep_<T>::Owner Clone() const override {
    return std::make_unique<CompiledDictArrayBasedForwardIterator>(*this);
  }
  T Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    // The cast holds because the iterators are made only by CompiledEntryRep, from an entry that
    // wraps itself.
    auto* entry = static_cast<CompiledEntryRep*>(entry_.Rep());
    return T(entry, element_(entry->DictionaryRep()->Image(), array_, position_));
  }
  void Advance() override {
    if (!AtEnd()) ++position_;
  }
  bool IsEqual(const ForwardIteratorRep_<T>& other) const override {
    auto* o = dynamic_cast<const CompiledDictArrayBasedForwardIterator*>(&other);
    return o && o->array_ == array_ && o->position_ == position_;
  }
  bool AtEnd() const override { return position_ >= count_; }

 private:
  Entry_EX entry_;
  uint32_t array_;
  int count_;
  Element element_;
  int position_ = 0;
};

// The records of a CF family: the base, then the chain. Each step is counted against the most
// records the file can hold, so a damaged chain that loops raises CorruptDictionary.
class CompiledCFIteratorRep : public ForwardIteratorRep_<FinePOS_EX> {
 public:
  // A start of 0 gives an iterator that is already at its end.
  CompiledCFIteratorRep(CompiledDictionaryRep* dictionary, uint32_t start) : dictionary_(dictionary), record_(start) {}
  Owner Clone() const override { return std::make_unique<CompiledCFIteratorRep>(*this); }
  FinePOS_EX Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    // The records of a family can belong to different entries, so each one is handed out on a new
    // entry made for its own owner.
    const uint32_t owner = dictionary_->Image().FinePOS(record_).owner;
    return FinePOS_EX(dictionary_->MakeEntry(owner), record_);
  }
  void Advance() override {
    if (AtEnd()) return;
    // The step is counted before the link is followed, and a clone takes the count along, so
    // copying an iterator does not start the limit afresh.
    if (++steps_ >= dictionary_->Image().MaxChainLength()) ThrowCorruptDictionary("CF chain does not end");
    record_ = dictionary_->Image().FinePOS(record_).NextCF();
  }
  bool IsEqual(const ForwardIteratorRep_<FinePOS_EX>& other) const override {
    auto* o = dynamic_cast<const CompiledCFIteratorRep*>(&other);
    return o && o->dictionary_ == dictionary_ && o->record_ == record_;
  }
  bool AtEnd() const override { return record_ == 0; }

 private:
  CompiledDictionaryRep* dictionary_;
  uint32_t record_;
  size_t steps_ = 0;
};

// ---- Capabilities -------------------------------------------------------------------------------

class CompiledMiscDictInfo : public Dictionary_EX::MiscelaneousDictionaryInfoInterface_ {
 public:
  explicit CompiledMiscDictInfo(const CompiledDictionaryRep& d) : d_(d) {}
  int32_t NumberOfEntries() override { return static_cast<int32_t>(d_.Image().Header().entryCount); }
  // The interface reports 32 bits, so a larger size is held at the limit: a 3 GiB file gives
  // 2147483647.
  int32_t FileSize() override { return static_cast<int32_t>(std::min<size_t>(d_.FileSize(), INT32_MAX)); }
  bool Modifiable() override { return false; }

 private:
  const CompiledDictionaryRep& d_;
};

// Idiom lists per verb slot, each built once, on its first request, under the capability's lock.
class CompiledIdiomInterface : public AlmightyIdiomInterface_ {
 public:
  explicit CompiledIdiomInterface(const CompiledDictionaryRep& d) : d_(d) {}
  // The reference stays good after the lock is released, because a list once built is never
  // changed or moved. A slot out of range gets a shared empty list and takes no lock.
  const std::vector<IdiomListItem>& GetIdiomList(int verbSlot) override {
    static const std::vector<IdiomListItem> kNone;
    if (verbSlot < 0 || verbSlot >= zr::kIdiomSlots) return kNone;
    std::lock_guard<std::mutex> hold(lock_);
    if (!built_[verbSlot]) {
      // For a slot, `value` is the number of its pairs; for a pair, it is the number handed on
      // with the idiom's string.
      const zr::IdiomPair row = d_.Image().IdiomSlotRow(verbSlot);
      std::vector<IdiomListItem> list;
      list.reserve(row.value);
      for (uint32_t i = 0; i < row.value; ++i) {
        const zr::IdiomPair pair = d_.Image().Idiom(verbSlot, i);
        list.emplace_back(d_.Image().String(pair.string), static_cast<int32_t>(pair.value));
      }
      // The list is stored before its flag is set, so an exception while building leaves the slot
      // unbuilt and the next request starts again.
      lists_[verbSlot] = std::move(list);
      built_[verbSlot] = true;
    }
    return lists_[verbSlot];
  }

 private:
  const CompiledDictionaryRep& d_;
  std::mutex lock_;
  bool built_[zr::kIdiomSlots] = {};
  std::vector<IdiomListItem> lists_[zr::kIdiomSlots];
};

// Membership in the sorted grammatical-form word array, ignoring ASCII case.
class CompiledGrammaticalFormInterface : public GrammaticalFormWordsInterface_ {
 public:
  explicit CompiledGrammaticalFormInterface(const CompiledDictionaryRep& d) : d_(d) {}
  bool Contains(const char* word) override {
    // A null word is looked up as the empty string.
    std::string lowered = word ? word : "";
    zr::LowercaseStringFromDBCS(lowered, 0);
    const CompiledDictImage& image = d_.Image();
    // Binary search for the first word not below the one sought, which is then compared once more.
    // Among "am", "are", "is", "was", a search for "be" stops at "is", which is greater, so the
    // answer is false; a search for "is" stops at the same place and finds it.
    uint32_t lo = 0, hi = image.Header().grammaticalFormWordCount;
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (zr::CompareNoCaseDBCSN(image.String(image.GrammaticalFormWord(mid)), lowered.c_str(), SIZE_MAX) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo < image.Header().grammaticalFormWordCount &&
           zr::CompareNoCaseDBCSN(image.String(image.GrammaticalFormWord(lo)), lowered.c_str(), SIZE_MAX) <= 0;
  }

 private:
  const CompiledDictionaryRep& d_;
};

// The entry record is read again from its offset for each element, so the iterator carries only
// offsets and no pointers into the mapping.
uint32_t FinePOSElement(const CompiledDictImage& image, uint32_t entry, int i) {
  return image.FinePOSOfEntry(image.Entry(entry), i);
}

// `holder` is the fine POS record whose paraphrases are listed, which GetParaphrases has already
// resolved.
uint32_t ParaphraseElement(const CompiledDictImage& image, uint32_t holder, int i) {
  return image.ParaphraseOfFinePOS(image.FinePOS(holder), i);
}

}  // namespace

// ---- Dictionary ---------------------------------------------------------------------------------

namespace {

// A thread's previous look-ups in the last few dictionaries it used: the spans of a sentence are
// looked up one after another, each mostly extending the one before. Dictionaries are told apart
// by serial, never by address, which a later dictionary may take over.
struct PositionCache {
  // 0 marks an unused slot. Serials start at 1, so no dictionary ever matches such a slot.
  uint64_t dictionary = 0;
  std::string text;
  // The first row whose key, compared over the length of `text`, is not below `text`.
  uint32_t row = 0;
};
constexpr size_t kPositionCaches = 4;
thread_local std::array<PositionCache, kPositionCaches> t_positionCaches;
thread_local size_t t_nextPositionCache = 0;
std::atomic<uint64_t> g_nextDictionarySerial{1};

// When no slot belongs to the dictionary, the slots are taken over in turn: after four
// dictionaries have filled slots 0 to 3, a fifth replaces slot 0. The emptied text keeps
// FindPosition from using the row of the dictionary that had the slot before. The slots are per
// thread, so no lock is needed.
PositionCache& PositionCacheOf(uint64_t dictionary) {
  for (PositionCache& cache : t_positionCaches)
    if (cache.dictionary == dictionary) return cache;
  PositionCache& cache = t_positionCaches[t_nextPositionCache++ % kPositionCaches];
  cache.dictionary = dictionary;
  cache.text.clear();
  cache.row = 0;
  return cache;
}

}  // namespace

// Takes over the descriptor even when it fails: the destructor does not run for an object whose
// constructor throws, so every failing path here has to close `fd` itself. A new path that throws
// must do the same.
CompiledDictionaryRep::CompiledDictionaryRep(int fd, zr::CompiledDictVersion version)
    : fd_(fd), serial_(g_nextDictionarySerial++) {
  auto fail = [fd](const std::string& what) {
    if (fd >= 0) close(fd);
    ThrowCorruptDictionary(what);
  };
  // The descriptor may have been read before it came here, so it is first set back to the start.
  if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) fail("the file cannot be read from its start");
  const size_t headerSize = zr::CompiledHeaderSize(version);
  std::vector<char> header(headerSize);
  size_t got = 0;
  // A read may return fewer bytes than asked for, so it is repeated until the header is full; an
  // end of file or an error leaves `got` short.
  while (got < headerSize) {
    const ssize_t n = read(fd, header.data() + got, headerSize - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  try {
    // Runs before the length check and is told how many bytes were really read, so an older file
    // shorter than this version's header can still be refused as an older format.
    zr::RefuseOlderFormat(reinterpret_cast<const uint8_t*>(header.data()), got);
  } catch (...) {
    close(fd);
    throw;
  }
  if (got < headerSize)
    fail("file of " + std::to_string(got) + " bytes is shorter than the " + std::to_string(headerSize) +
         "-byte header");
  // Another version's file is refused before anything is mapped.
  char signature[zr::kCompiledSignatureSize] = {};
  // The buffer starts as zeros, so a signature shorter than the field must be followed by zero
  // bytes in the file as well.
  std::memcpy(signature, zr::CompiledSignature(version), std::strlen(zr::CompiledSignature(version)));
  if (std::memcmp(header.data(), signature, sizeof signature) != 0)
    fail(std::string("signature is not \"") + zr::CompiledSignature(version) + "\"");
  // A failed mapping says nothing about the contents, so it is not reported as a corrupt
  // dictionary.
  if (mapping_.OpenDescriptor(fd) != ERROR_SUCCESS) {
    close(fd);
    throw std::bad_alloc();
  }
  try {
    // A damaged block is found before any record of it is trusted.
    zr::VerifyCompiledChecksums(mapping_.Data(), mapping_.Size());
    image_.emplace(mapping_.Data(), mapping_.Size(), version);  // the magic, the array offsets and their sizes
  } catch (...) {
    // The descriptor is closed here because the destructor will not run; the exception then goes
    // on to the caller unchanged.
    mapping_.Close();
    close(fd);
    throw;
  }
}

// Returns the factory that was set before, so a caller can put it back later.
CompiledLearningFactory SetCompiledLearningFactory(CompiledLearningFactory factory) {
  return learningFactory.exchange(factory);
}

// The capabilities refer to this dictionary, so they are destroyed first, while the image is still
// there for them. Closing the descriptor does not undo a mapping.
CompiledDictionaryRep::~CompiledDictionaryRep() {
  learning_.reset();
  wordLists_.clear();
  info_.reset();
  idioms_.reset();
  forms_.reset();
  close(fd_);
}

// Throws in every case, which is why the writing methods with a result need no return statement.
// The exception carries a handle to this dictionary.
void CompiledDictionaryRep::ThrowReadOnly() {
  throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(Dictionary_EX(this));
}

int16_t CompiledDictionaryRep::GetDictionaryID() const { return static_cast<int16_t>(image_->Header().dictionaryID); }
void CompiledDictionaryRep::SetDictionaryID(int16_t) { ThrowReadOnly(); }
Bits96 CompiledDictionaryRep::GetFieldSet() const { return image_->Header().fieldSet; }
void CompiledDictionaryRep::SetFieldSet(const Bits96&) { ThrowReadOnly(); }
Entry_EX CompiledDictionaryRep::AddEntry(const std::string&) { ThrowReadOnly(); }
void CompiledDictionaryRep::DeleteEntry(const Entry_EX&) { ThrowReadOnly(); }

// Gives the first row whose key, compared over its first `n` bytes only, is not below the text, or
// the row count when there is none. The row found need not match: callers compare its key
// themselves. It starts from the thread's previous look-up when the text extends that one, and
// otherwise searches the whole index.
uint32_t CompiledDictionaryRep::FindPosition(const char* text, size_t n) {
  const CompiledDictImage& image = *image_;
  const uint32_t rows = image.Header().indexRowCount;
  auto keyAt = [&](uint32_t row) { return image.String(image.IndexKey(row)); };
  PositionCache& cache = PositionCacheOf(serial_);
  uint32_t position = rows;
  const char* cached = cache.text.c_str();
  // The cached row serves only when the new text begins with the cached text, ignoring case, and
  // the cached text has more than 3 bytes. After "take", a search for "take off" goes on from the
  // row of "take"; after "tak" it is a full search. The same text again also qualifies and stops
  // at the cached row at once.
  const bool extendsCached = cache.text.size() > 3 &&
                             zr::CompareRangesNoCaseDBCS(cached, cached + cache.text.size(), text, text + n) <= 0 &&
                             n >= cache.text.size() && zr::CompareNoCaseDBCSN(text, cached, cache.text.size()) == 0;
  if (extendsCached && cache.row < rows) {
    // The new text extends the previous one: its rows cannot lie before the cached row.
    for (uint32_t row = cache.row; row < rows; ++row)
      if (zr::CompareNoCaseDBCSN(text, keyAt(row), n) <= 0) {
        position = row;
        break;
      }
    if (position == rows) return rows;  // ran off the end: the cache stays as it was
  } else {
    // Halves [lo, hi) until one row is left. With keys "cat", "dog", "dog house", "dove" and the
    // text "dog", rows 2 and 1 both compare equal over three bytes and move `hi` down to 1; row 0
    // is below and moves `lo` to 1, the first match.
    uint32_t lo = 0, hi = rows;
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (zr::CompareNoCaseDBCSN(text, keyAt(mid), n) > 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    position = lo;
    // A text beyond the last key is not cached, so the previous look-up stays available for the
    // next one.
    if (position == rows) return rows;
  }
  // Text and row are stored together, since the row has a meaning only for this text.
  cache.text.assign(text, n);
  cache.row = position;
  return position;
}

ForwardIterator<Entry_EX> CompiledDictionaryRep::Lookup(const char* text, size_t length,
                                                        MaybeAnyLongerCallback* callback) {
  // The text with its terminator, bounded to the look-up buffer.
  const size_t n = std::min(length, kLookupBufferBytes - 1);
  char word[kLookupBufferBytes];
  std::memcpy(word, text, n);
  word[n] = '\0';
  // A text cut to fit the buffer could match a key it is not equal to, so a longer one finds
  // nothing and the callback is not called. A text of 1500 bytes gives n = 1023 and ends here.
  if (n != length) return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  const uint32_t rows = image_->Header().indexRowCount;
  const uint32_t position = FindPosition(word, n);

  // The rows whose keys equal the text: [position, end).
  auto matches = [&](uint32_t row) {
    // Compares whole keys, where FindPosition compared only `n` bytes: for "dog" the row "dog
    // house" is not below the text but does not match. The test against the row count keeps the
    // scan inside the index.
    return row < rows && zr::CompareNoCaseDBCSN(word, image_->String(image_->IndexKey(row)), SIZE_MAX) == 0;
  };
  uint32_t end = position;
  while (matches(end)) ++end;
  // Without a match, the row found still tells whether a longer key begins with this text: "dog h"
  // finds nothing but notes "dog house", so the caller knows that extending the text may help.
  if (end == position) {
    if (callback && position < rows && zr::CompareNoCaseDBCSN(word, image_->String(image_->IndexKey(position)), n) == 0)
      callback->NoteLongerEntries();
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  // After a match the callback is told without a look at the following rows, so a note means that
  // longer entries are possible, not that there are any.
  if (callback) callback->NoteLongerEntries();
  if (end == position + 1)
    return ForwardIterator<Entry_EX>(
        new SingleEltForwardIteratorRep_<Entry_EX>(Entry_EX(MakeEntry(image_->IndexEntry(position)))));
  // Several rows can have equal keys; their entries are all made now and handed out in index
  // order.
  std::vector<Entry_EX> found;
  found.reserve(end - position);
  for (uint32_t row = position; row < end; ++row) found.emplace_back(MakeEntry(image_->IndexEntry(row)));
  return ForwardIterator<Entry_EX>(
      new VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>(std::move(found)));
}

ForwardIterator<Entry_EX> CompiledDictionaryRep::LookupByPrefix(const std::string& prefix) {
  // Keys are strings that end at a zero byte, so a prefix containing one could match nothing
  // beyond it. The length limit is the same as in Lookup: at most 1023 bytes.
  if (prefix.size() >= kLookupBufferBytes || prefix.find('\0') != std::string::npos)
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  // The row may belong to a key that does not begin with the prefix; the iterator's constructor
  // finds that out and is then empty.
  const uint32_t position = FindPosition(prefix.c_str(), prefix.size());
  if (position >= image_->Header().indexRowCount)
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  return ForwardIterator<Entry_EX>(new CompiledPrefixIteratorRep(this, prefix, position));
}

// Makes each capability on its first request and returns the same object from then on. The
// dictionary owns it, so the pointer is good only as long as the dictionary lives. A null result
// means that the capability is not available here.
DictionaryInterface_* CompiledDictionaryRep::GetInterface(const std::string& name) {
  const bool learning = name == kDictionaryLearningInterfaceName;
  if (learning) {
    // Once made, the learning capability is returned without the lock. The acquire here pairs with
    // the release store below, so a thread that sees the pointer also sees the finished object.
    if (DictionaryInterface_* made = learningMade_.load(std::memory_order_acquire)) return made;
  }
  std::lock_guard<std::mutex> hold(interfaceLock_);
  if (learning) {
    // Looked at again under the lock, because another thread may have made it since the test
    // above.
    if (!learning_) {
      const CompiledLearningFactory factory = learningFactory.load();
      // Nothing is stored in this case, so a request made after a factory has been set can still
      // succeed.
      if (!factory) return nullptr;
      learning_ = factory(Version());
      learningMade_.store(learning_.get(), std::memory_order_release);
    }
    return learning_.get();
  }
  if (name == kMiscelaneousDictionaryInfoInterfaceName) {
    if (!info_) info_ = std::make_unique<CompiledMiscDictInfo>(*this);
    return info_.get();
  }
  if (name == kAlmightyIdiomInterfaceName) {
    // A file without an idiom table offers no idiom capability at all, instead of one with empty
    // lists.
    if (image_->Header().idiomTable == 0) return nullptr;
    if (!idioms_) idioms_ = std::make_unique<CompiledIdiomInterface>(*this);
    return idioms_.get();
  }
  if (name == kGrammaticalFormWordsInterfaceName) {
    if (!forms_) forms_ = std::make_unique<CompiledGrammaticalFormInterface>(*this);
    return forms_.get();
  }
  // Answered before the word lists are tried, so a dictionary of version `k40` never offers this
  // list.
  if (name == kCannotBeginAndEndSentInterfaceName && Version() == zr::CompiledDictVersion::k40) return nullptr;
  auto list = wordLists_.find(name);
  if (list != wordLists_.end()) return list->second.get();
  std::unique_ptr<DictionaryInterface_> made = MakeWordListLookup(name, this);
  // A failure is not remembered: the next request for the same name tries to make the list again.
  if (!made) return nullptr;
  // The map owns the list through a pointer, so the address handed out stays the same when further
  // lists are added.
  return wordLists_.emplace(name, std::move(made)).first->second.get();
}

BidirectionalIterator<Entry_EX> CompiledDictionaryRep::Begin() {
  return BidirectionalIterator<Entry_EX>(new CompiledEntryIteratorRep(this, 0));
}

BidirectionalIterator<Entry_EX> CompiledDictionaryRep::End() {
  // The position just after the last entry holds the 0 terminator, so this iterator is at its end,
  // and Retreat leads to the last entry.
  return BidirectionalIterator<Entry_EX>(new CompiledEntryIteratorRep(this, image_->Header().entryCount));
}

// Walks all entries from the first and makes an entry object at every step, so the cost grows with
// the dictionary. A null entry, or one that is not found, gives an iterator at the end.
BidirectionalIterator<Entry_EX> CompiledDictionaryRep::Find(const Entry_EX& entry) {
  BidirectionalIterator<Entry_EX> it = Begin();
  for (; !it.AtEnd(); it.Advance())
    if (!entry.IsNull() && it.Current().IsSameEntry(entry)) break;
  return it;
}

// The two dictionary classes make entries of their own version here; the shared code above relies
// on this method alone for that. The new object is handed to the caller, which wraps it in a
// handle.
CompiledEntryRep* DictionaryRep_EX_50Compiled::MakeEntry(uint32_t offset) {
  return new EntryRep_EX_50Compiled(this, offset);
}

CompiledEntryRep* DictionaryRep_EX_40Compiled::MakeEntry(uint32_t offset) {
  return new EntryRep_EX_40Compiled(this, offset);
}

// ---- Entry --------------------------------------------------------------------------------------

CompiledEntryRep::CompiledEntryRep(CompiledDictionaryRep* dictionary, uint32_t offset)
    : dictionary_(dictionary), entry_(dictionary->Image().Entry(offset)) {}

// A reference can be wider than the file's 32-bit offsets. Refusing it here matters because the
// cast would cut it down to some other record: 0x100000010 would become 0x10.
zr::CompiledFinePOSRecord CompiledEntryRep::FinePOS(RecordRef f) const {
  if (f > UINT32_MAX) ThrowCorruptDictionary("FinePOS reference out of range");
  return dictionary_->Image().FinePOS(static_cast<uint32_t>(f));
}

zr::CompiledParaphraseRecord CompiledEntryRep::Paraphrase(RecordRef p) const {
  if (p > UINT32_MAX) ThrowCorruptDictionary("paraphrase reference out of range");
  return dictionary_->Image().Paraphrase(static_cast<uint32_t>(p));
}

Dictionary_EX CompiledEntryRep::GetDictionary() const { return Dictionary_EX(dictionary_); }

int CompiledEntryRep::GetHeadwordLength() const {
  return static_cast<int>(std::strlen(dictionary_->Image().String(entry_.headword)));
}

// Has the behaviour of strncpy: a shorter headword is padded with zeros up to `maximum`, and one
// of `maximum` bytes or more fills the buffer without a terminator.
void CompiledEntryRep::CopyHeadword(char* buffer, size_t maximum) const {
  std::strncpy(buffer, dictionary_->Image().String(entry_.headword), maximum);
}

// Points straight into the mapped file, so it must not be used after the dictionary is gone.
const char* CompiledEntryRep::GetHeadword() const { return dictionary_->Image().String(entry_.headword); }

// Every look-up makes new entry objects, so identity is decided by the dictionary and the record's
// offset, not by the object's address.
bool CompiledEntryRep::IsSameEntry(const EntryRep_LangPair_& other) const {
  auto* o = dynamic_cast<const CompiledEntryRep*>(&other);
  return o && o->dictionary_ == dictionary_ && o->entry_.offset == entry_.offset;
}

ForwardIterator<FinePOS_EX> CompiledEntryRep::GetFinePOSes() {
  return ForwardIterator<FinePOS_EX>(new CompiledDictArrayBasedForwardIterator<FinePOS_EX>(
      Entry_EX(this), entry_.offset, entry_.finePOSCount, &FinePOSElement));
}

// A CF record keeps the offset of its base in `w4`; any other record is its own base. The base can
// belong to another entry, so its owner is read from the base record and a new entry is made for
// it.
FinePOS_EX CompiledEntryRep::GetBaseFinePOS(RecordRef f) {
  const zr::CompiledFinePOSRecord r = FinePOS(f);
  const uint32_t record = r.isCF ? r.w4 : r.offset;
  const uint32_t owner = r.isCF ? dictionary_->Image().FinePOS(r.w4).owner : r.owner;
  return FinePOS_EX(dictionary_->MakeEntry(owner), record);
}

// Starts from the base even when asked through a CF, so every member of a family gives the same
// complete list.
ForwardIterator<FinePOS_EX> CompiledEntryRep::GetCFs(RecordRef f) {
  const zr::CompiledFinePOSRecord r = FinePOS(f);
  return ForwardIterator<FinePOS_EX>(new CompiledCFIteratorRep(dictionary_, r.isCF ? r.w4 : r.offset));
}

int16_t CompiledEntryRep::GetGrammarCode(RecordRef f) const { return static_cast<int16_t>(FinePOS(f).grammarCode); }
bool CompiledEntryRep::GetFinePOSFlag1(RecordRef f) const { return FinePOS(f).flags[0]; }
bool CompiledEntryRep::GetFinePOSFlag2(RecordRef f) const { return FinePOS(f).flags[1]; }
bool CompiledEntryRep::GetFinePOSFlag3(RecordRef f) const { return FinePOS(f).flags[2]; }
bool CompiledEntryRep::GetFinePOSFlag4(RecordRef f) const { return FinePOS(f).flags[3]; }
bool CompiledEntryRep::GetFinePOSFlag5(RecordRef f) const { return FinePOS(f).flags[4]; }
bool CompiledEntryRep::GetFinePOSFlag6(RecordRef f) const { return FinePOS(f).flags[5]; }
bool CompiledEntryRep::GetFinePOSFlag7(RecordRef f) const { return FinePOS(f).flags[6]; }
int CompiledEntryRep::GetFinePOSSubclass(RecordRef f) const { return FinePOS(f).subclass; }
// The index is ignored: the record holds a single P value, which is returned for any index.
int16_t CompiledEntryRep::GetPValue(RecordRef f, int) const { return FinePOS(f).pValue; }

GrammarStrings CompiledEntryRep::GetGrammarStrings(RecordRef f) const {
  return dictionary_->Image().GrammarStringsAt(FinePOS(f).grammarStrings);
}

// The result lies in a buffer of this entry object and is overwritten by the next call, even one
// for another fine POS. Callers that need it longer must copy it, and two threads must not peek
// through the same entry object.
const GrammarStringFields* CompiledEntryRep::PeekGrammarStrings(RecordRef f) const {
  const GrammarStrings strings = GetGrammarStrings(f);
  for (int i = 0; i < 3; ++i) {
    // Clearing first removes what a longer earlier string left behind. Strings are cut at
    // `kGrammarStringMaxBytes`.
    std::memset(peekedStrings_[i], 0, sizeof peekedStrings_[i]);
    std::memcpy(peekedStrings_[i], strings[i].data(), std::min(strings[i].size(), kGrammarStringMaxBytes));
  }
  return &peekedStrings_;
}

// Reads the whole list just to count it; a caller that needs the features as well should fetch
// them once and use their size.
int CompiledEntryRep::GetTokenFeatureCount(RecordRef f) const { return static_cast<int>(GetTokenFeatures(f).size()); }

TokenFeatures CompiledEntryRep::GetTokenFeatures(RecordRef f) const {
  const CompiledDictImage& image = dictionary_->Image();
  // The features come from the record that holds the paraphrases, which need not be `f` itself.
  return image.TokenFeatures(image.ParaphraseHolder(FinePOS(f)).TokenFeatureList());
}

ForwardIterator<Paraphrase_EX> CompiledEntryRep::GetParaphrases(RecordRef f) {
  // The paraphrases may be held by another record than `f`, so the offset and the count are both
  // taken from the holder; mixing in the count of `f` would run past its array or stop early.
  const zr::CompiledFinePOSRecord holder = dictionary_->Image().ParaphraseHolder(FinePOS(f));
  return ForwardIterator<Paraphrase_EX>(new CompiledDictArrayBasedForwardIterator<Paraphrase_EX>(
      Entry_EX(this), holder.offset, holder.paraphraseCount, &ParaphraseElement));
}

FinePOS_EX CompiledEntryRep::GetFinePOSOfParaphrase(RecordRef p) { return FinePOS_EX(this, Paraphrase(p).finePOS); }

// The display form is worked out at each call from the stored text, the target POS and the grammar
// code of the paraphrase's fine POS. GetParaphraseText returns the stored text as it is.
std::string CompiledEntryRep::GetParaphraseBaseForm(RecordRef p) const {
  const zr::CompiledParaphraseRecord r = Paraphrase(p);
  std::string out;
  zr::TranslationDisplayForm(out, dictionary_->Image().String(r.text), r.targetPOS,
                             dictionary_->Image().FinePOS(r.finePOS).grammarCode);
  return out;
}

std::string CompiledEntryRep::GetParaphraseText(RecordRef p) const {
  return dictionary_->Image().String(Paraphrase(p).text);
}
bool CompiledEntryRep::GetParaphraseFlag(RecordRef p) const { return Paraphrase(p).flag; }
uint16_t CompiledEntryRep::GetParaphraseValue(RecordRef p) const { return Paraphrase(p).value; }
int16_t CompiledEntryRep::GetTargetPOS(RecordRef p) const { return static_cast<int16_t>(Paraphrase(p).targetPOS); }
uint32_t CompiledEntryRep::GetTranslationKey(RecordRef p) const { return Paraphrase(p).translationKey; }
int CompiledEntryRep::GetParaphraseSubclass(RecordRef p) const { return Paraphrase(p).subclass; }

SemanticSlots CompiledEntryRep::GetSemanticSlots(RecordRef p) const {
  return dictionary_->Image().SemanticSlotsAt(Paraphrase(p).semanticSlots);
}

// Null means that the paraphrase has no slot block. Otherwise the slots are copied into this entry
// object, where the next call for a paraphrase with a block overwrites them.
const SemanticSlots* CompiledEntryRep::PeekSemanticSlots(RecordRef p) const {
  const uint32_t block = Paraphrase(p).semanticSlots;
  if (block == 0) return nullptr;
  peekedSlots_ = dictionary_->Image().SemanticSlotsAt(block);
  return &peekedSlots_;
}

Bits96 CompiledEntryRep::GetParaphraseFeatureSet(RecordRef p) const {
  return dictionary_->Image().FeatureSetAt(Paraphrase(p).featureSet);
}

std::string CompiledEntryRep::GetParaphraseExtraText(RecordRef p) const {
  // An offset of 0 stands for no extra text and must not be read as a string, so it gives an empty
  // result.
  const uint32_t extra = Paraphrase(p).extraText;
  return extra ? dictionary_->Image().String(extra) : std::string();
}

// Every write: the compiled dictionary is read-only.
FinePOS_EX CompiledEntryRep::AddFinePOS() { ThrowReadOnly(); }
// Like the other writing methods, this throws before looking at its arguments, so even a reference
// out of range is answered with the read-only exception and not with a corrupt-dictionary one.
void CompiledEntryRep::DeleteFinePOS(const FinePOS_EX&) { ThrowReadOnly(); }
void CompiledEntryRep::SetBaseFinePOS(RecordRef, const FinePOS_EX&) { ThrowReadOnly(); }
void CompiledEntryRep::SetGrammarCode(RecordRef, int16_t) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSFlag1(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSFlag2(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSFlag3(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSFlag4(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSFlag5(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSFlag6(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSFlag7(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetFinePOSSubclass(RecordRef, int) { ThrowReadOnly(); }
void CompiledEntryRep::SetParaphraseFlag(RecordRef, bool) { ThrowReadOnly(); }
void CompiledEntryRep::SetParaphraseValue(RecordRef, uint16_t) { ThrowReadOnly(); }
void CompiledEntryRep::SetPValue(RecordRef, int16_t, int) { ThrowReadOnly(); }
void CompiledEntryRep::SetGrammarStrings(RecordRef, const GrammarStrings&) { ThrowReadOnly(); }
void CompiledEntryRep::SetTokenFeatures(RecordRef, const TokenFeatures&) { ThrowReadOnly(); }
Paraphrase_EX CompiledEntryRep::AddParaphrase(RecordRef) { ThrowReadOnly(); }
void CompiledEntryRep::DeleteParaphrase(RecordRef, const Paraphrase_EX&) { ThrowReadOnly(); }
void CompiledEntryRep::SetParaphraseBaseForm(RecordRef, const std::string&) { ThrowReadOnly(); }
void CompiledEntryRep::SetParaphraseText(RecordRef, const std::string&) { ThrowReadOnly(); }
void CompiledEntryRep::SetTargetPOS(RecordRef, int16_t) { ThrowReadOnly(); }
void CompiledEntryRep::SetTranslationKey(RecordRef, uint32_t) { ThrowReadOnly(); }
void CompiledEntryRep::SetSemanticSlots(RecordRef, const SemanticSlots&) { ThrowReadOnly(); }
void CompiledEntryRep::SetParaphraseFeatureSet(RecordRef, const Bits96&) { ThrowReadOnly(); }
void CompiledEntryRep::SetParaphraseExtraText(RecordRef, const std::string&) { ThrowReadOnly(); }
void CompiledEntryRep::SetParaphraseSubclass(RecordRef, int) { ThrowReadOnly(); }
