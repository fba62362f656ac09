// Deriving the sentence translator's settings from a translation's options (the priorities of its
// dictionaries are computed by the parser's settings, ComputeDictionaryPriorities).
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/parser/eto_j_translator.h"
#include "engine/parser/translator_settings.h"
#include "engine/server/core_prefs.h"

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
