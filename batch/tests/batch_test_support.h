// What the batch tests share: a private registry and temporary folder, and an application whose
// current engine is the in-process fake (no process, no display).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_app.h"
#include "batch/jobs.h"
#include "batch/tests/test_owner.h"
#include "batch/tests/fake_engine.h"
#include "platform/com/activation.h"
#include "platform/registry/temporary_registry.h"

namespace batch_testing {

// Counts the queue's progress reports: one as each job starts, then the engine's progress reports
// while it translates (they may come on other threads).
class CountingReporter : public ProgressReporter {
 public:
  bool Report(JobQueue&) override {
    ++reports;
    return true;
  }
  std::atomic<int> reports{0};
};

// A private registry, a temporary folder, and an application over the in-process fake engine.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ = std::make_unique<zr::TemporaryRegistry>();
    char pattern[] = "/tmp/zr-batch-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    preferences_ = zr::MakeObject<fake_engine::FakePreferences>();
    auto engine = zr::MakeObject<fake_engine::FakeEngine>();
    auto spec = zr::MakeObject<fake_engine::FakeSpecification>();
    owner_.SetEngineObjects(static_cast<ITranslationEngine3*>(engine.Get()),
                            static_cast<ITranslationPreferences2*>(preferences_.Get()), spec.Get());
    app_ = std::make_unique<BatchApp>(owner_, log_);
  }
  void TearDown() override {
    app_.reset();
    owner_.ReleaseCurrentEngineObjects();
    preferences_ = nullptr;
    CoUninitialize();
    std::filesystem::remove_all(folder_);
    registry_.reset();
  }
  std::u16string Preference(const std::u16string& name) {
    std::lock_guard hold(preferences_->mutex);
    auto found = preferences_->values.find(name);
    return found == preferences_->values.end() ? u"<missing>" : found->second;
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::unique_ptr<zr::TemporaryRegistry> registry_;
  std::filesystem::path folder_;
  TestOwner owner_;
  ErrorLogLines log_;
  zr::ComPtr<fake_engine::FakePreferences> preferences_;
  std::unique_ptr<BatchApp> app_;
};

// Keeps the paths a job asked to open in the browser instead of opening them.
class RecordingOpener : public BrowserOpener {
 public:
  void Open(const std::string& path, bool) override { opened.push_back(path); }
  std::vector<std::string> opened;
};

}  // namespace batch_testing
