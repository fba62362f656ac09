// The pad's translating, apart from its windows.
#include "translationpad/pad_translation.h"

#include <algorithm>

#include "client/background_translation.h"
#include "client/engine_refs.h"
#include "client/ui_language.h"
#include "comdata/line_ends.h"
#include "translationpad/pad_engine_owner.h"
#include "translationpad/pad_texts.h"
#include "platform/com/com_error.h"

namespace glanceword {

namespace {

// Runs one background translation at a time between the pad's source and translation panes. A
// source change marks work as pending, and DoIdleWork starts it once typing has paused, or at once
// for a text set by SetSourceText. The callback object hands the source to the engine in chunks
// and passes results back to PadTranslation for the records and the pane. It is detached whenever
// a translation is stopped or lost, so its methods test owner_ before reporting.
std::u16string FromBstr(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

}  // namespace

HRESULT MyComboSourceSinkProgressGuy::ReadCharacters(BSTR* data) {
  if (!data) return E_POINTER;
  if (owner_) owner_->OnReadCharacters();
  constexpr size_t kChunk = 64000;
  const size_t count = std::min(kChunk, source_.size() - position_);
  *data = SysAllocStringLen(source_.data() + position_, static_cast<UINT>(count));
  if (!*data) return E_OUTOFMEMORY;
  // Moves only after the allocation succeeded, so a failed read skips no text. A source of 150000
  // characters goes out as 64000, 64000 and 22000, then as empty strings with S_OK.
  position_ += count;
  return S_OK;
}

HRESULT MyComboSourceSinkProgressGuy::WriteCharacters(BSTR data) {
  if (owner_) owner_->OnWriteCharacters(FromBstr(data));
  return S_OK;
}

HRESULT MyComboSourceSinkProgressGuy::WriteSentence(
    VARIANT sharedWordEntryArray_DictID, VARIANT sharedWordEntryArray_DictWordLen, VARIANT srcWordsArray_Start,
    VARIANT srcWordsArray_Length, VARIANT srcWordsArray_PartOfSpeech, VARIANT srcWordsArray_WhichSharedWordEntry,
    VARIANT trgWordsArray_Start, VARIANT trgWordsArray_Length, VARIANT trgWordsArray_PartOfSpeech,
    VARIANT trgWordsArray_WhichSharedWordEntry, LONG inputTextConsumed, BSTR outputText) {
  if (!owner_) return S_OK;
  // These are shallow copies that share the caller's arrays, so they must not be cleared here.
  const VARIANT arrays[SentenceWordArrays::kCount] = {
      sharedWordEntryArray_DictID, sharedWordEntryArray_DictWordLen,   srcWordsArray_Start, srcWordsArray_Length,
      srcWordsArray_PartOfSpeech,  srcWordsArray_WhichSharedWordEntry, trgWordsArray_Start, trgWordsArray_Length,
      trgWordsArray_PartOfSpeech,  trgWordsArray_WhichSharedWordEntry};
  owner_->OnWriteSentence(arrays, inputTextConsumed, FromBstr(outputText));
  return S_OK;
}

HRESULT MyComboSourceSinkProgressGuy::get_NotificationFrequency(float* seconds) {
  if (!seconds) return E_POINTER;
  // Negative: the engine never reports progress.
  *seconds = -1.0f;
  return S_OK;
}

HRESULT MyComboSourceSinkProgressGuy::Done(LONG) {
  if (owner_) owner_->OnDone();
  return S_OK;
}

PadTranslation::PadTranslation(TranslationEngineSuiteOwner& owner, PadPanes& panes, Clock clock)
    : owner_(owner), panes_(panes), clock_(std::move(clock)) {}

PadTranslation::~PadTranslation() {
  try {
    StopTranslation();
  } catch (...) {
  }
}

void PadTranslation::SetSourceText(const std::u16string& text) {
  const std::u16string_view taken = CapText(text, kMaxSourceText);
  if (taken.size() < text.size()) panes_.NoteSourceCut();
  if (taken == GetSourceText()) return;
  cache_ = NativeToNewline(taken);
  engineForm_ = NewlineToNative(cache_);
  panes_.PutSourcePaneText(cache_);
  panes_.ClearTranslationPane();
  // Set after the pane is filled, so that a change note raised by filling it could not leave
  // startAtOnce_ false.
  pending_ = true;
  startAtOnce_ = true;
  lastChange_ = 0;
}

const std::u16string& PadTranslation::GetSourceText() {
  // Empty also means not yet read, so an empty pane is read again at each call.
  if (cache_.empty()) {
    cache_ = panes_.SourcePaneText();
    engineForm_ = NewlineToNative(cache_);
  }
  return cache_;
}

const std::u16string& PadTranslation::GetEngineSourceText() {
  GetSourceText();
  return engineForm_;
}

void PadTranslation::NoteSourceTextChanged() {
  pending_ = true;
  startAtOnce_ = false;
  cache_.clear();
  engineForm_.clear();
  lastChange_ = clock_();
  // The running translation belongs to the old text. It is stopped before the records are cleared,
  // and each further change restarts the delay.
  StopTranslation();
  records_.Clear();
  panes_.RemoveHoverWindow();
  panes_.WakeIdleIn(kDelayMilliseconds);
}

void PadTranslation::SetFailed(bool failed) {
  if (failed == failed_) return;
  failed_ = failed;
  panes_.EngineStatusChanged();
}

void PadTranslation::StartTranslation() {
  if (failed_) return;
  StopTranslation();
  panes_.ClearTranslationPane();
  // A copy, because the member behind the reference is emptied by the next source change.
  const std::u16string source = GetEngineSourceText();
  if (source.empty()) return;
  try {
    StartOnEngine(source);
  } catch (const zr::ComError& error) {
    // An engine that ended just before the start is not seen as gone yet: it is dropped now (the
    // person is told) and the translation starts on a new one.
    if (!owner_.RecoverFromEngineLoss(EngineLossOf(error.Result()))) throw;
    // The first try may have set the failure. The second is not guarded, so its error reaches the
    // caller.
    SetFailed(false);
    StartOnEngine(source);
  }
}

void PadTranslation::StartOnEngine(const std::u16string& source) {
  zr::ComPtr<IDispatch> engine;
  try {
    engine = owner_.GetCurrentEngine();
  } catch (...) {
    SetFailed(true);
    throw;
  }
  // The records, callback and watch are all ready before the engine starts, since it may call back
  // before the start returns.
  records_.Start(source);
  auto errors = zr::MakeObject<ErrorLoggingAlerter>(owner_.GetAppPrefFile(), errorLog_);
  // The pad always translates plain text.
  zr::ComPtr<IDispatch> preferences = owner_.GetCurrentEnginePreferences();
  SetPlainTextPreferences(preferences.Get());
  callback_ = zr::MakeObject<MyComboSourceSinkProgressGuy>(this, source);
  translation_ = nullptr;
  watch_.emplace(engine.Get(), 0, clock_);
  try {
    translation_ = StartBackgroundTranslation(engine.Get(), callback_->Dispatch(), callback_->Dispatch(),
                                              callback_->Dispatch(), static_cast<IDispatch*>(errors.Get()));
  } catch (...) {
    watch_.reset();
    // The engine may still hold the callback after a failed start, so it is cut off before the
    // reference is dropped.
    callback_->Detach();
    callback_ = nullptr;
    throw;
  }
  RefreshEngineStatus();
  panes_.WakeIdleIn(kWatchMilliseconds);
}

void PadTranslation::StopTranslation() {
  if (translation_) {
    // Moved out first, so translation_ is already null while the engine is being told to end.
    zr::ComPtr<IDispatch> translation = std::move(translation_);
    try {
      TerminateBackgroundTranslation(translation.Get());
    } catch (...) {
    }
  }
  if (callback_) {
    callback_->Detach();
    callback_ = nullptr;
  }
  watch_.reset();
  if (status_ == kEngineTranslating) RefreshEngineStatus();
}

void PadTranslation::LoseTranslation(EngineLoss loss) {
  // Unlike StopTranslation, this sends no terminate call, because the engine is already lost.
  translation_ = nullptr;
  if (callback_) {
    callback_->Detach();
    callback_ = nullptr;
  }
  watch_.reset();
  owner_.RecoverFromEngineLoss(loss);
  RefreshEngineStatus();
}

bool PadTranslation::DoIdleWork(bool autoTranslate) {
  // Handled before the watch check, so a finished translation is not tested for engine loss.
  if (finished_) {
    finished_ = false;
    StopTranslation();
  }
  if (translation_ && watch_) {
    if (const EngineLoss loss = watch_->Check(); loss != EngineLoss::kNone)
      LoseTranslation(loss);
    else
      panes_.WakeIdleIn(kWatchMilliseconds);
  }
  // pending_ stays set while automatic translation is off, so the change is picked up once it is
  // on.
  if (!autoTranslate || !pending_) return false;
  const uint32_t waited = clock_() - lastChange_;  // unsigned: right across the 32-bit wrap
  // The flag is needed besides the zero lastChange_, since a clock that has just wrapped could
  // make the wait look short.
  if (startAtOnce_ || waited >= kDelayMilliseconds) {
    pending_ = false;
    startAtOnce_ = false;
    StartTranslation();
    return false;
  }
  panes_.WakeIdleIn(kDelayMilliseconds - waited);
  return false;
}

void PadTranslation::SetEngineStatus(int status) {
  if (status == status_) return;
  status_ = status;
  panes_.EngineStatusChanged();
}

void PadTranslation::RefreshEngineStatus() {
  if (translation_)
    SetEngineStatus(kEngineTranslating);
  else
    SetEngineStatus(owner_.GetSuite().HeldEngine() ? kEngineIdle : kNoEngine);
}

void PadTranslation::OnWriteCharacters(const std::u16string& text) {
  NoteProgress();
  records_.StopKeeping();
  panes_.AppendTranslation(NativeToNewline(text));
}

void PadTranslation::OnWriteSentence(const VARIANT* arrays, LONG consumed, const std::u16string& text) {
  NoteProgress();
  try {
    // Recorded before it is shown, so a sentence whose records fail is not appended. The failure
    // then blocks StartTranslation until it is cleared.
    records_.WriteSentence(arrays, consumed, text);
    panes_.AppendTranslation(NativeToNewline(text));
  } catch (...) {
    SetFailed(true);
    panes_.ShowTranslationAlert(PadUIText(PadText::kWriteSentenceFailed, CurrentUILanguage()));
  }
}

}  // namespace glanceword
