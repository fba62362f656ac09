// Tests of output assembly: the romanised texts of a finished tree read off in order into
// Shift-JIS, the output range of every node, the words kept in English, and the alignments.
#include "engine/parser/japanese_output.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/common/tests/sjis_literal.h"

namespace {

using zr::ParseGraphNode;
using zr::ParseNodeArena;
using zr::testing::Sjis;

// The arena of the tests' nodes; they live as long as the test program.
ParseNodeArena& TestNodes() {
  static ParseNodeArena nodes;
  return nodes;
}

// A small tree: a root whose children are the given leaves, in order.
class Leaves {
 public:
  explicit Leaves(std::initializer_list<ParseGraphNode*> leaves) : root_(TestNodes().NewNode()) {
    ParseGraphNode* last = nullptr;
    for (ParseGraphNode* leaf : leaves) {
      if (last) {
        last->SetNextSibling(leaf);
      } else {
        root_->SetFirstChild(leaf);
      }
      last = leaf;
    }
  }
  ParseGraphNode* root() const { return root_; }
  ParseGraphNode* leaf(int n) const {
    ParseGraphNode* node = root_->firstChild;
    while (n-- > 0) node = node->nextSibling;
    return node;
  }

 private:
  ParseGraphNode* root_;
};

ParseGraphNode* Text(const std::string& text) {
  ParseGraphNode* node = TestNodes().NewNode();
  node->text = text;
  return node;
}

// A node showing a reading of `headword` from a temporary dictionary, over source bytes
// [sourceStart, sourceEnd) and one token (spanEnd).
ParseGraphNode* Reading(Dictionary_EX& dictionary, const std::string& headword, const std::string& text,
                        uint16_t spanEnd, uint16_t sourceStart, uint16_t sourceEnd, int grammarCode = 0) {
  FinePOS_EX finePOS = dictionary.AddEntry(headword).AddFinePOS();
  if (grammarCode) finePOS.SetGrammarCode(static_cast<int16_t>(grammarCode));
  auto* node = Text(text);
  node->flags |= ParseGraphNode::kHasReading;
  node->entryPair = std::make_unique<zr::NodeReading>(zr::NodeReading{finePOS, Paraphrase_EX()});
  node->spanEnd = spanEnd;
  node->sourceStart = sourceStart;
  node->sourceEnd = sourceEnd;
  return node;
}

std::string Render(const Leaves& tree, bool showArts = false, uint32_t properNounMode = 13,
                   const std::vector<TokenRecord>& tokens = {}) {
  std::string out;
  zr::RenderJapaneseText(out, tree.root(), properNounMode, tokens, showArts);
  return out;
}

TEST(JapaneseOutput, RomajiBecomesKanaAndEveryNodeKnowsItsRange) {
  Leaves tree{Text(Sjis(u8"{猫}")), Text("ha"), Text(Sjis(u8"{見}-")), Text("masita"), Text(Sjis(u8"{。}"))};
  EXPECT_EQ(Render(tree), Sjis(u8"猫は見ました。"));
  const struct {
    int leaf;
    uint16_t start, end;
  } ranges[] = {{0, 0, 2}, {1, 2, 4}, {2, 4, 6}, {3, 6, 12}, {4, 12, 14}};
  for (const auto& r : ranges) {
    EXPECT_EQ(tree.leaf(r.leaf)->outputStart, r.start) << r.leaf;
    EXPECT_EQ(tree.leaf(r.leaf)->outputEnd, r.end) << r.leaf;
  }
  EXPECT_EQ(tree.root()->outputStart, 0);
  EXPECT_EQ(tree.root()->outputEnd, 14);
}

TEST(JapaneseOutput, RomajiPendingAtTheEndOfTheSentenceIsKept) {
  // A verb left without its ending would otherwise lose its last consonant with the sentence.
  Leaves tree{Text(Sjis(u8"{書}k"))};
  EXPECT_EQ(Render(tree), Sjis(u8"書") + "k");
  EXPECT_EQ(tree.root()->outputEnd, 3);
}

TEST(JapaneseOutput, TheDefiniteArticleShowsOnlyWhenAskedFor) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  for (bool showArts : {false, true}) {
    Leaves tree{Reading(dictionary, "the", "sono", 0, 0, 3), Text(Sjis(u8"{猫}"))};
    EXPECT_EQ(Render(tree, showArts), Sjis(showArts ? u8"その猫" : u8"猫")) << showArts;
  }
  // Another word translated "sono" is shown.
  Leaves other{Reading(dictionary, "that", "sono", 0, 0, 4), Text(Sjis(u8"{猫}"))};
  EXPECT_EQ(Render(other), Sjis(u8"その猫"));
}

TEST(JapaneseOutput, BracedLatinTextIsSetOffBySpaces) {
  const struct {
    std::vector<std::string> texts;
    std::string out;
  } cases[] = {
      {{"ha", "{Smith}", "ga"}, Sjis(u8"は") + " Smith " + Sjis(u8"が")},
      {{"ha ", "{Smith}"}, Sjis(u8"は") + " Smith "},      // no second space before it
      {{Sjis(u8"{猫}"), Sjis(u8"{。}")}, Sjis(u8"猫。")},  // a kanji's trail byte is no letter
      {{"{Smith}"}, "Smith "},                             // nothing before it
  };
  for (const auto& c : cases) {
    Leaves tree{};
    ParseGraphNode* last = nullptr;
    for (const std::string& t : c.texts) {
      ParseGraphNode* node = Text(t);
      if (last) {
        last->SetNextSibling(node);
      } else {
        tree.root()->SetFirstChild(node);
      }
      last = node;
    }
    EXPECT_EQ(Render(tree), c.out) << c.texts.front();
  }
  EXPECT_TRUE(zr::IsBracedLiteral("{Smith}"));
  EXPECT_FALSE(zr::IsBracedLiteral("{zxjCR}"));
  EXPECT_FALSE(zr::IsBracedLiteral(Sjis(u8"{猫}")));
  EXPECT_FALSE(zr::EndsWithBracedLiteral(Sjis(u8"{猫}")));
  EXPECT_TRUE(zr::EndsWithBracedLiteral("ha{Smith}"));
}

TEST(JapaneseOutput, CapitalisedNounsKeepTheirEnglishAsTheModeAsks) {
  constexpr int kNounCode = 22;
  std::vector<TokenRecord> tokens(1);
  tokens[0].text = "London";
  const struct {
    uint32_t mode;
    std::string out;
  } cases[] = {
      {13, Sjis(u8"ロンドン") + " (London) " + Sjis(u8"に")},
      {11, "London " + Sjis(u8"に")},
      {12, Sjis(u8"ロンドンに")},
  };
  for (const auto& c : cases) {
    Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    dictionary.SetDictionaryID(1);
    Leaves tree{Reading(dictionary, "London", Sjis(u8"{ロンドン}"), 0, 0, 6, kNounCode), Text("ni")};
    EXPECT_EQ(Render(tree, false, c.mode, tokens), c.out) << c.mode;
  }
  // Latin text is its own English: nothing is added.
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  dictionary.SetDictionaryID(1);
  Leaves latin{Reading(dictionary, "London", "{London}", 0, 0, 6, kNounCode)};
  EXPECT_EQ(Render(latin, false, 13, tokens), "London ");
}

TEST(JapaneseOutput, AlignmentsCoverReadingsWithOutputAndSource) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  dictionary.SetDictionaryID(7);
  Leaves tree{Reading(dictionary, "cat", Sjis(u8"{猫}"), 0, 4, 7), Text("ha"), Reading(dictionary, "a", "", 1, 8, 9),
              Reading(dictionary, "ran", Sjis(u8"{走}Qta"), 2, 10, 13)};
  Render(tree);
  std::vector<WordAlignment> alignments = zr::BuildWordAlignments(tree.root());
  ASSERT_EQ(alignments.size(), 2u) << "a reading with no output gives no alignment";
  EXPECT_EQ(alignments[0].targetStart, 0);
  EXPECT_EQ(alignments[0].targetLength, 2);
  EXPECT_EQ(alignments[0].sourceStart, 4);
  EXPECT_EQ(alignments[0].sourceLength, 3);
  EXPECT_EQ(alignments[0].dictionaryID, 7);
  EXPECT_EQ(alignments[1].targetStart, 4);
  EXPECT_EQ(alignments[1].targetLength, 6);
  EXPECT_EQ(alignments[1].sourceStart, 10);
}

}  // namespace
