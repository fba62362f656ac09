// Builds the models of the system and technical dictionaries from the compiler's inputs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/dictionary/compiled_format.h"
#include "tools/dictcompiler/english_forms.h"
#include "tools/dictcompiler/lexicon_sources.h"

namespace zr::dictc {

struct BuildInputs {
  std::unordered_map<std::string, int> grammarCodes;     // grammar-code name -> code
  std::unordered_map<std::string, int> japaneseSymbols;  // Japanese symbol name -> index
  std::unordered_map<std::string, int> semanticAtoms;    // semantic atom name -> code
  MappingTables maps;
  CoreLexicon core;
  std::vector<EdictEntry> edict;
  WordNet wordnet;
};

struct BuildOptions {
  uint16_t systemDictionaryID = 1;
  size_t maxFileBytes = kMaxRecordTarget;  // the whole file stays within what 25 bits reach
  int maxTranslations = 4;                 // per fine part of speech
  CompiledDictVersion version = CompiledDictVersion::k50;
};

struct TechnicalDictionary {
  Field field;
  CompiledDictModel model;
};

struct SystemDictionary {
  CompiledDictModel model;
  std::vector<uint8_t> bytes;   // the written file
  size_t droppedHeadwords = 0;  // left out to fit the size limit
};

// Turns the inputs into dictionary models. Problems in the inputs (unknown grammar-code or
// class names, CF lines whose base is missing) go to `diag`; the builder skips what they concern.
class DictionaryBuilder {
 public:
  DictionaryBuilder(const BuildInputs& inputs, const BuildOptions& options, Diagnostics& diag);

  // The system dictionary, written and within options.maxFileBytes.
  SystemDictionary BuildSystem();
  // One model per field of fields.map that has at least one entry.
  std::vector<TechnicalDictionary> BuildTechnical();

  // Stable translation key of a translation: a hash of headword, grammar code and text; keys
  // already in `used` are avoided by rehashing with a counter. Never 0.
  static uint32_t TranslationKey(const std::string& headword, int grammarCode, const std::string& text,
                                 std::unordered_map<uint32_t, int>& used);

 private:
  struct Candidate;
  struct Reading;
  class Assembly;  // the state of one Assemble, step by step
  using CandidateMap = std::unordered_map<std::string, std::vector<Candidate>>;

  void CollectCandidates(const std::string& fieldTag, CandidateMap& out) const;

  // A one-word WordNet lemma of one sense that no gloss translates takes the best translations of
  // the first of its synonyms (WordNet::synonyms) that has some, of the same kind ("baccy":
  // tobacco); an adjective that none translates, those of the noun it pertains to
  // (WordNet::pertainsTo). Borrowed translations are lent no further.
  void BorrowFromSynonyms(CandidateMap& out) const;
  bool StoreJapanese(const std::string& japanese, const std::string& marker, std::string& stored, int& targetPOS,
                     std::string& kind) const;
  bool AcceptsEnglish(const std::string& word, const std::string& kind) const;
  // An abbreviation in capitals ("PTA") that is no WordNet name and whose small letters spell
  // no word WordNet or the core lexicon knows: edict's translation of it is a name of its own.
  bool IsNewAbbreviation(const std::string& word) const;
  // A regular past or -ing form of a WordNet verb ("cashed", "cultured"): such a word borrows no
  // adjective, the verb's forms read it.
  bool IsVerbParticiple(const std::string& word) const;
  // The model of `headwords` with the translations of `cands`. `system` adds the core lexicon's
  // readings, WordNet's parts of speech and the CF readings of irregular forms.
  CompiledDictModel Assemble(const std::vector<std::string>& headwords, const CandidateMap& cands, bool system,
                             uint16_t id);
  int Code(const std::string& name, const std::string& file, int line) const;
  // True when `verb` followed by `word` is a verb of motion, posture or place that the core
  // lexicon has without an object, before a preposition of place or direction ("go to", "live
  // on", "sit in"): the verb and a prepositional phrase, not a verb with an object. Edict's
  // translations of such a phrase are senses of its own ("live on": 食べる, "go to": しばく), so
  // the compiler makes no transitive particle verb of it; core.lex lists the ones it wants.
  bool IsPlaceVerbWithPreposition(const std::string& verb, const std::string& word) const;
  // The grammatical-form words of the file: the core words with a conjunction, preposition or
  // article reading, the same words that a look-up of the codes finds.
  std::vector<std::string> GrammaticalFormWords() const;
  // The grammar strings of a core reading: a preset name ("verb.past", "noun.mass") expanded,
  // then the strings written after it.
  GrammarStrings CoreGrammarStrings(const CoreReading& r) const;
  // Gives the translations of a noun reading the semantic class of `lemma` as their slots.
  void ClassifyNoun(CompiledFinePOS& f, const std::string& lemma) const;
  // ... or the class of the semantic atom `atomName`.
  void ClassifyNounAs(CompiledFinePOS& f, const std::string& atomName) const;
  // A core line of a person's name ("Tom | N | name | トム/n"): a capitalised headword with the
  // "name" preset. It becomes the name's own entry and leaves the lower-case word alone ("tom").
  static bool IsCoreName(const CoreReading& r);
  // Whether the core lexicon's readings of a lower-case headword take the place of the proper
  // name spelt with a capital: all but those that only name a month or a day of the week. So do
  // the -ing and -ed forms of a core verb, which open sentences far more often than the town
  // ("Reading is fun").
  bool LeavesNameToCore(const std::string& lower) const;
  // The core translations of `r` stored into `f`; a translation that does not fit its marker is
  // reported.
  void AddCoreTranslations(const CoreReading& r, CompiledFinePOS& f) const;

  // Core readings outrank every reading taken from WordNet, whose P values come from its tag
  // counts and stay below kWordNetMaxPValue; proper names stand between the two.
  static constexpr int16_t kCorePValue = 300;
  static constexpr int16_t kNamePValue = 260;
  static constexpr int16_t kWordNetMaxPValue = 250;
  // The P value of a WordNet reading from its tag count.
  static int16_t WordNetPValue(uint32_t count) {
    return static_cast<int16_t>(std::min<double>(kWordNetMaxPValue, std::round(10 * std::log2(1.0 + count))));
  }
  // The translation of names edict does not translate: the generic entries' marker for the word
  // as the sentence spells it.
  static constexpr char kSurfaceFormTranslation[] = "zxqUSE_SURFACE_FORM";

  const BuildInputs& in_;
  BuildOptions options_;
  Diagnostics& diag_;
  std::unordered_map<std::string, const EnglishKind*> kinds_;
  std::unordered_map<std::string, std::vector<const CoreReading*>> coreByHeadword_;
  std::unordered_map<std::string, const CoreReading*> coreNames_;  // by the exact headword
  IrregularForms verbForms_, adjectiveForms_;
  // Noun forms listed as CFs of their nouns: WordNet's irregular plurals, and the regular plurals
  // that the plural rules cannot lead back to their nouns.
  std::vector<std::pair<std::string, std::string>> nounForms_;
  std::set<std::string> pluralLemmas_;  // nouns that are themselves plurals ("people")
  std::set<std::string> noReadings_;    // "headword\tkind" of the core lexicon's "@no-reading" lists
  int nounSymbol_ = 0;
  NounClasses nounClasses_;
};

}  // namespace zr::dictc
