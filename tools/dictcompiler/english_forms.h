// The inflected forms of English verbs and adjectives that the system dictionary lists as forms
// of their base words: regular forms by the spelling rules, irregular ones from WordNet's
// exception lists, and the forms of phrasal verbs ("gave up", "looking for").
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zr::dictc {

enum class FormKind {
  kThirdSingular,   // walks
  kPast,            // went (past only)
  kPastParticiple,  // walked (past and participle)
  kParticiple,      // gone (participle only)
  kGerund,          // walking
  kComparative,     // colder
  kSuperlative,     // coldest
};

struct WordForm {
  std::string text;
  FormKind kind;
};

// Regular spellings: "tries", "boxes"; "liked", "carried", "stopped"; "making", "stopping",
// "dying"; "colder", "bigger", "happier".
std::string ThirdSingular(const std::string& verb);
std::string RegularPast(const std::string& verb);
std::string Gerund(const std::string& verb);
std::string Comparative(const std::string& adjective);
std::string Superlative(const std::string& adjective);

// Irregular forms per base word, read from one of WordNet's exception lists (form, base).
class IrregularForms {
 public:
  IrregularForms() = default;
  explicit IrregularForms(const std::vector<std::pair<std::string, std::string>>& exceptions);
  const std::vector<std::string>* Of(const std::string& base) const;

 private:
  std::map<std::string, std::vector<std::string>> byBase_;
};

// The forms of a verb or phrasal verb (the first word inflects, the rest follows): irregular
// forms where WordNet lists them, the regular ones for the rest.
std::vector<WordForm> VerbForms(const std::string& verb, const IrregularForms& irregular);

// Comparative and superlative of a one-word adjective: irregular ones where listed, else the
// regular ones when the adjective takes them (one syllable, or two ending in "y"); none for
// longer adjectives ("more beautiful").
std::vector<WordForm> AdjectiveForms(const std::string& adjective, const IrregularForms& irregular);

}  // namespace zr::dictc
