// The engine's alternate-word services (the other translations of one word of a translated
// sentence, as an object or as arrays, inflected, switched on or off) and the other renderings of
// a whole sentence.
#include <string>
#include <vector>

#include "comdata/variant_arrays.h"
#include "engine/server/alternate_words_info.h"
#include "engine/server/dictionary_lock_set.h"
#include "engine/server/dictionary_use_gate.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/preference_failures.h"
#include "engine/server/sgml_zrej_alt_translator.h"
#include "engine/server/translation_context.h"
#include "engine/server/translation_error_helper.h"
#include "engine/server/zrej_alt_translation_chain.h"
#include "engine/server/translation_engine.h"
#include "platform/com/com_error.h"

namespace {

// A null BSTR becomes the empty text. The length comes from SysStringLen and not from a
// terminating zero, so zero characters inside the text are kept.
std::u16string TextOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// The source word comes in as a string already and is moved on; only the target word is still a
// BSTR, and a null one counts as empty.
AlternateWordQuery MakeQuery(std::u16string sourceWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen) {
  return {std::move(sourceWord), srcPOS, TextOf(trgWord), trgPOS, dictWordLen};
}

// The open elements a caller's context names; none when it names none or cannot be read.
std::vector<std::u16string> ContextStrings(IDispatch* context) {
  try {
    return ReadTranslationContext(context);
  } catch (const zr::ComError&) {
    // Only a ComError ends here as "no open elements". Anything else, such as a failed allocation
    // of the strings, passes on to the catch block of GenerateAlternates.
    return {};
  }
}

}  // namespace

HRESULT TranslationEngine::GenerateAlternateWords(BSTR origSrcSentence, LONG srcWordStart, LONG srcWordEnd, LONG srcPOS,
                                                  BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                                                  IDispatch** alternateWordsInfo) {
  if (!alternateWordsInfo) return E_POINTER;
  *alternateWordsInfo = nullptr;
  // Offsets compare as unsigned: a negative end takes the whole text, a negative start is
  // beyond every text.
  std::u16string word = TextOf(origSrcSentence);
  // The end is applied before the start, so the start is checked against the shortened text. For
  // "the red car" with start 4 and end 7, the text becomes "the red", and the 3 units from offset
  // 4 on give "red".
  if (static_cast<ULONG>(srcWordEnd) < word.size()) word.resize(static_cast<ULONG>(srcWordEnd));
  // A start equal to the length is refused too, so an empty sentence or an empty stretch (start 7,
  // end 7) gives E_INVALIDARG. Past this check at least one unit is left, and the subtraction in
  // the next statement cannot wrap.
  if (static_cast<ULONG>(srcWordStart) >= word.size()) return E_INVALIDARG;
  BSTR source = SysAllocStringLen(word.data() + srcWordStart, static_cast<UINT>(word.size() - srcWordStart));
  if (!source) return E_OUTOFMEMORY;
  // With a BSTR followed directly by the part of speech, this picks the IAlternateWord2 overload.
  // That one turns exceptions into an HRESULT, so the temporary BSTR is freed on failure as well.
  HRESULT hr = GenerateAlternateWords(source, srcPOS, trgWord, trgPOS, dictWordLen, alternateWordsInfo);
  SysFreeString(source);
  return hr;
}

HRESULT TranslationEngine::GenerateAlternateWords(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS,
                                                  LONG dictWordLen, IDispatch** alternateWordsInfo) {
  if (!alternateWordsInfo) return E_POINTER;
  *alternateWordsInfo = nullptr;
  try {
    // No result pointer is passed, so a failure to make default preferences shows only as a null
    // pointer handed on to the lookup.
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    std::vector<zr::AlternateWordRecord> records;
    std::unique_ptr<zr::AlternateWordsSession> session = CollectAlternateWords(
        preferences.Get(), loader_, MakeQuery(TextOf(srcWord), srcPOS, trgWord, trgPOS, dictWordLen), true, records);
    // The new object takes over both the session and the records, since it is used after this call
    // has returned. The out parameter is set only once the object exists, so a failure leaves it
    // null.
    auto info = zr::MakeObject<AlternateWordsInfo>(preferences, loader_, std::move(session), std::move(records));
    *alternateWordsInfo = zr::ComPtr<IDispatch>(static_cast<IAlternateWordsInfo2*>(info.Get())).Detach();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT TranslationEngine::GenerateAlternateWords(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS,
                                                  LONG dictWordLen, VARIANT* alternatesTexts,
                                                  VARIANT* alternatesSrcPOSes, VARIANT* alternatesTrgPOSes,
                                                  VARIANT* alternatesDictWordLens, VARIANT* alternatesDictIDs,
                                                  VARIANT* alternatesEnabledFlags) {
  // The order matters: outs[0] takes the texts and outs[i + 1] takes columns[i]. The caller's
  // dictionary numbers, for instance, are gathered in columns[3] and go to outs[4],
  // alternatesDictIDs.
  VARIANT* outs[] = {alternatesTexts,        alternatesSrcPOSes, alternatesTrgPOSes,
                     alternatesDictWordLens, alternatesDictIDs,  alternatesEnabledFlags};
  for (VARIANT* out : outs)
    if (!out) return E_POINTER;
  try {
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    std::vector<zr::AlternateWordRecord> records;
    // The returned session is dropped at the end of this statement, because the arrays need only
    // plain values from the records and never an entry to act on.
    CollectAlternateWords(preferences.Get(), loader_, MakeQuery(TextOf(srcWord), srcPOS, trgWord, trgPOS, dictWordLen),
                          false, records);
    // All columns are gathered before an out parameter is touched, so a failure in the lookup or
    // the numbering leaves the caller's variants as they came. Each record adds one element to
    // every column, so one index means the same alternative in all six arrays.
    std::vector<std::u16string> texts;
    std::vector<uint32_t> columns[5];
    for (const zr::AlternateWordRecord& r : records) {
      texts.push_back(r.targetText);
      columns[0].push_back(r.sourcePOS);
      columns[1].push_back(r.targetPOS);
      columns[2].push_back(r.dictWordLen);
      // The record's own dictionary ID is turned into the caller's number for that dictionary,
      // looked up through the same preferences and loader.
      columns[3].push_back(CallerDictionaryNumber(preferences.Get(), loader_, r.dictionaryID));
      columns[4].push_back(r.enabled ? 1 : 0);
    }
    // Arrays the caller left in the out parameters are freed before they are replaced.
    for (VARIANT* out : outs) zr::ThrowIfFailed(VariantClear(out));
    zr::ThrowIfFailed(MakeBstrArray(texts, alternatesTexts));
    for (int i = 0; i < 5; ++i) zr::ThrowIfFailed(MakeUInt32Array(columns[i], outs[i + 1]));
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// Nothing is remembered from an earlier listing: the list is collected again from the same word
// details, and chosenIdx refers to that fresh list. The caller must therefore pass the same word,
// parts of speech and stem length as when it got the list.
HRESULT TranslationEngine::GenerateChosenInflection(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS,
                                                    LONG dictWordLen, LONG chosenIdx, LONG learnThis,
                                                    BSTR* alternateText, LONG* alternateSrcPOS, LONG* alternateTrgPOS,
                                                    LONG* alternatesDictWordLen, LONG* alternateDictID) {
  if (!alternateText || !alternateSrcPOS || !alternateTrgPOS || !alternatesDictWordLen || !alternateDictID)
    return E_POINTER;
  *alternateText = nullptr;
  try {
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    std::vector<zr::AlternateWordRecord> records;
    const AlternateWordQuery query = MakeQuery(TextOf(srcWord), srcPOS, trgWord, trgPOS, dictWordLen);
    std::unique_ptr<zr::AlternateWordsSession> session =
        CollectAlternateWords(preferences.Get(), loader_, query, false, records);
    ChosenInflection chosen = InflectAlternate(preferences.Get(), loader_, *session, records, query, chosenIdx);
    // What is learned is the list entry at chosen.base, the index that InflectAlternate answers,
    // and not the inflected text. The session must still be alive here.
    if (learnThis != 0) LearnAlternate(preferences.Get(), *session, records[chosen.base].entry);
    *alternateText = SysAllocStringLen(chosen.text.data(), static_cast<UINT>(chosen.text.size()));
    // An empty text still gives a non-null BSTR, so null means that the allocation failed. The
    // four numbers are written only after this check and keep the caller's values on failure.
    if (!*alternateText) return E_FAIL;
    *alternateSrcPOS = static_cast<LONG>(chosen.info.srcPOS);
    *alternateTrgPOS = chosen.info.trgPOS;
    *alternatesDictWordLen = chosen.info.dictWordLen;
    *alternateDictID = static_cast<LONG>(chosen.dictID);
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL, E_FAIL);
  }
}

HRESULT TranslationEngine::EnableAlternate(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                                           LONG chosenIdx, LONG enablex) {
  try {
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    std::vector<zr::AlternateWordRecord> records;
    std::unique_ptr<zr::AlternateWordsSession> session = CollectAlternateWords(
        preferences.Get(), loader_, MakeQuery(TextOf(srcWord), srcPOS, trgWord, trgPOS, dictWordLen), false, records);
    // The sign is tested first, so the cast sees no negative value. With three records the indexes
    // 0 to 2 pass; with an empty list every index is refused.
    if (chosenIdx < 0 || static_cast<size_t>(chosenIdx) >= records.size()) return E_INVALIDARG;
    // Any non-zero enablex switches the alternative on. The session is kept in a variable because
    // the switch is made through it.
    SwitchAlternate(*session, records[static_cast<size_t>(chosenIdx)].entry, enablex != 0);
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL, E_FAIL);
  }
}

HRESULT TranslationEngine::GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                                              IDispatch* translationContext, LONG, LONG selStart, LONG selEnd,
                                              IDispatch* errorInterface) {
  try {
    zr::ComPtr<IDispatch> preferences = EnsurePreferences();
    InProcessPreferences opened(preferences.Get(), errorInterface, false, loader_);
    const CorePrefs options = opened.GetDecorePrefs();
    // The gate is told whether the preferences name at least one translation memory. It is taken
    // before the dictionary locks and, as locals go in reverse order, let go after them, so the
    // whole run below happens under both.
    DictionaryUseGateHold gate(DictionaryUseGate::Process(), !options.translationMemories.empty());
    DictionaryLockSet locks(options.dictionaries);
    // This check comes after the preferences are opened, so a failure there is answered first,
    // even when the source is null. Returning from here skips the catch block, so a bad argument
    // is not reported to errorInterface by this method.
    if (!translationSrc || !translationSink || !ZREJAltTranslationChain::SelectionInRange(selStart, selEnd))
      return E_INVALIDARG;
    // HTML and SGML share the translator for marked-up text, the only one given the open elements.
    // For plain text the caller's context is not even read.
    if (opened.IsHTML() || opened.IsSGML()) {
      SGMLZREJAltTranslator chain(opened, ContextStrings(translationContext), translationSrc, translationSink,
                                  errorInterface, options, selStart, selEnd);
      chain.Run();
    } else {
      ZREJAltTranslationChain chain(opened, translationSrc, translationSink, options, selStart, selEnd, errorInterface);
      chain.Run();
    }
    return S_OK;
  } catch (...) {
    // The locals of the try block are gone by now, so the dictionary locks and the gate are
    // already released when the failure is reported to the caller's object.
    ITranslationErrorHelper errors(errorInterface);
    return ReportServiceFailure(errors);
  }
}

HRESULT TranslationEngine::GenerateAlternates(IUnknown* translationSrc, IUnknown* translationSink, LONG maxAlternates,
                                              LONG selStart, LONG selEnd, IUnknown* errorInterface) {
  // These pointers hold their references until the function returns. That is long enough for the
  // raw pointers passed below, as the renderings are written before the call comes back.
  zr::ComPtr<IDispatch> source = zr::QueryAs<IDispatch>(translationSrc);
  zr::ComPtr<IDispatch> sink = zr::QueryAs<IDispatch>(translationSink);
  zr::ComPtr<IDispatch> errors = zr::QueryAs<IDispatch>(errorInterface);
  // The seven arguments select the IAlternateTranslation2 overload, which answers E_INVALIDARG
  // when the source or sink pointer is null here. maxAlternates is passed on only to fill its
  // place, since that overload leaves the parameter unnamed.
  return GenerateAlternates(source.Get(), sink.Get(), nullptr, maxAlternates, selStart, selEnd, errors.Get());
}
