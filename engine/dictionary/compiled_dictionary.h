// Compiled system and technical dictionaries (formats 5.0 and 4.0) as dictionary
// representations that answer every query from a read-only mapping of the file.
#pragma once

#include <cstdint>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_format.h"
#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/dictionary/dictionary_rep.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/mapped_file.h"

class CompiledEntryRep;

// Makes the learning capability ("DictionaryLearningInterface") of a compiled dictionary of
// `version`. The learning statistics live in a library of their own that builds on this one; it
// installs its factory here (InstallCompiledDictionaryLearning), and until one is installed
// compiled dictionaries answer null for that name. A dictionary keeps the capability it made
// even when the factory changes later.
using CompiledLearningFactory = std::unique_ptr<DictionaryInterface_> (*)(zr::CompiledDictVersion version);
// Installs `factory` for every compiled dictionary (null: none) and answers the one it replaces;
// safe on any thread.
CompiledLearningFactory SetCompiledLearningFactory(CompiledLearningFactory factory);

// The representation shared by both versions. It owns the file descriptor it was made with
// and the mapping; entries, fine POSes, paraphrases and iterators made from it point into the
// mapping without keeping the dictionary alive, so the dictionary must outlive them. Every
// record is checked when read: a damaged file raises CorruptDictionary from the operation that
// meets the damage, never reads outside the mapping.
//
// Thread safety: the look-up cache is guarded by its own lock (held only while the position is
// searched) and capability creation by another; everything else reads the immutable mapping.
class CompiledDictionaryRep : public DictionaryRep_EX {
 public:
  ~CompiledDictionaryRep() override;

  const zr::CompiledDictImage& Image() const { return *image_; }
  zr::CompiledDictVersion Version() const { return image_->Version(); }
  size_t FileSize() const { return mapping_.Size(); }

  int16_t GetDictionaryID() const override;
  void SetDictionaryID(int16_t id) override;
  Bits96 GetFieldSet() const override;
  void SetFieldSet(const Bits96& fields) override;
  ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) override;
  // A prefix longer than 1023 bytes matches nothing.
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  // Serves "DictionaryLearningInterface" (when a learning factory is installed),
  // "MiscelaneousDictionaryInfoInterface", "AlmightyIdiomInterface_" (only when the file has an
  // idiom table), "GrammaticalFormWordsInterface_" (the file's own word array) and the six
  // sentence word lists, which look words up here ("CannotBeginAndEndSentInterface_" only in
  // 5.0 files); every other name answers null. Each is made on the first request and kept.
  DictionaryInterface_* GetInterface(const std::string& name) override;
  bool IsModifiable() const override { return false; }
  BidirectionalIterator<Entry_EX> Begin() override;
  BidirectionalIterator<Entry_EX> End() override;
  BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) override;
  Entry_EX AddEntry(const std::string& headword) override;
  void DeleteEntry(const Entry_EX& entry) override;

  // A new entry representation of this dictionary's version for the entry record at `offset`.
  virtual CompiledEntryRep* MakeEntry(uint32_t offset) = 0;
  [[noreturn]] void ThrowReadOnly();

 protected:
  // Takes ownership of `fd` (read access). Reads and checks the header, then maps the whole
  // file. Throws CorruptDictionary for a short header, another version's signature or magic,
  // or arrays outside the file; std::bad_alloc when the file cannot be mapped. The descriptor
  // is closed on every failure.
  CompiledDictionaryRep(int fd, zr::CompiledDictVersion version);

 private:
  // First index row whose key is not less than text[0, n) compared over n bytes, or the row
  // count; uses and updates the calling thread's cache of its previous look-up in this
  // dictionary, so that translations on several threads look words up at once.
  uint32_t FindPosition(const char* text, size_t n);

  int fd_ = -1;
  zr::MappedFile mapping_;
  std::optional<zr::CompiledDictImage> image_;

  const uint64_t serial_;  // this dictionary among all opened in the process: the key of its look-up caches

  std::mutex interfaceLock_;
  std::unique_ptr<DictionaryInterface_> learning_;
  // learning_ once made (it is never replaced): every paraphrase a translation weighs asks for it,
  // from translations on several threads, without the lock.
  std::atomic<DictionaryInterface_*> learningMade_{nullptr};
  std::unique_ptr<DictionaryInterface_> info_;
  std::unique_ptr<DictionaryInterface_> idioms_;
  std::unique_ptr<DictionaryInterface_> forms_;
  std::map<std::string, std::unique_ptr<DictionaryInterface_>> wordLists_;
};

class DictionaryRep_EX_50Compiled final : public CompiledDictionaryRep {
 public:
  explicit DictionaryRep_EX_50Compiled(int fd) : CompiledDictionaryRep(fd, zr::CompiledDictVersion::k50) {}
  CompiledEntryRep* MakeEntry(uint32_t offset) override;
};

class DictionaryRep_EX_40Compiled final : public CompiledDictionaryRep {
 public:
  explicit DictionaryRep_EX_40Compiled(int fd) : CompiledDictionaryRep(fd, zr::CompiledDictVersion::k40) {}
  CompiledEntryRep* MakeEntry(uint32_t offset) override;
};

// One entry of a compiled dictionary: the dictionary (not counted) and its entry record.
// Record references are file offsets of FinePOS and paraphrase records. Every write throws
// NotSupportedOnReadOnlyDictionary<Dictionary_EX>.
class CompiledEntryRep : public EntryRep_EX {
 public:
  CompiledEntryRep(CompiledDictionaryRep* dictionary, uint32_t offset);

  uint32_t Offset() const { return entry_.offset; }
  CompiledDictionaryRep* DictionaryRep() const { return dictionary_; }

  Dictionary_EX GetDictionary() const override;
  int GetHeadwordLength() const override;
  void CopyHeadword(char* buffer, size_t maximum) const override;
  const char* GetHeadword() const override;
  bool IsSameEntry(const EntryRep_LangPair_& other) const override;

  ForwardIterator<FinePOS_EX> GetFinePOSes() override;
  FinePOS_EX AddFinePOS() override;
  void DeleteFinePOS(const FinePOS_EX& finePOS) override;
  FinePOS_EX GetBaseFinePOS(RecordRef f) override;
  void SetBaseFinePOS(RecordRef f, const FinePOS_EX& base) override;
  ForwardIterator<FinePOS_EX> GetCFs(RecordRef f) override;
  int16_t GetGrammarCode(RecordRef f) const override;
  void SetGrammarCode(RecordRef f, int16_t code) override;
  bool GetFinePOSFlag1(RecordRef f) const override;
  void SetFinePOSFlag1(RecordRef f, bool value) override;
  bool GetFinePOSFlag2(RecordRef f) const override;
  void SetFinePOSFlag2(RecordRef f, bool value) override;
  int GetFinePOSSubclass(RecordRef f) const override;
  void SetFinePOSSubclass(RecordRef f, int value) override;
  bool GetParaphraseFlag(RecordRef p) const override;
  bool GetFinePOSFlag3(RecordRef f) const override;
  void SetParaphraseFlag(RecordRef p, bool value) override;
  void SetFinePOSFlag3(RecordRef f, bool value) override;
  bool GetFinePOSFlag4(RecordRef f) const override;
  void SetFinePOSFlag4(RecordRef f, bool value) override;
  bool GetFinePOSFlag5(RecordRef f) const override;
  void SetFinePOSFlag5(RecordRef f, bool value) override;
  bool GetFinePOSFlag6(RecordRef f) const override;
  void SetFinePOSFlag6(RecordRef f, bool value) override;
  bool GetFinePOSFlag7(RecordRef f) const override;
  void SetFinePOSFlag7(RecordRef f, bool value) override;
  uint16_t GetParaphraseValue(RecordRef p) const override;
  int16_t GetPValue(RecordRef f, int which) const override;
  void SetParaphraseValue(RecordRef p, uint16_t value) override;
  void SetPValue(RecordRef f, int16_t value, int which) override;
  GrammarStrings GetGrammarStrings(RecordRef f) const override;
  void SetGrammarStrings(RecordRef f, const GrammarStrings& strings) override;
  const GrammarStringFields* PeekGrammarStrings(RecordRef f) const override;
  int GetTokenFeatureCount(RecordRef f) const override;
  TokenFeatures GetTokenFeatures(RecordRef f) const override;
  void SetTokenFeatures(RecordRef f, const TokenFeatures& features) override;
  ForwardIterator<Paraphrase_EX> GetParaphrases(RecordRef f) override;
  Paraphrase_EX AddParaphrase(RecordRef f) override;
  void DeleteParaphrase(RecordRef f, const Paraphrase_EX& paraphrase) override;
  FinePOS_EX GetFinePOSOfParaphrase(RecordRef p) override;
  std::string GetParaphraseBaseForm(RecordRef p) const override;
  void SetParaphraseBaseForm(RecordRef p, const std::string& baseForm) override;
  std::string GetParaphraseText(RecordRef p) const override;
  void SetParaphraseText(RecordRef p, const std::string& text) override;
  int16_t GetTargetPOS(RecordRef p) const override;
  void SetTargetPOS(RecordRef p, int16_t pos) override;
  uint32_t GetTranslationKey(RecordRef p) const override;
  void SetTranslationKey(RecordRef p, uint32_t key) override;
  SemanticSlots GetSemanticSlots(RecordRef p) const override;
  void SetSemanticSlots(RecordRef p, const SemanticSlots& slots) override;
  // The decoded block, kept until the next call on this entry; null when none is stored.
  const SemanticSlots* PeekSemanticSlots(RecordRef p) const override;
  Bits96 GetParaphraseFeatureSet(RecordRef p) const override;
  void SetParaphraseFeatureSet(RecordRef p, const Bits96& features) override;
  const Bits96* PeekParaphraseFeatureSet(RecordRef p) const override {
    (void)p;
    return nullptr;
  }
  std::string GetParaphraseExtraText(RecordRef p) const override;
  void SetParaphraseExtraText(RecordRef p, const std::string& text) override;
  int GetParaphraseSubclass(RecordRef p) const override;
  void SetParaphraseSubclass(RecordRef p, int value) override;

 private:
  zr::CompiledFinePOSRecord FinePOS(RecordRef f) const;
  zr::CompiledParaphraseRecord Paraphrase(RecordRef p) const;
  [[noreturn]] void ThrowReadOnly() const { dictionary_->ThrowReadOnly(); }

  CompiledDictionaryRep* dictionary_;
  zr::CompiledEntryRecord entry_;
  mutable GrammarStringFields peekedStrings_ = {};
  mutable SemanticSlots peekedSlots_ = {};
};

class EntryRep_EX_50Compiled final : public CompiledEntryRep {
 public:
  using CompiledEntryRep::CompiledEntryRep;
};

class EntryRep_EX_40Compiled final : public CompiledEntryRep {
 public:
  using CompiledEntryRep::CompiledEntryRep;
};
