// The About box.
#include "appframework/wx_about_box.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "appframework/ui_texts.h"
#include "platform/ui/wx_own_label_button.h"

namespace {

// Builds a dialog exactly as large as its picture, which a child window paints with the program's
// name and version. Both AboutBox constructors go through Build, which adds the OK button only for
// the captioned box. SplashBox takes the box without the button and leads clicks, keys, a close
// request and its timer to Dismiss. It is made on the heap by Show, because Dismiss ends in
// Destroy, which deletes it.
constexpr UIText kAbout{"About %s", "%s について", "Acerca de %s"};
constexpr UIText kOK{"OK", "OK", "Aceptar"};
constexpr int kOKLeft = 220;
constexpr int kOKBottomGap = 6;

// The application's name below the company's line, without the company's name when it begins
// with it ("Zorvander プレフデックコントロールパネル").
wxString NameLine(const std::string& name) {
  const wxString line = wxString::FromUTF8(name);
  wxString rest;
  // "Zorvander Nearmark" gives "Nearmark"; the blank belongs to the prefix, so a name that is just
  // "Zorvander" is kept whole.
  return line.StartsWith("Zorvander ", &rest) ? rest : line;
}

// Our own picture, a sky-to-sea gradient with the program's name, and the version number drawn
// over it at the bottom right.
class AboutPicture : public wxWindow {
 public:
  AboutPicture(wxWindow* parent, const std::string& name, const std::string& version)
      : wxWindow(parent, kAboutPictureId, wxPoint(0, 0), wxSize(kAboutPictureWidth, kAboutPictureHeight)),
        name_(NameLine(name)),
        version_(wxString::FromUTF8(version)),
        reduced_(VersionTextIsReduced(version)) {
    // wxAutoBufferedPaintDC requires this style; it also stops the background from being erased
    // before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  }

 private:
  void Paint() {
    wxAutoBufferedPaintDC dc(this);
    wxRect all(0, 0, kAboutPictureWidth, kAboutPictureHeight);
    dc.GradientFillLinear(all, wxColour(28, 62, 120), wxColour(170, 205, 235), wxSOUTH);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(font.GetPointSize() * 2);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText("Zorvander", 24, 24);
    // The name's line gets a smaller font until it fits between the margins.
    const int nameTop = 24 + dc.GetCharHeight();
    // The margins leave 391 - 48 = 343 pixels. Shrinking stops at 8 points whatever the width, and
    // nameTop, taken before the loop, does not move.
    while (dc.GetTextExtent(name_).x > kAboutPictureWidth - 2 * 24 && font.GetPointSize() > 8) {
      font.SetPointSize(font.GetPointSize() - 1);
      dc.SetFont(font);
    }
    dc.DrawText(name_, 24, nameTop);

    wxFont small = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A GUI font of 10 points becomes 8.
    if (reduced_) small.SetFractionalPointSize(small.GetFractionalPointSize() * 4 / 5);
    dc.SetFont(small);
    dc.SetTextForeground(wxColour(20, 30, 60));
    wxSize extent = dc.GetTextExtent(version_);
    // The text is placed from its far corner: an extent of 60 by 16 is drawn at x = 391 - 10 - 60
    // = 321 and y = 235 - 12 - 16 = 207.
    dc.DrawText(version_, kAboutPictureWidth - 10 - extent.x, kAboutPictureHeight - 12 - extent.y);
  }
  wxString name_;
  wxString version_;
  bool reduced_;
};

}  // namespace

bool VersionTextIsReduced(const std::string& version) { return version.size() >= 18; }

AboutBox::AboutBox(wxWindow* parent, const std::string& applicationName, const std::string& version)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(ReplaceFirst(kAbout.Pick(), "%s", applicationName))) {
  Build(applicationName, version, true);
}

AboutBox::AboutBox(wxWindow* parent, const std::string& applicationName, const std::string& version, long style)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style) {
  Build(applicationName, version, false);
}

void AboutBox::Build(const std::string& applicationName, const std::string& version, bool withOK) {
  SetClientSize(kAboutPictureWidth, kAboutPictureHeight);
  auto* picture = new AboutPicture(this, applicationName, version);
  // The version item holds the text; the picture draws it.
  (new wxStaticText(this, kAboutVersionId, wxString::FromUTF8(version)))->Hide();
  // The picture covers the whole client area, so it goes behind its siblings to leave the OK
  // button visible.
  picture->Lower();
  if (withOK) {
    auto* ok = zr::ui::MakeOwnLabelButton(this, wxID_OK, wxString::FromUTF8(kOK.Pick()));
    wxSize button = ok->GetSize();
    // A button 25 pixels high gets its top at 235 - 25 - 6 = 204.
    ok->Move(kOKLeft, kAboutPictureHeight - button.y - kOKBottomGap);
    SetDefaultItem(ok);
    ok->Raise();
  }
  CentreOnScreen();
}

SplashBox::SplashBox(wxWindow* parent, const std::string& applicationName, const std::string& version)
    : AboutBox(parent, applicationName, version, wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR) {
  auto dismiss = [this](wxEvent&) { Dismiss(); };
  // Mouse events do not travel from a child to its parent, and the picture covers the box, so the
  // click is bound on the picture too. The base constructor has already run Build, so the picture
  // exists here.
  FindWindow(kAboutPictureId)->Bind(wxEVT_LEFT_DOWN, dismiss);
  Bind(wxEVT_LEFT_DOWN, dismiss);
  Bind(wxEVT_CHAR_HOOK, dismiss);
  // A dialog's default answer to a close request does not destroy it, so this goes through Dismiss
  // as well.
  Bind(wxEVT_CLOSE_WINDOW, dismiss);
  timer_.Bind(wxEVT_TIMER, dismiss);
}

SplashBox* SplashBox::Show(wxWindow* parent, const std::string& applicationName, const std::string& version,
                           int shownForMs) {
  auto* splash = new SplashBox(parent, applicationName, version);
  // The static Show of this class hides the inherited one, hence the qualified call. Update then
  // paints at once, as the event loop may not be running yet during start-up.
  splash->wxDialog::Show();
  splash->Update();
  splash->timer_.StartOnce(shownForMs);
  return splash;
}

void SplashBox::Dismiss() {
  // Destroy only queues the window for deletion, so a second click or a late timer event can still
  // arrive; this makes it do nothing.
  if (IsBeingDeleted()) return;
  timer_.Stop();
  // Hiding takes the box off the screen now, while its deletion waits for idle time.
  Hide();
  Destroy();
}
