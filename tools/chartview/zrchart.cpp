// zrchart: the developer's view of the chart. For each English sentence given (as arguments, or
// one per line of standard input) it prints the token records and every chart cell with its
// readings, looked up in the system dictionary of the build (build/share). With --trace it also
// parses each sentence with the grammar of the build as a translation under the default
// preferences does (the speed --speed names, default Balanced; at Best a sentence that does not
// parse whole is looked up and parsed again at a faster setting that allows fragments, and each
// attempt is shown) and prints the parse result, the best tree with its score, and the tree after
// the conversion steps. --transfer traces further, through the
// generation of the Japanese tree with the build's transfer rules (share/transfer.bin): the tree
// after restructuring and after transfer, in the politeness --politeness names (default Dearu).
// Each --user-dictionary names a user dictionary (".zruej") that is looked up before the system
// dictionary, as in a translation.
//
//   zrchart [--dictionary FILE] [--user-dictionary FILE]... [--trace] [--transfer]
//           [--politeness=Da|Desu|Dearu] [--speed=Best|Better|Balanced|Faster|Fastest]
//           [SENTENCE ...]
#include <fcntl.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/generation/transfer_graph.h"
#include "engine/parser/chart_parser.h"
#include "engine/parser/chart_text.h"
#include "engine/text/carried_characters.h"
#include "engine/parser/conversion_code_pass.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/parser/linguistic_tables.h"
#include "engine/parser/parse_tree_builder.h"
#include "engine/parser/sentence_analysis_chain.h"
#include "engine/server/translator_settings.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/userdict/ud_dictionary.h"
#include "engine/userdict/ud_file_table.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"

namespace {

constexpr char kSystemDictionaryName[] = "Zorvander E to J Dictionary.sdej";
constexpr char kUsage[] =
    "usage: zrchart [--dictionary FILE] [--user-dictionary FILE]... [--trace] [--transfer]\n"
    "               [--politeness=Da|Desu|Dearu] [--speed=Best|Better|Balanced|Faster|Fastest]\n"
    "               [SENTENCE ...]\n";

// What the parse trace shows (nothing, the parse, or the parse and the generation), and the
// preferences of the translation whose parse it shows.
struct TraceSettings {
  const LinguisticTables* tables = nullptr;
  const zr::JapaneseGenerator* generator = nullptr;
  std::string politeness = "Dearu";
  std::string speed = "Balanced";
};

std::string DefaultDictionaryPath() {
  std::filesystem::path program(zr::ModulePath());
  return (program.parent_path().parent_path() / "share" / kSystemDictionaryName).string();
}

// Generates the Japanese tree of the parsed sentence afresh, as a translation does, printing it
// after restructuring and after transfer.
void TraceGeneration(const SentenceContext& context, const zr::JapaneseGenerator& generator) {
  zr::ParseNodeArena nodes;
  zr::ParseGraphNode* tree = BuildParseTree(nodes, context);
  generator.GenerateObserved(context, tree, [](const char* step, const zr::ParseGraphNode& root) {
    std::cout << step << ' ' << ParseTreeText(&root) << '\n';
  });
}

void PrintSentence(const SentenceContext& context) {
  std::cout << "sentence:";
  for (const TokenRecord& token : context.tokenRecords)
    std::cout << ' ' << zr::Utf16ToUtf8(zr::FromCarryingSJIS(token.text));
  std::cout << '\n';
}

// Parses the sentence and prints the result, the best tree and its score, and the tree after the
// conversion steps of both passes; then the generation when asked. True when the parse is usable.
bool TraceParse(SentenceContext& context, const TraceSettings& trace) {
  const LinguisticTables& tables = *trace.tables;
  context.grammar = &tables.grammar;
  context.semantics = &tables.semantics;
  uint16_t result = 0;
  try {
    result = ChartParser(context).ParseSentence();
  } catch (const HitLimitException&) {
    std::cout << "parse hit its limits\n";
    throw;
  }
  std::cout << "parse " << result << (context.fragmentParse ? " (fragments)" : "") << " analyses "
            << context.analysisCount << '\n';
  if (result == ChartParser::kNoParseHead) return false;
  const ChartNode& head = *context.forest.parseHeads.front();
  std::cout << "head tag " << head.tag << " score " << head.BestScore() << '\n';
  zr::ParseNodeArena nodes;
  zr::ParseGraphNode* tree = BuildParseTree(nodes, context);
  std::cout << "tree " << ParseTreeText(tree) << '\n';
  zr::ConversionCodePass pass(tables.grammar, [&context](int first, int count) {
    std::string text;
    for (int i = first; i < first + count && i < context.tokenCount; ++i) text += context.tokenRecords[i].text;
    return text;
  });
  pass.ApplyConversionCodes(tree, false);
  pass.ApplyConversionCodes(tree, true);
  std::cout << "converted " << ParseTreeText(tree) << '\n';
  if (trace.generator) TraceGeneration(context, *trace.generator);
  return true;
}

void ShowUnknownWords(const SentenceAnalysisChain& chain) {
  std::cout << "unknown words:";
  for (const auto& [serial, word] : chain.UnknownWords())
    std::cout << ' ' << zr::Utf16ToUtf8(zr::FromCarryingSJIS(word));
  std::cout << "\n\n";
}

// Runs the English stages over the text and prints the chart of each sentence in it (when
// tracing, of each attempt at its parse, and the parse), then the words no dictionary knows.
void ShowText(const std::string& text, const std::vector<Dictionary_EX>& dictionaries, const TraceSettings& trace) {
  ScriptedProducer source(WordPieces({zr::Utf8ToUtf16(text)}));
  if (!trace.tables) {
    SentenceAnalysisChain chain(&source, dictionaries);
    while (std::unique_ptr<SentenceContext> context = chain.Next()) {
      PrintSentence(*context);
      PrintChart(*context, std::cout);
      std::cout << '\n';
    }
    ShowUnknownWords(chain);
    return;
  }
  const std::pair<std::string, std::string> changes[] = {{"Politeness", trace.politeness},
                                                         {"TranslationSpeed", trace.speed}};
  const CorePrefs options = DefaultTranslationOptions(dictionaries, changes);
  SentenceAnalysisChain chain(&source, dictionaries, SentenceTranslatorSettings(options));
  ApplyTranslatorSwitches(options, chain.Translator());
  bool shown = false;  // the sentence being parsed has been printed
  auto attempt = [&](SentenceContext& context, int number) {
    if (!shown) PrintSentence(context);
    shown = true;
    std::cout << "attempt " << number << " speed " << context.translationSpeed << " fragments "
              << (context.allowFragmentParse ? "allowed" : "not allowed") << '\n';
    PrintChart(context, std::cout);
    return TraceParse(context, trace);
  };
  for (bool more = true; more;) {
    shown = false;
    more = chain.ParseNext(attempt);
    if (shown) std::cout << '\n';
  }
  ShowUnknownWords(chain);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dictionaryPath = DefaultDictionaryPath();
  std::vector<std::string> sentences;
  std::vector<std::string> userDictionaries;
  bool trace = false;
  bool transfer = false;
  TraceSettings settings;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--dictionary" && i + 1 < argc) {
      dictionaryPath = argv[++i];
    } else if (argument == "--user-dictionary" && i + 1 < argc) {
      userDictionaries.push_back(argv[++i]);
    } else if (argument == "--trace") {
      trace = true;
    } else if (argument == "--transfer") {
      trace = transfer = true;
    } else if (argument == "--politeness=Da" || argument == "--politeness=Desu" || argument == "--politeness=Dearu") {
      settings.politeness = argument.substr(argument.find('=') + 1);
    } else if (argument == "--speed=Best" || argument == "--speed=Better" || argument == "--speed=Balanced" ||
               argument == "--speed=Faster" || argument == "--speed=Fastest") {
      settings.speed = argument.substr(argument.find('=') + 1);
    } else if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (argument.rfind("--", 0) == 0) {
      std::cerr << "zrchart: error: unknown option " << argument << '\n' << kUsage;
      return 2;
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
  int16_t userID = 10000;
  for (const std::string& path : userDictionaries) {
    try {
      zr::ComPtr<IDispatch> file =
          OpenUserDictionaryThroughROT(zr::Utf8ToUtf16(std::filesystem::absolute(path).string()), 1);
      dictionaries.emplace_back(new DictionaryRep_EX_50UserDict(file.Get(), false));
      dictionaries.back().SetDictionaryID(++userID);
    } catch (const std::exception& failure) {
      std::cerr << "zrchart: error: " << path << ": " << failure.what() << '\n';
      return 1;
    }
  }
  try {
    dictionaries.emplace_back(new DictionaryRep_EX_50Compiled(fd));
  } catch (const std::exception& failure) {
    std::cerr << "zrchart: error: " << dictionaryPath << ": " << failure.what() << '\n';
    return 1;
  }
  std::unique_ptr<zr::JapaneseGenerator> generator;
  try {
    if (trace) settings.tables = &InstalledLinguisticTables();
    if (transfer) {
      generator = std::make_unique<zr::JapaneseGenerator>(zr::InstalledTransferRules());
      settings.generator = generator.get();
    }
  } catch (const std::exception& failure) {
    std::cerr << "zrchart: error: " << failure.what() << '\n';
    return 1;
  }
  try {
    if (sentences.empty()) {
      for (std::string line; std::getline(std::cin, line);) ShowText(line, dictionaries, settings);
    } else {
      for (const std::string& sentence : sentences) ShowText(sentence, dictionaries, settings);
    }
  } catch (const std::exception& failure) {
    std::cerr << "zrchart: error: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
