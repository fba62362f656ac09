// The workbench's Errors window, its window-free half: the rows of list-mode errors (merged per
// entry), the error shown in the detail field, the Edit and Clear actions and the idle pass that
// shows or hides the window. Its window half (ErrorWindowView) draws the list and the field.
// (client/ has a window of the same name for other programs; this one is the workbench's.)
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "appframework/idle_owner.h"
#include "dictworkbench/errors/error_pane.h"
#include "dictworkbench/errors/error_sink.h"

namespace workbench {

// What the Errors window asks of the main window.
class ErrorWindowOwner {
 public:
  virtual ~ErrorWindowOwner() = default;
  virtual ErrorPane* GetErrorPane() = 0;
  virtual void AdjustErrorPaneHeight() = 0;
  // Opens the user-dictionary entry in the entry editor, for the dictionary of that name.
  virtual void ShowEntryForEditing(IDispatch* entry, const std::u16string& dictionary) = 0;
  // The entry's part-of-speech name, first inflected form and other forms joined by ", ";
  // throws the HRESULT of a failing call.
  virtual void GetEntryInflectionTexts(IDispatch* entry, std::u16string& partOfSpeech, std::u16string& firstForm,
                                       std::u16string& otherForms) = 0;
  virtual std::u16string GetPOSAbbreviation(const std::u16string& partOfSpeech,
                                            const std::u16string& subPartOfSpeech) = 0;
};

// The window half: list, detail field, buttons and the window itself.
class ErrorWindowView {
 public:
  virtual ~ErrorWindowView() = default;
  virtual bool IsWindowShown() = 0;
  virtual void ShowWindow(bool show) = 0;
  virtual void ShowDetailText(const std::u16string& text) = 0;
  virtual void EnableButtons(bool edit, bool clear) = 0;
  virtual void SetClearLabel(const std::u16string& label) = 0;
  // Gives the detail field no height (its width and place kept).
  virtual void CollapseDetail() = 0;
  // Shows the list pane and the buttons only while there are rows, and lays the panes out.
  virtual void LayOutPanes(bool hasRows) = 0;
  // The list rebuilds its layout and repaints; `selection` may have moved.
  virtual void RelayoutList() = 0;
  // Whether a new row at `index` falls among the list's shown row slots.
  virtual bool RowInView(size_t index) = 0;
};

class ErrorLoggingWindow : public UDTranslationErrorHelperClass::ErrorCallback, public IdleOwner::Idler {
 public:
  ErrorLoggingWindow(ErrorWindowOwner& owner, ErrorWindowView& view);

  void NoteError(const LoggedError& error) override;
  void LoggingBoundary(bool listMode) override;
  int DoIdleWork() override;

  // Arms the opening of the window and runs the idle pass at once (after an import).
  void Refresh();
  // Drops the rows about the entry and every row no longer active (after the entry was saved).
  void RemoveErrorsForEntry(IDispatch* entry);
  bool CanEditCurrent() const;
  void EditCurrent();
  void ClearSelected();
  // The user closed the window: it empties and hides, and opens by itself again.
  void Close();
  void SelectRow(int index);
  void UpdateOnIdle();

  const std::vector<LoggedError>& Errors() const { return errors_; }
  const LoggedError& Current() const { return current_; }
  int Selection() const { return selection_; }

 private:
  void ShowCurrent(const LoggedError& error);
  void HideCurrent();
  void UpdateButtons();
  std::u16string BuildListText(const LoggedError& error) const;
  // The first row about the entry (by COM identity), or -1.
  int RowAbout(IDispatch* entry) const;
  // Rebuilds the index of rows by entry after rows were removed.
  void Reindex();

  ErrorWindowOwner& owner_;
  ErrorWindowView& view_;
  std::vector<LoggedError> errors_;
  // Beside each row, the identity of the entry its details name (null for none), and the first
  // row of each such entry: an import of thousands of errors merges without asking every row.
  std::vector<zr::ComPtr<IUnknown>> rowEntries_;
  std::unordered_map<IUnknown*, size_t> firstRowOf_;
  LoggedError current_;
  int selection_ = -1;
  bool listDirty_ = false;
  bool stateDirty_ = false;
  bool autoOpenArmed_ = true;
};

}  // namespace workbench
