// The engine's options editor on the window layer.
#include "appframework/wx_options_editor.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <map>

#include "appframework/ui_texts.h"
#include "client/message_wait.h"
#include "client/text_utils.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wx_own_label_button.h"

namespace {

// Shows an options model as a modeless dialog and reports once how it ended. The presenter
// registers itself on construction; Show builds a label and a choice list per option, and each
// selection goes straight to the model. OK, Cancel, the close box, Close and the destructor all
// meet in Finish, which calls the caller's callback. Windows are named to the editor by numbers
// kept in one process-wide table. The pump's turns keep events flowing while the editor waits.
constexpr UIText kOK{"OK", "OK", "Aceptar"};
constexpr UIText kCancel{"Cancel", "キャンセル", "Cancelar"};

std::map<LONG, wxWindow*>& Handles() {
  static std::map<LONG, wxWindow*> handles;
  return handles;
}

wxString Text(const char* const (&texts)[3]) {
  return wxString::FromUTF8(PickByUILanguage(CurrentUILanguage(), texts[0], texts[1], texts[2]));
}

}  // namespace

LONG WindowHandleOf(wxWindow* window) {
  if (!window) return 0;
  // A window asked for again gets the number it already has, so the destroy handler below is bound
  // once per window. Numbers count up from 0x10; 0 stands for no window.
  for (const auto& [handle, known] : Handles())
    if (known == window) return handle;
  static LONG next = 0x10;
  const LONG handle = next++;
  Handles()[handle] = window;
  // The handle dies with the window.
  window->Bind(wxEVT_DESTROY, [handle, window](wxWindowDestroyEvent& event) {
    // Destroy events of child windows travel up to their parents, so one that is not this window's
    // own must leave the entry alone.
    if (event.GetEventObject() == window) Handles().erase(handle);
    event.Skip();
  });
  return handle;
}

wxWindow* WindowFromHandle(LONG handle) {
  auto found = Handles().find(handle);
  return found == Handles().end() ? nullptr : found->second;
}

WxOptionsDialogPresenter::WxOptionsDialogPresenter() : replaced_(SetOptionsDialogPresenter(this)) {}

WxOptionsDialogPresenter::~WxOptionsDialogPresenter() {
  // Puts back the presenter found at construction, so nested presenters have to go in the reverse
  // order of their making.
  SetOptionsDialogPresenter(replaced_);
  // A dialog still open closes as Cancel does, so that its editor reports back.
  Finish(false);
}

void WxOptionsDialogPresenter::Show(LONG ownerWindow, const std::u16string& title, OptionsEditorModel& model,
                                    std::function<void(bool)> closed) {
  closed_ = std::move(closed);
  dialog_ =
      new wxDialog(WindowFromHandle(ownerWindow), wxID_ANY, wxString::FromUTF8(MultiByteFromWide(title, CP_UTF8)));
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  // The choices take the width a long title gives the dialog.
  grid->AddGrowableCol(1);
  for (size_t i = 0; i < model.Options().size(); ++i) {
    const EditorOption& option = *model.Options()[i];
    grid->Add(new wxStaticText(dialog_, kOptionsFirstLabelId + static_cast<int>(i), Text(option.label)), 0,
              wxALIGN_CENTER_VERTICAL);
    auto* choice = new wxChoice(dialog_, kOptionsFirstChoiceId + static_cast<int>(i));
    for (const EditorOption::Choice& c : option.choices) choice->Append(Text(c.label));
    choice->SetSelection(model.Chosen(i));
    // The handler holds the model by reference, so the model must outlive the dialog.
    choice->Bind(wxEVT_CHOICE, [&model, i](wxCommandEvent& event) { model.Choose(i, event.GetSelection()); });
    grid->Add(choice, 1, wxEXPAND);
  }
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(zr::ui::MakeOwnLabelButton(dialog_, wxID_OK, wxString::FromUTF8(kOK.Pick())), 0, wxRIGHT, 6);
  buttons->Add(zr::ui::MakeOwnLabelButton(dialog_, wxID_CANCEL, wxString::FromUTF8(kCancel.Pick())));
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(grid, 1, wxEXPAND | wxALL, 12);
  all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  dialog_->SetSizerAndFit(all);
  // Wide enough for the whole title: the window manager shortens a title wider than its window
  // ("Zorvander Shared Transl…"). The title bar's font is the window manager's, so the title is
  // measured in the dialog's bold font, with room for the bar's icon and buttons.
  constexpr int kTitleBarButtons = 120;
  const wxFont bold = dialog_->GetFont().Bold();
  int titleWidth = 0;
  dialog_->GetTextExtent(dialog_->GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &bold);
  titleWidth += kTitleBarButtons;
  // The dialog is only ever widened: a title 300 pixels wide needs 420, so a dialog of 350 grows
  // to 420 and one of 500 stays as it is.
  if (dialog_->GetSize().x < titleWidth) {
    dialog_->SetSize(wxSize(titleWidth, dialog_->GetSize().y));
    dialog_->SetMinSize(dialog_->GetSize());
  }
  dialog_->Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, wxID_OK);
  dialog_->Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, wxID_CANCEL);
  dialog_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(false); });
  dialog_->CentreOnParent();
  dialog_->Show();
}

void WxOptionsDialogPresenter::Close() { Finish(false); }

// Both members are emptied before the callback runs, so a second call does nothing and the
// callback may show a new dialog.
void WxOptionsDialogPresenter::Finish(bool confirmed) {
  if (!dialog_) return;
  std::exchange(dialog_, nullptr)->Destroy();
  if (auto closed = std::exchange(closed_, nullptr)) closed(confirmed);
}

void WxEditorOwner::Enable(bool enable) {
  if (window_) window_->Enable(enable);
}

bool WxEditorMessagePump::PumpOne() {
  if (!DispatchQueuedMessages()) return false;
  // Waits at most 50 ms for a window event, so that the queued messages get their turn again even
  // when no event comes.
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(50);
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  return true;
}
