// The texts of the Details pane's cells: computed once per row for the columns shown, from the
// record's fields, the entry's inflection patterns and the display-name tables.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/base/cached_entry_ref.h"

// The text of column `column` (0 to 15) for `record` in the interface language `uiLanguage`;
// empty for the Weight column (its cell shows the slider) and for unknown columns.
std::u16string DetailsCellText(const CachedEntryRef& record, int column, int uiLanguage);
// The texts of `columns`, in their order.
std::vector<std::u16string> DetailsCellTexts(const CachedEntryRef& record, const std::vector<int>& columns,
                                             int uiLanguage);
