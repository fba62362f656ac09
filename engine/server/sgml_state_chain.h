// The open-element state after a piece of marked-up text: a reduced chain that runs the text
// through the markup stages and the English ones up to sentence retrieval, recording the markup
// state and translating nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_state_tables.h"
#include "engine/server/basic_translator.h"
#include "engine/server/eos_detector.h"
#include "engine/server/markup_front_stages.h"

// Built for one call and run once, on the caller's thread. Scheme problems go to errorObject
// (may be null) and the chain runs on with what was loaded.
class SGMLStateChain : public BasicTranslator {
 public:
  using PassThroughTranslator = EOSDetector::PassThroughTranslator;
  // Pulls until EOF.
  class NullConsumer : public TerminalConsumer {
   public:
    bool ConsumeNext() override;
  };

  SGMLStateChain(Producer* source, const CorePrefs& prefs, std::string schemeLocator, IUnknown* errorObject);
  ~SGMLStateChain() override;

  // Loads the initial state, reads the whole text and gives the open elements as start-tag texts.
  std::vector<std::u16string> Compute(const std::vector<std::u16string>& initialState);

 protected:
  Producer* InsertAfterSource(Producer* stage) override;
  Producer* InsertBeforeSentenceEnder(Producer* stage) override;
  Producer* InsertBeforeTranslator(Producer* stage) override;
  Producer* InsertBeforeTerminal(Producer* stage) override;

 private:
  std::string schemeLocator_;
  IUnknown* errorObject_;
  MarkupFrontStages front_;
  MarkupStateTables markupState_;
  HTMLStateRecorder recorder_;
  NullConsumer terminal_;
  PassThroughTranslator passThrough_;
};

// The open elements after the text that `source` delivers, starting from `initialState`.
// ComputeHTMLState always uses the built-in HTML scheme.
std::vector<std::u16string> ComputeHTMLState(Producer& source, const CorePrefs& prefs, IUnknown* errorObject,
                                             const std::vector<std::u16string>& initialState);
std::vector<std::u16string> ComputeSGMLState(Producer& source, const CorePrefs& prefs, const std::string& schemeLocator,
                                             IUnknown* errorObject, const std::vector<std::u16string>& initialState);
