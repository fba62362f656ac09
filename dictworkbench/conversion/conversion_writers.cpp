// The three conversion writers and the engine-kind tests.
#include "dictworkbench/conversion/conversion_writers.h"

#include <charconv>
#include <span>
#include <string>

#include "dictworkbench/conversion/conversion_vocabulary.h"

namespace {

// Old-format row fields.
constexpr size_t kBaseFormField = 0;
constexpr size_t kTranslationField = 1;
constexpr size_t kPOSField = 2;
constexpr size_t kFirstInflectionField = 3;
constexpr size_t kLastInflectionField = 6;
constexpr size_t kPostposition1Field = 7;
constexpr size_t kPreferredField = 8;
constexpr size_t kPatternField = 9;
constexpr size_t kFirstWeightField = 10;
constexpr size_t kWeightFieldCount = 5;
constexpr size_t kPostposition2Field = 15;
constexpr size_t kFirstSlotField = 16;
constexpr size_t kLastSlotField = 18;
// Japanese-to-English row fields read by the writer itself.
constexpr size_t kCategoriesField = 8;

// How a word feature's value comes from its field.
enum class ValueKind { kAsIs, kTableCode, kCharacterList, kConstant, kAsIsOrConstant };

// One word feature of a part of speech. A row with a field writes its tag only when the field is
// not empty; kConstant and kAsIsOrConstant rows always write.
struct FeatureRule {
  WordFeature feature;
  int field;
  ValueKind kind;
  FeatureTable table = FeatureTable::kArticle;
  const char16_t* constant = u"";
};

using K = ValueKind;
using F = WordFeature;
using T = FeatureTable;

constexpr FeatureRule kNounRules[] = {
    {F::kNounPlural, 7, K::kAsIs},
    {F::kNounHeadPosition, 9, K::kCharacterList},
    {F::kNounArticle, 4, K::kTableCode, T::kArticle},
    {F::kNounNumberType, 5, K::kTableCode, T::kNumberType},
    {F::kNounInflection, 6, K::kTableCode, T::kNounInflection},
    {F::kNounHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
    {F::kNounSubcategory, -1, K::kConstant, T::kArticle, u"0"},
};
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
constexpr FeatureRule kDeterminerRules[] = {
    {F::kDeterminerComparative, 5, K::kAsIs},
    {F::kDeterminerSuperlative, 6, K::kAsIs},
    {F::kDeterminerSemanticCategory, 7, K::kTableCode, T::kAdjectiveCategory},
    {F::kDeterminerInflection, 4, K::kTableCode, T::kComparison},
    {F::kDeterminerHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
};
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
constexpr FeatureRule kSuffixRules[] = {
    {F::kSuffixPlural, 7, K::kAsIs},
    {F::kSuffixArticle, 4, K::kTableCode, T::kArticle},
    {F::kSuffixNumberType, 5, K::kTableCode, T::kNumberType},
    {F::kSuffixInflection, 6, K::kTableCode, T::kNounInflection},
    {F::kSuffixHeadPronunciation, 3, K::kTableCode, T::kHeadPronunciation},
};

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

}  // namespace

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

std::u16string ConversionWriter::Line(unsigned indent, const std::u16string& content) {
  std::u16string line;
  line.reserve(indent + content.size() + 2);
  line += Indent(indent);
  line += content;
  line += kXmlLineEnd;
  return line;
}

std::u16string ConversionWriter::TextLine(unsigned indent, const std::u16string& name, const std::u16string& text) {
  return Line(indent, TextElement(name, text));
}

std::u16string ConversionWriter::EndTag(const std::u16string& name) { return StartTag(kXmlEndTagSlash + name); }

const std::u16string& ConversionWriter::Field(const ImportRow& row, size_t index) {
  static const std::u16string empty;
  return index < row.size() ? row[index] : empty;
}

std::u16string ConversionWriter::ConvertRows(std::vector<ImportRow> rows) {
  std::u16string text;
  text.reserve(1000 * rows.size());
  text += kXmlDeclaration;
  text += kXmlLineEnd;
  text += Line(0, StartTagWithAttribute(kXmlRootName, kXmlVersionAttribute, kXmlVersionValue));
  for (const ImportRow& row : rows) text += WriteEntry(1, row);
  text += Line(0, EndTag(kXmlRootName));
  return text;
}

std::u16string ConversionWriter::WriteLanguage(unsigned indent, bool isSource, const ImportRow& row) {
  std::u16string text;
  text.reserve(500);
  text += Line(indent, StartTagWithAttribute(kXmlLanguage, kXmlNameAttribute,
                                             isSource ? sourceLanguage_ : translationLanguage_));
  text += WriteLanguageContent(indent + 1, isSource, row);
  text += Line(indent, EndTag(kXmlLanguage));
  return text;
}

bool ConversionWriter::AcceptsRow(const ImportRow& row) { return row.size() == kMappedFieldCount; }

std::u16string ConversionWriter::WriteEntry(unsigned indent, const ImportRow& row) {
  if (!AcceptsRow(row)) return {};
  std::u16string text;
  text.reserve(1000);
  text += Line(indent, StartTag(kXmlEntry));
  text += WriteLanguage(indent + 1, true, row);
  text += WriteLanguage(indent + 1, false, row);
  text += WriteLearningData(indent + 1, row);
  text += WriteSemantics(indent + 1, row);
  text += WriteEntryAttributes(indent + 1, row);
  text += Line(indent, EndTag(kXmlEntry));
  return text;
}

std::u16string ConversionWriter::WriteLearningData(unsigned, const ImportRow&) { return {}; }
std::u16string ConversionWriter::WriteSemantics(unsigned, const ImportRow&) { return {}; }
std::u16string ConversionWriter::WriteEntryAttributes(unsigned, const ImportRow&) { return {}; }

std::u16string ConversionWriter::WriteLanguageContent(unsigned indent, bool isSource, const ImportRow& row) {
  std::u16string text;
  text.reserve(500);
  const std::u16string& pos = Field(row, kPOSField);
  text += TextLine(indent, kXmlPOS, pos);
  text += Line(indent, StartTag(kXmlInflections));
  if (isSource) {
    const std::vector<std::u16string> names = owner_.GetSourceInflectionNames(pos);
    if (!names.empty()) {
      text += TextLine(indent + 1, names[0], Field(row, 0));
      for (size_t k = 1; k <= 5; ++k)
        if (!Field(row, 2 + k).empty() && names.size() > k) text += TextLine(indent + 1, names[k], Field(row, 2 + k));
    }
  } else {
    const std::vector<std::u16string> names = owner_.GetTranslationInflectionNames(pos);
    if (!names.empty()) text += TextLine(indent + 1, names[0], Field(row, 1));
  }
  text += Line(indent, EndTag(kXmlInflections));
  return text;
}

std::u16string ConversionWriter::WriteSemanticAtoms(const std::vector<std::u16string>& atoms, unsigned indent) {
  std::u16string text;
  for (size_t i = 0; i < atoms.size(); ++i) text += TextLine(indent, u"I-" + DecimalText(i), atoms[i]);
  return text;
}

// ---- OldFormatConversionWriter ----

OldFormatConversionWriter::OldFormatConversionWriter(SchemaLists& owner)
    : ConversionWriter(owner, u"English", u"Japanese") {}

bool OldFormatConversionWriter::AcceptsRow(const ImportRow&) { return true; }

std::u16string OldFormatConversionWriter::LearningWeightText(const std::u16string& field) {
  // Read in the C locale whatever the user's locale is, and only as a whole: "0.5abc" is no number.
  std::string narrow;
  for (char16_t c : field) {
    if (c > 0x7F) return {};
    narrow += static_cast<char>(c);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  if (error != std::errc() || end != narrow.data() + narrow.size()) return {};
  if (value == 0 || !(value > -1.0 && value < 1.0)) return {};
  return field;
}

std::vector<std::u16string> OldFormatConversionWriter::SplitAtoms(const std::u16string& field) {
  std::vector<std::u16string> atoms;
  size_t start = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != u' ') continue;
    atoms.push_back(field.substr(start, i - start));
    start = i + 1;
  }
  if (start < field.size()) atoms.push_back(field.substr(start));
  return atoms;
}

std::u16string OldFormatConversionWriter::WriteLanguageContent(unsigned indent, bool isSource, const ImportRow& row) {
  std::u16string text;
  text.reserve(500);
  std::u16string subPos;
  const std::u16string pos = POSFromOldFormatKeyword(Field(row, kPOSField), &subPos);
  text += TextLine(indent, kXmlPOS, pos);
  if (isSource) {
    if (!subPos.empty() && subPos != u"Unknown") text += TextLine(indent, kXmlSubPOS, subPos);
  } else if (!Field(row, kPatternField).empty()) {
    text += TextLine(indent, kXmlInflectionPattern, Field(row, kPatternField));
  }
  text += Line(indent, StartTag(kXmlInflections));
  if (isSource) {
    const std::vector<std::u16string> names = owner_.GetSourceInflectionNames(pos);
    if (!names.empty()) {
      text += TextLine(indent + 1, names[0], Field(row, kBaseFormField));
      for (size_t i = kFirstInflectionField; i <= kLastInflectionField; ++i)
        if (!Field(row, i).empty() && names.size() > i - 2) text += TextLine(indent + 1, names[i - 2], Field(row, i));
    }
  } else {
    const std::vector<std::u16string> names = owner_.GetTranslationInflectionNames(pos);
    if (!names.empty()) text += TextLine(indent + 1, names[0], Field(row, kTranslationField));
  }
  text += Line(indent, EndTag(kXmlInflections));
  return text;
}

std::u16string OldFormatConversionWriter::WriteLearningData(unsigned indent, const ImportRow& row) {
  auto present = [&](size_t i) {
    const std::u16string& field = Field(row, kFirstWeightField + i);
    return !field.empty() && field != u"0";
  };
  bool any = false;
  for (size_t i = 0; i < kWeightFieldCount; ++i) any = any || present(i);
  if (!any) return {};
  std::u16string text;
  text.reserve(100);
  text += Line(indent, StartTag(kXmlLearningData));
  const std::vector<std::u16string> names =
      owner_.GetSourceInflectionNames(POSFromOldFormatKeyword(Field(row, kPOSField)));
  for (size_t i = 0; i < kWeightFieldCount; ++i) {
    if (!present(i) || names.size() <= i) continue;
    const std::u16string weight = LearningWeightText(Field(row, kFirstWeightField + i));
    if (!weight.empty()) text += TextLine(indent + 1, names[i], weight);
  }
  text += Line(indent, EndTag(kXmlLearningData));
  return text;
}

std::u16string OldFormatConversionWriter::WriteSemantics(unsigned indent, const ImportRow& row) {
  const std::vector<std::u16string> slots = owner_.GetSemanticSlotNames(POSFromOldFormatKeyword(Field(row, kPOSField)));
  if (slots.empty()) return {};
  std::u16string text;
  text.reserve(100);
  text += Line(indent, StartTag(kXmlSemantics));
  for (size_t k = 0; k < slots.size(); ++k) {
    text += Line(indent + 1, StartTagWithAttribute(kXmlSlot, kXmlNameAttribute, slots[k]));
    // The row has fields for three slots only; a fourth or later slot gets no atoms.
    if (kFirstSlotField + k <= kLastSlotField)
      text += WriteSemanticAtoms(SplitAtoms(Field(row, kFirstSlotField + k)), indent + 2);
    text += Line(indent + 1, EndTag(kXmlSlot));
  }
  text += Line(indent, EndTag(kXmlSemantics));
  return text;
}

std::u16string OldFormatConversionWriter::WriteEntryAttributes(unsigned indent, const ImportRow& row) {
  std::u16string text;
  text.reserve(100);
  const std::u16string& preferred = Field(row, kPreferredField);
  if (!preferred.empty() && (preferred[0] == u'A' || preferred[0] == u'P'))
    text += TextLine(indent, kXmlPreferredPOS, {});
  if (!Field(row, kPostposition1Field).empty())
    text += TextLine(indent, kXmlPostposition1, Field(row, kPostposition1Field));
  if (!Field(row, kPostposition2Field).empty())
    text += TextLine(indent, kXmlPostposition2, Field(row, kPostposition2Field));
  return text;
}

// ---- JEFormatConversionWriter ----

JEFormatConversionWriter::JEFormatConversionWriter(SchemaLists& owner)
    : ConversionWriter(owner, u"Japanese", u"English") {}

bool JEFormatConversionWriter::AcceptsRow(const ImportRow& row) { return !Field(row, 0).empty(); }

std::u16string JEFormatConversionWriter::WriteEntry(unsigned indent, const ImportRow& row) {
  if (!AcceptsRow(row)) return {};
  currentPOS_ = POSFromJapaneseName(Field(row, kPOSField));
  std::u16string text;
  text.reserve(1000);
  text += Line(indent, StartTag(kXmlEntry));
  text += WriteLanguage(indent + 1, true, row);
  text += WriteLanguage(indent + 1, false, row);
  text += WriteSemantics(indent + 1, row);
  text += WriteWordFeatures(indent + 1, row);
  text += Line(indent, EndTag(kXmlEntry));
  return text;
}

std::u16string JEFormatConversionWriter::WriteLanguageContent(unsigned indent, bool isSource, const ImportRow& row) {
  std::u16string text;
  text.reserve(500);
  text += TextLine(indent, kXmlPOS, currentPOS_);
  text += Line(indent, StartTag(kXmlInflections));
  text += TextLine(indent + 1, kXmlBaseForm, Field(row, isSource ? kBaseFormField : kTranslationField));
  text += Line(indent, EndTag(kXmlInflections));
  return text;
}

std::u16string JEFormatConversionWriter::WriteSemantics(unsigned indent, const ImportRow& row) {
  std::u16string text;
  text.reserve(100);
  text += Line(indent, StartTag(kXmlSemantics));
  text += Line(indent + 1, StartTagWithAttribute(kXmlSlot, kXmlNameAttribute, u"1"));
  if (currentPOS_ == u"Noun") text += WriteSemanticAtoms(SplitCategories(Field(row, kCategoriesField)), indent + 2);
  text += Line(indent + 1, EndTag(kXmlSlot));
  text += Line(indent, EndTag(kXmlSemantics));
  return text;
}

std::vector<std::u16string> JEFormatConversionWriter::SplitCategories(const std::u16string& field) {
  std::vector<std::u16string> names;
  size_t start = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != u'/') continue;
    names.push_back(SemanticCategoryFromJapaneseName(field.substr(start, i - start)));
    start = i + 1;
  }
  if (start < field.size()) names.push_back(SemanticCategoryFromJapaneseName(field.substr(start)));
  return names;
}

std::vector<std::u16string> JEFormatConversionWriter::SplitAtSlash(const std::u16string& text) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'/') continue;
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
      code = (code * 10 + (c - u'0')) % 65536;
    }
    if (code != 0) characters += static_cast<char16_t>(code);
  }
  return characters;
}

std::u16string JEFormatConversionWriter::WriteWordFeatures(unsigned depth, const ImportRow& row) {
  std::u16string text;
  text.reserve(100);
  text += Line(depth, StartTag(kXmlWordFeatures));
  for (const FeatureRule& rule : FeatureRulesOf(currentPOS_)) {
    const std::u16string field = rule.field >= 0 ? Field(row, static_cast<size_t>(rule.field)) : std::u16string();
    std::u16string value;
    switch (rule.kind) {
      case ValueKind::kConstant: value = rule.constant; break;
      case ValueKind::kAsIsOrConstant: value = field.empty() ? rule.constant : field; break;
      case ValueKind::kAsIs: value = field; break;
      case ValueKind::kTableCode: value = FeatureCodeFromName(rule.table, field); break;
      case ValueKind::kCharacterList: value = CharactersFromCodes(SplitAtSlash(field)); break;
    }
    const bool alwaysWritten = rule.kind == ValueKind::kConstant || rule.kind == ValueKind::kAsIsOrConstant;
    if (alwaysWritten || !field.empty())
      text += TextLine(depth + 1, std::u16string(WordFeatureTag(rule.feature)), value);
  }
  text += Line(depth, EndTag(kXmlWordFeatures));
  return text;
}
