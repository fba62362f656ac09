// The old-format and Japanese-to-English export lines of one entry.
#include "dictworkbench/conversion/export_lines.h"

#include <array>
#include <charconv>
#include <iterator>

#include "client/engine_refs.h"
#include "dictworkbench/conversion/conversion_vocabulary.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// Turns one export entry record into a tab-separated text line in one of two layouts.
// FormatOldExportLine fills a fixed array of fields by position, so a value that is not found
// leaves its column empty and the columns after it keep their places. FormatJEExportLine writes
// three leading fields and then a list whose length depends on the part of speech, read through
// JEEntryFeaturesPtr. Both take the schema from SchemaLists and the COM entry from the record.
// Failed reads leave as zr::ComError, apart from the few that are deliberately turned into empty
// fields.
constexpr size_t kOldFormatFieldCount = 19;
constexpr char16_t kLineEnd[] = u"\r\n";

// The engine's placeholders for "nothing chosen" are written as empty fields.
std::u16string BlankIfUnknown(std::u16string text) {
  return text == u"Unknown" || text == u"Automatic" ? std::u16string() : text;
}

// The texts of a string list; none for an empty variant.
std::vector<std::u16string> StringsOf(const VARIANT& list) {
  return V_VT(&list) == VT_EMPTY ? std::vector<std::u16string>() : VariantToWideStringVector(list);
}

// The blank depends on the position, not on the text before it: {"a", "b"} gives "a b", and no
// texts give an empty string.
std::u16string JoinedWithBlanks(const std::vector<std::u16string>& texts) {
  std::u16string joined;
  for (size_t i = 0; i < texts.size(); ++i) joined += (i ? u" " : u"") + texts[i];
  return joined;
}

// A postposition of the entry, blanked when unknown; empty when the entry has none or the read fails.
std::u16string PostpositionOrEmpty(IDictionaryLookupResultEntry* entry, LONG index) {
  // The postpositions belong to a separate interface, so an entry that lacks it is treated like
  // one without a postposition.
  auto ej = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry_EJ>(entry);
  zr::Bstr text;
  if (!ej || FAILED(ej->get_Postposition(index, text.ReleaseAndGetAddressOf()))) return {};
  return BlankIfUnknown(text.Text());
}

// The fields after the third of a Japanese-to-English line, for one part of speech.
std::vector<std::u16string> JEFeatureFields(const std::u16string& pos, const JEEntryFeaturesPtr& f,
                                            const std::vector<std::u16string>& categoryNames) {
  using I = IJEEntryFeatures;
  // Reads one SHORT property and names its code from the given table; a failing property throws
  // and so ends the whole line.
  auto label = [&](FeatureTable table, HRESULT (I::*get)(SHORT*)) { return FeatureNameFromCode(table, f.Code(get)); };
  // Head pronunciation, comparison, and comparative and superlative when the comparison is irregular.
  auto comparison = [&](HRESULT (I::*head)(SHORT*), HRESULT (I::*inflection)(SHORT*), auto comparative,
                        auto superlative) {
    std::vector<std::u16string> fields = {label(FeatureTable::kHeadPronunciation, head)};
    const int16_t code = f.Code(inflection);
    fields.push_back(FeatureNameFromCode(FeatureTable::kComparison, code));
    const bool irregular = code == 3;
    // The two forms arrive as callables so that their properties are read only for code 3.
    // Otherwise empty fields are added in their place, which keeps the fields after them in the
    // same columns: comparison gives four fields either way.
    fields.push_back(irregular ? comparative() : std::u16string());
    fields.push_back(irregular ? superlative() : std::u16string());
    return fields;
  };
  if (pos == u"Noun") {
    std::vector<std::u16string> fields = {label(FeatureTable::kHeadPronunciation, &I::get_NounHeadPronunciation),
                                          label(FeatureTable::kArticle, &I::get_NounArticle),
                                          label(FeatureTable::kNumberType, &I::get_NounNumberType)};
    const int16_t inflection = f.Code(&I::get_NounInflection);
    fields.push_back(FeatureNameFromCode(FeatureTable::kNounInflection, inflection));
    // Inflection code 0 leaves the plural unread, but its empty field is still added, so a noun
    // has seven fields in either case.
    fields.push_back(inflection != 0 ? f.GetNounPlural() : std::u16string());
    fields.push_back(JapaneseSemanticCategoryList(f.GetNounSemanticFlags(), categoryNames));
    fields.push_back(CharacterCodeList(f.GetNounHeadPosition()));
    return fields;
  }
  if (pos == u"Verb") {
    std::vector<std::u16string> fields = {label(FeatureTable::kHeadPronunciation, &I::get_VerbHeadPronunciation),
                                          label(FeatureTable::kSahenCase, &I::get_VerbSahenCase),
                                          label(FeatureTable::kEFormPattern, &I::get_VerbEFormPattern),
                                          label(FeatureTable::kVerbForm, &I::get_VerbIngForm)};
    const int16_t past = f.Code(&I::get_VerbPastFormation);
    fields.push_back(FeatureNameFromCode(FeatureTable::kVerbForm, past));
    // Only past formation 2 has the two past forms read. Other codes add two empty fields, so a
    // verb has ten fields whatever its inflection.
    fields.push_back(past == 2 ? f.GetVerbPast() : std::u16string());
    fields.push_back(past == 2 ? f.GetVerbPastParticiple() : std::u16string());
    fields.push_back(label(FeatureTable::kJInflectionType, &I::get_VerbJInflectionType));
    fields.push_back(f.GetVerbEAdv());
    fields.push_back(PositiveNumberText(f.Code(&I::get_VerbHeadPosition)));
    return fields;
  }
  // Both parts of speech are read from the same Adjective properties and give six fields: the four
  // of the comparison, then the category and the adverb text.
  if (pos == u"Adjective" || pos == kAdjectivalVerb) {
    std::vector<std::u16string> fields = comparison(
        &I::get_AdjectiveHeadPronunciation, &I::get_AdjectiveInflection, [&] { return f.GetAdjectiveComparative(); },
        [&] { return f.GetAdjectiveSuperlative(); });
    fields.push_back(label(FeatureTable::kAdjectiveCategory, &I::get_AdjectiveSemanticCategory));
    fields.push_back(f.GetAdjectiveEAdvLex());
    return fields;
  }
  if (pos == u"Determiner") {
    std::vector<std::u16string> fields = comparison(
        &I::get_DeterminerHeadPronunciation, &I::get_DeterminerInflection, [&] { return f.GetDeterminerComparative(); },
        [&] { return f.GetDeterminerSuperlative(); });
    fields.push_back(label(FeatureTable::kAdjectiveCategory, &I::get_DeterminerSemanticCategory));
    return fields;
  }
  if (pos == u"Adverb") {
    std::vector<std::u16string> fields = comparison(
        &I::get_AdverbHeadPronunciation, &I::get_AdverbInflection, [&] { return f.GetAdverbComparative(); },
        [&] { return f.GetAdverbSuperlative(); });
    fields.push_back(label(FeatureTable::kAdverbDeepCase, &I::get_AdverbDeepCase));
    return fields;
  }
  if (pos == u"Conjunction") return {label(FeatureTable::kHeadPronunciation, &I::get_ConjunctionHeadPronunciation)};
  if (pos == u"Prefix") return {label(FeatureTable::kHeadPronunciation, &I::get_PrefixHeadPronunciation)};
  if (pos == u"Suffix") {
    std::vector<std::u16string> fields = {label(FeatureTable::kHeadPronunciation, &I::get_SuffixHeadPronunciation),
                                          label(FeatureTable::kArticle, &I::get_SuffixArticle),
                                          label(FeatureTable::kNumberType, &I::get_SuffixNumberType)};
    const int16_t inflection = f.Code(&I::get_SuffixInflection);
    fields.push_back(FeatureNameFromCode(FeatureTable::kNounInflection, inflection));
    // Follows the rule of the noun's plural: the field is there even when the form is not read.
    fields.push_back(inflection != 0 ? f.GetSuffixPlural() : std::u16string());
    return fields;
  }
  // Any other part of speech has no feature fields. No property has been read by then, so an entry
  // without the features interface does not fail here.
  return {};
}

}  // namespace

// The inflected forms of one source inflection name; none when the read fails.
std::vector<std::u16string> SourceFormsOrNone(IDictionaryLookupResultEntry* entry, const std::u16string& name) {
  // One unreadable inflection costs the line only that name's text. Only zr::ComError is caught;
  // other exceptions pass through to the caller.
  try {
    zr::Bstr inflection{name};
    zr::Variant forms;
    zr::ThrowIfFailed(entry->get_SourceInflection(inflection.Get(), forms.ReleaseAndGetAddressOf()));
    return VariantToWideStringVector(*forms.Get());
  } catch (const zr::ComError&) {
    return {};
  }
}

bool SourceInflectionShown(IDictionaryBrowsingSchema* schema, const std::u16string& name) {
  // Without a schema nothing can be filtered out, so each name counts as shown.
  if (!schema) return true;
  zr::Bstr inflection{name};
  LONG shown = 0;
  zr::ThrowIfFailed(schema->get_SourceInflectionNamePreferredShown(inflection.Get(), &shown));
  return shown != 0;
}

std::u16string LearningWeightFieldText(float count) {
  // -2.0 has an exact binary form, so a plain comparison finds it without a tolerance. A count of
  // 0 is a real count and gives "0.000000", not an empty field.
  if (count == -2.0f) return {};
  // Six decimals as "%f" gives them, but in the C locale whatever locale the program runs in.
  char digits[64];
  // The longest finite float needs a sign, 39 digits, a point and six decimals, 47 characters, so
  // the 64 are enough. to_chars writes no closing zero; the returned end pointer bounds the text.
  const auto end =
      std::to_chars(std::begin(digits), std::end(digits), static_cast<double>(count), std::chars_format::fixed, 6).ptr;
  std::u16string text(digits, end);
  // The comparison is made on the rounded text, so every count that rounds to these six decimals
  // is blanked, not just a single float value.
  return text == u"-0.083323" ? std::u16string() : text;
}

std::vector<std::u16string> GetSemanticAtomNames(IDictionaryBrowsingSchema* schema) {
  // The schema is used unchecked and must not be null; FormatJEExportLine tests it before calling.
  zr::Variant names;
  zr::ThrowIfFailed(schema->get_SemanticAtomNames(names.ReleaseAndGetAddressOf()));
  return StringsOf(*names.Get());
}

// Columns counted from 0: 0 base form, 1 translation, 2 keyword, 3 to 6 later inflections, 7 and
// 15 postpositions, 8 preferred mark, 9 inflection pattern, 10 weight of the base form, 11 to 14
// weights of the later inflections, 16 to 18 semantic slots.
std::u16string FormatOldExportLine(const ExportEntryRecord& record, SchemaLists& lists) {
  const zr::ComPtr<IDictionaryBrowsingSchema> schema = lists.GetSchema();
  const zr::ComPtr<IDictionaryLookupResultEntry> entry = record.GetEntry();
  // The entry is dereferenced from here on, so a record without one fails before any field is
  // read.
  if (!entry) throw zr::ComError(E_POINTER);
  std::array<std::u16string, kOldFormatFieldCount> fields;
  fields[1] = record.TranslationText();
  const std::u16string pos = record.SourcePartOfSpeech();

  // The first shown name with forms gives the base form; every later shown name takes the next of
  // four slots, with or without forms.
  size_t slot = 0;
  for (const std::u16string& name : lists.GetSourceInflectionNames(pos)) {
    if (!SourceInflectionShown(schema.Get(), name)) continue;
    const std::vector<std::u16string> forms = SourceFormsOrNone(entry.Get(), name);
    // While field 0 is empty the loop is still looking for the base form, and names without forms
    // are passed over without using up a slot.
    if (fields[0].empty()) {
      if (forms.empty()) continue;
      fields[0] = forms.front();
      fields[10] = LearningWeightFieldText(record.GetLearningCount(name));
      continue;
    }
    // The slot is counted before the test for forms, so a name without forms leaves a gap instead
    // of moving the later ones up. With shown names A, B and C where B has no forms, A fills
    // fields 0 and 10, B leaves 3 and 11 empty, and C fills 4 and 12. A fifth slot would run into
    // field 7, the postposition.
    if (++slot > 4) break;
    if (forms.empty()) continue;
    fields[2 + slot] = forms.front();
    fields[10 + slot] = LearningWeightFieldText(record.GetLearningCount(name));
  }
  fields[2] = OldFormatKeywordForPOS(pos, record.SourceSubPartOfSpeech());
  fields[7] = PostpositionOrEmpty(entry.Get(), 0);
  fields[8] = record.IsPreferredPOS() ? u"P" : u"N";
  zr::Bstr pattern;
  if (SUCCEEDED(entry->get_TranslationInflectionPattern(pattern.ReleaseAndGetAddressOf())))
    fields[9] = BlankIfUnknown(pattern.Text());
  fields[15] = PostpositionOrEmpty(entry.Get(), 1);
  const std::vector<std::u16string> slots = lists.GetSemanticSlotNames(pos);
  // At most three slots fit into fields 16 to 18; a part of speech with fewer leaves the rest
  // empty. A failing read throws here, unlike the postposition and pattern reads.
  for (size_t k = 0; k < slots.size() && k < 3; ++k) {
    zr::Bstr name{slots[k]};
    zr::Variant atoms;
    zr::ThrowIfFailed(entry->get_SemanticSlot(name.Get(), atoms.ReleaseAndGetAddressOf()));
    fields[16 + k] = JoinedWithBlanks(StringsOf(*atoms.Get()));
  }

  std::u16string line;
  line.reserve(200);
  // Tabs stand between fields only, so a line has 18 of them however many fields are empty.
  for (size_t i = 0; i < kOldFormatFieldCount; ++i) line += (i ? u"\t" : u"") + fields[i];
  return line + kLineEnd;
}

std::u16string FormatJEExportLine(const ExportEntryRecord& record, SchemaLists& lists) {
  std::vector<std::u16string> categoryNames;
  // Without a schema the category names stay empty and the line is still written; only the noun
  // fields use them.
  if (const zr::ComPtr<IDictionaryBrowsingSchema> schema = lists.GetSchema())
    categoryNames = GetSemanticAtomNames(schema.Get());
  // The pointer from GetEntry lives only until the end of this statement. That is enough, because
  // the features object keeps its own interface pointer.
  const JEEntryFeaturesPtr features(record.GetEntry().Get());
  const std::u16string pos = record.SourcePartOfSpeech();
  std::u16string line;
  line.reserve(1000);
  // The tab after the third field is written unconditionally, so a line whose part of speech has
  // no feature fields ends in a tab before the CR LF.
  line += record.SourceText() + u"\t" + record.TranslationText() + u"\t" + JapaneseNameForPOS(pos) + u"\t";
  const std::vector<std::u16string> fields = JEFeatureFields(pos, features, categoryNames);
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? u"\t" : u"") + fields[i];
  return line + kLineEnd;
}

JEEntryFeaturesPtr::JEEntryFeaturesPtr(IDictionaryLookupResultEntry* entry) {
  // A null entry does not fail here: features_ stays null and the first property read throws
  // instead. Entries whose part of speech needs no features can therefore still be exported.
  if (entry) features_ = zr::QueryAs<IJEEntryFeatures>(entry);
}

IJEEntryFeatures& JEEntryFeaturesPtr::Features() const {
  // Every property read passes through this check, so neither Code nor Text can dereference a null
  // interface.
  if (!features_) throw zr::ComError(E_NOINTERFACE);
  return *features_.Get();
}

int16_t JEEntryFeaturesPtr::Code(HRESULT (IJEEntryFeatures::*get)(SHORT*)) const {
  IJEEntryFeatures& features = Features();
  SHORT code = 0;
  // The getter is chosen by the caller as a member pointer; its failing result is thrown, so the
  // initial 0 is not returned for a failed read.
  zr::ThrowIfFailed((features.*get)(&code));
  return code;
}

std::u16string JEEntryFeaturesPtr::Text(HRESULT (IJEEntryFeatures::*get)(BSTR*)) const {
  IJEEntryFeatures& features = Features();
  zr::Bstr text;
  zr::ThrowIfFailed((features.*get)(text.ReleaseAndGetAddressOf()));
  return text.Text();
}
