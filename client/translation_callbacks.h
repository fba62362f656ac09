// The objects a front end hands the engine for one translation: a source over a text in memory,
// a sink that collects the translated text, a sink that keeps each translated sentence with its
// word alignment, and a progress object whose Done sets an event.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "comdata/sentence_word_info.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// Tells its observer of every call the engine makes on the object: a translation's watch takes
// them as signs of the engine's life (client/engine_recovery.h). The calls, and so the observer,
// run on the object's apartment thread.
class EngineCallObserved {
 public:
  void ObserveCalls(std::function<void()> observer) { observer_ = std::move(observer); }

 protected:
  void NoteCall() const {
    if (observer_) observer_();
  }

 private:
  std::function<void()> observer_;
};

// Hands out the text in chunks of at most 64000 characters, then an empty string.
class SrcHelper_String : public zr::ComObject<zr::DualImpl<ITranslationSource>>, public EngineCallObserved {
 public:
  static constexpr size_t kChunk = 64000;
  explicit SrcHelper_String(std::u16string text) : text_(std::move(text)) {}
  HRESULT ReadCharacters(BSTR* data) override;

 private:
  std::u16string text_;
  size_t position_ = 0;
};

// Collects every written piece.
class SinkHelper_String : public zr::ComObject<zr::DualImpl<ITranslationSink>>, public EngineCallObserved {
 public:
  HRESULT WriteCharacters(BSTR data) override;
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

// One sentence as the sentence-array sink keeps it: its source text and translation with single
// newlines, the dictionary entries used with their word extents in those texts, and the word
// alignment as the engine sent it.
struct TranslatedSentence {
  std::u16string source;
  std::u16string translation;
  SentenceWordInfo entries;
  SentenceWordInfo received;
};

// Keeps every translated sentence. It must be made with exactly the text handed to the source:
// each sentence's source text is cut from it by the count of characters the engine says the
// sentence consumed.
class SinkHelper_SentenceArray : public zr::ComObject<zr::DualImpl<IFancyTranslationSink>>, public EngineCallObserved {
 public:
  explicit SinkHelper_SentenceArray(std::u16string source) : source_(std::move(source)) {}
  HRESULT WriteSentence(VARIANT sharedWordEntryArray_DictID, VARIANT sharedWordEntryArray_DictWordLen,
                        VARIANT srcWordsArray_Start, VARIANT srcWordsArray_Length, VARIANT srcWordsArray_PartOfSpeech,
                        VARIANT srcWordsArray_WhichSharedWordEntry, VARIANT trgWordsArray_Start,
                        VARIANT trgWordsArray_Length, VARIANT trgWordsArray_PartOfSpeech,
                        VARIANT trgWordsArray_WhichSharedWordEntry, LONG inputTextConsumed, BSTR outputText) override;
  const std::vector<TranslatedSentence>& Sentences() const { return sentences_; }

 private:
  std::u16string source_;
  size_t position_ = 0;
  std::vector<TranslatedSentence> sentences_;
};

// Called with the characters processed so far while a translation runs, with the context it was
// installed with.
using ProgressReportFunction = void (*)(void* context, LONG charactersProcessed);
// Installs the program's reporter (null removes it).
void SetProgressReporter(ProgressReportFunction reporter, void* context);

// Asks for progress every 0.4 seconds, never asks the engine to cancel, and sets the caller's
// event (not owned; may be null) when the translation is done.
class SimpleProgressHelper : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>>, public EngineCallObserved {
 public:
  explicit SimpleProgressHelper(HANDLE doneEvent) : doneEvent_(doneEvent) {}
  HRESULT get_NotificationFrequency(float* seconds) override;
  HRESULT NoteBytesProcessed(LONG charactersProcessed) override;
  HRESULT Done(LONG endedNormally) override;
  LONG LastCount() const { return last_; }
  bool EndedNormally() const { return endedNormally_; }
  // Unlinks the event: later calls neither report nor set it (a stopped translation's engine may
  // still call).
  void Detach() { doneEvent_ = nullptr; }

 private:
  std::atomic<HANDLE> doneEvent_;
  LONG last_ = 0;
  bool endedNormally_ = false;
};
