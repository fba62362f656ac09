// Fonts per language on the screen.
#include "appframework/wx_language_fonts.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include <algorithm>

#include "client/code_types.h"
#include "client/pref_files.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr int kLargestMeasuredHeight = 10000;
// The stock font's size when the toolkit does not tell it.
constexpr int kFallbackStockPoints = 10;

}  // namespace

int ScreenLogPixelsY() {
  wxScreenDC screen;
  int dpi = screen.GetPPI().y;
  return dpi > 0 ? dpi : 96;
}

const LOGFONTA& StockFontLogFont() {
  return StockProportionalLogFont([] {
    const wxFont stock = wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT);
    LOGFONTA record;
    const int points = stock.GetPointSize();
    record.lfHeight = zr::ui::HeightOfPointSize(points > 0 ? points : kFallbackStockPoints, ScreenLogPixelsY());
    record.lfWeight = stock.GetNumericWeight();
    record.lfItalic = stock.GetStyle() != wxFONTSTYLE_NORMAL;
    record.lfUnderline = stock.GetUnderlined();
    record.lfStrikeOut = stock.GetStrikethrough();
    zr::ui::SetFaceName(record, stock.GetFaceName().utf8_string());
    return record;
  });
}

InstalledFontEnvironment ScreenFontEnvironment() {
  return InstalledFontEnvironment(zr::ui::ListInstalledFaces(), GetLogFontPointSize(StockFontLogFont()),
                                  ScreenLogPixelsY());
}

LOGFONTA GetLanguageLogFont(const std::u16string& language, bool useStored) {
  InstalledFontEnvironment fonts = ScreenFontEnvironment();
  try {
    ZRPrefsFile_FontPrefs prefs;
    return GetLanguageLogFont(fonts, prefs, language, useStored);
  } catch (const RegistryEntryNotFound&) {
    // No common font preferences: the default font.
  }
  return GetDefaultInterfaceFont(fonts, static_cast<BYTE>(CharSetFromLanguageName(zr::FromUtf16(language, CP_ACP))));
}

int GetLogFontPointSize(const LOGFONTA& font) {
  int dpi = ScreenLogPixelsY();
  if (std::optional<int> points = zr::ui::PointSizeOfHeight(font, dpi)) return *points;
  wxScreenDC screen;
  if (font.lfHeight > 0) {
    // A stored record is outside input: a cell height beyond any screen is measured at the
    // largest one the toolkit's font sizes can hold.
    const int pixels = std::min<int>(font.lfHeight, kLargestMeasuredHeight);
    screen.SetFont(wxFont(wxFontInfo(wxSize(0, pixels)).FaceName(zr::ui::FaceName(font))));
  } else {
    // No height (or one whose negation overflows): the standard font's.
    screen.SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
  }
  return MulDiv(screen.GetCharHeight(), 72, dpi);
}

wxFont FontOfLogFont(const LOGFONTA& font) {
  wxFontInfo info(std::max(GetLogFontPointSize(font), 1));
  info.FaceName(zr::ui::FaceName(font))
      .Italic(font.lfItalic != 0)
      .Underlined(font.lfUnderline != 0)
      .Strikethrough(font.lfStrikeOut != 0);
  wxFont result(info);
  if (font.lfWeight > 0) result.SetNumericWeight(std::clamp(static_cast<int>(font.lfWeight), 1, 1000));
  return result;
}
