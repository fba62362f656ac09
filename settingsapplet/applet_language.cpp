// The settings applet's interface languages.
#include "settingsapplet/applet_language.h"

#include <strings.h>

#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/ui/user_locale.h"

namespace prefdeck {

namespace {
constexpr LCID kJapanesePrimaryLanguage = 0x11;
}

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
  if (useLocale) return UILanguageFromLCID(userLocale);
  std::string name;
  if (commonPrefs.GetStringValue("CurrentUILanguage", name)) return UILanguageFromName(name);
  const int language = UILanguageFromLCID(userLocale);
  commonPrefs.SetStringValue("CurrentUILanguage", UILanguageName(language));
  return language;
}

void SetUpAppletUILanguage() {
  ZRCommonPrefsFile prefs;
  UILanguageState::Instance().Change(ChooseAppletUILanguage(prefs, zr::ui::GetUserDefaultUILocale()));
}

UILanguageChoice LoadUILanguageChoice(RegistryInterface& commonPrefs, int running, LCID userLocale) {
  UILanguageChoice choice;
  choice.language = running == 1 ? 1 : 0;
  commonPrefs.GetBoolValue("UseOSUserDefaultUILanguage", choice.useLocale);
  std::string name;
  if (choice.useLocale)
    choice.language = UILanguageFromLCID(userLocale);
  else if (commonPrefs.GetStringValue("CurrentUILanguage", name))
    choice.language = UILanguageFromName(name);
  return choice;
}

void SaveUILanguageChoice(RegistryInterface& commonPrefs, bool useLocale, int language) {
  commonPrefs.SetBoolValue("UseOSUserDefaultUILanguage", useLocale);
  if (!useLocale) commonPrefs.SetStringValue("CurrentUILanguage", UILanguageName(language));
}

}  // namespace prefdeck
