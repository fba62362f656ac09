// Throughput of the COM data layer: memory streams, VARIANT conversion, SAFEARRAY elements, compound-file saves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/com/compound_file.h"
#include "platform/com/memory_stream.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"

namespace {

// Writes of `range(0)` bytes until 1 MiB has gone into a fresh memory stream.
void BM_MemoryStreamWrite(benchmark::State& state) {
  // Both sizes used divide 1 MiB exactly: 64 bytes take 16,384 writes and 4096 bytes take 256, so
  // the byte count reported below is exact.
  const std::string chunk(static_cast<size_t>(state.range(0)), 'x');
  const size_t total = 1 << 20;
  for (auto _ : state) {
    zr::ComPtr<IStream> stream;
    // TRUE lets the stream free its memory on release. Each pass starts with an empty stream, so
    // the cost of growing it is measured too.
    CreateStreamOnHGlobal(nullptr, TRUE, stream.ReleaseAndGetAddressOf());
    for (size_t done = 0; done < total; done += chunk.size())
      stream->Write(chunk.data(), static_cast<ULONG>(chunk.size()), nullptr);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_MemoryStreamWrite)->Arg(64)->Arg(4096);

void BM_VariantChangeTypeRealToText(benchmark::State& state) {
  VARIANT src;
  VariantInit(&src);
  // Kept across passes, so each conversion writes over the string left by the one before. The
  // source is a plain double and owns nothing.
  zr::Variant dest;
  src.vt = VT_R8;
  src.dblVal = 1234.5678;
  for (auto _ : state) {
    VariantChangeType(dest.Get(), &src, 0, VT_BSTR);
    benchmark::DoNotOptimize(dest.Get()->bstrVal);
  }
}
BENCHMARK(BM_VariantChangeTypeRealToText);

void BM_SafeArrayBstrPutGet(benchmark::State& state) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 1024);
  zr::Bstr text(u"dictionary entry");
  for (auto _ : state) {
    for (LONG i = 0; i < 1024; ++i) {
      // The array stores its own copy of the string, and the read below returns another copy,
      // which `out` frees. One item is therefore a put and a get together.
      SafeArrayPutElement(psa, &i, text.Get());
      zr::Bstr out;
      SafeArrayGetElement(psa, &i, out.ReleaseAndGetAddressOf());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1024));
  // Also frees the strings still held in the elements.
  SafeArrayDestroy(psa);
}
BENCHMARK(BM_SafeArrayBstrPutGet);

// A workspace-sized file: seven streams of 64 KiB, committed to disk.
void BM_CompoundFileSave(benchmark::State& state) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/zr-com-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::u16string path = zr::Utf8ToUtf16(std::string(pattern) + "/bench.wsp");
  const std::string data(64 * 1024, 'w');
  const DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  for (auto _ : state) {
    zr::ComPtr<IStorage> root;
    // The path is the same on every pass, and STGM_CREATE replaces the previous file. With
    // STGM_TRANSACTED the streams become part of the file only at the Commit below.
    StgCreateDocfile(path.c_str(), mode | STGM_TRANSACTED, 0, root.ReleaseAndGetAddressOf());
    for (int i = 0; i < 7; ++i) {
      // Names run from Stream0 to Stream6.
      std::u16string name = u"Stream" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      zr::ComPtr<IStream> stream;
      root->CreateStream(name.c_str(), mode, 0, 0, stream.ReleaseAndGetAddressOf());
      stream->Write(data.data(), static_cast<ULONG>(data.size()), nullptr);
    }
    root->Commit(STGC_DEFAULT);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 7 * data.size()));
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_CompoundFileSave)->Unit(benchmark::kMillisecond);

}  // namespace
