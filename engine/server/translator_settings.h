// Deriving the sentence translator's settings from a translation's options (the priorities of its
// dictionaries are computed by the parser's settings, ComputeDictionaryPriorities).
#pragma once

#include "engine/parser/translator_settings.h"
#include "engine/server/core_prefs.h"

// Fills the option fields of `settings` from a decoded option record.
void DeriveTranslatorSettings(const CorePrefs& prefs, TranslatorSettings& settings);
