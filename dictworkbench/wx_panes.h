// Stand-ins for the workbench's panes until the panes themselves come: a search field that
// starts look-ups, and empty panels in the places of the Details pane, the entry editor, the
// Dictionaries pane and the error pane.
#pragma once

#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/textctrl.h>

#include "dictworkbench/panes.h"

// The search field across the top: Enter clears the results and looks the text up in the
// source texts, exact matches, any part of speech.
class StandInSearchPane : public wxPanel {
 public:
  StandInSearchPane(wxWindow* parent, MainWindowPort& owner);
  void SetSearchText(const std::u16string& text);
  // Clears the results ("doing lookup") and starts the look-up; `text` empty: the field's text.
  void Lookup(const std::u16string& text);
  wxTextCtrl* Field() { return field_; }

 private:
  MainWindowPort& owner_;
  wxTextCtrl* field_;
};

// An empty panel in the place of a pane still to come; its name says which.
class StandInPanel : public wxPanel {
 public:
  StandInPanel(wxWindow* parent, const char* name, long style);
};
