// Speed of Shift-JIS (code page 932) <-> UTF-16 conversion on 1 MB of mixed Japanese and ASCII.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/kernel/code_pages.h"

namespace {

// About 1 MB of Shift-JIS: English and Japanese sentences in turn, as in translated documents.
const std::string& MixedShiftJis() {
  static const std::string text = [] {
    std::u16string unit =
        u"The translation engine reads each sentence (version 2.1) and writes 日本語の訳文を出力します。"
        u"漢字、ひらがな、カタカナ、ｶﾀｶﾅ、①②③、ＡＢＣ１２３ are all present.\r\n";
    std::u16string wide;
    while (wide.size() * 2 < (1u << 20)) wide += unit;
    return zr::FromUtf16(wide, 932);
  }();
  return text;
}

void ShiftJisToUtf16(benchmark::State& state) {
  const std::string& bytes = MixedShiftJis();
  std::u16string out(bytes.size(), u'\0');
  for (auto _ : state) {
    int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(ShiftJisToUtf16);

void Utf16ToShiftJis(benchmark::State& state) {
  const std::string& bytes = MixedShiftJis();
  std::u16string wide = zr::ToUtf16(bytes, 932);
  std::string out(wide.size() * 2 + 8, '\0');
  for (auto _ : state) {
    int n = WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                                static_cast<int>(out.size()), nullptr, nullptr);
    benchmark::DoNotOptimize(n);
  }
  // Counted in Shift-JIS bytes, so that both directions measure the same text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(Utf16ToShiftJis);

// A size query followed by the conversion, as most callers do it.
void ShiftJisToUtf16WithSizeQuery(benchmark::State& state) {
  const std::string& bytes = MixedShiftJis();
  for (auto _ : state) {
    int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(ShiftJisToUtf16WithSizeQuery);

}  // namespace
