// zralternates: shows what the engine offers in place of its translation of a sentence.
//
//   zralternates [--select=START,END] [TEXT...]
//
// The text (the arguments joined by blanks, or standard input when there are none; UTF-8) is
// handed to the engine's local server as one sentence. The output, in UTF-8, is first every
// rendering the engine gives of the sentence, the best first:
//
//   translation 1: 私は男性を見た。
//   translation 2: 私は男性に会った。
//
// With --select the renderings differ at the stretch of the text from character START to END
// (UTF-16 units), and each rendering is followed by the Japanese of the words it translates from
// inside that stretch, in brackets: "translation 2: 私は男性に会った。 [会っ]".
//
// Then, for each word of the best rendering that came from an English word, the other
// translations the engine has for it, the one the rendering used first:
//
//   見 (saw): 見る, 会う, ...
//
// Exit status 0 on success, 1 when the engine cannot be reached or fails, 2 for a --select that
// is not two numbers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "comdata/sentence_word_info.h"
#include "engine/server/client_program.h"
#include "idl/engine.idl.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/tools/program_usage.h"

namespace {

int Fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "zralternates: error: %s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
  return 1;
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Hands the engine the text once, then the end of the input.
class OneTextSource final : public zr::ComObject<zr::DualImpl<ITranslationSource>> {
 public:
  explicit OneTextSource(std::u16string text) : text_(std::move(text)) {}
  HRESULT ReadCharacters(BSTR* data) override {
    if (!data) return E_POINTER;
    *data = SysAllocStringLen(given_ ? u"" : text_.data(), given_ ? 0 : static_cast<UINT>(text_.size()));
    given_ = true;
    return *data ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::u16string text_;
  bool given_ = false;
};

// One rendering and the records of its words.
struct Rendering {
  std::u16string text;
  SentenceWordInfo words;
};

// Keeps every sentence the engine writes with its word records.
class RenderingSink final : public zr::ComObject<zr::DualImpl<IFancyTranslationSink>, zr::DualImpl<ITranslationSink>> {
 public:
  HRESULT WriteSentence(VARIANT a1, VARIANT a2, VARIANT a3, VARIANT a4, VARIANT a5, VARIANT a6, VARIANT a7, VARIANT a8,
                        VARIANT a9, VARIANT a10, LONG, BSTR outputText) override {
    const VARIANT arrays[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
    Rendering r;
    try {
      r.words = UnpackSentenceWordInfo(arrays);
    } catch (...) {
      return zr::CaughtComResult();
    }
    r.text = outputText ? std::u16string(outputText, SysStringLen(outputText)) : u"";
    if (!r.text.empty()) renderings.push_back(std::move(r));
    return S_OK;
  }
  HRESULT WriteCharacters(BSTR) override { return S_OK; }
  std::vector<Rendering> renderings;
};

std::string Utf8(const std::u16string& text) { return zr::Utf16ToUtf8(text); }

// "見 (saw): 見る, 会う": the word's alternatives, or nothing when the engine has none.
HRESULT ShowAlternateWords(IAlternateWord2& words, const std::u16string& sentence, const Rendering& best,
                           const SharedWordEntry& entry) {
  const WordExtent& s = entry.sourceWords.front();
  const WordExtent& t = entry.targetWords.front();
  if (s.start + s.length > sentence.size() || t.start + t.length > best.text.size()) return S_OK;
  const std::u16string source = sentence.substr(s.start, s.length);
  const std::u16string target = best.text.substr(t.start, t.length);
  zr::Bstr sourceText{std::u16string_view(source)}, targetText{std::u16string_view(target)};
  zr::ComPtr<IDispatch> result;
  HRESULT hr = words.GenerateAlternateWords(sourceText.Get(), static_cast<LONG>(entry.SrcPOS()), targetText.Get(),
                                            static_cast<LONG>(entry.TrgPOS()), static_cast<LONG>(entry.DictWordLen()),
                                            result.GetAddressOf());
  if (FAILED(hr)) return hr;
  zr::ComPtr<IAlternateWordsInfo2> info = zr::QueryAs<IAlternateWordsInfo2>(result.Get());
  if (!info) return E_NOINTERFACE;
  LONG count = 0;
  hr = info->get_count(&count);
  if (FAILED(hr) || count == 0) return hr;
  std::string line = Utf8(target) + " (" + Utf8(source) + "):";
  for (LONG i = 0; i < count; ++i) {
    zr::Bstr text;
    hr = info->GetTrgText(i, text.ReleaseAndGetAddressOf());
    if (FAILED(hr)) return hr;
    line += (i == 0 ? " " : ", ") + Utf8(text.Text());
  }
  Print(line);
  return S_OK;
}

// A caller's selection of the sentence; -1 and -1 for none.
struct Selection {
  LONG start = -1, end = -1;
};

// " [会っ]": the Japanese of the words that `rendering` translates from inside the selection, from
// the first of them to the end of the last; nothing when there are none.
std::string SelectedJapanese(const Rendering& rendering, Selection selection) {
  if (selection.start < 0) return "";
  size_t from = rendering.text.size(), to = 0;
  for (const SharedWordEntry& entry : rendering.words) {
    const bool inside = std::any_of(entry.sourceWords.begin(), entry.sourceWords.end(), [&](const WordExtent& s) {
      return s.start < static_cast<ULONG>(selection.end) && s.start + s.length > static_cast<ULONG>(selection.start);
    });
    if (!inside) continue;
    for (const WordExtent& t : entry.targetWords) {
      if (t.length == 0 || t.start + t.length > rendering.text.size()) continue;
      from = std::min<size_t>(from, t.start);
      to = std::max<size_t>(to, t.start + t.length);
    }
  }
  return from < to ? " [" + Utf8(rendering.text.substr(from, to - from)) + "]" : "";
}

int ShowAlternates(const std::u16string& sentence, Selection selection) {
  zr::ComPtr<ITranslationEngine2> engine;
  HRESULT hr = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine2,
                                reinterpret_cast<void**>(engine.GetAddressOf()));
  if (FAILED(hr)) return Fail("starting the engine", hr);
  auto alternates = zr::QueryAs<IAlternateTranslation2>(engine.Get());
  auto words = zr::QueryAs<IAlternateWord2>(engine.Get());
  if (!alternates || !words) return Fail("asking the engine for alternatives", E_NOINTERFACE);

  auto source = zr::MakeObject<OneTextSource>(sentence);
  auto sink = zr::MakeObject<RenderingSink>();
  hr = alternates->GenerateAlternates(source.Get(), static_cast<IFancyTranslationSink*>(sink.Get()), nullptr, 0,
                                      selection.start, selection.end, nullptr);
  if (FAILED(hr)) return Fail("GenerateAlternates", hr);
  for (size_t i = 0; i < sink->renderings.size(); ++i)
    Print("translation " + std::to_string(i + 1) + ": " + Utf8(sink->renderings[i].text) +
          SelectedJapanese(sink->renderings[i], selection));
  if (sink->renderings.empty()) return 0;

  const Rendering& best = sink->renderings.front();
  for (const SharedWordEntry& entry : best.words) {
    if (entry.sourceWords.empty() || entry.targetWords.empty()) continue;
    hr = ShowAlternateWords(*words.Get(), sentence, best, entry);
    if (FAILED(hr)) return Fail("GenerateAlternateWords", hr);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

constexpr char kUsage[] =
    "usage: zralternates [--select=START,END] [TEXT...]\n"
    "Asks the engine for the other renderings of the first sentence of TEXT (or of standard input),\n"
    "the best first, and for each word of the best one the other translations of its English word.\n"
    "  --select=START,END   renderings that differ in that stretch (UTF-16 offsets into the text),\n"
    "                       each followed by the Japanese of the words it translates from inside it\n";

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
  Selection selection;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]).starts_with("--select=")) {
    const char* numbers = argv[1] + std::string_view("--select=").size();
    char* comma = nullptr;
    char* end = nullptr;
    const long start = std::strtol(numbers, &comma, 10);
    const long stop = comma != numbers && *comma == ',' ? std::strtol(comma + 1, &end, 10) : 0;
    if (!end || end == comma + 1 || *end || start < 0 || stop < start || stop > 0xFFFF) {
      std::fprintf(stderr, "zralternates: error: --select wants START,END with 0 <= START <= END <= 65535\n");
      return 2;
    }
    selection = {static_cast<LONG>(start), static_cast<LONG>(stop)};
    first = 2;
  }
  const std::string text = zr::ArgumentsOrStandardInput(argc, argv, first);
  return zr::RunLocalClient("zralternates", [&] { return ShowAlternates(zr::Utf8ToUtf16(text), selection); });
}
