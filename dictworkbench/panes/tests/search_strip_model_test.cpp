// The search strip on a fake clock: the delayed look-up, the text's history, the choices across
// engines, the dictionaries to search and the settings kept in a private registry.
#include "dictworkbench/panes/search_strip_model.h"

#include <gtest/gtest.h>

#include <map>

#include "dictworkbench/panes/pref_file_search_settings.h"
#include "dictworkbench/panes/tests/pane_fakes.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"

namespace {

using pane_testing::Dictionary;
using pane_testing::FakeStripHost;
using pane_testing::Lookup;

// Display names: a few spelled out, the others the identifier itself.
class FakeNames : public LookupNames {
 public:
  // One table serves the three vocabularies, so an identifier shows the same text in whichever
  // list it stands.
  std::u16string LookupOnDisplayName(const std::u16string& id) override { return Name(id); }
  std::u16string LookupModeDisplayName(const std::u16string& id) override { return Name(id); }
  std::u16string LookupPOSDisplayName(const std::u16string& id) override { return Name(id); }

 private:
  static std::u16string Name(const std::u16string& id) {
    static const std::map<std::u16string, std::u16string> names{{u"SourceText", u"English"},
                                                                {u"TranslationText", u"Japanese"},
                                                                {u"RoughMatch", u"Rough Match"},
                                                                {u"ExactMatch", u"Exact Match"},
                                                                {u"AllEntries", u"All Entries"},
                                                                {u"AnyPOS", u"Any Part of Speech"},
                                                                {u"Noun", u"Noun"},
                                                                {u"Verb", u"Verb"}};
    auto found = names.find(id);
    return found == names.end() ? id : found->second;
  }
};

// Tests choose by position in these lists, so reordering them changes what the tests select: mode
// 2 is AllEntries, part of speech 2 is Verb.
const std::vector<std::u16string> kTargets{u"SourceText", u"TranslationText"};
const std::vector<std::u16string> kModes{u"ExactMatch", u"RoughMatch", u"AllEntries"};
const std::vector<std::u16string> kPoses{u"AnyPOS", u"Noun", u"Verb"};

class SearchStripTest : public ::testing::Test {
 protected:
  // Setting the lists counts as a new engine and leaves a look-up request behind; tests that
  // measure the delay run an idle pass first to settle it.
  void SetUp() override { strip.SetLookupLists(&kTargets, &kModes, &kPoses, 0); }
  // Types `text` one letter every `gap` ms from `start`, running idle passes every 10 ms up to
  // `until`.
  void TypeAndWait(const std::u16string& text, uint32_t start, uint32_t gap, uint32_t until) {
    std::u16string typed;
    uint32_t next = start;
    // The clock moves in steps of 10 ms, so a look-up is timed to the first step at or after the
    // moment it is due.
    for (uint32_t now = start; now <= until; now += 10) {
      if (typed.size() < text.size() && now >= next) {
        typed += text[typed.size()];
        strip.EditText(typed, now);
        next = now + gap;
      }
      strip.Idle(now);
      // Zero means no look-up seen yet, so the time of the first one is kept. It relies on
      // host.lookups being empty when the typing starts.
      if (!host.lookups.empty() && lookupAt == 0) lookupAt = now;
    }
  }

  FakeStripHost host;
  FakeNames names;
  // Declared after the host and the names because members are built in this order and the model is
  // given both. The last argument is the interface language, 0 for English.
  SearchStripModel strip{host, names, 0};
  uint32_t lookupAt = 0;
};

TEST_F(SearchStripTest, OneLookUpSevenHundredFiftyMillisecondsAfterTheLastKey) {
  strip.Idle(1000);  // the look-up that a new engine asks for, with nothing typed yet
  ASSERT_TRUE(host.lookups.empty());
  // Calls made before the typing may have cancelled too, so the test compares the difference and
  // not the total.
  int cancelsBefore = host.cancels;
  TypeAndWait(u"run", 2000, 300, 5000);
  ASSERT_EQ(host.lookups.size(), 1u);
  EXPECT_EQ(host.lookups[0], (Lookup{u"run", u"SourceText", u"ExactMatch", u"AnyPOS"}));
  // The letters come at 2000, 2300 and 2600; each restarts the delay, so the look-up falls at 3350
  // and not at 2750.
  EXPECT_EQ(lookupAt, 2600u + 750u);
  EXPECT_EQ(host.cancels - cancelsBefore, 3);  // every key cancels a running look-up
  EXPECT_FALSE(strip.LookupPending());
}

TEST_F(SearchStripTest, TheDelayLeftCountsDownFromTheLastChange) {
  strip.Idle(1000);
  strip.EditText(u"r", 2000);
  EXPECT_EQ(strip.DelayLeft(2000), 750u);
  // 700 of the 750 ms have passed since the change at 2000.
  EXPECT_EQ(strip.DelayLeft(2700), 50u);
  EXPECT_EQ(strip.DelayLeft(2750), 0u);
  // The look-up starts in the very pass where the delay left reaches zero, not one later.
  strip.Idle(2750);
  ASSERT_EQ(host.lookups.size(), 1u);
  // Zero is returned both when a look-up is due and when none is waiting; LookupPending tells the
  // two apart.
  EXPECT_EQ(strip.DelayLeft(2760), 0u) << "nothing pending";
}

TEST_F(SearchStripTest, TrailingBlanksAreDroppedAndAnEmptyTextLooksNothingUp) {
  struct Case {
    std::u16string typed;
    int mode;
    std::vector<Lookup> expected;
    std::u16string shown;
  } cases[] = {
      {u"run  ", 0, {{u"run", u"SourceText", u"ExactMatch", u"AnyPOS"}}, u"run"},
      {u"   ", 0, {}, u""},
      {u"", 1, {}, u""},
      {u"", 2, {{u"", u"SourceText", u"AllEntries", u"AnyPOS"}}, u""},
  };
  for (const Case& c : cases) {
    host.lookups.clear();
    // The mode goes first because it decides whether the text can be edited at all: under
    // AllEntries the typed text is ignored.
    strip.SelectMode(c.mode, 0);
    strip.EditText(c.typed, 0);
    // An empty argument means the text in the box. Called directly, it looks up at once without
    // waiting for the delay.
    strip.DoLookup(u"");
    EXPECT_EQ(host.lookups, c.expected) << c.mode;
    // The box itself loses the trailing blanks, not just the text sent to the host: "run  " is
    // shown as "run" afterwards.
    EXPECT_EQ(strip.Text(), c.shown);
  }
}

TEST_F(SearchStripTest, AllEntriesEmptiesAndDisablesTheText) {
  strip.EditText(u"run", 0);
  EXPECT_TRUE(strip.TextEnabled());
  strip.SelectMode(2, 0);
  EXPECT_TRUE(strip.IsAllEntriesMode());
  // AllEntries is a criterion by itself, although the text has just been emptied.
  EXPECT_TRUE(strip.HasLookupCriteria());
  EXPECT_FALSE(strip.TextEnabled());
  EXPECT_EQ(strip.Text(), u"");
  // Edits are ignored while the text is disabled, so the box stays empty.
  strip.EditText(u"x", 0);
  EXPECT_EQ(strip.Text(), u"");
}

TEST_F(SearchStripTest, HistoryKeepsTenDistinctTextsNewestFirst) {
  for (const char16_t* text : {u"a", u"b", u"a"}) strip.DoLookup(text);
  // A repeated text keeps its place and does not move to the front: after a, b and a again, b
  // still stands before a.
  EXPECT_EQ(strip.History(), (std::vector<std::u16string>{u"b", u"a"}));
  // Nine more letters make eleven distinct texts, one above the limit, so the oldest, a, drops out
  // and b becomes the last.
  for (char16_t c = u'c'; c <= u'k'; ++c) strip.DoLookup(std::u16string(1, c));
  ASSERT_EQ(strip.History().size(), 10u);
  EXPECT_EQ(strip.History().front(), u"k");
  EXPECT_EQ(strip.History().back(), u"b");
  // Index 9 is the oldest entry. Picking it fills the box and leaves the look-up to the delay, as
  // typing does.
  strip.PickHistory(9, 100);
  EXPECT_EQ(strip.Text(), u"b");
  EXPECT_TRUE(strip.LookupPending());
}

TEST_F(SearchStripTest, ATextLookedUpFromOutsideShowsWithoutASecondLookUp) {
  strip.EditText(u"wal", 10);
  strip.ShowLookedUpText(u"apple");
  EXPECT_EQ(strip.Text(), u"apple");
  EXPECT_FALSE(strip.LookupPending());
  // Long past the 750 ms that "wal" would have waited: showing the outside text has dropped that
  // request.
  EXPECT_FALSE(strip.Idle(5000));
  EXPECT_TRUE(host.lookups.empty());
  // A save question cancelled later puts this text back.
  strip.EditText(u"pear", 6000);
  // From here the host refuses to clear its results, so DoLookup throws before a look-up starts
  // and the strip falls back to "apple", the text last shown as looked up.
  host.refuseClear = true;
  EXPECT_THROW(strip.DoLookup(u""), SetCurrentEntryCancelledByUser);
  EXPECT_EQ(strip.Text(), u"apple");
}

TEST_F(SearchStripTest, ACancelledSaveQuestionPutsTheLastTextBack) {
  strip.DoLookup(u"run");
  strip.EditText(u"walk", 10);
  host.refuseClear = true;
  EXPECT_THROW(strip.DoLookup(u""), SetCurrentEntryCancelledByUser);
  EXPECT_EQ(strip.Text(), u"run");
  // The host still refuses. Idle catches the exception that DoLookup lets through, and the count
  // stays at the one look-up of "run".
  strip.EditText(u"jump", 20);
  EXPECT_FALSE(strip.Idle(2000));  // the idle pass swallows it and stops asking
  EXPECT_EQ(host.lookups.size(), 1u);
}

TEST_F(SearchStripTest, ANewEngineKeepsTheShownChoicesItStillOffers) {
  strip.SelectTarget(1, 0);
  strip.SelectMode(1, 0);
  strip.SelectPartOfSpeech(2, 0);
  // RoughMatch moves from position 1 to 0 and Verb is gone. A choice is therefore carried over by
  // what it is and not by its index, and one no longer offered falls back to AnyPOS.
  const std::vector<std::u16string> modes{u"RoughMatch", u"ExactMatch"};
  const std::vector<std::u16string> poses{u"AnyPOS", u"Noun"};
  strip.SetLookupLists(&kTargets, &modes, &poses, 0);
  EXPECT_EQ(strip.Target().Text(), u"Japanese");
  EXPECT_EQ(strip.Mode().Text(), u"Rough Match");
  EXPECT_EQ(strip.PartOfSpeech().Text(), u"Any Part of Speech");
  EXPECT_TRUE(strip.IsAnyPOSSelected());
  strip.SetPartOfSpeech(u"Noun");
  EXPECT_FALSE(strip.IsAnyPOSSelected());
  // Adverb is not in the list, so the choice goes to AnyPOS and does not stay on Noun.
  strip.SetPartOfSpeech(u"Adverb");
  EXPECT_TRUE(strip.IsAnyPOSSelected());

  // Null lists stand for having no engine: the choices are disabled and nothing is selected.
  strip.SetLookupLists(nullptr, nullptr, nullptr, 0);
  EXPECT_FALSE(strip.ChoicesEnabled());
  EXPECT_EQ(strip.Target().selection, -1);
}

// The items for single dictionaries start at 4 in the order of host.open, so item 6 is Law. A set
// of one shows as that dictionary even when, like Law, it is also the whole of its kind. Order
// does not count: {3, 1} is still the user dictionaries. Sets that fit no item, the empty one
// included, show as the custom search.
TEST_F(SearchStripTest, TheDictionaryChoiceNamesTheSearchSet) {
  struct Case {
    std::vector<int> chosen;  // indexes of open dictionaries
    int item;
  } cases[] = {
      {{0, 1, 2, 3}, kAllDictionaries}, {{1, 3}, kUserDictionaries}, {{2}, 6},
      {{0, 1}, kCustomSearch},          {{}, kCustomSearch},         {{3, 1}, kUserDictionaries},
  };
  for (const Case& c : cases) {
    std::vector<OpenDictionaryInfo> list;
    for (int i : c.chosen) list.push_back(host.open[i]);
    strip.SetSearchDictionaries(list, 0);
    EXPECT_EQ(strip.Dictionary().selection, c.item) << c.chosen.size();
    EXPECT_EQ(host.searched.size(), c.chosen.size());
  }
  strip.SelectDictionaryItem(kTechnicalDictionaries, 0);
  EXPECT_EQ(host.searched, (std::vector<std::u16string>{u"user://Law"}));
}

TEST_F(SearchStripTest, CustomSearchCancelledKeepsTheEarlierSetAndAllUsersShowAsUserDictionaries) {
  strip.SelectDictionaryItem(5, 0);  // Mine alone
  // No answer is a cancelled dialog: both the shown item and the set being searched stay with
  // Mine.
  host.dialogAnswer.reset();
  strip.SelectDictionaryItem(kCustomSearch, 0);
  EXPECT_EQ(strip.Dictionary().selection, 5);
  EXPECT_EQ(host.searched, (std::vector<std::u16string>{u"user://Mine"}));
  // The item shown follows from the chosen set, not from the way it was chosen: these two are
  // exactly the user dictionaries.
  host.dialogAnswer = std::vector<OpenDictionaryInfo>{host.open[1], host.open[3]};
  strip.SelectDictionaryItem(kCustomSearch, 0);
  EXPECT_EQ(strip.Dictionary().Text(), u"User Dictionaries");
  host.dialogAnswer = std::vector<OpenDictionaryInfo>{host.open[0], host.open[2]};
  strip.SelectDictionaryItem(kCustomSearch, 0);
  EXPECT_EQ(strip.Dictionary().selection, kCustomSearch);
  EXPECT_EQ(host.searched, (std::vector<std::u16string>{u"user://Main", u"user://Law"}));
}

TEST_F(SearchStripTest, ADictionaryShownAloneThatClosesFallsToTheLastUserOrTechnicalOne) {
  strip.SelectDictionaryItem(5, 0);
  // Removes Mine, the dictionary on show. Main, Law and Ours remain, and the strip moves to Ours,
  // the last that is not a system dictionary.
  host.open.erase(host.open.begin() + 1);
  strip.SetLookupLists(&kTargets, &kModes, &kPoses, 0);
  EXPECT_EQ(strip.Dictionary().Text(), u"Ours");
  host.open = {Dictionary(u"Main", DictionaryKind::System)};
  strip.SelectDictionaryItem(4, 0);
  // Main closes and a system dictionary alone is left, which is no candidate for the fallback, so
  // the strip goes to all dictionaries.
  host.open = {Dictionary(u"Other", DictionaryKind::System)};
  strip.SetLookupLists(&kTargets, &kModes, &kPoses, 0);
  EXPECT_EQ(strip.Dictionary().selection, kAllDictionaries);
}

TEST_F(SearchStripTest, ShowWordLooksTheWordUpInTheNamedDictionaries) {
  // Moves the target away from SourceText first, so that the look-up below shows ShowWord setting
  // it back, along with the mode RoughMatch.
  strip.SelectTarget(1, 0);
  strip.ShowWord(u"bank", u"Noun", {u"user://Nowhere", u"user://Ours"}, 0);
  ASSERT_EQ(host.lookups.size(), 1u);
  EXPECT_EQ(host.lookups[0], (Lookup{u"bank", u"SourceText", u"RoughMatch", u"Noun"}));
  // Names that are not open are skipped. When none of them is open, as in the next call, the
  // search covers the four open dictionaries.
  EXPECT_EQ(host.searched, (std::vector<std::u16string>{u"user://Ours"}));
  strip.ShowWord(u"bank", u"", {u"user://Nowhere"}, 0);
  EXPECT_EQ(host.searched.size(), 4u);
}

class SearchSettingsTest : public SearchStripTest {
 protected:
  // Built first and destroyed last, so the preferences and the store made from them live entirely
  // within the private registry.
  zr::TemporaryRegistry registry;
  LexiscopePrefFile prefs;
  PrefFileSearchSettings store{prefs};
};

TEST_F(SearchSettingsTest, ChoicesAndOpenDictionariesComeBackAtTheNextStart) {
  host.open.push_back(Dictionary(u"Ñandú 日本", DictionaryKind::User));
  // Makes the strip take up the fifth dictionary, which becomes item 8 and is chosen below.
  strip.SetLookupLists(&kTargets, &kModes, &kPoses, 0);
  strip.SelectTarget(1, 0);
  strip.SelectMode(1, 0);
  strip.SelectDictionaryItem(8, 0);
  strip.SaveSettings(store);
  host.open.pop_back();
  strip.SaveSettings(store);  // one dictionary fewer: the stale last value goes
  host.open.push_back(Dictionary(u"Ñandú 日本", DictionaryKind::User));
  strip.SaveSettings(store);

  // A second host and model play the next start; the two sides share nothing but the store and the
  // list of open dictionaries.
  FakeStripHost next;
  next.open = host.open;
  SearchStripModel restored(next, names, 0);
  restored.SetLookupLists(&kTargets, &kModes, &kPoses, 0, &store);
  // Restoring opens the saved dictionaries in their saved order. The name with accents and
  // Japanese characters also shows that the texts survive storage.
  EXPECT_EQ(next.opened, (std::vector<std::u16string>{u"user://Main", u"user://Mine", u"user://Law", u"user://Ours",
                                                      u"user://Ñandú 日本"}));
  EXPECT_EQ(restored.Target().Text(), u"Japanese");
  EXPECT_EQ(restored.Mode().Text(), u"Rough Match");
  EXPECT_EQ(restored.Dictionary().Text(), u"Ñandú 日本");
  EXPECT_EQ(next.searched, (std::vector<std::u16string>{u"user://Ñandú 日本"}));
  // Settings are restored once: a later engine change keeps what the user has chosen since.
  restored.SelectMode(0, 0);
  // The store still holds Rough Match, so a second restore would undo the choice of Exact Match
  // made just above.
  restored.SetLookupLists(&kTargets, &kModes, &kPoses, 0, &store);
  EXPECT_EQ(restored.Mode().Text(), u"Exact Match");
}

// All Entries is not restored together with all dictionaries but becomes Rough Match; with the
// user dictionaries it is kept. A stored custom search or a dictionary that is not open falls back
// to all dictionaries, named in the interface language.
TEST_F(SearchSettingsTest, StoredTextsTable) {
  struct Case {
    std::u16string mode, dictionary;
    int uiLanguage;
    std::u16string expectedMode, expectedDictionary;
  } cases[] = {
      {u"All Entries", u"All Dictionaries", 0, u"Rough Match", u"All Dictionaries"},
      {u"All Entries", u"User Dictionaries", 0, u"All Entries", u"User Dictionaries"},
      {u"", u"", 0, u"Rough Match", u"All Dictionaries"},
      {u"Exact Match", u"Custom Search...", 0, u"Exact Match", u"All Dictionaries"},
      {u"Exact Match", u"全ての専門辞書", 1, u"Exact Match", u"全ての専門辞書"},
      {u"Exact Match", u"user://Gone", 2, u"Exact Match", u"Todos los diccionarios"},
  };
  for (const Case& c : cases) {
    store.Write("SelectionLookupMode", c.mode);
    store.Write("SelectionLookupDictionary", c.dictionary);
    FakeStripHost next;
    // A new model for each row, since a model restores its settings once. The language affects the
    // dictionary items here; the mode names come from FakeNames, which has one language.
    SearchStripModel restored(next, names, c.uiLanguage);
    restored.SetLookupLists(&kTargets, &kModes, &kPoses, 0, &store);
    EXPECT_EQ(restored.Mode().Text(), c.expectedMode) << zr::Utf16ToUtf8(c.dictionary);
    EXPECT_EQ(restored.Dictionary().Text(), c.expectedDictionary) << zr::Utf16ToUtf8(c.dictionary);
  }
}

}  // namespace
