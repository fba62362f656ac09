// Builds the system and technical dictionary models from edict, WordNet and the core lexicon.
#include "tools/dictcompiler/dictionary_builder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <map>
#include <set>

#include "engine/common/sjis_text.h"

namespace zr::dictc {

namespace {

constexpr char kKinds[][5] = {"noun", "verb", "adj", "adv"};
constexpr char kWordNetPos[] = {'n', 'v', 'a', 'r'};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The gloss reduced to a plain English word or phrase: remarks in parentheses removed, blanks
// collapsed, trailing punctuation dropped. Empty when anything but letters, blanks, hyphens,
// apostrophes and full stops remains. `hadRemark` tells whether a remark was removed.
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
  for (char c : collapsed)
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '\'' && c != '.') return {};
  return Lower(collapsed);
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
  auto ends = [&](const char* s) {
    const size_t n = std::strlen(s);
    return last.size() > n && last.compare(last.size() - n, n, s) == 0;
  };
  if (ends("s") || ends("z")) return '6';
  if (ends("ie")) return '8';
  return 'M';
}

// True for nouns whose regular plural (+s) no plural class leads back to them: the rules strip
// 'es' or rewrite 'ses' and 'lves' first ('houses' gives 'housis', 'valves' 'valf'). The
// compiler lists such plurals as forms of their nouns.
bool PluralNeedsItsOwnEntry(const std::string& noun) {
  for (const char* ending : {"se", "xe", "che", "she", "lve"}) {
    const size_t n = std::strlen(ending);
    if (noun.size() > n && noun.compare(noun.size() - n, n, ending) == 0) return true;
  }
  return false;
}

// Grammar strings of a dictionary reading of `kind`: a noun is a countable common noun in the
// singular (with its plural class), a verb its base form; adjectives and adverbs have none.
GrammarStrings ReadingGrammarStrings(const std::string& kind, const std::string& headword) {
  if (kind == "noun")
    return {std::string("SSSC1101110") + NounPluralClass(Lower(headword)) + "0__", "000000000000000", ""};
  if (kind == "verb") return {"__I", "", ""};
  return {};
}

// Grammar strings of an irregular form of `base` (a reading's strings), by kind: verb forms mark
// the form letter in the third place (A past or participle, G -ing form, T third person),
// plural nouns are the base noun made plural as the plural rules make it, comparatives take 1
// and superlatives 2 in the third place of an adjective's string.
GrammarStrings FormGrammarStrings(const std::string& kind, const std::string& form, const GrammarStrings& base) {
  auto ends = [&](const char* s) {
    size_t n = std::strlen(s);
    return form.size() > n && form.compare(form.size() - n, n, s) == 0;
  };
  if (kind == "verb") return {ends("ing") ? "__G" : ends("s") && !ends("ss") ? "__T" : "__A", "", ""};
  if (kind == "noun" && base[0].size() == 15) return {"PPPC1100120" + base[0].substr(11), base[1], base[2]};
  if (kind == "noun") return {"P", "", ""};
  if (kind == "adj" || kind == "adv") return {ends("est") || ends("st") ? "__2" : "__1", "", ""};
  return {};
}

// Native words written with kanji come before kana spellings, and those before katakana
// loanwords, among translations that are otherwise alike.
int KanaPenalty(const std::string& sjis) {
  bool hiragana = false, other = false;
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    const unsigned char lead = static_cast<unsigned char>(sjis[i]);
    if (lead < 0x81) return 0;  // ASCII inside: leave it alone
    if (lead == 0x82)
      hiragana = true;
    else if (lead != 0x83 && lead != 0x81)
      other = true;
  }
  return other ? 0 : hiragana ? 20 : 150;
}

// Shorter words are the more common ones: a small tie-break among translations whose senses
// and glosses stand alike.
int LengthPenalty(const std::string& sjis) {
  int chars = 0;
  for (size_t i = 0; i < sjis.size(); ++i, ++chars) {
    const unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (IsSJISLeadByte(c)) ++i;
  }
  return 8 * std::min(std::max(chars - 1, 0), 5);
}

}  // namespace

struct DictionaryBuilder::Candidate {
  std::string stored;
  int targetPOS = 0;
  int score = 0;
  bool intransitiveOnly = false;
};

struct DictionaryBuilder::Reading {
  int grammarCode = 0;
  std::string kind;
};

DictionaryBuilder::DictionaryBuilder(const BuildInputs& inputs, const BuildOptions& options, Diagnostics& diag)
    : in_(inputs), options_(options), diag_(diag) {
  for (const EnglishKind& k : in_.maps.kinds) kinds_[k.kind] = &k;
  for (const char* k : {"noun", "verb", "verb-i", "adj", "adv"})
    if (!kinds_.count(k)) diag_.Error("english_kinds.map", 0, 0, std::string("kind '") + k + "' is missing");
  for (const CoreReading& r : in_.core.readings) coreByHeadword_[Lower(r.headword)].push_back(&r);
  std::set<std::string> irregularNouns;
  for (int k = 0; k < 4; ++k) {
    forms_[k] = in_.wordnet.exceptions[k];
    if (kWordNetPos[k] == 'n')
      for (const auto& [form, base] : forms_[k]) irregularNouns.insert(base);
  }
  auto nouns = in_.wordnet.lemmas.find('n');
  if (nouns != in_.wordnet.lemmas.end())
    for (const std::string& noun : nouns->second)
      if (PluralNeedsItsOwnEntry(noun) && !irregularNouns.count(noun)) forms_[0].emplace_back(noun + "s", noun);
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
  for (const EdictEntry& e : in_.edict) {
    for (const EdictSense& s : e.senses) {
      const auto has = [&](const std::string& tag) {
        return std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end();
      };
      if (!fieldTag.empty() && !has(fieldTag)) continue;
      bool lowValue = false;
      for (const std::string& t : s.tags) lowValue = lowValue || in_.maps.lowValueTags.count(t);
      const bool kana = has("uk") && !e.reading.empty();
      const std::string& japanese = kana ? e.reading : e.word;
      const bool vi = std::find(s.markers.begin(), s.markers.end(), "vi") != s.markers.end();
      const bool vt = std::find(s.markers.begin(), s.markers.end(), "vt") != s.markers.end();
      for (const std::string& marker : s.markers) {
        Candidate c;
        std::string kind;
        if (!StoreJapanese(japanese, marker, c.stored, c.targetPOS, kind)) continue;
        c.intransitiveOnly = vi && !vt;
        for (size_t j = 0; j < s.glosses.size(); ++j) {
          bool remark = false;
          std::string english = CleanGloss(s.glosses[j], remark);
          if (kind == "verb") {
            if (english.rfind("to ", 0) == 0) {
              english = english.substr(3);
              if (english.rfind("be ", 0) == 0) continue;
            } else if (marker != "vs") {
              continue;
            }
          } else if (kind == "noun") {
            for (const char* article : {"a ", "an ", "the "})
              if (english.rfind(article, 0) == 0) english = english.substr(std::strlen(article));
          }
          if (!AcceptsEnglish(english, kind)) continue;
          c.score = (e.common ? 1000 : 0) - 40 * s.number - 25 * static_cast<int>(j) - (lowValue ? 600 : 0) -
                    (remark ? 5 : 0) + (s.glosses.size() == 1 ? 10 : 0) - KanaPenalty(japanese) -
                    LengthPenalty(japanese);
          out[english + '\t' + kind].push_back(c);
        }
      }
    }
  }
  // Best first; equal texts keep their best score only; ties in text order for stable output.
  for (auto& [key, list] : out) {
    std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
      return a.score != b.score ? a.score > b.score : a.stored < b.stored;
    });
    std::set<std::string> seen;
    std::vector<Candidate> unique;
    for (Candidate& c : list)
      if (seen.insert(c.stored).second) unique.push_back(std::move(c));
    list = std::move(unique);
  }
}

CompiledDictModel DictionaryBuilder::Assemble(const std::vector<std::string>& headwords, const CandidateMap& cands,
                                              bool system, uint16_t id) {
  CompiledDictModel m;
  m.dictionaryID = id;
  std::unordered_map<uint32_t, int> usedKeys;
  // (headword, kind) -> its base FinePOS, for the CF links of irregular forms and core CF lines.
  std::map<std::pair<std::string, std::string>, int> baseOf;
  std::map<std::pair<std::string, int>, int> baseByCode;
  std::unordered_map<std::string, uint32_t> entryOf;

  // Order of the readings in their entry: core lines in file order, then WordNet's parts of
  // speech, then the forms of irregular words.
  std::vector<double> rank;
  auto addFinePOS = [&](uint32_t entry, CompiledFinePOS f, double r) {
    m.finePOSes.push_back(std::move(f));
    rank.push_back(r);
    m.entries[entry].finePOSes.push_back(static_cast<uint32_t>(m.finePOSes.size() - 1));
    return static_cast<int>(m.finePOSes.size() - 1);
  };
  auto addParaphrases = [&](CompiledFinePOS& f, const std::string& headword, const std::vector<Candidate>* list,
                            size_t skip) {
    if (!list) return;
    for (const Candidate& c : *list) {
      if (f.paraphrases.size() >= static_cast<size_t>(options_.maxTranslations + skip)) break;
      bool dup = false;
      for (const CompiledParaphrase& p : f.paraphrases) dup = dup || p.text == c.stored;
      if (dup) continue;
      CompiledParaphrase p;
      p.text = c.stored;
      p.targetPOS = c.targetPOS;
      f.paraphrases.push_back(p);
    }
    (void)headword;
  };

  for (const std::string& headword : headwords) {
    const uint32_t e = static_cast<uint32_t>(m.entries.size());
    m.entries.push_back({headword, {}});
    m.indexRows.push_back({headword, e});
    entryOf[Lower(headword)] = e;
    std::set<std::string> covered;
    auto core = system ? coreByHeadword_.find(Lower(headword)) : coreByHeadword_.end();
    if (core != coreByHeadword_.end()) {
      for (const CoreReading* r : core->second) {
        covered.insert(KindOfCode(r->grammarCode));
        if (!r->cfOf.empty()) continue;  // CF lines are linked once every base exists
        const int code = Code(r->grammarCode, r->file, r->line);
        if (code < 0) continue;
        CompiledFinePOS f;
        f.owner = e;
        f.grammarCode = code;
        for (size_t i = 0; i < r->grammarStrings.size() && i < 3; ++i) f.grammarStrings[i] = r->grammarStrings[i];
        for (const CoreTranslation& t : r->translations) {
          CompiledParaphrase p;
          std::string kind;
          if (!StoreJapanese(t.japanese, t.marker, p.text, p.targetPOS, kind)) {
            diag_.Error(r->file, t.line, 1,
                        "translation of '" + r->headword + "' does not fit marker '" + t.marker + "'");
            continue;
          }
          f.paraphrases.push_back(p);
        }
        const std::string kind = KindOfCode(r->grammarCode);
        covered.insert(kind);
        // Core translations come first; edict adds a few more to the plain content readings.
        const size_t own = f.paraphrases.size();
        bool content = false;
        for (const EnglishKind& k : in_.maps.kinds) content = content || k.grammarCode == r->grammarCode;
        if (content && own < 3) {
          auto it = cands.find(Lower(headword) + '\t' + kind);
          addParaphrases(f, headword, it == cands.end() ? nullptr : &it->second, own);
        }
        const int index = addFinePOS(e, std::move(f), r->line);
        baseOf.try_emplace({Lower(headword), kind}, index);
        baseByCode.try_emplace({Lower(headword), code}, index);
      }
    }
    // Readings from WordNet and edict, most frequent part of speech first.
    std::vector<std::pair<uint32_t, int>> order;
    for (int k = 0; k < 4; ++k) {
      if (covered.count(kKinds[k])) continue;
      // A core word keeps only the WordNet readings that tagged text shows in use (so "i"
      // is no iodine, while "will" keeps its noun).
      const bool inWordNet = system && in_.wordnet.Has(Lower(headword), kWordNetPos[k]) &&
                             (core == coreByHeadword_.end() || in_.wordnet.Count(Lower(headword), kWordNetPos[k]) > 0);
      const bool translated = cands.count(Lower(headword) + '\t' + kKinds[k]) != 0;
      if (inWordNet || (translated && core == coreByHeadword_.end()))
        order.emplace_back(in_.wordnet.Count(Lower(headword), kWordNetPos[k]), k);
    }
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto [count, k] : order) {
      auto it = cands.find(Lower(headword) + '\t' + kKinds[k]);
      const std::vector<Candidate>* list = it == cands.end() ? nullptr : &it->second;
      std::string kindName = kKinds[k];
      if (kindName == "verb" && list && !list->empty() && list->front().intransitiveOnly) kindName = "verb-i";
      auto kindRow = kinds_.find(kindName);
      if (kindRow == kinds_.end()) continue;  // reported when the builder was made
      CompiledFinePOS f;
      f.owner = e;
      f.grammarCode = Code(kindRow->second->grammarCode, "english_kinds.map", 0);
      if (f.grammarCode < 0) continue;
      f.pValue = static_cast<int16_t>(std::min(1000.0, std::round(10 * std::log2(1.0 + count))));
      f.grammarStrings = ReadingGrammarStrings(kKinds[k], headword);
      addParaphrases(f, headword, list, 0);
      const int index = addFinePOS(e, std::move(f), 1e6 + m.finePOSes.size());
      baseOf.try_emplace({Lower(headword), kKinds[k]}, index);
    }
  }

  // CF readings: core CF lines, then WordNet's irregular forms.
  auto addCF = [&](const std::string& form, int base, const GrammarStrings& strings, double r) {
    auto entry = entryOf.find(Lower(form));
    if (entry == entryOf.end()) return;
    for (uint32_t f : m.entries[entry->second].finePOSes)
      if (m.finePOSes[f].cfBase == base) return;  // that form is already linked
    if (m.entries[entry->second].finePOSes.size() >= static_cast<size_t>(kMaxFinePOSesPerEntry)) return;
    CompiledFinePOS cf;
    cf.owner = entry->second;
    cf.grammarCode = m.finePOSes[base].grammarCode;
    cf.cfBase = base;
    cf.grammarStrings = strings;
    addFinePOS(entry->second, std::move(cf), r);
  };
  for (const CoreReading& r : in_.core.readings) {
    if (!system || r.cfOf.empty() || !entryOf.count(Lower(r.headword))) continue;
    const int code = Code(r.grammarCode, r.file, r.line);
    auto base = baseByCode.find({Lower(r.cfOf), code});
    if (base == baseByCode.end()) {
      diag_.Error(r.file, r.line, 1, "'" + r.cfOf + "' has no " + r.grammarCode + " reading to be a form of");
      continue;
    }
    GrammarStrings strings;
    for (size_t i = 0; i < r.grammarStrings.size() && i < 3; ++i) strings[i] = r.grammarStrings[i];
    addCF(r.headword, base->second, strings, r.line);
  }
  if (system) {
    for (int k = 0; k < 4; ++k)
      for (const auto& [form, baseWord] : forms_[k]) {
        if (Lower(form) == Lower(baseWord)) continue;
        auto base = baseOf.find({Lower(baseWord), kKinds[k]});
        if (base == baseOf.end()) continue;
        addCF(form, base->second, FormGrammarStrings(kKinds[k], form, m.finePOSes[base->second].grammarStrings),
              2e6 + m.finePOSes.size());
      }
  }

  if (system) {
    for (const auto& [word, line] : in_.core.cannotEndWords) {
      auto entry = entryOf.find(Lower(word));
      if (entry == entryOf.end() || m.entries[entry->second].finePOSes.empty()) {
        diag_.Error("core.lex", line, 1, "'" + word + "' has no reading to mark as cannot-end");
        continue;
      }
      for (uint32_t f : m.entries[entry->second].finePOSes) m.finePOSes[f].flags[5] = true;
    }
  }

  for (CompiledEntry& entry : m.entries)
    std::stable_sort(entry.finePOSes.begin(), entry.finePOSes.end(),
                     [&](uint32_t a, uint32_t b) { return rank[a] < rank[b]; });

  // Translation keys in a fixed order, so that they are the same from build to build.
  for (CompiledFinePOS& f : m.finePOSes)
    for (CompiledParaphrase& p : f.paraphrases)
      p.translationKey = TranslationKey(m.entries[f.owner].headword, f.grammarCode, p.text, usedKeys);
  return m;
}

SystemDictionary DictionaryBuilder::BuildSystem() {
  CandidateMap cands;
  CollectCandidates("", cands);

  // Headwords with how useful each is: core words first, then by tagged frequency, translated
  // words before untranslated ones, single words before phrases.
  std::map<std::string, double> usefulness;
  for (const CoreReading& r : in_.core.readings) usefulness[r.headword] = 1e12;
  for (const auto& [word, line] : in_.core.cannotEndWords) usefulness[Lower(word)] = 1e12;
  for (int k = 0; k < 4; ++k) {
    auto it = in_.wordnet.lemmas.find(kWordNetPos[k]);
    if (it == in_.wordnet.lemmas.end()) continue;
    for (const std::string& lemma : it->second) {
      const bool translated = cands.count(lemma + '\t' + kKinds[k]) != 0;
      const uint32_t count = in_.wordnet.Count(lemma, kWordNetPos[k]);
      const bool phrase = lemma.find(' ') != std::string::npos;
      if (phrase && !translated && count == 0) continue;
      double u = count * 10.0 + (translated ? 5 : 0) + (phrase ? 0 : 2);
      double& slot = usefulness[lemma];
      slot = std::max(slot, u);
    }
    for (const auto& [form, base] : forms_[k]) {
      double& slot = usefulness[form];
      slot = std::max(slot, 1.0 + in_.wordnet.Count(base, kWordNetPos[k]) * 10.0);
    }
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
    out.model.grammaticalFormWords = in_.core.grammaticalFormWords;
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
