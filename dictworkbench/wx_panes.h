// Stand-ins for the workbench's panes until the panes themselves come: an entry list of titles
// with its counts, a search field that starts look-ups, and empty panels in the places of the
// Details pane, the entry editor, the Dictionaries pane and the error pane.
#pragma once

#include <string>
#include <vector>

#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "dictworkbench/panes.h"

// The entry list: one row per record, its title; counts of rows, found and selected entries.
class StandInEntryList : public wxListBox, public MainWindowPanel {
 public:
  StandInEntryList(wxWindow* parent, MainWindowPort& owner);

  void Add(const CachedEntryRef& record);
  void ClearRows();
  void Remove(const std::vector<CachedEntryRef>& records);
  std::vector<CachedEntryRef> GetSelectedEntries() const;
  int RowCount() const { return static_cast<int>(records_.size()); }
  int FoundCount() const { return static_cast<int>(records_.size()); }
  int SelectedCount() const;

  void PanelActivated() override {}
  void PanelDeactivated() override {}
  void SelectAll(bool select) override;
  void GoToFirst() override { GoTo(0); }
  bool CanGoToFirst() override { return !records_.empty(); }
  void GoToPrevious() override { GoTo(CurrentRow() - 1); }
  bool CanGoToPrevious() override { return CurrentRow() > 0; }
  void GoToNext() override { GoTo(CurrentRow() + 1); }
  bool CanGoToNext() override { return CurrentRow() + 1 < RowCount(); }
  void GoToLast() override { GoTo(RowCount() - 1); }
  bool CanGoToLast() override { return !records_.empty(); }
  void CopySelection() override {}
  bool HasFocus() override;

 private:
  // The first selected row, or -1.
  int CurrentRow() const;
  void GoTo(int row);

  MainWindowPort& owner_;
  std::vector<CachedEntryRef> records_;
};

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
