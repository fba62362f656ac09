// The text field's window-free rules.
#include "appframework/text_field.h"

#include <algorithm>

#include "appframework/ui_texts.h"
#include "client/ui_language.h"

namespace {

// EditCommandName indexes this table with the numeric value of EditCommand, so the rows must stay
// in the enum's order, and a new command needs its row at the same position.
constexpr UIText kCommandNames[] = {
    {"Typing", "入力", "Escritura"},
    {"Cut", "切り取り", "Cortar"},
    {"Clear", "削除", "Borrar"},
    {"Paste", "貼り付け", "Pegar"},
    {"Drag", "移動", "Arrastrar"},
    {"Drop", "移動", "Soltar"},
    {"Drag and Drop", "移動", "Arrastrar y soltar"},
};

constexpr UIText kUndoVerb{"&Undo ", "元に戻す ", "&Deshacer "};
constexpr UIText kRedoVerb{"Re&do ", "繰り返す ", "Re&hacer "};

constexpr int kCentredBelow = 100;

}  // namespace

std::optional<char16_t> RefusedCharacter(std::u16string_view inserted, bool controlCharactersAllowed,
                                         bool lineBreaksAllowed) {
  // Control characters get a full pass of their own first, so one anywhere in the text is reported
  // ahead of an earlier line break: with both kinds disallowed, LF followed by 0x01 returns 0x01.
  // A tab counts as a control character here.
  if (!controlCharactersAllowed)
    for (char16_t c : inserted)
      if (c < 0x20 && c != u'\n' && c != u'\r') return c;
  if (!lineBreaksAllowed)
    for (char16_t c : inserted)
      if (c == u'\n' || c == u'\r') return c;
  return std::nullopt;
}

std::string EditCommandName(EditCommand command) { return kCommandNames[static_cast<int>(command)].Pick(); }

std::string BuildUndoMenuItemText(bool redo, const std::string& commandName) {
  const UIText& verb = redo ? kRedoVerb : kUndoVerb;
  const char* accelerator = redo ? "\tCtrl+R" : "\tCtrl+Z";
  // Japanese puts the command before the verb, joined by a particle that is left out along with an
  // empty name. Its verbs carry no mnemonic, so the Latin letter is appended in brackets.
  if (CurrentUILanguage() == kUILanguageJapanese) {
    std::string text = commandName.empty() ? std::string() : commandName + "を";
    return text + verb.Pick() + (redo ? "(&D)" : "(&U)") + accelerator;
  }
  return verb.Pick() + commandName + accelerator;
}

LOGFONTA TextFieldFont(LOGFONTA font, int pointSize, int maxPoints, int dpi) {
  font.lfWidth = 0;
  font.lfEscapement = 0;
  font.lfOrientation = 0;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = 0;
  font.lfClipPrecision = 0;
  font.lfQuality = 0;
  font.lfPitchAndFamily = 0;
  // The limit is applied in points, before the conversion by dpi, so it holds the same nominal
  // size at every resolution.
  font.lfHeight = zr::ui::HeightOfPointSize(std::min(pointSize, maxPoints), dpi);
  return font;
}

int SingleLineCentring(int height, int fontHeight) {
  // The early return also covers a field that has no height yet. Otherwise half the spare height
  // is used: 24 with a font of 16 gives 4.
  if (height <= 0 || height >= kCentredBelow) return 0;
  return (height - fontHeight) / 2;
}
