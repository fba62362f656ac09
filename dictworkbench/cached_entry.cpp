// Reading an entry's summaries, learning counts and semantics into its cached record.
#include "dictworkbench/cached_entry.h"

#include <algorithm>
#include <set>

#include "client/engine_refs.h"
#include "dictworkbench/semantic_categories.h"
#include "dictworkbench/workbench_labels.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// Turns an entry's COM object into the plain texts of its cached record. EntryInterfaces holds the
// interfaces the object answers to, and ReadSide picks one, reads the part of speech and takes
// that part's inflection names from the schema. A FormsGetter hides whether the forms come from a
// look-up result or a user-dictionary entry, so ReadSummary and CollectForms work alike for both.
// FillCachedEntry reads both sides first, because the source part of speech then selects the
// learning counts, the title and the semantic slots.
constexpr char16_t kMatchAllInflectionNames[] = u"MatchAllInflectionNames";
constexpr char16_t kMatchAnyInflection[] = u"Match Any Inflection";

using FormsGetter = std::function<std::vector<std::u16string>(const std::u16string& inflection)>;

// An empty or null variant gives no texts, but a single string gives one text even when it is
// empty, so a caller that cares must look at the text itself, as Semantics does.
std::vector<std::u16string> TextsOf(const VARIANT& value) {
  if (V_VT(&value) == VT_EMPTY || V_VT(&value) == VT_NULL) return {};
  if (V_VT(&value) == VT_BSTR) return {zr::BstrText(V_BSTR(&value))};
  return VariantToWideStringVector(value);
}

std::u16string ReadText(const std::function<HRESULT(BSTR*)>& get) {
  zr::Bstr text;
  zr::ThrowIfFailed(get(text.ReleaseAndGetAddressOf()));
  return text.Text();
}

// The pass of a summary reader over the inflection names: the forms of the first name that
// has any become the headword, later distinct forms the inflection list.
void CollectForms(const std::vector<std::u16string>& names, const FormsGetter& forms, EntrySummary& summary) {
  // Shared by all the names, so a form that comes back under a second name is not listed twice.
  std::set<std::u16string> seen;
  for (const std::u16string& name : names) {
    for (const std::u16string& form : forms(name)) {
      if (!seen.insert(form).second) continue;
      if (!summary.inflections.empty()) summary.inflections += u", ";
      summary.inflections += form;
    }
    // Until a headword exists, whatever the name just asked has gathered moves into it and the
    // list starts again empty. With A giving nothing, B "go" and C "goes", "go", "going", the
    // headword is "go" and the inflections are "goes, going". Several forms under the first name
    // that has any all go into the headword, comma-separated.
    if (summary.headword.empty()) summary.headword = std::exchange(summary.inflections, std::u16string());
  }
}

EntrySummary ReadSummary(const std::u16string& pos, std::vector<std::u16string> names, const FormsGetter& forms,
                         bool matchAll, bool retryAnyInflection) {
  EntrySummary summary;
  summary.partOfSpeech = pos;
  // The pseudo-name replaces the schema's whole list only when it yields something; otherwise the
  // ordinary names stay in use. As it is then the only name, all its forms end in the headword and
  // the inflection list stays empty.
  if (matchAll && !forms(kMatchAllInflectionNames).empty()) names = {kMatchAllInflectionNames};
  CollectForms(names, forms, summary);
  // An empty headword means that the first pass left the inflection list empty too, so the second
  // pass can fill the same summary.
  if (retryAnyInflection && summary.headword.empty()) CollectForms({kMatchAnyInflection}, forms, summary);
  return summary;
}

// The forms of a look-up result under one inflection name, on either side.
FormsGetter ResultForms(IDictionaryLookupResultEntry* entry, bool source) {
  // The getter keeps a bare pointer and takes no reference. It must not outlive the
  // EntryInterfaces it came from; ReadSide uses it up within one call.
  return [entry, source](const std::u16string& inflection) {
    zr::Bstr name{inflection};
    zr::Variant texts;
    zr::ThrowIfFailed(source ? entry->get_SourceInflection(name.Get(), texts.ReleaseAndGetAddressOf())
                             : entry->get_TranslationInflection(name.Get(), texts.ReleaseAndGetAddressOf()));
    return TextsOf(*texts.Get());
  };
}

// A user-dictionary entry keeps one text per inflection name.
FormsGetter EntryForms(IDictionaryLookupResultEntry_UDEntry* entry, bool source) {
  return [entry, source](const std::u16string& inflection) {
    zr::Bstr name{inflection}, text;
    zr::ThrowIfFailed(source ? entry->get_SourceInflection(name.Get(), text.ReleaseAndGetAddressOf())
                             : entry->get_TranslationInflection(name.Get(), text.ReleaseAndGetAddressOf()));
    std::vector<std::u16string> forms;
    // An empty text counts as no form; otherwise ReadSummary's test of the all-forms name would
    // accept an entry that has nothing there.
    if (!text.Text().empty()) forms.push_back(text.Text());
    return forms;
  };
}

// The entry's interfaces, asked once.
struct EntryInterfaces {
  // Either pointer may be null, so the users test them. The members hold the interfaces for as
  // long as the bare pointers handed out from them are in use.
  explicit EntryInterfaces(IUnknown* entry)
      : result(zr::QueryAs<IDictionaryLookupResultEntry>(entry)),
        ud(zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry)) {}
  zr::ComPtr<IDictionaryLookupResultEntry> result;
  zr::ComPtr<IDictionaryLookupResultEntry_UDEntry> ud;
};

// The look-up interface wins when the object has both; an object with neither is refused with
// E_NOINTERFACE.
EntrySummary ReadSide(const EntryInterfaces& entry, SchemaLists& schema, bool matchAll, bool source) {
  if (auto* result = entry.result.Get()) {
    const std::u16string pos = ReadText([&](BSTR* out) {
      return source ? result->get_SourcePartOfSpeech(out) : result->get_TranslationPartOfSpeech(out);
    });
    // The last argument is the retry flag: passing `source` limits the "Match Any Inflection"
    // retry to the source side of look-up results.
    return ReadSummary(pos, source ? schema.GetSourceInflectionNames(pos) : schema.GetTranslationInflectionNames(pos),
                       ResultForms(result, source), matchAll, source);
  }
  auto* ud = entry.ud.Get();
  if (!ud) throw zr::ComError(E_NOINTERFACE);
  const std::u16string pos = ReadText(
      [&](BSTR* out) { return source ? ud->get_SourcePartOfSpeech(out) : ud->get_TranslationPartOfSpeech(out); });
  return ReadSummary(pos, source ? schema.GetSourceInflectionNames(pos) : schema.GetTranslationInflectionNames(pos),
                     EntryForms(ud, source), matchAll, false);
}

EntrySummary SourceSummary(const EntryInterfaces& entry, SchemaLists& schema, bool matchAll) {
  EntrySummary summary = ReadSide(entry, schema, matchAll, true);
  // Renamed only after ReadSide has asked the schema under the engine's own name; the later steps
  // of FillCachedEntry see "Special".
  if (summary.partOfSpeech == u"MiscOther") summary.partOfSpeech = u"Special";
  return summary;
}

// The atoms of one slot, from whichever entry interface the object has.
std::vector<std::u16string> SlotAtoms(IDictionaryLookupResultEntry* result, IDictionaryLookupResultEntry_UDEntry* ud,
                                      const std::u16string& slot) {
  zr::Bstr name{slot};
  zr::Variant atoms;
  if (result)
    zr::ThrowIfFailed(result->get_SemanticSlot(name.Get(), atoms.ReleaseAndGetAddressOf()));
  else if (ud)
    zr::ThrowIfFailed(ud->get_SemanticSlot(name.Get(), atoms.ReleaseAndGetAddressOf()));
  else
    throw zr::ComError(E_NOINTERFACE);
  return TextsOf(*atoms.Get());
}

// Reads one optional text field; a failure leaves the field as it was.
template <class I>
void ReadOptional(I* entry, HRESULT (I::*get)(BSTR*), std::u16string& field) {
  zr::Bstr text;
  if (SUCCEEDED((entry->*get)(text.ReleaseAndGetAddressOf()))) field = text.Text();
}

// A template because the getters have the same names in both interfaces but belong to different
// types, so each needs its own member pointers.
template <class I>
void ReadOptionalFields(I* entry, CachedEntryRep& record) {
  ReadOptional(entry, &I::get_SourceSubPartOfSpeech, record.sourceSubPartOfSpeech);
  ReadOptional(entry, &I::get_SourceGender, record.sourceGender);
  ReadOptional(entry, &I::get_SourceDialect, record.sourceDialect);
  ReadOptional(entry, &I::get_TranslationGender, record.translationGender);
  ReadOptional(entry, &I::get_TranslationDialect, record.translationDialect);
}

}  // namespace

EntrySummary GetSourceSummary(IUnknown* entry, SchemaLists& schema, bool matchAll) {
  // The temporary lives until the whole return expression is done, which keeps the getters' bare
  // pointers valid.
  return SourceSummary(EntryInterfaces(entry), schema, matchAll);
}

EntrySummary GetTranslationSummary(IUnknown* entry, SchemaLists& schema, bool matchAll) {
  return ReadSide(EntryInterfaces(entry), schema, matchAll, false);
}

namespace {

std::u16string Semantics(const EntryInterfaces& entry, const std::u16string& sourcePartOfSpeech, SchemaLists& schema,
                         int uiLanguage) {
  IDictionaryLookupResultEntry* result = entry.result.Get();
  // Left null when the look-up interface exists, the same preference as in ReadSide.
  IDictionaryLookupResultEntry_UDEntry* ud = result ? nullptr : entry.ud.Get();
  const std::vector<std::u16string> slots = schema.GetSemanticSlotNames(sourcePartOfSpeech);
  std::vector<size_t> noted;
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::vector<std::u16string> atoms = SlotAtoms(result, ud, slots[i]);
    // Holds the indexes of slots with atoms, in schema order; a slot whose first atom is an empty
    // string counts as having none.
    if (!atoms.empty() && !atoms.front().empty()) noted.push_back(i);
  }
  // For slots A, B, C: atoms in A alone give "x, y", in B alone "B = [x]", and in A and C "A =
  // [x]; C = [y]". The name is needed once the reader could not tell that the first slot is meant.
  const bool showSlotNames = noted.size() > 1 || (noted.size() == 1 && noted.front() != 0);
  std::u16string text;
  for (size_t index : noted) {
    if (showSlotNames) {
      // The indexes are ascending and distinct, so only the first slot shown goes without a
      // separator.
      if (index != noted.front()) text += u"; ";
      text += slots[index] + u" = [";
    }
    bool first = true;
    for (const std::u16string& atom : SlotAtoms(result, ud, slots[index])) {
      if (!first) text += u", ";
      first = false;
      text += SemanticCategoryDisplayName(atom, uiLanguage);
    }
    if (showSlotNames) text += u"]";
  }
  return text;
}

}  // namespace

std::u16string SemanticsText(IUnknown* entry, const std::u16string& sourcePartOfSpeech, SchemaLists& schema,
                             int uiLanguage) {
  return Semantics(EntryInterfaces(entry), sourcePartOfSpeech, schema, uiLanguage);
}

void FillCachedEntry(const CachedEntryRef& record, bool matchAll, SchemaLists& schema,
                     const DictionaryRecordFinder& findDictionary, int uiLanguage) {
  IUnknown* entry = record->entry.Get();
  const EntryInterfaces interfaces(entry);
  const auto& result = interfaces.result;
  const auto& ud = interfaces.ud;
  // Both summaries and the learning counts are gathered in locals, so a failure among them is
  // thrown before any field of the record has changed.
  const EntrySummary source = SourceSummary(interfaces, schema, matchAll);
  const EntrySummary translation = ReadSide(interfaces, schema, matchAll, false);

  std::map<std::u16string, float> learning, defaults;
  auto learningData = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(entry);
  for (const std::u16string& inflection : schema.GetSourceInflectionNames(source.partOfSpeech)) {
    // Without the learning interface every name still gets an entry in both maps, holding the
    // unknown count.
    float count = kLearningCountUnknown, byDefault = kLearningCountUnknown;
    if (learningData) {
      zr::Bstr name{inflection};
      zr::ThrowIfFailed(learningData->get_LearningCount(name.Get(), &count));
      zr::ThrowIfFailed(learningData->get_DefaultLearningCount(name.Get(), &byDefault));
    }
    learning[inflection] = count;
    defaults[inflection] = byDefault;
  }

  record->sourcePartOfSpeech = source.partOfSpeech;
  if (result)
    ReadOptionalFields(result.Get(), *record);
  else if (ud)
    ReadOptionalFields(ud.Get(), *record);
  // Must follow the optional fields, since the abbreviation depends on the sub-part of speech just
  // read. Headword "run" with inflections "runs, ran" gives "run (", the abbreviation, then ")
  // [=runs, ran]".
  record->title = source.headword + u" (" +
                  zr::Utf8ToUtf16(PartOfSpeechAbbreviation(source.partOfSpeech, record->sourceSubPartOfSpeech)) + u")";
  if (!source.inflections.empty()) record->title += u" [=" + source.inflections + u"]";
  record->sourceText = source.headword;
  record->sourceInflections = source.inflections;
  record->translationPartOfSpeech = translation.partOfSpeech;
  record->translationText = translation.headword;
  record->translationInflections = translation.inflections;
  record->learningCounts = std::move(learning);
  record->defaultLearningCounts = std::move(defaults);
  // -1 stands for no preference known; only the user-dictionary interface below replaces it, with
  // 0 or 1.
  record->preferredPartOfSpeech = -1;

  if (result) {
    const std::u16string dictionary = ReadText([&](BSTR* out) { return result->get_dictionaryName(out); });
    OpenDictionaryInfo info;
    info.kind = DictionaryKind::Unknown;
    // The finder's answer is not tested: what `info` holds after the call is stored either way.
    findDictionary(dictionary, info);
    record->dictionaryDisplayName = info.displayName;
    record->dictionaryModifiable = info.modifiable;
  } else {
    // ReadSide would have thrown for an object with neither interface, so this is a
    // user-dictionary entry: modifiable, with no dictionary name to show.
    record->dictionaryDisplayName.clear();
    record->dictionaryModifiable = true;
  }
  // Tested apart from `result`, since an object may offer both interfaces.
  if (ud) {
    LONG preferred = 0;
    zr::ThrowIfFailed(ud->get_PreferredPOS(&preferred));
    record->preferredPartOfSpeech = preferred != 0 ? 1 : 0;
  }
  record->semantics = Semantics(interfaces, source.partOfSpeech, schema, uiLanguage);
}
