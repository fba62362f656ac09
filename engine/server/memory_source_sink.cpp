// In-memory source and sink and the completion progress of a synchronous translation.
#include "engine/server/memory_source_sink.h"

#include <algorithm>

#include "platform/com/com_error.h"
#include "platform/kernel/synchronization.h"

// Lets a translation read from and write to memory, and signals its end through an event. The
// source gives up its text once, the sink gathers the pieces under a lock, and the progress object
// wakes the waiting thread.
HRESULT MemoryTranslationSource::ReadCharacters(BSTR* data) {
  if (!data) return STG_E_INVALIDPOINTER;
  *data = nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  // A failed allocation and a text already handed out both leave text_ null; only this flag keeps
  // the failure from passing as the end of the input.
  if (!made_) return E_OUTOFMEMORY;
  *data = text_.Get() ? text_.Detach() : SysAllocString(u"");
  return *data ? S_OK : E_OUTOFMEMORY;
}

HRESULT MemoryTranslationSink::WriteCharacters(BSTR data) {
  try {
    if (!data) return S_OK;
    const UINT length = SysStringLen(data);
    // A piece holding "ab", a NUL and "cd" adds just "ab".
    const OLECHAR* end = std::find(data, data + length, u'\0');
    std::lock_guard<std::mutex> hold(lock_);
    text_.append(data, static_cast<size_t>(end - data));
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

std::u16string MemoryTranslationSink::Text() {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}

BSTR MemoryTranslationSink::NewBstr() {
  std::lock_guard<std::mutex> hold(lock_);
  return SysAllocStringLen(text_.data(), static_cast<UINT>(text_.size()));
}

HRESULT TranslationEngineProgress::get_NotificationFrequency(float* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = -1.0f;
  return S_OK;
}

HRESULT TranslationEngineProgress::Done(LONG endedNormally) {
  if (!event_) return E_INVALIDARG;
  // Stored before the event is set, so a thread woken by it reads the final outcome.
  endedNormally_.store(endedNormally != 0);
  SetEvent(event_);
  return S_OK;
}
