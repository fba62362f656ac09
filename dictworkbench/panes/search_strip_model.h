// The search strip's state without a window: the look-up target, mode, part-of-speech and
// dictionary choices, the look-up text with its history, the delay before a look-up starts, the
// set of dictionaries to search, and the choices kept in the preference file.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictworkbench/base/open_dictionaries.h"

// Thrown by the main window's clearing of results when the user cancels the editor's question
// whether to save the entry being edited.
class SetCurrentEntryCancelledByUser : public std::runtime_error {
 public:
  SetCurrentEntryCancelledByUser() : std::runtime_error("the user kept the entry being edited") {}
};

// What the strip asks of the main window.
class SearchStripHost {
 public:
  virtual ~SearchStripHost() = default;
  virtual void StartLookup(const std::u16string& text, const std::u16string& lookupOn, const std::u16string& mode,
                           const std::u16string& partOfSpeech) = 0;
  virtual void CancelLookup() = 0;
  // May throw SetCurrentEntryCancelledByUser; `reason` names the operation in the save question.
  virtual void ClearLookupResults(const std::string& reason) = 0;
  virtual void SetSearchDictionaries(const std::vector<std::u16string>& mangledNames) = 0;
  virtual std::vector<OpenDictionaryInfo> GetDictionaries() = 0;
  virtual void OpenDictionary(const std::u16string& mangledName) = 0;
  virtual void AddDictionary(const std::u16string& mangledName) = 0;
  // The dialog "Dictionaries to Search" over `open` with `checked` ticked; the chosen ones, or
  // nothing when cancelled.
  virtual std::optional<std::vector<OpenDictionaryInfo>> ChooseSearchDictionaries(
      const std::vector<OpenDictionaryInfo>& open, const std::vector<OpenDictionaryInfo>& checked) = 0;
};

// The display names of the engine's look-up identifiers in the interface language.
class LookupNames {
 public:
  virtual ~LookupNames() = default;
  virtual std::u16string LookupOnDisplayName(const std::u16string& id) = 0;
  virtual std::u16string LookupModeDisplayName(const std::u16string& id) = 0;
  virtual std::u16string LookupPOSDisplayName(const std::u16string& id) = 0;
};

// Where the strip keeps its choices: texts by value name, empty when missing.
class SearchSettingsStore {
 public:
  virtual ~SearchSettingsStore() = default;
  virtual std::u16string Read(const std::string& name) = 0;
  virtual void Write(const std::string& name, const std::u16string& value) = 0;
  virtual void Delete(const std::string& name) = 0;
};

// One drop-down choice: the shown items and, for the engine's lists, their identifiers.
struct StripChoice {
  std::vector<std::u16string> items;
  std::vector<std::u16string> ids;
  int selection = -1;

  bool HasSelection() const { return selection >= 0 && static_cast<size_t>(selection) < items.size(); }
  std::u16string Text() const { return HasSelection() ? items[selection] : std::u16string(); }
  std::u16string SelectedId() const { return HasSelection() ? ids[selection] : std::u16string(); }
  int Find(const std::u16string& text) const;
  // Selects the first item showing `text`; false (selection unchanged) when none does.
  bool SelectText(const std::u16string& text);
};

// The dictionary choice's four fixed items, before the open dictionaries.
enum SearchSetItem { kAllDictionaries = 0, kTechnicalDictionaries = 1, kUserDictionaries = 2, kCustomSearch = 3 };
const std::u16string& SearchSetItemText(int item, int uiLanguage);

class SearchStripModel {
 public:
  static constexpr uint32_t kLookupDelay = 750;  // ms after the last change
  static constexpr size_t kHistoryLength = 10;

  SearchStripModel(SearchStripHost& host, LookupNames& names, int uiLanguage);

  // Fills the choices from the engine's lists (null: the browsing object cannot look up), keeping
  // the shown texts where the new lists have them. Restores the stored settings the first time
  // `store` is given.
  void SetLookupLists(const std::vector<std::u16string>* lookupOns, const std::vector<std::u16string>* modes,
                      const std::vector<std::u16string>* partsOfSpeech, uint32_t now,
                      SearchSettingsStore* store = nullptr);

  // The user's changes, at tick `now`.
  void SelectTarget(int index, uint32_t now);
  void SelectMode(int index, uint32_t now);
  void SelectPartOfSpeech(int index, uint32_t now);
  void EditText(const std::u16string& text, uint32_t now);
  void PickHistory(int index, uint32_t now);
  // Indexes outside a choice's items are ignored.
  void SelectDictionaryItem(int index, uint32_t now);

  // The idle step: runs the look-up once the delay has passed. True while one is pending.
  bool Idle(uint32_t now);
  // Milliseconds until the pending look-up is due at `now` (0 when due or none is pending).
  uint32_t DelayLeft(uint32_t now) const {
    return lookupPending_ && now - lastChange_ < kLookupDelay ? kLookupDelay - (now - lastChange_) : 0;
  }
  // Starts a look-up now of `text` (empty: the field's text). A cancelled save question puts the
  // last looked-up text back and is thrown on.
  void DoLookup(const std::u16string& text);
  void ShowWord(const std::u16string& text, const std::u16string& partOfSpeech,
                const std::vector<std::u16string>& dictionaryNames, uint32_t now);
  void SetPartOfSpeech(const std::u16string& id);
  // Shows `text` as the text last looked up, without a pending look-up: the main window looked it
  // up itself (an automation client's request).
  void ShowLookedUpText(const std::u16string& text);

  bool IsAnyPOSSelected() const;
  bool IsAllEntriesMode() const { return mode_.SelectedId() == u"AllEntries"; }
  bool HasLookupCriteria() const { return !text_.empty() || IsAllEntriesMode(); }
  bool LookupPending() const { return lookupPending_; }

  std::vector<OpenDictionaryInfo> GetSearchDictionaries();
  std::vector<std::u16string> GetSearchDictionaryNames();
  void SetSearchDictionaries(const std::vector<OpenDictionaryInfo>& list, uint32_t now);
  void CustomizeSearchList(uint32_t now);

  void SaveSettings(SearchSettingsStore& store);
  void RestoreSettings(SearchSettingsStore& store, uint32_t now);

  // Every control is enabled only while a dictionary is open; the target and the text not in
  // All Entries mode.
  bool ChoicesEnabled() const { return dictionaryCount_ > 0; }
  bool TextEnabled() const { return ChoicesEnabled() && !IsAllEntriesMode(); }

  const StripChoice& Target() const { return target_; }
  const StripChoice& Mode() const { return mode_; }
  const StripChoice& PartOfSpeech() const { return partOfSpeech_; }
  const StripChoice& Dictionary() const { return dictionary_; }
  const std::u16string& Text() const { return text_; }
  const std::vector<std::u16string>& History() const { return history_; }

 private:
  void NoteChange(uint32_t now);
  void ApplySearchDictionaries(uint32_t now);
  void UpdateEnabling();
  void FillDictionaryChoice();
  bool SelectModeFallback();

  SearchStripHost& host_;
  LookupNames& names_;
  int uiLanguage_;
  StripChoice target_, mode_, partOfSpeech_, dictionary_;
  std::u16string text_;
  std::vector<std::u16string> history_;
  bool lookupPending_ = false;
  uint32_t lastChange_ = 0;
  int dictionaryCount_ = 0;
  std::u16string lastLookupText_;
  bool firstSetUp_ = true;
  std::vector<OpenDictionaryInfo> searchDictionaries_;
};
