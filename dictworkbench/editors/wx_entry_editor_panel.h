// The entry editor panel's window: it hosts the chosen editor's window, lays it out at idle time,
// scrolls it when the panel is smaller than the editor's least size, and offers the user
// dictionaries for a new entry.
#pragma once

#include <wx/window.h>

#include "dictworkbench/editors/dict_entry_editor.h"
#include "platform/ui/log_font.h"

class WxEntryEditorPanel : public wxWindow, private EditorPanelView {
 public:
  WxEntryEditorPanel(wxWindow* parent, wxWindowID id, EditorPanelOwner& owner, EditorMaker& maker);

  DictEntryEditor& Panel() { return panel_; }
  // The panel's font becomes the given one (the interface language's), handed down to the
  // editor's labels, which are laid out again; its text fields take their languages' fonts when
  // they show their next entry.
  void UpdateFont(const LOGFONTA& font);

 private:
  LONG WindowHandle() override;
  bool IsWindowVisible() override { return IsShown(); }
  void PostKickIdle() override;
  void GetPanelClientSize(int& width, int& height) override { wxWindow::GetClientSize(&width, &height); }
  void SetPanelClientSize(int width, int height) override { wxWindow::SetClientSize(width, height); }
  void SetScrollBar(bool vertical, int maximum, int page, int position) override;
  int GetScrollPosition(bool vertical) override { return GetScrollPos(vertical ? wxVERTICAL : wxHORIZONTAL); }
  void SetScrollPosition(bool vertical, int position) override;
  void ScreenToPanel(LONG& x, LONG& y) override;
  void PopUpNewEntryMenu(const std::vector<std::u16string>& displayNames) override;

  void OnScroll(wxScrollWinEvent& event);
  // Runs a step of the panel; a cancelled save question keeps the entry, other failures are
  // reported.
  void Guarded(const std::function<void()>& work);

  DictEntryEditor panel_;
};
