// English inflected forms for the dictionary compiler (see english_forms.h).
#include "tools/dictcompiler/english_forms.h"

#include <algorithm>
#include <cstring>

namespace zr::dictc {

namespace {

bool IsVowel(char c) { return std::strchr("aeiou", c) != nullptr; }

// Vowel groups, counting a final silent "e" out: "stop" 1, "make" 1, "visit" 2.
int Syllables(const std::string& w) {
  int groups = 0;
  bool inVowel = false;
  for (size_t i = 0; i < w.size(); ++i) {
    const bool vowel = IsVowel(w[i]) || (w[i] == 'y' && i > 0 && !IsVowel(w[i - 1]));
    if (vowel && !inVowel) ++groups;
    inVowel = vowel;
  }
  if (groups > 1 && w.ends_with("e") && !w.ends_with("le") && !w.ends_with("ee")) --groups;
  return groups;
}

// A one-syllable word ending consonant-vowel-consonant doubles its last letter before a vowel
// ending: "stop" "stopped", "big" "bigger"; "w", "x" and "y" never double.
bool DoublesLastLetter(const std::string& w) {
  if (w.size() < 3 || Syllables(w) != 1) return false;
  const char a = w[w.size() - 3], b = w[w.size() - 2], c = w[w.size() - 1];
  return !IsVowel(a) && IsVowel(b) && !IsVowel(c) && std::strchr("wxy", c) == nullptr;
}

bool ConsonantY(const std::string& w) { return w.size() > 1 && w.back() == 'y' && !IsVowel(w[w.size() - 2]); }

// Adds a vowel ending ("ed", "er", "est") by the shared rules.
std::string AddVowelEnding(const std::string& w, const std::string& ending) {
  if (w.ends_with("e")) return w + ending.substr(1);
  if (ConsonantY(w)) return w.substr(0, w.size() - 1) + "i" + ending;
  if (DoublesLastLetter(w)) return w + w.back() + ending;
  return w + ending;
}

// Verbs whose past and participle are spelt as the base: WordNet's exception lists leave them out.
bool PastIsBase(const std::string& verb) {
  static const char* const kVerbs[] = {"bet",  "bid",  "broadcast", "burst",  "cast",   "cost",  "cut",  "fit",
                                       "hit",  "hurt", "let",       "put",    "quit",   "read",  "rid",  "set",
                                       "shed", "shut", "split",     "spread", "thrust", "upset", "beat", "forecast"};
  for (const char* v : kVerbs)
    if (verb == v) return true;
  return false;
}

// Verbs whose participle is spelt as the base while the past is not ("has come", "has run"):
// WordNet lists only the past ("came"), which is then no participle.
bool ParticipleIsBase(const std::string& verb) {
  static const char* const kVerbs[] = {"come", "become", "overcome", "run", "outrun", "overrun", "rerun"};
  for (const char* v : kVerbs)
    if (verb == v) return true;
  return false;
}

std::vector<WordForm> WithRest(std::vector<WordForm> forms, const std::string& rest) {
  for (WordForm& f : forms) f.text += rest;
  return forms;
}

}  // namespace

std::string ThirdSingular(const std::string& verb) {
  for (const char* e : {"s", "sh", "ch", "x", "z", "o"})
    if (verb.ends_with(e) && verb.size() > 1) return verb + "es";
  if (ConsonantY(verb)) return verb.substr(0, verb.size() - 1) + "ies";
  return verb + "s";
}

std::string RegularPast(const std::string& verb) { return AddVowelEnding(verb, "ed"); }

std::string Gerund(const std::string& verb) {
  if (verb.ends_with("ie")) return verb.substr(0, verb.size() - 2) + "ying";
  if (verb.ends_with("e") && !verb.ends_with("ee") && !verb.ends_with("ye") && !verb.ends_with("oe") && verb.size() > 2)
    return verb.substr(0, verb.size() - 1) + "ing";
  if (DoublesLastLetter(verb)) return verb + verb.back() + "ing";
  return verb + "ing";
}

std::string Comparative(const std::string& adjective) { return AddVowelEnding(adjective, "er"); }
std::string Superlative(const std::string& adjective) { return AddVowelEnding(adjective, "est"); }

IrregularForms::IrregularForms(const std::vector<std::pair<std::string, std::string>>& exceptions) {
  for (const auto& [form, base] : exceptions)
    if (form != base) byBase_[base].push_back(form);
}

const std::vector<std::string>* IrregularForms::Of(const std::string& base) const {
  auto it = byBase_.find(base);
  return it == byBase_.end() ? nullptr : &it->second;
}

std::vector<WordForm> VerbForms(const std::string& verb, const IrregularForms& irregular) {
  const size_t blank = verb.find(' ');
  if (blank != std::string::npos) return WithRest(VerbForms(verb.substr(0, blank), irregular), verb.substr(blank));

  std::vector<WordForm> forms;
  bool third = false, gerund = false;
  std::vector<std::string> pasts;
  if (const std::vector<std::string>* listed = irregular.Of(verb)) {
    for (const std::string& f : *listed) {
      if (f == "wrought") continue;  // archaic: "work" has "worked"
      if (f.ends_with("ing")) {
        forms.push_back({f, FormKind::kGerund});
        gerund = true;
      } else if (f.ends_with("s") && !f.ends_with("ss") && f.size() + 1 >= verb.size() &&
                 f.compare(0, 2, verb, 0, 2) == 0) {  // "has" is a letter shorter than "have"
        forms.push_back({f, FormKind::kThirdSingular});
        third = true;
      } else {
        pasts.push_back(f);
      }
    }
  }
  // Of two or more listed past forms, those ending in "n" or "ne" are participles ("given",
  // "gone"), the others simple pasts ("gave", "went"); a single one serves as both ("made").
  auto participle = [](const std::string& p) { return p.ends_with("n") || p.ends_with("ne"); };
  bool someN = false, someOther = false;
  for (const std::string& p : pasts) (participle(p) ? someN : someOther) = true;
  const bool baseParticiple = ParticipleIsBase(verb);
  for (const std::string& p : pasts) {
    FormKind kind = FormKind::kPastParticiple;
    if (baseParticiple || (pasts.size() > 1 && someN && someOther))
      kind = participle(p) && !baseParticiple ? FormKind::kParticiple : FormKind::kPast;
    forms.push_back({p, kind});
  }
  if (baseParticiple) forms.push_back({verb, FormKind::kParticiple});
  if (!third) forms.push_back({ThirdSingular(verb), FormKind::kThirdSingular});
  // The regular past stands beside listed forms that only alter the ending ("learnt" and
  // "learned", "shown" and "showed") and beside old participles listed without a past of their
  // own ("molten" and "melted", "swollen" and "swelled"); a strong past ("gave", "bought")
  // replaces it.
  const std::string regular = PastIsBase(verb) ? verb : RegularPast(verb);
  const std::string stem = verb.ends_with("e") ? verb.substr(0, verb.size() - 1) : verb;
  bool weakOnly = true, listedRegular = false;
  for (const std::string& p : pasts) {
    listedRegular = listedRegular || p.ends_with("ed");
    weakOnly = weakOnly && p.starts_with(stem) && (p.ends_with("t") || p.ends_with("n"));
  }
  const bool participlesOnly =
      !pasts.empty() && std::all_of(pasts.begin(), pasts.end(), [](const std::string& p) { return p.ends_with("en"); });
  // A past listed with its last consonant doubled is one spelling of a verb of three syllables
  // or more, or of two ending in "l" ("benefitted", "travelled"): the regular one beside it is
  // the other ("benefited", "traveled"), and so with the -ing form. A shorter verb doubles its
  // consonant only ("admitted", "planned": "planed" is another verb's).
  const int syllables = Syllables(verb);
  const std::string doubled =
      syllables >= 3 || (syllables == 2 && verb.ends_with("l")) ? verb + verb.back() : std::string();
  const bool doubledOnly = !doubled.empty() && !pasts.empty() &&
                           std::all_of(pasts.begin(), pasts.end(),
                                       [&](const std::string& p) { return p == doubled + "ed" && p != regular; });
  if (pasts.empty() || (weakOnly && !listedRegular) || participlesOnly || doubledOnly)
    forms.push_back({regular, FormKind::kPastParticiple});
  const bool doubledGerund = !doubled.empty() && std::any_of(forms.begin(), forms.end(), [&](const WordForm& f) {
    return f.kind == FormKind::kGerund && f.text == doubled + "ing" && f.text != Gerund(verb);
  });
  if (!gerund || doubledGerund) forms.push_back({Gerund(verb), FormKind::kGerund});
  return forms;
}

std::vector<WordForm> AdjectiveForms(const std::string& adjective, const IrregularForms& irregular) {
  std::vector<WordForm> forms;
  if (adjective.find_first_of(" -") != std::string::npos) return forms;
  bool comparative = false, superlative = false;
  if (const std::vector<std::string>* listed = irregular.Of(adjective)) {
    for (const std::string& f : *listed) {
      const bool most = f.ends_with("st");
      forms.push_back({f, most ? FormKind::kSuperlative : FormKind::kComparative});
      (most ? superlative : comparative) = true;
    }
  }
  // WordNet lists a form where the spelling changes ("higher", "bigger"); the other one of a
  // listed word, and both of a regular short word, follow the rules: a word of one syllable, or
  // of two ending in a consonant and "y", "le" or "ow" ("happier", "gentler", "narrower").
  const int syllables = Syllables(adjective);
  const bool shortTwo =
      syllables == 2 && (ConsonantY(adjective) || adjective.ends_with("le") || adjective.ends_with("ow"));
  if (comparative || superlative || syllables == 1 || shortTwo) {
    if (!comparative) forms.push_back({Comparative(adjective), FormKind::kComparative});
    if (!superlative) forms.push_back({Superlative(adjective), FormKind::kSuperlative});
  }
  return forms;
}

}  // namespace zr::dictc
