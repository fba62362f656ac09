// Tests of the analysis, encoding and inflection of Japanese translations, checked against
// real Japanese conjugation.
#include "engine/dictionary/translation_inflection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/common/japanese_symbols.h"
#include "engine/common/tests/sjis_literal.h"

namespace zr {
namespace {

using testing::Sjis;

// JapaneseSymbolIndex answers 0 for a name it doesn't know. The check is non-fatal, so a misspelt
// symbol is reported with its name and the test goes on with index 0; failures that follow it in
// the same test may stem from that.
int Symbol(const char* name) {
  int index = JapaneseSymbolIndex(name);
  EXPECT_NE(index, 0) << name;
  return index;
}

// The kind defaults to verb, so adjective and noun texts must pass their own kind. A null form
// name is allowed and asks for the default form.
std::string Form(const std::string& stored, const char* symbol, const char* form, int kind = kKindVerb) {
  std::string out;
  MakeTranslationForm(out, stored, Symbol(symbol), kind, form);
  return out;
}

// The class is kept as its name rather than its number, so expectations compare readable symbols
// and don't depend on how classes are numbered.
struct Encoded {
  uint16_t result;
  std::string stored;
  std::string className;
};

// Runs one word through EncodeTranslation and gathers the result code, the stored text and the
// class. A missing choice is passed on as a null pointer, not as an empty string. The converted
// choice lives in a local because its c_str() must stay valid during the call.
Encoded Encode(int kind, const char8_t* word, const char8_t* chosen = nullptr) {
  Encoded e{};
  uint16_t cls = 0;
  std::string chosenText = chosen ? Sjis(chosen) : std::string();
  e.result = EncodeTranslation(&e.stored, &cls, kind, Sjis(word).c_str(), chosen ? chosenText.c_str() : nullptr);
  e.className = ConjugationClassName(cls);
  return e;
}

// The counts are indexed by kind number, so their order matters. If a kind is added without a
// count here, the array is padded with 0 and the check for that kind expects an empty list; if a
// kind is removed, the initialiser no longer compiles.
TEST(DeinflectionTable, HasTheListsOfEveryKind) {
  const int counts[kTranslationKindCount] = {56, 1, 1, 30, 1, 2, 1};
  for (int kind = 0; kind < kTranslationKindCount; ++kind) {
    EXPECT_EQ(TranslationDeinflectionTable[kind].count, counts[kind]) << kind;
  }
  // Fatal, because the next lines dereference the pointer. Table 0 is the one the verb tests walk,
  // and its 13 forms are the size of VerbCase::forms.
  ASSERT_NE(ConjugationTable(0), nullptr);
  EXPECT_EQ(ConjugationTable(0)->rowCount, 17);
  EXPECT_EQ(ConjugationTable(0)->formCount, 13);
  EXPECT_EQ(ConjugationTable(1)->rowCount, 67);
  EXPECT_EQ(ConjugationTable(1)->formCount, 42);
  // Just indexes 0 and 1 have tables; the next index answers null instead of reading past the end.
  EXPECT_EQ(ConjugationTable(2), nullptr);
  // Every live row code is the code of its row's symbol.
  for (int t = 0; t < 2; ++t) {
    const ConjugationTableData* table = ConjugationTable(t);
    for (int r = 0; r < table->rowCount; ++r) {
      // A zero code marks a row that is not live, so its name is not looked up; otherwise Symbol
      // could report names that need not exist.
      if (table->rowCodes[r] == 0) continue;
      EXPECT_EQ(GrammarSymbolCode(Symbol(table->rowNames[r])), table->rowCodes[r]) << table->rowNames[r];
    }
  }
}

TEST(AnalyzeTranslation, AmbiguousVerbGivesBothPastTenses) {
  // Starting at -1 shows that the call really writes the value, since the tests see 0, 1 and 2 as
  // answers.
  int ambiguity = -1;
  CandidateBuffers candidates;
  // The buffers are filled with junk first so that the empty strings expected in slots 2 and 3
  // prove that the call cleared the unused candidates. Without this, leftover zeros on the stack
  // could pass for cleared slots.
  std::memset(candidates, 'x', sizeof candidates);
  int formCount = 0;
  const DeinflectionForm* forms = nullptr;
  ASSERT_EQ(AnalyzeTranslation(&ambiguity, &candidates, &forms, &formCount, kKindVerb, Sjis(u8"書く").c_str()), 0);
  // This value is no count of candidates: here it is 2 with two candidates, while the progressive
  // adjective further down gives 1 with two candidates as well. An ending that needs no choice
  // gives 0, as for 来る.
  EXPECT_EQ(ambiguity, 2);
  EXPECT_EQ(formCount, 2);
  EXPECT_EQ(std::string(candidates[0]), Sjis(u8"書いた"));
  EXPECT_EQ(std::string(candidates[1]), Sjis(u8"書った"));
  EXPECT_EQ(candidates[2][0], '\0');
  EXPECT_EQ(candidates[3][0], '\0');

  // Both choices store the same text, {書}k-, so the class alone remembers which past tense was
  // picked: VCk leads to 書いた and VCik to 書った. Losing the class would lose the choice.
  Encoded e = Encode(kKindVerb, u8"書く", u8"書いた");
  EXPECT_EQ(e.stored, Sjis(u8"{書}k-"));
  EXPECT_EQ(e.className, "VCk");
  e = Encode(kKindVerb, u8"書く", u8"書った");
  EXPECT_EQ(e.stored, Sjis(u8"{書}k-"));
  EXPECT_EQ(e.className, "VCik");
}

TEST(AnalyzeTranslation, KanjiPatternsComeBeforeGeneralOnes) {
  int ambiguity = -1;
  // 来る ends in る like 食べる, which has two possible forms. An ambiguity of 0 shows that the pattern
  // for this kanji was taken before the general one, so Encode needs no chosen form and gets Vku
  // straight away.
  ASSERT_TRUE(LookupInflectionKind(&ambiguity, kKindVerb, Sjis(u8"来る").c_str()));
  EXPECT_EQ(ambiguity, 0);
  Encoded e = Encode(kKindVerb, u8"来る");
  EXPECT_EQ(e.className, "Vku");
  EXPECT_EQ(e.stored, Sjis(u8"{来}-"));
}

TEST(AnalyzeTranslation, AdjectiveKindOfAProgressiveVerb) {
  CandidateBuffers candidates;
  int ambiguity = 0;
  // The word is already inflected, so the candidates run the other way from those of a plain verb:
  // they are dictionary forms, not past tenses. している can come from する or from す, hence 勉強する and
  // 勉強す.
  ASSERT_EQ(AnalyzeTranslationCandidates(&ambiguity, &candidates, kKindAdjective, Sjis(u8"勉強している").c_str()), 0);
  EXPECT_EQ(ambiguity, 1);
  EXPECT_EQ(std::string(candidates[0]), Sjis(u8"勉強する"));
  EXPECT_EQ(std::string(candidates[1]), Sjis(u8"勉強す"));

  // Choosing 勉強する settles the class. The stored text keeps si after the brace, the part shared by
  // the forms, while the class supplies the rest.
  Encoded e = Encode(kKindAdjective, u8"勉強している", u8"勉強する");
  EXPECT_EQ(e.stored, Sjis(u8"{勉強}si-"));
  EXPECT_EQ(e.className, "ADJTAtesu");
}

TEST(AnalyzeTranslation, BoundaryPatternMustStartAtACharacter) {
  // 美しい ends in the kana い: an i-adjective. 押し ends in "si", whose "i" is no character of
  // its own, so the adjective pattern does not apply and the catch-all record does.
  EXPECT_EQ(Encode(kKindAdjective, u8"美しい").className, "ADJ");
  EXPECT_EQ(Encode(kKindAdjective, u8"押し").className, "NAno");
}

// A noun needs no particular ending, so the stored text is simply the word in braces with no
// hyphen or consonant code. The failures below must therefore come from the kind, the bytes or the
// length, not from the word's shape.
TEST(AnalyzeTranslation, NounsAcceptEveryWordAndFailuresAre301) {
  Encoded e = Encode(kKindNoun, u8"本");
  EXPECT_EQ(e.result, 0);
  EXPECT_EQ(e.stored, Sjis(u8"{本}"));
  EXPECT_EQ(e.className, "N");
  // The same word asked with another kind is searched again: the cache holds one kind.
  EXPECT_EQ(Encode(kKindVerb, u8"本").result, kNoPatternMatches);
  // Asking for the noun again after the failed verb search checks that the failure is not
  // remembered for the word itself.
  EXPECT_EQ(Encode(kKindNoun, u8"本").result, 0);

  // 0x82 opens a double-byte character, but 0x20 cannot be its second byte, so the text is refused
  // even for nouns. The four output pointers may all be null when just the result code is wanted.
  EXPECT_EQ(AnalyzeTranslation(nullptr, nullptr, nullptr, nullptr, kKindNoun, "\x82\x20"), kNoPatternMatches)
      << "invalid Shift-JIS";
  // The table test lists seven kinds, numbered 0 to 6, so 7 lies just outside and is answered with
  // the ordinary failure code.
  EXPECT_EQ(AnalyzeTranslation(nullptr, nullptr, nullptr, nullptr, 7, "a"), kNoPatternMatches);
  // Plain letters make an acceptable noun, so the length of 5000 bytes is what makes this one
  // fail.
  std::string huge(5000, 'a');
  EXPECT_EQ(AnalyzeTranslation(nullptr, nullptr, nullptr, nullptr, kKindNoun, huge.c_str()), kNoPatternMatches);
}

// Threads analysing different words at once each get the record of their own word, never the
// cached record of another thread's word.
TEST(AnalyzeTranslation, ConcurrentAnalysesSeeTheirOwnWords) {
  const std::string words[] = {Sjis(u8"書く"), Sjis(u8"来る"), Sjis(u8"泳ぐ"), Sjis(u8"食べる")};
  // These counts run parallel to words. A thread that received the record of a word with another
  // count, such as 来る (1) in place of 書く (2), would record a mismatch.
  const int formCounts[] = {2, 1, 1, 2};
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start and each thread writes just its own
  // element, so no lock is needed and no element moves while in use.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    // t is copied because the loop changes it while earlier threads are running. The other
    // variables are taken by reference and outlive the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // The offset t keeps the threads on different words at the same step: at i = 0 they take
        // words 0, 1, 2 and 3, at i = 1 words 1, 2, 3 and 0. That gives a shared record the best
        // chance of being overwritten between search and use.
        int w = (t + i) % 4;
        int formCount = 0;
        if (AnalyzeTranslation(nullptr, nullptr, nullptr, &formCount, kKindVerb, words[w].c_str()) != 0 ||
            formCount != formCounts[w]) {
          ++mismatches[t];
        }
      }
    });
  }
  // Joining comes first because the mismatch counts may be read safely only after their writers
  // have ended.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << t;
}

TEST(AnalyzeTranslation, ChoosingAmongCandidates) {
  std::string kaku = Sjis(u8"書く");
  // For an ambiguous word the text must equal one of its candidates; a wrong form and a null are
  // both refused. For 来る, which has nothing to choose, the empty text is accepted and other text
  // such as "x" is not.
  EXPECT_TRUE(IsInflectedFormOf(kKindVerb, kaku.c_str(), Sjis(u8"書った").c_str()));
  EXPECT_FALSE(IsInflectedFormOf(kKindVerb, kaku.c_str(), Sjis(u8"書かった").c_str()));
  EXPECT_FALSE(IsInflectedFormOf(kKindVerb, kaku.c_str(), nullptr));
  std::string kuru = Sjis(u8"来る");
  EXPECT_TRUE(IsInflectedFormOf(kKindVerb, kuru.c_str(), ""));
  EXPECT_FALSE(IsInflectedFormOf(kKindVerb, kuru.c_str(), "x"));

  std::string out = "untouched";
  // The result tells whether a choice is given exactly where one is needed. 書く needs one, so the
  // empty text fails and the first candidate, 書いた, is written as the default. The text "x" then
  // passes although it is no candidate, which makes this check looser than IsInflectedFormOf.
  EXPECT_FALSE(ChooseDefaultBaseForm(kKindVerb, kaku.c_str(), "", out));
  EXPECT_EQ(out, Sjis(u8"書いた"));
  EXPECT_TRUE(ChooseDefaultBaseForm(kKindVerb, kaku.c_str(), "x", out));
  out = "untouched";
  EXPECT_TRUE(ChooseDefaultBaseForm(kKindVerb, kuru.c_str(), "", out));
  // 来る takes no choice, so supplying one fails. There is no default to offer either, and the
  // output keeps its previous text.
  EXPECT_FALSE(ChooseDefaultBaseForm(kKindVerb, kuru.c_str(), "x", out));
  EXPECT_EQ(out, "untouched");
}

// Forms of the verb table whose cells stop before the last kana; the test adds it to read the
// result as a whole word.
std::string VerbCompletion(const char* form) {
  // Passive of 書く yields 書かれ and needs る, Neg yields 書かな and needs い, Imper yields 書きなさ and needs
  // い, Polite yields 書きま and needs す. strcmp returns 0 for equal texts, hence the negations.
  if (!std::strcmp(form, "Passive") || !std::strcmp(form, "Cause")) return Sjis(u8"る");
  if (!std::strcmp(form, "Neg") || !std::strcmp(form, "Imper")) return Sjis(u8"い");
  if (!std::strcmp(form, "Polite")) return Sjis(u8"す");
  return "";
}

// The entries of forms follow the column order of the verb table, because the test uses one index
// for both. Moving a column in the table means moving it in every row here. className serves
// twice: as the class expected from encoding and as the symbol handed to Form.
struct VerbCase {
  const char8_t* word;
  const char8_t* chosen;  // the past tense that settles an ambiguous ending
  const char* className;
  const char8_t* forms[13];  // Present Past Cont Gerund Passive Cause Neg Cohort Imper Imper-IP
                             // Imper-Neg-IP Cohort-P Polite, as whole words
};

// clang-format off
const VerbCase kVerbs[] = {
    {u8"書く", u8"書いた", "VCk",
     {u8"書く", u8"書いた", u8"書いて", u8"書き", u8"書かれる", u8"書かせる", u8"書かない", u8"書こう",
      u8"書きなさい", u8"書け", u8"書くな", u8"書きましょう", u8"書きます"}},
    {u8"行く", nullptr, "VCik",
     {u8"行く", u8"行った", u8"行って", u8"行き", u8"行かれる", u8"行かせる", u8"行かない", u8"行こう",
      u8"行きなさい", u8"行け", u8"行くな", u8"行きましょう", u8"行きます"}},
    {u8"泳ぐ", nullptr, "VCg",
     {u8"泳ぐ", u8"泳いだ", u8"泳いで", u8"泳ぎ", u8"泳がれる", u8"泳がせる", u8"泳がない", u8"泳ごう",
      u8"泳ぎなさい", u8"泳げ", u8"泳ぐな", u8"泳ぎましょう", u8"泳ぎます"}},
    {u8"話す", nullptr, "VCs",
     {u8"話す", u8"話した", u8"話して", u8"話し", u8"話される", u8"話させる", u8"話さない", u8"話そう",
      u8"話しなさい", u8"話せ", u8"話すな", u8"話しましょう", u8"話します"}},
    {u8"待つ", nullptr, "VCt",
     {u8"待つ", u8"待った", u8"待って", u8"待ち", u8"待たれる", u8"待たせる", u8"待たない", u8"待とう",
      u8"待ちなさい", u8"待て", u8"待つな", u8"待ちましょう", u8"待ちます"}},
    {u8"死ぬ", nullptr, "VCn",
     {u8"死ぬ", u8"死んだ", u8"死んで", u8"死に", u8"死なれる", u8"死なせる", u8"死なない", u8"死のう",
      u8"死になさい", u8"死ね", u8"死ぬな", u8"死にましょう", u8"死にます"}},
    {u8"遊ぶ", nullptr, "VCb",
     {u8"遊ぶ", u8"遊んだ", u8"遊んで", u8"遊び", u8"遊ばれる", u8"遊ばせる", u8"遊ばない", u8"遊ぼう",
      u8"遊びなさい", u8"遊べ", u8"遊ぶな", u8"遊びましょう", u8"遊びます"}},
    {u8"読む", nullptr, "VCm",
     {u8"読む", u8"読んだ", u8"読んで", u8"読み", u8"読まれる", u8"読ませる", u8"読まない", u8"読もう",
      u8"読みなさい", u8"読め", u8"読むな", u8"読みましょう", u8"読みます"}},
    {u8"取る", nullptr, "VCr",
     {u8"取る", u8"取った", u8"取って", u8"取り", u8"取られる", u8"取らせる", u8"取らない", u8"取ろう",
      u8"取りなさい", u8"取れ", u8"取るな", u8"取りましょう", u8"取ります"}},
    {u8"買う", u8"買った", "VCw",
     {u8"買う", u8"買った", u8"買って", u8"買い", u8"買われる", u8"買わせる", u8"買わない", u8"買おう",
      u8"買いなさい", u8"買え", u8"買うな", u8"買いましょう", u8"買います"}},
    {u8"問う", u8"問うた", "VCww",
     {u8"問う", u8"問うた", u8"問うて", u8"問い", u8"問われる", u8"問わせる", u8"問わない", u8"問おう",
      u8"問いなさい", u8"問え", u8"問うな", u8"問いましょう", u8"問います"}},
    {u8"食べる", u8"食べた", "VV",
     {u8"食べる", u8"食べた", u8"食べて", u8"食べ", u8"食べられる", u8"食べさせる", u8"食べない", u8"食べよう",
      u8"食べなさい", u8"食べろ", u8"食べるな", u8"食べましょう", u8"食べます"}},
    {u8"見る", nullptr, "VV",
     {u8"見る", u8"見た", u8"見て", u8"見", u8"見られる", u8"見させる", u8"見ない", u8"見よう", u8"見なさい",
      u8"見ろ", u8"見るな", u8"見ましょう", u8"見ます"}},
    {u8"来る", nullptr, "Vku",
     {u8"来る", u8"来た", u8"来て", u8"来", u8"来られる", u8"来させる", u8"来ない", u8"来よう", u8"来なさい",
      u8"来い", u8"来るな", u8"来ましょう", u8"来ます"}},
    {u8"くる", u8"きた", "Vku",
     {u8"くる", u8"きた", u8"きて", u8"き", u8"こられる", u8"こさせる", u8"こない", u8"こよう", u8"きなさい",
      u8"こい", u8"くるな", u8"きましょう", u8"きます"}},
    {u8"勉強する", u8"勉強した", "Vsu",
     {u8"勉強する", u8"勉強した", u8"勉強して", u8"勉強し", u8"勉強される", u8"勉強させる", u8"勉強しない",
      u8"勉強しよう", u8"勉強しなさい", u8"勉強しろ", u8"勉強するな", u8"勉強しましょう", u8"勉強します"}},
    {u8"感ずる", u8"感じた", "Vzu",
     {u8"感ずる", u8"感じた", u8"感じて", u8"感じ", u8"感じられる", u8"感じさせる", u8"感じない", u8"感じよう",
      u8"感じなさい", u8"感じろ", u8"感ずるな", u8"感じましょう", u8"感じます"}},
};
// clang-format on

TEST(VerbConjugation, EveryClassInEveryForm) {
  const ConjugationTableData* table = ConjugationTable(0);
  // Some rows look redundant but show different things. 来る hides the vowel changes of its stem
  // behind the kanji, while くる spells them out: きた, こない, くる. 買う and 問う share an ending and differ
  // in the past tense, 買った against 問うた.
  for (const VerbCase& verb : kVerbs) {
    Encoded e = Encode(kKindVerb, verb.word, verb.chosen);
    // A failed encoding leaves no stored text worth conjugating, so this ends the whole test,
    // while a wrong form below is reported and the loop goes on to the next.
    ASSERT_EQ(e.result, 0) << verb.className;
    EXPECT_EQ(e.className, verb.className);
    // The table test pins formCount at 13, which keeps f inside VerbCase::forms.
    for (int f = 0; f < table->formCount; ++f) {
      const char* form = table->formNames[f];
      std::string completed = Form(e.stored, verb.className, form) + VerbCompletion(form);
      EXPECT_EQ(completed, Sjis(verb.forms[f])) << verb.className << " " << form;
    }
  }
}

// The forms of the verb table for the suru variants that no analysis produces.
TEST(VerbConjugation, SuruVariantsByTheirSymbols) {
  // The stored texts are written by hand here, and their code after the brace must suit the class:
  // s for Vsus, su for Vsuse. Cells are compared as they are, without VerbCompletion, so Passive
  // is 愛され and Neg is 愛さな.
  EXPECT_EQ(Form(Sjis(u8"{愛}s-"), "Vsus", "Present"), Sjis(u8"愛する"));
  EXPECT_EQ(Form(Sjis(u8"{愛}s-"), "Vsus", "Neg"), Sjis(u8"愛さな"));
  EXPECT_EQ(Form(Sjis(u8"{愛}s-"), "Vsus", "Passive"), Sjis(u8"愛され"));
  EXPECT_EQ(Form(Sjis(u8"{察}su-"), "Vsuse", "Passive"), Sjis(u8"察せられ"));
  EXPECT_EQ(Form(Sjis(u8"{察}su-"), "Vsuse", "Past"), Sjis(u8"察した"));
}

// Forms are listed by name rather than by position, so a row can pick a few of the table's 42
// columns, and reordering those columns doesn't disturb it.
struct AdjectiveCase {
  const char8_t* word;  // analysed as kind 0, or the stored text when symbol is set
  const char8_t* chosen;
  const char* className;  // expected class, or the symbol of a stored text
  // When true, word is already a stored text and goes straight to conjugation. className then
  // selects the class and is not compared with an analysis result.
  bool stored;
  std::vector<std::pair<const char*, const char8_t*>> forms;  // form name, whole result
};

// Only forms whose cells give a whole word are listed.
const AdjectiveCase kAdjectives[] = {
    {u8"高い",
     nullptr,
     "ADJ",
     false,
     {{"Attributive", u8"高い"},
      {"Present-P", u8"高いです"},
      {"Past-IP", u8"高かった"},
      {"Cont", u8"高くて"},
      {"Gerund", u8"高く"},
      {"Neg-P", u8"高くありません"},
      {"D-Past", u8"高くなった"}}},
    {u8"静かな",
     nullptr,
     "NAna",
     false,
     {{"Attributive", u8"静かな"},
      {"Present-IP", u8"静かだ"},
      {"Past-P", u8"静かでした"},
      {"Gerund", u8"静かに"},
      {"Negha-P", u8"静かではありません"},
      {"Neg-P", u8"静かでありません"},
      {"D-Past", u8"静かになった"}}},
    {u8"木製の",
     nullptr,
     "NAno",
     false,
     {{"Attributive", u8"木製の"}, {"Present-IP", u8"木製だ"}, {"Past-P", u8"木製でした"}}},
    {u8"{同じ}",
     nullptr,
     "NAzero",
     true,
     {{"Attributive", u8"同じ"}, {"Present-IP", u8"同じだ"}, {"Past-IP", u8"同じだった"}}},
    {u8"行くべき",
     nullptr,
     "NAbeki",
     false,
     {{"Attributive", u8"行くべき"}, {"Present-IP", u8"行くべきだ"}, {"Past-P", u8"行くべきでした"}}},
    {u8"書く",
     u8"書いた",
     "VADJck",
     false,
     {{"Attributive", u8"書く"},
      {"Present-P", u8"書きます"},
      {"Past-IP", u8"書いた"},
      {"Cont", u8"書いて"},
      {"LookGerund", u8"書くように"},
      {"Cohort", u8"書こう"},
      {"Imper-IP", u8"書け"},
      {"Imper-Neg-P", u8"書かないでください"},
      {"Cohort-P", u8"書きましょう"}}},
    {u8"食べる",
     u8"食べた",
     "VADJvv",
     false,
     {{"Attributive", u8"食べる"},
      {"Present-P", u8"食べます"},
      {"Past-IP", u8"食べた"},
      {"Cont", u8"食べて"},
      {"Negha-P", u8"食べはしません"},
      {"Cohort", u8"食べよう"},
      {"Imper-IP", u8"食べろ"},
      {"Imper-Neg-P", u8"食べないでください"}}},
    {u8"勉強する",
     u8"勉強した",
     "VADJsu",
     false,
     {{"Attributive", u8"勉強する"},
      {"Past-IP", u8"勉強した"},
      {"Neg-P", u8"勉強しません"},
      {"Cohort", u8"勉強しよう"},
      {"Imper-IP", u8"勉強しろ"},
      {"Imper-P", u8"勉強してください"}}},
    {u8"くる",
     u8"きた",
     "VADJku",
     false,
     {{"Attributive", u8"くる"},
      {"Past-IP", u8"きた"},
      {"Cohort", u8"こよう"},
      {"Imper-IP", u8"こい"},
      {"Present-P", u8"きます"}}},
    {u8"買う",
     u8"買った",
     "VADJcw",
     false,
     {{"Past-IP", u8"買った"},
      {"Cohort", u8"買おう"},
      {"Imper-IP", u8"買え"},
      {"Neg-P", u8"買いません"},
      {"Imper-Neg-P", u8"買わないでください"}}},
    {u8"話す", nullptr, "VADJcs", false, {{"Past-IP", u8"話した"}, {"Cohort", u8"話そう"}, {"Cont", u8"話して"}}},
    {u8"待つ", nullptr, "VADJct", false, {{"Past-IP", u8"待った"}, {"Imper-IP", u8"待て"}}},
    {u8"読む", nullptr, "VADJcm", false, {{"Past-IP", u8"読んだ"}, {"Cont", u8"読んで"}, {"Cohort", u8"読もう"}}},
    {u8"壊れた",
     nullptr,
     "ADJTAvv",
     false,
     {{"Attributive", u8"壊れた"},
      {"Present-IP", u8"壊れている"},
      {"Past-IP", u8"壊れていた"},
      {"Neg-P", u8"壊れていません"},
      {"Gerund", u8"壊れ"},
      {"Imper-IP", u8"壊れろ"},
      {"D-Present", u8"壊れる"}}},
    {u8"困った",
     u8"困る",
     "ADJTAcr",
     false,
     {{"Attributive", u8"困った"},
      {"Present-IP", u8"困っている"},
      {"Past-P", u8"困っていました"},
      {"Gerund", u8"困り"},
      {"Cohort", u8"困ろう"},
      {"D-Present", u8"困る"}}},
    {u8"勉強した",
     u8"勉強する",
     "ADJTAsu",
     false,
     {{"Attributive", u8"勉強した"},
      {"Present-IP", u8"勉強している"},
      {"Gerund", u8"勉強し"},
      {"D-Present", u8"勉強する"},
      {"Imper-IP", u8"勉強しろ"}}},
    {u8"話した",
     u8"話す",
     "ADJTAcs",
     false,
     {{"Attributive", u8"話した"}, {"Present-IP", u8"話している"}, {"Cohort", u8"話そう"}, {"D-Present", u8"話す"}}},
    {u8"読んだ",
     u8"読む",
     "ADJDAcm",
     false,
     {{"Attributive", u8"読んだ"}, {"Present-IP", u8"読んでいる"}, {"Gerund", u8"読み"}, {"D-Present", u8"読む"}}},
    {u8"泳いだ",
     nullptr,
     "ADJDAcg",
     false,
     {{"Attributive", u8"泳いだ"}, {"Present-IP", u8"泳いでいる"}, {"Gerund", u8"泳ぎ"}, {"D-Present", u8"泳ぐ"}}},
    {u8"来た",
     nullptr,
     "ADJTAku",
     false,
     {{"Attributive", u8"来た"}, {"Present-IP", u8"来ている"}, {"Neg-P", u8"来ていません"}, {"D-Present", u8"来る"}}},
    {u8"会った",
     u8"会う",
     "ADJTAcw",
     false,
     {{"Attributive", u8"会った"},
      {"Present-IP", u8"会っている"},
      {"Gerund", u8"会い"},
      {"Cohort", u8"会おう"},
      {"Imper-IP", u8"会え"},
      {"D-Present", u8"会う"}}},
    {u8"持った", u8"持つ", "ADJTAct", false, {{"Gerund", u8"持ち"}, {"D-Present", u8"持つ"}}},
    {u8"行った",
     u8"行く",
     "ADJTAcik",
     false,
     {{"Attributive", u8"行った"}, {"Gerund", u8"行き"}, {"D-Present", u8"行く"}}},
    {u8"書いている",
     nullptr,
     "ADJTAteck",
     false,
     {{"Attributive", u8"書いている"},
      {"Past-IP", u8"書いていた"},
      {"Perfect", u8"書いていた"},
      {"Gerund", u8"書き"},
      {"D-Present", u8"書く"}}},
    {u8"寝ている",
     nullptr,
     "ADJTAtevv",
     false,
     {{"Attributive", u8"寝ている"}, {"Past-IP", u8"寝ていた"}, {"D-Present", u8"寝る"}}},
    {u8"住んでいる",
     u8"住む",
     "ADJDAdecm",
     false,
     {{"Attributive", u8"住んでいる"}, {"Past-IP", u8"住んでいた"}, {"D-Present", u8"住む"}}},
    {u8"{書}i-", nullptr, "ADJTAteck2", true, {{"Perfect", u8"書いた"}, {"Perfect-P", u8"書きました"}}},
    {u8"{尖}r-",
     nullptr,
     "ADJRUTAcr",
     true,
     {{"Attributive", u8"尖った"}, {"Present-IP", u8"尖っている"}, {"Gerund", u8"尖り"}, {"D-Present", u8"尖る"}}},
};

TEST(AdjectiveConjugation, AdjectivesAndAdjectivalVerbForms) {
  for (const AdjectiveCase& adjective : kAdjectives) {
    std::string stored;
    if (adjective.stored) {
      stored = Sjis(adjective.word);
    } else {
      // The kind decides the class: 書く is VCk as a verb but VADJck here. The choice depends on the
      // word's own form: a plain 書く is settled by its past 書いた, whereas a past 困った is settled by
      // its plain form 困る.
      Encoded e = Encode(kKindAdjective, adjective.word, adjective.chosen);
      ASSERT_EQ(e.result, 0) << adjective.className;
      EXPECT_EQ(e.className, adjective.className);
      stored = e.stored;
    }
    for (const auto& [form, expected] : adjective.forms) {
      // The kind must be given, since Form would otherwise treat the text as a verb.
      EXPECT_EQ(Form(stored, adjective.className, form, kKindAdjective), Sjis(expected))
          << adjective.className << " " << form;
    }
  }
}

TEST(MakeTranslationForm, DefaultsAndFallbacks) {
  std::string kaku = Sjis(u8"{書}k-");
  // An unknown form name is no error: it falls back to column 0, just as a null name does. Column
  // 0 differs by table, Present for verbs and Attributive for adjectives.
  EXPECT_EQ(Form(kaku, "VCk", "NoSuchForm"), Sjis(u8"書く")) << "form 0 (Present)";
  EXPECT_EQ(Form(kaku, "VCk", nullptr), Sjis(u8"書く"));
  EXPECT_EQ(Form(Sjis(u8"{高}-"), "ADJ", "NoSuchForm", kKindAdjective), Sjis(u8"高い")) << "form 0 (Attributive)";
  // Two ways to do without a table. N has no conjugation, so the form name is ignored and the
  // braces are dropped, giving 本. PostP needs no class at all, and the romanised -wo is simply
  // converted to を.
  EXPECT_EQ(Form(Sjis(u8"{本}"), "N", "Present", kKindNoun), Sjis(u8"本")) << "no table: the base form";
  EXPECT_EQ(Form("-wo", "PostP", nullptr, kKindNoun), Sjis(u8"を")) << "no class: the text converted";
  // A stem replacement never overwrites the closing brace of a kanji stem.
  EXPECT_EQ(Form(Sjis(u8"{来}-"), "Vku", "Imper-IP"), Sjis(u8"来い"));
}

TEST(GenerateBaseForm, NeedsTheCodeRightAfterTheBrace) {
  std::string out;
  EXPECT_EQ(GenerateBaseForm(Sjis(u8"{書}k-"), kKindVerb, Symbol("VCk"), out), 0);
  EXPECT_EQ(out, Sjis(u8"書く"));
  // VCk and VCik both expect k after the brace, so the same stored text gives 書く for either. They
  // part ways in the past tense, which the base form doesn't show.
  EXPECT_EQ(GenerateBaseForm(Sjis(u8"{書}k-"), kKindVerb, Symbol("VCik"), out), 0);
  EXPECT_EQ(out, Sjis(u8"書く"));
  // VCr looks for r after the brace and finds k, so no form exists. The output is emptied, so the
  // 書く of the call before cannot be mistaken for a result.
  EXPECT_EQ(GenerateBaseForm(Sjis(u8"{書}k-"), kKindVerb, Symbol("VCr"), out), kNoFormOfClass);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GenerateBaseForm("xk-", kKindVerb, Symbol("VCk"), out), kNoFormOfClass) << "no brace before the code";
  // A kind below the range is answered with the same failure code instead of being used as an
  // index.
  EXPECT_EQ(GenerateBaseForm(Sjis(u8"{書}k-"), -1, Symbol("VCk"), out), kNoFormOfClass);
}

TEST(TranslationMarkers, StrippedAndUnusableTexts) {
  // The marker is -MO with an optional digit. In {書}k--MO2 it takes the second hyphen along and
  // leaves the one that belongs to the stem. A letter after it stays, so ab-MOcd gives abcd, and
  // repeated markers are all removed.
  EXPECT_EQ(StripTranslationMarkers(Sjis(u8"{書}k--MO2")), Sjis(u8"{書}k-"));
  EXPECT_EQ(StripTranslationMarkers("ab-MOcd"), "abcd");
  // A text starting with xx comes back empty as a whole; the prefix is not merely cut off to leave
  // abc.
  EXPECT_EQ(StripTranslationMarkers("xxabc"), "");
  EXPECT_EQ(StripTranslationMarkers("ab-MO2c-MOd"), "abcd");

  // Capitals outside braces make a text unusable, apart from those of the notation. N is fine at
  // the end of ar-i-maseN, and Q is accepted in first place, where N is not. Braces protect their
  // content, so {Paris} passes and Paris does not.
  EXPECT_FALSE(IsUnusableTranslation("ar-i-maseN"));
  EXPECT_FALSE(IsUnusableTranslation("Qta"));
  EXPECT_FALSE(IsUnusableTranslation("{Paris}"));
  EXPECT_TRUE(IsUnusableTranslation("Paris"));
  EXPECT_TRUE(IsUnusableTranslation("Nabc")) << "a notation capital may not come first";
  EXPECT_TRUE(IsUnusableTranslation("ab-Ncd")) << "nor right after a hyphen";
  // 0x41 is the second byte of the character opened by 0x83, so the scan must step over both bytes
  // together. The literal is split because a hex escape takes in all hex digits that follow, and
  // abc would be read as part of \x41.
  EXPECT_FALSE(
      IsUnusableTranslation("\x83\x41"
                            "abc"))
      << "a trail byte 'A' is not a capital";

  std::string out = "x";
  // The marker is removed first and the rest is turned into its base form, so {書}k--MO2 shows as
  // 書く. A text that stripping empties shows as empty, and the earlier content of out is replaced
  // both times.
  TranslationDisplayForm(out, Sjis(u8"{書}k--MO2"), Symbol("VCk"), 54 /* VT01 */);
  EXPECT_EQ(out, Sjis(u8"書く"));
  TranslationDisplayForm(out, "xxabc", Symbol("VCk"), 54);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace zr
