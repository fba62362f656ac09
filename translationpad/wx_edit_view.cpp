// A pane of the translation pad.
#include "translationpad/wx_edit_view.h"

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dnd.h>
#include <wx/settings.h>

#include "client/ui_language.h"
#include "comdata/line_ends.h"
#include "translationpad/pad_texts.h"
#include "translationpad/pad_translation.h"
#include "translationpad/smart_cut_paste.h"
#include "platform/kernel/code_pages.h"
#include "translationpad/wx_pane_search.h"

namespace glanceword {

namespace {

// Runs one pane of a two-pane text pad on the styled-text control, which counts positions in UTF-8
// bytes while the rest of the pad counts in UTF-16 units. A text change reaches OnModified, which
// drops the cached text and position table; the next conversion rebuilds them in BuildPositions. A
// selection change reaches UpdateHighlight, which looks up the sentence records through the owner
// and marks the matching stretches in both panes. Changes made by the program raise busy_
// meanwhile, so that they are not reported to the owner as typing. Keys and menu commands share
// the same cut and paste helpers.
const wxColour kReadOnlyBackground(0xDF, 0xDF, 0xDF);
const wxColour kWordColour(0xFF, 0, 0);

// How many bytes a UTF-16 unit takes in UTF-8: a surrogate pair's four go to its first half.
uint32_t Utf8Length(const std::u16string& text, size_t i) {
  const char16_t c = text[i];
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  // The smiley U+1F600 is the pair D83D DE00: the first unit counts 4 here, the second 0 on the
  // next line, together the four bytes it has in UTF-8.
  if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) return 4;
  if (c >= 0xDC00 && c < 0xE000 && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] < 0xDC00) return 0;
  // A surrogate without its partner ends up here too and counts three bytes, like other units from
  // 0x800 up.
  return 3;
}

}  // namespace

MainWindowEditView::MainWindowEditView(wxWindow* parent, wxWindowID id, PadViewOwner& owner, bool sourcePane)
    : EditText_Led(parent, id, false), owner_(owner), sourcePane_(sourcePane) {
  // Sets what Enter types; text already in the control is not converted by this.
  SetEOLMode(wxSTC_EOL_LF);
  UsePopUp(wxSTC_POPUP_NEVER);
  // The flags are added to the mask the field has set, so that its own handlers keep the notices
  // they asked for.
  SetModEventMask(GetModEventMask() | wxSTC_PERFORMED_USER | wxSTC_PERFORMED_UNDO | wxSTC_PERFORMED_REDO);
  IndicatorSetStyle(kSentenceIndicator, wxSTC_INDIC_PLAIN);
  IndicatorSetForeground(kSentenceIndicator, *wxBLACK);
  IndicatorSetStyle(kWordUnderlineIndicator, wxSTC_INDIC_PLAIN);
  IndicatorSetForeground(kWordUnderlineIndicator, kWordColour);
  IndicatorSetStyle(kWordColourIndicator, wxSTC_INDIC_TEXTFORE);
  IndicatorSetForeground(kWordColourIndicator, kWordColour);
  // Bound after the field's own handlers, these run first.
  Bind(wxEVT_STC_MODIFIED, &MainWindowEditView::OnModified, this);
  Bind(wxEVT_STC_UPDATEUI, &MainWindowEditView::OnUpdateUI, this);
  Bind(wxEVT_KEY_DOWN, &MainWindowEditView::OnKeyDown, this);
  Bind(wxEVT_STC_DRAG_OVER, &MainWindowEditView::OnDragOver, this);
  // The drop runs through the same handler as the drag over the pane, so the rule is tested again
  // at the moment of release.
  Bind(wxEVT_STC_DO_DROP, &MainWindowEditView::OnDragOver, this);
  Bind(wxEVT_STC_START_DRAG, &MainWindowEditView::OnStartDrag, this);
  Bind(wxEVT_RIGHT_DOWN, &MainWindowEditView::OnRightDown, this);
  Bind(wxEVT_MOTION, &MainWindowEditView::OnMouseMove, this);
  Bind(wxEVT_ENTER_WINDOW, &MainWindowEditView::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    owner_.NotePaneLeft(ClientToScreen(event.GetPosition()));
    event.Skip();
  });
  Bind(wxEVT_MENU, &MainWindowEditView::OnCopyCommand, this, wxID_COPY);
  Bind(wxEVT_MENU, &MainWindowEditView::OnCopyCommand, this, wxID_CUT);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        // Skip hands the command on to the field's own paste; after a paste done here it would put
        // the text in twice.
        if (!PasteClipboard()) event.Skip();
      },
      wxID_PASTE);
  Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
    wxPoint point = event.GetPosition();
    // A menu asked for from the keyboard carries no mouse position, so it opens at the caret.
    if (point == wxDefaultPosition) point = ClientToScreen(PointFromPosition(GetCurrentPos()));
    owner_.ShowPaneContextMenu(this, point);
  });
  SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  PaintBackground();
  SetUndoLevels(kUndoLevels);
}

std::string MainWindowEditView::CommandName(EditCommand command) const {
  return PadUndoCommandName(command, CurrentUILanguage());
}

// Walks the text once and notes at which byte each unit starts. The table has one entry more than
// the text, for the end: "aéb" gives 0, 1, 3, 4. The methods that need the text or a position call
// this first, so a run of changes costs one walk at the next question.
void MainWindowEditView::BuildPositions() {
  if (positionsValid_) return;
  text_ = GetFieldText();
  offsets_ = LineEndOffsetMap(text_);
  bytes_.assign(text_.size() + 1, 0);
  uint32_t byte = 0;
  for (size_t i = 0; i < text_.size(); ++i) {
    bytes_[i] = byte;
    byte += Utf8Length(text_, i);
  }
  bytes_[text_.size()] = byte;
  positionsValid_ = true;
}

const std::u16string& MainWindowEditView::PaneText() {
  BuildPositions();
  return text_;
}

const LineEndOffsetMap& MainWindowEditView::OffsetMap() {
  BuildPositions();
  return offsets_;
}

int MainWindowEditView::ToControl(uint32_t position) {
  BuildPositions();
  // A position past the end is taken as the end: with "aéb", 2 gives byte 3 and 9 gives byte 4.
  return static_cast<int>(bytes_[std::min<size_t>(position, text_.size())]);
}

uint32_t MainWindowEditView::FromControl(int position) {
  BuildPositions();
  // Tested before the cast to unsigned, which would turn -1 into a huge number and so into the end
  // of the text.
  if (position <= 0) return 0;
  // The first unit at or after the byte (the halves of a pair share their first's position).
  auto found = std::lower_bound(bytes_.begin(), bytes_.end(), static_cast<uint32_t>(position));
  // A byte past the last entry makes the search return the table's end, one more than the text's
  // length; the minimum brings it back.
  return static_cast<uint32_t>(std::min<size_t>(found - bytes_.begin(), text_.size()));
}

int MainWindowEditView::CharacterAt(wxPoint clientPoint) {
  const int position = CharPositionFromPointClose(clientPoint.x, clientPoint.y);
  // FromControl would turn the control's -1 for "no character here" into 0, the first character.
  if (position < 0) return -1;
  return static_cast<int>(FromControl(position));
}

wxRect MainWindowEditView::StretchRect(uint32_t start, uint32_t end) {
  const int from = ToControl(start), to = ToControl(end);
  const wxPoint topLeft = PointFromPosition(from);
  const int line = LineFromPosition(from);
  wxPoint right = PointFromPosition(to);
  if (LineFromPosition(to) != line || right.y != topLeft.y) right.x = PointFromPosition(GetLineEndPosition(line)).x;
  // At least one pixel wide, also for an empty stretch.
  return wxRect(topLeft, wxSize(std::max(1, right.x - topLeft.x), TextHeight(line)));
}

void MainWindowEditView::SetPaneText(const std::u16string& text) {
  // While this is above zero OnModified still drops the stale positions, but tells the owner
  // nothing and leaves the marks alone.
  ++busy_;
  SetFieldText(text);
  --busy_;
}

void MainWindowEditView::AppendPaneText(const std::u16string& text) {
  ++busy_;
  const bool readOnly = GetReadOnly();
  // The control ignores changes while it is read-only, so the state is lifted for the append and
  // put back. SetReadOnly is called directly, which leaves the background as it is.
  SetReadOnly(false);
  AppendText(wxString::FromUTF8(zr::Utf16ToUtf8(text)));
  SetReadOnly(readOnly);
  // Undo must not take back what the program appended.
  ForgetUndoHistory();
  --busy_;
}

void MainWindowEditView::ReplacePaneRange(uint32_t start, uint32_t end, const std::u16string& text) {
  ++busy_;
  const bool readOnly = GetReadOnly();
  SetReadOnly(false);
  // Both ends are converted while the table still describes the old text. The target is separate
  // from the selection, so the user's selection is not what gets replaced.
  SetTargetRange(ToControl(start), ToControl(end));
  ReplaceTarget(wxString::FromUTF8(zr::Utf16ToUtf8(text)));
  SetReadOnly(readOnly);
  ForgetUndoHistory();
  --busy_;
}

void MainWindowEditView::SetPaneReadOnly(bool readOnly) {
  SetReadOnly(readOnly);
  PaintBackground();
}

void MainWindowEditView::SetPaneLanguage(const std::u16string& language) {
  SetLanguage(language);
  PaintBackground();
}

// Works from the state at the moment of the call, so it has to run again after read-only changes,
// as SetPaneReadOnly does.
void MainWindowEditView::PaintBackground() {
  const bool grey = GetReadOnly() || !IsEnabled();
  const wxColour background = grey ? kReadOnlyBackground : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  StyleSetBackground(wxSTC_STYLE_DEFAULT, background);
  // A new default style does not reach styles already set up, so style 0, the one of the plain
  // text, is coloured too.
  StyleSetBackground(0, background);
}

void MainWindowEditView::OnModified(wxStyledTextEvent& event) {
  event.Skip();
  const int type = event.GetModificationType();
  // Other notices, such as those for changed indicators, leave the text as it was. Letting them
  // through would drop the positions each time marks are drawn.
  if (!(type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) return;
  // Done before the busy test, because the program's own changes make the table stale as well.
  positionsValid_ = false;
  if (busy_ > 0) return;
  if (sourcePane_) {
    owner_.NoteSourceTextChanged();
  } else if (MainWindowEditView* source = owner_.GetSourceView()) {
    // Forced, because the source pane's selection has not moved and the same records would
    // otherwise be taken as nothing to do.
    source->UpdateHighlight(true);
  }
}

void MainWindowEditView::OnUpdateUI(wxStyledTextEvent& event) {
  event.Skip();
  if (event.GetUpdated() & wxSTC_UPDATE_SELECTION) UpdateHighlight(false);
}

void MainWindowEditView::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  // Without Skip the key goes no further.
  if (key == WXK_ESCAPE) return;
  // The panes' own search commands: Ctrl+F Find, F3 Find Next, Ctrl+F3 the selection as the
  // search text, Ctrl+H Replace.
  const int search = modifiers == wxMOD_CONTROL && key == 'F'      ? kCommandFind
                     : modifiers == wxMOD_NONE && key == WXK_F3    ? kCommandFindNext
                     : modifiers == wxMOD_CONTROL && key == WXK_F3 ? kCommandUseSelectionForFind
                     : modifiers == wxMOD_CONTROL && key == 'H'    ? kCommandReplace
                                                                   : 0;
  // A search command that is not enabled falls through, and the key goes on like any other.
  if (search && IsPaneSearchCommandEnabled(*this, search)) {
    RunPaneSearchCommand(*this, search);
    return;
  }
  if (key == WXK_TAB) {
    Navigate(modifiers & wxMOD_SHIFT ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  const bool cut = (modifiers == wxMOD_CONTROL && key == 'X') || (modifiers == wxMOD_SHIFT && key == WXK_DELETE);
  const bool copy = cut || (modifiers == wxMOD_CONTROL && (key == 'C' || key == WXK_INSERT));
  const bool paste = (modifiers == wxMOD_CONTROL && key == 'V') || (modifiers == wxMOD_SHIFT && key == WXK_INSERT);
  // A cut counts as a copy. The notice goes out before Skip lets the field fill the clipboard, so
  // the owner knows beforehand whose text it is.
  if (copy && GetSelectionStart() != GetSelectionEnd()) owner_.NoteOwnClipboardCopy();
  // This moves the selection only; the field's own cut, reached by Skip, then takes the widened
  // stretch.
  if (cut) SmartCutSelection();
  if (paste && PasteClipboard()) return;
  event.Skip();
}

// The menu's way to the same steps as the keys, in the same order: notice, widening, then the
// field's own command.
void MainWindowEditView::OnCopyCommand(wxCommandEvent& event) {
  if (GetSelectionStart() != GetSelectionEnd()) owner_.NoteOwnClipboardCopy();
  if (event.GetId() == wxID_CUT) SmartCutSelection();
  event.Skip();
}

void MainWindowEditView::SmartCutSelection() {
  // In a pane that can't be edited nothing will be cut, so the selection stays as the user made
  // it.
  if (!smartCutAndPaste_ || !IsEditable() || GetSelectionStart() == GetSelectionEnd()) return;
  const CutRange range = SmartCutRange(PaneText(), SelectionStartUnits(), SelectionEndUnits());
  SelectUnits(range.start, range.end);
}

bool MainWindowEditView::PasteClipboard() {
  if (!IsEditable()) return false;
  wxString pasted;
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    // A clipboard without text leaves the string empty, and the method then returns false below.
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) pasted = data.GetText();
    wxTheClipboard->Close();
  }
  std::u16string text = zr::Utf8ToUtf16(pasted.utf8_string());
  pasted.clear();
  // Refused characters are the field's to report.
  if (text.empty() || RefusedCharacter(text, false, true)) return false;
  const std::u16string& all = PaneText();
  const uint32_t start = SelectionStartUnits(), end = SelectionEndUnits();
  // The source text stays within what the pad takes.
  if (sourcePane_) {
    // The selection is about to be replaced and doesn't count. If the limit were 100, a text of 98
    // units with 3 selected would keep 95 and have room for 5.
    const size_t kept = all.size() - (end - start);
    // A text already over the limit gets no room; the plain subtraction would wrap round to a huge
    // number.
    const size_t room = kept < kMaxSourceText ? kMaxSourceText - kept : 0;
    if (text.size() > room) {
      text = std::u16string(CapText(text, room));
      owner_.NoteSourceCut();
      // True although nothing went in: false would start the field's own paste, without this
      // limit.
      if (text.empty()) return true;
    }
  }
  // Zero stands for no neighbour, at the start or the end of the text.
  const char16_t before = start > 0 ? all[start - 1] : 0;
  const char16_t after = end < all.size() ? all[end] : 0;
  const std::u16string put = smartCutAndPaste_ ? SmartPasteText(before, text, after) : text;
  const wxString lines = wxString::FromUTF8(zr::Utf16ToUtf8(NativeToNewline(put)));
  RunNamedCommand(EditCommand::kPaste, [&] { ReplaceSelection(lines); });
  return true;
}

void MainWindowEditView::OnDragOver(wxStyledTextEvent& event) {
  if (AcceptsDrop()) {
    event.Skip();
    return;
  }
  event.SetDragResult(wxDragNone);
  // At the drop itself the text is emptied as well, so that nothing is left to insert.
  if (event.GetEventType() == wxEVT_STC_DO_DROP) event.SetString(wxString());
}

void MainWindowEditView::OnStartDrag(wxStyledTextEvent& event) {
  // An empty drag text starts no drag.
  if (!dragAllowed_) event.SetDragText(wxString());
  event.Skip();
}

void MainWindowEditView::OnRightDown(wxMouseEvent& event) {
  const int position = PositionFromPoint(event.GetPosition());
  const int start = GetSelectionStart(), end = GetSelectionEnd();
  // With 5 to 9 selected, a press at 7 keeps the selection for the menu's commands, while one at
  // 12 puts the caret there.
  if (position < start || position > end || start == end) SetEmptySelection(position);
  SetFocus();
  // The press goes on, so that the toolkit makes the context-menu event of it (the pad's menu).
  event.Skip();
}

void MainWindowEditView::OnMouseMove(wxMouseEvent& event) {
  // Screen points, since the owner hears from both panes and each has its own client origin.
  owner_.NotePaneMouseMove(ClientToScreen(event.GetPosition()));
  event.Skip();
}

void MainWindowEditView::UpdateHighlight(bool force) {
  if (busy_ > 0 || !owner_.HighlightEnabled()) return;
  MainWindowEditView* source = owner_.GetSourceView();
  MainWindowEditView* translation = owner_.GetTranslationView();
  if (!source || !translation) return;
  // Without records (while the text is edited) nothing can be marked: the marks only go, and the
  // text's positions are not worked out on every keystroke.
  if (owner_.GetSentenceRecords().Records().empty()) {
    const SentenceLookup none;
    // A pane that has no marks left is passed over, so typing without records costs a comparison
    // and no drawing.
    for (MainWindowEditView* pane : {source, translation})
      if (pane->Marks() != PaneHighlight{} || pane->first_ != none || pane->last_ != none)
        pane->SetHighlightRecords(none, none);
    return;
  }
  SelectionLookups found =
      LookUpSelection(owner_.GetSentenceRecords(), Side(), SelectionStartUnits(), SelectionEndUnits(), OffsetMap());
  if (!found.found) force = true;
  // A caret moving within the same records stops here; otherwise the marks would be redrawn and
  // the other pane scrolled at each step.
  if (!force && found.first == first_ && found.last == last_) return;
  // Both panes get the same records, and each works out its own ranges from them.
  source->SetHighlightRecords(found.first, found.last);
  translation->SetHighlightRecords(found.first, found.last);
  (this == source ? translation : source)->ShowMarks();
}

// Keeps the records for UpdateHighlight to compare with next time. The same records give different
// ranges in the two panes, through Side and the pane's own offset map.
void MainWindowEditView::SetHighlightRecords(const SentenceLookup& first, const SentenceLookup& last) {
  first_ = first;
  last_ = last;
  PutMarks(HighlightRanges(owner_.GetSentenceRecords(), first, last, Side(), OffsetMap()));
}

void MainWindowEditView::PutMarks(const PaneHighlight& marks) {
  const int length = GetLength();
  for (int indicator : {kSentenceIndicator, kWordUnderlineIndicator, kWordColourIndicator}) {
    // Clearing and filling act on the current indicator, so it has to be chosen before each of
    // them.
    SetIndicatorCurrent(indicator);
    IndicatorClearRange(0, length);
  }
  marks_ = marks;
  auto fill = [this](int indicator, const PaneRange& range) {
    if (range.end <= range.start) return;
    const int from = ToControl(range.start);
    SetIndicatorCurrent(indicator);
    // The control wants a length in bytes, not an end: unit 1 to 2 of "aéb" is byte 1 with length
    // 2.
    IndicatorFillRange(from, ToControl(range.end) - from);
  };
  fill(kSentenceIndicator, marks.sentence);
  // The word is marked twice, by a line under it and by its text colour.
  fill(kWordUnderlineIndicator, marks.word);
  fill(kWordColourIndicator, marks.word);
}

void MainWindowEditView::ShowMarks() {
  // The word is the narrower target; the sentence serves when no word is marked.
  const PaneRange& range = marks_.word.end > marks_.word.start ? marks_.word : marks_.sentence;
  if (range.end <= range.start) return;
  // The second argument has priority when the range doesn't fit, so the start of the marks is what
  // shows.
  ScrollRange(ToControl(range.end), ToControl(range.start));
}

}  // namespace glanceword
