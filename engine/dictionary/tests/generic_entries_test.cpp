// Generic entries: the template table, entries made from it, the guessed entries of unknown
// words and the guessing of a word's class.
#include "engine/dictionary/generic_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/noun_semantic_slots.h"
#include "engine/common/semantic_features.h"

namespace {

// Generic entries are filled from named template rows, and the guessing of unknown words that
// builds on them is run against a temporary dictionary. A row supplies the grammar code, grammar
// strings, target part of speech, P value and text ending, which FillFromGenericRow writes into a
// fine POS and its paraphrase. MakeGenericEntry adds the dictionary entry around that and marks
// the row as used, and GuessEntries picks rows by a word's ending and capital. The last tests look
// at the bare word without a dictionary. Within one fixture test entries pile up, so the counts
// depend on the calls made before.
bool SameSlots(const SemanticSlots& a, const SemanticSlots& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    // Atoms are compared over the whole array, so values behind a terminating 0 count too, while
    // of the strings only the first is looked at.
    if (a[i].SlotCode() != b[i].SlotCode() || std::memcmp(a[i].atoms, b[i].atoms, sizeof a[i].atoms) != 0 ||
        std::strcmp(a[i].strings[0], b[i].strings[0]) != 0) {
      return false;
    }
  }
  return true;
}

int CountEntries(const Dictionary_EX& dictionary) {
  int count = 0;
  for (auto it = dictionary.Begin(); !it.AtEnd(); it.Advance()) ++count;
  return count;
}

int CountFinePOSes(const Entry_EX& entry) {
  int count = 0;
  for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Advance()) ++count;
  return count;
}

// gtest builds a new fixture object for each test, so no test sees the entries of another. The
// dictionary is created before a test body can add to it.
class GenericEntries : public ::testing::Test {
 protected:
  GenericEntries() { dictionary.CreateTemporary(); }

  // The result starts empty on each call but the dictionary is kept, so guessing the same word
  // twice piles up fine POSes in it.
  std::vector<Paraphrase_EX> Guess(const std::string& word, bool skipFallback = false) {
    std::vector<Paraphrase_EX> result;
    GuessEntries(result, word, skipFallback, dictionary);
    return result;
  }

  Dictionary_EX dictionary;
};

TEST(GenericEntryTable, RowsFitTheirFieldsAndNameKnownGrammarCodes) {
  const zr::NameTable& names = zr::ActiveGrammarCodeNames();
  for (const zr::GenericEntryTemplate& row : zr::GenericEntryTemplates) {
    SCOPED_TRACE(row.name);
    EXPECT_LE(std::strlen(row.name), 31u);
    EXPECT_LE(std::strlen(row.ending), 31u);
    for (const char* text : {row.grammarString1, row.grammarString2, row.grammarString3}) {
      EXPECT_LE(std::strlen(text), kGrammarStringMaxBytes);
    }
    EXPECT_EQ(row.finePOSFlag1, 0);
    EXPECT_STRNE(names.At(row.grammarCode), "");
  }
  // Three rows are pinned by position, because an inserted or removed row would shift those after
  // it, and used-row flags such as used[3] go by row index.
  EXPECT_STREQ(zr::GenericEntryTemplates[0].name, "sb.");
  EXPECT_STREQ(zr::GenericEntryTemplates[149].name, "INITIALSEQUENCE");
  EXPECT_STREQ(names.At(zr::GenericEntryTemplates[44].grammarCode), "VT03b");  // TRANS_PREP_INF
}

TEST(GenericEntryTable, FindRowFillsOnlyWhatIsAskedAndIsCaseSensitive) {
  int code = -1, target = -1;
  int16_t pValue = 0;
  GrammarStrings strings;
  ASSERT_TRUE(FindGenericEntryRow("UD_N", &code, &strings, &target, &pValue));
  EXPECT_EQ(code, 22);
  EXPECT_EQ(strings, (GrammarStrings{"SSSC1101110N00_", "000000000000000", "________________________"}));
  EXPECT_EQ(target, 134);
  EXPECT_EQ(pValue, -455);

  // The null pointers leave out the code and the target. The strings object still holds the row
  // before, so its third string must be overwritten with the empty one.
  ASSERT_TRUE(FindGenericEntryRow("PP_SETPOS", nullptr, &strings, nullptr, &pValue));
  EXPECT_EQ(strings, (GrammarStrings{"xyzzy", "01101___", ""}));
  EXPECT_EQ(pValue, -3480);

  // 7 is a marker: a failed search must leave the output as it was, for a name in the wrong case
  // as well as for an empty one.
  code = 7;
  EXPECT_FALSE(FindGenericEntryRow("ud_n", &code, nullptr, nullptr, nullptr));
  EXPECT_FALSE(FindGenericEntryRow("", &code, nullptr, nullptr, nullptr));
  EXPECT_EQ(code, 7);
}

TEST_F(GenericEntries, FillAppliesTheRowWithTheWordAndTheEnding) {
  FinePOS_EX verb = dictionary.AddEntry("glorp").AddFinePOS();
  Paraphrase_EX verbText = verb.AddParaphrase();
  // The second P value is set beforehand to show that filling overwrites it with 0 and does not
  // just leave it alone.
  verb.SetPValue(123, 1);
  FillFromGenericRow(verb, verbText, "glorp", "guroppu", "VT01_LY");
  EXPECT_EQ(verb.GetGrammarCode(), 54);
  EXPECT_FALSE(verb.GetFinePOSFlag1());
  EXPECT_EQ(verb.GetPValue(0), -1071);
  EXPECT_EQ(verb.GetPValue(1), 0);
  EXPECT_EQ(verb.GetGrammarStrings(), (GrammarStrings{"P1I0__0000______________", "", ""}));
  EXPECT_EQ(verbText.GetTargetPOS(), 194);
  EXPECT_EQ(verbText.GetText(), "guroppu su-");  // the ending's trailing blank is removed

  // A first grammar string "#" becomes the word, cut to 100 bytes.
  std::string longWord(150, 'q');
  FinePOS_EX preposition = dictionary.AddEntry(longWord).AddFinePOS();
  Paraphrase_EX prepositionText = preposition.AddParaphrase();
  FillFromGenericRow(preposition, prepositionText, longWord, "x", "PREP_Adjectival");
  EXPECT_EQ(preposition.GetGrammarStrings()[0], std::string(100, 'q'));
  EXPECT_EQ(preposition.GetGrammarStrings()[1], "00010__________");
  EXPECT_EQ(prepositionText.GetText(), "x");

  // A "#" in a later string is left for the parser (the particle of a phrasal verb).
  FinePOS_EX phrasal = dictionary.AddEntry("zap").AddFinePOS();
  FillFromGenericRow(phrasal, phrasal.AddParaphrase(), "zap", "x", "TRANS_PART_PREP_INF");
  EXPECT_EQ(phrasal.GetGrammarStrings(), (GrammarStrings{"P1I0__0000______________", "#", "#"}));

  // An unknown row changes nothing.
  FillFromGenericRow(verb, verbText, "glorp", "other", "NO_SUCH_ROW");
  EXPECT_EQ(verb.GetGrammarCode(), 54);
  EXPECT_EQ(verbText.GetText(), "guroppu su-");
}

TEST_F(GenericEntries, NounRowsGiveProperNameSlotsToCapitalisedWords) {
  struct Case {
    const char* word;
    const char* row;
    const SemanticSlots* expected;
  };
  const Case cases[] = {
      {"Tokyo", "sb.", zr::ProperNameSemanticSlots()},
      {"tokyo", "sb.", zr::PlainNounSemanticSlots()},
      {"3M", "N_GENERIC", zr::PlainNounSemanticSlots()},  // a digit is not a capital
      {"Zorp", "N_IDENTIFIER", zr::ProperNameSemanticSlots()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    FinePOS_EX finePOS = dictionary.AddEntry(c.word).AddFinePOS();
    Paraphrase_EX paraphrase = finePOS.AddParaphrase();
    // The slots are chosen by the first letter of the word passed in, so the same row sb. gives
    // Tokyo and tokyo different slots.
    FillFromGenericRow(finePOS, paraphrase, c.word, kSurfaceFormTranslation, c.row);
    EXPECT_TRUE(SameSlots(paraphrase.GetSemanticSlots(), *c.expected));
  }
  // Rows of other grammar codes leave the slots alone.
  FinePOS_EX adjective = dictionary.AddEntry("Blue").AddFinePOS();
  Paraphrase_EX adjectiveText = adjective.AddParaphrase();
  FillFromGenericRow(adjective, adjectiveText, "Blue", "x", "ADJ_GENERIC");
  EXPECT_TRUE(SameSlots(adjectiveText.GetSemanticSlots(), SemanticSlots{}));
}

TEST_F(GenericEntries, MakeUsesEachRowOnceAndSkipsRepeatedReadings) {
  // The flags last for one run and are shared by the calls in it; they are what the check for
  // repeated readings goes by, not the contents of the dictionary.
  GenericRowsUsed used;
  Paraphrase_EX first = MakeGenericEntry("florb", "x", "adj.", dictionary, used);
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(first.GetFinePOS().GetGrammarCode(), 3);
  EXPECT_TRUE(used[3]);
  // The same row again: no unused row has the name.
  EXPECT_TRUE(MakeGenericEntry("florb", "x", "adj.", dictionary, used).IsNull());
  // UD_ADJ has the code, target POS and grammar strings of adj.: it would repeat the entry.
  EXPECT_TRUE(MakeGenericEntry("florb", "x", "UD_ADJ", dictionary, used).IsNull());
  // A row skipped as a repeat is not marked, so only rows that produced an entry count as used.
  EXPECT_FALSE(used[24]);
  // A different P value alone does not make a reading different either (intr. and UD_INTR).
  EXPECT_FALSE(MakeGenericEntry("florb", "x", "intr.", dictionary, used).IsNull());
  EXPECT_TRUE(MakeGenericEntry("florb", "x", "UD_INTR", dictionary, used).IsNull());
  EXPECT_TRUE(MakeGenericEntry("florb", "x", "NO_SUCH_ROW", dictionary, used).IsNull());

  // In a new run the rows are free again; the fine POSes join the one entry for the word.
  GenericRowsUsed fresh;
  // The dictionary already holds the same reading from adj., yet the row is accepted, because
  // nothing is marked in the new flags.
  EXPECT_FALSE(MakeGenericEntry("florb", "x", "UD_ADJ", dictionary, fresh).IsNull());
  EXPECT_EQ(CountEntries(dictionary), 1);
  EXPECT_EQ(CountFinePOSes(first.GetEntry()), 3);
}

TEST_F(GenericEntries, MakeReusesOnlyAnEntrySpeltExactlyTheSame) {
  Entry_EX capitalised = dictionary.AddEntry("Florb");
  GenericRowsUsed used;
  Paraphrase_EX made = MakeGenericEntry("florb", "x", "N_GENERIC", dictionary, used);
  EXPECT_FALSE(made.GetEntry().IsSameEntry(capitalised));
  EXPECT_EQ(made.GetEntry().GetHeadword(), "florb");
  Paraphrase_EX again = MakeGenericEntry("Florb", "x", "VI01_GENERIC", dictionary, used);
  EXPECT_TRUE(again.GetEntry().IsSameEntry(capitalised));
  EXPECT_EQ(CountEntries(dictionary), 2);
}

// Unknown words and the generic rows of the entries they get, in the order made.
TEST_F(GenericEntries, UnknownWordsGetEntriesByTheirEndingAndCapital) {
  const std::vector<std::string> kPlural = {"N_S", "VI01_S", "VT01_S", "ADJ_S", "ADV_S"};
  const std::vector<std::string> kPast = {"N_ED",      "VI01_ED_1", "VT01_ED_1", "VI01_ED_2",
                                          "VT01_ED_2", "ADJ_ED",    "ADV_ED"};
  const std::vector<std::string> kGerund = {"N_ING",      "VI01_ING_1", "VT01_ING_1", "VI01_ING_2",
                                            "VT01_ING_2", "ADJ_ING",    "ADV_ING"};
  const std::vector<std::string> kAdverb = {"N_LY", "VI01_LY", "VT01_LY", "ADJ_LY", "ADV_LY"};
  const std::vector<std::string> kOther = {"N_GENERIC", "VI01_GENERIC", "VT01_GENERIC", "ADJ_GENERIC", "ADV_GENERIC"};
  // Takes the list by value, so the extra row goes into a copy and the shared lists stay as they
  // are for the other cases.
  auto with = [](std::vector<std::string> rows, const char* more) {
    rows.push_back(more);
    return rows;
  };
  struct Case {
    std::string word;
    std::vector<std::string> rows;
  };
  // The ending picks the list and a capital first letter adds one row. Smiths ends in a small s
  // and gets PN_PL, but SMITHS gets PN_SING although its ending still selects the plural rows.
  const Case cases[] = {
      {"Smith", with(kOther, "PN_SING")},
      {"Smiths", with(kPlural, "PN_PL")},
      {"happiness", kPlural},  // "-ness" ends with s
      {"modernize", kOther},
      {"quickly", kAdverb},
      {"QUICKLY", with(kAdverb, "PN_SING")},  // the ending is tested in small letters
      {"SMITHS", with(kPlural, "PN_SING")},   // the proper-noun choice looks at the word as spelt
      {"walked", kPast},
      {"Xeroxing", with(kGerund, "PN_SING")},
      {"well-known", kOther},
      {"fire-eating", kGerund},
      {"5kg", kOther},
      {"1990s", kPlural},
      {"\x83\x73", kOther},  // a double-byte character whose second byte is 's'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<Paraphrase_EX> made = Guess(c.word);
    ASSERT_EQ(made.size(), c.rows.size());
    for (size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(c.rows[i]);
      int code = 0, target = 0;
      int16_t pValue = 0;
      GrammarStrings strings;
      ASSERT_TRUE(FindGenericEntryRow(c.rows[i].c_str(), &code, &strings, &target, &pValue));
      FinePOS_EX finePOS = made[i].GetFinePOS();
      EXPECT_EQ(made[i].GetEntry().GetHeadword(), c.word);
      EXPECT_EQ(finePOS.GetGrammarCode(), code);
      EXPECT_EQ(finePOS.GetGrammarStrings(), strings);
      EXPECT_EQ(finePOS.GetPValue(0), pValue);
      EXPECT_EQ(made[i].GetTargetPOS(), target);
    }
  }
}

TEST_F(GenericEntries, WalkedGetsSevenFinePOSesInOneEntry) {
  std::vector<Paraphrase_EX> made = Guess("walked");
  ASSERT_EQ(made.size(), 7u);
  // The codes 51 and 54 occur twice, once for the ED_1 rows and once for the ED_2 rows. Both are
  // kept, because a reading counts as repeated only when its grammar strings are equal too, not
  // just its code and target.
  const int codes[] = {22, 51, 54, 51, 54, 3, 5};
  const char* texts[] = {"zxqUSE_SURFACE_FORM",     "zxqUSE_SURFACE_FORM su-", "zxqUSE_SURFACE_FORM su-",
                         "zxqUSE_SURFACE_FORM su-", "zxqUSE_SURFACE_FORM su-", "zxqUSE_SURFACE_FORM",
                         "zxqUSE_SURFACE_FORM ni"};
  const int pValues[] = {-3119, -2048, -2048, -815, -815, -2665, -12288};
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i].GetFinePOS().GetGrammarCode(), codes[i]);
    EXPECT_EQ(made[i].GetText(), texts[i]);
    EXPECT_EQ(made[i].GetFinePOS().GetPValue(0), pValues[i]);
    EXPECT_EQ(made[i].GetFinePOS().GetPValue(1), 0);
    EXPECT_TRUE(made[i].GetEntry().IsSameEntry(made[0].GetEntry()));
  }
  EXPECT_EQ(made[3].GetFinePOS().GetGrammarStrings()[0], "C2_D__0000______________");
  EXPECT_EQ(CountEntries(dictionary), 1);
  EXPECT_EQ(CountFinePOSes(made[0].GetEntry()), 7);
  // A second guess for the same word adds to the same entry.
  Guess("walked");
  EXPECT_EQ(CountEntries(dictionary), 1);
  EXPECT_EQ(CountFinePOSes(made[0].GetEntry()), 14);
}

TEST_F(GenericEntries, SkippingTheFallbackLeavesOnlyTheProperNoun) {
  // The word has no capital, so once the rows chosen by ending are left out nothing remains; Smith
  // below still gets its proper-noun row.
  EXPECT_TRUE(Guess("walked", true).empty());
  std::vector<Paraphrase_EX> made = Guess("Smith", true);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].GetFinePOS().GetGrammarStrings()[0], "SSSC1112110U00_");  // PN_SING
  EXPECT_EQ(made[0].GetFinePOS().GetPValue(0), -815);
  EXPECT_EQ(made[0].GetText(), "zxqUSE_SURFACE_FORM");
  EXPECT_TRUE(SameSlots(made[0].GetSemanticSlots(), *zr::ProperNameSemanticSlots()));
}

// The surname entry comes first, and a capitalised word then gets the proper-noun entry as well:
// McGill makes two and mcgill one. The prefix is therefore matched without regard to case, while
// the extra entry does depend on it.
TEST_F(GenericEntries, SurnamesGetPersonNameEntriesFromTheGuessingAffixRules) {
  struct Case {
    std::string word;
    int16_t pValue;
    size_t entries;  // with the proper-noun entry of a capitalised word
  };
  const Case cases[] = {
      {"MacTavish", 10856, 2},
      {"McGill", 10856, 2},
      {"mcgill", 10856, 1},
      {"Kowalski", -94, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<Paraphrase_EX> made = Guess(c.word);
    ASSERT_EQ(made.size(), c.entries);  // no fallback rows after an affix entry
    const Paraphrase_EX& surname = made[0];
    FinePOS_EX finePOS = surname.GetFinePOS();
    EXPECT_EQ(finePOS.GetGrammarCode(), 22);
    EXPECT_FALSE(finePOS.GetFinePOSFlag1());
    EXPECT_EQ(finePOS.GetPValue(0), c.pValue);
    // These affix entries carry the P value in both places, whereas filling from a generic row
    // leaves 0 in the second.
    EXPECT_EQ(finePOS.GetPValue(1), c.pValue);
    EXPECT_EQ(finePOS.GetGrammarStrings(),
              (GrammarStrings{"SSSC1112120100_", "014000000000000", "_____________0__1_______"}));
    EXPECT_EQ(surname.GetText(), "{" + c.word + "}");
    EXPECT_EQ(surname.GetParaphraseExtraText(), "");
    SemanticSlots slots = surname.GetSemanticSlots();
    EXPECT_EQ(slots[0].SlotCode(), 3);
    EXPECT_EQ(slots[0].atoms[0], zr::SemanticAtomCode("personname"));
    EXPECT_EQ(slots[0].atoms[1], 0);
    if (c.entries == 2) {
      EXPECT_EQ(made[1].GetFinePOS().GetGrammarStrings()[0], "SSSC1112110U00_");
    }
  }
  // 'Mac' alone leaves nothing for the rule: the fallback runs.
  EXPECT_EQ(Guess("Mac").size(), 6u);
}

// The suffix is judged after the inflection is undone: biologies becomes biology and then matches,
// while studies becomes study and matches nothing, so it has neither class nor base form. A base
// form equal to the word itself is reported as none, as with freed.
TEST(GuessWordClass, EndingsAndSuffixesGiveClassesAndBaseForms) {
  struct Case {
    const char* word;
    int classes;
    const char* base;  // null: no base form
  };
  const Case cases[] = {
      {"happiness", kWordClassNoun, nullptr},
      {"quickly", kWordClassAdverb, nullptr},
      {"hoping", kWordClassVerb, "hope"},        // VCing -> VCe
      {"keeping", kWordClassVerb, "keep"},       // VWCing -> VWC
      {"hoped", kWordClassVerb, "hope"},         // VCed -> VCe
      {"walked", kWordClassVerb, "walk"},        // ed, no check
      {"readings", kWordClassNoun, "reading"},   // ings -> ing
      {"biologies", kWordClassNoun, "biology"},  // ies -> y, then "ogy"
      {"modernizes", kWordClassVerb, "modernize"},
      {"freed", kWordClassNoun, nullptr},  // eed -> eed: the base form is the word
      {"studies", 0, nullptr},             // "study" ends with no listed suffix
      {"xyz", 0, nullptr},
      {"", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // An old value is put in first, so that a word without a base form must clear it rather than
    // leave it untouched.
    std::optional<std::string> base = std::string("stale");
    EXPECT_EQ(GuessWordClass(c.word, base), c.classes);
    if (c.base) {
      EXPECT_EQ(base, std::optional<std::string>(c.base));
    } else {
      EXPECT_FALSE(base.has_value());
    }
  }
  // Words too long for the 81-byte base-form buffer get no class.
  std::optional<std::string> base;
  // The word has 90 + 4 = 94 bytes. Its ending alone would make it a noun, as it does for
  // happiness, so the length decides.
  EXPECT_EQ(GuessWordClass(std::string(90, 'x') + "ness", base), 0);
}

// 0x83 is a Shift-JIS lead byte that takes the next byte with it, so the 0x73 after it is not a
// letter s even though it has the same value. With a real s behind the pair the suffix is found
// again.
TEST(EndsWithSuffix, OneByteSuffixesStartOnACharacterBoundary) {
  EXPECT_TRUE(EndsWithSuffix("cats", "s"));
  EXPECT_TRUE(EndsWithSuffix("a\x83\x73s", "s"));
  EXPECT_FALSE(EndsWithSuffix("\x83\x73", "s"));
  EXPECT_FALSE(EndsWithSuffix("s", "ss"));
  EXPECT_TRUE(EndsWithSuffix("happiness", "ness"));
}

}  // namespace
