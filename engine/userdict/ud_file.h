// An open user dictionary of format 5.0: a multi-stream file whose stream 1 holds a header text
// and whose every other stream holds one entry record, with a cache of the records and two
// ordered indexes over them.
//
// Header (the whole of stream 1): ASCII "key=value" lines joined by line feeds, keys in byte
// order, then a 0 byte:
//   FileType=Zorvander User Dictionary
//   FileVersion=5.2
//   LanguagePair=English to Japanese
//
// Every change is written to the file (and flushed to disk) before its call returns; a
// replace links the new entry and frees the old one as one step of the container, so a process
// killed at any point loses no entry whose call returned and leaves no half-done replace. At
// open, a stream that cannot be read is skipped and listed in SkippedStreams(); of two equal
// entries (which a file written elsewhere may hold) one is kept and the other stream freed, and
// blocks a killed process left outside every stream are freed, unless a stream was skipped: the
// open changes nothing in a damaged file.
//
// No lock inside: the owner orders calls (changes alone, look-ups and iteration together).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/userdict/multi_stream_file.h"
#include "engine/userdict/set_with_smart_iterators.h"
#include "engine/userdict/ud_entry.h"
#include "engine/userdict/ud_iterators.h"

// The header names another file type (also CorruptUDFile), version or language pair.
class WrongFileVersion {};
class WrongLanguagePair {};
// An entry to add or replace with fails validation.
class InvalidEntry {};
// An entry equal in codes and texts is already stored.
class NonUniqueEntry {};

class UDFile_EX_50 : public MultiStreamFile {
 public:
  static constexpr uint32_t kSignature = 0x2FAD0807;

  struct InflectionIndexKey {
    std::u16string keyText;  // KeyText(inflection) with a to z made capitals
    uint32_t streamId;
    uint8_t inflection;
    // By UTF-16 unit values, then stream id, then inflection.
    struct Pred {
      bool operator()(const InflectionIndexKey& a, const InflectionIndexKey& b) const;
    };
  };

  struct GroupLeaderIndexKey {
    // Mutable only so that a replace by an equal entry can move the key to the new stream
    // without changing its place in the order.
    mutable uint32_t streamId;
    const UDEntryInOSS_EX* record;  // a record in hand (not stored), or null
    // By CompareEntries of the keys' records (stored ones read through the file's cache).
    struct Pred {
      UDFile_EX_50* file = nullptr;
      bool operator()(const GroupLeaderIndexKey& a, const GroupLeaderIndexKey& b) const;
    };
  };

  using InflectionIndex = SetWithSmartIterators<InflectionIndexKey, InflectionIndexKey::Pred>;
  using GroupLeaderIndex = SetWithSmartIterators<GroupLeaderIndexKey, GroupLeaderIndexKey::Pred>;

  // A stream skipped at open, and what was wrong with it.
  struct SkippedStream {
    StreamId streamId;
    std::string reason;
  };

  // Opens (or, with `create`, creates) the dictionary; `fileName` is UTF-8. Throws the
  // container's exceptions, UDEntryBadFormatException (header cut short), CorruptUDFile
  // (another file type), WrongFileVersion, WrongLanguagePair. A new file is complete on disk
  // when this returns.
  UDFile_EX_50(const std::string& fileName, bool create);
  // The same with a UTF-16 name, converted straight to UTF-8.
  UDFile_EX_50(std::u16string_view fileName, bool create);
  ~UDFile_EX_50() override;

  // Normalises and validates a copy of `record` (InvalidEntry), refuses an equal stored entry
  // (NonUniqueEntry), writes it and indexes it; returns an iterator at it in the group-leader
  // index.
  RandomAccessIterator<UDEntryInOSS_EX> AddEntry(const UDEntryInOSS_EX& record);
  // Removes the stored entry equal to `record` (E_INVALIDARG as an HRESULT when none); returns
  // an iterator at the entry that followed it.
  RandomAccessIterator<UDEntryInOSS_EX> DeleteEntry(const UDEntryInOSS_EX& record);
  // Stores `newRecord` in place of the stored entry equal to `oldRecord` (E_INVALIDARG when
  // none; InvalidEntry, NonUniqueEntry as AddEntry; nothing changes then). The new entry is
  // on disk before the old one is freed. Iterators on the old entry move to the new one when
  // the two are equal in codes and texts, else to the entry after the old one.
  RandomAccessIterator<UDEntryInOSS_EX> ReplaceEntry(const UDEntryInOSS_EX& oldRecord,
                                                     const UDEntryInOSS_EX& newRecord);
  bool ContainsIdenticalEntry(const UDEntryInOSS_EX& record);

  // Copies of the entries with an English form whose key equals `word` (A to Z without case),
  // one per such form. `longerKey` (may be null) tells whether a longer key begins with the
  // word. Throws CorruptUDFile for a stored entry that fails validation.
  std::vector<UDEntryInOSS_EX> LookupEntries(std::u16string_view word, bool* longerKey = nullptr);
  // The same entries, each once, through a forward iterator.
  ForwardIterator<UDEntryInOSS_EX> LookupWord(std::u16string_view word, bool* longerKey = nullptr);
  // The inflection index from the first key not below `word`.
  RandomAccessIterator<UDEntryInOSS_EX> SeekInflection(std::u16string_view word, bool* longerKey = nullptr);
  // The group-leader index from the first entry whose headword is not below `word`.
  RandomAccessIterator<UDEntryInOSS_EX> SeekHeadword(std::u16string_view word);
  // The group-leader index from its first entry.
  RandomAccessIterator<UDEntryInOSS_EX> BeginEntries();

  size_t EntryCount() const { return groupLeaders_.Size(); }
  const std::vector<SkippedStream>& SkippedStreams() const { return skipped_; }
  // Closes a stream still being written.
  void Commit() { CloseStream(); }
  // The cached record of stream `s`, read when not cached yet.
  UDEntryInOSS_EX& LoadEntry(StreamId s);

 private:
  void AccessHeader();
  void BuildIndexes();
  void IndexStream(StreamId s, std::vector<StreamId>& duplicates);
  // Writes the record as a new stream (in place of stream `replacing` when not 0) and caches it.
  StreamId WriteEntry(const UDEntryInOSS_EX& record, StreamId replacing = 0);
  void InsertInflectionKeys(const UDEntryInOSS_EX& record, StreamId s);
  void EraseInflectionKeys(const UDEntryInOSS_EX& record, StreamId s);
  void DropCached(StreamId s);
  // The cache slot of stream `s`, growing the cache in steps to reach it.
  std::unique_ptr<UDEntryInOSS_EX>& CacheSlot(StreamId s);
  InflectionIndex::SmartIterator FirstKeyNotBelow(std::u16string_view word);
  bool HasLongerKey(std::u16string_view word, InflectionIndex::SmartIterator position);
  RandomAccessIterator<UDEntryInOSS_EX> GroupLeaderIterator(const GroupLeaderIndex::SmartIterator& at);

  std::vector<std::unique_ptr<UDEntryInOSS_EX>> cache_;
  GroupLeaderIndex groupLeaders_;
  InflectionIndex inflections_;
  std::vector<SkippedStream> skipped_;
};
