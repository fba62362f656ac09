// Throughput and memory of the HTML translator chain in one process, with the pass-through
// sentence translator: a 5 MB page of our own through the markup stages, the English stages and
// the annotator, tag translator and start-of-body filter to the caller's sink.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/chain_support.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/sgml_zrejb_translator.h"
#include "engine/server/translation_preferences.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/registry/temporary_registry.h"

namespace {

// The process's peak resident set (VmHWM) in MB.
double PeakResidentMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// A page of `megabytes` MB: a head with a title, a style and a script, then sections of
// headings, paragraphs with inline elements, links with titles, images with ALT text, lists,
// tables, comments, references and no-translate code, in chunks of 64K characters.
std::vector<std::u16string> HtmlChunks(size_t megabytes) {
  static const char16_t* const kBlocks[] = {
      u"<H2>Section on the new library</H2>\n",
      u"<P>The committee met on <B>Tuesday</B> to review the <A HREF=\"plan.html\" TITLE=\"The plan\">proposal</A> "
      u"for the new library. Dr. Brown said the budget of $4.5 million was &quot;reasonable&quot;.</P>\n",
      u"<P>Several members asked whether the site near the river <EM>(about 2&nbsp;km east)</EM> could flood!"
      u"<BR>Work is expected to begin in March.</P>\n",
      u"<UL><LI>Questions may be sent by mail.</LI><LI>Answers come within a week.</LI></UL>\n",
      u"<TABLE><TR><TD>Cost</TD><TD>Four million dollars</TD></TR></TABLE>\n",
      u"<!-- A comment that stays as it is. -->\n<P>Run <CODE>make all &amp;&amp; make test</CODE> to check it.</P>\n",
      u"<P><IMG SRC=\"river.png\" ALT=\"The river in spring\"> The river is calm in spring.</P>\n",
  };
  std::u16string text =
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML><HEAD><TITLE>The library plan</TITLE>\n"
      u"<STYLE>p { margin: 0 }</STYLE><SCRIPT>var a = 1 < 2;</SCRIPT></HEAD><BODY>\n";
  const size_t target = megabytes * 1024 * 1024;
  for (size_t i = 0; text.size() < target; ++i) text += kBlocks[i % std::size(kBlocks)];
  text += u"</BODY></HTML>\n";
  return InChunks(text);
}

void BM_HtmlChainPassThrough(benchmark::State& state) {
  zr::TemporaryRegistry registry;
  auto loader = std::make_shared<NoDictionaries>();
  auto prefs = BenchPreferences(loader);
  IDispatch* object = static_cast<ITranslationPreferences2*>(prefs.Get());
  PreferencesAccessor(object).SetPreference(std::string_view("HTML"), std::string_view("1"));
  PreferencesAccessor(object).SetPreference(std::string_view("HTMLBaseURL"), std::string_view("example.com/"));
  const std::vector<std::u16string> chunks = HtmlChunks(static_cast<size_t>(state.range(0)));
  size_t characters = 0;
  for (const auto& c : chunks) characters += c.size();
  const double before = PeakResidentMB();

  size_t written = 0;
  for (auto _ : state) {
    auto source = zr::MakeObject<zr::testing::ChunkSource>(chunks);
    auto sink = zr::MakeObject<CountingSink>();
    InProcessPreferences preferences(object, nullptr, true, loader);
    SGMLZREJBTranslator chain(preferences, {}, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs(),
                              nullptr);
    chain.RunChain();
    written = sink->characters;
  }
  // The page is ASCII: one character is one byte.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * characters));
  state.counters["chars"] = static_cast<double>(characters);
  state.counters["written"] = static_cast<double>(written);
  state.counters["peak_MB"] = PeakResidentMB();
  state.counters["peak_growth_MB"] = PeakResidentMB() - before;
}
BENCHMARK(BM_HtmlChainPassThrough)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
