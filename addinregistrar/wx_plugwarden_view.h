// The registrar's form (dialog 101): the browser entries' button and one check box per office
// program, refreshed from the registry every 500 ms, and the commands of the window.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <array>
#include <functional>

#include "addinregistrar/plugwarden_doc.h"

namespace zr::addinregistrar {

class PlugwardenView : public wxPanel {
 public:
  // `setCommand` enables and checks a command of the frame's menu and toolbar.
  using CommandSetter = std::function<void(int command, bool enabled, bool checked)>;
  PlugwardenView(wxWindow* parent, PlugwardenDoc& doc, CommandSetter setCommand);
  ~PlugwardenView() override;

  // The states of the browser entries and of every office program applied to the controls and
  // commands; what the timer runs.
  void RefreshStates();
  // Starts the refresh: the first states, the focus, the timer.
  void Start();
  void StopTimer() { timer_.Stop(); }

  // The commands, each run with the refresh stopped.
  void BrowserMenuCommand();
  void ProgramMenuCommand(OfficeProgram program);
  void ProgramBoxClicked(OfficeProgram program, bool checked);
  void AddinVersionsCommand();

 private:
  void RunCommand(const std::function<void()>& action);
  void Register(OfficeProgram program);
  void Unregister(OfficeProgram program);

  PlugwardenDoc& doc_;
  CommandSetter setCommand_;
  wxTimer timer_;
  int lastBrowserState_ = -1;
  std::array<int, 4> lastProgramStates_{};
};

}  // namespace zr::addinregistrar
