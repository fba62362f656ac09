// A user dictionary seen through the dictionary model: headwords and grammar rows of entry forms,
// look-ups by word and prefix, the walk, refused writes, capabilities, learned weights kept in the
// file, and look-ups beside a learning writer.
#include "engine/userdict/ud_dictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/dictionary/dictionary_exceptions.h"
#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/userdict/tests/user_dictionary_fixtures.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_dictionary_capabilities.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_file_table.h"
#include "platform/com/com_error.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

// A verb entry with its five English forms.
UDEntryInOSS_EX Verb(int subtype, std::vector<std::u16string> forms, std::u16string translation) {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(4);
  entry.SetVerbSubtype(subtype);
  // The position in the list is the form number: 0 infinitive, 1 past, 2 participle, 3 third
  // person, 4 -ing form. An empty text holds a place, so the u"" in PickUp keeps "picks up" at
  // form 3. A shorter list leaves the later forms unset.
  for (size_t i = 0; i < forms.size(); ++i) entry.SetSourceInflection(static_cast<int>(i), forms[i]);
  entry.SetTranslation(translation);
  return entry;
}

// A transitive verb with particle, with its object particle.
UDEntryInOSS_EX PickUp() {
  UDEntryInOSS_EX entry = Verb(3, {u"pick up", u"picked up", u"", u"picks up", u"picking up"}, u"拾う");
  entry.SetPostposition(0, u"を");
  return entry;
}

// Form 0 is the singular and form 1 the plural. Both are kept even when their texts are equal, as
// with "sheep".
UDEntryInOSS_EX PluralNoun(std::u16string singular, std::u16string plural, std::u16string translation) {
  UDEntryInOSS_EX entry = Noun(std::move(singular), std::move(translation));
  entry.SetSourceInflection(1, plural);
  return entry;
}

// The dictionary model hands out Shift-JIS bytes while the fixtures are written in UTF-16, so
// expected texts pass through here before they are compared.
std::string SJIS(const std::u16string& text) { return WCharsToSJISString(text.c_str()); }

// Notes whether a look-up reported longer headwords.
class LongerNote : public MaybeAnyLongerCallback {
 public:
  void NoteLongerEntries() override { noted = true; }
  // Nothing sets this back to false, so each look-up under test needs a note of its own.
  bool noted = false;
};

// (headword, form) of every element of an iterator.
template <class Iterator>
std::vector<std::pair<std::string, int>> Forms(Iterator it) {
  // The iterator comes by value, so walking it to the end leaves the caller's own where it was.
  // The static_cast below is valid only for entries of a user dictionary; an iterator over another
  // kind of dictionary must not be passed.
  std::vector<std::pair<std::string, int>> forms;
  for (; !it.AtEnd(); it.Advance()) {
    Entry_EX entry = it.Current();
    forms.emplace_back(entry.GetHeadword(), static_cast<EntryRep_EX_50UserDict*>(entry.Rep())->FormIndex());
  }
  return forms;
}

using FormList = std::vector<std::pair<std::string, int>>;

// Each test gets a fresh file with six entries that have 14 non-empty forms in all; the counts
// expected in the tests below depend on this set, so a new entry here changes them.
class UDDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.WidePath("user.zruej");
    CreateUserDictionary(path_, {Zorvander(), KickTheBucket(), PickUp(), PluralNoun(u"sheep", u"sheep", u"羊"),
                                 Noun(u"apple", u"りんご"), Noun(u"London", u"ロンドン")});
    dictionary_ = Open();
  }

  Dictionary_EX Open() {
    zr::ComPtr<IDispatch> object = OpenUserDictionaryThroughROT(path_, 1);
    return Dictionary_EX(new DictionaryRep_EX_50UserDict(object.Get(), true));
  }
  // Gives the first match without checking for the end, so the word must be in the dictionary. For
  // "kicked the bucket", which is both past and participle, that is the past, form 1.
  Entry_EX First(const std::string& word) { return dictionary_.Lookup(word).Current(); }

  // Members are destroyed in reverse order, so the dictionary is let go before the folder that
  // holds its file. Keep the folder declared first.
  zr::testing::TempFolder folder_;
  std::u16string path_;
  Dictionary_EX dictionary_;
};

// The subtype decides how many words go, and the cut falls at a blank counted from the end. "puts
// up with" loses two words and leaves "puts". "look  at" is cut at the last of its two blanks, so
// one blank stays in "look ". "up with" has one blank where two are needed, so the text is kept
// whole.
TEST(UDEntryFormsTest, HeadwordsDropTheTrailingParticleWordsOfTheirSubtype) {
  struct Case {
    const char* text;
    UDGrammarKey key;
    const char* headword;
  } cases[] = {
      {"put up with", {4, 0, 4, 0, 0}, "put"},  // VT_part_prep
      {"puts up with", {4, 3, 4, 0, 0}, "puts"},
      {"give in", {4, 0, 7, 0, 0}, "give in"},  // VI_part keeps its text
      {"look", {4, 0, 2, 0, 0}, "look"},        // VT_prep without a blank
      {"look  at", {4, 0, 6, 0, 0}, "look "},   // VI_prep, two blanks
      {"fond of", {1, 0, 0, 0, 2}, "fond"},     // Adj_prep
      {"up with", {4, 0, 8, 0, 0}, "up with"},  // fewer blanks than words: whole text
      {"kick the bucket", {4, 0, 5, 0, 0}, "kick the bucket"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripTrailingParticleWords(c.text, c.key), c.headword) << c.text;
}

// The row depends on the texts as well as on the form number. A capital first letter makes
// "Smiths" a proper plural, row 6, where "smiths" gets row 4. With a participle of its own, "took"
// is a plain past, row 15; "walked" with an empty participle stands for both and gets row 18.
TEST(UDEntryFormsTest, FormsMapToTheirGrammarRows) {
  struct Case {
    UDEntryInOSS_EX record;
    int form;
    int row;
  } cases[] = {
      {PluralNoun(u"Smith", u"Smiths", u"スミス"), 1, 6},  // "UD_PN_PL"
      {PluralNoun(u"smith", u"smiths", u"スミス"), 1, 4},  // "UD_PL_N"
      {PluralNoun(u"猫", u"猫", u"猫"), 0, 3},
      {Verb(1, {u"take", u"took", u"taken"}, u"取る"), 1, 15},  // "TRANS_PAST"
      {Verb(1, {u"take", u"took", u"taken"}, u"取る"), 2, 16},
      {Verb(1, {u"walk", u"walked", u""}, u"歩く"), 1, 18},  // "UD_TRANS_PPL"
      {Verb(9, {u"say"}, u"言う"), 0, 55},                   // "INTR_REPORTING_INF"
  };
  for (const Case& c : cases) EXPECT_EQ(FindUDGrammarRow(c.record, c.form), c.row) << c.row;
}

// Matches are made against stripped headwords, so "pick up" itself finds nothing while "pick"
// does. Forms with equal texts are separate results: "kicked the bucket" comes back as forms 1 and
// 2, "sheep" as 0 and 1.
TEST_F(UDDictionaryTest, LooksUpFormsByHeadwordIgnoringLetterCase) {
  struct Case {
    const char* word;
    FormList forms;
  } cases[] = {
      {"ZORVANDER", {{"zorvander", 0}}},
      {"kick the bucket", {{"kick the bucket", 0}}},
      {"kicked the bucket", {{"kicked the bucket", 1}, {"kicked the bucket", 2}}},
      {"pick", {{"pick", 0}}},  // "pick up" without its particle
      {"pick up", {}},
      {"sheep", {{"sheep", 0}, {"sheep", 1}}},
      {"London", {{"London", 0}}},
      {"pear", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Forms(dictionary_.Lookup(c.word)), c.forms) << c.word;
}

TEST_F(UDDictionaryTest, ALookUpTellsOfLongerHeadwordsAndRemembersDeadEnds) {
  LongerNote kick;
  EXPECT_TRUE(dictionary_.Lookup("kick", &kick).AtEnd());
  EXPECT_TRUE(kick.noted);
  LongerNote apple;
  EXPECT_FALSE(dictionary_.Lookup("apple", &apple).AtEnd());
  EXPECT_FALSE(apple.noted);
  // No headword goes on from "apple": a longer span is not looked for, the same word is.
  EXPECT_TRUE(dictionary_.Lookup("apple pie").AtEnd());
  // The miss on the longer span must not spoil a repeated look-up of the word itself, nor one of
  // an unrelated word.
  EXPECT_FALSE(dictionary_.Lookup("apple").AtEnd());
  EXPECT_FALSE(dictionary_.Lookup("zorvander").AtEnd());

  // An entry added since is found, although a look-up remembered that nothing went on.
  ASSERT_FALSE(dictionary_.Lookup("apple").AtEnd());
  zr::ComPtr<IUDFile> file;
  // The entry goes in through the file object and not through dictionary_, which refuses AddEntry.
  // The dictionary therefore has to notice a change made behind its back and drop what it
  // remembered about "apple".
  zr::ComPtr<IDispatch> object = OpenUserDictionaryThroughROT(path_, 1);
  ASSERT_EQ(object->QueryInterface(IID_IUDFile, file.ReleaseAndGetVoidAddress()), S_OK);
  UDEntryInOSS_EX pie = Noun(u"apple pie", u"アップルパイ");
  pie.FillInPattern();
  ASSERT_EQ(file->AddEntry(MakeEntryGroup(pie).Get(), nullptr), S_OK);
  EXPECT_EQ(Forms(dictionary_.Lookup("apple pie")), (FormList{{"apple pie", 0}}));
}

TEST_F(UDDictionaryTest, PrefixLookUpsCompareWholeFormTexts) {
  // Form 2 is absent because the participle of "pick up" is empty. The headwords shown have lost
  // "up", although the comparison is with the whole form text.
  EXPECT_EQ(Forms(dictionary_.LookupByPrefix("pi")),
            (FormList{{"pick", 0}, {"picked", 1}, {"picks", 3}, {"picking", 4}}));
  EXPECT_EQ(Forms(dictionary_.LookupByPrefix("KICKS")), (FormList{{"kicks the bucket", 3}}));
  EXPECT_TRUE(dictionary_.LookupByPrefix("q").AtEnd());
}

TEST_F(UDDictionaryTest, EntriesCarryTheTranslationAndGrammarOfTheirForm) {
  Entry_EX noun = First("zorvander");
  FinePOS_EX finePOS = noun.GetFinePOSes().Current();
  Paraphrase_EX paraphrase = finePOS.GetParaphrases().Current();
  EXPECT_EQ(finePOS.GetGrammarCode(), 22);
  EXPECT_EQ(paraphrase.GetParaphraseBaseForm(), SJIS(u"ゾルバンダー"));
  EXPECT_NE(paraphrase.GetText().find(SJIS(u"ゾルバンダー")), std::string::npos);
  // The entry leads back to the very same representation, not to an equal copy.
  EXPECT_EQ(noun.GetDictionary().Rep(), dictionary_.Rep());

  // Every form of the idiom presents the others, the infinitive as their base.
  Entry_EX third = First("kicks the bucket");
  FinePOS_EX thirdPOS = third.GetFinePOSes().Current();
  EXPECT_EQ(thirdPOS.GetBaseFinePOS().GetEntry().GetHeadword(), "kick the bucket");
  std::vector<std::string> forms;
  // The list includes the form it was asked from, and the past and participle both appear although
  // their texts are equal.
  for (auto cf = thirdPOS.GetCFs(); !cf.AtEnd(); cf.Advance()) forms.push_back(cf.Current().GetEntry().GetHeadword());
  EXPECT_EQ(forms, (std::vector<std::string>{"kick the bucket", "kicked the bucket", "kicked the bucket",
                                             "kicks the bucket", "kicking the bucket"}));
  // Two forms of one entry count as the same entry: here form 3 and form 0 of the idiom.
  EXPECT_TRUE(third.IsSameEntry(First("kick the bucket")));
  EXPECT_FALSE(third.IsSameEntry(noun));
  EXPECT_NE(First("kicked the bucket").GetFinePOSes().Current().GetGrammarCode(), 0);
  EXPECT_NE(First("pick").GetFinePOSes().Current().GetParaphrases().Current().GetParaphraseExtraText(), "");
}

TEST_F(UDDictionaryTest, SemanticsStartFromTheNounDefaults) {
  auto slots = [&](const char* word) {
    return First(word).GetFinePOSes().Current().GetParaphrases().Current().GetSemanticSlots();
  };
  const SemanticSlots proper = slots("London"), common = slots("apple");
  EXPECT_NE(proper[0].atoms[0], 0);
  // The eight atoms are copied into vectors because comparing the raw arrays would compare
  // addresses, not values.
  EXPECT_NE(std::vector<uint16_t>(proper[0].atoms, proper[0].atoms + 8),
            std::vector<uint16_t>(common[0].atoms, common[0].atoms + 8));
}

// Writes to parts of an entry and writes to the dictionary raise different exception types. The
// dictionary still calls itself modifiable, so IsModifiable does not promise that AddEntry works.
TEST_F(UDDictionaryTest, WritesAreRefused) {
  Entry_EX entry = First("apple");
  FinePOS_EX finePOS = entry.GetFinePOSes().Current();
  EXPECT_THROW(finePOS.SetGrammarCode(3), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
  EXPECT_THROW(finePOS.AddParaphrase(), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
  EXPECT_THROW(finePOS.GetParaphrases().Current().SetText("x"), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
  EXPECT_TRUE(dictionary_.IsModifiable());
  EXPECT_THROW(dictionary_.AddEntry("pear"), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(dictionary_.DeleteEntry(entry), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(dictionary_.SetFieldSet({1, 0, 0}), NotSupportedOnDictionary<Dictionary_EX>);
}

TEST_F(UDDictionaryTest, TheWalkVisitsEveryFormBothWaysAndFindsEntries) {
  FormList forward = Forms(dictionary_.Begin());
  // In the order of SetUp: zorvander 1, the idiom 5, "pick up" 4 because its empty participle is
  // skipped, sheep 2, apple 1 and London 1, which makes 14.
  EXPECT_EQ(forward.size(), 1u + 5u + 4u + 2u + 1u + 1u);
  FormList backward;
  auto it = dictionary_.End();
  while (!it.AtBegin()) {
    // End stands behind the last form, so the step back must come before Current is read.
    it.Retreat();
    Entry_EX entry = it.Current();
    // Inserting at the front turns the backward walk into forward order, so the two lists can be
    // compared directly.
    backward.emplace(backward.begin(), entry.GetHeadword(),
                     static_cast<EntryRep_EX_50UserDict*>(entry.Rep())->FormIndex());
  }
  EXPECT_EQ(backward, forward);

  auto found = dictionary_.Find(First("kicking the bucket"));
  ASSERT_FALSE(found.AtEnd());
  EXPECT_EQ(found.Current().GetHeadword(), "kicking the bucket");
  // A copy moves on its own.
  auto copy = found;
  copy.Advance();
  EXPECT_EQ(found.Current().GetHeadword(), "kicking the bucket");
}

TEST_F(UDDictionaryTest, CapabilitiesAreMadeOnceAndNamedExactly) {
  EXPECT_EQ(dictionary_.GetLearningInterface(false), nullptr);
  // Before this call there is no learning interface to get; afterwards repeated requests return
  // the same pointer, and switching learning off at the end takes it away again.
  EnableUserDictionaryLearning(dictionary_, true);
  auto* learning = dictionary_.GetLearningInterface(true);
  ASSERT_NE(learning, nullptr);
  EXPECT_EQ(dictionary_.GetLearningInterface(true), learning);
  // Interface names are matched with their letter case, unlike headwords.
  EXPECT_EQ(dictionary_.GetInterface("inorderdictionaryiteratorinterface"), nullptr);
  auto* inOrder = dynamic_cast<Dictionary_EX::InOrderDictionaryIteratorInterface_*>(
      dictionary_.GetInterface(kInOrderDictionaryIteratorInterfaceName));
  ASSERT_NE(inOrder, nullptr);
  // Groups are entries, not forms, so the count is 6 and not 14. Positions run from 0, and
  // position 6 is the end.
  EXPECT_EQ(inOrder->GetGroupCount(), 6);
  EXPECT_EQ(inOrder->PositionOf(inOrder->InOrderBegin()), 0);
  EXPECT_TRUE(inOrder->IteratorAt(6).IsEqual(inOrder->InOrderEnd()));
  // The leader of a group is its form 0, whichever form is asked about.
  auto leader = inOrder->FindGroupLeader(First("kicked the bucket"));
  ASSERT_FALSE(leader.AtEnd());
  EXPECT_EQ(leader.Current().GetHeadword(), "kick the bucket");
  auto* info = dynamic_cast<Dictionary_EX::MiscelaneousDictionaryInfoInterface_*>(
      dictionary_.GetInterface(kMiscelaneousDictionaryInfoInterfaceName));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->NumberOfEntries(), 6);
  EXPECT_TRUE(info->Modifiable());
  auto* editing =
      dynamic_cast<UDBrowsingAndEditingInterface_*>(dictionary_.GetInterface(kUDBrowsingAndEditingInterfaceName));
  ASSERT_NE(editing, nullptr);
  // GetEntryGroup returns a reference that the caller owns. Adopt takes it over without adding
  // another, so the smart pointer's release balances it.
  zr::ComPtr<IUDEntryGroup> group = zr::ComPtr<IUDEntryGroup>::Adopt(
      editing->GetEntryGroup(First("apple").GetFinePOSes().Current().GetParaphrases().Current()));
  ASSERT_TRUE(group);
  zr::Bstr headword;
  group->get_HeadwordText(headword.ReleaseAndGetAddressOf());
  EXPECT_EQ(headword.Text(), u"apple");
  auto* lock = dynamic_cast<UserDictionaryLockingInterface_*>(dictionary_.GetInterface(kUserDictLockingInterfaceName));
  ASSERT_NE(lock, nullptr);
  lock->Lock();
  lock->Unlock();
  EXPECT_NE(dictionary_.GetLowerCaseWordsInterface(), nullptr);
  EnableUserDictionaryLearning(dictionary_, false);
  EXPECT_EQ(dictionary_.GetLearningInterface(false), nullptr);
}

TEST_F(UDDictionaryTest, LearnedWeightsAreKeptInTheFile) {
  EnableUserDictionaryLearning(dictionary_, true);
  auto weightOf = [&](const char* word) {
    FinePOS_EX finePOS = First(word).GetFinePOSes().Current();
    // Starts at a value outside the range of weights, so a weight that was never written would
    // show up in the comparisons.
    float weight = -2;
    EXPECT_TRUE(dictionary_.GetLearningInterface(true)->GetWeight(finePOS, finePOS.GetParaphrases().Current(), weight));
    return weight;
  };
  auto setWeight = [&](const char* word, float weight) {
    FinePOS_EX finePOS = First(word).GetFinePOSes().Current();
    dictionary_.GetLearningInterface(true)->SetWeight(finePOS, finePOS.GetParaphrases().Current(), weight);
  };
  EXPECT_EQ(weightOf("zorvander"), 0.0f);
  struct Case {
    float set;
    // A weight is held as a whole number of 2048ths and limited to 1 at the top. 0.5 becomes 1024
    // and comes back exactly, 1.5 comes back as 1. -0.3 times 2048 is -614.4, which is rounded
    // down to -615, so the value read differs slightly from the one set.
    float read;
  } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.3f, -615.0f / 2048.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    setWeight("kicked the bucket", c.set);
    EXPECT_FLOAT_EQ(weightOf("kicked the bucket"), c.read) << c.set;
  }
  setWeight("zorvander", 0.25f);
  EnableUserDictionaryLearning(dictionary_, false);
  // Letting go of the old dictionary before opening again means the weight has to come from the
  // file and not from this object.
  dictionary_ = Dictionary_EX();

  // Another opening of the file reads the weight back; its form 0 alone changed.
  dictionary_ = Open();
  Entry_EX entry = First("zorvander");
  // The group is borrowed from the entry's representation, so entry must stay alive while the
  // pointer is used.
  IUDEntryGroup* group = static_cast<EntryRep_EX_50UserDict*>(entry.Rep())->Group();
  LONG value = 0, flags = 0;
  ASSERT_EQ(group->get_LearningValue(0, &value), S_OK);
  ASSERT_EQ(group->get_LearningFlags(0, &flags), S_OK);
  // 0.25 times 2048 is 512.
  EXPECT_EQ(value, 512);
  EXPECT_EQ(flags & kLearningWeightFlags, kLearningWeightFlags);
  EnableUserDictionaryLearning(dictionary_, true);
  EXPECT_FLOAT_EQ(weightOf("zorvander"), 0.25f);
  EXPECT_EQ(weightOf("apple"), 0.0f);
  dictionary_.GetLearningInterface(true)->ClearAllWeights();
  EXPECT_EQ(weightOf("zorvander"), 0.0f);

  // An entry of another dictionary has no weight here.
  Dictionary_EX other;
  other.CreateTemporary();
  Entry_EX foreign = other.AddEntry("pear");
  FinePOS_EX foreignPOS = foreign.AddFinePOS();
  Paraphrase_EX foreignParaphrase = foreignPOS.AddParaphrase();
  // The odd starting value shows that a refused GetWeight leaves its output argument alone.
  float weight = 7;
  EXPECT_FALSE(dictionary_.GetLearningInterface(true)->GetWeight(foreignPOS, foreignParaphrase, weight));
  EXPECT_EQ(weight, 7);
}

TEST_F(UDDictionaryTest, LookUpsRunBesideALearningWriter) {
  EnableUserDictionaryLearning(dictionary_, true);
  // Lets the readers stop early once the writer is done; without it they would go on to their 200
  // rounds.
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference, which holds because the threads are joined before these locals go
    // away.
    readers.emplace_back([&, t] {
      const char* words[] = {"zorvander", "kick the bucket", "sheep", "pick"};
      const size_t expected[] = {1, 1, 2, 1};
      for (int round = 0; round < 200 && !stop; ++round) {
        // The thread number shifts the starting word, so the eight readers ask for different words
        // at the same time: thread 0 begins with "zorvander", thread 1 with the idiom.
        const int w = (round + t) % 4;
        size_t count = 0;
        for (auto it = dictionary_.Lookup(words[w]); !it.AtEnd(); it.Advance()) {
          Paraphrase_EX paraphrase = it.Current().GetFinePOSes().Current().GetParaphrases().Current();
          // Readers only count failures; the main thread checks the total once they are joined.
          if (paraphrase.GetParaphraseBaseForm().empty()) ++failures;
          ++count;
        }
        if (count != expected[w]) ++failures;
      }
    });
  }
  std::thread writer([&] {
    for (int round = 0; round < 50; ++round) {
      FinePOS_EX finePOS = First("zorvander").GetFinePOSes().Current();
      // The weights run from 0 to 0.98, within the limit of 1, and go to "zorvander", a word the
      // readers also look up.
      dictionary_.GetLearningInterface(true)->SetWeight(finePOS, finePOS.GetParaphrases().Current(),
                                                        static_cast<float>(round) / 50.0f);
    }
  });
  // The writer is joined first, so stop is set only after its 50 writes are through.
  writer.join();
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
