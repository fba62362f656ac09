// Translating one long input in ordered parts.
#include "client/parted_translation.h"

#include <sched.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "client/background_translation.h"
#include "client/translation_callbacks.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/unique_handle.h"
#include "platform/rpc/connection.h"

namespace {

// The output of the parts, written in the input's order through the writer.
class OrderedOutput {
 public:
  explicit OrderedOutput(PartedOutputWriter write) : write_(std::move(write)) {}

  // Writes or keeps a piece of a part's translation; false when writing failed. The pieces of
  // dropped parts go nowhere.
  bool Write(size_t part, std::u16string_view text) {
    std::lock_guard hold(mutex_);
    if (part >= dropFrom_) return true;
    if (part != head_) {
      kept_[part].text += text;
      return true;
    }
    return text.empty() || write_(text);
  }

  // A part has ended: when it is the head, the parts after it that have ended too are written
  // whole, and the first that has not becomes the head with what it has so far.
  void End(size_t part) {
    std::lock_guard hold(mutex_);
    kept_[part].ended = true;
    for (auto next = kept_.find(head_); next != kept_.end(); next = kept_.find(head_)) {
      if (head_ < dropFrom_ && !next->second.text.empty()) write_(next->second.text);
      const bool ended = next->second.ended;
      kept_.erase(next);
      if (!ended) break;
      ++head_;
    }
  }

  // Parts from `part` on are not written (their translations are being stopped).
  void DropFrom(size_t part) {
    std::lock_guard hold(mutex_);
    dropFrom_ = std::min(dropFrom_, part);
    kept_.erase(kept_.lower_bound(part), kept_.end());
  }

  size_t Head() {
    std::lock_guard hold(mutex_);
    return head_;
  }

 private:
  struct Kept {
    std::u16string text;
    bool ended = false;
  };

  std::mutex mutex_;
  const PartedOutputWriter write_;
  size_t head_ = 0;
  size_t dropFrom_ = SIZE_MAX;
  std::map<size_t, Kept> kept_;  // parts after the head, and the head's own entry while End moves on
};

// The sink of one part: its pieces to the ordered output.
class PartSink final : public zr::ComObject<zr::DualImpl<ITranslationSink>> {
 public:
  PartSink(std::shared_ptr<OrderedOutput> output, size_t part) : output_(std::move(output)), part_(part) {}
  HRESULT WriteCharacters(BSTR data) override {
    if (!data) return S_OK;
    try {
      return output_->Write(part_, std::u16string_view(data, SysStringLen(data))) ? S_OK : STG_E_WRITEFAULT;
    } catch (...) {
      return zr::CaughtComResult();
    }
  }

 private:
  const std::shared_ptr<OrderedOutput> output_;
  const size_t part_;
};

// One part's translation while the engine runs it. Its progress object lets go of the event
// before the event is closed: an engine that goes on after the wait may still call it.
class RunningPart {
 public:
  RunningPart(IDispatch* engine, size_t index, std::u16string text, const std::shared_ptr<OrderedOutput>& output,
              IDispatch* errors, IDispatch* startContext)
      : index_(index), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!done_) throw zr::ComError(E_OUTOFMEMORY);
    progress_ = zr::MakeObject<SimpleProgressHelper>(done_.Get());
    auto source = zr::MakeObject<SrcHelper_String>(std::move(text));
    auto sink = zr::MakeObject<PartSink>(output, index);
    translation_ = StartBackgroundTranslation(engine, source.Get(), sink.Get(), progress_.Get(), errors, startContext);
  }
  ~RunningPart() {
    if (progress_) progress_->Detach();
  }
  RunningPart(RunningPart&&) = default;
  RunningPart& operator=(RunningPart&&) = default;

  size_t Index() const { return index_; }
  HANDLE Done() const { return done_.Get(); }
  bool EndedNormally() const { return progress_->EndedNormally(); }
  const zr::ComPtr<IDispatch>& Translation() const { return translation_; }
  void Stop() { TerminateBackgroundTranslation(translation_.Get()); }

 private:
  size_t index_;
  zr::UniqueHandle done_;
  zr::ComPtr<SimpleProgressHelper> progress_;
  zr::ComPtr<IDispatch> translation_;
};

}  // namespace

bool TranslateInParts(IDispatch* engine, const std::function<bool(std::u16string*)>& next, IDispatch* errors,
                      const PartedOutputWriter& write, size_t parallel, const PartedTranslationHooks& hooks) {
  auto output = std::make_shared<OrderedOutput>(write);
  std::vector<RunningPart> running;
  // However this ends, the writer (which may refer to the caller's objects) hears nothing more:
  // parts still running when a failure is thrown, or an engine that goes on after the end, may
  // still call the parts' sinks.
  struct Finish {
    OrderedOutput& output;
    ~Finish() { output.DropFrom(0); }
  } finish{*output};
  auto tellRunning = [&] {
    if (!hooks.running) return;
    std::vector<zr::ComPtr<IDispatch>> translations;
    for (const RunningPart& part : running) translations.push_back(part.Translation());
    hooks.running(translations);
  };
  size_t started = 0;        // the index of the next part to start
  size_t failed = SIZE_MAX;  // the first part that did not end normally
  bool more = true;          // the input may have more parts
  zr::ComPtr<IDispatch> context;
  std::u16string previousText;  // the last part started, while its successor needs its context
  parallel = std::max<size_t>(parallel, 1);
  for (;;) {
    // A part starts while fewer than `parallel` run and it lies within twice that many parts of
    // the head, which bounds what is kept for writing behind a slow head.
    while (more && failed == SIZE_MAX && running.size() < parallel && started < output->Head() + 2 * parallel) {
      std::u16string text;
      more = next(&text);
      if (!more) break;
      if (hooks.contextAfter) {
        if (started > 0) context = hooks.contextAfter(context.Get(), previousText);
        previousText = text;
      }
      running.emplace_back(engine, started++, std::move(text), output, errors, context.Get());
      tellRunning();
    }
    if (running.empty()) break;
    std::vector<HANDLE> done;
    for (const RunningPart& part : running) done.push_back(part.Done());
    DWORD ended = 0;
    zr::ThrowIfFailed(zr::WaitForPeerCallbacks(static_cast<DWORD>(done.size()), done.data(), engine, &ended));
    RunningPart part = std::move(running[ended]);
    running.erase(running.begin() + ended);
    tellRunning();
    if (!part.EndedNormally() && part.Index() < failed) {
      // What the parts before it translate is still written; the ones after it are stopped.
      failed = part.Index();
      output->DropFrom(failed + 1);
      for (RunningPart& later : running)
        if (later.Index() > failed) later.Stop();
    }
    output->End(part.Index());
  }
  return failed == SIZE_MAX;
}

size_t ParallelTranslations() {
  constexpr size_t kMostAtOnce = 8;
  cpu_set_t processors;
  CPU_ZERO(&processors);
  if (sched_getaffinity(0, sizeof processors, &processors) != 0) return 1;
  return std::clamp<size_t>(static_cast<size_t>(CPU_COUNT(&processors)), 1, kMostAtOnce);
}
