// The translation engine COM object: the one class that the engine program registers.
#pragma once

#include <memory>
#include <mutex>

#include "engine/server/core_prefs.h"
#include "engine/server/in_process_preferences.h"
#include "idl/browsing.idl.h"
#include "idl/engine.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"
#include "platform/com/marshal.h"

// Answers ITranslationEngine3 (the default interface, whose IDispatch the object's IDispatch is),
// ITranslationEngine2, ITranslationEngine, IScanForUndefinedWords, the sentence-end finders,
// ITranslationContextProducer, IZorvanderFileAnalyzer, IDictionaryBrowsingFinder, IPOSSettingRegistry,
// IFinePOSInfo, IFeaturesSupported, IAlternateWord3, IAlternateWord2, IAlternateWord, IAlternateTranslation2,
// IAlternateTranslation, ISupportErrorInfo and IExternalConnection:
// preferences, the engine description, translations in the background (BackgroundTranslation),
// the synchronous Translate family, which runs a background translation over an in-memory source
// and sink and waits for it, the undefined-word scan with misspelling guesses, sentence ends,
// the translation context of marked-up text, SGML document types and the dictionary browsing
// service (IDictionaryBrowsingFinder), part-of-speech settings (IPOSSettingRegistry) and fine
// part-of-speech names (IFinePOSInfo), the named features it has (IFeaturesSupported) and the other translations of a
// word (IAlternateWord3, IAlternateWord2, IAlternateWord) and of a sentence (IAlternateTranslation2,
// IAlternateTranslation). The engine's other services are not answered yet.
//
// Multi-threaded apartment object: calls come from any thread at once. The preferences and error
// interface members are swapped under a lock; a translation started meanwhile gets one value or
// the other, and runs on with its own copies. Each object holds one server-module lock for its
// life, so the engine program stays up while a client holds one.
namespace engine_detail {

// ITranslationEngine3::StartTranslation has the same C++ signature as the older interfaces'
// StartTranslation but another meaning (a start context in place of an error interface); each
// is routed to a method of its own name.
class Engine3 : public zr::DualImpl<ITranslationEngine3> {
 public:
  HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch* startContext,
                           IDispatch** backgroundTranslation) final {
    return StartWithContext(source, sink, progress, startContext, backgroundTranslation);
  }
  virtual HRESULT StartWithContext(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch* startContext,
                                   IDispatch** backgroundTranslation) = 0;
};

template <class I>
class OlderEngine : public zr::DualImpl<I> {
 public:
  HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch* errorInterface,
                           IDispatch** backgroundTranslation) final {
    return StartWithErrorInterface(source, sink, progress, errorInterface, backgroundTranslation);
  }
  virtual HRESULT StartWithErrorInterface(IDispatch* source, IDispatch* sink, IDispatch* progress,
                                          IDispatch* errorInterface, IDispatch** backgroundTranslation) = 0;
};

}  // namespace engine_detail

class TranslationEngine
    : public zr::ComObject<
          engine_detail::Engine3, engine_detail::OlderEngine<ITranslationEngine2>,
          engine_detail::OlderEngine<ITranslationEngine>, zr::DualImpl<IScanForUndefinedWords>,
          zr::DualImpl<ISentenceEndFinder3>, zr::DualImpl<ISentenceEndFinder2>, zr::DualImpl<ISentenceEndFinder>,
          zr::DualImpl<ITranslationContextProducer>, zr::DualImpl<IZorvanderFileAnalyzer>,
          zr::DualImpl<IDictionaryBrowsingFinder>, zr::DualImpl<IPOSSettingRegistry>, zr::DualImpl<IFinePOSInfo>,
          zr::DualImpl<IFeaturesSupported>, zr::DualImpl<IAlternateWord3>, zr::DualImpl<IAlternateWord2>,
          zr::DualImpl<IAlternateWord>, zr::DualImpl<IAlternateTranslation2>, zr::DualImpl<IAlternateTranslation>,
          ISupportErrorInfo, zr::ExternalConnectionCount> {
 public:
  // Opens dictionaries with the engine program's loader (its data folder).
  TranslationEngine();
  // `loader` opens the dictionaries of the preferences it makes and of every translation; not null.
  explicit TranslationEngine(std::shared_ptr<const DictionaryLoader> loader);

  // ITranslationEngine3. Out pointers must not be null (E_POINTER). Preferences (get) makes
  // default preferences when there are none and answers their failure when that fails.
  HRESULT get_TranslationEngineSpecification(ITranslationEngineSpecification** spec) override;
  HRESULT ShallowClone(IDispatch** engine) override;
  HRESULT get_Preferences(IDispatch** preferences) override;
  HRESULT put_Preferences(IDispatch* preferences) override;
  HRESULT get_errorInterface(IDispatch** errorInterface) override;
  HRESULT put_errorInterface(IDispatch* errorInterface) override;
  // A new preferences object holding the default set; the engine's own is not changed.
  HRESULT GetDefaultPreferences(IDispatch** preferences) override;
  // Translate1 without an error interface.
  HRESULT Translate(BSTR sourceText, BSTR* translatedText) override;
  HRESULT TranslateOneSentence(BSTR sourceText, BSTR* translatedText) override;
  // StartTranslation: a background translation with the engine's preferences and error interface.
  HRESULT StartWithContext(IDispatch* translationSource, IDispatch* translationSink, IDispatch* translationProgress,
                           IDispatch* startContext, IDispatch** backgroundTranslation) override;

  // ITranslationEngine2. Each text is a fresh BSTR owned by the caller.
  HRESULT get_ShortVersionString(BSTR* value) override;
  HRESULT get_LongVersionString(BSTR* value) override;
  HRESULT get_SourceLanguageName(BSTR* value) override;
  HRESULT get_TargetLanguageName(BSTR* value) override;
  // Translates sourceText (null is the empty text) and waits for the whole result. Failures are
  // reported to errorInterface (may be null) and the text written until then is answered; a
  // failure to start gives its HRESULT.
  HRESULT Translate1(BSTR sourceText, IDispatch* errorInterface, BSTR* translatedText) override;
  // StartTranslation of both older interfaces: like ITranslationEngine3's, with the caller's error
  // interface and no start context. Objects that do not answer IDispatch count as not given.
  HRESULT StartWithErrorInterface(IDispatch* translationSource, IDispatch* translationSink,
                                  IDispatch* translationProgress, IDispatch* errorInterface,
                                  IDispatch** backgroundTranslation) override;

  // ITranslationEngine. SetPreferences keeps the object's IDispatch (none when it has none).
  HRESULT GetPreferences(IDispatch** preferences) override;
  HRESULT SetPreferences(IUnknown* preferences) override;

  // IScanForUndefinedWords. GetNextUndefinedWord reads translationSrc (an ITranslationSource;
  // E_INVALIDARG when null, E_FAIL without that interface) up to the first sentence holding a
  // word that none of the dictionaries of the engine's preferences knows, and answers its offset
  // and length in UTF-16 units from where the source stood; both 0 when there is none. Loading
  // failures go to errorInterface (may be null).
  HRESULT GetNextUndefinedWord(IDispatch* translationSrc, LONG* wordOffset, LONG* wordLen,
                               IDispatch* errorInterface) override;
  // The spellings (at most 50, in the spelling component's order) that srcWord may have been
  // meant as and that a dictionary of the engine's preferences holds (inflected forms count), as
  // a VARIANT of VT_ARRAY | VT_BSTR; an empty array when there are none.
  HRESULT GuessPossibleMisspellings(BSTR srcWord, VARIANT* suggestions) override;

  // ISentenceEndFinder3 (and ISentenceEndFinder2, whose FindNextEnd is the same): the offset just
  // after the sentence that starts startFrom UTF-16 units into what translationSource (an
  // ITranslationSource; E_INVALIDARG when null, E_FAIL without that interface) delivers, as plain
  // text, HTML or SGML after the engine's preferences; the sentence's line ends count as CR LF.
  // startFrom when the input ends first. Failures go to errorInterface (may be null).
  HRESULT FindNextEnd(IDispatch* translationSource, LONG startFrom, IDispatch* errorInterface,
                      LONG* sentenceEnd) override;
  // The ends of as many successive sentences as are found within millisec (at least one pass),
  // as a VARIANT of VT_ARRAY | VT_UI4; the source is read through a buffer kept small.
  HRESULT FindNextEndsTimed(IDispatch* translationSource, LONG startFrom, IDispatch* errorInterface, LONG millisec,
                            VARIANT* sentenceEnds) override;
  // ISentenceEndFinder: without an error interface.
  HRESULT FindNextEnd(IDispatch* translationSource, LONG startFrom, LONG* sentenceEnd) override;

  // ITranslationContextProducer. HasContext: 1 when the preference "HTML" is a non-zero number,
  // else the number "SGML" holds (0 without preferences). BuildContext: the open elements after
  // the text of translationSource (E_INVALIDARG when null), starting from initialContext (may be
  // null), as a new IStringArrayTranslationContext; no strings for plain input.
  HRESULT HasContext(LONG* result) override;
  HRESULT BuildContext(IDispatch* initialContext, IDispatch* translationSource, IDispatch** resultContext) override;

  // IZorvanderFileAnalyzer: a document object over translationSrc for a name ending in ".sgm"
  // or ".sgml" (any case), else null; always S_OK. Nothing is read here, and the file itself
  // never.
  HRESULT AnalyzeFile(BSTR fileName, IDispatch* translationSrc, IDispatch** docTypeObject) override;

  // IDictionaryBrowsingFinder: a new dictionary browsing object over the preferences object
  // (E_INVALIDARG when it or the result pointer is null).
  HRESULT GetDictionaryBrowsingInterface(IDispatch* translationPreferneces, IDispatch** result) override;

  // IPOSSettingRegistry (translation_engine_pos.cpp). GetSettablePOSNames: the settable names in
  // table order, VT_ARRAY | VT_BSTR. AdjustPOSes: the caller's settings (three one-dimensional
  // arrays of equal length: VT_UI4 or VT_I4 starts and lengths, VT_BSTR names; E_INVALIDARG
  // otherwise) fitted to the analysis of the sentence's first sentence and written back in place.
  // Names outside the table and settings ending beyond 65535 are dropped; an untranslated stretch that also has a part
  // of speech comes back as two settings, "Untranslated" first.
  HRESULT GetSettablePOSNames(VARIANT* posNames) override;
  HRESULT AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start, VARIANT* posSettingsArray_Length,
                      VARIANT* posSettingsArray_POS) override;
  // IFinePOSInfo: the coarse name ("Noun", "Verb", "Adjective", "Prepositional Phrase", "Adverb",
  // "Preposition", "Conjunction", else "MiscOther") of a fine part-of-speech identifier;
  // E_INVALIDARG for an identifier whose grammar code is out of range.
  HRESULT GetHighLevelPOSName(LONG fineSrcPosID, BSTR* name) override;
  // IFeaturesSupported: true for the features this engine has — user dictionaries ("UDs"), adding
  // a word to one ("AddWordToUDCommand"), alternate sentences ("SupportAlternateSentence") and
  // part-of-speech settings ("SupportPOSSetting"); false for any other name (names compare exactly).
  HRESULT FeatureSupported(BSTR featureName, VARIANT_BOOL* supported) override;

  // IAlternateWord3 and IAlternateWord2 (translation_engine_alternates.cpp): the other
  // translations of a word (English srcWord with its part of speech; the Japanese trgWord with its
  // part of speech and stem length, as the sentence's word records gave them) in the dictionaries
  // of the engine's preferences, as a new IAlternateWordsInfo2 object. IAlternateWord3 cuts the
  // word out of origSrcSentence: to srcWordEnd when that is inside it, from srcWordStart, which
  // must be inside what is left (E_INVALIDARG otherwise).
  HRESULT GenerateAlternateWords(BSTR origSrcSentence, LONG srcWordStart, LONG srcWordEnd, LONG srcPOS, BSTR trgWord,
                                 LONG trgPOS, LONG dictWordLen, IDispatch** alternateWordsInfo) override;
  HRESULT GenerateAlternateWords(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                                 IDispatch** alternateWordsInfo) override;
  // IAlternateWord: the same list as six arrays (texts VT_ARRAY | VT_BSTR; source and target parts
  // of speech, stem lengths, caller's dictionary numbers and enabled flags VT_ARRAY | VT_UI4).
  // EnableAlternate switches alternative chosenIdx of the word's list (E_INVALIDARG outside it);
  // GenerateChosenInflection gives it in the word's inflection, and with learnThis learns it.
  HRESULT GenerateAlternateWords(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                                 VARIANT* alternatesTexts, VARIANT* alternatesSrcPOSes, VARIANT* alternatesTrgPOSes,
                                 VARIANT* alternatesDictWordLens, VARIANT* alternatesDictIDs,
                                 VARIANT* alternatesEnabledFlags) override;
  HRESULT GenerateChosenInflection(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                                   LONG chosenIdx, LONG learnThis, BSTR* alternateText, LONG* alternateSrcPOS,
                                   LONG* alternateTrgPOS, LONG* alternatesDictWordLen, LONG* alternateDictID) override;
  HRESULT EnableAlternate(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen, LONG chosenIdx,
                          LONG enablex) override;

  // IAlternateTranslation2: writes to translationSink (an ITranslationSink or IFancyTranslationSink)
  // each distinct Japanese rendering of the first sentence translationSrc delivers, on the calling
  // thread, with the dictionaries prepared as for a background translation; E_INVALIDARG for a
  // null source or sink. selStart and selEnd (-1 for none) mark the stretch the user wants other
  // renderings of; maxAlternates and translationContext are not used. Failures go to
  // errorInterface (may be null) and are answered as their result. IAlternateTranslation: the
  // same without a context.
  HRESULT GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink, IDispatch* translationContext,
                             LONG maxAlternates, LONG selStart, LONG selEnd, IDispatch* errorInterface) override;
  HRESULT GenerateAlternates(IUnknown* translationSrc, IUnknown* translationSink, LONG maxAlternates, LONG selStart,
                             LONG selEnd, IUnknown* errorInterface) override;

  // S_OK for ITranslationEngine, S_FALSE for every other interface.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 protected:
  ~TranslationEngine() override;
  // Once no other process holds the engine it lets go of its preferences and error interface:
  // either may hold the engine itself (directly, or through another object of this process), a
  // cycle that would keep it, and the engine program, alive with no client left.
  void OnLastConnectionReleased() override;

 private:
  // The engine's preferences, made from the defaults when there are none (null on failure, with
  // the failure in *result when given).
  zr::ComPtr<IDispatch> EnsurePreferences(HRESULT* result = nullptr);
  // The engine's preferences opened for one service call.
  InProcessPreferences OpenPreferences(IDispatch* errorInterface);
  HRESULT StartBackground(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch* errorInterface,
                          IDispatch* startContext, IDispatch** backgroundTranslation);
  IDispatch* Self() { return static_cast<ITranslationEngine3*>(this); }
  // A copy of a member, and a member's replacement, under lock_.
  zr::ComPtr<IDispatch> Read(const zr::ComPtr<IDispatch>& member);
  void Replace(zr::ComPtr<IDispatch>& member, zr::ComPtr<IDispatch> value);

  const std::shared_ptr<const DictionaryLoader> loader_;
  std::mutex lock_;  // guards the two members below
  zr::ComPtr<IDispatch> preferences_;
  zr::ComPtr<IDispatch> errorInterface_;
};
