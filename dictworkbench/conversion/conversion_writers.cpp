// The three conversion writers and the engine-kind tests.
#include "dictworkbench/conversion/conversion_writers.h"

#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "dictworkbench/conversion/conversion_vocabulary.h"

namespace {

// Old-format row fields.
constexpr size_t kBaseFormField = 0;
// The Japanese-to-English writer reads fields 0, 1 and 2 through these same constants, so changing
// one of the first three moves both layouts; the constants from field 3 on serve the old format
// alone.
constexpr size_t kTranslationField = 1;
constexpr size_t kPOSField = 2;
constexpr size_t kFirstInflectionField = 3;
// Field i of this range goes under source inflection name i - 2: field 3 under name 1 and field 6
// under name 4. Name 0 is taken by the base form.
constexpr size_t kLastInflectionField = 6;
constexpr size_t kPostposition1Field = 7;
constexpr size_t kPreferredField = 8;
constexpr size_t kPatternField = 9;
constexpr size_t kFirstWeightField = 10;
// With the first weight at field 10 this covers fields 10 to 14, so it ends right before the
// second postposition at 15.
constexpr size_t kWeightFieldCount = 5;
constexpr size_t kPostposition2Field = 15;
constexpr size_t kFirstSlotField = 16;
constexpr size_t kLastSlotField = 18;
// Japanese-to-English row fields read by the writer itself.
constexpr size_t kCategoriesField = 8;
// The characters a text conversion reserves for its document at the start: per line, at most.
constexpr size_t kReservedPerLine = 1000;
// 268,435,456 characters, or 512 MiB of UTF-16. At 1000 characters per line the cap takes effect
// from 268,436 lines on.
constexpr size_t kMaxReservedDocument = size_t{1} << 28;

// How a word feature's value comes from its field.
enum class ValueKind { kAsIs, kTableCode, kCharacterList, kConstant, kAsIsOrConstant };

// One word feature of a part of speech. A row with a field writes its tag only when the field is
// not empty; kConstant and kAsIsOrConstant rows always write.
struct FeatureRule {
  WordFeature feature;
  // Index of the row's field, or -1 when the value does not come from the row.
  int field;
  ValueKind kind;
  // Read for kTableCode rows alone; the other kinds name a table merely to reach the constant
  // behind it.
  FeatureTable table = FeatureTable::kArticle;
  const char16_t* constant = u"";
};

using K = ValueKind;
using F = WordFeature;
using T = FeatureTable;

// In this and the following tables the order of the rows is the order of the elements in the
// document. Field numbers hold for one part of speech only: field 7 is a noun's plural but a
// verb's past formation.
constexpr FeatureRule kNounRules[] = {
    {F::kNounPlural, 7, K::kAsIs},
    {F::kNounHeadPosition, 9, K::kCharacterList},
    {F::kNounArticle, 4, K::kTableCode, T::kArticle},
    {F::kNounNumberType, 5, K::kTableCode, T::kNumberType},
    {F::kNounInflection, 6, K::kTableCode, T::kNounInflection},
    {F::kNounHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
    {F::kNounSubcategory, -1, K::kConstant, T::kArticle, u"0"},
};
// An empty field 12 still gives a head position, "1", while an empty field 11 gives no element at
// all.
constexpr FeatureRule kVerbRules[] = {
    {F::kVerbHeadPosition, 12, K::kAsIsOrConstant, T::kArticle, u"1"},
    {F::kVerbEAdv, 11, K::kAsIs},
    {F::kVerbJInflectionType, 10, K::kTableCode, T::kJInflectionType},
    {F::kVerbSahenCase, 4, K::kTableCode, T::kSahenCase},
    {F::kVerbEFormPattern, 5, K::kTableCode, T::kEFormPattern},
    {F::kVerbPastFormation, 7, K::kTableCode, T::kVerbForm},
    {F::kVerbIngForm, 6, K::kTableCode, T::kVerbForm},
    {F::kVerbHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
    {F::kVerbPast, 8, K::kAsIs},
    {F::kVerbPastParticiple, 9, K::kAsIs},
};
// The five adverb rows without a field are written for each adjective whatever its row holds, so
// an adjective's features never come out empty.
constexpr FeatureRule kAdjectiveRules[] = {
    {F::kAdjectiveComparative, 5, K::kAsIs},
    {F::kAdjectiveSuperlative, 6, K::kAsIs},
    {F::kAdjectiveEAdvLex, 8, K::kAsIs},
    {F::kAdjectiveAdverbComparative, -1, K::kConstant},
    {F::kAdjectiveAdverbSuperlative, -1, K::kConstant},
    {F::kAdjectiveSemanticCategory, 7, K::kTableCode, T::kAdjectiveCategory},
    {F::kAdjectiveInflection, 4, K::kTableCode, T::kComparison},
    {F::kAdjectiveHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
    {F::kAdjectiveAdverbDeepCase, -1, K::kConstant, T::kArticle, u"0"},
    {F::kAdjectiveAdverbInflection, -1, K::kConstant, T::kArticle, u"0"},
    {F::kAdjectiveAdverbHeadPronunciation, -1, K::kConstant, T::kArticle, u"0"},
};
// Reads fields 3 to 7 as the adjective table does, but files them under the determiner's own tags
// and has no constant rows.
constexpr FeatureRule kDeterminerRules[] = {
    {F::kDeterminerComparative, 5, K::kAsIs},
    {F::kDeterminerSuperlative, 6, K::kAsIs},
    {F::kDeterminerSemanticCategory, 7, K::kTableCode, T::kAdjectiveCategory},
    {F::kDeterminerInflection, 4, K::kTableCode, T::kComparison},
    {F::kDeterminerHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
};
// Field 7 is looked up among the deep cases here, not among the adjective categories, although
// fields 3 to 6 are laid out as for an adjective.
constexpr FeatureRule kAdverbRules[] = {
    {F::kAdverbComparative, 5, K::kAsIs},
    {F::kAdverbSuperlative, 6, K::kAsIs},
    {F::kAdverbDeepCase, 7, K::kTableCode, T::kAdverbDeepCase},
    {F::kAdverbInflection, 4, K::kTableCode, T::kComparison},
    {F::kAdverbHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
};
// A prefix's head pronunciation is filed under the conjunction's tag.
constexpr FeatureRule kConjunctionRules[] = {
    {F::kConjunctionHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
};
// The noun's fields 3 to 7 under the suffix's tags, without the noun's head position and constant
// subcategory.
constexpr FeatureRule kSuffixRules[] = {
    {F::kSuffixPlural, 7, K::kAsIs},
    {F::kSuffixArticle, 4, K::kTableCode, T::kArticle},
    {F::kSuffixNumberType, 5, K::kTableCode, T::kNumberType},
    {F::kSuffixInflection, 6, K::kTableCode, T::kNounInflection},
    {F::kSuffixHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
};

// The spans point at constants that live as long as the program, so a caller may keep them. A part
// of speech without a table gets an empty span, which leads to a "WordFeatures" element with no
// children.
std::span<const FeatureRule> FeatureRulesOf(const std::u16string& pos) {
  if (pos == u"Noun") return kNounRules;
  if (pos == u"Verb") return kVerbRules;
  if (pos == u"Adjective" || pos == kAdjectivalVerb) return kAdjectiveRules;
  if (pos == u"Determiner") return kDeterminerRules;
  if (pos == u"Adverb") return kAdverbRules;
  if (pos == u"Conjunction" || pos == u"Prefix") return kConjunctionRules;
  if (pos == u"Suffix") return kSuffixRules;
  return {};
}

bool ContainsText(std::u16string_view fullName, std::u16string_view text) {
  return fullName.find(text) != std::u16string_view::npos;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// True when the helper keeps a name unchanged: an ASCII letter first, then ASCII letters, digits
// and "-". Other names (the schema's inflection names with blanks among them) go through it.
bool IsPlainName(std::u16string_view name) {
  // An empty name passes, as the loop never runs, and is then appended as nothing.
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    // A digit or "-" is refused at index 0 and accepted later: "I-0" is plain, "0-I" is not, and a
    // blank or "_" sends the name to the helper.
    if (!IsAsciiLetter(c) && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'-'))) return false;
  }
  return true;
}

// True when escaping leaves the text unchanged, as element text and as an attribute value: no
// markup character, no control character (TAB, LF and CR among them), no surrogate and neither
// U+FFFE nor U+FFFF. Other texts go through the helper.
bool IsPlainText(std::u16string_view text) {
  // The test may be too strict but never too lax: a needless false costs just a slower trip
  // through the helper, while a wrong true would put unescaped text into the document.
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      if (c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>') return false;
    } else if (c < 0xA0 || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE) {
      return false;
    }
  }
  return true;
}

// Reserves the document's characters. A large document is written into fresh memory page by page;
// each first touch of a small page costs a fault into the kernel (some fifty thousand for a
// hundred thousand entries, most of the conversion's time on a virtual machine), so its memory is
// asked to come in large pages.
void ReserveDocument(std::u16string& document, size_t characters) {
  // The reserve comes first because the address and capacity read below must be those of the final
  // buffer. Call this on a document that is still empty: the advice helps only pages not yet
  // touched.
  document.reserve(characters);
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<uintptr_t>(document.data());
  const uintptr_t end = begin + document.capacity() * sizeof(char16_t);
  // The start is rounded up and the end down, so that the advice covers whole large pages inside
  // the buffer and no neighbouring memory. A buffer from 0x300010 to 0x900000 gives 0x400000 to
  // 0x800000, two large pages.
  const uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t last = end & ~(kLargePage - 1);
  // A small buffer may hold no whole large page; then last is not above first and the unsigned
  // difference must not be used. The result of madvise is ignored because the advice affects
  // speed, not the content of the document.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

// The two engine tests are independent: a name holding both words passes both, and a name holding
// neither passes none.
bool IsEnglishToJapaneseEngine(std::u16string_view engineFullName) {
  return ContainsText(engineFullName, u"Verbatrix");
}

bool IsJapaneseToEnglishEngine(std::u16string_view engineFullName) {
  return ContainsText(engineFullName, u"Ostravine");
}

// ---- ConversionWriter ----

ConversionWriter::ConversionWriter(SchemaLists& owner, std::u16string sourceLanguage,
                                   std::u16string translationLanguage)
    : owner_(owner), sourceLanguage_(std::move(sourceLanguage)), translationLanguage_(std::move(translationLanguage)) {}

// For an end tag the slash belongs to what this appends, so callers write just "<" before it and
// ">" after it. The helper gets slash and name as one string; the plain branch has to give the
// same text as the helper would.
void ConversionWriter::AppendName(std::u16string& out, std::u16string_view name, bool endTag) {
  if (IsPlainName(name)) {
    if (endTag) out += kXmlEndTagSlash;
    out += name;
  } else {
    out += MakeValidName(endTag ? kXmlEndTagSlash + std::u16string(name) : std::u16string(name));
  }
}

// The plain branch appends straight from the view, which spares the temporary string the helper
// needs; for most fields of a long conversion that is the difference between one copy and several.
void ConversionWriter::AppendText(std::u16string& out, std::u16string_view text) {
  if (IsPlainText(text))
    out += text;
  else
    out += EscapeElementText(std::u16string(text), false);
}

void ConversionWriter::AppendAttributeValue(std::u16string& out, std::u16string_view value) {
  if (IsPlainText(value))
    out += value;
  else
    out += EscapeAttributeValue(std::u16string(value));
}

// Both forms are stored because the end form already carries its slash and the helper treats slash
// and name together; one cannot be built from the other by adding a character.
ConversionWriter::ElementName ConversionWriter::MakeElementName(std::u16string_view name) {
  ElementName element;
  AppendName(element.start, name, false);
  AppendName(element.end, name, true);
  return element;
}

const ConversionWriter::PartOfSpeechLists& ConversionWriter::ListsOf(std::u16string_view pos) {
  // The map's transparent comparison lets a view be looked up without building a string, which
  // matters as this runs several times per entry.
  if (auto it = lists_.find(pos); it != lists_.end()) return it->second;
  const std::u16string key(pos);
  PartOfSpeechLists lists;
  // The order of the schema's names must be kept: the writers choose a name by its position, with
  // name 0 for the base form.
  for (const std::u16string& name : owner_.GetSourceInflectionNames(key))
    lists.sourceInflections.push_back(MakeElementName(name));
  for (const std::u16string& name : owner_.GetTranslationInflectionNames(key))
    lists.translationInflections.push_back(MakeElementName(name));
  // Slot names stay as the schema gives them because they are written as attribute values and
  // escaped at that point, not as element names.
  lists.semanticSlots = owner_.GetSemanticSlotNames(key);
  // The lists are stored once complete, so an exception from the schema port leaves no half-filled
  // entry. Map nodes do not move, so references handed out earlier stay valid when other parts of
  // speech are added.
  return lists_.emplace(key, std::move(lists)).first->second;
}

void ConversionWriter::TagLine(std::u16string& out, unsigned indent, std::u16string_view name, bool endTag) {
  out.append(indent, u'\t');
  out += u'<';
  AppendName(out, name, endTag);
  out += u'>';
  out += kXmlLineEnd;
}

void ConversionWriter::StartTagLine(std::u16string& out, unsigned indent, std::u16string_view name) {
  TagLine(out, indent, name, false);
}

void ConversionWriter::EndTagLine(std::u16string& out, unsigned indent, std::u16string_view name) {
  TagLine(out, indent, name, true);
}

void ConversionWriter::AttributeTagLine(std::u16string& out, unsigned indent, std::u16string_view name,
                                        std::u16string_view attribute, std::u16string_view value) {
  out.append(indent, u'\t');
  out += u'<';
  AppendName(out, name, false);
  out += u' ';
  AppendName(out, attribute, false);
  out += u"=\"";
  // The value stands between double quotes, so it has to go through the attribute escaping; a raw
  // quote in a slot name would end it early.
  AppendAttributeValue(out, value);
  out += u"\">";
  out += kXmlLineEnd;
}

// Empty text still gives a start and an end tag. Callers that want no element for an empty field
// must test the field themselves.
void ConversionWriter::TextLine(std::u16string& out, unsigned indent, std::u16string_view name,
                                std::u16string_view text) {
  out.append(indent, u'\t');
  out += u'<';
  AppendName(out, name, false);
  out += u'>';
  AppendText(out, text);
  out += u'<';
  AppendName(out, name, true);
  out += u'>';
  out += kXmlLineEnd;
}

// For names already made valid by ListsOf: both tags are copied as stored, so the end tag's slash
// comes from name.end and must not be added here.
void ConversionWriter::TextLine(std::u16string& out, unsigned indent, const ElementName& name,
                                std::u16string_view text) {
  out.append(indent, u'\t');
  out += u'<';
  out += name.start;
  out += u'>';
  AppendText(out, text);
  out += u'<';
  out += name.end;
  out += u'>';
  out += kXmlLineEnd;
}

const std::u16string& ConversionWriter::Field(const ImportRow& row, size_t index) {
  // A static string, so that a reference can be returned for a missing field too. For a present
  // field the reference points into the row and lasts only until the row is changed, as
  // ConvertText does with each line.
  static const std::u16string empty;
  return index < row.size() ? row[index] : empty;
}

void ConversionWriter::WriteDocumentStart(std::u16string& out) {
  out += kXmlDeclaration;
  out += kXmlLineEnd;
  // Leaves the root element open at indentation 0; entries follow at 1, and WriteDocumentEnd must
  // close it.
  AttributeTagLine(out, 0, kXmlRootName, kXmlVersionAttribute, kXmlVersionValue);
}

void ConversionWriter::WriteDocumentEnd(std::u16string& out) { EndTagLine(out, 0, kXmlRootName); }

std::u16string ConversionWriter::ConvertRows(const std::vector<ImportRow>& rows) {
  std::u16string document;
  ReserveDocument(document, std::min(rows.size() * kReservedPerLine, kMaxReservedDocument));
  WriteDocumentStart(document);
  for (const ImportRow& row : rows) WriteEntry(document, 1, row);
  WriteDocumentEnd(document);
  return document;
}

std::u16string ConversionWriter::ConvertText(std::u16string_view text, const ColumnMapping* mapping) {
  // An entry takes up to about a thousand characters whatever the length of its line; growing
  // past a reserve would copy the whole document into fresh memory. Past the cap the document
  // grows as it needs, so that a text of many empty or refused lines reserves nothing huge.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
  std::u16string document;
  ReserveDocument(document, std::min(lines * kReservedPerLine, kMaxReservedDocument));
  WriteDocumentStart(document);
  ImportRow row;
  size_t position = 0;
  // Both calls in the loop take the position and have to move it past what they read; if one left
  // it in place, the loop would not end.
  while (position < text.size()) {
    // Just a semicolon at the very start of a line marks a comment. With a blank before it the
    // line is split like other rows.
    if (text[position] == u';') {
      ReadCommentLine(text, position);
      continue;
    }
    SplitImportLine(text, position, mapping, row);
    // Must come before the next split, which reuses the row. WriteEntry is virtual and decides for
    // itself whether the row gives an entry.
    WriteEntry(document, 1, row);
  }
  WriteDocumentEnd(document);
  return document;
}

void ConversionWriter::WriteLanguage(std::u16string& out, unsigned indent, bool isSource, const ImportRow& row) {
  AttributeTagLine(out, indent, kXmlLanguage, kXmlNameAttribute, isSource ? sourceLanguage_ : translationLanguage_);
  WriteLanguageContent(out, indent + 1, isSource, row);
  EndTagLine(out, indent, kXmlLanguage);
}

// The count must match exactly: a row with fewer or more fields gives no entry. The derived
// writers replace this with looser tests.
bool ConversionWriter::AcceptsRow(const ImportRow& row) { return row.size() == kMappedFieldCount; }

void ConversionWriter::WriteEntry(std::u16string& out, unsigned indent, const ImportRow& row) {
  // Tested before the first tag is written, so a refused row leaves no trace in the document.
  if (!AcceptsRow(row)) return;
  StartTagLine(out, indent, kXmlEntry);
  WriteLanguage(out, indent + 1, true, row);
  WriteLanguage(out, indent + 1, false, row);
  // This call and the two after it are hooks that write nothing in this class, so a generic entry
  // consists of its two languages. A derived writer fills them in without touching the order of
  // the parts.
  WriteLearningData(out, indent + 1, row);
  WriteSemantics(out, indent + 1, row);
  WriteEntryAttributes(out, indent + 1, row);
  EndTagLine(out, indent, kXmlEntry);
}

void ConversionWriter::WriteLearningData(std::u16string&, unsigned, const ImportRow&) {}
void ConversionWriter::WriteSemantics(std::u16string&, unsigned, const ImportRow&) {}
void ConversionWriter::WriteEntryAttributes(std::u16string&, unsigned, const ImportRow&) {}

void ConversionWriter::WriteLanguageContent(std::u16string& out, unsigned indent, bool isSource, const ImportRow& row) {
  const std::u16string& pos = Field(row, kPOSField);
  TextLine(out, indent, kXmlPOS, pos);
  StartTagLine(out, indent, kXmlInflections);
  // The field's text serves unchanged as the key here; the old-format writer first translates its
  // keyword.
  const PartOfSpeechLists& lists = ListsOf(pos);
  if (isSource) {
    const std::vector<ElementName>& names = lists.sourceInflections;
    if (!names.empty()) {
      TextLine(out, indent + 1, names[0], Field(row, 0));
      // Pairs fields 3 to 7 with names 1 to 5. An empty field is skipped without shifting the
      // rest: with field 3 empty, field 4 still goes under name 2. Fields beyond the schema's
      // names are dropped.
      for (size_t k = 1; k <= 5; ++k)
        if (!Field(row, 2 + k).empty() && names.size() > k) TextLine(out, indent + 1, names[k], Field(row, 2 + k));
    }
  } else if (!lists.translationInflections.empty()) {
    TextLine(out, indent + 1, lists.translationInflections[0], Field(row, 1));
  }
  EndTagLine(out, indent, kXmlInflections);
}

void ConversionWriter::WriteSemanticAtoms(std::u16string& out, std::span<const std::u16string_view> atoms,
                                          unsigned indent) {
  // The number is the atom's position, so an empty atom is written too and the ones after it keep
  // their numbers.
  for (size_t i = 0; i < atoms.size(); ++i) TextLine(out, indent, u"I-" + DecimalText(i), atoms[i]);
}

// ---- OldFormatConversionWriter ----

OldFormatConversionWriter::OldFormatConversionWriter(SchemaLists& owner)
    : ConversionWriter(owner, u"English", u"Japanese") {}

// Rows of any length will do, since Field gives empty text for what is missing and the optional
// parts are then left out.
bool OldFormatConversionWriter::AcceptsRow(const ImportRow&) { return true; }

bool OldFormatConversionWriter::IsLearningWeight(std::u16string_view field) {
  // Read in the C locale whatever the user's locale is, and only as a whole: "0.5abc" is no number.
  std::string narrow;
  narrow.reserve(field.size());
  for (char16_t c : field) {
    // Must precede the narrowing, which keeps the low byte alone: U+0130 would turn into the digit
    // "0".
    if (c > 0x7F) return false;
    narrow += static_cast<char>(c);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  // Reading stops at the first character that does not fit, hence the check of the end. Empty
  // text, a leading blank and a leading "+" are refused, as from_chars accepts none of them.
  if (error != std::errc() || end != narrow.data() + narrow.size()) return false;
  // "-0.25" passes; "0.0", "1" and "-1" do not. "nan" is read as a number but fails both range
  // comparisons.
  return value != 0 && value > -1.0 && value < 1.0;
}

std::vector<std::u16string_view> OldFormatConversionWriter::SplitAtoms(std::u16string_view field) {
  std::vector<std::u16string_view> atoms;
  size_t start = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != u' ') continue;
    atoms.push_back(field.substr(start, i - start));
    start = i + 1;
  }
  // A blank at the end adds no empty atom, while one at the start does: " a b " gives "", "a" and
  // "b".
  if (start < field.size()) atoms.push_back(field.substr(start));
  return atoms;
}

void OldFormatConversionWriter::WriteLanguageContent(std::u16string& out, unsigned indent, bool isSource,
                                                     const ImportRow& row) {
  std::u16string_view subPos;
  // Gives the part of speech that is both written and used as the key for ListsOf, and sets subPos
  // on the way; the row's keyword itself does not reach the document.
  const std::u16string_view pos = POSFromOldFormatKeyword(Field(row, kPOSField), &subPos);
  TextLine(out, indent, kXmlPOS, pos);
  if (isSource) {
    // The sub part of speech belongs to the source side and the inflection pattern to the
    // translation side, so each is tested in its own branch.
    if (!subPos.empty() && subPos != u"Unknown") TextLine(out, indent, kXmlSubPOS, subPos);
  } else if (!Field(row, kPatternField).empty()) {
    TextLine(out, indent, kXmlInflectionPattern, Field(row, kPatternField));
  }
  StartTagLine(out, indent, kXmlInflections);
  const PartOfSpeechLists& lists = ListsOf(pos);
  if (isSource) {
    const std::vector<ElementName>& names = lists.sourceInflections;
    if (!names.empty()) {
      TextLine(out, indent + 1, names[0], Field(row, kBaseFormField));
      for (size_t i = kFirstInflectionField; i <= kLastInflectionField; ++i)
        if (!Field(row, i).empty() && names.size() > i - 2) TextLine(out, indent + 1, names[i - 2], Field(row, i));
    }
  } else if (!lists.translationInflections.empty()) {
    TextLine(out, indent + 1, lists.translationInflections[0], Field(row, kTranslationField));
  }
  EndTagLine(out, indent, kXmlInflections);
}

void OldFormatConversionWriter::WriteLearningData(std::u16string& out, unsigned indent, const ImportRow& row) {
  auto present = [&](size_t i) {
    // Presence is a matter of text: "0" counts as absent, "0.0" as present. A row whose sole
    // weight is "0.0" therefore gets a "LearningData" element without children, as
    // IsLearningWeight then refuses the value.
    const std::u16string& field = Field(row, kFirstWeightField + i);
    return !field.empty() && field != u"0";
  };
  bool any = false;
  for (size_t i = 0; i < kWeightFieldCount; ++i) any = any || present(i);
  if (!any) return;
  StartTagLine(out, indent, kXmlLearningData);
  // Weights share the source inflection names, here with no offset: field 10 goes under name 0,
  // the base form, and field 14 under name 4.
  const std::vector<ElementName>& names = ListsOf(POSFromOldFormatKeyword(Field(row, kPOSField))).sourceInflections;
  for (size_t i = 0; i < kWeightFieldCount; ++i) {
    if (!present(i) || names.size() <= i) continue;
    const std::u16string& weight = Field(row, kFirstWeightField + i);
    if (IsLearningWeight(weight)) TextLine(out, indent + 1, names[i], weight);
  }
  EndTagLine(out, indent, kXmlLearningData);
}

void OldFormatConversionWriter::WriteSemantics(std::u16string& out, unsigned indent, const ImportRow& row) {
  const std::vector<std::u16string>& slots = ListsOf(POSFromOldFormatKeyword(Field(row, kPOSField))).semanticSlots;
  // Without slots in the schema the whole element is left out; with slots, each one is written
  // even when its field is empty.
  if (slots.empty()) return;
  StartTagLine(out, indent, kXmlSemantics);
  for (size_t k = 0; k < slots.size(); ++k) {
    AttributeTagLine(out, indent + 1, kXmlSlot, kXmlNameAttribute, slots[k]);
    // The row has fields for three slots only; a fourth or later slot gets no atoms.
    if (kFirstSlotField + k <= kLastSlotField)
      WriteSemanticAtoms(out, SplitAtoms(Field(row, kFirstSlotField + k)), indent + 2);
    EndTagLine(out, indent + 1, kXmlSlot);
  }
  EndTagLine(out, indent, kXmlSemantics);
}

void OldFormatConversionWriter::WriteEntryAttributes(std::u16string& out, unsigned indent, const ImportRow& row) {
  const std::u16string& preferred = Field(row, kPreferredField);
  // The first character alone decides, and case counts. The element has no text: its presence is
  // the mark.
  if (!preferred.empty() && (preferred[0] == u'A' || preferred[0] == u'P')) TextLine(out, indent, kXmlPreferredPOS, {});
  if (!Field(row, kPostposition1Field).empty())
    TextLine(out, indent, kXmlPostposition1, Field(row, kPostposition1Field));
  if (!Field(row, kPostposition2Field).empty())
    TextLine(out, indent, kXmlPostposition2, Field(row, kPostposition2Field));
}

// ---- JEFormatConversionWriter ----

JEFormatConversionWriter::JEFormatConversionWriter(SchemaLists& owner)
    : ConversionWriter(owner, u"Japanese", u"English") {}

// The base form is the one field a row needs; a row of a single field is accepted and its other
// values come out empty or are omitted.
bool JEFormatConversionWriter::AcceptsRow(const ImportRow& row) { return !Field(row, 0).empty(); }

void JEFormatConversionWriter::WriteEntry(std::u16string& out, unsigned indent, const ImportRow& row) {
  if (!AcceptsRow(row)) return;
  // Has to be set before the calls below, since WriteLanguageContent, WriteSemantics and
  // WriteWordFeatures take the part of speech from this member and not from the row. Called on
  // their own, they would use that of the entry before.
  currentPOS_ = POSFromJapaneseName(Field(row, kPOSField));
  StartTagLine(out, indent, kXmlEntry);
  WriteLanguage(out, indent + 1, true, row);
  WriteLanguage(out, indent + 1, false, row);
  WriteSemantics(out, indent + 1, row);
  WriteWordFeatures(out, indent + 1, row);
  EndTagLine(out, indent, kXmlEntry);
}

void JEFormatConversionWriter::WriteLanguageContent(std::u16string& out, unsigned indent, bool isSource,
                                                    const ImportRow& row) {
  TextLine(out, indent, kXmlPOS, currentPOS_);
  StartTagLine(out, indent, kXmlInflections);
  // Both sides use the fixed base form name, so this writer does not consult the schema's lists.
  TextLine(out, indent + 1, kXmlBaseForm, Field(row, isSource ? kBaseFormField : kTranslationField));
  EndTagLine(out, indent, kXmlInflections);
}

void JEFormatConversionWriter::WriteSemantics(std::u16string& out, unsigned indent, const ImportRow& row) {
  StartTagLine(out, indent, kXmlSemantics);
  AttributeTagLine(out, indent + 1, kXmlSlot, kXmlNameAttribute, u"1");
  // Field 8 holds categories for nouns alone; for a verb the feature rules read it as the past
  // form. Other parts of speech get slot "1" without atoms.
  if (currentPOS_ == u"Noun") {
    const std::vector<std::u16string> names = SplitCategories(Field(row, kCategoriesField));
    // The views point into the strings of names, which must therefore stay alive and unchanged
    // until the atoms are written.
    const std::vector<std::u16string_view> atoms(names.begin(), names.end());
    WriteSemanticAtoms(out, atoms, indent + 2);
  }
  EndTagLine(out, indent + 1, kXmlSlot);
  EndTagLine(out, indent, kXmlSemantics);
}

std::vector<std::u16string> JEFormatConversionWriter::SplitCategories(const std::u16string& field) {
  std::vector<std::u16string> names;
  size_t start = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != u'/') continue;
    names.push_back(SemanticCategoryFromJapaneseName(field.substr(start, i - start)));
    start = i + 1;
  }
  // A slash at the end adds no category, but two in a row pass an empty label to the lookup and
  // keep a place in the numbering.
  if (start < field.size()) names.push_back(SemanticCategoryFromJapaneseName(field.substr(start)));
  return names;
}

std::vector<std::u16string> JEFormatConversionWriter::SplitAtSlash(const std::u16string& text) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'/') continue;
    // The length i + 1 - start takes the slash along: "12/34" gives "12/" and "34".
    // CharactersFromCodes stops reading at that slash.
    pieces.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::u16string JEFormatConversionWriter::CharactersFromCodes(const std::vector<std::u16string>& pieces) {
  std::u16string characters;
  for (const std::u16string& piece : pieces) {
    // Reduced while reading, so that no run of digits can overflow.
    unsigned code = 0;
    for (char16_t c : piece) {
      if (c < u'0' || c > u'9') break;
      // The value before the reduction is at most 65535 * 10 + 9 = 655359. "65601" ends as 65601 %
      // 65536 = 65, the letter "A"; "65536" ends as 0 and adds nothing.
      code = (code * 10 + (c - u'0')) % 65536;
    }
    if (code != 0) characters += static_cast<char16_t>(code);
  }
  return characters;
}

void JEFormatConversionWriter::WriteWordFeatures(std::u16string& out, unsigned depth, const ImportRow& row) {
  static const std::u16string kNoField;
  StartTagLine(out, depth, kXmlWordFeatures);
  for (const FeatureRule& rule : FeatureRulesOf(currentPOS_)) {
    // The sign is tested before the cast, as -1 would become a huge index. Rules without a field
    // refer to the static empty string.
    const std::u16string& field = rule.field >= 0 ? Field(row, static_cast<size_t>(rule.field)) : kNoField;
    std::u16string value;
    switch (rule.kind) {
      case ValueKind::kConstant: value = rule.constant; break;
      case ValueKind::kAsIsOrConstant: value = field.empty() ? rule.constant : field; break;
      case ValueKind::kAsIs: value = field; break;
      case ValueKind::kTableCode: value = FeatureCodeFromName(rule.table, field); break;
      case ValueKind::kCharacterList: value = CharactersFromCodes(SplitAtSlash(field)); break;
    }
    const bool alwaysWritten = rule.kind == ValueKind::kConstant || rule.kind == ValueKind::kAsIsOrConstant;
    // The field decides, not the value: a character list of "0" yields no characters, yet its
    // element is written with empty text.
    if (alwaysWritten || !field.empty()) TextLine(out, depth + 1, WordFeatureTag(rule.feature), value);
  }
  EndTagLine(out, depth, kXmlWordFeatures);
}
