// Generated inflection rules: the lines of the inflection source (suffix nodes after a word ->
// conjugation form and tail, in the plain and the polite style) crossed with the classes of
// the conjugation tables, written as transfer-rule source, plus one finaliser per class.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr::conjc {

struct InflectionStyle {
  std::string form;  // form name of a conjugation table
  std::string tail;  // romanised text written after the form's ending
};

struct InflectionLine {
  int lineNumber = 0;
  std::vector<std::string> suffixTags;  // tags of the nodes that follow the word, in order
  InflectionStyle plain;                // politeness da and dearu
  InflectionStyle polite;               // politeness desu
};

class InflectionSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the inflection source; errors name the file and line.
std::vector<InflectionLine> ReadInflectionSource(std::istream& in, const std::string& name);

// The transfer-rule source for every class of both conjugation tables that has a symbol code:
// the rules of each line (longest suffix first, then in source order), then the finalisers. A line
// ending in Present or Past also stands for the same line ending in JPresent or Tense_Past2 with
// its plain style in every politeness, where the source does not give that line.
std::string GenerateInflectionRules(const std::vector<InflectionLine>& lines);

// The conjugation tables as the engine holds them, in the form of their text source.
std::string DumpConjugationTables();

}  // namespace zr::conjc
