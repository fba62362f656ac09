// Rewriting dictionaries: which entries a surface form reaches through the standard rule sets,
// what the acceptors let through, and the pseudo-word, hyphen, morphology and case rule sets.
#include "engine/dictionary/rewriting_dictionary.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/dictionary/affix_rules.h"
#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/rewrite_rule_sets.h"
#include "engine/dictionary/temporary_dictionary.h"
#include "engine/dictionary/tests/reading_fixture.h"
#include "engine/common/semantic_features.h"

namespace {

using fixture::AddReading;
using fixture::Headwords;
using fixture::NounString;
using fixture::Translations;

using fixture::kZeros15;

using fixture::CountingCallback;

// Takes the candidates by value and drains that copy. The order is kept, so the tests check the
// sequence of the rewrites as well as their texts.
std::vector<std::string> Texts(RewriteCandidates it) {
  std::vector<std::string> texts;
  for (; !it.AtEnd(); it.Advance()) texts.push_back(it.Current().text);
  return texts;
}

// Runs one rule set alone on a text with a trivial acceptor. No dictionary takes part, so the
// result shows every candidate the rules propose, including texts that are no words.
RewriteCandidates ApplyRuleSet(const RuleSet<Entry_EX>::RuleSetRep_& rules, const char* text,
                               MaybeAnyLongerCallback* callback = nullptr) {
  return rules.Apply(RewriteCandidate(text, TrivialEntryAcceptor<Entry_EX>()), callback);
}

// Small vocabulary in which each entry serves one or more rule paths, wrapped by a rewriting
// dictionary that uses the standard rule sets.
class RewritingLookup : public ::testing::Test {
 protected:
  RewritingLookup() {
    words.CreateTemporary();
    // The ID decides which rule sets the wrapper uses and whether spelling variants are accepted.
    // With 1 it gets the common list, and variants are allowed.
    words.SetDictionaryID(1);
    AddReading(words, "study", "N", {NounString('6'), kZeros15, ""}, "benkyou");
    // The headword is ignored because an entry is passed in: this adds a verb reading to the
    // existing "study", which the plural rule must leave out of "studies".
    AddReading(words, "", "VT01", {"__I", "", ""}, "benkyou suru", words.Lookup("study").Current());
    // "stop" has only a verb reading, so "stops" must not be reached through the noun plural
    // rules.
    AddReading(words, "stop", "VT01", {"__I", "", ""}, "tomeru");
    AddReading(words, "stopped", "VT01", {"__A", "", ""}, "tometa");
    AddReading(words, "reenter", "VT01", {"__I", "", ""}, "sainyuu suru");
    AddReading(words, "apple", "N", {NounString('8'), kZeros15, ""}, "ringo");
    AddReading(words, "Paris", "N", {NounString('2'), kZeros15, ""}, "pari");
    AddReading(words, "color", "N", {NounString('8'), kZeros15, ""}, "iro");
    AddReading(words, "email", "N", {NounString('8'), kZeros15, ""}, "meeru");
    AddReading(words, "boy", "N", {NounString('1'), kZeros15, ""}, "shounen");
    AddReading(words, "Donald", "N", {NounString('1'), kZeros15, ""}, "donarudo");
    AddReading(words, "cat", "N", {NounString('8'), kZeros15, ""}, "neko");
    // The listed plural has its own translation, which tells it apart from a plural derived from
    // "cat".
    AddReading(words, "cats", "N", {NounString('8'), kZeros15, ""}, "nekotachi");
    rewriting = Dictionary_EX(new RewritingDictionary_EX_Rep(words));
  }

  Dictionary_EX words;
  Dictionary_EX rewriting;
};

// Surface forms and the entries they reach: plural suffixes (only readings that fit the rule's
// group), listed inflected forms, hyphens, case (a capital may stand for a small letter, never
// the other way round), spelling variants, 'Mc' names, and a listed plural that stops the rules.
TEST_F(RewritingLookup, SurfaceFormsReachTheirEntries) {
  struct Case {
    const char* word;
    std::vector<std::string> headwords;
    std::vector<std::string> translations;  // of the first entry
  };
  // For "studies" the plural rule leads back to "study" and keeps only the noun reading, hence
  // "benkyou" without "benkyou suru". "paris" finds nothing because its small 'p' cannot stand for
  // the capital in the entry, while "PARIS" may be lowered to it. "dogs" finds nothing because no
  // "dog" is listed.
  const Case cases[] = {
      {"studies", {"studies"}, {"benkyou"}},
      {"stopped", {"stopped"}, {"tometa"}},
      {"stops", {}, {}},
      {"re-enter", {"reenter"}, {"sainyuu suru"}},
      {"Apple", {"apple"}, {"ringo"}},
      {"apple", {"apple"}, {"ringo"}},
      {"paris", {}, {}},
      {"PARIS", {"Paris"}, {"pari"}},
      {"colour", {"color"}, {"iro"}},
      {"e-mail", {"email"}, {"meeru"}},
      {"boys", {"boys"}, {"shounen"}},
      {"McDonald", {"McDonald"}, {"{McDonald}"}},
      {"cats", {"cats"}, {"nekotachi"}},
      {"dogs", {}, {}},
  };
  for (const Case& c : cases) {
    ForwardIterator<Entry_EX> found = rewriting.Lookup(c.word);
    std::vector<std::string> headwords;
    std::vector<std::string> translations;
    for (; !found.AtEnd(); found.Advance()) {
      // Must run before the push below: the headword list is empty only for the first entry, and
      // only that entry's translations are compared.
      if (headwords.empty()) translations = Translations(found.Current());
      headwords.push_back(found.Current().GetHeadword());
    }
    EXPECT_EQ(headwords, c.headwords) << c.word;
    EXPECT_EQ(translations, c.translations) << c.word;
  }
}

TEST_F(RewritingLookup, PluralEntryCarriesTheGroupsRewrite) {
  Entry_EX studies = rewriting.Lookup("studies").Current();
  // The derived plural lives in the rewriting dictionary's own temporary dictionary, so the
  // wrapped dictionary gains no entry from a look-up.
  EXPECT_TRUE(
      studies.GetDictionary().IsSameDictionary(static_cast<RewritingDictionary_EX_Rep*>(rewriting.Rep())->Temporary()));
  FinePOS_EX noun = studies.GetFinePOSes().Current();
  EXPECT_EQ(noun.GetGrammarCode(), fixture::CodeOf("N"));
  // The source string is SSSC1101110600_. The rewrite changes the part before the 12th character
  // and keeps that character, the 6, and the tail after it; the other two strings are copied
  // unchanged.
  EXPECT_EQ(noun.GetGrammarStrings(), (GrammarStrings{"CCCC1100103600_", kZeros15, ""}));
  EXPECT_EQ(noun.GetPValue(0), 200);  // both P values take the source's P value 1
  EXPECT_EQ(noun.GetPValue(1), 200);
}

// Entries built by the acceptors (a plural through the affix rules, a spelling variant through
// P-value lowering) list their source's translations in the source's order.
TEST(RewritingCopies, BuiltEntriesKeepTheSourcesTranslationOrder) {
  Dictionary_EX words;
  words.CreateTemporary();
  words.SetDictionaryID(1);
  // Both headwords get the same three translations, so the list read from "study" below also
  // serves to check "colour".
  for (const char* headword : {"study", "color"}) {
    FinePOS_EX noun = AddReading(words, headword, "N", {NounString('6'), kZeros15, ""}, "first");
    noun.AddParaphrase().SetText("second");
    noun.AddParaphrase().SetText("third");
  }
  // Read back from the dictionary instead of written out, because the in-memory dictionary puts
  // each new paraphrase at the front: the stored order is third, second, first. A copy that added
  // them in that order would come out reversed.
  const std::vector<std::string> source = Translations(words.Lookup("study").Current());
  // Guards the comparisons below: two empty lists would also be equal.
  ASSERT_EQ(source.size(), 3u);
  Dictionary_EX rewriting(new RewritingDictionary_EX_Rep(words));
  for (const char* word : {"studies", "colour"}) {
    ForwardIterator<Entry_EX> found = rewriting.Lookup(word);
    ASSERT_FALSE(found.AtEnd()) << word;
    EXPECT_EQ(Translations(found.Current()), source) << word;
  }
}

TEST_F(RewritingLookup, McNameBecomesAPersonNameTranslatedAsItself) {
  Entry_EX name = rewriting.Lookup("McDonald").Current();
  Paraphrase_EX paraphrase = name.GetFinePOSes().Current().GetParaphrases().Current();
  SemanticSlots slots = paraphrase.GetSemanticSlots();
  EXPECT_EQ(slots[0].atoms[0], zr::SemanticAtomCode("personname"));
  // The name built from 'Mc' has the person atom alone, so the place after it must be zero.
  EXPECT_EQ(slots[0].atoms[1], 0);
  EXPECT_TRUE(rewriting.Lookup("mcdonald").AtEnd());  // 'donald' has no entry: case matters
}

TEST_F(RewritingLookup, SpellingVariantEntriesAreLessLikely) {
  FinePOS_EX color = rewriting.Lookup("colour").Current().GetFinePOSes().Current();
  // The variant costs 4096 on both P values: 100 becomes -3996 and 200 becomes -3896.
  EXPECT_EQ(color.GetPValue(0), 100 - 4096);
  EXPECT_EQ(color.GetPValue(1), 200 - 4096);
  EXPECT_EQ(color.GetFinePOSSubclass(), 0);
  FinePOS_EX direct = rewriting.Lookup("color").Current().GetFinePOSes().Current();
  EXPECT_EQ(direct.GetPValue(1), 200);  // found unchanged: not lowered
}

TEST_F(RewritingLookup, ReadOnlyOperationsThrowAndCapabilitiesForward) {
  EXPECT_THROW(rewriting.LookupByPrefix("st"), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(rewriting.AddEntry("x"), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(rewriting.Begin(), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(rewriting.SetDictionaryID(3), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_FALSE(rewriting.IsModifiable());
  EXPECT_EQ(rewriting.GetDictionaryID(), 1);
  // Shows that the wrapped dictionary does offer learning, so the null on the next line comes from
  // the wrapper withholding it and not from a missing capability.
  ASSERT_NE(words.GetInterface(kDictionaryLearningInterfaceName), nullptr);
  EXPECT_EQ(rewriting.GetInterface(kDictionaryLearningInterfaceName), nullptr);
  // Word lists are the rewriting dictionary's own, so forms found by rewriting count.
  LowerCaseWordsInterface_* lower = rewriting.GetLowerCaseWordsInterface();
  ASSERT_NE(lower, nullptr);
  // A second request must return the same object, so the list is not rebuilt for each call.
  EXPECT_EQ(lower, rewriting.GetLowerCaseWordsInterface());
  // Neither "Studies" nor "studies" is in the wrapped dictionary; the word is found through
  // "study" by the case and plural rules.
  EXPECT_TRUE(lower->Contains("Studies"));
}

// A temporary dictionary that answers the size capability, as compiled dictionaries do.
class InfoDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  class Info : public Dictionary_EX::MiscelaneousDictionaryInfoInterface_ {
   public:
    int32_t NumberOfEntries() override { return 1; }
    int32_t FileSize() override { return 2; }
    bool Modifiable() override { return false; }
  };
  // Answers one name itself and leaves the others to the temporary dictionary. The pointer refers
  // to a member, so it is valid only as long as this object lives.
  DictionaryInterface_* GetInterface(const std::string& name) override {
    if (name == kMiscelaneousDictionaryInfoInterfaceName) return &info;
    return DictionaryRep_EX_Temporary::GetInterface(name);
  }
  Info info;
};

TEST(RewritingCapabilities, OtherNamesGoToTheWrappedDictionary) {
  // The raw pointer is kept beside the handle made from it, so the test can compare the returned
  // interface with the address of this object's member.
  auto* rep = new InfoDictionaryRep;
  Dictionary_EX words(rep);
  Dictionary_EX rewriting(new RewritingDictionary_EX_Rep(words));
  EXPECT_EQ(rewriting.GetInterface(kMiscelaneousDictionaryInfoInterfaceName), &rep->info);
  EXPECT_EQ(rewriting.GetInterface(kInOrderDictionaryIteratorInterfaceName), nullptr);
}

TEST_F(RewritingLookup, ClonedResultContinuesIndependently) {
  // Added after the rewriting dictionary was built, so this also shows that look-ups read the
  // wrapped dictionary as it is now. "colour" then matches unchanged first and "color" follows as
  // its spelling variant.
  words.AddEntry("colour").AddFinePOS().AddParaphrase().SetText("iro2");
  ForwardIterator<Entry_EX> found = rewriting.Lookup("colour");
  // Copied before either is read. If the two shared their search state, reading one would leave
  // the other short or at its end.
  ForwardIterator<Entry_EX> copy = found;
  EXPECT_EQ(Headwords(found), (std::vector<std::string>{"colour", "color"}));
  EXPECT_EQ(Headwords(copy), (std::vector<std::string>{"colour", "color"}));
}

// A rule set for the search tests: each candidate gives itself and then, when `suffix` is set,
// itself with the suffix; every candidate carries an acceptor that logs its calls and refuses
// entries whose first translation is `refused`.
class LoggingRules : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  class Acceptor : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
   public:
    Acceptor(std::string name, std::string refused, std::vector<std::string>* log)
        : name_(std::move(name)), refused_(std::move(refused)), log_(log) {}
    // Logs before it decides, so a refused entry leaves an "accept" line with no "note" line after
    // it.
    bool Accept(Entry_EX& entry, Dictionary_EX&) override {
      std::vector<std::string> texts = Translations(entry);
      log_->push_back("accept " + name_);
      // An entry without translations passes whatever the refused text is.
      return texts.empty() || texts.front() != refused_;
    }
    // The copy shares the log pointer, so cloned acceptors write to the same list. That list must
    // outlive every clone.
    Owner Clone() const override { return std::make_unique<Acceptor>(*this); }
    void NoteAccepted() override { log_->push_back("note " + name_); }

   private:
    std::string name_;
    std::string refused_;
    std::vector<std::string>* log_;
  };

  LoggingRules(std::string name, std::string suffix, std::string refused, std::vector<std::string>* log)
      : name_(std::move(name)), suffix_(std::move(suffix)), refused_(std::move(refused)), log_(log) {}
  // Gives the unchanged text first, so it is searched before the suffixed one. The incoming
  // candidate's acceptor is not copied here; the search itself has to ask the acceptors of both
  // levels.
  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback*) const override {
    std::vector<RewriteCandidate> out;
    out.emplace_back(candidate.text, EntryAcceptor<Entry_EX>(new Acceptor(name_, refused_, log_)));
    if (!suffix_.empty()) {
      // The suffix becomes part of the acceptor's name, so the log shows which path an entry came
      // by: "outer" with "x" logs as "outerx".
      out.emplace_back(std::string(candidate.text) + suffix_,
                       EntryAcceptor<Entry_EX>(new Acceptor(name_ + suffix_, refused_, log_)));
    }
    return CandidateList(std::move(out));
  }
  Owner Clone() const override { return std::make_unique<LoggingRules>(*this); }

 private:
  std::string name_;
  std::string suffix_;
  std::string refused_;
  std::vector<std::string>* log_;
};

TEST(RewritingSearch, EveryPathEndsInOneLookupAndAllAcceptorsAgree) {
  Dictionary_EX words = fixture::Temporary(1);
  AddReading(words, "a", "N", {"S", "", ""}, "first");
  // A second entry with the same headword, so the search has somewhere to go within one result
  // after the first is refused.
  AddReading(words, "a", "N", {"S", "", ""}, "second");
  AddReading(words, "ax", "N", {"S", "", ""}, "third");
  AddReading(words, "axy", "N", {"S", "", ""}, "fourth");
  std::vector<std::string> log;
  Dictionary_EX temporary = fixture::Temporary(1);
  // The first rule set works on the looked-up word and the second on each of its results. The
  // outer one has an empty refused text, so it lets all entries of this test through.
  std::vector<RuleSet<Entry_EX>> rules{RuleSet<Entry_EX>(new LoggingRules("outer", "x", "", &log)),
                                       RuleSet<Entry_EX>(new LoggingRules("inner", "y", "first", &log))};
  // Uses the general template with the rules given here, so the standard rule sets play no part in
  // the logged calls.
  Dictionary_EX rewriting(new RewritingDictionaryRep_<Dictionary_EX>(words, temporary, rules));

  // Paths in order: a/a, a/ay, ax/ax, ax/axy; the inner acceptor refuses "first" and the
  // search goes on with the next entry of the same result.
  ForwardIterator<Entry_EX> found = rewriting.Lookup("a");
  ASSERT_FALSE(found.AtEnd());
  EXPECT_EQ(Translations(found.Current()), (std::vector<std::string>{"second"}));
  // The inner acceptor is asked about "first" and refuses, so the outer one is not asked. For
  // "second" both agree, and only then are both notified, inner before outer.
  EXPECT_EQ(log,
            (std::vector<std::string>{"accept inner", "accept inner", "accept outer", "note inner", "note outer"}));
  found.Advance();
  // The path a/ay has no entry and is passed over silently; the next hit is "ax", unchanged by the
  // inner rules.
  EXPECT_EQ(Translations(found.Current()), (std::vector<std::string>{"third"}));
  found.Advance();
  // Here both levels add their suffix: "a" becomes "ax" and then "axy".
  EXPECT_EQ(Translations(found.Current()), (std::vector<std::string>{"fourth"}));
  EXPECT_EQ(log.back(), "note outerx");
  found.Advance();
  EXPECT_TRUE(found.AtEnd());
}

TEST(RewritingRuleSets, ListDependsOnTheWrappedDictionarysKind) {
  // Dereferences each rep so that typeid gives its dynamic type; the names then compare as a list,
  // order included.
  auto kinds = [](int16_t id) {
    std::vector<std::string> names;
    for (const RuleSet<Entry_EX>& rules : RewritingDictionary_EX_Rep::StandardRuleSets(id)) {
      names.push_back(typeid(*rules.Rep()).name());
    }
    return names;
  };
  // The affix rule set stands on both sides of the spelling rule set, so the order and the
  // repetition are both part of what is checked.
  const std::vector<std::string> common = {
      typeid(HyphenRewriter_EX_RewriterRuleSetRep).name(), typeid(Affix_EX_RewriterRuleSetRep).name(),
      typeid(Morphology_E_Source_RewriterRuleSetRep).name(), typeid(Affix_EX_RewriterRuleSetRep).name(),
      typeid(CaseMatchingAcceptor_EX_RewriterRuleSetRep).name()};
  // Puts one extra rule set in front of the common ones, so it is the first to see the looked-up
  // word.
  auto with = [&](const char* first) {
    std::vector<std::string> names{first};
    names.insert(names.end(), common.begin(), common.end());
    return names;
  };
  EXPECT_EQ(kinds(12000), with(typeid(ZXJRewriter_EX_RewriterRuleSetRep).name()));
  EXPECT_EQ(kinds(500), with(typeid(FirstWordAffix_EX_RewriterRuleSetRep).name()));
  EXPECT_EQ(kinds(1), common);
  EXPECT_EQ(kinds(30001), common);
  // 30000 still gets the pseudo-word rules and 30001 above does not, which pins the upper edge of
  // that ID range.
  EXPECT_EQ(kinds(static_cast<int16_t>(30000)), with(typeid(ZXJRewriter_EX_RewriterRuleSetRep).name()));
}

TEST(RewritingRuleSets, PseudoWordsBecomePunctuation) {
  ZXJRewriter_EX_RewriterRuleSetRep rules;
  // The pseudo-words are replaced even when they touch letters; no space around them is needed.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "zxjOPENQhellozxjCLOSEQ")), (std::vector<std::string>{"\"hello\""}));
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "azxjDASHbzxjDASHc zxjPLUS")), (std::vector<std::string>{"a--b--c +"}));
  // Text that only begins like a pseudo-word stays as it is.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "zigzag zxq")), (std::vector<std::string>{"zigzag zxq"}));
}

TEST(RewritingRuleSets, HyphenatedWordsWithAndWithoutTheHyphen) {
  HyphenRewriter_EX_RewriterRuleSetRep rules;
  // The unchanged text comes first, then the joined form, then the one with a space.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "e-mail")), (std::vector<std::string>{"e-mail", "email", "e mail"}));
  // A hyphen at the start has no word before it, and in "x-2" a digit follows it; neither gives
  // variants.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "-ish")), (std::vector<std::string>{"-ish"}));
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "x-2")), (std::vector<std::string>{"x-2"}));
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "well zxqHYPHEN known")), (std::vector<std::string>{"well - known"}));
  // Only the first hyphen is varied, and the spaces around it go with it; the one in "of-the"
  // stays in every result.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "state - of-the")),
            (std::vector<std::string>{"state - of-the", "stateof-the", "state of-the"}));
  CountingCallback callback;
  // A text ending in a hyphen could go on as a longer word, so the callback is told once. The
  // complete "well-known" below adds no call, and the count stays at 1.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "well-", &callback)), (std::vector<std::string>{"well-"}));
  EXPECT_EQ(callback.calls, 1);
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "well-known", &callback)).size(), 3u);
  EXPECT_EQ(callback.calls, 1);
}

TEST(RewritingRuleSets, MorphologyReplacesOneWordAtATime) {
  Morphology_E_Source_RewriterRuleSetRep rules;
  // Each variant changes a single word of the original text, so "color center", with both changed,
  // is not among the results.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "colour centre")),
            (std::vector<std::string>{"colour centre", "color centre", "colour center"}));
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "cat")), (std::vector<std::string>{"cat"}));
  // The rules work on spelling alone and consult no dictionary, so they also offer forms that may
  // not exist; the look-up afterwards sorts them out.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, "dog")), (std::vector<std::string>{"dog", "dogue"}));
  // A variant that would make the text longer than 255 bytes is dropped.
  std::string longText = std::string(251, 'a') + " dog";
  // The text is 251 + 4 = 255 bytes long. With "dogue" it would be 257, so only the unchanged text
  // remains.
  EXPECT_EQ(Texts(ApplyRuleSet(rules, longText.c_str())), (std::vector<std::string>{longText}));
}

TEST(RewritingRuleSets, CaseMatchingLetsCapitalsStandForSmallLetters) {
  Dictionary_EX words;
  words.CreateTemporary();
  Entry_EX it = words.AddEntry("it");
  Entry_EX It = words.AddEntry("It");
  Entry_EX IT = words.AddEntry("IT");
  // Takes the entry by value because Accept gets a reference and may replace what it refers to.
  auto accepts = [&](const char* word, Entry_EX entry) {
    return CaseMatchingAcceptor_EXRep(word).Accept(entry, words);
  };
  EXPECT_TRUE(accepts("IT", it));
  EXPECT_TRUE(accepts("IT", It));
  EXPECT_TRUE(accepts("IT", IT));
  EXPECT_FALSE(accepts("it", IT));
  EXPECT_FALSE(accepts("it", It));
  // The lengths must agree as well: a word that merely begins with the headword is refused.
  EXPECT_FALSE(accepts("its", it));
}

TEST(RewritingRuleSets, PValueLoweringSaturatesAndRefusesUserDictionaries) {
  Dictionary_EX source;
  source.CreateTemporary();
  source.SetDictionaryID(1);
  Dictionary_EX temporary;
  temporary.CreateTemporary();
  FinePOS_EX base = AddReading(source, "go", "VT01", {"__I", "", ""}, "iku");
  FinePOS_EX form = AddReading(source, "gone", "VT01", {"__AP", "", ""}, "");
  // Makes "go" the base of "gone", so the copy can be checked for a base link of its own.
  form.GetEntry().GetFinePOSes().Current().SetBaseFinePOS(base);
  // Lowering gives -30000 - 4096 = -34096, below the 16-bit minimum, so the value must stop at
  // -32768 and not wrap round to a positive one. The other value, 1000, becomes -3096.
  form.SetPValue(-30000, 0);
  form.SetPValue(1000, 1);
  form.SetFinePOSSubclass(3);

  Entry_EX entry = form.GetEntry();
  ASSERT_TRUE(PValueLoweringEntryAcceptor::PValueLoweringEntryAcceptorRep().Accept(entry, temporary));
  // Accept has replaced the caller's entry with the lowered copy in the temporary dictionary; the
  // source reading is not what the following checks look at.
  EXPECT_TRUE(entry.GetDictionary().IsSameDictionary(temporary));
  FinePOS_EX lowered = entry.GetFinePOSes().Current();
  EXPECT_EQ(lowered.GetPValue(0), -32768);
  EXPECT_EQ(lowered.GetPValue(1), -3096);
  EXPECT_EQ(lowered.GetFinePOSSubclass(), 0);
  FinePOS_EX loweredBase = lowered.GetBaseFinePOS();
  // The copy keeps its link to a separate base reading, with that base's headword and
  // translations, and does not point to itself.
  EXPECT_FALSE(loweredBase.IsSameFinePOS(lowered));
  EXPECT_EQ(loweredBase.GetEntry().GetHeadword(), "go");
  EXPECT_EQ(Translations(loweredBase.GetEntry()), (std::vector<std::string>{"iku"}));

  // Changing the ID turns the same source into a user dictionary. The acceptor then refuses and
  // must leave the entry pointing at the source.
  source.SetDictionaryID(12000);
  Entry_EX user = base.GetEntry();
  EXPECT_FALSE(PValueLoweringEntryAcceptor::PValueLoweringEntryAcceptorRep().Accept(user, temporary));
  EXPECT_TRUE(user.GetDictionary().IsSameDictionary(source));
}

TEST(RewritingRuleSets, UserDictionaryEntriesAreFoundOnlyUnchanged) {
  Dictionary_EX user;
  user.CreateTemporary();
  user.SetDictionaryID(12000);
  AddReading(user, "color", "N", {NounString('8'), kZeros15, ""}, "iro");
  AddReading(user, "\"quoted\"", "N", {NounString('8'), kZeros15, ""}, "inyou");
  Dictionary_EX rewriting(new RewritingDictionary_EX_Rep(user));
  // The spelling rules do lead from "colour" to "color", but the P-value lowering refuses entries
  // of a dictionary with ID 12000.
  EXPECT_TRUE(rewriting.Lookup("colour").AtEnd());
  EXPECT_EQ(Headwords(rewriting.Lookup("color")), (std::vector<std::string>{"color"}));
  // Turning pseudo-words back into punctuation still applies here: it restores the text under
  // which the entry is stored.
  EXPECT_EQ(Headwords(rewriting.Lookup("zxjOPENQquotedzxjCLOSEQ")), (std::vector<std::string>{"\"quoted\""}));
}

// Translations of the noun readings of the entries `headword` among `entries`, in list order: a
// rewritten entry must list its base's translations in the base's order, although the in-memory
// dictionary that holds it adds each paraphrase in front of the list.
std::vector<std::string> NounTranslations(ForwardIterator<Entry_EX> entries, const std::string& headword) {
  std::vector<std::string> texts;
  for (; !entries.AtEnd(); entries.Advance()) {
    Entry_EX entry = entries.Current();
    // A look-up may return entries under other headwords too, and their translations would spoil
    // the comparison.
    if (entry.GetHeadword() != headword) continue;
    for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Advance()) {
      // Leaves out readings such as the verb "study", which a plural form does not carry.
      if (f.Current().GetGrammarCode() != fixture::CodeOf("N")) continue;
      for (auto p = f.Current().GetParaphrases(); !p.AtEnd(); p.Advance()) texts.push_back(p.Current().GetText());
    }
  }
  return texts;
}

// The real system dictionary: regular plurals reach their singular nouns through the plural
// rules (the compiler writes the grammar strings they match), irregular forms are entries of
// their own that share their base's translations, and the hyphen, case and spelling rules lead
// to its entries.
TEST(RewritingSystemDictionary, FindsFormsInTheCompiledDictionary) {
  // The dictionary is made by the build, so the test is skipped and not failed when it is absent.
  if (!std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) {
    GTEST_SKIP() << "the build did not make " << ZR_SYSTEM_DICTIONARY;
  }
  int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
  ASSERT_GE(fd, 0);
  Dictionary_EX system(new DictionaryRep_EX_50Compiled(fd));
  Dictionary_EX rewriting(new RewritingDictionary_EX_Rep(system));
  struct Case {
    const char* word;
    const char* reaches;  // a headword among the entries found
    const char* noun;     // when set: the entry's noun readings translate as this headword's do
    const char* plural;   // when set: the first grammar string of the entry's first noun reading
  };
  // Irregular plurals such as "children" and "mice" carry the same PPPC string as regular ones. In
  // the CCCC strings the 12th character differs by word, 6 for "buses" and 8 for "pies". "E-mail"
  // needs both the case rule and the hyphen rule to reach "email".
  const Case cases[] = {
      {"studies", "studies", "study", "PPPC1100120M0__"},
      {"boxes", "boxes", "box", "PPPC1100120M0__"},
      {"churches", "churches", "church", "PPPC1100120M0__"},
      {"buses", "buses", "bus", "CCCC110010360__"},
      {"cats", "cats", "cat", "PPPC1100120M0__"},
      {"boys", "boys", "boy", "PPPC1100120M0__"},
      {"pies", "pies", "pie", "CCCC110010380__"},
      {"ice creams", "ice creams", "ice cream", "PPPC1100120M0__"},
      {"children", "children", "child", "PPPC1100120M0__"},
      {"mice", "mice", "mouse", "PPPC1100120M0__"},
      {"houses", "houses", "house", "PPPC1100120M0__"},
      {"valves", "valves", "valve", "PPPC1100120M0__"},
      {"stopped", "stopped", nullptr, nullptr},
      {"went", "went", nullptr, nullptr},
      {"Apple", "apple", nullptr, nullptr},
      {"colour", "color", nullptr, nullptr},
      {"re-enter", "re-enter", nullptr, nullptr},
      {"E-mail", "email", nullptr, nullptr},
      {"Study", "study", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> headwords = Headwords(rewriting.Lookup(c.word));
    // Checks only that the headword is among the results, since the full dictionary may offer
    // further entries for the same form.
    EXPECT_NE(std::find(headwords.begin(), headwords.end(), c.reaches), headwords.end()) << c.word;
    if (c.noun) {
      // The expected list comes from the system dictionary directly, so the rewriting under test
      // has no part in producing it.
      std::vector<std::string> base = NounTranslations(system.Lookup(c.noun), c.noun);
      // Without this, a singular that has no noun reading would compare as equal to an empty
      // result.
      ASSERT_FALSE(base.empty()) << c.noun << " has no noun reading";
      EXPECT_EQ(NounTranslations(rewriting.Lookup(c.word), c.reaches), base) << c.word;
    }
    if (c.plural) {
      std::string strings;
      // Both loops stop once a string has been found, so the first noun reading with a non-empty
      // first string decides.
      for (auto e = rewriting.Lookup(c.word); !e.AtEnd() && strings.empty(); e.Advance())
        for (auto f = e.Current().GetFinePOSes(); !f.AtEnd() && strings.empty(); f.Advance())
          if (f.Current().GetGrammarCode() == fixture::CodeOf("N")) strings = f.Current().GetGrammarStrings()[0];
      EXPECT_EQ(strings, c.plural) << c.word;
    }
  }
  // A small first letter never stands for a capital.
  for (const std::string& headword : Headwords(rewriting.Lookup("the"))) EXPECT_EQ(headword, "the");
  // Titles are compiled as words after whose period the sentence goes on.
  EXPECT_TRUE(system.GetCannotEndSentInterface()->Contains("Mr."));
  // An ordinary word must be absent, so a list that answered yes to everything would fail.
  EXPECT_FALSE(system.GetCannotEndSentInterface()->Contains("house"));
  EXPECT_TRUE(system.GetSingleWordsWithPeriodsInterface()->Contains("U.S."));
}

}  // namespace
