// The windows of the engine's errors: the Errors tool window (its list of rows over the detail
// field with Edit and Clear) and the error pane at the foot of the main window.
#pragma once

#include <memory>

#include <wx/frame.h>
#include <wx/vlbox.h>

#include "appframework/wx_text_field.h"
#include "dictworkbench/errors/error_logging_window.h"

class wxButton;

namespace workbench {

class WxErrorLoggingWindow;

// The rows of the Errors window, severe ones in bold.
class ErrorListView : public wxVListBox {
 public:
  ErrorListView(wxWindow* parent, WxErrorLoggingWindow& window);
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

 private:
  WxErrorLoggingWindow& window_;
};

// The read-only detail field of the Errors window.
class ErrorField : public EditText_Led {
 public:
  explicit ErrorField(wxWindow* parent);
  static constexpr int DefaultHeight() { return 80; }
};

// The Errors window: a tool window owned by the main window, without maximize and minimize
// boxes; closing it empties and hides it.
class WxErrorLoggingWindow : public wxFrame, private ErrorWindowView {
 public:
  WxErrorLoggingWindow(wxWindow* mainWindow, ErrorWindowOwner& owner);
  ~WxErrorLoggingWindow() override;

  ErrorLoggingWindow& Errors() { return errors_; }
  // The detail field shows the interface language's font.
  void SetFieldLanguage();

 private:
  bool IsWindowShown() override { return IsShown(); }
  // Each time it comes up it stands over the middle of the main window (made before the main
  // window had its place, it would keep the screen's corner).
  void ShowWindow(bool show) override;
  void ShowDetailText(const std::u16string& text) override;
  void EnableButtons(bool edit, bool clear) override;
  void SetClearLabel(const std::u16string& label) override;
  void CollapseDetail() override;
  void LayOutPanes(bool hasRows) override;
  void RelayoutList() override;
  bool RowInView(size_t index) override;

  ErrorLoggingWindow errors_;
  ErrorListView* list_ = nullptr;
  ErrorField* field_ = nullptr;
  wxButton* edit_ = nullptr;
  wxButton* clear_ = nullptr;
  bool detailCollapsed_ = true;
};

// The main window's error pane: read-only, hidden until an error shows.
class WxErrorPane : public EditText_Led, public ErrorPane {
 public:
  explicit WxErrorPane(wxWindow* parent);

 protected:
  void SetPaneText(const std::u16string& text) override;
  int MeasureTextHeight(int width) override;
};

}  // namespace workbench
