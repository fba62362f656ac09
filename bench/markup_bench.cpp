// The SGML tokenizer over HTML pages, and the tokenizer with the markup state over pages made to
// be slow: many "<" without ">", many empty anchors, many empty elements.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/sgml_tokenizer.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

namespace {

constexpr size_t kPieceUnits = 4096;  // the source hands the page over in pieces of this size

std::vector<std::u16string> Pieces(const std::u16string& text) {
  std::vector<std::u16string> pieces;
  for (size_t at = 0; at < text.size(); at += kPieceUnits) pieces.push_back(text.substr(at, kPieceUnits));
  return pieces;
}

// About 2 MB of an ordinary page: headings, paragraphs with inline markup and references,
// tables, lists, comments and scripts.
const std::u16string& HtmlPage() {
  static const std::u16string page = [] {
    const std::u16string block =
        u"<h2 class=\"title\">Growing tomatoes &amp; peppers</h2>\n"
        u"<p>Tomatoes need <b>full sun</b> and <a href=\"water.html\" title=\"Watering\">regular water</a>. "
        u"Plant them in May&nbsp;or June &#8212; never before the last frost. Keep the soil moist, "
        u"but not wet; mulch helps.<br>\nPeppers like the same conditions.</p>\n"
        u"<!-- a table of months -->\n<table border=\"1\"><tr><th>Plant</th><th>Month</th></tr>\n"
        u"<tr><td>Tomato</td><td>May</td></tr><tr><td>Pepper</td><td>June</td></tr></table>\n"
        u"<ul><li>Dig the bed.<li>Add compost &copy; sand.<li>Water <i>twice</i> a week.</ul>\n"
        u"<script type=\"text/javascript\">if (a < b) { x = '</p>'; }</script>\n";
    std::u16string text = u"<html><head><title>Garden</title></head><body>\n";
    while (text.size() < 2000000) text += block;
    return text + u"</body></html>\n";
  }();
  return page;
}

const SGMLMarkupTags& Html() {
  static const SGMLMarkupTags* tags = [] {
    auto* loaded = new SGMLMarkupTags;
    MarkupSchemeReader().LoadScheme(*loaded, "builtin://HTMLMarkup", nullptr, nullptr);
    return loaded;
  }();
  return *tags;
}

// Tokenizes the page, and with record set, records the markup state of every token too.
void Run(benchmark::State& state, const std::u16string& page, bool record) {
  std::vector<std::u16string> pieces = Pieces(page);
  for (auto _ : state) {
    TokenIdAllocator ids;
    TokenTextTable texts;
    SGMLMarkupTags tags;
    tags.Assign(Html());
    ScriptedProducer source(WordPieces(pieces));
    source.SetContext(&ids);
    source.SetTokenTextTable(&texts);
    SGMLTokenizer tokenizer(&source, &tags, &ids, &texts);
    MarkupStateTables markupState(&tags, &texts, &ids);
    TokenValue token = 0;
    size_t count = 0;
    do {
      tokenizer.NextToken(token);
      if (record) markupState.Record(token);
      ++count;
    } while (TokenKindOf(token) != kEOF);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size() * sizeof(char16_t)));
  state.counters["units"] = static_cast<double>(page.size());
}

void BM_TokenizeHtmlPage(benchmark::State& state) { Run(state, HtmlPage(), false); }
BENCHMARK(BM_TokenizeHtmlPage)->Unit(benchmark::kMillisecond);

void BM_TokenizeAndRecordHtmlPage(benchmark::State& state) { Run(state, HtmlPage(), true); }
BENCHMARK(BM_TokenizeAndRecordHtmlPage)->Unit(benchmark::kMillisecond);

// n "<" without any ">": each could start a tag; the scanner must not look ahead from each anew.
void BM_OpenAnglesWithoutClose(benchmark::State& state) {
  Run(state, std::u16string(static_cast<size_t>(state.range(0)), u'<') + u"x", false);
}
BENCHMARK(BM_OpenAnglesWithoutClose)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// n "<" with one ">" at the very end: the longest tag is bounded.
void BM_OpenAnglesThenOneClose(benchmark::State& state) {
  Run(state, std::u16string(static_cast<size_t>(state.range(0)), u'<') + u">", false);
}
BENCHMARK(BM_OpenAnglesThenOneClose)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// n "<x" and then "-->": every tag candidate dies at the same place.
void BM_TagCandidatesDyingLate(benchmark::State& state) {
  std::u16string page;
  for (int64_t i = 0; i < state.range(0); ++i) page += u"<x";
  Run(state, page + u"-->", false);
}
BENCHMARK(BM_TagCandidatesDyingLate)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// n empty anchors, recorded in the markup state (preceding-tag links, closing walks).
void BM_EmptyAnchorsRecorded(benchmark::State& state) {
  std::u16string page = u"<p>";
  for (int64_t i = 0; i < state.range(0); ++i) page += u"<a name=\"x\"></a>";
  Run(state, page + u"word</p>", true);
}
BENCHMARK(BM_EmptyAnchorsRecorded)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// n BR that nothing closes, then a paragraph, recorded in the markup state.
void BM_EmptyElementsRecorded(benchmark::State& state) {
  std::u16string page = u"<div>";
  for (int64_t i = 0; i < state.range(0); ++i) page += u"<br>";
  Run(state, page + u"word<p>more", true);
}
BENCHMARK(BM_EmptyElementsRecorded)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The built-in scheme parsed from its text (not from the cache).
void BM_ParseBuiltinScheme(benchmark::State& state) {
  std::string text(*FindBuiltinMarkupScheme("HTMLMarkup"));
  for (auto _ : state) {
    std::istringstream stream(text);
    SGMLMarkupTags tags;
    MarkupSchemeReader().ParseScheme(tags, u"bench", stream, nullptr);
    benchmark::DoNotOptimize(tags.Tags().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseBuiltinScheme)->Unit(benchmark::kMicrosecond);

}  // namespace
