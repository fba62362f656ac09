// The alternatives of one word: gathering from dictionaries, merging, the best match, the
// phrasal filter, duplicates and the report order; and the analysis of the clicked Japanese word.
#include <gtest/gtest.h>

#include "engine/common/japanese_symbols.h"
#include "engine/common/romaji.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/alternate_candidates.h"
#include "engine/generation/alternate_words_session.h"
#include "engine/generation/chosen_inflection.h"
#include "engine/generation/particle_adjustment.h"
#include "engine/text/pos_tag_classes.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"

namespace zr {
namespace {

int Code(const char* name) { return ActiveGrammarCodeNames().Find(name); }
// Engine texts are Shift-JIS bytes, so the literals are converted by way of UTF-16 to code page
// 932 before they are compared.
std::string Sjis(const char8_t* utf8) { return FromUtf16(Utf8ToUtf16(reinterpret_cast<const char*>(utf8)), 932); }

// A live candidate with the texts given (source text "" for an ordinary one).
AlternateCandidate Candidate(const char* target, const char* source = "", uint16_t particleOffset = 0,
                             int grammarCode = 0) {
  AlternateCandidate c;
  c.targetText = target;
  c.sourceText = source;
  // The offset is where the particle begins in the source text, 5 in "give up"; the ordinary
  // candidates in these tests keep 0.
  c.particleOffset = particleOffset;
  c.grammarCode = static_cast<int16_t>(grammarCode);
  return c;
}

TEST(AlternateWords, SourceWordsKeepOneBlankForEveryRunOfWhiteSpace) {
  // The second row shows that blanks at the ends are reduced to one like the others and not
  // trimmed away.
  const std::pair<const char*, const char*> cases[] = {
      {"give  up", "give up"}, {" give\t\n up ", " give up "}, {"run", "run"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseSourceWord(in), out) << in;
}

TEST(AlternateWords, SourceFieldsFollowTheCoarseCategoryAndPostpositions) {
  struct Case {
    const char* code;
    GrammarStrings postpositions;
    uint32_t f0, f4, f12, f16;
  };
  // The five VT01 rows differ only in the first postposition, so it alone can account for the
  // change in the second field.
  const Case cases[] = {
      {"N", {"P", "", ""}, 3, 1, 0, 0},       {"N", {"", "", ""}, 3, 0, 0, 0},
      {"VT01", {"", "", ""}, 4, 0, 0, 0},     {"VT01", {"x1Tz", "", ""}, 4, 3, 0, 0},
      {"VT01", {"x3GD", "", ""}, 4, 4, 0, 0}, {"VT01", {"x3TD", "", ""}, 4, 2, 0, 0},
      {"VT01", {"x2TD", "", ""}, 4, 1, 0, 0}, {"ADJ", {"", "", ""}, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // The expected members are named by byte offset: f4 is compared with f[1], f12 with f[3] and
    // f16 with f[4]. The field f[2] has no expected value here.
    uint32_t f[5];
    SourcePOSFields(Code(c.code), c.postpositions, f);
    EXPECT_EQ(f[0], c.f0) << c.code << " " << c.postpositions[0];
    EXPECT_EQ(f[1], c.f4) << c.code << " " << c.postpositions[0];
    EXPECT_EQ(f[3], c.f12) << c.code;
    EXPECT_EQ(f[4], c.f16) << c.code;
  }
  // Five different values, so that two fields packed in each other's place would show. The sum is
  // 8192 + 768 + 80 + 8 + 1 = 9049.
  const uint32_t fields[5] = {4, 3, 5, 2, 1};
  EXPECT_EQ(PackSourcePOSFields(fields), 4u << 11 | 3u << 8 | 5u << 4 | 2u << 2 | 1u);
}

TEST(AlternateWords, TheBestCandidateSharesMostOfTheClickedWordThenMatchesItsPartOfSpeech) {
  const int verb = Code("VT01");
  const uint32_t verbValue = static_cast<uint32_t>(GrammarCodeToTableValue(verb));
  std::vector<AlternateCandidate> list = {Candidate("abx"), Candidate("abc"), Candidate("ab", "", 0, verb)};
  EXPECT_EQ(ChooseBestCandidate(list, "abc", 0), 1) << "the whole word and its end count";
  EXPECT_EQ(ChooseBestCandidate(list, "ab", verbValue), 2);
  // All three share just "ab" with the clicked word and differ from it in one more letter, which
  // leaves the choice to the tie-breaking rules.
  list = {Candidate("abz", "give up", 5), Candidate("aby", "", 0, verb), Candidate("abx")};
  EXPECT_EQ(ChooseBestCandidate(list, "ab", verbValue), 1) << "a matching part of speech wins a tie";
  EXPECT_EQ(ChooseBestCandidate(list, "ab", 0), 0) << "without one, a phrasal reading keeps it";
  // With every text emptied nothing can be shared with the clicked word, and the answer must be -1
  // rather than the first index.
  list[0].targetText.clear();
  list[1].targetText.clear();
  list[2].targetText.clear();
  EXPECT_EQ(ChooseBestCandidate(list, "ab", 0), -1);
}

TEST(AlternateWords, PhrasalReadingsStayOnlyWhenTheyFitAGroupOfTheBest) {
  // The first two have the same target text and code, which is what lets "give in" found a group
  // beside "give up". The others differ from the best in their target text.
  std::vector<AlternateCandidate> list = {Candidate("A", "give up", 5, 7),    Candidate("A", "give in", 5, 7),
                                          Candidate("B", "give out", 5, 7),   Candidate("C", "give up on", 5, 7),
                                          Candidate("D", "give on up", 5, 7), Candidate("E")};
  list.push_back(Candidate("F", "give in up", 5, 7));
  ReferenceGroups groups = SeedReferenceGroups(0, list);
  ASSERT_EQ(groups.size(), 2u) << "the same text and code makes give in a second group";
  EXPECT_EQ(groups[1].candidate, 1);
  EXPECT_EQ(FindMatchingGroup("up", groups), 0);
  EXPECT_EQ(FindMatchingGroup("in", groups), 1);
  // Each word belongs to some group, but no single group holds both, so the pair matches none.
  EXPECT_EQ(FindMatchingGroup("up in", groups), -1);
  FilterPhrasalCandidates(groups, list);
  std::vector<bool> live;
  for (const AlternateCandidate& c : list) live.push_back(c.IsLive());
  // The two founders stay, and "E" stays because it is not phrasal. "give out" has a word of no
  // group, "give up on" and "give on up" add one to the first group, and "give in up" mixes two
  // groups.
  EXPECT_EQ(live, (std::vector<bool>{true, true, false, false, false, true, false}));

  // When the best is not phrasal, every phrasal reading goes.
  list = {Candidate("E"), Candidate("A", "give up", 5, 7)};
  groups = SeedReferenceGroups(0, list);
  FilterPhrasalCandidates(groups, list);
  EXPECT_TRUE(list[0].IsLive());
  EXPECT_FALSE(list[1].IsLive());
}

TEST(AlternateWords, TheOrderPutsPhrasalReadingsByGroupThenTextsByByte) {
  // Written by hand instead of seeded, so that the first group has three words in a known order
  // for the rows that compare second particles.
  ReferenceGroups groups = {{0, {"up", "on", "with"}}, {1, {"in"}}};
  struct Case {
    AlternateCandidate a, b;
    int expected;
  };
  // An expected 1 means that the first candidate comes after the second. In the fourth and sixth
  // rows the target texts alone would give the opposite answer, so they prove that the phrasal
  // order comes before the text order. An empty target text goes behind a filled one.
  const Case cases[] = {
      {Candidate("b"), Candidate("a"), 1},
      {Candidate("a"), Candidate("ab"), -1},
      {Candidate("\x82\xa0"), Candidate("a"), 1},  // bytes compare unsigned
      {Candidate("z", "give up", 5), Candidate("a"), -1},
      {Candidate("z", "give in", 5), Candidate("a", "give up", 5), 1},
      {Candidate("a", "give up with", 5), Candidate("z", "give up on", 5), 1},
      {Candidate("a", "give up x", 5), Candidate("z", "give up on", 5), -1},  // a word the group lacks first
      {Candidate("a", "give up", 5), Candidate("a", "give up", 5), 0},
      {Candidate(""), Candidate("a"), 1},
      {Candidate(""), Candidate(""), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareCandidates(c.a, c.b, groups), c.expected) << c.a.sourceText << "|" << c.a.targetText;
    // A comparison whose answer did not turn round with its arguments could not be used to sort
    // by.
    EXPECT_EQ(CompareCandidates(c.b, c.a, groups), -c.expected) << "the answer is the same both ways";
  }
}

TEST(AlternateWords, AHeadwordStandsForTheSourceWordByItsSpellingOrItsCapital) {
  // The last two rows differ in spelling: the inflected "made" is accepted for "make", but "Made"
  // is not, because its capital is missing from the headword.
  const std::tuple<const char*, const char*, bool> cases[] = {{"make", "make", true}, {"make", "Make", false},
                                                              {"Make", "Make", true}, {"Make", "MAKE", false},
                                                              {"made", "make", true}, {"Made", "make", false}};
  for (const auto& [source, headword, expected] : cases)
    EXPECT_EQ(HeadwordMatchesSource(source, headword), expected) << source << " " << headword;
}

TEST(AlternateWords, TheClickedWordIsAnalysedIntoItsRowTailAndLemma) {
  AltWordInfo info;
  info.trgPOS = 40;  // a w-row verb
  // The length counts romanised letters: the stem is kaw, whose w does not show in かいました but is
  // needed to build the lemma かう.
  info.dictWordLen = 3;
  std::string lemma, tail;
  const std::string word = Sjis(u8"かいました");
  EXPECT_EQ(AnalyseTargetWord(lemma, tail, word, info, 2), 12);
  EXPECT_EQ(tail, "sita");
  EXPECT_EQ(lemma, Sjis(u8"かう"));

  // Words the tables cannot analyse keep themselves as lemma.
  struct Case {
    uint16_t trgPOS, dictWordLen;
    int wordClass;
  };
  // Each row spoils one argument of the successful call above: a stem length of 0xFFFF, the word
  // class 1, the noun code 11, and a stem of 40 letters, longer than the word.
  for (const Case& c : {Case{40, 0xFFFF, 2}, Case{40, 3, 1}, Case{11, 3, 2}, Case{40, 40, 2}}) {
    info.trgPOS = c.trgPOS;
    info.dictWordLen = c.dictWordLen;
    EXPECT_EQ(AnalyseTargetWord(lemma, tail, word, info, c.wordClass), -1) << c.trgPOS << " " << c.dictWordLen;
    EXPECT_EQ(lemma, word);
    // The tail still holds the result of the first call when the loop begins, so this also checks
    // that a failed analysis empties it.
    EXPECT_EQ(tail, "");
  }

  // A word that is only its stem (a word record of 見た covers 見) has its dictionary form as
  // lemma, with no inflection row: みる for the stem み of a class whose endings are empty.
  info.trgPOS = 42;
  info.dictWordLen = 2;
  EXPECT_EQ(AnalyseTargetWord(lemma, tail, Sjis(u8"み"), info, 2), -1);
  EXPECT_EQ(lemma, Sjis(u8"みる"));
  EXPECT_EQ(tail, "");

  // A w-row stem length the caller gives that would step back before the word is refused.
  info.trgPOS = 40;
  info.dictWordLen = 1;
  for (const std::string& bad : {std::string("ata"), std::string("a")}) try {
      AnalyseTargetWord(lemma, tail, bad, info, 2);
      // Returning -1, as for the words above that cannot be analysed, is not enough here: the call
      // has to throw.
      ADD_FAILURE() << bad << " was analysed";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Result(), E_INVALIDARG) << bad;
    }
}

// A session over a small dictionary of its own.
class AlternateWordsSessionTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture object for each test, so every test starts with an
  // empty dictionary and shares no readings with the others.
  AlternateWordsSessionTest() { dictionary.CreateTemporary(); }

  // A reading of `headword` with `code` and the translations (stored notation, symbol name).
  FinePOS_EX Reading(const char* headword, const char* code,
                     std::vector<std::pair<std::string, const char*>> translations, const char* particle = "") {
    FinePOS_EX f = dictionary.AddEntry(headword).AddFinePOS();
    f.SetGrammarCode(static_cast<int16_t>(Code(code)));
    // The particle goes into the middle one of the three grammar strings; when it is left empty
    // the reading is an ordinary one.
    f.SetGrammarStrings({"", particle, ""});
    for (const auto& [text, symbol] : translations) {
      Paraphrase_EX p = f.AddParaphrase();
      p.SetText(text);
      p.SetTargetPOS(static_cast<int16_t>(JapaneseSymbolIndex(symbol)));
    }
    return f;
  }

  std::vector<std::string> Report(const char* word, const std::string& target, uint16_t trgPOS, const char* code) {
    AltWordInfo info;
    info.trgPOS = trgPOS;
    // The stem length is left unknown, so these reports do not depend on an analysis of the
    // clicked word by its length.
    info.dictWordLen = kUnknownStemLength;
    info.srcPOS = static_cast<uint32_t>(GrammarCodeToTableValue(Code(code)));
    std::vector<std::string> texts;
    // Create delivers the alternatives through the callback before it returns, and the vector
    // keeps them in the order of the reports. The session itself stays in the fixture, so a test
    // can question it afterwards.
    session = AlternateWordsSession::Create(word, target, info, {{dictionary}}, [&](const AlternateReport& r) {
      // A phrasal reading is written as "target|source", which lets the expected lists tell two
      // readings with the same translation apart.
      texts.push_back(r.targetText + (r.sourceText.empty() ? "" : "|" + r.sourceText));
    });
    return texts;
  }

  Dictionary_EX dictionary;
  std::unique_ptr<AlternateWordsSession> session;
};

TEST_F(AlternateWordsSessionTest, TheClickedTranslationComesFirstThenTheRestInOrder) {
  Reading("cat", "N", {{Sjis(u8"{猫}"), "N"}, {Sjis(u8"{ねこ}"), "N"}, {Sjis(u8"{キャット}"), "N"}});
  Reading("cat", "N", {{Sjis(u8"{猫}"), "N"}});              // the same text again: reported once
  Reading("cat", "VT01", {{Sjis(u8"{鞭打}t-"), "VCt"}});     // another category than the word
  Reading("cat", "N", {{Sjis(u8"{猫科}"), "N"}}, "out_of");  // a phrasal reading, the best is not
  std::vector<std::string> texts = Report("cat", Sjis(u8"ねこ"), 11, "N");
  // The clicked ねこ leads although it was added second. The other two follow by their Shift-JIS
  // bytes: キャット begins with 0x83 and 猫 with 0x94.
  EXPECT_EQ(texts, (std::vector<std::string>{Sjis(u8"ねこ"), Sjis(u8"キャット"), Sjis(u8"猫")}));
  EXPECT_EQ(session->SourceForms().front(), "cat");

  // A word whose category code is 2 is given no alternatives.
  EXPECT_TRUE(Report("cat", Sjis(u8"ねこ"), 2, "N").empty());
  // Nor is one no dictionary holds.
  EXPECT_TRUE(Report("dog", Sjis(u8"犬"), 11, "N").empty());
}

TEST_F(AlternateWordsSessionTest, APhrasalBestKeepsTheReadingsOfItsGroup) {
  Reading("give", "VT01", {{Sjis(u8"{諦め}"), "VV"}}, "up");
  Reading("give", "VT01", {{Sjis(u8"{諦め}"), "VV"}}, "in");
  Reading("give", "VT01", {{Sjis(u8"{配}r-"), "VCr"}}, "out");
  Reading("give", "VT01", {{Sjis(u8"{与え}"), "VV"}});
  // The best match is itself phrasal, so its group decides: "give in" has the same translation and
  // code and stays, "give out" has another translation and goes, and the ordinary reading is not
  // touched by the filter.
  std::vector<std::string> texts = Report("give", Sjis(u8"諦める"), 0, "VT01");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], Sjis(u8"諦める") + "|give up");
  EXPECT_EQ(texts[1], Sjis(u8"諦める") + "|give in");
  EXPECT_EQ(texts[2], Sjis(u8"与える"));
}

TEST_F(AlternateWordsSessionTest, AChoiceIsGivenInTheClickedWordsInflection) {
  // The two verbs belong to different inflection classes, so the same row has to be formed with
  // different endings: 買いました from the w-row and 購入しました from the su class.
  FinePOS_EX buy = Reading("buy", "VT01", {{Sjis(u8"{買}w-"), "VCw"}, {Sjis(u8"{購入}su-"), "Vsu"}});
  Reading("buy", "VT01", {{Sjis(u8"{商品}"), "N"}});
  AltWordInfo info;
  info.trgPOS = 40;
  info.dictWordLen = 3;
  info.srcPOS = static_cast<uint32_t>(GrammarCodeToTableValue(Code("VT01")));
  const std::string clicked = Sjis(u8"かいました");
  session = AlternateWordsSession::Create("buy", clicked, info, {{dictionary}}, [](const AlternateReport&) {});
  ASSERT_EQ(session->Inflection(), 12);
  EXPECT_EQ(session->TargetLemma(), Sjis(u8"かう"));

  // The translations in the order they were added.
  std::vector<Paraphrase_EX> translations(2);
  for (ForwardIterator<Paraphrase_EX> t = buy.GetParaphrases(); !t.AtEnd(); t.Advance())
    translations[t.Current().GetText() == Sjis(u8"{買}w-") ? 0 : 1] = t.Current();
  struct Case {
    Paraphrase_EX translation;
    std::string text;
    uint16_t code;
  };
  const Case cases[] = {{translations[0], Sjis(u8"買いました"), 40}, {translations[1], Sjis(u8"購入しました"), 44}};
  for (const Case& c : cases) {
    AltWordInfo out;
    DictHandlePair pair{buy, c.translation};
    std::optional<std::string> text = GenerateChosenInflection(out, clicked, info, *session, &pair);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.text);
    // Only the low byte holds the category code; it must be that of the chosen translation, while
    // the source part of speech is carried over from the clicked word.
    EXPECT_EQ(out.trgPOS & 0xFF, c.code);
    EXPECT_EQ(out.srcPOS, info.srcPOS);
    EXPECT_EQ(out.dictPriority, static_cast<uint16_t>(dictionary.GetDictionaryID()));
  }

  // A word the session does not know is taken as the clicked one.
  AltWordInfo out;
  DictHandlePair pair{buy, translations[0]};
  // The plain form かう does not lead to a plain 買う: the inflection found for the clicked word when
  // the session was created is used, which gives 買いました.
  EXPECT_EQ(GenerateChosenInflection(out, Sjis(u8"かう"), info, *session, &pair), Sjis(u8"買いました"));
  // Without a translation there is no text.
  EXPECT_FALSE(GenerateChosenInflection(out, clicked, info, *session, nullptr));
  // The record is filled in even though no text comes back: unknown length, no dictionary, and the
  // category of the clicked word.
  EXPECT_EQ(out.dictWordLen, kUnknownStemLength);
  EXPECT_EQ(out.dictPriority, kNoDictionaryPriority);
  EXPECT_EQ(out.trgPOS, 40);

  // An adjective in a form (D-Present, row 32) that the verb table lacks cannot take a verb.
  AltWordInfo adjective;
  adjective.trgPOS = 101;
  // Four romanised letters, taka, stand before the inflected part of たかくなる.
  adjective.dictWordLen = 4;
  const std::string becomingHigh = Sjis(u8"たかくなる");
  session =
      AlternateWordsSession::Create("buy", becomingHigh, adjective, {{dictionary}}, [](const AlternateReport&) {});
  // The exception expected below depends on a row beyond those of the verb table, so the row is
  // checked first; otherwise the test could fail for an unrelated reason.
  ASSERT_GE(session->Inflection(), 13);
  try {
    GenerateChosenInflection(out, becomingHigh, adjective, *session, &pair);
    ADD_FAILURE() << "a verb was put in an adjective's row";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Result(), E_INVALIDARG);
  }
}

TEST_F(AlternateWordsSessionTest, LettersAndDigitsComeInTheWidthThePreferencesAsk) {
  const std::string stored = Sjis(u8"{ＤＶＤ２}");
  // One translation is stored in half width and the other in full width, so each conversion
  // changes exactly one of them and the unchanged setting must keep both.
  FinePOS_EX disc = Reading("CD", "N", {{"{CD}", "N"}, {stored, "N"}});
  Paraphrase_EX chosen;
  for (ForwardIterator<Paraphrase_EX> t = disc.GetParaphrases(); !t.AtEnd(); t.Advance())
    if (t.Current().GetText() == stored) chosen = t.Current();
  AltWordInfo info;
  info.trgPOS = 11;
  info.dictWordLen = kUnknownStemLength;
  info.srcPOS = static_cast<uint32_t>(GrammarCodeToTableValue(Code("N")));
  struct Case {
    AlphanumericWidth width;
    std::vector<std::string> texts;  // the clicked word's translation first, then the chosen one
  } cases[] = {
      {AlphanumericWidth::kUnchanged, {"CD", Sjis(u8"ＤＶＤ２")}},
      {AlphanumericWidth::kFullWidth, {Sjis(u8"ＣＤ"), Sjis(u8"ＤＶＤ２")}},
      {AlphanumericWidth::kHalfWidth, {"CD", "DVD2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.width));
    // The clicked word was written in the same width by the translation.
    const std::string clicked = c.texts[0];
    std::vector<std::string> texts;
    session = AlternateWordsSession::Create("CD", clicked, info, {{dictionary}, c.width},
                                            [&](const AlternateReport& r) { texts.push_back(r.targetText); });
    EXPECT_EQ(texts, c.texts);
    AltWordInfo out;
    DictHandlePair pair{disc, chosen};
    // The chosen text passes through the same width setting as the reports, so the list and the
    // inserted word agree.
    EXPECT_EQ(GenerateChosenInflection(out, clicked, info, *session, &pair), c.texts[1]);
  }
}

TEST_F(AlternateWordsSessionTest, OtherWordsMatchByFormClassAndLemma) {
  Reading("buy", "VT01", {{Sjis(u8"{か}w-"), "VCw"}});
  AltWordInfo info;
  info.trgPOS = 40;
  info.dictWordLen = 3;  // kaw
  session = AlternateWordsSession::Create("Buy", Sjis(u8"かった"), info, {{dictionary}}, [](const AlternateReport&) {});
  EXPECT_TRUE(session->CheckTargetClass(info, false));
  AltWordInfo noun = info;
  // The noun code differs from the verb's, which is refused until the second argument lifts the
  // comparison of classes.
  noun.trgPOS = 11;
  EXPECT_FALSE(session->CheckTargetClass(noun, false));
  EXPECT_TRUE(session->CheckTargetClass(noun, true));
  struct Case {
    const char* source;
    const char8_t* target;
    bool any, exact, expected;
  };
  // The rows vary one condition at a time. With `exact` the capital of "Buy" counts, so "BUY"
  // passes and "buy" does not. かいます passes as another form of かう. うった has a different lemma and
  // passes only with `any`, which does not help a different source word.
  const Case cases[] = {
      {"Buy", u8"かった", false, false, true},   {"BUY", u8"かった", false, true, true},
      {"buy", u8"かった", false, true, false},   {"buy", u8"かいます", false, false, true},
      {"sell", u8"かった", false, false, false}, {"buy", u8"うった", false, false, false},
      {"buy", u8"うった", true, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(session->CheckWordMatches(c.source, Sjis(c.target), info, c.any, c.exact), c.expected)
        << c.source << " " << c.any << c.exact;
  // The three are the clicked かった, かいます, and うった from the row with `any`; the refused うった of the
  // row before added nothing.
  EXPECT_EQ(session->TargetForms().size(), 3u) << "each new form that matched is remembered";
}

TEST(AlternateWords, EndingsAreAlignedWithTheEndOfAWord) {
  struct Case {
    const char* word;
    const char* ending;
    size_t position, skip;
  };
  // Position is where the word begins to agree with the ending, and skip is how much of the ending
  // lies before that: "w}" is found at 3 in "{kaw}" with nothing skipped. Without agreement they
  // are the full lengths, 4 and 1 for "abcw" and "x".
  const Case cases[] = {
      {"{kaw}", "w}", 3, 0},     {"abcw", "w", 3, 0},          {"abcw", "x", 4, 1}, {"a", "abc", 1, 3},
      {"\x89\xEFw", "uw", 3, 2}, {"ab\x89\xEFw", "xyw", 4, 2},  // only the single-byte tail after the kanji takes part
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a call that failed to set it would be noticed.
    size_t skip = 99;
    EXPECT_EQ(AlignEnding(c.word, c.ending, skip), c.position) << c.word << " " << c.ending;
    EXPECT_EQ(skip, c.skip) << c.word << " " << c.ending;
  }
}

TEST(AlternateWords, TheParticleOfACaseFrameIsThatOfItsLastGroup) {
  // The two frames with DEL03 differ only in their blanks. Each row with an empty result lacks one
  // thing: an accepted category, any category, the sign, the closing bracket, the whole frame, or
  // a bracket at the start.
  const std::pair<const char*, const char*> cases[] = {
      {"(for :=wo :PostP)", "wo"},
      {"(SUBJ +ga :Nom) (OBJ +ni :Acc)", "ni"},
      {"(OBJ +ni :Acc) (PREP : = DEL03)", "ni"},
      {"(OBJ +ni :Acc)(PREP:=DEL03)", "ni"},
      {"(OBJ +ni :Loc)", ""},
      {"(OBJ +ni)", ""},
      {"(OBJ ni :Acc)", ""},
      {"(OBJ +ni :Acc", ""},
      {"", ""},
      {"text (OBJ +ni :Acc)", ""},
  };
  for (const auto& [frame, particle] : cases) EXPECT_EQ(ParticleOfFrame(frame), particle) << frame;
}

TEST_F(AlternateWordsSessionTest, TheParticleBeforeAChosenVerbFollowsItsFrame) {
  FinePOS_EX reading = Reading("meet", "VT01", {{Sjis(u8"{見}"), "VV"}, {Sjis(u8"{会}w-"), "VCw"}});
  std::vector<DictHandlePair> alternatives;
  for (ForwardIterator<Paraphrase_EX> t = reading.GetParaphrases(); !t.AtEnd(); t.Advance())
    alternatives.push_back({reading, t.Current()});
  // The first alternative keeps no frame and therefore counts as governing wo, while the second
  // now governs ni.
  alternatives[1].paraphrase.SetParaphraseExtraText("(OBJ +ni :Acc)");

  // 私は男を会った: the object particle before the verb, and a word after it.
  auto sentenceWith = [](SharedWordEntry& verb, SentenceWordInfo& words) {
    words.assign(3, SharedWordEntry());
    words[0].targetWords = {{0, 1}};
    words[1].targetWords = {{2, 2}};
    words[2].targetWords = {{7, 1}};
    verb.SetSrcPOS(static_cast<DWORD>(GrammarCodeToTableValue(Code("VT01"))));
    verb.SetTrgPOS(40);
    // In the sentence を is at 4 and the verb covers 5 to 7, so the particle ends exactly where the
    // verb's extent starts.
    verb.targetWords = {{5, 3}};
    // The list receives a copy, so a shift appears in words[3] while `verb` keeps its start of 5
    // for the calls that follow.
    words.push_back(verb);
    return std::u16string(u"私は男性を会った。後");
  };
  SharedWordEntry verb;
  SentenceWordInfo words;
  std::u16string sentence = sentenceWith(verb, words);
  // The text before the verb ends in "wo", which the alternative without a frame supplies by
  // default; the chosen frame asks for "ni", so the character at 4 is replaced.
  AdjustParticleForChoice(verb, alternatives, alternatives[1], words, sentence);
  EXPECT_EQ(sentence, u"私は男性に会った。後");
  EXPECT_EQ(words[2].targetWords[0].start, 7u) << "one kana for another moves nothing";

  // A choice without a frame takes wo when the particle before it is one of the list's.
  sentence = u"私は男性に会った。後";
  AdjustParticleForChoice(verb, alternatives, alternatives[0], words, sentence);
  EXPECT_EQ(sentence, u"私は男性を会った。後");

  // A noun, or a word of a code that takes no particle, is left alone.
  SharedWordEntry noun = verb;
  noun.SetTrgPOS(11);
  sentence = u"私は男性を会った。後";
  AdjustParticleForChoice(noun, alternatives, alternatives[1], words, sentence);
  SharedWordEntry intransitive = verb;
  intransitive.SetSrcPOS(static_cast<DWORD>(GrammarCodeToTableValue(Code("VI01"))));
  AdjustParticleForChoice(intransitive, alternatives, alternatives[1], words, sentence);
  EXPECT_EQ(sentence, u"私は男性を会った。後");

  // A longer particle moves every later extent.
  alternatives[1].paraphrase.SetParaphraseExtraText("(OBJ +kara :PostP)");
  // Text and records are built anew, because the calls above have edited the sentence and the next
  // checks need the original starts.
  sentence = sentenceWith(verb, words);
  AdjustParticleForChoice(verb, alternatives, alternatives[1], words, sentence);
  EXPECT_EQ(sentence, u"私は男性から会った。後");
  // から is one character longer than を, so 7 becomes 8 and the verb's 5 becomes 6, while the word
  // at 2 lies before the particle and stays.
  EXPECT_EQ(words[2].targetWords[0].start, 8u);
  EXPECT_EQ(words[3].targetWords[0].start, 6u);
  EXPECT_EQ(words[1].targetWords[0].start, 2u);

  // A word record past the sentence's end is the caller's fault.
  SharedWordEntry placed = verb;
  // The start of 20 lies well beyond the eight characters of the sentence set below.
  placed.targetWords = {{20, 3}};
  sentence = u"私は男性を会った";
  try {
    AdjustParticleForChoice(placed, alternatives, alternatives[1], words, sentence);
    ADD_FAILURE() << "a word past the end was taken";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Result(), E_INVALIDARG);
  }
  // The position is checked before anything is written, so the sentence must come through the
  // exception unchanged.
  EXPECT_EQ(sentence, u"私は男性を会った");
}

}  // namespace
}  // namespace zr
