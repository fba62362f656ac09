// The pop-up window's text pane laid out for a given width.
#include "popuptranslator/wx_main_window_edit_view.h"

#include <algorithm>

#include "appframework/alerts.h"
#include "appframework/text_cap.h"
#include "appframework/ui_texts.h"
#include "platform/kernel/code_pages.h"

namespace keyglint {

namespace {

constexpr UIText kTextCut{
    "The pasted text was cut to its first 200,000 characters, the most Zorvander Keyglint takes at once.",
    "貼り付けたテキストは、Zorvander Keyglint が一度に扱える最大の 200,000 文字までに切り詰めました。",
    "El texto pegado se ha cortado a sus primeros 200.000 caracteres, lo máximo que Zorvander Keyglint "
    "admite de una vez."};

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t'; }

}  // namespace

MainWindowEditView::MainWindowEditView(wxWindow* parent, wxWindowID id) : EditText_LedNotifying(parent, id, false) {
  Bind(wxEVT_STC_MODIFIED, &MainWindowEditView::OnInsertCheck, this);
}

void MainWindowEditView::OnInsertCheck(wxStyledTextEvent& event) {
  event.Skip();
  if (!(event.GetModificationType() & wxSTC_MOD_INSERTCHECK) || SettingText()) return;
  const wxString inserted = event.GetString();
  // UTF-16 units are never more than the UTF-8 bytes: most insertions need no count.
  if (static_cast<size_t>(GetLength()) + inserted.utf8_str().length() <= kMaxPaneText) return;
  const size_t held = GetFieldText().size();
  const size_t room = held < kMaxPaneText ? kMaxPaneText - held : 0;
  const std::u16string text = zr::Utf8ToUtf16(inserted.utf8_string());
  const std::u16string_view kept = CapText(text, room);
  if (kept.size() == text.size()) return;
  const std::string keptBytes = zr::Utf16ToUtf8(std::u16string(kept));
  ChangeInsertion(static_cast<int>(keptBytes.size()), wxString::FromUTF8(keptBytes));
  CallAfter([] { ShowAlertDialog(302, kTextCut.Pick()); });
}

TextMeasurer::Layout MainWindowEditView::MeasureRows(int width, int heightLimit) {
  const wxString text = GetText();
  TextMeasurer::Layout layout;
  layout.rows = 0;
  // The pane wraps inside its text area, the width less its margins; a row holds what ends
  // before the area's right edge.
  int margins = GetMarginLeft() + GetMarginRight();
  for (int margin = 0; margin < GetMarginCount(); ++margin) margins += GetMarginWidth(margin);
  width = std::max(width - margins, 1);
  const int rowHeight = std::max(TextHeight(0), 1);
  // Rows past the limit are not laid out: a pasted document costs no more than the tallest pane.
  const int rowLimit = heightLimit / rowHeight + 1;
  // Lays out one paragraph; false once the row limit is reached.
  auto layOut = [&](const wxString& line) {
    size_t start = 0;
    do {
      const size_t fit = start + FittingLength(line, start, width);
      size_t end = fit;
      // Broken as the pane breaks a row: before the last word of what fits that follows a blank,
      // else at the first character that does not fit.
      if (fit < line.size())
        for (size_t at = fit - 1; at > start; --at)
          if (IsBlank(line[at - 1]) && !IsBlank(line[at])) {
            end = at;
            break;
          }
      if (layout.rows == 0) layout.firstRowWidth = RowWidth(line.Mid(start, end - start));
      ++layout.rows;
      start = end;
    } while (start < line.size() && layout.rows < rowLimit);
    return layout.rows < rowLimit;
  };
  size_t from = 0;
  while (true) {
    const size_t lineEnd = text.find('\n', from);
    const wxString line = text.Mid(from, lineEnd == wxString::npos ? wxString::npos : lineEnd - from);
    if (!layOut(line) || lineEnd == wxString::npos) break;
    from = lineEnd + 1;
  }
  layout.height = layout.rows * rowHeight;
  return layout;
}

size_t MainWindowEditView::FittingLength(const wxString& line, size_t start, int width) {
  const size_t left = line.size() - start;
  if (left <= 1) return left;
  // The prefix lengths that fit double until one does not (or the line ends); the longest that
  // fits lies between the last two, and is found by halving. Only about twice the row is measured.
  size_t fits = 1, tried = 2;
  while (tried <= left && RowWidth(line.Mid(start, tried)) < width) {
    fits = tried;
    tried = std::min(tried * 2, left + 1);
  }
  size_t tooLong = std::min(tried, left + 1);
  while (tooLong - fits > 1) {
    const size_t middle = fits + (tooLong - fits) / 2;
    (RowWidth(line.Mid(start, middle)) < width ? fits : tooLong) = middle;
  }
  return fits;
}

int MainWindowEditView::RowWidth(const wxString& row) { return row.empty() ? 0 : TextWidth(wxSTC_STYLE_DEFAULT, row); }

}  // namespace keyglint
