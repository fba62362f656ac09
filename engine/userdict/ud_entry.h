// One user-dictionary entry: its codes, English forms, Japanese translation and extras; its
// stored form inside one stream of the multi-stream file; its clean-up, checks and order.
//
// Stored form (the whole content of one stream; integers little-endian):
//   offset 0   size 20  inflectionWeights, five 32-bit integers
//   offset 20  size 20  inflectionWeightFlags, five 32-bit integers
//   offset 40  size 4   preferredPOS (0 to 2)
//   offset 44  size 1   partOfSpeech (1 to 7)
//   offset 45  size 1   the subtype that applies: adjectiveSubtype for 1, verbSubtype for 4,
//                       prepositionSubtype for 6; 0 otherwise
//   offset 46  ...      twelve texts, each UTF-8 and a 0 byte: source inflections 0 to 4,
//                       semantic slots 0 to 2, translation, translation pattern, postpositions
//                       0 and 1
// Each UTF-16 unit is written as one, two or three bytes (a surrogate on its own); reading takes
// sequences of one to six bytes, anything above U+FFFF becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>

class MultiStreamFile;

// A stored entry whose codes are out of range (not a FileException).
class CorruptUDFile {};

// Field codes of validation reports.
enum UDEntryField : int {
  kFieldPartOfSpeech = 1,
  kFieldVerbSubtype = 2,
  kFieldPrepositionSubtype = 3,
  kFieldAdjectiveSubtype = 4,
  kFieldPreferredPOS = 5,
  kFieldSourceInflections = 8,
  kFieldSemanticSlots = 9,
  kFieldTranslation = 10,
  kFieldTranslationPattern = 11,
  kFieldPostpositions = 12,
};

class UDEntryInOSS_EX {
 public:
  static constexpr int kInflections = 5;
  static constexpr int kSemanticSlots = 3;
  static constexpr int kPostpositions = 2;
  static constexpr size_t kFixedSize = 46;

  // Receives each problem Validate finds: field code, error code, element index (for fields 8,
  // 9 and 12) and a text (null except for errors 20 and 21).
  class ErrorCallback {
   public:
    virtual ~ErrorCallback() = default;
    virtual void ReportError(int field, int error, int index, const char* text) = 0;
  };

  UDEntryInOSS_EX() = default;

  int32_t PartOfSpeech() const { return partOfSpeech_; }
  int32_t VerbSubtype() const { return verbSubtype_; }
  int32_t PrepositionSubtype() const { return prepositionSubtype_; }
  int32_t AdjectiveSubtype() const { return adjectiveSubtype_; }
  int32_t PreferredPOS() const { return preferredPOS_; }
  int32_t InflectionWeight(int i) const { return inflectionWeights_[i]; }
  int32_t InflectionWeightFlags(int i) const { return inflectionWeightFlags_[i]; }
  const std::u16string& SourceInflection(int i) const { return sourceInflections_[i]; }
  const std::u16string& SemanticSlot(int i) const { return semanticSlots_[i]; }
  const std::u16string& Translation() const { return translation_; }
  const std::u16string& TranslationPattern() const { return translationPattern_; }
  const std::u16string& Postposition(int i) const { return postpositions_[i]; }

  // Each setter clears the validation result; a null text is the empty text.
  void SetPartOfSpeech(int32_t value);
  void SetVerbSubtype(int32_t value);
  void SetPrepositionSubtype(int32_t value);
  void SetAdjectiveSubtype(int32_t value);
  void SetPreferredPOS(int32_t value);
  void SetInflectionWeight(int i, int32_t value);
  void SetInflectionWeightFlags(int i, int32_t value);
  void SetSourceInflection(int i, std::u16string_view text);
  void SetSemanticSlot(int i, std::u16string_view text);
  void SetTranslation(std::u16string_view text);
  void SetTranslationPattern(std::u16string_view text);
  void SetPostposition(int i, std::u16string_view text);

  // Counts for the current codes: English forms (1 to 5, 0 for an unknown part of speech),
  // semantic slots and required postpositions.
  int InflectionCount() const;
  int SemanticSlotCount() const;
  int PostpositionCount() const;
  // Particle and preposition words at the end of the English forms (0, 1 or 2).
  int TrailingWordCount() const;
  // The first non-empty English form (0 when all are empty).
  int HeadwordIndex() const;
  // English form i without its trailing words.
  std::u16string KeyText(int i) const;

  // Fills the record from the current stream. Throws UDEntryBadFormatException when the stream
  // ends inside the record, CorruptUDFile for a code out of range.
  void Read(MultiStreamFile& file);
  // Appends the stored form to the current stream, which is open for writing.
  void Write(MultiStreamFile& file) const;
  // The stored form.
  std::string Serialize() const;

  // Trims and collapses the texts and drops what the codes do not allow.
  void Normalize();
  // Fills an empty (or "Unknown") translation pattern with the first form generated for the
  // translation; clears a pattern for a translation without generated forms.
  void FillInPattern();
  // Checks the entry, reporting each problem to `callback` (may be null); never throws for
  // content. A passed result is kept until a setter changes the entry.
  bool Validate(ErrorCallback* callback);
  // Same codes and same twelve texts (weights, flags and preferredPOS are not compared).
  bool Equals(const UDEntryInOSS_EX& other) const;

 private:
  void Changed() { validated_ = false; }
  void CheckPhrasalWords(ErrorCallback* callback, bool& ok) const;

  int32_t partOfSpeech_ = 0;
  int32_t verbSubtype_ = 0;
  int32_t prepositionSubtype_ = 0;
  int32_t adjectiveSubtype_ = 0;
  int32_t preferredPOS_ = 0;
  int32_t inflectionWeights_[kInflections] = {};
  int32_t inflectionWeightFlags_[kInflections] = {};
  std::u16string sourceInflections_[kInflections];
  std::u16string semanticSlots_[kSemanticSlots];
  std::u16string translation_;
  std::u16string translationPattern_;
  std::u16string postpositions_[kPostpositions];
  // Caches, never stored.
  bool validated_ = false;
  bool valid_ = false;
  mutable bool headwordIndexKnown_ = false;
  mutable int headwordIndex_ = 0;
};

// Selects, for the whole process, the rule the user-dictionary converter reads old dictionaries
// by: a semantic slot beyond the number the entry's grammar allows that holds exactly
// "automatic" (as the older program stored unused slots) is not reported by Validate. Off unless
// a program turns it on at start-up.
void AllowAutomaticInUnusedSemanticSlots(bool allow);

// The order entries are kept in: headwords (A to Z without case, then exactly), part of speech,
// English forms, translation, subtypes, then semantic slots, translation, pattern and
// postpositions (an empty text first). Negative, 0 or positive.
int CompareEntries(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b);

// The letters a to z made capitals; nothing else changes.
std::u16string UpperCaseAsciiLetters(std::u16string_view text);
// Compares by UTF-16 unit values with a to z taken as capitals.
int CompareIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
