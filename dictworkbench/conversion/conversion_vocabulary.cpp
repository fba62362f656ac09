// The conversion vocabularies as constant tables and the lookups over them.
#include "dictworkbench/conversion/conversion_vocabulary.h"

#include <charconv>
#include <iterator>
#include <span>

namespace {

// Translates between the words of the text conversions and the engine's names or codes by scanning
// small constant tables. The first matching row wins, so row order matters where several rows fit.
// KeywordRow serves the old-format keywords, LookUp reads the two label tables in either
// direction, and RowsOf selects a feature table by its enumerator. Texts that no row holds get a
// fixed fallback instead of an error. No state is kept, and views handed out point into static
// data.
constexpr std::u16string_view kWordFeatureTags[kWordFeatureCount] = {
    u"Noun-Plural-Tag",
    u"Noun-HeadPosition-Tag",
    u"Noun-Article-Tag",
    u"Noun-eNumberType-Tag",
    u"Noun-Inflection-Tag",
    u"Noun-HeadPronunciation-Tag",
    u"Noun-Subcategory-Tag",
    u"Verb-HeadPosition",
    u"Verb-E-adv",
    u"Verb-J-inf-type",
    u"Verb-j-sahen-case",
    u"Verb-e-form-pat",
    u"Verb-past-pp",
    u"Verb-ing-form",
    u"Verb-head-pronunciation",
    u"Verb-past",
    u"Verb-past-participle",
    u"Adjective-comparative-Tag",
    u"Adjective-superlative-Tag",
    u"Adjective-e-adv-lex-Tag",
    u"Adjective-adv-comparative-Tag",
    u"Adjective-adv-superlative-Tag",
    u"Adjective-e-sem-cat-Tag",
    u"Adjective-inflection-Tag",
    u"Adjective-head-pronunciation-Tag",
    u"Adjective-adv-e-deep-case-Tag",
    u"Adjective-adv-inflection-Tag",
    u"Adjective-adv-head-pronunciation-Tag",
    u"Determiner-comparative-Tag",
    u"Determiner-superlative-Tag",
    u"Determiner-e-sem-cat-Tag",
    u"Determiner-inflection-Tag",
    u"Determiner-head-pronunciation-Tag",
    u"Adverb-comparative-Tag",
    u"Adverb-superlative-Tag",
    u"Adverb-e-deep-case-Tag",
    u"Adverb-inflection-Tag",
    u"Adverb-head-pronunciation-Tag",
    u"Conjunction-head-pronunciation-Tag",
    u"Suffix-plural-Tag",
    u"Suffix-e-article-Tag",
    u"Suffix-e-number-type-Tag",
    u"Suffix-inflection-Tag",
    u"Suffix-head-pronunciation-Tag",
};

// One row of the old-format keyword table. A null `subPos` matches any sub-part of speech on
// writing; `setsSubPos` is what reading stores (null: nothing).
struct KeywordRow {
  const char16_t* pos;
  // Compared only when writing; reading goes by `accepted` alone.
  const char16_t* subPos;
  const char16_t* written;
  // Unused places are empty views, which the reading loop skips so that an empty keyword matches
  // no row.
  std::u16string_view accepted[4];
  // Can differ from `subPos`: the "ADJ" row is written for any remaining sub-part of speech, yet
  // reading it stores "Plain".
  const char16_t* setsSubPos;
};

// A row with a null `subPos` must come after the specific rows of its part of speech, or it would
// take their entries: "ADJ_PREP" stands before "ADJ", "PREPA" and "PREPV" before "PREP". Verbs
// have no such catch-all row. Several spellings fold into one on a round trip: "V" is read as a
// transitive verb and written back as "VT".
const KeywordRow kKeywordRows[] = {
    {u"Noun", nullptr, u"NOUN", {u"NOUN", u"N"}, nullptr},
    {u"Adjective", u"Preposition", u"ADJ_PREP", {u"ADJ_PREP"}, u"Preposition"},
    {u"Adjective", nullptr, u"ADJ", {u"ADJECTIVE", u"ADJ"}, u"Plain"},
    {u"Verb", u"Transitive", u"VT", {u"VERB", u"V", u"VT", u"VTRANS"}, u"Transitive"},
    {u"Verb", u"Intransitive", u"VI", {u"VI", u"VINTRANS"}, u"Intransitive"},
    {u"Verb", u"Transitive/Preposition", u"VT_PREP", {u"VT_PREP"}, u"Transitive/Preposition"},
    {u"Verb", u"Transitive/Particle", u"VT_PART", {u"VT_PART"}, u"Transitive/Particle"},
    {u"Verb",
     u"Transitive/Particle/Preposition",
     u"VT_PART_PREP",
     {u"VT_PART_PREP"},
     u"Transitive/Particle/Preposition"},
    {u"Verb", u"Intransitive/Preposition", u"VI_PREP", {u"VI_PREP"}, u"Intransitive/Preposition"},
    {u"Verb", u"Intransitive/Particle", u"VI_PART", {u"VI_PART"}, u"Intransitive/Particle"},
    {u"Verb",
     u"Intransitive/Particle/Preposition",
     u"VI_PART_PREP",
     {u"VI_PART_PREP"},
     u"Intransitive/Particle/Preposition"},
    {u"Verb", u"TransitiveReporting", u"VTR", {u"VTR"}, u"TransitiveReporting"},
    {u"Adverb", nullptr, u"ADV", {u"ADVERB", u"ADV"}, nullptr},
    {u"Conjunction", nullptr, u"CONJ", {u"CONJUNCTION", u"CONJ"}, nullptr},
    {u"Prepositional Phrase", nullptr, u"PP", {u"PREPOSITIONALPHRASE", u"PP", u"PREPOSITIONAL PHRASE"}, nullptr},
    {u"Preposition", u"Adjectivish", u"PREPA", {u"PREPA", u"PREPADJ"}, u"Adjectivish"},
    {u"Preposition", u"Adverbish", u"PREPV", {u"PREPV", u"PREPADV"}, u"Adverbish"},
    {u"Preposition", nullptr, u"PREP", {u"PREPOSITION", u"PREP"}, nullptr},
    {u"Determiner", nullptr, u"DET", {u"DETERMINER", u"DET"}, nullptr},
    {u"Prefix", nullptr, u"PREFIX", {u"PREFIX", u"PRE"}, nullptr},
    {u"Counting Suffix", nullptr, u"COUNTING SUFFIX", {u"COUNTING SUFFIX"}, nullptr},
    {u"Interjection", nullptr, u"INT", {u"INTERJECTION", u"INT"}, nullptr},
    {u"Article", nullptr, u"ART", {u"ARTICLE", u"ART"}, nullptr},
    {u"Suffix", nullptr, u"SUF", {u"SUFFIX", u"SUF"}, nullptr},
};

// A Japanese label and the English name it stands for.
struct LabelRow {
  std::u16string_view label;
  std::u16string_view name;
};

constexpr LabelRow kJapanesePOSNames[] = {
    {u"名詞", u"Noun"},     {u"動詞", u"Verb"},          {u"形容詞", u"Adjective"},
    {u"副詞", u"Adverb"},   {u"接続詞", u"Conjunction"}, {u"形容動詞", u"Adjectival Verb"},
    {u"接頭辞", u"Prefix"}, {u"接尾辞", u"Suffix"},      {u"連体詞", u"Determiner"},
};

// Names are compared exactly, including case and punctuation, so "flora and fauna" must keep its
// small letters to be found.
constexpr LabelRow kSemanticCategoryNames[] = {
    {u"人・組織", u"People, organization"},
    {u"動植物", u"flora and fauna"},
    {u"部品", u"Parts"},
    {u"道具", u"Tools"},
    {u"乗り物", u"Vehicle"},
    {u"書類", u"Documents"},
    {u"材料", u"Materials"},
    {u"金銭", u"Financial"},
    {u"発生物", u"Occurrence"},
    {u"現象", u"Phenomenon"},
    {u"行為", u"Action"},
    {u"単位", u"Unit"},
    {u"性質", u"Attribute"},
    {u"知的産物", u"Idea, concept"},
    {u"時間", u"Time"},
    {u"地名", u"Place name"},
    {u"場所", u"Location"},
    {u"イベント", u"Event"},
    {u"食物", u"Food"},
};

// A code and its label; an export-only row gives its label for the code but is not read back.
struct FeatureRow {
  int16_t code;
  std::u16string_view label;
  // Set for a label that may be written but must not be turned into a code on reading.
  bool exportOnly = false;
};
constexpr FeatureRow kArticleRows[] = {{0, u"制限なし"}, {1, u"the"}, {2, u"a"}, {3, u"つけない"}};
constexpr FeatureRow kNumberTypeRows[] = {{0, u"可算"}, {1, u"不可算"}, {2, u"常に複数形"}};
constexpr FeatureRow kHeadPronunciationRows[] = {{0, u"子音"}, {1, u"母音"}};
constexpr FeatureRow kNounInflectionRows[] = {{0, u"規則"}, {1, u"不規則"}};
// The same label can have another code in another table: 不規則 is 3 here, 1 for noun inflection and
// 2 for verb forms, so a label means nothing without its table.
constexpr FeatureRow kComparisonRows[] = {
    {0, u"規則"}, {1, u"子音重ね"}, {2, u"more,most"}, {3, u"不規則"}, {4, u"比較性なし"}};
constexpr FeatureRow kVerbFormRows[] = {{0, u"規則"}, {1, u"子音重ね"}, {2, u"不規則"}};
constexpr FeatureRow kSahenCaseRows[] = {{0, u"自動詞"}, {1, u"他動詞"}, {2, u"自他動詞"}};
constexpr FeatureRow kEFormPatternRows[] = {{0, u"する"}, {1, u"しない"}};
// Codes are searched by value, not used as indexes; here they start at 1 and jump from 14 to 20.
// Code 20 yields its label, but that label yields no code.
constexpr FeatureRow kJInflectionTypeRows[] = {
    {1, u"カ行五段"}, {2, u"ガ行五段"}, {3, u"サ行五段"}, {4, u"タ行五段"}, {5, u"ナ行五段"},
    {6, u"バ行五段"}, {7, u"マ行五段"}, {8, u"ラ行五段"}, {9, u"ワ行五段"}, {10, u"一段"},
    {11, u"ザ変"},    {12, u"カ変"},    {13, u"サ変"},    {14, u"行く"},    {20, u"サ変名詞", true}};
constexpr FeatureRow kAdjectiveCategoryRows[] = {{0, u"量"},         {1, u"大小長短"}, {2, u"形状"}, {3, u"年齢"},
                                                 {4, u"温度"},       {5, u"色"},       {6, u"材質"}, {7, u"動詞分詞形"},
                                                 {8, u"固有形容詞"}, {9, u"その他"}};
constexpr FeatureRow kAdverbDeepCaseRows[] = {{0, u"頻度"},     {1, u"その他"}, {2, u"手段"},      {3, u"様態"},
                                              {4, u"場所終点"}, {5, u"方向"},   {6, u"場所"},      {7, u"期間"},
                                              {8, u"程度"},     {9, u"時"},     {10, u"時の終点"}, {11, u"観点"}};

std::span<const FeatureRow> RowsOf(FeatureTable table) {
  // With no default case, a compiler can warn about an enumerator that has no table. A value
  // outside the enumerators falls through to an empty span, for which both feature look-ups return
  // empty text.
  switch (table) {
    case FeatureTable::kArticle: return kArticleRows;
    case FeatureTable::kNumberType: return kNumberTypeRows;
    case FeatureTable::kHeadPronunciation: return kHeadPronunciationRows;
    case FeatureTable::kNounInflection: return kNounInflectionRows;
    case FeatureTable::kComparison: return kComparisonRows;
    case FeatureTable::kVerbForm: return kVerbFormRows;
    case FeatureTable::kSahenCase: return kSahenCaseRows;
    case FeatureTable::kEFormPattern: return kEFormPatternRows;
    case FeatureTable::kJInflectionType: return kJInflectionTypeRows;
    case FeatureTable::kAdjectiveCategory: return kAdjectiveCategoryRows;
    case FeatureTable::kAdverbDeepCase: return kAdverbDeepCaseRows;
  }
  return {};
}

// One scan for both directions: `byLabel` says which column is compared, and the other is
// returned. The result may be `otherwise` itself, so that text must live as long as the view is
// used; the callers pass literals and copy the result at once.
std::u16string_view LookUp(std::span<const LabelRow> rows, std::u16string_view key, bool byLabel,
                           std::u16string_view otherwise) {
  for (const LabelRow& row : rows)
    if ((byLabel ? row.label : row.name) == key) return byLabel ? row.name : row.label;
  return otherwise;
}

// True when the text with its ASCII letters upper-cased equals `upper`. The keywords are ASCII:
// upper-casing only ASCII letters gives the same matches in every locale.
bool EqualsUpperCased(std::u16string_view text, std::u16string_view upper) {
  // Equal lengths are also what keeps `upper[i]` within bounds below.
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the given text is folded, so `upper` has to be in capitals already: "vt_prep" matches
    // "VT_PREP", but a table word in small letters could not be matched by any text containing
    // letters there.
    const char16_t c = text[i] >= u'a' && text[i] <= u'z' ? static_cast<char16_t>(text[i] - u'a' + u'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

// The enumerator's value is the index, so the enumeration and the table must keep the same order:
// kNounArticle is 2 and gives "Noun-Article-Tag". A tag left out at the end would compile and give
// an empty name; the index is not checked.
std::u16string_view WordFeatureTag(WordFeature feature) { return kWordFeatureTags[static_cast<int>(feature)]; }

// Adjective with "Preposition" stops at "ADJ_PREP"; adjective with "Plain" passes that row and
// gets "ADJ". A verb needs a sub-part of speech listed in the table, otherwise the result is
// empty. Comparison is case-sensitive, unlike reading.
std::u16string OldFormatKeywordForPOS(const std::u16string& pos, const std::u16string& subPos) {
  for (const KeywordRow& row : kKeywordRows)
    if (pos == row.pos && (!row.subPos || subPos == row.subPos)) return row.written;
  return {};
}

std::u16string_view POSFromOldFormatKeyword(std::u16string_view keyword, std::u16string_view* subPos) {
  for (const KeywordRow& row : kKeywordRows)
    for (std::u16string_view accepted : row.accepted)
      if (!accepted.empty() && EqualsUpperCased(keyword, accepted)) {
        // Rows such as "NOUN" store nothing, and neither does an unknown keyword, so a caller that
        // reuses one variable for several keywords must reset it before each call.
        if (subPos && row.setsSubPos) *subPos = row.setsSubPos;
        return row.pos;
      }
  return u"Noun";
}

std::u16string POSFromJapaneseName(const std::u16string& label) {
  // The two fallbacks map onto each other: neither is in the table, so "不明" is read as "Unknown"
  // and "Unknown" is written as "不明".
  return std::u16string(LookUp(kJapanesePOSNames, label, true, u"Unknown"));
}

std::u16string JapaneseNameForPOS(const std::u16string& pos) {
  return std::u16string(LookUp(kJapanesePOSNames, pos, false, u"不明"));
}

std::u16string SemanticCategoryFromJapaneseName(const std::u16string& label) {
  return std::u16string(LookUp(kSemanticCategoryNames, label, true, u""));
}

std::u16string JapaneseNameForSemanticCategory(const std::u16string& name) {
  return std::u16string(LookUp(kSemanticCategoryNames, name, false, u""));
}

std::u16string JapaneseSemanticCategoryList(const std::u16string& flags, const std::vector<std::u16string>& names) {
  std::u16string list;
  // Flags "101" with the names "Parts", "Tools", "Time" give "部品/時間". A flag beyond the last name,
  // or a name beyond the last flag, is ignored.
  for (size_t i = 0; i < flags.size() && i < names.size(); ++i) {
    if (flags[i] != u'1') continue;
    if (!list.empty()) list += u'/';
    list += JapaneseNameForSemanticCategory(names[i]);
  }
  return list;
}

std::u16string FeatureCodeFromName(FeatureTable table, const std::u16string& label) {
  for (const FeatureRow& row : RowsOf(table))
    if (!row.exportOnly && row.label == label) return DecimalText(static_cast<unsigned long>(row.code));
  return {};
}

std::u16string FeatureNameFromCode(FeatureTable table, int16_t code) {
  for (const FeatureRow& row : RowsOf(table))
    if (row.code == code) return std::u16string(row.label);
  return {};
}

// "AB" gives "65/66". The units are UTF-16, so a character outside the basic plane contributes two
// numbers, one for each surrogate.
std::u16string CharacterCodeList(std::u16string_view text) {
  std::u16string list;
  for (char16_t c : text) {
    // A view can contain a NUL before its end; what follows it is left out.
    if (c == 0) break;
    if (!list.empty()) list += u'/';
    list += DecimalText(c);
  }
  return list;
}

std::u16string PositiveNumberText(int16_t number) {
  // The test comes before the cast because a negative number would turn into a huge unsigned one.
  return number > 0 ? DecimalText(static_cast<unsigned long>(number)) : std::u16string();
}

std::u16string DecimalText(unsigned long number) {
  // The largest 64-bit value has 20 digits, so the conversion always fits and its error code need
  // not be looked at.
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  // to_chars writes no terminating NUL, so the end pointer marks the length; each ASCII digit
  // widens to the same UTF-16 unit.
  return std::u16string(digits, end);
}
