// The language-pair pictures of the engine chooser: our own simple drawings (the source
// language's colour, an arrow, the target language's colour on white), one per ordered pair of
// the ten languages and one for no pair, compiled into the program's resource table as XPM
// texts of type "BITMAP". They are found only there, by name without regard to case; a name is
// never taken for a file.
#pragma once

#include <string>

#include "platform/ui/resource_table.h"

constexpr int kPairPictureWidth = 40;
constexpr int kPairPictureHeight = 16;

// Adds the pictures (LanguagePickerBM_EnglishJapanese … and LanguagePickerBM_Unknown) to the
// table; those already there stay.
void AddPairPictures(zr::ui::ResourceTable& table);
// The XPM text of the picture (its lines joined by '\n'), or null when the table has none.
const std::string* FindPairPicture(const zr::ui::ResourceTable& table, const std::string& name);
