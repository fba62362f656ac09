// Fakes of the Errors window's neighbours: entries, validation details, the main window and the
// window half.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/errors/error_logging_window.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace workbench::testing {

// An entry known by its word alone. FakeOwner derives the inflected forms from that word and turns
// "Transitive" into "vt".
class FakeUDEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_UDEntry>> {
 public:
  explicit FakeUDEntry(std::u16string word) : word(std::move(word)) {}
  HRESULT get_SourceSubPartOfSpeech(BSTR* name) override { return zr::PutBstr(name, u"Transitive"); }
  std::u16string word;
};

// Names the entry it was made with and keeps a reference to it. Two of these made for one entry
// are different objects, so only the entry can link their errors.
class FakeDetails : public zr::ComObject<zr::DualImpl<IUDValidationErrorDetails>> {
 public:
  explicit FakeDetails(IDispatch* entry) : entry_(entry) {}
  HRESULT get_WhichEntry(IDispatch** entry) override { return entry_.CopyTo(entry); }

 private:
  zr::ComPtr<IDispatch> entry_;
};

// Keeps the pane's last text and replaces font measuring with plain arithmetic.
class RecordingPane : public ErrorPane {
 public:
  std::u16string text;

 protected:
  void SetPaneText(const std::u16string& t) override { text = t; }
  // One unit per character at width 100: the 21 characters of "Error\nBad inflection." measure 21,
  // and GetNeededHeight adds 10 to make 31. The max keeps a width of 0 from dividing by zero.
  int MeasureTextHeight(int width) override { return static_cast<int>(text.size()) * 100 / std::max(width, 1); }
};

// Stands for the main window: counts the pane's height adjustments and notes each opened entry as
// word@dictionary, such as "run@mine".
class FakeOwner : public ErrorWindowOwner {
 public:
  ErrorPane* GetErrorPane() override { return &pane; }
  void AdjustErrorPaneHeight() override { ++adjusted; }
  void ShowEntryForEditing(IDispatch* entry, const std::u16string& dictionary) override {
    // The downcast is valid only for a FakeUDEntry passed by way of this same interface, as the
    // fixture's Entry() does.
    opened.push_back(static_cast<FakeUDEntry*>(static_cast<IDictionaryLookupResultEntry_UDEntry*>(entry))->word + u"@" +
                     dictionary);
  }
  void GetEntryInflectionTexts(IDispatch* entry, std::u16string& partOfSpeech, std::u16string& firstForm,
                               std::u16string& otherForms) override {
    auto* fake = static_cast<FakeUDEntry*>(static_cast<IDictionaryLookupResultEntry_UDEntry*>(entry));
    // Stands for a failing COM call, so that the fallback of the row text can be reached.
    if (fake->word == u"broken") throw zr::ComError(E_FAIL);
    partOfSpeech = u"Verb";
    firstForm = fake->word;
    otherForms = fake->word + u"s";
  }
  std::u16string GetPOSAbbreviation(const std::u16string&, const std::u16string& sub) override {
    return sub == u"Transitive" ? u"vt" : u"v";
  }

  RecordingPane pane;
  int adjusted = 0;
  std::vector<std::u16string> opened;
};

// Stores what the window last asked of its view. Nothing is drawn, and the list's relayout is
// ignored.
class FakeView : public ErrorWindowView {
 public:
  bool IsWindowShown() override { return shown; }
  void ShowWindow(bool show) override { shown = show; }
  void ShowDetailText(const std::u16string& text) override { detail = text; }
  void EnableButtons(bool e, bool c) override {
    editEnabled = e;
    clearEnabled = c;
  }
  void SetClearLabel(const std::u16string& label) override { clearLabel = label; }
  void CollapseDetail() override { ++collapsed; }
  void LayOutPanes(bool rows) override { hasRows = rows; }
  void RelayoutList() override {}
  // Pretends that the list has five row slots, indexes 0 to 4.
  bool RowInView(size_t index) override { return index < 5; }

  bool shown = false;
  std::u16string detail, clearLabel;
  bool editEnabled = false, clearEnabled = false, hasRows = false;
  int collapsed = 0;
};

}  // namespace workbench::testing
