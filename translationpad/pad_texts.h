// The pad's short texts in the interface language: the engine status pane, the translation
// failure report, the context menu's alternatives and dictionaries, Hide and Exit.
#pragma once

// Every text is UTF-8.

#include <string>

#include "appframework/text_field.h"

namespace glanceword {

// Engine status: 0 no engine, 1 idle, 2 translating.
enum EngineStatus { kNoEngine = 0, kEngineIdle = 1, kEngineTranslating = 2 };

// The status pane's text; a failed engine reads "Error" unless there is no engine.
std::string EngineStatusText(int status, bool failed, int language);

enum class PadText {
  kWriteSentenceFailed,
  kAlternateWords,
  kNoAlternates,
  kNoUserDictionaries,
  kHide,
  kExit,
  kExitResident,
  kProgramName,
  kNoEngines,
  kGrabwatchMissing,
  kHotKeyTaken,
  kOptionsCaption,
  kNoLexiscope,
  kNoUserDictionaryInstalled,
};
std::string PadUIText(PadText text, int language);

// What the status bar says when a source text was cut to its first `kept` characters.
std::string PadSourceCutText(size_t kept, int language);

// The pad's names of the changes its panes' Undo and Redo take back (its Spanish differs from
// the framework's).
std::string PadUndoCommandName(EditCommand command, int language);

// The pad's own command texts (5001 to 5005, 5009 to 5012, 5100 to 5199): the status-bar prompt,
// then after a newline the tool tip when there is one; empty for other commands.
std::string PadCommandText(int command, int language);
// A command's text in the current interface language: the pad's own, else the standard one.
std::string GlancewordCommandText(int command);
// The status-bar prompt (up to the first newline) and the tool tip (after it, empty without one).
std::string CommandPrompt(const std::string& text);
std::string CommandTip(const std::string& text);

}  // namespace glanceword
