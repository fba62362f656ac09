// The pad's translating, apart from its windows: the source text and its engine form, the wait
// of 750 ms after the last change, the background translation through the engine with one
// callback object as source, both sinks and progress, the sentence records it writes, and the
// engine status.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "appframework/text_cap.h"
#include "client/engine_recovery.h"
#include "client/engine_suite_owner.h"
#include "client/error_loggers.h"
#include "translationpad/pad_texts.h"
#include "translationpad/sentence_records.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

namespace glanceword {

// The most text the pad takes as its source (UTF-16 units): a longer text from the clipboard, a
// capture, a drop, a paste or an automation client is cut there, and the window says so.
inline constexpr size_t kMaxSourceText = size_t{1} << 20;

// What the translating needs of the pad's window.
class PadPanes {
 public:
  virtual ~PadPanes() = default;
  virtual std::u16string SourcePaneText() = 0;
  // Puts a new text into the source pane (its undo history closes its current command).
  virtual void PutSourcePaneText(const std::u16string& text) = 0;
  virtual void ClearTranslationPane() = 0;
  // Appends LF-form text at the end of the translation pane.
  virtual void AppendTranslation(const std::u16string& text) = 0;
  // Idle processing is wanted again in `milliseconds`.
  virtual void WakeIdleIn(uint32_t milliseconds) = 0;
  virtual void EngineStatusChanged() = 0;
  virtual void RemoveHoverWindow() = 0;
  // Shows alert 304 with the text.
  virtual void ShowTranslationAlert(const std::string& text) = 0;
  // A source text was cut to kMaxSourceText units.
  virtual void NoteSourceCut() = 0;
};

class PadTranslation;

// One translation's callback object: the engine reads the source text from it, writes the
// translation to it and tells it when it is done. Once its translation lets it go it writes
// nothing.
class MyComboSourceSinkProgressGuy
    : public zr::ComObject<zr::DualImpl<ITranslationSource>, zr::DualImpl<ITranslationSink>,
                           zr::DualImpl<IFancyTranslationSink>, zr::DualImpl<ISimpleTranslationProgress>> {
 public:
  MyComboSourceSinkProgressGuy(PadTranslation* owner, std::u16string source)
      : owner_(owner), source_(std::move(source)) {}
  IDispatch* Dispatch() { return static_cast<ITranslationSource*>(this); }
  void Detach() { owner_ = nullptr; }

  HRESULT ReadCharacters(BSTR* data) override;
  HRESULT WriteCharacters(BSTR data) override;
  HRESULT WriteSentence(VARIANT sharedWordEntryArray_DictID, VARIANT sharedWordEntryArray_DictWordLen,
                        VARIANT srcWordsArray_Start, VARIANT srcWordsArray_Length, VARIANT srcWordsArray_PartOfSpeech,
                        VARIANT srcWordsArray_WhichSharedWordEntry, VARIANT trgWordsArray_Start,
                        VARIANT trgWordsArray_Length, VARIANT trgWordsArray_PartOfSpeech,
                        VARIANT trgWordsArray_WhichSharedWordEntry, LONG inputTextConsumed, BSTR outputText) override;
  HRESULT get_NotificationFrequency(float* seconds) override;
  HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
  HRESULT Done(LONG terminatedNormally) override;

 private:
  PadTranslation* owner_;
  std::u16string source_;
  size_t position_ = 0;
};

class PadTranslation {
 public:
  static constexpr uint32_t kDelayMilliseconds = 750;
  // How often idle processing comes while a translation runs, to see whether its engine is lost.
  static constexpr uint32_t kWatchMilliseconds = 250;
  using Clock = std::function<uint32_t()>;

  // Neither is owned. `clock` answers milliseconds since system start (wrapping at 32 bits).
  PadTranslation(TranslationEngineSuiteOwner& owner, PadPanes& panes, Clock clock);
  ~PadTranslation();

  // A new source text: nothing when it equals the pane's; else the pane gets it (lone CR and
  // CR LF made LF, cut to kMaxSourceText units with the window told), the translation pane is
  // emptied and the translation starts at the next idle step.
  void SetSourceText(const std::u16string& text);
  // The source pane's text (LF line ends), read again when the cache is empty.
  const std::u16string& GetSourceText();
  // Its engine form (CR LF line ends).
  const std::u16string& GetEngineSourceText();
  // The user changed the source text: the translation waits 750 ms after the last change.
  void NoteSourceTextChanged();
  void StartTranslation();
  void StopTranslation();
  // The translating part of the idle step: true when idle processing should come again at once.
  // A waiting translation asks for a wake-up when its time comes instead. A running translation
  // whose engine's process ended, or whose engine said nothing for the call time limit, ends
  // there: the owner drops the engine and tells the person (RecoverFromEngineLoss), and the next
  // translation starts a new engine.
  bool DoIdleWork(bool autoTranslate);

  std::u16string TakeSourceCharacters(uint32_t count) { return records_.TakeSourceCharacters(count); }
  const SentenceRecords& Records() const { return records_; }
  SentenceRecords& Records() { return records_; }

  bool Pending() const { return pending_; }
  // The engine failure flag: no translation starts while it is set.
  bool Failed() const { return failed_; }
  void SetFailed(bool failed);
  int Status() const { return status_; }
  void SetEngineStatus(int status);
  // 2 while a translation runs, else 1 with an engine and 0 without.
  void RefreshEngineStatus();
  ErrorLogLines& ErrorLog() { return errorLog_; }

  // The callback object's calls.
  void OnReadCharacters() { NoteProgress(); }
  void OnWriteCharacters(const std::u16string& text);
  void OnWriteSentence(const VARIANT* arrays, LONG consumed, const std::u16string& text);
  void OnDone() {
    NoteProgress();
    finished_ = true;
  }

 private:
  // Starts the background translation of `source` on the current engine (a new engine when the
  // one held has gone).
  void StartOnEngine(const std::u16string& source);
  void NoteProgress() {
    if (watch_) watch_->NoteProgress();
  }
  // The running translation's engine was lost: the translation is let go without a call to it.
  void LoseTranslation(EngineLoss loss);

  TranslationEngineSuiteOwner& owner_;
  PadPanes& panes_;
  Clock clock_;
  std::u16string cache_;
  std::u16string engineForm_;
  SentenceRecords records_;
  bool pending_ = false;
  bool startAtOnce_ = false;
  bool finished_ = false;
  bool failed_ = false;
  uint32_t lastChange_ = 0;
  int status_ = kNoEngine;
  zr::ComPtr<IDispatch> translation_;
  zr::ComPtr<MyComboSourceSinkProgressGuy> callback_;
  std::optional<TranslationWatch> watch_;  // while translation_ is held
  ErrorLogLines errorLog_;
};

}  // namespace glanceword
