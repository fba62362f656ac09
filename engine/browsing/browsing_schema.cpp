// The browsing vocabulary and the schema object.
#include "engine/browsing/browsing_schema.h"

#include <algorithm>
#include <utility>

#include "engine/browsing/browsing_values.h"
#include "platform/com/com_values.h"

namespace {

// Holds the fixed vocabulary of the dictionary browser: parts of speech, their inflections on the
// English and the Japanese side, semantic slots and semantic atoms. One table, Rows, feeds both
// the list of parts of speech and the inflection lists, so those cannot disagree. The free
// functions answer from these constants, and the schema object's methods convert the answers to
// BSTR, VARIANT or LONG. Nothing changes after the first use, so the calls need no order and no
// lock.
struct POSRow {
  std::u16string_view pos;
  NameList source;
  NameList translation;
};

// The order of the rows is the order in which callers see the parts of speech. "Special" has to
// stay last, because DictionaryBrowsingManager::get_SupportedLookupPOSes cuts off the final name.
const std::vector<POSRow>& Rows() {
  static const std::vector<POSRow> rows = {
      {u"Noun", {u"Singular", u"Plural"}, {u"Noun Base Form"}},
      {u"Verb",
       {u"Infinitive", u"Past", u"Past Participle", u"3rd Person", u"Present Participle"},
       {u"Verb Base Form", u"Verb Present", u"Past", u"Verb Negative", u"Verb TE Form", u"Verb Causative",
        u"Verb Passive"}},
      {u"Adjective",
       {u"Adjective Base Form"},
       {u"Adjective Base Form", u"Adjective Present", u"Adjective Past", u"Adjective Attributive",
        u"Adjective Negative", u"Adjective Past Negative"}},
      {u"Adverb", {u"Adverb Base Form"}, {u"Adverb Base Form"}},
      {u"Preposition", {u"Preposition Base Form"}, {u"Preposition Base Form"}},
      {u"Conjunction", {u"Conjunction Base Form"}, {u"Conjunction Base Form"}},
      {u"Prepositional Phrase",
       {u"Prepositional Phrase Base Form"},
       {u"Prepositional Phrase Base Form", u"Prepositional Phrase Past"}},
      {u"Special", {u"Special POS"}, {u"Special POS"}},
  };
  return rows;
}

// The pointer goes into the static table and stays valid while the program runs, as long as
// nothing alters the vector. The comparison is exact: "noun" finds no row and gives null.
const POSRow* RowOf(std::u16string_view pos) {
  for (const POSRow& row : Rows())
    if (row.pos == pos) return &row;
  return nullptr;
}

}  // namespace

const NameList& PartOfSpeechNames() {
  static const NameList names = [] {
    NameList list;
    for (const POSRow& row : Rows()) list.emplace_back(row.pos);
    return list;
  }();
  return names;
}

// An unknown part of speech gives an empty list and no error, so a caller cannot tell a misspelled
// name from one without inflections.
NameList SourceInflectionNamesFor(std::u16string_view pos) {
  const POSRow* row = RowOf(pos);
  return row ? row->source : NameList{};
}

NameList TranslationInflectionNamesFor(std::u16string_view pos) {
  const POSRow* row = RowOf(pos);
  return row ? row->translation : NameList{};
}

// The name is judged without its part of speech. "Past" is shown, while "Verb Negative", though in
// the Verb row, is not. A name changed in Rows must be changed here as well, or it silently
// becomes hidden.
bool TranslationInflectionShown(std::u16string_view name) {
  static constexpr std::u16string_view kShown[] = {
      u"Noun Base Form",      u"Verb Base Form",        u"Verb Present",          u"Past",
      u"Adjective Base Form", u"Adjective Present",     u"Adjective Past",        u"Adjective Attributive",
      u"Adverb Base Form",    u"Preposition Base Form", u"Conjunction Base Form", u"Prepositional Phrase Base Form",
      u"Special POS"};
  return std::find(std::begin(kShown), std::end(kShown), name) != std::end(kShown);
}

// The slots are numbered from 1 as text: a verb has three, an adjective two, a noun or preposition
// one. Others, such as "Adverb", get an empty list.
NameList SemanticSlotNamesForPOS(std::u16string_view pos) {
  if (pos == u"Noun" || pos == u"Preposition") return {u"1"};
  if (pos == u"Adjective") return {u"1", u"2"};
  if (pos == u"Verb") return {u"1", u"2", u"3"};
  return {};
}

const NameList& SemanticAtomNames() {
  static const NameList names = {
      u"abstract",   u"action",         u"animate",      u"artifact",   u"business",  u"cognition", u"communication",
      u"document",   u"entity",         u"food",         u"human",      u"inanimate", u"language",  u"mental_object",
      u"nat_phenom", u"natural_object", u"organization", u"personname", u"place",     u"plant",     u"possession",
      u"quantity",   u"state",          u"statement",    u"substance",  u"time",      u"vehicle"};
  return names;
}

HRESULT NameListToVariant(const NameList& names, VARIANT* out) {
  if (!out) return E_POINTER;
  return AnswerList(out, [&] { return names; });
}

HRESULT DictionaryBrowsingSchema::get_SourceLanguage(BSTR* name) { return Answer(name, u"English"); }
HRESULT DictionaryBrowsingSchema::get_TranslationLanguage(BSTR* name) { return Answer(name, u"Japanese"); }
HRESULT DictionaryBrowsingSchema::get_SourcePOSVector(VARIANT* names) {
  return NameListToVariant(PartOfSpeechNames(), names);
}
HRESULT DictionaryBrowsingSchema::get_TranslationPOSVector(VARIANT* names) {
  return NameListToVariant(PartOfSpeechNames(), names);
}
HRESULT DictionaryBrowsingSchema::get_SourceInflectionNames(BSTR srcPosName, VARIANT* names) {
  return NameListToVariant(SourceInflectionNamesFor(zr::BstrText(srcPosName)), names);
}
HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNames(BSTR transPosName, VARIANT* names) {
  return NameListToVariant(TranslationInflectionNamesFor(zr::BstrText(transPosName)), names);
}
// The name is not looked at: source inflections are all preferred shown, so even an unknown name
// answers 1.
HRESULT DictionaryBrowsingSchema::get_SourceInflectionNamePreferredShown(BSTR, LONG* shown) {
  if (!shown) return E_POINTER;
  *shown = 1;
  return S_OK;
}
// Unlike its source counterpart this one does check the name, and an unknown one answers 0 with
// S_OK.
HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNamePreferredShown(BSTR inflectionName, LONG* shown) {
  if (!shown) return E_POINTER;
  *shown = TranslationInflectionShown(zr::BstrText(inflectionName)) ? 1 : 0;
  return S_OK;
}
HRESULT DictionaryBrowsingSchema::get_SemanticSlotNames(BSTR srcPosName, VARIANT* names) {
  return NameListToVariant(SemanticSlotNamesForPOS(zr::BstrText(srcPosName)), names);
}
HRESULT DictionaryBrowsingSchema::get_SemanticAtomNames(VARIANT* names) {
  return NameListToVariant(SemanticAtomNames(), names);
}
