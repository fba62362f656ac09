// Tests of the conversion vocabulary: keyword reading and writing, the Japanese label tables, the
// feature code tables and the small number and code-list texts.
#include <gtest/gtest.h>

#include <set>

#include "dictworkbench/conversion/conversion_vocabulary.h"

namespace {

// The tests pass literal inputs to the vocabulary functions and compare the answers, several of
// them by looping over a table of cases. They share no state, so they can run in any order. Rows
// of this type serve both directions: the reading test takes the keyword as input and expects the
// other two fields, while the writing test takes those two and expects the keyword.
struct KeywordCase {
  std::u16string keyword, pos, subPos;  // subPos "-" when reading keeps the caller's value
};

// Case is ignored but nothing is trimmed or matched in part: "Vt" reads as a transitive verb,
// while " VT" and "VT " fall back to Noun, the answer for any unknown keyword here. The blank in
// "COUNTING SUFFIX" matters too, as the underscore spelling also ends as Noun.
TEST(ConversionVocabularyTest, KeywordsReadAfterUpperCasingAndWholeOnly) {
  const KeywordCase cases[] = {
      {u"vt_part", u"Verb", u"Transitive/Particle"},
      {u"Vt", u"Verb", u"Transitive"},
      {u"verb", u"Verb", u"Transitive"},
      {u"PrepAdj", u"Preposition", u"Adjectivish"},
      {u"PREPOSITION", u"Preposition", u"-"},
      {u"Preposition", u"Preposition", u"-"},
      {u"PREP", u"Preposition", u"-"},
      {u"adjective", u"Adjective", u"Plain"},
      {u"adj_prep", u"Adjective", u"Preposition"},
      {u"vtr", u"Verb", u"TransitiveReporting"},
      {u"Prepositional Phrase", u"Prepositional Phrase", u"-"},
      {u"COUNTING SUFFIX", u"Counting Suffix", u"-"},
      {u"COUNTING_SUFFIX", u"Noun", u"-"},
      {u" VT", u"Noun", u"-"},
      {u"VT ", u"Noun", u"-"},
      {u"", u"Noun", u"-"},
      {u"名詞", u"Noun", u"-"},
      {u"pre", u"Prefix", u"-"},
  };
  for (const KeywordCase& c : cases) {
    // The "-" marks an untouched argument: finding it after the call proves that the function
    // wrote no sub part of speech. It is set anew for each case so that no earlier result can leak
    // in.
    std::u16string_view subPos = u"-";
    EXPECT_EQ(POSFromOldFormatKeyword(c.keyword, &subPos), c.pos) << std::string(c.keyword.begin(), c.keyword.end());
    EXPECT_EQ(subPos, c.subPos) << std::string(c.keyword.begin(), c.keyword.end());
    // The second argument may be left out, which must not change the part of speech.
    EXPECT_EQ(POSFromOldFormatKeyword(c.keyword), c.pos);
  }
}

// Here case does matter: "noun" gives no keyword. The fallback depends on the part of speech: a
// verb with an unknown or empty sub part of speech writes nothing, an adjective with an empty one
// still writes ADJ, and a noun ignores the field.
TEST(ConversionVocabularyTest, KeywordsWrittenByPartOfSpeechAndSubPartOfSpeech) {
  const KeywordCase cases[] = {
      {u"VT", u"Verb", u"Transitive"},
      {u"VI_PART_PREP", u"Verb", u"Intransitive/Particle/Preposition"},
      {u"", u"Verb", u"Unknown"},
      {u"", u"Verb", u""},
      {u"ADJ", u"Adjective", u"Plain"},
      {u"ADJ", u"Adjective", u""},
      {u"ADJ_PREP", u"Adjective", u"Preposition"},
      {u"PREPA", u"Preposition", u"Adjectivish"},
      {u"PREP", u"Preposition", u"Unknown"},
      {u"NOUN", u"Noun", u"Anything"},
      {u"COUNTING SUFFIX", u"Counting Suffix", u""},
      {u"PP", u"Prepositional Phrase", u""},
      {u"", u"Special", u""},
      {u"", u"noun", u""},
  };
  for (const KeywordCase& c : cases) EXPECT_EQ(OldFormatKeywordForPOS(c.pos, c.subPos), c.keyword);
}

// Only pairs that survive the trip belong in this list. An adjective with an empty sub part of
// speech would not: it is written as ADJ, which reads back as Plain.
TEST(ConversionVocabularyTest, EveryWrittenKeywordReadsBack) {
  const std::pair<std::u16string, std::u16string> entries[] = {
      {u"Noun", u""},
      {u"Adjective", u"Preposition"},
      {u"Adjective", u"Plain"},
      {u"Verb", u"Transitive"},
      {u"Verb", u"Intransitive"},
      {u"Verb", u"Transitive/Preposition"},
      {u"Verb", u"Transitive/Particle"},
      {u"Verb", u"Transitive/Particle/Preposition"},
      {u"Verb", u"Intransitive/Preposition"},
      {u"Verb", u"Intransitive/Particle"},
      {u"Verb", u"Intransitive/Particle/Preposition"},
      {u"Verb", u"TransitiveReporting"},
      {u"Adverb", u""},
      {u"Conjunction", u""},
      {u"Prepositional Phrase", u""},
      {u"Preposition", u"Adjectivish"},
      {u"Preposition", u"Adverbish"},
      {u"Preposition", u""},
      {u"Determiner", u""},
      {u"Prefix", u""},
      {u"Counting Suffix", u""},
      {u"Interjection", u""},
      {u"Article", u""},
      {u"Suffix", u""},
  };
  for (const auto& [pos, subPos] : entries) {
    // Starts empty because reading NOUN, for example, leaves it alone, and it must then equal the
    // empty sub part of speech of the entry.
    std::u16string_view read;
    EXPECT_EQ(POSFromOldFormatKeyword(OldFormatKeywordForPOS(pos, subPos), &read), pos);
    EXPECT_EQ(read, subPos);
  }
}

TEST(ConversionVocabularyTest, JapaneseLabelsBothWaysWithTheirDefaults) {
  EXPECT_EQ(POSFromJapaneseName(u"形容動詞"), u"Adjectival Verb");
  EXPECT_EQ(POSFromJapaneseName(u"連体詞"), u"Determiner");
  EXPECT_EQ(POSFromJapaneseName(u"前置詞"), u"Unknown");
  EXPECT_EQ(POSFromJapaneseName(u""), u"Unknown");
  EXPECT_EQ(JapaneseNameForPOS(u"Suffix"), u"接尾辞");
  // Prepositions have a keyword but no Japanese label, so both directions end in the default for
  // unknown parts of speech.
  EXPECT_EQ(JapaneseNameForPOS(u"Preposition"), u"不明");
  EXPECT_EQ(SemanticCategoryFromJapaneseName(u"イベント"), u"Event");
  EXPECT_EQ(SemanticCategoryFromJapaneseName(u"人・組織"), u"People, organization");
  // Labels are matched whole: 人 is just the start of 人・組織. An unknown category gives empty text,
  // unlike an unknown part of speech.
  EXPECT_EQ(SemanticCategoryFromJapaneseName(u"人"), u"");
  EXPECT_EQ(JapaneseNameForSemanticCategory(u"Food"), u"食物");
  EXPECT_EQ(JapaneseNameForSemanticCategory(u"food"), u"");
}

TEST(ConversionVocabularyTest, SemanticCategoryListFollowsTheFlagsAsFarAsBothReach) {
  const std::vector<std::u16string> names = {u"Parts", u"Tools", u"Food"};
  // Each flag belongs to the name at the same position, and "1" selects it: "101" takes Parts,
  // skips Tools and takes Food, joined by a slash.
  EXPECT_EQ(JapaneseSemanticCategoryList(u"101", names), u"部品/食物");
  // A longer flag text stops at the end of the names.
  EXPECT_EQ(JapaneseSemanticCategoryList(u"0111111", names), u"道具/食物");
  EXPECT_EQ(JapaneseSemanticCategoryList(u"1", names), u"部品");
  EXPECT_EQ(JapaneseSemanticCategoryList(u"", names), u"");
  // A name without a label still takes its place.
  EXPECT_EQ(JapaneseSemanticCategoryList(u"11", {u"Parts", u"abstract"}), u"部品/");
}

// One row checks both directions, code to label and label to code.
struct FeatureCase {
  FeatureTable table;
  int16_t code;
  std::u16string label;
};

TEST(ConversionVocabularyTest, FeatureTablesGiveCodesAndLabels) {
  const FeatureCase both[] = {
      {FeatureTable::kArticle, 3, u"つけない"},       {FeatureTable::kNumberType, 2, u"常に複数形"},
      {FeatureTable::kHeadPronunciation, 1, u"母音"}, {FeatureTable::kNounInflection, 1, u"不規則"},
      {FeatureTable::kComparison, 2, u"more,most"},   {FeatureTable::kVerbForm, 1, u"子音重ね"},
      {FeatureTable::kSahenCase, 2, u"自他動詞"},     {FeatureTable::kEFormPattern, 1, u"しない"},
      {FeatureTable::kJInflectionType, 14, u"行く"},  {FeatureTable::kAdjectiveCategory, 9, u"その他"},
      {FeatureTable::kAdverbDeepCase, 11, u"観点"},   {FeatureTable::kAdverbDeepCase, 1, u"その他"},
  };
  for (const FeatureCase& c : both) {
    EXPECT_EQ(FeatureNameFromCode(c.table, c.code), c.label);
    // The code comes back as decimal text, not as a number. The cast is harmless because the codes
    // in this list are positive.
    EXPECT_EQ(FeatureCodeFromName(c.table, c.label), DecimalText(static_cast<unsigned long>(c.code)));
  }
  // Code 20 of the conjugation table is written on export but never read back; code 0 has no label.
  EXPECT_EQ(FeatureNameFromCode(FeatureTable::kJInflectionType, 20), u"サ変名詞");
  EXPECT_EQ(FeatureCodeFromName(FeatureTable::kJInflectionType, u"サ変名詞"), u"");
  EXPECT_EQ(FeatureNameFromCode(FeatureTable::kJInflectionType, 0), u"");
  // A negative code is answered like a missing one, with empty text.
  EXPECT_EQ(FeatureNameFromCode(FeatureTable::kArticle, -1), u"");
  EXPECT_EQ(FeatureCodeFromName(FeatureTable::kArticle, u"The"), u"");
  // The same label means different codes in different tables.
  EXPECT_EQ(FeatureCodeFromName(FeatureTable::kComparison, u"不規則"), u"3");
  EXPECT_EQ(FeatureCodeFromName(FeatureTable::kVerbForm, u"不規則"), u"2");
}

TEST(ConversionVocabularyTest, NumberAndCodeListTexts) {
  EXPECT_EQ(PositiveNumberText(0), u"");
  // Zero and negative numbers both give empty text, so the two can't be told apart afterwards.
  EXPECT_EQ(PositiveNumberText(-3), u"");
  EXPECT_EQ(PositiveNumberText(7), u"7");
  EXPECT_EQ(PositiveNumberText(32767), u"32767");
  EXPECT_EQ(CharacterCodeList(u"AB"), u"65/66");
  EXPECT_EQ(CharacterCodeList(u""), u"");
  // あ is U+3042, which is 12354 in decimal.
  EXPECT_EQ(CharacterCodeList(u"あ"), u"12354");
  // The explicit length of 3 carries the zero character into the view; without it the literal
  // would already end after A. The list stops at that zero, so B (66) is missing.
  EXPECT_EQ(CharacterCodeList(std::u16string_view(u"A\0B", 3)), u"65");
  // The highest code unit must come out unsigned, not as -1.
  EXPECT_EQ(CharacterCodeList(u"\xFFFF"), u"65535");
}

TEST(ConversionVocabularyTest, FortyFourDistinctWordFeatureTags) {
  std::set<std::u16string_view> tags;
  // The casts rely on the features being numbered from 0 without gaps up to the count. The set
  // drops duplicates, so two features sharing a tag would leave fewer than 44.
  for (int i = 0; i < kWordFeatureCount; ++i) tags.insert(WordFeatureTag(static_cast<WordFeature>(i)));
  EXPECT_EQ(tags.size(), 44u);
  EXPECT_EQ(WordFeatureTag(WordFeature::kNounPlural), u"Noun-Plural-Tag");
  // Not every tag ends in "-Tag", and capitals vary, so a tag can't be derived from a common
  // pattern.
  EXPECT_EQ(WordFeatureTag(WordFeature::kVerbPastFormation), u"Verb-past-pp");
  EXPECT_EQ(WordFeatureTag(WordFeature::kSuffixHeadPronunciation), u"Suffix-head-pronunciation-Tag");
}

}  // namespace
