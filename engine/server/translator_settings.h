// Deriving the sentence translator's settings from a translation's options, and the priorities
// of its dictionaries.
#pragma once

#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/parser/translator_settings.h"
#include "engine/server/core_prefs.h"

// Priorities by dictionary kind (system 2.0; the n-th user dictionary 1.0 + 0.01n; the n-th
// technical 3.0 + 0.01n; IDs 30002/30003 32767.0), a repeated ID keeping its first, normalised so
// that the smallest is 0; the range becomes basePriority.
void ComputeDictionaryPriorities(const std::vector<Dictionary_EX>& dictionaries, TranslatorSettings& settings);

// Fills the option fields of `settings` from a decoded option record.
void DeriveTranslatorSettings(const CorePrefs& prefs, TranslatorSettings& settings);
