// Readers of the dictionary compiler's inputs: the lexical name tables, the mapping tables and
// core lexicon of data/lexicon, Debian's edict (EUC-JP) and WordNet database files.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zr::dictc {

// The text with its ASCII capitals made small; other bytes stay as they are.
std::string Lower(std::string s);

// Problems found in the inputs, as "file:line:col: error: text" lines. Reading goes on after an
// error so that one run reports as many as it can.
class Diagnostics {
 public:
  void Error(const std::string& file, int line, int col, const std::string& text);
  bool HasErrors() const { return !messages_.empty(); }
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

// A "number<TAB>name" table (grammar-code names, Japanese symbol names): name -> number.
std::unordered_map<std::string, int> ReadNumberedNames(const std::string& path, Diagnostics& diag);

// How the Japanese of one edict part-of-speech marker is stored: the English kind it translates,
// the ending the Japanese word must have (Shift-JIS, cut off), the code written after the braces
// and the conjugation class (a Japanese symbol name).
struct JapaneseClassRule {
  std::string marker;
  std::string kind;
  std::string ending;
  std::string code;
  std::string className;
};

// English kinds: kind -> WordNet part of speech and grammar-code name.
struct EnglishKind {
  std::string kind;
  char wordnetPos = 0;
  std::string grammarCode;
};

// A technical field: edict field tag -> dictionary ID and name.
struct Field {
  std::string tag;
  int id = 0;
  std::string name;
};

// Semantic classes of nouns (noun_classes.map): a word's own class, the class of every noun whose
// first sense has a given synset among its hypernyms, and the class of a lexicographer file.
// Classes are semantic atom names.
struct NounClassRules {
  struct Synset {
    std::string lemma;  // with blanks for '_'
    int sense = 0;      // 1 = the lemma's first sense
    std::string atom;
    int line = 0;
  };
  std::unordered_map<std::string, std::string> words;  // lemma -> atom
  std::vector<Synset> synsets;
  std::map<int, std::string> files;  // lexicographer file number -> atom
};

struct MappingTables {
  std::vector<JapaneseClassRule> classRules;  // file order; several rows per marker allowed
  std::vector<EnglishKind> kinds;
  std::vector<Field> fields;
  std::set<std::string> lowValueTags;  // edict tags that mark rare, archaic or vulgar senses
  // WordNet sentence frames that give a verb a reading of its own: frame number -> code name.
  std::vector<std::pair<int, std::string>> verbFrames;
  NounClassRules nounClasses;
};

// Reads japanese_classes.map, english_kinds.map, fields.map, low_value_tags.map,
// verb_frames.map and noun_classes.map from `dir`.
MappingTables ReadMappingTables(const std::string& dir, Diagnostics& diag);

// One line of the core lexicon: a fine part of speech of a headword, with its translations
// (UTF-8 Japanese word and edict marker) or, for a CF, the headword of its base.
struct CoreTranslation {
  std::string japanese;  // Shift-JIS
  std::string marker;
  int line = 0;
};
struct CoreReading {
  std::string headword;
  std::string grammarCode;
  std::vector<std::string> grammarStrings;
  std::vector<CoreTranslation> translations;
  std::string cfOf;  // headword of the base when the reading is a CF
  std::string file;
  int line = 0;
};
struct CoreLexicon {
  std::vector<CoreReading> readings;
  // Headwords after which a period never ends the sentence ("Mr."): every reading carries
  // fine-POS flag 6. With the line of their "@cannot-end" list.
  std::vector<std::pair<std::string, int>> cannotEndWords;
  // Readings WordNet and edict would add that a word must not have ("in" is no adjective): the
  // kind (noun, verb, adj, adv), the headword and the line of its "@no-reading" list.
  struct NoReading {
    std::string kind;
    std::string headword;
    int line = 0;
  };
  std::vector<NoReading> noReadings;
};

CoreLexicon ReadCoreLexicon(const std::string& path, Diagnostics& diag);
// The core lexicon with the other lexicon files of the folder (*.lex, in name order) after it: the
// names and their readings are kept in files of their own.
CoreLexicon ReadLexiconFolder(const std::string& dir, Diagnostics& diag);

// One edict sense as the compiler uses it: English glosses of one Japanese word.
struct EdictSense {
  std::vector<std::string> markers;  // part-of-speech and class markers, e.g. v5k, vt, n
  std::vector<std::string> tags;     // other tags: uk, arch, comp, ...
  std::vector<std::string> glosses;
  int number = 0;  // 0-based sense number within the entry
};
struct EdictEntry {
  std::string word;     // headword, Shift-JIS
  std::string reading;  // kana reading, Shift-JIS; empty when the headword is kana
  bool common = false;  // the "(P)" mark
  std::vector<EdictSense> senses;
};

// Reads an edict file (EUC-JP). Lines whose Japanese has no Shift-JIS form are skipped.
std::vector<EdictEntry> ReadEdict(const std::string& path, Diagnostics& diag);

// WordNet: lemmas per part of speech (n, v, a, r; satellites count as a), tagged-sense counts,
// irregular forms, the capitalised noun lemmas (proper names, as the synsets spell them) and
// the sentence frames of verbs.
struct WordNet {
  std::map<char, std::set<std::string>> lemmas;                    // lemma with blanks for '_'
  std::unordered_map<std::string, uint32_t> counts;                // "lemma\tpos" -> tag count
  std::vector<std::pair<std::string, std::string>> exceptions[4];  // n, v, a, r: (form, base)
  std::set<std::string> names;                                     // "Japan", "John", "New York"
  // Each name's synset: the first in the file that spells it so ("John": the apostle).
  std::unordered_map<std::string, uint32_t> nameSynsets;
  std::unordered_map<std::string, std::set<int>> verbFrames;  // verb lemma -> frame numbers
  // Verb lemma -> number of its synsets with an object frame, and without one.
  std::unordered_map<std::string, std::pair<int, int>> verbSenses;
  // Verb lemma -> lexicographer file of its most frequent sense (38 motion, 42 stative ...).
  std::unordered_map<std::string, int> verbFiles;
  // Noun synsets by offset (lexicographer file, hypernyms) and each noun lemma's synsets, most
  // frequent sense first.
  struct NounSynset {
    int lexFile = 0;
    std::vector<uint32_t> hypernyms;
  };
  std::unordered_map<uint32_t, NounSynset> nounSynsets;
  std::unordered_map<std::string, std::vector<uint32_t>> nounSenses;
  // Words of the same meaning, by part of speech (n, v, a, r as `exceptions`): for a lemma of one
  // sense, the other words of its synset ("baccy": tobacco).
  std::unordered_map<std::string, std::vector<std::string>> synonyms[4];
  // For an adjective lemma, the nouns its first sense pertains to ("surgical": surgery).
  std::unordered_map<std::string, std::vector<std::string>> pertainsTo;
  uint32_t Count(const std::string& lemma, char pos) const;
  bool Has(const std::string& lemma, char pos) const;
};

WordNet ReadWordNet(const std::string& dir, Diagnostics& diag);

// The semantic class of a noun lemma: its own row, else the nearest synset with a row among the
// first WordNet sense and its hypernyms, else the first sense's lexicographer file. Empty when
// none applies or the lemma is no WordNet noun.
class NounClasses {
 public:
  NounClasses(const WordNet& wordnet, const NounClassRules& rules, Diagnostics& diag);
  std::string Of(const std::string& lemma) const;
  // The class of a proper name by its own synset ("John" a person, though "john" is a toilet).
  std::string OfName(const std::string& name) const;

 private:
  const WordNet& wordnet_;
  const NounClassRules& rules_;
  std::unordered_map<uint32_t, std::string> anchors_;  // synset offset -> atom
  std::string OfSynset(uint32_t sense) const;
};

// True for the WordNet sentence frames with an object ("Somebody ----s something", "Somebody
// ----s somebody PP" ...).
bool IsTransitiveFrame(int frame);

}  // namespace zr::dictc
