// libFuzzer target: arbitrary bytes as an input file, read the way a job reads it (a batch
// settings file applied to the fake engine's preferences, or text in a detected code page, or
// refused as no text).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "batch/batch_errors.h"
#include "batch/documents.h"
#include "batch/tests/fake_engine.h"
#include "batch/tests/test_owner.h"
#include "platform/registry/temporary_registry.h"
#include "client/code_types.h"
#include "platform/com/activation.h"

namespace {

struct World {
  World() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    char pattern[] = "/tmp/zr-mlr-fuzz-XXXXXX";
    path = std::string(mkdtemp(pattern)) + "/input.mlr";
    auto engine = zr::MakeObject<fake_engine::FakeEngine>();
    auto preferences = zr::MakeObject<fake_engine::FakePreferences>();
    auto spec = zr::MakeObject<fake_engine::FakeSpecification>();
    owner.SetEngineObjects(static_cast<ITranslationEngine3*>(engine.Get()),
                           static_cast<ITranslationPreferences2*>(preferences.Get()), spec.Get());
    app = std::make_unique<BatchApp>(owner, log);
  }
  zr::TemporaryRegistry registry;
  batch_testing::TestOwner owner;
  ErrorLogLines log;
  std::unique_ptr<BatchApp> app;
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  batch_testing::WriteFile(world->path, std::string(reinterpret_cast<const char*>(data), size));
  FileSpec spec(world->path);
  TextDoc doc(*world->app, &spec, nullptr, "");
  try {
    doc.Open("rb");
    doc.PrepareInput();
    doc.CreateSource();
  } catch (const CodePageNotInstalledException&) {
  } catch (const InputFileRefused&) {
    // Not text: refused, as a job refuses it.
  }
  world->log.Close();
  world->app->ClearRunLog();
  return 0;
}
