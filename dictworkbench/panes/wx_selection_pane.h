// The search strip across the top of the workbench: the look-up target, mode, text (with its
// history), part of speech and dictionaries as five combo boxes over the strip's model; a
// look-up starts 750 ms after the last change.
#pragma once

#include <string>
#include <vector>

#include <wx/timer.h>
#include <wx/window.h>

#include "dictworkbench/panes/lookup_display_names.h"
#include "dictworkbench/panes/search_strip_model.h"
#include "platform/ui/log_font.h"

class ComboBox_Led;
struct IDispatch;

// The child ids of the five choices.
enum SelectionPaneControl {
  kLookupOnChoice = 1,
  kLookupTextChoice = 2,
  kLookupModeChoice = 3,
  kPartOfSpeechChoice = 4,
  kDictionaryChoice = 5
};

class SelectionPane : public wxWindow {
 public:
  static constexpr int kControlTop = 10;
  static constexpr int kControlHeight = 24;

  SelectionPane(wxWindow* parent, SearchStripHost& owner, int uiLanguage);

  // Fills the choices from the browsing object's supported lists (null, or an object without
  // look-ups: every choice empty), restoring the stored choices from `store` the first time one
  // is given. A failing read is thrown as its HRESULT.
  void SetBrowsingObject(IDispatch* browsing, SearchSettingsStore* store = nullptr);
  // The same from lists already read.
  void SetLookupLists(const std::vector<std::u16string>* lookupOns, const std::vector<std::u16string>* modes,
                      const std::vector<std::u16string>* partsOfSpeech, SearchSettingsStore* store = nullptr);
  // The choices' font; the look-up text takes the font of the translation language while the
  // target is "TranslationText", else of the source language.
  void SetFonts(const LOGFONTA& font, const std::string& sourceLanguage, const std::string& translationLanguage);

  // A cancelled save question is thrown on.
  void DoLookup(const std::u16string& text);
  void ShowWord(const std::u16string& text, const std::u16string& partOfSpeech,
                const std::vector<std::u16string>& dictionaryNames);
  void SetPartOfSpeech(const std::u16string& id);
  void ShowLookedUpText(const std::u16string& text);
  // "Custom Search...": the dialog "Dictionaries to Search" over the open dictionaries.
  void CustomizeSearchList();
  void SetSearchDictionaries(const std::vector<OpenDictionaryInfo>& list);
  void SaveSettings(SearchSettingsStore& store) { model_.SaveSettings(store); }

  bool IsAnyPOSSelected() const { return model_.IsAnyPOSSelected(); }
  bool IsAllEntriesMode() const { return model_.IsAllEntriesMode(); }
  bool HasLookupCriteria() const { return model_.HasLookupCriteria(); }
  const std::u16string& GetLookupText() const { return model_.Text(); }
  std::vector<std::u16string> GetSearchDictionaryNames() { return model_.GetSearchDictionaryNames(); }

  const SearchStripModel& Model() const { return model_; }
  ComboBox_Led* Choice(SelectionPaneControl id) const;
  // The language the look-up text's field shows now.
  const std::string& TextLanguage() const { return textLanguage_; }
  bool Layout() override;

  // Milliseconds of the clock the delay is measured on.
  static uint32_t TickCount();

 private:
  // Shows the model's choices, texts and enabling in the controls.
  void Sync();
  void UpdateTextLanguage();
  // The idle pass: the pending look-up once its delay has passed; woken by a one-shot timer.
  void Wake();
  void OnIdleTimer(wxTimerEvent& event);
  void OnChoice(wxCommandEvent& event);
  void OnText(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);

  LookupDisplayNames names_;
  SearchStripModel model_;
  ComboBox_Led* target_;
  ComboBox_Led* mode_;
  ComboBox_Led* text_;
  ComboBox_Led* partOfSpeech_;
  ComboBox_Led* dictionary_;
  std::string sourceLanguage_ = "English", translationLanguage_ = "Japanese", textLanguage_;
  wxTimer idleTimer_;
  bool syncing_ = false;
};
