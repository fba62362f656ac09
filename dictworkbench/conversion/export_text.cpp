// The text of a tab-separated or old-format export.
#include "dictworkbench/conversion/export_text.h"

#include <algorithm>

#include "dictworkbench/conversion/conversion_vocabulary.h"
#include "dictworkbench/conversion/conversion_writers.h"

namespace {

// The texts of the inflections after the base form: for each shown name with forms, after the
// first, the forms joined with blanks.
std::vector<std::u16string> InflectionTexts(const ExportEntryRecord& entry, SchemaLists& lists) {
  const zr::ComPtr<IDictionaryBrowsingSchema> schema = lists.GetSchema();
  const zr::ComPtr<IDictionaryLookupResultEntry> object = entry.GetEntry();
  std::vector<std::u16string> texts;
  if (!object) return texts;
  // The first shown name that has forms is the base form and is left out, so the first text
  // returned belongs to the second such name.
  bool baseSkipped = false;
  for (const std::u16string& name : lists.GetSourceInflectionNames(entry.SourcePartOfSpeech())) {
    if (!SourceInflectionShown(schema.Get(), name)) continue;
    const std::vector<std::u16string> forms = SourceFormsOrNone(object.Get(), name);
    // A name without forms takes no place here, so later texts move up. FormatOldExportLine
    // differs: there such a name uses up a slot.
    if (forms.empty()) continue;
    if (!baseSkipped) {
      baseSkipped = true;
      continue;
    }
    std::u16string joined;
    for (const auto& form : forms) joined += (joined.empty() ? u"" : u" ") + form;
    texts.push_back(joined);
  }
  return texts;
}

}  // namespace

std::u16string FormatMappedExportLine(const ExportEntryRecord& entry, SchemaLists& lists, const ColumnMapping& mapping,
                                      int columnCount) {
  // Read once per line, before the column loop, because several columns may draw on the list.
  const std::vector<std::u16string> inflections = InflectionTexts(entry, lists);
  std::u16string line;
  for (int column = 0; column < columnCount; ++column) {
    if (column > 0) line += u'\t';
    // The mapping is searched backwards: its index is the field and its value the column. With
    // fields 0 and 1 mapped to columns 1 and 0, the translation comes before the source text. If
    // two fields name the same column, the lower field wins; a column nobody names stays empty but
    // keeps its tab.
    const auto field = std::find(mapping.begin(), mapping.end(), column);
    if (field == mapping.end()) continue;
    const size_t index = static_cast<size_t>(field - mapping.begin());
    if (index == 0)
      line += entry.SourceText();
    else if (index == 1)
      line += entry.TranslationText();
    else if (index == 2)
      line += entry.SourcePartOfSpeech();
    else if (index - 3 < inflections.size())
      line += inflections[index - 3];
  }
  return line + u"\r\n";
}

// Sets up the dialog's defaults from the engine, lets the user choose, then writes one of three
// forms. The two old formats begin with a header line; the mapped form has none. An empty result
// can also mean that there were no entries to write in the mapped form.
std::u16string ExportEntriesAsText(const std::vector<const ExportEntryRecord*>& entries, TabImportHost& host) {
  try {
    const std::u16string engine = host.EngineFullName();
    const bool englishToJapanese = IsEnglishToJapaneseEngine(engine);
    const bool japaneseToEnglish = IsJapaneseToEnglishEngine(engine);
    ConversionFieldsRequest request;
    request.mapping = {0, 1, 2, 3, 4, 5, 6, 7};
    request.checkBoxLabel = OldFormatBoxLabel(engine);
    // The old format is preselected exactly when the engine has a label for its check box.
    request.useOldFormat = !request.checkBoxLabel.empty();
    request.offerOldFormat = englishToJapanese || japaneseToEnglish;
    request.columnCount = 8;
    if (!host.RunConversionFieldsDialog(request)) return {};
    std::u16string text;
    if (request.useOldFormat && englishToJapanese) {
      text = std::u16string(kHeaderFormatA2) + u"\r\n";
      for (const ExportEntryRecord* entry : entries) text += FormatOldExportLine(*entry, host.Schema());
      return text;
    }
    if (request.useOldFormat && japaneseToEnglish) {
      text = std::u16string(kHeaderFormatJE) + u"\r\n";
      for (const ExportEntryRecord* entry : entries) text += FormatJEExportLine(*entry, host.Schema());
      return text;
    }
    // Columns are numbered from 0, so a highest mapped column of 4 gives five columns, gaps
    // included.
    const int columnCount = *std::max_element(request.mapping.begin(), request.mapping.end()) + 1;
    for (const ExportEntryRecord* entry : entries)
      text += FormatMappedExportLine(*entry, host.Schema(), request.mapping, columnCount);
    return text;
  } catch (...) {
    // Text already built for earlier entries is dropped, so the caller never gets a partial
    // export.
    return {};
  }
}
