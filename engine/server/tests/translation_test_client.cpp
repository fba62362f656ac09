// A client process for the engine server's tests: runs background translations from its own
// process, or starts a long one and waits to be killed in the middle.
//
//   translation_test_client background COUNT TEXT TRANSLATION
//                                                    COUNT translations of TEXT at once; exit 0
//                                                     when every one came back as TRANSLATION
//   translation_test_client hold                     starts a translation of a long slow text,
//                                                     prints "started" and waits forever
//   translation_test_client class                    takes the engine's class object (as an
//                                                     activation does before it creates the
//                                                     engine), prints "started" and waits forever
//   translation_test_client translate COUNT          prints "started", then translates COUNT
//                                                     copies of a short sentence with the
//                                                     synchronous Translate, and exits 0
//   translation_test_client self                     makes an engine its own preferences and
//                                                     error interface and a background
//                                                     translation its own error interface, prints
//                                                     "started" and waits forever
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/server/memory_source_sink.h"
#include "engine/server/tests/translation_test_support.h"
#include "idl/engine.idl.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;

ComPtr<ITranslationEngine3> CreateEngine() {
  ComPtr<ITranslationEngine3> engine;
  CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                   reinterpret_cast<void**>(engine.GetAddressOf()));
  return engine;
}

int RunBackground(int count, const std::u16string& text, const std::u16string& translation) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  if (!engine) return 2;
  struct Run {
    ComPtr<MemoryTranslationSink> sink = MakeObject<MemoryTranslationSink>();
    ComPtr<zr::testing::CompletionProgress> progress = MakeObject<zr::testing::CompletionProgress>();
    ComPtr<IDispatch> translation;
  };
  std::vector<Run> runs(count);
  for (Run& run : runs) {
    auto source = MakeObject<MemoryTranslationSource>(text);
    if (FAILED(engine->StartTranslation(source.Get(), run.sink.Get(), run.progress.Get(), nullptr,
                                        run.translation.GetAddressOf())))
      return 3;
  }
  int failures = 0;
  for (Run& run : runs) {
    if (!run.progress->WaitDone(60) || run.sink->Text() != translation) ++failures;
  }
  return failures ? 4 : 0;
}

int Hold() {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  if (!engine) return 2;
  auto source =
      MakeObject<zr::testing::SlowSource>(u"A sentence that never ends. ", 1000000, std::chrono::microseconds(1000));
  auto sink = MakeObject<MemoryTranslationSink>();
  ComPtr<IDispatch> translation;
  if (FAILED(engine->StartTranslation(source.Get(), sink.Get(), nullptr, nullptr, translation.GetAddressOf())))
    return 3;
  std::printf("started\n");
  std::fflush(stdout);
  for (;;) pause();
}

// Stops after the first step of an activation: the class object is held, no engine made yet.
int HoldClassObject() {
  ComPtr<IClassFactory> factory;
  if (FAILED(CoGetClassObject(CLSID_TranslationEngine, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                              reinterpret_cast<void**>(factory.GetAddressOf()))))
    return 2;
  std::printf("started\n");
  std::fflush(stdout);
  for (;;) pause();
}

// A synchronous translation long enough to be killed in the middle of.
int TranslateLongText(int count) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  if (!engine) return 2;
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"He runs. ";
  zr::Bstr source(text), result;
  std::printf("started\n");
  std::fflush(stdout);
  return SUCCEEDED(engine->Translate(source.Get(), result.ReleaseAndGetAddressOf())) ? 0 : 3;
}

// Leaves the engine holding itself twice over, and a background translation holding itself.
int HoldSelfReferencingEngine() {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  if (!engine || FAILED(engine->put_Preferences(engine.Get())) || FAILED(engine->put_errorInterface(engine.Get())))
    return 2;
  auto source = MakeObject<MemoryTranslationSource>(u"");
  auto sink = MakeObject<MemoryTranslationSink>();
  ComPtr<IDispatch> translation;
  if (FAILED(engine->StartTranslation(source.Get(), sink.Get(), nullptr, nullptr, translation.GetAddressOf())))
    return 3;
  auto older = zr::QueryAs<IBackgroundTranslation>(translation.Get());
  if (!older || FAILED(older->SetErrorInterface(older.Get()))) return 4;
  std::printf("started\n");
  std::fflush(stdout);
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) || FAILED(zr::InitializeLocalServers())) return 2;
  int result = 1;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "background" && argc == 5)
    result = RunBackground(std::atoi(argv[2]), zr::Utf8ToUtf16(argv[3]), zr::Utf8ToUtf16(argv[4]));
  else if (mode == "hold")
    result = Hold();
  else if (mode == "class")
    result = HoldClassObject();
  else if (mode == "translate" && argc == 3)
    result = TranslateLongText(std::atoi(argv[2]));
  else if (mode == "self")
    result = HoldSelfReferencingEngine();
  zr::ShutdownLocalServers();
  CoUninitialize();
  return result;
}
