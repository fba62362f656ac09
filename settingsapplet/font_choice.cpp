// The fonts page of the settings applet without its windows.
#include "settingsapplet/font_choice.h"

#include <strings.h>

#include <cstring>

#include "client/code_types.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "settingsapplet/applet_language.h"

namespace prefdeck {

namespace {

// Keeps the font being chosen for each language and decides what is written to the font
// preferences, without touching windows. SelectLanguage makes a language current and loads its
// sample text and font; ChangeFace, ChangeSize and UseDefaultFont then alter only current_.
// Leaving the language or calling Save copies current_ into edited_, the map of fonts for the
// languages visited so far, and stores it. The free functions supply display names, sample texts
// and the face names to offer.
struct LanguageRow {
  const char* language;
  const char* japanese;
  const char* sample;
};

// The first column is the lookup key and must match a language name exactly, case included. The
// first row also lends its sample to languages without a row, so its position matters.
constexpr LanguageRow kLanguages[] = {
    {"English", "英語", "The quick brown fox jumped over the lazy dog"},
    {"Japanese", "日本語", "このフォントを使った場合の日本語表示"},
    {"Spanish", "スペイン語", "Jovencillo emponzoñado de whisky, ¡qué figurota exhibe!"},
    {"Korean", "韓国語", "이것이 약간의 한국(의) 견본입니다 텍스트"},
    {"Arabic", "アラビア語", "Arabic sample text"},
    {"French", "フランス語", "Le renard brun rapide a sauté sur le chien paresseux"},
    {"German", "ドイツ語", "Der schnelle braune Fuchs sprang über den faulen Hund"},
    {"Chinese", "中国語", "這是中國的本文的一個例子。"},
    {"Russian", "ロシア語", "Russian sample text"},
    {"Italian", "イタリア語", "La volpe marrone e rapida saltò sul cane pigro"},
    {"Portuguese", "ポルトガル語", "A raposa marrom rápida pulou o cachorro preguiçoso"},
    {"PigLatin", "ピグラテン", "The quick brown fox jumped over the lazy dog"},
};

const LanguageRow* FindLanguage(const std::string& language) {
  for (const LanguageRow& row : kLanguages)
    if (language == row.language) return &row;
  return nullptr;
}

// Only the prefix's length in bytes is compared, so an empty prefix matches any text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// Whether the UTF-8 text converts to the ANSI code page without a substitute.
bool EncodesInAnsi(const std::string& text) {
  const std::u16string wide = zr::Utf8ToUtf16(text);
  // An empty result from text that was not empty means it did not convert, so only truly empty
  // text passes here.
  if (wide.empty()) return text.empty();
  BOOL usedDefault = FALSE;
  // Without an output buffer the call only computes the length; 0 means failure.
  const int size = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, &usedDefault);
  return size > 0 && !usedDefault;
}

}  // namespace

std::string LanguageDisplayName(const std::string& language) {
  const LanguageRow* row = FindLanguage(language);
  // A language without a row is shown under its own name, in the Japanese interface too.
  if (!row || CurrentUILanguage() == kUILanguageEnglish) return language;
  return row->japanese;
}

std::string SampleTextFor(const std::string& language) {
  const LanguageRow* row = FindLanguage(language);
  return row ? row->sample : kLanguages[0].sample;
}

std::vector<std::string> OfferedFaceNames(const std::vector<zr::ui::InstalledFace>& faces) {
  std::vector<std::string> names;
  for (const zr::ui::InstalledFace& face : faces) {
    // A leading @ marks the vertical-writing variant of a face in Windows font lists.
    if (face.family.empty() || face.family[0] == '@' || !EncodesInAnsi(face.family)) continue;
    // Comparing with the last name settles runs of equal families quickly; the scan catches
    // repeats further back. The order of first appearance is kept.
    if (names.empty() || names.back() != face.family) {
      bool seen = false;
      for (const std::string& name : names) seen = seen || name == face.family;
      if (!seen) names.push_back(face.family);
    }
  }
  return names;
}

std::string CutFaceName(const std::string& face) {
  // One byte of the face name field is left for the terminating zero, which gives 31.
  constexpr size_t kLimit = LF_FACESIZE - 1;
  if (face.size() <= kLimit) return face;
  // Twelve three-byte characters make 36 bytes: byte 31 continues the character that starts at
  // byte 30, so end drops to 30 and ten whole characters remain.
  size_t end = kLimit;
  // Back off continuation bytes so the cut falls before a character.
  while (end > 0 && (static_cast<unsigned char>(face[end]) & 0xC0) == 0x80) --end;
  return face.substr(0, end);
}

// Character set, escapement, orientation, precision and quality are not compared, so a font that
// differs from the default only in these counts as the default in WriteOrClearLanguageFont.
bool LogFontsEqual(const LOGFONTA& a, const LOGFONTA& b) {
  return a.lfStrikeOut == b.lfStrikeOut && a.lfUnderline == b.lfUnderline && a.lfItalic == b.lfItalic &&
         a.lfPitchAndFamily == b.lfPitchAndFamily && a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
         a.lfWeight == b.lfWeight && zr::ui::FaceName(a) == zr::ui::FaceName(b);
}

FontChoice::FontChoice(FontEnvironment& fonts, RegistryInterface& fontPrefs, CodePageCheck codePageInstalled)
    : fonts_(fonts), fontPrefs_(fontPrefs), codePageInstalled_(std::move(codePageInstalled)) {}

void FontChoice::SetLanguages(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  languages_.clear();
  displayNames_.clear();
  for (const std::string& language : first) {
    languages_.push_back(language);
    displayNames_.push_back(LanguageDisplayName(language));
  }
  for (const std::string& language : second) {
    const std::string display = LanguageDisplayName(language);
    bool listed = false;
    // A language of the second list is skipped when its display name begins one already shown,
    // ignoring case: "Chinese" is dropped after "Chinese (Simplified)", but not the other way
    // round. Added names join the comparison, so repeats within the second list go too.
    for (const std::string& shown : displayNames_) listed = listed || StartsWithNoCase(shown, display);
    if (listed) continue;
    languages_.push_back(language);
    displayNames_.push_back(display);
  }
}

std::string FontChoice::SelectedLanguage() const {
  return selected_ >= 0 && static_cast<size_t>(selected_) < languages_.size() ? languages_[selected_] : std::string();
}

LOGFONTA FontChoice::DefaultFont(const std::string& language) const {
  return ReadLanguageLogFont(fonts_, fontPrefs_, language, false);
}

LOGFONTA FontChoice::FontForEditing(const std::string& language) const {
  auto edited = edited_.find(language);
  return edited != edited_.end() ? edited->second : ReadLanguageLogFont(fonts_, fontPrefs_, language, true);
}

void FontChoice::StoreLanguageFont(const std::string& language, const LOGFONTA& font) {
  edited_[language] = font;
  WriteOrClearLanguageFont(language, font);
}

void FontChoice::WriteOrClearLanguageFont(const std::string& language, const LOGFONTA& font) {
  // No value is kept for a font equal to the default, so merely visiting a language that uses its
  // default font leaves no record behind.
  if (LogFontsEqual(font, DefaultFont(language))) {
    fontPrefs_.DeleteValue(language.c_str());
  } else {
    const std::vector<BYTE> record = zr::ui::LogFontToRecord(font);
    fontPrefs_.SetBinaryValue(language.c_str(), record.data(), record.size());
  }
}

void FontChoice::SelectLanguage(int index) {
  // The old language's font has to be stored before selected_ changes, since SelectedLanguage
  // reads selected_.
  if (selected_ != -1) StoreLanguageFont(SelectedLanguage(), current_);
  selected_ = index >= 0 && static_cast<size_t>(index) < languages_.size() ? index : -1;
  const std::string language = SelectedLanguage();
  if (codePageInstalled_(CodePageFromLanguageName(language))) {
    sample_ = SampleTextFor(language);
    fieldLanguage_ = language;
    current_ = FontForEditing(language);
  } else {
    sample_ = CurrentUILanguage() == kUILanguageEnglish
                  ? "The codepage needed to display this language is not installed."
                  : "この言語を表示するのに必要なコードページがインストールされていません。";
    // The message is written in the interface language, so the field takes that language and its
    // font instead of the selected one's.
    fieldLanguage_ = prefdeck::UILanguageDisplayLanguage();
    current_ = ReadLanguageLogFont(fonts_, fontPrefs_, fieldLanguage_, false);
  }
}

namespace {
void ResetForNewFace(LOGFONTA& font) {
  // Height, weight, italic, underline and strikeout survive. A width of 0 lets the font mapper
  // pick one that suits the height, where an old width would distort the new face or size.
  font.lfWidth = font.lfEscapement = font.lfOrientation = 0;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = font.lfClipPrecision = font.lfQuality = font.lfPitchAndFamily = 0;
}
}  // namespace

void FontChoice::ChangeFace(const std::string& face) {
  ResetForNewFace(current_);
  zr::ui::SetFaceName(current_, CutFaceName(face));
}

void FontChoice::ChangeSize(int points) {
  ResetForNewFace(current_);
  current_.lfHeight = zr::ui::HeightOfPointSize(points & 0xFFFF, fonts_.LogPixelsY());
}

void FontChoice::UseDefaultFont() { current_ = DefaultFont(SelectedLanguage()); }

std::optional<int> FontChoice::PointSize() const { return zr::ui::PointSizeOfHeight(current_, fonts_.LogPixelsY()); }

bool FontChoice::DefaultFontDiffers() const {
  const LOGFONTA fallback = DefaultFont(SelectedLanguage());
  // Weight and style are left out here, unlike in LogFontsEqual: a font that is only bolder than
  // the default does not enable the page's default font button.
  return !(current_.lfHeight == fallback.lfHeight && current_.lfWidth == fallback.lfWidth &&
           zr::ui::FaceName(current_) == zr::ui::FaceName(fallback));
}

void FontChoice::Save() {
  // Storing the current font first puts it into edited_, so the loop covers it along with the
  // languages visited before. With none selected, only those earlier fonts are written.
  if (selected_ != -1) StoreLanguageFont(SelectedLanguage(), current_);
  for (const auto& [language, font] : edited_) WriteOrClearLanguageFont(language, font);
}

}  // namespace prefdeck
