// The objects a front end hands the engine for one translation: a source over a text in memory,
// a sink that collects the translated text, and a progress object whose Done sets an event.
#pragma once

#include <string>

#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// Hands out the text in chunks of at most 64000 characters, then an empty string.
class SrcHelper_String : public zr::ComObject<zr::DualImpl<ITranslationSource>> {
 public:
  static constexpr size_t kChunk = 64000;
  explicit SrcHelper_String(std::u16string text) : text_(std::move(text)) {}
  HRESULT ReadCharacters(BSTR* data) override;

 private:
  std::u16string text_;
  size_t position_ = 0;
};

// Collects every written piece.
class SinkHelper_String : public zr::ComObject<zr::DualImpl<ITranslationSink>> {
 public:
  HRESULT WriteCharacters(BSTR data) override;
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

// Called with the characters processed so far while a translation runs, with the context it was
// installed with.
using ProgressReporter = void (*)(void* context, LONG charactersProcessed);
// Installs the program's reporter (null removes it).
void SetProgressReporter(ProgressReporter reporter, void* context);

// Asks for progress every 0.4 seconds, never asks the engine to cancel, and sets the caller's
// event (not owned; may be null) when the translation is done.
class SimpleProgressHelper : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>> {
 public:
  explicit SimpleProgressHelper(HANDLE doneEvent) : doneEvent_(doneEvent) {}
  HRESULT get_NotificationFrequency(float* seconds) override;
  HRESULT NoteBytesProcessed(LONG charactersProcessed) override;
  HRESULT Done(LONG endedNormally) override;
  LONG LastCount() const { return last_; }
  bool EndedNormally() const { return endedNormally_; }

 private:
  HANDLE doneEvent_;
  LONG last_ = 0;
  bool endedNormally_ = false;
};
