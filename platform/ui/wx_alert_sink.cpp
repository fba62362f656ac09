// Alerts as wxWidgets dialogs.
#include "platform/ui/wx_alert_sink.h"

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "platform/ui/line_breaks.h"

namespace zr::ui {
namespace {

constexpr int kAlertWidthDlu = 242;
constexpr int kButtonWidthDlu = 40;
constexpr int kButtonHeightDlu = 15;

wxArtID IconArt(AlertIcon icon) {
  switch (icon) {
    case AlertIcon::kError: return wxART_ERROR;
    case AlertIcon::kWarning: return wxART_WARNING;
    case AlertIcon::kInformation: return wxART_INFORMATION;
    case AlertIcon::kNone: break;
  }
  return wxArtID();
}

std::u32string CodePoints(const wxString& text) {
  std::u32string points;
  for (const wxUniChar c : text) points.push_back(static_cast<char32_t>(c.GetValue()));
  return points;
}

wxString FromCodePoints(const std::u32string& points) {
  wxString text;
  for (const char32_t c : points) text += wxUniChar(static_cast<wxUint32>(c));
  return text;
}

class AlertDialog : public wxDialog {
 public:
  AlertDialog(wxWindow* owner, const AlertContent& alert, long extraStyle)
      : wxDialog(owner, wxID_ANY, wxString::FromUTF8(alert.caption), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | extraStyle) {
    const int width = ConvertDialogToPixels(wxSize(kAlertWidthDlu, 0)).x;
    const wxSize button = ConvertDialogToPixels(wxSize(kButtonWidthDlu, kButtonHeightDlu));
    const int margin = ConvertDialogToPixels(wxSize(7, 7)).x;

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    int textWidth = width - 2 * margin;
    if (alert.icon != AlertIcon::kNone) {
      wxBitmap icon = wxArtProvider::GetBitmap(IconArt(alert.icon), wxART_MESSAGE_BOX);
      body->Add(new wxStaticBitmap(this, kAlertIconId, icon), 0, wxALL, margin);
      textWidth -= icon.GetWidth() + margin;
    }
    auto* text = new wxStaticText(this, kAlertTextId, Wrapped(wxString::FromUTF8(alert.text), textWidth),
                                  wxDefaultPosition, wxDefaultSize, alert.centred ? wxALIGN_CENTRE_HORIZONTAL : 0);
    body->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, margin);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (const AlertButton& b : alert.buttons) {
      auto* control = new wxButton(this, b.id, wxString::FromUTF8(b.label), wxDefaultPosition, button);
      control->Bind(wxEVT_BUTTON, [this, id = b.id](wxCommandEvent&) { EndModal(id); });
      buttons->Add(control, 0, wxLEFT, margin);
    }
    if (!alert.buttons.empty()) SetDefaultItem(FindWindow(alert.buttons.front().id));
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(2); });

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    all->SetMinSize(wxSize(width, -1));
    SetSizerAndFit(all);
    CentreOnScreen();
  }

 private:
  // The text in lines no wider than `width` in the dialog's font: broken at spaces, and in
  // Japanese between characters (a Japanese sentence has no spaces to break at).
  wxString Wrapped(const wxString& text, int width) const {
    const TextWidth measure = [this](const std::u32string& piece) { return GetTextExtent(FromCodePoints(piece)).x; };
    const std::vector<std::u32string> lines = BreakLines(CodePoints(text), width, measure);
    wxString wrapped;
    for (size_t i = 0; i < lines.size(); ++i) wrapped += (i ? "\n" : "") + FromCodePoints(lines[i]);
    return wrapped;
  }
};

// Keeps an alert from going down with its owner: a window destroyed while its alert waits (its
// program let it go meanwhile, e.g. at an automation client's word) would delete its children, the
// alert on the caller's stack among them. The alert leaves the owner first and ends as closed by
// its close box.
class OwnerWatch {
 public:
  OwnerWatch(wxWindow* owner, wxDialog& alert) : owner_(owner), alert_(alert) {
    if (owner_) owner_->Bind(wxEVT_DESTROY, &OwnerWatch::OnOwnerDestroyed, this);
  }
  ~OwnerWatch() {
    if (owner_) owner_->Unbind(wxEVT_DESTROY, &OwnerWatch::OnOwnerDestroyed, this);
  }
  OwnerWatch(const OwnerWatch&) = delete;
  OwnerWatch& operator=(const OwnerWatch&) = delete;

  // The owner while it lives.
  wxWindow* Owner() const { return owner_; }

 private:
  void OnOwnerDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetWindow() != owner_) return;
    owner_->RemoveChild(&alert_);
    owner_ = nullptr;
    if (alert_.IsModal()) alert_.EndModal(2);
  }

  wxWindow* owner_;
  wxDialog& alert_;
};

}  // namespace

int WxAlertSink::Show(const AlertContent& alert) {
  wxWindow* owner = owner_ ? owner_ : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  // An alert whose owner is not on the screen (a program started hidden, waiting for its hot key)
  // has no window of its own program to stand on: it is kept above other programs' windows, where
  // a window manager that refuses it the focus would otherwise map it below the window in front.
  const wxWindow* ownerFrame = owner ? wxGetTopLevelParent(owner) : nullptr;
  const bool ownerHidden = !ownerFrame || !ownerFrame->IsShown();
  AlertDialog dialog(owner, alert, ownerHidden ? wxSTAY_ON_TOP : 0);
  OwnerWatch watch(owner, dialog);
  if (whenShown) {
    auto hook = whenShown;
    dialog.Bind(wxEVT_INIT_DIALOG, [&dialog, hook](wxInitDialogEvent& event) {
      event.Skip();
      dialog.CallAfter([&dialog, hook] { hook(dialog); });
    });
  }
  const int answer = dialog.ShowModal();
  // The window the alert stood on takes the keyboard back, as a message box's owner does: the
  // window manager may otherwise hand it to another program's window as the alert goes.
  if (wxWindow* frame = watch.Owner() ? wxGetTopLevelParent(watch.Owner()) : nullptr; frame && frame->IsShown())
    frame->Raise();
  return answer;
}

void WxAlertSink::Beep() { wxBell(); }

}  // namespace zr::ui
