// Generic entries for unknown words, made from the constant template table.
#include "engine/dictionary/generic_entries.h"

#include <cstring>
#include <span>

#include "engine/dictionary/affix_rules.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/noun_semantic_slots.h"
#include "engine/dictionary/word_forms.h"

namespace {

using zr::GenericEntryTemplate;
using zr::GenericEntryTemplates;
using zr::kGenericEntryTemplateCount;

// The same value as grammar_code::kN; it decides which entries get semantic slots here.
constexpr int16_t kNounGrammarCode = 22;
// The output buffer for a base form while guessing a word's class.
constexpr size_t kBaseFormBytes = 81;

// Bytes of Shift-JIS double-byte characters that could lead a word lie outside A to Z, so a
// full-width capital does not count; neither does an empty word.
bool BeginsWithAsciiCapital(const std::string& word) { return !word.empty() && word[0] >= 'A' && word[0] <= 'Z'; }

// The index of the first row named `name` from `from` on, -1 when there is none.
int FindRow(const char* name, int from = 0) {
  // Several rows may share a name. MakeGenericEntry passes the index after a used row as `from` to
  // reach the next one.
  for (int i = from; i < kGenericEntryTemplateCount; ++i) {
    if (std::strcmp(GenericEntryTemplates[i].name, name) == 0) return i;
  }
  return -1;
}

GrammarStrings RowGrammarStrings(const GenericEntryTemplate& row) {
  return {row.grammarString1, row.grammarString2, row.grammarString3};
}

// Compares just the code, the target POS and the grammar strings. Rows that differ in ending, P
// value or flag 1 still count as the same reading.
bool SameReading(const GenericEntryTemplate& a, const GenericEntryTemplate& b) {
  return a.grammarCode == b.grammarCode && a.targetPOS == b.targetPOS &&
         std::strcmp(a.grammarString1, b.grammarString1) == 0 && std::strcmp(a.grammarString2, b.grammarString2) == 0 &&
         std::strcmp(a.grammarString3, b.grammarString3) == 0;
}

// The local copies act as handles on the same records: MakeGenericEntry returns its own paraphrase
// after this call and relies on the setters having reached it.
void ApplyRow(const GenericEntryTemplate& row, const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
              const std::string& word, const std::string& translation) {
  FinePOS_EX f = finePOS;
  Paraphrase_EX p = paraphrase;
  f.SetGrammarCode(static_cast<int16_t>(row.grammarCode));
  f.SetFinePOSFlag1(row.finePOSFlag1 != 0);
  f.SetPValue(row.pValue, 0);
  f.SetPValue(0, 1);
  GrammarStrings strings = RowGrammarStrings(row);
  // The cut keeps the word within the 100 bytes that a stored grammar string can hold.
  if (strings[0] == "#") strings[0] = word.substr(0, kGrammarStringMaxBytes);
  f.SetGrammarStrings(strings);
  p.SetTargetPOS(static_cast<int16_t>(row.targetPOS));
  // Trimming removes the joining blank when the row's ending is empty: "abc" + " " + "" becomes
  // "abc".
  p.SetText(zr::TrimTrailingWhitespace(translation + " " + row.ending));
  if (row.grammarCode == kNounGrammarCode) {
    p.SetSemanticSlots(BeginsWithAsciiCapital(word) ? *zr::ProperNameSemanticSlots() : *zr::PlainNounSemanticSlots());
  }
}

// The first entry of `dictionary` whose headword is `word` byte for byte, else a new one.
Entry_EX FindOrAddEntry(const std::string& word, Dictionary_EX& dictionary) {
  // The headword is compared again because a look-up match need not have the same spelling; an
  // entry with a different headword must not receive the new fine POS.
  for (ForwardIterator<Entry_EX> it = dictionary.Lookup(word); !it.AtEnd(); it.Advance()) {
    Entry_EX entry = it.Current();
    if (entry.GetHeadword() == word) return entry;
  }
  return dictionary.AddEntry(word);
}

// Looking at the first atom is enough, since a list of atoms ends at its first 0. The second
// string of a slot is not examined.
bool SlotsAreEmpty(const SemanticSlots& slots) {
  for (const SemanticSlot& slot : slots) {
    if (slot.SlotCode() != 0 || slot.atoms[0] != 0 || slot.strings[0][0] != '\0') return false;
  }
  return true;
}

// Makes an entry from one guessing affix group whose rule turned `word` into `stem`.
Paraphrase_EX MakeAffixGroupEntry(const AffixRuleGroup& group, const std::string& word, const std::string& stem,
                                  Dictionary_EX& dictionary) {
  // An existing entry for the word is reused, but the fine POS is new on each call, so two groups
  // that apply to one word give two readings under one headword.
  FinePOS_EX finePOS = FindOrAddEntry(word, dictionary).AddFinePOS();
  int16_t grammarCode = static_cast<int16_t>(group.TargetGrammarCode());
  // A group without a P-value override has no source reading to take one from.
  int16_t pValue = group.pValueOverride ? group.pValue : 0;
  finePOS.SetGrammarCode(grammarCode);
  finePOS.SetFinePOSFlag1(group.TargetHasMark());
  finePOS.SetPValue(pValue, 0);
  finePOS.SetPValue(pValue, 1);
  // There is no source reading to rewrite, so the group's rewriting starts from three empty
  // strings. The templates below get an empty source translation for the same reason.
  finePOS.SetGrammarStrings(group.RewriteGrammarStrings(GrammarStrings{}));

  Paraphrase_EX paraphrase = finePOS.AddParaphrase();
  paraphrase.SetText(AffixRuleGroup::FillTemplate(group.translationTemplate, "", word, stem));
  paraphrase.SetParaphraseExtraText(AffixRuleGroup::FillTemplate(group.extraTextTemplate, "", word, stem));
  // An override of 0 means that the group has none, and the new paraphrase keeps the target POS it
  // was created with.
  if (group.targetPOSOverride != 0) paraphrase.SetTargetPOS(static_cast<int16_t>(group.targetPOSOverride));
  SemanticSlots start{};
  // The group's slot rewriting starts from this code in the first slot. SlotsAreEmpty requires a
  // slot code of 0 throughout, so a code that the group leaves in place keeps the proper-name
  // slots below from being used.
  start[0].code = 3;
  SemanticSlots slots = group.MakeSemanticSlots(start);
  if (grammarCode == kNounGrammarCode && BeginsWithAsciiCapital(word) && SlotsAreEmpty(slots)) {
    slots = *zr::ProperNameSemanticSlots();
  }
  paraphrase.SetSemanticSlots(slots);
  return paraphrase;
}

// The entries of the affix groups marked for guessing whose rules apply to `word`, in rule
// order; true when at least one was made.
bool MakeAffixRuleEntries(std::vector<Paraphrase_EX>& result, const std::string& word, Dictionary_EX& dictionary) {
  bool made = false;
  int position = 0;
  // `position` is the cursor that NextGuessCandidate carries from one call to the next, and a null
  // group ends the run. Groups not marked for guessing are stepped over without ending it, so a
  // later guessing group is still reached.
  for (;;) {
    const AffixRuleGroup* group = nullptr;
    std::string stem = NextGuessCandidate(position, word, group);
    if (!group) break;
    if (!group->guessOnly) continue;
    result.push_back(MakeAffixGroupEntry(*group, word, stem, dictionary));
    made = true;
  }
  return made;
}

// The generic rows of the fallback, chosen by the ending of the word in small letters.
std::span<const char* const> FallbackRows(const std::string& word) {
  // The tables are static because the returned span merely points into them and must outlive this
  // call.
  static const char* const kPlural[] = {"N_S", "VI01_S", "VT01_S", "ADJ_S", "ADV_S"};
  static const char* const kPast[] = {"N_ED", "VI01_ED_1", "VT01_ED_1", "VI01_ED_2", "VT01_ED_2", "ADJ_ED", "ADV_ED"};
  static const char* const kGerund[] = {"N_ING",      "VI01_ING_1", "VT01_ING_1", "VI01_ING_2",
                                        "VT01_ING_2", "ADJ_ING",    "ADV_ING"};
  static const char* const kAdverb[] = {"N_LY", "VI01_LY", "VT01_LY", "ADJ_LY", "ADV_LY"};
  static const char* const kOther[] = {"N_GENERIC", "VI01_GENERIC", "VT01_GENERIC", "ADJ_GENERIC", "ADV_GENERIC"};
  // Works on a copy in small letters, so that "WALKED" picks the same rows as "walked" while the
  // caller's spelling stays untouched.
  std::string lowered = word;
  zr::LowercaseStringFromDBCS(lowered, 0);
  const char* text = lowered.c_str();
  // The four endings differ in their last letter, so at most one test succeeds and their order
  // does not matter. The test is purely on spelling: "bus" gets the plural rows just as "cars"
  // does.
  if (EndsWithSuffix(text, "s")) return kPlural;
  if (EndsWithSuffix(text, "ed")) return kPast;
  if (EndsWithSuffix(text, "ing")) return kGerund;
  if (EndsWithSuffix(text, "ly")) return kAdverb;
  return kOther;
}

// MakeGenericEntry reports a refused row with a null paraphrase, which must not reach the caller's
// list.
void AppendIfMade(std::vector<Paraphrase_EX>& result, Paraphrase_EX paraphrase) {
  if (!paraphrase.IsNull()) result.push_back(std::move(paraphrase));
}

// The classes of the first listed suffix that `base` ends with and whose classes meet `classes`;
// 0 when none.
int SuffixClassesOf(const char* base, int classes) {
  for (const zr::SuffixClass& suffix : zr::SuffixClasses) {
    // `classes` merely filters; the suffix's full class set is returned. A suffix with classes 5
    // (adjective and noun) asked for with 4 (noun) yields 5.
    if ((suffix.classes & classes) != 0 && EndsWithSuffix(base, suffix.suffix)) return suffix.classes;
  }
  return 0;
}

}  // namespace

bool FindGenericEntryRow(const char* name, int* grammarCode, GrammarStrings* grammarStrings, int* targetPOS,
                         int16_t* pValue) {
  int index = FindRow(name);
  // Leaves before an output is written, so the caller's defaults survive an unknown name.
  if (index < 0) return false;
  const GenericEntryTemplate& row = GenericEntryTemplates[index];
  if (grammarCode) *grammarCode = row.grammarCode;
  // Every grammar string of the table fits its 100 bytes.
  if (grammarStrings) *grammarStrings = RowGrammarStrings(row);
  if (targetPOS) *targetPOS = row.targetPOS;
  if (pValue) *pValue = row.pValue;
  return true;
}

void FillFromGenericRow(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, const std::string& word,
                        const std::string& translation, const char* rowName) {
  int index = FindRow(rowName);
  if (index >= 0) ApplyRow(GenericEntryTemplates[index], finePOS, paraphrase, word, translation);
}

Paraphrase_EX MakeGenericEntry(const std::string& word, const std::string& translation, const char* rowName,
                               Dictionary_EX& dictionary, GenericRowsUsed& used) {
  int index = FindRow(rowName);
  while (index >= 0 && used[index]) index = FindRow(rowName, index + 1);
  if (index < 0) return Paraphrase_EX();
  const GenericEntryTemplate& row = GenericEntryTemplates[index];
  // Compares with the used rows of other names too, so that two row names which lead to the same
  // reading do not give the word duplicate parses.
  for (int i = 0; i < kGenericEntryTemplateCount; ++i) {
    if (used[i] && SameReading(GenericEntryTemplates[i], row)) return Paraphrase_EX();
  }
  // The row is marked after the duplicate test, so a refused row stays unmarked. Both refusals
  // also come before the dictionary is touched and leave no empty entry behind.
  used[index] = true;

  FinePOS_EX finePOS = FindOrAddEntry(word, dictionary).AddFinePOS();
  Paraphrase_EX paraphrase = finePOS.AddParaphrase();
  ApplyRow(row, finePOS, paraphrase, word, translation);
  return paraphrase;
}

void GuessEntries(std::vector<Paraphrase_EX>& result, const std::string& word, bool skipFallback,
                  Dictionary_EX& dictionary) {
  // One set of flags serves the fallback rows and the proper-noun row below, so the proper-noun
  // entry is dropped if a fallback row already gave its reading.
  GenericRowsUsed used;
  // The affix rules stand first in the condition because they must run even when `skipFallback` is
  // true; that flag suppresses just the generic rows.
  if (!MakeAffixRuleEntries(result, word, dictionary) && !skipFallback) {
    for (const char* row : FallbackRows(word)) {
      AppendIfMade(result, MakeGenericEntry(word, kSurfaceFormTranslation, row, dictionary, used));
    }
  }
  // Independent of the steps above: a capitalised word can get a proper-noun entry in addition to
  // affix or fallback entries. The ending is tested on the word as spelt, not on a copy in small
  // letters.
  if (BeginsWithAsciiCapital(word)) {
    const char* row = EndsWithSuffix(word.c_str(), "s") ? "PN_PL" : "PN_SING";
    AppendIfMade(result, MakeGenericEntry(word, kSurfaceFormTranslation, row, dictionary, used));
  }
}

int GuessWordClass(const std::string& word, std::optional<std::string>& baseForm) {
  baseForm.reset();
  // The first pattern that yields classes decides, so the order of the table sets the priority.
  for (const zr::ClassEndingPattern& pattern : zr::ClassEndingPatterns) {
    char base[kBaseFormBytes];
    if (!RewriteEnding(base, sizeof base, word.c_str(), pattern.wordEnding, pattern.baseEnding, 0)) continue;
    // With `checkSuffix` the result comes from the suffix table, and the pattern's own classes
    // just select the suffixes that may answer. When none fits, the next pattern is tried.
    int classes = pattern.checkSuffix ? SuffixClassesOf(base, pattern.classes) : pattern.classes;
    if (classes == 0) continue;
    // A pattern may leave the word as it is; the caller then gets classes but no base form.
    if (word != base) baseForm = std::string(base);
    return classes;
  }
  return 0;
}

bool EndsWithSuffix(const char* text, const char* suffix) { return zr::EndsWithDBCS(text, suffix); }
