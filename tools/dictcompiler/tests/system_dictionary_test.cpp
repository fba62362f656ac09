// The compiled system dictionary as translation sees it: words looked up through the rewriting
// composite, with the reading a translation would take first (highest P value) and its first
// translation; every reading translated; the development sentences' words found with a
// translation.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/common/semantic_features.h"
#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/compiled_format.h"
#include "engine/dictionary/composite_dictionary.h"
#include "engine/dictionary/sentence_word_lists.h"
#include "engine/dictionary/tests/reading_fixture.h"

#include <fcntl.h>

namespace {

using fixture::CodeOf;

std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = out.size();
  char* at = out.data();
  iconv(cd, &in, &inLeft, &at, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

class SystemDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) GTEST_SKIP() << "the build did not make the system dictionary";
    int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
    ASSERT_GE(fd, 0);
    system_ = Dictionary_EX(new DictionaryRep_EX_50Compiled(fd));
    lookup_ = Dictionary_EX(new RewritingCompositeDictionaryRep_XX({system_}));
  }

  // The translated reading a word's look-up offers first: the highest P value among the found
  // entries' readings that have a translation (the earlier one on a tie).
  struct Best {
    int code = 0;
    GrammarStrings strings;
    std::string text;
    int targetPOS = 0;
    int classAtom = 0;  // the semantic atom of the word itself, 0 when it has none
  };
  std::optional<Best> Lookup(const std::string& word) {
    std::optional<Best> best;
    int bestP = -32768;
    for (auto e = lookup_.Lookup(word); !e.AtEnd(); e.Advance()) {
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance()) {
        auto p = f.Current().GetParaphrases();
        if (p.AtEnd() || (best && f.Current().GetPValue(0) <= bestP)) continue;
        bestP = f.Current().GetPValue(0);
        best = Best{f.Current().GetGrammarCode(), f.Current().GetGrammarStrings(), p.Current().GetText(),
                    p.Current().GetTargetPOS(), p.Current().GetSemanticSlots()[0].atoms[0]};
      }
    }
    return best;
  }

  Dictionary_EX system_;
  Dictionary_EX lookup_;
};

constexpr char kVerbThird[] = "S1____0000______________";
constexpr char kVerbPast[] = "C2____0000______________";
constexpr char kTransPastPpl[] = "C2_D110000______________";
constexpr char kIntrPastPpl[] = "C2_D__0000______________";
constexpr char kTransPpl[] = "0__D110000______________";
constexpr char kGerund[] = "0_G__10000______________";
constexpr char kPlural[] = "PPPC1100120M0__";
constexpr char kName[] = "SSSC1112110U00_";

TEST_F(SystemDictionary, WordsOfEveryKindReachTheirTranslationAndGrammarStrings) {
  const struct {
    const char* word;
    const char* code;
    const char* text;    // UTF-8 here, Shift-JIS in the dictionary
    const char* string;  // the first grammar string; null: not checked
    const char* second = nullptr;
  } cases[] = {
      // Regular and irregular verb forms, phrasal verbs and their forms.
      {"walked", "VI01", "{歩}k-", kIntrPastPpl},
      {"walks", "VI01", "{歩}k-", kVerbThird},
      {"seems", "VI01", "{見え}-", kVerbThird},
      {"comes", "VI01", "{来}-", kVerbThird},
      {"goes", "VI01", "{行}k-", kVerbThird},
      {"went", "VI01", "{行}k-", kVerbPast},
      {"run", "VI01", "{走}r-", "P1I0__0000______________"},
      {"running", "VI01", "{走}r-", kGerund},
      {"make", "VT01", "{作}r-", "P1I0__0000______________"},
      {"looked", "VI01", "{見}-", kIntrPastPpl},
      {"happened", "VI01", "{起こ}r-", kIntrPastPpl},
      {"ate", "VT01", "{食べ}-", kVerbPast},
      {"eaten", "VT01", "{食べ}-", kTransPpl},
      {"eats", "VT01", "{食べ}-", kVerbThird},
      {"eating", "VT01", "{食べ}-", kGerund},
      {"checked", "VT01", "{確認}su-", kTransPastPpl},
      {"stopped", "VT01", "{止め}-", kTransPastPpl},
      {"asked", "VT01", "{尋ね}-", kTransPastPpl},
      {"worked", "VI01", "{働}k-", kIntrPastPpl},
      {"learned", "VT01", "{学}b-", kTransPastPpl},
      {"learnt", "VT01", "{学}b-", kTransPastPpl},
      {"likes", "VT01", "{好}m-", kVerbThird},
      {"studies", "VT01", "{勉強}su-", kVerbThird},
      {"wrote", "VT01", "{書}k-", kVerbPast},
      {"written", "VT01", "{書}k-", kTransPpl},
      {"says", "VT01", "{言}w-", kVerbThird},
      {"told", "VT01", "{言}w-", kTransPastPpl},
      {"thought", "VT01", "{思}w-", kTransPastPpl},
      {"put", "VT01", "{置}k-", "P1I0__0000______________"},
      {"gave up", "VT07", "{諦め}-", kVerbPast, "up"},
      {"giving up", "VT07", "{諦め}-", kGerund, "up"},
      {"looking for", "VT07", "{探}s-", kGerund, "for"},
      {"got up", "VI03", "{起き}-", kVerbPast, "up"},
      {"is", "BE", "{である}", kVerbThird},
      {"are", "BE", "{である}", "P1____0000______________"},
      {"has", "HAVE", "{持}t-", kVerbThird},
      // Adjective forms.
      {"happier", "ADJ", "{幸せ}", "00100000000_____________"},
      {"biggest", "ADJ", "{大き}-", "00200000000_____________"},
      {"better", "ADJ", "{良}-", "00100000000_____________"},
      {"red", "ADJ", "{赤}-", "00000000000_____________"},
      {"fast", "ADJ", "{速}-", "00000000000_____________"},
      {"beautiful", "ADJ", "{美し}-", nullptr},
      // Nouns: countable, irregular and regular plurals, mass and plural nouns.
      {"women", "N", "{女性}", kPlural},
      {"children", "N", "{子供}", kPlural},
      {"cats", "N", "{猫}", kPlural},
      {"boxes", "N", "{箱}", kPlural},
      {"houses", "N", "{家}", kPlural},
      {"books", "N", "{本}", kPlural},
      {"book", "N", "{本}", "SSSC1101110M0__"},
      {"water", "N", "{水}", "SSSC1101110U0__"},
      {"information", "N", "{情報}", "SSSC1101110U0__"},
      {"money", "N", "{お金}", "SSSC1101110U0__"},
      {"people", "N", "{人々}", "PPPC1100120U0__"},
      // Proper names: the core lexicon's katakana of people's names, edict's translation, the
      // katakana loanword of the same common noun, or the word itself; the lower-case word stays a
      // word of its own.
      {"Japan", "N", "{日本}", kName},
      {"Tokyo", "N", "{東京}", kName},
      {"China", "N", "{中国}", kName},
      {"London", "N", "{ロンドン}", kName},  // the kana of 倫敦, an ateji spelling
      {"Canada", "N", "{カナダ}", kName},    // not 加, an abbreviation
      {"John", "N", "{ジョン}", kName},
      {"Ken", "N", "{ケン}", kName},
      {"Smith", "N", "{スミス}", kName},
      {"smith", "N", "{鍛冶屋}", "SSSC1101110M0__"},
      {"Abelard", "N", "zxqUSE_SURFACE_FORM", kName},
      {"Hunter", "N", "{ハンター}", kName},          // spelled as its noun's katakana loanword (hunter)
      {"Mason", "N", "zxqUSE_SURFACE_FORM", kName},  // its noun has only kanji (石工)
      // Function words.
      {"my", "PRN", "{私の}", nullptr},
      {"I", "PRN", "{私}", "CSSI1001110U0__"},  // any number ("I see", "I am"); I: only a subject
      {"me", "PRN", "{私}", "SSSC0101110U0__"},
      {"them", "PRN", "{彼ら}", "PPPC0100120U0__"},
      {"this", "DET", "{この}", nullptr},
      {"the", "ART", "{その}", nullptr},
      {"of", "OF", "{}-", "of"},  // the adjectival-noun class adds the の
      {"and", "and", "{と}", nullptr},
      {"can", "AUXCAN", "{でき}-", nullptr},
      {"don't", "AUX", "{な}-", nullptr},
      {"can't", "AUXCAN", "{できな}-", nullptr},
      {",", "CMA", "{、}", nullptr},  // a word token of its own: not an unknown word
      // Adverbs.
      {"often", "ADV", "{よく}", "111100100000____________"},
      {"slowly", "ADV", "{ゆっくり}", nullptr},
      {"quickly", "ADV", "{速く}", nullptr},
      // Frequent open-class words take the hand-checked translation first, not edict's ranking,
      // and their forms share it.
      {"kitchen", "N", "{台所}", "SSSC1101110M0__"},
      {"neighbor", "N", "{隣人}", nullptr},
      {"doctor", "N", "{医者}", nullptr},
      {"airport", "N", "{空港}", nullptr},
      {"breakfast", "N", "{朝食}", nullptr},
      {"shoulder", "N", "{肩}", nullptr},
      {"reason", "N", "{理由}", nullptr},
      {"mistakes", "N", "{間違い}", kPlural},
      {"opinion", "N", "{意見}", nullptr},
      {"education", "N", "{教育}", "SSSC1101110U0__"},
      {"chocolate", "N", "{チョコレート}", "SSSC1101110U0__"},
      {"repair", "VT01", "{修理}su-", "P1I0__0000______________"},
      {"repaired", "VT01", "{修理}su-", kTransPastPpl},
      {"arrest", "VT01", "{逮捕}su-", nullptr},
      {"invites", "VT01", "{招待}su-", kVerbThird},
      {"forgive", "VT01", "{許}s-", nullptr},
      {"hurry", "VI01", "{急}g-", nullptr},
      {"disappeared", "VI01", "{消え}-", kIntrPastPpl},
      // A する verb of one kanji with the godan す negative (属さない, 愛さない) beside one without (値しない).
      {"belongs", "VI01", "{属}s-", kVerbThird},
      {"loves", "VT01", "{愛}s-", kVerbThird},
      {"deserves", "VT01", "{値}su-", kVerbThird},
      {"throw away", "VT07", "{捨て}-", nullptr, "away"},
      {"threw away", "VT07", "{捨て}-", kVerbPast, "away"},
      {"grew up", "VI03", "{育}t-", kVerbPast, "up"},
      {"point out", "VT07", "{指摘}su-", nullptr, "out"},
      {"hungry", "ADJ", "{空腹}", "00000000000_____________"},
      {"dangerous", "ADJ", "{危険}", nullptr},
      {"tired", "ADJ", "{疲れた}", nullptr},
      {"lonely", "ADJ", "{寂し}-", nullptr},
      {"deeper", "ADJ", "{深}-", "00100000000_____________"},
      {"immediately", "ADV", "{すぐに}", "111100100000____________"},
      {"unfortunately", "ADV", "{残念ながら}", nullptr},
      {"especially", "ADV", "{特に}", nullptr},
      {"rarely", "ADV", "{めったに}", nullptr},
  };
  for (const auto& c : cases) {
    std::optional<Best> best = Lookup(c.word);
    ASSERT_TRUE(best.has_value()) << c.word << " is not found with a translation";
    EXPECT_EQ(best->code, CodeOf(c.code)) << c.word;
    EXPECT_EQ(best->text, Sjis(c.text)) << c.word;
    if (c.string) {
      EXPECT_EQ(best->strings[0], c.string) << c.word;
    }
    if (c.second) {
      EXPECT_EQ(best->strings[1], c.second) << c.word;
    }
  }
}

// Possessives and the like in their determiner class, so that they are shown as written: the
// adjectival-noun class would add a second の ("私のの").
// Reporting verbs have a that-clause reading beside their plain one, core verbs included.
// A month or a day that the core lexicon lists for the time phrases ("last August") keeps its
// capitalised name entry, the noun a sentence's "in April" is read with; other core words leave
// their names to the core lexicon ("May" the modal has no name entry of its own), and so do the
// -ing forms of core verbs ("Reading" the town). A person's name of the core lexicon keeps its
// entry beside the common word ("Rose").
TEST_F(SystemDictionary, MonthsKeepTheirNameBesideTheirCoreReading) {
  const struct {
    const char* word;
    const char* text;  // the name entry's translation; null: no name entry
  } cases[] = {{"April", "{４月}"}, {"August", "{８月}"}, {"December", "{１２月}"},
               {"May", nullptr},    {"Reading", nullptr}, {"Rose", "{ローズ}"}};
  for (const auto& c : cases) {
    std::optional<std::string> name;
    for (auto e = system_.Lookup(c.word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance()) {
        auto p = f.Current().GetParaphrases();
        if (f.Current().GetGrammarCode() == CodeOf("N") && f.Current().GetGrammarStrings()[0] == kName && !p.AtEnd())
          name = p.Current().GetText();
      }
    if (c.text) {
      ASSERT_TRUE(name.has_value()) << c.word << " has no name entry";
      EXPECT_EQ(*name, Sjis(c.text)) << c.word;
    } else {
      EXPECT_FALSE(name.has_value()) << c.word;
    }
  }
}

// A name of several words that is also a common noun takes the noun's translation where edict
// has none for the name; a name without either keeps its spelling.
TEST_F(SystemDictionary, NamesOfSeveralWordsTakeTheirCommonNounsTranslation) {
  const struct {
    const char* word;
    const char* text;
  } cases[] = {{"Supreme Court", "{大審院}"}, {"Great War", "{大戦}"}, {"New York City", "zxqUSE_SURFACE_FORM"}};
  for (const auto& c : cases) {
    std::optional<std::string> name;
    for (auto e = system_.Lookup(c.word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance()) {
        auto p = f.Current().GetParaphrases();
        if (f.Current().GetGrammarStrings()[0] == kName && !p.AtEnd()) name = p.Current().GetText();
      }
    ASSERT_TRUE(name.has_value()) << c.word << " has no name entry";
    EXPECT_EQ(*name, Sjis(c.text)) << c.word;
  }
}

// The plural of a letter or a two-letter abbreviation read as a noun ("ha", "u", "i") is no
// reading of the function word it spells.
TEST_F(SystemDictionary, FunctionWordsAreNoPluralsOfAbbreviations) {
  for (const char* word : {"has", "us", "is", "as"}) {
    for (auto e = system_.Lookup(word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance())
        EXPECT_NE(f.Current().GetGrammarCode(), CodeOf("N")) << word << " has a noun reading";
  }
}

// A noun the core lexicon lists as nothing else is no comparative of an adjective ("number" of
// "numb"); comparatives that are no such noun are still made ("colder", "later", "faster").
TEST_F(SystemDictionary, CoreNounsAreNoComparatives) {
  const struct {
    const char* word;
    bool adjective;
  } cases[] = {{"number", false}, {"colder", true}, {"later", true}, {"faster", true}};
  for (const auto& c : cases) {
    bool adjective = false;
    for (auto e = system_.Lookup(c.word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance())
        adjective = adjective || f.Current().GetGrammarCode() == CodeOf("ADJ");
    EXPECT_EQ(adjective, c.adjective) << c.word;
  }
}

// A word held in lower case that WordNet also lists capitalised as a name carries the name mark on
// its translations ("monday" Monday, "english" English); a common word without such a name does
// not ("trump", "table").
TEST_F(SystemDictionary, WordsThatAlsoNameSomethingAreMarked) {
  const struct {
    const char* word;
    bool marked;
  } cases[] = {{"monday", true}, {"english", true}, {"trump", false}, {"table", false}};
  for (const auto& c : cases) {
    bool marked = false, found = false;
    for (auto e = system_.Lookup(c.word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance())
        for (auto p = f.Current().GetParaphrases(); !p.AtEnd(); p.Advance()) {
          found = true;
          marked = marked || p.Current().GetParaphraseFlag();
        }
    EXPECT_TRUE(found) << c.word;
    EXPECT_EQ(marked, c.marked) << c.word;
  }
}

// A verb whose core lines are only frames ("tear ... up" split by its object) keeps WordNet's
// plain readings beside them, with their irregular forms: "She tore the letter".
TEST_F(SystemDictionary, VerbsWithOnlyFrameLinesKeepTheirPlainReadings) {
  const struct {
    const char* word;
    const char* code;
    const char* text;
  } cases[] = {{"tear", "VT01", "{破}r-"}, {"tore", "VT01", "{破}r-"}, {"torn", "VI01", "{破れ}-"}};
  for (const auto& c : cases) {
    bool found = false;
    for (auto e = lookup_.Lookup(c.word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance()) {
        auto p = f.Current().GetParaphrases();
        found = found ||
                (f.Current().GetGrammarCode() == CodeOf(c.code) && !p.AtEnd() && p.Current().GetText() == Sjis(c.text));
      }
    EXPECT_TRUE(found) << c.word << " has no " << c.code << " reading " << c.text;
  }
}

TEST_F(SystemDictionary, ReportingVerbsHaveAThatClauseReading) {
  for (const char* word : {"say", "said", "think", "believe", "know", "explain"}) {
    bool found = false;
    for (auto e = lookup_.Lookup(word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance())
        found = found || (f.Current().GetGrammarCode() == CodeOf("VT16") && !f.Current().GetParaphrases().AtEnd());
    EXPECT_TRUE(found) << word;
  }
}

// Common nouns carry the meaning class the particles are chosen by, for their plurals and names
// too ("knives", "Monday"). Everyday words whose first WordNet sense is another ("printer" is a
// person there) have the class of their everyday sense.
TEST_F(SystemDictionary, CommonNounsCarryTheirMeaningClass) {
  const std::pair<const char*, const char*> cases[] = {
      {"teacher", "human"},    {"children", "human"},  {"people", "human"},         {"dog", "animal"},
      {"rabbit", "animal"},    {"pen", "tool"},        {"knives", "tool"},          {"hammer", "instrument"},
      {"computer", "machine"}, {"printer", "machine"}, {"bus", "vehicle"},          {"bicycle", "vehicle"},
      {"shirt", "clothing"},   {"station", "place"},   {"Tokyo", "place"},          {"school", "place"},
      {"morning", "time"},     {"Monday", "time"},     {"summer", "time"},          {"water", "substance"},
      {"bread", "food"},       {"tea", "food"},        {"hand", "body_part"},       {"money", "money"},
      {"tree", "plant"},       {"idea", "abstract"},   {"stone", "natural_object"}, {"family", "human"},
      {"police", "human"},     {"village", "place"},   {"speed", "abstract"},       {"rate", "abstract"},
      {"dollars", "money"},
  };
  for (const auto& [word, atom] : cases) {
    std::optional<Best> best = Lookup(word);
    ASSERT_TRUE(best.has_value()) << word;
    EXPECT_EQ(best->classAtom, zr::SemanticAtomCode(atom)) << word << " is not " << atom;
  }
}

// Frequent words take their everyday sense first in each part of speech: the core lexicon
// overrides the rare or wrong first readings that edict's ranking gives.
TEST_F(SystemDictionary, FrequentWordsTakeTheirEverydaySenseFirst) {
  const struct {
    const char* word;
    const char* code;
    const char* text;  // the reading's first translation, UTF-8 here
  } cases[] = {
      {"pen", "N", "{ペン}"},           {"present", "N", "{贈り物}"},
      {"present", "ADJ", "{現在の}"},   {"well", "ADV", "{よく}"},

      {"loudly", "ADV", "{大声で}"},    {"field", "N", "{野原}"},

      {"around", "ADV", "{周りに}"},    {"never", "ADV", "{決して}"},
      {"conclude", "VT01", "{終え}-"},  {"glance", "VI01", "{ちらりと見}-"},
      {"engage", "VI01", "{従事}su-"},  {"flash", "VI01", "{光}r-"},
      {"adjust", "VT01", "{調整}su-"},  {"compute", "VT01", "{計算}su-"},
      {"fig", "N", "{いちじく}"},       {"presence", "N", "{存在}"},
      {"concentration", "N", "{集中}"}, {"communication", "N", "{通信}"},
      {"authority", "N", "{権威}"},     {"credit", "N", "{信用}"},
      {"appeal", "N", "{訴え}"},        {"consideration", "N", "{考慮}"},
      {"occurrence", "N", "{出来事}"},  {"personnel", "N", "{職員}"},
      {"assistance", "N", "{援助}"},    {"facility", "N", "{施設}"},
      {"humor", "N", "{ユーモア}"},     {"cm", "N", "{センチ}"},
      {"bat", "N", "{バット}"},         {"fit", "ADJ", "{健康}"},
      {"struggle", "N", "{苦闘}"},      {"deal", "N", "{取引}"},
      {"range", "N", "{範囲}"},         {"firm", "N", "{会社}"},
      {"kind", "N", "{種類}"},          {"past", "ADJ", "{過去の}"},
      {"chopsticks", "N", "{箸}"},
  };
  for (const auto& c : cases) {
    std::string first;
    for (auto e = lookup_.Lookup(c.word); !e.AtEnd() && first.empty(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd() && first.empty(); f.Advance())
        if (f.Current().GetGrammarCode() == CodeOf(c.code) && !f.Current().GetParaphrases().AtEnd())
          first = f.Current().GetParaphrases().Current().GetText();
    EXPECT_EQ(first, Sjis(c.text)) << c.word << " " << c.code;
  }
}

TEST_F(SystemDictionary, DeterminerWordsKeepTheirOwnClass) {
  const int det = 112;  // the Japanese symbol DET
  for (const char* word : {"my", "this", "your", "their"}) {
    std::optional<Best> best = Lookup(word);
    ASSERT_TRUE(best.has_value()) << word;
    EXPECT_EQ(best->targetPOS, det) << word;
  }
}

// The file's own grammatical-form list and the test of the readings' codes (conjunction,
// preposition, article) give the same answers.
TEST_F(SystemDictionary, GrammaticalFormWordsAreTheWordsWithTheirCodes) {
  GrammaticalFormWordsInterface_Lookup byCodes(system_.Rep());
  GrammaticalFormWordsInterface_* listed = system_.GetGrammaticalFormWordsInterface();
  ASSERT_NE(listed, nullptr);
  for (const char* word : {"and", "of", "to", "the", "a", "in", "because", "be", "can", "have", "water", "walked"})
    EXPECT_EQ(listed->Contains(word), byCodes.Contains(word)) << word;
  for (const char* word : {"and", "of", "to", "the", "in"}) EXPECT_TRUE(listed->Contains(word)) << word;
  for (const char* word : {"be", "can", "water"}) EXPECT_FALSE(listed->Contains(word)) << word;
}

// A particle verb's reading ("throw away", "get along", and "throw" of "throw it away") requires
// its particle, its second grammar string, as a marker that some reading of the sentence provides
// with the word as its first string; the look-up drops the particle verb otherwise. Every particle
// has such a reading: a preposition's, or a particle's where the word is no preposition.
TEST_F(SystemDictionary, EveryParticleOfAParticleVerbHasAReadingThatProvidesIt) {
  std::ifstream in(ZR_SYSTEM_DICTIONARY, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zr::CompiledDictImage image(bytes.data(), bytes.size(), zr::CompiledDictVersion::k50);
  const std::set<int> particleVerbs = {CodeOf("VT07"), CodeOf("VI03"), CodeOf("VT03")};
  std::set<std::string> provided;
  std::map<std::string, std::string> required;  // particle -> a particle verb with it
  for (uint32_t i = 0; i < image.Header().entryCount; ++i) {
    zr::CompiledEntryRecord e = image.Entry(image.AllEntriesElement(i));
    for (int k = 0; k < e.finePOSCount; ++k) {
      zr::CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, k));
      GrammarStrings strings = image.GrammarStringsAt(f.grammarStrings);
      if (!strings[0].empty() && std::islower(static_cast<unsigned char>(strings[0][0]))) provided.insert(strings[0]);
      if (particleVerbs.contains(f.grammarCode) && !strings[1].empty())
        required.emplace(strings[1], image.String(e.headword));
    }
  }
  for (const char* particle : {"away", "back", "down", "out", "up", "along"})
    EXPECT_TRUE(required.contains(particle)) << particle;
  for (const auto& [particle, verb] : required)
    EXPECT_TRUE(provided.contains(particle)) << particle << " (of " << verb << ")";
}

TEST_F(SystemDictionary, EveryReadingHasATranslation) {
  std::ifstream in(ZR_SYSTEM_DICTIONARY, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zr::CompiledDictImage image(bytes.data(), bytes.size(), zr::CompiledDictVersion::k50);
  size_t readings = 0, untranslated = 0;
  for (uint32_t i = 0; i < image.Header().entryCount; ++i) {
    zr::CompiledEntryRecord e = image.Entry(image.AllEntriesElement(i));
    for (int k = 0; k < e.finePOSCount; ++k) {
      zr::CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(e, k));
      ++readings;
      if (image.ParaphraseHolder(f).paraphraseCount == 0) ++untranslated;
    }
  }
  std::printf("system dictionary: %zu readings, %zu without a translation\n", readings, untranslated);
  EXPECT_GT(readings, 50000u);
  EXPECT_EQ(untranslated, 0u);
}

// The words of a sentence as written: runs of letters, with apostrophes inside a word kept
// ("don't", "mother's").
std::vector<std::string> WordTokens(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (isLetter(c)) {
      cur += c;
    } else if (c == '\'' && !cur.empty() && i + 1 < text.size() && isLetter(text[i + 1])) {
      cur += c;
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  return out;
}

TEST_F(SystemDictionary, DevelopmentSentencesAreFoundWithTranslations) {
  std::ifstream dev(ZR_DEV_SET);
  if (!dev) GTEST_SKIP() << "development set not present";
  size_t tokens = 0, covered = 0;
  std::map<std::string, int> missing;
  // The first translations as a word-by-word gloss would show them: no English inside the
  // braces, and no adjectival noun that already ends in the の its class adds.
  std::set<std::string> english, doubled;
  const std::string no = Sjis("の}");
  auto gloss = [&](const std::string& word) {
    std::optional<Best> best = Lookup(word);
    if (!best) return false;
    const std::string& t = best->text;
    const size_t open = t.find('{'), close = t.find('}');
    for (size_t i = open + 1; open != std::string::npos && i < close; ++i) {
      if (static_cast<unsigned char>(t[i]) >= 0x80) {
        ++i;  // a double-byte character
      } else if (std::isalpha(static_cast<unsigned char>(t[i]))) {
        english.insert(word);
        break;
      }
    }
    if (best->targetPOS == 138 && t.size() >= no.size() && t.compare(t.size() - no.size(), no.size(), no) == 0)
      doubled.insert(word);
    return true;
  };
  for (std::string line; std::getline(dev, line);) {
    for (const std::string& w : WordTokens(line.substr(0, line.find('\t')))) {
      // A clitic the dictionary does not list with its word ("mother's") is looked up apart.
      const size_t apostrophe = w.find('\'');
      const bool found = gloss(w) || (apostrophe != std::string::npos && gloss(w.substr(0, apostrophe)) &&
                                      gloss(w.substr(apostrophe)));
      ++tokens;
      if (found)
        ++covered;
      else
        ++missing[w];
    }
  }
  const double share = tokens ? static_cast<double>(covered) / tokens : 0;
  std::string list;
  for (const auto& [w, n] : missing) list += " " + w;
  std::printf("dev coverage: %zu of %zu word tokens (%.2f%%) found with a translation; not found:%s\n", covered, tokens,
              100 * share, list.c_str());
  EXPECT_GE(share, 0.99);
  EXPECT_TRUE(english.empty()) << "English in the translation of " << *english.begin();
  EXPECT_TRUE(doubled.empty()) << "a doubled の in the translation of " << *doubled.begin();
}

// Verbs of the other sentence frames have a reading of their own beside their plain one, with its
// translation, for their inflected forms too: a to-infinitive (VT28), an object and a
// to-infinitive (VT21), two objects (VT14).
TEST_F(SystemDictionary, VerbsHaveAReadingForEachOfTheirFrames) {
  const struct {
    const char* word;
    const char* code;
  } cases[] = {
      {"decide", "VT28"}, {"decided", "VT28"}, {"hope", "VT28"},   {"begin", "VT28"}, {"began", "VT28"},
      {"need", "VT28"},   {"forgot", "VT28"},  {"ask", "VT21"},    {"told", "VT21"},  {"give", "VT14"},
      {"gave", "VT14"},   {"sends", "VT14"},   {"bought", "VT14"}, {"teach", "VT14"},
  };
  for (const auto& c : cases) {
    bool found = false;
    for (auto e = lookup_.Lookup(c.word); !e.AtEnd(); e.Advance())
      for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Advance())
        found = found || (f.Current().GetGrammarCode() == CodeOf(c.code) && !f.Current().GetParaphrases().AtEnd());
    EXPECT_TRUE(found) << c.word << " " << c.code;
  }
}

}  // namespace
