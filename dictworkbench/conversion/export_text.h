// The text of a tab-separated or old-format export of user-dictionary entries: dialog 811 asks
// for the columns (or the engine's own format), then one line per entry.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/conversion/export_lines.h"
#include "dictworkbench/conversion/tab_import.h"

// The export text; empty when the dialog was cancelled or any read failed.
std::u16string ExportEntriesAsText(const std::vector<const ExportEntryRecord*>& entries, TabImportHost& host);

// One mapped line (CR LF ended) of `columnCount` columns.
std::u16string FormatMappedExportLine(const ExportEntryRecord& entry, SchemaLists& lists, const ColumnMapping& mapping,
                                      int columnCount);
