// Row splitting of import texts and the field count and header tests of their lines.
#include "dictworkbench/conversion/import_splitting.h"

#include "dictworkbench/conversion/conversion_vocabulary.h"

namespace {

// Cuts import text into rows and measures single lines, working on a view of the text and a
// position the caller holds. The row loop hands lines beginning with ";" to the comment reader and
// the others to the line splitter; both leave the position past the LF, so the loop resumes at a
// line start. The field counter instead stops on the LF, so its caller has to allow for that.
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kTab = u'\t';

// Folds A to Z only; all other characters must match exactly.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool StartsWithIgnoringCase(std::u16string_view line, std::u16string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (LowerAscii(line[i]) != LowerAscii(prefix[i])) return false;
  return true;
}

}  // namespace

std::vector<ImportRow> SplitImportText(std::u16string_view text, const ColumnMapping* mapping) {
  std::vector<ImportRow> rows;
  size_t position = 0;
  while (position < text.size()) {
    if (text[position] == u';')
      ReadCommentLine(text, position);
    else
      rows.push_back(SplitImportLine(text, position, mapping));
  }
  return rows;
}

ImportRow SplitImportLine(std::u16string_view text, size_t& position, const ColumnMapping* mapping) {
  ImportRow row;
  SplitImportLine(text, position, mapping, row);
  return row;
}

void SplitImportLine(std::u16string_view text, size_t& position, const ColumnMapping* mapping, ImportRow& row) {
  row.resize(mapping ? kMappedFieldCount : kUnmappedFieldCount);
  // A reused row still holds the previous line's fields, and a short line would otherwise keep
  // them in the columns it lacks.
  for (std::u16string& field : row) field.clear();
  if (mapping) row[2] = u"Noun";
  size_t column = 0;
  size_t start = position;
  for (;;) {
    const bool atEnd = position >= text.size();
    // The end of the text acts as a line feed, so a last line without one still stores its final
    // field.
    const char16_t c = atEnd ? kLineFeed : text[position];
    if (c != kTab && c != kLineFeed) {
      ++position;
      continue;
    }
    const std::u16string_view value = text.substr(start, position - start);
    if (mapping) {
      for (size_t field = 0; field < kMappedFieldCount; ++field) {
        // The scan goes on after a match because one column may feed several fields: with fields 0
        // and 1 both mapped to column 0, the line "cat" fills both.
        if ((*mapping)[field] < 0 || static_cast<size_t>((*mapping)[field]) != column) continue;
        row[field] = field == 2 ? POSFromOldFormatKeyword(value) : value;
      }
    } else if (column < kUnmappedFieldCount) {
      row[column] = value;
    }
    if (atEnd) break;
    ++position;
    if (c == kLineFeed) break;
    ++column;
    start = position;
  }
}

std::u16string ReadCommentLine(std::u16string_view text, size_t& position) {
  const size_t end = text.find(kLineFeed, position);
  const size_t stop = end == std::u16string_view::npos ? text.size() : end;
  std::u16string line(text.substr(position, stop - position));
  position = end == std::u16string_view::npos ? text.size() : end + 1;
  return line;
}

int CountLineFields(std::u16string_view text, size_t& position) {
  if (position < text.size() && text[position] == kLineFeed) ++position;
  int tabs = 0;
  bool holdsText = false;
  for (; position < text.size() && text[position] != kLineFeed && text[position] != 0; ++position) {
    if (text[position] == kTab) ++tabs;
    // A CR alone is no data, but a TAB is: "a", TAB, "b", CR gives 2, a lone TAB also 2 and a lone
    // CR 0.
    if (text[position] != u'\r') holdsText = true;
  }
  return holdsText ? tabs + 1 : 0;
}

bool IsFormatHeaderLine(std::u16string_view line) {
  for (std::u16string_view header : {kHeaderFormatA1, kHeaderFormat25, kHeaderFormatA2, kHeaderFormatJE})
    if (StartsWithIgnoringCase(line, header)) return true;
  return false;
}
