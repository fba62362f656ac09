// The text field on the styled-text control: plain text in the font of its language, UTF-16
// positions, control characters (and in single-line fields line breaks) refused with alert I1,
// and the Edit commands with their enabling rules and Undo and Redo texts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/stc/stc.h>

#include "appframework/text_field.h"

class wxUpdateUIEvent;

class EditText_Led : public wxStyledTextCtrl {
 public:
  EditText_Led(wxWindow* parent, wxWindowID id, bool singleLine);

  // Replaces the whole text (also of a read-only field) and forgets the undo history.
  void SetFieldText(const std::u16string& text);
  // The text between two UTF-16 positions; empty when `to` is not after `from`.
  std::u16string GetFieldTextRange(int from, int to) const;
  std::u16string GetFieldText() const;
  // Shows the text in the font of the language ("English", "Japanese" ...).
  void SetLanguage(const std::u16string& language);
  // SetLanguage with a language name in the ANSI code page (an empty name passes empty).
  void SetLanguageFromANSI(const std::string& language);
  const std::u16string& Language() const { return language_; }
  // The font of a language: the user's stored font or the best installed face (see
  // GetLanguageLogFont), at most maxFontSize points.
  virtual LOGFONTA GetLanguageFont(const std::u16string& language);
  // The font of the whole text and of text typed later.
  void SetDefaultLogFont(const LOGFONTA& font);
  const LOGFONTA& DefaultLogFont() const { return defaultFont_; }
  // Single-line fields refuse line breaks; switching back to multi-line keeps refusing them.
  void SetSingleLine(bool on);
  bool IsEditable() const { return IsEnabled() && !GetReadOnly(); }

  // The largest point size of the language font.
  int maxFontSize = 1000;

  // How many changes Undo takes back, the oldest forgotten first (0: as many as the control
  // keeps). Ctrl+Z and Alt+Backspace then undo, Ctrl+Y and Ctrl+Shift+Z redo through the field.
  void SetUndoLevels(size_t levels);
  // Forgets every change Undo or Redo could take back.
  void ForgetUndoHistory();
  // Whether Undo (or Redo) would take a change back, and the name of that change.
  bool CanUndoStep(bool redo) const;
  std::string UndoStepName(bool redo) const;
  // Takes the last change back (or does it again), as the Undo and Redo commands do.
  void UndoStep(bool redo);

 protected:
  // The name an undo entry shows in the Undo and Redo items; the interface language's own
  // names unless a program names them its way.
  virtual std::string CommandName(EditCommand command) const { return EditCommandName(command); }
  // Runs a change that the undo history names `command` (typing names the others).
  void RunNamedCommand(EditCommand command, const std::function<void()>& change);

 private:
  // Whether inserting the text is allowed; reports a refused character with alert I1 once the
  // current event is over.
  bool AcceptsInsertion(const wxString& text);
  void OnModified(wxStyledTextEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnDrop(wxStyledTextEvent& event);
  void OnStartDrag(wxStyledTextEvent& event);
  void PasteChecked();
  void OnUpdateEditCommand(wxUpdateUIEvent& event);
  void OnEditCommand(wxCommandEvent& event);

  bool singleLine_ = false;
  bool lineBreaksAllowed_ = true;
  bool controlCharactersAllowed_ = false;
  std::u16string language_;
  LOGFONTA defaultFont_;
  // One entry per change Undo and Redo would take back, newest last, named by its command.
  std::vector<EditCommand> undoSteps_, redoSteps_;
  std::optional<EditCommand> pendingCommand_;
  // A drag of this field's text began and no change, click or key has come since: a drop here
  // moves the text ("Drag and Drop"); a change without a drop is the text leaving for another
  // window ("Drag").
  bool dragging_ = false;
  size_t undoLevels_ = 0;
};
