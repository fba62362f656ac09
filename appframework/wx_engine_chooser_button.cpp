// The language-pair chooser button.
#include "appframework/wx_engine_chooser_button.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "appframework/application_info.h"
#include "appframework/framework_dialogs.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_offscreen_drawing.h"
#include "appframework/wx_options_editor.h"
#include "client/engine_config.h"
#include "platform/ui/x11_taskbar.h"

namespace {
// The menu's item for the engine's options (its own text: the Spanish differs from the option
// page's button).
constexpr UIText kMenuOptions{"&Translation Options...", "翻訳設定(&T)...", "&Opciones de traducción..."};
}  // namespace

// Shows the current language pair on a push button and opens a menu for choosing another pair or
// editing the engine's options. Pair state comes from the chooser base, while the owner supplies
// and stores the engine preferences. A menu command returns to the window as an event, whose id is
// turned back into a pair index or starts the options editor. Redraw prepares the picture, label
// and size that Paint then uses.
EngineChooserButton_SupportEngineOptions::EngineChooserButton_SupportEngineOptions(wxWindow* parent, int id,
                                                                                   wxSize size)
    : wxControl(parent, id, wxDefaultPosition, size, wxBORDER_NONE), width_(size.x) {
  SetMinSize(size);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  // Either button's press opens the menu; a press soon after another reaches the window as a
  // double click alone, and opens it as well.
  for (const auto& press : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK})
    Bind(press, [this](wxMouseEvent&) { ShowEngineMenu(); });
  // The menu numbers pairs upwards from kFirstPairCommand, so the subtraction recovers the index:
  // kFirstPairCommand + 2 is pair 2.
  Bind(
      wxEVT_MENU, [this](wxCommandEvent& event) { ChooseEngineAt(event.GetId() - kFirstPairCommand); },
      kFirstPairCommand, kLastPairCommand);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { RunReportingErrors([this] { EditOptions(); }); }, kChooserOptionsCommand);
}

void EngineChooserButton_SupportEngineOptions::SetChooserOwner(EngineChooserOwner* owner) {
  owner_ = owner;
  // The base gets the owner before Redraw asks it for the current pair.
  SetOwner(owner, true);
  Redraw();
}

void EngineChooserButton_SupportEngineOptions::ShowEngineMenu() {
  // Runs before the pairs are fetched, so the menu is built from the refreshed state.
  EngineChooser::Update();
  wxMenu menu;
  const std::vector<std::string>& pairs = OfferedPairs();
  // Pairs beyond kLastPairCommand are left out, because their ids would fall outside the range
  // bound in the constructor.
  for (size_t i = 0; i < pairs.size() && kFirstPairCommand + static_cast<int>(i) <= kLastPairCommand; ++i) {
    // The pair names come from the locator: '&' is shown as it is.
    wxString text = wxString::FromUTF8(GetLanguagePairDisplayName(pairs[i]));
    text.Replace("&", "&&");
    auto* item = new wxMenuItem(&menu, kFirstPairCommand + static_cast<int>(i), text, wxString(), wxITEM_CHECK);
    wxBitmap picture = PairPictureOn(GetPairBitmapName(pairs[i]), wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    if (picture.IsOk()) item->SetBitmap(picture);
    // The menu owns the item from here on and deletes it, so it is not freed here.
    menu.Append(item);
    item->Check(pairs[i] == GetCurrentLanguagePair());
    item->Enable(IsUsable(i));
  }
  menu.AppendSeparator();
  menu.Append(kChooserOptionsCommand, wxString::FromUTF8(kMenuOptions.Pick()));
  // The current pair over the button, on the display's work area (the window manager's), and
  // higher still over a task bar that hides itself.
  const wxPoint origin = ClientToScreen(wxPoint(0, 0));
  // If the current pair is not among those offered, this equals the number of pairs: with 5
  // offered it is 5, one past the last index.
  const auto current = std::find(pairs.begin(), pairs.end(), GetCurrentLanguagePair()) - pairs.begin();
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  MenuPosition at = EngineMenuPosition(origin.x, origin.y, static_cast<int>(current), static_cast<int>(pairs.size()),
                                       work.GetBottom() + 1, zr::ui::TaskbarHidesItself());
  // The position is computed in screen coordinates, but PopupMenu expects them relative to this
  // window.
  PopupMenu(&menu, ScreenToClient(wxPoint(at.x, at.y)));
}

void EngineChooserButton_SupportEngineOptions::Redraw() {
  const std::string& pair = GetCurrentLanguagePair();
  picture_ = LoadPairPicture(GetPairBitmapName(pair));
  // The label is text for Paint to draw when no picture could be loaded; with a picture it stays
  // empty.
  SetLabel(picture_.IsOk() ? wxString() : wxString::FromUTF8(GetEngineConfigLabel(pair)));
  SetToolTip(wxString::FromUTF8(GetLanguagePairDisplayName(pair)));
  if (picture_.IsOk()) {
    // Measured against the width given at construction, not the present one, so the button can
    // shrink again after a wide picture. With width_ 60 and a picture 70 wide, the result is 70
    // plus twice kFace. Without a picture the size is left as it is.
    const wxSize size(std::max(width_, picture_.GetWidth() + 2 * kFace), picture_.GetHeight() + 2 * kFace);
    SetMinSize(size);
    SetSize(size);
    if (GetParent()) GetParent()->Layout();
  }
  Refresh();
}

void EngineChooserButton_SupportEngineOptions::Paint() {
  wxAutoBufferedPaintDC dc(this);
  const wxRect all(GetClientSize());
  // The parent's colour is laid down first, so it shows wherever the native button face leaves
  // pixels uncovered.
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  wxRendererNative::Get().DrawPushButton(this, dc, all, 0);
  if (picture_.IsOk()) {
    // Halving the spare room centres the picture: 100 wide with a picture of 60 starts at 20.
    DrawTransparentBitmap(dc, picture_, (all.width - picture_.GetWidth()) / 2, (all.height - picture_.GetHeight()) / 2,
                          *wxWHITE);
    return;
  }
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  dc.DrawLabel(GetLabel(), all, wxALIGN_CENTER);
}

// Does nothing without an owner. The preferences are fetched for a newly created engine
// specification, handed to the editor, and stored under the same specification only if the editor
// returns true.
void EngineChooserButton_SupportEngineOptions::EditOptions() {
  if (!owner_) return;
  EngineSpecificationRef spec = CreateConfiguredEngine(GetCurrentLanguagePair());
  zr::ComPtr<IDispatch> preferences = owner_->GetEnginePreferences(spec);
  WxEditorOwner parent(wxGetTopLevelParent(this));
  if (owner_->ShowEngineOptionsEditor(spec, preferences.Get(), &parent))
    owner_->PutEnginePreferences(spec, preferences.Get());
}
