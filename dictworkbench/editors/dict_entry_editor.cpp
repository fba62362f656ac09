// The entry editor panel's choice of editor, save question, commands and layout.
#include "dictworkbench/editors/dict_entry_editor.h"

#include <algorithm>
#include <array>

#include "client/ui_language.h"
#include "dictworkbench/editors/editor_callback.h"
#include "dictworkbench/editors/editor_texts.h"
#include "dictworkbench/errors/error_sink.h"
#include "dictworkbench/base/workbench_menus.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_values.h"

namespace {

// Chooses an editor for the selected entries, loads an entry into it, and carries out saving,
// reverting and adding. SetEntries() picks the editor and goes through SetCurrentEntry(), which
// settles unsaved changes before it replaces the entry. The editors are COM objects;
// RefreshEditorState() keeps a copy of their flags and sizes, which InvalidateEditorState() marks
// stale. Showing and placing an editor is left to the idle step, so code that swaps editors sets
// layoutPending_ and posts an idle kick. CreateLocalEditors() has to run before entries are set,
// because the placeholders and the generic editor come from it.
constexpr const char* kUseEngineEditor = "UseEngineSpecificEditorIfAvailable";
constexpr const char* kAutoSaveOnNavigation = "AutoSaveEntryViewOnNavigation";
constexpr const char* kAutoSaveOnAddEntry = "AutoSaveEntryViewOnAddEntry";
constexpr const char* kAutoMaximizeOnNewEntry = "AutoMaximizeEditorPanelOnNewEntry";

// Answers of the save question.
constexpr int kAnswerSave = 1;
constexpr int kAnswerCancel = 2;

// Scroll requests of a scroll bar.
enum ScrollRequest {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
};

// Success codes other than S_OK, such as S_FALSE, pass; a failing one becomes an exception that
// carries it.
void Check(HRESULT hr) {
  if (FAILED(hr)) throw zr::ComError(hr);
}

// Raises the main window's busy count while it lives.
class BusyScope {
 public:
  explicit BusyScope(EditorPanelOwner& owner) : owner_(owner) { owner_.ChangeBusyCount(1); }
  // Runs during unwinding too, so a call that throws inside the scope cannot leave the main window
  // busy.
  ~BusyScope() { owner_.ChangeBusyCount(-1); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  EditorPanelOwner& owner_;
};

// Two nulls count as the same object, a null on one side only as a difference.
bool DifferentObjects(IUnknown* a, IUnknown* b) {
  if (!a || !b) return a != b;
  return !workbench::SameComObject(a, b);
}

std::string NavigatingReason() { return SaveReasonText(SaveReason::kNavigating, CurrentUILanguage()); }

}  // namespace

const CachedEntryRef& DictEntryEditor::EmptyRecord() {
  static const CachedEntryRef empty = CachedEntryRef::Make(nullptr);
  return empty;
}

DictEntryEditor::DictEntryEditor(EditorPanelOwner& owner, EditorPanelView& view, EditorMaker& maker)
    : owner_(owner), view_(view), maker_(maker), current_(EmptyRecord()), callback_(new EditorCallback(this)) {}

DictEntryEditor::~DictEntryEditor() {
  if (editor_) {
    try {
      editor_.GetEditor()->put_ErrorLogger(nullptr);
    } catch (const zr::ComError&) {
      // An editor without the older interface holds no logger of ours.
    }
    if (IDictionaryBrowsingEntryEditor2* v2 = editor_.Version2()) v2->put_EditorOwner(nullptr);
  }
  // An editor may still hold a reference to the callback, so the callback is cut off from the
  // panel before the panel's own reference is given up.
  callback_->DetachPanel();
  callback_->Release();
}

void DictEntryEditor::CreateLocalEditors() {
  // Read once, so that the four messages share one language.
  const int language = CurrentUILanguage();
  emptyView_ = maker_.MakeProblemView(PlaceholderMessage(PlaceholderView::kEmpty, language));
  noEntryView_ = maker_.MakeProblemView(PlaceholderMessage(PlaceholderView::kNoEntry, language));
  severalView_ = maker_.MakeProblemView(PlaceholderMessage(PlaceholderView::kSeveralEntries, language));
  cannotDisplayView_ = maker_.MakeProblemView(PlaceholderMessage(PlaceholderView::kCannotDisplay, language));
  genericEditor_ = maker_.MakeGenericEditor();
  for (IDispatch* editor :
       {emptyView_.Get(), noEntryView_.Get(), severalView_.Get(), cannotDisplayView_.Get(), genericEditor_.Get()})
    Check(EntryEditorRef(editor).GetEditor()->put_ParentWindow(view_.WindowHandle()));
}

// An editor without the second interface gets no callback and cannot report changes through it;
// lacksOwnerInterface_ records this, and its state is asked for again more often.
void DictEntryEditor::GiveCallbackTo(const EntryEditorRef& editor) {
  if (IDictionaryBrowsingEntryEditor2* v2 = editor.Version2()) v2->put_EditorOwner(callback_);
}

bool DictEntryEditor::IsEngineEditorCurrent() const {
  return engineEditor_ && editor_.SameEditor(EntryEditorRef(engineEditor_.Get()));
}

void DictEntryEditor::SetEntries(const std::vector<CachedEntryRef>& entries, bool newEntry,
                                 const std::u16string& dictionary, const std::string& reason) {
  // A hidden panel ignores selections. OnShowWindow() raises showing_ to get its clearing through
  // while the window does not count as visible yet.
  if (!view_.IsWindowVisible() && !showing_) return;
  IUnknown* target = nullptr;
  bool placeholder = false;
  if (entries.empty()) {
    target = owner_.HasLookupCriteria() ? noEntryView_.Get() : emptyView_.Get();
    placeholder = true;
  } else if (entries.size() == 1) {
    // Selecting the entry already shown again must not reload it, or edits in progress would meet
    // the save question.
    if (entries[0] == current_) return;
    // Without the engine's editor, the generic one takes new entries as well as stored ones; a
    // new entry it cannot fill in (not a user-dictionary entry) is not shown.
    if (engineEditor_ && (newEntry || owner_.ReadPreference(kUseEngineEditor, false))) {
      // A new entry goes to the engine's editor whatever the preference says; a stored one goes
      // there only with the preference on, and otherwise to the generic editor.
      target = engineEditor_.Get();
    } else if (newEntry && !zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entries[0]->entry.Get())) {
      target = cannotDisplayView_.Get();
      placeholder = true;
    } else {
      target = genericEditor_.Get();
    }
  } else {
    target = severalView_.Get();
    placeholder = true;
  }
  EntryEditorRef next(target);
  const bool changes = !editor_ || !editor_.SameEditor(next);
  const std::string why = reason.empty() ? NavigatingReason() : reason;

  GiveCallbackTo(next);
  // The old entry is left while editor_ is still the old editor, so the question and the save
  // concern the right one. A cancel throws here, before the editor is swapped. With the same
  // editor and one entry, the later SetCurrentEntry() call does both the leaving and the loading.
  if (editor_ && (changes || entries.size() != 1)) SetCurrentEntry(EmptyRecord(), why, false, u"");
  if (changes) {
    if (editor_) {
      if (IDictionaryBrowsingEntryEditor2* v2 = editor_.Version2()) v2->put_EditorOwner(nullptr);
      try {
        editor_.GetEditor()->put_Visible(0);
      } catch (const zr::ComError&) {
        // An editor that cannot be hidden is left as it is.
      }
    }
    InvalidateEditorState(true);
    visible_ = false;
  }
  editor_ = next;
  lacksOwnerInterface_ = !next.Version2();
  if (entries.size() == 1) SetCurrentEntry(entries[0], why, newEntry, dictionary);
  if (workbench::ErrorPane* pane = owner_.GetErrorPane()) {
    pane->HideError();
    owner_.AdjustErrorPaneHeight();
  }
  if (placeholder) owner_.SetEditorMaximized(false);
  // The new editor is still hidden at this point; DoIdleWork() shows it and Layout() gives it its
  // place.
  layoutPending_ = true;
  view_.PostKickIdle();
}

void DictEntryEditor::ClearEntries(const std::string& reason) { SetEntries({}, false, u"", reason); }

void DictEntryEditor::SetCurrentEntry(const CachedEntryRef& entry, const std::string& reason, bool newEntry,
                                      const std::u16string& dictionary) {
  // The same entry normally needs no work. The exception is leaving a new entry: the engine's
  // editor keeps EmptyRecord() as current_ while newEntry_ is true, so clearing to EmptyRecord()
  // compares equal and still has to go on to the save question.
  if (entry == current_ && !(newEntry_ && !newEntry)) return;
  // The flag as the editor has it now: a flag cached from an editor shown before is stale.
  RefreshEditorState();
  if (dirty_) {
    bool saved = false;
    bool addingNewEntry = false;
    if (owner_.ReadPreference(kAutoSaveOnNavigation, false)) {
      // When a new entry follows, the saved one is not selected afterwards, as that would pull the
      // panel away from the new entry.
      SaveEntry(!newEntry);
      saved = true;
    } else {
      addingNewEntry = owner_.TakeAddingNewEntryMark();
      // With the discard mark there is no question: 7 matches neither kAnswerSave nor
      // kAnswerCancel, so the last branch runs and the changes are dropped.
      const int answer =
          owner_.TakeDiscardOnceMark()
              ? 7
              : owner_.AskToSaveChanges(
                    addingNewEntry ? SaveReasonText(SaveReason::kAddingNewEntry, CurrentUILanguage()) : reason);
      if (answer == kAnswerSave) {
        SaveEntry(!newEntry);
        saved = true;
      } else if (answer == kAnswerCancel) {
        if (addingNewEntry) owner_.WithdrawPendingNewEntryRequest();
        // Thrown before current_ or the editor is touched, so the user is back at the changed
        // entry.
        throw SetCurrentEntryCancelledByUser();
      } else {
        current_.RefreshLearningCounts(u"");
      }
    }
    if (saved) {
      // A save the engine refused keeps the entry: its error is in the pane, or the editor still
      // holds the changes (a failure that reached no pane).
      workbench::ErrorPane* pane = owner_.GetErrorPane();
      if ((pane && pane->IsShowingError()) || IsDirty()) {
        if (addingNewEntry) owner_.WithdrawPendingNewEntryRequest();
        throw SetCurrentEntryCancelledByUser();
      }
    }
  }
  if (!(entry == current_)) current_ = entry;
  // Cleared before the load, because RefreshEditorState() reads nothing from the editor while it
  // is set.
  loadFailed_ = false;
  InvalidateEditorState(true);
  try {
    IDictionaryBrowsingEntryEditor* editor = editor_.GetEditor();
    zr::ComPtr<IDispatch> browsing;
    if (newEntry) {
      entryDictionary_ = dictionary;
      // A new entry gets a browsing object for its one target dictionary, where a stored entry
      // uses the main window's.
      browsing = owner_.CreateBrowsingForDictionaries({dictionary});
    } else {
      if (!current_->entry) {
        entryDictionary_.clear();
      } else {
        zr::ComPtr<IDictionaryLookupResultEntry> result;
        zr::Bstr name;
        if (SUCCEEDED(current_->entry->QueryInterface(IDictionaryLookupResultEntry::iid,
                                                      result.ReleaseAndGetVoidAddress())) &&
            result && SUCCEEDED(result->get_dictionaryName(name.ReleaseAndGetAddressOf())))
          entryDictionary_ = name.Text();
      }
      browsing = owner_.GetBrowsingObject();
    }
    // The browsing object and the new-entry flag go in ahead of the entry, so the editor has both
    // when the entry arrives. AddNewEntry() keeps the same order.
    Check(editor->put_DictionaryBrowsing(browsing.Get()));
    newEntry_ = newEntry;
    Check(editor->put_NewEntry(newEntry ? 1 : 0));
    Check(editor->put_Entry(current_->entry.Get()));
    if (newEntry) {
      layoutPending_ = true;
      view_.PostKickIdle();
      owner_.StartNewEntry();
    }
  } catch (...) {
    // From here on state refreshes and layout leave this editor alone until another load. The
    // error goes on to the caller only if there was an entry to show; a failure while clearing is
    // dropped.
    loadFailed_ = true;
    if (current_->entry) throw;
  }
}

zr::ComPtr<IDispatch> DictEntryEditor::MakeErrorSink() {
  return zr::ComPtr<IDispatch>::Adopt(
      new workbench::UDTranslationErrorHelperClass(false, u"", &owner_.GetErrorLoggingWindow()));
}

void DictEntryEditor::SaveEntry(bool selectAfterwards) {
  if (IsEmpty()) return;
  // Kept in a local because newEntry_ is cached state: a refresh after Save() replaces it with the
  // editor's answer, which may by then be 0.
  const bool wasNew = newEntry_;
  zr::ComPtr<IDispatch> saved;
  zr::ComPtr<IDispatch> prior;
  bool ran = false;
  bool changed = false;
  {
    // The inner block ends the busy count before the main window is asked to refresh or select
    // anything.
    BusyScope busy(owner_);
    workbench::ErrorPane* pane = owner_.GetErrorPane();
    // Old errors go first, so that IsShowingError() below speaks of this save.
    if (pane) pane->HideError();
    IDictionaryBrowsingEntryEditor* editor = editor_.GetEditor();
    Check(editor->get_Entry(prior.ReleaseAndGetAddressOf()));
    // An editor that does not accept the logger is not asked to save; ran stays false and the
    // method ends without touching the entry.
    if (SUCCEEDED(editor->put_ErrorLogger(MakeErrorSink().Get()))) {
      ran = true;
      const HRESULT result = editor->Save();
      // Validation errors reached the pane through the logger; a failure that reached nothing
      // (the engine gone, a full disk) is reported here, and the entry stays as it is.
      if (FAILED(result) && !(pane && pane->IsShowingError())) owner_.ReportFailure(result);
      Check(editor->get_Entry(saved.ReleaseAndGetAddressOf()));
      // An editor may store a new entry in the object it holds (the generic editor does): a new
      // entry no longer new has been stored, as one the editor replaced by another object.
      LONG stillNew = 1;
      const bool stored = wasNew && SUCCEEDED(editor->get_NewEntry(&stillNew)) && !stillNew;
      InvalidateEditorState(true);
      owner_.GetErrorLoggingWindow().RemoveErrorsForEntry(prior.Get());
      // Three outcomes follow. A new entry stored in place, or an entry replaced by another
      // object, counts as changed; a stored entry saved into the same object is only refreshed; a
      // new entry that was not stored stays in the editor as it is.
      changed = stored || DifferentObjects(saved.Get(), prior.Get());
    }
    owner_.AdjustErrorPaneHeight();
  }
  if (!ran) return;
  if (changed) {
    // The panel lets go of its entry before the main window shows the saved one, so a SetEntries()
    // for that entry does not stop at the comparison with current_ and loads the stored object.
    current_ = EmptyRecord();
    newEntry_ = false;
    Check(editor_.GetEditor()->put_Entry(nullptr));
    if (wasNew) {
      owner_.RefreshDictionariesPane();
      if (selectAfterwards) owner_.ShowNewSavedEntry(entryDictionary_, saved.Get());
    } else if (selectAfterwards) {
      owner_.ShowSavedEntry(entryDictionary_, saved.Get());
    }
  } else if (!wasNew) {
    owner_.RefreshEntry(current_);
  }
}

void DictEntryEditor::AddNewEntry(const std::u16string& dictionary) {
  // Comes first, because the choice between the engine's and the generic editor below rests on
  // engineEditor_.
  UpdateEngineEditor(owner_.GetBrowsingObject().Get());
  if (owner_.ReadPreference(kAutoSaveOnAddEntry, false)) SaveEntry(false);
  // If the automatic save is off, this is where the user is asked. A cancel throws, and neither
  // the selection nor the shown editor has changed.
  SetCurrentEntry(EmptyRecord(), SaveReasonText(SaveReason::kAddingNewEntry, CurrentUILanguage()), false, u"");
  owner_.DeselectAllEntries();
  // The engine's editor stays visible if it is the current one, since it is about to be used
  // again.
  if (!IsEngineEditorCurrent()) {
    if (editor_) {
      try {
        editor_.GetEditor()->put_Visible(0);
      } catch (const zr::ComError&) {
        // Left shown; the next editor covers it.
      }
    }
    visible_ = false;
  }
  if (!engineEditor_) {
    const CachedEntryRef record = MakeNewEntryRecord(dictionary);
    if (!record) {
      // Nothing the generic editor could fill in: the panel says so instead.
      GiveCallbackTo(EntryEditorRef(cannotDisplayView_.Get()));
      editor_ = EntryEditorRef(cannotDisplayView_.Get());
      lacksOwnerInterface_ = !editor_.Version2();
      InvalidateEditorState(true);
      owner_.SetEditorMaximized(false);
      layoutPending_ = true;
      view_.PostKickIdle();
      return;
    }
    // Set ahead of SetCurrentEntry(), which loads into whatever editor_ refers to.
    editor_ = EntryEditorRef(genericEditor_.Get());
    GiveCallbackTo(editor_);
    lacksOwnerInterface_ = !editor_.Version2();
    SetCurrentEntry(record, SaveReasonText(SaveReason::kAddingNewEntry, CurrentUILanguage()), true, dictionary);
    if (workbench::ErrorPane* pane = owner_.GetErrorPane()) {
      pane->HideError();
      owner_.AdjustErrorPaneHeight();
    }
    layoutPending_ = true;
    view_.PostKickIdle();
    return;
  }
  editor_ = EntryEditorRef(engineEditor_.Get());
  GiveCallbackTo(editor_);
  lacksOwnerInterface_ = !editor_.Version2();
  // From now on stored entries open in the engine's editor as well, since SetEntries() reads this
  // preference.
  owner_.WritePreference(kUseEngineEditor, true);
  entryDictionary_ = dictionary;
  // The loading is written out here because SetCurrentEntry() would return at once: current_ is
  // already EmptyRecord(), and the call would be for a new entry. The editor receives a null entry
  // along with the new-entry flag.
  IDictionaryBrowsingEntryEditor* editor = editor_.GetEditor();
  Check(editor->put_DictionaryBrowsing(owner_.CreateBrowsingForDictionaries({dictionary}).Get()));
  newEntry_ = true;
  Check(editor->put_NewEntry(1));
  InvalidateEditorState(true);
  Check(editor->put_Entry(current_->entry.Get()));
  if (workbench::ErrorPane* pane = owner_.GetErrorPane()) {
    pane->HideError();
    owner_.AdjustErrorPaneHeight();
  }
  owner_.StartNewEntry();
  layoutPending_ = true;
  view_.PostKickIdle();
}

CachedEntryRef DictEntryEditor::MakeNewEntryRecord(const std::u16string& dictionary) {
  auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(owner_.CreateBrowsingForDictionaries({dictionary}).Get());
  // Both null returns mean that the dictionary offers no editable entries; AddNewEntry() then
  // shows the placeholder.
  if (!editing) return CachedEntryRef();
  zr::ComPtr<IDispatch> made;
  Check(editing->NewEntry(made.GetAddressOf()));
  auto fields = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(made.Get());
  if (!fields) return CachedEntryRef();
  // A noun until the user says otherwise, as an added word starts.
  const zr::Bstr noun(u"Noun");
  Check(fields->put_SourcePartOfSpeech(noun.Get()));
  Check(fields->put_TranslationPartOfSpeech(noun.Get()));
  CachedEntryRef record = CachedEntryRef::Make(made);
  // The cached record repeats what was just written to the entry's fields, so the two agree.
  record->sourcePartOfSpeech = record->translationPartOfSpeech = u"Noun";
  return record;
}

void DictEntryEditor::ReleaseEngineEditor() {
  engineEditor_ = nullptr;
  // Cleared together with the editor: a ProgID left behind would match in the next
  // UpdateEngineEditor(), which would return without trying to make the editor again.
  engineProgId_.clear();
}

void DictEntryEditor::UpdateEngineEditor(IDispatch* browsing) {
  InvalidateEditorState(true);
  zr::ComPtr<IDictionaryBrowsing_EntryDetailsView> details;
  if (!browsing ||
      FAILED(browsing->QueryInterface(IDictionaryBrowsing_EntryDetailsView::iid, details.ReleaseAndGetVoidAddress())) ||
      !details) {
    ReleaseEngineEditor();
    return;
  }
  zr::Bstr progId;
  Check(details->get_EditorProgID(progId.ReleaseAndGetAddressOf()));
  // The same ProgID keeps the existing editor object, and with it whatever it is showing.
  if (progId.Text() == engineProgId_) return;
  engineEditor_ = nullptr;
  engineProgId_ = progId.Text();
  if (engineProgId_.empty()) return;
  try {
    engineEditor_ = maker_.MakeEngineEditor(engineProgId_);
    if (!engineEditor_) throw zr::ComError(E_FAIL);
    loadFailed_ = false;
    Check(EntryEditorRef(engineEditor_.Get()).GetEditor()->put_ParentWindow(view_.WindowHandle()));
  } catch (...) {
    ReleaseEngineEditor();
    // The failure is not passed on. With no engine editor and the preference off, entries go to
    // the generic editor.
    owner_.WritePreference(kUseEngineEditor, false);
  }
}

void DictEntryEditor::RefreshEditorState() {
  // Read on every call, ahead of the early return, because it does not come from the editor and
  // CanNewEntry() needs it even after a failed load.
  anyUserDictionary_ = !owner_.GetUserDictionaryNames(false).empty();
  if (loadFailed_ || stateValid_) return;
  dirty_ = hasOptions_ = sizeFlag_ = visible_ = newEntry_ = false;
  minWidth_ = minHeight_ = editorWidth_ = editorHeight_ = 0;
  rectLeft_ = rectTop_ = rectRight_ = rectBottom_ = 0;
  // Set before the editor is questioned, so a call that comes back here in the meantime returns
  // instead of starting over. Without an editor the zeros above are the valid state.
  stateValid_ = true;
  if (!editor_) return;
  try {
    IDictionaryBrowsingEntryEditor* editor = editor_.GetEditor();
    LONG value = 0;
    Check(editor->get_Dirty(&value));
    dirty_ = value != 0;
    Check(editor->get_HasOptions(&value));
    hasOptions_ = value != 0;
    LONG flag = 0;
    Check(editor->GetSizeInfo(&editorWidth_, &editorHeight_, &minWidth_, &minHeight_, &flag));
    sizeFlag_ = flag != 0;
    LONG width = 0, height = 0;
    Check(editor->get_Left(&rectLeft_));
    Check(editor->get_Top(&rectTop_));
    Check(editor->get_Width(&width));
    Check(editor->get_Height(&height));
    // The editor reports a size, the panel keeps edges: left -20 and width 300 give right 280.
    rectRight_ = rectLeft_ + width;
    rectBottom_ = rectTop_ + height;
    Check(editor->get_Visible(&value));
    visible_ = value != 0;
    Check(editor->get_NewEntry(&value));
    newEntry_ = value != 0;
  } catch (...) {
    loadFailed_ = true;
  }
}

void DictEntryEditor::InvalidateEditorState(bool force) {
  // Without force the copy is dropped just for editors that lack the callback; the others can
  // report their dirty flag through NoteDirtyStatus(). Changes made by the panel itself need
  // force.
  if (force || lacksOwnerInterface_) stateValid_ = false;
}

// Both tests are needed: a new entry in the engine's editor has EmptyRecord() as current_, yet it
// is not empty. The cached newEntry_ is used without a refresh.
bool DictEntryEditor::IsEmpty() const { return current_ == EmptyRecord() && !newEntry_; }

bool DictEntryEditor::IsDirty() {
  RefreshEditorState();
  return dirty_;
}

bool DictEntryEditor::IsNewEntry() {
  RefreshEditorState();
  return newEntry_;
}

zr::ComPtr<IDispatch> DictEntryEditor::GetEditedEntry() {
  zr::ComPtr<IDispatch> entry;
  Check(editor_.GetEditor()->get_Entry(entry.ReleaseAndGetAddressOf()));
  return entry;
}

void DictEntryEditor::NotifyLearningCountsChanged() {
  BusyScope busy(owner_);
  Check(editor_.GetEditor()->LearningCountsChanged());
}

void DictEntryEditor::NotifyLearningCountChanged() {
  IDictionaryBrowsingEntryEditor* editor = editor_.GetEditor();
  for (const auto& [name, count] : current_->learningCounts) {
    zr::Bstr text(name);
    Check(editor->LearningCountChanged(text.Get(), count));
  }
}

void DictEntryEditor::OnNewEntry() {
  std::vector<std::u16string> names = owner_.GetUserDictionaryNames(false);
  if (names.empty()) return;
  if (names.size() > 1) {
    // The choice comes back through OnNewEntryIn() as a position in this list.
    view_.PopUpNewEntryMenu(owner_.GetUserDictionaryNames(true));
    return;
  }
  // A new entry that is already open and untouched is left alone, so repeating the command does
  // nothing.
  if (!IsNewEntry() || IsDirty()) {
    AddNewEntry(names[0]);
    InvalidateEditorState(true);
  }
}

bool DictEntryEditor::CanNewEntry() {
  RefreshEditorState();
  return anyUserDictionary_;
}

void DictEntryEditor::OnSaveEntry() {
  SaveEntry(true);
  InvalidateEditorState(false);
}

bool DictEntryEditor::CanSaveEntry() {
  RefreshEditorState();
  return dirty_;
}

void DictEntryEditor::OnRevertEntry() {
  IDictionaryBrowsingEntryEditor* editor = editor_.GetEditor();
  Check(editor->put_ErrorLogger(MakeErrorSink().Get()));
  if (newEntry_) {
    // The new-entry and dirty flags are dropped ahead of ClearEntries(), so that the discarded
    // entry is not taken for one with changes to save.
    newEntry_ = false;
    Check(editor->put_NewEntry(0));
    if (owner_.ReadPreference(kAutoMaximizeOnNewEntry, true)) owner_.SetEditorMaximized(false);
    dirty_ = false;
    Check(editor->put_Entry(nullptr));
    ClearEntries({});
  } else {
    // Handing over the same entry again is the revert itself: the editor is to load it anew over
    // the user's changes.
    Check(editor->put_Entry(current_->entry.Get()));
  }
  InvalidateEditorState(false);
}

bool DictEntryEditor::CanRevertEntry() {
  RefreshEditorState();
  return dirty_ || newEntry_;
}

void DictEntryEditor::OnEditorOptions(LONG ownerWindow) { Check(editor_.GetEditor()->ShowOptions(ownerWindow)); }

bool DictEntryEditor::CanEditorOptions() {
  RefreshEditorState();
  return hasOptions_;
}

void DictEntryEditor::OnEditorHelp() {
  // Help belongs to the engine's editor even while another one is shown, in line with
  // CanEditorHelp().
  if (engineEditor_) Check(EntryEditorRef(engineEditor_.Get()).GetEditor()->ShowHelp());
}

void DictEntryEditor::OnNewEntryIn(int command) {
  const int index = DynamicIndex(kNewEntryRange, command);
  std::vector<std::u16string> names = owner_.GetUserDictionaryNames(false);
  // The position was picked from the display names but is used in the other list, so both must
  // have the same order. Command 5302 gives index 2 and needs at least three dictionaries; a
  // position past the end is ignored.
  if (index >= 0 && static_cast<size_t>(index) < names.size()) AddNewEntry(names[index]);
}

void DictEntryEditor::OnShowWindow(bool show) {
  // While hiding this is false, so the clearing depends on the window still being visible at this
  // moment.
  showing_ = show;
  try {
    ClearEntries(SaveReasonText(SaveReason::kClosing, CurrentUILanguage()));
  } catch (...) {
    showing_ = false;
    // The user may have cancelled the save question; the caller has to learn of it, and showing_
    // must not stay raised.
    throw;
  }
  showing_ = false;
}

void DictEntryEditor::OnSize(bool mouseButtonDown) {
  layoutPending_ = true;
  // During a drag the idle step is run directly, so that the editor follows the frame.
  if (mouseButtonDown)
    DoIdleWork();
  else
    view_.PostKickIdle();
}

int DictEntryEditor::DoIdleWork() {
  RefreshEditorState();
  if (editor_ && !loadFailed_ && !visible_) {
    editor_.GetEditor()->put_Visible(1);
    visible_ = true;
    // With sizeFlag_ the fitting is reversed: the panel takes the editor's size, and Layout() does
    // not resize the editor.
    if (!IsEmpty() && sizeFlag_) view_.SetPanelClientSize(editorWidth_, editorHeight_);
  }
  Layout();
  return 0;
}

void DictEntryEditor::Layout() {
  RefreshEditorState();
  int clientWidth = 0, clientHeight = 0;
  view_.GetPanelClientSize(clientWidth, clientHeight);
  if (!loadFailed_ && !sizeFlag_ && layoutPending_ && editor_) {
    // Cleared before Move(), so a layout request raised during the move survives for the next
    // pass.
    layoutPending_ = false;
    // The editor fills the panel but never goes below its minimum. A client area of 200 by 500
    // with a minimum of 300 by 400 gives an editor of 300 by 500, which then has to scroll
    // sideways.
    const LONG width = std::max<LONG>(clientWidth, minWidth_);
    const LONG height = std::max<LONG>(clientHeight, minHeight_);
    rectLeft_ = rectTop_ = 0;
    rectRight_ = width;
    rectBottom_ = height;
    Check(editor_.GetEditor()->Move(0, 0, width, height));
  }
  const int ranges[2] = {static_cast<int>(rectRight_ - rectLeft_), static_cast<int>(rectBottom_ - rectTop_)};
  // The extra 1 accounts for a range that includes both its ends. With range 300 and client width
  // 200 the page is 201, and the last position is 300 - 201 + 1 = 100, the limit OnScroll() uses
  // too.
  const int pages[2] = {clientWidth + 1, clientHeight + 1};
  for (int vertical = 0; vertical < 2; ++vertical) {
    const int position = std::clamp(view_.GetScrollPosition(vertical), 0, std::max(ranges[vertical], 0));
    // The idle step lays out on every pass: a bar already set so is left alone.
    const std::array<int, 3> bar{ranges[vertical], pages[vertical], position};
    if (bar == scrollBars_[vertical]) continue;
    scrollBars_[vertical] = bar;
    view_.SetScrollBar(vertical, bar[0], bar[1], bar[2]);
  }
}

void DictEntryEditor::OnScroll(bool vertical, int request, int trackPosition) {
  if (!editor_) return;
  IDictionaryBrowsingEntryEditor* editor = editor_.GetEditor();
  LONG width = 0, height = 0, left = 0, top = 0;
  if (FAILED(editor->get_Width(&width)) || FAILED(editor->get_Height(&height))) return;
  Check(editor->get_Height(&height));
  Check(editor->get_Width(&width));
  Check(editor->get_Top(&top));
  Check(editor->get_Left(&left));
  int clientWidth = 0, clientHeight = 0;
  view_.GetPanelClientSize(clientWidth, clientHeight);
  const int extent = vertical ? clientHeight : clientWidth;
  const int maximum = static_cast<int>(vertical ? rectBottom_ - rectTop_ : rectRight_ - rectLeft_);
  const int present = view_.GetScrollPosition(vertical);
  int position = present;
  switch (request) {
    case kLineUp: position = present - 4; break;
    case kLineDown: position = present + 4; break;
    case kPageUp: position = present - extent; break;
    case kPageDown: position = present + extent; break;
    case kThumbPosition:
    case kThumbTrack: position = trackPosition; break;
    case kTop: position = 0; break;
    case kBottom: position = maximum - extent; break;
    default: return;
  }
  // The editor's far edge stops at the panel's: with an extent of 200 and a maximum of 300, a line
  // down from 98 gives 102 and is cut to 100. An editor smaller than the panel leaves 0 as the one
  // position.
  position = std::clamp(position, 0, std::max(maximum - extent, 0));
  // Left and top are converted to panel coordinates first; then the scrolled axis alone is
  // replaced, and the other keeps its place.
  view_.ScreenToPanel(left, top);
  if (vertical)
    top = -position;
  else
    left = -position;
  Check(editor->Move(left, top, width, height));
  // The cached edges follow the move by hand, since no refresh is forced here and Layout() works
  // out its scroll ranges from them.
  rectLeft_ = left;
  rectTop_ = top;
  rectRight_ = left + width;
  rectBottom_ = top + height;
  view_.SetScrollPosition(vertical, position);
}
