// Capitalised words that the dictionaries hold in lower case: the word or a name, by where the
// word stands and what stands beside it.
#include <cctype>
#include <cstring>
#include <string>

#include "engine/common/semantic_features.h"
#include "engine/dictionary/generic_entries.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/rewrite_rule_sets.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/parser/reading_fields.h"

namespace {

// Semantic classes of nouns for things that can say or report nothing (a card, rice, a bush): such
// a word before "said" is a name ("Trump said"); any other may be the word itself ("Scuttlebutt
// says", "Money answers").
constexpr const char* kThingClasses[] = {"animal", "artifact", "food", "natural_object", "plant", "substance"};
// The class of nouns for persons ("president", "mayor").
constexpr const char* kPersonClasses[] = {"human"};

bool IsAsciiCapital(char c) { return c >= 'A' && c <= 'Z'; }

bool StartsCapital(const std::string& text) { return !text.empty() && IsAsciiCapital(text[0]); }

bool HasCode(const FinePOS_EX& reading, const char* name) {
  return std::strcmp(zr::GrammarCodeName(reading.GetGrammarCode()), name) == 0;
}

// A common noun: a noun reading whose headword is in lower case.
bool IsCommonNoun(const FinePOS_EX& reading) {
  return HasCode(reading, "N") && !StartsCapital(reading.GetEntry().GetHeadword());
}

// Whether a reading is a common noun of one of `classes`.
template <size_t N>
bool IsCommonNounOf(const FinePOS_EX& reading, const char* const (&classes)[N]) {
  if (!IsCommonNoun(reading)) return false;
  for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd(); it.Advance()) {
    const zr::FeatureRecords features = it.Current().GetFeatures();
    for (int16_t atom : features[0].atoms) {
      if (atom == 0) break;
      for (const char* wanted : classes)
        if (atom == zr::SemanticAtomCode(wanted)) return true;
    }
  }
  return false;
}

// A reading of a word that also names something (nara 奈良, english 英語, monday 月曜日): the
// dictionary compiler marks its translations with the paraphrase flag.
bool IsKnownName(const FinePOS_EX& reading) {
  for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd(); it.Advance())
    if (it.Current().GetParaphraseFlag()) return true;
  return false;
}

// An article, a determiner or a possessive ("the", "this", "your").
bool IsDeterminer(const FinePOS_EX& reading) {
  return HasCode(reading, "ART") || HasCode(reading, "DET") || HasCode(reading, "NPPOS1");
}

// A reporting verb said of someone: a reading of the code of "say that", in the past or the third
// person ("said", "says"), not a base form ("Go see the movie").
bool IsReportingVerb(const FinePOS_EX& reading) {
  const std::string form = GetPostpositions(reading)[0];
  return HasCode(reading, "VT16") && (form.starts_with("C2") || form.starts_with("S1"));
}

// Whether a stored translation is one braced katakana word ("{ライス}"): a loanword, spelt as it
// sounds, and so the reading of a name spelt as its English word.
bool IsKatakanaWord(const std::string& text) {
  if (text.size() < 4 || text.size() % 2 != 0 || text.front() != '{' || text.back() != '}') return false;
  for (size_t i = 1; i + 1 < text.size(); i += 2) {
    const auto lead = static_cast<unsigned char>(text[i]), trail = static_cast<unsigned char>(text[i + 1]);
    const bool katakana = lead == 0x83 && trail >= 0x40 && trail <= 0x96;
    const bool longVowel = lead == 0x81 && trail == 0x5B;
    if (!katakana && !longVowel) return false;
  }
  return true;
}

// Words before a run of capitalised words that make it the name of a firm, a place or a person
// ("works at Blue Harbour", "a letter from Golden Field").
constexpr const char* kNamingPrepositions[] = {"at", "for", "with", "by", "from"};
// Endings of a firm's name ("Mercury Ltd.", "Sun Inc.").
constexpr const char* kCompanyEndings[] = {"Inc", "Ltd", "Corp", "Co", "LLC", "plc", "GmbH"};

// Small words that a heading leaves in lower case ("Getting Started with Docker").
constexpr const char* kHeadingSmallWords[] = {"a",  "an", "and", "as", "at",  "but", "by", "for", "from",
                                              "in", "of", "on",  "or", "the", "to",  "vs", "with"};

template <size_t N>
bool IsOneOf(const std::string& text, const char* const (&words)[N]) {
  for (const char* word : words)
    if (text == word) return true;
  return false;
}

}  // namespace

bool LexicalLookup::IsInNamedCapitalRun(int k) const {
  auto capital = [this](int t) { return t >= 0 && t < TokenCount() && StartsCapital(context_.tokenRecords[t].text); };
  if (!capital(k)) return false;
  int first = k, last = k;
  while (capital(first - 1)) --first;
  while (capital(last + 1)) ++last;
  // An article or a possessive opening the run is no part of the name ("at The Grand Hotel"), nor
  // is a title or a noun of a person before the name ("with Mr. Suzuki", "with President Lee"),
  // which the name takes after it.
  if (CellHas(k, IsDeterminer) || CellHas(k, [](const FinePOS_EX& r) { return HasCode(r, "TITLE2"); }) ||
      (k < last && CellHas(k, [](const FinePOS_EX& r) { return IsCommonNounOf(r, kPersonClasses); })))
    return false;
  if (IsOneOf(context_.tokenRecords[last].text, kCompanyEndings) && last > first) return true;
  if (first == 0 || IsFirstWord(first) || last == first) return false;
  // A run after an article or a possessive is a term ("with Your Account"), and in a heading
  // every word but the small ones is capitalised ("Contact Us for More Information").
  if (CellHas(first, IsDeterminer)) return false;
  bool heading = true;
  for (int t = 0; t < TokenCount() && heading; ++t) {
    const std::string& text = context_.tokenRecords[t].text;
    heading = text.empty() || !std::islower(static_cast<unsigned char>(text[0])) || text.starts_with("zxj") ||
              IsOneOf(text, kHeadingSmallWords);
  }
  return !heading && IsOneOf(context_.tokenRecords[first - 1].text, kNamingPrepositions);
}

bool LexicalLookup::CellHas(int k, bool (*test)(const FinePOS_EX&)) const {
  const ChartCell& cell = TheChart().Cell(k, 0);
  for (uint16_t i = 0; i < cell.entryCount; ++i)
    if (test(TheChart().ChartFinePOS(cell.entries[i]))) return true;
  return false;
}

bool LexicalLookup::IsFirstWord(int k) const {
  for (int i = 0; i < k; ++i)
    for (char c : context_.tokenRecords[i].text)
      if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool LexicalLookup::IsLoneCapitalInside(int k) const {
  if (k == 0 || IsFirstWord(k)) return false;
  const std::string& before = context_.tokenRecords[k - 1].text;
  if (before.empty() || !std::islower(static_cast<unsigned char>(before[0])) || before.starts_with("zxj")) return false;
  // After an article or a possessive it is a term the text capitalises ("the Program", "your
  // Account"), not a name.
  if (CellHas(k - 1, IsDeterminer)) return false;
  return k + 1 >= TokenCount() || !StartsCapital(context_.tokenRecords[k + 1].text);
}

bool LexicalLookup::IsPersonNounBefore(int k) const {
  return k > 0 && StartsCapital(context_.tokenRecords[k - 1].text) &&
         CellHas(k - 1, [](const FinePOS_EX& r) { return IsCommonNounOf(r, kPersonClasses); });
}

bool LexicalLookup::IsNameEvidenceAround(int k) const {
  // A title before it ("Mr. Rice", "Dr. Green"), or a capitalised noun of a person when the word
  // is no noun of a person itself ("President Trump", not "Executive Director").
  if (k > 0 && CellHas(k - 1, [](const FinePOS_EX& r) { return HasCode(r, "TITLE2"); })) return true;
  if (IsPersonNounBefore(k) && !CellHas(k, [](const FinePOS_EX& r) { return IsCommonNounOf(r, kPersonClasses); }))
    return true;
  // A reporting verb after it ("Trump said"), where the word is a noun of a thing that says nothing.
  return k + 1 < TokenCount() && CellHas(k + 1, IsReportingVerb) &&
         CellHas(k, [](const FinePOS_EX& r) { return IsCommonNounOf(r, kThingClasses); });
}

void LexicalLookup::AddTitleReading(int k) {
  static const int titleCode = zr::ActiveGrammarCodeNames().Find("TITLE2");
  if (CellHas(k, [](const FinePOS_EX& r) { return HasCode(r, "TITLE2"); })) return;  // "Dr.": 先生 already
  ChartCell& cell = TheChart().Cell(k, 0);
  for (uint16_t i = 0; i < cell.entryCount; ++i) {
    const FinePOS_EX noun = TheChart().ChartFinePOS(cell.entries[i]);
    if (!IsCommonNounOf(noun, kPersonClasses) || noun.GetParaphrases().AtEnd()) continue;
    const uint16_t id = DictionaryIDOf(noun);
    Dictionary_EX& copies = context_.copyDictionaries[id];
    if (copies.IsNull()) {
      copies.CreateTemporary();
      copies.SetDictionaryID(static_cast<int16_t>(id));
    }
    Entry_EX entry = copies.AddEntry(noun.GetEntry().GetHeadword());
    FinePOS_EX title = CopyFinePOSInto(noun, entry);
    title.SetGrammarCode(static_cast<int16_t>(titleCode));
    CopyParaphraseInto(noun.GetParaphrases().Current(), title);
    AddLexicalEntry(title, k, 0, false);
    return;
  }
}

void LexicalLookup::ResolveCapitalisedWords(const Dictionary_EX& sentence) {
  for (int k = 0; k < TokenCount(); ++k) {
    const TokenRecord& token = context_.tokenRecords[k];
    if (!StartsCapital(token.text) || (token.flags & kTokenAllCapitals)) continue;
    // A word of a run of capitalised words that stands as a name is the name, though it is a
    // common word too ("works at Blue Harbour", "Sun Inc."): a name's reading is made for it
    // where the dictionary has none, and the common word's readings go below.
    const bool namedRun = IsInNamedCapitalRun(k);
    ChartCell& cell = TheChart().Cell(k, 0);
    auto hasName = [&] {
      for (uint16_t i = 0; i < cell.entryCount; ++i)
        if (StartsCapital(TheChart().ChartFinePOS(cell.entries[i]).GetEntry().GetHeadword())) return true;
      return false;
    };
    if (namedRun && !hasName()) AddCapitalisedWordReadings(k, sentence);
    bool name = false, word = false;
    for (uint16_t i = 0; i < cell.entryCount; ++i)
      (StartsCapital(TheChart().ChartFinePOS(cell.entries[i]).GetEntry().GetHeadword()) ? name : word) = true;
    if (!name) continue;
    // A name alone after a noun of a person takes it as its title ("Mayor Tanaka": タナカ市長).
    if (!word) {
      if (IsPersonNounBefore(k)) AddTitleReading(k - 1);
      continue;
    }
    // Where the sentence gives no sign of a name, a word that opens it is the word the dictionary
    // holds in lower case ("Earlier", "Scuttlebutt"), unless the dictionary holds it capitalised
    // too ("Smith"); inside the sentence among other capitalised words both stay. Where the words
    // beside it mark a name, the word is the name, though it is also a common noun ("Trump said",
    // "Mr. Rice"), and a noun of a person before it is its title (トランプ大統領). A word alone in
    // capitals inside the sentence is a name too ("met Trump"), unless the word itself also names
    // something ("on Monday", "in English", "the Internet" stay words).
    const bool evidence =
        namedRun || IsNameEvidenceAround(k) ||
        (IsLoneCapitalInside(k) && !(token.flags & kTokenHeadwordCapital) && !CellHas(k, IsKnownName));
    if (!evidence && (!IsFirstWord(k) || (token.flags & kTokenHeadwordCapital))) continue;
    if (evidence && IsPersonNounBefore(k)) AddTitleReading(k - 1);
    // A name read from the common noun's loanword sounds as the word does (Rice ライス).
    std::string loanword;
    for (uint16_t i = 0; i < cell.entryCount && evidence && loanword.empty(); ++i) {
      const FinePOS_EX reading = TheChart().ChartFinePOS(cell.entries[i]);
      if (!IsCommonNoun(reading)) continue;
      for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd() && loanword.empty(); it.Advance())
        if (IsKatakanaWord(it.Current().GetText())) loanword = it.Current().GetText();
    }
    for (uint16_t i = cell.entryCount; i-- > 0;) {
      const FinePOS_EX reading = TheChart().ChartFinePOS(cell.entries[i]);
      if (StartsCapital(reading.GetEntry().GetHeadword()) != evidence) {
        cell.RemoveEntry(i);
        continue;
      }
      // Only a name made for this sentence takes it: a name the dictionary keeps as written
      // ("Python") stays so, and the compiled dictionary cannot be written to.
      const uint16_t id = DictionaryIDOf(reading);
      if (id != kSentenceDictionaryAID && id != kSentenceDictionaryBID) continue;
      for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd() && !loanword.empty(); it.Advance())
        if (it.Current().GetText() == kSurfaceFormTranslation) Paraphrase_EX(it.Current()).SetText(loanword);
    }
  }
}
