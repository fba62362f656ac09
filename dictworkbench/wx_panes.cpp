// The stand-in panes.
#include "dictworkbench/wx_panes.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dictworkbench/workbench_labels.h"
#include "platform/kernel/code_pages.h"

namespace {

wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

constexpr UIText kSearchPrompt{"Look up:", "検索:", "Buscar:"};

}  // namespace

StandInEntryList::StandInEntryList(wxWindow* parent, MainWindowPort& owner)
    : wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                wxLB_EXTENDED | wxBORDER_SUNKEN | wxVSCROLL),
      owner_(owner) {
  SetName("EntryList");
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { owner_.NoteSelectionChanged(); });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    owner_.SetActivePanel(this);
    event.Skip();
  });
}

void StandInEntryList::Add(const CachedEntryRef& record) {
  records_.push_back(record);
  Append(FromUtf16(record->title));
}

void StandInEntryList::ClearRows() {
  records_.clear();
  Clear();
}

void StandInEntryList::Remove(const std::vector<CachedEntryRef>& records) {
  for (int row = RowCount() - 1; row >= 0; --row) {
    if (std::find(records.begin(), records.end(), records_[static_cast<size_t>(row)]) == records.end()) continue;
    records_.erase(records_.begin() + row);
    Delete(static_cast<unsigned>(row));
  }
}

std::vector<CachedEntryRef> StandInEntryList::GetSelectedEntries() const {
  std::vector<CachedEntryRef> selected;
  for (int row = 0; row < RowCount(); ++row)
    if (IsSelected(row)) selected.push_back(records_[static_cast<size_t>(row)]);
  return selected;
}

int StandInEntryList::SelectedCount() const { return static_cast<int>(GetSelectedEntries().size()); }

int StandInEntryList::CurrentRow() const {
  wxArrayInt rows;
  return GetSelections(rows) > 0 ? rows[0] : -1;
}

void StandInEntryList::SelectAll(bool select) {
  for (int row = 0; row < RowCount(); ++row) {
    if (select)
      Select(row);
    else
      Deselect(row);
  }
  owner_.NoteSelectionChanged();
}

bool StandInEntryList::HasFocus() { return FindFocus() == this; }

void StandInEntryList::GoTo(int row) {
  if (row < 0 || row >= RowCount()) return;
  DeselectAll();
  Select(row);
  owner_.NoteSelectionChanged();
}

StandInSearchPane::StandInSearchPane(wxWindow* parent, MainWindowPort& owner) : wxPanel(parent), owner_(owner) {
  SetName("SearchPane");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kSearchPrompt.Pick())), 0,
           wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
  field_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  field_->SetName("SearchText");
  row->Add(field_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  SetSizer(row);
  field_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Lookup(std::u16string()); });
}

void StandInSearchPane::SetSearchText(const std::u16string& text) { field_->ChangeValue(FromUtf16(text)); }

void StandInSearchPane::Lookup(const std::u16string& text) {
  const std::u16string wanted = text.empty() ? zr::Utf8ToUtf16(field_->GetValue().utf8_string()) : text;
  owner_.ClearResults(kOperationDoingLookup.Pick());
  owner_.StartLookup(wanted, u"SourceText", u"ExactMatch", u"AnyPOS");
}

StandInPanel::StandInPanel(wxWindow* parent, const char* name, long style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style) {
  SetName(name);
}
