// Sentence ends on real text: the English side of the development sample, joined into
// paragraphs of eight sentences, run through the English stages of the plain chain. Prints the
// share of sentences whose end is found at the original boundary.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/text/english_sentence_end_finder.h"
#include "engine/text/measure_unit_splitter.h"
#include "engine/text/sentence_retriever.h"
#include "engine/text/sentence_tokens_database.h"
#include "engine/text/tests/text_chain_fixture.h"
#include "platform/kernel/char_types.h"
#include "platform/kernel/code_pages.h"

namespace {

struct Sample {
  std::u16string text;
  std::set<size_t> boundaries;  // offsets just after each sentence's last unit
};

// The folder of the development sample: ZR_EVAL_DIR in the environment, else the one beside the
// checkout.
std::string EvalFolder() {
  const char* folder = std::getenv("ZR_EVAL_DIR");
  return folder ? folder : ZR_EVAL_DIR;
}

// Paragraphs of eight sentences joined by single spaces, separated by blank lines.
std::vector<Sample> LoadParagraphs() {
  std::ifstream file(EvalFolder() + "/dev.tsv");
  std::vector<Sample> paragraphs;
  std::string line;
  int inParagraph = 0;
  while (std::getline(file, line)) {
    std::u16string english = zr::Utf8ToUtf16(line.substr(0, line.find('\t')));
    if (english.empty()) continue;
    if (inParagraph == 0) paragraphs.emplace_back();
    Sample& paragraph = paragraphs.back();
    if (inParagraph != 0) paragraph.text += u' ';
    paragraph.text += english;
    paragraph.boundaries.insert(paragraph.text.size());
    if (++inParagraph == 8) {
      paragraph.text += u"\n\n";
      inParagraph = 0;
    }
  }
  return paragraphs;
}

// Offsets where the chain ends sentences: after the last non-blank text before each end.
template <class Ender = EnglishSentenceEnder>
std::set<size_t> FoundEnds(const std::u16string& text, const std::vector<Dictionary_EX>& dictionaries = {}) {
  TextChain chain;
  ScriptedProducer source(WordPieces({text}));
  LexTokenizer tokenizer;
  MeasureUnitSplitter splitter;
  Ender ender;
  if (!dictionaries.empty()) ender.SetDictionaries(dictionaries);
  SentenceTokensDatabase sentences;
  SentenceRetriever retriever;
  retriever.SetSentenceTokensDatabase(&sentences);
  std::set<size_t> ends;
  size_t position = 0, lastText = 0;
  for (TokenValue token : chain.Pull(source, tokenizer, splitter, ender, retriever)) {
    if (TokenKindOf(token) == kEndOfSentence) ends.insert(lastText);
    std::u16string_view piece = chain.texts.TextOf(token);
    position += piece.size();
    if (std::any_of(piece.begin(), piece.end(), [](char16_t c) { return !zr::iswspace(c); })) lastText = position;
  }
  return ends;
}

TEST(DevTextSentenceEndsTest, ShareOfSentenceEndsFoundAtTheOriginalBoundaries) {
  std::vector<Sample> paragraphs = LoadParagraphs();
  if (paragraphs.empty()) GTEST_SKIP() << "development sample not found in " << EvalFolder();

  // Each paragraph as its own translation, and the whole sample as one text.
  size_t sentences = 0, foundPerParagraph = 0, falsePerParagraph = 0;
  Sample whole;
  for (const Sample& paragraph : paragraphs) {
    sentences += paragraph.boundaries.size();
    for (size_t end : FoundEnds(paragraph.text)) {
      if (paragraph.boundaries.count(end)) {
        ++foundPerParagraph;
      } else {
        ++falsePerParagraph;
        ADD_FAILURE() << "end at " << end << " in: " << zr::Utf16ToUtf8(paragraph.text);
      }
    }
    for (size_t boundary : paragraph.boundaries) whole.boundaries.insert(whole.text.size() + boundary);
    whole.text += paragraph.text;
  }
  size_t foundWhole = 0, falseWhole = 0;
  for (size_t end : FoundEnds(whole.text)) (whole.boundaries.count(end) ? foundWhole : falseWhole)++;

  auto share = [&](size_t found) { return 100.0 * static_cast<double>(found) / static_cast<double>(sentences); };
  std::cout << "sentence ender on " << sentences << " sentences in " << paragraphs.size()
            << " paragraphs of eight: ends found at the original boundary " << foundPerParagraph << " ("
            << share(foundPerParagraph) << "%) with each paragraph a translation; " << foundWhole << " ("
            << share(foundWhole) << "%) with the whole sample one text, where " << falseWhole
            << " further ends are cuts at the 5000-token bound" << std::endl;
  RecordProperty("SentenceEndShareParagraphs", std::to_string(share(foundPerParagraph)));
  RecordProperty("SentenceEndShareWholeText", std::to_string(share(foundWhole)));

  // The base ender ends sentences only at the end of its input (and at explicit marks): the end
  // of every paragraph is found and no end is put anywhere else; one long text is only cut at
  // the sentence bound.
  EXPECT_EQ(foundPerParagraph, paragraphs.size());
  EXPECT_EQ(falsePerParagraph, 0u);
  EXPECT_EQ(foundWhole, 1u);
  EXPECT_LE(falseWhole, whole.text.size() / EnglishSentenceEnder::kMaxSentenceTokens);
}

// The finder on each paragraph as a translation. A sentence counts as found when its end is
// found and no end is put inside it. Returns the share of sentences found.
double FinderShare(const std::vector<Sample>& paragraphs, const std::vector<Dictionary_EX>& dictionaries,
                   const char* label) {
  size_t sentences = 0, found = 0, falseEnds = 0, missed = 0;
  for (const Sample& paragraph : paragraphs) {
    std::set<size_t> ends = FoundEnds<EnglishSentenceEndFinder>(paragraph.text, dictionaries);
    size_t start = 0;
    for (size_t boundary : paragraph.boundaries) {
      ++sentences;
      bool endFound = ends.count(boundary) != 0;
      bool inside = ends.lower_bound(start + 1) != ends.lower_bound(boundary);
      if (endFound && !inside) {
        ++found;
      } else {
        std::cout << (endFound ? "split: " : "joined: ")
                  << zr::Utf16ToUtf8(paragraph.text.substr(start, boundary - start)) << "\n";
      }
      if (!endFound) ++missed;
      start = boundary;
    }
    for (size_t end : ends)
      if (!paragraph.boundaries.count(end)) ++falseEnds;
  }
  double share = 100.0 * static_cast<double>(found) / static_cast<double>(sentences);
  std::cout << "sentence-end finder (" << label << ") on " << sentences << " sentences in " << paragraphs.size()
            << " paragraphs of eight: " << found << " sentences found whole (" << share << "%); " << missed
            << " boundaries missed, " << falseEnds << " ends inside sentences" << std::endl;
  return share;
}

TEST(DevTextSentenceEndsTest, FinderFindsTheOriginalBoundaries) {
  std::vector<Sample> paragraphs = LoadParagraphs();
  if (paragraphs.empty()) GTEST_SKIP() << "development sample not found in " << EvalFolder();
  double share = FinderShare(paragraphs, {}, "no dictionaries");
  RecordProperty("FinderShareNoDictionaries", std::to_string(share));
  EXPECT_GE(share, 99.0);
}

TEST(DevTextSentenceEndsTest, FinderWithTheSystemDictionaryFindsTheOriginalBoundaries) {
  std::vector<Sample> paragraphs = LoadParagraphs();
  if (paragraphs.empty()) GTEST_SKIP() << "development sample not found in " << EvalFolder();
  if (!std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) GTEST_SKIP() << "the build did not make " << ZR_SYSTEM_DICTIONARY;
  int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
  ASSERT_GE(fd, 0);
  Dictionary_EX system(new DictionaryRep_EX_50Compiled(fd));
  double share = FinderShare(paragraphs, {system}, "system dictionary");
  RecordProperty("FinderShareSystemDictionary", std::to_string(share));
  EXPECT_GE(share, 99.0);
}

}  // namespace
