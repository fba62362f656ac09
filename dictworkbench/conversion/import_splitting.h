// Cutting a tab-separated import text into rows of fields (mapped to the eight generic fields or
// kept as the first nineteen columns), and the line measures of the text formats: the field count
// of a line and the recognition of the workbench's header lines.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One row of fields: 8 for a mapped row, 19 for an unmapped one.
using ImportRow = std::vector<std::u16string>;

// The column feeding each generic field (-1: none), in the order Source, Translation, Part of
// Speech, Source Inflection 1 to 5.
using ColumnMapping = std::array<int, 8>;

inline constexpr size_t kMappedFieldCount = 8;
inline constexpr size_t kUnmappedFieldCount = 19;

// The rows of a text whose lines end with LF (no CR), in line order. Lines beginning with ";"
// are comments and give no row; an empty line gives a row of defaults. Without a mapping every
// row is unmapped.
std::vector<ImportRow> SplitImportText(std::u16string_view text, const ColumnMapping* mapping);

// The row of the line beginning at `position`, which is moved past the line's LF (or to the end).
// Mapped: field 2 defaults to "Noun" and a column mapped to it is read as an old-format keyword.
// Unmapped: columns 0 to 18 in order, further ones ignored.
ImportRow SplitImportLine(std::u16string_view text, size_t& position, const ColumnMapping* mapping);
// The same row written over `row`, whose strings keep their storage: a loop over many lines
// allocates only for fields longer than any before them.
void SplitImportLine(std::u16string_view text, size_t& position, const ColumnMapping* mapping, ImportRow& row);

// The line beginning at `position` without its LF; `position` is moved past the LF.
std::u16string ReadCommentLine(std::u16string_view text, size_t& position);

// The field count of a line: its TABs plus one when it holds any character other than CR, else 0.
// `position` stands at the start of a line or on the LF that ended the previous one (stepped
// over), and is left on the line's own LF or at the end of the text.
int CountLineFields(std::u16string_view text, size_t& position);

// True when a comment line begins with one of the four header lines, letter case ignored.
bool IsFormatHeaderLine(std::u16string_view line);
