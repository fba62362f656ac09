// The fixed vocabularies of the user-dictionary text conversions: header lines, XML names,
// word-feature tags, and the lookups between old-format keywords, English part-of-speech names,
// Japanese labels and feature codes. Constants and stateless functions only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// First lines that mark a text as written in one of the workbench's own formats.
inline constexpr char16_t kHeaderFormatA1[] = u";;ZREJ User Dictionary Text File Format version A.1";
inline constexpr char16_t kHeaderFormat25[] = u";;ZREJ2.5";
inline constexpr char16_t kHeaderFormatA2[] = u";;ZREJ User Dictionary Text File Format version A.2";
inline constexpr char16_t kHeaderFormatJE[] = u";;ZRJE2.0";

// Element and attribute names of the exchange document the conversion writers emit.
inline constexpr char16_t kXmlRootName[] = u"DictEntryExportData";
inline constexpr char16_t kXmlVersionAttribute[] = u"version";
inline constexpr char16_t kXmlVersionValue[] = u"1.0";
inline constexpr char16_t kXmlEntry[] = u"Entry";
inline constexpr char16_t kXmlLanguage[] = u"Language";
inline constexpr char16_t kXmlNameAttribute[] = u"Name";
inline constexpr char16_t kXmlPOS[] = u"POS";
inline constexpr char16_t kXmlSubPOS[] = u"SubPOS";
inline constexpr char16_t kXmlInflectionPattern[] = u"InflectionPattern";
inline constexpr char16_t kXmlGender[] = u"Gender";
inline constexpr char16_t kXmlDialect[] = u"Dialect";
inline constexpr char16_t kXmlInflections[] = u"Inflections";
inline constexpr char16_t kXmlBaseForm[] = u"Base-Form";
inline constexpr char16_t kXmlLearningData[] = u"LearningData";
inline constexpr char16_t kXmlSemantics[] = u"Semantics";
inline constexpr char16_t kXmlSlot[] = u"Slot";
inline constexpr char16_t kXmlPreferredPOS[] = u"PreferredPOS";
inline constexpr char16_t kXmlPostposition1[] = u"Postposition1";
inline constexpr char16_t kXmlPostposition2[] = u"Postposition2";
inline constexpr char16_t kXmlWordFeatures[] = u"WordFeatures";

// The Japanese-to-English engine's part of speech that the English-to-Japanese one lacks.
inline constexpr char16_t kAdjectivalVerb[] = u"Adjectival Verb";

// The tables that turn a feature's Japanese label into its code and back.
enum class FeatureTable {
  kArticle,
  kNumberType,
  kHeadPronunciation,
  kNounInflection,
  kComparison,
  kVerbForm,
  kSahenCase,
  kEFormPattern,
  kJInflectionType,
  kAdjectiveCategory,
  kAdverbDeepCase,
};

// The 44 children of "WordFeatures", grouped by part of speech in the order they are written.
enum class WordFeature {
  kNounPlural,
  kNounHeadPosition,
  kNounArticle,
  kNounNumberType,
  kNounInflection,
  kNounHeadPronunciation,
  kNounSubcategory,
  kVerbHeadPosition,
  kVerbEAdv,
  kVerbJInflectionType,
  kVerbSahenCase,
  kVerbEFormPattern,
  kVerbPastFormation,
  kVerbIngForm,
  kVerbHeadPronunciation,
  kVerbPast,
  kVerbPastParticiple,
  kAdjectiveComparative,
  kAdjectiveSuperlative,
  kAdjectiveEAdvLex,
  kAdjectiveAdverbComparative,
  kAdjectiveAdverbSuperlative,
  kAdjectiveSemanticCategory,
  kAdjectiveInflection,
  kAdjectiveHeadPronunciation,
  kAdjectiveAdverbDeepCase,
  kAdjectiveAdverbInflection,
  kAdjectiveAdverbHeadPronunciation,
  kDeterminerComparative,
  kDeterminerSuperlative,
  kDeterminerSemanticCategory,
  kDeterminerInflection,
  kDeterminerHeadPronunciation,
  kAdverbComparative,
  kAdverbSuperlative,
  kAdverbDeepCase,
  kAdverbInflection,
  kAdverbHeadPronunciation,
  kConjunctionHeadPronunciation,
  kSuffixPlural,
  kSuffixArticle,
  kSuffixNumberType,
  kSuffixInflection,
  kSuffixHeadPronunciation,
};
inline constexpr int kWordFeatureCount = 44;

// The element name of a word feature.
std::u16string_view WordFeatureTag(WordFeature feature);

// The old-format keyword written for a part of speech and sub-part of speech; empty where the
// keyword table has none (a verb of no known sub-category, an unknown part of speech).
std::u16string OldFormatKeywordForPOS(const std::u16string& pos, const std::u16string& subPos);
// The part of speech an old-format keyword names, matched after upper-casing; "Noun" for any
// other keyword. When `subPos` is given and the keyword's row sets a sub-part of speech, it is
// stored there; otherwise `subPos` keeps its value. Both are views of the constant table.
std::u16string_view POSFromOldFormatKeyword(std::u16string_view keyword, std::u16string_view* subPos = nullptr);

// The Japanese part-of-speech labels: "Unknown" for an unknown label, "不明" for an unknown name.
std::u16string POSFromJapaneseName(const std::u16string& label);
std::u16string JapaneseNameForPOS(const std::u16string& pos);

// The Japanese semantic-category labels; empty text for what the table does not hold.
std::u16string SemanticCategoryFromJapaneseName(const std::u16string& label);
std::u16string JapaneseNameForSemanticCategory(const std::u16string& name);
// The "/"-joined Japanese labels of the names whose flag ("1") is set, position by position, as
// far as both the flags and the names reach.
std::u16string JapaneseSemanticCategoryList(const std::u16string& flags, const std::vector<std::u16string>& names);

// The decimal code of a label of a feature table; empty text for a label it does not hold (the
// export-only label of the conjugation table among them).
std::u16string FeatureCodeFromName(FeatureTable table, const std::u16string& label);
// The label of a code; empty text for a code the table does not hold.
std::u16string FeatureNameFromCode(FeatureTable table, int16_t code);

// The decimal codes of the text's characters up to its end or a NUL, joined by "/".
std::u16string CharacterCodeList(std::u16string_view text);
// The decimal text of a number above 0; empty text for 0 and negative numbers.
std::u16string PositiveNumberText(int16_t number);

// Decimal digits of an unsigned number as UTF-16 text.
std::u16string DecimalText(unsigned long number);
