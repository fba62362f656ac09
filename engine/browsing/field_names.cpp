// Entry field names and conversions of the browsing service.
#include "engine/browsing/field_names.h"

#include <algorithm>
#include <cctype>

#include "engine/dictionary/grammar_codes.h"
#include "engine/userdict/text_conversions.h"
#include "platform/kernel/char_types.h"

namespace {

// Translates the internal codes of the dictionary model into the names the browsing service shows.
// A grammar code name runs through an ordered series of prefix tests to a part of speech, with
// helpers that refine verbs and prepositions. An inflection name is tested against the mark in a
// record's first grammar string, and the source text of a record is built from its headword and
// the next two strings. Semantic texts are split and joined around the word "automatic", and
// look-up texts are compared by mode.
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::u16string VerbSubPartOfSpeech(std::string_view name) {
  static constexpr std::pair<std::string_view, std::u16string_view> kVerbs[] = {
      {"VT01", u"Transitive"},
      {"VT03", u"Transitive/Preposition"},
      {"VT07", u"Transitive/Particle"},
      {"VT07e", u"Transitive/Particle/Preposition"},
      {"VT16", u"TransitiveReporting"},
      {"VI01", u"Intransitive"},
      {"VI03", u"Intransitive/Preposition"},
      {"VI04", u"Intransitive/Particle/Preposition"},
  };
  for (const auto& [code, sub] : kVerbs)
    if (name == code) return std::u16string(sub);
  // A verb code outside the table, such as "VT02", is still shown as a verb, with this sub part of
  // speech.
  return u"Special";
}

std::u16string PrepositionSubPartOfSpeech(const GrammarStrings* postpositions) {
  if (!postpositions) return u"Unknown";
  const std::string& flags = (*postpositions)[1];
  // The length is tested before each flag is read, so a short text gives "Unknown". With "00011"
  // both flags are set and the adjective reading wins.
  if (flags.size() > 3 && flags[3] == '1') return u"Adjectivish";
  if (flags.size() > 4 && flags[4] == '1') return u"Adverbish";
  return u"Unknown";
}

}  // namespace

POSNames GrammarCodeToPOSNames(std::string_view n, const GrammarStrings* postpositions) {
  // The length limit matters: longer names that begin with N, such as "NEG-ADV" or "NEG-LOC", must
  // reach their own tests further down.
  if ((n.size() == 1 || n.size() == 2) && n[0] == 'N') return {u"Noun", u"Unknown"};
  if (n.starts_with("PRN") || n.starts_with("NEG-PRN")) return {u"Noun", u"Unknown"};
  if (n.size() >= 3 && n[0] == 'V' && (n[1] == 'I' || n[1] == 'T') && IsAsciiDigit(n[2]))
    return {u"Verb", VerbSubPartOfSpeech(n)};
  // "ADJUNCT" shares the "ADJ" prefix but is no adjective; shut out here, it falls through to
  // "Special".
  if ((n.starts_with("ADJ") || n.starts_with("QUADJ")) && !n.starts_with("ADJUNCT")) {
    if (n == "ADJ") return {u"Adjective", u"Plain"};
    if (n == "ADJ04") return {u"Adjective", u"Preposition"};
    return {u"Adjective", u"Special"};
  }
  if (n.starts_with("ADV") || n.starts_with("NEG-ADV")) return {u"Adverb", u"Unknown"};
  if (n.starts_with("PREP")) return {u"Preposition", PrepositionSubPartOfSpeech(postpositions)};
  if (n.starts_with("PP") || n.starts_with("LOC") || n.starts_with("NEG-LOC"))
    return {u"Prepositional Phrase", u"Unknown"};
  if (n.starts_with("CONJ") || n.starts_with("SCONJ")) return {u"Conjunction", u"Unknown"};
  return {u"Special", u"Unknown"};
}

std::u16string PartOfSpeechNameOfCode(std::string_view codeName) {
  return GrammarCodeToPOSNames(codeName).partOfSpeech;
}

std::string GrammarCodeNameOf(const FinePOS_EX& finePOS) { return zr::GrammarCodeName(finePOS.GetGrammarCode()); }

// Inflections that depend on the mark each read one fixed position, so one mark can carry several
// names: "S" selects both "Singular" and "3rd Person". An empty mark counts as singular.
bool InflectionMarkSelects(std::string_view a, std::u16string_view name) {
  if (name == u"Singular") return a.empty() || a[0] != 'P';
  if (name == u"Plural") return !a.empty() && a[0] == 'P';
  if (name == u"Infinitive") return a.size() >= 3 && a[2] == 'I';
  if (name == u"Past") return a.size() >= 2 && a[1] == '2';
  if (name == u"Past Participle") return a.size() >= 4 && a[3] == 'D';
  if (name == u"3rd Person") return !a.empty() && a[0] == 'S';
  if (name == u"Present Participle") return a.size() >= 3 && a[2] == 'G';
  static constexpr std::u16string_view kAlways[] = {
      u"Adjective Base Form",   u"Adjective Comparitive", u"Adjective Superlative",          u"Adverb Base Form",
      u"Conjunction Base Form", u"Preposition Base Form", u"Prepositional Phrase Base Form", u"Special POS",
      u"Match Any Inflection"};
  return std::find(std::begin(kAlways), std::end(kAlways), name) != std::end(kAlways);
}

std::vector<FinePOS_EX> SelectFormsForInflection(const FinePOS_EX& finePOS, std::u16string_view name) {
  std::vector<FinePOS_EX> taken;
  // The base comes first: an entry without inflected-form records shows its headword.
  for (ForwardIterator<FinePOS_EX> it = finePOS.GetCFs(); !it.AtEnd(); it.Advance()) {
    FinePOS_EX record = it.Current();
    if (InflectionMarkSelects(record.GetGrammarStrings()[0], name)) taken.push_back(std::move(record));
  }
  return taken;
}

std::u16string SourceTextOf(const std::string& headword, std::string_view codeName, const GrammarStrings& strings) {
  std::u16string text = SJISToWString(headword.c_str());
  if (codeName.empty() || !(codeName[0] == 'V' || codeName == "ADJ04" || codeName == "ADJ05" || codeName == "ADJ06"))
    return text;
  for (int i = 1; i <= 2; ++i) {
    // Skipping empty texts before the blank is added avoids double blanks: "look" with an empty
    // first text and "at_once" as the second gives "look at once".
    if (strings[i].empty()) continue;
    std::u16string words = SJISToWString(strings[i].c_str());
    std::replace(words.begin(), words.end(), u'_', u' ');
    text += u' ';
    text += words;
  }
  return text;
}

std::u16string FinePOSSourceText(const FinePOS_EX& finePOS) {
  return SourceTextOf(finePOS.GetEntry().GetHeadword(), GrammarCodeNameOf(finePOS), finePOS.GetGrammarStrings());
}

std::vector<std::u16string> SplitSemanticText(const std::string& text) {
  std::vector<std::u16string> words;
  size_t at = 0;
  while (at < text.size()) {
    // Shift-JIS lead bytes are 0x80 or above. Taking the byte as unsigned and testing the range
    // first keeps them away from isspace, which is undefined for negative values.
    auto isSpace = [](unsigned char c) { return c < 0x80 && std::isspace(c); };
    while (at < text.size() && isSpace(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !isSpace(text[end])) ++end;
    if (end == at) break;
    const std::string word = text.substr(at, end - at);
    // One such word anywhere discards the words already gathered: "human automatic" gives an empty
    // list. JoinSemanticAtoms writes the same word for an empty list, so the two agree.
    if (word == "automatic") return {};
    words.push_back(SJISToWString(word.c_str()));
    at = end;
  }
  return words;
}

std::u16string JoinSemanticAtoms(const std::vector<std::u16string>& atoms) {
  if (atoms.empty()) return u"automatic";
  std::u16string joined;
  for (const std::u16string& atom : atoms) {
    if (!joined.empty()) joined += u' ';
    joined += atom;
  }
  return joined;
}

// The capital letter is for display; SplitSemanticText recognises the lower-case word alone.
std::u16string DefaultToAutomatic(std::u16string text) { return text.empty() ? u"Automatic" : text; }

bool MatchesLookupText(std::u16string_view candidate, std::u16string_view text, std::u16string_view mode) {
  if (mode == u"StartsWith")
    return candidate.size() >= text.size() && zr::CompareNoCase(candidate.substr(0, text.size()), text) == 0;
  // The length test must come first: the size difference is unsigned and would wrap to a huge
  // offset, on which substr throws.
  if (mode == u"EndsWith")
    return candidate.size() >= text.size() &&
           zr::CompareNoCase(candidate.substr(candidate.size() - text.size()), text) == 0;
  if (mode == u"ExactMatch" || mode == u"RoughMatch") return zr::CompareNoCase(candidate, text) == 0;
  return false;
}
