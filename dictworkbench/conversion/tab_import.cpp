// The tab-separated text import: measuring, dialog 811 and conversion by the engine's writer.
#include "dictworkbench/conversion/tab_import.h"

#include <cstdio>
#include <vector>

#include "appframework/ui_texts.h"
#include "dictworkbench/conversion/conversion_writers.h"
#include "dictworkbench/conversion/import_decoding.h"
#include "platform/kernel/code_pages.h"

namespace {

// Turns the bytes of a tab-separated file into an import document by way of a measurement, a
// dialog and a writer. The decoded text is first measured for its widest line, its lines with data
// and a format header, and those figures fill the dialog's request. The dialog may edit the
// request, whose old-format flag then picks the writer together with the engine's name. An empty
// result stands for every early stop, so by itself it does not tell Cancel from a failure.
constexpr UIText kNoDataText{"This file contains no data, so no conversion was performed.",
                             "このファイルにはデータがありませんので、変換は実行されませんでした。",
                             "Este archivo no contiene datos y no se realizó ninguna conversión."};
constexpr UIText kTooManyTabsText{
    "Some lines in this file contained as many as %d tabs. Fields past %d tabs will be ignored.",
    "このファイルの中に %d 個以上のタブを含む行が含まれています。%d 番目のタブ以降のフィールドは無視されます。",
    "Algunos renglones de este archivo contienen  %d tabuladores. Los campos posteriores a %d tabuladores serán "
    "ignorados."};
constexpr UIText kOldFormatLabel{"&Use Old Export Format", "Verbatrix専用のテキスト変換(&U)",
                                 "&Utilizar antiguo formato de Exportación"};
constexpr UIText kNewFormatLabel{"&Use New Export Format", "Ostravine専用のテキスト変換(&U)",
                                 "&Utilizar antiguo formato de Exportación"};

struct TextMeasure {
  bool recognisedFormat = false;
  int widest = 0;
  int dataLines = 0;
};

// Comment lines are searched for headers but add nothing to the width or the data count, so a file
// of header lines alone counts as having no data.
TextMeasure Measure(std::u16string_view text) {
  TextMeasure measure;
  size_t position = 0;
  while (position < text.size()) {
    if (text[position] == u';') {
      if (IsFormatHeaderLine(ReadCommentLine(text, position))) measure.recognisedFormat = true;
      continue;
    }
    int fields = 0;
    // The counter steps over an LF it starts on, so calling it on an empty line would measure the
    // next line instead.
    if (text[position] != u'\n') fields = CountLineFields(text, position);
    if (fields >= measure.widest) measure.widest = fields;
    if (fields > 0) ++measure.dataLines;
    if (position < text.size()) ++position;  // the line's LF
  }
  return measure;
}

}  // namespace

std::string OldFormatBoxLabel(const std::u16string& engineFullName) {
  if (IsEnglishToJapaneseEngine(engineFullName)) return kOldFormatLabel.Pick();
  if (IsJapaneseToEnglishEngine(engineFullName)) return kNewFormatLabel.Pick();
  return {};
}

// For a width of 4, fields 0 to 3 take columns 0 to 3 and the rest get -1; for a width of 1,
// column 0 serves as both source and translation.
ColumnMapping DefaultImportMapping(int widest) {
  ColumnMapping mapping{};
  mapping[0] = 0;
  mapping[1] = widest != 1 ? 1 : 0;
  for (int field = 2; field < 8; ++field) mapping[field] = widest > field ? field : -1;
  return mapping;
}

std::u16string ConvertTabSeparatedText(const unsigned char* bytes, size_t count, TabImportHost& host) {
  try {
    const std::u16string text = DecodeTabText(bytes, count, zr::Utf16ToUtf8(host.TranslationLanguageName()));
    TextMeasure measure = Measure(text);
    if (measure.dataLines == 0) {
      host.ShowWarning(kNoDataText.Pick());
      return {};
    }
    if (measure.widest > kMaxImportColumns) {
      char message[1024];
      std::snprintf(message, sizeof message, kTooManyTabsText.Pick(), measure.widest, kMaxImportColumns);
      host.ShowWarning(message);
      // The default mapping and the dialog's column count are built from the capped width: a line
      // of 30 fields still offers 25 columns.
      measure.widest = kMaxImportColumns;
    }
    const std::u16string engine = host.EngineFullName();
    const bool englishToJapanese = IsEnglishToJapaneseEngine(engine);
    const bool japaneseToEnglish = IsJapaneseToEnglishEngine(engine);
    ConversionFieldsRequest request;
    // The old-format box starts checked for a found header only where it is offered: for an
    // engine of neither kind it is hidden, and a checked hidden box would import nothing.
    request.offerOldFormat = englishToJapanese || japaneseToEnglish;
    request.useOldFormat = measure.recognisedFormat && request.offerOldFormat;
    request.mapping = DefaultImportMapping(measure.widest);
    request.columnCount = measure.widest;
    request.checkBoxLabel = OldFormatBoxLabel(engine);
    if (!host.RunConversionFieldsDialog(request)) return {};
    // The old-format writers are given no mapping, so the columns chosen in the dialog matter only
    // to the generic writer below.
    if (request.useOldFormat && englishToJapanese) {
      OldFormatConversionWriter writer(host.Schema());
      return writer.ConvertText(text, nullptr);
    }
    if (request.useOldFormat && japaneseToEnglish) {
      JEFormatConversionWriter writer(host.Schema());
      return writer.ConvertText(text, nullptr);
    }
    // Keeps a set flag from falling through to the generic writer when the engine is of neither
    // kind.
    if (request.useOldFormat) return {};
    ConversionWriter writer(host.Schema(), host.SourceLanguageName(), host.TranslationLanguageName());
    return writer.ConvertText(text, &request.mapping);
  } catch (...) {
    return {};
  }
}
