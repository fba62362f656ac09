// A pane of the translation pad: the text field on the styled-text control with the pad's
// editing rules (word wrap, Enter types a line feed, Tab moves on, Escape does nothing, grey when
// read-only), positions in UTF-16 units, the sentence and word marks, drops on the source pane
// only and the copy that the clipboard observer must not translate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appframework/wx_text_field.h"
#include "translationpad/sentence_records.h"

namespace glanceword {

class MainWindowEditView;

// What a pane needs of the pad's main window.
class PadViewOwner {
 public:
  virtual ~PadViewOwner() = default;
  virtual MainWindowEditView* GetSourceView() = 0;
  virtual MainWindowEditView* GetTranslationView() = 0;
  virtual const SentenceRecords& GetSentenceRecords() = 0;
  virtual bool HighlightEnabled() = 0;
  virtual void NoteSourceTextChanged() = 0;
  // A pane put text on the clipboard.
  virtual void NoteOwnClipboardCopy() = 0;
  virtual void ShowPaneContextMenu(MainWindowEditView* pane, wxPoint screenPoint) = 0;
  // A paste into the source pane was cut to what the pad takes.
  virtual void NoteSourceCut() = 0;
  virtual void NotePaneMouseMove(wxPoint screenPoint) = 0;
  // The pointer left a pane (for another window, a menu or the desktop).
  virtual void NotePaneLeft(wxPoint screenPoint) = 0;
};

class MainWindowEditView : public EditText_Led {
 public:
  // Indicators of the marks; the word's are drawn over the sentence's.
  static constexpr int kSentenceIndicator = 8;
  static constexpr int kWordUnderlineIndicator = 9;
  static constexpr int kWordColourIndicator = 10;
  // How many changes Undo takes back.
  static constexpr size_t kUndoLevels = 10;

  MainWindowEditView(wxWindow* parent, wxWindowID id, PadViewOwner& owner, bool sourcePane);

  bool IsSourcePane() const { return sourcePane_; }
  PaneSide Side() const { return sourcePane_ ? PaneSide::kSource : PaneSide::kTranslation; }
  // The text (LF line ends) and its engine-form offset map, kept until the text changes.
  const std::u16string& PaneText();
  const LineEndOffsetMap& OffsetMap();
  // The program replaces or extends the text: no highlighting meanwhile.
  void SetPaneText(const std::u16string& text);
  void AppendPaneText(const std::u16string& text);
  // Replaces the LF-form text between two positions, also in a read-only pane (the pane's undo
  // history ends there: the sentence records describe the new text only).
  void ReplacePaneRange(uint32_t start, uint32_t end, const std::u16string& text);
  void SetPaneReadOnly(bool readOnly);
  // Gives the pane the font of a language.
  void SetPaneLanguage(const std::u16string& language);

  // Positions: UTF-16 units of the text and the control's own.
  int ToControl(uint32_t position);
  uint32_t FromControl(int position);
  uint32_t SelectionStartUnits() { return FromControl(GetSelectionStart()); }
  uint32_t SelectionEndUnits() { return FromControl(GetSelectionEnd()); }
  void SelectUnits(uint32_t start, uint32_t end) { SetSelection(ToControl(start), ToControl(end)); }
  // The character under a client point (UTF-16), or -1 when none.
  int CharacterAt(wxPoint clientPoint);
  // The client rectangle of a stretch of text on its first line.
  wxRect StretchRect(uint32_t start, uint32_t end);

  // Recomputes both panes' marks from this pane's selection.
  void UpdateHighlight(bool force);
  void SetHighlightRecords(const SentenceLookup& first, const SentenceLookup& last);
  const PaneHighlight& Marks() const { return marks_; }
  // Scrolls so that the marks show.
  void ShowMarks();

  void SetDragAllowed(bool on) { dragAllowed_ = on; }
  // Smart cut and paste: spaces around cut and pasted words kept right.
  void SetSmartCutAndPaste(bool on) { smartCutAndPaste_ = on; }

 protected:
  // The pad's own names of the changes Undo and Redo take back.
  std::string CommandName(EditCommand command) const override;

 private:
  void OnModified(wxStyledTextEvent& event);
  void OnUpdateUI(wxStyledTextEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnDragOver(wxStyledTextEvent& event);
  void OnStartDrag(wxStyledTextEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnCopyCommand(wxCommandEvent& event);
  // Widens a whole-word selection by one of the spaces around it, before it is cut.
  void SmartCutSelection();
  // Pastes the clipboard's text (with spaces kept right when smart cut and paste is on; in the source
  // pane no more than the pad takes, kMaxSourceText, with the owner told when it is cut); false
  // when the field's own paste applies (nothing to paste, a character the field refuses).
  bool PasteClipboard();
  void PutMarks(const PaneHighlight& marks);
  void PaintBackground();
  bool AcceptsDrop() const { return sourcePane_ && !GetReadOnly(); }
  void BuildPositions();

  PadViewOwner& owner_;
  bool sourcePane_;
  bool dragAllowed_ = true;
  bool smartCutAndPaste_ = true;
  int busy_ = 0;
  SentenceLookup first_, last_;
  PaneHighlight marks_;
  bool positionsValid_ = false;
  std::u16string text_;
  LineEndOffsetMap offsets_;
  std::vector<uint32_t> bytes_;  // the control's position of each UTF-16 unit, and of the end
};

}  // namespace glanceword
