// Filling the record of one shown entry from the engine's entry object, once, so that the panes
// draw and sort without calling the engine: the headword and inflection summaries of both sides,
// the title, learning counts, the dictionary's display name and the semantics text.
#pragma once

#include <functional>
#include <string>

#include "dictworkbench/base/schema_lists.h"
#include "dictworkbench/base/open_dictionaries.h"
#include "dictworkbench/base/main_window_faces.h"

// One side of an entry: its part of speech, the headword (the forms of the first inflection
// name that has any) and the other distinct forms, ", "-separated.
struct EntrySummary {
  std::u16string partOfSpeech;
  std::u16string headword;
  std::u16string inflections;
};

// The source side of a look-up result or, without that interface, of a user-dictionary entry;
// "MiscOther" is reported as "Special". With `matchAll` the engine's all-forms pseudo-inflection
// is asked first. A look-up result with no form under the schema's names is asked once more
// under "Match Any Inflection". Failing calls are thrown.
EntrySummary GetSourceSummary(IUnknown* entry, SchemaLists& schema, bool matchAll);
EntrySummary GetTranslationSummary(IUnknown* entry, SchemaLists& schema, bool matchAll);

// The semantic categories of the entry under the source part of speech's slots, in the interface
// language `uiLanguage`: the atoms alone when only the first slot has any, else each slot with
// atoms as "SLOT = [atoms]", "; " between them.
std::u16string SemanticsText(IUnknown* entry, const std::u16string& sourcePartOfSpeech, SchemaLists& schema,
                             int uiLanguage);

// Finds the open-dictionary record of a mangled name; false when none.
using DictionaryRecordFinder = std::function<bool(const std::u16string& mangledName, OpenDictionaryInfo& out)>;

// Fills every cached field of the record from its entry. Failures of the summaries, the learning
// data, the dictionary name and the semantics leave the record partly filled and are thrown; the
// sub-part of speech, gender and dialect getters fail one by one without a word.
void FillCachedEntry(const CachedEntryRef& record, bool matchAll, SchemaLists& schema,
                     const DictionaryRecordFinder& findDictionary, int uiLanguage);
