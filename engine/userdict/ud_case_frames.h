// Case frames of user-dictionary entries: the grammar's case-frame text of an entry, built from
// its part of speech, subtypes and postpositions through a fixed table of rules and particle
// templates; and the particles an editor may offer for an entry's postposition fields.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/userdict/ud_grammar_codes.h"

// The order of case-frame keys: part of speech, then the subtype that belongs to it (verb,
// adjective or preposition), then the inflection; the other subtype fields take no part.
struct CaseFrameKeyLess {
  bool operator()(const UDGrammarKey& a, const UDGrammarKey& b) const;
};

// How one particle becomes one element of a case frame.
class ParticleTemplateTable {
 public:
  ParticleTemplateTable(const char* defaultFormat, std::map<std::string, std::string> overrides)
      : defaultFormat_(defaultFormat), overrides_(std::move(overrides)) {}
  // The element of a Shift-JIS particle: its override, else the default format filled with the
  // normalised particle.
  std::string FormatParticle(const std::string& particle) const;

 private:
  const char* defaultFormat_;  // one "%s", or null
  std::map<std::string, std::string> overrides_;
};

// The romanised form of a Shift-JIS text.
std::string KanaToRomajiString(const std::string& text);
// The key a particle is looked up under: "wo" for a text holding '<' or '>'; its romanised form
// when every character has one; else "wo<" + the text + ">".
std::string NormaliseParticle(const std::string& particle);

// The case frame of an entry with `key` (its inflection ignored) and the given postpositions
// (Shift-JIS, the non-empty ones in order). A key without a rule gives the empty frame; a missing
// particle counts as the empty text.
std::string BuildUserDictionaryCaseFrame(const UDGrammarKey& key, const std::vector<std::string>& particles);

// The particles (Shift-JIS) an editor may offer for an entry with `key`.
const std::vector<std::string>& ChooseParticleList(const UDGrammarKey& key);
