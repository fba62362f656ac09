// The registrar's dialogs: the about box (100), the browser entries (130), the add-in versions
// (138) and the notice shown while an add-in is removed (141).
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include "addinregistrar/ie_context_menu.h"
#include "addinregistrar/plugwarden_doc.h"

class wxListCtrl;

namespace zr::addinregistrar {

// Adds the dialog templates to the program's resource table (once).
void AddRegistrarDialogs();
// The template of dialog `number`: the registrar's texts are Japanese only.
std::string RegistrarDialogName(int number);

// Dialog 100 with the product name of the machine configuration when it has one.
class AboutDialog : public wxDialog {
 public:
  explicit AboutDialog(wxWindow* parent);
};

// Dialog 130: each entry of the set a row whose picture shows it on or off; a click or the space
// key switches the selected row. OK copies the pictures into the entries' enabled flags.
class IEContextMenuDialog : public wxDialog {
 public:
  IEContextMenuDialog(wxWindow* parent, IEContextMenuSet& set);
  ~IEContextMenuDialog() override;
  wxListCtrl* list() const { return list_; }
  // Switches the selected row.
  void ToggleSelected();

 private:
  bool TransferDataFromWindow() override;

  IEContextMenuSet& set_;
  wxListCtrl* list_ = nullptr;
};

// Dialog 138: the 2002 and 2000 add-in libraries, one row each.
class AddinVersionsDialog : public wxDialog {
 public:
  AddinVersionsDialog(wxWindow* parent, const PlugwardenDoc& doc);
  wxListCtrl* list() const { return list_; }

 private:
  wxListCtrl* list_ = nullptr;
};

// Dialog 141: shown while the version's add-in is removed; the removal runs once the dialog
// has been on the screen for a moment, and the dialog then closes.
class RemovingAddinDialog : public wxDialog {
 public:
  RemovingAddinDialog(wxWindow* parent, PlugwardenDoc& doc, int version);
  // Nothing when the version's program runs (an Office 2000 one); else the dialog and the removal.
  static void Run(wxWindow* parent, PlugwardenDoc& doc, int version);

 private:
  void OnTimer(wxTimerEvent&);

  PlugwardenDoc& doc_;
  int version_;
  wxTimer timer_;
};

}  // namespace zr::addinregistrar
