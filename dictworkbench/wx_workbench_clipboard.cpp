// The workbench's clipboard of copied entries.
#include "dictworkbench/wx_workbench_clipboard.h"

#include <wx/clipbrd.h>

#include "dictworkbench/conversion/import_decoding.h"
#include "dictworkbench/conversion/import_export_files.h"

namespace {

std::optional<wxString> ClipboardText() {
  wxClipboardLocker locker;
  if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return std::nullopt;
  wxTextDataObject text;
  if (!wxTheClipboard->GetData(text)) return std::nullopt;
  return text.GetText();
}

}  // namespace

const wxDataFormat& WorkbenchClipboard::PrivateFormat() {
  static const wxDataFormat format("DictionaryBrowsing_ExportImport");
  return format;
}

void WorkbenchClipboard::NoteOwnText() { noted_ = ClipboardText(); }

bool WorkbenchClipboard::AddPrivateFormat(const std::u16string& exportText) {
  // An X selection has one owner, so the format cannot be added to what is there: the text is
  // offered again with it, unless the clipboard no longer holds the noted text.
  if (noted_ != ClipboardText()) return false;
  wxClipboardLocker locker;
  if (!locker) return false;
  auto* both = new wxDataObjectComposite;
  if (noted_) both->Add(new wxTextDataObject(*noted_), true);
  auto* data = new ExportImportDataObject;
  const std::string bytes = Utf16LeBytes(exportText + u'\0', false);
  data->SetData(bytes.size(), bytes.data());
  both->Add(data, !noted_);
  return wxTheClipboard->SetData(both);
}

std::optional<std::u16string> WorkbenchClipboard::ReadPrivateFormat() {
  wxClipboardLocker locker;
  if (!locker || !wxTheClipboard->IsSupported(PrivateFormat())) return std::nullopt;
  ExportImportDataObject data;
  if (!wxTheClipboard->GetData(data)) return std::nullopt;
  return data.Text();
}

std::u16string ExportImportDataObject::Text() const {
  return DecodeTransferBlock(static_cast<const unsigned char*>(GetData()), GetSize());
}
