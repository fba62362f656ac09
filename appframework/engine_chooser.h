// The language-pair chooser: the installed pairs it offers (greyed or left out as its owner
// says), the current pair, and its texts: how a pair is named, labelled and pictured.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/engine_refs.h"
#include "client/preferences_editor.h"

// Whoever owns the current language pair and the engines' options.
class EngineChooserOwner {
 public:
  virtual ~EngineChooserOwner() = default;
  // The preferences to edit for an engine, and keeping edited ones.
  virtual zr::ComPtr<IDispatch> GetEnginePreferences(const EngineSpecificationRef& spec) = 0;
  virtual void PutEnginePreferences(const EngineSpecificationRef& spec, IDispatch* preferences) = 0;
  // Runs the engine's options editor on the preferences over `parent` (may be null); true when
  // the user changed them.
  virtual bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                                       EditorOwnerWindow* parent) = 0;
  // The pair in use ("" when none).
  virtual std::string GetCurrentLanguagePair() = 0;
  virtual void SetCurrentLanguagePair(const std::string& pair) = 0;
  // 2: offer the pair; 1: offer it greyed; anything else: leave it out.
  virtual int GetEngineStatus(const std::string& source, const std::string& target) {
    (void)source;
    (void)target;
    return 2;
  }
};

// The language pairs of the installed engines, in the engine locator's order; none when the
// locator cannot be made or fails.
std::vector<std::string> InstalledLanguagePairs();

// Where the pair menu opens on the screen for a button whose client origin is (originX,
// originY): its items are 16 pixels high and the current one (index `current`; `count` when there
// is none) lies over the button. The menu is kept on the work area that ends at `workBottom`
// (40 pixels higher still when the task bar hides itself) and never starts above the screen.
struct MenuPosition {
  int x, y;
};
MenuPosition EngineMenuPosition(int originX, int originY, int current, int count, int workBottom, bool autoHideBar);

class EngineChooser {
 public:
  using PairLister = std::function<std::vector<std::string>()>;
  explicit EngineChooser(PairLister list = InstalledLanguagePairs) : list_(std::move(list)) {}
  virtual ~EngineChooser() = default;

  // Takes the owner (not owned) and fills the chooser when it is another one or `force` is set.
  void SetOwner(EngineChooserOwner* owner, bool force = false);
  void Update();
  // The offered pairs afresh, each with the owner's status (2 without owner).
  void RebuildEngineList();
  // The owner's pair, else (pick-first) the first usable offered pair; a change is redrawn.
  void RefreshCurrentEngine();
  // The user picked an offered pair: a greyed one or the current one changes nothing.
  void ChooseEngineAt(size_t index);
  const std::string& GetCurrentLanguagePair() const { return current_; }
  const std::vector<std::string>& OfferedPairs() const { return offered_; }
  bool IsUsable(size_t index) const { return usable_[index]; }

 protected:
  virtual void Redraw() {}

 private:
  PairLister list_;
  EngineChooserOwner* owner_ = nullptr;
  std::string current_;
  std::vector<std::string> offered_;
  std::vector<bool> usable_;
  bool pickFirst_ = true;
};

// The pair's source language: the text before its first blank ("English" of "English to
// Japanese"); the whole text when it has no blank.
std::string GetSourceLanguageName(const std::string& pair);
// The text after the pair's last blank; the whole text when it has none.
std::string GetTargetLanguageName(const std::string& pair);
// "LanguagePickerBM_EnglishJapanese" for "English to Japanese"; "LanguagePickerBM_Unknown" for
// no pair.
std::string GetPairBitmapName(const std::string& pair);
// "E->J" for "English to Japanese"; "?->?" for no pair.
std::string GetEngineConfigLabel(const std::string& pair);

// The target language of the suite's engine, for naming translated files: from its description
// when it has one, else asked of the held engine (ITranslationEngine2). Throws the failing
// HRESULT as zr::ComError, E_NOINTERFACE when there is no engine or it lacks that interface.
std::u16string GetEngineTargetLanguageName(const TranslationEngineObjectSuite& objects);
