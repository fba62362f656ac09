// The tray icon: wxTaskBarIcon with the picture and tip given, its button presses reported as
// the mouse messages of a notification-area icon.
#include "platform/ui/wx_tray_icon.h"

#include <X11/Xlib.h>
#include <wx/bmpbndl.h>
#include <wx/taskbar.h>

#include "platform/ui/wx_xpm.h"

namespace zr::ui {

class WxTrayIcon::Icon : public wxTaskBarIcon {
 public:
  Icon() {
    Bind(wxEVT_TASKBAR_LEFT_DOWN, [this](wxTaskBarIconEvent&) { Report(kTrayLeftButtonDown); });
    Bind(wxEVT_TASKBAR_RIGHT_DOWN, [this](wxTaskBarIconEvent&) { Report(kTrayRightButtonDown); });
  }
  std::function<void(unsigned)> onMouse;

 private:
  void Report(unsigned message) {
    if (onMouse) {
      auto handler = onMouse;  // the handler may remove the icon
      handler(message);
    }
  }
};

WxTrayIcon::WxTrayIcon(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {}

WxTrayIcon::~WxTrayIcon() { Remove(); }

bool WxTrayIcon::IsAvailable() {
  Display* display = connection_->display();
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  const bool hosted = XGetSelectionOwner(display, connection_->Intern(selection.c_str())) != None;
  connection_->Drain();
  return hosted;
}

bool WxTrayIcon::Show(const std::string& xpm, const std::string& tip, std::function<void(unsigned)> onMouse) {
  if (!IsAvailable()) return false;
  const wxBitmap bitmap = BitmapFromXpmText(xpm);
  if (!bitmap.IsOk()) return false;
  if (!icon_) icon_ = std::make_unique<Icon>();
  icon_->onMouse = std::move(onMouse);
  return icon_->SetIcon(wxBitmapBundle(bitmap), wxString::FromUTF8(tip));
}

void WxTrayIcon::Remove() {
  if (!icon_) return;
  icon_->onMouse = nullptr;
  icon_->RemoveIcon();
  // The toolkit may still deliver events to it: it goes once they are done.
  icon_.release()->Destroy();
}

bool WxTrayIcon::IsShown() const { return icon_ && icon_->IsIconInstalled(); }

bool WxTrayIcon::PopupMenu(wxMenu* menu) { return IsShown() && icon_->PopupMenu(menu); }

}  // namespace zr::ui
