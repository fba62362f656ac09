// Readings for tokens whose shape tells what they are: numbers, addresses, identifiers, initial
// and capital sequences, hyphenated sequences and words in capitals, and the readings of spans
// whose part of speech the caller set.
#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#include "engine/dictionary/generic_entries.h"
#include "engine/common/semantic_features.h"
#include "engine/common/sjis_text.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/rewrite_rule_sets.h"
#include "engine/parser/japanese_numbers.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/parser/reading_fields.h"
#include "engine/text/carried_characters.h"
#include "platform/kernel/code_pages.h"

namespace {

// Gives readings to tokens and token runs by their shape, and to spans by the caller's
// part-of-speech settings. Most methods test the text or kind of a token, build a reading with
// MakeSentenceReading and enter it with AddLexicalEntry, which takes the first token and the
// number of further tokens, while a chart cell is addressed by the last token and that number.
// Several steps read the chart as it stands: multipliers, slash alternatives and compound nouns
// depend on dictionary readings entered earlier. RecordMarkedSequences has to run before
// AddSequenceReadings, which turns the recorded runs into readings and then marks the cells around
// them.
bool IsAsciiCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsAsciiDigit(c) || IsAsciiCapital(c) || (c >= 'a' && c <= 'z'); }
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
char AsciiLower(char c) { return IsAsciiCapital(c) ? static_cast<char>(c + 32) : c; }

// The feature records a feature text describes ("N time").
zr::FeatureRecords FeaturesOf(const char* spec) {
  zr::FeatureRecords records;
  zr::ParseFeatureSpec(records, spec);
  zr::FeatureRecords copied;
  zr::CopyFeatureRecords(copied, records);
  return copied;
}

// The features of initial sequences ("U.S.A."): record 0 of "N human product organization all".
const zr::FeatureRecords& InitialSequenceFeatures() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const zr::FeatureRecords features = FeaturesOf("N human product organization all");
  return features;
}

// The features of decades ("the 1980s"): a time, so that "in" before one becomes に.
const zr::FeatureRecords& DecadeFeatures() {
  static const zr::FeatureRecords features = FeaturesOf("N time");
  return features;
}

// Whether every character of the text is allowed in a number: ASCII digits, ASCII white space,
// the extra bytes given, "-" and "/" inside the text, the full-width space as the last character.
bool IsNumberText(const std::string& text, const char* extra) {
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    auto c = static_cast<unsigned char>(text[i]);
    if (zr::IsSJISLeadByte(c) && i + 1 < n && text[i + 1] != '\0') {
      // The one double-byte character let through is 81 40 as the last two bytes; any other, or
      // the same one further inside, makes the text no number.
      if (!(c == 0x81 && static_cast<unsigned char>(text[i + 1]) == 0x40 && i + 2 == n)) return false;
      i += 2;
      continue;
    }
    char c0 = text[i];
    bool inside = i != 0 && i + 1 != n;
    // strchr also finds the zero that ends `extra`, so a zero byte in the text has to be ruled out
    // first. A sign at either edge fails: "3/4" passes, "-5" and "5-" do not.
    bool allowed = IsAsciiDigit(c0) || IsAsciiSpace(c0) || (c0 != '\0' && std::strchr(extra, c0) != nullptr) ||
                   ((c0 == '-' || c0 == '/') && inside);
    if (!allowed) return false;
    ++i;
  }
  return true;
}

// The value of the leading digits, saturating instead of overflowing.
long LeadingNumber(const std::string& text) {
  long value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) break;
    // Once the value is LONG_MAX it is above the limit for every further digit and stays there. A
    // comma ends the number, so "1,980" gives 1, and a text that does not begin with a digit gives
    // 0.
    value = value > (LONG_MAX - 9) / 10 ? LONG_MAX : value * 10 + (c - '0');
  }
  return value;
}

bool IsOrdinal(const std::string& text) {
  size_t n = text.size();
  if (n < 3) return false;
  char a = AsciiLower(text[n - 2]), b = AsciiLower(text[n - 1]);
  char before = text[n - 3];
  // "st" needs a 1 before it, "nd" a 2 and "rd" a 3, while "th" goes with any digit, as in "11th".
  // Commas are allowed in the figures, so "1,000th" is an ordinal too.
  bool suffix = (a == 't' && b == 'h') || (a == 'r' && b == 'd' && before == '3') ||
                (a == 'n' && b == 'd' && before == '2') || (a == 's' && b == 't' && before == '1');
  if (!suffix) return false;
  return std::all_of(text.begin(), text.end() - 2, [](char c) { return IsAsciiDigit(c) || c == ','; });
}

// A decade written as its first year and "s" ("1980s"), for the years a year reading takes.
bool IsDecade(const std::string& text) {
  // The fourth character has to be 0, so "1985s" is no decade, and neither is the shorter "80s".
  // LeadingNumber below stops at the "s" and gives 1980 for "1980s".
  if (text.size() != 5 || AsciiLower(text[4]) != 's' || text[3] != '0') return false;
  if (!std::all_of(text.begin(), text.end() - 1, IsAsciiDigit)) return false;
  long year = LeadingNumber(text);
  return year >= 1000 && year <= 2200;
}

// 年代 in Shift-JIS: "1980s" becomes １９８０年代.
constexpr char kDecadeSuffixSJIS[] = "\x94\x4E\x91\xE3";
// The Japanese symbol of a noun that modifies with の (NAno).
constexpr int16_t kNoModifierSymbol = 138;
// ／ in Shift-JIS, between the translations of words written as alternatives ("he/she": 彼／彼女).
constexpr char kAlternativesSlashSJIS[] = "\x81\x5E";

// The parts of a text written as two to four alternatives with slashes ("he/she", "him/her/them"),
// each a word of ASCII letters; empty for any other text.
std::vector<std::string> AlternativeWords(const std::string& text) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (true) {
    const size_t slash = text.find('/', begin);
    const std::string part = text.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    // An empty part comes from a slash at either end or two in a row, so "he/" is refused as a
    // whole, as is "1/2" for its digits. A text without a slash passes here as one part and is
    // refused by the count at the end.
    if (part.empty() ||
        !std::all_of(part.begin(), part.end(), [](char c) { return IsAsciiAlnum(c) && !IsAsciiDigit(c); }))
      return {};
    parts.push_back(part);
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  return parts.size() >= 2 && parts.size() <= 4 ? parts : std::vector<std::string>{};
}

// The readings of the dictionary's entries spelt as `word`, whatever their case.
std::vector<FinePOS_EX> ReadingsOf(const Dictionary_EX& dictionary, const std::string& word) {
  std::vector<FinePOS_EX> readings;
  for (ForwardIterator<Entry_EX> it = dictionary.Lookup(word); !it.AtEnd(); it.Advance()) {
    if (!zr::EqualsIgnoringAsciiCase(it.Current().GetHeadword().c_str(), word.c_str())) continue;
    // Readings without a translation are dropped, which lets AddAlternativeWordReadings take the
    // first translation of each reading without testing for the end.
    for (ForwardIterator<FinePOS_EX> f = it.Current().GetFinePOSes(); !f.AtEnd(); f.Advance())
      if (!f.Current().GetParaphrases().AtEnd()) readings.push_back(f.Current());
  }
  return readings;
}

}  // namespace

Paraphrase_EX LexicalLookup::MakeSentenceReading(const Dictionary_EX& dictionary, const std::string& headword,
                                                 const std::string& translation, const char* category) {
  Dictionary_EX target = dictionary;
  Entry_EX entry;
  // The headword has to match exactly, case included. An entry found this way takes the new
  // reading beside those it has; a new entry is made only when none matches.
  for (ForwardIterator<Entry_EX> it = target.Lookup(headword); !it.AtEnd(); it.Advance()) {
    if (it.Current().GetHeadword() == headword) {
      entry = it.Current();
      break;
    }
  }
  if (entry.IsNull()) entry = target.AddEntry(headword);
  FinePOS_EX reading = entry.AddFinePOS();
  Paraphrase_EX result = reading.AddParaphrase();
  FillFromGenericRow(reading, result, headword, translation, category);
  return result;
}

void LexicalLookup::AddTokenReading(int k, const Dictionary_EX& dictionary, const std::string& translation,
                                    const char* category) {
  Paraphrase_EX made = MakeSentenceReading(dictionary, context_.tokenRecords[k].text, translation, category);
  AddLexicalEntry(made.GetFinePOS(), k, 0, false);
}

std::string LexicalLookup::BracedSourceTextSJIS(int first, int last) const {
  return zr::CarryingSJIS(
      context_.BracedSourceText(context_.tokenRecords[first].token, context_.tokenRecords[last].token));
}

bool LexicalLookup::RecogniseInitialSequence(int k, const TokenRecord* next, const Dictionary_EX& dictionary) {
  const TokenRecord& token = context_.tokenRecords[k];
  const std::string& text = token.text;
  if (text.size() < 3) return false;
  bool periodFollows = next && !token.FollowedBySpace() && next->text == ".";
  size_t i = 0;
  for (; i + 1 < text.size(); i += 2) {
    if (!IsAsciiCapital(text[i]) || text[i + 1] != '.') return false;
  }
  // "U.S.A." has been used up in pairs by now, with i at 6, its size. "U.S.A" leaves i at 4 with
  // one character over, and that last capital counts only when a period token follows without a
  // space.
  if (i < text.size() && !(IsAsciiCapital(text[i]) && periodFollows)) return false;
  Paraphrase_EX made = MakeSentenceReading(dictionary, text, kSurfaceFormTranslation, "INITIALSEQUENCE");
  made.SetFeatures(InitialSequenceFeatures());
  AddLexicalEntry(made.GetFinePOS(), k, 0, false);
  return true;
}

bool LexicalLookup::RecogniseNumber(int k, const Dictionary_EX& dictionary) {
  const TokenRecord& token = context_.tokenRecords[k];
  const std::string& text = token.text;
  // This test comes first because IsNumberText allows a hyphen inside: "1990-95" would otherwise
  // be read as a year by its leading 1990.
  if (TokenKindOf(token.token) == kNumberSequence && std::count(text.begin(), text.end(), '-') == 1 &&
      text.front() != '-' && text.back() != '-' &&
      std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiDigit(c) || c == '-'; })) {
    AddTokenReading(k, dictionary, zr::DigitsToFullWidth(text.c_str()), "DECIHYPHENDECI");
    return true;
  }
  bool hour = token.flags2 & kTokenHourPart, minute = token.flags2 & kTokenMinutePart;
  // A number marked as part of a clock time returns here, so that it gets no year or decimal
  // reading as well. A token with both marks gets both readings.
  if (hour || minute) {
    if (hour) AddTokenReading(k, dictionary, zr::DigitsToFullWidth(text.c_str()), "N_HOURNUM");
    if (minute) AddTokenReading(k, dictionary, zr::DigitsToFullWidth(text.c_str()), "N_MINNUM");
    return true;
  }
  if (IsDecade(text)) {
    std::string decade = zr::DigitsToFullWidth(text.substr(0, 4).c_str());
    decade.insert(decade.begin(), '{');
    decade.append(kDecadeSuffixSJIS).push_back('}');
    // Made directly and not through AddTokenReading, because the time features have to be on the
    // reading before it is entered in the chart.
    Paraphrase_EX made = MakeSentenceReading(dictionary, text, decade, "N_IDENTIFIER");
    made.SetFeatures(DecadeFeatures());
    AddLexicalEntry(made.GetFinePOS(), k, 0, false);
    return true;
  }
  if (IsOrdinal(text)) {
    AddTokenReading(k, dictionary, zr::DigitsToFullWidth(text.substr(0, text.size() - 2).c_str()), "N_ORDNUM");
    return true;
  }
  // A text without any digit ("." or ",") is no number, though each of its characters may be in one.
  if (std::none_of(text.begin(), text.end(), IsAsciiDigit)) return false;
  long leading = LeadingNumber(text);
  // No comma or period is allowed here, so "1998" and "1998/99" are years, while "1,998", "1998.5"
  // and "1000" go on to the decimal test. That test would accept "1998" as well, so the order of
  // the two matters. A multiplier in the next token takes precedence over the year.
  if (IsNumberText(text, "") && leading >= 1001 && leading <= 2200) {
    if (!AddMultipliedNumberReading(k, dictionary))
      AddTokenReading(k, dictionary, zr::DigitsToFullWidth(text.c_str()), "N_YEAR");
    return true;
  }
  if (IsNumberText(text, ",.")) {
    if (!AddMultipliedNumberReading(k, dictionary))
      AddTokenReading(k, dictionary, zr::FiguresInJapanese(text), "N_DECINUM");
    return true;
  }
  return false;
}

long long LexicalLookup::MultiplierAt(int k) const {
  const ChartCell& cell = TheChart().Cell(k, 0);
  for (uint16_t i = 0; i < cell.entryCount; ++i) {
    const FinePOS_EX reading = TheChart().ChartFinePOS(cell.entries[i]);
    if (std::strcmp(zr::GrammarCodeName(reading.GetGrammarCode()), "NUMBER") != 0) continue;
    for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd(); it.Advance()) {
      // A power of ten from a hundred up multiplies the figures before it ("5 hundred").
      long long value = zr::NumeralTextValue(it.Current().GetText());
      if (value < 100) continue;
      // 1000 is divided down to 1 and returned; 1200 ends at 12 and is passed over. The test for
      // less than 100 also keeps zero out, on which this division would never end.
      long long rest = value;
      while (rest % 10 == 0) rest /= 10;
      if (rest == 1) return value;
    }
  }
  return 0;
}

bool LexicalLookup::AddMultipliedNumberReading(int k, const Dictionary_EX& dictionary) {
  // The next token has to exist before MultiplierAt reads its cell. On success one reading covers
  // both tokens and the figures get none of their own; on false nothing has been entered, and
  // RecogniseNumber makes the single-token reading instead.
  if (k + 1 >= TokenCount() || !context_.tokenRecords[k].FollowedBySpace()) return false;
  const std::string japanese = zr::MultipliedFigures(context_.tokenRecords[k].text, MultiplierAt(k + 1));
  std::string headword;
  if (japanese.empty() || !SpanText(k, k + 1, headword)) return false;
  Paraphrase_EX made = MakeSentenceReading(dictionary, headword, japanese, "N_DECINUM");
  AddLexicalEntry(made.GetFinePOS(), k, 1, false);
  return true;
}

void LexicalLookup::AddAlternativeWordReadings(const Dictionary_EX& main) {
  for (int k = 0; k < TokenCount(); ++k) {
    const std::string& text = context_.tokenRecords[k].text;
    // Has to run after the ordinary look-up: a token that already has a reading, for instance
    // because a dictionary holds the slashed text itself, is left alone.
    if (text.find('/') == std::string::npos || IsTokenCovered(k)) continue;
    const std::vector<std::string> parts = AlternativeWords(text);
    std::vector<std::vector<FinePOS_EX>> readings;
    for (const std::string& part : parts) readings.push_back(ReadingsOf(main, part));
    if (readings.empty()) continue;
    // The first noun or pronoun reading of the first word whose grammar code every other word has
    // a reading of; each word gives the first translation of that reading. Words that inflect,
    // and particles, give no text that could stand beside another one.
    for (const FinePOS_EX& first : readings[0]) {
      const std::string code = zr::GrammarCodeName(first.GetGrammarCode());
      if (code.rfind("N", 0) != 0 && code.rfind("PRN", 0) != 0) continue;
      std::string joined;
      for (const std::vector<FinePOS_EX>& partReadings : readings) {
        auto same = std::find_if(partReadings.begin(), partReadings.end(),
                                 [&](const FinePOS_EX& r) { return r.GetGrammarCode() == first.GetGrammarCode(); });
        if (same == partReadings.end()) {
          joined.clear();
          break;
        }
        const std::string word = same->GetParaphrases().Current().GetText();
        // Only a translation that is one braced piece can be joined: "{彼}" and "{彼女}" give
        // "{彼}／{彼女}". A text of several pieces has its first closing brace before the end and is
        // refused. Emptying `joined` tells the code after the loop to try the next reading of the
        // first word.
        if (word.size() < 3 || word.front() != '{' || word.back() != '}' || word.find('}') != word.size() - 1) {
          joined.clear();
          break;
        }
        joined += (joined.empty() ? "" : kAlternativesSlashSJIS) + word;
      }
      if (joined.empty()) continue;
      const uint16_t id = DictionaryIDOf(first);
      // The joined reading goes into a temporary dictionary with the ID of the one it was copied
      // from, so that whatever goes by ID, such as WeightOfDictionary, treats it like the
      // original. The context holds these copies, one dictionary for each ID, so they last beyond
      // this call.
      Dictionary_EX& copies = context_.copyDictionaries[id];
      if (copies.IsNull()) {
        copies.CreateTemporary();
        copies.SetDictionaryID(static_cast<int16_t>(id));
      }
      Entry_EX entry = copies.AddEntry(text);
      FinePOS_EX copy = CopyFinePOSInto(first, entry);
      CopyParaphraseInto(first.GetParaphrases().Current(), copy).SetText(joined);
      AddLexicalEntry(copy, k, 0, false);
      break;
    }
  }
}

bool LexicalLookup::RecogniseInternetAddress(int k, const Dictionary_EX& dictionary) {
  if (TokenKindOf(context_.tokenRecords[k].token) != kInternetName) return false;
  AddTokenReading(k, dictionary, kSurfaceFormTranslation, "N_INTERNET_ADDRESS");
  return true;
}

bool LexicalLookup::RecognisePhoneNumber(int k, const Dictionary_EX& dictionary) {
  const TokenRecord& token = context_.tokenRecords[k];
  if (TokenKindOf(token.token) != kPhoneNumber) return false;
  AddTokenReading(k, dictionary, zr::DigitsToFullWidth(token.text.c_str()), "N_PHONENUM");
  return true;
}

bool LexicalLookup::RecogniseIdentifier(int k, const Dictionary_EX& dictionary) {
  const std::string& text = context_.tokenRecords[k].text;
  // A single digit anywhere is enough, as in "B52". A plain "1998" passes too, so RecogniseNumber
  // has to be tried before this for it to be read as a year.
  if (std::none_of(text.begin(), text.end(), IsAsciiDigit)) return false;
  AddTokenReading(k, dictionary, kSurfaceFormTranslation, "N_IDENTIFIER");
  return true;
}

void LexicalLookup::AddCapitalisedWordReadings(int k, const Dictionary_EX& dictionary) {
  // A text with a digit gets the identifier reading alone; guesses are made only for words without
  // one.
  if (RecogniseIdentifier(k, dictionary)) return;
  std::vector<Paraphrase_EX> guessed;
  Dictionary_EX target = dictionary;
  GuessEntries(guessed, context_.tokenRecords[k].text, true, target);
  for (const Paraphrase_EX& translation : guessed) AddLexicalEntry(translation.GetFinePOS(), k, 0, false);
}

void LexicalLookup::AddAllCapitalWords(const Dictionary_EX& dictionary) {
  bool run = false;
  int n = TokenCount();
  auto capitals = [&](int k) { return (context_.tokenRecords[k].flags & kTokenAllCapitals) != 0; };
  for (int k = 0; k < n; ++k) {
    if (!capitals(k)) {
      run = false;
      continue;
    }
    if (run) continue;
    // Three capital words in a row open a run, and none of its words gets a reading here. `run`
    // has to stay set until a word not in capitals: without it the last two words of the run would
    // look like a short sequence and be taken. One or two capital words alone each get a reading.
    if (k + 2 < n && capitals(k + 1) && capitals(k + 2)) {
      run = true;
      continue;
    }
    TokenRecord& token = context_.tokenRecords[k];
    Paraphrase_EX made = MakeSentenceReading(dictionary, token.text, BracedSourceTextSJIS(k, k), "N_ALLCAPWORD");
    // Asked before the reading is entered, since the new reading would itself cover the token and
    // the word would not be reported.
    if (!IsTokenCovered(k)) ReportUnknownWord(k);
    AddLexicalEntry(made.GetFinePOS(), k, 0, false);
    token.flags |= kTokenAllCapitalsTaken;
  }
}

void LexicalLookup::RecordMarkedSequences() {
  int open = -1, digits = 0;
  for (int k = 0; k < TokenCount(); ++k) {
    const TokenRecord& token = context_.tokenRecords[k];
    // Starts met while a sequence is open are ignored, so it reaches from the first start to the
    // next end. One token can be both and then makes a run of its own.
    if (open < 0 && token.compoundStarts > 0) {
      open = k;
      digits = 0;
    }
    if (open < 0) continue;
    digits += static_cast<int>(std::count_if(token.text.begin(), token.text.end(), IsAsciiDigit));
    if (token.compoundEnds <= 0) continue;
    const std::string& first = context_.tokenRecords[open].text;
    if (!first.empty() && !token.text.empty() && IsAsciiAlnum(first[0]) && IsAsciiAlnum(token.text[0])) {
      // Kind 2 is for sequences with figures: "F-16" has two digits, and "4-H" begins with a digit
      // and ends in a token shorter than three characters. "3-year" has one digit and a longer
      // last token, so it is kind 1, as is "cost-efficiency".
      int kind = digits > 1 || (IsAsciiDigit(first[0]) && token.text.size() < 3) ? 2 : 1;
      context_.tokenRuns.push_back({static_cast<uint16_t>(kind), BracedSourceTextSJIS(open, k),
                                    static_cast<uint16_t>(open), static_cast<uint16_t>(k)});
    }
    open = -1;
  }
}

namespace {

void MultiplyDefaultWeight(FinePOS_EX reading, int factor) {
  // The product is formed in a long and held at -32768, below which the 16-bit weight would wrap
  // round: -1000 for 40 tokens gives -40000, stored as -32768.
  long weight = static_cast<long>(GetDefaultWeight(reading, 0)) * factor;
  SetDefaultWeight(reading, 0, static_cast<int16_t>(weight < -32768 ? -32768 : weight));
}

}  // namespace

void LexicalLookup::AddHyphenReading(const TokenRange& run, const char* category, const Dictionary_EX& dictionary) {
  Paraphrase_EX made = MakeSentenceReading(dictionary, "(hyphenseq)", run.text, category);
  // The weight grows with the number of tokens covered, hyphens included: three for
  // "cost-efficiency".
  MultiplyDefaultWeight(made.GetFinePOS(), run.last - run.first + 1);
  AddLexicalEntry(made.GetFinePOS(), run.first, run.last - run.first, false);
}

std::string LexicalLookup::NounTranslationAt(int k) const {
  const ChartCell& cell = TheChart().Cell(k, 0);
  for (uint16_t i = 0; i < cell.entryCount; ++i) {
    const FinePOS_EX reading = TheChart().ChartFinePOS(cell.entries[i]);
    if (std::strcmp(zr::GrammarCodeName(reading.GetGrammarCode()), "N") != 0) continue;
    ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases();
    const std::string text = it.AtEnd() ? std::string() : it.Current().GetText();
    // The first reading with the code N decides: if its translation is not one braced piece the
    // result is empty, and later readings are not tried. The braces are cut off so that
    // CompoundNounTranslation can put one pair round the joined parts.
    if (text.size() < 3 || text.front() != '{' || text.find('}') != text.size() - 1) return {};
    return text.substr(1, text.size() - 2);
  }
  return {};
}

std::string LexicalLookup::CompoundNounTranslation(const TokenRange& run) const {
  std::string compound;
  // The words stand at every second token with a hyphen after each but the last, so the step is
  // two. One word without a usable noun translation makes the whole result empty, and
  // AddSequenceReadings falls back to the general hyphen readings.
  for (int k = run.first; k <= run.last; k += 2) {
    // Letters spelt out ("C-A-T") are no words.
    if ((k < run.last && context_.tokenRecords[k + 1].text != "-") || context_.tokenRecords[k].text.size() < 2)
      return {};
    const std::string part = NounTranslationAt(k);
    if (part.empty()) return {};
    compound += part;
  }
  return "{" + compound + "}";
}

void LexicalLookup::AddSequenceReadings(const Dictionary_EX& dictionary) {
  // One pair of counters for each token, filled in the loop below, read by MarkSequenceBoundaries
  // and cleared at the end.
  sequenceBoundaryCounts_.assign(TokenCount(), {});
  for (const TokenRange& run : context_.tokenRuns) {
    if (run.last < run.first || run.last >= TokenCount()) continue;
    if (run.type == 1 || run.type == 2) {
      // Counted before the test for an existing reading, so that a sequence the dictionary already
      // covers still has its boundaries marked. Runs of type 3 and 4 are not counted.
      ++sequenceBoundaryCounts_[run.first].sequenceStarts;
      ++sequenceBoundaryCounts_[run.last].sequenceEnds;
      if (TheChart().Cell(run.last, run.last - run.first).entryCount != 0) continue;
      // Nouns joined by hyphens that the dictionary holds each make one compound noun in Japanese
      // ("cost-efficiency" 費用効率, "farm-price" 農場値段), which also modifies a noun with の.
      if (const std::string compound = run.type == 1 ? CompoundNounTranslation(run) : std::string();
          !compound.empty()) {
        AddHyphenReading({run.type, compound, run.first, run.last}, "N_HYPHEN", dictionary);
        Paraphrase_EX modifier = MakeSentenceReading(dictionary, "(hyphenseq)", compound, "ADJ_HYPHEN");
        modifier.SetTargetPOS(kNoModifierSymbol);
        MultiplyDefaultWeight(modifier.GetFinePOS(), run.last - run.first + 1);
        AddLexicalEntry(modifier.GetFinePOS(), run.first, run.last - run.first, false);
        continue;
      }
      if (run.type == 1) {
        // Without a compound translation the part of speech is open, so the same text is entered
        // under five categories and the choice is left to the parse. A run of type 2 is entered as
        // a noun only.
        for (const char* category : {"N_HYPHEN", "VI01_HYPHEN", "VT01_HYPHEN", "ADJ_HYPHEN", "ADV_HYPHEN"})
          AddHyphenReading(run, category, dictionary);
      } else {
        AddHyphenReading(run, "N_HYPHEN", dictionary);
      }
    } else if (run.type == 4) {
      AddHyphenReading({run.type, BracedSourceTextSJIS(run.first, run.last), run.first, run.last}, "N_HYPHEN",
                       dictionary);
    } else if (run.type == 3) {
      Paraphrase_EX made = MakeSentenceReading(dictionary, "(capseq)", "", "N_CAPSEQ");
      // The factor is one less than the number of tokens, unlike that of the hyphen readings:
      // three capital words give 2.
      MultiplyDefaultWeight(made.GetFinePOS(), run.last - run.first);
      AddLexicalEntry(made.GetFinePOS(), run.first, run.last - run.first, true);
    }
  }
  MarkSequenceBoundaries();
  sequenceBoundaryCounts_.clear();
}

void LexicalLookup::MarkSequenceBoundaries() {
  int n = TokenCount();
  int previousRight = -1;
  int cursor = 0;
  auto longestEnding = [&](int k) {
    // Cell(k, e) holds the readings of tokens k - e to k, so counting down from k finds the
    // longest one that ends at k. The search for readings that start at m works the same way from
    // the end of the sentence.
    for (int e = k; e >= 0; --e) {
      if (TheChart().Cell(k, e).entryCount) return e;
    }
    return -1;
  };
  auto longestStarting = [&](int m) {
    for (int d = n - 1 - m; d >= 0; --d) {
      if (TheChart().Cell(m + d, d).entryCount) return d;
    }
    return -1;
  };
  while (true) {
    int k = cursor;
    while (k < n && sequenceBoundaryCounts_[k].sequenceStarts == 0) ++k;
    if (k >= n) return;
    int m = k;
    while (m < n && sequenceBoundaryCounts_[m].sequenceEnds == 0) ++m;
    if (m >= n) return;
    int e = longestEnding(k);
    int d = e < 0 ? -1 : 0;
    if (e >= 0) {
      // k - e is the first token of that longest reading. If it reaches back into the stretch
      // settled for the sequence before, marking ends here for the rest of the sentence.
      if (k - e <= previousRight) return;
      d = longestStarting(m);
    }
    if (d < 0) {
      // Without a reading that ends at the start token, or one that starts at the end token,
      // nothing is marked. A sequence of one token has m equal to k, so k + 1 is needed for the
      // loop to move on; the same holds at the end of the loop.
      cursor = std::max(m, k + 1);
      continue;
    }
    previousRight = m + d;
    // The cursor moves on to m + d, or stops at a sequence start on the way.
    int next = m + d;
    for (int t = m + 1; t <= m + d; ++t) {
      if (sequenceBoundaryCounts_[t].sequenceStarts > 0) {
        next = t;
        break;
      }
    }
    // Marks the spans that end at the sequence's first token and begin further left than any
    // reading does, then those that start at its last token and run further right. With k = 2, e =
    // 0, m = 4, d = 0 and six tokens, the marked spans are tokens 1 to 2, 0 to 2 and 4 to 5.
    for (int x = e + 1; x <= k; ++x) TheChart().Cell(k, x).cellFlags2 |= kCellBeyondSequenceReading;
    for (int x = m + d + 1; x < n; ++x) TheChart().Cell(x, x - m).cellFlags2 |= kCellBeyondSequenceReading;
    cursor = std::max(next, k + 1);
  }
}

// The offset has to be exactly a token's start, or its end with useEnd. An offset that matches
// none gives 0, the index of the first token.
int LexicalLookup::TokenAtOffset(uint16_t offset, bool useEnd) const {
  for (int k = 0; k < TokenCount(); ++k) {
    const TokenRecord& token = context_.tokenRecords[k];
    if ((useEnd ? token.end : token.start) == offset) return k;
  }
  return 0;
}

void LexicalLookup::AddSetPOSReading(ChartCell& cell, const char* category, const Dictionary_EX& dictionary) {
  Paraphrase_EX made = MakeSentenceReading(dictionary, "SETPOS_DEF", "", category);
  // Kept in the cell's own list and not entered through AddLexicalEntry, so entryCount does not
  // rise here.
  cell.setPOSFinePOS.emplace_back(made.GetFinePOS(), 0);
}

void LexicalLookup::ApplyPOSSettings(const Dictionary_EX& dictionary) {
  struct Categories {
    int code;
    std::vector<const char*> names;
  };
  static const Categories kTable[] = {
      {1, {"N_SETPOS"}},     {2, {"VI01_SETPOS", "VT01_SETPOS"}},
      {3, {"ADJ_SETPOS"}},   {4, {"ADV_SETPOS"}},
      {5, {"AUX_SETPOS"}},   {6, {"CONJ_SETPOS"}},
      {65, {"NP_SETPOS"}},   {66, {"VP_SETPOS"}},
      {67, {"PP_SETPOS"}},   {68, {"ADJP_SETPOS"}},
      {69, {"ADVP_SETPOS"}}, {129, {"NP_SETPOS", "VP_SETPOS", "ADJP_SETPOS"}},
  };
  uint16_t sentenceEnd = TokenCount() ? context_.tokenRecords[TokenCount() - 1].end : 0;
  for (const PosSpan& setting : context_.posSettings) {
    // Offsets come from the caller: a setting that is reversed or runs past the sentence is skipped.
    if (setting.end < setting.start || setting.end > sentenceEnd) continue;
    int s = TokenAtOffset(setting.start, false);
    int l = TokenAtOffset(setting.end, true);
    if (l < s) continue;
    ChartCell& cell = TheChart().Cell(l, l - s);
    // A setting over tokens 2 to 4 marks Cell(4, 2). The cell keeps the whole code, bit 15
    // included, even when the table has no row for it and no reading is added.
    cell.cellFlags |= kCellSegment;
    cell.posSetting = static_cast<int16_t>(setting.code);
    ClearRelatedCells(l - s, l, true, true, false, false);
    for (const Categories& row : kTable) {
      // Only the low byte is compared, so 0x8001 finds the row of code 1 just as 1 does. A row may
      // add several readings: code 2 gives two and code 129 three.
      if (row.code != (setting.code & 0xFF)) continue;
      for (const char* name : row.names) AddSetPOSReading(cell, name, dictionary);
    }
  }
}
