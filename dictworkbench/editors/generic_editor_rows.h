// The generic entry editor's content without a window: which inflection rows the engine's schema
// asks for and what they show, the texts of the part-of-speech, gender, pattern, dialect,
// semantics and dictionary pairs, and the editor's own button pictures.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/base/schema_lists.h"
#include "dictworkbench/base/cached_entry_ref.h"
#include "platform/ui/resource_table.h"

// Rows of each side of the editor.
constexpr size_t kGenericEditorRows = 11;
// The name standing for every inflection when the entry has no text under a shown one.
inline constexpr char16_t kMatchAnyInflection[] = u"Match Any Inflection";

// Bitmaps of the Maximize (normal, pressed) and Restore (normal, pressed) buttons.
enum GenericEditorBitmap {
  kMaximizeBitmap = 1501,
  kMaximizePressedBitmap = 1502,
  kRestoreBitmap = 1503,
  kRestorePressedBitmap = 1504
};
void AddGenericEditorPictures(zr::ui::ResourceTable& table);

// The entry's texts under one inflection of its source or translation side (a look-up result's
// list, or a user-dictionary entry's one text, empty ones dropped). Failures are thrown.
std::vector<std::u16string> EntryInflectionTexts(IDispatch* entry, const std::u16string& name, bool source);

// One inflection row: the schema's name, the label shown (empty: the row stays hidden) and the
// texts joined with "; ".
struct GenericRow {
  std::u16string name;
  std::u16string label;
  std::u16string text;
};

// The rows of one side. `matchAny` is set when the source side has no text under any shown name
// and falls back to "Match Any Inflection"; `counted` is the number of names with text (at least
// 1 for the layout's arithmetic). Schema and entry failures are thrown; a failing read of one
// inflection's texts leaves its row empty.
struct GenericSide {
  std::vector<GenericRow> rows;
  bool matchAny = false;
  size_t counted = 1;
};
// Which rows a side shows: those with text (a stored entry), or every shown name of the part of
// speech, labelled, so that a new entry's empty forms can be filled in (on the translation side
// only the first, the one form a user dictionary stores).
enum class GenericRows { kWithText, kEveryShownName };
GenericSide ReadGenericSide(IDispatch* entry, SchemaLists& schema, const std::u16string& partOfSpeech, bool source,
                            int uiLanguage, GenericRows which = GenericRows::kWithText);

// The parts of speech a new user-dictionary entry can take: the schema's source parts of speech
// in its order, without "Special" (the kind of word of the built-in dictionaries' greetings and
// the like, which a user dictionary does not store).
std::vector<std::u16string> NewEntryPartsOfSpeech(const std::vector<std::u16string>& schemaPartsOfSpeech);
// The sub-parts of speech one of which a user-dictionary entry of `partOfSpeech` names (a
// verb's objects and particles, an adjective's or a preposition's use), the usual one first;
// empty when the part of speech has none.
std::vector<std::u16string> NewEntrySubPartsOfSpeech(const std::u16string& partOfSpeech);

// The texts of the pairs below and beside the rows; an empty field hides its pair (the parts of
// speech and the dictionary always show).
struct GenericPairs {
  std::u16string sourcePartOfSpeech, translationPartOfSpeech;
  std::u16string sourceGender, translationGender;
  std::u16string sourcePattern, translationPattern;
  std::u16string sourceDialect, translationDialect;
  std::u16string semantics, dictionary;
};
GenericPairs ReadGenericPairs(const CachedEntryRef& record, int uiLanguage);

// The pairs' labels in `uiLanguage` (UTF-8): part of speech, gender, inflection pattern, dialect,
// dictionary, semantic features; and the buttons' tips.
enum class GenericLabel { kPartOfSpeech, kGender, kPattern, kDialect, kDictionary, kSemantics, kMaximize, kRestore };
std::string GenericLabelText(GenericLabel label, int uiLanguage);
