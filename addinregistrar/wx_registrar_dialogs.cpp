// The registrar's dialogs on the window layer's dialog templates.
#include "addinregistrar/wx_registrar_dialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <cstdint>
#include <filesystem>

#include "addinregistrar/registry_values.h"
#include "addinregistrar/wx_registrar_pictures.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"

// Builds the registrar's dialogs from numbered templates and connects their controls to the
// document and the configuration. Each constructor loads its template before it looks up controls
// by id, and goes on without a control that is not found. The entries dialog edits only the
// pictures in its list and copies them into the caller's set when OK is accepted. The removal
// dialog does its work from a one-shot timer that fires inside its modal loop. AddRegistrarDialogs
// puts the templates into the program's table, so it belongs before the first dialog.
void AddRegistrarDialogResources(zr::ui::ResourceTable& table);

namespace zr::addinregistrar {

namespace {

constexpr int kJapanese = 1;
constexpr int kTimerId = 9999;

wxString Text(const std::string& utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

void AddRegistrarDialogs() {
  // The static's initialiser runs once, so repeated calls add nothing; the comma expression gives
  // the call a value to store.
  static const bool added = (AddRegistrarDialogResources(ui::ResourceTable::Program()), true);
  (void)added;
}

std::string RegistrarDialogName(int number) { return ui::MakeResourceName(number, kJapanese); }

AboutDialog::AboutDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, wxEmptyString) {
  ui::LoadDialogTemplate(this, RegistrarDialogName(100));
  std::string product = ReadString(HKEY_LOCAL_MACHINE, kMachineKey, "ProductName", SIZE_MAX);
  // Without a configured product name the label keeps the template's text.
  if (auto* name = dynamic_cast<wxStaticText*>(FindWindow(1056)); name && !product.empty())
    name->SetLabel(Text(product));
  // The one button is both the accepting and the escaping one, so Enter, Escape and the close box
  // all end the dialog through it.
  SetAffirmativeId(1);
  SetEscapeId(1);
  CentreOnParent();
}

IEContextMenuDialog::IEContextMenuDialog(wxWindow* parent, IEContextMenuSet& set)
    : wxDialog(parent, wxID_ANY, wxEmptyString), set_(set) {
  ui::LoadDialogTemplate(this, RegistrarDialogName(130));
  list_ = dynamic_cast<wxListCtrl*>(FindWindow(1003));
  if (list_) {
    // AssignImageList hands the images to the list, which deletes them; SetImageList would leave
    // that to the dialog.
    list_->AssignImageList(CreateCheckImages(), wxIMAGE_LIST_SMALL);
    list_->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, list_->GetClientSize().x);
    // Row i is entry i. TransferDataFromWindow relies on this order, so the list must not be
    // sorted.
    for (size_t i = 0; i < set_.entries.size(); ++i)
      list_->InsertItem(static_cast<long>(i), Text(set_.entries[i].caption), set_.entries[i].enabled ? 1 : 0);
    list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list_->SetFocus();
    // The event is not skipped, so the list's own click handling does not run. The row is
    // therefore selected by hand, and before the switch, because ToggleSelected acts on the
    // selected row.
    list_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
      int flags = 0;
      long row = list_->HitTest(event.GetPosition(), flags);
      if (row != wxNOT_FOUND) {
        list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        ToggleSelected();
      }
    });
    list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
      const int key = event.GetKeyCode();
      if (key == WXK_SPACE) {
        ToggleSelected();
      } else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        // The list would take Enter as its own; in the dialog it presses OK.
        wxCommandEvent press(wxEVT_BUTTON, 1);
        // Button 1 is the affirmative one, so the dialog's normal handling calls
        // TransferDataFromWindow before it closes.
        ProcessWindowEvent(press);
      } else {
        // Other keys go on to the list, which keeps the arrow keys moving the selection.
        event.Skip();
      }
    });
  }
  if (auto* language = dynamic_cast<wxChoice*>(FindWindow(1005))) {
    language->Append(Text("日本語"));
    language->SetSelection(0);
  }
  // BrowserMenuCommand compares the modal result with this 1 before it applies the set.
  SetAffirmativeId(1);
  SetEscapeId(2);
  CentreOnParent();
}

IEContextMenuDialog::~IEContextMenuDialog() {
  if (list_) list_->DeleteAllItems();
}

void IEContextMenuDialog::ToggleSelected() {
  long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row == -1) return;
  wxListItem item;
  item.SetId(row);
  item.SetMask(wxLIST_MASK_IMAGE);
  list_->GetItem(item);
  // The picture is the only record of the state while the dialog is open: image 1 becomes 0, and
  // any other becomes 1.
  list_->SetItemImage(row, item.GetImage() == 1 ? 0 : 1);
}

// wxWidgets calls this when OK is accepted and not on Cancel, so a cancelled dialog leaves the
// caller's set as it was.
bool IEContextMenuDialog::TransferDataFromWindow() {
  if (!list_) return true;
  for (size_t i = 0; i < set_.entries.size() && static_cast<long>(i) < list_->GetItemCount(); ++i) {
    wxListItem item;
    item.SetId(static_cast<long>(i));
    item.SetMask(wxLIST_MASK_IMAGE);
    list_->GetItem(item);
    set_.entries[i].enabled = item.GetImage() == 1;
  }
  return true;
}

AddinVersionsDialog::AddinVersionsDialog(wxWindow* parent, const PlugwardenDoc& doc)
    : wxDialog(parent, wxID_ANY, wxEmptyString) {
  ui::LoadDialogTemplate(this, RegistrarDialogName(138));
  list_ = dynamic_cast<wxListCtrl*>(FindWindow(1040));
  if (list_) {
    list_->InsertColumn(0, Text("対象"), wxLIST_FORMAT_LEFT, 100);
    list_->InsertColumn(1, Text("ファイル名"), wxLIST_FORMAT_LEFT, 180);
    list_->InsertColumn(2, Text("名称"), wxLIST_FORMAT_LEFT, 180);
    list_->InsertColumn(3, Text("バージョン"), wxLIST_FORMAT_LEFT, 80);
    // The 2002 and then the 2000 versions, in the table's order. A library file carries no
    // version resource here, so a row of an existing file shows its target only.
    long row = 0;
    // The row is always v - 4: version 4 fills row 0 and version 6 fills row 2.
    for (int v = 4; v < kVersionCount; ++v, ++row) {
      list_->InsertItem(row, kAddinVersions[v].name);
      const std::string& fileName = doc.configuration().fileName[v];
      if (std::filesystem::is_regular_file(doc.AddinPath(fileName))) continue;
      list_->SetItem(row, 1, Text(fileName));
      list_->SetItem(row, 2, Text("不明"));
      list_->SetItem(row, 3, Text("不明"));
    }
  }
  SetAffirmativeId(1);
  SetEscapeId(1);
  CentreOnParent();
}

RemovingAddinDialog::RemovingAddinDialog(wxWindow* parent, PlugwardenDoc& doc, int version)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_RAISED),
      doc_(doc),
      version_(version),
      timer_(this, kTimerId) {
  ui::LoadDialogTemplate(this, RegistrarDialogName(141));
  Bind(wxEVT_TIMER, &RemovingAddinDialog::OnTimer, this, kTimerId);
  Centre();
}

void RemovingAddinDialog::Run(wxWindow* parent, PlugwardenDoc& doc, int version) {
  if (doc.RemovalBlocked(version)) return;
  RemovingAddinDialog dialog(parent, doc, version);
  // The timer is started before the modal loop, whose event handling then delivers the tick. If no
  // timer can be had, the removal runs at once without a notice.
  if (!dialog.timer_.StartOnce(500)) {
    doc.UnregisterAddinVersion(version, false, true);
    return;
  }
  dialog.ShowModal();
}

void RemovingAddinDialog::OnTimer(wxTimerEvent&) {
  // The removal runs inside the handler, so the notice stays up until it returns. EndModal is
  // valid here because Run shows the dialog modally.
  doc_.UnregisterAddinVersion(version_, false, true);
  EndModal(wxID_OK);
}

}  // namespace zr::addinregistrar
