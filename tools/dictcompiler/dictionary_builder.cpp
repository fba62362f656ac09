// Builds the system and technical dictionary models from edict, WordNet and the core lexicon.
#include "tools/dictcompiler/dictionary_builder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/common/sjis_text.h"

namespace zr::dictc {

namespace {

constexpr char kKinds[][5] = {"noun", "verb", "adj", "adv"};
constexpr char kWordNetPos[] = {'n', 'v', 'a', 'r'};

// A word of two to six capitals and digits with two capitals or a capital and a digit ("CD",
// "PTA", "NASA", "MP3", "G7", "3D").
bool IsAbbreviation(const std::string& word) {
  if (word.size() < 2 || word.size() > 6) return false;
  int capitals = 0, digits = 0;
  for (char c : word) {
    if (std::isupper(static_cast<unsigned char>(c)))
      ++capitals;
    else if (std::isdigit(static_cast<unsigned char>(c)))
      ++digits;
    else
      return false;
  }
  return capitals >= 2 || (capitals == 1 && digits > 0);
}

// The gloss reduced to a plain English word or phrase: remarks in parentheses removed, blanks
// collapsed, trailing punctuation dropped. Empty when anything but letters, blanks, hyphens,
// apostrophes and full stops remains, but for words of capitals and digits ("MP3", "3D"): other
// words with digits ("1900s", "carbon-14") and numbers, which the engine reads as such, go.
// `hadRemark` tells whether a remark was removed.
std::string CleanGloss(const std::string& gloss, bool& hadRemark) {
  std::string out;
  int depth = 0;
  hadRemark = false;
  for (char c : gloss) {
    if (c == '(') {
      ++depth;
      hadRemark = true;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      out += c;
    }
  }
  std::string collapsed;
  for (char c : out) {
    if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += c;
  }
  while (!collapsed.empty() &&
         (collapsed.back() == ' ' || collapsed.back() == '.' || collapsed.back() == '!' || collapsed.back() == '?'))
    collapsed.pop_back();
  std::istringstream words(collapsed);
  for (std::string word; words >> word;) {
    if (std::any_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      if (!IsAbbreviation(word)) return {};
      continue;
    }
    for (char c : word)
      if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-' && c != '\'' && c != '.') return {};
  }
  return Lower(collapsed);
}

// A gloss that is a proper name as WordNet spells it ("Japan", "New York") or an abbreviation
// ("MP3", "3D"): remarks removed, capital first unless an abbreviation; empty otherwise.
std::string CleanName(const std::string& gloss) {
  bool remark = false;
  std::string lower = CleanGloss(gloss, remark);
  if (lower.empty()) return {};
  std::string out;
  int depth = 0;
  for (char c : gloss) {
    if (c == '(')
      ++depth;
    else if (c == ')')
      depth = depth > 0 ? depth - 1 : 0;
    else if (depth == 0 && !(c == ' ' && (out.empty() || out.back() == ' ')))
      out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  if (out.empty() || !(std::isupper(static_cast<unsigned char>(out[0])) || IsAbbreviation(out)) || Lower(out) != lower)
    return {};
  return out;
}

bool EndsWithChar(const std::string& word, const std::string& ending) {
  if (ending.size() > word.size()) return false;
  // The ending must start on a character boundary of the Shift-JIS word.
  size_t at = word.size() - ending.size();
  size_t i = 0;
  while (i < at) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    i += IsSJISLeadByte(c) ? 2 : 1;
  }
  return i == at && word.compare(at, ending.size(), ending) == 0;
}

// The English kind a grammar-code name belongs to, by its first letters.
std::string KindOfCode(const std::string& name) {
  for (const char* verbLike : {"AUX", "BE", "HAVE"})
    if (name.rfind(verbLike, 0) == 0) return "verb";
  if (name.rfind("ADJ", 0) == 0) return "adj";
  if (name.rfind("ADV", 0) == 0) return "adv";
  if (name.rfind("N", 0) == 0) return "noun";
  if (name.rfind("V", 0) == 0) return "verb";
  return {};
}

// The plural class of a noun (the 12th character of its first grammar string), which decides
// the plural rules of the rewriting dictionaries that lead its regular plural back to it: class
// M takes 'ies', 'ches', 'shes', 'xes' and plain 's'; class 6 also 'ses' and 'zes' after a
// stem that ends in s or z ('buses', 'buzzes'); class 8 takes a plain 's' after 'ie' ('pies').
// Plurals of words ending in 'se', 'xe' or 'che' ('houses') are reached by no class.
char NounPluralClass(const std::string& noun) {
  const std::string last = noun.substr(noun.rfind(' ') == std::string::npos ? 0 : noun.rfind(' ') + 1);
  auto ends = [&](const char* s) { return last.size() > std::strlen(s) && last.ends_with(s); };
  if (ends("s") || ends("z")) return '6';
  if (ends("ie")) return '8';
  return 'M';
}

// True for nouns whose regular plural (+s) no plural class leads back to them: the rules strip
// 'es' or rewrite 'ses' and 'lves' first ('houses' gives 'housis', 'valves' 'valf'). The
// compiler lists such plurals as forms of their nouns.
bool PluralNeedsItsOwnEntry(const std::string& noun) {
  for (const char* ending : {"se", "xe", "che", "she", "lve"}) {
    if (noun.size() > std::strlen(ending) && noun.ends_with(ending)) return true;
  }
  return false;
}

// Grammar strings in the shapes of the generic-entry templates. Nouns: countable singular with
// the plural class that the plural rules match, uncountable (U: no plural), plural; proper
// names as the PN_SING template. Verbs: agreement, tense, form and participle in the first
// four places, a verb with a particle or preposition carries it as its second string.
constexpr char kNounString2[] = "000000000000000";
// The weight one place further down a reading's translation list costs (8/2048): enough to break
// ties, too little to outweigh a semantic preference.
constexpr int kTranslationRankStep = 8;
constexpr char kVerbBase[] = "P1I0__0000______________";
constexpr char kVerbPresent[] = "P1____0000______________";
constexpr char kVerbThird[] = "S1____0000______________";
constexpr char kVerbPast[] = "C2____0000______________";
constexpr char kVerbGerund[] = "0_G__10000______________";
constexpr char kAdjective[] = "00000000000_____________";
constexpr char kComparative[] = "00100000000_____________";
constexpr char kSuperlative[] = "00200000000_____________";
constexpr char kAdverb[] = "111100100000____________";

GrammarStrings CountNounStrings(const std::string& headword) {
  return {std::string("SSSC1101110") + NounPluralClass(Lower(headword)) + "0__", kNounString2, ""};
}
GrammarStrings MassNounStrings() { return {"SSSC1101110U0__", kNounString2, ""}; }
GrammarStrings PluralNounStrings() { return {"PPPC1100120U0__", kNounString2, ""}; }
GrammarStrings NameStrings() { return {"SSSC1112110U00_", "014000000000000", "_____________0__1_______"}; }

// The first string of a verb form; a transitive participle marks its object place ("11").
std::string VerbFormString(FormKind kind, bool transitive) {
  switch (kind) {
    case FormKind::kThirdSingular: return kVerbThird;
    case FormKind::kPast: return kVerbPast;
    case FormKind::kPastParticiple: return transitive ? "C2_D110000______________" : "C2_D__0000______________";
    case FormKind::kParticiple: return transitive ? "0__D110000______________" : "0__D__0000______________";
    case FormKind::kGerund: return kVerbGerund;
    case FormKind::kComparative: return kComparative;
    case FormKind::kSuperlative: return kSuperlative;
  }
  return {};
}

bool IsVerbCode(const std::string& name) {
  return name.size() >= 3 && name[0] == 'V' && (name[1] == 'T' || name[1] == 'I') &&
         std::isdigit(static_cast<unsigned char>(name[2]));
}

// The semantic class of a name preset that says what the name names ("name.place" a place,
// "name.organization" a company or body, "name.product" a product or program); null for any other
// text, and for the plain "name" of a person.
const char* NameClassOf(const std::string& preset) {
  static const std::map<std::string, const char*> kClasses = {
      {"name.place", "place"}, {"name.organization", "organization"}, {"name.product", "product"}};
  auto it = kClasses.find(preset);
  return it == kClasses.end() ? nullptr : it->second;
}

// Expands a preset name of the core lexicon into grammar strings; false for any other text.
bool PresetGrammarStrings(const std::string& preset, const std::string& code, const std::string& headword,
                          GrammarStrings& out) {
  const bool transitive = code.rfind("VT", 0) == 0;
  static const std::map<std::string, FormKind> kForms = {{"verb.3sg", FormKind::kThirdSingular},
                                                         {"verb.past", FormKind::kPast},
                                                         {"verb.pastppl", FormKind::kPastParticiple},
                                                         {"verb.ppl", FormKind::kParticiple},
                                                         {"verb.ger", FormKind::kGerund},
                                                         {"adj.cmp", FormKind::kComparative},
                                                         {"adj.sup", FormKind::kSuperlative}};
  if (preset == "noun")
    out = CountNounStrings(headword);
  else if (preset == "noun.mass")
    out = MassNounStrings();
  else if (preset == "noun.plural")
    out = PluralNounStrings();
  else if (preset == "name" || NameClassOf(preset))
    out = NameStrings();
  else if (preset == "verb")
    out = {kVerbBase, "", ""};
  else if (preset == "verb.pres")
    out = {kVerbPresent, "", ""};
  else if (kForms.count(preset))
    out = {VerbFormString(kForms.at(preset), transitive), "", ""};
  else if (preset == "adj")
    out = {kAdjective, "", ""};
  else if (preset == "adv")
    out = {kAdverb, "", ""};
  else
    return false;
  return true;
}

// The text with its ASCII small letters made capitals.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The word with its first letter a capital, as WordNet spells a name ("alps" Alps).
std::string Capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// The verbs whose -ing form (`ending` "ing", `inflect` Gerund) or past (`ending` "ed", `inflect`
// RegularPast) is the word: "shipping" ship, "shaping" shape, "cashed" cash, "carried" carry.
std::vector<std::string> VerbBases(const std::string& word, const std::string& ending,
                                   std::string (*inflect)(const std::string&)) {
  if (word.size() < ending.size() + 3 || !word.ends_with(ending) ||
      word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
    return {};
  const std::string stem = word.substr(0, word.size() - ending.size());
  std::vector<std::string> bases;
  for (const std::string& base :
       {stem, stem + "e", stem.substr(0, stem.size() - 1), stem.substr(0, stem.size() - 1) + "y"})
    if (inflect(base) == word && std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
  return bases;
}

std::vector<std::string> GerundBases(const std::string& word) { return VerbBases(word, "ing", Gerund); }

// Words that make a verb phrase a particle or prepositional verb ("give up", "look for").
bool IsVerbParticle(const std::string& word) {
  static const std::set<std::string> kParticles = {
      "about", "across", "after", "against", "along",   "around",   "at",    "away",    "back",  "by",
      "down",  "for",    "from",  "in",      "into",    "off",      "on",    "out",     "over",  "through",
      "to",    "up",     "upon",  "with",    "without", "together", "apart", "forward", "aside", "behind"};
  return kParticles.count(word) != 0;
}

// Native words written with kanji come before katakana loanwords among translations that are
// otherwise alike; kana spellings of words edict marks as usually written in kana ("uk") and
// kana adverbs lose nothing.
int KanaPenalty(const std::string& sjis, bool usuallyKana) {
  bool hiragana = false, other = false;
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    const unsigned char lead = static_cast<unsigned char>(sjis[i]);
    if (lead < 0x81) return 0;  // ASCII inside: leave it alone
    if (lead == 0x82)
      hiragana = true;
    else if (lead != 0x83 && lead != 0x81)
      other = true;
  }
  if (other) return 0;
  if (hiragana) return usuallyKana ? 0 : 20;
  return 150;
}

// Whether a stored noun translation ("{ハンター}") is a katakana word: the spelling of a loanword
// from its sound, and so of a name spelled as that word.
bool IsKatakanaNoun(const std::string& stored) {
  if (stored.size() < 4 || stored.front() != '{' || stored.back() != '}') return false;
  bool katakana = false;
  for (size_t i = 1; i + 2 < stored.size(); i += 2) {
    const unsigned char lead = static_cast<unsigned char>(stored[i]);
    if (lead != 0x83 && lead != 0x81) return false;  // 0x81: the long-vowel mark and the middle dot
    katakana = katakana || lead == 0x83;
  }
  return katakana && stored.size() % 2 == 0;
}

// The characters of a Shift-JIS text, each as its one or two bytes.
std::vector<std::string> Characters(const std::string& sjis) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const size_t length = IsSJISLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    chars.push_back(sjis.substr(i, length));
    i += length - 1;
  }
  return chars;
}

// Shorter words are the more common ones, but a single kanji is mostly a bound or literary form
// (報 beside 情報): a small penalty for long words and a larger one for lone kanji.
int LengthPenalty(const std::string& sjis) {
  const int chars = static_cast<int>(Characters(sjis).size());
  const bool kanji = !sjis.empty() && static_cast<unsigned char>(sjis[0]) >= 0x88;
  if (chars == 1 && kanji) return 60;
  return 8 * std::min(std::max(chars - 3, 0), 5);
}

// The spellings an adverb made from the English adjective may have ("financial" financially,
// "happy" happily, "able" ably, "basic" basically, "full" fully, "true" truly, "quick" quickly);
// only those WordNet lists as adverbs are used. An adjective of several words makes none.
std::vector<std::string> AdverbSpellings(const std::string& adjective) {
  if (adjective.size() < 3 || adjective.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) return {};
  const std::string stem = adjective.substr(0, adjective.size() - 1);
  const char last = adjective.back();
  std::vector<std::string> out = {adjective + "ly"};
  if (last == 'y') out.push_back(stem + "ily");
  if (last == 'e') out.push_back(stem + "y");
  if (last == 'e') out.push_back(stem + "ly");
  if (adjective.ends_with("ic")) out.push_back(adjective + "ally");
  if (adjective.ends_with("ll")) out.push_back(adjective + "y");
  return out;
}

// The Japanese adverb of an adjective's translation: an i-adjective in its -ku form (速い 速く),
// an adjectival noun with ni (財政的 財政的に); empty for other classes.
std::string AdverbOfAdjective(const std::string& sjis, const std::string& marker) {
  static const std::string kI = "\x82\xA2", kKu = "\x82\xAD", kNi = "\x82\xC9";  // い く に
  if (marker == "adj-na") return sjis + kNi;
  if (marker == "adj-i" && EndsWithChar(sjis, kI) && sjis.size() > kI.size())
    return sjis.substr(0, sjis.size() - kI.size()) + kKu;
  return {};
}

}  // namespace

struct DictionaryBuilder::Candidate {
  std::string stored;
  int targetPOS = 0;
  int score = 0;
  bool intransitiveOnly = false;  // edict marks the sense vi and not vt
  bool common = false;            // edict's "(P)" mark
  bool transitiveOnly = false;    // vt and not vi
  bool borrowed = false;          // lent by a synonym (BorrowFromSynonyms)
};

struct DictionaryBuilder::Reading {
  int grammarCode = 0;
  std::string kind;
};

DictionaryBuilder::DictionaryBuilder(const BuildInputs& inputs, const BuildOptions& options, Diagnostics& diag)
    : in_(inputs),
      options_(options),
      diag_(diag),
      verbForms_(inputs.wordnet.exceptions[1]),
      adjectiveForms_(inputs.wordnet.exceptions[2]),
      nounClasses_(inputs.wordnet, inputs.maps.nounClasses, diag) {
  for (const EnglishKind& k : in_.maps.kinds) kinds_[k.kind] = &k;
  auto checkAtom = [&](const std::string& atom, int line) {
    if (!in_.semanticAtoms.count(atom))
      diag_.Error("noun_classes.map", line, 1, "unknown semantic atom '" + atom + "'");
  };
  for (const auto& [lemma, atom] : in_.maps.nounClasses.words) checkAtom(atom, 0);
  for (const NounClassRules::Synset& s : in_.maps.nounClasses.synsets) checkAtom(s.atom, s.line);
  for (const auto& [file, atom] : in_.maps.nounClasses.files) checkAtom(atom, 0);
  for (const char* k : {"noun", "verb", "verb-i", "adj", "adv"})
    if (!kinds_.count(k)) diag_.Error("english_kinds.map", 0, 0, std::string("kind '") + k + "' is missing");
  auto n = in_.japaneseSymbols.find("N");
  if (n == in_.japaneseSymbols.end())
    diag_.Error("japanese_symbol_names.txt", 0, 0, "symbol 'N' is missing");
  else
    nounSymbol_ = n->second;
  for (const CoreReading& r : in_.core.readings) {
    if (IsCoreName(r))
      coreNames_.try_emplace(r.headword, &r);
    else
      coreByHeadword_[Lower(r.headword)].push_back(&r);
  }
  for (const CoreLexicon::NoReading& r : in_.core.noReadings) {
    if (std::find(std::begin(kKinds), std::end(kKinds), r.kind) == std::end(kKinds))
      diag_.Error("core.lex", r.line, 1, "@no-reading kind '" + r.kind + "' is not noun, verb, adj or adv");
    noReadings_.insert(Lower(r.headword) + '\t' + r.kind);
  }
  std::set<std::string> irregularNouns;
  nounForms_ = in_.wordnet.exceptions[0];
  for (const auto& [form, base] : nounForms_) {
    irregularNouns.insert(base);
    if (form != base) pluralLemmas_.insert(form);
  }
  auto nouns = in_.wordnet.lemmas.find('n');
  if (nouns == in_.wordnet.lemmas.end()) return;
  for (const std::string& noun : nouns->second) {
    if (irregularNouns.count(noun)) continue;
    if (PluralNeedsItsOwnEntry(noun)) nounForms_.emplace_back(noun + "s", noun);
    // "man" compounds make their plurals in "men" ("women", "policemen", "freshmen"), which
    // WordNet leaves to its rules: a word ending in "man" after a noun of its own, a blank or
    // "wo", or whose plural in "men" is no other word WordNet knows ("omen" is not Oman's).
    if (!noun.ends_with("man")) continue;
    const std::string head = noun.substr(0, noun.size() - 3);
    const bool menIsAWord = in_.wordnet.Has(head + "men", 'n') || in_.wordnet.Has(head + "men", 'v') ||
                            in_.wordnet.Has(head + "men", 'a') || in_.wordnet.Has(head + "men", 'r');
    if (head.empty() || head == "wo" || head.back() == ' ' || head.back() == '-' || nouns->second.count(head) ||
        !menIsAWord)
      nounForms_.emplace_back(head + "men", noun);
  }
}

bool DictionaryBuilder::IsPlaceVerbWithPreposition(const std::string& verb, const std::string& word) const {
  // Lexicographer files of verbs of motion, of contact (sitting, standing, lying) and of being.
  constexpr int kContact = 35, kMotion = 38, kStative = 42;
  static const std::set<std::string> kPlacePrepositions = {"to", "at", "from", "in", "into", "on", "onto", "upon"};
  if (!kPlacePrepositions.count(word)) return false;
  auto file = in_.wordnet.verbFiles.find(verb);
  if (file == in_.wordnet.verbFiles.end() ||
      (file->second != kContact && file->second != kMotion && file->second != kStative))
    return false;
  auto core = coreByHeadword_.find(verb);
  if (core == coreByHeadword_.end()) return false;
  for (const CoreReading* r : core->second)
    if (r->grammarCode.rfind("VI", 0) == 0 && r->cfOf.empty()) return true;
  return false;
}

int DictionaryBuilder::Code(const std::string& name, const std::string& file, int line) const {
  auto it = in_.grammarCodes.find(name);
  if (it == in_.grammarCodes.end()) {
    diag_.Error(file, line, 1, "unknown grammar code '" + name + "'");
    return -1;
  }
  return it->second;
}

uint32_t DictionaryBuilder::TranslationKey(const std::string& headword, int grammarCode, const std::string& text,
                                           std::unordered_map<uint32_t, int>& used) {
  const std::string material = Lower(headword) + '\x1f' + std::to_string(grammarCode) + '\x1f' + text;
  for (uint32_t salt = 0;; ++salt) {
    uint32_t h = 2166136261u;
    for (unsigned char c : material) h = (h ^ c) * 16777619u;
    for (int i = 0; i < 4; ++i) h = (h ^ ((salt >> (8 * i)) & 0xFF)) * 16777619u;
    if (h != 0 && used.emplace(h, 1).second) return h;
  }
}

bool DictionaryBuilder::StoreJapanese(const std::string& japanese, const std::string& marker, std::string& stored,
                                      int& targetPOS, std::string& kind) const {
  // Braces delimit the copied text of the notation, so a word may not hold them itself.
  for (size_t i = 0; i < japanese.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(japanese[i]);
    if (IsSJISLeadByte(c))
      ++i;
    else if (c == '{' || c == '}')
      return false;
  }
  for (const JapaneseClassRule& rule : in_.maps.classRules) {
    if (rule.marker != marker || !EndsWithChar(japanese, rule.ending)) continue;
    const std::string stem = japanese.substr(0, japanese.size() - rule.ending.size());
    if (stem.empty() && rule.ending.empty()) return false;
    auto symbol = in_.japaneseSymbols.find(rule.className);
    if (symbol == in_.japaneseSymbols.end()) {
      diag_.Error("japanese_classes.map", 0, 0, "class '" + rule.className + "' is no Japanese symbol");
      return false;
    }
    stored = "{" + stem + "}" + rule.code;
    targetPOS = symbol->second;
    kind = rule.kind;
    return true;
  }
  return false;
}

bool DictionaryBuilder::IsNewAbbreviation(const std::string& word) const {
  if (!IsAbbreviation(word)) return false;
  const std::string lower = Lower(word);
  if (coreByHeadword_.count(lower)) return false;
  for (char pos : kWordNetPos)
    if (in_.wordnet.Has(lower, pos)) return false;
  return true;
}

bool DictionaryBuilder::IsVerbParticiple(const std::string& word) const {
  for (const std::string& base : VerbBases(word, "ed", RegularPast))
    if (in_.wordnet.Has(base, 'v')) return true;
  for (const std::string& base : GerundBases(word))
    if (in_.wordnet.Has(base, 'v')) return true;
  return false;
}

bool DictionaryBuilder::AcceptsEnglish(const std::string& word, const std::string& kind) const {
  if (word.empty()) return false;
  auto core = coreByHeadword_.find(word);
  if (core != coreByHeadword_.end())
    for (const CoreReading* r : core->second)
      if (KindOfCode(r->grammarCode) == kind) return true;
  for (int i = 0; i < 4; ++i)
    if (kind == kKinds[i]) return in_.wordnet.Has(word, kWordNetPos[i]);
  return false;
}

void DictionaryBuilder::CollectCandidates(const std::string& fieldTag, CandidateMap& out) const {
  // Translations of "to belong to" offered to "belong" when no gloss translates "belong" itself.
  CandidateMap withoutParticle;
  // Adverbs made from the translations of their adjective ("financially" 財政的に from
  // "financial" 財政的), offered only to adverbs that no gloss translates itself.
  CandidateMap fromAdjective;
  // Nouns of doing (edict's vs nouns) glossed with a verb's -ing form ("shipping" 出荷), offered as
  // that verb's translations (出荷する) when no gloss translates the verb itself; to a word of the
  // core lexicon only when tagged text shows the verb in common use ("ship", not "school": a
  // rare verb reading would take "to school" for an infinitive).
  constexpr uint32_t kCoreGerundVerbCount = 5;
  CandidateMap fromGerund;
  for (const EdictEntry& e : in_.edict) {
    for (const EdictSense& s : e.senses) {
      const auto has = [&](const std::string& tag) {
        return std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end();
      };
      if (!fieldTag.empty() && !has(fieldTag)) continue;
      const bool kana = has("uk") && !e.reading.empty();
      // Tags of the kanji spelling (ateji, irregular kanji) say nothing of a word stored in kana.
      static const std::set<std::string> kSpellingTags = {"ateji", "iK", "ik", "io"};
      bool lowValue = false;
      for (const std::string& t : s.tags)
        lowValue = lowValue || (in_.maps.lowValueTags.count(t) && !(kana && kSpellingTags.count(t)));
      const std::string& japanese = kana ? e.reading : e.word;
      const bool vi = std::find(s.markers.begin(), s.markers.end(), "vi") != s.markers.end();
      const bool vt = std::find(s.markers.begin(), s.markers.end(), "vt") != s.markers.end();
      for (const std::string& marker : s.markers) {
        Candidate c;
        std::string kind;
        if (!StoreJapanese(japanese, marker, c.stored, c.targetPOS, kind)) continue;
        c.intransitiveOnly = vi && !vt;
        c.common = e.common;
        c.transitiveOnly = vt && !vi;
        for (size_t j = 0; j < s.glosses.size(); ++j) {
          c.score = (e.common ? 1000 : 0) - 40 * s.number - 25 * static_cast<int>(j) - (lowValue ? 600 : 0) +
                    (s.glosses.size() == 1 ? 10 : 0) - KanaPenalty(japanese, kana || kind == "adv") -
                    LengthPenalty(japanese);
          bool remark = false;
          // Proper names keep their capitals: "Japan" is a name, "japan" lacquer.
          if (kind == "noun" && fieldTag.empty()) {
            const std::string name = CleanName(s.glosses[j]);
            // An obscure or archaic rendering of a name is worse than the name itself.
            // Nor is an abbreviation (加 for Canada).
            if (!name.empty() && !lowValue && !has("abbr") &&
                (in_.wordnet.names.count(name) || IsNewAbbreviation(name))) {
              Candidate n = c;  // names are often written in katakana: no penalty for it
              n.score += KanaPenalty(japanese, kana);
              out[name + "\tname"].push_back(n);
            }
          }
          std::string english = CleanGloss(s.glosses[j], remark);
          if (kind == "verb") {
            if (english.rfind("to ", 0) == 0) {
              english = english.substr(3);
              if (english.rfind("be ", 0) == 0) continue;
            } else if (marker != "vs") {
              continue;
            } else {
              for (const std::string& verb : GerundBases(english))
                if (AcceptsEnglish(verb, kind) &&
                    (!coreByHeadword_.count(verb) || in_.wordnet.Count(verb, 'v') >= kCoreGerundVerbCount))
                  fromGerund[verb + '\t' + kind].push_back(c);
            }
          } else if (kind == "noun") {
            for (const char* article : {"a ", "an ", "the "})
              if (english.rfind(article, 0) == 0) english = english.substr(std::strlen(article));
          }
          // "to belong to" may also translate "belong", when WordNet knows the verb alone; so
          // may "to consist of" translate "consist".
          if (kind == "verb") {
            const size_t blank = english.rfind(' ');
            const std::string alone = blank == std::string::npos ? "" : english.substr(0, blank);
            const std::string last = blank == std::string::npos ? "" : english.substr(blank + 1);
            if (!alone.empty() && alone.find(' ') == std::string::npos && (IsVerbParticle(last) || last == "of") &&
                AcceptsEnglish(alone, kind))
              withoutParticle[alone + '\t' + kind].push_back(c);
          }
          if (kind == "adj" && english.find(' ') == std::string::npos) {
            const std::string adverb = AdverbOfAdjective(japanese, marker);
            Candidate a = c;
            std::string adverbKind;
            if (!adverb.empty() && StoreJapanese(adverb, "adv", a.stored, a.targetPOS, adverbKind))
              for (const std::string& spelling : AdverbSpellings(english))
                if (AcceptsEnglish(spelling, "adv")) fromAdjective[spelling + "\tadv"].push_back(a);
          }
          if (!AcceptsEnglish(english, kind)) continue;
          c.score -= remark ? 5 : 0;
          out[english + '\t' + kind].push_back(c);
          c.score += remark ? 5 : 0;
        }
      }
    }
  }
  for (auto& [key, list] : withoutParticle) out.try_emplace(key, std::move(list));
  for (auto& [key, list] : fromAdjective) out.try_emplace(key, std::move(list));
  for (auto& [key, list] : fromGerund) out.try_emplace(key, std::move(list));
  // Best first; a text that several entries or senses give for the same word gains for each
  // further one and is kept once; ties in text order for stable output.
  for (auto& [key, list] : out) {
    std::map<std::string, int> agreeing;
    for (const Candidate& c : list) ++agreeing[c.stored];
    std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
      return a.score != b.score ? a.score > b.score : a.stored < b.stored;
    });
    std::vector<Candidate> unique;
    for (Candidate& c : list) {
      auto it = agreeing.find(c.stored);
      if (it == agreeing.end()) continue;
      c.score += 30 * (it->second - 1);
      agreeing.erase(it);
      unique.push_back(std::move(c));
    }
    std::stable_sort(unique.begin(), unique.end(), [](const Candidate& a, const Candidate& b) {
      return a.score != b.score ? a.score > b.score : a.stored < b.stored;
    });
    list = std::move(unique);
  }
  if (fieldTag.empty()) BorrowFromSynonyms(out);
}

void DictionaryBuilder::BorrowFromSynonyms(CandidateMap& out) const {
  constexpr size_t kBorrowed = 2;
  // Words that translate themselves in some kind, the forms of translated verbs, adjectives and
  // nouns, which their bases' readings cover ("cashed", "drawn", "higher", "acres"), irregular
  // plurals ("oxen") and names spelt small ("fuji"): none borrows. Nor do numbers ("105"),
  // which the engine reads as such.
  std::set<std::string> translated;
  const auto addWithForms = [&](const std::string& word, bool verb, bool adjective) {
    translated.insert(word);
    if (verb)
      for (const WordForm& form : VerbForms(word, verbForms_)) translated.insert(form.text);
    if (adjective)
      for (const WordForm& form : AdjectiveForms(word, adjectiveForms_)) translated.insert(form.text);
  };
  for (const auto& [key, list] : out) {
    const std::string word = key.substr(0, key.find('\t'));
    // A core word keeps only the readings tagged text shows in use (AddSourceReadings): the forms
    // of one it drops ("culture" as a verb) are no forms ("cultured").
    const bool core = coreByHeadword_.count(word) != 0;
    addWithForms(word, key.ends_with("\tverb") && !(core && in_.wordnet.Count(word, 'v') == 0),
                 key.ends_with("\tadj") && !(core && in_.wordnet.Count(word, 'a') == 0));
    if (key.ends_with("\tnoun")) translated.insert(ThirdSingular(word));  // "acres"
  }
  for (const auto& [word, readings] : coreByHeadword_) {
    bool verb = false, adjective = false;
    for (const CoreReading* r : readings) {
      verb = verb || KindOfCode(r->grammarCode) == "verb";
      adjective = adjective || KindOfCode(r->grammarCode) == "adj";
    }
    addWithForms(word, verb, adjective);  // "cultured" is no form of the noun "culture"
  }
  for (const std::string& name : in_.wordnet.names) translated.insert(Lower(name));
  for (const auto& [form, base] : nounForms_) translated.insert(Lower(form));
  const auto mayBorrow = [&](const std::string& lemma, const std::string& key) {
    return lemma.find_first_of(" 0123456789") == std::string::npos && !translated.count(lemma) &&
           !coreByHeadword_.count(lemma) && !noReadings_.count(key) && !IsVerbParticiple(lemma);
  };
  // The first translations of `word` in `kind`, marked borrowed; `targetPOS`, when not 0, made
  // theirs. False when `word` has none.
  CandidateMap borrowed;
  const auto lend = [&](const std::string& key, const std::string& word, const std::string& kind, int targetPOS) {
    auto found = out.find(word + '\t' + kind);
    if (found == out.end() || found->second.empty()) return false;
    std::vector<Candidate> lent(found->second.begin(),
                                found->second.begin() + std::min(kBorrowed, found->second.size()));
    for (Candidate& c : lent) {
      c.borrowed = true;
      if (targetPOS != 0) c.targetPOS = targetPOS;
    }
    borrowed.emplace(key, std::move(lent));
    return true;
  };
  for (int k = 0; k < 4; ++k) {
    for (const auto& [lemma, words] : in_.wordnet.synonyms[k]) {
      const std::string key = lemma + '\t' + kKinds[k];
      if (!mayBorrow(lemma, key)) continue;
      for (const std::string& word : words)
        if (lend(key, word, kKinds[k], 0)) break;
    }
  }
  // An adjective that neither a gloss nor a synonym translates borrows from the noun its first
  // sense pertains to, as a noun before another noun with の ("surgical" 手術の, "soapy" 石鹸の).
  // (The head adjective of a satellite's cluster is too often another sense: "answerable" is not
  // soluble, "convalescent" not ill.)
  const auto noModifier = in_.japaneseSymbols.find("NAno");
  for (const auto& [lemma, nouns] : in_.wordnet.pertainsTo) {
    const std::string key = lemma + "\tadj";
    if (!mayBorrow(lemma, key) || borrowed.count(key) || noModifier == in_.japaneseSymbols.end()) continue;
    for (const std::string& noun : nouns)
      if (lend(key, noun, "noun", noModifier->second) || lend(key, Capitalised(noun), "name", noModifier->second))
        break;
  }
  for (auto& [key, list] : borrowed) out.emplace(key, std::move(list));
}

GrammarStrings DictionaryBuilder::CoreGrammarStrings(const CoreReading& r) const {
  GrammarStrings strings;
  size_t given = 0;
  if (!r.grammarStrings.empty() && PresetGrammarStrings(r.grammarStrings[0], r.grammarCode, Lower(r.headword), strings))
    given = 1;
  for (size_t i = given; i < r.grammarStrings.size() && i < 3; ++i) strings[i] = r.grammarStrings[i];
  return strings;
}

bool DictionaryBuilder::LeavesNameToCore(const std::string& lower) const {
  auto isCoreVerb = [this](const std::string& base) {
    auto core = coreByHeadword_.find(base);
    return core != coreByHeadword_.end() &&
           std::any_of(core->second.begin(), core->second.end(),
                       [](const CoreReading* r) { return IsVerbCode(r->grammarCode); });
  };
  std::vector<std::string> bases = GerundBases(lower);
  for (const std::string& base : VerbBases(lower, "ed", RegularPast)) bases.push_back(base);
  if (std::any_of(bases.begin(), bases.end(), isCoreVerb)) return true;
  auto core = coreByHeadword_.find(lower);
  if (core == coreByHeadword_.end()) return false;
  return std::any_of(core->second.begin(), core->second.end(),
                     [](const CoreReading* r) { return r->grammarCode != "MONTH" && r->grammarCode != "WKDAY"; });
}

bool DictionaryBuilder::IsCoreName(const CoreReading& r) {
  return !r.headword.empty() && std::isupper(static_cast<unsigned char>(r.headword[0])) && !r.grammarStrings.empty() &&
         (r.grammarStrings[0] == "name" || NameClassOf(r.grammarStrings[0])) && r.cfOf.empty();
}

void DictionaryBuilder::AddCoreTranslations(const CoreReading& r, CompiledFinePOS& f) const {
  for (const CoreTranslation& t : r.translations) {
    CompiledParaphrase p;
    std::string ignored;
    // "=" keeps a name as it is written in English ("Python"), as Japanese text writes it.
    if (t.japanese == "=") {
      if (!IsCoreName(r)) {
        diag_.Error(r.file, t.line, 1, "only a capitalised name may be kept as written ('=')");
        continue;
      }
      p.text = kSurfaceFormTranslation;
      p.targetPOS = nounSymbol_;
      f.paraphrases.push_back(p);
      continue;
    }
    if (!StoreJapanese(t.japanese, t.marker, p.text, p.targetPOS, ignored)) {
      diag_.Error(r.file, t.line, 1, "translation of '" + r.headword + "' does not fit marker '" + t.marker + "'");
      continue;
    }
    f.paraphrases.push_back(p);
  }
}

void DictionaryBuilder::ClassifyNoun(CompiledFinePOS& f, const std::string& lemma) const {
  ClassifyNounAs(f, nounClasses_.Of(lemma));
}

void DictionaryBuilder::ClassifyNounAs(CompiledFinePOS& f, const std::string& atomName) const {
  auto atom = in_.semanticAtoms.find(atomName);
  if (atom == in_.semanticAtoms.end()) return;
  // The slot the feature text "N <class>" makes: a record of the word itself with its class.
  SemanticSlots slots{};
  slots[0].code = 0x03;
  slots[0].atoms[0] = static_cast<uint16_t>(atom->second);
  for (CompiledParaphrase& p : f.paraphrases) {
    p.hasSemanticSlots = true;
    p.semanticSlots = slots;
  }
}

// One dictionary on its way from the sources to the compiled model: the entries and readings made
// so far, the order of the readings, and the bases that forms and frame readings hang on.
class DictionaryBuilder::Assembly {
 public:
  Assembly(DictionaryBuilder& builder, const CandidateMap& cands, bool system, uint16_t id)
      : b_(builder), cands_(cands), system_(system) {
    m_.dictionaryID = id;
  }

  // The readings of one headword: a proper name's, or the core lexicon's and the sources'.
  void AddReadingsOf(const std::string& headword) {
    const std::string lower = Lower(headword);
    if (headword != lower) {
      AddProperName(headword, lower);
      return;
    }
    auto core = system_ ? b_.coreByHeadword_.find(lower) : b_.coreByHeadword_.end();
    std::set<std::string> covered;
    if (core != b_.coreByHeadword_.end()) covered = AddCoreReadings(lower, core->second);
    AddSourceReadings(lower, core != b_.coreByHeadword_.end(), covered);
  }

  // Forms: a form reading is a CF of its base, with the base's code and translations and its own
  // grammar strings.
  void LinkForms() {
    LinkCoreForms();
    LinkMadeForms();
    LinkAbbreviationPlurals();
    LinkPlurals();
    LinkUncountedPlurals();
    LinkNounForms();
  }

  // The cannot-end mark on every reading of the core lexicon's cannot-end words.
  void MarkCannotEndWords() {
    for (const auto& [word, line] : b_.in_.core.cannotEndWords) {
      auto entry = entryOf_.find(Lower(word));
      if (entry == entryOf_.end() || m_.entries[entry->second].finePOSes.empty()) {
        b_.diag_.Error("core.lex", line, 1, "'" + word + "' has no reading to mark as cannot-end");
        continue;
      }
      for (uint32_t f : m_.entries[entry->second].finePOSes) m_.finePOSes[f].flags[5] = true;
    }
  }

  // The name mark (the paraphrase flag) on every translation of a word held in lower case that
  // WordNet lists capitalised as a name or edict glosses capitalised ("nara" Nara, "english"
  // English, "monday" Monday): written capitalised inside a sentence, such a word is still itself,
  // where another is taken for a name.
  void MarkNameWords() {
    std::set<std::string> named;
    for (const std::string& name : b_.in_.wordnet.names) named.insert(Lower(name));
    for (const EdictEntry& e : b_.in_.edict)
      for (const EdictSense& sense : e.senses)
        for (const std::string& gloss : sense.glosses) {
          const std::string bare = WithoutAsides(gloss);
          if (!bare.empty() && std::isupper(static_cast<unsigned char>(bare[0]))) named.insert(Lower(bare));
        }
    for (CompiledEntry& entry : m_.entries) {
      const std::string& word = entry.headword;
      if (word.empty() || !std::islower(static_cast<unsigned char>(word[0])) || !named.count(word)) continue;
      for (uint32_t f : entry.finePOSes)
        for (CompiledParaphrase& p : m_.finePOSes[f].paraphrases) p.flag = true;
    }
  }

  // A gloss without its bracketed asides and the blanks around them ("English (language)").
  static std::string WithoutAsides(const std::string& gloss) {
    std::string out;
    int depth = 0;
    for (char c : gloss) {
      if (c == '(') ++depth;
      if (depth == 0) out += c;
      if (c == ')' && depth > 0) --depth;
    }
    const size_t first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
  }

  // Each entry's readings in rank order.
  void SortReadings() {
    for (CompiledEntry& entry : m_.entries)
      std::stable_sort(entry.finePOSes.begin(), entry.finePOSes.end(),
                       [&](uint32_t a, uint32_t b) { return rank_[a] < rank_[b]; });
  }

  // Translation keys in a fixed order, so that they are the same from build to build. Each
  // translation after the first weighs a little less than the one before it (the paraphrase value
  // is a signed weight in 2048ths), so that the parse prefers the order the sources give when
  // nothing else tells the translations apart.
  void AssignTranslationKeys() {
    for (CompiledFinePOS& f : m_.finePOSes) {
      for (size_t k = 0; k < f.paraphrases.size(); ++k) {
        CompiledParaphrase& p = f.paraphrases[k];
        p.translationKey = TranslationKey(m_.entries[f.owner].headword, f.grammarCode, p.text, usedKeys_);
        if (p.value == 0) p.value = static_cast<uint16_t>(-static_cast<int>(k) * kTranslationRankStep);
      }
    }
  }

  // The model, once every step has run.
  CompiledDictModel Take() { return std::move(m_); }

 private:
  struct FormBase {
    std::string headword;
    int index;
    bool transitive;
    bool adjective;
    bool borrowed;  // translated by a synonym: its forms take no other word's place
  };

  // Adds a reading to the headword's entry (made when new) with rank r; its index, or -1 when the
  // entry is full.
  int AddFinePOS(const std::string& headword, CompiledFinePOS f, double r) {
    auto it = entryOf_.find(headword);
    if (it != entryOf_.end() && m_.entries[it->second].finePOSes.size() >= static_cast<size_t>(kMaxFinePOSesPerEntry))
      return -1;
    if (it == entryOf_.end()) {
      it = entryOf_.emplace(headword, static_cast<uint32_t>(m_.entries.size())).first;
      m_.entries.push_back({headword, {}});
      m_.indexRows.push_back({headword, it->second});
    }
    f.owner = it->second;
    m_.finePOSes.push_back(std::move(f));
    rank_.push_back(r);
    const int index = static_cast<int>(m_.finePOSes.size() - 1);
    m_.entries[it->second].finePOSes.push_back(static_cast<uint32_t>(index));
    return index;
  }

  // Adds the candidates not yet among f's translations, up to the most a reading takes.
  void AddParaphrases(CompiledFinePOS& f, const std::vector<Candidate>* list) {
    if (!list) return;
    for (const Candidate& c : *list) {
      if (f.paraphrases.size() >= static_cast<size_t>(b_.options_.maxTranslations)) break;
      bool dup = false;
      for (const CompiledParaphrase& p : f.paraphrases) dup = dup || p.text == c.stored;
      if (dup) continue;
      CompiledParaphrase p;
      p.text = c.stored;
      p.targetPOS = c.targetPOS;
      f.paraphrases.push_back(p);
    }
  }

  // The translations found for "headword\tkind", or null.
  const std::vector<Candidate>* Candidates(const std::string& key) const {
    auto it = cands_.find(key);
    return it == cands_.end() ? nullptr : &it->second;
  }

  // Notes a reading whose forms the compiler makes, or a noun a plural can belong to.
  void NoteBase(const std::string& headword, int index, const std::string& codeName, bool borrowed = false) {
    const GrammarStrings& strings = m_.finePOSes[index].grammarStrings;
    if (IsVerbCode(codeName) && strings[0] == kVerbBase)
      formBases_.push_back({headword, index, codeName[1] == 'T', false, borrowed});
    else if (codeName == "ADJ" && strings[0] == kAdjective)
      formBases_.push_back({headword, index, false, true, borrowed});
    else if (codeName == "N" && !borrowed)
      nounOf_.try_emplace(headword, index);
  }

  // Extra readings of a plain transitive verb for the sentence frames of verb_frames.map ("say
  // that ..."), with its translations.
  void AddFrameReadings(const std::string& verb, CompiledFinePOS f, const std::string& codeName) {
    auto frames = b_.in_.wordnet.verbFrames.find(verb);
    if (codeName != "VT01" || frames == b_.in_.wordnet.verbFrames.end()) return;
    for (const auto& [frame, frameCode] : b_.in_.maps.verbFrames) {
      const int code = b_.Code(frameCode, "verb_frames.map", 0);
      if (!frames->second.count(frame) || code < 0) continue;
      f.grammarCode = code;
      f.pValue = static_cast<int16_t>(f.pValue - 1);
      const int index = AddFinePOS(verb, f, 1e6 + m_.finePOSes.size());
      if (index >= 0) NoteBase(verb, index, frameCode);
    }
  }

  // A core verb written only as transitive that WordNet also shows without an object ("she
  // sings", "the glass broke") gets an intransitive reading just below it: edict's intransitive
  // partner of its first translation where it has one (壊れる beside 壊す), else the core
  // translations.
  void AddIntransitiveUse(const std::string& verb, const std::vector<const CoreReading*>& core) {
    const CoreReading* transitive = nullptr;
    for (const CoreReading* r : core) {
      if (r->grammarCode == "VI01") return;
      if (r->grammarCode == "VT01" && r->cfOf.empty() && !transitive) transitive = r;
    }
    auto senses = b_.in_.wordnet.verbSenses.find(verb);
    if (!transitive || senses == b_.in_.wordnet.verbSenses.end() || senses->second.second == 0) return;
    auto base = baseByCode_.find({verb, b_.Code("VT01", "compiler readings", 0)});
    const int code = b_.Code("VI01", "compiler readings", 0);
    if (base == baseByCode_.end() || code < 0) return;
    CompiledFinePOS f;
    f.grammarCode = code;
    f.pValue = static_cast<int16_t>(kCorePValue - 1);
    f.grammarStrings = m_.finePOSes[base->second].grammarStrings;
    // Only intransitive partners of the core verb count: a common word (去ぬ is no partner of
    // 去る) whose stem keeps the core stem but for its last character and grows by one at most
    // (壊 -> 壊れ, 始め -> 始ま); not another sense (歌う has no intransitive partner; さえずる is
    // not one), nor a compound (去る is not 去り行く, 受け取る not 受皿となる).
    const std::string& core0 = m_.finePOSes[base->second].paraphrases.front().text;
    const auto stem = [](const std::string& stored) { return Characters(stored.substr(1, stored.find('}') - 1)); };
    const std::vector<std::string> coreStem = stem(core0);
    const auto isPartner = [&](const Candidate& c) {
      const std::vector<std::string> s = stem(c.stored);
      if (!c.intransitiveOnly || !c.common || c.stored == core0 || coreStem.empty() || s.size() > coreStem.size() + 1)
        return false;
      size_t shared = 0;
      while (shared < s.size() && shared < coreStem.size() && s[shared] == coreStem[shared]) ++shared;
      return shared >= std::max<size_t>(1, coreStem.size() - 1);
    };
    std::vector<Candidate> intransitive;
    if (const std::vector<Candidate>* list = Candidates(verb + "\tverb"))
      for (const Candidate& c : *list)
        if (isPartner(c)) intransitive.push_back(c);
    AddParaphrases(f, &intransitive);
    if (f.paraphrases.empty()) f.paraphrases = m_.finePOSes[base->second].paraphrases;
    const int index = AddFinePOS(verb, std::move(f), 1e6 + m_.finePOSes.size());
    if (index >= 0) NoteBase(verb, index, "VI01");
  }

  // A proper name: the core lexicon's rendering (a person's name: "Tom" トム), else its
  // edict translation, else its own spelling as the generic name entries take it. Other
  // names of core words ("May", "I") are left to the core lexicon, except where the core
  // lexicon only names the month or the day itself ("April": MONTH): the name keeps its noun.
  void AddProperName(const std::string& headword, const std::string& lower) {
    auto coreName = b_.coreNames_.find(headword);
    if (!system_ || (coreName == b_.coreNames_.end() && b_.LeavesNameToCore(lower))) return;
    CompiledFinePOS f;
    f.grammarCode = b_.Code("N", "proper names", 0);
    f.pValue = kNamePValue;
    f.grammarStrings = NameStrings();
    if (coreName != b_.coreNames_.end()) {
      b_.AddCoreTranslations(*coreName->second, f);
      const char* kind = NameClassOf(coreName->second->grammarStrings[0]);
      b_.ClassifyNounAs(f, kind ? kind : "human");
      AddFinePOS(headword, std::move(f), 0);
      return;
    }
    AddParaphrases(f, Candidates(headword + "\tname"));
    // A name of several words that is also a common noun ("Prime Minister", "Supreme Court") is
    // the noun's office or institution: it takes the noun's translations (首相), where its spelling
    // would leave the English. A single word ("Bush") is too often a family name for this.
    if (f.paraphrases.empty() && lower.find(' ') != std::string::npos) AddParaphrases(f, Candidates(lower + "\tnoun"));
    // A one-word name that edict does not spell but whose common noun has a katakana loanword
    // ("Hunter": hunter ハンター) sounds as that word does: the katakana spells the name.
    if (f.paraphrases.empty())
      if (const std::vector<Candidate>* nouns = Candidates(lower + "\tnoun")) {
        auto loan =
            std::find_if(nouns->begin(), nouns->end(), [](const Candidate& c) { return IsKatakanaNoun(c.stored); });
        if (loan != nouns->end()) {
          const std::vector<Candidate> spelling{*loan};
          AddParaphrases(f, &spelling);
        }
      }
    if (f.paraphrases.empty()) {
      CompiledParaphrase p;
      p.text = kSurfaceFormTranslation;
      p.targetPOS = b_.nounSymbol_;
      f.paraphrases.push_back(p);
    }
    b_.ClassifyNounAs(f, b_.nounClasses_.OfName(headword));
    const bool translated = f.paraphrases.front().text != kSurfaceFormTranslation;
    const int index = AddFinePOS(headword, std::move(f), 0);
    if (index >= 0 && translated && IsAbbreviation(headword)) abbreviations_.emplace_back(headword, index);
  }

  // The core lexicon's readings of a word and the intransitive use of its transitive verb; the
  // kinds of reading they cover. A frame reading of a one-word verb (a split particle verb "ring
  // ... up", an infinitive or gerund complement) stands beside the verb's plain readings and
  // covers none: without a plain core line the verb keeps WordNet's ("The bell rang").
  std::set<std::string> AddCoreReadings(const std::string& lower, const std::vector<const CoreReading*>& core) {
    std::set<std::string> covered;
    const bool oneWord = lower.find(' ') == std::string::npos;
    for (const CoreReading* r : core) {
      const std::string kind = KindOfCode(r->grammarCode);
      const bool frame = oneWord && IsVerbCode(r->grammarCode) && r->grammarCode != "VT01" && r->grammarCode != "VI01";
      if (!frame) covered.insert(kind);
      if (!r->cfOf.empty()) continue;  // CF lines are linked once every base exists
      const int code = b_.Code(r->grammarCode, r->file, r->line);
      if (code < 0) continue;
      CompiledFinePOS f;
      f.grammarCode = code;
      f.pValue = kCorePValue;
      // A reading of three words or more ("in the end", "so as to") weighs what its words would
      // together, so that the parse takes it whole rather than as a phrase of its words; one of
      // two words already outweighs the phrase of its two words, except a noun, which an
      // adjective and a noun would read as well ("prime minister" 首相, not 最たる大臣).
      const auto words = 1 + std::count(lower.begin(), lower.end(), ' ');
      if (words >= 3 || (words == 2 && r->grammarCode == "N")) f.pValue = static_cast<int16_t>(kCorePValue * words);
      f.grammarStrings = b_.CoreGrammarStrings(*r);
      b_.AddCoreTranslations(*r, f);
      // Core translations come first; edict adds a few more to the plain content readings.
      bool content = false;
      for (const EnglishKind& k : b_.in_.maps.kinds) content = content || k.grammarCode == r->grammarCode;
      if (content && f.paraphrases.size() < 3) {
        const size_t keep = b_.options_.maxTranslations;
        b_.options_.maxTranslations = static_cast<int>(f.paraphrases.size()) + 2;
        AddParaphrases(f, Candidates(lower + '\t' + kind));
        b_.options_.maxTranslations = static_cast<int>(keep);
      }
      if (f.paraphrases.empty()) {
        b_.diag_.Error(r->file, r->line, 1, "'" + r->headword + "' " + r->grammarCode + " has no translation");
        continue;
      }
      if (r->grammarCode == "N") b_.ClassifyNoun(f, lower);
      const int index = AddFinePOS(lower, std::move(f), r->line);
      if (index < 0) continue;
      baseByCode_.try_emplace({lower, code}, index);
      NoteBase(lower, index, r->grammarCode);
      AddFrameReadings(lower, m_.finePOSes[index], r->grammarCode);
    }
    AddIntransitiveUse(lower, core);
    return covered;
  }

  // Readings from WordNet and edict, most frequent part of speech first; only translated ones.
  void AddSourceReadings(const std::string& lower, bool isCore, const std::set<std::string>& covered) {
    std::vector<std::pair<uint32_t, int>> order;
    for (int k = 0; k < 4; ++k) {
      if (covered.count(kKinds[k]) || b_.noReadings_.count(lower + '\t' + kKinds[k]) ||
          !Candidates(lower + '\t' + kKinds[k]))
        continue;
      const uint32_t count = b_.in_.wordnet.Count(lower, kWordNetPos[k]);
      // A core word keeps only the readings that tagged text shows in use ("i" is no iodine).
      if (isCore && count == 0) continue;
      order.emplace_back(count, k);
    }
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto [count, k] : order) {
      const std::vector<Candidate>* list = Candidates(lower + '\t' + kKinds[k]);
      int16_t pValue = WordNetPValue(count);
      // A core line lifts its word far above the WordNet value the word would have had; a noun
      // compound that begins with the word ("tennis ball" after "tennis") is lifted as much, or
      // the parse would read the lifted word and the next one apart rather than the compound.
      const size_t firstBlank = lower.find(' ');
      if (kKinds[k] == std::string("noun") && firstBlank != std::string::npos) {
        const std::string first = lower.substr(0, firstBlank);
        auto firstCore = b_.coreByHeadword_.find(first);
        bool coreNoun = false;
        if (firstCore != b_.coreByHeadword_.end())
          for (const CoreReading* r : firstCore->second) coreNoun = coreNoun || r->grammarCode == "N";
        if (coreNoun) {
          const int lift = kCorePValue - WordNetPValue(b_.in_.wordnet.Count(first, kWordNetPos[k]));
          pValue = static_cast<int16_t>(std::min<int>(kCorePValue, pValue + lift));
        }
      }
      std::vector<std::pair<std::string, GrammarStrings>> readings;  // code name, strings
      if (kKinds[k] == std::string("noun")) {
        GrammarStrings strings = b_.pluralLemmas_.count(lower) ? PluralNounStrings() : CountNounStrings(lower);
        // A noun spelt as the plural of another ("woods", "arms", "goods") agrees with a verb in
        // either number: "the woods are dark", "physics is hard".
        if (lower.size() > 3 && lower.ends_with("s") && !lower.ends_with("ss") &&
            b_.in_.wordnet.Has(lower.substr(0, lower.size() - 1), 'n') && strings[0].starts_with("SSS"))
          strings[0].replace(0, 3, "CCC");
        readings.push_back({"N", strings});
      } else if (kKinds[k] == std::string("adj")) {
        readings.push_back({"ADJ", {kAdjective, "", ""}});
      } else if (kKinds[k] == std::string("adv")) {
        readings.push_back({"ADV", {kAdverb, "", ""}});
      } else {
        // A verb is transitive, intransitive or both as its WordNet senses' frames say (the
        // more frequent use first), else as edict marks its first translation. A verb ending
        // in a particle or preposition carries it as its second string.
        const size_t blank = lower.rfind(' ');
        const std::string particle =
            blank != std::string::npos && IsVerbParticle(lower.substr(blank + 1)) ? lower.substr(blank + 1) : "";
        auto senses = b_.in_.wordnet.verbSenses.find(lower);
        int transitive = 0, intransitive = 0;
        if (senses != b_.in_.wordnet.verbSenses.end()) std::tie(transitive, intransitive) = senses->second;
        if (transitive + intransitive == 0) (list->front().intransitiveOnly ? intransitive : transitive) = 1;
        if (!particle.empty() && b_.IsPlaceVerbWithPreposition(lower.substr(0, blank), particle)) transitive = 0;
        const std::string vt = particle.empty() ? "VT01" : "VT07", vi = particle.empty() ? "VI01" : "VI03";
        if (transitive > 0 && transitive >= intransitive) readings.push_back({vt, {kVerbBase, particle, ""}});
        if (intransitive > 0) readings.push_back({vi, {kVerbBase, particle, ""}});
        if (transitive > 0 && transitive < intransitive) readings.push_back({vt, {kVerbBase, particle, ""}});
      }
      for (size_t i = 0; i < readings.size(); ++i) {
        const std::string& codeName = readings[i].first;
        CompiledFinePOS f;
        f.grammarCode = b_.Code(codeName, "compiler readings", 0);
        if (f.grammarCode < 0) continue;
        f.grammarStrings = readings[i].second;
        f.pValue = static_cast<int16_t>(pValue - 2 * i);
        // Edict's transitivity marks put the fitting translations first.
        std::vector<Candidate> fitting(list->begin(), list->end());
        if (IsVerbCode(codeName))
          std::stable_partition(fitting.begin(), fitting.end(), [&](const Candidate& c) {
            return codeName[1] == 'T' ? !c.intransitiveOnly : !c.transitiveOnly;
          });
        AddParaphrases(f, &fitting);
        if (codeName == "N") b_.ClassifyNoun(f, lower);
        const int index = AddFinePOS(lower, f, 1e6 + m_.finePOSes.size());
        if (index < 0) continue;
        NoteBase(lower, index, codeName, list->front().borrowed);
        AddFrameReadings(lower, f, codeName);
      }
    }
  }

  // Adds form as a CF of reading `base` with its own grammar strings, unless it is one already.
  void AddCF(const std::string& form, int base, const GrammarStrings& strings, double r) {
    auto entry = entryOf_.find(form);
    if (entry != entryOf_.end())
      for (uint32_t f : m_.entries[entry->second].finePOSes)
        if (m_.finePOSes[f].cfBase == base && m_.finePOSes[f].grammarStrings == strings) return;  // already linked
    CompiledFinePOS cf;
    cf.grammarCode = m_.finePOSes[base].grammarCode;
    cf.pValue = m_.finePOSes[base].pValue;
    cf.cfBase = base;
    cf.grammarStrings = strings;
    AddFinePOS(form, std::move(cf), r);
  }

  // The forms the core lexicon lists as CF lines.
  void LinkCoreForms() {
    for (const CoreReading& r : b_.in_.core.readings) {
      if (!system_ || r.cfOf.empty()) continue;
      const int code = b_.Code(r.grammarCode, r.file, r.line);
      auto base = baseByCode_.find({Lower(r.cfOf), code});
      if (base == baseByCode_.end()) {
        b_.diag_.Error(r.file, r.line, 1, "'" + r.cfOf + "' has no " + r.grammarCode + " reading to be a form of");
        continue;
      }
      AddCF(Lower(r.headword), base->second, b_.CoreGrammarStrings(r), r.line);
    }
  }

  // True when the core lexicon lists the word and every reading it gives it is a noun's.
  bool OnlyCoreNoun(const std::string& word) const {
    auto core = b_.coreByHeadword_.find(word);
    if (core == b_.coreByHeadword_.end()) return false;
    for (const CoreReading* r : core->second)
      if (KindOfCode(r->grammarCode) != "noun") return false;
    return true;
  }

  // The forms the compiler makes of the noted verbs and adjectives.
  void LinkMadeForms() {
    for (const FormBase& b : formBases_) {
      const GrammarStrings base = m_.finePOSes[b.index].grammarStrings;  // a copy: addCF grows the list
      const std::vector<WordForm> forms =
          b.adjective ? AdjectiveForms(b.headword, b_.adjectiveForms_) : VerbForms(b.headword, b_.verbForms_);
      for (const WordForm& form : forms) {
        // "after" is no comparative of a borrowed "aft"; nor is a noun the core lexicon lists as
        // nothing else ("number") a comparative of an adjective ("numb").
        if (b.borrowed && entryOf_.count(form.text)) continue;
        if (b.adjective && OnlyCoreNoun(form.text)) continue;
        AddCF(form.text, b.index, {VerbFormString(form.kind, b.transitive), base[1], base[2]},
              2e6 + m_.finePOSes.size());
      }
    }
  }

  // An abbreviation in capitals takes a plural "s" ("CDs", "PTAs"), which the plural rules leave
  // alone: they lead plurals back to common nouns only, and to no base of two letters. Looked up
  // without regard to case, a plural that spells a word ("GAs" gas, "HAs" has) would read as that
  // word: such a plural is left out.
  void LinkAbbreviationPlurals() {
    for (const auto& [name, index] : abbreviations_) {
      const std::string plural = name + "s", lower = Lower(plural);
      if (entryOf_.count(lower) || b_.coreByHeadword_.count(lower) || KnownToWordNet(lower)) continue;
      AddCF(plural, index, {"PPPC1100120M0__", kNounString2, ""}, 2e6 + m_.finePOSes.size());
    }
  }

  // A noun's regular plural is reached by the plural rules only when the plural is no entry of
  // its own and the noun has three letters or more; where a verb form or another word made it
  // one ("boxes", "walks"), or the noun is a short abbreviation ("tv", "pc"), the plural is
  // listed there too, unless WordNet knows the plural as a word of its own or the abbreviation
  // in capitals lists it already ("CDs").
  void LinkPlurals() {
    for (const auto& [noun, index] : nounOf_) {
      const std::string plural = ThirdSingular(noun);
      const GrammarStrings strings = m_.finePOSes[index].grammarStrings;
      const bool shortNoun =
          noun.size() == 2 && plural == noun + "s" && !KnownToWordNet(plural) && !entryOf_.count(Upper(noun) + "s");
      if ((!entryOf_.count(plural) && !shortNoun) || strings[0].size() != 15 || strings[0][11] == 'U') continue;
      // The plural of a letter or a short abbreviation read as a noun ("ha", "u", "i") is spelt as
      // a function word of the core lexicon ("has", "us", "is"): that word is not a plural.
      if (noun.size() <= 2 && b_.coreByHeadword_.count(plural)) continue;
      AddCF(plural, index, {"PPPC1100120" + strings[0].substr(11), strings[1], strings[2]}, 2e6 + m_.finePOSes.size());
    }
  }

  // An uncounted noun has no plural the plural rules reach, but many have one in use for kinds or
  // pieces of the thing ("technologies", "emails", "coffees"): it is listed as a plural form of
  // the noun, uncounted still, unless the plural is a word of its own.
  void LinkUncountedPlurals() {
    for (const auto& [noun, index] : nounOf_) {
      const GrammarStrings strings = m_.finePOSes[index].grammarStrings;
      if (strings[0].size() != 15 || !strings[0].starts_with("SSS") || strings[0][11] != 'U') continue;
      const std::string plural = ThirdSingular(noun);
      if (noun.find(' ') != std::string::npos || entryOf_.count(plural) || KnownToWordNet(plural) ||
          b_.coreByHeadword_.count(plural))
        continue;
      AddCF(plural, index, {"PPPC1100120U0__", strings[1], strings[2]}, 2e6 + m_.finePOSes.size());
    }
  }

  bool KnownToWordNet(const std::string& word) const {
    for (char pos : kWordNetPos)
      if (b_.in_.wordnet.Has(word, pos)) return true;
    return false;
  }

  // The noun forms listed as CFs of their nouns.
  void LinkNounForms() {
    for (const auto& [form, baseWord] : b_.nounForms_) {
      auto base = nounOf_.find(Lower(baseWord));
      if (base == nounOf_.end() || Lower(form) == Lower(baseWord)) continue;
      GrammarStrings strings = m_.finePOSes[base->second].grammarStrings;
      if (strings[0].size() == 15) strings[0] = "PPPC1100120" + strings[0].substr(11);
      AddCF(Lower(form), base->second, strings, 2e6 + m_.finePOSes.size());
    }
  }

  DictionaryBuilder& b_;
  const CandidateMap& cands_;
  const bool system_;
  CompiledDictModel m_;
  std::unordered_map<uint32_t, int> usedKeys_;
  std::unordered_map<std::string, uint32_t> entryOf_;  // by the exact headword: "Japan" is not "japan"
  // Order of the readings in their entry: core lines in file order, then WordNet's parts of
  // speech by frequency, then the forms.
  std::vector<double> rank_;
  // Bases of forms: core readings by (headword, grammar code) for the CF lines of the core
  // lexicon, and the verbs, adjectives and nouns whose forms the compiler makes.
  std::map<std::pair<std::string, int>, int> baseByCode_;
  std::vector<FormBase> formBases_;
  std::vector<std::pair<std::string, int>> abbreviations_;  // translated names in capitals, by reading
  std::unordered_map<std::string, int> nounOf_;
};

CompiledDictModel DictionaryBuilder::Assemble(const std::vector<std::string>& headwords, const CandidateMap& cands,
                                              bool system, uint16_t id) {
  Assembly assembly(*this, cands, system, id);
  for (const std::string& headword : headwords) assembly.AddReadingsOf(headword);
  assembly.LinkForms();
  if (system) assembly.MarkCannotEndWords();
  if (system) assembly.MarkNameWords();
  assembly.SortReadings();
  assembly.AssignTranslationKeys();
  return assembly.Take();
}

std::vector<std::string> DictionaryBuilder::GrammaticalFormWords() const {
  std::set<std::string> words;
  for (const CoreReading& r : in_.core.readings)
    for (const char* prefix : {"CONJ", "PREP", "ART"})
      if (r.cfOf.empty() && r.grammarCode.rfind(prefix, 0) == 0) words.insert(Lower(r.headword));
  return {words.begin(), words.end()};
}

SystemDictionary DictionaryBuilder::BuildSystem() {
  CandidateMap cands;
  CollectCandidates("", cands);

  // Headwords with how useful each is: core words first, then by tagged frequency, single words
  // before phrases, then proper names. Only words with a translation are headwords; their forms
  // follow them.
  std::map<std::string, double> usefulness;
  for (const CoreReading& r : in_.core.readings)
    if (r.cfOf.empty()) usefulness[IsCoreName(r) ? r.headword : Lower(r.headword)] = 1e12;
  for (int k = 0; k < 4; ++k) {
    auto it = in_.wordnet.lemmas.find(kWordNetPos[k]);
    if (it == in_.wordnet.lemmas.end()) continue;
    for (const std::string& lemma : it->second) {
      if (!cands.count(lemma + '\t' + kKinds[k])) continue;
      const uint32_t count = in_.wordnet.Count(lemma, kWordNetPos[k]);
      const bool phrase = lemma.find(' ') != std::string::npos;
      double u = 10 + count * 10.0 + (phrase ? 0 : 2);
      double& slot = usefulness[lemma];
      slot = std::max(slot, u);
    }
  }
  for (const std::string& name : in_.wordnet.names) {
    const bool translated = cands.count(name + "\tname") != 0;
    usefulness.try_emplace(name, translated ? 9 : 1);
  }
  // Abbreviations that edict translates and WordNet lacks.
  for (const auto& [key, list] : cands) {
    const std::string name = key.substr(0, key.find('\t'));
    if (key.ends_with("\tname") && !in_.wordnet.names.count(name)) usefulness.try_emplace(name, 9);
  }
  std::vector<std::pair<std::string, double>> ranked(usefulness.begin(), usefulness.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.second > b.second; });

  SystemDictionary out;
  size_t keep = ranked.size();
  for (;;) {
    std::vector<std::string> headwords;
    for (size_t i = 0; i < keep; ++i) headwords.push_back(ranked[i].first);
    std::sort(headwords.begin(), headwords.end());
    out.model = Assemble(headwords, cands, true, options_.systemDictionaryID);
    out.model.grammaticalFormWords = GrammaticalFormWords();
    out.bytes = WriteCompiledDict(out.model, options_.version);
    if (out.bytes.size() <= options_.maxFileBytes || keep == 0) break;
    // Too large: leave out the least useful tenth of what is left and lay out again.
    keep -= std::max<size_t>(1, keep / 10);
  }
  out.droppedHeadwords = ranked.size() - keep;
  return out;
}

std::vector<TechnicalDictionary> DictionaryBuilder::BuildTechnical() {
  std::vector<TechnicalDictionary> out;
  for (const Field& field : in_.maps.fields) {
    CandidateMap cands;
    CollectCandidates(field.tag, cands);
    std::set<std::string> words;
    for (const auto& [key, list] : cands) words.insert(key.substr(0, key.find('\t')));
    if (words.empty()) continue;
    std::vector<std::string> headwords(words.begin(), words.end());
    TechnicalDictionary t;
    t.field = field;
    t.model = Assemble(headwords, cands, false, static_cast<uint16_t>(field.id));
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace zr::dictc
