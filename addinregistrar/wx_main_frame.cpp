// The registrar's main window.
#include "addinregistrar/wx_main_frame.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <filesystem>

#include "addinregistrar/registrar_commands.h"
#include "addinregistrar/registrar_texts.h"
#include "addinregistrar/registry_values.h"
#include "addinregistrar/window_position.h"
#include "addinregistrar/wx_plugwarden_view.h"
#include "addinregistrar/wx_registrar_dialogs.h"
#include "addinregistrar/wx_registrar_pictures.h"
#include "appframework/application_start.h"
#include "platform/kernel/paths.h"
#include "platform/ui/run_program.h"

namespace zr::addinregistrar {

namespace {

// Builds the registrar's main window around a PlugwardenView and passes menu and toolbar commands
// on to it. Both bars use the same command ids, so one binding serves a menu item and its button.
// States travel the other way: the view calls back into SetCommandState, which updates both bars.
// The window's position is read from the registry during construction and written back on closing.
constexpr const char* kPositionKey = "Software\\Zorvander\\Plugwarden\\WindowPosition";
// There is no resize border or maximize box, so the user cannot change the size fitted to the
// view.
constexpr long kFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;

// The literals are UTF-8; wxString's plain constructor would convert them by the current locale.
wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

void OpenRegistrarHelp() {
  const std::string page = GetHelpPagePath(ProgramHelpFolder(ModulePath()) + "zrxam");
  // Without a help page the command does nothing and shows no message.
  if (std::filesystem::is_regular_file(page)) ui::OpenWithDesktop(page);
}

MainFrame::MainFrame(PlugwardenDoc& doc)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(RegistrarText(kTitleText)), wxDefaultPosition, wxDefaultSize,
              kFrameStyle) {
  BuildMenu();
  BuildToolBar();
  // The message pane and the caps-lock and num-lock indicators.
  CreateStatusBar(3);
  // -1 gives the message pane all remaining width; the two indicators keep 40 pixels each.
  const int widths[] = {-1, 40, 40};
  GetStatusBar()->SetStatusWidths(3, widths);

  // The menu bar has to exist before the view, whose callback leads to SetCommandState and its use
  // of GetMenuBar.
  view_ = new PlugwardenView(
      this, doc, [this](int command, bool enabled, bool checked) { SetCommandState(command, enabled, checked); });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(view_, 1, wxEXPAND);
  SetSizerAndFit(sizer);
  // Placed after fitting, so that centring works with the final size.
  PlaceWindow();

  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { view_->BrowserMenuCommand(); }, kCmdBrowserMenu);
  const OfficeProgram programs[] = {OfficeProgram::kWord, OfficeProgram::kExcel, OfficeProgram::kOutlook,
                                    OfficeProgram::kPowerPoint};
  for (OfficeProgram program : programs) {
    // The enum value indexes kProgramCommands, so both must keep the same order. The program is
    // captured by value because the loop variable is gone when the handler runs.
    Bind(
        wxEVT_MENU, [this, program](wxCommandEvent&) { view_->ProgramMenuCommand(program); },
        kProgramCommands[static_cast<int>(program)]);
  }
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { view_->AddinVersionsCommand(); }, kCmdAddinVersions);
  // Close sends the close event, so leaving by the menu also saves the position and stops the
  // timer in OnClose.
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, kCmdExit);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        AboutDialog about(this);
        about.ShowModal();
      },
      kCmdAbout);
  Bind(
      wxEVT_MENU, [](wxCommandEvent&) { OpenRegistrarHelp(); }, kCmdHelp);
  // The lock keys are polled whenever the application goes idle.
  Bind(wxEVT_IDLE, [this](wxIdleEvent&) { UpdateLockIndicators(); });
}

void MainFrame::BuildMenu() {
  auto* bar = new wxMenuBar;
  auto* file = new wxMenu;
  file->Append(kCmdExit, Text("終了(&X)"));
  bar->Append(file, Text("ファイル(&F)"));
  auto* settings = new wxMenu;
  settings->Append(kCmdBrowserMenu, Text("ＩＥコンテキストメニュー(&C)..."));
  bar->Append(settings, Text("設定(&P)"));
  auto* addins = new wxMenu;
  addins->AppendCheckItem(kCmdWord, Text("Microsoft Word(&W)"));
  addins->AppendCheckItem(kCmdExcel, Text("Microsoft Excel(&E)"));
  addins->AppendCheckItem(kCmdOutlook, Text("Microsoft Outlook(&O)"));
  addins->AppendCheckItem(kCmdPowerPoint, Text("Microsoft PowerPoint(&P)"));
  bar->Append(addins, Text("アドイン(&A)"));
  auto* help = new wxMenu;
  // The text after the tab makes F1 the command's accelerator key.
  help->Append(kCmdHelp, Text("トピックの検索(&H)...\tF1"));
  help->AppendSeparator();
  help->Append(kCmdAbout, Text("バージョン情報(&A)..."));
  help->Append(kCmdAddinVersions, Text("アドインのバージョン情報(&V)..."));
  bar->Append(help, Text("ヘルプ(&H)"));
  SetMenuBar(bar);
}

void MainFrame::BuildToolBar() {
  wxToolBar* tools = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TOP);
  tools->SetToolBitmapSize(wxSize(16, 16));
  tools->AddTool(kCmdBrowserMenu, wxEmptyString, ToolbarPicture(kCmdBrowserMenu), Text("ＩＥコンテキストメニュー"));
  tools->AddSeparator();
  const char* tips[] = {"Microsoft Word", "Microsoft Excel", "Microsoft Outlook", "Microsoft PowerPoint"};
  for (int i = 0; i < 4; ++i)
    tools->AddCheckTool(kProgramCommands[i], wxEmptyString, ToolbarPicture(kProgramCommands[i]), wxNullBitmap,
                        Text(tips[i]));
  // Realize must follow the last added tool, or the tools may not appear.
  tools->Realize();
}

void MainFrame::SetCommandState(int command, bool enabled, bool checked) {
  if (wxMenuItem* item = GetMenuBar()->FindItem(command)) {
    item->Enable(enabled);
    // Check is valid only for checkable items, and the browser command is a plain one.
    if (item->IsCheckable()) item->Check(checked);
  }
  if (wxToolBar* tools = GetToolBar()) {
    tools->EnableTool(command, enabled);
    // The browser button was added as a plain tool, so it has no pressed state to set.
    if (command != kCmdBrowserMenu) tools->ToggleTool(command, checked);
  }
}

void MainFrame::PlaceWindow() {
  // A missing value becomes 30000, which leads to centring. Negative coordinates survive storage
  // as a DWORD: -5 is kept as 4294967291 and cast back to -5.
  const int savedX = static_cast<int>(
      ReadNumber(HKEY_CURRENT_USER, kPositionKey, "StartX").value_or(static_cast<DWORD>(kUnsavedPosition)));
  const int savedY = static_cast<int>(
      ReadNumber(HKEY_CURRENT_USER, kPositionKey, "StartY").value_or(static_cast<DWORD>(kUnsavedPosition)));
  WorkArea area;
  // A window on no display uses the first one; with no display at all the default 800 by 600 area
  // stands.
  if (int display = wxDisplay::GetFromWindow(this); display != wxNOT_FOUND || wxDisplay::GetCount() > 0) {
    wxRect client = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // GetRight and GetBottom name the last pixel inside: a width of 1280 from 0 gives 1279, so 1
    // is added.
    if (!client.IsEmpty()) area = {client.GetLeft(), client.GetTop(), client.GetRight() + 1, client.GetBottom() + 1};
  }
  if (std::optional<ScreenPoint> place = StartPosition(savedX, savedY, area))
    Move(place->x, place->y);
  else
    Centre();
}

void MainFrame::OnClose(wxCloseEvent& event) {
  int x = -1;
  int y = -1;
  // A minimized window has no useful position, so -1 is saved for both coordinates.
  if (!IsIconized()) GetPosition(&x, &y);
  WriteNumber(HKEY_CURRENT_USER, kPositionKey, "StartX", static_cast<DWORD>(x));
  WriteNumber(HKEY_CURRENT_USER, kPositionKey, "StartY", static_cast<DWORD>(y));
  // The frame is deleted later than this event, so a tick could otherwise still reach the view.
  view_->StopTimer();
  // Skip passes the event to the default handler, which destroys the frame; without it the window
  // would stay open.
  event.Skip();
}

void MainFrame::UpdateLockIndicators() {
  wxStatusBar* status = GetStatusBar();
  if (!status) return;
  const wxString caps = wxGetKeyState(WXK_CAPITAL) ? "CAP" : "";
  const wxString num = wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "";
  // Writing only on a change avoids redrawing the status bar at every idle event.
  if (status->GetStatusText(1) != caps) status->SetStatusText(caps, 1);
  if (status->GetStatusText(2) != num) status->SetStatusText(num, 2);
}

}  // namespace zr::addinregistrar
