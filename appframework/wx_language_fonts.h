// Fonts per language on the screen: the installed faces with the standard proportional font's
// size and the screen's resolution, the common font preferences, and font records made into the
// toolkit's fonts.
#pragma once

#include <string>

#include <wx/font.h>

#include "appframework/language_fonts.h"

// The screen's pixels per inch, vertically (96 when the screen does not tell).
int ScreenLogPixelsY();

// The stock proportional font's record, read from the toolkit on first use, kept for the process.
const LOGFONTA& StockFontLogFont();

// The installed faces as the font search sees them on this screen, with the stock font's size.
InstalledFontEnvironment ScreenFontEnvironment();

// The font of a language: the user's stored font from the common font preferences when
// `useStored` is set and there is one, else the best installed face for the language at the
// standard interface size.
LOGFONTA GetLanguageLogFont(const std::u16string& language, bool useStored);

// The point size of a record: a negative height by arithmetic, any other by making the font and
// measuring its character height on the screen.
int GetLogFontPointSize(const LOGFONTA& font);

// The toolkit's font for a record: face, point size, weight, italic, underline and strike-out.
wxFont FontOfLogFont(const LOGFONTA& font);
