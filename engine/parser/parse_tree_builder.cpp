// The parse tree of the chosen analysis.
#include "engine/parser/parse_tree_builder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/common/romaji.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/grammar_tables.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/text/carried_characters.h"
#include "engine/text/fine_pos_categories.h"
#include "engine/text/pos_tag_classes.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ParseGraphNode;
using zr::ParseNodeArena;

constexpr char kSurfaceFormMarker[] = "zxqUSE_SURFACE_FORM";
constexpr char kCapitalSequenceText[] = "(capseq)";
constexpr int16_t kPrepositionTag = 31;
constexpr int kNounKind = 134;
constexpr int kAdjectiveNounKind = 136;
constexpr int kAdverbKind = 49;
constexpr int kVerbSuruKind = 194;
constexpr int kNounTag = 22;

std::string TagName(int tag) {
  if (tag >= zr::kFirstIntermediateTag || tag <= 0) return {};
  const char* name = zr::GrammarCodeName(tag);
  return name ? name : "";
}

// The node without its children, from a chart node.
// Gives a node with a reading its text from the reading that should speak for its span: the
// span's preferred reading (a priority entry of a dictionary) when it is honoured and fits the
// node's category, the node's own otherwise. Only a preferred preposition lends its own
// translation; other preferred readings keep the node's translation and mark the node. When the
// node's reading is as good a preferred reading as the cell's, it becomes the cell's.
void ChooseParaphrase(const SentenceContext& context, const ChartNode& chartNode, ParseGraphNode& node) {
  ChartCell& cell = context.chartCells->Cell(chartNode.spanEnd, chartNode.spanEnd - chartNode.spanStart);
  if (!cell.preferredFinePOS) {
    SetNodeText(context, node, chartNode.paraphrase);
    return;
  }
  const FinePOS_EX preferred = *cell.preferredFinePOS;
  const bool another = !preferred.IsSameFinePOS(chartNode.reading);
  if (another && ComparePreferredReadings(context, &chartNode.reading, &preferred) == 0)
    cell.preferredFinePOS = std::make_unique<FinePOS_EX>(chartNode.reading);
  ForwardIterator<Paraphrase_EX> translations = preferred.GetParaphrases();
  const bool lends = preferred.GetGrammarCode() == kPrepositionTag && !translations.AtEnd();
  const Paraphrase_EX& text = lends ? translations.Current() : chartNode.paraphrase;
  if (MappedKindCode(context, preferred) == 5) {
    SetNodeText(context, node, text);
    node.flags |= ParseGraphNode::kPriorityText;
  } else if (zr::FinePOSFitsCategory(preferred, chartNode.reading)) {
    SetNodeText(context, node, text);
    if (another) node.flags |= ParseGraphNode::kPreferredOther;
  } else {
    SetNodeText(context, node, chartNode.paraphrase);
  }
}

ParseGraphNode* MakeNode(ParseNodeArena& arena, const SentenceContext& context, const ChartNode& chartNode) {
  ParseGraphNode* node = arena.NewNode();
  node->tag = chartNode.tag;
  if (const uint16_t* vector = chartNode.Vector()) {
    for (int i = 0; i < 3; ++i) {
      std::string text = FeatureGroupText(vector, i);
      std::strncpy(node->featureText[i], text.c_str(), ParseGraphNode::kFeatureTextBytes - 1);
    }
  }
  if (chartNode.flags & kNodeEntryFlag04) node->flags |= ParseGraphNode::kChartFlag1;
  if (chartNode.flags & kNodeEntryFlag08) node->flags |= ParseGraphNode::kChartFlag2;
  if (chartNode.flags & kNodeBoundarySplit) node->flags |= ParseGraphNode::kChartBuilt;
  node->spanExtent = static_cast<uint16_t>(chartNode.spanEnd - chartNode.spanStart);
  node->spanEnd = chartNode.spanEnd;
  // Every node of the parse knows the source text it covers (a rendering's nodes made later
  // do not).
  if (chartNode.spanEnd < context.tokenRecords.size()) {
    node->sourceStart = context.tokenRecords[chartNode.spanStart].start;
    node->sourceEnd = context.tokenRecords[chartNode.spanEnd].end;
  }
  // Under a strict part-of-speech setting, or one whose own readings replaced the span's, the
  // span's readings and the analyses the setting admits keep the English words.
  if (context.chartCells) {
    const ChartCell& cell = context.chartCells->Cell(chartNode.spanEnd, chartNode.spanEnd - chartNode.spanStart);
    if ((cell.cellFlags2 & kCellPOSSettingApplied) &&
        ((chartNode.flags & kNodeHasReading) || CategoryAllowsCode(cell.posSetting, chartNode.tag)))
      node->flags |= ParseGraphNode::kSourceWords;
  }
  if (chartNode.flags & kNodeHasReading) {
    node->flags |= ParseGraphNode::kHasReading;
    node->entryPair = std::make_unique<zr::NodeReading>(zr::NodeReading{chartNode.reading, chartNode.paraphrase});
    ChooseParaphrase(context, chartNode, *node);
  } else if ((chartNode.flags & kNodeSourceWords) && chartNode.spanEnd < context.tokenRecords.size()) {
    std::u16string braced = context.BracedSourceText(context.tokenRecords[chartNode.spanStart].token,
                                                     context.tokenRecords[chartNode.spanEnd].token);
    node->text = zr::CarryingSJIS(braced);
    node->textKind = kNounKind;
  }
  node->features = chartNode.records;
  return node;
}

// True when the sentence's readings hold the word as a common word (its spelling in lower case as
// a headword): "Ten" at the start of a sentence is the number, whatever a name of its spelling
// would be.
bool HasCommonWordReading(const SentenceContext& context, const std::string& word) {
  std::string lower = word;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::vector<ChartReading>& readings = context.chartCells->Readings();
  return std::any_of(readings.begin(), readings.end(),
                     [&](const ChartReading& r) { return r.reading.GetEntry().GetHeadword() == lower; });
}

// The words of the node's span as the English writes them, blank-separated (every word of a
// name of several words, not only its last), a capitalised word of romanised Japanese that is no
// common word in katakana ("Takeo" タケオ) and the blank between two such words a middle dot.
std::string SpanWords(const SentenceContext& context, const ParseGraphNode& node) {
  std::string words;
  bool lastKatakana = false;
  for (size_t i = node.spanEnd - node.spanExtent; i <= node.spanEnd && i < context.tokenRecords.size(); ++i) {
    const std::string& word = context.tokenRecords[i].text;
    const std::string katakana =
        HasCommonWordReading(context, word) ? std::string() : zr::KatakanaOfRomanisedName(word);
    if (!words.empty()) words += lastKatakana && !katakana.empty() ? "\x81\x45" : " ";  // ・
    words += katakana.empty() ? word : katakana;
    lastKatakana = !katakana.empty();
  }
  return words;
}

}  // namespace

void SetNodeText(const SentenceContext& context, ParseGraphNode& node, const Paraphrase_EX& paraphrase) {
  std::string text = paraphrase.IsNull() ? std::string() : paraphrase.GetText();
  if (!text.empty()) {
    if (text.rfind(kSurfaceFormMarker, 0) == 0) {
      std::string rest = text.substr(std::strlen(kSurfaceFormMarker));
      std::string source = SpanWords(context, node);
      bool ascii =
          std::none_of(source.begin(), source.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
      node.text = "{" + source + (ascii && !rest.empty() ? " " : "") + "}" + rest;
    } else if (node.spanExtent == 0 && node.spanEnd < context.tokenRecords.size() &&
               context.tokenRecords[node.spanEnd].text == "zxjDASH") {
      // A dash is written as the English wrote it (an em dash, an en dash, "--"): the code page
      // has one dash only, so the dictionary's Japanese would turn every kind into that one.
      const TokenValue token = context.tokenRecords[node.spanEnd].token;
      node.text = zr::CarryingSJIS(context.BracedSourceText(token, token));
    } else {
      node.text = text;
    }
    node.textKind = node.readingKind = paraphrase.GetTargetPOS();
    std::string extra = paraphrase.GetParaphraseExtraText();
    if (!extra.empty()) node.text2 = extra;
    return;
  }
  if (!node.entryPair) return;
  std::string name = TagName(node.tag);
  FinePOS_EX reading = node.entryPair->finePOS;
  if (!name.empty() && name[0] == 'V') {
    FinePOS_EX base = reading.GetBaseFinePOS();
    if (!base.IsNull()) reading = base;
  }
  const std::string headword = reading.GetEntry().GetHeadword();
  if (headword == kCapitalSequenceText) {
    // A run of capitalised words read as one name ("the Free Software Foundation") is written as
    // it stands in the English, its romanised Japanese words in katakana.
    node.text = "{" + SpanWords(context, node) + "}";
    node.textKind = kNounKind;
    return;
  }
  node.text = "{ " + headword + " }";
  if (node.tag == kNounTag) {
    node.textKind = kNounKind;
  } else if (!name.empty() && name[0] == 'V') {
    node.text += "su-";
    node.textKind = kVerbSuruKind;
  } else if (name == "ADJ") {
    node.textKind = kAdjectiveNounKind;
  } else if (name == "ADV") {
    node.text += "-ni";
    node.textKind = kAdverbKind;
  }
}

namespace {

// The `number`-th item (from 0) among those whose score rows are not left out.
template <class Item>
const Item* Contributor(const std::vector<Item*>& items, const ForestScores& scores, int number) {
  for (const Item* item : items) {
    if (scores.Row(item->serial).flags & ScoreRow::kLeftOut) continue;
    if (number-- == 0) return item;
  }
  return nullptr;
}

// The alternative of a node at a position of its row, and the position within the alternative.
std::pair<const ChartAlternative*, int> SelectAlternative(const ChartNode& node, const ForestScores* scores,
                                                          int position) {
  if (node.alternatives.empty()) return {nullptr, 0};
  if (!scores) return {node.alternatives.front(), 0};
  const ScoreRow& row = scores->Row(node.serial);
  if (position < 0 || static_cast<size_t>(position) >= row.codes.size()) return {nullptr, 0};
  uint16_t code = row.codes[static_cast<size_t>(position)];
  return {Contributor(node.alternatives, *scores, code >> 5), code & 0x1F};
}

// A node marked to keep its English words: the deepest node of the same span down its line of
// first children (the marked node itself when the analyses are shown) shows the span's source
// text in braces, with a verb's "su-" or an adverb's "ni", and loses its children.
void KeepSourceWords(const SentenceContext& context, ParseGraphNode& marked) {
  ParseGraphNode* kept = &marked;
  while (!context.showArts) {
    ParseGraphNode* child = kept->firstChild;
    while (child && (child->spanEnd != marked.spanEnd || child->spanExtent != marked.spanExtent))
      child = child->nextSibling;
    if (!child) break;
    kept = child;
  }
  const size_t last = marked.spanEnd, first = last - marked.spanExtent;
  if (last >= context.tokenRecords.size()) return;
  kept->text =
      zr::CarryingSJIS(context.BracedSourceText(context.tokenRecords[first].token, context.tokenRecords[last].token));
  kept->ruleId = ParseGraphNode::kSourceWordsRule;
  if (IsVerbTag(kept->tag)) {
    kept->text += "su-";
    kept->textKind = kVerbSuruKind;
  }
  if (TagName(kept->tag) == "ADV") kept->text += "ni";
  if (kept->tag != 0 && IsTagInClass(12, kept->tag, false, false)) kept->textKind = kNounKind;
  ParseGraphNode::DropSubtree(kept->firstChild);
}

// Every node marked to keep its English words, in the whole tree.
void FinishRawWordNodes(const SentenceContext& context, ParseGraphNode* root) {
  std::vector<ParseGraphNode*> stack{root};
  while (!stack.empty()) {
    ParseGraphNode* node = stack.back();
    stack.pop_back();
    if (!node) continue;
    if (node->flags & ParseGraphNode::kSourceWords) KeepSourceWords(context, *node);
    stack.push_back(node->nextSibling);
    stack.push_back(node->firstChild);
  }
}

}  // namespace

ParseGraphNode* BuildParseTree(ParseNodeArena& arena, const SentenceContext& context, const ForestScores* scores,
                               int place) {
  const std::vector<ChartNode*>& heads = context.forest.parseHeads;
  if (heads.empty()) return nullptr;
  const ChartNode* head = heads.front();
  int position = 0;
  if (scores) {
    const ScoreRow& top = scores->TopList();
    if (place < 0 || static_cast<size_t>(place) >= top.codes.size()) return nullptr;
    uint16_t code = top.codes[static_cast<size_t>(place)];
    head = Contributor(heads, *scores, code >> 5);
    position = code & 0x1F;
    if (!head) return nullptr;
  }
  const zr::GrammarTables* grammar = context.grammar;
  struct Pending {
    const ChartNode* chartNode;
    ParseGraphNode* node;
    int position;
  };
  ParseGraphNode* root = MakeNode(arena, context, *head);
  // Iterative, so a tree as deep as a long sentence does not deepen the stack.
  std::vector<Pending> pending{{head, root, position}};
  while (!pending.empty()) {
    Pending item = pending.back();
    pending.pop_back();
    auto [alternative, at] = SelectAlternative(*item.chartNode, scores, item.position);
    if (!alternative) continue;
    uint16_t rule = alternative->rule & 0x7FFF;
    if (grammar && rule != 0 && rule != zr::kNoRule && rule < grammar->RuleCount())
      item.node->ruleId = grammar->Rule(rule).row;
    if (!alternative->left) continue;
    int leftPosition = at, rightPosition = 0;
    if (scores && alternative->right) {
      const ScoreRow& row = scores->Row(alternative->serial);
      uint16_t code = static_cast<size_t>(at) < row.codes.size() ? row.codes[static_cast<size_t>(at)] : 0;
      leftPosition = code & 0xFF;
      rightPosition = code >> 8;
    }
    ParseGraphNode* left = item.node->SetFirstChild(MakeNode(arena, context, *alternative->left));
    if (alternative->right) {
      ParseGraphNode* right = left->SetNextSibling(MakeNode(arena, context, *alternative->right));
      pending.push_back({alternative->right, right, rightPosition});
    }
    pending.push_back({alternative->left, left, leftPosition});
  }
  FinishRawWordNodes(context, root);
  return root;
}

std::string ParseTreeText(const ParseGraphNode* root) {
  std::string out;
  struct Step {
    const ParseGraphNode* node;
    bool close;
  };
  std::vector<Step> steps{{root, false}};
  while (!steps.empty()) {
    Step step = steps.back();
    steps.pop_back();
    if (step.close) {
      out += ')';
      continue;
    }
    const ParseGraphNode* node = step.node;
    if (!node) continue;
    if (!out.empty() && out.back() != '(') out += ' ';
    std::string name = TagName(node->tag);
    if (name.empty()) name = std::to_string(node->tag);
    if (node->nextSibling) steps.push_back({node->nextSibling, false});
    if (node->firstChild) {
      out += '(' + name;
      steps.push_back({nullptr, true});
      steps.push_back({node->firstChild, false});
    } else {
      out += name;
      if (!node->text.empty()) out += ':' + zr::Utf16ToUtf8(zr::FromCarryingSJIS(node->text));
    }
  }
  return out;
}
