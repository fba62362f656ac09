// The caller's objects of one translation.
#include "client/translation_callbacks.h"

#include <atomic>
#include <new>

#include "platform/kernel/synchronization.h"

namespace {

// The installed reporter and its context, set at program start.
std::atomic<ProgressReporter> gReporter{nullptr};
std::atomic<void*> gReporterContext{nullptr};

}  // namespace

HRESULT SrcHelper_String::ReadCharacters(BSTR* data) {
  if (!data) return STG_E_INVALIDPOINTER;
  *data = nullptr;
  const size_t length = std::min(kChunk, text_.size() - position_);
  *data = SysAllocStringLen(text_.data() + position_, static_cast<UINT>(length));
  if (!*data) return STG_E_READFAULT;
  position_ += length;
  return S_OK;
}

HRESULT SinkHelper_String::WriteCharacters(BSTR data) {
  try {
    if (data) text_.append(data, SysStringLen(data));
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

void SetProgressReporter(ProgressReporter reporter, void* context) {
  gReporterContext = context;
  gReporter = reporter;
}

HRESULT SimpleProgressHelper::get_NotificationFrequency(float* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = 0.4f;
  return S_OK;
}

HRESULT SimpleProgressHelper::NoteBytesProcessed(LONG charactersProcessed) {
  last_ = charactersProcessed;
  ProgressReporter reporter = gReporter;
  if (reporter && doneEvent_) reporter(gReporterContext, charactersProcessed);
  return S_OK;
}

HRESULT SimpleProgressHelper::Done(LONG endedNormally) {
  endedNormally_ = endedNormally != 0;
  if (doneEvent_) SetEvent(doneEvent_);
  return S_OK;
}
