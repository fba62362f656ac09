// Affix rules: the candidates each table makes, the acceptor's rewriting of fitting readings,
// guessing candidates and the group operations.
#include "engine/dictionary/affix_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary/tests/reading_fixture.h"
#include "engine/common/semantic_features.h"

namespace {

using fixture::AddReading;
using fixture::NounString;

using fixture::kZeros15;

// Drains the rule walk into a list in the order the candidates come, duplicates kept. Nothing here
// calls NoteAccepted, so the walk is never cut short and the first element is the word itself.
std::vector<std::string> Candidates(const RuleSet<Entry_EX>& rules, const char* word) {
  std::vector<std::string> texts;
  for (RewriteCandidates it = rules.Apply(RewriteCandidate(word, TrivialEntryAcceptor<Entry_EX>()), nullptr);
       !it.AtEnd(); it.Advance()) {
    texts.push_back(it.Current().text);
  }
  return texts;
}

TEST(AffixRules, TablesHaveTheirRowsAndGroupStarts) {
  int starts = 0;
  // Adds a bool per row, so the sum is the number of rows that open a group.
  for (const AffixRule& rule : SuffixAffixRules) starts += rule.groupStart;
  EXPECT_EQ(starts, 7);  // G1 to G5, G8, G9
  EXPECT_TRUE(SuffixAffixRules[0].groupStart && SuffixAffixRules[8].groupStart && SuffixAffixRules[42].groupStart);
  EXPECT_STREQ(SuffixAffixRules[52].surfaceAffix, "s");
  EXPECT_STREQ(FirstWordAffixRules[8].baseAffix, "lf");
  for (const AffixRule& rule : PrefixAffixRules) EXPECT_TRUE(rule.prefix);
}

TEST(AffixRules, SuffixCandidatesOnePerGroupAfterTheUnchangedWord) {
  RuleSet<Entry_EX> suffixes = MakeSuffixAffixRuleSet();
  // One unchanged word plus six group results. Groups do not drop a text another group already
  // gave: stripping "s" yields "ladie" four times, and only two groups turn "ies" into "y".
  EXPECT_EQ(Candidates(suffixes, "ladies"),
            (std::vector<std::string>{"ladies", "ladie", "ladie", "ladie", "lady", "ladie", "lady"}));
  EXPECT_EQ(Candidates(suffixes, "boys"), (std::vector<std::string>{"boys", "boy", "boy", "boy", "boy", "boy", "boy"}));
  // Only the last group knows "ves" to "f"; the others fall back to dropping the "s".
  EXPECT_EQ(Candidates(suffixes, "wolves"),
            (std::vector<std::string>{"wolves", "wolve", "wolve", "wolve", "wolve", "wolve", "wolf"}));
  // A double "s" is no obstacle: one letter is still cut, giving "glas".
  EXPECT_EQ(Candidates(suffixes, "glass"),
            (std::vector<std::string>{"glass", "glas", "glas", "glas", "glas", "glas", "glas"}));
  EXPECT_EQ(Candidates(suffixes, "ox"), (std::vector<std::string>{"ox"}));
  // The guess-only group (surname ending 'ski') never gives a candidate here.
  EXPECT_EQ(Candidates(suffixes, "Kowalski"), (std::vector<std::string>{"Kowalski"}));
}

TEST(AffixRules, PrefixCandidatesKeepOnlyALeadingCapital) {
  RuleSet<Entry_EX> prefixes = MakePrefixAffixRuleSet();
  // The affix matches without regard to case, and the remainder keeps the case it had in the word.
  EXPECT_EQ(Candidates(prefixes, "McDonald"), (std::vector<std::string>{"McDonald", "Donald"}));
  EXPECT_EQ(Candidates(prefixes, "mcdonald"), (std::vector<std::string>{"mcdonald", "donald"}));
  EXPECT_EQ(Candidates(prefixes, "MACBETH"), (std::vector<std::string>{"MACBETH", "BETH"}));
  EXPECT_EQ(Candidates(prefixes, "Mac"), (std::vector<std::string>{"Mac"}));  // empty candidate
  // The 81 letters left after "Mac" are too long for a candidate, so only the unchanged word
  // remains.
  std::string tooLong = "Mac" + std::string(81, 'x');
  EXPECT_EQ(Candidates(prefixes, tooLong.c_str()).size(), 1u);
}

TEST(AffixRules, AcceptedUnchangedWordStopsTheRules) {
  // The rule set is a temporary that dies with this statement, so the candidates must hold
  // whatever they need for Advance themselves.
  RewriteCandidates it =
      MakeSuffixAffixRuleSet().Apply(RewriteCandidate("cats", TrivialEntryAcceptor<Entry_EX>()), nullptr);
  Dictionary_EX temporary;
  temporary.CreateTemporary();
  Entry_EX cats = temporary.AddEntry("cats");
  EntryAcceptor<Entry_EX> acceptor = it.Current().acceptor;
  ASSERT_TRUE(acceptor.Accept(cats, temporary));
  // Must come before Advance. It is called on a copy of the acceptor, yet the walk sees it and
  // ends instead of going on to the suffix groups.
  acceptor.NoteAccepted();
  it.Advance();
  EXPECT_TRUE(it.AtEnd());
}

TEST(AffixRules, FirstWordRulesKeepTheRestOfTheTerm) {
  RuleSet<Entry_EX> firstWord = MakeFirstWordAffixRuleSet();
  EXPECT_EQ(Candidates(firstWord, "bodies politic"), (std::vector<std::string>{"bodies politic", "body politic"}));
  // Both spaces survive: only the first word is rewritten and the rest is carried over as written.
  EXPECT_EQ(Candidates(firstWord, "courts  martial"), (std::vector<std::string>{"courts  martial", "court  martial"}));
  EXPECT_EQ(Candidates(firstWord, "bodies"), (std::vector<std::string>{"bodies"}));
  // A trailing space alone does not count as a rest of the term, so no rule applies.
  EXPECT_EQ(Candidates(firstWord, "bodies "), (std::vector<std::string>{"bodies "}));
}

TEST(AffixRules, GuessCandidatesIncludeGuessOnlyGroups) {
  int position = 0;
  const AffixRuleGroup* group = nullptr;
  // `position` is both input and output: each call resumes there and leaves it just past the
  // matching row. The same text can return from a later group, so callers tell the results apart
  // by `group`.
  EXPECT_EQ(NextGuessCandidate(position, "McDonald", group), "Donald");
  EXPECT_FALSE(group->guessOnly);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(NextGuessCandidate(position, "McDonald", group), "Donald");
  EXPECT_TRUE(group->guessOnly);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(NextGuessCandidate(position, "McDonald", group), "");
  EXPECT_EQ(group, nullptr);

  // A new word needs the search restarted, or rows before the old position would be skipped.
  position = 0;
  EXPECT_EQ(NextGuessCandidate(position, "Kowalski", group), "Kowal");
  EXPECT_TRUE(group->guessOnly);
  EXPECT_EQ(group->pValue, -94);
  // Positions run through the prefix rows first, then the suffix rows: 4 + 43 is one past suffix
  // row 42.
  EXPECT_EQ(position, 4 + 43);
}

TEST(AffixRules, GroupPatternsMatchAndRewritePositionally) {
  const AffixRuleGroup& g9 = *SuffixAffixRules[43].group;
  EXPECT_TRUE(g9.Matches({"SSSC1101110M0__", kZeros15, "________________________"}));
  EXPECT_TRUE(g9.Matches({"SSSC1101110M0", kZeros15, ""}));  // only '*' and '_' after the end
  // Ten characters end before the pattern's "0M0", which needs real characters, so the missing
  // tail cannot match.
  EXPECT_FALSE(g9.Matches({"SSSC110111", kZeros15, ""}));
  EXPECT_FALSE(g9.Matches({"SSSC1101110M0__X", kZeros15, ""}));  // longer than its pattern
  const AffixRuleGroup& g1 = *SuffixAffixRules[0].group;
  // Only the first string changes; the short "0000" is not padded and the empty string stays
  // empty.
  EXPECT_EQ(g1.RewriteGrammarStrings({NounString('1'), "0000", ""}), (GrammarStrings{"CCCC1100203100_", "0000", ""}));
  EXPECT_EQ(g1.SourceGrammarCode(), fixture::CodeOf("N"));
  EXPECT_FALSE(g1.TargetHasMark());
  EXPECT_EQ(AffixRuleGroup::FillTemplate("@ <{WORD}>/<{STEM}>", "src", "McDonald", "Donald"),
            "src {McDonald}/{}Donald");
}

// `words` holds the source readings and `temporary` receives the rewritten entries. Keeping them
// apart lets a test tell a result from its source. Each test gets a fresh pair.
class AffixAcceptor : public ::testing::Test {
 protected:
  AffixAcceptor() {
    words.CreateTemporary();
    temporary.CreateTemporary();
  }
  Dictionary_EX words;
  Dictionary_EX temporary;
};

TEST_F(AffixAcceptor, RewritesOnlyTheReadingsThatFitTheGroup) {
  FinePOS_EX noun = AddReading(words, "boy", "N", {NounString('1'), kZeros15, ""}, "shounen");
  // Passing the entry adds this reading to the one that holds "boy", so a single entry carries one
  // fitting and two unfitting readings.
  AddReading(words, "", "N", {NounString('2'), kZeros15, ""}, "basho", noun.GetEntry());
  AddReading(words, "", "VT01", {"__I", "", ""}, "dousa", noun.GetEntry());
  SemanticSlots slots{};
  // The atoms 7 and 9 are markers: after the rewrite neither may remain, since slot 0 gets "human"
  // and slot 1 is cleared.
  slots[0].code = 0x25;
  slots[0].atoms[0] = 7;
  slots[1].atoms[0] = 9;
  noun.GetParaphrases().Current().SetSemanticSlots(slots);

  Entry_EX entry = noun.GetEntry();
  AffixEntryAcceptorRep acceptor("boys", SuffixAffixRules[0].group);
  // Accept replaces the handle it is given: `entry` goes in as "boy" from `words` and comes out as
  // "boys" in `temporary`.
  ASSERT_TRUE(acceptor.Accept(entry, temporary));
  EXPECT_EQ(entry.GetHeadword(), "boys");
  EXPECT_TRUE(entry.GetDictionary().IsSameDictionary(temporary));
  EXPECT_EQ(fixture::Translations(entry), (std::vector<std::string>{"shounen"}));
  SemanticSlots rewritten = entry.GetFinePOSes().Current().GetParaphrases().Current().GetSemanticSlots();
  EXPECT_EQ(rewritten[0].SlotCode(), 5);
  EXPECT_EQ(rewritten[0].atoms[0], zr::SemanticAtomCode("human"));
  EXPECT_EQ(rewritten[0].atoms[1], 0);
  EXPECT_EQ(rewritten[1].atoms[0], 0);
}

TEST_F(AffixAcceptor, RefusesShortHeadwordsAndUnfittingReadingsLeavingNothingBehind) {
  // This reading has the same grammar as the accepted "boy", so the refusal below comes from the
  // two-letter headword alone.
  FinePOS_EX ox = AddReading(words, "ox", "N", {NounString('1'), kZeros15, ""}, "ushi");
  FinePOS_EX run = AddReading(words, "run", "VT01", {"__I", "", ""}, "hashiru");
  AffixEntryAcceptorRep acceptor("surface", SuffixAffixRules[0].group);
  Entry_EX entry = ox.GetEntry();
  EXPECT_FALSE(acceptor.Accept(entry, temporary));
  entry = run.GetEntry();
  EXPECT_FALSE(acceptor.Accept(entry, temporary));
  // On refusal the caller's handle must still name the source entry; for this kind of dictionary,
  // sameness is object identity.
  EXPECT_TRUE(entry.IsSameEntry(run.GetEntry()));
  EXPECT_TRUE(temporary.Begin().AtEnd());
}

TEST_F(AffixAcceptor, ReadingWithoutParaphrasesIsCopiedUnchanged) {
  Entry_EX boy = words.AddEntry("boy");
  FinePOS_EX noun = boy.AddFinePOS();
  noun.SetGrammarCode(fixture::CodeOf("N"));
  noun.SetGrammarStrings({NounString('1'), kZeros15, ""});
  AffixEntryAcceptorRep acceptor("boys", SuffixAffixRules[0].group);
  ASSERT_TRUE(acceptor.Accept(boy, temporary));
  // `boy` now names the accepted copy. With no paraphrase to rewrite, its grammar string stays as
  // set, although this group would otherwise turn it into "CCCC1100203100_".
  EXPECT_EQ(boy.GetFinePOSes().Current().GetGrammarStrings()[0], NounString('1'));
}

}  // namespace
