// The text field's rules that need no window: which inserted characters are refused, the Undo
// and Redo menu texts, the edit commands' names, the language font's size and the single line's
// vertical centring.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/log_font.h"

// The first refused unit of inserted text: unless control characters are allowed, the first unit
// below 0x20 other than LF and CR; then, unless line breaks are allowed, the first CR or LF.
std::optional<char16_t> RefusedCharacter(std::u16string_view inserted, bool controlCharactersAllowed,
                                         bool lineBreaksAllowed);

// The edit commands that name undo entries, in the current interface language.
enum class EditCommand { kTyping, kCut, kClear, kPaste, kDrag, kDrop, kDragAndDrop };
std::string EditCommandName(EditCommand command);

// "&Undo Typing\tCtrl+Z" (English, Spanish) or "入力を元に戻す (&U)\tCtrl+Z" (Japanese): the
// menu text of Undo (or Redo) for the command it would undo ("" when none).
std::string BuildUndoMenuItemText(bool redo, const std::string& commandName);

// The field's font for a language font: width, escapement, orientation, character set and the
// precision, quality and pitch bytes zeroed, the size limited to maxPoints.
LOGFONTA TextFieldFont(LOGFONTA font, int pointSize, int maxPoints, int dpi);

// How far a single line is moved down to sit in the middle of a field `height` pixels high whose
// font is `fontHeight` (ascent plus descent) high: 0 for fields of 100 pixels or more.
int SingleLineCentring(int height, int fontHeight);
