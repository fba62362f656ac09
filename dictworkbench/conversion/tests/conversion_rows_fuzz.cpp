// Fuzz target: any UTF-16 text, split with and without a column mapping and written by each
// conversion writer from its rows and line by line, must give one document the XML reader loads
// with one entry per accepted row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dictworkbench/conversion/conversion_writers.h"
#include "dictworkbench/conversion/tests/schema_name_lists.h"

namespace {

class EntryCounter : public XMLReaderHelper {
 public:
  void HandleDocumentElement(IXMLDOMElement* root) override {
    for (auto child = FirstChildOf(root); child; child = NextSiblingOf(child.Get()))
      if (NameOf(child.Get()) == u"Entry") ++entries;
  }
  int entries = 0;
};

// The text converted line by line must give the document of its split rows.
void Check(ConversionWriter& writer, const std::u16string& text, const ColumnMapping* mapping) {
  const std::vector<ImportRow> rows = SplitImportText(text, mapping);
  int accepted = 0;
  for (const ImportRow& row : rows) accepted += writer.AcceptsRow(row) ? 1 : 0;
  const std::u16string document = writer.ConvertRows(rows);
  if (writer.ConvertText(text, mapping) != document) std::abort();
  EntryCounter counter;
  try {
    counter.LoadFromText(document);
  } catch (...) {
    std::abort();  // the engine's import would refuse the whole document
  }
  if (counter.entries != accepted) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  // The first eight bytes choose the columns of the mapping (-1 for values from 32 up).
  ColumnMapping mapping;
  for (size_t i = 0; i < mapping.size(); ++i) mapping[i] = data[i] < 32 ? data[i] : -1;
  std::u16string text;
  for (size_t i = 8; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);

  SchemaNameLists lists;
  ConversionWriter generic(lists, u"English", u"Japanese");
  Check(generic, text, &mapping);
  OldFormatConversionWriter oldFormat(lists);
  Check(oldFormat, text, nullptr);
  JEFormatConversionWriter japaneseToEnglish(lists);
  Check(japaneseToEnglish, text, nullptr);
  return 0;
}
