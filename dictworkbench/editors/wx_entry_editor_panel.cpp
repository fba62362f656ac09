// The entry editor panel's window over the panel's choice and save machine.
#include "dictworkbench/editors/wx_entry_editor_panel.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/utils.h>

#include "appframework/application_info.h"
#include "appframework/wx_language_fonts.h"
#include "appframework/wx_options_editor.h"
#include "client/text_utils.h"
#include "dictworkbench/base/workbench_menus.h"
#include "platform/kernel/code_pages.h"

namespace {

// The scroll requests the machine knows, by event type.
int ScrollRequestOf(wxEventType type) {
  if (type == wxEVT_SCROLLWIN_LINEUP) return 0;
  if (type == wxEVT_SCROLLWIN_LINEDOWN) return 1;
  if (type == wxEVT_SCROLLWIN_PAGEUP) return 2;
  if (type == wxEVT_SCROLLWIN_PAGEDOWN) return 3;
  if (type == wxEVT_SCROLLWIN_THUMBRELEASE) return 4;
  if (type == wxEVT_SCROLLWIN_THUMBTRACK) return 5;
  if (type == wxEVT_SCROLLWIN_TOP) return 6;
  if (type == wxEVT_SCROLLWIN_BOTTOM) return 7;
  return -1;
}

// The least length in which the toolkit lays a scroll bar out, read once from a bar made for the
// purpose (the theme's buttons and slider decide it).
int ScrollBarLeastLength(wxWindow* parent, bool vertical) {
  static int lengths[2] = {-1, -1};
  int& length = lengths[vertical ? 1 : 0];
  if (length < 0) {
    auto* probe =
        new wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, vertical ? wxSB_VERTICAL : wxSB_HORIZONTAL);
    const wxSize least = probe->GetBestSize();
    length = vertical ? least.y : least.x;
    probe->Destroy();
  }
  return length;
}

}  // namespace

WxEntryEditorPanel::WxEntryEditorPanel(wxWindow* parent, wxWindowID id, EditorPanelOwner& owner, EditorMaker& maker)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN),
      panel_(owner, *this, maker) {
  panel_.CreateLocalEditors();
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    event.Skip();
    Guarded([this] { panel_.DoIdleWork(); });
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    const wxMouseState mouse = wxGetMouseState();
    Guarded([&] { panel_.OnSize(mouse.LeftIsDown() || mouse.MiddleIsDown() || mouse.RightIsDown()); });
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    Guarded([&] { panel_.OnShowWindow(event.IsShown()); });
  });
  Bind(wxEVT_SCROLLWIN_TOP, &WxEntryEditorPanel::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &WxEntryEditorPanel::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &WxEntryEditorPanel::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &WxEntryEditorPanel::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &WxEntryEditorPanel::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &WxEntryEditorPanel::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &WxEntryEditorPanel::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &WxEntryEditorPanel::OnScroll, this);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent& event) { Guarded([&] { panel_.OnNewEntryIn(event.GetId()); }); },
      kNewEntryRange.first, kNewEntryRange.first + kNewEntryRange.capacity - 1);
}

void WxEntryEditorPanel::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const SetCurrentEntryCancelledByUser&) {
    // The user kept the changed entry.
  } catch (...) {
    ReportLoopException(std::current_exception());
  }
}

LONG WxEntryEditorPanel::WindowHandle() { return WindowHandleOf(this); }

void WxEntryEditorPanel::PostKickIdle() { wxWakeUpIdle(); }

void WxEntryEditorPanel::SetScrollBar(bool vertical, int maximum, int page, int position) {
  // A panel shorter (narrower) than a scroll bar's least length shows no bar: the toolkit cannot
  // lay one out there, and nobody could use it.
  const int extent = vertical ? GetClientSize().y : GetClientSize().x;
  if (extent < ScrollBarLeastLength(this, vertical)) maximum = page = position = 0;
  SetScrollbar(vertical ? wxVERTICAL : wxHORIZONTAL, position, std::max(page - 1, 0), maximum);
}

void WxEntryEditorPanel::SetScrollPosition(bool vertical, int position) {
  SetScrollPos(vertical ? wxVERTICAL : wxHORIZONTAL, position);
}

void WxEntryEditorPanel::ScreenToPanel(LONG& x, LONG& y) {
  const wxPoint client = ScreenToClient(wxPoint(x, y));
  x = client.x;
  y = client.y;
}

void WxEntryEditorPanel::PopUpNewEntryMenu(const std::vector<std::u16string>& displayNames) {
  wxMenu menu;
  for (size_t i = 0; i < displayNames.size() && static_cast<int>(i) < kNewEntryRange.capacity; ++i)
    menu.Append(kNewEntryRange.first + static_cast<int>(i),
                wxString::FromUTF8(MultiByteFromWide(displayNames[i], CP_UTF8)));
  PopupMenu(&menu);
}

void WxEntryEditorPanel::OnScroll(wxScrollWinEvent& event) {
  const int request = ScrollRequestOf(event.GetEventType());
  if (request < 0) return;
  Guarded([&] { panel_.OnScroll(event.GetOrientation() == wxVERTICAL, request, event.GetPosition()); });
}

void WxEntryEditorPanel::UpdateFont(const LOGFONTA& font) {
  SetFont(FontOfLogFont(font));
  // The toolkit hands the font down to the editor's labels: each editor lays its controls out
  // again, so that label widths are measured in the new font.
  for (wxWindow* child : GetChildren()) child->SendSizeEvent();
  Refresh();
}
