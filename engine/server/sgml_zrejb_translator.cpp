// SGMLZREJBTranslator: linking the markup filters into the plain chain.
#include "engine/server/sgml_zrejb_translator.h"

#include "engine/server/markup_scheme_loading.h"

SGMLZREJBTranslator::SGMLZREJBTranslator(const InProcessPreferences& preferences,
                                         const std::vector<std::u16string>& startContext, IUnknown* source,
                                         IUnknown* sink, IUnknown* progress, const CorePrefs& prefs,
                                         IUnknown* errorObject)
    : ZREJBTranslator(preferences, source, sink, progress, prefs),
      schemeLocator_(preferences.IsHTML() ? HTMLSchemeLocator()
                                          : SGMLSchemeLocator(preferences.GetDecoded()->sgmlPublicDocTypeID)),
      errorObject_(errorObject),
      splitSentences_(!zr::QueryAs<IPOSSettingTranslationSource>(source)),
      markupState_(&tags_, &texts_, &allocator_),
      tokenizer_(nullptr, &tags_, &allocator_, &texts_),
      references_(nullptr, &tags_, &allocator_, &texts_, &referenceCompounds_, true),
      htmlNoTranslate_(nullptr, &tags_, &allocator_, &texts_),
      noTranslate_(nullptr, &allocator_, &noTranslateCompounds_),
      htmlSentenceEnder_(nullptr, &tags_, &allocator_),
      recorder_(nullptr, &tags_, &allocator_, &texts_, &markupState_),
      charset_(nullptr, &tags_, &allocator_, &texts_),
      annotator_(nullptr, &tags_, &allocator_, &texts_, &wordRecords_, &markupState_),
      tagTranslator_(nullptr, &tags_, &allocator_, &texts_, preferences, prefs),
      startOfBody_(nullptr, &tags_, &allocator_, &texts_),
      expander_(nullptr, &allocator_, &noTranslateCompounds_) {
  tags_.SetTokenTexts(&texts_);
  Terminal()->SetReferenceDatabase(&referenceCompounds_);
  Terminal()->SetNoTranslateDatabase(&noTranslateCompounds_);
  SentenceEnder()->SetOption(false);
  SentenceEnder()->SetMarkupTags(&tags_);
  markupState_.RestoreOpenTags(startContext);
  if (!startContext.empty()) tagTranslator_.fixCharsetMeta = false;
  startOfBody_.SetBaseLocation(preferences.GetHTMLBaseURL());
}

SGMLZREJBTranslator::~SGMLZREJBTranslator() = default;

void SGMLZREJBTranslator::BeginRun() { LoadMarkupScheme(tags_, schemeLocator_, &texts_, errorObject_); }

void SGMLZREJBTranslator::BuildChain() {
  ZREJBTranslator::BuildChain();
  Tokenizer()->SetCompoundDatabase(&referenceCompounds_);
  annotator_.SetOpenTags(markupState_.GetOpenTags());
}

Producer* SGMLZREJBTranslator::InsertAfterSource(Producer* stage) {
  Prepare(&tokenizer_);
  tokenizer_.SetSource(stage);
  Prepare(&references_);
  references_.SetSource(&tokenizer_);
  return &references_;
}

Producer* SGMLZREJBTranslator::InsertBeforeSentenceEnder(Producer* stage) {
  Prepare(&htmlNoTranslate_);
  htmlNoTranslate_.SetSource(stage);
  Prepare(&noTranslate_);
  noTranslate_.SetSource(&htmlNoTranslate_);
  if (!splitSentences_) return &noTranslate_;
  Prepare(&htmlSentenceEnder_);
  htmlSentenceEnder_.SetSource(&noTranslate_);
  return &htmlSentenceEnder_;
}

Producer* SGMLZREJBTranslator::InsertBeforeTranslator(Producer* stage) {
  Prepare(&recorder_);
  recorder_.SetSource(stage);
  return &recorder_;
}

Producer* SGMLZREJBTranslator::InsertBeforeTerminal(Producer* stage) {
  Producer* retriever = ZREJBTranslator::InsertBeforeTerminal(stage);
  Filter* stages[] = {&charset_, &annotator_, &tagTranslator_, &startOfBody_, &expander_};
  Producer* previous = retriever;
  for (Filter* filter : stages) {
    Prepare(filter);
    filter->SetSource(previous);
    previous = filter;
  }
  return previous;
}
