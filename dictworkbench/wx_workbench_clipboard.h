// The workbench's clipboard: the plain text of copied entries and, beside it, their export text
// in the private format "DictionaryBrowsing_ExportImport" (UTF-16 LE ended by a zero character),
// both offered at once.
#pragma once

#include <optional>
#include <string>

#include <wx/dataobj.h>

class WorkbenchClipboard {
 public:
  static const wxDataFormat& PrivateFormat();

  // Remembers the text on the clipboard now (just put there by a pane's copy).
  void NoteOwnText();
  // Offers the remembered text and the export text together. When another program has taken the
  // clipboard since the text was noted, nothing is offered (a newer copy is never overwritten)
  // and the answer is false.
  bool AddPrivateFormat(const std::u16string& exportText);
  // The private format's text, checked and capped; none when the clipboard holds no such data.
  std::optional<std::u16string> ReadPrivateFormat();

 private:
  std::optional<wxString> noted_;
};

// The private format's data object, for the clipboard and for drops.
class ExportImportDataObject : public wxCustomDataObject {
 public:
  ExportImportDataObject() : wxCustomDataObject(WorkbenchClipboard::PrivateFormat()) {}
  // The text of what was received, or empty.
  std::u16string Text() const;
};
