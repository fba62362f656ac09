// The workbench's text conversions: 100,000 rows of a user's tab-separated file (mapped to the
// generic fields) and 100,000 old-format rows, each split and converted into the engine's
// exchange document.
#include <benchmark/benchmark.h>

#include <string>

#include "dictworkbench/conversion/conversion_writers.h"
#include "dictworkbench/conversion/tests/schema_name_lists.h"

namespace {

constexpr int kRows = 100000;

// Multiplying by 7919 modulo the prime 1000003 scatters the words out of order yet keeps them
// distinct for i below 1000003: 1 gives w7919, 127 gives w5710. The largest product here, 99,999 *
// 7919, is about 792 million and fits an int. Copying char by char into UTF-16 works because the
// text is ASCII.
std::u16string Word(int i) {
  const std::string text = "w" + std::to_string(i * 7919 % 1000003);
  return std::u16string(text.begin(), text.end());
}

// Odd rows are nouns with four columns and even rows are verbs with six, so the writer meets rows
// of both lengths in one text.
std::u16string GenericText() {
  std::u16string text;
  for (int i = 0; i < kRows; ++i)
    text += i % 2 ? Word(i) + u"\t猫\tnoun\t" + Word(i) + u"s\n"
                  : Word(i) + u"\t書く\tvt\t" + Word(i) + u"ed\t" + Word(i) + u"ed\t" + Word(i) + u"s\n";
  return text;
}

std::u16string OldFormatText() {
  // This heading line comes on top of the kRows rows and is not counted in the rates.
  std::u16string text = u";;ZREJ User Dictionary Text File Format version A.2\n";
  for (int i = 0; i < kRows; ++i)
    text += Word(i) + u"\t書く\tVT\t" + Word(i) + u"ed\t" + Word(i) + u"ed\t" + Word(i) + u"s\t" + Word(i) +
            u"ing\tを\tP\t\t0.500000\t\t-0.250000\t\t\tに\taction human\tabstract\tplace\n";
  return text;
}

void BM_GenericRows(benchmark::State& state) {
  const std::u16string text = GenericText();
  // The six columns of the verb rows are numbered 0 to 5; the last two entries, at -1, name no
  // column of the text.
  const ColumnMapping mapping = {0, 1, 2, 3, 4, 5, -1, -1};
  SchemaNameLists lists;
  size_t documentSize = 0;
  for (auto _ : state) {
    // A new writer for each pass keeps one conversion's state out of the next; its construction is
    // timed too.
    ConversionWriter writer(lists, u"English", u"Japanese");
    const std::u16string document = writer.ConvertText(text, &mapping);
    benchmark::DoNotOptimize(document.data());
    documentSize = document.size();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  // The size is in UTF-16 units and covers the whole document, so anything written around the rows
  // is spread over them: 25,000,000 units would give 250.
  state.counters["chars_per_row"] = static_cast<double>(documentSize) / kRows;
}
BENCHMARK(BM_GenericRows)->Unit(benchmark::kMillisecond);

void BM_OldFormatRows(benchmark::State& state) {
  const std::u16string text = OldFormatText();
  SchemaNameLists lists;
  size_t documentSize = 0;
  for (auto _ : state) {
    // This writer is given neither language names nor, below, a column mapping, unlike the one in
    // BM_GenericRows.
    OldFormatConversionWriter writer(lists);
    const std::u16string document = writer.ConvertText(text, nullptr);
    benchmark::DoNotOptimize(document.data());
    documentSize = document.size();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["chars_per_row"] = static_cast<double>(documentSize) / kRows;
}
BENCHMARK(BM_OldFormatRows)->Unit(benchmark::kMillisecond);

}  // namespace
