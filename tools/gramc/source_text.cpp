// Tokenizing and diagnostics of the linguistic sources.
#include "tools/gramc/source_text.h"

#include <fstream>
#include <sstream>

namespace zr::lingc {

// Turns source files into numbered, tokenized lines and formats error messages. ReadSourceLines
// loads each file and passes its text to SplitSourceText, which calls Tokenize per line and drops
// lines without tokens, so parsers can read tokens[0] unchecked.
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Reached only where a token would start, so "N#2" stays one word.
      break;
    } else if (c == '"') {
      const size_t end = text.find('"', i + 1);
      // An unclosed quote runs to the end of the line.
      const size_t stop = end == std::string::npos ? text.size() : end;
      tokens.push_back({text.substr(i + 1, stop - i - 1), static_cast<int>(i) + 1, true});
      i = stop + 1;
    } else if (c == ';' || c == ',' || c == ':' || c == '|' || c == '=') {
      tokens.push_back({std::string(1, c), static_cast<int>(i) + 1});
      ++i;
    } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '-') {
      tokens.push_back({"<-", static_cast<int>(i) + 1});
      i += 2;
    } else {
      const size_t start = i;
      // Stops at exactly the characters the branches above handle, except "#". A "<" ends a word
      // only before "-", which keeps "<e>" whole.
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != ';' &&
             text[i] != ',' && text[i] != ':' && text[i] != '|' && text[i] != '=' && text[i] != '"' &&
             !(text[i] == '<' && i + 1 < text.size() && text[i + 1] == '-')) {
        ++i;
      }
      tokens.push_back({text.substr(start, i - start), static_cast<int>(start) + 1});
    }
  }
  return tokens;
}

void Diagnostics::Error(const std::string& file, int line, int column, const std::string& message) {
  messages_.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message);
}

std::vector<SourceLine> SplitSourceText(const std::string& file, const std::string& text, int firstGlobalLine) {
  std::vector<SourceLine> lines;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before empty lines are dropped, so messages keep the file's own numbering.
    ++number;
    SourceLine source{file, number, firstGlobalLine + number - 1, !line.empty() && (line[0] == ' ' || line[0] == '\t'),
                      Tokenize(line)};
    if (!source.tokens.empty()) lines.push_back(std::move(source));
  }
  return lines;
}

std::vector<SourceLine> ReadSourceLines(const std::vector<std::string>& files, Diagnostics& diagnostics) {
  std::vector<SourceLine> lines;
  int global = 1;
  for (const std::string& file : files) {
    std::ifstream in(file);
    if (!in) {
      diagnostics.Error(file, 0, 0, "cannot read the file");
      // An unreadable file takes up no global line numbers.
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SourceLine> part = SplitSourceText(file, text.str(), global);
    const std::string content = text.str();
    int count = 0;
    for (char c : content) count += c == '\n';
    // A last line without a newline counts too: "a\nb" and "a\nb\n" both give 2, matching getline.
    // Dropped lines are included, so the next file's numbers do not overlap.
    if (!content.empty() && content.back() != '\n') ++count;
    global += count;
    lines.insert(lines.end(), part.begin(), part.end());
  }
  return lines;
}

}  // namespace zr::lingc
