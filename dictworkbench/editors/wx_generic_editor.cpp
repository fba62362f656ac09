// The generic entry editor's window: its rows, pairs, sliders and buttons, their layout, the
// dirty state and the saving of weights.
#include "dictworkbench/editors/wx_generic_editor.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "appframework/application_info.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_text_field.h"
#include "appframework/wx_tool_tip_aware_bitmap_button.h"
#include "client/ui_language.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/lookup_display_names.h"
#include "dictworkbench/panes/wx_learning_slider.h"
#include "dictworkbench/panes/wx_quiet_focus.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wx_dialog_template.h"
#include "platform/ui/wx_xpm.h"

namespace {

wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

// Returns an invalid wxBitmap when no picture is registered under the number;
// ToolTipAwareBitmapButton is handed the result as it is.
wxBitmap EditorBitmap(int number) {
  // The initializer of a function-local static runs once, on the first call, so the pictures are
  // in the resource table before the first look-up below and are not added again later.
  static const bool added = (AddGenericEditorPictures(zr::ui::ResourceTable::Program()), true);
  (void)added;
  const std::string* xpm = zr::ui::ResourceTable::Program().Find("BITMAP", zr::ui::NumberedResourceName(number));
  return xpm ? zr::ui::BitmapFromXpmText(*xpm) : wxBitmap();
}

// The field starts hidden, read-only and without size. Rebuild later decides whether it is shown
// and editable, and the layout methods give it its place. The parent window owns it, as with any
// wxWidgets child.
EditText_Led* MakeField(wxWindow* parent, bool singleLine) {
  auto* field = new EditText_Led(parent, wxID_ANY, singleLine);
  field->SetReadOnly(true);
  field->SetSize(0, 0, 0, 0);
  field->Hide();
  return field;
}

// wxST_NO_AUTORESIZE matters here: without it each SetLabel in Rebuild would resize the label to
// its text, while PlaceRows gives all row labels one common width and relies on the right
// alignment inside it.
wxStaticText* MakeLabel(wxWindow* parent) {
  auto* label = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(0, 0),
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  label->Hide();
  return label;
}

int TextWidth(wxWindow* window, const wxString& text) { return window->GetTextExtent(text).x; }

// Takes the rectangle by value, so the caller's row rectangle stays usable as the base for further
// lines.
wxRect Down(wxRect rect, int dy) {
  rect.y += dy;
  return rect;
}

// Follows the COM rule for out parameters: the caller receives its own reference and must release
// it. An unset value gives a null pointer with S_OK, which is not an error.
HRESULT PutDispatch(const zr::ComPtr<IDispatch>& value, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = value.Get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

}  // namespace

EntryView_Generic::EntryView_Generic(GenericEditorHost& host)
    : EntryView_LocalDialog(MakeResourceName(kDialogNumber)), host_(host) {}

EntryView_Generic::~EntryView_Generic() = default;

HRESULT EntryView_Generic::get_Entry(IDispatch** entry) { return PutDispatch(entry_, entry); }

// Reads nothing from the entry yet: the flags set here make the next idle pass lay out and rebuild
// the windows. The owner is not told of the new dirty_ value here. Since newEntry_ is read at this
// moment, a put_NewEntry that comes later reaches dirty_ through the next UpdateDirty.
HRESULT EntryView_Generic::put_Entry(IDispatch* entry) {
  entry_ = zr::ComPtr<IDispatch>(entry);
  rebuildPending_ = true;
  learningChanged_ = false;
  // A stored entry starts clean (the next idle pass compares its sliders with the record); a new
  // one holds what nobody has stored yet.
  dirty_ = newEntry_ && entry_;
  relayoutPending_ = true;
  wxWakeUpIdle();
  return S_OK;
}

HRESULT EntryView_Generic::get_DictionaryBrowsing(IDispatch** browsing) { return PutDispatch(browsing_, browsing); }

// The rebuild flag starts nothing by itself; LayoutControls looks at it, so the windows are filled
// again at the next layout.
HRESULT EntryView_Generic::put_DictionaryBrowsing(IDispatch* browsing) {
  browsing_ = zr::ComPtr<IDispatch>(browsing);
  rebuildPending_ = true;
  return S_OK;
}

HRESULT EntryView_Generic::get_ErrorLogger(IDispatch** logger) { return PutDispatch(errorLogger_, logger); }

// Held until a save uses or drops it: SaveNewEntry moves it into a local variable just before
// storing, and Save releases it for a stored entry.
HRESULT EntryView_Generic::put_ErrorLogger(IDispatch* logger) {
  errorLogger_ = zr::ComPtr<IDispatch>(logger);
  return S_OK;
}

HRESULT EntryView_Generic::get_NewEntry(LONG* newEntry) { return zr::PutFlag(newEntry, newEntry_); }

HRESULT EntryView_Generic::put_NewEntry(LONG newEntry) {
  newEntry_ = newEntry != 0;
  rebuildPending_ = true;
  relayoutPending_ = true;
  wxWakeUpIdle();
  return S_OK;
}

// Answers with the flag as UpdateDirty last left it; the sliders are not compared during this
// call.
HRESULT EntryView_Generic::get_Dirty(LONG* dirty) { return zr::PutFlag(dirty, dirty_); }

HRESULT EntryView_Generic::get_EditorStatus(LONG* status) {
  if (!status) return E_POINTER;
  *status = 0;
  return S_OK;
}

// Answers yes whatever feature number is asked for.
HRESULT EntryView_Generic::SupportsFeature(LONG* supported, LONG) { return zr::PutFlag(supported, true); }

// The sides are read first because the least height depends on how many rows and pair lines the
// entry has. A ComError becomes its HRESULT here, since an exception must not leave a COM method.
HRESULT EntryView_Generic::GetSizeInfo(LONG* preferredWidth, LONG* preferredHeight, LONG* minimumWidth,
                                       LONG* minimumHeight, LONG* sizeFlag) {
  if (!preferredWidth || !preferredHeight || !minimumWidth || !minimumHeight || !sizeFlag) return E_POINTER;
  try {
    ReadSides();
  } catch (const zr::ComError& error) {
    return error.Result();
  }
  // With by = 16 the fixed part of the least height is 6 * 8 + 3 * 16 + 13 = 109 pixels, to which
  // the heights of the two groups are added.
  const int by = BaseUnitY();
  *preferredWidth = CreatedWidth();
  *preferredHeight = CreatedHeight();
  *minimumWidth = 30 * BaseUnitX();
  *minimumHeight = 6 * (by / 2) + 3 * by + GroupHeight(source_, SourceExtraLines()) +
                   GroupHeight(translation_, TranslationExtraLines()) + 13;
  *sizeFlag = 0;
  return S_OK;
}

// Refreshes pairTexts_, source_ and translation_ from the entry and the host's current record.
// GetSizeInfo and LayoutControls both call it before they compute heights, and Rebuild shows what
// it read. It changes no window. A failing schema or entry call throws ComError, which both
// callers catch.
void EntryView_Generic::ReadSides() {
  const CachedEntryRef record = host_.CurrentRecord();
  const int language = CurrentUILanguage();
  pairTexts_ = ReadGenericPairs(record, language);
  // A new entry belongs to the user dictionary it is added to, whatever the template came from.
  if (newEntry_) pairTexts_.dictionary = host_.DictionaryDisplayName(host_.NewEntryDictionary());
  // Without an entry or a record both sides become empty, so that no rows of an earlier entry are
  // measured or shown.
  if (!entry_ || !record) {
    source_ = GenericSide();
    translation_ = GenericSide();
    return;
  }
  // A new entry needs its empty forms too, because they are what the user fills in; for a stored
  // entry, forms without text would be blank read-only rows.
  const GenericRows which = newEntry_ ? GenericRows::kEveryShownName : GenericRows::kWithText;
  source_ = ReadGenericSide(entry_.Get(), host_.Schema(), record->sourcePartOfSpeech, true, language, which);
  translation_ = ReadGenericSide(entry_.Get(), host_.Schema(), record->translationPartOfSpeech, false, language, which);
  // A new word without a translation yet may have no translation part of speech the schema knows:
  // its translation is offered under the source's, as the entry is stored.
  if (newEntry_ && translation_.rows.empty())
    translation_ = ReadGenericSide(entry_.Get(), host_.Schema(), record->sourcePartOfSpeech, false, language, which);
}

// The parts of speech and the dictionary are shown whatever their text; the other pairs need text.
// The extra line counts, Rebuild and the layout all ask here, so the space reserved matches the
// pairs shown.
bool EntryView_Generic::PairShown(int pair) const {
  switch (pair) {
    case kSourcePOS:
    case kTranslationPOS:
    case kDictionaryPair: return true;
    case kSourceGender: return !pairTexts_.sourceGender.empty();
    case kTranslationGender: return !pairTexts_.translationGender.empty();
    case kSourcePattern: return !pairTexts_.sourcePattern.empty();
    case kTranslationPattern: return !pairTexts_.translationPattern.empty();
    case kSourceDialect: return !pairTexts_.sourceDialect.empty();
    case kTranslationDialect: return !pairTexts_.translationDialect.empty();
    case kSemanticsPair: return !pairTexts_.semantics.empty();
    default: return false;
  }
}

// Adds the room for the group's title, the lines and a bottom margin. With by = 16, two counted
// rows and one extra line this is 18 + 3 * 24 + 8 = 98. A side without rows still counts one line.
// PlaceRows uses the same top offset and line step, so the two must change together.
int EntryView_Generic::GroupHeight(const GenericSide& side, int extraLines) const {
  const int by = BaseUnitY();
  const int lines = static_cast<int>(std::max<size_t>(side.counted, 1)) + extraLines;
  return by * 9 / 8 + lines * (by / 2 + by) + by / 2;
}

// Lines kept free below the first source row for the pairs: one for the part of speech, a second
// for a new entry because its choice lists are taller than a line, and one more for gender or
// dialect. A new entry with a gender gives 3, which agrees with the genderLine of 3 * line in
// LayoutControls.
int EntryView_Generic::SourceExtraLines() const {
  return (newEntry_ ? 2 : 1) + (PairShown(kSourceGender) || PairShown(kSourceDialect) ? 1 : 0);
}

// This side has no choice lists, so a new entry needs no additional line here.
int EntryView_Generic::TranslationExtraLines() const {
  return 1 + (PairShown(kTranslationGender) || PairShown(kTranslationDialect) ? 1 : 0);
}

// Creates the windows for the largest number of rows once, all hidden. Showing another entry
// creates and destroys nothing: Rebuild refills these windows and LayoutControls places them.
void EntryView_Generic::InitControls() {
  wxWindow* window = Window();
  for (size_t i = 0; i < kGenericEditorRows; ++i) {
    sourceRows_[i] = {MakeLabel(window), MakeField(window, true)};
    sourceSliders_[i] = new ButtonBackgroundLearningControl(window, wxID_ANY, wxPoint(0, 0), wxSize(0, 0));
    sourceSliders_[i]->Hide();
  }
  for (size_t i = 0; i < kGenericEditorRows; ++i) translationRows_[i] = {MakeLabel(window), MakeField(window, true)};
  for (int pair = 0; pair < kPairCount; ++pair) {
    pairs_[pair].label = MakeLabel(window);
    // The dictionary name is plain text cut with an ellipsis, so this pair has a value and no
    // field. Loops over pairs_ must test field before they use it, as Rebuild and LayoutControls
    // do.
    if (pair == kDictionaryPair) {
      pairs_[pair].value = new wxStaticText(window, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(0, 0),
                                            wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    } else {
      // The semantic features get a field of several lines; the layout gives it a height of three.
      pairs_[pair].field = MakeField(window, pair != kSemanticsPair);
    }
  }
  posChoice_ = new wxChoice(window, wxID_ANY);
  subPosChoice_ = new wxChoice(window, wxID_ANY);
  posChoice_->Hide();
  subPosChoice_->Hide();
  // The selection is an index into posIds_, which FillPartOfSpeechChoices fills in the same order
  // as the list. The range test also covers wxNOT_FOUND, which is -1. ChangePartOfSpeech can throw
  // ComError, hence the wrapper.
  posChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    const int at = event.GetSelection();
    if (at >= 0 && static_cast<size_t>(at) < posIds_.size())
      RunReportingErrors([&] { ChangePartOfSpeech(posIds_[static_cast<size_t>(at)]); });
  });
  subPosChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    const int at = event.GetSelection();
    if (at >= 0 && static_cast<size_t>(at) < subPosIds_.size())
      RunReportingErrors([&] { ChangeSubPartOfSpeech(subPosIds_[static_cast<size_t>(at)]); });
  });
  // The boxes come from the dialog template. The cast gives null when the control is absent or of
  // another class, and LayoutControls then does nothing.
  sourceGroup_ = wxDynamicCast(window->FindWindow(kSourceGroup), wxStaticBox);
  translationGroup_ = wxDynamicCast(window->FindWindow(kTranslationGroup), wxStaticBox);
  const int language = CurrentUILanguage();
  maximize_ = new ToolTipAwareBitmapButton(window, kMaximizeBitmap, GenericLabelText(GenericLabel::kMaximize, language),
                                           EditorBitmap(kMaximizeBitmap), EditorBitmap(kMaximizePressedBitmap));
  restore_ = new ToolTipAwareBitmapButton(window, kRestoreBitmap, GenericLabelText(GenericLabel::kRestore, language),
                                          EditorBitmap(kRestoreBitmap), EditorBitmap(kRestorePressedBitmap));
  maximize_->Hide();
  restore_->Hide();
  // The buttons just pass the wish to the owner. The editor keeps no maximized state of its own;
  // PlaceButtons asks the owner again at each layout.
  maximize_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetMaximized(true); });
  restore_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetMaximized(false); });
  // Skip lets other idle handlers run as well.
  window->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    event.Skip();
    DoIdleWork();
  });
}

// QueryInterface hands out a counted reference, so the caller must release the result; the callers
// here do so by giving it to ComPtr's Adopt. The result is null when there is no owner or it lacks
// the interface.
IDictionaryBrowsingEntryEditorOwner* EntryView_Generic::Owner() const {
  IDictionaryBrowsingEntryEditorOwner* owner = nullptr;
  if (EditorOwner())
    EditorOwner()->QueryInterface(IDictionaryBrowsingEntryEditorOwner::iid, reinterpret_cast<void**>(&owner));
  return owner;
}

void EntryView_Generic::SetMaximized(bool maximized) {
  zr::ComPtr<IDictionaryBrowsingEntryEditorOwner> owner =
      zr::ComPtr<IDictionaryBrowsingEntryEditorOwner>::Adopt(Owner());
  if (owner) owner->put_Maximized(maximized ? 1 : 0);
}

// The order counts. The layout may rebuild the rows, which gives UpdateDirty the sliders of the
// current entry and may ask for the focus. The flag is cleared before the layout, so a request
// made while it runs is kept for the next pass.
void EntryView_Generic::DoIdleWork() {
  if (relayoutPending_) {
    relayoutPending_ = false;
    LayoutControls();
  }
  UpdateDirty();
  // The focus request stays pending until the window can really be seen.
  if (focusPending_ && Window() && Window()->IsShownOnScreen()) {
    focusPending_ = false;
    FocusFirstEmptyField();
  }
}

// Looks through the source rows, then the translation rows, for a shown, editable and empty field.
// If all such fields have text, the first of them gets the focus; if none is editable, the focus
// stays where it is.
void EntryView_Generic::FocusFirstEmptyField() {
  EditText_Led* first = nullptr;
  for (const auto* rows : {&sourceRows_, &translationRows_}) {
    for (const RowWindows& row : *rows) {
      if (!row.field->IsShown() || !row.field->IsEditable()) continue;
      if (row.field->GetFieldText().empty()) {
        FocusQuietly(row.field);
        return;
      }
      if (!first) first = row.field;
    }
  }
  if (first) FocusQuietly(first);
}

// Recomputes the state from scratch and tells the owner on a change in either direction. A stored
// entry is dirty when a weight was reported changed through LearningCountChanged or a shown slider
// differs from the record.
void EntryView_Generic::UpdateDirty() {
  // A new entry holds what nobody has stored yet.
  bool dirty = learningChanged_ || (newEntry_ && entry_);
  const CachedEntryRef record = host_.CurrentRecord();
  // The sliders are compared just when nothing else has made the editor dirty. A hidden slider is
  // left out, since Rebuild does not give it this entry's values.
  if (!dirty && entry_ && record) {
    for (size_t i = 0; i < source_.rows.size() && i < kGenericEditorRows; ++i) {
      const ButtonBackgroundLearningControl* slider = sourceSliders_[i];
      const std::u16string& name = source_.rows[i].name;
      if (slider && slider->IsShown() && slider->GetValue(name) != record.GetLearningCount(name)) dirty = true;
    }
  }
  // Without this return the owner would be notified at each idle pass.
  if (dirty == dirty_) return;
  dirty_ = dirty;
  zr::ComPtr<IDictionaryBrowsingEntryEditorOwner> owner =
      zr::ComPtr<IDictionaryBrowsingEntryEditorOwner>::Adopt(Owner());
  if (owner) owner->DirtyStatusChanged(dirty ? 1 : 0);
}

// Writes the shown fields into the entry object, then asks the browsing object to store it in the
// dictionary the host names. Both interfaces are checked before anything is written. On failure
// newEntry_ stays set, so the editor remains dirty and the fields remain editable.
HRESULT EntryView_Generic::SaveNewEntry() {
  auto fields = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry_.Get());
  auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing_.Get());
  if (!fields || !editing) return E_NOINTERFACE;
  try {
    // Row windows and side rows share their index, and both limits are needed because a side may
    // have more rows than there are windows. Hidden rows are skipped: Rebuild has emptied their
    // fields, and writing them would blank those forms in the entry.
    auto write = [&](const GenericSide& side, const std::array<RowWindows, kGenericEditorRows>& rows, bool source) {
      for (size_t i = 0; i < side.rows.size() && i < kGenericEditorRows; ++i) {
        if (!rows[i].field->IsShown()) continue;
        const zr::Bstr name(side.rows[i].name), text(rows[i].field->GetFieldText());
        zr::ThrowIfFailed(source ? fields->put_SourceInflection(name.Get(), text.Get())
                                 : fields->put_TranslationInflection(name.Get(), text.Get()));
      }
    };
    write(source_, sourceRows_, true);
    write(translation_, translationRows_, false);
  } catch (const zr::ComError& error) {
    return error.Result();
  }
  // The engine checks the entry; what it finds wrong goes to the error logger, and the entry
  // stays here, new and unsaved.
  // The logger serves this save only: the panel gives one before each save, and a logger kept
  // longer would outlive the Errors window it writes to.
  const zr::ComPtr<IDispatch> logger = std::move(errorLogger_);
  const zr::Bstr dictionary(host_.NewEntryDictionary());
  const HRESULT result = editing->UpdateEntry(dictionary.Get(), nullptr, entry_.Get(), logger.Get());
  if (FAILED(result)) return result;
  // Stored: the editor's entry is the stored one now (no longer new), which the panel hands on so
  // that the window looks it up again.
  newEntry_ = false;
  // The next idle pass turns the windows into those of a stored entry: the fields become
  // read-only, text replaces the part of speech lists, and sliders appear if the record has
  // learning data.
  rebuildPending_ = true;
  relayoutPending_ = true;
  wxWakeUpIdle();
  return S_OK;
}

// For a stored entry just the weights are saved, as its fields are read-only. An error in the
// middle of the loop leaves the earlier weights stored and learningChanged_ untouched.
HRESULT EntryView_Generic::Save() {
  if (newEntry_) return SaveNewEntry();
  errorLogger_ = nullptr;
  const CachedEntryRef record = host_.CurrentRecord();
  try {
    for (size_t i = 0; i < source_.rows.size() && i < kGenericEditorRows; ++i) {
      ButtonBackgroundLearningControl* slider = sourceSliders_[i];
      // A hidden slider may still hold the name and value of an earlier entry, which must not
      // reach this record.
      if (!slider || !slider->IsShown() || !record) continue;
      const std::u16string& name = source_.rows[i].name;
      // The slider takes over the count that SetLearningCount returns instead of keeping its own.
      // UpdateDirty compares the two with !=, so even a tiny difference would count as an unsaved
      // change.
      slider->SetValue(name, record.SetLearningCount(name, slider->GetValue(name), true));
    }
  } catch (const zr::ComError& error) {
    return error.Result();
  }
  learningChanged_ = false;
  // The stored weights are the editor's now: it says so at once, since the look-up that shows the
  // stored entry runs before the next idle step and would otherwise find the editor changed.
  UpdateDirty();
  return S_OK;
}

// Reloads the shown sliders from the record, which replaces positions the user has not saved.
// Unlike LearningCountChanged it does not mark the editor changed; the idle pass it wakes
// recomputes the dirty state.
HRESULT EntryView_Generic::LearningCountsChanged() {
  const CachedEntryRef record = host_.CurrentRecord();
  if (!record) return S_OK;
  for (size_t i = 0; i < source_.rows.size() && i < kGenericEditorRows; ++i) {
    if (sourceSliders_[i] && sourceSliders_[i]->IsShown())
      sourceSliders_[i]->SetValue(source_.rows[i].name, record.GetLearningCount(source_.rows[i].name));
  }
  wxWakeUpIdle();
  return S_OK;
}

// The new count is read from the record; the number passed in is not used. A name that matches no
// row with a shown slider changes nothing.
HRESULT EntryView_Generic::LearningCountChanged(BSTR inflectionName, float) {
  const CachedEntryRef record = host_.CurrentRecord();
  const std::u16string name = zr::BstrText(inflectionName);
  if (!record) return S_OK;
  for (size_t i = 0; i < source_.rows.size() && i < kGenericEditorRows; ++i) {
    if (source_.rows[i].name != name || !sourceSliders_[i] || !sourceSliders_[i]->IsShown()) continue;
    sourceSliders_[i]->SetValue(name, record.GetLearningCount(name));
    // The slider now equals the record, so the comparison in UpdateDirty would find no difference.
    // This flag carries the change until Save or put_Entry clears it.
    learningChanged_ = true;
  }
  return S_OK;
}

// Fills and shows or hides the windows but gives none of them a position. LayoutControls calls it
// after ReadSides, whose results it shows, and before PlaceRows, which measures the labels that
// are visible. It relies on the caller's test that both group boxes exist.
void EntryView_Generic::Rebuild() {
  // Cleared before the work, so a call that throws further down does not make the following
  // layouts repeat the rebuild.
  rebuildPending_ = false;
  const int language = CurrentUILanguage();
  const CachedEntryRef record = host_.CurrentRecord();
  // A new entry has no weights yet; its forms are filled in.
  const bool learning = record && record.HasLearningData() && !newEntry_;
  sourceGroup_->SetLabel(FromUtf16(LanguageDisplayName(host_.SourceLanguage(), language)));
  translationGroup_->SetLabel(FromUtf16(LanguageDisplayName(host_.TranslationLanguage(), language)));
  const std::u16string uiLanguageName = zr::Utf8ToUtf16(UILanguageNameString(language));
  auto fill = [&](std::array<RowWindows, kGenericEditorRows>& rows, const GenericSide& side,
                  const std::u16string& fieldLanguage, bool sliders) {
    // Runs over all row windows and not just the side's rows, so that those left from a longer
    // entry are emptied and hidden.
    for (size_t i = 0; i < kGenericEditorRows; ++i) {
      RowWindows& row = rows[i];
      row.field->SetLanguage(fieldLanguage);
      const GenericRow* content = i < side.rows.size() ? &side.rows[i] : nullptr;
      // A row whose label is empty is hidden too, and PlaceRows then gives it no line.
      const bool shown = content && !content->label.empty();
      row.label->SetLabel(shown ? FromUtf16(content->label) : wxString());
      row.field->SetReadOnly(!newEntry_);
      row.field->SetFieldText(shown ? content->text : std::u16string());
      row.label->Show(shown);
      row.field->Show(shown);
      if (!sliders) continue;
      ButtonBackgroundLearningControl* slider = sourceSliders_[i];
      if (shown && learning) {
        // The slider is keyed by the inflection name; UpdateDirty and Save later ask for its value
        // under that same name.
        slider->SetValues({{content->name, record.GetLearningCount(content->name)}});
        slider->SetDefaultValue(record.GetDefaultLearningCount(content->name));
      }
      slider->Show(shown && learning);
    }
  };
  fill(sourceRows_, source_, host_.SourceLanguage(), true);
  fill(translationRows_, translation_, host_.TranslationLanguage(), false);

  // The table is indexed by pair in the loop below, so its lines must stand in the order of the
  // pair constants. It holds pointers into pairTexts_, which stays unchanged during this call.
  const std::pair<GenericLabel, const std::u16string*> contents[kPairCount] = {
      {GenericLabel::kPartOfSpeech, &pairTexts_.sourcePartOfSpeech},
      {GenericLabel::kPartOfSpeech, &pairTexts_.translationPartOfSpeech},
      {GenericLabel::kGender, &pairTexts_.sourceGender},
      {GenericLabel::kGender, &pairTexts_.translationGender},
      {GenericLabel::kPattern, &pairTexts_.sourcePattern},
      {GenericLabel::kPattern, &pairTexts_.translationPattern},
      {GenericLabel::kDialect, &pairTexts_.sourceDialect},
      {GenericLabel::kDialect, &pairTexts_.translationDialect},
      {GenericLabel::kDictionary, &pairTexts_.dictionary},
      {GenericLabel::kSemantics, &pairTexts_.semantics}};
  for (int pair = 0; pair < kPairCount; ++pair) {
    Pair& windows = pairs_[pair];
    windows.label->SetLabel(wxString::FromUTF8(GenericLabelText(contents[pair].first, language)));
    const bool shown = PairShown(pair);
    windows.label->Show(shown);
    if (windows.field) {
      const bool sourceSide = pair == kSourceGender;
      const bool translationSide = pair == kTranslationGender || pair == kTranslationPattern;
      windows.field->SetLanguage(sourceSide        ? host_.SourceLanguage()
                                 : translationSide ? host_.TranslationLanguage()
                                                   : uiLanguageName);
      windows.field->SetFieldText(*contents[pair].second);
      windows.field->Show(shown);
    } else {
      windows.value->SetLabel(FromUtf16(*contents[pair].second));
      windows.value->Show(shown);
    }
  }
  // A new entry's part of speech is chosen from lists in place of the text.
  const bool choosing = newEntry_ && record && entry_;
  if (choosing) FillPartOfSpeechChoices(record, language);
  // Must come after the loop above, which has just shown this field. LayoutControls then tests
  // whether posChoice_ is shown to decide which of the two it places.
  pairs_[kSourcePOS].field->Show(!choosing);
  posChoice_->Show(choosing);
  subPosChoice_->Show(choosing && !subPosIds_.empty());
}

// posIds_ and subPosIds_ are filled in the same order as their lists, because the event handlers
// turn a selection index back into an id. SetSelection on a wxChoice sends no event, so filling
// the lists does not run ChangePartOfSpeech.
void EntryView_Generic::FillPartOfSpeechChoices(const CachedEntryRef& record, int uiLanguage) {
  posIds_ = NewEntryPartsOfSpeech(host_.SourcePartsOfSpeech());
  posChoice_->Clear();
  for (const std::u16string& id : posIds_) posChoice_->Append(FromUtf16(PartOfSpeechDisplayName(id, uiLanguage)));
  // A part of speech no user entry takes shows no choice: the user picks one.
  const auto pos = std::find(posIds_.begin(), posIds_.end(), record->sourcePartOfSpeech);
  posChoice_->SetSelection(pos == posIds_.end() ? wxNOT_FOUND : static_cast<int>(pos - posIds_.begin()));
  subPosIds_ = NewEntrySubPartsOfSpeech(record->sourcePartOfSpeech);
  subPosChoice_->Clear();
  for (const std::u16string& id : subPosIds_) subPosChoice_->Append(FromUtf16(SubPOSDisplayName(id, uiLanguage)));
  if (subPosIds_.empty()) return;
  auto sub = std::find(subPosIds_.begin(), subPosIds_.end(), record->sourceSubPartOfSpeech);
  // If the record's value is not among the choices, the first choice is written to the entry as
  // well, so that the entry agrees with what the list shows.
  if (sub == subPosIds_.end()) {
    ChangeSubPartOfSpeech(subPosIds_.front());
    sub = subPosIds_.begin();
  }
  subPosChoice_->SetSelection(static_cast<int>(sub - subPosIds_.begin()));
}

// The texts are read from the windows before anything is changed, and the rebuild is left to the
// next idle pass: it clears and refills posChoice_, whose event handler calls this method.
// Choosing the present part of speech again does nothing, so no typed forms are lost.
void EntryView_Generic::ChangePartOfSpeech(const std::u16string& partOfSpeech) {
  auto fields = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry_.Get());
  const CachedEntryRef record = host_.CurrentRecord();
  if (!newEntry_ || !fields || !record || partOfSpeech == record->sourcePartOfSpeech) return;
  // The word and its translation stay, as the first form of the new part of speech; the other
  // forms were those of the part of speech left.
  auto firstText = [](const GenericSide& side, const std::array<RowWindows, kGenericEditorRows>& rows) {
    // What the user typed is in the windows alone until a save, so it is taken from the field and
    // not from the entry.
    return !side.rows.empty() && rows[0].field->IsShown() ? rows[0].field->GetFieldText() : std::u16string();
  };
  const std::u16string word = firstText(source_, sourceRows_);
  const std::u16string translation = firstText(translation_, translationRows_);
  const zr::Bstr pos(partOfSpeech);
  zr::ThrowIfFailed(fields->put_SourcePartOfSpeech(pos.Get()));
  zr::ThrowIfFailed(fields->put_TranslationPartOfSpeech(pos.Get()));
  // The record must follow the entry, since ReadSides picks the rows and FillPartOfSpeechChoices
  // the selection by the record's part of speech. Both sides get the same one.
  record->sourcePartOfSpeech = record->translationPartOfSpeech = partOfSpeech;
  const std::vector<std::u16string> subs = NewEntrySubPartsOfSpeech(partOfSpeech);
  // An empty id replaces the old sub part of speech when the new part of speech has none.
  ChangeSubPartOfSpeech(subs.empty() ? std::u16string() : subs.front());
  const std::vector<std::u16string> sourceNames = host_.Schema().GetSourceInflectionNames(partOfSpeech);
  const std::vector<std::u16string> translationNames = host_.Schema().GetTranslationInflectionNames(partOfSpeech);
  // When the schema has no form names for this part of speech, there is no row to carry the word
  // into.
  if (!sourceNames.empty()) {
    const zr::Bstr name(sourceNames.front()), text(word);
    zr::ThrowIfFailed(fields->put_SourceInflection(name.Get(), text.Get()));
  }
  if (!translationNames.empty()) {
    const zr::Bstr name(translationNames.front()), text(translation);
    zr::ThrowIfFailed(fields->put_TranslationInflection(name.Get(), text.Get()));
  }
  rebuildPending_ = true;
  relayoutPending_ = true;
  focusPending_ = true;
  wxWakeUpIdle();
}

// The record changes only after the entry has accepted the value, so a failing call leaves it as
// it was. No rebuild is requested, because the rows are read by part of speech and the list
// already shows the choice.
void EntryView_Generic::ChangeSubPartOfSpeech(const std::u16string& subPartOfSpeech) {
  auto fields = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry_.Get());
  const CachedEntryRef record = host_.CurrentRecord();
  if (!newEntry_ || !fields || !record) return;
  const zr::Bstr sub(subPartOfSpeech);
  zr::ThrowIfFailed(fields->put_SourceSubPartOfSpeech(sub.Get()));
  record->sourceSubPartOfSpeech = subPartOfSpeech;
}

// Stacks the shown rows and returns the index of the first one, or -1. With bx = 6, a group 400
// wide and labels of 60, width is 384 and a slider gets 96. The field then runs from x + 62 to x +
// 290 and the slider from x + 292 to x + 388, which is one bx inside the group's right edge.
int EntryView_Generic::PlaceRows(std::array<RowWindows, kGenericEditorRows>& rows, bool sliders, const wxRect& group,
                                 int extraLines) {
  const int bx = BaseUnitX(), by = BaseUnitY();
  const int gap = by / 2, hgap = bx / 3;
  const int x = group.x + bx;
  int y = group.y + by * 9 / 8;
  const int width = group.width - 2 * bx - 2 * hgap;
  int labelWidth = 0;
  for (const RowWindows& row : rows)
    if (row.label->IsShown()) labelWidth = std::max(labelWidth, TextWidth(row.label, row.label->GetLabel()));
  // The pair labels stand in the same column as the row labels, so they take part in the common
  // width. Those of both sides are measured here, whichever group is being placed.
  for (const Pair* pair : {&pairs_[kSourcePOS], &pairs_[kTranslationPOS]})
    labelWidth = std::max(labelWidth, TextWidth(pair->label, pair->label->GetLabel()));
  for (int pair : {kSourceGender, kTranslationGender, kSourceDialect, kTranslationDialect})
    if (PairShown(pair))
      labelWidth = std::max(labelWidth, TextWidth(pairs_[pair].label, pairs_[pair].label->GetLabel()));
  int first = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    RowWindows& row = rows[i];
    if (row.label->IsShown()) {
      if (first < 0) first = static_cast<int>(i);
      const bool slider = sliders && sourceSliders_[i]->IsShown();
      const int sliderWidth = slider ? width / 4 : 0;
      row.label->SetSize(x, y, labelWidth, by);
      row.field->SetSize(x + labelWidth + hgap, y - 2, std::max(0, width - sliderWidth - labelWidth), by + 4);
      if (slider) sourceSliders_[i]->SetSize(x + width + 2 * hgap - sliderWidth, y, sliderWidth, by);
      y += gap + by;
    }
    // Leaves the gap for the pair lines once, after the first row. With by = 16 and two extra
    // lines, the second row moves down by a further 48 pixels.
    if (i == 0) y += extraLines * (gap + by);
  }
  return first;
}

// Makes the field as wide as its text plus 5 pixels, but ends it 2 pixels before the right edge.
// With a text of 80, a start at 300 and an edge at 350, the width is 48 instead of 85. The
// rectangle is returned so that the caller can continue the line after it.
wxRect EntryView_Generic::FitPairField(Pair& pair, wxRect rect, int rightEdge) {
  const int text = TextWidth(pair.field, FromUtf16(pair.field->GetFieldText())) + 5;
  rect.width = std::max(0, std::min(text, rightEdge - 2 - rect.x));
  pair.field->SetSize(rect);
  return rect;
}

// Puts two pairs on one line. If the first has no text, the second moves into the label column in
// its place. Otherwise it follows: a first field at 100 with width 85 ends at 184, so the second
// label starts at 194; with a label width of 40, its field starts at 235.
void EntryView_Generic::PlacePairLine(Pair& first, Pair& second, wxRect label, wxRect field, int rightEdge) {
  auto fit = [rightEdge](Pair& pair, wxRect rect) { return FitPairField(pair, rect, rightEdge); };
  const bool firstText = first.field->IsShown() && !first.field->GetFieldText().empty();
  wxRect firstField;
  if (firstText) {
    first.label->SetSize(label);
    firstField = fit(first, field);
  }
  if (!second.field->IsShown() || second.field->GetFieldText().empty()) return;
  if (firstText) {
    const int labelWidth = TextWidth(second.label, second.label->GetLabel());
    const wxRect secondLabel(firstField.GetRight() + 10, label.y, labelWidth, label.height);
    second.label->SetSize(secondLabel);
    fit(second, wxRect(secondLabel.GetRight() + 2, field.y, 0, field.height));
  } else {
    second.label->SetSize(label);
    fit(second, field);
  }
}

// Takes the place of PlacePairLine while the part of speech is chosen from lists. The source
// pattern, if it has text, follows the last list shown.
void EntryView_Generic::PlacePartOfSpeechChoices(wxRect label, wxRect field, int rightEdge) {
  Pair& pos = pairs_[kSourcePOS];
  pos.label->SetSize(label);
  // The lists keep their own height, from the line's top into the line left free below it.
  auto place = [&](wxChoice* choice, int left) {
    const wxSize best = choice->GetBestSize();
    const int listWidth = std::max(0, std::min(best.x, rightEdge - 2 - left));
    choice->SetSize(left, field.y, listWidth, best.y);
    return left + listWidth;
  };
  // place returns the list's right end, so the second list and the pattern move with the real
  // widths. A list that wants 120 pixels at 100 with the edge at 200 gets 98 and returns 198.
  int right = place(posChoice_, field.x);
  if (subPosChoice_->IsShown()) right = place(subPosChoice_, right + BaseUnitX() / 2);
  Pair& pattern = pairs_[kSourcePattern];
  if (!pattern.field->IsShown() || pattern.field->GetFieldText().empty()) return;
  const int labelWidth = TextWidth(pattern.label, pattern.label->GetLabel());
  const wxRect patternLabel(right + 10, label.y, labelWidth, label.height);
  pattern.label->SetSize(patternLabel);
  FitPairField(pattern, wxRect(patternLabel.GetRight() + 2, field.y, 0, field.height), rightEdge);
}

// The parent's font serves as the sign of a font change: LayoutControls compares it with
// layoutFont_. Without a window or a parent it is an invalid font.
wxFont EntryView_Generic::PanelFont() const {
  wxWindow* parent = Window() ? Window()->GetParent() : nullptr;
  return parent ? parent->GetFont() : wxFont();
}

// Shows the button for the state the owner is not in. Without an owner maximized stays 0, so
// restore_ is hidden here and maximize_ in the branch below.
void EntryView_Generic::PlaceButtons() {
  zr::ComPtr<IDictionaryBrowsingEntryEditorOwner> owner =
      zr::ComPtr<IDictionaryBrowsingEntryEditorOwner>::Adopt(Owner());
  LONG maximized = 0;
  const bool known = owner && SUCCEEDED(owner->get_Maximized(&maximized));
  ToolTipAwareBitmapButton* shown = !known ? nullptr : maximized ? restore_ : maximize_;
  ToolTipAwareBitmapButton* hidden = maximized ? maximize_ : restore_;
  hidden->Hide();
  if (!shown) {
    maximize_->Hide();
    return;
  }
  // Placed from the current client width, so the button keeps to the right edge at each layout.
  const wxSize size = shown->GetBitmapSize();
  shown->SetSize(Window()->GetClientSize().x - size.x - 4, 2, size.x, size.y);
  shown->Show();
}

// Places everything for the current window size, first refilling the windows if a rebuild is
// pending. The sides are read before the group heights are computed, and the rows are placed
// before the pairs, which take their positions from the first shown row. Without an entry nothing
// happens, and a pending rebuild stays pending.
void EntryView_Generic::LayoutControls() {
  wxWindow* window = Window();
  if (!window || !sourceGroup_ || !translationGroup_ || !entry_) return;
  const bool visible = window->IsShown();
  // Hidden so that the many moves below are not seen one by one. A child's IsShown reports its own
  // flag and not its parent's, so the tests of rows and pairs still work meanwhile.
  window->Hide();
  try {
    PlaceButtons();
    ReadSides();
    const int bx = BaseUnitX(), by = BaseUnitY();
    const int sourceLines = SourceExtraLines();
    const int translationLines = TranslationExtraLines();
    const int width = std::max(0, window->GetClientSize().x - 2 * bx);
    const wxRect sourceRect(bx, by / 2 + 8, width, GroupHeight(source_, sourceLines));
    // GetBottom is the last pixel inside the rectangle, hence the + 1. With by = 16 and a source
    // group 98 high, that group covers 16 to 113 and the translation starts at 122.
    const wxRect translationRect(bx, sourceRect.GetBottom() + 1 + by / 2, width,
                                 GroupHeight(translation_, translationLines));
    sourceGroup_->SetSize(sourceRect);
    translationGroup_->SetSize(translationRect);
    if (rebuildPending_) {
      Rebuild();
      // The fields of a stored entry are read-only, so just a new entry asks for the focus; for a
      // stored one an earlier request is dropped.
      focusPending_ = newEntry_;
    } else if (PanelFont() != layoutFont_) {
      // New fonts came (the panel's font changes with them): the fields take their languages'
      // fonts anew.
      for (auto* rows : {&sourceRows_, &translationRows_})
        for (RowWindows& row : *rows) row.field->SetLanguage(row.field->Language());
      for (Pair& pair : pairs_)
        if (pair.field) pair.field->SetLanguage(pair.field->Language());
    }
    // Remembered after the fields have taken their fonts, so the next layout with the same font
    // skips that work.
    layoutFont_ = PanelFont();
    const int sourceFirst = PlaceRows(sourceRows_, true, sourceRect, sourceLines);
    const int translationFirst = PlaceRows(translationRows_, false, translationRect, translationLines);
    // The same step as gap + by in PlaceRows, so the pairs fall on the lines left free there. With
    // by = 16 it is 24, and a new entry's gender line lies 72 below its first row.
    const int line = by + by / 2;
    if (sourceFirst >= 0) {
      const wxRect label = sourceRows_[sourceFirst].label->GetRect();
      const wxRect field = sourceRows_[sourceFirst].field->GetRect();
      // One bx inside the group, the same right limit that PlaceRows keeps for its sliders.
      const int right = sourceRect.GetRight() + 1 - bx;
      if (posChoice_->IsShown())
        PlacePartOfSpeechChoices(Down(label, line), Down(field, line), right);
      else
        PlacePairLine(pairs_[kSourcePOS], pairs_[kSourcePattern], Down(label, line), Down(field, line), right);
      // The gender and dialect line follows the part of speech's lines.
      const int genderLine = (newEntry_ ? 3 : 2) * line;
      PlacePairLine(pairs_[kSourceGender], pairs_[kSourceDialect], Down(label, genderLine), Down(field, genderLine),
                    right);
      // The translation's pairs follow its first shown row; with none shown (an entry without a
      // translation) they stand where that row would, level with the source's first row in its
      // group. A hidden row has no size, and a field given none upsets the toolkit.
      wxRect rowLabel = label, rowField = field;
      if (translationFirst >= 0) {
        rowLabel = translationRows_[translationFirst].label->GetRect();
        rowField = translationRows_[translationFirst].field->GetRect();
      } else {
        // Only y needs shifting, by the distance between the tops of the groups, because both
        // groups start at the same x and have the same width.
        rowLabel.y += translationRect.y - sourceRect.y;
        rowField.y += translationRect.y - sourceRect.y;
      }
      const int translationRight = translationRect.GetRight() + 1 - bx;
      PlacePairLine(pairs_[kTranslationPOS], pairs_[kTranslationPattern], Down(rowLabel, line), Down(rowField, line),
                    translationRight);
      PlacePairLine(pairs_[kTranslationGender], pairs_[kTranslationDialect], Down(rowLabel, 2 * line),
                    Down(rowField, 2 * line), translationRight);
      // Below the groups: the semantic features, then the dictionary.
      const int gap = by / 2;
      // Running top of the next item below the groups: the semantic field moves it down by its
      // three lines and a gap, and without that field the dictionary line takes its place.
      int top = translationRect.GetBottom() + 1 + gap;
      const int right2 = translationRect.GetRight() + 1 - gap;
      if (PairShown(kSemanticsPair)) {
        Pair& semantics = pairs_[kSemanticsPair];
        const int labelWidth = TextWidth(semantics.label, semantics.label->GetLabel());
        semantics.label->SetSize(sourceRect.x, top, labelWidth, by);
        const int fieldLeft = sourceRect.x + labelWidth + bx / 3;
        semantics.field->SetSize(fieldLeft, top - 2, std::max(0, right2 - fieldLeft), 3 * by);
        top += gap + 3 * by;
      }
      Pair& dictionary = pairs_[kDictionaryPair];
      const int labelWidth = TextWidth(dictionary.label, dictionary.label->GetLabel());
      dictionary.label->SetSize(sourceRect.x, top, labelWidth, by);
      const int valueLeft = sourceRect.x + labelWidth + bx / 3;
      dictionary.value->SetSize(valueLeft, top, std::max(0, right2 - valueLeft), by + 4);
    }
  } catch (const zr::ComError&) {
    // A schema or entry call failed: the fields filled so far stay as they are.
  }
  // Stands after the catch, so the window comes back even when a call failed halfway. A window
  // that was hidden before stays hidden.
  if (visible) window->Show();
}
