// The rules of dialog 811 without its windows: the items its combo boxes offer and the refusal of
// two fields on one column.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/conversion/import_splitting.h"

// A blank (no column), then "1" to columnCount.
std::vector<std::u16string> ConversionFieldItems(int columnCount);
// True when two fields share a column (fields without a column never do).
bool HasSharedColumn(const ColumnMapping& mapping);
// The alert text of a shared column, in the interface language.
std::string SharedColumnText();
