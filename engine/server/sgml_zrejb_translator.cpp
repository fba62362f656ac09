// SGMLZREJBTranslator: linking the markup filters into the plain chain.
#include "engine/server/sgml_zrejb_translator.h"

#include "engine/server/markup_scheme_loading.h"

// The filters start with a null source and get their real one when the chain is linked. A source
// that offers IPOSSettingTranslationSource turns splitSentences_ off, and `alternates` picks which
// annotator is made; the rest of the chain is the same for both.
SGMLZREJBTranslator::SGMLZREJBTranslator(const InProcessPreferences& preferences,
                                         const std::vector<std::u16string>& startContext, IUnknown* source,
                                         IUnknown* sink, IUnknown* progress, const CorePrefs& prefs,
                                         IUnknown* errorObject, bool alternates)
    : ZREJBTranslator(preferences, source, sink, progress, prefs, errorObject),
      schemeLocator_(preferences.IsHTML() ? HTMLSchemeLocator()
                                          : SGMLSchemeLocator(preferences.GetDecoded()->sgmlPublicDocTypeID)),
      errorObject_(errorObject),
      splitSentences_(!zr::QueryAs<IPOSSettingTranslationSource>(source)),
      front_(&allocator_, &texts_),
      markupState_(&front_.tags, &texts_, &allocator_),
      recorder_(nullptr, &front_.tags, &allocator_, &texts_, &markupState_),
      charset_(nullptr, &front_.tags, &allocator_, &texts_),
      annotator_(alternates ? std::make_unique<HTMLAltTransAnnotator>(nullptr, &front_.tags, &allocator_, &texts_,
                                                                      &wordRecords_, &markupState_)
                            : std::make_unique<HTMLAnnotator>(nullptr, &front_.tags, &allocator_, &texts_,
                                                              &wordRecords_, &markupState_)),
      tagTranslator_(nullptr, &front_.tags, &allocator_, &texts_, preferences, prefs, errorObject),
      startOfBody_(nullptr, &front_.tags, &allocator_, &texts_),
      expander_(nullptr, &allocator_, &front_.noTranslateCompounds) {
  Terminal()->SetReferenceDatabase(&front_.referenceCompounds);
  Terminal()->SetNoTranslateDatabase(&front_.noTranslateCompounds);
  front_.PrepareSentenceEnder(*this);
  // The start context's tags are read with the scheme's tables.
  BeginRun();
  markupState_.RestoreOpenTags(startContext);
  // A non-empty start context switches fixCharsetMeta off; with an empty one the tag translator
  // keeps its own setting.
  if (!startContext.empty()) tagTranslator_.fixCharsetMeta = false;
  startOfBody_.SetBaseLocation(preferences.GetHTMLBaseURL());
}

SGMLZREJBTranslator::~SGMLZREJBTranslator() = default;

void SGMLZREJBTranslator::BeginRun() {
  // The constructor has normally loaded the scheme already, so a later call returns at once. The
  // flag is set after the load, so one that throws is not taken as done.
  if (schemeLoaded_) return;
  LoadMarkupScheme(front_.tags, schemeLocator_, &texts_, errorObject_);
  schemeLoaded_ = true;
}

void SGMLZREJBTranslator::BuildChain() {
  ZREJBTranslator::BuildChain();
  Tokenizer()->SetCompoundDatabase(&front_.referenceCompounds);
  // Gives the annotator the open tags held by markupState_, which the constructor filled from the
  // start context.
  annotator_->SetOpenTags(markupState_.GetOpenTags());
}

Producer* SGMLZREJBTranslator::InsertAfterSource(Producer* stage) { return front_.LinkAfterSource(stage); }

Producer* SGMLZREJBTranslator::InsertBeforeSentenceEnder(Producer* stage) {
  return front_.LinkBeforeSentenceEnder(stage, splitSentences_);
}

Producer* SGMLZREJBTranslator::InsertBeforeTranslator(Producer* stage) {
  // The recorder sits directly ahead of the translator, so it sees the tokens before they are
  // translated.
  Prepare(&recorder_);
  recorder_.SetSource(stage);
  return &recorder_;
}

Producer* SGMLZREJBTranslator::InsertBeforeTerminal(Producer* stage) {
  // The plain chain's own stage comes first, and the markup filters read from what it returns.
  Producer* retriever = ZREJBTranslator::InsertBeforeTerminal(stage);
  Filter* stages[] = {&charset_, annotator_.get(), &tagTranslator_, &startOfBody_, &expander_};
  Producer* previous = retriever;
  // Each filter reads from the one before it: charset_ from the retriever, the annotator from
  // charset_, and so on to expander_, which is returned for the terminal to pull from. The array
  // order is thus the order in which tokens pass, and a new filter belongs at its place in the
  // array.
  for (Filter* filter : stages) {
    Prepare(filter);
    filter->SetSource(previous);
    previous = filter;
  }
  return previous;
}
