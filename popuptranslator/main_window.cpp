// The pop-up window's text model and translation driver.
#include "popuptranslator/main_window.h"

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "client/alerts.h"
#include "comdata/line_ends.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"

namespace keyglint {

// Runs translations for a window whose one pane shows either the source or its translation.
// OnTranslateCommand starts the engine, which reads the source and delivers sentences through this
// callback object; they gather in translationText_ and records_. Done only sets flags, and OnIdle
// later releases the engine's objects and shows or commits the text. sourceText_ and engineSource_
// cache the pane, and an empty sourceText_ means it must be read again. Since the engine may keep
// its own reference to the callback, Detach has to cut the link to the window before the window
// lets go.
class MainWindow::MyComboSourceSinkProgressGuy
    : public zr::ComObject<zr::DualImpl<ITranslationSource>, zr::DualImpl<ITranslationSink>,
                           zr::DualImpl<IFancyTranslationSink>, zr::DualImpl<ISimpleTranslationProgress>> {
 public:
  MyComboSourceSinkProgressGuy(MainWindow* owner, std::u16string source)
      : source_(zr::MakeObject<SrcHelper_String>(std::move(source))), owner_(owner) {}

  // The window lets go: later calls of the engine reach nothing.
  void Detach() { owner_ = nullptr; }
  // The object has one IDispatch for each of its dual interfaces, so the cast picks one to avoid
  // an ambiguous conversion.
  IDispatch* Dispatch() { return static_cast<zr::DualImpl<ITranslationSource>*>(this); }

  // The text comes from the object's own copy, so reading still works after Detach.
  HRESULT ReadCharacters(BSTR* data) override {
    if (owner_) owner_->NoteEngineProgress();
    return source_->ReadCharacters(data);
  }

  HRESULT WriteCharacters(BSTR text) override {
    return zr::CallGuarded([&] {
      if (!owner_) return;
      owner_->NoteEngineProgress();
      // Text without word data is recorded with null arrays and a consumed count of -1.
      owner_->RecordTranslatedSentence(nullptr, -1, zr::BstrText(text));
    });
  }

  HRESULT WriteSentence(VARIANT dictIDs, VARIANT dictWordLens, VARIANT sourceStarts, VARIANT sourceLengths,
                        VARIANT sourcePOS, VARIANT sourceEntries, VARIANT targetStarts, VARIANT targetLengths,
                        VARIANT targetPOS, VARIANT targetEntries, LONG consumed, BSTR outputText) override {
    return zr::CallGuarded([&] {
      // The arrays go on as one bare pointer, so their position here is all that tells them apart.
      const VARIANT arrays[SentenceWordArrays::kCount] = {dictIDs,   dictWordLens,  sourceStarts, sourceLengths,
                                                          sourcePOS, sourceEntries, targetStarts, targetLengths,
                                                          targetPOS, targetEntries};
      if (!owner_) return;
      owner_->NoteEngineProgress();
      owner_->RecordTranslatedSentence(arrays, consumed, zr::BstrText(outputText));
    });
  }

  HRESULT get_NotificationFrequency(float* seconds) override {
    if (!seconds) return E_POINTER;
    *seconds = -1.0f;
    return S_OK;
  }
  // The count itself is not used; the call serves as a sign of life for the watch.
  HRESULT NoteBytesProcessed(LONG) override {
    if (owner_) owner_->NoteEngineProgress();
    return S_OK;
  }
  // The translation is not released here, because the engine is still inside this call; OnIdle
  // does it once the flag is set.
  HRESULT Done(LONG terminatedNormally) override {
    if (!owner_) return S_OK;
    owner_->NoteEngineProgress();
    owner_->NoteTranslationDone(terminatedNormally != 0);
    return S_OK;
  }

 private:
  zr::ComPtr<SrcHelper_String> source_;
  MainWindow* owner_;
};

namespace {

// The engine's interfaces, the newest it has.
struct EngineInterfaces {
  zr::ComPtr<ITranslationEngine3> engine3;
  zr::ComPtr<ITranslationEngine2> engine2;
  zr::ComPtr<ITranslationEngine> engine1;
};

// Asks for an older interface only when the newer ones are missing, so at most one pointer is set,
// and none when the engine supports none of them.
EngineInterfaces QueryEngineInterfaces(IDispatch* engine) {
  EngineInterfaces set;
  set.engine3 = zr::QueryAs<ITranslationEngine3>(engine);
  if (!set.engine3) set.engine2 = zr::QueryAs<ITranslationEngine2>(engine);
  if (!set.engine3 && !set.engine2) set.engine1 = zr::QueryAs<ITranslationEngine>(engine);
  return set;
}

// One callback object serves as source, sink and progress. The fourth argument carries the error
// logger for the two older interfaces; the newest gets null there, as StartTranslationOn has
// already given it the logger through put_errorInterface. An engine with none of the interfaces
// ends in E_NOINTERFACE.
zr::ComPtr<IDispatch> StartEngineTranslation(const EngineInterfaces& set, IDispatch* callbacks, IDispatch* fourth) {
  zr::ComPtr<IDispatch> background;
  if (set.engine3)
    zr::ThrowIfFailed(
        set.engine3->StartTranslation(callbacks, callbacks, callbacks, nullptr, background.GetAddressOf()));
  else if (set.engine2)
    zr::ThrowIfFailed(
        set.engine2->StartTranslation(callbacks, callbacks, callbacks, fourth, background.GetAddressOf()));
  else if (set.engine1)
    zr::ThrowIfFailed(
        set.engine1->StartTranslation(callbacks, callbacks, callbacks, fourth, background.GetAddressOf()));
  else
    zr::ThrowIfFailed(E_NOINTERFACE);
  return background;
}

void SetEnginePreference(IDispatch* preferences, const char16_t* name, const char16_t* value) {
  zr::Bstr bstrName(name), bstrValue(value);
  if (auto prefs2 = zr::QueryAs<ITranslationPreferences2>(preferences))
    zr::ThrowIfFailed(prefs2->put_Preference(bstrName.Get(), bstrValue.Get()));
  else if (auto prefs1 = zr::QueryAs<ITranslationPreferences>(preferences))
    zr::ThrowIfFailed(prefs1->SetPreference(bstrName.Get(), bstrValue.Get()));
  else
    zr::ThrowIfFailed(E_NOINTERFACE);
}

// Neither HTML nor SGML: the pop-up window's text is plain.
void SetPlainText(IDispatch* preferences) {
  SetEnginePreference(preferences, u"HTML", u"0");
  SetEnginePreference(preferences, u"SGML", u"0");
}

}  // namespace

void MainWindow::ErrorLoggingAlerter::ShowMessage(const std::string& text) { ShowAlertDialog(304, text); }

bool MainWindow::ErrorLoggingAlerter::ShouldLog(LONG severity, LONG) { return severity != 1 && severity != 2; }

MainWindow::MainWindow(Surface& surface) : surface_(surface) {}

MainWindow::~MainWindow() {
  // The callback holds a plain pointer to this window, so it must be detached before the window
  // goes. CancelTranslation also calls the surface, which therefore has to outlive the window, and
  // an exception leaving a destructor would end the program.
  try {
    CancelTranslation();
  } catch (...) {
  }
}

std::unique_ptr<PrefFile> MainWindow::CreateAppPrefFile() { return std::make_unique<KeyglintPrefFile>(); }

void MainWindow::NoteCurrentEngineChanged(const EngineSpecificationRef& spec) {
  if (spec.Empty()) return;
  SwitchToEngine(spec);
  if (showingTranslation_) SetSourceText(u"");
  // Emptied so that PaneLanguage asks the new engine's specification for both languages.
  sourceLanguage_.clear();
  targetLanguage_.clear();
  OnPaneTextChanged();
  engineFailed_ = false;
  NoteIdleState();
  if (surface_.Exists()) surface_.EngineChanged();
}

void MainWindow::SetEngineEtc(IDispatch* engine, IDispatch* preferences, IDispatch* spec) {
  // Cancelled before the swap, so that nothing the old engine still sends is recorded under the
  // new one.
  CancelTranslation();
  showResultPending_ = false;
  SetEngineObjects(engine, preferences, spec);
  engineFailed_ = false;
  NoteIdleState();
  sourceLanguage_.clear();
  targetLanguage_.clear();
  if (surface_.Exists()) surface_.EngineChanged();
}

void MainWindow::SetStoreEngineConfigurationLocally(bool local) {
  TranslationEngineSuiteOwner::SetStoreEngineConfigurationLocally(local);
  // The base class is told first, because the watcher's state follows what the getter then
  // answers: it watches only for a window made by the application that uses the shared settings.
  if (settingsWatcher_) settingsWatcher_->SetWatchEnabled(madeByApp_ && !GetStoreEngineConfigurationLocally());
}

zr::ComPtr<IDispatch> MainWindow::LoadEnginePreferences(bool local, const EngineSpecificationRef& spec) {
  zr::ComPtr<IDispatch> preferences = TranslationEngineSuiteOwner::LoadEnginePreferences(local, spec);
  if (madeByApp_ && preferences) SetPlainText(preferences.Get());
  return preferences;
}

void MainWindow::SaveEnginePreferences(bool local, const EngineSpecificationRef& spec, IDispatch* preferences) {
  // Windows not made by the application save nothing, and their text state stays as it is.
  if (!madeByApp_) return;
  if (preferences) SetPlainText(preferences);
  TranslationEngineSuiteOwner::SaveEnginePreferences(local, spec, preferences);
  // Drops the sentence records and the cached source after the preferences have been saved.
  OnPaneTextChanged();
}

void MainWindow::ValidateEnginePreferences(IDispatch* preferences) {
  auto newer = zr::QueryAs<ITranslationPreferences2>(preferences);
  auto older = newer ? nullptr : zr::QueryAs<ITranslationPreferences>(preferences);
  if (!newer && !older) zr::ThrowIfFailed(E_NOINTERFACE);
  auto alerter = zr::MakeObject<ErrorLoggingAlerter>();
  IDispatch* logger = alerter.Get();
  zr::ThrowIfFailed(newer ? newer->Validate(logger) : older->Validate(logger));
  // Reached only when validation succeeded; a failure has thrown by now and leaves engineFailed_
  // as it was.
  engineFailed_ = false;
  NoteIdleState();
}

std::u16string MainWindow::PaneLanguage() {
  // Both languages are fetched together, with the empty source language as the sign that they are
  // unknown. The answer may still be empty when no engine can be had.
  if (sourceLanguage_.empty()) {
    try {
      if (GetCurrentEngine()) {
        const EngineSpecificationRef spec(GetCurrentEngineSpecificationObject().Get());
        if (!spec.Empty()) {
          sourceLanguage_ = spec.GetSourceLanguageW();
          targetLanguage_ = spec.GetTargetLanguageW();
        }
      }
    } catch (...) {
      // Without an engine the pane keeps the language it has.
    }
  }
  return showingTranslation_ ? targetLanguage_ : sourceLanguage_;
}

std::u16string MainWindow::GetSourceText() {
  // The pane is read only while it holds the source; during a translation the cached source is
  // answered instead. OnPaneTextChanged empties the cache after an edit, which leads to a fresh
  // read here.
  if (!showingTranslation_ && surface_.Exists() && sourceText_.empty()) {
    sourceText_ = surface_.PaneText();
    engineSource_ = NewlineToNative(sourceText_);
  }
  return sourceText_;
}

std::u16string MainWindow::GetNormalisedSource() {
  // Called for its effect: it refills engineSource_ when the cache is empty.
  GetSourceText();
  return engineSource_;
}

std::u16string MainWindow::GetTranslationText() {
  // Read from the pane because the shown translation can be edited there.
  if (showingTranslation_ && surface_.Exists()) translationText_ = surface_.PaneText();
  return translationText_;
}

void MainWindow::SetSourceText(const std::u16string& text) {
  // Without a surface the text is parked, converted already, until TakeOverPendingSource puts it
  // into the pane. A second call before that replaces the first.
  if (!surface_.Exists()) {
    pendingSource_ = NativeToNewline(text);
    pendingSourceSet_ = true;
    sourceText_ = pendingSource_;
    engineSource_ = NewlineToNative(sourceText_);
    return;
  }
  // Setting the same text again must not cancel a running translation or drop its records.
  if (text == GetSourceText()) return;
  CancelTranslation();
  records_.Clear();
  showResultPending_ = false;
  sourceText_ = NativeToNewline(text);
  engineSource_ = NewlineToNative(sourceText_);
  surface_.SetPaneText(sourceText_);
  SetShowingTranslation(false);
}

void MainWindow::TakeOverPendingSource() {
  if (!pendingSourceSet_) return;
  pendingSourceSet_ = false;
  const std::u16string text = std::move(pendingSource_);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  pendingSource_.clear();
  sourceText_.clear();
  surface_.SetPaneText(text);
  sourceText_ = text;
  engineSource_ = NewlineToNative(text);
}

void MainWindow::SetShowingTranslation(bool showing) {
  // The surface hears of real changes only, so callers may set the mode without checking it first.
  if (showing == showingTranslation_) return;
  showingTranslation_ = showing;
  surface_.ShowingTranslationChanged(showing);
}

void MainWindow::NewTranslation() {
  // The mode changes first so that GetSourceText may read the pane when no source is cached. While
  // the translation shows it would answer the empty cache, and SetSourceText would take the text
  // for unchanged and return early.
  SetShowingTranslation(false);
  SetSourceText(u"");
}

bool MainWindow::HasText() { return showingTranslation_ || !GetSourceText().empty(); }

void MainWindow::OnPaneTextChanged() {
  // The records describe words by their place in the text, which an edit shifts.
  records_.Clear();
  if (showingTranslation_) {
    // Deleting the whole translation brings the window back to an empty source; a partial edit
    // keeps the translation mode and the cached source.
    if (surface_.PaneText().empty()) {
      SetShowingTranslation(false);
      sourceText_.clear();
      engineSource_.clear();
    }
  } else {
    sourceText_.clear();
    engineSource_.clear();
  }
}

void MainWindow::HideWindow(bool force) {
  // A pinned window returns before any state is reset, which is why CommitTranslation and
  // OnTranslateCommand reset theirs before calling.
  if (!force && surface_.IsPinned()) return;
  SetShowingTranslation(false);
  showResultPending_ = false;
  surface_.HideSurface();
}

void MainWindow::OnTranslateCommand() {
  // One command, four cases: an empty window hides, a shown translation is committed, a running
  // translation loses its claim to be shown, and otherwise the source is translated. Pressing
  // Enter twice quickly thus sets showResultPending_ and clears it again, and OnIdle puts a
  // normally finished result straight into the program in front.
  if (GetNormalisedSource().empty() && !showingTranslation_) {
    SetShowingTranslation(false);
    showResultPending_ = false;
    HideWindow(false);
  } else if (showingTranslation_) {
    // Takes over the user's edits before the next line empties the pane.
    GetTranslationText();
    surface_.SetPaneText({});
    CommitTranslation();
  } else if (showResultPending_) {
    showResultPending_ = false;
  } else {
    // Forces a fresh read of the pane, whatever the cache holds.
    sourceText_.clear();
    GetSourceText();
    showResultPending_ = true;
    try {
      TranslateSource();
    } catch (...) {
      // Nothing runs: the next Enter translates again rather than waiting for a result.
      showResultPending_ = false;
      throw;
    }
  }
}

zr::ComPtr<IDispatch> MainWindow::GetEngine() {
  try {
    // State 0 means no engine was held, so a first successful load must move the window to its
    // idle state.
    const bool hadEngine = windowState_ != 0;
    zr::ComPtr<IDispatch> engine = GetCurrentEngine();
    if (!hadEngine && engine) NoteIdleState();
    return engine;
  } catch (...) {
    engineFailed_ = true;
    throw;
  }
}

void MainWindow::TranslateSource() {
  // Ends an earlier run first, so there is one callback and one watch at a time.
  CancelTranslation();
  if (GetNormalisedSource().empty()) return;
  try {
    StartTranslationOn(GetEngine().Get());
  } catch (const zr::ComError& error) {
    // Whatever StartTranslationOn had set up before it failed is released, without a Terminate
    // call.
    ReleaseTranslation();
    NoteIdleState();
    // After a handled loss an exception is still thrown, so OnTranslateCommand sees the failure
    // and clears showResultPending_.
    if (RecoverFromEngineLoss(EngineLossOf(error.Result()))) throw SilentErrorException();
    throw;
  }
}

void MainWindow::StartTranslationOn(IDispatch* engine) {
  const EngineInterfaces set = QueryEngineInterfaces(engine);
  auto logger = zr::MakeObject<ErrorLoggingAlerter>();
  IDispatch* loggerDispatch = logger.Get();
  if (set.engine3) zr::ThrowIfFailed(set.engine3->put_errorInterface(loggerDispatch));
  // The pop-up window always translates plain text.
  if (zr::ComPtr<IDispatch> preferences = GetCurrentEnginePreferences()) SetPlainText(preferences.Get());
  translationText_.clear();
  // Text and records are reset before the engine gets the callback, since sentences may arrive
  // while it is starting.
  records_.Start(engineSource_);
  // This reference belongs to the window and is given back in ReleaseTranslation.
  callback_ = new MyComboSourceSinkProgressGuy(this, engineSource_);
  // Watched from before the start: the engine may read the text while it starts.
  watch_ = std::make_unique<TranslationWatch>(engine);
  background_ = StartEngineTranslation(set, callback_->Dispatch(), set.engine3 ? nullptr : loggerDispatch);
  NoteIdleState();
}

void MainWindow::TerminateBackgroundTranslation() {
  // An engine that has ended or was given up is not called again.
  const bool lost = watch_ && watch_->Check() != EngineLoss::kNone;
  if (background_ && !lost) {
    try {
      // A failing Terminate is ignored, so the release below still takes place.
      if (auto second = zr::QueryAs<IBackgroundTranslation2>(background_.Get()))
        second->Terminate();
      else if (auto first = zr::QueryAs<IBackgroundTranslation>(background_.Get()))
        first->Terminate();
    } catch (...) {
    }
  }
  ReleaseTranslation();
}

void MainWindow::ReleaseTranslation() {
  background_ = nullptr;
  if (callback_) {
    // Detached before the release: if the engine holds a reference, the object lives on and may
    // still be called.
    callback_->Detach();
    callback_->Release();
    callback_ = nullptr;
  }
  watch_.reset();
}

void MainWindow::CheckRunningTranslation() {
  // A translation that has reported its end is left to OnIdle, even if the engine is lost
  // afterwards.
  if (!watch_ || translationDone_) return;
  const EngineLoss loss = watch_->Check();
  if (loss == EngineLoss::kNone) return;
  ReleaseTranslation();
  // The part translated before the loss is discarded.
  translationText_.clear();
  showResultPending_ = false;
  NoteIdleState();
  RecoverFromEngineLoss(loss);
  // Looked at again because the recovery may have changed whether an engine is held.
  NoteIdleState();
}

void MainWindow::NoteEngineProgress() {
  if (watch_) watch_->NoteProgress();
}

void MainWindow::CancelTranslation() {
  TerminateBackgroundTranslation();
  // Cleared after the termination, as the callback is still attached during Terminate and a Done
  // arriving then would make OnIdle show a cancelled result.
  translationDone_ = false;
  translationText_.clear();
  NoteIdleState();
}

void MainWindow::NoteIdleState() {
  // 2 is translating, 1 an engine held, 0 none. callback_ counts as well because it is set before
  // the engine has answered with background_.
  const int state = (background_ || callback_) ? 2 : (GetSuite().HeldEngine() ? 1 : 0);
  if (state == windowState_) return;
  const bool wasTranslating = windowState_ == 2;
  windowState_ = state;
  if (!surface_.Exists()) return;
  surface_.KickIdle();
  // The watch is switched only on entering or leaving state 2: going from 0 to 1 just kicks the
  // idle loop, from 1 to 2 starts watching.
  if ((state == 2) != wasTranslating) surface_.WatchTranslation(state == 2);
}

void MainWindow::RecordTranslatedSentence(const VARIANT* arrays, int32_t consumed, const std::u16string& output) {
  // The records answer with the text to append, which keeps their positions in step with
  // translationText_.
  translationText_ += records_.RecordTranslatedSentence(arrays, consumed, output);
}

std::optional<PaneSpan> MainWindow::FindWordNear(uint32_t paneOffset, bool forward) {
  if (!HasSentenceRecords()) return std::nullopt;
  return records_.FindWordNear(paneOffset, forward, static_cast<uint32_t>(surface_.PaneText().size()));
}

std::vector<std::u16string> MainWindow::ListAlternates(uint32_t paneOffset) {
  if (!HasSentenceRecords()) return {};
  zr::ComPtr<IDispatch> engine;
  // Without an engine the list is simply empty; the error goes no further, though GetEngine has
  // noted it in engineFailed_.
  try {
    engine = GetEngine();
  } catch (...) {
    return {};
  }
  return records_.ListAlternates(request_, AlternateWordInterfaces::Query(engine.Get()), paneOffset);
}

void MainWindow::ApplyAlternate(int row) {
  // The row refers to the request that ListAlternates last filled, so that call must come first.
  // No edit means the pane stays unchanged.
  const std::optional<PaneEdit> edit = records_.ApplyAlternate(request_, row);
  if (!edit) return;
  surface_.ReplacePaneText(edit->replaced.start, edit->replaced.end, edit->text, edit->selection.start,
                           edit->selection.end);
  translationText_ = surface_.PaneText();
  surface_.FitToText();
}

void MainWindow::NoteTranslationDone(bool normally) {
  translationDone_ = true;
  doneNormally_ = normally;
  surface_.KickIdle();
}

void MainWindow::CommitTranslation() {
  const std::u16string text = translationText_;
  // Both callers have emptied the pane by now, so a failed insertion has to put the text and the
  // translation mode back.
  if (text.empty() || !surface_.InsertIntoFront(text)) {
    // Nothing reached the program in front: the translation stays in view.
    translationText_ = text;
    surface_.SetPaneText(text);
    SetShowingTranslation(!text.empty());
    surface_.FitToText();
    surface_.Beep();
    return;
  }
  SetShowingTranslation(false);
  showResultPending_ = false;
  sourceText_.clear();
  engineSource_.clear();
  HideWindow(false);
}

bool MainWindow::OnIdle() {
  bool more = false;
  const bool failed = RunReportingErrors([&] {
    // Another program changed the shared engine settings: the live preferences take them.
    if (settingsWatcher_ && settingsWatcher_->TakeChanged()) {
      RefreshCurrentEnginePreferences();
      // Asks for another idle call, because this one returns before looking at a finished
      // translation.
      more = true;
      return;
    }
    if (!translationDone_) return;
    // Cleared before the work, so an error further down does not make the same result come round
    // again.
    translationDone_ = false;
    // Not CancelTranslation, which would empty the translationText_ needed below.
    TerminateBackgroundTranslation();
    NoteIdleState();
    // A translation the engine did not finish normally is shown, never put in unseen.
    if (showResultPending_ || !doneNormally_) {
      showResultPending_ = false;
      SetShowingTranslation(true);
      surface_.SetPaneText(translationText_);
      surface_.FitToText();
      // The first translated word is selected, ready to be stepped from or swapped.
      if (auto word = FindWordNear(0, true)) surface_.SelectPaneText(word->start, word->end);
    } else {
      // The pane is emptied before the insertion; CommitTranslation fills it again if nothing
      // could be inserted.
      surface_.SetPaneText({});
      CommitTranslation();
    }
  });
  if (failed) engineFailed_ = true;
  return more;
}

}  // namespace keyglint
