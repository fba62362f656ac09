// features.def reading and feature-mask encoding.
#include "tools/gramc/feature_names.h"

#include <cstdlib>

#include "engine/dictionary/grammar_feature_sets.h"

namespace zr::lingc {

namespace {

// The code is walked from its highest bit, so a field may straddle two words. With start 14, width
// 3 and code 5 (binary 101), bit 14 gives 0x0002 in word 0 and bit 16 gives 0x8000 in word 1.
uint32_t FieldBits(const FeatureDef& f, int code, int word) {
  // The bits of `code` placed in word `word` of the set (bit 0 = MSB of word 0).
  uint32_t out = 0;
  for (int b = 0; b < f.width; ++b) {
    if (((code >> (f.width - 1 - b)) & 1) == 0) continue;
    const int bit = f.start + b;
    if (bit / 16 == word) out |= 0x8000u >> (bit % 16);
  }
  return out;
}

// The inverse of FieldBits: collects the field's bits, highest first, across word borders. The
// caller must supply as many words as the field reaches into.
int ReadField(const FeatureDef& f, const uint16_t* words) {
  int value = 0;
  for (int b = 0; b < f.width; ++b) {
    const int bit = f.start + b;
    value = (value << 1) | ((words[bit / 16] >> (15 - bit % 16)) & 1);
  }
  return value;
}

}  // namespace

// Entry 0 stays empty so that sets_ can be indexed directly by the set number, which starts at 1.
FeatureNames::FeatureNames() : sets_(kFeatureSetCount + 1) {
  for (int set = 1; set <= kFeatureSetCount; ++set) {
    int index = 0;
    for (const FeatureSetFeature& feature : FeatureSetFeatures(set)) {
      FeatureDef def;
      def.index = index++;
      def.width = feature.width;
      def.start = feature.start;
      for (const char* p = feature.codes; *p;) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        // An entry of the list is a letter, one separator character and a decimal code, so the
        // number starts at p + 2, and atoi stops at the space after it.
        def.codes[p[0]] = std::atoi(p + 2);
        while (*p != '\0' && *p != ' ') ++p;
      }
      sets_[set].push_back(def);
    }
  }
}

int FeatureNames::SetNumber(const std::string& name) {
  for (int set = 1; set <= kFeatureSetCount; ++set) {
    if (name == FeatureSetName(set)) return set;
  }
  return 0;
}

void FeatureNames::Read(const std::vector<SourceLine>& lines, Diagnostics& diagnostics) {
  int set = 0;
  for (const SourceLine& line : lines) {
    const std::vector<Token>& t = line.tokens;
    if (!line.indented) {
      // SetNumber runs only when the line has two tokens and the first is "set". Otherwise the
      // previous set's number would survive, so the branch clears it, and the indented lines up to
      // the next good header are skipped.
      if (t.size() != 2 || t[0].text != "set" || (set = SetNumber(t[1].text)) == 0) {
        diagnostics.Error(line, t[0], "expected \"set\" and a feature set name (XADJ ... XS0)");
        set = 0;
      }
      continue;
    }
    if (set == 0) continue;
    // atoi gives 0 for text that is not a number, which the range test below then refuses.
    const int position = std::atoi(t[0].text.c_str());
    if (position < 1 || position > FeatureCount(set)) {
      diagnostics.Error(line, t[0],
                        "position " + t[0].text + " is not a feature of " + FeatureSetName(set) + " (1-" +
                            std::to_string(FeatureCount(set)) + ")");
      continue;
    }
    FeatureDef& def = sets_[set][position - 1];
    if (t.size() < 2) {
      diagnostics.Error(line, t[0], "expected a feature name");
      continue;
    }
    // FindFeature also resolves "#n", so a name of that form within the set's range counts as
    // already taken.
    if (!def.name.empty() || FindFeature(set, t[1].text) >= 0) {
      diagnostics.Error(line, t[1], "feature " + t[1].text + " is named twice");
      continue;
    }
    def.name = t[1].text;
    for (size_t i = 2; i + 2 < t.size() + 0 && t[i + 1].text == "="; i += 3) {
      const std::string& letter = t[i].text;
      if (letter.size() != 1 || def.codes.count(letter[0]) == 0) {
        diagnostics.Error(
            line, t[i],
            "\"" + letter + "\" is not a letter of " + FeatureSetName(set) + " position " + std::to_string(position));
        continue;
      }
      if (def.values.count(t[i + 2].text)) {
        diagnostics.Error(line, t[i + 2], "value " + t[i + 2].text + " is named twice");
        continue;
      }
      def.values[t[i + 2].text] = letter[0];
      // A letter may be given several value names. emplace keeps the first, which ValueText
      // writes, while values accepts them all when reading.
      def.names.emplace(letter[0], t[i + 2].text);
    }
  }
}

int FeatureNames::FindFeature(int set, const std::string& name) const {
  if (set < 1 || set > kFeatureSetCount) return -1;
  if (name.size() > 1 && name[0] == '#') {
    const int n = std::atoi(name.c_str() + 1);
    return n >= 1 && n <= FeatureCount(set) ? n - 1 : -1;
  }
  for (const FeatureDef& def : sets_[set]) {
    if (def.name == name) return def.index;
  }
  return -1;
}

char FeatureNames::FindValue(int set, int feature, const std::string& value) const {
  const FeatureDef& def = sets_[set][feature];
  // A quoted letter needs no name in features.def, but the position must have a code for it.
  if (value.size() == 3 && value[0] == '\'' && value[2] == '\'') return def.codes.count(value[1]) ? value[1] : 0;
  const auto it = def.values.find(value);
  return it == def.values.end() ? 0 : it->second;
}

std::string FeatureNames::FeatureText(int set, int feature) const {
  const FeatureDef& def = sets_[set][feature];
  return def.name.empty() ? "#" + std::to_string(feature + 1) : def.name;
}

std::string FeatureNames::ValueText(int set, int feature, char letter) const {
  const FeatureDef& def = sets_[set][feature];
  const auto it = def.names.find(letter);
  return it == def.names.end() ? std::string("'") + letter + "'" : it->second;
}

void FeatureNames::Masks(int set, const std::vector<FeatureCondition>& conditions, std::vector<uint16_t>& required,
                         std::vector<uint16_t>& forbidden) const {
  const int words = FeatureSetWords(set);
  required.assign(words, 0);
  forbidden.assign(words, 0);
  // For a field of width 3 and code 5 (101), Equal requires 101 and forbids 010, Has requires 101
  // and leaves the middle bit open, and Not forbids 101. Conditions add up, as their bits are
  // or-ed into the same masks.
  for (const FeatureCondition& c : conditions) {
    const FeatureDef& def = sets_[set][c.feature];
    const int all = (1 << def.width) - 1;
    for (int w = 0; w < words; ++w) {
      if (c.kind != ConditionKind::Not) required[w] |= FieldBits(def, c.code, w);
      if (c.kind == ConditionKind::Equal) forbidden[w] |= FieldBits(def, ~c.code & all, w);
      if (c.kind == ConditionKind::Not) forbidden[w] |= FieldBits(def, c.code, w);
    }
  }
}

bool FeatureNames::Decode(int set, const uint16_t* required, const uint16_t* forbidden,
                          std::vector<FeatureCondition>& conditions) const {
  conditions.clear();
  for (const FeatureDef& def : sets_[set]) {
    const int r = ReadField(def, required), f = ReadField(def, forbidden);
    if (r == 0 && f == 0) continue;
    const int all = (1 << def.width) - 1;
    bool found = false;
    for (const auto& [letter, code] : def.codes) {
      ConditionKind kind;
      // Equal is tried before Has because the two give the same masks when the code has all its
      // bits set: nothing is left to forbid. Such a condition is therefore decoded as Equal.
      if (r == code && f == (~code & all)) {
        kind = ConditionKind::Equal;
      } else if (f == 0 && r == code) {
        kind = ConditionKind::Has;
      } else if (r == 0 && f == code) {
        kind = ConditionKind::Not;
      } else {
        continue;
      }
      conditions.push_back({def.index, kind, code});
      found = true;
      break;
    }
    // The field's bits match no single letter in any of the three forms, so no source condition
    // can express them.
    if (!found) return false;
  }
  // Masks of bits that belong to no feature cannot be written either.
  std::vector<uint16_t> r2, f2;
  Masks(set, conditions, r2, f2);
  for (size_t w = 0; w < r2.size(); ++w) {
    if (r2[w] != required[w] || f2[w] != forbidden[w]) return false;
  }
  return true;
}

std::string FeatureNames::ConditionText(int set, const FeatureCondition& c) const {
  const FeatureDef& def = sets_[set][c.feature];
  char letter = 0;
  // Letters are tried in map order, as in Decode, so when two share a code the lower one is
  // written.
  for (const auto& [l, code] : def.codes) {
    if (code == c.code) {
      letter = l;
      break;
    }
  }
  const std::string value = ValueText(set, c.feature, letter);
  const std::string name = FeatureText(set, c.feature);
  switch (c.kind) {
    case ConditionKind::Equal: return name + "=" + value;
    case ConditionKind::Has: return name + " has " + value;
    case ConditionKind::Not: return name + " not " + value;
  }
  return name;
}

}  // namespace zr::lingc
