// Case frames of user-dictionary entries.
#include "engine/userdict/ud_case_frames.h"

#include <cstring>
#include <initializer_list>

#include "engine/common/romaji.h"

namespace {

// These numbers are the grossPOS values of UDGrammarKey. CaseFrameKeyLess uses them to decide
// which subtype field counts, so they must agree with the part-of-speech numbers that entry
// records carry.
constexpr int32_t kAdjective = 1, kAdverb = 2, kNoun = 3, kVerb = 4, kConjunction = 5, kPreposition = 6,
                  kPrepositionalPhrase = 7;

// Override keys are normalised particles. "ga", "no" and "wo" get a case label of their own; any
// other particle takes the default, so "ni" becomes "(NP* :+ni:PostP)".
const ParticleTemplateTable& NounPhraseTemplates() {
  static const ParticleTemplateTable table(
      "(NP* :+%s:PostP)", {{"ga", "(NP* :+ga:Nom)"}, {"no", "(NP* :+no:Gen)"}, {"wo", "(NP* :+wo:Acc)"}});
  return table;
}

// The override key "kotowo" has no hyphen although its output does, because it must equal what
// NormaliseParticle returns. "to" has no override and gives "(NCOMP :=to:PostP)".
const ParticleTemplateTable& NounComplementTemplates() {
  static const ParticleTemplateTable table("(NCOMP :=%s:PostP)", {{"kotowo", "(NCOMP :=koto-wo:Acc)"}});
  return table;
}

// A rule with particleCount above 0 must have templates, since BuildUserDictionaryCaseFrame
// dereferences them once per particle without a null check.
struct CaseFrameRule {
  const char* format;                      // particleCount "%s"; empty without particles
  const ParticleTemplateTable* templates;  // null for rules without particles
  int particleCount;
};

// Leaves the inflection at 0, the value BuildUserDictionaryCaseFrame sets before it searches the
// rules.
UDGrammarKey Key(int32_t pos, int32_t verb = 0, int32_t preposition = 0, int32_t adjective = 0) {
  return UDGrammarKey{pos, 0, verb, preposition, adjective};
}

using CaseFrameRules = std::map<UDGrammarKey, CaseFrameRule, CaseFrameKeyLess>;

// Built on first use. The rules keep pointers to the template tables, which are function-local
// statics and so outlive any look-up during the run.
const CaseFrameRules& Rules() {
  static const CaseFrameRules rules = [] {
    const CaseFrameRule none{"", nullptr, 0};
    const CaseFrameRule prepObject{"%s (PREP :=DEL03)", &NounPhraseTemplates(), 1};
    const CaseFrameRule object{"%s", &NounPhraseTemplates(), 1};
    const CaseFrameRule objectAndPrep{"%s (?ADVP*) %s (PREP :=DEL03)", &NounPhraseTemplates(), 2};
    return CaseFrameRules{
        {Key(kAdverb), none},
        {Key(kNoun), none},
        {Key(kConjunction), none},
        {Key(kPreposition, 0, 1), none},
        {Key(kPreposition, 0, 2), none},
        {Key(kPrepositionalPhrase), none},
        {Key(kAdjective, 0, 0, 1), none},
        {Key(kAdjective, 0, 0, 2), prepObject},
        {Key(kVerb, 5), none},
        {Key(kVerb, 7), none},
        {Key(kVerb, 6), prepObject},
        {Key(kVerb, 8), prepObject},
        {Key(kVerb, 1), object},
        {Key(kVerb, 3), object},
        {Key(kVerb, 2), objectAndPrep},
        {Key(kVerb, 4), objectAndPrep},
        {Key(kVerb, 9), {"%s", &NounComplementTemplates(), 1}},
    };
  }();
  return rules;
}

// `format` with each "%s" in turn replaced by the next argument (an absent one by nothing).
std::string Fill(const char* format, const std::vector<std::string>& arguments) {
  std::string text;
  size_t next = 0;
  for (const char* c = format; *c; ++c) {
    // Inserted arguments are not scanned again, so a "%s" inside a particle stays literal. A '%'
    // before any other character is copied as it is.
    if (c[0] == '%' && c[1] == 's') {
      if (next < arguments.size()) text += arguments[next];
      ++next;
      ++c;
    } else {
      text.push_back(*c);
    }
  }
  return text;
}

std::vector<std::string> KanaList(std::initializer_list<const char*> romanised) {
  std::vector<std::string> list;
  for (const char* item : romanised) list.push_back(zr::RomajiToJapaneseString(item, false));
  return list;
}

const std::vector<std::string>& GeneralParticleList() {
  static const std::vector<std::string> list =
      KanaList({"wo", "ni", "kara", "to", "de", "he", "made", "yori", "no", "ga"});
  return list;
}

const std::vector<std::string>& ReportingVerbParticleList() {
  static const std::vector<std::string> list = KanaList({"to", "koto-wo", "koto-nituite"});
  return list;
}

const std::vector<std::string>& NoParticleList() {
  static const std::vector<std::string> list;
  return list;
}

}  // namespace

bool CaseFrameKeyLess::operator()(const UDGrammarKey& a, const UDGrammarKey& b) const {
  if (a.grossPOS != b.grossPOS) return a.grossPOS < b.grossPOS;
  // A subtype is compared only for its own part of speech, so a verb key with verbSubtype 2 and a
  // stray adjectiveSubtype 1 still finds the rule Key(kVerb, 2).
  if (a.grossPOS == kVerb && a.verbSubtype != b.verbSubtype) return a.verbSubtype < b.verbSubtype;
  if (a.grossPOS == kAdjective && a.adjectiveSubtype != b.adjectiveSubtype)
    return a.adjectiveSubtype < b.adjectiveSubtype;
  if (a.grossPOS == kPreposition && a.prepositionSubtype != b.prepositionSubtype)
    return a.prepositionSubtype < b.prepositionSubtype;
  return a.inflection < b.inflection;
}

std::string ParticleTemplateTable::FormatParticle(const std::string& particle) const {
  std::string normalised = NormaliseParticle(particle);
  if (auto found = overrides_.find(normalised); found != overrides_.end()) return found->second;
  return defaultFormat_ ? Fill(defaultFormat_, {normalised}) : std::string();
}

std::string KanaToRomajiString(const std::string& text) { return zr::KanaToRomaji(text.c_str()); }

std::string NormaliseParticle(const std::string& particle) {
  // A text made by the "wo<...>" fallback below contains brackets, so normalising it a second time
  // gives plain "wo".
  if (particle.find_first_of("<>") != std::string::npos) return "wo";
  std::string romanised = KanaToRomajiString(particle);
  // A byte from 0x80 up means that some character kept its Shift-JIS form. The loop variable is
  // unsigned because plain char may be signed, and the test would then never succeed.
  for (unsigned char c : romanised)
    if (c >= 0x80) return "wo<" + particle + ">";
  return romanised;
}

// With verb subtype 2 and the particles for "wo" and "ni" the result is "(NP* :+wo:Acc) (?ADVP*)
// (NP* :+ni:PostP) (PREP :=DEL03)". Particles beyond the rule's count are ignored.
std::string BuildUserDictionaryCaseFrame(const UDGrammarKey& key, const std::vector<std::string>& particles) {
  UDGrammarKey lookup = key;
  // The rules are stored with inflection 0 and the key order compares inflections, so without this
  // only keys of form 0 would find a rule.
  lookup.inflection = 0;
  auto found = Rules().find(lookup);
  if (found == Rules().end()) return std::string();
  const CaseFrameRule& rule = found->second;
  std::vector<std::string> elements;
  for (int i = 0; i < rule.particleCount; ++i)
    elements.push_back(rule.templates->FormatParticle(i < static_cast<int>(particles.size()) ? particles[i] : ""));
  return Fill(rule.format, elements);
}

// Follows the rules above: keys whose frame takes no particle get the empty list, and verb subtype
// 9 gets the list for its complement templates. A verb subtype without a rule still gets the
// general list. The lists are statics, so the reference stays valid.
const std::vector<std::string>& ChooseParticleList(const UDGrammarKey& key) {
  if (key.grossPOS == kVerb) {
    if (key.verbSubtype == 5 || key.verbSubtype == 7) return NoParticleList();
    if (key.verbSubtype == 9) return ReportingVerbParticleList();
    return GeneralParticleList();
  }
  if (key.grossPOS == kAdjective && key.adjectiveSubtype == 2) return GeneralParticleList();
  return NoParticleList();
}
