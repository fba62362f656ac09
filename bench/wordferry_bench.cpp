// The user-dictionary converter from another process: old dictionaries of 1,000 and 20,000 entries
// converted by the wordferry program through the engine program's browsing service. Reported:
// the time of one whole conversion and the entries converted per second.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "idl/engine.idl.h"
#include "idl/wordferry.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/local_server.h"
#include "udconverter/tests/old_dictionary_writer.h"

extern char** environ;

namespace {

void RunProgram(std::string program, std::string option) {
  char* argv[] = {program.data(), option.data(), nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
}

// Nouns and verbs with distinct headwords.
std::vector<old_format::Entry> Entries(int count) {
  std::vector<old_format::Entry> entries;
  for (int i = 0; i < count; ++i) {
    old_format::Entry e;
    const std::string word = "word" + std::to_string(100000 + i);
    if (i % 4 == 0) {
      e.partOfSpeech = 4;
      e.subtype = 1;
      e.forms[0] = word;
      e.postpositions[0] = "を";
      e.translation = "走る";
    } else {
      e.forms[0] = word;
      e.forms[1] = word + "s";
      e.translation = "海象";
    }
    e.learning[0] = i % 7;
    entries.push_back(e);
  }
  return entries;
}

void BM_Convert(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  zr::TemporaryRegistry registry;
  char pattern[] = "/tmp/zr-wordferry-bench-XXXXXX";
  const std::string runtime = mkdtemp(pattern);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  RunProgram(ZR_VERBATRIX, "-RegServer");
  RunProgram(ZR_WORDFERRY, "-RegServer");
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  zr::InitializeLocalServers();
  zr::SetLocalServerStartTimeout(60000);
  const std::string old = runtime + "/old.zru", output = runtime + "/new.zruej";
  old_format::WriteDictionary(old, Entries(entries));
  HRESULT result = S_OK;
  for (auto _ : state) {
    zr::ComPtr<IDispatch> engine;
    zr::ComPtr<IUserDictImporter2> converter;
    CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                     reinterpret_cast<void**>(engine.GetAddressOf()));
    CoCreateInstance(CLSID_Wordferry, nullptr, CLSCTX_LOCAL_SERVER, IID_IUserDictImporter2,
                     reinterpret_cast<void**>(converter.GetAddressOf()));
    if (!engine || !converter) {
      state.SkipWithError("no engine or converter");
      break;
    }
    zr::Bstr from(zr::Utf8ToUtf16(old)), to(zr::Utf8ToUtf16(output));
    result = converter->Convert(from.Get(), to.Get(), engine.Get(), nullptr, nullptr);
  }
  if (FAILED(result)) state.SkipWithError("conversion failed");
  state.counters["entries"] = entries;
  state.counters["entries_per_second"] =
      benchmark::Counter(static_cast<double>(entries) * state.iterations(), benchmark::Counter::kIsRate);
  zr::ShutdownLocalServers();
  CoUninitialize();
  std::filesystem::remove_all(runtime);
}
BENCHMARK(BM_Convert)->Arg(1000)->Arg(20000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
