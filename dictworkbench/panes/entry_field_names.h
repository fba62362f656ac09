// The texts the workbench shows for the browsing service's inflection, gender, language, pattern
// and sub-part-of-speech identifiers, in the interface language.
#pragma once

#include <string>

#include "client/ui_language.h"

// Each takes `uiLanguage` (0 English, 1 Japanese, any other Spanish), by default the process's
// current one. The texts are UTF-16 (the narrow forms are their ANSI code-page conversions).

// "Base Form" itself or an empty name give the base-form text; the identifiers of the table are
// compared without regard to case; any other name comes back as it is.
std::u16string InflectionDisplayName(const std::u16string& name, int uiLanguage = CurrentUILanguage());
// Exact comparison; any other name gives an empty text.
std::u16string GenderDisplayName(const std::u16string& name, int uiLanguage = CurrentUILanguage());
// Exact comparison; any other name comes back as it is.
std::u16string LanguageDisplayName(const std::u16string& name, int uiLanguage = CurrentUILanguage());
// The name the text fields' SetLanguage and the language fonts expect: "English", "Japanese",
// "Spanish"; "English" for any other index.
std::string UILanguageNameString(int uiLanguage = CurrentUILanguage());

// "Unknown" gives an empty text; otherwise the first row whose English text starts with the name
// (trailing blanks dropped, case ignored); no match gives the name as it is.
std::u16string InflectionPatternDisplayName(const std::u16string& name, int uiLanguage = CurrentUILanguage());
// Exact comparison; "Unknown" gives an empty text, any other identifier comes back as it is.
std::u16string SubPOSDisplayName(const std::u16string& id, int uiLanguage = CurrentUILanguage());
// The part of speech with its sub-part in parentheses ("Verb (Transitive)"), or alone when the
// sub-part shows empty.
std::u16string POSWithSubPOSText(const std::u16string& posId, const std::u16string& subPosId,
                                 int uiLanguage = CurrentUILanguage());
