// The translator chain of HTML and SGML documents: the plain chain with the markup filters in
// its four hooks, so tags pass around the English stages and come back around the translation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/markup/html_start_of_body_filter.h"
#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_state_tables.h"
#include "engine/server/html_annotator.h"
#include "engine/server/html_tag_translator_ex.h"
#include "engine/server/markup_front_stages.h"
#include "engine/server/zrejb_translator.h"

// The chain reads: source -> SGMLTokenizer -> HTMLRefSubstituter -> LexTokenizer ->
// MeasureUnitSplitter -> HTMLNoTranslateFilter -> NoTranslateFilter -> [HTMLSentenceEnder] ->
// sentence ender -> SentenceRetriever -> HTMLStateRecorder -> sentence translator ->
// DigitConverter -> POSRetriever -> HTMLCharSetFilter -> HTMLAnnotator -> HTMLTagTranslator_EX
// -> HTMLStartOfBodyFilter -> NoTranslateExpander -> terminal consumer. The HTMLSentenceEnder is
// left out when the caller's source breaks its text into sentences itself. The scheme is loaded
// once, before the start context is read: the built-in HTML scheme for HTML input, for SGML the one the user's
// catalog gives for the document type (none: the tag table stays empty). The markup state
// starts from the given open-element texts (a translation context of an earlier piece).
class SGMLZREJBTranslator : public ZREJBTranslator {
 public:
  // `preferences` and `errorObject` (may be null) must outlive the chain.
  SGMLZREJBTranslator(const InProcessPreferences& preferences, const std::vector<std::u16string>& startContext,
                      IUnknown* source, IUnknown* sink, IUnknown* progress, const CorePrefs& prefs,
                      IUnknown* errorObject)
      : SGMLZREJBTranslator(preferences, startContext, source, sink, progress, prefs, errorObject, false) {}
  ~SGMLZREJBTranslator() override;

  void BeginRun() override;
  void BuildChain() override;

  // The open elements after what has been read so far, as start-tag texts.
  std::vector<std::u16string> OpenElementTexts() { return markupState_.GetOpenTagTexts(); }

 protected:
  // With `alternates`, the annotator starts every sentence it is handed from the same elements
  // (the renderings of one sentence).
  SGMLZREJBTranslator(const InProcessPreferences& preferences, const std::vector<std::u16string>& startContext,
                      IUnknown* source, IUnknown* sink, IUnknown* progress, const CorePrefs& prefs,
                      IUnknown* errorObject, bool alternates);

  Producer* InsertAfterSource(Producer* stage) override;
  Producer* InsertBeforeSentenceEnder(Producer* stage) override;
  Producer* InsertBeforeTranslator(Producer* stage) override;
  Producer* InsertBeforeTerminal(Producer* stage) override;
  // The open elements' tokens are read again until they close, however long ago they came.
  bool ReleasesOldTokenTexts() const override { return false; }

 private:
  std::string schemeLocator_;
  IUnknown* errorObject_;
  bool splitSentences_;
  bool schemeLoaded_ = false;
  MarkupFrontStages front_;
  MarkupStateTables markupState_;
  HTMLStateRecorder recorder_;
  HTMLCharSetFilter charset_;
  std::unique_ptr<HTMLAnnotator> annotator_;
  HTMLTagTranslator_EX tagTranslator_;
  HTMLStartOfBodyFilter startOfBody_;
  NoTranslateExpander expander_;
};
