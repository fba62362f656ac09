// The pop-up window's text pane laid out for a given width.
#include "popuptranslator/wx_main_window_edit_view.h"

TextMeasurer::Layout MainWindowEditView::MeasureRows(int width) {
  const wxString text = GetText();
  TextMeasurer::Layout layout;
  layout.rows = 0;
  const int rowHeight = TextHeight(0);
  wxString paragraph;
  auto flush = [&](const wxString& line) {
    size_t start = 0;
    do {
      size_t end = line.size();
      if (RowWidth(line.Mid(start)) > width) {
        // The longest stretch that fits, ending after a space when one is in it.
        size_t fit = start + 1;
        while (fit < line.size() && RowWidth(line.Mid(start, fit + 1 - start)) <= width) ++fit;
        const size_t space = line.rfind(' ', fit);
        end = (space != wxString::npos && space > start && space < fit) ? space + 1 : fit;
      }
      if (layout.rows == 0) layout.firstRowWidth = RowWidth(line.Mid(start, end - start));
      ++layout.rows;
      start = end;
    } while (start < line.size());
  };
  for (wxUniChar c : text) {
    if (c == '\n') {
      flush(paragraph);
      paragraph.clear();
    } else {
      paragraph += c;
    }
  }
  flush(paragraph);
  layout.height = layout.rows * rowHeight;
  return layout;
}

int MainWindowEditView::RowWidth(const wxString& row) { return row.empty() ? 0 : TextWidth(wxSTC_STYLE_DEFAULT, row); }
