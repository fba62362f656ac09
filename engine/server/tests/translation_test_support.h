// Test doubles for the engine's translations: a progress object that can be waited on and
// sources that are slow or stop at a gate, so a translation can be caught while it runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

namespace zr::testing {

// An object that answers no IDispatch.
struct INotDispatch : IUnknown {
  static constexpr IID iid = MakeGuid("{5B0E2C61-3F4A-4E7B-9D12-6A8C0F1E2D34}");
  using Parent = IUnknown;
};
class NotDispatch : public ComObject<INotDispatch> {};

// Counts Done calls and lets a test wait for the first; thread-safe.
class CompletionProgress : public ComObject<DualImpl<ISimpleTranslationProgress>> {
 public:
  HRESULT get_NotificationFrequency(float* seconds) override {
    *seconds = 0;
    return S_OK;
  }
  HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
  HRESULT Done(LONG value) override {
    std::lock_guard<std::mutex> hold(lock_);
    ++doneCalls_;
    lastDone_ = value;
    changed_.notify_all();
    return S_OK;
  }
  // True once Done has been called, waiting up to `seconds`.
  bool WaitDone(int seconds = 20) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(seconds), [&] { return doneCalls_ > 0; });
  }
  int DoneCalls() {
    std::lock_guard<std::mutex> hold(lock_);
    return doneCalls_;
  }
  LONG LastDone() {
    std::lock_guard<std::mutex> hold(lock_);
    return lastDone_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int doneCalls_ = 0;
  LONG lastDone_ = 0;
};

// Hands out `count` copies of one sentence, sleeping `pause` before each, then the end; a long
// text that takes a while. Reads come from the worker only.
class SlowSource : public ComObject<DualImpl<ITranslationSource>> {
 public:
  SlowSource(std::u16string sentence, int count, std::chrono::microseconds pause)
      : sentence_(std::move(sentence)), left_(count), pause_(pause) {}
  HRESULT ReadCharacters(BSTR* data) override {
    std::this_thread::sleep_for(pause_);
    *data =
        left_-- > 0 ? SysAllocStringLen(sentence_.data(), static_cast<UINT>(sentence_.size())) : SysAllocString(u"");
    return S_OK;
  }

 private:
  std::u16string sentence_;
  int left_;
  std::chrono::microseconds pause_;
};

// Hands out `count` copies of one sentence; the read number `gateAt` waits until Open, after
// telling WaitReached.
class GatedSource : public ComObject<DualImpl<ITranslationSource>> {
 public:
  GatedSource(std::u16string sentence, int count, int gateAt)
      : sentence_(std::move(sentence)), left_(count), gateAt_(gateAt) {}
  HRESULT ReadCharacters(BSTR* data) override {
    {
      std::unique_lock<std::mutex> hold(lock_);
      if (reads_++ == gateAt_) {
        reached_ = true;
        changed_.notify_all();
        changed_.wait(hold, [&] { return open_; });
      }
    }
    *data =
        left_-- > 0 ? SysAllocStringLen(sentence_.data(), static_cast<UINT>(sentence_.size())) : SysAllocString(u"");
    return S_OK;
  }
  bool WaitReached() {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(20), [&] { return reached_; });
  }
  void Open() {
    std::lock_guard<std::mutex> hold(lock_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::u16string sentence_;
  int left_;
  int gateAt_;
  std::mutex lock_;
  std::condition_variable changed_;
  int reads_ = 0;
  bool reached_ = false;
  bool open_ = false;
};

}  // namespace zr::testing
