// SGMLStateChain and the state computations.
#include "engine/server/sgml_state_chain.h"

#include "engine/server/markup_scheme_loading.h"

bool SGMLStateChain::NullConsumer::ConsumeNext() {
  TokenValue token = 0;
  GetSource()->NextToken(token);
  // False on the EOF token tells the caller to stop pulling; the text of the other tokens is
  // ignored, since only the passage through the stages matters.
  return TokenKindOf(token) != kEOF;
}

SGMLStateChain::SGMLStateChain(Producer* source, const CorePrefs& prefs, std::string schemeLocator,
                               IUnknown* errorObject)
    : BasicTranslator(source, nullptr, prefs),
      schemeLocator_(std::move(schemeLocator)),
      errorObject_(errorObject),
      front_(&allocator_, &texts_),
      markupState_(&front_.tags, &texts_, &allocator_),
      recorder_(nullptr, &front_.tags, &allocator_, &texts_, &markupState_) {
  // The base was given no terminal because terminal_, a member of this class, is constructed after
  // it; the ends are set again now that it exists.
  SetEnds(source, &terminal_);
  front_.PrepareSentenceEnder(*this);
}

SGMLStateChain::~SGMLStateChain() = default;

std::vector<std::u16string> SGMLStateChain::Compute(const std::vector<std::u16string>& initialState) {
  // The initial state's tags are read with the scheme's tables.
  LoadMarkupScheme(front_.tags, schemeLocator_, &texts_, errorObject_);
  // Must follow the scheme load and come before Run, as the recorder works on this same
  // markupState_ and carries on from the restored tags. The result is read back from it once the
  // run is over.
  markupState_.RestoreOpenTags(initialState);
  Run();
  return markupState_.GetOpenTagTexts();
}

Producer* SGMLStateChain::InsertAfterSource(Producer* stage) { return front_.LinkAfterSource(stage); }

Producer* SGMLStateChain::InsertBeforeSentenceEnder(Producer* stage) { return front_.LinkBeforeSentenceEnder(stage); }

// Links stage, recorder_ and passThrough_ in that order, so the pass-through stands where a
// translator would. The null returned is not needed later: InsertBeforeTerminal ignores its
// argument and hands out passThrough_.
Producer* SGMLStateChain::InsertBeforeTranslator(Producer* stage) {
  Prepare(&recorder_);
  recorder_.SetSource(stage);
  Prepare(&passThrough_);
  passThrough_.SetSource(&recorder_);
  return nullptr;
}

Producer* SGMLStateChain::InsertBeforeTerminal(Producer*) { return &passThrough_; }

std::vector<std::u16string> ComputeHTMLState(Producer& source, const CorePrefs& prefs, IUnknown* errorObject,
                                             const std::vector<std::u16string>& initialState) {
  return ComputeSGMLState(source, prefs, HTMLSchemeLocator(), errorObject, initialState);
}

std::vector<std::u16string> ComputeSGMLState(Producer& source, const CorePrefs& prefs, const std::string& schemeLocator,
                                             IUnknown* errorObject, const std::vector<std::u16string>& initialState) {
  // The chain is a temporary that lives until Compute has returned its vector by value; `source`
  // stays the caller's and must outlast the call.
  return SGMLStateChain(&source, prefs, schemeLocator, errorObject).Compute(initialState);
}
