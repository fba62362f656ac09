// Readers of the dictionary compiler's inputs (see lexicon_sources.h).
#include "tools/dictcompiler/lexicon_sources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

#include "tools/dictcompiler/text_encoding.h"

namespace zr::dictc {

namespace {

// Stripping "\r" along with blanks lets files with CRLF line ends read like the others. A string
// of blanks only gives an empty string.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Empty parts are kept, so n separators give n + 1 parts: "a||b" gives "a", "" and "b", and an
// empty string gives one empty part. ReadCoreLexicon needs this to count blank columns.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// Unlike Split, runs of whitespace count as one separator and no empty words come out.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Opens a file, reporting a missing one as an error at line 0.
bool Open(std::ifstream& in, const std::string& path, Diagnostics& diag) {
  in.open(path);
  if (!in) diag.Error(path, 0, 0, "cannot open the file");
  return static_cast<bool>(in);
}

// Rows of a whitespace-separated table, without comments and blank lines, with line numbers.
std::string Unscore(std::string s) {
  // Columns are separated by blanks in the tables and in WordNet's files, so a lemma of several
  // words is written with underscores there: "come_with" becomes "come with".
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

// A "#" cuts the line wherever it stands. The number kept with a row is that of the line in the
// file, blank and comment lines counted, so that callers can report errors at the right place.
std::vector<std::pair<int, std::vector<std::string>>> TableRows(const std::string& path, Diagnostics& diag) {
  std::vector<std::pair<int, std::vector<std::string>>> rows;
  std::ifstream in;
  if (!Open(in, path, diag)) return rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string body = Trim(line.substr(0, line.find('#')));
    if (!body.empty()) rows.emplace_back(n, Words(body));
  }
  return rows;
}

}  // namespace

// Messages are collected and reading goes on, so one run can report the errors of several rows and
// files.
void Diagnostics::Error(const std::string& file, int line, int col, const std::string& text) {
  messages_.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": error: " + text);
}

// Lines are "number<TAB>name". The name is everything after the first tab, so it may hold blanks.
// Of two lines with the same name the first keeps its number.
std::unordered_map<std::string, int> ReadNumberedNames(const std::string& path, Diagnostics& diag) {
  std::unordered_map<std::string, int> names;
  std::ifstream in;
  if (!Open(in, path, diag)) return names;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      diag.Error(path, n, 1, "expected number<TAB>name");
      continue;
    }
    std::string name = line.substr(tab + 1);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    // atoi stops at the tab, so the whole line can be passed: "12<TAB>foo" stores 12 under "foo".
    names.try_emplace(name, std::atoi(line.c_str()));
  }
  return names;
}

// Reads the tables one after another. A malformed row is reported and skipped while the rows
// around it still load, so the caller has to look at the diagnostics to know whether the tables
// are complete.
MappingTables ReadMappingTables(const std::string& dir, Diagnostics& diag) {
  MappingTables t;
  CodeConverter toSjis("UTF-8", "CP932");
  const std::string classes = dir + "/japanese_classes.map";
  for (auto& [n, w] : TableRows(classes, diag)) {
    if (w.size() != 5) {
      diag.Error(classes, n, 1, "expected: marker kind ending code class");
      continue;
    }
    // A column cannot be left blank in a whitespace-separated row, so "_" stands for an empty
    // ending or code.
    JapaneseClassRule r{w[0], w[1], w[2] == "_" ? "" : w[2], w[3] == "_" ? "" : w[3], w[4]};
    // The tables are in UTF-8, but ReadEdict gives its words in CP932. The ending must be in the
    // same encoding for the two to agree byte by byte.
    auto sjis = toSjis.Convert(r.ending);
    if (!sjis) {
      diag.Error(classes, n, 1, "ending has no Shift-JIS form");
      continue;
    }
    r.ending = *sjis;
    t.classRules.push_back(r);
  }
  const std::string kinds = dir + "/english_kinds.map";
  for (auto& [n, w] : TableRows(kinds, diag)) {
    // The second column is kept as a single char, so a longer one is refused instead of being cut.
    if (w.size() != 3 || w[1].size() != 1) {
      diag.Error(kinds, n, 1, "expected: kind wordnet-pos grammar-code");
      continue;
    }
    t.kinds.push_back({w[0], w[1][0], w[2]});
  }
  const std::string fields = dir + "/fields.map";
  for (auto& [n, w] : TableRows(fields, diag)) {
    // A row that is too short gives id 0, and so does a column that is no number; both then fail
    // the range check below.
    int id = w.size() >= 3 ? std::atoi(w[1].c_str()) : 0;
    if (w.size() < 3 || id < 100 || id > 997) {
      diag.Error(fields, n, 1, "expected: tag id(100-997) name");
      continue;
    }
    std::string name = w[2];
    // The name may have several words: the columns from the third on are joined again with single
    // blanks.
    for (size_t i = 3; i < w.size(); ++i) name += " " + w[i];
    t.fields.push_back({w[0], id, name});
  }
  // The rows have no columns here: each word on a line is a tag of its own.
  for (auto& [n, w] : TableRows(dir + "/low_value_tags.map", diag))
    for (const std::string& tag : w) t.lowValueTags.insert(tag);
  const std::string frames = dir + "/verb_frames.map";
  for (auto& [n, w] : TableRows(frames, diag)) {
    // As with the field ids, 0 stands for a row of the wrong length and falls outside 1 to 35.
    const int frame = w.size() == 2 ? std::atoi(w[0].c_str()) : 0;
    if (frame < 1 || frame > 35) {
      diag.Error(frames, n, 1, "expected: WordNet frame number (1-35) and grammar-code name");
      continue;
    }
    t.verbFrames.emplace_back(frame, w[1]);
  }
  const std::string nounClasses = dir + "/noun_classes.map";
  // The first word of a row chooses its shape. For "word" and "file" rows a later row replaces an
  // earlier one with the same key.
  for (auto& [n, w] : TableRows(nounClasses, diag)) {
    if (w.size() == 3 && w[0] == "word") {
      t.nounClasses.words[Unscore(w[1])] = w[2];
    } else if (w.size() == 4 && w[0] == "synset" && std::atoi(w[2].c_str()) > 0) {
      // The sense number counts from 1, and NounClasses subtracts 1 to index with it, so 0 must
      // not get through. The line number is kept because the sense can be checked only once
      // WordNet is loaded.
      t.nounClasses.synsets.push_back({Unscore(w[1]), std::atoi(w[2].c_str()), w[3], n});
    } else if (w.size() == 4 && w[0] == "file" && std::atoi(w[1].c_str()) > 0) {
      // The third column, the file's name, is for the reader of the table and is not stored.
      t.nounClasses.files[std::atoi(w[1].c_str())] = w[3];
    } else {
      diag.Error(nounClasses, n, 1, "expected: word LEMMA ATOM, synset LEMMA SENSE ATOM or file NUMBER NAME ATOM");
    }
  }
  return t;
}

// A line is either one of two directives starting with "@" or a reading of four columns separated
// by "|". A line that fails the column or headword checks is dropped, while a bad translation
// costs only itself.
CoreLexicon ReadCoreLexicon(const std::string& path, Diagnostics& diag) {
  CoreLexicon lex;
  CodeConverter toSjis("UTF-8", "CP932");
  std::ifstream in;
  if (!Open(in, path, diag)) return lex;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string body = Trim(line.substr(0, line.find('#')));
    if (body.empty()) continue;
    // The prefix, its blank included, is 12 characters long, hence substr(12). As the body is
    // trimmed, a directive without any words lacks that blank, falls through to the column check
    // and is reported there.
    if (body.rfind("@cannot-end ", 0) == 0) {
      for (const std::string& w : Words(body.substr(12))) lex.cannotEndWords.emplace_back(w, n);
      continue;
    }
    if (body.rfind("@no-reading ", 0) == 0) {
      const std::vector<std::string> w = Words(body.substr(12));
      // With a kind but no headword the error is reported and the loop below does nothing.
      if (w.size() < 2) diag.Error(path, n, 1, "expected: @no-reading KIND HEADWORD...");
      // A headword of several words is written with "_" as WordNet writes it ("come_with").
      for (size_t i = 1; i < w.size(); ++i) {
        std::string headword = w[i];
        std::replace(headword.begin(), headword.end(), '_', ' ');
        lex.noReadings.push_back({w[0], headword, n});
      }
      continue;
    }
    std::vector<std::string> f = Split(body, '|');
    if (f.size() != 4) {
      diag.Error(path, n, 1, "expected: headword | grammar code | grammar strings | translations");
      continue;
    }
    CoreReading r;
    r.file = path;
    r.line = n;
    r.headword = Trim(f[0]);
    r.grammarCode = Trim(f[1]);
    if (r.headword.empty() || r.grammarCode.empty()) {
      diag.Error(path, n, 1, "headword and grammar code are required");
      continue;
    }
    // An empty column gives no grammar strings, but once there is a comma the empty items stay, so
    // that the others keep their places: "a,,b" gives "a", "" and "b".
    for (const std::string& s : Split(Trim(f[2]), ','))
      if (!Trim(s).empty() || Split(Trim(f[2]), ',').size() > 1) r.grammarStrings.push_back(Trim(s));
    // This reports the row but keeps the reading with all its strings.
    if (r.grammarStrings.size() > 3) diag.Error(path, n, 1, "more than three grammar strings");
    const std::string translations = Trim(f[3]);
    // The column counts bytes from 1 within the trimmed line, and the items of one row share it.
    const int col = static_cast<int>(body.find(translations)) + 1;
    // A last column starting with "<" names another headword instead of giving translations: "<
    // foo" sets cfOf to "foo".
    if (!translations.empty() && translations[0] == '<') {
      r.cfOf = Trim(translations.substr(1));
    } else if (!translations.empty()) {
      for (const std::string& item : Split(translations, ';')) {
        std::string t = Trim(item);
        // The last slash separates the marker, so the Japanese text may hold slashes itself:
        // "a/b/m" gives "a/b" with marker "m". Both sides must be present; the empty item after a
        // trailing ";" is reported too.
        size_t slash = t.rfind('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == t.size()) {
          diag.Error(path, n, col, "translation '" + t + "' is not japanese/marker");
          continue;
        }
        auto sjis = toSjis.Convert(Trim(t.substr(0, slash)));
        if (!sjis) {
          diag.Error(path, n, col, "translation '" + t + "' has no Shift-JIS form");
          continue;
        }
        r.translations.push_back({*sjis, Trim(t.substr(slash + 1)), n});
      }
    }
    // A reading is kept even when it ends up without translations.
    lex.readings.push_back(std::move(r));
  }
  return lex;
}

// core.lex is read first, so its readings come before those of the other files. A folder that
// cannot be opened gives an empty range through the error code, and the failure shows as the error
// for core.lex.
CoreLexicon ReadLexiconFolder(const std::string& dir, Diagnostics& diag) {
  CoreLexicon lex = ReadCoreLexicon(dir + "/core.lex", diag);
  std::vector<std::string> more;
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(dir, error))
    if (file.path().extension() == ".lex" && file.path().filename() != "core.lex") more.push_back(file.path().string());
  // Directory iteration has no defined order; sorting the paths makes the order of the merged
  // readings the same on each run.
  std::sort(more.begin(), more.end());
  for (const std::string& path : more) {
    CoreLexicon part = ReadCoreLexicon(path, diag);
    std::move(part.readings.begin(), part.readings.end(), std::back_inserter(lex.readings));
    std::move(part.cannotEndWords.begin(), part.cannotEndWords.end(), std::back_inserter(lex.cannotEndWords));
    std::move(part.noReadings.begin(), part.noReadings.end(), std::back_inserter(lex.noReadings));
  }
  return lex;
}

namespace {

// Declared ahead because TakeLeadingTags calls it, while its definition needs the two tag tables
// further down.
bool IsTagGroup(const std::string& group);

// Splits one edict gloss field into its leading "(tag,tag)" groups and the gloss text.
void TakeLeadingTags(std::string& text, std::vector<std::string>& groups) {
  // Each round removes one group, and the text is left trimmed whichever way the loop ends. "(n)
  // (uk) (ancient) Japan" gives the groups "n" and "uk" and leaves "(ancient) Japan".
  for (;;) {
    text = Trim(text);
    if (text.empty() || text[0] != '(') return;
    size_t close = text.find(')');
    if (close == std::string::npos) return;
    std::string group = text.substr(1, close - 1);
    if (!IsTagGroup(group)) return;  // a parenthesised remark, part of the gloss
    groups.push_back(group);
    text = text.substr(close + 1);
  }
}

// Edict part-of-speech markers: verb classes (v1, v5k, vs-i, vz ...), transitivity and the
// other word classes.
bool IsPartOfSpeechTag(const std::string& t) {
  static const std::set<std::string> kOthers = {
      "n",      "n-adv",  "n-t",       "n-pref",   "n-suf", "adj-i",  "adj-ix", "adj-na", "adj-no",  "adj-pn", "adj-t",
      "adj-f",  "adj-ku", "adj-shiku", "adj-nari", "adv",   "adv-to", "aux",    "aux-v",  "aux-adj", "conj",   "cop",
      "cop-da", "ctr",    "exp",       "int",      "num",   "pn",     "pref",   "suf",    "prt",     "unc",    "vi",
      "vt",     "vk",     "vn",        "vr",       "vs",    "vs-i",   "vs-s",   "vs-c",   "vz",      "iv"};
  if (kOthers.count(t)) return true;
  // Covers the numbered verb classes such as "v1" and "v5k" without listing them.
  return t.size() >= 2 && t[0] == 'v' && std::isdigit(static_cast<unsigned char>(t[1]));
}

// One part that is no part-of-speech marker makes the whole group a usage group, so ReadEdict then
// files all its parts under the tags. An empty list is no group.
bool IsPartOfSpeechGroup(const std::vector<std::string>& parts) {
  for (const std::string& p : parts)
    if (!IsPartOfSpeechTag(p)) return false;
  return !parts.empty();
}

// Edict's usage, dialect and field tags. A parenthesised word that is none of these (nor a
// part-of-speech marker or sense number) is a remark that belongs to the gloss, as in
// "(ancient) Japan".
bool IsUsageOrFieldTag(const std::string& t) {
  static const std::set<std::string> kTags = {
      "abbr",   "arch",  "ateji", "chn",  "col",  "dated",  "derog", "eK",    "ek",      "fam",    "fem",    "gikun",
      "hist",   "hon",   "hum",   "iK",   "id",   "ik",     "io",    "joc",   "litf",    "m-sl",   "male",   "male-sl",
      "net-sl", "oK",    "obs",   "obsc", "ok",   "on-mim", "poet",  "pol",   "proverb", "quote",  "rare",   "sens",
      "sl",     "uK",    "uk",    "vulg", "X",    "yoji",   "unc",   "Buddh", "MA",      "Shinto", "anat",   "archit",
      "astron", "baseb", "biol",  "bot",  "bus",  "chem",   "comp",  "econ",  "engr",    "finc",   "food",   "geol",
      "geom",   "law",   "ling",  "mahj", "math", "med",    "mil",   "music", "physics", "shogi",  "sports", "sumo",
      "zool",   "ksb",   "ktb",   "kyb",  "osb",  "rkb",    "thb",   "tsb",   "tsug",    "kyu",    "hob",    "nab"};
  return kTags.count(t) != 0;
}

// A leading digit marks a sense number such as "(1)". Otherwise every part must be a known tag, so
// a single unknown word makes the group a remark that stays in the gloss.
bool IsTagGroup(const std::string& group) {
  if (!group.empty() && std::isdigit(static_cast<unsigned char>(group[0]))) return true;
  for (const std::string& part : Split(group, ','))
    if (!IsPartOfSpeechTag(part) && !IsUsageOrFieldTag(part)) return false;
  return true;
}

}  // namespace

// Turns lines of the form "word [reading] /(n) gloss/gloss/(2) gloss/(P)/" into entries with their
// senses. Lines without " /", or whose word or reading has no CP932 form, are left out without a
// message; only a file that does not open is reported.
std::vector<EdictEntry> ReadEdict(const std::string& path, Diagnostics& diag) {
  std::vector<EdictEntry> entries;
  CodeConverter toSjis("EUC-JP", "CP932");
  std::ifstream in;
  if (!Open(in, path, diag)) return entries;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {  // the first line is the file's own header
      first = false;
      continue;
    }
    size_t slash = line.find(" /");
    if (slash == std::string::npos) continue;
    std::string head = line.substr(0, slash);
    EdictEntry e;
    std::string word = head, reading;
    size_t bracket = head.find(" [");
    // The length leaves out the " [" and the closing "]": in "AB [cd]" the bracket is at 2 and the
    // size 7, so the reading is the 2 characters from position 4, "cd". A word without brackets
    // has an empty reading.
    if (bracket != std::string::npos && head.back() == ']') {
      word = head.substr(0, bracket);
      reading = head.substr(bracket + 2, head.size() - bracket - 3);
    }
    auto w = toSjis.Convert(word);
    auto r = toSjis.Convert(reading);
    if (!w || !r || w->empty()) continue;
    e.word = *w;
    e.reading = *r;
    // The markers live across the fields of an entry, so a later sense without markers of its own
    // takes over the last ones given.
    std::vector<std::string> markers;
    EdictSense sense;
    for (std::string field : Split(line.substr(slash + 2), '/')) {
      field = Trim(field);
      if (field.empty()) continue;
      // "(P)" marks the whole entry. It has to be caught before the tags are taken off, since "P"
      // is in neither tag table and would end up as a gloss.
      if (field == "(P)") {
        e.common = true;
        continue;
      }
      std::vector<std::string> groups;
      TakeLeadingTags(field, groups);
      bool newMarkers = false;
      std::vector<std::string> tags;
      int number = -1;
      for (const std::string& g : groups) {
        if (!g.empty() && std::isdigit(static_cast<unsigned char>(g[0]))) {
          // Sense numbers are stored from 0: "(2)" gives 1. The -1 set above means that the field
          // has no number.
          number = std::atoi(g.c_str()) - 1;
          continue;
        }
        std::vector<std::string> parts = Split(g, ',');
        // A group of part-of-speech markers restarts the markers; others are usage and field tags.
        if (IsPartOfSpeechGroup(parts)) {
          // Only the first marker group of a field clears the markers, later ones add to it: "(n)
          // (vs)" gives both "n" and "vs".
          if (!newMarkers) markers.clear();
          markers.insert(markers.end(), parts.begin(), parts.end());
          newMarkers = true;
        } else {
          tags.insert(tags.end(), parts.begin(), parts.end());
        }
      }
      // A number or new markers open a sense; any other field adds its gloss to the current one.
      // "(n) (1) cat/feline/(2) tiger" gives sense 0 with "cat" and "feline" and sense 1 with
      // "tiger", both marked "n".
      if (number >= 0 || newMarkers) {
        // The finished sense is stored before it is replaced. One that has collected no gloss is
        // dropped, which also covers the empty sense at the start of an entry.
        if (!sense.glosses.empty()) e.senses.push_back(sense);
        sense = EdictSense{};
        // Without a number the sense takes the count of senses stored so far, that is, its own
        // index.
        sense.number = number >= 0 ? number : static_cast<int>(e.senses.size());
        sense.markers = markers;
      }
      sense.tags.insert(sense.tags.end(), tags.begin(), tags.end());
      if (!field.empty()) sense.glosses.push_back(field);
    }
    // The last sense has no successor to store it, so it is stored here.
    if (!sense.glosses.empty()) e.senses.push_back(sense);
    if (!e.senses.empty()) entries.push_back(std::move(e));
  }
  return entries;
}

// The key, lemma and part of speech with a tab between them, must stay the same as the one
// ReadWordNet builds from cntlist.rev. A lemma that is not listed counts 0.
uint32_t WordNet::Count(const std::string& lemma, char pos) const {
  auto it = counts.find(lemma + '\t' + pos);
  return it == counts.end() ? 0 : it->second;
}

bool WordNet::Has(const std::string& lemma, char pos) const {
  auto it = lemmas.find(pos);
  return it != lemmas.end() && it->second.count(lemma) != 0;
}

// The set holds numbers of WordNet's verb frames. ReadWordNetData uses it to count a verb's senses
// as transitive or not.
bool IsTransitiveFrame(int frame) {
  static const std::set<int> kObjectFrames = {5, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 30, 31};
  return kObjectFrames.count(frame) != 0;
}

namespace {

// A pointer of an adjective synset to the noun it pertains to ("\"): `source` is the word of the
// synset it holds for (1 the first, 0 all), `target` the word of the noun synset it points at (0
// all).
struct PertainymPointer {
  uint32_t offset;
  size_t source;
  size_t target;
};

// The words of a synset in small letters, without underscores or an adjective's position mark
// ("galore(ip)"), and an adjective synset's pointers to the nouns it pertains to.
struct SynsetWords {
  std::vector<std::string> words;
  std::vector<PertainymPointer> pertainyms;
};

// The synset lines of data.noun, data.verb, data.adj and data.adv: "offset lexfile type
// count(hex) word lexid ... pointers(count, 4 fields each) [frames(count, '+ frame word')] |
// gloss". Every file gives its synsets' words (into `synsets`, by part of speech as
// WordNet::synonyms), adjectives their pertainym pointers. Nouns give the lemmas
// spelt with a capital (proper names), their
// lexicographer file and their hypernyms ("@" and "@i" pointers), verbs their lexicographer file
// (into `verbSynsetFiles`) and the frames of each of their words (word 0: all words of the
// synset).
void ReadWordNetData(const std::string& dir, WordNet& wn, std::unordered_map<uint32_t, int>& verbSynsetFiles,
                     std::unordered_map<uint32_t, SynsetWords> (&synsets)[4], Diagnostics& diag) {
  // The place in this array is the index into `synsets` and must match the order of the index
  // files in ReadWordNet: 0 noun, 1 verb, 2 adjective, 3 adverb.
  const char* files[] = {"data.noun", "data.verb", "data.adj", "data.adv"};
  for (int f = 0; f < 4; ++f) {
    const bool verbs = f == 1;
    std::ifstream in;
    if (!Open(in, dir + "/" + files[f], diag)) continue;
    std::string line;
    while (std::getline(in, line)) {
      // The licence text at the head of WordNet's files is indented, synset lines are not.
      if (line.empty() || line[0] == ' ') continue;
      // The gloss is cut off first so that its words are not taken for fields.
      std::vector<std::string> t = Words(line.substr(0, line.find(" | ")));
      if (t.size() < 4) continue;
      // The word count is hexadecimal: "0b" means 11 words. Each word takes two fields from t[4]
      // on, so with 2 words the pointer count is in t[8] and the line needs at least 9 fields.
      const size_t count = std::strtoul(t[3].c_str(), nullptr, 16);
      if (t.size() < 5 + 2 * count) continue;
      std::vector<std::string> words;
      for (size_t i = 0; i < count; ++i) words.push_back(Unscore(t[4 + 2 * i]));
      size_t at = 4 + 2 * count;
      const size_t pointers = at < t.size() ? std::strtoul(t[at].c_str(), nullptr, 10) : 0;
      const auto offset = static_cast<uint32_t>(std::strtoul(t[0].c_str(), nullptr, 10));
      // Offsets are positions within one data file, so they identify a synset only together with
      // its part of speech; hence one map for each file.
      SynsetWords& synset = synsets[f][offset];
      // The index files spell lemmas in small letters, so the words are stored that way to be
      // found by LinkSynonyms and LinkPertainyms.
      for (const std::string& w : words) synset.words.push_back(Lower(w.substr(0, w.find('('))));
      if (f == 2) {
        // Pointer p takes the four fields from at + 1 + 4p: symbol, offset, part of speech and
        // source/target. The second bound stops at a line that ends too early.
        for (size_t p = 0; p < pointers && at + 4 * p + 4 < t.size(); ++p) {
          const std::string& words = t[at + 4 + 4 * p];
          // The last field is four hexadecimal digits, two for the source word and two for the
          // target: "0102" leads from word 1 to word 2, "0000" from synset to synset.
          if (t[at + 1 + 4 * p] != "\\" || t[at + 3 + 4 * p] != "n" || words.size() != 4) continue;
          synset.pertainyms.push_back({static_cast<uint32_t>(std::strtoul(t[at + 2 + 4 * p].c_str(), nullptr, 10)),
                                       std::strtoul(words.substr(0, 2).c_str(), nullptr, 16),
                                       std::strtoul(words.substr(2).c_str(), nullptr, 16)});
        }
      }
      if (f >= 2) continue;
      if (!verbs) {
        for (const std::string& w : words) {
          if (!std::isupper(static_cast<unsigned char>(w[0]))) continue;
          wn.names.insert(w);
          // A name in several synsets keeps the first one in the order of the file;
          // NounClasses::OfName classes it by that.
          wn.nameSynsets.try_emplace(w, offset);
        }
        WordNet::NounSynset& noun = wn.nounSynsets[offset];
        noun.lexFile = std::atoi(t[1].c_str());
        for (size_t p = 0; p < pointers && at + 4 * p + 3 < t.size(); ++p) {
          const std::string& symbol = t[at + 1 + 4 * p];
          if ((symbol == "@" || symbol == "@i") && t[at + 3 + 4 * p] == "n")
            noun.hypernyms.push_back(static_cast<uint32_t>(std::strtoul(t[at + 2 + 4 * p].c_str(), nullptr, 10)));
        }
        continue;
      }
      verbSynsetFiles[offset] = std::atoi(t[1].c_str());
      // Steps over the pointer count and its pointers to the frame count: with `at` 6 and one
      // pointer, the frame count is in t[11].
      at += 1 + 4 * pointers;
      if (at >= t.size()) continue;
      const size_t frames = std::strtoul(t[at].c_str(), nullptr, 10);
      // Flags for each word of the synset, because a frame can hold for a single word.
      std::vector<bool> transitive(words.size()), framed(words.size());
      for (size_t f = 0; f < frames && at + 3 * f + 3 < t.size(); ++f) {
        const int frame = std::atoi(t[at + 3 * f + 2].c_str());
        const size_t word = std::strtoul(t[at + 3 * f + 3].c_str(), nullptr, 16);
        for (size_t i = 0; i < words.size(); ++i) {
          // Word numbers count from 1 and 0 means the whole synset, so 2 reaches only words[1].
          if (word != 0 && word != i + 1) continue;
          wn.verbFrames[Lower(words[i])].insert(frame);
          framed[i] = true;
          if (IsTransitiveFrame(frame)) transitive[i] = true;
        }
      }
      // A synset counts as one sense for each word with a frame: in `first` if any of its frames
      // takes an object, otherwise in `second`. A word with frames of both sorts is therefore
      // counted once, as transitive.
      for (size_t i = 0; i < words.size(); ++i) {
        if (!framed[i]) continue;
        auto& senses = wn.verbSenses[Lower(words[i])];
        ++(transitive[i] ? senses.first : senses.second);
      }
    }
  }
}

// For each lemma of one sense only (`oneSense`, by part of speech as WordNet::synonyms) the
// other words of its synset, into wn.synonyms. A lemma of several senses has no synonyms here:
// the most frequent sense of a rare word is too often not the one a text means, and a wrong
// translation misleads where the English word left in does not; nor do the synsets an adjective
// is similar to lend theirs ("reniform" is no "rounded").
void LinkSynonyms(const std::unordered_map<std::string, uint32_t> (&oneSense)[4],
                  const std::unordered_map<uint32_t, SynsetWords> (&synsets)[4], WordNet& wn) {
  for (int i = 0; i < 4; ++i) {
    for (const auto& [lemma, offset] : oneSense[i]) {
      auto synset = synsets[i].find(offset);
      if (synset == synsets[i].end()) continue;
      std::vector<std::string> words;
      // Two words that differ only in capitals are equal after Lower, so repeats are left out
      // along with the lemma itself.
      for (const std::string& w : synset->second.words)
        if (w != lemma && std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
      if (!words.empty()) wn.synonyms[i].emplace(lemma, std::move(words));
    }
  }
}

// For each adjective lemma, the nouns its first sense pertains to (WordNet::pertainsTo): a
// pointer of the whole synset, or of the lemma's own place in it.
void LinkPertainyms(const std::unordered_map<std::string, uint32_t>& firstAdjectiveSense,
                    const std::unordered_map<uint32_t, SynsetWords> (&synsets)[4], WordNet& wn) {
  for (const auto& [lemma, offset] : firstAdjectiveSense) {
    auto synset = synsets[2].find(offset);
    if (synset == synsets[2].end()) continue;
    const std::vector<std::string>& own = synset->second.words;
    // The place counts from 1 like the pointer's source. A lemma not found gets one more than the
    // number of words, so only pointers of the whole synset (source 0) apply.
    const size_t place = static_cast<size_t>(std::find(own.begin(), own.end(), lemma) - own.begin()) + 1;
    for (const PertainymPointer& p : synset->second.pertainyms) {
      auto target = synsets[0].find(p.offset);
      if ((p.source != 0 && p.source != place) || target == synsets[0].end()) continue;
      const std::vector<std::string>& nouns = target->second.words;
      std::vector<std::string>& list = wn.pertainsTo[lemma];
      if (p.target == 0)
        list.insert(list.end(), nouns.begin(), nouns.end());
      else if (p.target <= nouns.size())
        list.push_back(nouns[p.target - 1]);
    }
  }
}

}  // namespace

// The index files come first, as they tell which synset is a lemma's first or only one; then the
// data files fill in the synsets, and the links join the two by offset. A file that does not open
// is reported and its part stays empty.
WordNet ReadWordNet(const std::string& dir, Diagnostics& diag) {
  WordNet wn;
  std::unordered_map<std::string, uint32_t> firstSense[4];  // lemma -> its first synset, by part of speech
  std::unordered_map<std::string, uint32_t> oneSense[4];    // the same, of lemmas of one synset only
  const char* files[] = {"noun", "verb", "adj", "adv"};
  // The four arrays of this function, and the exceptions and synonyms in WordNet, share one index
  // by part of speech.
  const char posOf[] = {'n', 'v', 'a', 'r'};
  for (int i = 0; i < 4; ++i) {
    std::ifstream in;
    if (!Open(in, dir + "/index." + files[i], diag)) continue;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == ' ') continue;
      const std::string lemma = Unscore(line.substr(0, line.find(' ')));
      wn.lemmas[posOf[i]].insert(lemma);
      // "lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...":
      // the offsets are the last synset_cnt words, most frequent sense first.
      const std::vector<std::string> w = Words(line);
      const size_t synsets = w.size() > 2 ? std::strtoul(w[2].c_str(), nullptr, 10) : 0;
      // A count greater than the number of words would make the subtraction below wrap round. The
      // lemma itself is already recorded at this point.
      if (synsets == 0 || synsets > w.size()) continue;
      // With 10 words and a count of 2 the offsets are w[8] and w[9], and w[8] is the most
      // frequent sense.
      firstSense[i][lemma] = static_cast<uint32_t>(std::strtoul(w[w.size() - synsets].c_str(), nullptr, 10));
      if (synsets == 1) oneSense[i][lemma] = firstSense[i][lemma];
      // Nouns keep all their offsets, in order, because noun_classes.map names a synset by lemma
      // and sense number.
      if (posOf[i] != 'n') continue;
      std::vector<uint32_t>& senses = wn.nounSenses[lemma];
      for (size_t k = w.size() - synsets; k < w.size(); ++k)
        senses.push_back(static_cast<uint32_t>(std::strtoul(w[k].c_str(), nullptr, 10)));
    }
    std::ifstream exc;
    if (!Open(exc, dir + "/" + files[i] + ".exc", diag)) continue;
    while (std::getline(exc, line)) {
      std::vector<std::string> w = Words(line);
      // A line gives an inflected form and then one or more base words. Each base makes a pair
      // (form, base), the order the IrregularForms constructor expects.
      for (size_t k = 1; k < w.size(); ++k) wn.exceptions[i].emplace_back(Unscore(w[0]), Unscore(w[k]));
    }
  }
  std::unordered_map<uint32_t, int> verbSynsetFiles;
  std::unordered_map<uint32_t, SynsetWords> synsets[4];
  // This has to run before the two links, which look up the synsets it fills.
  ReadWordNetData(dir, wn, verbSynsetFiles, synsets, diag);
  LinkSynonyms(oneSense, synsets, wn);
  LinkPertainyms(firstSense[2], synsets, wn);
  // A verb takes the lexicographer file of its first, most frequent sense.
  for (const auto& [lemma, offset] : firstSense[1]) {
    auto file = verbSynsetFiles.find(offset);
    if (file != verbSynsetFiles.end()) wn.verbFiles.emplace(lemma, file->second);
  }
  std::ifstream cnt;
  if (Open(cnt, dir + "/cntlist.rev", diag)) {
    std::string line;
    while (std::getline(cnt, line)) {
      size_t pct = line.find('%');
      if (pct == std::string::npos || pct + 1 >= line.size()) continue;
      // The digit after "%" in a sense key is the synset type. Type 5, the adjective satellite,
      // counts as an adjective, so both types add to the same key.
      static const char kPosOfType[] = {0, 'n', 'v', 'a', 'r', 'a'};
      int type = line[pct + 1] - '0';
      if (type < 1 || type > 5) continue;
      std::vector<std::string> w = Words(line);
      if (w.size() < 3) continue;
      // There is a line for each sense, so adding up gives the count of the lemma over all its
      // senses in that part of speech.
      wn.counts[Unscore(line.substr(0, pct)) + '\t' + kPosOfType[type]] +=
          static_cast<uint32_t>(std::strtoul(w[2].c_str(), nullptr, 10));
    }
  }
  return wn;
}

// Turns the "synset" rules into a map from offset to class, which OfSynset meets on its way up the
// hypernyms. A rule whose lemma or sense number WordNet lacks is reported at its line in the table
// and left out.
NounClasses::NounClasses(const WordNet& wordnet, const NounClassRules& rules, Diagnostics& diag)
    : wordnet_(wordnet), rules_(rules) {
  for (const NounClassRules::Synset& s : rules.synsets) {
    auto senses = wordnet.nounSenses.find(s.lemma);
    if (senses == wordnet.nounSenses.end() || static_cast<size_t>(s.sense) > senses->second.size()) {
      diag.Error("noun_classes.map", s.line, 1,
                 "WordNet has no noun sense " + std::to_string(s.sense) + " of '" + s.lemma + "'");
      continue;
    }
    // If two rules lead to the same synset, the earlier one holds.
    anchors_.try_emplace(senses->second[static_cast<size_t>(s.sense - 1)], s.atom);
  }
}

// A "word" rule comes before anything WordNet says. Otherwise the first sense alone decides, and
// an unknown lemma has an empty class.
std::string NounClasses::Of(const std::string& lemma) const {
  auto word = rules_.words.find(lemma);
  if (word != rules_.words.end()) return word->second;
  auto senses = wordnet_.nounSenses.find(lemma);
  if (senses == wordnet_.nounSenses.end() || senses->second.empty()) return {};
  return OfSynset(senses->second.front());
}

// Names are looked up with their capitals, as ReadWordNetData stored them.
std::string NounClasses::OfName(const std::string& name) const {
  auto synset = wordnet_.nameSynsets.find(name);
  return synset == wordnet_.nameSynsets.end() ? std::string() : OfSynset(synset->second);
}

std::string NounClasses::OfSynset(uint32_t sense) const {
  // Breadth first from the sense: the nearest classed hypernym is the most specific.
  std::vector<uint32_t> level{sense};
  // A synset can be reached by several paths; `seen` lets it enter a level only once, which also
  // ends any cycle. The depth limit bounds the climb as well.
  std::set<uint32_t> seen(level.begin(), level.end());
  for (int depth = 0; depth < 32 && !level.empty(); ++depth) {
    std::vector<uint32_t> next;
    for (uint32_t offset : level) {
      auto anchor = anchors_.find(offset);
      // The sense itself is level 0, so a rule for it beats one for its hypernyms. Within a level
      // the hypernym listed first wins.
      if (anchor != anchors_.end()) return anchor->second;
      auto synset = wordnet_.nounSynsets.find(offset);
      if (synset == wordnet_.nounSynsets.end()) continue;
      for (uint32_t h : synset->second.hypernyms)
        if (seen.insert(h).second) next.push_back(h);
    }
    level = std::move(next);
  }
  // With no classed synset above it, the sense falls back on the "file" rule for its own
  // lexicographer file, not for that of a hypernym.
  auto first = wordnet_.nounSynsets.find(sense);
  if (first == wordnet_.nounSynsets.end()) return {};
  auto file = rules_.files.find(first->second.lexFile);
  return file == rules_.files.end() ? std::string() : file->second;
}

// Changes ASCII letters only and does not depend on the locale, so the bytes of multibyte
// characters in UTF-8 stay as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace zr::dictc
