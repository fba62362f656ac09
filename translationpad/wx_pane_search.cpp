// The pad's search commands on a pane, with the Find, Replace and not-found dialogs.
#include "translationpad/wx_pane_search.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "appframework/ui_texts.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_texts.h"
#include "translationpad/pad_search_dialogs.h"
#include "translationpad/pane_search.h"
#include "translationpad/wx_edit_view.h"

namespace glanceword {

namespace {

// Runs Find, Replace, Find Next and Use Selection for Find on one pane. The commands load
// FindSettings from the preferences, and what a dialog or the selection changes is stored back
// there for the next command. The searching itself is left to PaneSearch, which reads and selects
// text through PaneAdapter and has NoticeDialog for its notices. The dialogs are filled from
// numbered templates; when a template or a needed control is absent, the command ends quietly.
constexpr int kFindTextId = 1006;
constexpr int kReplacementId = 1007;
constexpr int kMatchCaseId = 1003;
constexpr int kWholeWordsId = 1004;
constexpr int kStopAtEndId = 1005;
constexpr int kFindButtonId = 1;
constexpr int kCloseButtonId = 2;
constexpr int kReplaceFindId = 1001;
constexpr int kReplaceOnceId = 1008;
constexpr int kReplaceAllId = 1009;
constexpr int kNoticeTextId = 667;
// The same number as kReplaceFindId does no harm: controls are looked up within one dialog, and
// these two belong to different ones.
constexpr int kShowAgainId = 1001;

wxString Wx(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }
std::u16string FromWx(const wxString& text) { return zr::Utf8ToUtf16(text.utf8_string()); }

// The pane as the search sees it: positions in UTF-16 units, the replacement one undo step.
class PaneAdapter : public SearchablePane {
 public:
  explicit PaneAdapter(MainWindowEditView& pane) : pane_(pane) {}
  const std::u16string& Text() override { return pane_.PaneText(); }
  uint32_t SelectionStart() override { return pane_.SelectionStartUnits(); }
  uint32_t SelectionEnd() override { return pane_.SelectionEndUnits(); }
  void Select(uint32_t start, uint32_t end) override { pane_.SelectUnits(start, end); }
  bool ReplaceSelection(const std::u16string& text) override {
    // The control ignores edits while it is read-only, so the search is told that nothing was
    // replaced.
    if (pane_.GetReadOnly()) return false;
    pane_.BeginUndoAction();
    pane_.ReplaceSelection(Wx(text));
    pane_.EndUndoAction();
    return true;
  }
  void ScrollToSelection() override { pane_.EnsureCaretVisible(); }

 private:
  MainWindowEditView& pane_;
};

// A modal dialog filled from one of the pad's templates; false from Load when it has none.
class TemplateDialog : public wxDialog {
 public:
  explicit TemplateDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, wxString()) {}
  bool Load(int number) {
    // The templates must be in the program's table before one is looked up by number.
    AddPadSearchDialogResources(zr::ui::ResourceTable::Program());
    // Escape closes the dialog as its Cancel (Close) button does.
    SetEscapeId(kCloseButtonId);
    return zr::ui::LoadDialogTemplate(this, MakeResourceName(number));
  }
  template <class T>
  T* Control(int id) {
    // Null both for a missing control and for one of another type, so callers test a single
    // result.
    return dynamic_cast<T*>(FindWindow(id));
  }
};

class NoticeDialog : public PadNotFoundNotice {
 public:
  NoticeDialog(MainWindowEditView& pane, GlancewordPrefFile& prefs)
      : PadNotFoundNotice(prefs, CurrentUILanguage()), pane_(pane) {}

 protected:
  // Answers 1 for the button with id 1 and 2 for anything else, including a dialog that could not
  // be built; in that last case showAgain is left as it came.
  int ShowAlert(const std::u16string& message, bool& showAgain) override {
    TemplateDialog dialog(wxGetTopLevelParent(&pane_));
    if (!dialog.Load(115)) return 2;
    // The caption's "%s" is the program's name.
    wxString title = dialog.GetTitle();
    title.Replace("%s", wxString::FromUTF8(PadUIText(PadText::kProgramName, CurrentUILanguage())), false);
    dialog.SetTitle(title);
    auto* text = dialog.Control<wxStaticText>(kNoticeTextId);
    auto* box = dialog.Control<wxCheckBox>(kShowAgainId);
    if (!text || !box) return 2;
    text->SetLabel(Wx(message));
    box->SetValue(showAgain);
    // Each button ends the modal loop with its own id, which ShowModal then returns.
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { dialog.EndModal(event.GetId()); });
    dialog.Fit();
    dialog.CentreOnParent();
    const int answer = dialog.ShowModal();
    // Taken over whichever button closed the dialog, and while its controls still exist.
    showAgain = box->GetValue();
    return answer == kFindButtonId ? 1 : 2;
  }
  void Beep() override { wxBell(); }

 private:
  MainWindowEditView& pane_;
};

// The search controls both dialogs share, filled from the settings and read back.
struct SearchControls {
  wxTextCtrl* text = nullptr;
  wxCheckBox *matchCase = nullptr, *wholeWords = nullptr, *stopAtEnd = nullptr;

  // Show and Take use the four pointers unchecked, so they may be called only after this has
  // returned true.
  bool Find(TemplateDialog& dialog) {
    text = dialog.Control<wxTextCtrl>(kFindTextId);
    matchCase = dialog.Control<wxCheckBox>(kMatchCaseId);
    wholeWords = dialog.Control<wxCheckBox>(kWholeWordsId);
    stopAtEnd = dialog.Control<wxCheckBox>(kStopAtEndId);
    return text && matchCase && wholeWords && stopAtEnd;
  }
  void Show(const FindSettings& settings) {
    // ChangeValue sends no text event, so the dialogs set the state of their buttons once by hand.
    text->ChangeValue(Wx(settings.text));
    matchCase->SetValue(settings.matchCase);
    wholeWords->SetValue(settings.wholeWordsOnly);
    // The box says the opposite of the setting: wrapAtEnd true shows it unticked, and Take turns
    // it back.
    stopAtEnd->SetValue(!settings.wrapAtEnd);
    text->SetFocus();
    text->SelectAll();
  }
  void Take(FindSettings& settings) const {
    settings.text = FromWx(text->GetValue());
    settings.matchCase = matchCase->GetValue();
    settings.wholeWordsOnly = wholeWords->GetValue();
    settings.wrapAtEnd = !stopAtEnd->GetValue();
  }
};

// The search starts only after the modal dialog has closed. Closing it in another way than with
// Find stores the settings as they were loaded, without the edits.
void RunFind(MainWindowEditView& pane, GlancewordPrefFile& prefs) {
  FindSettings settings = FindSettings::Load(prefs);
  TemplateDialog dialog(wxGetTopLevelParent(&pane));
  SearchControls controls;
  if (!dialog.Load(104) || !controls.Find(dialog)) return;
  wxButton* find = dialog.Control<wxButton>(kFindButtonId);
  controls.Show(settings);
  auto enable = [&] {
    if (find) find->Enable(!controls.text->IsEmpty());
  };
  enable();
  controls.text->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { enable(); });
  dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { dialog.EndModal(event.GetId()); });
  dialog.CentreOnParent();
  const int answer = dialog.ShowModal();
  // ShowModal only hides the dialog, so its controls can still be read here.
  if (answer == kFindButtonId) controls.Take(settings);
  // Whatever closed the dialog, the settings are stored.
  settings.Store(prefs);
  if (answer != kFindButtonId) return;
  PaneAdapter adapter(pane);
  NoticeDialog notice(pane, prefs);
  PaneSearch(adapter, notice).FindNext(settings);
}

// Unlike Find, this dialog stays open while its buttons work on the pane, and one PaneSearch
// serves all clicks until it closes. The handlers capture locals by reference, which holds because
// ShowModal returns before they go.
void RunReplace(MainWindowEditView& pane, GlancewordPrefFile& prefs) {
  FindSettings settings = FindSettings::Load(prefs);
  TemplateDialog dialog(wxGetTopLevelParent(&pane));
  SearchControls controls;
  if (!dialog.Load(105) || !controls.Find(dialog)) return;
  wxTextCtrl* replacement = dialog.Control<wxTextCtrl>(kReplacementId);
  if (!replacement) return;
  controls.Show(settings);
  auto enable = [&] {
    for (int id : {kReplaceFindId, kReplaceOnceId, kReplaceAllId})
      if (auto* button = dialog.Control<wxButton>(id)) button->Enable(!controls.text->IsEmpty());
  };
  enable();
  controls.text->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { enable(); });
  PaneAdapter adapter(pane);
  NoticeDialog notice(pane, prefs);
  PaneSearch search(adapter, notice);
  dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
    const int id = event.GetId();
    // Close does not store anything itself; the lines after ShowModal do that for every way of
    // closing.
    if (id == kCloseButtonId) {
      dialog.EndModal(id);
      return;
    }
    controls.Take(settings);
    settings.Store(prefs);
    // An empty text is still stored, which disables Find Next, but it is not searched for.
    if (settings.text.empty()) return;
    // Read afresh at each click, since Take does not carry the replacement into the settings.
    const std::u16string with = FromWx(replacement->GetValue());
    if (id == kReplaceFindId) search.FindNext(settings);
    if (id == kReplaceOnceId) search.Replace(settings, with);
    if (id == kReplaceAllId) search.ReplaceAll(settings, with);
  });
  dialog.CentreOnParent();
  dialog.ShowModal();
  // Edits made since the last click are kept even when the dialog is simply closed, where Find
  // would drop them.
  controls.Take(settings);
  settings.Store(prefs);
}

}  // namespace

bool IsPaneSearchCommandEnabled(MainWindowEditView& pane, int command) {
  GlancewordPrefFile prefs;
  switch (command) {
    case kCommandFind:
    case kCommandReplace: return true;
    case kCommandFindNext: return !FindSettings::Load(prefs).text.empty();
    case kCommandUseSelectionForFind: return pane.SelectionEndUnits() > pane.SelectionStartUnits();
    default: return false;
  }
}

// True means that the command was recognised, not that something was found or changed: Find Next
// without a text and Use Selection without a selection also return true.
bool RunPaneSearchCommand(MainWindowEditView& pane, int command) {
  GlancewordPrefFile prefs;
  switch (command) {
    case kCommandFind: RunFind(pane, prefs); return true;
    case kCommandFindNext: {
      const FindSettings settings = FindSettings::Load(prefs);
      if (settings.text.empty()) return true;
      PaneAdapter adapter(pane);
      NoticeDialog notice(pane, prefs);
      PaneSearch(adapter, notice).FindNext(settings);
      return true;
    }
    case kCommandUseSelectionForFind: {
      FindSettings settings = FindSettings::Load(prefs);
      const uint32_t start = pane.SelectionStartUnits(), end = pane.SelectionEndUnits();
      if (end <= start) return true;
      // Only the text is replaced; the stored case, whole-word and wrap choices stay. No search is
      // started.
      settings.text = pane.PaneText().substr(start, end - start);
      settings.Store(prefs);
      return true;
    }
    case kCommandReplace: RunReplace(pane, prefs); return true;
    default: return false;
  }
}

}  // namespace glanceword
