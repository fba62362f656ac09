// The sentence translator of the alternate-translation chains: the first sentence of its source
// is analysed once and handed on in each of its best distinct Japanese renderings, one per
// request, then end-of-file tokens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/parser/alt_translation_helper.h"
#include "engine/parser/eto_j_translator.h"

// A selection of the sentence, in UTF-16 offsets of its text.
struct SentenceSelection {
  uint32_t start = 0;
  uint32_t end = 0;
};

// A rendering handed on, with where the selected stretch and each word of the sentence sit in it
// (UTF-16 units of its text; empty where the rendering has no node of their own for them).
struct RenderedAlternative {
  std::u16string text;
  std::optional<TextSpan> choice;
  std::vector<std::optional<TextSpan>> words;  // one per token of the analysed sentence
};

// Runs on its chain's thread only. A sentence that cannot be analysed goes on once as its own
// English tokens. What fails while the readings are prepared or rendered leaves NextToken for
// the chain's caller to report; the renderings handed on before it stay handed on.
class EtoJAltTranslator : public EtoJTranslator {
 public:
  // At most this many readings are rendered.
  static constexpr int kMostReadings = 20;

  EtoJAltTranslator();
  ~EtoJAltTranslator() override;

  // The selections of the sentence, innermost first (selection marks never reach the output).
  const std::vector<SentenceSelection>& Selections() const { return selections_; }
  // The renderings handed on so far, in order.
  const std::vector<RenderedAlternative>& Renderings() const { return renderings_; }

 protected:
  void TranslateNextSentence() override;
  bool HandleSpecialToken(TokenValue token, uint16_t offset) override;
  // Renders reading `place` of the analysed sentence into `text` and its output words; false
  // when it gives no Japanese.
  virtual bool RenderAlternative(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                                 int place, std::u16string& text);
  void LocateChoiceSpan(const SentenceContext& context, const zr::ParseGraphNode& root,
                        const std::string& text) override;

 private:
  void PrepareAlternatives();

  static constexpr uint16_t kNotPrepared = 0xFFFF;
  uint16_t alternativeCount_ = kNotPrepared;
  uint32_t alternativesProduced_ = 0;
  std::set<std::u16string> producedTexts_;
  bool outputStarted_ = false;
  std::unique_ptr<SentenceContext> context_;
  Dictionary_EX dictionary_;
  std::vector<TokenValue> sentence_;
  std::vector<uint32_t> openSelections_;
  std::vector<SentenceSelection> selections_;
  std::unique_ptr<ForestScores> scores_;
  // The source of the stretch the readings differ at: the selected one, or the whole sentence.
  std::optional<TextSpan> requestedSpan_;
  RenderedAlternative rendered_;
  std::vector<RenderedAlternative> renderings_;
};
