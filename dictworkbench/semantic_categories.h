// The names of semantic atoms as the workbench shows them, in the interface language.
#pragma once

#include <string>

// The display text of a semantic atom ("possession" → "money, asset") in the interface
// language `uiLanguage` (0 English, 1 Japanese, any other Spanish); keys are compared exactly,
// case included, and an atom no table knows is returned as it is.
std::u16string SemanticCategoryDisplayName(const std::u16string& atom, int uiLanguage);
// The same in the current interface language.
std::u16string SemanticCategoryDisplayName(const std::u16string& atom);
