// The registrar's main window: a fixed-size frame with its menu, toolbar and status bar around
// the form, opening where it was last closed.
#pragma once

#include <wx/frame.h>

#include "addinregistrar/plugwarden_doc.h"

namespace zr::addinregistrar {

class PlugwardenView;

class MainFrame : public wxFrame {
 public:
  explicit MainFrame(PlugwardenDoc& doc);

  PlugwardenView* view() const { return view_; }
  // Enables and checks the command's menu item and toolbar button.
  void SetCommandState(int command, bool enabled, bool checked);

 private:
  void BuildMenu();
  void BuildToolBar();
  void PlaceWindow();
  void OnClose(wxCloseEvent& event);
  void UpdateLockIndicators();

  PlugwardenView* view_ = nullptr;
};

// Opens the program's help page ("zrxam/index.htm" in the program's help folder,
// ProgramHelpFolder) with the desktop's program for it; nothing when there is none.
void OpenRegistrarHelp();

}  // namespace zr::addinregistrar
