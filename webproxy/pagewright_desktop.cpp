// The proxy program's toolkit loop and tray.
#include "webproxy/pagewright_desktop.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/ui/wx_tray_icon.h"
#include "platform/ui/x11_connection.h"

PagewrightDesktop::PagewrightDesktop() = default;

std::unique_ptr<PagewrightDesktop> PagewrightDesktop::Start(const char* programName) {
  // The toolkit sees the program's name only: the proxy's own switches are not its options.
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  int argc = 1;
  char* argv[] = {const_cast<char*>(programName), nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return nullptr;
  auto connection = zr::ui::X11Connection::Open();
  if (!connection) {
    wxEntryCleanup();
    return nullptr;
  }
  // No window of the program ever opens: the loop ends on Quit alone.
  wxTheApp->SetExitOnFrameDelete(false);
  std::unique_ptr<PagewrightDesktop> desktop(new PagewrightDesktop);
  desktop->tray_ = std::make_unique<zr::ui::WxTrayIcon>(std::move(connection));
  return desktop;
}

PagewrightDesktop::~PagewrightDesktop() {
  tray_->Remove();
  tray_.reset();
  wxEntryCleanup();
}

std::unique_ptr<TaskBarIcon> PagewrightDesktop::MakeIcon(const std::string& xpm) {
  return std::make_unique<TaskBarIcon>(*tray_, xpm, [](std::function<void()> task) {
    if (wxTheApp) wxTheApp->CallAfter(std::move(task));
  });
}

void PagewrightDesktop::Run() { wxTheApp->MainLoop(); }

void PagewrightDesktop::Quit() {
  wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
}
