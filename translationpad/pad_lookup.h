// The pad's dictionary commands on the word at the selection: looking it up in the dictionary
// workbench (with the look-up entry the workbench gets), adding it to a user dictionary through
// the engine's browsing service and the workbench's entry editor, and when they are offered.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "appframework/lexiscope_link.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "translationpad/pad_words.h"

namespace glanceword {

// One dictionary look-up result as the pad hands it to the workbench: texts only, empty until
// set. Inflections are kept by name, semantic slots as lists of atom names.
class SDBLRE : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>,
                                    zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  // The entry of a look-up: both words under "MatchAllInflectionNames", the dictionary and the
  // source part of speech.
  static zr::ComPtr<SDBLRE> ForLookup(const std::u16string& source, const std::u16string& target,
                                      const std::u16string& dictionary, const std::u16string& partOfSpeech);

  HRESULT get_dictionaryName(BSTR* name) override;
  HRESULT get_SourcePartOfSpeech(BSTR* name) override;
  HRESULT get_SourceSubPartOfSpeech(BSTR* name) override;
  HRESULT get_SourceInflection(BSTR inflection, VARIANT* texts) override;
  HRESULT get_SourceInflectionPattern(BSTR* name) override;
  HRESULT get_SourceGender(BSTR* name) override;
  HRESULT get_SourceDialect(BSTR* name) override;
  HRESULT get_TranslationPartOfSpeech(BSTR* name) override;
  HRESULT get_TranslationSubPartOfSpeech(BSTR* name) override;
  HRESULT get_TranslationInflection(BSTR inflection, VARIANT* texts) override;
  HRESULT get_TranslationInflectionPattern(BSTR* name) override;
  HRESULT get_TranslationGender(BSTR* name) override;
  HRESULT get_TranslationDialect(BSTR* name) override;
  HRESULT get_SemanticSlot(BSTR slotName, VARIANT* atoms) override;
  HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) override;

  // The entry stands for no dictionary record, so it keeps no learning: every count reads 0 and
  // changing one is not implemented.
  HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) override;
  HRESULT get_LearningCount(BSTR inflectionName, float* count) override;
  HRESULT put_LearningCount(BSTR inflectionName, float count) override;
  HRESULT ResetLearningCount(BSTR inflectionName) override;

  std::u16string dictionaryName;
  std::u16string sourcePartOfSpeech, sourceSubPartOfSpeech, sourceInflectionPattern, sourceGender, sourceDialect;
  std::map<std::u16string, std::u16string> sourceInflections;
  std::u16string translationPartOfSpeech, translationSubPartOfSpeech, translationInflectionPattern, translationGender,
      translationDialect;
  std::map<std::u16string, std::u16string> translationInflections;
  std::map<std::u16string, std::vector<std::u16string>> semanticSlots;
};

// Where the user's selection stands, in engine-form positions: the source pane's selection and
// its text, and the caret of the focused pane.
struct PadSelection {
  std::u16string sourceSelectedText;
  uint32_t sourceStart = 0;
  uint32_t sourceEnd = 0;
  PaneSide focused = PaneSide::kSource;
  uint32_t focusedCaret = 0;
};

// The word a dictionary command acts on: with the source selection empty, the word at the caret
// of the focused pane (empty when none lies there); a selection within one word, that word; any
// other selection, its text (with no translation and no sentence in `info`). `info` (may be
// null) receives what the look-up found.
std::u16string GetSelectedWord(const SentenceRecords& records, const PadSelection& selection, WordInformation* info);

// The "Dictionary_<id>" name of the preferences; empty when there is none or reading fails.
std::u16string DictionaryNameOfId(IDispatch* preferences, LONG id);

// What the commands need of the window.
class PadWordHost {
 public:
  virtual ~PadWordHost() = default;
  virtual std::u16string SelectedWord(WordInformation* info) = 0;
  // The engine in use (started when none runs); null when it cannot be had.
  virtual zr::ComPtr<IDispatch> WordEngine() = 0;
  virtual zr::ComPtr<IDispatch> CurrentPreferences() = 0;
  virtual EngineSpecificationRef CurrentSpecification() = 0;
  // Alert 304 with the text.
  virtual void ShowWordAlert(const std::string& text) = 0;
  // The engine's options editor at its dictionaries page (command 5005).
  virtual void ShowDictionariesPage() = 0;
};

// Dictionary Lookup (5004): the workbench shows the selected word with its translation,
// dictionary and part of speech ("Unknown" without a word pair). Without a workbench the
// alert; failures of starting the workbench reach the caller, later failures are swallowed.
void DictionaryLookup(PadWordHost& host, LexiscopeLink& link, int language);
bool DictionaryLookupEnabled(PadWordHost& host);

// Add Word to UD (5100 + `index`; an index beyond the user dictionaries is the first): a new
// user-dictionary entry of the selected word ("Noun" without a word pair) opens in the
// workbench's entry editor. Without user dictionaries the alert and the dictionaries page.
// Every failure is swallowed.
void AddWordToUD(PadWordHost& host, LexiscopeLink& link, size_t index, int language);
// Offered for a selected word when the engine has "UDs" and "AddWordToUDCommand" (or the
// feature question fails).
bool AddWordEnabled(PadWordHost& host);

// The workbench shows the look-up entry of the word with the engine's preferences; false when
// there is no workbench.
bool ShowInWorkbench(LexiscopeLink& link, IDispatch* preferences, const std::u16string& source,
                     const std::u16string& target, const std::u16string& dictionary,
                     const std::u16string& partOfSpeech);
// A new user-dictionary entry of the word, made by the engine's browsing service over the
// word's dictionary and the user dictionary (names in UTF-8, as the pad's dictionary lists hold
// them), opens in the workbench's entry editor. The engine's failures are thrown (zr::ComError);
// the workbench's are swallowed.
void AddWordToUserDictionary(IDispatch* engine, LexiscopeLink& link, const EngineSpecificationRef& spec,
                             IDispatch* currentPreferences, const std::u16string& source, const std::u16string& target,
                             const std::string& wordDictionary, const std::string& userDictionary,
                             const std::u16string& partOfSpeech);

}  // namespace glanceword
