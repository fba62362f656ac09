// The pop-up window's text model and translation driver without the window itself: the text to
// translate and its translation, the Translate/Commit command, the engine's callbacks, the idle
// work that shows or commits a finished translation, and hiding. The window half implements
// MainWindow::Surface.
#pragma once

#include <memory>
#include <string>

#include "client/engine_suite_owner.h"
#include "client/error_loggers.h"
#include "client/registry_key_watcher.h"
#include "client/translation_callbacks.h"
#include "popuptranslator/keyglint_preferences.h"
#include "popuptranslator/sentence_records.h"

namespace keyglint {

class MainWindow : public TranslationEngineSuiteOwner {
 public:
  // What the driver asks of the window it drives.
  class Surface {
   public:
    virtual ~Surface() = default;
    virtual bool Exists() = 0;
    virtual std::u16string PaneText() = 0;
    // Replaces the pane's text (no change notification follows).
    virtual void SetPaneText(const std::u16string& text) = 0;
    // Replaces [start, end) of the pane's text (UTF-16 positions; no change notification) and
    // selects [selectStart, selectEnd).
    // Selects [start, end) of the pane's text (UTF-16 positions).
    virtual void SelectPaneText(uint32_t start, uint32_t end) = 0;
    virtual void ReplacePaneText(uint32_t start, uint32_t end, const std::u16string& text, uint32_t selectStart,
                                 uint32_t selectEnd) = 0;
    virtual bool IsPinned() = 0;
    virtual void HideSurface() = 0;
    // Fits the window to the pane's text.
    virtual void FitToText() = 0;
    // The pane now shows the source (false) or the translation (true).
    virtual void ShowingTranslationChanged(bool showingTranslation) = 0;
    // Another engine was chosen: the pane and the engine button follow it.
    virtual void EngineChanged() = 0;
    // Asks for an idle pass soon (the work state changed).
    virtual void KickIdle() = 0;
    // A translation started (true) or ended (false): while one runs the window asks
    // CheckRunningTranslation every now and then.
    virtual void WatchTranslation(bool running) = 0;
    // Puts the text into the program in front; false when nothing could be put there.
    virtual bool InsertIntoFront(const std::u16string& text) = 0;
    virtual void Beep() = 0;
  };

  // The engine's callbacks for one translation: source, sink, sentence sink and progress at once.
  class MyComboSourceSinkProgressGuy;
  // Shows each engine error at once as alert 304, except severities 1 and 2.
  class ErrorLoggingAlerter : public SimpleErrorLoggingAlerter {
   public:
    ErrorLoggingAlerter() : SimpleErrorLoggingAlerter(false) {}
    void ShowMessage(const std::string& text) override;
    bool ShouldLog(LONG severity, LONG code) override;
  };

  explicit MainWindow(Surface& surface);
  ~MainWindow() override;

  // Text model. Pane text keeps LF line ends; the engine gets CR LF.
  std::u16string GetSourceText();
  std::u16string GetNormalisedSource();
  std::u16string GetTranslationText();
  // A new text to translate: a running translation stops; the same text changes nothing.
  void SetSourceText(const std::u16string& text);
  void SetShowingTranslation(bool showing);
  // New Translation: back to an empty text to translate; a running translation stops.
  void NewTranslation();
  bool IsShowingTranslation() const { return showingTranslation_; }
  bool HasText();
  // The user changed the pane's text.
  void OnPaneTextChanged();
  // A source set before the window existed, shown once it does.
  void TakeOverPendingSource();

  // Hides unless pinned (or forced).
  void HideWindow(bool force);
  // Enter: translate the typed text, or commit the translation shown.
  void OnTranslateCommand();
  // Starts translating the typed text. An engine whose process ended or that stopped answering is
  // dropped and the person told once (SilentErrorException follows); the next Enter starts a new
  // one.
  void TranslateSource();
  void CancelTranslation();
  void TerminateBackgroundTranslation();
  // While a translation runs: when its engine's process has ended or the engine has said nothing
  // for the call time limit, the translation is let go, the typed text stays to be translated
  // again, and the person is told once.
  void CheckRunningTranslation();
  // Puts the translation into the program in front and hides; when that fails the translation
  // stays shown and the window beeps.
  void CommitTranslation();
  // The idle step: a finished translation is shown or committed. Answers whether more idle time
  // is wanted. Errors are reported and stop further translations until the engine changes.
  bool OnIdle();

  // The current engine, started on first use; a failure marks the engine failed and passes on.
  // The failure mark keeps the window from starting the engine by itself (as it shows); Enter
  // always tries again.
  zr::ComPtr<IDispatch> GetEngine();
  bool EngineFailed() const { return engineFailed_; }
  void ClearEngineFailed() { engineFailed_ = false; }
  // An automation client's engine, preferences and description: a running translation stops
  // (nothing waits for its result), the engine is taken as it is and its languages learned anew.
  void SetEngineEtc(IDispatch* engine, IDispatch* preferences, IDispatch* spec);
  // Work state: 2 translating, 1 an engine held, 0 none; a change asks for an idle pass.
  void NoteIdleState();
  int WindowState() const { return windowState_; }
  bool IsTranslating() const { return background_ || callback_; }

  std::unique_ptr<PrefFile> CreateAppPrefFile() override;
  // Another engine: a shown translation goes, the new engine may be tried even after a failure,
  // and its languages are learned anew. An empty specification changes nothing.
  void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) override;
  // The shared settings are watched only while the engine's settings are kept there.
  void SetStoreEngineConfigurationLocally(bool local) override;
  // Settings this program stores always translate plain text.
  zr::ComPtr<IDispatch> LoadEnginePreferences(bool local, const EngineSpecificationRef& spec) override;
  void SaveEnginePreferences(bool local, const EngineSpecificationRef& spec, IDispatch* preferences) override;
  // Checks the settings, reporting through this program's alerter; a refusal is thrown.
  void ValidateEnginePreferences(IDispatch* preferences) override;
  // Whether this is the program's own window (an automation client's stores no engine settings).
  void SetMadeByApp(bool madeByApp) { madeByApp_ = madeByApp; }
  // The language the pane's text is in: the engine's target while the translation shows, else its
  // source; learned from the engine on first use (empty while no engine is known).
  std::u16string PaneLanguage();
  // The watcher of the shared engine settings whose changes the idle work takes (not owned; null
  // for none).
  void SetSettingsWatcher(RegistryKeyWatcherHelper* watcher) { settingsWatcher_ = watcher; }

  // Called by the callback object while it is attached: one sentence with its ten word arrays
  // (null for text written without them) and the source characters it consumed (-1: the rest).
  void RecordTranslatedSentence(const VARIANT* arrays, int32_t consumed, const std::u16string& output);
  void NoteTranslationDone(bool normally);
  // The engine called back (read, wrote, reported progress or said it is done).
  void NoteEngineProgress();

  // Words of a shown translation. Whether the translation has word records to step through.
  bool HasSentenceRecords() const { return showingTranslation_ && !records_.Empty(); }
  // The translated word at a pane position or, when none is there, the nearest in that direction.
  std::optional<PaneSpan> FindWordNear(uint32_t paneOffset, bool forward);
  // The engine's alternates of the word at a pane position, for the chooser; empty without an
  // engine, a word or alternates.
  std::vector<std::u16string> ListAlternates(uint32_t paneOffset);
  // The translated word the chooser was last opened on.
  const std::u16string& AlternateWord() const { return request_.word.translationText; }
  // Puts the alternate of chooser row `row` into its sentence, in the pane too, and learns it.
  void ApplyAlternate(int row);

 private:
  void StartTranslationOn(IDispatch* engine);
  // Lets the running translation's objects go without calling the engine.
  void ReleaseTranslation();

  Surface& surface_;
  RegistryKeyWatcherHelper* settingsWatcher_ = nullptr;
  std::u16string translationText_;
  std::u16string sourceText_;
  std::u16string engineSource_;
  std::u16string pendingSource_;
  bool pendingSourceSet_ = false;
  zr::ComPtr<IDispatch> background_;
  MyComboSourceSinkProgressGuy* callback_ = nullptr;  // holds one reference while set
  std::unique_ptr<TranslationWatch> watch_;           // of the running translation's engine
  int windowState_ = 0;
  bool translationDone_ = false;
  bool doneNormally_ = true;
  bool showResultPending_ = false;
  bool showingTranslation_ = false;
  bool engineFailed_ = false;
  bool madeByApp_ = true;
  std::u16string sourceLanguage_;
  std::u16string targetLanguage_;
  TranslationRecords records_;
  AlternateRequest request_;
};

}  // namespace keyglint
