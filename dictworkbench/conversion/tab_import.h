// The tab-separated text import: a user's text file measured, its columns chosen in dialog 811
// and its rows converted by the writer of the engine's kind into the engine's import document.
#pragma once

#include <cstddef>
#include <string>

#include "dictworkbench/conversion/import_splitting.h"
#include "dictworkbench/base/schema_lists.h"

// The widest line an import offers columns for.
inline constexpr int kMaxImportColumns = 25;

// What dialog 811 is opened with and answers: the old-format box's state (in and out), whether
// it is offered, the column of each field (in and out), how many columns the boxes offer and the
// box's label (empty hides it).
struct ConversionFieldsRequest {
  bool useOldFormat = false;
  bool offerOldFormat = false;
  ColumnMapping mapping{-1, -1, -1, -1, -1, -1, -1, -1};
  int columnCount = 0;
  std::string checkBoxLabel;
};

// What the import asks of the workbench.
class TabImportHost {
 public:
  virtual ~TabImportHost() = default;
  virtual std::u16string EngineFullName() = 0;
  virtual std::u16string SourceLanguageName() = 0;
  virtual std::u16string TranslationLanguageName() = 0;
  virtual SchemaLists& Schema() = 0;
  // Alert 303 with the text (UTF-8).
  virtual void ShowWarning(const std::string& text) = 0;
  // Runs dialog 811 over the request; true for OK.
  virtual bool RunConversionFieldsDialog(ConversionFieldsRequest& request) = 0;
};

// The label of 811's old-format box for the engine of that full name in the interface language;
// empty for an engine of neither of the maker's kinds.
std::string OldFormatBoxLabel(const std::u16string& engineFullName);

// The default mapping for a file whose widest line has `widest` fields.
ColumnMapping DefaultImportMapping(int widest);

// The import document of a file's bytes (the count may include trailing zero bytes); empty when
// nothing is to be imported (no data, Cancel, an old format the engine has no writer for, or any
// failure, shown by its own alert where it has one).
std::u16string ConvertTabSeparatedText(const unsigned char* bytes, size_t count, TabImportHost& host);
