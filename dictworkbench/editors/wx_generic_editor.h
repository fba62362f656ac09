// The generic entry editor (template 852): every text the engine tells of one entry in read-only
// fields, laid out from the engine's schema in a source and a translation group, with a
// learning slider beside each source form; Save writes the moved weights to the engine. A new
// entry shows every form of its part of speech in fields the user fills in, with its part of
// speech (and the sub-part the engine asks for) chosen from lists, and Save adds it to its user
// dictionary.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "dictworkbench/editors/generic_editor_rows.h"
#include "dictworkbench/editors/wx_local_editors.h"

class ButtonBackgroundLearningControl;
class EditText_Led;
class ToolTipAwareBitmapButton;
class wxChoice;
class wxStaticBox;
class wxStaticText;

// What the generic editor reads of its panel and the main window.
class GenericEditorHost {
 public:
  virtual ~GenericEditorHost() = default;
  // The panel's current record (the entry being shown, with its texts and learning counts).
  virtual CachedEntryRef CurrentRecord() = 0;
  virtual SchemaLists& Schema() = 0;
  // The schema's source parts of speech (empty without a schema).
  virtual std::vector<std::u16string> SourcePartsOfSpeech() = 0;
  // The current engine's source and target language names.
  virtual std::u16string SourceLanguage() = 0;
  virtual std::u16string TranslationLanguage() = 0;
  // The mangled name of the user dictionary that receives a new entry, and the name a dictionary
  // shows under (empty when it is not open).
  virtual std::u16string NewEntryDictionary() = 0;
  virtual std::u16string DictionaryDisplayName(const std::u16string& mangledName) = 0;
};

class EntryView_Generic : public EntryView_LocalDialog {
 public:
  static constexpr int kDialogNumber = 852;
  static constexpr int kSourceGroup = 1101;
  static constexpr int kTranslationGroup = 1102;

  explicit EntryView_Generic(GenericEditorHost& host);
  ~EntryView_Generic() override;

  HRESULT get_Entry(IDispatch** entry) override;
  HRESULT put_Entry(IDispatch* entry) override;
  HRESULT get_DictionaryBrowsing(IDispatch** browsing) override;
  HRESULT put_DictionaryBrowsing(IDispatch* browsing) override;
  HRESULT get_ErrorLogger(IDispatch** logger) override;
  HRESULT put_ErrorLogger(IDispatch* logger) override;
  HRESULT get_Dirty(LONG* dirty) override;
  HRESULT get_EditorStatus(LONG* status) override;
  HRESULT GetSizeInfo(LONG* preferredWidth, LONG* preferredHeight, LONG* minimumWidth, LONG* minimumHeight,
                      LONG* sizeFlag) override;
  HRESULT SupportsFeature(LONG* supported, LONG feature) override;
  HRESULT Save() override;
  HRESULT LearningCountsChanged() override;
  HRESULT LearningCountChanged(BSTR inflectionName, float count) override;
  HRESULT get_NewEntry(LONG* newEntry) override;
  HRESULT put_NewEntry(LONG newEntry) override;

  // The idle step: a pending layout, then the dirty state reported to the owner when it changed.
  void DoIdleWork();

  // For tests: a source row's slider and field, a translation row's field, and the rows read for
  // the current entry.
  ButtonBackgroundLearningControl* SourceSlider(size_t row) const { return sourceSliders_[row]; }
  EditText_Led* SourceField(size_t row) const { return sourceRows_[row].field; }
  EditText_Led* TranslationField(size_t row) const { return translationRows_[row].field; }
  // A new entry's lists of parts of speech and sub-parts (the latter shown only where one is
  // asked for).
  wxChoice* PartOfSpeechChoice() const { return posChoice_; }
  wxChoice* SubPartOfSpeechChoice() const { return subPosChoice_; }
  const GenericSide& SourceSide() const { return source_; }
  const GenericSide& TranslationSide() const { return translation_; }
  bool IsDirty() const { return dirty_; }

 protected:
  void InitControls() override;
  void LayoutControls() override;

 private:
  struct RowWindows {
    wxStaticText* label = nullptr;
    EditText_Led* field = nullptr;
  };
  struct Pair {
    wxStaticText* label = nullptr;
    EditText_Led* field = nullptr;  // null for the dictionary pair, whose value is a static text
    wxStaticText* value = nullptr;
  };
  enum PairIndex {
    kSourcePOS,
    kTranslationPOS,
    kSourceGender,
    kTranslationGender,
    kSourcePattern,
    kTranslationPattern,
    kSourceDialect,
    kTranslationDialect,
    kDictionaryPair,
    kSemanticsPair,
    kPairCount
  };

  void Rebuild();
  void ReadSides();
  // Writes the filled-in forms into the new entry and adds it to its user dictionary.
  HRESULT SaveNewEntry();
  // The caret goes to the first empty form of a new entry (else its first form).
  void FocusFirstEmptyField();
  // A group's height with `extraLines` lines besides its rows.
  int GroupHeight(const GenericSide& side, int extraLines) const;
  // The lines a side gives its pairs below its first row: the part of speech (two for a new
  // entry's lists) and the gender and dialect when either shows.
  int SourceExtraLines() const;
  int TranslationExtraLines() const;
  // A new entry's lists filled from the schema and the record, a missing sub-part set to the
  // usual one (the engine takes no verb, adjective or preposition without one).
  void FillPartOfSpeechChoices(const CachedEntryRef& record, int uiLanguage);
  // The user chose another part of speech or sub-part for the new entry.
  void ChangePartOfSpeech(const std::u16string& partOfSpeech);
  void ChangeSubPartOfSpeech(const std::u16string& subPartOfSpeech);
  // Places a new entry's lists on the part-of-speech line, the inflection pattern after them.
  void PlacePartOfSpeechChoices(wxRect label, wxRect field, int rightEdge);
  // Places one group's rows from `top`; the first visible row's index, or -1.
  int PlaceRows(std::array<RowWindows, kGenericEditorRows>& rows, bool sliders, const wxRect& group, int extraLines);
  void PlacePairLine(Pair& first, Pair& second, wxRect label, wxRect field, int rightEdge);
  // Sizes a pair's field to its text from `rect`'s left, at most to `rightEdge`.
  static wxRect FitPairField(Pair& pair, wxRect rect, int rightEdge);
  void PlaceButtons();
  bool PairShown(int pair) const;
  void UpdateDirty();
  IDictionaryBrowsingEntryEditorOwner* Owner() const;
  void SetMaximized(bool maximized);

  GenericEditorHost& host_;
  zr::ComPtr<IDispatch> entry_;
  zr::ComPtr<IDispatch> browsing_;
  zr::ComPtr<IDispatch> errorLogger_;
  bool newEntry_ = false;
  bool focusPending_ = false;
  bool dirty_ = false;
  bool relayoutPending_ = false;
  bool rebuildPending_ = true;
  bool learningChanged_ = false;
  GenericSide source_, translation_;
  GenericPairs pairTexts_;
  std::array<RowWindows, kGenericEditorRows> sourceRows_{}, translationRows_{};
  std::array<ButtonBackgroundLearningControl*, kGenericEditorRows> sourceSliders_{};
  std::array<Pair, kPairCount> pairs_{};
  wxStaticBox* sourceGroup_ = nullptr;
  wxStaticBox* translationGroup_ = nullptr;
  // The font of the window the editor sits in (the panel's), which changes with the fonts.
  wxFont PanelFont() const;
  wxFont layoutFont_;  // the panel's font at the last layout
  wxChoice* posChoice_ = nullptr;
  wxChoice* subPosChoice_ = nullptr;
  std::vector<std::u16string> posIds_, subPosIds_;
  ToolTipAwareBitmapButton* maximize_ = nullptr;
  ToolTipAwareBitmapButton* restore_ = nullptr;
};
