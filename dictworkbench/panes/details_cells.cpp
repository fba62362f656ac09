// The texts of the Details pane's cells.
#include "dictworkbench/panes/details_cells.h"

#include "dictworkbench/panes/details_texts.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/lookup_display_names.h"
#include "platform/com/com_values.h"

namespace {

// Turns one record into the display texts of its row, choosing a source for each column number.
// Most cells come from the record's cached fields, some passed through the display-name functions,
// while the two inflection patterns are asked from the entry object at each call. This word is
// what the dialect and translation pattern cells show as blank.
constexpr std::u16string_view kUnknown = u"Unknown";

std::u16string UnlessUnknown(const std::u16string& text) { return text == kUnknown ? std::u16string() : text; }

// The entry's source (or translation) inflection pattern, asked from a result entry or a
// user-dictionary entry object; empty when neither answers.
std::u16string EntryPattern(IDispatch* entry, bool source) {
  // The first interface the entry supports decides: if its call fails, the second is not tried and
  // the text is empty. E_NOINTERFACE stands when neither is supported.
  zr::Bstr pattern;
  HRESULT hr = E_NOINTERFACE;
  if (auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry)) {
    hr = source ? result->get_SourceInflectionPattern(pattern.ReleaseAndGetAddressOf())
                : result->get_TranslationInflectionPattern(pattern.ReleaseAndGetAddressOf());
  } else if (auto object = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry)) {
    hr = source ? object->get_SourceInflectionPattern(pattern.ReleaseAndGetAddressOf())
                : object->get_TranslationInflectionPattern(pattern.ReleaseAndGetAddressOf());
  }
  return SUCCEEDED(hr) ? pattern.Text() : std::u16string();
}

}  // namespace

std::u16string DetailsCellText(const CachedEntryRef& record, int column, int uiLanguage) {
  // The record must hold an entry record, as the reference is followed unchecked.
  const CachedEntryRep& r = *record;
  switch (column) {
    case 0: return r.sourceText;
    case 1: {
      const std::u16string pattern = EntryPattern(r.entry.Get(), true);
      // An empty pattern skips the display-name lookup and leaves the cell blank.
      return pattern.empty() ? pattern : InflectionPatternDisplayName(pattern, uiLanguage);
    }
    case 2: return r.sourceInflections;
    case 3: return POSWithSubPOSText(r.sourcePartOfSpeech, r.sourceSubPartOfSpeech, uiLanguage);
    case 4: return GenderDisplayName(r.sourceGender, uiLanguage);
    case 5: return UnlessUnknown(r.sourceDialect);
    case 6: return r.translationText;
    // Unlike column 1, the translation pattern is shown as the engine gave it, without a display
    // name.
    case 7: return UnlessUnknown(EntryPattern(r.entry.Get(), false));
    case 8: return r.translationInflections;
    case 9: return PartOfSpeechDisplayName(r.translationPartOfSpeech, uiLanguage);
    case 10: return GenderDisplayName(r.translationGender, uiLanguage);
    case 11: return UnlessUnknown(r.translationDialect);
    case 12: return r.semantics;
    case 13: return r.dictionaryDisplayName;
    case 15: return PreferredPOSText(r.preferredPartOfSpeech, uiLanguage);
    // Column 14 ends here too, as do numbers out of range.
    default: return {};
  }
}

std::vector<std::u16string> DetailsCellTexts(const CachedEntryRef& record, const std::vector<int>& columns,
                                             int uiLanguage) {
  std::vector<std::u16string> cells;
  cells.reserve(columns.size());
  // Unknown columns still add an empty text, so cells stay index for index with columns.
  for (int column : columns) cells.push_back(DetailsCellText(record, column, uiLanguage));
  return cells;
}
