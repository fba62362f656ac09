// Tests of the dictionary compiler on a tiny edict/WordNet fixture, and of its English forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tools/dictcompiler/dictionary_builder.h"
#include "tools/dictcompiler/text_encoding.h"

namespace zr::dictc {
namespace {

namespace fs = std::filesystem;

std::string Sjis(const std::string& utf8) { return *CodeConverter("UTF-8", "CP932").Convert(utf8); }

// The test edict, converted to EUC-JP as Debian ships it, in a temporary folder.
class CompilerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dictc_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ifstream in(std::string(ZR_DICTC_TEST_DATA) + "/edict.utf8");
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir_ / "edict") << *CodeConverter("UTF-8", "EUC-JP").Convert(utf8);
  }
  void TearDown() override { fs::remove_all(dir_); }

  BuildInputs Inputs(const std::string& coreFile = "core.lex") {
    BuildInputs in;
    in.grammarCodes = ReadNumberedNames(std::string(ZR_LEXICAL_DIR) + "/grammar_code_names.txt", diag_);
    in.japaneseSymbols = ReadNumberedNames(std::string(ZR_LEXICAL_DIR) + "/japanese_symbol_names.txt", diag_);
    in.semanticAtoms = ReadNumberedNames(std::string(ZR_LEXICAL_DIR) + "/semantic_atom_names.txt", diag_);
    in.maps = ReadMappingTables(ZR_LEXICON_DIR, diag_);
    in.core = ReadCoreLexicon(std::string(ZR_DICTC_TEST_DATA) + "/lexicon/" + coreFile, diag_);
    in.edict = ReadEdict((dir_ / "edict").string(), diag_);
    in.wordnet = ReadWordNet(std::string(ZR_DICTC_TEST_DATA) + "/wordnet", diag_);
    return in;
  }

  fs::path dir_;
  Diagnostics diag_;
};

// Reads back what the compiler wrote: readings of a headword with their translations.
struct Reading {
  int grammarCode;
  bool isCF;
  int pValue;
  std::string grammarString;
  std::vector<std::string> texts;
  std::vector<int> targets;
  std::vector<uint32_t> keys;
};

std::vector<Reading> ReadingsOf(const CompiledDictImage& image, const std::string& headword) {
  std::vector<Reading> out;
  for (uint32_t r = 0; r < image.Header().indexRowCount; ++r) {
    if (CompareKeys(image.String(image.IndexKey(r)), headword.c_str()) != 0) continue;
    CompiledEntryRecord e = image.Entry(image.IndexEntry(r));
    for (int i = 0; i < e.finePOSCount; ++i) {
      CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, i));
      CompiledFinePOSRecord holder = image.ParaphraseHolder(f);
      Reading reading{f.grammarCode, f.isCF, f.pValue, image.GrammarStringsAt(f.grammarStrings)[0], {}, {}, {}};
      for (int k = 0; k < holder.paraphraseCount; ++k) {
        CompiledParaphraseRecord p = image.Paraphrase(image.ParaphraseOfFinePOS(holder, k));
        reading.texts.push_back(image.String(p.text));
        reading.targets.push_back(p.targetPOS);
        reading.keys.push_back(p.translationKey);
      }
      out.push_back(reading);
    }
  }
  return out;
}

// A line of the core lexicon: headword, grammar code, preset and one translation (UTF-8) with its
// marker.
CoreReading CoreLine(const std::string& headword, const std::string& code, const std::string& preset,
                     const std::string& japanese, const std::string& marker) {
  CoreReading r;
  r.headword = headword;
  r.grammarCode = code;
  r.grammarStrings = {preset};
  r.translations = {{Sjis(japanese), marker, 1}};
  r.file = "core.lex";
  return r;
}

TEST_F(CompilerFixture, EdictTranslationsAreStoredInTheRomanisedNotationWithTheirClass) {
  BuildInputs in = Inputs();
  DictionaryBuilder builder(in, BuildOptions{}, diag_);
  SystemDictionary system = builder.BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  EXPECT_EQ(image.Header().dictionaryID, 1);

  const int VT01 = in.grammarCodes.at("VT01"), VI01 = in.grammarCodes.at("VI01");
  const struct {
    const char* english;
    int grammarCode;
    const char* stored;  // UTF-8 here; Shift-JIS in the file
    const char* symbol;
  } cases[] = {
      {"eat", VT01, "{食べ}-", "VV"},
      {"write", VT01, "{書}k-", "VCk"},
      {"go", VI01, "{行}k-", "VCik"},
      {"come", VI01, "{来}-", "VV"},  // kanji 来る conjugates as a one-row verb
      {"study", VT01, "{勉強}su-", "Vsu"},
      {"study", in.grammarCodes.at("N"), "{勉強}", "N"},
      {"quiet", in.grammarCodes.at("ADJ"), "{静か}", "NAna"},
      {"high", in.grammarCodes.at("ADJ"), "{高}-", "ADJ"},
      {"slowly", in.grammarCodes.at("ADV"), "{ゆっくり}", "ADV"},
  };
  for (const auto& c : cases) {
    bool found = false;
    for (const Reading& r : ReadingsOf(image, c.english)) {
      if (r.grammarCode != c.grammarCode || r.texts.empty()) continue;
      found = true;
      EXPECT_EQ(r.texts.front(), Sjis(c.stored)) << c.english;
      EXPECT_EQ(r.targets.front(), in.japaneseSymbols.at(c.symbol)) << c.english;
    }
    EXPECT_TRUE(found) << c.english << " has no translated reading of code " << c.grammarCode;
  }
}

// An adverb that no gloss translates takes its adjective's translations in their adverbial form:
// an adjectival noun with に, an i-adjective in -ku. One that has a gloss of its own keeps it
// alone ("slowly" ゆっくり, not 遅く).
TEST_F(CompilerFixture, AdverbsWithoutAGlossOfTheirOwnComeFromTheirAdjective) {
  BuildInputs in = Inputs();
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const int ADV = in.grammarCodes.at("ADV");
  const struct {
    const char* english;
    std::vector<std::string> texts;  // UTF-8 here
  } cases[] = {
      {"quietly", {"{静かに}"}},
      {"highly", {"{高く}"}},
      {"slowly", {"{ゆっくり}"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const std::string& t : c.texts) expected.push_back(Sjis(t));
    std::vector<std::string> texts;
    for (const Reading& r : ReadingsOf(image, c.english))
      if (r.grammarCode == ADV) texts = r.texts;
    EXPECT_EQ(texts, expected) << c.english;
  }
}

// A WordNet word of one sense that no gloss translates takes the translations of a synonym of
// that sense; a verb glossed only with its preposition ("to consist of") takes that gloss
// instead, and one glossed only through its -ing form takes the noun of doing ("shipping" 出荷).
TEST_F(CompilerFixture, WordsWithoutAGlossOfTheirOwnTakeOtherGlosses) {
  BuildInputs in = Inputs();
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const struct {
    const char* english;
    const char* code;
    std::vector<std::string> texts;  // UTF-8 here
  } cases[] = {
      {"devour", "VT01", {"{食べ}-", "{喰}w-"}},
      // A word of two senses, or a satellite adjective ("hushed", similar to "quiet"), borrows
      // nothing: the sense its synonym translates may not be the one meant.
      {"scoff", "VT01", {}},
      {"hushed", "ADJ", {}},
      {"consist", "VI01", {"{成}r-"}},
      {"ship", "VT01", {"{出荷}su-"}},
      // Words with glosses of their own keep them: "house" shares its sense with "home".
      {"house", "N", {"{家}", "{家屋}"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const std::string& t : c.texts) expected.push_back(Sjis(t));
    std::vector<std::string> texts;
    for (const Reading& r : ReadingsOf(image, c.english))
      if (!r.isCF && r.grammarCode == in.grammarCodes.at(c.code)) texts = r.texts;
    EXPECT_EQ(texts, expected) << c.english;
  }
  // A participle of a WordNet verb ("muted", similar to "quiet") borrows nothing: its verb's forms
  // are to read it.
  for (const Reading& r : ReadingsOf(image, "muted")) EXPECT_NE(r.grammarCode, in.grammarCodes.at("ADJ"));
  // A borrowed verb has its forms.
  std::vector<Reading> devoured = ReadingsOf(image, "devoured");
  ASSERT_FALSE(devoured.empty());
  EXPECT_TRUE(devoured[0].isCF);
  EXPECT_EQ(devoured[0].texts, (std::vector<std::string>{Sjis("{食べ}-"), Sjis("{喰}w-")}));
}

// Abbreviations in capitals that edict translates are names even where WordNet lacks them, and
// take a plural in "s"; so do nouns of two letters, whose plurals the plural rules leave alone.
// Digits in an abbreviation keep its gloss ("MP3", "3D").
TEST_F(CompilerFixture, AbbreviationsAndTwoLetterNounsListTheirPlurals) {
  BuildInputs in = Inputs();
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const struct {
    const char* plural;
    const char* singular;
    const char* text;  // UTF-8, the first translation
  } cases[] = {
      {"PTAs", "PTA", "{ＰＴＡ}"}, {"MP3s", "MP3", "{ＭＰ３}"}, {"3Ds", "3D", "{３Ｄ}"}, {"tvs", "tv", "{テレビ}"}};
  for (const auto& c : cases) {
    std::vector<Reading> singular = ReadingsOf(image, c.singular), plural = ReadingsOf(image, c.plural);
    ASSERT_FALSE(singular.empty()) << c.singular;
    ASSERT_FALSE(plural.empty()) << c.plural;
    EXPECT_EQ(singular[0].texts.front(), Sjis(c.text)) << c.singular;
    EXPECT_TRUE(plural[0].isCF) << c.plural;
    EXPECT_EQ(plural[0].grammarString, "PPPC1100120M0__") << c.plural;
    EXPECT_EQ(plural[0].texts, singular[0].texts) << c.plural;
  }
}

TEST_F(CompilerFixture, CommonWordsAndCloseGlossesComeFirst) {
  BuildInputs in = Inputs();
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  // 家 carries the (P) mark, 家屋 does not.
  std::vector<Reading> house = ReadingsOf(image, "house");
  ASSERT_FALSE(house.empty());
  EXPECT_EQ(house[0].texts, (std::vector<std::string>{Sjis("{家}"), Sjis("{家屋}")}));
  // The vulgar 喰う comes after the plain 食べる.
  std::vector<Reading> eat = ReadingsOf(image, "eat");
  ASSERT_EQ(eat.size(), 1u);
  EXPECT_EQ(eat[0].texts, (std::vector<std::string>{Sjis("{食べ}-"), Sjis("{喰}w-")}));
  // Glosses of other words are not taken: "diligence" is a WordNet word, so it gets 勉強 too,
  // but "zyzzyva" gets nothing.
  EXPECT_TRUE(ReadingsOf(image, "zyzzyva").empty());
}

// Irregular forms, and regular plurals that the plural rules cannot lead back ("houses").
TEST_F(CompilerFixture, ListedFormsAreCFsOfTheirBaseAndShareItsTranslations) {
  BuildInputs in = Inputs();
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const struct {
    const char* form;
    const char* base;
    const char* grammarString;
  } cases[] = {{"ate", "eat", "C2____0000______________"},
               {"eaten", "eat", "0__D110000______________"},
               {"went", "go", "C2____0000______________"},
               {"gone", "go", "0__D__0000______________"},
               {"children", "child", "PPPC1100120M0__"},
               {"houses", "house", "PPPC1100120M0__"},
               {"higher", "high", "00100000000_____________"},
               {"was", "be", "C2____0000______________"},
               // Regular forms.
               {"eats", "eat", "S1____0000______________"},
               {"eating", "eat", "0_G__10000______________"},
               {"studies", "study", "S1____0000______________"},
               {"studied", "study", "C2_D110000______________"},
               {"lived", "live", "C2_D__0000______________"},
               {"highest", "high", "00200000000_____________"}};
  for (const auto& c : cases) {
    std::vector<Reading> form = ReadingsOf(image, c.form), base = ReadingsOf(image, c.base);
    ASSERT_FALSE(form.empty()) << c.form;
    ASSERT_FALSE(base.empty()) << c.base;
    EXPECT_TRUE(form[0].isCF) << c.form;
    EXPECT_EQ(form[0].grammarString, c.grammarString) << c.form;
    // The base's reading of the same grammar code lends its translations.
    auto same = std::find_if(base.begin(), base.end(),
                             [&](const Reading& r) { return !r.isCF && r.grammarCode == form[0].grammarCode; });
    ASSERT_NE(same, base.end()) << c.form;
    EXPECT_EQ(form[0].texts, same->texts) << c.form;
  }
  EXPECT_EQ(image.Header().grammaticalFormWordCount, 2u);
}

// An adjective no gloss translates takes the translation of the noun it pertains to, as a modifier
// with の ("domiciliary": 家の).
TEST_F(CompilerFixture, AdjectivesWithoutAGlossTakeTheNounTheyPertainTo) {
  BuildInputs in = Inputs();
  const int noModifier = in.japaneseSymbols.at("NAno");
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  std::vector<Reading> adjective = ReadingsOf(image, "domiciliary");
  ASSERT_EQ(adjective.size(), 1u);
  EXPECT_EQ(adjective[0].grammarCode, in.grammarCodes.at("ADJ"));
  ASSERT_FALSE(adjective[0].texts.empty());
  EXPECT_EQ(adjective[0].texts[0], Sjis("{家}"));
  EXPECT_EQ(adjective[0].targets[0], noModifier);
}

// Plurals the plural rules do not reach are listed as forms of their nouns: an uncounted noun's
// ("moneys", uncounted still), unless the plural is a word of its own ("woods"), and the "men"
// plural of a "man" compound whose first part is no noun ("chairmen").
TEST_F(CompilerFixture, PluralsOfUncountedNounsAndManCompoundsAreForms) {
  BuildInputs in = Inputs();
  in.core.readings.push_back(CoreLine("money", "N", "noun.mass", "お金", "n"));
  in.core.readings.push_back(CoreLine("wood", "N", "noun.mass", "木材", "n"));
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors());
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const std::pair<const char*, const char*> forms[] = {{"moneys", "PPPC1100120U0__"}, {"chairmen", "PPPC1100120M0__"}};
  for (const auto& [form, grammarString] : forms) {
    std::vector<Reading> readings = ReadingsOf(image, form);
    ASSERT_EQ(readings.size(), 1u) << form;
    EXPECT_TRUE(readings[0].isCF) << form;
    EXPECT_EQ(readings[0].grammarString, grammarString) << form;
  }
  for (const Reading& r : ReadingsOf(image, "woods")) EXPECT_FALSE(r.isCF);
}

// Dictionary readings carry the grammar strings the plural rules match: a noun's plural class
// follows the ending its regular plural is made from; verbs are base forms.
TEST_F(CompilerFixture, ReadingsCarryTheGrammarStringsOfTheirKind) {
  BuildInputs in = Inputs();
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const struct {
    const char* headword;
    const char* code;
    GrammarStrings strings;
  } cases[] = {
      {"study", "N", {"SSSC1101110M0__", "000000000000000", ""}},
      {"study", "VT01", {"P1I0__0000______________", "", ""}},
      {"write", "VT16", {"P1I0__0000______________", "", ""}},  // frame 26: "write that ..."
      {"high", "ADJ", {"00000000000_____________", "", ""}},
      {"slowly", "ADV", {"111100100000____________", "", ""}},
      {"Japan", "N", {"SSSC1112110U00_", "014000000000000", "_____________0__1_______"}},
      {"diagnosis", "N", {"SSSC110111060__", "000000000000000", ""}},
      {"house", "N", {"SSSC1101110M0__", "000000000000000", ""}},
      {"child", "N", {"SSSC1101110M0__", "000000000000000", ""}},
      // Spelt as the plural of "wood": either number.
      {"woods", "N", {"CCCC110111060__", "000000000000000", ""}},
  };
  for (const auto& c : cases) {
    bool found = false;
    for (uint32_t r = 0; r < image.Header().indexRowCount && !found; ++r) {
      if (CompareKeys(image.String(image.IndexKey(r)), c.headword) != 0) continue;
      CompiledEntryRecord e = image.Entry(image.IndexEntry(r));
      for (int i = 0; i < e.finePOSCount && !found; ++i) {
        CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, i));
        if (f.grammarCode != in.grammarCodes.at(c.code)) continue;
        found = true;
        EXPECT_EQ(image.GrammarStringsAt(f.grammarStrings), c.strings) << c.headword << " " << c.code;
      }
    }
    EXPECT_TRUE(found) << c.headword << " has no " << c.code << " reading";
  }
}

// Proper names keep their capitals beside the common noun: edict's translation where it has
// one, else the word itself through the generic entries' marker.
TEST_F(CompilerFixture, ProperNamesAreEntriesOfTheirOwn) {
  BuildInputs in = Inputs();
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  std::vector<std::string> headwords;
  for (uint32_t r = 0; r < image.Header().indexRowCount; ++r) {
    const std::string key = image.String(image.IndexKey(r));
    if (key == "Japan" || key == "John" || key == "Saint John") headwords.push_back(key);
  }
  EXPECT_EQ(headwords, (std::vector<std::string>{"Japan", "John", "Saint John"}));
  // Canada: not the common 加, an abbreviation, but the kana of 加奈陀, whose ateji spelling
  // is not what is stored. Each name has the class of its own synset: John is a person, though
  // the first sense of the lower-case "john" is a thing.
  const std::map<std::string, std::pair<std::string, const char*>> expected = {
      {"Japan", {Sjis("{日本}"), "place"}},
      {"John", {"zxqUSE_SURFACE_FORM", "human"}},
      {"Canada", {Sjis("{カナダ}"), "place"}}};
  for (uint32_t r = 0; r < image.Header().indexRowCount; ++r) {
    const std::string key = image.String(image.IndexKey(r));
    if (!expected.count(key)) continue;
    CompiledEntryRecord e = image.Entry(image.IndexEntry(r));
    ASSERT_EQ(e.finePOSCount, 1);
    CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, 0));
    EXPECT_EQ(f.grammarCode, in.grammarCodes.at("N"));
    CompiledParaphraseRecord p = image.Paraphrase(image.ParaphraseOfFinePOS(f, 0));
    EXPECT_EQ(image.String(p.text), expected.at(key).first) << key;
    EXPECT_EQ(image.SemanticSlotsAt(p.semanticSlots)[0].atoms[0], in.semanticAtoms.at(expected.at(key).second)) << key;
  }
}

// A capitalised core line with the "name" preset is a person's name: an entry of its own spelling
// with the core rendering, before edict's, classed as a person, whether WordNet knows the name
// ("John") or not ("Ken"); the lower-case word is a word of its own ("john" is no name).
TEST_F(CompilerFixture, CoreNamesAreProperNounsWithTheirKatakana) {
  BuildInputs in = Inputs();
  for (const auto& [name, katakana] : {std::pair{"John", "ジョン"}, std::pair{"Ken", "ケン"}})
    in.core.readings.push_back(CoreLine(name, "N", "name", katakana, "n"));
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  std::map<std::string, std::string> first;  // exact headword -> first translation
  for (uint32_t r = 0; r < image.Header().indexRowCount; ++r) {
    const std::string key = image.String(image.IndexKey(r));
    if (key != "John" && key != "Ken" && key != "john" && key != "ken") continue;
    CompiledEntryRecord e = image.Entry(image.IndexEntry(r));
    ASSERT_EQ(e.finePOSCount, 1) << key;
    CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, 0));
    EXPECT_EQ(f.grammarCode, in.grammarCodes.at("N")) << key;
    EXPECT_EQ(image.GrammarStringsAt(f.grammarStrings)[0], "SSSC1112110U00_") << key;
    CompiledParaphraseRecord p = image.Paraphrase(image.ParaphraseOfFinePOS(f, 0));
    EXPECT_EQ(image.SemanticSlotsAt(p.semanticSlots)[0].atoms[0], in.semanticAtoms.at("human")) << key;
    first[key] = image.String(p.text);
  }
  EXPECT_EQ(first, (std::map<std::string, std::string>{{"John", Sjis("{ジョン}")}, {"Ken", Sjis("{ケン}")}}));
}

// A name says what it names: a person by default, else a place, a company or body, or a product,
// each with its semantic class; "=" keeps a name as it is written in English.
TEST_F(CompilerFixture, CoreNamesCarryTheClassOfWhatTheyName) {
  BuildInputs in = Inputs();
  in.core.readings.push_back(CoreLine("Ken", "N", "name", "ケン", "n"));
  in.core.readings.push_back(CoreLine("Tokyo", "N", "name.place", "東京", "n"));
  in.core.readings.push_back(CoreLine("Zorvo", "N", "name.organization", "ゾルボ", "n"));
  in.core.readings.push_back(CoreLine("Pylon", "N", "name.product", "=", "n"));
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"Ken", Sjis("{ケン}"), "human"},
      {"Tokyo", Sjis("{東京}"), "place"},
      {"Zorvo", Sjis("{ゾルボ}"), "organization"},
      {"Pylon", "zxqUSE_SURFACE_FORM", "product"}};
  for (const auto& [name, text, atom] : expected) {
    int found = 0;
    for (uint32_t r = 0; r < image.Header().indexRowCount; ++r) {
      if (image.String(image.IndexKey(r)) != name) continue;
      CompiledEntryRecord e = image.Entry(image.IndexEntry(r));
      ASSERT_EQ(e.finePOSCount, 1) << name;
      CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, 0));
      EXPECT_EQ(image.GrammarStringsAt(f.grammarStrings)[0], "SSSC1112110U00_") << name;
      CompiledParaphraseRecord p = image.Paraphrase(image.ParaphraseOfFinePOS(f, 0));
      EXPECT_EQ(image.String(p.text), text) << name;
      EXPECT_EQ(image.SemanticSlotsAt(p.semanticSlots)[0].atoms[0], in.semanticAtoms.at(atom)) << name;
      ++found;
    }
    EXPECT_EQ(found, 1) << name;
  }
}

// "=" is for names only: a common word needs its Japanese.
TEST_F(CompilerFixture, AWordKeptAsWrittenMustBeAName) {
  BuildInputs in = Inputs();
  in.core.readings.push_back(CoreLine("pylon", "N", "noun", "=", "n"));
  DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  EXPECT_TRUE(diag_.HasErrors());
}

// The lexicon folder is the core lexicon and then its other .lex files in name order; files of
// other kinds are no part of it.
TEST_F(CompilerFixture, TheLexiconFolderReadsCoreFirstThenTheOtherLexFiles) {
  const fs::path folder = dir_ / "lexicon";
  fs::create_directories(folder);
  std::ofstream(folder / "names.lex") << "Tokyo | N | name.place | 東京/n\n@cannot-end Dr.\n";
  std::ofstream(folder / "core.lex") << "cat | N | noun | 猫/n\n";
  std::ofstream(folder / "extra.lex") << "dog | N | noun | 犬/n\n";
  std::ofstream(folder / "kinds.map") << "not | a | lexicon | line\n";
  CoreLexicon lex = ReadLexiconFolder(folder.string(), diag_);
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  std::vector<std::string> headwords;
  for (const CoreReading& r : lex.readings) headwords.push_back(r.headword);
  EXPECT_EQ(headwords, (std::vector<std::string>{"cat", "dog", "Tokyo"}));
  ASSERT_EQ(lex.cannotEndWords.size(), 1u);
  EXPECT_EQ(lex.cannotEndWords[0].first, "Dr.");
}

// A noun takes the class of its first WordNet sense: the word's own row of noun_classes.map, else
// the nearest classed synset among the sense and its hypernyms, else the sense's lexicographer
// file. The compiled translations carry the class as a semantic slot of the word itself.
TEST_F(CompilerFixture, NounsTakeTheSemanticClassOfTheirFirstSense) {
  BuildInputs in = Inputs();
  const NounClasses classes(in.wordnet, in.maps.nounClasses, diag_);
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  const std::pair<const char*, const char*> cases[] = {
      {"ballpoint", "tool"},  // a hyponym of an anchor synset
      {"implement", "tool"},  // the anchor itself
      {"dusk", "time"},       // by its lexicographer file
      {"child", "human"},     // by its lexicographer file
      {"house", "artifact"},  // its first sense's file; the second sense is not asked
      {"hand", "body_part"},  // a word row, though WordNet has no such noun here
      {"cloudberry", ""},     // no WordNet noun
  };
  for (const auto& [lemma, atom] : cases) EXPECT_EQ(classes.Of(lemma), atom) << lemma;

  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  bool found = false;
  for (uint32_t r = 0; r < image.Header().indexRowCount; ++r) {
    if (image.String(image.IndexKey(r)) != std::string("child")) continue;
    CompiledEntryRecord e = image.Entry(image.IndexEntry(r));
    CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, 0));
    CompiledParaphraseRecord p = image.Paraphrase(image.ParaphraseOfFinePOS(f, 0));
    const SemanticSlots slots = image.SemanticSlotsAt(p.semanticSlots);
    EXPECT_EQ(slots[0].SlotCode(), 0x03);
    EXPECT_EQ(slots[0].atoms[0], in.semanticAtoms.at("human"));
    EXPECT_EQ(slots[0].atoms[1], 0);
    found = true;
  }
  EXPECT_TRUE(found);
}

// A class row naming no atom, or a synset sense WordNet lacks, is reported; the other rows still
// apply.
TEST_F(CompilerFixture, MistakesInTheNounClassesAreReported) {
  BuildInputs in = Inputs();
  in.maps.nounClasses.words["ballpoint"] = "inkwell";
  in.maps.nounClasses.synsets.push_back({"implement", 7, "tool", 41});
  DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  std::string all;
  for (const std::string& m : diag_.Messages()) all += m + "\n";
  EXPECT_NE(all.find("noun_classes.map:41:1: error: WordNet has no noun sense 7 of 'implement'"), std::string::npos)
      << all;
  EXPECT_NE(all.find("error: unknown semantic atom 'inkwell'"), std::string::npos) << all;
  EXPECT_EQ(NounClasses(in.wordnet, in.maps.nounClasses, diag_).Of("dusk"), "time");
}

// "@no-reading" leaves a kind of reading out of a word; an unknown kind is reported.
TEST_F(CompilerFixture, NoReadingListsLeaveWordNetReadingsOut) {
  BuildInputs in = Inputs();
  in.core.noReadings.push_back({"noun", "child", 7});
  in.core.noReadings.push_back({"preposition", "house", 8});
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_EQ(diag_.Messages().size(), 1u);
  EXPECT_EQ(diag_.Messages()[0], "core.lex:8:1: error: @no-reading kind 'preposition' is not noun, verb, adj or adv");
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  EXPECT_TRUE(ReadingsOf(image, "child").empty());
  EXPECT_FALSE(ReadingsOf(image, "house").empty());
}

// An "@no-reading" list names a headword of several words with "_" for its spaces, as WordNet
// writes a collocation ("come_with" is the headword "come with").
TEST_F(CompilerFixture, NoReadingListsNameCollocationsWithUnderscores) {
  std::ofstream(dir_ / "core.lex") << "@no-reading verb come_with gather_in look\n";
  CoreLexicon lex = ReadCoreLexicon((dir_ / "core.lex").string(), diag_);
  ASSERT_FALSE(diag_.HasErrors());
  std::vector<std::string> headwords;
  for (const CoreLexicon::NoReading& r : lex.noReadings) headwords.push_back(r.kind + ":" + r.headword);
  EXPECT_EQ(headwords, (std::vector<std::string>{"verb:come with", "verb:gather in", "verb:look"}));
}

// A core verb written only as transitive gets an intransitive reading where WordNet uses it
// without an object: edict's intransitive partner of its translation (壊す -> 壊れる), else its
// own translations (歌う: 囀る is another verb). Without such a frame ("write") it gets none.
TEST_F(CompilerFixture, CoreTransitiveVerbsGainTheirIntransitiveUse) {
  BuildInputs in = Inputs();
  const auto core = [&](const char* word, const char* japanese, const char* marker) {
    in.core.readings.push_back(CoreLine(word, "VT01", "verb", japanese, marker));
  };
  core("break", "壊す", "v5s");
  core("hum", "歌う", "v5u");
  core("write", "書く", "v5k");
  core("leave", "去る", "v5r");
  core("receive", "受け取る", "v5r");
  SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
  CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
  const auto intransitive = [&](const char* word) {
    for (const Reading& r : ReadingsOf(image, word))
      if (r.grammarCode == in.grammarCodes.at("VI01") && !r.isCF) return r.texts.front();
    return std::string();
  };
  EXPECT_EQ(intransitive("break"), Sjis("{壊れ}-"));
  EXPECT_EQ(intransitive("hum"), Sjis("{歌}w-"));
  EXPECT_EQ(intransitive("write"), "");
  // No partner: the rare 去ぬ (no "(P)"), and 受皿となる, whose stem is not 受け取's.
  EXPECT_EQ(intransitive("leave"), Sjis("{去}r-"));
  EXPECT_EQ(intransitive("receive"), Sjis("{受け取}r-"));
  bool brokeIsIntransitiveToo = false;  // the forms follow the new reading
  for (const Reading& r : ReadingsOf(image, "broke"))
    brokeIsIntransitiveToo = brokeIsIntransitiveToo || r.grammarCode == in.grammarCodes.at("VI01");
  EXPECT_TRUE(brokeIsIntransitiveToo);
}

// A core line lifts its word above every WordNet reading; a noun compound that begins with the
// word is lifted as far, or a parse would read the two words apart rather than the compound. A
// core line of another kind ("ice" as a verb) lifts no compound.
TEST_F(CompilerFixture, NounCompoundsRiseWithACoreFirstWord) {
  const struct {
    const char* coreCode;  // of the core line of "ice"; empty for none
    int pValue;            // of "ice cream" (300: a core reading's)
  } cases[] = {{"", 0}, {"N", 300}, {"VT01", 0}};
  for (const auto& c : cases) {
    BuildInputs in = Inputs();
    const bool noun = c.coreCode == std::string("N");
    if (*c.coreCode)
      in.core.readings.push_back(
          CoreLine("ice", c.coreCode, noun ? "noun" : "verb", noun ? "氷" : "凍らせる", noun ? "n" : "v1"));
    SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
    ASSERT_FALSE(diag_.HasErrors()) << diag_.Messages().front();
    CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
    std::vector<Reading> compound = ReadingsOf(image, "ice cream");
    ASSERT_EQ(compound.size(), 1u) << c.coreCode;
    EXPECT_EQ(compound[0].pValue, c.pValue) << c.coreCode;
  }
}

// A verb of motion, posture or being that the core lexicon has without an object, before a
// preposition of place, is the verb and a prepositional phrase: edict's "to live on (e.g. a
// salary)" (食べる) makes no particle verb "live on" of it. Without such a core line the
// collocation is WordNet's particle verb as before.
TEST_F(CompilerFixture, VerbsOfPlaceBeforeAPrepositionMakeNoParticleVerb) {
  const struct {
    const char* coreCode;  // of the core line of "live"; empty for none
    bool particleVerb;
  } cases[] = {{"VI01", false}, {"VT01", true}, {"", true}};
  for (const auto& c : cases) {
    BuildInputs in = Inputs();
    if (*c.coreCode) in.core.readings.push_back(CoreLine("live", c.coreCode, "verb", "住む", "v5m"));
    Diagnostics diag;
    SystemDictionary system = DictionaryBuilder(in, BuildOptions{}, diag).BuildSystem();
    ASSERT_FALSE(diag.HasErrors()) << diag.Messages().front();
    CompiledDictImage image(system.bytes.data(), system.bytes.size(), CompiledDictVersion::k50);
    std::vector<std::string> particleVerbs;
    for (const char* form : {"live on", "lived on"})
      for (const Reading& r : ReadingsOf(image, form))
        if (r.grammarCode == in.grammarCodes.at("VT07")) particleVerbs.push_back(form);
    const std::vector<std::string> expected =
        c.particleVerb ? std::vector<std::string>{"live on", "lived on"} : std::vector<std::string>{};
    EXPECT_EQ(particleVerbs, expected) << "core code " << c.coreCode;
  }
}

TEST(EnglishForms, RegularAndListedFormsOfVerbsAndAdjectives) {
  const IrregularForms verbs({{"gave", "give"},
                              {"given", "give"},
                              {"learnt", "learn"},
                              {"made", "make"},
                              {"came", "come"},
                              {"became", "become"},
                              {"ran", "run"},
                              {"molten", "melt"},
                              {"has", "have"},
                              {"had", "have"},
                              {"benefitted", "benefit"},
                              {"benefitting", "benefit"},
                              {"travelled", "travel"},
                              {"admitted", "admit"},
                              {"admitting", "admit"},
                              {"planned", "plan"},
                              {"planning", "plan"}});
  const IrregularForms adjectives({{"better", "good"}, {"best", "good"}});
  auto spell = [](const std::vector<WordForm>& forms) {
    std::string out;
    for (const WordForm& f : forms) out += f.text + ":" + std::to_string(static_cast<int>(f.kind)) + " ";
    return out;
  };
  // kinds: 0 third singular, 1 past, 2 past and participle, 3 participle, 4 -ing, 5 -er, 6 -est
  const std::pair<const char*, const char*> verbCases[] = {
      {"stop", "stops:0 stopped:2 stopping:4 "},
      {"try", "tries:0 tried:2 trying:4 "},
      {"die", "dies:0 died:2 dying:4 "},
      {"visit", "visits:0 visited:2 visiting:4 "},
      {"watch", "watches:0 watched:2 watching:4 "},
      {"make", "made:2 makes:0 making:4 "},
      {"give", "gave:1 given:3 gives:0 giving:4 "},
      {"learn", "learnt:2 learns:0 learned:2 learning:4 "},
      {"melt", "molten:2 melts:0 melted:2 melting:4 "},
      {"put", "puts:0 put:2 putting:4 "},
      {"hit", "hits:0 hit:2 hitting:4 "},
      {"read", "reads:0 read:2 reading:4 "},
      {"come", "came:1 come:3 comes:0 coming:4 "},
      {"become", "became:1 become:3 becomes:0 becoming:4 "},
      {"run", "ran:1 run:3 runs:0 running:4 "},
      {"come back", "came back:1 come back:3 comes back:0 coming back:4 "},
      {"give up", "gave up:1 given up:3 gives up:0 giving up:4 "},
      {"have", "has:0 had:2 having:4 "},  // "has" is listed, shorter than its base
      {"have a cough", "has a cough:0 had a cough:2 having a cough:4 "},
      // Listed with a doubled consonant: the regular spelling stands beside it where the verb has
      // three syllables, or two and a last "l"; a shorter one has the doubled spelling alone.
      {"benefit", "benefitting:4 benefitted:2 benefits:0 benefited:2 benefiting:4 "},
      {"travel", "travelled:2 travels:0 traveled:2 traveling:4 "},
      {"admit", "admitting:4 admitted:2 admits:0 "},
      {"plan", "planning:4 planned:2 plans:0 "},
  };
  for (auto [verb, forms] : verbCases) EXPECT_EQ(spell(VerbForms(verb, verbs)), forms) << verb;
  const std::pair<const char*, const char*> adjectiveCases[] = {{"big", "bigger:5 biggest:6 "},
                                                                {"happy", "happier:5 happiest:6 "},
                                                                {"late", "later:5 latest:6 "},
                                                                {"good", "better:5 best:6 "},
                                                                {"gentle", "gentler:5 gentlest:6 "},
                                                                {"narrow", "narrower:5 narrowest:6 "},
                                                                {"beautiful", ""},
                                                                {"well known", ""}};
  for (auto [adjective, forms] : adjectiveCases)
    EXPECT_EQ(spell(AdjectiveForms(adjective, adjectives)), forms) << adjective;
}

TEST_F(CompilerFixture, TechnicalDictionariesHoldTheirFieldsWordsUnderTheirOwnID) {
  BuildInputs in = Inputs();
  std::vector<TechnicalDictionary> technical = DictionaryBuilder(in, BuildOptions{}, diag_).BuildTechnical();
  std::map<std::string, const TechnicalDictionary*> byTag;
  for (const TechnicalDictionary& t : technical) byTag[t.field.tag] = &t;
  ASSERT_EQ(byTag.size(), 2u);  // comp and med; no other field has words in the fixture
  const TechnicalDictionary& comp = *byTag.at("comp");
  EXPECT_EQ(comp.model.dictionaryID, 100);
  std::vector<uint8_t> bytes = WriteCompiledDict(comp.model, CompiledDictVersion::k50);
  CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k50);
  EXPECT_EQ(image.Header().entryCount, 1u);
  EXPECT_EQ(ReadingsOf(image, "file").at(0).texts, std::vector<std::string>{Sjis("{ファイル}")});
  EXPECT_EQ(byTag.at("med")->model.entries.at(0).headword, "diagnosis");
}

TEST_F(CompilerFixture, TheSameInputsGiveTheSameBytesAndTranslationKeys) {
  BuildInputs in = Inputs();
  SystemDictionary a = DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  SystemDictionary b = DictionaryBuilder(Inputs(), BuildOptions{}, diag_).BuildSystem();
  EXPECT_EQ(a.bytes, b.bytes);
  // A key depends on its inputs only; a taken key is avoided by a different one.
  std::unordered_map<uint32_t, int> first, second;
  const uint32_t key = DictionaryBuilder::TranslationKey("eat", 54, "{x}", first);
  EXPECT_EQ(DictionaryBuilder::TranslationKey("eat", 54, "{x}", second), key);
  EXPECT_NE(DictionaryBuilder::TranslationKey("eat", 54, "{x}", second), key);
}

TEST_F(CompilerFixture, TooLargeADictionaryLosesItsLeastUsefulHeadwordsFirst) {
  BuildInputs in = Inputs();
  BuildOptions options;
  SystemDictionary whole = DictionaryBuilder(in, options, diag_).BuildSystem();
  options.maxFileBytes = whole.bytes.size() - 1;
  SystemDictionary cut = DictionaryBuilder(in, options, diag_).BuildSystem();
  EXPECT_LE(cut.bytes.size(), options.maxFileBytes);
  EXPECT_GT(cut.droppedHeadwords, 0u);
  CompiledDictImage image(cut.bytes.data(), cut.bytes.size(), CompiledDictVersion::k50);
  EXPECT_FALSE(ReadingsOf(image, "the").empty());  // core words stay
  EXPECT_FALSE(ReadingsOf(image, "go").empty());   // the most frequent word stays
  EXPECT_TRUE(ReadingsOf(image, "zyzzyva").empty());
}

TEST_F(CompilerFixture, MistakesInTheCoreLexiconAreReportedWithTheirLines) {
  BuildInputs in = Inputs("bad.lex");
  DictionaryBuilder(in, BuildOptions{}, diag_).BuildSystem();
  std::string all;
  for (const std::string& m : diag_.Messages()) all += m + "\n";
  for (const char* expected :
       {"bad.lex:2:1: error: unknown grammar code 'VI99'", "bad.lex:3:", "is not japanese/marker",
        "bad.lex:4:1: error: translation of 'come' does not fit marker 'v5k'",
        "bad.lex:5:1: error: 'nowhere' has no VI01 reading", "bad.lex:6:1: error: expected: headword | grammar code"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
}

}  // namespace
}  // namespace zr::dictc
