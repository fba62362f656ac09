// The fonts page of the settings applet without its windows: the languages it lists, the faces
// it offers, the font being edited for the selected language, and the per-language values it
// stores under CommonPreferences\Fonts (only fonts that differ from the language's default).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "appframework/language_fonts.h"
#include "platform/ui/installed_fonts.h"
#include "platform/ui/log_font.h"

class RegistryInterface;

namespace prefdeck {

// A language's name in the interface language ("Japanese" is "日本語" in Japanese, UTF-8); a name
// not in the table unchanged.
std::string LanguageDisplayName(const std::string& language);
// The sample text shown in a language's font (UTF-8).
std::string SampleTextFor(const std::string& language);

// The face names offered: each family once, in the given order, without vertical ("@") families
// and without names the ANSI code page cannot hold.
std::vector<std::string> OfferedFaceNames(const std::vector<zr::ui::InstalledFace>& faces);
// The face name as stored: at most 31 bytes, cut on a character boundary.
std::string CutFaceName(const std::string& face);

// Equal strike-out, underline, italic, pitch and family, height, width, weight and face name
// (byte for byte).
bool LogFontsEqual(const LOGFONTA& a, const LOGFONTA& b);

class FontChoice {
 public:
  using CodePageCheck = std::function<bool(UINT)>;
  // Neither argument is owned. `codePageInstalled` tells whether a language's code page can be
  // shown.
  FontChoice(FontEnvironment& fonts, RegistryInterface& fontPrefs, CodePageCheck codePageInstalled);

  // The languages of the first list, then each of the second whose display name does not begin
  // an entry already listed (case-insensitively).
  void SetLanguages(const std::vector<std::string>& first, const std::vector<std::string>& second);
  const std::vector<std::string>& Languages() const { return languages_; }

  // Leaves the selected language (storing its font) and takes the language at `index` (-1 none).
  void SelectLanguage(int index);
  int SelectedIndex() const { return selected_; }
  const LOGFONTA& CurrentFont() const { return current_; }
  // The sample field's text and language: the language's sample, or the note that its code page
  // is missing in the interface language's name.
  const std::string& SampleText() const { return sample_; }
  const std::string& FieldLanguage() const { return fieldLanguage_; }

  // The face chosen: character set DEFAULT_CHARSET, width, escapement, orientation and the four
  // precision bytes 0; height, weight and styles kept.
  void ChangeFace(const std::string& face);
  // The size chosen (low 16 bits of the number) at the screen's resolution, reset as a face change.
  void ChangeSize(int points);
  // The language's default font, stored only when the language is left or the page saved.
  void UseDefaultFont();

  // The current font's size in points for a negative height; nothing otherwise.
  std::optional<int> PointSize() const;
  // False when the height, width and face name equal those of the language's default.
  bool DefaultFontDiffers() const;

  // Stores the selected language's font, then writes or clears every font edited on the page.
  void Save();

 private:
  std::string SelectedLanguage() const;
  LOGFONTA DefaultFont(const std::string& language) const;
  void StoreLanguageFont(const std::string& language, const LOGFONTA& font);
  void WriteOrClearLanguageFont(const std::string& language, const LOGFONTA& font);
  LOGFONTA FontForEditing(const std::string& language) const;

  FontEnvironment& fonts_;
  RegistryInterface& fontPrefs_;
  CodePageCheck codePageInstalled_;
  std::vector<std::string> languages_;
  std::vector<std::string> displayNames_;
  std::map<std::string, LOGFONTA> edited_;
  LOGFONTA current_{};
  int selected_ = -1;
  std::string sample_;
  std::string fieldLanguage_;
};

}  // namespace prefdeck
