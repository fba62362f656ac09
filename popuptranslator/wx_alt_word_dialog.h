// The alternate chooser on wxWidgets: a list without caption, with a line round it, of the
// engine's other translations of a word, opened at the word; Enter or a double click takes the
// highlighted one, Left and Right take it and move on to the neighbouring word, Escape or a click
// elsewhere closes it.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/vlbox.h>

#include "popuptranslator/alternate_chooser.h"

namespace keyglint {

// A list of wide strings the control keeps itself, each row its text with a little room around.
class ListBox_Led : public wxVListBox {
 public:
  ListBox_Led(wxWindow* parent, wxWindowID id);
  void SetListFont(const wxFont& font);
  void Append(const std::vector<std::u16string>& texts);
  void ClearItems();
  const std::u16string& Text(size_t index) const { return texts_[index]; }
  size_t Count() const { return texts_.size(); }
  // The row's text measured in the list's font.
  ChooserTextSize Measure(size_t index) const;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t index) const override;
  wxCoord OnMeasureItem(size_t index) const override;

 private:
  std::vector<std::u16string> texts_;
};

class AltWordDialog : public wxDialog {
 public:
  // `at`: the screen point of the word's first character.
  AltWordDialog(wxWindow* owner, const std::vector<std::u16string>& alternates, const std::u16string& currentWord,
                const wxFont& font, wxPoint at);
  // Runs the list; true when a row was taken (ChosenIndex may still be -1 when none was
  // highlighted).
  bool Choose();
  int ChosenIndex() const { return chosen_; }
  // WXK_LEFT or WXK_RIGHT when one of them closed the list, else 0.
  int ExitKey() const { return exitKey_; }
  ListBox_Led* List() { return list_; }

 private:
  void Take(int exitKey);

  ListBox_Led* list_;
  int chosen_ = -1;
  int exitKey_ = 0;
  bool wasActive_ = false;
};

}  // namespace keyglint
