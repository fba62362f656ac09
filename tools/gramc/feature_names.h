// The names that features.def gives to the fixed positions and value letters of the grammar-string
// feature sets; mask building for conditions and templates, and their decoding for dumps.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/gramc/source_text.h"

namespace zr::lingc {

// One position of a set: its fixed bits and legal letters, and the names features.def gives.
struct FeatureDef {
  int index = 0;  // 0-based position in the set
  int width = 0;
  int start = 0;
  std::string name;                    // "" when features.def does not name it
  std::map<char, int> codes;           // legal letter -> code
  std::map<std::string, char> values;  // value name -> letter
  std::map<char, std::string> names;   // letter -> first value name
};

enum class ConditionKind { Equal, Has, Not };

struct FeatureCondition {
  int feature = 0;  // index in the set
  ConditionKind kind = ConditionKind::Equal;
  int code = 0;
};

class FeatureNames {
 public:
  FeatureNames();
  // Reads features.def lines ("set XVP" then "  n name L=value ..."), reporting mistakes.
  void Read(const std::vector<SourceLine>& lines, Diagnostics& diagnostics);

  // The set number of "XADJ" ... "XS0"; 0 when none.
  static int SetNumber(const std::string& name);
  // The position of a feature named `name` or written "#n" (1-based); -1 when none.
  int FindFeature(int set, const std::string& name) const;
  const FeatureDef& Feature(int set, int index) const { return sets_[set][index]; }
  int FeatureCount(int set) const { return static_cast<int>(sets_[set].size()); }
  // The letter of a value written as a name or as 'c'; 0 when the feature has no such value.
  char FindValue(int set, int feature, const std::string& value) const;
  // The source form of a feature and of a value letter.
  std::string FeatureText(int set, int feature) const;
  std::string ValueText(int set, int feature, char letter) const;

  // Required and forbidden masks (one word per word of the set) for a list of conditions.
  void Masks(int set, const std::vector<FeatureCondition>& conditions, std::vector<uint16_t>& required,
             std::vector<uint16_t>& forbidden) const;
  // The conditions that give exactly these masks, or false when no list does.
  bool Decode(int set, const uint16_t* required, const uint16_t* forbidden,
              std::vector<FeatureCondition>& conditions) const;
  // The source form of one condition ("num=sg", "vform not ing").
  std::string ConditionText(int set, const FeatureCondition& condition) const;

 private:
  std::vector<std::vector<FeatureDef>> sets_;
};

}  // namespace zr::lingc
