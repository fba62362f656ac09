// The entry editor panel: its choice of editor, the save question and the save machine, its
// commands and the callback editors are given.
#include "dictworkbench/editors/dict_entry_editor.h"

#include <gtest/gtest.h>

#include <tuple>

#include "client/ui_language.h"

#include "dictworkbench/editors/editor_callback.h"
#include "dictworkbench/editors/editor_texts.h"
#include "dictworkbench/editors/tests/editor_fakes.h"

namespace {

using namespace editors_testing;

// Runs the entry editor panel against a fake main window, view and editor maker, and checks which
// editor it chooses, when it asks about unsaved changes and what saving, discarding and adding do.
// Tests pass selections or commands to the panel after setting the fakes' marks, answers and save
// outcomes, then read what the fakes recorded. Records made here hold the same count in the entry
// and in the cache, so that a test can move one and see which is used. Table-driven tests with a
// fresh rig for each case keep counters and marks from carrying over.
CachedEntryRef MakeRecord(float count = 0.25f) {
  auto entry = zr::ComPtr<FakeResultEntry>::Adopt(new FakeResultEntry);
  entry->stored[u"Base"] = count;
  CachedEntryRef record = CachedEntryRef::Make(
      zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<IDictionaryLookupResultEntry>*>(entry.Get())));
  record->learningCounts[u"Base"] = count;
  return record;
}

// A panel with its fakes and its local editors made.
struct PanelRig {
  PanelRig() { panel.CreateLocalEditors(); }
  // Returns references, so the names a test binds are the rig's own members and changes to them
  // reach the panel. The rig must outlive those names.
  std::tuple<FakePanelOwner&, FakePanelView&, FakeMaker&, DictEntryEditor&> Parts() {
    return {owner, view, maker, panel};
  }
  FakePanelOwner owner;
  FakePanelView view;
  FakeMaker maker;
  // Declared last because the panel is given references to the three fakes: they are constructed
  // before it and destroyed after it.
  DictEntryEditor panel{owner, view, maker};
};

// The fixture for tests that follow one panel through several steps. It has the same fakes as the
// rig, and its local editors exist before the test body starts.
class PanelTest : public ::testing::Test {
 protected:
  PanelTest() { panel.CreateLocalEditors(); }

  // The placeholder editors are found by their English message, language 0, so the interface
  // language has to be English when the panel makes them.
  FakeEditor* Problem(PlaceholderView which) { return maker.problems.at(PlaceholderMessage(which, 0)).Get(); }
  // The fake has several interface bases, each with its own IUnknown address. The cast takes the
  // newer editor interface, the one GetObject returns when present; another base could compare
  // unequal for the same editor.
  bool IsCurrent(FakeEditor* editor) {
    return panel.CurrentEditor().GetObject() ==
           static_cast<IUnknown*>(static_cast<IDictionaryBrowsingEntryEditor2*>(editor));
  }
  // An entry shown in the generic editor with a moved slider.
  CachedEntryRef ShowChangedEntry() {
    CachedEntryRef record = MakeRecord();
    panel.SetEntries({record}, false, u"", "");
    // A change has two sides: the flag is the editor's own state, and the call after it is the
    // notice a real editor sends through its callback's DirtyStatusChanged.
    maker.generic->dirty = true;
    panel.NoteDirtyStatus(true);
    return record;
  }
  void UseEngineEditor() {
    // The browsing object stays with the owner as well, so a later OnNewEntry works with the same
    // one that named the engine's editor.
    owner.browsing = zr::ComPtr<IDispatch>::Adopt(
        static_cast<zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>*>(new FakeBrowsing(u"Known.Editor")));
    panel.UpdateEngineEditor(owner.browsing.Get());
  }

  FakePanelOwner owner;
  FakePanelView view;
  FakeMaker maker;
  DictEntryEditor panel{owner, view, maker};
};

TEST_F(PanelTest, LocalEditorsAreChildrenOfThePanel) {
  ASSERT_EQ(maker.problems.size(), 4u);
  for (auto& [message, editor] : maker.problems) EXPECT_EQ(editor->parent, 77) << message;
  EXPECT_EQ(maker.generic->parent, 77);
}

TEST_F(PanelTest, TheSelectionChoosesTheEditor) {
  // A stored entry, a new user-dictionary entry, or a new entry that is a mere look-up result.
  enum class Kind { kStored, kNewUserEntry, kNewResult };
  // Each case describes a selection and its surroundings; the last field names the editor that
  // must end up current, by its key in the map further down.
  struct Case {
    const char* name;
    int entries;
    bool criteria;
    bool engineEditor;
    bool preferEngine;
    Kind kind;
    const char* expected;  // "empty", "none", "several", "cannot", "generic", "engine"
  };
  // The preference decides only for stored entries: with the engine's editor present but not
  // preferred, a stored entry goes to the generic editor while a new one still goes to the
  // engine's. Without that editor, a new entry is shown only if it is a user-dictionary entry.
  const Case cases[] = {
      {"nothing selected, no criteria", 0, false, false, false, Kind::kStored, "empty"},
      {"nothing found for a look-up", 0, true, false, false, Kind::kStored, "none"},
      {"one entry", 1, false, false, false, Kind::kStored, "generic"},
      {"one entry, engine editor not preferred", 1, false, true, false, Kind::kStored, "generic"},
      {"one entry, engine editor preferred", 1, false, true, true, Kind::kStored, "engine"},
      {"a new entry without an engine editor", 1, false, false, false, Kind::kNewUserEntry, "generic"},
      {"a new entry the generic editor cannot fill in", 1, false, false, false, Kind::kNewResult, "cannot"},
      {"a new entry with the engine editor", 1, false, true, false, Kind::kNewUserEntry, "engine"},
      {"two entries", 2, false, false, false, Kind::kStored, "several"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelRig rig;
    auto [o, v, m, p] = rig.Parts();
    o.lookupCriteria = c.criteria;
    o.preferences["UseEngineSpecificEditorIfAvailable"] = c.preferEngine;
    if (c.engineEditor) {
      auto browsing = zr::ComPtr<FakeBrowsing>::Adopt(new FakeBrowsing(u"Known.Editor"));
      p.UpdateEngineEditor(static_cast<zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>*>(browsing.Get()));
    }
    std::vector<CachedEntryRef> entries;
    const bool newEntry = c.kind != Kind::kStored;
    for (int i = 0; i < c.entries; ++i) {
      // Marking an ordinary look-up result as new gives the case the generic editor can't fill in;
      // only the user-dictionary fake can be filled in.
      entries.push_back(c.kind == Kind::kNewUserEntry
                            ? CachedEntryRef::Make(zr::ComPtr<IDispatch>(
                                  static_cast<IDispatch*>(zr::MakeObject<lookup_testing::FakeUDEntry>().Get())))
                            : MakeRecord());
    }
    p.SetEntries(entries, newEntry, u"mine", "");
    // Filled after the panel has had its chance to make the engine's editor; taken earlier, that
    // pointer would miss it. The null check below catches a case that expects an editor nobody
    // made.
    const std::map<std::string, FakeEditor*> editors = {
        {"empty", m.problems.at(PlaceholderMessage(PlaceholderView::kEmpty, 0)).Get()},
        {"none", m.problems.at(PlaceholderMessage(PlaceholderView::kNoEntry, 0)).Get()},
        {"several", m.problems.at(PlaceholderMessage(PlaceholderView::kSeveralEntries, 0)).Get()},
        {"cannot", m.problems.at(PlaceholderMessage(PlaceholderView::kCannotDisplay, 0)).Get()},
        {"generic", m.generic.Get()},
        {"engine", m.engine.Get()},
    };
    FakeEditor* expected = editors.at(c.expected);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(p.CurrentEditor().GetObject(),
              static_cast<IUnknown*>(static_cast<IDictionaryBrowsingEntryEditor2*>(expected)));
    EXPECT_NE(expected->owner, nullptr);  // the editor got the callback
    const bool placeholder = c.expected == std::string("empty") || c.expected == std::string("none") ||
                             c.expected == std::string("several") || c.expected == std::string("cannot");
    // This also relies on the fake owner starting out maximized, as nothing here maximizes it.
    EXPECT_EQ(o.maximized, !placeholder);  // placeholders un-maximize the editor panel
    if (c.entries == 1 && !placeholder) {
      EXPECT_EQ(expected->entry, entries[0]->entry);
      // A new entry is handed over as one, over its user dictionary alone.
      EXPECT_EQ(expected->newEntry, newEntry);
      if (newEntry) {
        EXPECT_EQ(o.browsingsMade.back(), std::vector<std::u16string>{u"mine"});
      }
    }
    // Visibility and size are checked after an idle pass, since the panel may leave the showing
    // and resizing of its editor until then.
    p.DoIdleWork();
    EXPECT_TRUE(expected->visible);
    EXPECT_EQ(expected->width, 300);
  }
}

TEST_F(PanelTest, TheShownEntryAgainChangesNothing) {
  CachedEntryRef record = MakeRecord();
  panel.SetEntries({record}, false, u"", "");
  // The count is taken before the second selection. The entry is then marked as changed, so if the
  // panel took the same record for a move to another entry, it would ask a question or put the
  // entry again.
  const int puts = maker.generic->entriesPut;
  maker.generic->dirty = true;
  panel.NoteDirtyStatus(true);
  panel.SetEntries({record}, false, u"", "");
  EXPECT_EQ(maker.generic->entriesPut, puts);
  EXPECT_TRUE(owner.questions.empty());
}

TEST_F(PanelTest, AHiddenPanelIgnoresSelections) {
  view.visible = false;
  panel.SetEntries({MakeRecord()}, false, u"", "");
  // No editor at all is current, not even the blank placeholder.
  EXPECT_FALSE(panel.CurrentEditor());
}

TEST_F(PanelTest, LeavingAChangedEntryAsksFirst) {
  struct Case {
    const char* name;
    // The number the save question returns: 1 saves, 2 cancels, 7 discards.
    int answer;
    bool addingMark;
    bool discardOnce;
    bool moves;
    int questions;
    int withdrawn;
  };
  // The last case keeps the answer Cancel on purpose: if the question were asked in spite of the
  // mark, the move would fail and the case with it.
  const Case cases[] = {
      {"Save stores and moves on", 1, false, false, true, 1, 0},
      {"Discard moves on", 7, false, false, true, 1, 0},
      {"Cancel keeps the entry", 2, false, false, false, 1, 0},
      {"Cancel withdraws a pending new entry", 2, true, false, false, 1, 1},
      {"the discard-once mark skips the question", 2, false, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelRig rig;
    auto [o, v, m, p] = rig.Parts();
    CachedEntryRef first = MakeRecord();
    p.SetEntries({first}, false, u"", "");
    m.generic->dirty = true;
    p.NoteDirtyStatus(true);
    o.answer = c.answer;
    // The marks are set only once the first entry is shown. Taking a mark clears it, so an earlier
    // one could be used up by the first selection.
    o.addingNewEntryMark = c.addingMark;
    o.discardOnceMark = c.discardOnce;
    CachedEntryRef second = MakeRecord();
    if (c.moves) {
      p.SetEntries({second}, false, u"", "");
    } else {
      // A cancelled move is reported by an exception, and the panel must keep both the old entry
      // and its unsaved state.
      EXPECT_THROW(p.SetEntries({second}, false, u"", ""), SetCurrentEntryCancelledByUser);
    }
    EXPECT_TRUE(p.CurrentEntry() == (c.moves ? second : first));
    EXPECT_EQ(o.questions.size(), static_cast<size_t>(c.questions));
    EXPECT_EQ(o.withdrawn, c.withdrawn);
    EXPECT_FALSE(o.discardOnceMark);
    // Exactly one save for the answer Save and none otherwise: Discard and the discard-once mark
    // must leave without storing.
    EXPECT_EQ(m.generic->saves, c.answer == 1 && c.moves ? 1 : 0);
    if (!c.moves) {
      EXPECT_TRUE(p.IsDirty());
    }
  }
}

TEST_F(PanelTest, TheQuestionNamesTheReason) {
  struct Case {
    int language;
    std::string reason;
    bool addingMark;
    std::string asked;
  };
  // An empty reason is asked as "navigating" and a given one is passed on word for word, but the
  // mark for adding a new entry overrides both. Languages 1 and 2 show that the panel's own
  // reasons are translated.
  const Case cases[] = {
      {0, "", false, "navigating"},
      {0, "doing lookup", false, "doing lookup"},
      {0, "doing lookup", true, "adding new entry"},
      {2, "", false, "navegando"},
      {1, "", true, "新規エントリを追加する"},
  };
  for (const Case& c : cases) {
    UILanguageState::Instance().Change(c.language);
    ShowChangedEntry();
    owner.addingNewEntryMark = c.addingMark;
    // Cancel keeps the changed entry in place, so each case ends right after its question, with
    // nothing saved or discarded.
    owner.answer = 2;
    EXPECT_THROW(panel.SetEntries({MakeRecord()}, false, u"", c.reason), SetCurrentEntryCancelledByUser);
    ASSERT_FALSE(owner.questions.empty());
    EXPECT_EQ(owner.questions.back(), c.asked);
    // The cases share one panel, so the changed entry is dropped without another question before
    // the next case shows its own.
    owner.discardOnceMark = true;
    panel.ClearEntries("");
  }
  // The language is shared by the whole process, and other tests look up placeholders by their
  // English message.
  UILanguageState::Instance().Change(0);
}

TEST_F(PanelTest, DiscardReadsTheCountsAgain) {
  CachedEntryRef record = ShowChangedEntry();
  record->learningCounts[u"Base"] = 0.9f;  // a weight moved but not stored
  // 7 is Discard. The cached 0.9 must then give way to the 0.25 that the entry itself still holds.
  owner.answer = 7;
  panel.ClearEntries("");
  EXPECT_FLOAT_EQ(record.GetLearningCount(u"Base"), 0.25f);
}

TEST_F(PanelTest, ARefusedSaveNeverLosesTheEdit) {
  struct Case {
    const char* name;
    bool autoSave;
    SaveOutcome outcome;
    std::vector<HRESULT> reported;
  };
  // A save rejected with an error shows it in the error pane and must not be reported a second
  // time. One that fails without an error leaves the pane empty, so its HRESULT has to reach
  // ReportFailure. Auto-save and the Save answer must behave alike in both.
  const Case cases[] = {
      {"auto-save rejected with an error", true, SaveOutcome::kRejectWithError, {}},
      {"auto-save failing without an error", true, SaveOutcome::kFailSilently, {STG_E_MEDIUMFULL}},
      {"Save answer rejected with an error", false, SaveOutcome::kRejectWithError, {}},
      {"Save answer failing without an error", false, SaveOutcome::kFailSilently, {STG_E_MEDIUMFULL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelRig rig;
    auto [o, v, m, p] = rig.Parts();
    // No answer is set here, so the cases without auto-save rely on the fake owner answering Save
    // by default; the single save expected below confirms it.
    o.preferences["AutoSaveEntryViewOnNavigation"] = c.autoSave;
    CachedEntryRef first = MakeRecord();
    p.SetEntries({first}, false, u"", "");
    m.generic->dirty = true;
    m.generic->outcome = c.outcome;
    p.NoteDirtyStatus(true);
    // A failed save ends the move the way Cancel does, because going on would throw away the edit
    // that could not be stored.
    EXPECT_THROW(p.SetEntries({MakeRecord()}, false, u"", ""), SetCurrentEntryCancelledByUser);
    EXPECT_EQ(m.generic->saves, 1);
    EXPECT_TRUE(p.CurrentEntry() == first);
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(m.generic->entry, first->entry);
    EXPECT_EQ(o.reported, c.reported);
    EXPECT_EQ(o.pane.IsShowingError(), c.outcome == SaveOutcome::kRejectWithError);
    // The busy count must be back at zero even though the save failed, so raising and lowering it
    // have to stay paired on that path.
    EXPECT_EQ(o.busy, 0);
  }
}

TEST_F(PanelTest, SaveEntryShowsTheStoredEntry) {
  ShowChangedEntry();
  panel.OnSaveEntry();
  EXPECT_EQ(owner.refreshed, 1);  // the generic editor keeps its entry object
  EXPECT_FALSE(panel.IsDirty());

  // A new entry the generic editor stores in the object it holds is handed on as saved, so that
  // the window looks it up and selects it.
  auto browsing = zr::ComPtr<FakeBrowsing>::Adopt(new FakeBrowsing(u""));
  owner.browsing =
      zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>*>(browsing.Get()));
  panel.OnNewEntry();
  ASSERT_TRUE(IsCurrent(maker.generic.Get()));
  ASSERT_TRUE(panel.IsNewEntry());
  // Held before saving because the panel lets go of the entry once it is stored; the check below
  // needs the very object that was handed on.
  const zr::ComPtr<IDispatch> made = maker.generic->entry;
  maker.generic->outcome = SaveOutcome::kStoreInPlace;
  panel.OnSaveEntry();
  EXPECT_EQ(owner.newSavedShown, 1);
  EXPECT_EQ(owner.newSaved, made);
  EXPECT_TRUE(panel.IsEmpty());

  UseEngineEditor();
  owner.preferences["UseEngineSpecificEditorIfAvailable"] = true;
  panel.SetEntries({MakeRecord()}, false, u"", "");
  ASSERT_TRUE(IsCurrent(maker.engine.Get()));
  // Only the editor's own flag is raised, with no notice to the panel; the save command has to
  // work without one.
  maker.engine->dirty = true;
  // The result is a different object from the one being edited, so the panel can't just refresh.
  // It hands the new object to the window and empties itself, and the editor must drop the old
  // entry too.
  maker.engine->outcome = SaveOutcome::kStoreAsNewObject;
  panel.OnSaveEntry();
  EXPECT_EQ(owner.savedShown, 1);
  EXPECT_TRUE(panel.IsEmpty());
  EXPECT_EQ(maker.engine->entry, nullptr);
}

TEST_F(PanelTest, NewEntriesGoToTheEngineEditorOrTheGenericOne) {
  // No browsing object to make an entry with: the panel says it cannot show one.
  panel.OnNewEntry();
  EXPECT_TRUE(IsCurrent(Problem(PlaceholderView::kCannotDisplay)));
  EXPECT_FALSE(owner.maximized);

  // Without the engine's editor, the generic one gets a fresh noun of the user dictionary.
  auto browsing = zr::ComPtr<FakeBrowsing>::Adopt(new FakeBrowsing(u""));
  owner.browsing =
      zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>*>(browsing.Get()));
  panel.OnNewEntry();
  ASSERT_TRUE(IsCurrent(maker.generic.Get()));
  ASSERT_TRUE(browsing->made);
  EXPECT_EQ(maker.generic->entry.Get(), static_cast<IDispatch*>(browsing->made.Get()));
  EXPECT_EQ(browsing->made->sourcePos, u"Noun");
  // The cached record must agree with the entry object: the part of speech set on the new entry
  // has to show in both.
  EXPECT_EQ(panel.CurrentEntry()->sourcePartOfSpeech, u"Noun");
  EXPECT_TRUE(maker.generic->newEntry);
  EXPECT_EQ(panel.EntryDictionary(), u"mine");
  EXPECT_EQ(owner.newEntriesStarted, 1);
  EXPECT_TRUE(panel.IsNewEntry());
  // Reset so that the checks on the engine's editor can't pass on what the generic one left
  // behind.
  owner.newEntriesStarted = 0;
  maker.generic->newEntry = false;

  UseEngineEditor();
  panel.OnNewEntry();
  ASSERT_TRUE(IsCurrent(maker.engine.Get()));
  EXPECT_TRUE(maker.engine->newEntry);
  EXPECT_TRUE(panel.IsNewEntry());
  EXPECT_EQ(owner.browsingsMade.back(), std::vector<std::u16string>{u"mine"});
  EXPECT_EQ(owner.newEntriesStarted, 1);
  // The test never turned this preference on; it is on by now as a result of the steps above.
  EXPECT_TRUE(owner.preferences["UseEngineSpecificEditorIfAvailable"]);

  // The panel already holds an unchanged new entry, so asking for another must not put a second
  // one into the editor.
  const int puts = maker.engine->entriesPut;
  panel.OnNewEntry();  // a clean new entry stays as it is
  EXPECT_EQ(maker.engine->entriesPut, puts);

  maker.engine->outcome = SaveOutcome::kStoreAsNewObject;
  maker.engine->dirty = true;
  panel.OnSaveEntry();
  EXPECT_EQ(owner.newSavedShown, 1);
  EXPECT_TRUE(panel.IsEmpty());

  // With a single user dictionary the entry was made at once; with two, the panel has to ask which
  // one by way of the pop-up menu.
  owner.userDictionaries = {u"a", u"b"};
  panel.OnNewEntry();
  ASSERT_EQ(view.menus.size(), 1u);
  EXPECT_EQ(view.menus[0].size(), 2u);
  // The choice comes back as the first command plus the position: + 1 picks position 1, which is
  // "b".
  panel.OnNewEntryIn(kCmdFirstNewEntryIn + 1);
  EXPECT_EQ(owner.browsingsMade.back(), std::vector<std::u16string>{u"b"});
  panel.OnNewEntryIn(kCmdFirstNewEntryIn + 5);  // beyond the list: nothing
  EXPECT_EQ(owner.browsingsMade.back(), std::vector<std::u16string>{u"b"});
}

TEST_F(PanelTest, RevertingANewEntryClearsThePanel) {
  UseEngineEditor();
  panel.OnNewEntry();
  maker.engine->dirty = true;
  // The entry is marked as changed so that the later check means something: reverting throws the
  // edit away on purpose and must not ask about saving it.
  panel.NoteDirtyStatus(true);
  ASSERT_TRUE(panel.CanRevertEntry());
  panel.OnRevertEntry();
  EXPECT_FALSE(owner.maximized);
  // The editor must leave its new-entry state as well, or it could treat the next entry as new.
  EXPECT_FALSE(maker.engine->newEntry);
  EXPECT_TRUE(IsCurrent(Problem(PlaceholderView::kEmpty)));
  EXPECT_TRUE(owner.questions.empty());
}

TEST_F(PanelTest, AnEditorThatCannotStartIsDroppedQuietly) {
  owner.preferences["UseEngineSpecificEditorIfAvailable"] = true;
  auto browsing = zr::ComPtr<FakeBrowsing>::Adopt(new FakeBrowsing(u"Missing.Editor"));
  // The maker's failure for this ProgID must not come out of the call: an exception here would
  // fail the test.
  panel.UpdateEngineEditor(static_cast<zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>*>(browsing.Get()));
  EXPECT_FALSE(panel.CanEditorHelp());
  // The preference is switched off together with the editor, so the entry selected next goes to
  // the generic editor even though the preference began as on.
  EXPECT_FALSE(owner.preferences["UseEngineSpecificEditorIfAvailable"]);
  panel.SetEntries({MakeRecord()}, false, u"", "");
  EXPECT_TRUE(IsCurrent(maker.generic.Get()));
}

TEST_F(PanelTest, TheCallbackReachesTheCommands) {
  EditorCallback* callback = panel.Callback();
  struct Case {
    const char16_t* command;
    std::vector<int> sent;
  };
  // The name must match to the letter: lower case is ignored, and so is the name of another real
  // command. Each call still answers S_OK, so the editor can't tell from the result whether
  // anything was sent.
  const Case cases[] = {{u"Save Entry", {kCmdSaveEntry}}, {u"save entry", {}}, {u"Revert Entry", {}}};
  for (const Case& c : cases) {
    owner.commands.clear();
    zr::Bstr text(c.command);
    EXPECT_EQ(callback->CommandInvoked(text.Get()), S_OK);
    EXPECT_EQ(owner.commands, c.sent);
  }

  zr::Variant additions;
  ASSERT_EQ(callback->get_ContextMenuAdditions(additions.Get()), S_OK);
  ASSERT_EQ(additions.Get()->vt, VT_ARRAY | VT_BSTR);
  std::vector<std::u16string> texts;
  // The array has one dimension and starts at index 0, so the element count of its only bound is
  // also the end of the loop.
  for (LONG i = 0; i < static_cast<LONG>(additions.Get()->parray->rgsabound[0].cElements); ++i) {
    BSTR item = nullptr;
    SafeArrayGetElement(additions.Get()->parray, &i, &item);
    texts.push_back(zr::BstrText(item));
    // SafeArrayGetElement hands out a copy of the string that the caller has to free; the array
    // keeps its own.
    SysFreeString(item);
  }
  // Revert is disabled here; the last item takes the text its update handler gave it.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"&New Entry", u"&Save Entry\tCtrl+S",
                                                u"Dictionary Entry Editor &Options...", u"Maximize Editor"}));
  owner.commands.clear();
  // The text goes back exactly as it was listed, with the ampersand and the shortcut, because the
  // callback finds the command by comparing whole texts.
  zr::Bstr chosen(u"&Save Entry\tCtrl+S");
  EXPECT_EQ(callback->ContextMenuAdditionChosen(chosen.Get()), S_OK);
  EXPECT_EQ(owner.commands, std::vector<int>{kCmdSaveEntry});

  EXPECT_EQ(callback->put_Maximized(0), S_OK);
  // Starts at 1 so that a getter that answered S_OK without writing anything would be noticed.
  LONG maximized = 1;
  EXPECT_EQ(callback->get_Maximized(&maximized), S_OK);
  EXPECT_EQ(maximized, 0);
  panel.RefreshEditorState();
  EXPECT_FALSE(panel.CanSaveEntry());
  // Any nonzero number means changed, not just 1. The same panel refused to save a moment before,
  // so the notice alone makes the difference.
  EXPECT_EQ(callback->DirtyStatusChanged(5), S_OK);
  EXPECT_TRUE(panel.CanSaveEntry());
}

TEST(EditorCallbackTest, AnswersFailOnceThePanelIsGone) {
  FakePanelOwner owner;
  FakePanelView view;
  FakeMaker maker;
  // Declared outside the inner block and holding its own reference, the callback outlives the
  // panel, as it would with an editor that keeps it. The panel's end must cut the link, or the
  // calls below would use a destroyed object.
  zr::ComPtr<EditorCallback> callback;
  {
    DictEntryEditor panel(owner, view, maker);
    callback = zr::ComPtr<EditorCallback>(panel.Callback());
  }
  zr::Bstr text(u"Save Entry");
  LONG value = 0;
  zr::Variant texts;
  EXPECT_EQ(callback->CommandInvoked(text.Get()), E_FAIL);
  EXPECT_EQ(callback->DirtyStatusChanged(1), E_FAIL);
  EXPECT_EQ(callback->get_Maximized(&value), E_FAIL);
  EXPECT_EQ(callback->put_Maximized(1), E_FAIL);
  EXPECT_EQ(callback->get_ContextMenuAdditions(texts.Get()), E_FAIL);
  EXPECT_EQ(callback->ContextMenuAdditionChosen(text.Get()), E_FAIL);
  // "Save Entry" would normally send a command, so an empty list shows that the call stopped
  // before it reached the owner, which is still alive here.
  EXPECT_TRUE(owner.commands.empty());
}

}  // namespace
