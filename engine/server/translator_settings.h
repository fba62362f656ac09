// Deriving the sentence translator's settings from a translation's options, and the priorities
// of its dictionaries.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/parser/eto_j_translator.h"
#include "engine/parser/translator_settings.h"
#include "engine/server/core_prefs.h"

// Priorities by dictionary kind (system 2.0; the n-th user dictionary 1.0 + 0.01n; the n-th
// technical 3.0 + 0.01n; IDs 30002/30003 32767.0), a repeated ID keeping its first, normalised so
// that the smallest is 0; the range becomes basePriority.
void ComputeDictionaryPriorities(const std::vector<Dictionary_EX>& dictionaries, TranslatorSettings& settings);

// Fills the option fields of `settings` from a decoded option record.
void DeriveTranslatorSettings(const CorePrefs& prefs, TranslatorSettings& settings);

// The sentence translator's settings of a translation's options, as a translator chain derives
// them: the priorities of the options' dictionaries (in look-up order), then the option fields.
TranslatorSettings SentenceTranslatorSettings(const CorePrefs& prefs);

// Gives a sentence translator the priority and text-kind switches of a translation's options.
void ApplyTranslatorSwitches(const CorePrefs& prefs, EtoJTranslator& translator);

// The options of a translation under the engine's default preference set with `changes` (name,
// value) made to it, and `dictionaries` (in look-up order) as its dictionaries: what a caller
// that sets those preferences and no others gets. Throws a failed write.
CorePrefs DefaultTranslationOptions(const std::vector<Dictionary_EX>& dictionaries,
                                    std::span<const std::pair<std::string, std::string>> changes = {});
