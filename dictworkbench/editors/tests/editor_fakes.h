// Fakes of the entry editor panel's neighbours: editors, result entries with learning counts, the main window, the
// panel's window and the maker of editors.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dictworkbench/editors/dict_entry_editor.h"
#include "dictworkbench/base/workbench_menus.h"
#include "dictworkbench/errors/tests/error_fakes.h"
#include "dictworkbench/base/tests/fake_results.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_values.h"

namespace editors_testing {

// A look-up result of one user dictionary with learning counts the "engine" holds.
class FakeResultEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>,
                                             zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  // This name matches the single default in FakePanelOwner::userDictionaries, so the entry appears
  // to belong to a dictionary the owner lists.
  HRESULT get_dictionaryName(BSTR* name) override { return zr::PutBstr(name, u"mine"); }
  // The lookup uses operator[], so a name that was never put reads as 0 and becomes a key of
  // stored from then on. Check a value in stored, not its size, to learn whether a count was
  // written.
  HRESULT get_LearningCount(BSTR name, float* count) override {
    *count = stored[zr::BstrText(name)];
    return S_OK;
  }
  HRESULT put_LearningCount(BSTR name, float count) override {
    stored[zr::BstrText(name)] = count;
    return S_OK;
  }
  std::map<std::u16string, float> stored;
};

// What a fake editor does when asked to save.
// kStoreInPlace: a new entry stored in the object the editor holds (as the generic editor does).
enum class SaveOutcome { kStoreAsNewObject, kStoreInPlace, kKeepObject, kRejectWithError, kFailSilently };

// One set of method bodies serves whichever interfaces Itfs names. Because each method is marked
// override, Itfs must together declare all of them, or the instantiation does not compile. The
// state is public: a test sets outcome, dirty or newEntry beforehand and reads saves, entriesPut
// or parent afterwards.
template <class... Itfs>
class FakeEditorOf : public zr::ComObject<zr::DualImpl<Itfs>...> {
 public:
  HRESULT get_DictionaryBrowsing(IDispatch** out) override { return browsing.CopyTo(out); }
  HRESULT put_DictionaryBrowsing(IDispatch* in) override {
    browsing = zr::ComPtr<IDispatch>(in);
    return S_OK;
  }
  HRESULT get_Entry(IDispatch** out) override { return entry.CopyTo(out); }
  // A newly put entry has no edits, so dirty is cleared, but newEntry keeps its value and changes
  // only through put_NewEntry or Save. Putting null or the same object again still raises
  // entriesPut.
  HRESULT put_Entry(IDispatch* in) override {
    entry = zr::ComPtr<IDispatch>(in);
    dirty = false;
    ++entriesPut;
    return S_OK;
  }
  // Save reports through this logger when outcome is kRejectWithError, so it has to be put before
  // such a save.
  HRESULT put_ErrorLogger(IDispatch* in) override {
    logger = zr::ComPtr<IDispatch>(in);
    return S_OK;
  }
  HRESULT put_ParentWindow(LONG window) override {
    parent = window;
    return S_OK;
  }
  HRESULT get_Left(LONG* v) override { return zr::PutFlag(v, false); }
  HRESULT get_Top(LONG* v) override { return zr::PutFlag(v, false); }
  HRESULT get_Width(LONG* v) override {
    *v = width;
    return S_OK;
  }
  HRESULT get_Height(LONG* v) override {
    *v = height;
    return S_OK;
  }
  // Only the size is kept. The left and top arguments are dropped, which is why get_Left and
  // get_Top answer the same whatever was passed here.
  HRESULT Move(LONG, LONG, LONG w, LONG h) override {
    width = w;
    height = h;
    return S_OK;
  }
  HRESULT GetSizeInfo(LONG* pw, LONG* ph, LONG* mw, LONG* mh, LONG* flag) override {
    *pw = *ph = *mw = *mh = *flag = 0;
    return S_OK;
  }
  HRESULT get_Visible(LONG* v) override { return zr::PutFlag(v, visible); }
  // Any nonzero value counts as visible, so 1 and VARIANT_TRUE (-1) both work.
  HRESULT put_Visible(LONG v) override {
    visible = v != 0;
    return S_OK;
  }
  HRESULT get_Dirty(LONG* v) override { return zr::PutFlag(v, dirty); }
  HRESULT get_NewEntry(LONG* v) override { return zr::PutFlag(v, newEntry); }
  HRESULT put_NewEntry(LONG v) override {
    newEntry = v != 0;
    return S_OK;
  }
  HRESULT get_HasOptions(LONG* v) override { return zr::PutFlag(v, false); }
  // The call is counted before the outcome is looked at, so saves includes failed attempts. Both
  // failing outcomes leave entry, dirty and newEntry untouched, so the edit is still pending
  // afterwards.
  HRESULT Save() override {
    ++saves;
    switch (outcome) {
      case SaveOutcome::kStoreAsNewObject:
        // The held entry is replaced, so a caller comparing get_Entry before and after the save
        // sees a different object, one with no learning counts yet. The cast picks which of the
        // entry's two dual interfaces supplies the IDispatch pointer.
        entry =
            zr::ComPtr<IDispatch>::Adopt(static_cast<zr::DualImpl<IDictionaryLookupResultEntry>*>(new FakeResultEntry));
        dirty = false;
        newEntry = false;
        return S_OK;
      // The entry pointer stays the same here; the fall of newEntry from true to false is the only
      // sign that a new entry was stored. kKeepObject differs just in leaving newEntry alone.
      case SaveOutcome::kStoreInPlace:
        dirty = false;
        newEntry = false;
        return S_OK;
      case SaveOutcome::kKeepObject: dirty = false; return S_OK;
      // Needs a logger that answers for ITranslationError. The error is logged before the failure
      // is returned, so by the time the caller sees E_FAIL the message is already there.
      case SaveOutcome::kRejectWithError: {
        zr::ComPtr<ITranslationError> sink;
        logger->QueryInterface(ITranslationError::iid, sink.ReleaseAndGetVoidAddress());
        VARIANT empty;
        // A VARIANT on the stack holds garbage until VariantInit marks it VT_EMPTY; this one empty
        // value then stands for all four arguments.
        VariantInit(&empty);
        sink->LogError(3, 153, empty, empty, empty, empty, nullptr);
        return E_FAIL;
      }
      // Nothing is logged on this path, so the returned code is all the caller has to report.
      case SaveOutcome::kFailSilently: return STG_E_MEDIUMFULL;
    }
    // Reached only if outcome holds a value outside the enumerators, since each case above
    // returns.
    return E_FAIL;
  }
  HRESULT get_EditorOwner(IDispatch** out) override { return owner.CopyTo(out); }
  HRESULT put_EditorOwner(IDispatch* in) override {
    owner = zr::ComPtr<IDispatch>(in);
    return S_OK;
  }

  zr::ComPtr<IDispatch> browsing, entry, logger, owner;
  LONG parent = 0, width = 0, height = 0;
  bool visible = false, dirty = false, newEntry = false;
  int saves = 0, entriesPut = 0;
  SaveOutcome outcome = SaveOutcome::kKeepObject;
};
using FakeEditor = FakeEditorOf<IDictionaryBrowsingEntryEditor2, IDictionaryBrowsingEntryEditor>;

// Hands the panel fake editors and keeps a typed reference to each, so a test can inspect the very
// object the panel is using.
class FakeMaker : public EditorMaker {
 public:
  // Views are filed under their message; asking for the same message again replaces the earlier
  // view in problems.
  zr::ComPtr<IDispatch> MakeProblemView(const std::string& message) override {
    auto view = zr::ComPtr<FakeEditor>::Adopt(new FakeEditor);
    problems[message] = view;
    return AsDispatch(view);
  }
  zr::ComPtr<IDispatch> MakeGenericEditor() override {
    generic = zr::ComPtr<FakeEditor>::Adopt(new FakeEditor);
    return AsDispatch(generic);
  }
  // Any ProgID but "Known.Editor" throws the code COM gives for an unregistered class, and engine
  // then keeps its earlier value. On success the caller gets a bare IUnknown and has to query it
  // for the editor interfaces.
  zr::ComPtr<IUnknown> MakeEngineEditor(const std::u16string& progId) override {
    if (progId != u"Known.Editor") throw zr::ComError(REGDB_E_CLASSNOTREG);
    engine = zr::ComPtr<FakeEditor>::Adopt(new FakeEditor);
    return zr::ComPtr<IUnknown>(engine->Identity());
  }
  static zr::ComPtr<IDispatch> AsDispatch(const zr::ComPtr<FakeEditor>& editor) {
    return zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<IDictionaryBrowsingEntryEditor2>*>(editor.Get()));
  }

  std::map<std::string, zr::ComPtr<FakeEditor>> problems;
  zr::ComPtr<FakeEditor> generic, engine;
};

// A browsing object that names an editor ProgID (empty: none) and makes new user-dictionary
// entries.
class FakeBrowsing : public zr::ComObject<zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>,
                                          zr::DualImpl<IDictionaryBrowsing_UDEditing>> {
 public:
  explicit FakeBrowsing(std::u16string progId) : progId_(std::move(progId)) {}
  HRESULT get_EditorProgID(BSTR* out) override { return zr::PutBstr(out, progId_); }
  // made keeps its own reference for the test, so the caller's pointer needs the extra AddRef that
  // COM expects of an out parameter. Each call replaces made, which therefore points at the latest
  // entry.
  HRESULT NewEntry(IDispatch** out) override {
    made = zr::MakeObject<lookup_testing::FakeUDEntry>();
    *out = static_cast<IDispatch*>(made.Get());
    (*out)->AddRef();
    return S_OK;
  }
  zr::ComPtr<lookup_testing::FakeUDEntry> made;

 private:
  std::u16string progId_;
};

// Stands in for the main window: questions are answered from public fields a test may set, and
// requests are counted or recorded for it to check.
class FakePanelOwner : public EditorPanelOwner, public workbench::ErrorWindowOwner {
 public:
  bool HasLookupCriteria() override { return lookupCriteria; }
  zr::ComPtr<IDispatch> GetBrowsingObject() override { return browsing; }
  // Records the names asked for but returns the same object as GetBrowsingObject, so tell the two
  // calls apart by browsingsMade.
  zr::ComPtr<IDispatch> CreateBrowsingForDictionaries(const std::vector<std::u16string>& names) override {
    browsingsMade.push_back(names);
    return browsing;
  }
  bool IsEditorMaximized() override { return maximized; }
  void SetEditorMaximized(bool m) override { maximized = m; }
  // Reading the mark clears it, so a mark set by a test answers true once and false after that.
  bool TakeAddingNewEntryMark() override { return std::exchange(addingNewEntryMark, false); }
  bool TakeDiscardOnceMark() override { return std::exchange(discardOnceMark, false); }
  void WithdrawPendingNewEntryRequest() override { ++withdrawn; }
  void StartNewEntry() override { ++newEntriesStarted; }
  void DeselectAllEntries() override {}
  void ShowSavedEntry(const std::u16string&, IDispatch*) override { ++savedShown; }
  void ShowNewSavedEntry(const std::u16string&, IDispatch* entry) override {
    ++newSavedShown;
    newSaved = zr::ComPtr<IDispatch>(entry);
  }
  void RefreshEntry(const CachedEntryRef&) override { ++refreshed; }
  void RefreshDictionariesPane() override {}
  // Display names are all "shown", one per dictionary, so {"mine"} gives {"shown"}. A test can
  // thus tell whether the panel used the display names or the real ones.
  std::vector<std::u16string> GetUserDictionaryNames(bool display) override {
    return display ? std::vector<std::u16string>(userDictionaries.size(), u"shown") : userDictionaries;
  }
  workbench::ErrorPane* GetErrorPane() override { return &pane; }
  void AdjustErrorPaneHeight() override {}
  workbench::ErrorLoggingWindow& GetErrorLoggingWindow() override { return errorWindow; }
  void ChangeBusyCount(int delta) override { busy += delta; }
  // Uses find and not operator[], so reading a preference does not create it and the fallback
  // holds until something is written.
  bool ReadPreference(const char* name, bool fallback) override {
    auto found = preferences.find(name);
    return found == preferences.end() ? fallback : found->second;
  }
  void WritePreference(const char* name, bool value) override { preferences[name] = value; }
  int AskToSaveChanges(const std::string& reason) override {
    questions.push_back(reason);
    return answer;
  }
  // Only the maximize command gets a text; for the others text is left as it came in. The result
  // is false for kCmdRevertEntry alone.
  bool UpdateCommand(int command, std::optional<std::string>& text) override {
    if (command == kCmdMaximizeEditor) text = "Maximize Editor";
    return command != kCmdRevertEntry;
  }
  void SendCommand(int command) override { commands.push_back(command); }
  void ReportFailure(HRESULT failure) override { reported.push_back(failure); }
  void ShowEntryForEditing(IDispatch*, const std::u16string&) override {}
  void GetEntryInflectionTexts(IDispatch*, std::u16string&, std::u16string&, std::u16string&) override {}
  std::u16string GetPOSAbbreviation(const std::u16string&, const std::u16string&) override { return {}; }

  bool lookupCriteria = false, maximized = true, addingNewEntryMark = false, discardOnceMark = false;
  int withdrawn = 0, newEntriesStarted = 0, savedShown = 0, newSavedShown = 0, refreshed = 0, busy = 0;
  zr::ComPtr<IDispatch> newSaved;  // the entry last shown as newly saved
  int answer = 1;
  zr::ComPtr<IDispatch> browsing;
  std::vector<std::vector<std::u16string>> browsingsMade;
  std::vector<std::u16string> userDictionaries{u"mine"};
  std::map<std::string, bool> preferences;
  std::vector<std::string> questions;
  std::vector<int> commands;
  std::vector<HRESULT> reported;
  workbench::testing::RecordingPane pane;
  workbench::testing::FakeView errorView;
  // Built from this object and errorView, so it must stay declared after errorView: members are
  // initialised in the order of declaration.
  workbench::ErrorLoggingWindow errorWindow{*this, errorView};
};

class FakePanelView : public EditorPanelView {
 public:
  // A fixed number that tests compare with the parent window an editor was given.
  LONG WindowHandle() override { return 77; }
  bool IsWindowVisible() override { return visible; }
  void PostKickIdle() override { ++kicks; }
  void GetPanelClientSize(int& w, int& h) override {
    w = 300;
    h = 200;
  }
  void SetPanelClientSize(int, int) override {}
  // The flag serves as the array index: 0 for horizontal, 1 for vertical. positions is shared with
  // SetScrollPosition, so GetScrollPosition returns whichever was set last, without limiting it to
  // the maximum.
  void SetScrollBar(bool vertical, int maximum, int, int position) override {
    maxima[vertical] = maximum;
    positions[vertical] = position;
  }
  int GetScrollPosition(bool vertical) override { return positions[vertical]; }
  void SetScrollPosition(bool vertical, int position) override { positions[vertical] = position; }
  void ScreenToPanel(LONG&, LONG&) override {}
  void PopUpNewEntryMenu(const std::vector<std::u16string>& names) override { menus.push_back(names); }

  bool visible = true;
  int kicks = 0;
  int maxima[2] = {0, 0}, positions[2] = {0, 0};
  std::vector<std::vector<std::u16string>> menus;
};

}  // namespace editors_testing
