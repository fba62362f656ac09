// The in-memory source, in-memory sink and completion progress through which the engine's
// synchronous Translate runs a background translation and waits for it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/com/com_values.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// Hands out its whole text on the first ReadCharacters and an empty string (the end of the
// input) on every later one. The text is copied once, into the BSTR that the first read hands
// over. Thread-safe.
class MemoryTranslationSource : public zr::ComObject<zr::DualImpl<ITranslationSource>> {
 public:
  explicit MemoryTranslationSource(std::u16string_view text) : text_(text), made_(text_.Get() != nullptr) {}

  // STG_E_INVALIDPOINTER for a null out pointer, E_OUTOFMEMORY when the string cannot be made.
  HRESULT ReadCharacters(BSTR* data) override;

 private:
  std::mutex lock_;
  zr::Bstr text_;  // null once handed out
  bool made_;      // false when the text's BSTR could not be made
};

// Collects what is written: each piece up to its first NUL character. Thread-safe.
class MemoryTranslationSink : public zr::ComObject<zr::DualImpl<ITranslationSink>> {
 public:
  HRESULT WriteCharacters(BSTR data) override;
  std::u16string Text();
  // The text as a new BSTR; null when memory is out.
  BSTR NewBstr();

 private:
  std::mutex lock_;
  std::u16string text_;
};

// Sets an event (not owned; its creator closes it after the wait) when the translation is done.
// Asks for no progress notes.
class TranslationEngineProgress : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>> {
 public:
  explicit TranslationEngineProgress(HANDLE event) : event_(event) {}

  // -1 seconds: never called for progress.
  HRESULT get_NotificationFrequency(float* seconds) override;
  HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
  // Keeps whether the run ended normally and sets the event; E_INVALIDARG when there is none.
  HRESULT Done(LONG endedNormally) override;
  // False once the run has ended in a failure (or before it has ended).
  bool EndedNormally() const { return endedNormally_.load(); }

 private:
  HANDLE event_;
  std::atomic<bool> endedNormally_{false};
};
