// Composite dictionaries (member order, merged word lists, the rewriting cache) and the
// dictionary-backed sentence word lists asked of them.
#include "engine/dictionary/composite_dictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/dictionary/sentence_word_lists.h"
#include "engine/dictionary/temporary_dictionary.h"
#include "engine/dictionary/tests/reading_fixture.h"

namespace {

using fixture::AddReading;
using fixture::Headwords;
using fixture::NounString;
using fixture::Translations;

using fixture::kZeros15;

// A temporary dictionary that also answers the lower-case word list, as user dictionaries do.
class ListingDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  // Both names return the address of the same member, so this kind can answer one name with an
  // object of another capability class. The pointer stays owned by the representation and is valid
  // only while that lives. Other names fall through to the temporary dictionary.
  DictionaryInterface_* GetInterface(const std::string& name) override {
    if (name == kLowerCaseWordsInterfaceName) return &lowerCase_;
    if (name == kAlmightyIdiomInterfaceName) return &lowerCase_;
    return DictionaryRep_EX_Temporary::GetInterface(name);
  }
  // Built with this, so the list looks words up in the representation that contains it, and the
  // two are destroyed together.
  LowerCaseWordsInterface_Lookup lowerCase_{this};
};

using fixture::CountingCallback;
using fixture::Temporary;

// The iterator is taken by value, so walking it to the end here leaves the caller's iterator where
// it was. Texts come out entry by entry, and an iterator already at its end gives an empty vector.
std::vector<std::string> AllTranslations(ForwardIterator<Entry_EX> it) {
  std::vector<std::string> texts;
  for (; !it.AtEnd(); it.Advance()) {
    for (const std::string& text : Translations(it.Current())) texts.push_back(text);
  }
  return texts;
}

TEST(CompositeDictionary, MembersAnswerInCreationOrder) {
  // The member listed first has the far higher ID, 10001 against 1, so the expected order below
  // can only come from the order of the list given to CreateComposite.
  Dictionary_EX a = Temporary(10001);
  Dictionary_EX b = Temporary(1);
  AddReading(a, "bank", "N", {"S", "", ""}, "a-ginkou");
  AddReading(a, "bank", "N", {"S", "", ""}, "a-dote");
  AddReading(b, "bank", "N", {"S", "", ""}, "b-ginkou");
  AddReading(b, "shore", "N", {"S", "", ""}, "b-kishi");
  Dictionary_EX composite;
  composite.CreateComposite({a, b});
  EXPECT_EQ(AllTranslations(composite.Lookup("bank")), (std::vector<std::string>{"a-ginkou", "a-dote", "b-ginkou"}));
  EXPECT_EQ(AllTranslations(composite.Lookup("shore")), (std::vector<std::string>{"b-kishi"}));
  EXPECT_TRUE(composite.Lookup("river").AtEnd());

  // The same two dictionaries now belong to two composites at once. Only the order between members
  // turns round: a-ginkou still comes before a-dote, because the order inside one member is that
  // member's own.
  Dictionary_EX reversed;
  reversed.CreateComposite({b, a});
  EXPECT_EQ(AllTranslations(reversed.Lookup("bank")), (std::vector<std::string>{"b-ginkou", "a-ginkou", "a-dote"}));
}

TEST(CompositeDictionary, LookupAsksEveryMemberAndOutlivesTheComposite) {
  // Declared before the iterators, so it is destroyed after them. The look-up keeps using the
  // callback after Lookup has returned, each time it moves on to a further member.
  CountingCallback callback;
  Dictionary_EX a = Temporary(1);
  Dictionary_EX b = Temporary(2);
  AddReading(a, "sea", "N", {"S", "", ""}, "umi");
  AddReading(b, "sea", "N", {"S", "", ""}, "kai");
  ForwardIterator<Entry_EX> found;
  {
    Dictionary_EX composite;
    composite.CreateComposite({a, b});
    // The composite handle goes away at the closing brace while this iterator still has the second
    // member to ask, so the iterator itself must keep alive what it needs for that.
    found = composite.Lookup("sea", &callback);
  }
  EXPECT_EQ(callback.calls, 1);  // the second member is asked when the first is used up
  // Copied before anything is walked, so the copy also stands on the first entry with the second
  // member still unasked. The count then runs 1 for Lookup, 1 when the first walk reaches b and 1
  // when the copy's walk does so, which makes 3.
  ForwardIterator<Entry_EX> copy = found;
  EXPECT_EQ(Headwords(found), (std::vector<std::string>{"sea", "sea"}));
  EXPECT_EQ(AllTranslations(copy), (std::vector<std::string>{"umi", "kai"}));
  EXPECT_EQ(callback.calls, 3);  // the copy went on from the first member and asked the second itself
}

// A member whose look-up fails.
class FailingDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  // Throws at the call itself and not from a returned iterator, so the place where the exception
  // surfaces shows exactly when the composite asked this member.
  ForwardIterator<Entry_EX> Lookup(const char*, size_t, MaybeAnyLongerCallback*) override {
    throw std::runtime_error("member failed");
  }
};

TEST(CompositeDictionary, FailingMemberEndsTheLookupWithItsException) {
  Dictionary_EX good = Temporary(1);
  AddReading(good, "sea", "N", {"S", "", ""}, "umi");
  Dictionary_EX failing(new FailingDictionaryRep);
  Dictionary_EX composite;
  composite.CreateComposite({good, failing});
  // The first member has an entry to offer, so the failing one is not asked yet and Lookup returns
  // normally. The exception comes out of the Advance that leaves the only entry of the good
  // member.
  ForwardIterator<Entry_EX> found = composite.Lookup("sea");
  ASSERT_FALSE(found.AtEnd());
  EXPECT_THROW(found.Advance(), std::runtime_error);
  Dictionary_EX failingFirst;
  failingFirst.CreateComposite({failing, good});
  // With the failing member in front, Lookup has to ask it to find its first position, so the
  // exception leaves Lookup itself and the good member's entry is not reached.
  EXPECT_THROW(failingFirst.Lookup("sea"), std::runtime_error);
}

TEST(CompositeDictionary, EmptyCompositeAndRefusedOperations) {
  Dictionary_EX empty;
  // An empty member list is accepted. Look-ups are at their end at once, the field set has no
  // bits, and every capability name tried here gives null.
  empty.CreateComposite({});
  EXPECT_TRUE(empty.Lookup("anything").AtEnd());
  EXPECT_EQ(empty.GetFieldSet(), (Bits96{}));
  for (const char* name : {kLowerCaseWordsInterfaceName, kCannotEndSentInterfaceName, kAlmightyIdiomInterfaceName,
                           kDictionaryLearningInterfaceName}) {
    EXPECT_EQ(empty.GetInterface(name), nullptr) << name;
  }
  // Refusal is by exception for these operations, while IsModifiable answers false without
  // throwing. Callers can therefore test for a modifiable dictionary before they try to change it.
  EXPECT_THROW(empty.GetDictionaryID(), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(empty.AddEntry("x"), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(empty.End(), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(empty.SetRewritingCache(true), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_FALSE(empty.IsModifiable());

  Dictionary_EX a = Temporary(1);
  // This headword does begin with the prefix asked for below, so the empty answer shows that a
  // composite does not pass prefix look-ups on to its members.
  a.AddEntry("prefixed");
  a.SetFieldSet({1, 0, 4});
  Dictionary_EX b = Temporary(2);
  b.SetFieldSet({2, 8, 0});
  Dictionary_EX composite;
  composite.CreateComposite({a, b});
  EXPECT_TRUE(composite.LookupByPrefix("pre").AtEnd());
  // The field sets are joined bit by bit, word by word: 1|2 is 3, 0|8 is 8 and 4|0 is 4.
  EXPECT_EQ(composite.GetFieldSet(), (Bits96{3, 8, 4}));
}

TEST(CompositeDictionary, WordListOfOneMemberIsThatMembersOfSeveralItsOwn) {
  // The raw pointers are kept only to compare the addresses of the lowerCase_ members. The handles
  // a and b created next own the representations, so the pointers are good as long as those
  // handles live.
  auto* repA = new ListingDictionaryRep;
  auto* repB = new ListingDictionaryRep;
  Dictionary_EX a(repA);
  Dictionary_EX b(repB);
  Dictionary_EX plain = Temporary(3);
  AddReading(b, "iPhone", "N", {"S", "", ""}, "aifon");

  Dictionary_EX onlyB;
  onlyB.CreateComposite({plain, b});
  // Only b answers this name, so the composite hands out b's own object with no wrapper around it.
  // GetInterface does not look at the class either: the line below gets the same lower-case list
  // under the idiom name.
  EXPECT_EQ(onlyB.GetInterface(kLowerCaseWordsInterfaceName), &repB->lowerCase_);
  EXPECT_EQ(onlyB.GetInterface(kAlmightyIdiomInterfaceName), &repB->lowerCase_);

  Dictionary_EX both;
  both.CreateComposite({a, plain, b});
  // Two members answer now, so neither list alone would do and the composite supplies one of its
  // own. Asking again must return the same pointer, so the merged list is kept between requests.
  LowerCaseWordsInterface_* merged = both.GetLowerCaseWordsInterface();
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged, &repA->lowerCase_);
  EXPECT_NE(merged, &repB->lowerCase_);
  EXPECT_EQ(both.GetLowerCaseWordsInterface(), merged);
  EXPECT_TRUE(merged->Contains("IPHONE"));               // looked up in all members at once
  // Both members answer this name with a lower-case list, and the typed accessor turns an object
  // of the wrong class into null where the plain GetInterface on onlyB passed it through.
  EXPECT_EQ(both.GetAlmightyIdiomInterface(), nullptr);  // another capability class
}

// The word lists over a composite of a technical and a system dictionary: each list tests the
// flags or the shape of the entries found in any member.
TEST(SentenceWordLists, AnswerFromTheEntriesOfEveryMember) {
  Dictionary_EX a = Temporary(500);
  Dictionary_EX b = Temporary(1);
  // The cases below tie flag 6 to the cannot-end list, flag 5 to the cannot-begin list and flag 7
  // to the list for both. The entries of b get no flags and are there for the lists that go by
  // shape or part of speech.
  AddReading(a, "etc.", "ADV", {"", "", ""}, "nado").SetFinePOSFlag6(true);
  AddReading(a, "Bill", "N", {"S", "", ""}, "biru").SetFinePOSFlag5(true);
  AddReading(a, "vs.", "PREP", {"", "", ""}, "tai").SetFinePOSFlag7(true);
  AddReading(b, "U.S.", "N", {"S", "", ""}, "beikoku");
  AddReading(b, "a.m.", "ADV", {"", "", ""}, "gozen");
  AddReading(b, "Ph. D.", "N", {"S", "", ""}, "hakase");
  AddReading(b, "apple", "N", {"S", "", ""}, "ringo");
  AddReading(b, "NASA", "N", {"S", "", ""}, "nasa");
  AddReading(b, "and", "CONJ", {"", "", ""}, "to");
  AddReading(b, "of", "PREP", {"", "", ""}, "no");
  AddReading(b, "the", "ART", {"", "", ""}, "sono");
  Dictionary_EX composite;
  composite.CreateComposite({a, b});
  // A borrowed pointer: the composite handle keeps the representation alive while the lists built
  // from it are in use.
  auto* rep = composite.Rep();
  struct Case {
    std::unique_ptr<DictionaryInterface_> list;
    const char* word;
    bool expected;
  };
  auto list = [&](const char* name) { return MakeWordListLookup(name, rep); };
  // A capital in the asked word still finds a lower-case headword ("Etc.", "The", "Apple"), but
  // "bill" does not find "Bill". "Ph. D." can use up a period yet is no single word, as it
  // contains a space. "NASA" is an entry but not a lower-case one, and "pear" is no entry at all.
  Case cases[] = {
      {list(kCannotEndSentInterfaceName), "etc.", true},
      {list(kCannotEndSentInterfaceName), "Etc.", true},
      {list(kCannotEndSentInterfaceName), "Bill", false},
      {list(kCannotBeginSentInterfaceName), "Bill", true},
      {list(kCannotBeginSentInterfaceName), "bill", false},
      {list(kCannotBeginAndEndSentInterfaceName), "vs.", true},
      {list(kCannotBeginAndEndSentInterfaceName), "etc.", false},
      {list(kCanUseUpPeriodInterfaceName), "U.S.", true},
      {list(kCanUseUpPeriodInterfaceName), "a.m.", true},
      {list(kCanUseUpPeriodInterfaceName), "Ph. D.", true},
      {list(kCanUseUpPeriodInterfaceName), "apple", false},
      {list(kSingleWordsWithPeriodsInterfaceName), "U.S.", true},
      {list(kSingleWordsWithPeriodsInterfaceName), "a.m.", true},
      {list(kSingleWordsWithPeriodsInterfaceName), "Ph. D.", false},
      {list(kLowerCaseWordsInterfaceName), "Apple", true},
      {list(kLowerCaseWordsInterfaceName), "NASA", false},
      {list(kLowerCaseWordsInterfaceName), "pear", false},
      {list(kGrammaticalFormWordsInterfaceName), "and", true},
      {list(kGrammaticalFormWordsInterfaceName), "of", true},
      {list(kGrammaticalFormWordsInterfaceName), "The", true},
      {list(kGrammaticalFormWordsInterfaceName), "apple", false},
  };
  for (Case& c : cases) {
    ASSERT_NE(c.list, nullptr);
    // MakeWordListLookup returns the common base of all capabilities, so a cast is needed to reach
    // Contains.
    EXPECT_EQ(dynamic_cast<WordListInterface_*>(c.list.get())->Contains(c.word), c.expected) << c.word;
  }
  EXPECT_EQ(MakeWordListLookup("NoSuchList_", rep), nullptr);

  Dictionary_EX empty = Temporary(1);
  for (const char* name :
       {kCannotEndSentInterfaceName, kLowerCaseWordsInterfaceName, kGrammaticalFormWordsInterfaceName}) {
    // The list is a temporary that lives until the end of the full expression, so the raw pointer
    // taken from it is still valid when Contains runs.
    EXPECT_FALSE(dynamic_cast<WordListInterface_*>(MakeWordListLookup(name, empty.Rep()).get())->Contains("etc."));
  }
}

class RewritingComposite : public ::testing::Test {
 protected:
  // Each test gets a freshly built fixture, so a cache switched on in one test is not seen by
  // another. The technical dictionary is listed first and is therefore asked before the system
  // one.
  RewritingComposite() {
    system = Temporary(1);
    technical = Temporary(500);
    AddReading(system, "study", "N", {NounString('6'), kZeros15, ""}, "benkyou");
    AddReading(system, "cat", "N", {NounString('8'), kZeros15, ""}, "neko");
    AddReading(technical, "body politic", "N", {"SSSC1101110M0__", kZeros15, "________________________"}, "seiji");
    AddReading(technical, "etc.", "ADV", {"", "", ""}, "nado").SetFinePOSFlag6(true);
    composite.CreateRewritingComposite({technical, system});
  }
  Dictionary_EX system;
  Dictionary_EX technical;
  Dictionary_EX composite;
};

TEST_F(RewritingComposite, MembersAreRewritingDictionariesInOrder) {
  // Neither "studies" nor "bodies politic" is stored. These entries are produced from "study" and
  // "body politic" and carry the asked form as headword, whereas "Cat" leads to the stored entry
  // with its own spelling.
  EXPECT_EQ(Headwords(composite.Lookup("studies")), (std::vector<std::string>{"studies"}));
  EXPECT_EQ(Headwords(composite.Lookup("bodies politic")), (std::vector<std::string>{"bodies politic"}));
  EXPECT_EQ(Headwords(composite.Lookup("Cat")), (std::vector<std::string>{"cat"}));
  // The word lists of the rewriting members are their own, so the composite merges them.
  CannotEndSentInterface_* cannotEnd = composite.GetCannotEndSentInterface();
  ASSERT_NE(cannotEnd, nullptr);
  EXPECT_TRUE(cannotEnd->Contains("Etc."));
  EXPECT_FALSE(cannotEnd->Contains("studies"));
}

TEST_F(RewritingComposite, CacheMapsProducedEntriesBackToTheirSources) {
  Entry_EX beforeCache = composite.Lookup("studies").Current();
  EXPECT_TRUE(composite.ResolveRewrittenEntry(beforeCache).IsNull());  // cache was off

  composite.SetRewritingCache(true);
  // The word is looked up again because only entries produced while the cache is on are recorded;
  // beforeCache would still resolve to null.
  Entry_EX studies = composite.Lookup("studies").Current();
  Entry_EX source = composite.ResolveRewrittenEntry(studies);
  ASSERT_FALSE(source.IsNull());
  EXPECT_EQ(source.GetHeadword(), "study");
  // The source belongs to the dictionary that was passed in, not to the rewriting dictionary the
  // composite put around it.
  EXPECT_TRUE(source.GetDictionary().IsSameDictionary(system));

  Entry_EX cat = composite.Lookup("cat").Current();  // found unchanged: itself, not recorded
  EXPECT_TRUE(composite.ResolveRewrittenEntry(cat).IsSameEntry(cat));
  // The unchecked casts here rely on the fixture having used CreateRewritingComposite, which makes
  // a representation of this type with rewriting dictionaries as members.
  auto* rep = static_cast<RewritingCompositeDictionaryRep_XX*>(composite.Rep());
  for (const Dictionary_EX& member : rep->Members()) {
    auto* rewriting = static_cast<RewritingDictionary_EX_Rep*>(member.Rep());
    ASSERT_NE(rewriting->Cache(), nullptr);
    for (const auto& [produced, from] : *rewriting->Cache()) EXPECT_FALSE(produced.IsSameEntry(from));
  }

  composite.SetRewritingCache(false);
  EXPECT_TRUE(composite.ResolveRewrittenEntry(studies).IsNull());
  // Switching the cache on again starts with empty maps, so nothing recorded before it was
  // switched off comes back.
  composite.SetRewritingCache(true);
  for (const Dictionary_EX& member : rep->Members()) {
    EXPECT_TRUE(static_cast<RewritingDictionary_EX_Rep*>(member.Rep())->Cache()->empty());
  }
  // An entry from a dictionary outside the composite resolves to null, unlike an unchanged entry
  // of a member, which resolves to itself.
  Dictionary_EX stranger = Temporary(7);
  EXPECT_TRUE(composite.ResolveRewrittenEntry(stranger.AddEntry("x")).IsNull());
}

// A look-up made while the cache was on keeps recording into the map it started with, even when
// the cache is switched off before it ends.
TEST_F(RewritingComposite, LookupKeepsItsCacheMapAlive) {
  composite.SetRewritingCache(true);
  ForwardIterator<Entry_EX> pending = composite.Lookup("studies");
  composite.SetRewritingCache(false);
  // The cache is already off when the look-up goes on, so the iterator must hold its own share of
  // the map. "studies" has a single answer, so one Advance reaches the end.
  pending.Advance();
  EXPECT_TRUE(pending.AtEnd());
}

}  // namespace
