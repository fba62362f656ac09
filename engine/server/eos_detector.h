// Where a sentence ends in plain, HTML or SGML text: reduced translator chains that stop after
// sentence retrieval and collect the source text of the first sentence they deliver.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/server/basic_translator.h"
#include "engine/server/markup_front_stages.h"
#include "engine/stream/compound_token_database.h"

// The plain chain up to the SentenceRetriever; the sentence translator is never pulled. Built for
// one query, run once, on the caller's thread.
class EOSDetector : public BasicTranslator {
 public:
  class PassThroughTranslator : public Filter {
   public:
    TokenValue NextToken(TokenValue& token) override { return GetSource()->NextToken(token); }
  };

  // Collects the text of one sentence as it stood in the document: tokens that replaced others
  // (references, no-translate regions) give the texts of the tokens they were made from.
  class SentenceGrabbingConsumer : public TerminalConsumer {
   public:
    // Collects one sentence (its end token's text not included) and answers false.
    bool ConsumeNext() override;
    void SetReferenceCompounds(const CompoundTokenDatabase* compounds) { referenceCompounds_ = compounds; }
    void SetNoTranslateCompounds(const CompoundTokenDatabase* compounds) { noTranslateCompounds_ = compounds; }
    std::u16string sentenceText;

   private:
    void AppendSourceText(TokenValue token, int depth);

    const CompoundTokenDatabase* referenceCompounds_ = nullptr;
    const CompoundTokenDatabase* noTranslateCompounds_ = nullptr;
  };

  // `source` is not owned.
  EOSDetector(Producer* source, const CorePrefs& prefs);
  // Runs the chain once; the source text of the sentence, empty when the input has ended.
  std::u16string GrabSentence();

 protected:
  Producer* InsertBeforeTranslator(Producer* stage) override;
  Producer* InsertBeforeTerminal(Producer* stage) override;

  SentenceGrabbingConsumer grabber_;
  PassThroughTranslator passThrough_;
};

// The same for marked-up text: the markup stages go in front of the English ones, as in the
// markup translator chain, and line breaks do not end sentences. Scheme problems go to
// errorObject (may be null).
class EOSDetectorSGML : public EOSDetector {
 public:
  EOSDetectorSGML(Producer* source, const CorePrefs& prefs, std::string schemeLocator, IUnknown* errorObject);
  ~EOSDetectorSGML() override;

  void BeginRun() override;
  void BuildChain() override;

 protected:
  Producer* InsertAfterSource(Producer* stage) override;
  Producer* InsertBeforeSentenceEnder(Producer* stage) override;

 private:
  std::string schemeLocator_;
  IUnknown* errorObject_;
  MarkupFrontStages front_;
};

// The source text of the sentence that starts `startFrom` code units into what `source` still
// delivers (whole tokens are skipped: one that the start falls into is skipped entirely); empty
// when the input ends first. FindSentenceInHTML always uses the built-in HTML scheme.
std::u16string FindSentenceInText(Producer& source, size_t startFrom, const CorePrefs& prefs);
std::u16string FindSentenceInHTML(Producer& source, size_t startFrom, const CorePrefs& prefs, IUnknown* errorObject);
std::u16string FindSentenceInSGML(Producer& source, size_t startFrom, const CorePrefs& prefs,
                                  const std::string& schemeLocator, IUnknown* errorObject);
