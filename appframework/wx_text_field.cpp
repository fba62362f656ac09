// The text field on the styled-text control.
#include "appframework/wx_text_field.h"

#include <wx/clipbrd.h>
#include <wx/dnd.h>

#include "appframework/application_info.h"
#include "appframework/wx_language_fonts.h"
#include "platform/kernel/code_pages.h"

namespace {

std::u16string ToUtf16(const wxString& text) { return zr::Utf8ToUtf16(text.utf8_string()); }
wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

}  // namespace

EditText_Led::EditText_Led(wxWindow* parent, wxWindowID id, bool singleLine) : wxStyledTextCtrl(parent, id) {
  SetMarginWidth(1, 0);
  SetUseHorizontalScrollBar(false);
  SetWrapMode(wxSTC_WRAP_WORD);
  SetModEventMask(wxSTC_MOD_INSERTCHECK | wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT);
  Bind(wxEVT_STC_MODIFIED, &EditText_Led::OnModified, this);
  // Insertions are checked before the control starts a change, so a refused one leaves neither
  // the text nor the undo history changed: the paste keys go through PasteChecked, and Tab
  // reaches OnChar as a character.
  CmdKeyClear('V', wxSTC_KEYMOD_CTRL);
  CmdKeyClear(WXK_INSERT, wxSTC_KEYMOD_SHIFT);
  CmdKeyClear(WXK_TAB, 0);
  Bind(wxEVT_KEY_DOWN, &EditText_Led::OnKeyDown, this);
  Bind(wxEVT_CHAR, &EditText_Led::OnChar, this);
  Bind(wxEVT_STC_DO_DROP, &EditText_Led::OnDrop, this);
  Bind(wxEVT_STC_START_DRAG, &EditText_Led::OnStartDrag, this);
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    dragging_ = false;
    event.Skip();
  });
  // The toolkit hands a right press soon after another at the same spot to the window as a double
  // click alone, without the press; it is a press all the same, so a second right click opens the
  // context menu as the first did.
  Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& event) {
    wxMouseEvent press(event);
    press.SetEventType(wxEVT_RIGHT_DOWN);
    if (!ProcessWindowEvent(press)) WXSendContextMenuEvent(ClientToScreen(event.GetPosition()));
  });
  for (int command : {wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR, wxID_SELECTALL, wxID_UNDO, wxID_REDO}) {
    Bind(wxEVT_UPDATE_UI, &EditText_Led::OnUpdateEditCommand, this, command);
    Bind(wxEVT_MENU, &EditText_Led::OnEditCommand, this, command);
  }
  SetSingleLine(singleLine);
}

bool EditText_Led::AcceptsInsertion(const wxString& text) {
  std::optional<char16_t> refused = RefusedCharacter(ToUtf16(text), controlCharactersAllowed_, lineBreaksAllowed_);
  if (!refused) return true;
  // Never thrown through the control's or the toolkit's frames: reported after the event.
  char16_t character = *refused;
  CallAfter([character] { ReportLoopException(std::make_exception_ptr(InvalidCharacterEnteredException{character})); });
  return false;
}

void EditText_Led::OnModified(wxStyledTextEvent& event) {
  int type = event.GetModificationType();
  if (type & wxSTC_MOD_INSERTCHECK) {
    // The last guard, for insertions that come another way: the text is emptied (the control
    // still records an empty step in its undo history).
    if (!AcceptsInsertion(event.GetString())) ChangeInsertion(0, wxString());
    return;
  }
  // The control marks the first change of each undo step; the last change of an undo or redo
  // ends one.
  if ((type & wxSTC_PERFORMED_USER) && (type & wxSTC_STARTACTION)) {
    undoSteps_.push_back(pendingCommand_.value_or(dragging_ ? EditCommand::kDrag : EditCommand::kTyping));
    dragging_ = false;
    if (undoLevels_ && undoSteps_.size() > undoLevels_) undoSteps_.erase(undoSteps_.begin());
    redoSteps_.clear();
  } else if ((type & wxSTC_LASTSTEPINUNDOREDO) && (type & (wxSTC_PERFORMED_UNDO | wxSTC_PERFORMED_REDO))) {
    const bool redo = type & wxSTC_PERFORMED_REDO;
    auto& from = redo ? redoSteps_ : undoSteps_;
    auto& to = redo ? undoSteps_ : redoSteps_;
    if (!from.empty()) {
      to.push_back(from.back());
      from.pop_back();
    }
  }
}

void EditText_Led::OnKeyDown(wxKeyEvent& event) {
  dragging_ = false;
  if (undoLevels_) {
    const int key = event.GetKeyCode(), modifiers = event.GetModifiers();
    const bool undo = (key == 'Z' && modifiers == wxMOD_CONTROL) || (key == WXK_BACK && modifiers == wxMOD_ALT);
    const bool redo =
        (key == 'Y' && modifiers == wxMOD_CONTROL) || (key == 'Z' && modifiers == (wxMOD_CONTROL | wxMOD_SHIFT));
    if (undo || redo) {
      if (IsEditable() && CanUndoStep(redo)) UndoStep(redo);
      return;
    }
  }
  bool paste = (event.GetKeyCode() == 'V' && event.GetModifiers() == wxMOD_CONTROL) ||
               (event.GetKeyCode() == WXK_INSERT && event.GetModifiers() == wxMOD_SHIFT);
  if (paste && IsEditable()) {
    PasteChecked();
    return;
  }
  // The cut keys name their change as the Cut command does.
  const bool cut = (event.GetKeyCode() == 'X' && event.GetModifiers() == wxMOD_CONTROL) ||
                   (event.GetKeyCode() == WXK_DELETE && event.GetModifiers() == wxMOD_SHIFT);
  if (cut && IsEditable() && GetSelectionStart() != GetSelectionEnd()) {
    RunNamedCommand(EditCommand::kCut, [this] { Cut(); });
    return;
  }
  event.Skip();
}

void EditText_Led::OnChar(wxKeyEvent& event) {
  wxChar c = event.GetUnicodeKey();
  // A control character made with the Ctrl key is a chord, not typing: left unhandled, it reaches
  // the window's accelerators (the menus' Ctrl+O and the like) instead of being refused as text.
  if (c != WXK_NONE && c < 0x20 && event.ControlDown() && !event.AltDown() && !controlCharactersAllowed_) {
    event.Skip();
    return;
  }
  if (c != WXK_NONE && IsEditable() && !AcceptsInsertion(wxString(c))) return;
  event.Skip();
}

void EditText_Led::OnDrop(wxStyledTextEvent& event) {
  if (!AcceptsInsertion(event.GetString())) {
    event.SetDragResult(wxDragNone);
    event.SetString(wxString());
    return;
  }
  // The dropped text is put in after this event: that change is the drop, or the move of a
  // drag that began here (the control takes the text out and puts it in as one change).
  pendingCommand_ = dragging_ ? EditCommand::kDragAndDrop : EditCommand::kDrop;
  CallAfter([this] { pendingCommand_.reset(); });
  event.Skip();
}

void EditText_Led::OnStartDrag(wxStyledTextEvent& event) {
  dragging_ = true;
  event.Skip();
}

void EditText_Led::PasteChecked() {
  wxString text;
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
    wxTheClipboard->Close();
  }
  if (text.empty() || !AcceptsInsertion(text)) return;
  RunNamedCommand(EditCommand::kPaste, [&] { ReplaceSelection(text); });
}

void EditText_Led::RunNamedCommand(EditCommand command, const std::function<void()>& change) {
  pendingCommand_ = command;
  try {
    change();
  } catch (...) {
    pendingCommand_.reset();
    throw;
  }
  pendingCommand_.reset();
}

void EditText_Led::SetUndoLevels(size_t levels) {
  undoLevels_ = levels;
  // The field's own keys keep the count; the control's would go past it.
  for (auto [key, modifiers] :
       {std::pair{int('Z'), wxSTC_KEYMOD_CTRL}, std::pair{int(WXK_BACK), wxSTC_KEYMOD_ALT},
        std::pair{int('Y'), wxSTC_KEYMOD_CTRL}, std::pair{int('Z'), wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT}})
    if (levels) CmdKeyClear(key, modifiers);
  if (levels && undoSteps_.size() > levels) undoSteps_.erase(undoSteps_.begin(), undoSteps_.end() - levels);
}

void EditText_Led::ForgetUndoHistory() {
  EmptyUndoBuffer();
  undoSteps_.clear();
  redoSteps_.clear();
}

bool EditText_Led::CanUndoStep(bool redo) const {
  if (redo) return CanRedo() && (!undoLevels_ || !redoSteps_.empty());
  return CanUndo() && (!undoLevels_ || !undoSteps_.empty());
}

std::string EditText_Led::UndoStepName(bool redo) const {
  if (!CanUndoStep(redo)) return {};
  const auto& steps = redo ? redoSteps_ : undoSteps_;
  return CommandName(steps.empty() ? EditCommand::kTyping : steps.back());
}

void EditText_Led::UndoStep(bool redo) {
  redo ? Redo() : Undo();
  // The parent hears of the change as of any other.
  wxCommandEvent changed(wxEVT_TEXT, GetId());
  changed.SetEventObject(this);
  GetParent()->GetEventHandler()->ProcessEvent(changed);
}

void EditText_Led::SetFieldText(const std::u16string& text) {
  // The program sets the text of read-only fields too (the control refuses changes to them).
  const bool readOnly = GetReadOnly();
  SetReadOnly(false);
  ClearAll();
  InsertText(0, FromUtf16(text));
  SetReadOnly(readOnly);
  ForgetUndoHistory();
}

std::u16string EditText_Led::GetFieldText() const { return ToUtf16(GetText()); }

std::u16string EditText_Led::GetFieldTextRange(int from, int to) const {
  if (to <= from) return {};
  std::u16string all = GetFieldText();
  if (from < 0) from = 0;
  if (static_cast<size_t>(from) >= all.size()) return {};
  return all.substr(from, static_cast<size_t>(to - from));
}

void EditText_Led::SetLanguage(const std::u16string& language) {
  language_ = language;
  SetDefaultLogFont(GetLanguageFont(language));
}

void EditText_Led::SetLanguageFromANSI(const std::string& language) { SetLanguage(zr::ToUtf16(language, GetACP())); }

LOGFONTA EditText_Led::GetLanguageFont(const std::u16string& language) {
  LOGFONTA font = GetLanguageLogFont(language, true);
  return TextFieldFont(font, GetLogFontPointSize(font), maxFontSize, ScreenLogPixelsY());
}

void EditText_Led::SetDefaultLogFont(const LOGFONTA& font) {
  defaultFont_ = font;
  StyleSetFont(wxSTC_STYLE_DEFAULT, FontOfLogFont(font));
  StyleClearAll();
}

void EditText_Led::SetSingleLine(bool on) {
  singleLine_ = on;
  if (on) lineBreaksAllowed_ = false;
  SetWrapMode(on ? wxSTC_WRAP_NONE : wxSTC_WRAP_WORD);
}

void EditText_Led::OnUpdateEditCommand(wxUpdateUIEvent& event) {
  bool selection = GetSelectionStart() != GetSelectionEnd();
  switch (event.GetId()) {
    case wxID_CUT:
    case wxID_CLEAR: event.Enable(IsEditable() && selection); break;
    case wxID_COPY: event.Enable(selection); break;
    case wxID_PASTE: event.Enable(IsEditable() && CanPaste()); break;
    case wxID_SELECTALL:
      event.Enable(GetLength() > 0 && (GetSelectionStart() != 0 || GetSelectionEnd() != GetLength()));
      break;
    case wxID_UNDO:
    case wxID_REDO: {
      const bool redo = event.GetId() == wxID_REDO;
      event.Enable(IsEditable() && CanUndoStep(redo));
      event.SetText(wxString::FromUTF8(BuildUndoMenuItemText(redo, UndoStepName(redo))));
      break;
    }
  }
}

void EditText_Led::OnEditCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case wxID_CUT: RunNamedCommand(EditCommand::kCut, [this] { Cut(); }); break;
    case wxID_COPY: Copy(); break;
    case wxID_PASTE: PasteChecked(); break;
    case wxID_CLEAR: RunNamedCommand(EditCommand::kClear, [this] { Clear(); }); break;
    case wxID_SELECTALL: SelectAll(); break;
    case wxID_UNDO:
    case wxID_REDO: {
      const bool redo = event.GetId() == wxID_REDO;
      if (CanUndoStep(redo)) UndoStep(redo);
      break;
    }
  }
}
