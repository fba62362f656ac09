// The save question, from its template in the interface language.
#include "dictworkbench/editors/wx_save_question.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/ui_texts.h"
#include "dictworkbench/editors/editor_dialogs.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

constexpr int kSaveQuestionDialog = 802;
// The control has the same number as its dialog template; one is looked up among the resources,
// the other among the dialog's children.
constexpr int kQuestionText = 802;

}  // namespace

// Returns null when the template cannot be loaded; otherwise the caller must destroy the dialog.
wxDialog* MakeSaveQuestion(wxWindow* parent, const std::string& reason) {
  AddEntryEditorDialogsOnce();
  auto* dialog = new wxDialog(parent, wxID_ANY, wxString());
  if (!zr::ui::LoadDialogTemplate(dialog, MakeResourceName(kSaveQuestionDialog))) {
    dialog->Destroy();
    return nullptr;
  }
  ApplicationInfo* info = CurrentApplicationInfo();
  wxString title = dialog->GetTitle();
  // Without application information the placeholder is replaced by nothing, so no "%s" is shown.
  title.Replace("%s", wxString::FromUTF8(info ? info->GetApplicationName() : std::string()));
  dialog->SetTitle(title);
  if (auto* text = wxDynamicCast(dialog->FindWindow(kQuestionText), wxStaticText)) {
    const std::string question = SubstituteMessageParams(std::string(text->GetLabel().ToUTF8()), reason);
    const wxSize room = text->GetSize();  // the label would widen the control
    text->SetLabel(wxString::FromUTF8(question));
    text->Wrap(room.x);  // a long reason goes on to a second line
    // Setting the label and wrapping can both resize the control, so the template's size is put
    // back last.
    text->SetSize(room);
  }
  // Each button ends the modal loop with its own id, which becomes ShowModal's result.
  for (int id : {kSaveAnswer, kCancelAnswer, kDiscardAnswer})
    dialog->Bind(
        wxEVT_BUTTON, [dialog, id](wxCommandEvent&) { dialog->EndModal(id); }, id);
  // Escape thus counts as cancelling.
  dialog->SetEscapeId(kCancelAnswer);
  dialog->SetAffirmativeId(kSaveAnswer);
  if (auto* save = wxDynamicCast(dialog->FindWindow(kSaveAnswer), wxButton)) save->SetDefault();
  dialog->CentreOnParent();
  return dialog;
}

int AskSaveQuestion(wxWindow* parent, const std::string& reason) {
  wxDialog* dialog = MakeSaveQuestion(parent, reason);
  // A question that cannot be shown counts as cancelled, so the caller is never told to save or
  // discard without an answer.
  if (!dialog) return kCancelAnswer;
  const int answer = dialog->ShowModal();
  dialog->Destroy();
  // Any result other than save or discard is turned into cancel.
  return answer == kSaveAnswer || answer == kDiscardAnswer ? answer : kCancelAnswer;
}
