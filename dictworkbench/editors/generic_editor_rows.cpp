// The generic entry editor's rows and pair texts, read from the entry and the engine's schema.
#include "dictworkbench/editors/generic_editor_rows.h"

#include "client/ui_language.h"
#include "comdata/variant_arrays.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/lookup_display_names.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// A 16 x 14 button face in grey with a dark frame; `mark` draws the window symbol in black.
std::string ButtonPicture(const char* const (&mark)[10], bool pressed) {
  // An XPM header: 16 pixels wide, 14 high, 4 colours, one character for each pixel. The lines
  // that follow must add up to this: one border line, 12 inner lines and another border line make
  // 14.
  std::string xpm = "16 14 4 1\n. c #D4D0C8\n# c #404040\nw c #FFFFFF\nk c #000000\n";
  // Pressing swaps the edge colours. A raised button is white at the top and left and dark at the
  // bottom and right; a pressed one is the reverse, which makes it look sunk.
  const char* light = pressed ? "#" : "w";
  const char* dark = pressed ? "w" : "#";
  xpm += std::string(16, light[0]) + "\n";
  for (int row = 0; row < 12; ++row) {
    // Each inner line is 1 edge + 2 grey + 10 of the mark + 2 grey + 1 edge = 16 characters, the
    // width the header promises.
    std::string line = std::string(light) + "..";
    line += row >= 1 && row <= 10 ? mark[row - 1] : "..........";
    line += ".." + std::string(dark);
    xpm += line + "\n";
  }
  xpm += std::string(16, dark[0]) + "\n";
  return xpm;
}

// One window filling the button: Maximize.
constexpr const char* kMaximizeMark[10] = {"kkkkkkkkkk", "kkkkkkkkkk", "k........k", "k........k", "k........k",
                                           "k........k", "k........k", "k........k", "kkkkkkkkkk", ".........."};
// Two windows, one behind the other: Restore.
constexpr const char* kRestoreMark[10] = {"...kkkkkkk", "...kkkkkkk", "...k.....k", "kkkkkkk..k", "kkkkkkk..k",
                                          "k.....kkkk", "k.....k...", "k.....k...", "kkkkkkk...", ".........."};

// Reads one text property that both kinds of entry have, given the getter of each interface. A
// look-up result is tried first, and if its getter fails the user-dictionary interface is not
// asked. A failed getter or an entry of neither kind gives an empty text, where
// EntryInflectionTexts would throw.
std::u16string ReadBstr(IDispatch* entry, HRESULT (IDictionaryLookupResultEntry::*result)(BSTR*),
                        HRESULT (IDictionaryLookupResultEntry_UDEntry::*user)(BSTR*)) {
  zr::Bstr text;
  if (auto found = zr::QueryAs<IDictionaryLookupResultEntry>(entry)) {
    if (SUCCEEDED((found.Get()->*result)(text.ReleaseAndGetAddressOf()))) return text.Text();
  } else if (auto stored = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry)) {
    if (SUCCEEDED((stored.Get()->*user)(text.ReleaseAndGetAddressOf()))) return text.Text();
  }
  return {};
}

bool PreferredShown(IDictionaryBrowsingSchema* schema, const std::u16string& name, bool source) {
  // Without a schema nothing can be hidden, so each name counts as shown.
  if (!schema) return true;
  zr::Bstr bstr(name);
  LONG shown = 0;
  zr::ThrowIfFailed(source ? schema->get_SourceInflectionNamePreferredShown(bstr.Get(), &shown)
                           : schema->get_TranslationInflectionNamePreferredShown(bstr.Get(), &shown));
  return shown != 0;
}

// Lets one unreadable inflection count as one without text, so that it can't stop the rest of the
// side from being read. Only ComError is absorbed; other exceptions pass through.
std::vector<std::u16string> TextsOrNothing(IDispatch* entry, const std::u16string& name, bool source) {
  try {
    return EntryInflectionTexts(entry, name, source);
  } catch (const zr::ComError&) {
    return {};
  }
}

}  // namespace

// The pictures are registered as XPM text under the numbers the buttons ask for. The two states of
// a button share one mark and differ only in their edges.
void AddGenericEditorPictures(zr::ui::ResourceTable& table) {
  table.Add("BITMAP", zr::ui::NumberedResourceName(kMaximizeBitmap), ButtonPicture(kMaximizeMark, false));
  table.Add("BITMAP", zr::ui::NumberedResourceName(kMaximizePressedBitmap), ButtonPicture(kMaximizeMark, true));
  table.Add("BITMAP", zr::ui::NumberedResourceName(kRestoreBitmap), ButtonPicture(kRestoreMark, false));
  table.Add("BITMAP", zr::ui::NumberedResourceName(kRestorePressedBitmap), ButtonPicture(kRestoreMark, true));
}

std::vector<std::u16string> EntryInflectionTexts(IDispatch* entry, const std::u16string& name, bool source) {
  zr::Bstr bstr(name);
  std::vector<std::u16string> texts;
  if (auto found = zr::QueryAs<IDictionaryLookupResultEntry>(entry)) {
    zr::Variant value;
    zr::ThrowIfFailed(source ? found->get_SourceInflection(bstr.Get(), value.Get())
                             : found->get_TranslationInflection(bstr.Get(), value.Get()));
    // A look-up result may answer with a single string, an array of strings or nothing. Empty and
    // null mean no text; any other type goes to ReadBstrArray, whose failure is thrown.
    if (V_VT(value.Get()) == VT_BSTR) {
      texts.push_back(zr::BstrText(V_BSTR(value.Get())));
    } else if (V_VT(value.Get()) != VT_EMPTY && V_VT(value.Get()) != VT_NULL) {
      zr::ThrowIfFailed(ReadBstrArray(*value.Get(), texts));
    }
  } else if (auto stored = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry)) {
    zr::Bstr text;
    zr::ThrowIfFailed(source ? stored->get_SourceInflection(bstr.Get(), text.ReleaseAndGetAddressOf())
                             : stored->get_TranslationInflection(bstr.Get(), text.ReleaseAndGetAddressOf()));
    // A user-dictionary entry has one text for each inflection, so the list has at most one
    // element, and none if that text is empty.
    texts.push_back(text.Text());
  } else {
    throw zr::ComError(E_NOINTERFACE);
  }
  // With empty texts gone, an empty list is the one sign of "no text", which the counting and the
  // fallback in ReadGenericSide depend on.
  std::erase_if(texts, [](const std::u16string& text) { return text.empty(); });
  return texts;
}

// Works in two passes: the first counts the shown names that carry text and settles whether the
// fallback applies, the second builds the rows from the names that resulted. Both passes ask the
// schema and the entry again, so they must use the same tests for a name.
GenericSide ReadGenericSide(IDispatch* entry, SchemaLists& schema, const std::u16string& partOfSpeech, bool source,
                            int uiLanguage, GenericRows which) {
  GenericSide side;
  if (!entry) return side;
  zr::ComPtr<IDictionaryBrowsingSchema> browsingSchema = schema.GetSchema();
  std::vector<std::u16string> names =
      source ? schema.GetSourceInflectionNames(partOfSpeech) : schema.GetTranslationInflectionNames(partOfSpeech);
  // Which shown names carry text decides the rows; none on the source side: one row for all.
  auto countShown = [&] {
    size_t counted = 0;
    for (const std::u16string& name : names) {
      if (counted == kGenericEditorRows) break;
      // The schema is asked first, so the entry is not read for a name that would not be shown.
      if (PreferredShown(browsingSchema.Get(), name, source) && !TextsOrNothing(entry, name, source).empty()) ++counted;
    }
    return counted;
  };
  const bool everyName = which == GenericRows::kEveryShownName;
  size_t counted = countShown();
  if (counted == 0 && source && !everyName) {
    side.matchAny = true;
    names = {kMatchAnyInflection};
    counted = countShown();
  }
  // Kept at 1 or more even when the fallback has no text either, because the layout calculates
  // with it.
  side.counted = std::max<size_t>(counted, 1);
  for (const std::u16string& name : names) {
    if (side.rows.size() == kGenericEditorRows) break;
    if (!PreferredShown(browsingSchema.Get(), name, source)) continue;
    // A shown name without text still gets a row, with an empty label that keeps it hidden. With
    // texts under the first and third of three shown names there are three rows, but the count is
    // 2.
    GenericRow row{name, {}, {}};
    const std::vector<std::u16string> texts = TextsOrNothing(entry, name, source);
    for (const std::u16string& text : texts) {
      if (!row.text.empty()) row.text += u"; ";
      row.text += text;
      if (name == kMatchAnyInflection) break;
    }
    if (!row.text.empty() || everyName) {
      row.label = InflectionDisplayName(name, uiLanguage);
      // A name without a display text gets no colon, since a lone ":" would make the label
      // non-empty and the row visible.
      if (!row.label.empty()) row.label += u":";
    }
    side.rows.push_back(std::move(row));
    // A user dictionary stores one translation, its base form, and makes the other forms from
    // it: a new entry offers that one.
    if (everyName && !source) break;
  }
  // With every shown name listed, rows without text take up space too, so the rows are counted
  // instead of the texts: two empty forms give 2, where the first pass found 0.
  if (everyName) side.counted = std::max<size_t>(side.rows.size(), 1);
  return side;
}

std::vector<std::u16string> NewEntryPartsOfSpeech(const std::vector<std::u16string>& schemaPartsOfSpeech) {
  std::vector<std::u16string> offered;
  // The schema's order is kept; nothing is sorted and repeated names are not merged.
  for (const std::u16string& pos : schemaPartsOfSpeech)
    if (pos != u"Special" && !pos.empty()) offered.push_back(pos);
  return offered;
}

std::vector<std::u16string> NewEntrySubPartsOfSpeech(const std::u16string& partOfSpeech) {
  // Names are compared exactly, so a display name or another spelling falls through to the empty
  // list.
  if (partOfSpeech == u"Verb")
    return {u"Transitive",
            u"Intransitive",
            u"Transitive/Preposition",
            u"Intransitive/Preposition",
            u"Transitive/Particle",
            u"Intransitive/Particle",
            u"Transitive/Particle/Preposition",
            u"Intransitive/Particle/Preposition",
            u"TransitiveReporting"};
  if (partOfSpeech == u"Adjective") return {u"Plain", u"Preposition"};
  if (partOfSpeech == u"Preposition") return {u"Adjectivish", u"Adverbish"};
  return {};
}

GenericPairs ReadGenericPairs(const CachedEntryRef& record, int uiLanguage) {
  GenericPairs pairs;
  if (!record) return pairs;
  // "Unknown" is the value for a missing detail. It becomes an empty text, which hides the pair
  // instead of showing the word.
  auto known = [](const std::u16string& text) { return text == u"Unknown" ? std::u16string() : text; };
  pairs.sourcePartOfSpeech = POSWithSubPOSText(record->sourcePartOfSpeech, record->sourceSubPartOfSpeech, uiLanguage);
  pairs.translationPartOfSpeech = PartOfSpeechDisplayName(record->translationPartOfSpeech, uiLanguage);
  pairs.sourceGender = GenderDisplayName(record->sourceGender, uiLanguage);
  pairs.translationGender = GenderDisplayName(record->translationGender, uiLanguage);
  pairs.sourceDialect = known(record->sourceDialect);
  pairs.translationDialect = known(record->translationDialect);
  IDispatch* entry = record->entry.Get();
  // The patterns are not taken from the cached record but read from the entry itself, through
  // whichever interface it has. A failed read gives an empty text and so hides the pair.
  const std::u16string sourcePattern = ReadBstr(entry, &IDictionaryLookupResultEntry::get_SourceInflectionPattern,
                                                &IDictionaryLookupResultEntry_UDEntry::get_SourceInflectionPattern);
  // The raw value is checked before it is turned into a display name, because "Unknown" would no
  // longer be recognisable afterwards.
  if (!known(sourcePattern).empty()) pairs.sourcePattern = InflectionPatternDisplayName(sourcePattern, uiLanguage);
  const std::u16string translationPattern =
      ReadBstr(entry, &IDictionaryLookupResultEntry::get_TranslationInflectionPattern,
               &IDictionaryLookupResultEntry_UDEntry::get_TranslationInflectionPattern);
  // Only this one value is translated; other translation patterns are shown as the entry holds
  // them.
  if (translationPattern == u"Automatic")
    pairs.translationPattern =
        zr::Utf8ToUtf16(PickByUILanguage<std::string>(uiLanguage, "Automatic", "自動推定", "Automático"));
  else
    pairs.translationPattern = known(translationPattern);
  pairs.semantics = record->semantics;
  pairs.dictionary = record->dictionaryDisplayName;
  return pairs;
}

std::string GenericLabelText(GenericLabel label, int uiLanguage) {
  auto pick = [uiLanguage](const char* english, const char* japanese, const char* spanish) {
    return PickByUILanguage<std::string>(uiLanguage, english, japanese, spanish);
  };
  switch (label) {
    case GenericLabel::kPartOfSpeech: return pick("Part of Speech:", "品詞：", "Categoría gramatical:");
    // The colon is added outside the choice of language, so all three languages get the same one:
    // "Gender" becomes "Gender:". The part of speech carries its own in each text, and the button
    // tips have none.
    case GenericLabel::kGender: return pick("Gender", "性別", "Género") + ":";
    case GenericLabel::kPattern: return pick("Inflection Pattern", "活用パターン", "Estructura de la flexión") + ":";
    case GenericLabel::kDialect: return pick("Dialect", "方言", "Dialecto") + ":";
    case GenericLabel::kDictionary: return pick("Dictionary", "辞書", "Diccionario") + ":";
    case GenericLabel::kSemantics: return pick("Semantic Features", "意味素性", "Rasgos semánticos") + ":";
    case GenericLabel::kMaximize: return pick("Maximize", "最大化", "Maximizar");
    case GenericLabel::kRestore: return pick("Restore Down", "サイズ復旧", "Restaurar");
  }
  return {};
}
