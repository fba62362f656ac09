// The stand-in panes.
#include "dictworkbench/wx_panes.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dictworkbench/workbench_labels.h"
#include "platform/kernel/code_pages.h"

namespace {

// Supplies a plain search strip and empty named panels. The strip hands its look-ups to the
// MainWindowPort it refers to, started by Enter in the field or by a direct call of Lookup, so the
// port has to outlive it. Text passes between UTF-16 and wxString by way of UTF-8.
wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

constexpr UIText kSearchPrompt{"Look up:", "検索:", "Buscar:"};

}  // namespace

StandInSearchPane::StandInSearchPane(wxWindow* parent, MainWindowPort& owner) : wxPanel(parent), owner_(owner) {
  SetName("SearchPane");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kSearchPrompt.Pick())), 0,
           wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
  field_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  field_->SetName("SearchText");
  row->Add(field_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  SetSizer(row);
  // The empty string makes Lookup take what the field holds.
  field_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Lookup(std::u16string()); });
}

// ChangeValue, unlike SetValue, sends no text event, so filling the field from code does not pass
// for typing.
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
