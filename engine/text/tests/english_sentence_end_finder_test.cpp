// Tests of the sentence-end finder: abbreviations, numbers, ellipses, quotes, internet names,
// labels and line rules, runs of ends, and the word lists and idioms of dictionaries.
#include "engine/text/english_sentence_end_finder.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/sentence_word_lists.h"
#include "engine/dictionary/temporary_dictionary.h"
#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/text/tests/text_chain_fixture.h"
#include "platform/kernel/code_pages.h"

namespace {

using Sentences = std::vector<std::string>;

struct FinderChain : TextChain {
  std::vector<TokenValue> Tokens(std::vector<ScriptedToken> script) {
    ScriptedProducer source(std::move(script));
    LexTokenizer tokenizer;
    return Pull(source, tokenizer, finder);
  }
  // The text of each sentence, white space trimmed from both ends; text after the last
  // EndOfSentence is reported as "unended: ...".
  Sentences Split(const std::u16string& text) {
    Sentences sentences;
    std::u16string current;
    auto flush = [&](const char* prefix) {
      size_t first = current.find_first_not_of(u" \n\t");
      if (first != std::u16string::npos) {
        size_t last = current.find_last_not_of(u" \n\t");
        sentences.push_back(prefix + zr::Utf16ToUtf8(current.substr(first, last - first + 1)));
      }
      current.clear();
    };
    for (TokenValue token : Tokens(WordPieces({text}))) {
      if (TokenKindOf(token) == kEndOfSentence)
        flush("");
      else
        current += texts.TextOf(token);
    }
    flush("unended: ");
    return sentences;
  }

  EnglishSentenceEndFinder finder;
};

struct SplitCase {
  const char16_t* text;
  Sentences sentences;
};

// A dictionary that offers the word lists, all empty: the set of a translation always has one
// (its system dictionary), so the finder's own lists are in force.
Dictionary_EX EmptyDictionary() {
  Dictionary_EX empty;
  empty.CreateTemporary();
  return empty;
}

void ExpectSplits(const std::vector<SplitCase>& cases,
                  const std::vector<Dictionary_EX>& dictionaries = {EmptyDictionary()}) {
  for (const SplitCase& c : cases) {
    FinderChain chain;
    chain.finder.SetDictionaries(dictionaries);
    EXPECT_EQ(chain.Split(c.text), c.sentences) << zr::Utf16ToUtf8(c.text);
  }
}

std::vector<SplitCase> AbbreviationCases() {
  return {
      {u"He works for the U.S. Army. It is big.", {"He works for the U.S. Army.", "It is big."}},
      {u"He lives in the U.S. The weather is fine.", {"He lives in the U.S.", "The weather is fine."}},
      {u"Mr. Smith arrived. Mrs. Jones left.", {"Mr. Smith arrived.", "Mrs. Jones left."}},
      {u"Dr. Brown and Prof. Green met.", {"Dr. Brown and Prof. Green met."}},
      {u"Bring fruit, e.g. Apples or pears. Then go.", {"Bring fruit, e.g. Apples or pears.", "Then go."}},
      {u"Use a tool, i.e. a hammer. Then stop.", {"Use a tool, i.e. a hammer.", "Then stop."}},
      {u"Books by J. R. Tolkien sell well.", {"Books by J. R. Tolkien sell well."}},
      {u"It starts at 5 p.m. EST today.", {"It starts at 5 p.m. EST today."}},
      {u"We met at 5 p.m. Eastern time.", {"We met at 5 p.m. Eastern time."}},
      {u"We met at 5 p.m. The room was full.", {"We met at 5 p.m.", "The room was full."}},
      {u"See No. 5 for details.", {"See No. 5 for details."}},
      {u"It opened Jan. 15 this year.", {"It opened Jan. 15 this year."}},
      {u"ABC Corp. President Jones spoke.", {"ABC Corp. President Jones spoke."}},
      {u"Made by Example Inc. All rights reserved.", {"Made by Example Inc.", "All rights reserved."}},
      {u"Pens, paper, etc. are sold here.", {"Pens, paper, etc. are sold here."}},
      {u"Pens, paper, etc. We sell all.", {"Pens, paper, etc.", "We sell all."}},
      {u"He is a fool. He knows it.", {"He is a fool.", "He knows it."}},
  };
}

std::vector<SplitCase> NumberCases() {
  return {
      {u"Pi is 3.14 or so. It never ends.", {"Pi is 3.14 or so.", "It never ends."}},
      {u"It fell .5 points. Good.", {"It fell .5 points.", "Good."}},
      {u"Wait... Then he left.", {"Wait...", "Then he left."}},
      {u"Wait... and then he left.", {"Wait... and then he left."}},
      {u"Write to info@example.com. We answer.", {"Write to info@example.com.", "We answer."}},
      {u"See www.example.com for more. Thanks.", {"See www.example.com for more.", "Thanks."}},
      {u"It costs $5. $10 is too much.", {"It costs $5.", "$10 is too much."}},
  };
}

std::vector<SplitCase> QuoteCases() {
  return {
      {u"Is it? Yes. Why? because.", {"Is it?", "Yes.", "Why? because."}},
      {u"\"Really?\" he asked. \"Yes!\" She nodded.", {"\"Really?\" he asked.", "\"Yes!\"", "She nodded."}},
      {u"He said \"Stop.\" Then he left.", {"He said \"Stop.\"", "Then he left."}},
      {u"He said \"Stop!\" Then he left.", {"He said \"Stop!\"", "Then he left."}},
      {u"The sign read \"No entry\" and we left. Fine.", {"The sign read \"No entry\" and we left.", "Fine."}},
      {u"He came (late as usual.) We ate.", {"He came (late as usual.)", "We ate."}},
      {u"He came (late as usual.) and we ate.", {"He came (late as usual.) and we ate."}},
      {u"It was cold. (We stayed in.) Then spring came.", {"It was cold.", "(We stayed in.)", "Then spring came."}},
  };
}

std::vector<SplitCase> LineCases() {
  return {
      {u"Chapter 5. Introduction\n", {"Chapter 5. Introduction"}},
      {u"Steps:\n1. Open the box.\n2. Take it out.\n", {"Steps:", "1. Open the box.", "2. Take it out."}},
      {u"Introduction\n\nThis is the text.", {"Introduction", "This is the text."}},
      {u"A Short Title\nThe text begins here.", {"A Short Title", "The text begins here."}},
      {u"Subject: Meeting\nWe meet today.", {"Subject: Meeting", "We meet today."}},
      {u"Subject: Meeting\n  on Monday\nWe meet.", {"Subject: Meeting\n  on Monday", "We meet."}},
      {u"This sentence runs\nover two lines. Done.", {"This sentence runs\nover two lines.", "Done."}},
      {u"It ends at the line end.\nNext one", {"It ends at the line end.", "Next one"}},
      {u"The items are these\n3. apples\n", {"The items are these", "3. apples"}},
      {u"Whereas the parties agree;\nWhereas they sign;\n", {"Whereas the parties agree;", "Whereas they sign;"}},
      {u"We agree;\nThey sign.", {"We agree;\nThey sign."}},
      {u"First part\n-----\nSecond part here.", {"First part", "-----", "Second part here."}},
      {u"Some text here\n\u2022 A point\n", {"Some text here", "\u2022 A point"}},
      {u"Some text here\n-- A point\n", {"Some text here", "-- A point"}},
      {u"Some text -- A point\n", {"Some text -- A point"}},
  };
}

TEST(EnglishSentenceEndFinderTest, AbbreviationsAndInitials) { ExpectSplits(AbbreviationCases()); }
TEST(EnglishSentenceEndFinderTest, NumbersEllipsesAndInternetNames) { ExpectSplits(NumberCases()); }
TEST(EnglishSentenceEndFinderTest, QuestionMarksExclamationsQuotesAndBrackets) { ExpectSplits(QuoteCases()); }
TEST(EnglishSentenceEndFinderTest, LabelsListsAndLineRules) { ExpectSplits(LineCases()); }

// The word lists of the system dictionary (entries listed in lower case, dotted headwords) leave
// every decision above as it was.
TEST(EnglishSentenceEndFinderTest, SystemDictionaryListsKeepTheDecisions) {
  if (!std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) GTEST_SKIP() << "the build did not make " << ZR_SYSTEM_DICTIONARY;
  int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
  ASSERT_GE(fd, 0);
  Dictionary_EX system(new DictionaryRep_EX_50Compiled(fd));
  for (const auto& cases : {AbbreviationCases(), NumberCases(), QuoteCases(), LineCases()})
    ExpectSplits(cases, {system});
}

TEST(EnglishSentenceEndFinderTest, LineBreaksEndNothingWhenSwitchedOff) {
  FinderChain chain;
  chain.finder.SetOption(false);
  EXPECT_EQ(chain.Split(u"A Short Title\nThe text begins here\n\nMore"),
            (Sentences{"A Short Title\nThe text begins here\n\nMore"}));
}

TEST(EnglishSentenceEndFinderTest, EverySentenceIsClosedAndRunsOfEndsMerge) {
  FinderChain chain;
  std::vector<TokenValue> tokens = chain.Tokens(
      {{kWord, u"One."}, {kEndOfSentence, u"", false}, {kEndOfSentence, u"", false}, {kWord, u" Two. Three"}});
  EXPECT_EQ(chain.Format(tokens),
            R"(Word"One" Period"." IgnoredEndOfSentence EndOfSentence Space" " Word"Two" Period"." EndOfSentence )"
            R"(Space" " Word"Three" Newline EndOfSentence EOF)");

  FinderChain ignored;
  EXPECT_EQ(ignored.Format(ignored.Tokens({{kEndOfSentence, u"", false},
                                           {kWord, u"a "},
                                           {kContinueSentence, u"", false},
                                           {kEndOfSentence, u"", false},
                                           {kWord, u"b"}})),
            R"(IgnoredEndOfSentence Word"a" Space" " ContinueSentence IgnoredEndOfSentence Word"b" Newline )"
            R"(EndOfSentence EOF)");
}

// A ContinueSentence mark right after a would-be end keeps the sentence going.
TEST(EnglishSentenceEndFinderTest, ContinueSentenceAfterAnEndKeepsTheSentence) {
  FinderChain chain;
  EXPECT_EQ(chain.Format(chain.Tokens({{kWord, u"It is. "}, {kContinueSentence, u"", false}, {kWord, u"More."}})),
            R"(Word"It" Space" " Word"is" Period"." Space" " ContinueSentence Word"More" Period"." EndOfSentence EOF)");
}

// A stretch without any end is still cut at the sentence bound and closed once.
TEST(EnglishSentenceEndFinderTest, LongStretchIsCutOnceAtTheBound) {
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"ab ";
  FinderChain chain;
  std::vector<TokenValue> tokens = chain.Tokens(WordPieces({text}));
  EXPECT_EQ(TokenKindOf(tokens[5000]), kEndOfSentence);
  EXPECT_NE(TokenKindOf(tokens[5001]), kEndOfSentence);
  EXPECT_EQ(std::count_if(tokens.begin(), tokens.end(), [](TokenValue t) { return TokenKindOf(t) == kEndOfSentence; }),
            2);
}

// The finder's own lists ignore ASCII case, except that a small first letter needs a listed
// word with a small first letter.
TEST(EnglishSentenceEndFinderTest, OwnListsCompareAsDictionaryListsDo) {
  using zr::IsBuiltinSentenceWord;
  EXPECT_TRUE(IsBuiltinSentenceWord("Mr.", zr::kCannotEndList));
  EXPECT_TRUE(IsBuiltinSentenceWord("MR.", zr::kCannotEndList));
  EXPECT_FALSE(IsBuiltinSentenceWord("mr.", zr::kCannotEndList));
  EXPECT_FALSE(IsBuiltinSentenceWord("Mr", zr::kCannotEndList));
  EXPECT_TRUE(IsBuiltinSentenceWord("Etc.", zr::kCanUseUpPeriodList));
  EXPECT_FALSE(IsBuiltinSentenceWord("etc.", zr::kCannotEndList)) << "etc. may end a sentence";
  EXPECT_TRUE(IsBuiltinSentenceWord("e.g.", zr::kSingleWordWithPeriodsList));
  EXPECT_FALSE(IsBuiltinSentenceWord("U.S.", zr::kSingleWordWithPeriodsList)) << "initials";
  EXPECT_FALSE(IsBuiltinSentenceWord("", zr::kCanUseUpPeriodList));
  EXPECT_FALSE(IsBuiltinSentenceWord(std::string(300, 'a'), zr::kCanUseUpPeriodList));
}

// ---- Dictionaries ----

// A temporary dictionary that also answers an idiom list and the cannot-begin-and-end list, as
// compiled dictionaries do.
class ListingDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  class Idioms : public AlmightyIdiomInterface_ {
   public:
    const std::vector<IdiomListItem>& GetIdiomList(int verbSlot) override {
      static const std::vector<IdiomListItem> none;
      return verbSlot == 3 ? list : none;
    }
    std::vector<IdiomListItem> list;
  };
  DictionaryInterface_* GetInterface(const std::string& name) override {
    if (name == kAlmightyIdiomInterfaceName) return &idioms;
    if (name == kCannotBeginAndEndSentInterfaceName) return &cannotBeginAndEnd;
    return DictionaryRep_EX_Temporary::GetInterface(name);
  }
  Idioms idioms;
  CannotBeginAndEndSentInterface_Lookup cannotBeginAndEnd{this};
};

FinePOS_EX AddWord(Dictionary_EX& dictionary, const std::string& headword) {
  FinePOS_EX finePOS = dictionary.AddEntry(headword).AddFinePOS();
  finePOS.SetGrammarCode(1);
  return finePOS;
}

TEST(EnglishSentenceEndFinderTest, DictionaryWordListsAddToTheFindersOwn) {
  auto* rep = new ListingDictionaryRep;
  Dictionary_EX dictionary(rep);
  AddWord(dictionary, "Sta.").SetFinePOSFlag6(true);   // a period after it does not end a sentence
  AddWord(dictionary, "Bill").SetFinePOSFlag5(true);   // cannot begin a sentence
  AddWord(dictionary, "Note.").SetFinePOSFlag7(true);  // no sentence by itself
  rep->idioms.list = {{"Yahoo! Inc", 0}, {"AT&T Corp.", 0}};

  std::vector<SplitCase> withLists = {
      {u"We drove to Sta. Maria today.", {"We drove to Sta. Maria today."}},
      {u"He paid the fee. Bill came later.", {"He paid the fee. Bill came later."}},
      {u"Note. This is it.", {"Note. This is it."}},
      {u"He works at Yahoo! Inc in town.", {"He works at Yahoo! Inc in town."}},
      {u"Mr. Smith arrived. He sat.", {"Mr. Smith arrived.", "He sat."}},
  };
  ExpectSplits(withLists, {dictionary});
  ExpectSplits({
      {u"We drove to Sta. Maria today.", {"We drove to Sta.", "Maria today."}},
      {u"He paid the fee. Bill came later.", {"He paid the fee.", "Bill came later."}},
      {u"Note. This is it.", {"Note.", "This is it."}},
      {u"He works at Yahoo! Inc in town.", {"He works at Yahoo!", "Inc in town."}},
  });

  // The lists are fetched again with new dictionaries: without the listing one, periods end again.
  FinderChain chain;
  chain.finder.SetDictionaries({dictionary});
  Dictionary_EX empty;
  empty.CreateTemporary();
  chain.finder.SetDictionaries({empty});
  EXPECT_EQ(chain.Split(u"We drove to Sta. Maria today."), (Sentences{"We drove to Sta.", "Maria today."}));
}

// Answers are kept per word, each list and each form of the question apart: a word that may not
// end a sentence before its period may still begin one, whichever question comes first; and a
// whole sentence's answer is kept apart from the same text asked as a word.
TEST(EnglishSentenceEndFinderTest, KeptAnswersStayWithTheirListAndForm) {
  Dictionary_EX dictionary(new ListingDictionaryRep);
  AddWord(dictionary, "Sta.").SetFinePOSFlag6(true);   // a period after it does not end a sentence
  AddWord(dictionary, "Bill").SetFinePOSFlag5(true);   // cannot begin a sentence
  AddWord(dictionary, "Note.").SetFinePOSFlag7(true);  // no sentence by itself
  const struct {
    const char16_t* text;
    Sentences sentences;
  } cases[] = {
      {u"We drove to Sta. Maria today. Sta. Maria is far.", {"We drove to Sta. Maria today.", "Sta. Maria is far."}},
      {u"It is far. Sta. Maria is near Sta. Cruz.", {"It is far.", "Sta. Maria is near Sta. Cruz."}},
      {u"He met Bill. Bill came. He saw Bill. It ended.", {"He met Bill. Bill came.", "He saw Bill.", "It ended."}},
      {u"Note. Note. It is here. Note. It ends.", {"Note. Note.", "It is here.", "Note. It ends."}},
      {u"He wrote Note. Note. It ends.", {"He wrote Note.", "Note. It ends."}},
  };
  for (const auto& c : cases) {
    FinderChain chain;
    chain.finder.SetDictionaries({dictionary});
    EXPECT_EQ(chain.Split(c.text), c.sentences) << zr::Utf16ToUtf8(c.text);
  }
}

// The phrase checked at a candidate end is the sentence's text from its own start: at a later
// candidate it holds every earlier one with its blanks, and a new sentence starts it afresh
// (also after a separator line put a newline into the window).
TEST(EnglishSentenceEndFinderTest, APhraseIsCheckedFromItsSentencesStartAtEveryCandidate) {
  Dictionary_EX dictionary(new ListingDictionaryRep);
  AddWord(dictionary, "Sta.").SetFinePOSFlag6(true);            // a period after it does not end a sentence
  AddWord(dictionary, "Sta. Cruz.").SetFinePOSFlag7(true);      // no sentence by itself
  AddWord(dictionary, "Sta. Cruz. Ok.").SetFinePOSFlag7(true);  // nor this
  const struct {
    const char16_t* text;
    Sentences sentences;
  } cases[] = {
      {u"Sta. Cruz. It is here.", {"Sta. Cruz. It is here."}},
      {u"Sta.   Cruz.  It is here.", {"Sta.   Cruz.  It is here."}},
      {u"Sta. Cruz. Ok. It is here.", {"Sta. Cruz. Ok. It is here."}},
      {u"He left. Sta. Cruz. It is here.", {"He left.", "Sta. Cruz. It is here."}},
      {u"Hi. Sta. Cruz. It is here.", {"Hi.", "Sta. Cruz. It is here."}},
      {u"He left. Cruz. It is here.", {"He left.", "Cruz.", "It is here."}},
      {u"Sta. Cruz. It is here. Sta. Cruz. Ok. It ends.", {"Sta. Cruz. It is here.", "Sta. Cruz. Ok. It ends."}},
      {u"He left.\n-----\nSta. Cruz. It is here.", {"He left.", "-----", "Sta. Cruz. It is here."}},
  };
  for (const auto& c : cases) {
    FinderChain chain;
    chain.finder.SetDictionaries({dictionary});
    EXPECT_EQ(chain.Split(c.text), c.sentences) << zr::Utf16ToUtf8(c.text);
  }
}

// A dictionary that counts its look-ups and says whether it can change.
class CountingDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  explicit CountingDictionaryRep(bool modifiable) : modifiable_(modifiable) {}
  ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) override {
    ++lookups;
    return DictionaryRep_EX_Temporary::Lookup(text, length, callback);
  }
  bool IsModifiable() const override { return modifiable_; }
  int lookups = 0;

 private:
  bool modifiable_;
};

// The lists are fetched again every 100 sentences: a dictionary that can change is asked again
// then (its changes reach the finder), one that cannot keeps its answers, one look-up per word.
TEST(EnglishSentenceEndFinderTest, AnswersOfDictionariesThatCannotChangeOutliveTheRefresh) {
  std::u16string text;
  for (int i = 0; i < 350; ++i) text += u"We drove to Sta. Maria today. ";
  int asked[2] = {};  // by whether the dictionary can change
  for (bool modifiable : {false, true}) {
    SCOPED_TRACE(modifiable ? "modifiable" : "fixed");
    auto* rep = new CountingDictionaryRep(modifiable);
    Dictionary_EX dictionary(rep);
    AddWord(dictionary, "Sta.").SetFinePOSFlag6(true);
    FinderChain chain;
    chain.finder.SetDictionaries({dictionary});
    const Sentences sentences = chain.Split(text);
    ASSERT_EQ(sentences.size(), 350u);
    EXPECT_EQ(sentences.back(), "We drove to Sta. Maria today.");
    asked[modifiable] = rep->lookups;
  }
  // The same few words: looked up once, or again in each of the four stretches of 100 sentences.
  EXPECT_GT(asked[false], 0);
  EXPECT_GE(asked[true], 4 * asked[false]) << asked[true] << " against " << asked[false];
}

// The answers kept for a long text stay bounded: every sentence's text is asked of the
// can-neither-begin-nor-end list, and a text seldom repeats a sentence, so keeping each one
// would make the finder grow with the text.
TEST(EnglishSentenceEndFinderTest, KeptAnswersDoNotGrowWithTheText) {
  // A dictionary that cannot change: its answers are kept across the lists' refreshes.
  struct FixedListingDictionaryRep : ListingDictionaryRep {
    bool IsModifiable() const override { return false; }
  };
  Dictionary_EX dictionary(new FixedListingDictionaryRep);
  AddWord(dictionary, "Note.").SetFinePOSFlag7(true);
  std::u16string text;
  constexpr int kSentences = 6000;  // more than the answers kept for sentences
  for (int i = 0; i < kSentences; ++i) text += u"Item " + zr::Utf8ToUtf16(std::to_string(i)) + u" is here. ";
  text += u"Note. It ends.";
  FinderChain chain;
  chain.finder.SetDictionaries({dictionary});
  const Sentences sentences = chain.Split(text);
  ASSERT_EQ(sentences.size(), size_t{kSentences} + 1);
  EXPECT_EQ(sentences.back(), "Note. It ends.");
  EXPECT_LE(chain.finder.KeptAnswers(), EnglishSentenceEndFinder::kMaxSentenceAnswers + 100);
}

// Without a dictionary to offer them, the word lists answer as documented: no word cannot begin
// or end a sentence or is a dotted word, and every word may use up its period (so an
// abbreviation's period before a bracket or inside one ends nothing). The finder's own lists
// only add to lists that a dictionary offers.
TEST(EnglishSentenceEndFinderTest, MissingWordListsGiveTheDocumentedAnswers) {
  const struct {
    const char16_t* text;
    Sentences withoutLists, withEmptyLists;
  } cases[] = {
      {u"It is done. (ABC) is next.", {"It is done. (ABC) is next."}, {"It is done.", "(ABC) is next."}},
      {u"He came (late as usual.) We ate.",
       {"He came (late as usual.) We ate."},
       {"He came (late as usual.)", "We ate."}},
      {u"Mr. Smith arrived.", {"Mr.", "Smith arrived."}, {"Mr. Smith arrived."}},
      {u"He lives in the U.S. The weather is fine.",
       {"He lives in the U.S.", "The weather is fine."},
       {"He lives in the U.S.", "The weather is fine."}},
  };
  for (const auto& c : cases) {
    FinderChain bare;
    EXPECT_EQ(bare.Split(c.text), c.withoutLists) << zr::Utf16ToUtf8(c.text);
    FinderChain listed;
    listed.finder.SetDictionaries({EmptyDictionary()});
    EXPECT_EQ(listed.Split(c.text), c.withEmptyLists) << zr::Utf16ToUtf8(c.text);
  }
}

// An idiom matches only whole tokens on both sides of the punctuation.
TEST(EnglishSentenceEndFinderTest, IdiomsMatchOnTokenBoundaries) {
  auto* rep = new ListingDictionaryRep;
  Dictionary_EX dictionary(rep);
  rep->idioms.list = {{"Yahoo! Inc", 0}, {"!Kung people", 0}};
  ExpectSplits({{u"He likes Yahoo! Incense burns.", {"He likes Yahoo!", "Incense burns."}},
                {u"He likes MyYahoo! Inc sells.", {"He likes MyYahoo!", "Inc sells."}},
                {u"Yahoo! Inc is big.", {"Yahoo! Inc is big."}},
                {u"They met the !Kung people.", {"They met the !Kung people."}},
                {u"They met the !Kung peoples.", {"They met the !", "Kung peoples."}}},
               {dictionary});
}

}  // namespace

namespace {

// Line breaks in an HTML document end sentences only inside PRE.
TEST(EnglishSentenceEndFinderTest, LineBreaksEndSentencesOnlyInsidePre) {
  FinderChain chain;
  SGMLMarkupTags html;
  MarkupSchemeReader().LoadScheme(html, "builtin://HTMLMarkup", &chain.texts, nullptr);
  chain.finder.SetMarkupTags(&html);
  chain.finder.SetOption(false);
  EXPECT_EQ(chain.Split(u"Title\n\nBody text"), (Sentences{"Title\n\nBody text"}));
  FinderChain pre;
  pre.finder.SetMarkupTags(&html);
  pre.finder.SetOption(false);
  std::vector<TokenValue> tokens = pre.Tokens({{kWord, u"Title\n\nBody "},
                                               {kStartMarkup, u"<PRE>"},
                                               {kWord, u"first line\n\nsecond line\n"},
                                               {kEndMarkup, u"</PRE>"},
                                               {kWord, u"More\n\ntext"}});
  std::vector<std::string> sentences(1);
  for (TokenValue token : tokens) {
    if (TokenKindOf(token) == kEndOfSentence) {
      sentences.emplace_back();
    } else if (TokenKindOf(token) != kEOF) {
      sentences.back() += zr::Utf16ToUtf8(pre.texts.TextOf(token));
    }
  }
  EXPECT_EQ(sentences,
            (std::vector<std::string>{"Title\n\nBody <PRE>first line", "\n\nsecond line", "\n</PRE>More\n\ntext", ""}));
}

}  // namespace
