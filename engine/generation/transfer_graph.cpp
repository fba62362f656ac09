// The transfer driver and the generation of one sentence's tree.
#include "engine/generation/transfer_graph.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/generation/fragment_joins.h"
#include "engine/generation/grammar_expansion.h"
#include "engine/generation/number_words.h"
#include "engine/generation/phrase_rules.h"
#include "engine/generation/tree_restructuring.h"
#include "engine/parser/conversion_code_pass.h"
#include "engine/parser/sentence_context.h"
#include "platform/kernel/paths.h"

namespace zr {

bool TransferGraph(ParseGraphNode* root, const TransferOptions& options, const TransferRuleTable& table,
                   const SemanticTables& semantics, const TransferBudget& budget, const GenerationObserver& observer) {
  ApplyDictionaryPhraseRules(root);
  RestructureSequence(root, semantics);
  if (observer) observer("restructured", *root);
  ApplyTransferRules(root, options, false, table, budget, &semantics);
  MergeNumberWords(root);
  WriteNumbersInDigits(root);
  if (observer) observer("transferred", *root);
  return true;
}

TransferOptions TransferOptionsOf(const SentenceContext& context) {
  TransferOptions options{};
  options[kOptionPoliteness] = static_cast<int>(context.politenessCode);
  options[kOptionRemoveYou] = context.removeYou ? 1 : 0;
  for (int i = 0; i < kTranslationOptionCount; ++i)
    options[static_cast<size_t>(2 + i)] = static_cast<int>(context.translationOptions[static_cast<size_t>(i)]);
  options[kOptionShowGlom] = context.showGloms ? 1 : 0;
  return options;
}

void JapaneseGenerator::Generate(const SentenceContext& context, ParseGraphNode* root) const {
  GenerateObserved(context, root, {});
}

void JapaneseGenerator::GenerateObserved(const SentenceContext& context, ParseGraphNode* root,
                                         const GenerationObserver& observer) const {
  if (!root) return;
  const TransferOptions options = TransferOptionsOf(context);
  CollapseLexicalNodes(root);
  if (context.grammar) {
    ExpandByGrammar(root, *context.grammar);
    FillSlots(root);
    ConversionCodePass pass(*context.grammar, [&context](int first, int count) {
      std::string text;
      for (int i = first; i < first + count && i < static_cast<int>(context.tokenRecords.size()); ++i)
        text += context.tokenRecords[static_cast<size_t>(i)].text;
      return text;
    });
    pass.ApplyConversionCodes(root, false);
    pass.ApplyConversionCodes(root, true);
  }
  static const SemanticTables kNoSemantics;
  const SemanticTables& semantics = context.semantics ? *context.semantics : kNoSemantics;
  if (!context.fragmentParse) {
    TransferGraph(root, options, table_, semantics, {}, observer);
    return;
  }
  // A fragment cover goes through the same steps as a whole parse, piece by piece: each piece is a
  // phrase of the grammar and gets its own Japanese order, particles and inflection, and no rule
  // reaches across two pieces. With the GLOM preference on (its default) the pieces are then put in
  // Japanese order and joined into one sentence; off, they stay as they came, one after another.
  const bool join = options[kOptionShowGlom] != 0;
  if (join) ArrangeFragmentPieces(root);
  constexpr int kFragmentTag = 19;
  for (ParseGraphNode* piece = root->firstChild; piece; piece = piece->nextSibling) {
    if (piece->tag == kFragmentTag) TransferGraph(piece, options, table_, semantics, {}, {});
  }
  if (join) JoinFragmentPieces(root);
  if (observer) observer("transferred", *root);
}

const TransferRuleTable& InstalledTransferRules() {
  static std::once_flag once;
  static std::unique_ptr<TransferRuleTable> table;
  static std::exception_ptr failure;
  std::call_once(once, [] {
    try {
      const auto share = std::filesystem::path(ModulePath()).parent_path().parent_path() / "share";
      table = std::make_unique<TransferRuleTable>(TransferRuleTable::LoadFile((share / "transfer.bin").string()));
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  return *table;
}

const SentenceGenerator& InstalledSentenceGenerator() {
  static std::once_flag once;
  static std::unique_ptr<JapaneseGenerator> generator;
  std::call_once(once, [] { generator = std::make_unique<JapaneseGenerator>(InstalledTransferRules()); });
  return *generator;
}

}  // namespace zr
