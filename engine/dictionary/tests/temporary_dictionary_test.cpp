// The in-memory dictionary: entries in headword order, fine POSes, CF families, paraphrase
// attributes and in-memory learning.
#include "engine/dictionary/temporary_dictionary.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/common/japanese_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Exercises an in-memory dictionary through its handles: entries hold fine POSes, fine POSes hold
// paraphrases, and learned weights are keyed by a fine POS and a paraphrase. The fixture creates
// an empty temporary dictionary anew for each test, so nothing carries over between them. The
// helpers turn iterators into plain vectors, of headwords where order and spelling matter and of
// record references where identity matters. Many tests build a small structure, delete or relink
// one part, and then check that the neighbours still answer correctly. Others write attributes and
// read them back to pin down widths, cuts and defaults.
class TemporaryDictionary : public ::testing::Test {
 protected:
  TemporaryDictionary() { dictionary.CreateTemporary(); }

  static std::vector<std::string> Headwords(ForwardIterator<Entry_EX> it) {
    std::vector<std::string> words;
    for (; !it.AtEnd(); it.Advance()) words.push_back(it.Current().GetHeadword());
    return words;
  }
  std::vector<std::string> Forward() {
    std::vector<std::string> words;
    for (auto it = dictionary.Begin(); !it.AtEnd(); it.Advance()) words.push_back(it.Current().GetHeadword());
    return words;
  }
  // Starts past the last entry, so each round must retreat before it reads. Reading first would
  // ask for an entry at the end position, where there is none.
  std::vector<std::string> Backward() {
    std::vector<std::string> words;
    auto it = dictionary.End();
    while (!it.AtBegin()) {
      it.Retreat();
      words.push_back(it.Current().GetHeadword());
    }
    return words;
  }
  // Collects record references rather than handles, so that one vector comparison checks both the
  // order of the fine POSes and which ones they are.
  static std::vector<RecordRef> Records(ForwardIterator<FinePOS_EX> it) {
    std::vector<RecordRef> records;
    for (; !it.AtEnd(); it.Advance()) records.push_back(it.Current().Record());
    return records;
  }
  TempDict_EX_DictionaryLearningInterface* Learning() {
    return dynamic_cast<TempDict_EX_DictionaryLearningInterface*>(dictionary.GetLearningInterface(false));
  }

  Dictionary_EX dictionary;
};

struct CountingCallback : MaybeAnyLongerCallback {
  void NoteLongerEntries() override { ++calls; }
  int calls = 0;
};

// Looks at the concrete class behind an iterator. The cast gives null for another class, which
// lets tests tell apart result kinds that behave alike when walked.
template <class Kind, class Iterator>
bool IsKind(const Iterator& it) {
  return dynamic_cast<const Kind*>(it.RepPointer()) != nullptr;
}

TEST_F(TemporaryDictionary, StartsEmptyModifiableWithItsIdentifier) {
  EXPECT_EQ(dictionary.GetDictionaryID(), 30001);
  EXPECT_TRUE(dictionary.IsModifiable());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  // The same is done below wherever a braced list or a template argument list has a comma.
  EXPECT_EQ(dictionary.GetFieldSet(), (Bits96{0, 0, 0}));
  dictionary.SetDictionaryID(30002);
  dictionary.SetFieldSet({1, 2, 3});
  EXPECT_EQ(dictionary.GetDictionaryID(), 30002);
  EXPECT_EQ(dictionary.GetFieldSet(), (Bits96{1, 2, 3}));
}

TEST_F(TemporaryDictionary, AddLookUpDeleteAndLookUpAgain) {
  Entry_EX cat = dictionary.AddEntry("cat");
  dictionary.AddEntry("dog");
  auto found = dictionary.Lookup("cat");
  // A look-up with one match has its own iterator class, as do those with none and with several.
  // These checks pin the choice, so a change of result class fails here even if the entries found
  // are right.
  EXPECT_TRUE((IsKind<SingleEltForwardIteratorRep_<Entry_EX>>(found)));
  EXPECT_TRUE(found.Current().IsSameEntry(cat));

  dictionary.DeleteEntry(cat);
  auto gone = dictionary.Lookup("cat");
  EXPECT_TRUE((IsKind<EmptyForwardIteratorRep_<Entry_EX>>(gone)));
  EXPECT_TRUE(gone.AtEnd());
  // The neighbour must survive the deletion, and is found although the case differs. The result
  // carries the headword as it was added, not as it was asked for.
  EXPECT_EQ(Headwords(dictionary.Lookup("DOG")), std::vector<std::string>{"dog"});
  EXPECT_TRUE(cat.GetDictionary().IsNull());  // the deleted entry belongs to no dictionary
}

TEST_F(TemporaryDictionary, EqualHeadwordsAreSeparateEntriesInInsertionOrder) {
  Entry_EX first = dictionary.AddEntry("Apple");
  dictionary.AddEntry("banana");
  Entry_EX second = dictionary.AddEntry("apple");
  // Letter case does not separate headwords, so all three spellings name the same group. Within
  // the group the earlier added entry comes first, whatever its case.
  auto found = dictionary.Lookup("APPLE");
  EXPECT_TRUE((IsKind<VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>>(found)));
  EXPECT_EQ(Headwords(found), (std::vector<std::string>{"Apple", "apple"}));
  // Deletion goes by entry and not by headword: both entries match "apple", yet just the second
  // may go.
  dictionary.DeleteEntry(second);
  EXPECT_EQ(Headwords(dictionary.Lookup("apple")), std::vector<std::string>{"Apple"});
  EXPECT_TRUE(dictionary.Lookup("apple").Current().IsSameEntry(first));
}

TEST_F(TemporaryDictionary, DoubleByteCharactersCompareExactlyAfterTheLeadByte) {
  dictionary.AddEntry("AB\x82\x41");
  // The single-byte letters are folded, so "ab" matches "AB", while the pair 0x82 0x41 is
  // identical on both sides.
  EXPECT_FALSE(dictionary.Lookup("ab\x82\x41").AtEnd());
  EXPECT_TRUE(dictionary.Lookup("ab\x82\x61").AtEnd());  // trail byte 0x61 is not folded to 0x41
}

// Random headwords over letters of both cases, lead bytes and trail bytes that look like
// letters: the set order, every look-up and every prefix look-up must agree with the caseless
// Shift-JIS compare.
TEST_F(TemporaryDictionary, OrderAndLookupAgreeWithTheHeadwordCompare) {
  // The bytes 0x41 and 0x61 are also 'A' and 'a', so the same byte turns up as a letter in one
  // word and as a trail byte after 0x82 or 0xE0 in another. Words may also end in a lone lead
  // byte.
  const char alphabet[] = {'a', 'A', 'b', 'B', '\x82', '\x41', '\x61', '\xE0', ' '};
  // The fixed seed gives the same words on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::string> words;
  for (int i = 0; i < 400; ++i) {
    std::string word;
    // Gives lengths from 1 to 12, so no headword is empty.
    size_t length = 1 + random() % 12;
    while (word.size() < length) word += alphabet[random() % sizeof alphabet];
    words.push_back(word);
    dictionary.AddEntry(word);
  }
  // Serves as the yardstick for the order, for exact matches and for prefixes. It returns 0 for
  // words that differ just in the case of single-byte letters.
  auto compare = [](const std::string& a, const std::string& b) {
    return zr::CompareRangesNoCaseDBCS(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
  };
  std::vector<std::string> order = Forward();
  // Equal headwords must not be merged, so the walk has to give back as many entries as were
  // added.
  ASSERT_EQ(order.size(), words.size());
  // Neighbours may compare equal because the random words can repeat, so the check allows 0 and
  // not just a negative result.
  for (size_t i = 1; i < order.size(); ++i) ASSERT_LE(compare(order[i - 1], order[i]), 0) << i;
  for (const auto& word : words) {
    // Counts by brute force over the plain list, independently of how the dictionary searches.
    size_t expected =
        std::count_if(words.begin(), words.end(), [&](const std::string& w) { return compare(w, word) == 0; });
    ASSERT_EQ(Headwords(dictionary.Lookup(word)).size(), expected);
    // A word of 12 bytes gives a prefix of 5, and a word of 1 byte gives 1, so the prefix is never
    // empty or longer than its word. The cut goes by bytes and may fall between a lead byte and
    // its trail byte.
    std::string prefix = word.substr(0, 1 + word.size() / 3);
    // Each word is cut to the prefix's byte length before comparing, so both sides are split at
    // the same place. Shorter words are ruled out first, as they cannot begin with the prefix.
    size_t starting = std::count_if(words.begin(), words.end(), [&](const std::string& w) {
      return w.size() >= prefix.size() && compare(w.substr(0, prefix.size()), prefix) == 0;
    });
    ASSERT_EQ(Headwords(dictionary.LookupByPrefix(prefix)).size(), starting) << prefix;
  }
}

TEST_F(TemporaryDictionary, LookupTellsTheCallbackOnceAndCutsLongTextTo1023Bytes) {
  CountingCallback callback;
  dictionary.Lookup("absent", &callback);
  // The callback is told even though nothing was found, and not more than once.
  EXPECT_EQ(callback.calls, 1);
  dictionary.AddEntry(std::string(1023, 'q'));
  // All 1100 bytes would match no headword. Cut to 1023 they equal the entry just added, so a hit
  // proves the cut.
  std::string text(1100, 'q');
  EXPECT_FALSE(dictionary.Rep()->Lookup(text.data(), text.size(), nullptr).AtEnd());
}

TEST_F(TemporaryDictionary, PrefixLookupFindsHeadwordsBeginningWithThePrefix) {
  dictionary.AddEntry("map");
  dictionary.AddEntry("apply");
  dictionary.AddEntry("Apple");
  dictionary.AddEntry("a");
  // "map" contains the prefix but does not begin with it, and "a" is shorter than it. "Apple"
  // precedes "apply" because 'e' sorts before 'y' once case is ignored.
  EXPECT_EQ(Headwords(dictionary.LookupByPrefix("ap")), (std::vector<std::string>{"Apple", "apply"}));
  auto none = dictionary.LookupByPrefix("zz");
  EXPECT_TRUE(none.AtEnd());
  // An empty prefix result is still the vector kind, unlike an exact look-up without a match,
  // which gives the empty kind.
  EXPECT_TRUE((IsKind<VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>>(none)));
}

TEST_F(TemporaryDictionary, DeletingTheLastFoundEntryThenAddingKeepsOrder) {
  dictionary.AddEntry("b");
  Entry_EX d = dictionary.AddEntry("d");
  // This look-up must stay right before the deletion: a position remembered from it would then
  // refer to a removed entry, and the adds that follow would show it by landing in the wrong
  // place.
  EXPECT_FALSE(dictionary.Lookup("d").AtEnd());
  dictionary.DeleteEntry(d);
  dictionary.AddEntry("e");
  dictionary.AddEntry("c");
  dictionary.AddEntry("a");
  EXPECT_EQ(Forward(), (std::vector<std::string>{"a", "b", "c", "e"}));
}

TEST_F(TemporaryDictionary, DeletingAnEntryItDoesNotHoldChangesNothing) {
  dictionary.AddEntry("kept");
  Dictionary_EX other;
  other.CreateTemporary();
  // Has the same headword as the entry held here, so a deletion that went by headword would remove
  // the wrong one.
  Entry_EX stranger = other.AddEntry("kept");
  dictionary.DeleteEntry(stranger);
  // A handle that refers to no entry is accepted and ignored.
  dictionary.DeleteEntry(Entry_EX());
  EXPECT_EQ(Forward(), std::vector<std::string>{"kept"});
  EXPECT_TRUE(dictionary.Find(stranger).AtEnd());
}

TEST_F(TemporaryDictionary, EntryIteratorsOnAnEmptyDictionary) {
  auto begin = dictionary.Begin();
  EXPECT_TRUE(begin.AtBegin());
  EXPECT_TRUE(begin.AtEnd());
  EXPECT_TRUE(begin.IsEqual(dictionary.End()));
  // With no entries the begin and the end are one position. Moving either way must leave the
  // iterator there rather than run off the set.
  begin.Advance();
  begin.Retreat();
  EXPECT_TRUE(begin.IsEqual(dictionary.End()));
  EXPECT_TRUE(Forward().empty());
  EXPECT_TRUE(Backward().empty());
}

TEST_F(TemporaryDictionary, EntryIteratorsOnOneEntry) {
  Entry_EX only = dictionary.AddEntry("solo");
  auto it = dictionary.Begin();
  EXPECT_TRUE(it.AtBegin());
  EXPECT_FALSE(it.AtEnd());
  EXPECT_TRUE(it.Current().IsSameEntry(only));
  it.Advance();
  EXPECT_TRUE(it.AtEnd());
  EXPECT_FALSE(it.AtBegin());
  // Retreating from the end gives the last entry, which here is also the first.
  it.Retreat();
  EXPECT_TRUE(it.IsEqual(dictionary.Begin()));
  EXPECT_EQ(Backward(), std::vector<std::string>{"solo"});
}

TEST_F(TemporaryDictionary, EntryIteratorsOnManyEntriesInHeadwordOrder) {
  std::vector<std::string> words = {"pear", "Fig", "apple", "kiwi", "date", "Banana", "cherry", "grape"};
  for (const auto& w : words) dictionary.AddEntry(w);
  // Order ignores case, so "Banana" stands between "apple" and "cherry". Plain byte order would
  // put the capitalised words first.
  std::vector<std::string> sorted = {"apple", "Banana", "cherry", "date", "Fig", "grape", "kiwi", "pear"};
  EXPECT_EQ(Forward(), sorted);
  EXPECT_EQ(Backward(), std::vector<std::string>(sorted.rbegin(), sorted.rend()));

  // Copies move independently.
  auto it = dictionary.Begin();
  it.Advance();
  auto copy = it;
  copy.Advance();
  EXPECT_EQ(it.Current().GetHeadword(), "Banana");
  EXPECT_EQ(copy.Current().GetHeadword(), "cherry");
  copy.Retreat();
  EXPECT_TRUE(copy.IsEqual(it));
}

TEST_F(TemporaryDictionary, FindGivesThePositionOfTheSameEntryOrEnd) {
  dictionary.AddEntry("one");
  Entry_EX twin1 = dictionary.AddEntry("two");
  Entry_EX twin2 = dictionary.AddEntry("two");
  dictionary.AddEntry("three");
  // The order is one, three, two, two, and the twins differ in nothing but identity. Find must
  // therefore go on past the first equal headword, and one step back from the second twin gives
  // the first.
  auto at = dictionary.Find(twin2);
  EXPECT_TRUE(at.Current().IsSameEntry(twin2));
  at.Retreat();
  EXPECT_TRUE(at.Current().IsSameEntry(twin1));
  dictionary.DeleteEntry(twin2);
  // The first twin still matches the headword, but Find must not offer it in place of the deleted
  // entry.
  EXPECT_TRUE(dictionary.Find(twin2).IsEqual(dictionary.End()));
}

TEST_F(TemporaryDictionary, FinePOSesAreListedNewestFirstAndDeletedOnlyFromTheirEntry) {
  Entry_EX entry = dictionary.AddEntry("word");
  FinePOS_EX a = entry.AddFinePOS();
  FinePOS_EX b = entry.AddFinePOS();
  EXPECT_EQ(Records(entry.GetFinePOSes()), (std::vector<RecordRef>{b.Record(), a.Record()}));

  Entry_EX other = dictionary.AddEntry("other");
  FinePOS_EX foreign = other.AddFinePOS();
  entry.DeleteFinePOS(foreign);  // not this entry's: ignored
  EXPECT_EQ(Records(other.GetFinePOSes()), std::vector<RecordRef>{foreign.Record()});

  entry.DeleteFinePOS(b);
  EXPECT_EQ(Records(entry.GetFinePOSes()), std::vector<RecordRef>{a.Record()});
}

TEST_F(TemporaryDictionary, ANewFinePOSIsItsOwnBaseWithEverythingZero) {
  FinePOS_EX f = dictionary.AddEntry("w").AddFinePOS();
  EXPECT_TRUE(f.GetBaseFinePOS().IsSameFinePOS(f));
  // The CF list of a fine POS includes the base itself, so even one without relatives lists one
  // record.
  EXPECT_EQ(Records(f.GetCFs()), std::vector<RecordRef>{f.Record()});
  EXPECT_EQ(f.GetGrammarCode(), 0);
  EXPECT_EQ(f.GetPValue(0), 0);
  EXPECT_EQ(f.GetTokenFeatureCount(), 0);
  EXPECT_TRUE(f.GetParaphrases().AtEnd());
  EXPECT_EQ(f.GetGrammarStrings(), (GrammarStrings{"", "", ""}));
}

TEST_F(TemporaryDictionary, ACFSharesItsBasesParaphrasesAndFeaturesAndRefusesToChangeThem) {
  FinePOS_EX base = dictionary.AddEntry("go").AddFinePOS();
  // The CF sits under another headword than its base, so a family may span entries.
  FinePOS_EX cf = dictionary.AddEntry("went").AddFinePOS();
  Paraphrase_EX p = base.AddParaphrase();
  base.SetTokenFeatures({{3, 7}});
  cf.SetBaseFinePOS(base);

  EXPECT_TRUE(cf.GetBaseFinePOS().IsSameFinePOS(base));
  // The list is that of the whole family, base first, although it is asked for through the CF.
  EXPECT_EQ(Records(cf.GetCFs()), (std::vector<RecordRef>{base.Record(), cf.Record()}));
  EXPECT_TRUE(cf.GetParaphrases().Current().IsSameParaphrase(p));
  EXPECT_EQ(cf.GetTokenFeatures(), (TokenFeatures{{3, 7}}));
  EXPECT_EQ(cf.GetTokenFeatureCount(), 1);

  // Paraphrases and features belong to the base, and a CF reads them through its link. Each change
  // through the CF must throw before it touches the shared data, which the last two checks confirm
  // on the base.
  EXPECT_THROW(cf.AddParaphrase(), CannotSetThatOnCF);
  EXPECT_THROW(cf.DeleteParaphrase(p), CannotSetThatOnCF);
  EXPECT_THROW(cf.SetTokenFeatures({}), CannotSetThatOnCF);
  EXPECT_TRUE(base.GetParaphrases().Current().IsSameParaphrase(p));
  EXPECT_EQ(base.GetTokenFeatureCount(), 1);
}

TEST_F(TemporaryDictionary, ABaseWithTwoCFsThatBecomesACFHandsItsFamilyToItsFirstCF) {
  Entry_EX entry = dictionary.AddEntry("family");
  FinePOS_EX base = entry.AddFinePOS();
  FinePOS_EX older = entry.AddFinePOS();
  FinePOS_EX newer = entry.AddFinePOS();
  FinePOS_EX other = entry.AddFinePOS();
  older.SetBaseFinePOS(base);
  newer.SetBaseFinePOS(base);  // chain: base, newer, older
  // The base leaves its own family to join another. The first CF in the chain, which is the
  // newest, takes over as base, and the remaining CF must be relinked to it.
  base.SetBaseFinePOS(other);

  EXPECT_TRUE(newer.GetBaseFinePOS().IsSameFinePOS(newer));
  EXPECT_TRUE(older.GetBaseFinePOS().IsSameFinePOS(newer));
  EXPECT_EQ(Records(older.GetCFs()), (std::vector<RecordRef>{newer.Record(), older.Record()}));
  EXPECT_EQ(Records(base.GetCFs()), (std::vector<RecordRef>{other.Record(), base.Record()}));

  // A CF chosen as base is first detached and becomes a base itself.
  other.SetBaseFinePOS(older);
  EXPECT_EQ(Records(newer.GetCFs()), std::vector<RecordRef>{newer.Record()});
  EXPECT_EQ(Records(older.GetCFs()), (std::vector<RecordRef>{older.Record(), other.Record()}));
  // Two families change in that one call: "older" leaves the family of "newer", and "other" gives
  // up its own. The only CF of "other" was "base", which takes over and so ends as its own base.
  EXPECT_TRUE(base.GetBaseFinePOS().IsSameFinePOS(base));

  // Making a fine POS its own base just detaches it.
  other.SetBaseFinePOS(other);
  EXPECT_EQ(Records(older.GetCFs()), std::vector<RecordRef>{older.Record()});
}

// Deleting a fine POS of a CF family used to leave its relatives linked to the freed record.
TEST_F(TemporaryDictionary, DeletingAFamilyMemberLeavesNoLinkToIt) {
  Entry_EX first = dictionary.AddEntry("first");
  Entry_EX second = dictionary.AddEntry("second");
  FinePOS_EX base = first.AddFinePOS();
  // Gives the base a paraphrase of its own, so that the CFs can be seen to lose it with the base.
  base.AddParaphrase().SetText("{base}");
  FinePOS_EX cf1 = second.AddFinePOS();
  FinePOS_EX cf2 = second.AddFinePOS();
  cf1.SetBaseFinePOS(base);
  cf2.SetBaseFinePOS(base);  // chain: base, cf2, cf1

  first.DeleteFinePOS(base);
  // A new CF is linked directly after the base, so cf2 is first in line and inherits the family
  // from the deleted base.
  EXPECT_TRUE(cf1.GetBaseFinePOS().IsSameFinePOS(cf2));
  EXPECT_EQ(Records(cf1.GetCFs()), (std::vector<RecordRef>{cf2.Record(), cf1.Record()}));
  EXPECT_TRUE(cf1.GetParaphrases().AtEnd());  // the base's paraphrases went with it

  // Now the last member of the chain goes and not the base, so the survivor's list has to end at
  // itself.
  second.DeleteFinePOS(cf1);
  EXPECT_EQ(Records(cf2.GetCFs()), std::vector<RecordRef>{cf2.Record()});
}

// Destroying an entry used to leave CFs in other entries pointing at its freed records.
TEST_F(TemporaryDictionary, DestroyingAnEntryDetachesCFsInOtherEntries) {
  Entry_EX keeper = dictionary.AddEntry("keeper");
  FinePOS_EX cf = keeper.AddFinePOS();
  // Declared outside the block because it belongs to the entry that stays and is checked after the
  // block ends.
  FinePOS_EX cfBase;
  {
    // The handles made in this block end with it, so none of them keeps the deleted entry's
    // records alive when the links are checked. The two families cross the entries in opposite
    // directions, so both a lost base and a lost CF are covered.
    Entry_EX doomed = dictionary.AddEntry("doomed");
    FinePOS_EX base = doomed.AddFinePOS();
    FinePOS_EX doomedCF = doomed.AddFinePOS();
    cfBase = keeper.AddFinePOS();
    cf.SetBaseFinePOS(base);          // a base in doomed with a CF in keeper
    doomedCF.SetBaseFinePOS(cfBase);  // a CF in doomed of a base in keeper
    EXPECT_EQ(Records(cfBase.GetCFs()), (std::vector<RecordRef>{cfBase.Record(), doomedCF.Record()}));
    dictionary.DeleteEntry(doomed);
  }
  // `doomed` and its records are gone now.
  EXPECT_TRUE(cf.GetBaseFinePOS().IsSameFinePOS(cf));
  EXPECT_EQ(Records(cf.GetCFs()), std::vector<RecordRef>{cf.Record()});
  EXPECT_EQ(Records(cfBase.GetCFs()), std::vector<RecordRef>{cfBase.Record()});
}

TEST_F(TemporaryDictionary, FinePOSAttributesKeepTheirWidthsAndNeighbours) {
  FinePOS_EX f = dictionary.AddEntry("w").AddFinePOS();
  f.SetGrammarCode(1234);
  f.SetPValue(-300, 0);
  f.SetPValue(77, 5);  // any which but 0 means P value 1
  f.SetFinePOSSubclass(-3);
  f.SetFinePOSFlag3(true);
  f.SetFinePOSFlag7(true);
  f.SetFinePOSFlag1(true);
  // Clears the flag again after the others were set, so a write that touched neighbouring flags
  // would show below.
  f.SetFinePOSFlag1(false);
  EXPECT_EQ(f.GetGrammarCode(), 1234);
  EXPECT_EQ(f.GetPValue(0), -300);
  EXPECT_EQ(f.GetPValue(1), 77);
  EXPECT_EQ(f.GetFinePOSSubclass(), -3);
  f.SetFinePOSSubclass(9);  // four signed bits keep 9 as -7
  // Four signed bits hold -8 to 7, and 9 wraps to 9 - 16 = -7. The flags were set before this
  // second write and must still read as set.
  EXPECT_EQ(f.GetFinePOSSubclass(), -7);
  EXPECT_TRUE(f.GetFinePOSFlag3());
  EXPECT_FALSE(f.GetFinePOSFlag4());
  EXPECT_TRUE(f.GetFinePOSFlag7());
  EXPECT_FALSE(f.GetFinePOSFlag1());
  EXPECT_FALSE(f.GetFinePOSFlag2());
}

TEST_F(TemporaryDictionary, GrammarStringsAreCutTo100Bytes) {
  FinePOS_EX f = dictionary.AddEntry("w").AddFinePOS();
  f.SetGrammarStrings({std::string(150, 'g'), "two", ""});
  GrammarStrings strings = f.GetGrammarStrings();
  EXPECT_EQ(strings[0], std::string(100, 'g'));
  EXPECT_EQ(strings[1], "two");
  // Peek gives access to the stored fields, which are zero-terminated and can be compared as C
  // strings.
  const GrammarStringFields* fields = f.PeekGrammarStrings();
  ASSERT_NE(fields, nullptr);
  EXPECT_STREQ((*fields)[1], "two");
  // The shorter text must replace the longer one completely, with none of the earlier 100 letters
  // left behind it.
  f.SetGrammarStrings({"short", "", ""});
  EXPECT_EQ(f.GetGrammarStrings()[0], "short");
}

TEST_F(TemporaryDictionary, ParaphraseAttributesKeepTheirWidthsAndNeighbours) {
  FinePOS_EX f = dictionary.AddEntry("w").AddFinePOS();
  Paraphrase_EX p = f.AddParaphrase();
  EXPECT_EQ(p.GetText(), "");
  EXPECT_EQ(p.GetTargetPOS(), 0);
  p.SetTargetPOS(-5);
  p.SetParaphraseSubclass(-2);
  EXPECT_EQ(p.GetTargetPOS(), -5);
  EXPECT_EQ(p.GetParaphraseSubclass(), -2);
  p.SetTargetPOS(513);  // ten signed bits
  // Ten signed bits hold -512 to 511, and 513 wraps to 513 - 1024 = -511. The subclass must not
  // pick up the overflow, and in turn must leave this value alone when it is set to 3.
  EXPECT_EQ(p.GetTargetPOS(), -511);
  EXPECT_EQ(p.GetParaphraseSubclass(), -2);
  p.SetParaphraseSubclass(3);
  EXPECT_EQ(p.GetTargetPOS(), -511);
  EXPECT_EQ(p.GetParaphraseSubclass(), 3);
  p.SetParaphraseValue(65535);
  p.SetTranslationKey(0xDEADBEEF);
  p.SetParaphraseFlag(true);
  EXPECT_EQ(p.GetParaphraseValue(), 65535);
  EXPECT_EQ(p.GetTranslationKey(), 0xDEADBEEFu);
  EXPECT_TRUE(p.GetParaphraseFlag());
  EXPECT_TRUE(p.GetFinePOS().IsSameFinePOS(f));
}

TEST_F(TemporaryDictionary, EmptyExtraTextAndZeroFeatureSetStoreNothing) {
  Paraphrase_EX p = dictionary.AddEntry("w").AddFinePOS().AddParaphrase();
  p.SetParaphraseExtraText("extra");
  EXPECT_EQ(p.GetParaphraseExtraText(), "extra");
  p.SetParaphraseExtraText("");
  EXPECT_EQ(p.GetParaphraseExtraText(), "");

  // Null means that no feature set is stored, which Get reports as three zeros.
  EXPECT_EQ(p.PeekParaphraseFeatureSet(), nullptr);
  // One word other than zero is enough for the set to be stored.
  p.SetParaphraseFeatureSet({0, 4, 0});
  ASSERT_NE(p.PeekParaphraseFeatureSet(), nullptr);
  EXPECT_EQ(*p.PeekParaphraseFeatureSet(), (Bits96{0, 4, 0}));
  // Writing all zeros removes the stored set, so Peek returns to null instead of pointing to
  // zeros.
  p.SetParaphraseFeatureSet({0, 0, 0});
  EXPECT_EQ(p.PeekParaphraseFeatureSet(), nullptr);
  EXPECT_EQ(p.GetParaphraseFeatureSet(), (Bits96{0, 0, 0}));
}

TEST_F(TemporaryDictionary, SemanticSlotsCopyOnlyTheirMeaningfulParts) {
  Paraphrase_EX p = dictionary.AddEntry("w").AddFinePOS().AddParaphrase();
  SemanticSlots slots;
  slots[0].code = 0xF3;  // only the low four bits are the slot code
  // Fills the atoms with 10, 11, 12, 0 and then 99s. Copying stops at the 0, so atom 4 must read
  // back as 0 and not as 99.
  for (int i = 0; i < SemanticSlot::kMaxAtoms; ++i)
    slots[0].atoms[i] = static_cast<uint16_t>(i < 3 ? 10 + i : (i == 3 ? 0 : 99));
  std::strcpy(slots[0].strings[1], "ignored");  // first string empty: second not copied
  slots[1].code = 2;
  // A full slot has no room for a closing 0, so here the copy has to stop at the array's size and
  // still keep the last atom.
  for (auto& atom : slots[1].atoms) atom = 7;  // eight atoms without a 0
  std::strcpy(slots[1].strings[0], "human");
  std::strcpy(slots[1].strings[1], "kept");
  p.SetSemanticSlots(slots);

  SemanticSlots got = p.GetSemanticSlots();
  // 0xF3 has the low four bits 0011, which gives 3; the upper four are dropped.
  EXPECT_EQ(got[0].code, 3);
  EXPECT_EQ(got[0].atoms[2], 12);
  EXPECT_EQ(got[0].atoms[3], 0);
  EXPECT_EQ(got[0].atoms[4], 0);
  EXPECT_STREQ(got[0].strings[1], "");
  EXPECT_EQ(got[1].atoms[7], 7);
  EXPECT_STREQ(got[1].strings[0], "human");
  EXPECT_STREQ(got[1].strings[1], "kept");
  // Peek reaches the packed slots themselves, where the code is read through a method.
  EXPECT_EQ(p.PeekSemanticSlots()->at(1).SlotCode(), 2);
}

TEST_F(TemporaryDictionary, ParaphrasesAreNewestFirstAndDeletedOnlyFromTheirList) {
  FinePOS_EX f = dictionary.AddEntry("w").AddFinePOS();
  FinePOS_EX g = dictionary.AddEntry("v").AddFinePOS();
  Paraphrase_EX first = f.AddParaphrase();
  Paraphrase_EX second = f.AddParaphrase();
  Paraphrase_EX foreign = g.AddParaphrase();
  auto it = f.GetParaphrases();
  // New paraphrases go to the front of the list, as new fine POSes do in their entry.
  EXPECT_TRUE(it.Current().IsSameParaphrase(second));
  f.DeleteParaphrase(foreign);  // not in f's list: ignored
  EXPECT_FALSE(g.GetParaphrases().AtEnd());
  // Removes the head of the list, so the list must now start at the older paraphrase and end after
  // it.
  f.DeleteParaphrase(second);
  auto rest = f.GetParaphrases();
  EXPECT_TRUE(rest.Current().IsSameParaphrase(first));
  rest.Advance();
  EXPECT_TRUE(rest.AtEnd());
}

TEST_F(TemporaryDictionary, BaseFormIsDerivedFromTextTargetPOSAndGrammarCodeAndCannotBeSet) {
  FinePOS_EX verb = dictionary.AddEntry("write").AddFinePOS();
  verb.SetGrammarCode(54);  // a transitive verb code
  Paraphrase_EX p = verb.AddParaphrase();
  p.SetText("{\x8F\x91}k--MO2");  // the stored form of kaku, with a marker
  p.SetTargetPOS(static_cast<int16_t>(zr::JapaneseSymbolIndex("VCk")));
  // The braces and the marker are dropped, the kanji 0x8F 0x91 stays, and the stem's "k" becomes
  // the ending 0x82 0xAD, the hiragana ku.
  EXPECT_EQ(p.GetParaphraseBaseForm(), "\x8F\x91\x82\xAD");
  // The setter accepts the call without effect, since the form is worked out from the other
  // attributes.
  p.SetParaphraseBaseForm("something else");
  EXPECT_EQ(p.GetParaphraseBaseForm(), "\x8F\x91\x82\xAD");
}

TEST_F(TemporaryDictionary, AnswersOnlyTheLearningCapabilityAndAlwaysTheSameOne) {
  DictionaryInterface_* first = dictionary.GetInterface("DictionaryLearningInterface");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(dictionary.GetInterface("DictionaryLearningInterface"), first);
  // Names must match exactly: another letter case or one trailing space already gives null.
  EXPECT_EQ(dictionary.GetInterface("dictionarylearninginterface"), nullptr);
  EXPECT_EQ(dictionary.GetInterface("DictionaryLearningInterface "), nullptr);
  EXPECT_EQ(dictionary.GetInterface("MiscelaneousDictionaryInfoInterface"), nullptr);
  EXPECT_EQ(dictionary.GetInterface("Dictionary_EJ_35UserDict_LockingInterface"), nullptr);
  EXPECT_EQ(dictionary.GetLowerCaseWordsInterface(), nullptr);
  EXPECT_EQ(dictionary.GetAlmightyIdiomInterface(), nullptr);
  auto* learning = dictionary.GetLearningInterface(true);
  ASSERT_NE(learning, nullptr);
  // The cast to the common base makes the two pointers comparable. Both ways of asking must lead
  // to the same object, or weights set through one would be missing from the other.
  EXPECT_EQ(static_cast<DictionaryInterface_*>(learning), first);
  EXPECT_TRUE(learning->IsLearningActive());
}

TEST_F(TemporaryDictionary, WeightsAreStoredResetAndForgottenWithTheirParaphrase) {
  FinePOS_EX f = dictionary.AddEntry("w").AddFinePOS();
  Paraphrase_EX p = f.AddParaphrase();
  Paraphrase_EX q = f.AddParaphrase();
  auto* learning = dictionary.GetLearningInterface(false);
  // A value that no call here stores, so the check after the failed read shows that the output was
  // left untouched.
  float weight = 99;
  EXPECT_FALSE(learning->GetWeight(f, p, weight));
  EXPECT_EQ(weight, 99);
  learning->SetWeight(f, p, 5);
  // A weight of -1 is stored like any other and can be read back, yet it counts as nothing
  // learned. The two questions therefore differ: GetWeight still answers true for q at the end.
  learning->SetWeight(f, q, -1);
  EXPECT_TRUE(learning->GetWeight(f, p, weight));
  EXPECT_EQ(weight, 5);
  EXPECT_TRUE(learning->HasNoLearnedWeight(f, q));
  EXPECT_FALSE(learning->HasNoLearnedWeight(f, p));
  learning->ResetWeight(f, p);
  EXPECT_FALSE(learning->GetWeight(f, p, weight));
  learning->SetWeight(f, p, 6);
  // Deleting the paraphrase drops its key from the learned weights, while the key of its sibling
  // stays.
  f.DeleteParaphrase(p);
  EXPECT_FALSE(learning->GetWeight(f, p, weight));
  EXPECT_TRUE(learning->GetWeight(f, q, weight));
  learning->ClearAllWeights();
  EXPECT_FALSE(learning->GetWeight(f, q, weight));
}

// Keys naming a deleted base's paraphrase under one of its CFs used to be left behind.
TEST_F(TemporaryDictionary, DeletingAFinePOSForgetsEveryKeyNamingItOrItsParaphrases) {
  Entry_EX entry = dictionary.AddEntry("w");
  FinePOS_EX base = entry.AddFinePOS();
  FinePOS_EX cf = entry.AddFinePOS();
  FinePOS_EX bystander = entry.AddFinePOS();
  Paraphrase_EX p = base.AddParaphrase();
  Paraphrase_EX b = bystander.AddParaphrase();
  cf.SetBaseFinePOS(base);
  auto* learning = dictionary.GetLearningInterface(false);
  learning->SetWeight(base, p, 1);
  // The CF shares the base's paraphrase, so this key names p without naming the base. Clearing by
  // fine POS alone would miss it; the deletion must also look for the paraphrases that go with the
  // base.
  learning->SetWeight(cf, p, 2);
  // The bystander is in the same entry but not in the family, so its weight must outlive the
  // deletion.
  learning->SetWeight(bystander, b, 3);
  entry.DeleteFinePOS(base);
  float weight = 0;
  EXPECT_FALSE(learning->GetWeight(base, p, weight));
  EXPECT_FALSE(learning->GetWeight(cf, p, weight));
  EXPECT_TRUE(learning->GetWeight(bystander, b, weight));
  EXPECT_EQ(weight, 3);
}

TEST_F(TemporaryDictionary, DeletingAnEntryForgetsItsWeightsAndReleasesIt) {
  Entry_EX entry = dictionary.AddEntry("w");
  FinePOS_EX f = entry.AddFinePOS();
  Paraphrase_EX p = f.AddParaphrase();
  auto* learning = dictionary.GetLearningInterface(false);
  learning->SetWeight(f, p, 4);
  // Handles to a fine POS or a paraphrase count as references to the whole entry. One for the set,
  // two for the key and three for the local variables make 6.
  EXPECT_EQ(entry.Rep()->ReferenceCount(), 6);  // the set, the key's two handles, entry, f, p
  dictionary.DeleteEntry(entry);
  float weight = 0;
  EXPECT_FALSE(learning->GetWeight(f, p, weight));
  // The set's reference and the key's two are gone: 6 - 3 = 3. A higher count would mean that a
  // forgotten key still keeps the entry alive.
  EXPECT_EQ(entry.Rep()->ReferenceCount(), 3);  // entry, f, p
}

}  // namespace
