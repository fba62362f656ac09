// Look-up results of compiled dictionaries.
#include "engine/browsing/lookup_result_entry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/browsing/browsing_schema.h"
#include "engine/browsing/browsing_values.h"
#include "engine/browsing/dictionary_watchers.h"
#include "engine/browsing/field_names.h"
#include "engine/browsing/lookup_result_value.h"
#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/dictionary/user_semantics.h"
#include "engine/parser/linguistic_tables.h"
#include "engine/userdict/text_conversions.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// The form of the Japanese generator that a translation inflection name asks for.
const char* FormCodeOf(const std::u16string& name) {
  static constexpr std::pair<std::u16string_view, const char*> kForms[] = {
      {u"Verb Present", "Present"},
      {u"Past", "Past"},
      {u"Verb Negative", "Neg"},
      {u"Verb TE Form", "Cont"},
      {u"Verb Causative", "Cause"},
      {u"Verb Passive", "Passive"},
      {u"Adjective Present", "Present"},
      {u"Adjective Past", "Past"},
      {u"Adjective Attributive", "Attributive"},
      {u"Adjective Negative", "Neg"},
      {u"Adjective Past Negative", "Neg-P"},
      {u"Prepositional Phrase Past", "Past"},
  };
  for (const auto& [inflection, form] : kForms)
    if (inflection == name) return form;
  // Null is an ordinary answer: TranslationInflectionText then shows the base form of the
  // translation.
  return nullptr;
}

// The inflection kind comes from the grammar code of the fine part of speech that holds the
// translation. Markers are stripped from the text before the generator adds its ending.
std::u16string GenerateTranslationForm(const Paraphrase_EX& translation, const char* formCode) {
  const FinePOS_EX holder = translation.GetFinePOS();
  const int kind = zr::GrammarCodeInflectionKind(holder.GetGrammarCode());
  const std::string stripped = zr::StripTranslationMarkers(translation.GetText());
  std::string form;
  zr::MakeTranslationForm(form, stripped, translation.GetTargetPOS(), kind, formCode);
  return SJISToWString(form.c_str());
}

// The result can be null, so callers test it before they read or write a weight.
DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* LearningOf(const FinePOS_EX& finePOS) {
  return finePOS.GetEntry().GetDictionary().GetLearningInterface(true);
}

}  // namespace

// A signed square: 0.5 becomes 0.25 and -0.5 becomes -0.25, where a plain square would lose the
// sign. Defaults and weights are combined on this linear scale, while callers see counts on the
// root scale.
float LinearOfCount(float count) { return count * std::fabs(count); }
// The inverse of LinearOfCount. The root is taken of the magnitude, since a negative argument
// would give NaN, and the sign is put back afterwards: -0.25 becomes -0.5.
float CountOfLinear(float value) { return std::copysign(std::sqrt(std::fabs(value)), value); }

// learning_ is built from the members, because the parameters have been moved from by then. This
// needs finePOS_ and translation_ to be declared before learning_ in the class, as members are
// initialised in declaration order.
DictionaryBrowsingSingleEntry::DictionaryBrowsingSingleEntry(std::u16string dictionaryName, Dictionary_EX dictionary,
                                                             FinePOS_EX finePOS, Paraphrase_EX translation)
    : dictionaryName_(std::move(dictionaryName)),
      dictionary_(std::move(dictionary)),
      finePOS_(std::move(finePOS)),
      translation_(std::move(translation)),
      learning_(finePOS_, translation_) {}

std::vector<std::u16string> DictionaryBrowsingSingleEntry::SourceInflectionTexts(const std::u16string& name) const {
  const FinePOS_EX base = translation_.GetFinePOS();
  if (name != u"Match Any Inflection") {
    // A name that does not belong to the part of speech gets an empty list. Without this check it
    // could still select records, since "Singular" accepts any mark that does not start with P.
    const NameList answered = SourceInflectionNamesFor(PartOfSpeechNameOfCode(GrammarCodeNameOf(base)));
    if (std::find(answered.begin(), answered.end(), name) == answered.end()) return {};
  }
  std::vector<std::u16string> texts;
  for (const FinePOS_EX& record : SelectFormsForInflection(base, name)) texts.push_back(FinePOSSourceText(record));
  return texts;
}

std::u16string DictionaryBrowsingSingleEntry::TranslationInflectionText(const std::u16string& name) const {
  if (const char* form = FormCodeOf(name)) return GenerateTranslationForm(translation_, form);
  return SJISToWString(translation_.GetParaphraseBaseForm().c_str());
}

std::vector<std::u16string> DictionaryBrowsingSingleEntry::SemanticAtoms(const std::u16string& slot) const {
  const zr::FeatureRecords records = translation_.GetFeatures();
  auto isEmpty = [](const zr::FeatureRecord& r) {
    return r.atoms[0] == 0 && r.names[0][0] == 0 && (r.flags & 0x0F) == 0;
  };
  // A slot counts only when the records before it are filled. With record 0 filled and record 1
  // empty, slot "3" is refused here, while slot "2" passes and ends with no atoms. Any other slot
  // name leaves the index at -1.
  int index = -1;
  if (slot == u"1") index = 0;
  if (slot == u"2" && !isEmpty(records[0])) index = 1;
  if (slot == u"3" && !isEmpty(records[0]) && !isEmpty(records[1])) index = 2;
  if (index < 0) return {};
  std::vector<uint16_t> codes;
  for (int i = 0; i < zr::FeatureRecord::kMaxAtoms && records[index].atoms[i] != 0; ++i)
    codes.push_back(static_cast<uint16_t>(records[index].atoms[i]));
  // A slot without atoms is answered before the semantic tables are fetched, so it does not depend
  // on them.
  if (codes.empty()) return {};
  // The labels of the atoms and of every class above them in the installed atom hierarchy; a
  // missing or damaged semantic table fails the request rather than answering with fewer labels.
  const zr::SemanticTables& semantics = InstalledLinguisticTables().semantics;
  return UserSemantics::SemanticLabelsForCodes(
      codes, [&semantics](uint16_t code, uint16_t ancestor) { return semantics.HasPlainAncestor(code, ancestor); });
}

EntryLearning::EntryLearning(FinePOS_EX finePOS, Paraphrase_EX translation)
    : finePOS_(std::move(finePOS)), translation_(std::move(translation)) {}

// Learning is tied to one record: the first that carries the inflection, with the base tried
// first. A name that selects nothing falls back to the entry's own fine part of speech, so a count
// can still be read or set.
FinePOS_EX EntryLearning::SelectFinePOSForLearning(const std::u16string& name) const {
  std::vector<FinePOS_EX> forms = SelectFormsForInflection(finePOS_.GetBaseFinePOS(), name);
  return forms.empty() ? finePOS_ : forms.front();
}

float EntryLearning::DefaultCount(const std::u16string& name) const {
  return DefaultCountOf(SelectFinePOSForLearning(name));
}

float EntryLearning::Count(const std::u16string& name) const { return Both(name).count; }

// The current count is derived from the default, so both come from a single choice of record and
// one computation of the default.
EntryLearning::Counts EntryLearning::Both(const std::u16string& name) const {
  const FinePOS_EX fp = SelectFinePOSForLearning(name);
  const float byDefault = DefaultCountOf(fp);
  return {byDefault, CountOf(fp, byDefault)};
}

// Half the default comes from the translation's value and a quarter from each of the two source
// values, all scaled by 32768. With 8192 in all three, each is 0.25, the sum is 0.25 and the count
// shown is 0.5. The translation value is read as signed 16-bit, so 0xC000 means -0.5.
float EntryLearning::DefaultCountOf(const FinePOS_EX& fp) const {
  const float t = static_cast<int16_t>(translation_.GetParaphraseValue()) / 32768.0f;
  const float p0 = fp.GetPValue(0) / 32768.0f;
  const float p1 = fp.GetPValue(1) / 32768.0f;
  const float e = std::clamp(0.25f * (p0 + p1) + 0.5f * t, -1.0f, 1.0f);
  return CountOfLinear(e);
}

float EntryLearning::CountOf(const FinePOS_EX& fp, float byDefault) const {
  const float t = LinearOfCount(byDefault);
  float u = t;
  float w = 0;
  // The stored weight says how far to move from the default towards an end of the range: positive
  // towards 1, negative towards -1. From a linear default of 0.25, a weight of 0.5 gives 0.625 and
  // -0.5 gives -0.375. Without a stored weight the default stands.
  if (auto* learning = LearningOf(fp); learning && learning->GetWeight(fp, translation_, w)) {
    // The general formula would also lead to -1 here, but could miss it by a rounding error.
    if (w == -1.0f)
      u = -1;
    else if (w < 0)
      u = t + w * (t + 1);
    else
      u = t + w * (1 - t);
  }
  return CountOfLinear(std::clamp(u, -1.0f, 1.0f));
}

// Inverts CountOf, so that reading the count back gives the value set. With a linear default of
// 0.25, a count of 0.8 is 0.64 linear and the weight is 0.39 / 0.75 = 0.52; CountOf then computes
// 0.25 + 0.52 * 0.75 = 0.64 and shows 0.8. The weight is measured from the default, not from the
// current count, so repeated calls do not add up.
bool EntryLearning::SetCount(const std::u16string& name, float count) const {
  const FinePOS_EX fp = SelectFinePOSForLearning(name);
  const float d = LinearOfCount(DefaultCountOf(fp));
  auto* learning = LearningOf(fp);
  if (!learning) return false;
  const float c = LinearOfCount(count);
  float w = 0;
  // With a count of at least -1, which put_LearningCount ensures, being below the default means
  // the default is above -1, so the divisor is positive. The other branch needs its own test,
  // because a default of 1 would make its divisor zero; the weight then stays 0.
  if (c < d)
    w = (c - d) / (d + 1);
  else if (1 - d != 0)
    w = (c - d) / (1 - d);
  learning->SetWeight(fp, translation_, w);
  return true;
}

bool EntryLearning::Reset(const std::u16string& name) const {
  const FinePOS_EX fp = SelectFinePOSForLearning(name);
  auto* learning = LearningOf(fp);
  if (!learning) return false;
  learning->ResetWeight(fp, translation_);
  return true;
}

void DictionaryBrowsingSingleEntry::NotifyChanged() {
  // The object implements several interfaces, so the cast fixes which pointer the watchers
  // receive. Naming the entry tells them what changed, whereas an import passes nulls for the
  // whole dictionary.
  auto* self = static_cast<IDictionaryLookupResultEntry*>(this);
  NotifyDictionaryChanged(DictionaryName(), self, self);
}

HRESULT DictionaryBrowsingSingleEntry::get_dictionaryName(BSTR* name) { return Answer(name, dictionaryName_); }
HRESULT DictionaryBrowsingSingleEntry::get_SourcePartOfSpeech(BSTR* name) {
  return Answer(name, [&] { return PartOfSpeechNameOfCode(GrammarCodeNameOf(finePOS_)); });
}
HRESULT DictionaryBrowsingSingleEntry::get_SourceSubPartOfSpeech(BSTR* name) {
  return Answer(name, [&] {
    // The grammar strings are needed for prepositions, whose sub part of speech is read from flags
    // in the second string.
    const GrammarStrings strings = finePOS_.GetGrammarStrings();
    return GrammarCodeToPOSNames(GrammarCodeNameOf(finePOS_), &strings).subPartOfSpeech;
  });
}
HRESULT DictionaryBrowsingSingleEntry::get_SourceInflection(BSTR inflection, VARIANT* texts) {
  return AnswerList(texts, [&] { return SourceInflectionTexts(zr::BstrText(inflection)); });
}
HRESULT DictionaryBrowsingSingleEntry::get_SourceInflectionPattern(BSTR* name) { return Answer(name, u"Unknown"); }
HRESULT DictionaryBrowsingSingleEntry::get_SourceGender(BSTR* name) { return Answer(name, u"Unknown"); }
HRESULT DictionaryBrowsingSingleEntry::get_SourceDialect(BSTR* name) { return Answer(name, u"Unknown"); }
// The translation has no part of speech of its own here; it is reported with that of the source.
HRESULT DictionaryBrowsingSingleEntry::get_TranslationPartOfSpeech(BSTR* name) { return get_SourcePartOfSpeech(name); }
HRESULT DictionaryBrowsingSingleEntry::get_TranslationSubPartOfSpeech(BSTR* name) {
  return get_SourceSubPartOfSpeech(name);
}
HRESULT DictionaryBrowsingSingleEntry::get_TranslationInflection(BSTR inflection, VARIANT* texts) {
  return AnswerList(texts,
                    [&] { return std::vector<std::u16string>{TranslationInflectionText(zr::BstrText(inflection))}; });
}
HRESULT DictionaryBrowsingSingleEntry::get_TranslationInflectionPattern(BSTR* name) {
  return Answer(name, [&] {
    const std::u16string pos = PartOfSpeechNameOfCode(GrammarCodeNameOf(finePOS_));
    // The pattern is given by example, as the past form of this very translation.
    if (pos == u"Verb" || pos == u"Adjective") return GenerateTranslationForm(translation_, "Past");
    return std::u16string(u"Unknown");
  });
}
HRESULT DictionaryBrowsingSingleEntry::get_TranslationGender(BSTR* name) { return Answer(name, u"Unknown"); }
HRESULT DictionaryBrowsingSingleEntry::get_TranslationDialect(BSTR* name) { return Answer(name, u"Unknown"); }
HRESULT DictionaryBrowsingSingleEntry::get_SemanticSlot(BSTR slotName, VARIANT* atoms) {
  return AnswerList(atoms, [&] { return SemanticAtoms(zr::BstrText(slotName)); });
}
HRESULT DictionaryBrowsingSingleEntry::get_MiscelaneousAttribute(BSTR, BSTR* value) { return Answer(value, u""); }

HRESULT DictionaryBrowsingSingleEntry::get_DefaultLearningCount(BSTR inflectionName, float* count) {
  if (!count) return E_POINTER;
  try {
    *count = learning_.DefaultCount(zr::BstrText(inflectionName));
    return S_OK;
  } catch (...) {
    // An exception must not cross the COM boundary, so it is turned into a result code here.
    return zr::CaughtComResult();
  }
}

HRESULT DictionaryBrowsingSingleEntry::get_LearningCount(BSTR inflectionName, float* count) {
  if (!count) return E_POINTER;
  try {
    *count = learning_.Count(zr::BstrText(inflectionName));
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT DictionaryBrowsingSingleEntry::put_LearningCount(BSTR inflectionName, float count) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too. SetCount relies on this range.
  if (!(count >= -1.0f && count <= 1.0f)) return E_INVALIDARG;
  try {
    // When the dictionary has no learning interface, nothing is written, no watcher is told, and
    // the call still answers S_OK.
    if (learning_.SetCount(zr::BstrText(inflectionName), count)) NotifyChanged();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT DictionaryBrowsingSingleEntry::ResetLearningCount(BSTR inflectionName) {
  try {
    if (learning_.Reset(zr::BstrText(inflectionName))) NotifyChanged();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT DictionaryBrowsingSingleEntry::GetMarshalValue(CLSID* standInClass, VARIANT* value) {
  if (!standInClass || !value) return E_POINTER;
  try {
    auto* entry = static_cast<IDictionaryLookupResultEntry*>(this);
    auto* learning = static_cast<IDictionaryLookupResultEntry_LearningData*>(this);
    LookupResultAnswers answers;
    for (DISPID getter :
         {kGetDictionaryName, kGetSourcePartOfSpeech, kGetSourceSubPartOfSpeech, kGetSourceInflectionPattern,
          kGetSourceGender, kGetSourceDialect, kGetTranslationPartOfSpeech, kGetTranslationSubPartOfSpeech,
          kGetTranslationInflectionPattern, kGetTranslationGender, kGetTranslationDialect})
      answers.Ask(entry, learning, getter);
    // A getter without a kept answer reads as an empty text, so the name lists below are then
    // chosen for an empty part of speech.
    auto textOf = [&](DISPID getter) {
      const VARIANT* answer = answers.Find(getter, {});
      return answer ? zr::BstrText(V_BSTR(answer)) : std::u16string();
    };
    const std::u16string source = textOf(kGetSourcePartOfSpeech);
    for (const std::u16string& name : SourceInflectionNamesFor(source)) {
      answers.Ask(entry, learning, kGetSourceInflection, name);
      // Both counts at once, as their getters answer them.
      try {
        // These counts have a try block of their own so that a failure costs one inflection's
        // counts and not the whole package.
        const EntryLearning::Counts counts = learning_.Both(name);
        answers.Keep(kGetDefaultLearningCount, name, counts.byDefault);
        answers.Keep(kGetLearningCount, name, counts.count);
      } catch (...) {
        // Left out: the stand-in asks the entry, which reports the failure.
      }
    }
    // The all-forms and any-form pseudo-inflections that readers try before and after the names.
    for (const std::u16string name : {u"MatchAllInflectionNames", u"Match Any Inflection"})
      answers.Ask(entry, learning, kGetSourceInflection, name);
    for (const std::u16string& name : TranslationInflectionNamesFor(textOf(kGetTranslationPartOfSpeech)))
      answers.Ask(entry, learning, kGetTranslationInflection, name);
    answers.Ask(entry, learning, kGetTranslationInflection, u"MatchAllInflectionNames");
    for (const std::u16string& slot : SemanticSlotNamesForPOS(source))
      answers.Ask(entry, learning, kGetSemanticSlot, slot);
    *standInClass = CLSID_LookupResultStandIn;
    return answers.ToVariant(value);
  } catch (...) {
    return zr::CaughtComResult();
  }
}
