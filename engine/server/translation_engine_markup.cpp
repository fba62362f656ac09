// The engine's services on marked-up and running text: sentence ends, translation contexts and
// SGML document types.
#include <vector>

#include "engine/server/character_stream_sources.h"
#include "engine/server/eos_detector.h"
#include "engine/server/markup_scheme_loading.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preference_failures.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/sgml_document.h"
#include "engine/server/sgml_state_chain.h"
#include "engine/server/translation_context.h"
#include "engine/server/translation_engine.h"
#include "comdata/line_ends.h"
#include "comdata/variant_arrays.h"
#include "platform/com/com_error.h"
#include "platform/kernel/synchronization.h"

namespace {

// The first sentence after `startFrom` units, in newline form, read as the preferences say.
std::u16string ReadFirstSentence(const InProcessPreferences& preferences, Producer& stream, size_t startFrom,
                                 IDispatch* errorInterface) {
  // HTML is asked about before SGML, so preferences that answer yes to both are read as HTML, and
  // those that answer yes to neither are read as plain text. Only the two markup readers take the
  // error interface.
  const CorePrefs options = preferences.GetDecorePrefs();
  if (preferences.IsHTML()) return FindSentenceInHTML(stream, startFrom, options, errorInterface);
  if (preferences.IsSGML())
    return FindSentenceInSGML(stream, startFrom, options,
                              SGMLSchemeLocator(preferences.GetDecoded()->sgmlPublicDocTypeID), errorInterface);
  return FindSentenceInText(stream, startFrom, options);
}

// The length a sentence has in the caller's text, its line ends counted as CR LF.
LONG NativeLength(const std::u16string& sentence) { return static_cast<LONG>(NewlineToNative(sentence).size()); }

// Reports the failure being handled to the caller's error interface and answers its HRESULT.
HRESULT ReportedFailure(IDispatch* errorInterface) {
  // Takes no exception argument, so it must be called from inside a catch block, while the failure
  // is still the current exception.
  ITranslationErrorHelper errors(errorInterface);
  return ReportServiceFailure(errors);
}

LONG PreferenceNumber(IDispatch* preferences, std::u16string_view name) {
  // Without a preferences object the number is 0, the same as for a preference that is switched
  // off.
  return preferences ? ReadPreferenceNumber(PreferencesAccessor(preferences).GetPreference(name)) : 0;
}

}  // namespace

InProcessPreferences TranslationEngine::OpenPreferences(IDispatch* errorInterface) {
  zr::ComPtr<IDispatch> preferences = EnsurePreferences();
  // Having no preferences is raised as an exception, not returned, so each caller opens them
  // inside its try block, where its catch turns the failure into an HRESULT.
  if (!preferences) throw zr::ComError(E_FAIL);
  return InProcessPreferences(preferences.Get(), errorInterface, false, loader_);
}

HRESULT TranslationEngine::FindNextEnd(IDispatch* translationSource, LONG startFrom, IDispatch* errorInterface,
                                       LONG* sentenceEnd) {
  if (!translationSource) return E_INVALIDARG;
  if (!sentenceEnd) return E_POINTER;
  *sentenceEnd = startFrom;
  // The answer already holds startFrom here, so a failure below leaves the caller at its own
  // starting point.
  try {
    InProcessPreferences preferences = OpenPreferences(errorInterface);
    MyStreamSrcWithNativeToNL stream(zr::QueryAs<ITranslationSource>(translationSource).Get());
    // A negative start is read as 0, since casting it straight to size_t would give a huge skip.
    // The length added afterwards is in native form: from 10, a sentence "Hi.\n" of 4 units counts
    // as 5 and gives 15.
    std::u16string sentence =
        ReadFirstSentence(preferences, stream, static_cast<size_t>(std::max<LONG>(startFrom, 0)), errorInterface);
    *sentenceEnd = startFrom + NativeLength(sentence);
    return S_OK;
  } catch (...) {
    return ReportedFailure(errorInterface);
  }
}

HRESULT TranslationEngine::FindNextEnd(IDispatch* translationSource, LONG startFrom, LONG* sentenceEnd) {
  return FindNextEnd(translationSource, startFrom, nullptr, sentenceEnd);
}

HRESULT TranslationEngine::FindNextEndsTimed(IDispatch* translationSource, LONG startFrom, IDispatch* errorInterface,
                                             LONG millisec, VARIANT* sentenceEnds) {
  if (!translationSource) return E_INVALIDARG;
  if (!sentenceEnds) return E_POINTER;
  VariantInit(sentenceEnds);
  // Once the read position passes 4000 units, the front 2000 are dropped before the next sentence
  // is read, so a long text does not pile up in the stream.
  constexpr size_t kKeepBelow = 4000;
  constexpr size_t kDropAtOnce = 2000;
  try {
    InProcessPreferences preferences = OpenPreferences(errorInterface);
    // The elapsed time is an unsigned difference, which stays right when the tick count wraps to 0
    // between the two readings.
    const DWORD start = GetTickCount();
    ResettableStreamSrcWithNativeToNL stream(zr::QueryAs<ITranslationSource>(translationSource).Get());
    std::vector<ULONG> ends;
    LONG position = startFrom;
    size_t consumed = 0;
    size_t skip = static_cast<size_t>(std::max<LONG>(startFrom, 0));
    // The time is tested only after a sentence is stored, so a limit of 0 still yields the first
    // one. A negative limit becomes a very large unsigned one.
    do {
      if (stream.ReadPosition() > kKeepBelow) {
        stream.DropFront(kDropAtOnce);
        // `consumed` counts from the front of what the stream still holds, so it must shrink with
        // each drop: 4500 becomes 2500. The minimum keeps it from wrapping below 0.
        consumed -= std::min(consumed, kDropAtOnce);
      }
      std::u16string sentence = ReadFirstSentence(preferences, stream, skip, errorInterface);
      // The skip applies to the first pass only. Later passes begin where SetReadPosition left the
      // stream, and skipping again would lose text.
      consumed += skip;
      skip = 0;
      // An empty sentence from a stream that did move on is counted as one unit, so the loop
      // advances and does not stop early. Empty with no movement means that nothing is left.
      if (sentence.empty() && stream.ReadPosition() > consumed) sentence.push_back(u' ');
      if (sentence.empty()) break;
      consumed += sentence.size();
      // The finder may read beyond the sentence it returns, so the stream is set back to the
      // sentence's end for the next pass.
      stream.SetReadPosition(consumed);
      // Two counts run side by side: `consumed` in newline form for the stream, `position` in
      // native form for the caller. From 0, "One.\n" and "Two." bring `consumed` to 5 and 9, while
      // the ends stored are 6 and 10.
      position += NativeLength(sentence);
      ends.push_back(static_cast<ULONG>(position));
    } while (GetTickCount() - start <= static_cast<DWORD>(millisec));

    return MakeUInt32Array(ends, sentenceEnds);
  } catch (...) {
    return ReportedFailure(errorInterface);
  }
}

HRESULT TranslationEngine::HasContext(LONG* result) {
  if (!result) return E_POINTER;
  *result = 0;
  try {
    // Works on the preferences as stored; with none, both numbers are 0 and so is the answer. A
    // nonzero HTML preference answers 1, otherwise the SGML number itself is handed back, so
    // callers should test for nonzero and not for 1.
    zr::ComPtr<IDispatch> preferences = Read(preferences_);
    *result = PreferenceNumber(preferences.Get(), u"HTML") != 0 ? 1 : PreferenceNumber(preferences.Get(), u"SGML");
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT TranslationEngine::BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                                        IDispatch** resultContext) {
  if (!translationSource) return E_INVALIDARG;
  if (!resultContext) return E_POINTER;
  *resultContext = nullptr;
  // Read once and outside the try block, so the work and the catch below report to the same error
  // interface.
  zr::ComPtr<IDispatch> errors = Read(errorInterface_);
  try {
    InProcessPreferences preferences = OpenPreferences(errors.Get());
    const CorePrefs options = preferences.GetDecorePrefs();
    MyStreamSrcWithNativeToNL stream(zr::QueryAs<ITranslationSource>(translationSource).Get());
    std::vector<std::u16string> initial = ReadTranslationContext(initialContext);
    // Stays empty for plain text: the caller then gets a context with no strings, whatever the
    // initial context held.
    std::vector<std::u16string> open;
    if (preferences.IsHTML())
      open = ComputeHTMLState(stream, options, errors.Get(), initial);
    else if (preferences.IsSGML())
      open = ComputeSGMLState(stream, options, SGMLSchemeLocator(preferences.GetDecoded()->sgmlPublicDocTypeID),
                              errors.Get(), initial);
    // The result is set only once the context is complete, and Detach hands its reference to the
    // caller, who must release it.
    auto context = zr::MakeObject<TranslationContext>(std::move(open));
    *resultContext = zr::ComPtr<IDispatch>(static_cast<IStringArrayTranslationContext*>(context.Get())).Detach();
    return S_OK;
  } catch (...) {
    return ReportedFailure(errors.Get());
  }
}

HRESULT TranslationEngine::AnalyzeFile(BSTR fileName, IDispatch* translationSrc, IDispatch** docTypeObject) {
  if (!docTypeObject) return E_POINTER;
  *docTypeObject = nullptr;
  try {
    // A file name that is not an SGML one is no failure: the answer is S_OK with a null document,
    // so callers must check the pointer as well as the result. A null name is treated as empty.
    if (!IsSGMLFileName(fileName ? std::u16string_view(fileName, SysStringLen(fileName)) : std::u16string_view()))
      return S_OK;
    auto document = zr::MakeObject<ZorvanderSGMLDocument>(translationSrc);
    *docTypeObject = zr::ComPtr<IDispatch>(static_cast<IZorvanderSGMLDocument*>(document.Get())).Detach();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}
