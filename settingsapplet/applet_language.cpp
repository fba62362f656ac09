// The settings applet's interface languages.
#include "settingsapplet/applet_language.h"

#include <strings.h>

#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/user_locale.h"

namespace prefdeck {

namespace {
constexpr LCID kJapanesePrimaryLanguage = 0x11;

bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x309F; }
// The katakana range includes the long vowel mark U+30FC. Ideographs outside U+4E00 to U+9FFF do
// not count, so no break is offered before them.
bool IsKanjiOrKatakana(char16_t c) { return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF); }

// Where the line may break so that its last character stays on it: 0 when nowhere.
size_t LastBreak(const std::u16string& line) {
  // A blank at the very start is no use, since breaking there would put out an empty line.
  const size_t blank = line.rfind(u' ');
  if (blank != std::u16string::npos && blank > 0) return blank;
  // `at` is the index where the next line would start. Both kinds of place are tried in one pass
  // from the end, so the one nearest the end wins: "設定を適用" gives 3, leaving "設定を" and carrying
  // "適用" over.
  for (size_t at = line.size(); at > 1; --at) {
    const char16_t before = line[at - 1];
    if (before == u'\u3001' || before == u'\u3002') return at;
    if (at < line.size() && IsHiragana(before) && IsKanjiOrKatakana(line[at])) return at;
  }
  return 0;
}

}  // namespace

std::string WrapNote(const std::string& text, int width, const std::function<int(const std::string&)>& measure) {
  const std::u16string all = zr::Utf8ToUtf16(text);
  std::u16string wrapped, line;
  for (char16_t c : all) {
    // An empty line takes its character unmeasured, so one wider than `width` still gets placed.
    if (!line.empty() && measure(zr::Utf16ToUtf8(line + c)) > width) {
      // A blank that overflows ends the line as it stands.
      const size_t at = c == u' ' ? line.size() : LastBreak(line);
      // The rest after the break starts the next line, without the blank at the break: "ab cd"
      // overflowed by "e" puts out "ab" and goes on with "cde".
      if (at > 0) {
        wrapped += line.substr(0, at) + u'\n';
        line = at < line.size() && line[at] == u' ' ? line.substr(at + 1) : line.substr(at);
      } else {
        wrapped += line + u'\n';
        line.clear();
      }
      // The blank that caused the break is dropped, or the next line would begin with it.
      if (line.empty() && c == u' ') continue;
    }
    line += c;
  }
  return zr::Utf16ToUtf8(wrapped + line);
}

// For example, 0x0411 & 0x3FF is 0x11, which gives 1.
int UILanguageFromLCID(LCID lcid) { return (lcid & 0x3FF) == kJapanesePrimaryLanguage ? 1 : 0; }

int UILanguageFromUserDefaultLCID() { return UILanguageFromLCID(zr::ui::GetUserDefaultUILocale()); }

int UILanguageFromName(const std::string& name) { return strcasecmp(name.c_str(), "Japanese") == 0 ? 1 : 0; }

std::string UILanguageName(int index) {
  switch (index) {
    case 0: return "English";
    case 1: return "Japanese";
    default: return {};
  }
}

std::string UILanguageDisplayLanguage() { return CurrentUILanguage() == 1 ? "Japanese" : "English"; }

int ChooseAppletUILanguage(RegistryInterface& commonPrefs, LCID userLocale) {
  bool useLocale = true;
  commonPrefs.GetBoolValue("UseOSUserDefaultUILanguage", useLocale);
  // While the locale decides, a stored language name is neither read nor changed.
  if (useLocale) return UILanguageFromLCID(userLocale);
  std::string name;
  if (commonPrefs.GetStringValue("CurrentUILanguage", name)) return UILanguageFromName(name);
  const int language = UILanguageFromLCID(userLocale);
  // Once written, the name keeps later starts on this language even if the user's locale changes.
  commonPrefs.SetStringValue("CurrentUILanguage", UILanguageName(language));
  return language;
}

void SetUpAppletUILanguage() {
  ZRCommonPrefsFile prefs;
  UILanguageState::Instance().Change(ChooseAppletUILanguage(prefs, zr::ui::GetUserDefaultUILocale()));
}

UILanguageChoice LoadUILanguageChoice(RegistryInterface& commonPrefs, int running, LCID userLocale) {
  UILanguageChoice choice;
  // Any running index other than 1 is shown as English.
  choice.language = running == 1 ? 1 : 0;
  commonPrefs.GetBoolValue("UseOSUserDefaultUILanguage", choice.useLocale);
  // Unlike ChooseAppletUILanguage, a missing name is not written here, so showing the page changes
  // no preference.
  std::string name;
  if (choice.useLocale)
    choice.language = UILanguageFromLCID(userLocale);
  else if (commonPrefs.GetStringValue("CurrentUILanguage", name))
    choice.language = UILanguageFromName(name);
  return choice;
}

void SaveUILanguageChoice(RegistryInterface& commonPrefs, bool useLocale, int language) {
  commonPrefs.SetBoolValue("UseOSUserDefaultUILanguage", useLocale);
  // With the locale in charge the stored name is left as it was, so it is proposed again when the
  // box is next found clear.
  if (!useLocale) commonPrefs.SetStringValue("CurrentUILanguage", UILanguageName(language));
}

}  // namespace prefdeck
