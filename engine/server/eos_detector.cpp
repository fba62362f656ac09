// The sentence-end detectors and the first-sentence readers.
#include "engine/server/eos_detector.h"

#include <vector>

#include "engine/server/markup_scheme_loading.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

namespace {

// Compound tokens nest (a no-translate region holds substituted references); deeper nesting
// than this is not made by any stage.
constexpr int kMaxCompoundDepth = 8;

// Pulls tokens until `startFrom` code units of text have gone by; false when the input ended.
bool Skip(Producer& source, size_t startFrom) {
  // Ids and texts of the skipped tokens live in these local tables, apart from the ones the
  // detector uses afterwards.
  TokenIdAllocator ids;
  TokenTextTable texts;
  source.SetContext(&ids);
  source.SetTokenTextTable(&texts);
  size_t seen = 0;
  // A start of 0 pulls nothing. With a start of 5 and token lengths 3 and 4, seen goes 0, 3, 7,
  // and the sentence is read from unit 7 on.
  while (seen < startFrom) {
    TokenValue token = 0;
    source.NextToken(token);
    if (TokenKindOf(token) == kEOF) return false;
    size_t length = 0;
    if (texts.FindTextLength(token, &length)) seen += length;
  }
  return true;
}

}  // namespace

bool EOSDetector::SentenceGrabbingConsumer::ConsumeNext() {
  for (;;) {
    TokenValue token = 0;
    GetSource()->NextToken(token);
    BYTE kind = TokenKindOf(token);
    if (kind == kEOF || kind == kEndOfSentence || kind == kUserCancel) return false;
    AppendSourceText(token, 0);
  }
}

// Replaces a compound token by its components, recursively, so a region holding a substituted
// reference ends in the reference's original text. At the depth limit a token gives its own text,
// which also ends the recursion if a compound contains itself.
void EOSDetector::SentenceGrabbingConsumer::AppendSourceText(TokenValue token, int depth) {
  std::vector<TokenValue> components;
  if (depth < kMaxCompoundDepth &&
      ((referenceCompounds_ && referenceCompounds_->FindComponents(token, components)) ||
       (noTranslateCompounds_ && noTranslateCompounds_->FindComponents(token, components)))) {
    for (TokenValue component : components) AppendSourceText(component, depth + 1);
    return;
  }
  const WCHAR* text = nullptr;
  size_t length = 0;
  if (Texts() && Texts()->FindText(token, &text, &length)) sentenceText.append(text, length);
}

EOSDetector::EOSDetector(Producer* source, const CorePrefs& prefs) : BasicTranslator(source, nullptr, prefs) {
  // Set here and not through the base constructor, because grabber_ is a member and does not exist
  // yet while the base is being constructed.
  SetEnds(source, &grabber_);
}

std::u16string EOSDetector::GrabSentence() {
  // Text is appended token by token, so a second run would otherwise add to the first sentence.
  grabber_.sentenceText.clear();
  Run();
  return grabber_.sentenceText;
}

// Works as a pair with InsertBeforeTerminal: the pass-through reads from the stage before the
// translator, and the terminal reads from the pass-through, whatever stage it is offered. The
// translator between them is bypassed.
Producer* EOSDetector::InsertBeforeTranslator(Producer* stage) {
  Prepare(&passThrough_);
  passThrough_.SetSource(stage);
  return nullptr;
}

Producer* EOSDetector::InsertBeforeTerminal(Producer*) { return &passThrough_; }

EOSDetectorSGML::EOSDetectorSGML(Producer* source, const CorePrefs& prefs, std::string schemeLocator,
                                 IUnknown* errorObject)
    : EOSDetector(source, prefs),
      schemeLocator_(std::move(schemeLocator)),
      errorObject_(errorObject),
      front_(&allocator_, &texts_) {
  front_.PrepareSentenceEnder(*this);
  // The grabber keeps plain pointers into front_, which lives in the same object. Without them it
  // would collect the replacement texts instead of the source.
  grabber_.SetReferenceCompounds(&front_.referenceCompounds);
  grabber_.SetNoTranslateCompounds(&front_.noTranslateCompounds);
}

EOSDetectorSGML::~EOSDetectorSGML() = default;

void EOSDetectorSGML::BeginRun() { LoadMarkupScheme(front_.tags, schemeLocator_, &texts_, errorObject_); }

void EOSDetectorSGML::BuildChain() {
  // The base call comes first, as the tokenizer set up below is part of the chain it builds.
  EOSDetector::BuildChain();
  Tokenizer()->SetCompoundDatabase(&front_.referenceCompounds);
}

Producer* EOSDetectorSGML::InsertAfterSource(Producer* stage) { return front_.LinkAfterSource(stage); }

Producer* EOSDetectorSGML::InsertBeforeSentenceEnder(Producer* stage) { return front_.LinkBeforeSentenceEnder(stage); }

std::u16string FindSentenceInText(Producer& source, size_t startFrom, const CorePrefs& prefs) {
  // Skip and the detector draw on the same source, so the detector starts at the first token that
  // was not skipped.
  if (!Skip(source, startFrom)) return std::u16string();
  return EOSDetector(&source, prefs).GrabSentence();
}

std::u16string FindSentenceInHTML(Producer& source, size_t startFrom, const CorePrefs& prefs, IUnknown* errorObject) {
  return FindSentenceInSGML(source, startFrom, prefs, HTMLSchemeLocator(), errorObject);
}

std::u16string FindSentenceInSGML(Producer& source, size_t startFrom, const CorePrefs& prefs,
                                  const std::string& schemeLocator, IUnknown* errorObject) {
  if (!Skip(source, startFrom)) return std::u16string();
  return EOSDetectorSGML(&source, prefs, schemeLocator, errorObject).GrabSentence();
}
