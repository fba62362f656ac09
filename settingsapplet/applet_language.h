// The settings applet's two interface languages (0 English, 1 Japanese: the applet has no third),
// how it picks its own at start, and the values its language page reads and writes.
#pragma once

#include <functional>
#include <string>

#include "platform/kernel/types.h"

class RegistryInterface;

namespace prefdeck {

// 1 when the locale's primary language (its low ten bits) is Japanese (0x11), else 0: a Spanish
// locale gives English.
int UILanguageFromLCID(LCID lcid);
// UILanguageFromLCID of the user's locale.
int UILanguageFromUserDefaultLCID();
// 1 for "Japanese" (without regard to case), 0 for anything else.
int UILanguageFromName(const std::string& name);
// "English" for 0, "Japanese" for 1, "" for any other index.
std::string UILanguageName(int index);
// The name of the running interface language: "Japanese" for 1, "English" for any other index.
std::string UILanguageDisplayLanguage();

// The applet's language from the common preferences: the locale's when
// "UseOSUserDefaultUILanguage" is missing or set; else the one "CurrentUILanguage" names, or
// when that is missing the locale's, whose name is then written there.
int ChooseAppletUILanguage(RegistryInterface& commonPrefs, LCID userLocale);
// ChooseAppletUILanguage on the common preferences and the user's locale, made current. Throws
// RegistryEntryNotFound when the common preferences cannot be opened.
void SetUpAppletUILanguage();

// The lines of a note (UTF-8) no wider than `width`, as `measure` gives the width of a line:
// a line that would overflow breaks at its last blank; Japanese, written without blanks, breaks
// after its last "、" or "。", else after its last hiragana that a kanji or katakana follows (the
// end of a particle or an inflection), so that a word stays whole ("適用" never ends one line
// and starts the next); at the overflowing character only when the line offers no such place.
std::string WrapNote(const std::string& text, int width, const std::function<int(const std::string&)>& measure);

// What the interface language page shows: whether the language follows the locale, and the
// language proposed in its list.
struct UILanguageChoice {
  bool useLocale = true;
  int language = 0;
};
// The stored choice; `running` is the proposal when the check box is clear and no language is
// stored.
UILanguageChoice LoadUILanguageChoice(RegistryInterface& commonPrefs, int running, LCID userLocale);
// Writes "UseOSUserDefaultUILanguage" always and, only when the check box is clear,
// "CurrentUILanguage" as the name of `language` (empty for -1, nothing selected).
void SaveUILanguageChoice(RegistryInterface& commonPrefs, bool useLocale, int language);

}  // namespace prefdeck
