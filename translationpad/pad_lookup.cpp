// The pad's dictionary look-up and word adding.
#include "translationpad/pad_lookup.h"

#include "comdata/variant_arrays.h"
#include "idl/engine.idl.h"
#include "idl/lexiscope.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "translationpad/pad_client.h"
#include "translationpad/pad_texts.h"

namespace glanceword {

namespace {

// Carries the word at the selection to the dictionary workbench, to look it up or to open it as a
// new user-dictionary entry. Both commands ask the host for the word, turn its word information
// into a dictionary name and a part of speech, and pass these to a helper that drives the
// workbench. A look-up hands over an SDBLRE filled in memory; an addition hands over an entry made
// by the engine's browsing service. Failures while setting the workbench up are dropped, so the
// final call is still tried.
constexpr char16_t kAllInflections[] = u"MatchAllInflectionNames";

// A name that is not stored gives an empty array, not an error; a stored one gives an array of one
// text.
HRESULT InflectionList(const std::map<std::u16string, std::u16string>& inflections, BSTR name, VARIANT* texts) {
  std::vector<std::u16string> found;
  auto stored = inflections.find(zr::BstrText(name));
  if (stored != inflections.end()) found.push_back(stored->second);
  return MakeBstrArray(found, texts);
}

// The engine's name for the word's part of speech; `none` without a word pair.
std::u16string PartOfSpeechName(IDispatch* engine, const WordInformation& info, const std::u16string& none) {
  // Tested before the engine is touched, so a null engine does no harm when there is no word pair.
  if (!info.found.Found()) return none;
  zr::ComPtr<IFinePOSInfo> parts = zr::QueryAs<IFinePOSInfo>(engine);
  if (!parts) throw zr::ComError(E_NOINTERFACE);
  zr::Bstr name;
  zr::ThrowIfFailed(parts->GetHighLevelPOSName(info.word.sourcePOS, name.ReleaseAndGetAddressOf()));
  return zr::BstrText(name.Get());
}

std::u16string WordDictionaryName(IDispatch* preferences, const WordInformation& info) {
  return info.found.Found() ? DictionaryNameOfId(preferences, info.word.dictID) : std::u16string();
}

// Turns a missing interface into a thrown E_NOINTERFACE, so the calls chained onto the result
// never meet a null pointer.
template <class Interface>
zr::ComPtr<Interface> Need(IUnknown* object) {
  zr::ComPtr<Interface> found = zr::QueryAs<Interface>(object);
  if (!found) throw zr::ComError(E_NOINTERFACE);
  return found;
}

}  // namespace

// Each word is stored under this one inflection name only, so asking for any other name gives an
// empty array.
zr::ComPtr<SDBLRE> SDBLRE::ForLookup(const std::u16string& source, const std::u16string& target,
                                     const std::u16string& dictionary, const std::u16string& partOfSpeech) {
  auto entry = zr::MakeObject<SDBLRE>();
  entry->sourceInflections[kAllInflections] = source;
  entry->translationInflections[kAllInflections] = target;
  entry->dictionaryName = dictionary;
  entry->sourcePartOfSpeech = partOfSpeech;
  return entry;
}

// ForLookup sets only the dictionary name and the source part of speech; the other text getters
// answer with empty text until their fields are filled.
HRESULT SDBLRE::get_dictionaryName(BSTR* name) { return zr::PutBstr(name, dictionaryName); }
HRESULT SDBLRE::get_SourcePartOfSpeech(BSTR* name) { return zr::PutBstr(name, sourcePartOfSpeech); }
HRESULT SDBLRE::get_SourceSubPartOfSpeech(BSTR* name) { return zr::PutBstr(name, sourceSubPartOfSpeech); }
HRESULT SDBLRE::get_SourceInflection(BSTR inflection, VARIANT* texts) {
  return InflectionList(sourceInflections, inflection, texts);
}
HRESULT SDBLRE::get_SourceInflectionPattern(BSTR* name) { return zr::PutBstr(name, sourceInflectionPattern); }
HRESULT SDBLRE::get_SourceGender(BSTR* name) { return zr::PutBstr(name, sourceGender); }
HRESULT SDBLRE::get_SourceDialect(BSTR* name) { return zr::PutBstr(name, sourceDialect); }
HRESULT SDBLRE::get_TranslationPartOfSpeech(BSTR* name) { return zr::PutBstr(name, translationPartOfSpeech); }
HRESULT SDBLRE::get_TranslationSubPartOfSpeech(BSTR* name) { return zr::PutBstr(name, translationSubPartOfSpeech); }
HRESULT SDBLRE::get_TranslationInflection(BSTR inflection, VARIANT* texts) {
  return InflectionList(translationInflections, inflection, texts);
}
HRESULT SDBLRE::get_TranslationInflectionPattern(BSTR* name) { return zr::PutBstr(name, translationInflectionPattern); }
HRESULT SDBLRE::get_TranslationGender(BSTR* name) { return zr::PutBstr(name, translationGender); }
HRESULT SDBLRE::get_TranslationDialect(BSTR* name) { return zr::PutBstr(name, translationDialect); }
// An unknown slot gives an empty array, as an unknown inflection does.
HRESULT SDBLRE::get_SemanticSlot(BSTR slotName, VARIANT* atoms) {
  auto stored = semanticSlots.find(zr::BstrText(slotName));
  return MakeBstrArray(stored == semanticSlots.end() ? std::vector<std::u16string>() : stored->second, atoms);
}
HRESULT SDBLRE::get_MiscelaneousAttribute(BSTR, BSTR*) { return E_INVALIDARG; }

// The inflection name is not looked at, so even one the entry does not hold reads 0.
HRESULT SDBLRE::get_DefaultLearningCount(BSTR, float* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT SDBLRE::get_LearningCount(BSTR name, float* count) { return get_DefaultLearningCount(name, count); }
HRESULT SDBLRE::put_LearningCount(BSTR, float) { return E_NOTIMPL; }
HRESULT SDBLRE::ResetLearningCount(BSTR) { return E_NOTIMPL; }

std::u16string GetSelectedWord(const SentenceRecords& records, const PadSelection& selection, WordInformation* info) {
  std::u16string word = selection.sourceSelectedText;
  WordInformation found;
  // Also true for a reversed range, which is treated as no selection.
  if (selection.sourceStart >= selection.sourceEnd) {
    // The caret may stand in either pane, but the result is the source text of the word pair found
    // there.
    found = DescribeWord(records, records.Find(selection.focused, selection.focusedCaret));
    if (found.found.Found()) word = found.word.sourceText;
  } else {
    const SentenceLookup first = records.Find(PaneSide::kSource, selection.sourceStart);
    // sourceEnd is exclusive: a selection from 4 to 9 tests positions 4 and 8, since 9 already
    // belongs to what follows. The subtraction cannot wrap, because the end is greater than the
    // start here.
    const SentenceLookup last = records.Find(PaneSide::kSource, selection.sourceEnd - 1);
    if (first.Found() && first.SameWord(last)) {
      found = DescribeWord(records, first);
      // The whole word replaces the selected text, so selecting "ous" inside "house" still acts on
      // "house".
      word = found.word.sourceText;
    } else {
      // Not one word: the selected text alone, with no translation.
      found.word.sourceText = word;
    }
  }
  if (info) *info = std::move(found);
  return word;
}

std::u16string DictionaryNameOfId(IDispatch* preferences, LONG id) {
  // A negative id names no dictionary and would otherwise form a key such as "Dictionary_-1". Id 2
  // reads "Dictionary_2".
  if (!preferences || id < 0) return {};
  try {
    return TranslationPreferencesRef(preferences).GetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(id)));
  } catch (const zr::ComError&) {
    return {};
  }
}

bool ShowInWorkbench(LexiscopeLink& link, IDispatch* preferences, const std::u16string& source,
                     const std::u16string& target, const std::u16string& dictionary,
                     const std::u16string& partOfSpeech) {
  zr::ComPtr<IUnknown> workbench = link.GetWorkbench();
  if (!workbench) return false;
  zr::ComPtr<SDBLRE> entry = SDBLRE::ForLookup(source, target, dictionary, partOfSpeech);
  // The preferences go in before the window is shown and the look-up runs. A failure in either
  // step is dropped, so the look-up is still tried.
  try {
    PutWorkbenchPreferences(workbench.Get(), preferences);
  } catch (const zr::ComError&) {
  }
  try {
    ShowWorkbenchWindow(workbench.Get(), true);
  } catch (const zr::ComError&) {
  }
  // The result tells whether there was a workbench, not whether the look-up worked, so true is
  // returned even without this interface. The cast picks one of the entry's two dual interfaces,
  // as both lead to IDispatch.
  if (zr::ComPtr<ILexiscopeApplication2> app = zr::QueryAs<ILexiscopeApplication2>(workbench.Get()))
    app->LookupMatchingObject(static_cast<IDictionaryLookupResultEntry*>(entry.Get()));
  return true;
}

void AddWordToUserDictionary(IDispatch* engine, LexiscopeLink& link, const EngineSpecificationRef& spec,
                             IDispatch* currentPreferences, const std::u16string& source, const std::u16string& target,
                             const std::string& wordDictionary, const std::string& userDictionary,
                             const std::u16string& partOfSpeech) {
  zr::ComPtr<IDispatch> preferences = TranslationEngineRef(engine).GetDefaultPreferences();
  // The word's dictionary becomes "Dictionary_0", the user dictionary "Dictionary_1", and an empty
  // "Dictionary_2" follows. This is written to the engine's default preferences;
  // currentPreferences only go to the link further down.
  SetDictionaryNamesFromAnsi(preferences.Get(), {wordDictionary, userDictionary});

  zr::ComPtr<IDispatch> browsing;
  // The browsing service is asked for with these preferences, so the dictionary list must already
  // be in them.
  zr::ThrowIfFailed(Need<IDictionaryBrowsingFinder>(engine)->GetDictionaryBrowsingInterface(preferences.Get(),
                                                                                            browsing.GetAddressOf()));
  zr::ComPtr<IDispatch> made;
  zr::ThrowIfFailed(Need<IDictionaryBrowsing_UDEditing>(browsing.Get())->NewEntry(made.GetAddressOf()));
  PutInflectedForm(made.Get(), EntrySide::kSource, kAllInflections, source);
  PutInflectedForm(made.Get(), EntrySide::kTranslation, kAllInflections, target);
  // The parts of speech have no helper like PutInflectedForm, so the editable interface is fetched
  // here for them.
  zr::ComPtr<IDictionaryLookupResultEntry_UDEntry> entry = Need<IDictionaryLookupResultEntry_UDEntry>(made.Get());
  zr::ThrowIfFailed(entry->put_SourcePartOfSpeech(zr::Bstr(partOfSpeech).Get()));
  zr::ThrowIfFailed(entry->put_TranslationPartOfSpeech(zr::Bstr(u"").Get()));

  // Fetched only after the entry is complete: an engine failure is thrown whether or not a
  // workbench exists, and without one the function ends quietly.
  zr::ComPtr<IUnknown> workbench = link.GetWorkbench();
  if (!workbench) return;
  try {
    link.SetEngine(spec, currentPreferences);
  } catch (...) {
    // The workbench edits the entry with the preferences it had.
  }
  try {
    ShowWorkbenchWindow(workbench.Get(), true);
  } catch (const zr::ComError&) {
  }
  if (zr::ComPtr<ILexiscopeApplication2> app = zr::QueryAs<ILexiscopeApplication2>(workbench.Get()))
    app->EditOrAddEntry(made.Get(), zr::Bstr(zr::Utf8ToUtf16(wordDictionary)).Get(),
                        zr::Bstr(zr::Utf8ToUtf16(userDictionary)).Get());
}

void DictionaryLookup(PadWordHost& host, LexiscopeLink& link, int language) {
  WordInformation info;
  const std::u16string word = host.SelectedWord(&info);
  // This call stands outside the try block, so a failure to start the workbench reaches the
  // caller. The null test inside ShowInWorkbench covers a workbench that is gone by the second
  // request.
  if (!link.GetWorkbench()) {
    host.ShowWordAlert(PadUIText(PadText::kNoLexiscope, language));
    return;
  }
  try {
    // Names are resolved first and the workbench is driven last, so a failing engine call stops
    // the look-up before anything is shown.
    zr::ComPtr<IDispatch> preferences = host.CurrentPreferences();
    const std::u16string dictionary = WordDictionaryName(preferences.Get(), info);
    const std::u16string partOfSpeech = PartOfSpeechName(host.WordEngine().Get(), info, u"Unknown");
    if (!ShowInWorkbench(link, preferences.Get(), word, info.word.translationText, dictionary, partOfSpeech))
      host.ShowWordAlert(PadUIText(PadText::kNoLexiscope, language));
  } catch (...) {
    // The look-up stays undone; the window is as it was.
  }
}

bool DictionaryLookupEnabled(PadWordHost& host) { return !host.SelectedWord(nullptr).empty(); }

void AddWordToUD(PadWordHost& host, LexiscopeLink& link, size_t index, int language) {
  try {
    WordInformation info;
    const std::u16string word = host.SelectedWord(&info);
    zr::ComPtr<IDispatch> preferences = host.CurrentPreferences();
    // The list is read again on each call, so it can differ from the one a menu was filled with.
    const std::vector<std::string> userDictionaries = GetUserDictionaryNamesFromPreferences(preferences.Get());
    if (userDictionaries.empty()) {
      host.ShowWordAlert(PadUIText(PadText::kNoUserDictionaryInstalled, language));
      host.ShowDictionariesPage();
      return;
    }
    // With two user dictionaries an index of 5 becomes 0. The empty list has already returned, so
    // entry 0 exists.
    if (index >= userDictionaries.size()) index = 0;
    // Fetched once, so the part of speech and the new entry come from the same engine.
    zr::ComPtr<IDispatch> engine = host.WordEngine();
    AddWordToUserDictionary(engine.Get(), link, host.CurrentSpecification(), preferences.Get(), word,
                            info.word.translationText, zr::Utf16ToUtf8(WordDictionaryName(preferences.Get(), info)),
                            userDictionaries[index], PartOfSpeechName(engine.Get(), info, u"Noun"));
  } catch (...) {
    // Adding stops silently.
  }
}

bool AddWordEnabled(PadWordHost& host) {
  // Tested first because asking for the engine may start it, which is needless when no word is
  // selected.
  if (host.SelectedWord(nullptr).empty()) return false;
  try {
    zr::ComPtr<IDispatch> engine = host.WordEngine();
    IFeaturesSupportedHelper features(engine.Get());
    // Both features are required. With a null engine the helper throws for these names, so the
    // commands stay offered.
    return features.IsFeatureSupported(u"UDs") && features.IsFeatureSupported(u"AddWordToUDCommand");
  } catch (...) {
    // An engine that cannot say leaves the commands offered.
    return true;
  }
}

}  // namespace glanceword
