// zrchart: the developer's view of the chart. For each English sentence given (as arguments, or
// one per line of standard input) it prints the token records and every chart cell with its
// readings, looked up in the system dictionary of the build (build/share).
//
//   zrchart [--dictionary FILE] [SENTENCE ...]
#include <fcntl.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/parser/chart_text.h"
#include "engine/parser/sentence_analysis_chain.h"
#include "engine/stream/tests/stream_test_support.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"

namespace {

constexpr char kSystemDictionaryName[] = "Zorvander E to J Dictionary.sdej";

std::string DefaultDictionaryPath() {
  std::filesystem::path program(zr::ModulePath());
  return (program.parent_path().parent_path() / "share" / kSystemDictionaryName).string();
}

// Runs the English stages over the text and prints the chart of each sentence in it, then the
// words no dictionary knows.
void ShowText(const std::string& text, const std::vector<Dictionary_EX>& dictionaries) {
  ScriptedProducer source(WordPieces({zr::Utf8ToUtf16(text)}));
  SentenceAnalysisChain chain(&source, dictionaries);
  while (std::unique_ptr<SentenceContext> context = chain.Next()) {
    std::cout << "sentence:";
    for (const TokenRecord& token : context->tokenRecords)
      std::cout << ' ' << zr::Utf16ToUtf8(zr::ToUtf16(token.text, 932));
    std::cout << '\n';
    PrintChart(*context, std::cout);
    std::cout << '\n';
  }
  std::cout << "unknown words:";
  for (const auto& [serial, word] : chain.UnknownWords()) std::cout << ' ' << zr::Utf16ToUtf8(zr::ToUtf16(word, 932));
  std::cout << "\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string dictionaryPath = DefaultDictionaryPath();
  std::vector<std::string> sentences;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--dictionary" && i + 1 < argc) {
      dictionaryPath = argv[++i];
    } else if (argument == "--help" || argument == "-h") {
      std::cout << "usage: zrchart [--dictionary FILE] [SENTENCE ...]\n";
      return 0;
    } else {
      sentences.push_back(argument);
    }
  }
  int fd = open(dictionaryPath.c_str(), O_RDONLY);
  if (fd < 0) {
    std::cerr << "zrchart: error: cannot open the dictionary " << dictionaryPath << '\n';
    return 1;
  }
  std::vector<Dictionary_EX> dictionaries;
  try {
    dictionaries.emplace_back(new DictionaryRep_EX_50Compiled(fd));
  } catch (const std::exception& failure) {
    std::cerr << "zrchart: error: " << dictionaryPath << ": " << failure.what() << '\n';
    return 1;
  }
  try {
    if (sentences.empty()) {
      for (std::string line; std::getline(std::cin, line);) ShowText(line, dictionaries);
    } else {
      for (const std::string& sentence : sentences) ShowText(sentence, dictionaries);
    }
  } catch (const std::exception& failure) {
    std::cerr << "zrchart: error: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
