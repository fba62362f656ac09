// Printing a sentence's chart.
#include "engine/parser/chart_text.h"

#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/reading_fields.h"
#include "engine/text/carried_characters.h"
#include "platform/kernel/code_pages.h"

namespace {

// Goes by way of UTF-16, so token text, headwords and translations all reach the stream in one
// encoding.
std::string Utf8(const std::string& sjis) { return zr::Utf16ToUtf8(zr::FromCarryingSJIS(sjis)); }

// Writes nothing for zero, so a line shows just the flags that are set. The leading space lets
// calls follow one another on a line. The width of two is a minimum: 5 gives " flags=0x05" and
// 0x220 gives " flags=0x220".
void PrintFlags(std::ostream& out, const char* name, unsigned value) {
  if (!value) return;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%02X", value);
  out << ' ' << name << '=' << buffer;
}

}  // namespace

void PrintChart(const SentenceContext& context, std::ostream& out) {
  out << "tokens " << context.tokenCount << '\n';
  for (uint16_t k = 0; k < context.tokenCount; ++k) {
    const TokenRecord& token = context.tokenRecords[k];
    out << "  " << k << " kind " << int{TokenKindOf(token.token)} << " \"" << Utf8(token.text) << "\" " << token.start
        << '-' << token.end << (token.FollowedBySpace() ? " ws" : "");
    PrintFlags(out, "flags", token.flags);
    PrintFlags(out, "flags2", token.flags2);
    out << '\n';
  }
  // The token lines need no chart, so a sentence without one still prints them and stops here.
  if (!context.chartCells) return;
  const Chart& chart = *context.chartCells;
  // e is the extent, the span's length less one, and j its last position. Starting j at e keeps
  // the first position, j - e, from going below 0: e = 2 and j = 5 print as "[3-5]".
  for (int e = 0; e < context.tokenCount; ++e) {
    for (int j = e; j < context.tokenCount; ++j) {
      const ChartCell& cell = chart.Cell(j, e);
      // A cell with flags or set readings but no entries still gets its heading line.
      if (cell.entryCount == 0 && !cell.cellFlags && !cell.cellFlags2 && cell.setPOSFinePOS.empty()) continue;
      out << "cell [" << j - e << '-' << j << ']';
      for (int t = j - e; t <= j; ++t) out << ' ' << Utf8(context.tokenRecords[t].text);
      PrintFlags(out, "flags", cell.cellFlags);
      PrintFlags(out, "flags2", cell.cellFlags2);
      if (cell.posSetting) out << " pos=" << cell.posSetting;
      out << '\n';
      for (uint16_t i = 0; i < cell.entryCount; ++i) {
        FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
        GrammarStrings strings = GetPostpositions(reading);
        out << "    " << zr::GrammarCodeName(reading.GetGrammarCode()) << " dict " << DictionaryIDOf(reading)
            << " kind " << GetKindCode(reading) << " \"" << Utf8(reading.GetEntry().GetHeadword()) << "\" ft \""
            << strings[0] << "\" \"" << strings[1] << "\" \"" << strings[2] << '"';
        PrintFlags(out, "entry", cell.entries[i].entryFlags);
        out << " ->";
        // The translations stay on the entry's line; a reading without any ends in a bare arrow.
        for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd(); it.Advance())
          out << ' ' << Utf8(it.Current().GetText());
        out << '\n';
      }
      for (const auto& [reading, number] : cell.setPOSFinePOS)
        out << "    setpos " << zr::GrammarCodeName(reading.GetGrammarCode()) << '\n';
    }
  }
}
