// Japanese output assembly and word alignments.
#include "engine/parser/japanese_output.h"

#include <cctype>
#include <cstring>

#include "engine/common/japanese_symbols.h"
#include "engine/common/romaji.h"
#include "engine/common/sjis_text.h"
#include "engine/dictionary/generic_entries.h"
#include "engine/dictionary/grammar_codes.h"

namespace zr {

namespace {

constexpr char kFullWidthSpace[] = "\x81\x40";
constexpr int kNounTag = 22;
constexpr int kRawCapSeqTag = 37;
constexpr int kEnglishOnly = 11, kJapaneseOnly = 12;
// Readings from dictionaries with this id or a higher one are not taken for raw proper nouns, so
// their translations stand without the source words in every mode.
constexpr int16_t kFirstTemporaryDictionary = 30001;

bool IsAsciiPunctuationOrAlnum(unsigned char c) { return c < 0x80 && std::isgraph(c); }

// One sentence's assembly in progress.
struct OutputTextBuilder {
  // Running length of the output, summed from what the reader's calls return; the nodes' output
  // offsets are copied from it, so all writing must update it.
  uint16_t position = 0;
  RomajiReader reader{true};
  bool showArticles = false;
  bool keepProperNouns = true;
  bool translateProperNouns = true;
  const std::vector<TokenRecord>* tokens = nullptr;

  void Literal(const char* text) { position = static_cast<uint16_t>(position + reader.AppendText(text)); }
  bool EndsWithSpace() const {
    const std::string& out = reader.output();
    return !out.empty() &&
           (out.back() == ' ' || (out.size() >= 2 && out.compare(out.size() - 2, 2, kFullWidthSpace) == 0));
  }
};

// The plain-Latin test: only ASCII and the full-width digits and Latin letters of Shift-JIS.
bool IsPlainLatin(const std::string& text) {
  // Empty text is not Latin, so a proper noun with no translation text can still pass
  // IsRawProperNoun.
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Lead byte 0x82 also introduces hiragana, from trail byte 0x9F on, which is why the accepted
    // trail bytes end at 0x9E.
    if (c != 0x82 || i + 1 >= text.size()) return false;
    auto t = static_cast<unsigned char>(text[i + 1]);
    if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0x9E))) return false;
    i += 2;
  }
  return true;
}

std::string ReadingHeadword(const ParseGraphNode& node) {
  if (!node.entryPair || node.entryPair->finePOS.IsNull()) return {};
  return node.entryPair->finePOS.GetEntry().GetHeadword();
}

int16_t ReadingDictionaryID(const ParseGraphNode& node) {
  if (!node.entryPair || node.entryPair->finePOS.IsNull()) return 0;
  Dictionary_EX dictionary = node.entryPair->finePOS.GetEntry().GetDictionary();
  return dictionary.IsNull() ? 0 : dictionary.GetDictionaryID();
}

// A single-token noun reading of a capitalised headword whose translation is not Latin text.
bool IsRawProperNoun(const OutputTextBuilder& builder, const ParseGraphNode& node) {
  if (node.spanExtent != 0 || !builder.keepProperNouns || !(node.flags & ParseGraphNode::kHasReading)) return false;
  std::string headword = ReadingHeadword(node);
  int16_t id = ReadingDictionaryID(node);
  // The headword test must come first: a non-empty headword proves that entryPair and finePOS
  // exist, and the grammar code test then reads through them.
  return !headword.empty() && std::isupper(static_cast<unsigned char>(headword[0])) && id < kFirstTemporaryDictionary &&
         node.entryPair->finePOS.GetGrammarCode() == kNounTag && !IsPlainLatin(node.text);
}

// The source tokens of a node's span.
std::pair<size_t, size_t> SpanTokens(const ParseGraphNode& node, const std::vector<TokenRecord>& tokens) {
  // spanExtent counts the tokens before the last one: spanEnd 5 with extent 2 gives {3, 6}, a
  // half-open range. An extent larger than spanEnd starts at token 0.
  size_t last = node.spanEnd;
  size_t first = last >= node.spanExtent ? last - node.spanExtent : 0;
  return {first, std::min(last + 1, tokens.size())};
}

// Texts without white space, ASCII in place of full-width letters and digits.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x81 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x40) {
      i += 2;
    } else if (c == 0x82 && i + 1 < text.size()) {
      auto t = static_cast<unsigned char>(text[i + 1]);
      // Trail bytes 0x4F, 0x60 and 0x81 begin the full-width digits, capitals and small letters,
      // so 0x82 0x61 becomes 'B'. Case is kept.
      if (t >= 0x4F && t <= 0x58)
        out += static_cast<char>('0' + t - 0x4F);
      else if (t >= 0x60 && t <= 0x79)
        out += static_cast<char>('A' + t - 0x60);
      else if (t >= 0x81 && t <= 0x9A)
        out += static_cast<char>('a' + t - 0x81);
      else
        out.append(text, i, 2);
      i += 2;
    } else if (IsSJISLeadByte(c) && i + 1 < text.size()) {
      // Both bytes are copied together; otherwise a trail byte of 0x81 or 0x82 could be read as
      // the lead byte of the next character.
      out.append(text, i, 2);
      i += 2;
    } else {
      if (!std::isspace(c)) out += static_cast<char>(c);
      ++i;
    }
  }
  return out;
}

// Gathers texts parent first. The top call passes false for siblings so that only the node's own
// subtree is collected, while its children are walked with all their siblings.
void CollectTexts(const ParseGraphNode* node, std::string& out, bool siblings) {
  for (; node; node = siblings ? node->nextSibling : nullptr) {
    out += RomajiToJapaneseString(node->text.c_str(), true);
    CollectTexts(node->firstChild, out, true);
  }
}

// Tells whether the translation merely repeats the source, apart from spacing and letter width, in
// which case adding the source in parentheses would say the same thing twice.
bool NodeTextMatchesSource(const ParseGraphNode& node, const std::vector<TokenRecord>& tokens) {
  std::string japanese;
  CollectTexts(&node, japanese, false);
  std::string source;
  auto [first, end] = SpanTokens(node, tokens);
  for (size_t i = first; i < end; ++i) source += tokens[i].text;
  return Squeezed(japanese) == Squeezed(source);
}

// Writes the source words as a new last child of the node, with the same token span. With
// parenthesised set they follow the written translation; without it they stand in its place.
void AppendRawWordsNode(OutputTextBuilder& builder, ParseGraphNode& node, bool parenthesised) {
  const std::vector<TokenRecord>& tokens = *builder.tokens;
  if (parenthesised && NodeTextMatchesSource(node, tokens)) return;
  ParseGraphNode* raw = node.Arena().NewNode();
  raw->tag = kRawCapSeqTag;
  raw->spanEnd = node.spanEnd;
  raw->spanExtent = node.spanExtent;
  if (ParseGraphNode* last = node.firstChild ? node.firstChild->LastSibling() : nullptr) {
    last->SetNextSibling(raw);
  } else {
    node.SetFirstChild(raw);
  }
  // Taken before the leading space and closed after the trailing one, so the new node's output
  // range includes both spaces.
  raw->outputStart = builder.position;
  auto [first, end] = SpanTokens(node, tokens);
  bool ascii = true;
  for (size_t i = first; i < end; ++i)
    for (char c : tokens[i].text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Only words made wholly of ASCII are set off by spaces: "Paris" is written as " (Paris) " after
  // a translation, or " Paris " instead of one.
  if (ascii) builder.Literal(" ");
  std::string words = parenthesised ? "(" : "";
  for (size_t i = first; i < end; ++i) words += (i > first ? " " : "") + tokens[i].text;
  if (parenthesised) words += ")";
  builder.Literal(words.c_str());
  if (ascii) builder.Literal(" ");
  raw->outputEnd = builder.position;
}

// Writes each node's own text, then its children, then any raw source words, so a node's output
// range encloses those of its subtree. With inRaw set the subtree is still walked to give its
// nodes offsets, but nothing is written; their empty ranges later keep them out of the alignments.
void AssembleNodes(OutputTextBuilder& builder, ParseGraphNode* node, bool inRaw) {
  for (; node; node = node->nextSibling) {
    node->outputStart = builder.position;
    bool emit = true;
    bool properNounRaw = false;
    if (!inRaw) {
      properNounRaw = IsRawProperNoun(builder, *node);
      // In English-only mode the source words replace the translation, and the children are
      // silenced too through the inRaw argument below.
      if (!builder.translateProperNouns && properNounRaw) emit = false;
      // A "sono" that translates "the" is left out unless articles are to be shown; a "sono" from
      // any other headword is written.
      if (emit && !node->text.empty() &&
          !(!builder.showArticles && node->text == "sono" && ReadingHeadword(*node) == "the")) {
        if (IsBracedLiteral(node->text) && !builder.EndsWithSpace()) {
          uint16_t before = builder.position;
          builder.Literal(" ");
          // Moves the node's start past the separating space, so that its alignment begins at the
          // literal itself.
          if (node->outputStart == before) node->outputStart = builder.position;
        }
        builder.position = static_cast<uint16_t>(builder.position + builder.reader.Feed(node->text.c_str()));
        if (EndsWithBracedLiteral(node->text)) builder.Literal(" ");
      }
    }
    if (node->firstChild) {
      node->firstChild->outputStart = node->outputStart;
      AssembleNodes(builder, node->firstChild, inRaw || !emit);
    }
    if (!inRaw && properNounRaw) AppendRawWordsNode(builder, *node, emit);
    node->outputEnd = builder.position;
  }
}

void AlignNodes(const ParseGraphNode* node, std::vector<WordAlignment>& out) {
  for (; node; node = node->nextSibling) {
    // A node needs a reading and non-empty ranges on both sides to be aligned. One that fails is
    // passed over alone; its children are still examined.
    if (node->entryPair && !node->entryPair->finePOS.IsNull() && node->outputStart < node->outputEnd &&
        node->outputEnd != ParseGraphNode::kNoPosition && node->sourceStart < node->sourceEnd &&
        node->sourceEnd != ParseGraphNode::kNoPosition) {
      WordAlignment a;
      a.targetStart = node->outputStart;
      a.targetLength = static_cast<uint16_t>(node->outputEnd - node->outputStart);
      a.sourceStart = node->sourceStart;
      a.sourceLength = static_cast<uint16_t>(node->sourceEnd - node->sourceStart);
      a.dictionaryID = static_cast<uint16_t>(ReadingDictionaryID(*node));
      int symbol = GrammarSymbolCode(node->readingKind);
      // The symbol keeps to the low byte; a code above 0xFF is stored as 0.
      a.symbolCode = static_cast<uint16_t>(symbol > 0xFF ? 0 : symbol);
      // Role marks are added only when their low ten bits are clear, so they cannot alter the
      // symbol: 0x12 with marks 0x0400 gives 0x0412, while marks 0x0401 are ignored.
      if ((node->roleMarks & 0x3FF) == 0) a.symbolCode |= node->roleMarks;
      const Paraphrase_EX& paraphrase = node->entryPair->paraphrase;
      a.wordLength = paraphrase.IsNull() ? 0 : TranslationRomajiLength(paraphrase.GetText(), node->text);
      int value = GrammarCodeToTableValue(node->tag);
      a.posCode = value < 0 ? 0u : static_cast<uint32_t>(value);
      // The priority flag wins when both are set.
      a.flags = (node->flags & ParseGraphNode::kPriorityText)     ? 1
                : (node->flags & ParseGraphNode::kPreferredOther) ? 2
                                                                  : 0;
      out.push_back(a);
    }
    AlignNodes(node->firstChild, out);
  }
}

}  // namespace

// Only the character right after the opening brace decides, and the closing brace may stand
// anywhere: "{PC}" and "{PC}desu" pass, while "{百万}", "{}" and text starting "{zxj" do not.
// AssembleNodes puts a space before such text.
bool IsBracedLiteral(const std::string& text) {
  if (text.size() < 2 || text[0] != '{' || text.find('}') == std::string::npos) return false;
  auto second = static_cast<unsigned char>(text[1]);
  if (!IsAsciiPunctuationOrAlnum(second) || second == '}') return false;
  size_t i = 1;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return text.compare(i, 3, "zxj") != 0;
}

// The counterpart for the end of a text, which earns a space after it: "{百万PC}" passes because its
// last character is ASCII, "{PC百万}" does not.
bool EndsWithBracedLiteral(const std::string& text) {
  if (text.size() < 3 || text.back() != '}') return false;
  size_t open = text.rfind('{');
  if (open == std::string::npos || text.compare(open + 1, 3, "zxj") == 0) return false;
  // The last character of the group, read from its start so that a trail byte is not taken for
  // an ASCII character.
  size_t last = std::string::npos;
  for (size_t i = open + 1; i + 1 < text.size(); i += SJISCharLength(text.c_str() + i)) last = i;
  return last != std::string::npos && SJISCharLength(text.c_str() + last) == 1 &&
         IsAsciiPunctuationOrAlnum(static_cast<unsigned char>(text[last]));
}

void RenderJapaneseText(std::string& out, ParseGraphNode* root, uint32_t properNounMode,
                        const std::vector<TokenRecord>& tokens, bool showArts) {
  OutputTextBuilder builder;
  builder.showArticles = showArts;
  // Japanese-only mode turns off raw proper nouns altogether and English-only mode drops their
  // translation. Any other mode leaves both flags true, giving the translation followed by the
  // source in parentheses.
  builder.keepProperNouns = properNounMode != kJapaneseOnly;
  builder.translateProperNouns = properNounMode != kEnglishOnly;
  builder.tokens = &tokens;
  if (root) {
    AssembleNodes(builder, root, false);
    // The reader may still hold text after the last node. What the flush adds is credited to the
    // root alone, so the root's end must be set again.
    builder.position = static_cast<uint16_t>(builder.position + builder.reader.FlushPending());
    root->outputEnd = builder.position;
  }
  out = builder.reader.output();
}

uint16_t TranslationRomajiLength(const std::string& stored, const std::string& surfaceText) {
  // A stored translation starting with the surface-form marker has no wording to measure, so the
  // node's own text is measured instead.
  const std::string& text = stored.starts_with(kSurfaceFormTranslation) ? surfaceText : stored;
  // Converting to Japanese and back counts the letters as KanaToRomaji spells them, not as the
  // text was stored.
  return static_cast<uint16_t>(KanaToRomaji(RomajiToJapaneseString(text.c_str(), true).c_str()).size());
}

// Reads the output offsets that RenderJapaneseText leaves in the nodes, so it must run after it on
// the same tree. Alignments come parent before child, and a null root gives none.
std::vector<WordAlignment> BuildWordAlignments(const ParseGraphNode* root) {
  std::vector<WordAlignment> out;
  AlignNodes(root, out);
  return out;
}

}  // namespace zr
