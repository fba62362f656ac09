// Dialogs 811 and 311 on a display: what 811 opens with, its check box and its refusal of a
// shared column, and the progress dialog shown, filled and cancelled as its owner says; each
// dialog's dump compared in the three interface languages.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "appframework/alerts.h"
#include "appframework/tests/framework_test_support.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_combo_box.h"
#include "dictworkbench/conversion/wx_map_fields_dialog.h"
#include "dictworkbench/conversion/wx_progress_dialog.h"
#include "platform/ui/tests/wx_settle.h"

namespace {

// These display tests drive dialog 811, which maps entry fields to columns, and dialog 311, which
// shows progress. The 811 tests build a request, open the dialog without a modal loop and call
// Confirm directly, so the request itself shows what was written back. The 311 tests put a fake
// owner behind the dialog, whose flags decide when it is visible and whether it was cancelled. The
// last test passes both dialogs through Record, which compares a window dump with the expected one
// under the given name, once for each interface language.
void Record(wxWindow* window, const std::string& name) {
  CompareWindowDump(window, name, ZR_CONVERSION_EXPECTED, "ZR_CONVERSION_SHOTS");
}

// A skip raised in SetUp keeps the test body from running, so no window is created where there is
// no display.
class ConversionDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  }
};

ConversionFieldsRequest Request(int columns, ColumnMapping mapping, bool useOld, bool offer, std::string label) {
  ConversionFieldsRequest request;
  request.columnCount = columns;
  request.mapping = mapping;
  request.useOldFormat = useOld;
  request.offerOldFormat = offer;
  request.checkBoxLabel = std::move(label);
  return request;
}

TEST_F(ConversionDialogTest, FieldDialogOpensWithTheMapping) {
  // Column numbers count from zero and -1 means the field has no column. Here field 3 sits on
  // column 2 and field 2 on none.
  ConversionFieldsRequest request = Request(3, {0, 1, -1, 2, -1, -1, -1, -1}, false, true, "&Use Old Export Format");
  MapConversionFieldsDialog dialog(request);
  for (size_t field = 0; field < 8; ++field) {
    ComboBox_Led* box = dialog.FieldBox(field);
    ASSERT_NE(box, nullptr);
    // Three columns give four items, because a blank item for "no column" comes first.
    EXPECT_EQ(box->GetCount(), 4);
    // The blank item shifts every selection by one: column 2 is item 3, and -1 is item 0.
    EXPECT_EQ(box->GetCurSel(), request.mapping[field] + 1);
    EXPECT_TRUE(box->IsEnabled());
  }
  // Item texts count columns from one. Field 1 is on column 1, which selects item 2, whose text is
  // "2".
  EXPECT_EQ(dialog.FieldBox(1)->GetItemText(dialog.FieldBox(1)->GetCurSel()), u"2");
  EXPECT_EQ(dialog.FieldBox(2)->GetItemText(0), u" ");
  EXPECT_TRUE(dialog.OldFormatBox()->IsShown());
  EXPECT_FALSE(dialog.OldFormatBox()->GetValue());
}

TEST_F(ConversionDialogTest, CheckBoxStatesAndTheirBoxes) {
  // The last two columns are the expected results: whether the check box is visible, and whether
  // the field boxes can be used. The third case shows that a checked box disables the fields even
  // while it is hidden.
  const struct {
    const char* name;
    bool useOld, offer;
    const char* label;
    bool shown, enabled;
  } kCases[] = {
      {"offered, clear", false, true, "&Use Old Export Format", true, true},
      {"offered, checked", true, true, "&Use Old Export Format", true, false},
      {"not offered yet checked", true, false, "", false, false},
      {"empty label hides whatever is offered", false, true, "", false, true},
  };
  for (const auto& c : kCases) {
    ConversionFieldsRequest request = Request(2, {0, 1, -1, -1, -1, -1, -1, -1}, c.useOld, c.offer, c.label);
    MapConversionFieldsDialog dialog(request);
    EXPECT_EQ(dialog.OldFormatBox()->IsShown(), c.shown) << c.name;
    for (size_t field = 0; field < 8; ++field) EXPECT_EQ(dialog.FieldBox(field)->IsEnabled(), c.enabled) << c.name;
    // OK reads the mapping shown and the box, hidden or not.
    EXPECT_TRUE(dialog.Confirm()) << c.name;
    // Confirming without touching anything must hand back the flag as it came in, also when the
    // check box was never visible.
    EXPECT_EQ(request.useOldFormat, c.useOld) << c.name;
  }
}

TEST_F(ConversionDialogTest, UncheckingEnablesTheBoxesAgain) {
  ConversionFieldsRequest request = Request(2, {0, 1, -1, -1, -1, -1, -1, -1}, true, true, "&Use Old Export Format");
  MapConversionFieldsDialog dialog(request);
  EXPECT_FALSE(dialog.FieldBox(0)->IsEnabled());
  // SetValue changes the box without sending an event, so the click is built and processed by
  // hand. Without it the dialog would not run its handler and the field boxes would stay disabled.
  dialog.OldFormatBox()->SetValue(false);
  wxCommandEvent click(wxEVT_CHECKBOX, dialog.OldFormatBox()->GetId());
  click.SetEventObject(dialog.OldFormatBox());
  dialog.OldFormatBox()->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(dialog.FieldBox(0)->IsEnabled());
  EXPECT_TRUE(dialog.Confirm());
  EXPECT_FALSE(request.useOldFormat);
}

TEST_F(ConversionDialogTest, SharedColumnIsRefusedUntilChanged) {
  RecordedAlerts alerts("Lexiscope");
  // A one-column file: Source and Translation both on column 1, the old-format box checked.
  ConversionFieldsRequest request = Request(1, {0, 0, -1, -1, -1, -1, -1, -1}, true, true, "&Use Old Export Format");
  MapConversionFieldsDialog dialog(request);
  // The refusal applies although the old-format box is checked and the field boxes are disabled.
  EXPECT_FALSE(dialog.Confirm());
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].alert, 303);
  EXPECT_EQ(alerts.sink.shown[0].text, "You cannot assign two fields to the same column when exporting.");
  // Item 0 is the blank one, so field 1 loses its column and field 0 keeps column 0 alone. Fields
  // on -1 do not count as sharing a column, which is why the second Confirm succeeds.
  dialog.FieldBox(1)->SetCurSel(0);
  EXPECT_TRUE(dialog.Confirm());
  EXPECT_EQ(request.mapping, (ColumnMapping{0, -1, -1, -1, -1, -1, -1, -1}));
  // The count is still one, so the accepted Confirm raised no further alert.
  EXPECT_EQ(alerts.sink.shown.size(), 1u);
}

// Stands in for the owner that the progress dialog asks for its title, message and visibility. The
// test sets the public fields directly. DestroyProgressWindow does nothing because the dialogs
// here are local variables that end with their scope.
class FakeOwner : public ProgressNotificationWndOwner {
 public:
  explicit FakeOwner(wxWindow* parent) : parent_(parent) {}
  wxWindow* GetParentWindow() override { return parent_; }
  int GetShowThreshold() override { return 0; }
  std::string GetTitle() override { return title; }
  std::string GetMessage() override { return message; }
  bool IsCancelled() override { return cancelled; }
  // Cancelling also withdraws the request for the window, so a later UpdateDisplay would not show
  // the dialog again.
  void SetCancelled(bool c) override { cancelled = c, requested = false; }
  ISimpleTranslationProgress* GetProgressObject() override { return nullptr; }
  void DestroyProgressWindow() override {}
  bool IsWindowRequested() override { return requested; }

  std::string title = "Importing Entries";
  std::string message = "Processed %d bytes";
  bool cancelled = false, requested = false;

 private:
  wxWindow* parent_;
};

TEST_F(ConversionDialogTest, ProgressDialogFollowsItsOwner) {
  // The frame is created with new because Destroy deletes it later. The dialog is a local variable
  // in an inner block, so it is gone before its parent and the parent never tries to delete it.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
  frame->Show();
  FakeOwner owner(frame);
  {
    MyProgressNotificationWnd dialog(owner);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.GetTitle(), "Importing Entries");
    dialog.SetProgressCount(1234);
    // UpdateDisplay is called directly rather than waiting for an idle event. A new count alone
    // must not show the window while the owner has not requested it.
    dialog.UpdateDisplay();
    EXPECT_FALSE(dialog.IsShown());
    owner.requested = true;
    dialog.UpdateDisplay();
    EXPECT_TRUE(dialog.IsShown());
    auto* text = wxDynamicCast(dialog.FindWindow(1101), wxStaticText);
    ASSERT_NE(text, nullptr);
    // The owner's message is the format and the count its argument: "Processed %d bytes" with
    // 1234.
    EXPECT_EQ(text->GetLabel(), "Processed 1234 bytes");
    Click(dialog.FindWindow(wxID_CANCEL));
    EXPECT_TRUE(owner.cancelled);
    EXPECT_FALSE(dialog.IsShown());
  }
  frame->Destroy();
  // Destroy on a frame only queues the deletion, so the test waits until the frame has left the
  // list of top-level windows before it ends.
  zr::ui::SettleUntil([&] { return wxTopLevelWindows.Find(frame) == nullptr; }, std::chrono::seconds(10),
                      "the owner window to go");
}

TEST_F(ConversionDialogTest, DumpsInThreeLanguages) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
  frame->Show();
  const struct {
    int language;
    const char* suffix;
    const char* title;
    const char* message;
    const char* label;
  } kLanguages[] = {
      {0, "en", "Importing Entries", "Processed %d bytes", "&Use Old Export Format"},
      {1, "ja", "エントリを読み込んでいます", "%d バイト処理しました", "Verbatrix専用のテキスト変換(&U)"},
      {2, "es", "Importando entradas", " %d bytes procesados", "&Utilizar antiguo formato de Exportación"},
  };
  for (const auto& l : kLanguages) {
    // The language must be set before the dialogs are constructed, because their constructors pick
    // the template for the current interface language.
    ScopedUILanguage language(l.language);
    ConversionFieldsRequest request = Request(5, {0, 1, 2, 3, 4, -1, -1, -1}, false, true, l.label);
    {
      MapConversionFieldsDialog dialog(request, frame);
      // Show rather than ShowModal, so that the loop goes on to the dump without anyone pressing a
      // button.
      dialog.Show();
      Record(&dialog, std::string("map_fields_811_") + l.suffix);
    }
    FakeOwner owner(frame);
    owner.title = l.title;
    owner.message = l.message;
    owner.requested = true;
    // The dialog keeps a reference to its owner, so the owner is declared first and outlives it.
    MyProgressNotificationWnd progress(owner);
    progress.SetProgressCount(4096);
    progress.UpdateDisplay();
    Record(&progress, std::string("progress_311_") + l.suffix);
  }
  frame->Destroy();
  zr::ui::SettleUntil([&] { return wxTopLevelWindows.Find(frame) == nullptr; }, std::chrono::seconds(10),
                      "the owner window to go");
}

}  // namespace

int main(int argc, char** argv) {
  // A plain wxApp is no IdleOwner, so the progress dialogs in these tests refresh through their
  // own wxEVT_IDLE binding.
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
