// Buttons that keep their own label (run under Xvfb): with the toolkit's messages in Japanese, an
// OK button labelled "OK" still reads "OK", not the toolkit's stock text for it, whether the
// program made it or a dialog template did.
#include "platform/ui/wx_own_label_button.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/ui/resource_table.h"
#include "platform/ui/tests/wx_test_main.h"
#include "platform/ui/tests/wx_toolkit_texts.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

using zr::ui::ReadToolkitButton;
using zr::ui::ToolkitButton;

// The toolkit's messages in `language` for as long as this lives.
class ToolkitMessagesIn {
 public:
  explicit ToolkitMessagesIn(const char* language) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    setenv("LANGUAGE", language, 1);
    ++_nl_msg_cat_cntr;
  }

 private:
  zr::ui::MessageLanguageKept kept_;
};

}  // namespace

TEST(OwnLabelButtonTest, ShowsItsOwnLabelWhereTheToolkitWouldPutItsStockText) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  ToolkitMessagesIn japanese("ja");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "buttons");
  struct Case {
    wxWindowID id;
    const char* label;
    const char* shown;  // as the toolkit holds it, "_" before the access key
  } cases[] = {{wxID_OK, "OK", "OK"},
               {wxID_CANCEL, "&Cancel", "_Cancel"},
               {wxID_ANY, "Save_as && go", "Save__as & go"},
               {wxID_ANY, "キャンセル", "キャンセル"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ToolkitButton button =
        ReadToolkitButton(zr::ui::MakeOwnLabelButton(frame, c.id, wxString::FromUTF8(c.label)));
    EXPECT_EQ(button.label, c.shown);
    EXPECT_FALSE(button.stock);
    EXPECT_TRUE(button.underline);
  }
  frame->Destroy();
}

// A dialog template's buttons with a stock id show the template's text, in the toolkit's stock
// text's place ("OK(_O)" in Japanese for "OK"), whatever the label.
TEST(OwnLabelButtonTest, ADialogTemplatesStockButtonsShowTheTemplatesLabels) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  ToolkitMessagesIn japanese("ja");
  const std::string name = "705+1*10000";
  zr::ui::ResourceTable::Program().Add(
      zr::ui::kDialogResourceType, name,
      R"(<?xml version="1.0" encoding="UTF-8"?><resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">)"
      R"(<object class="DialogTemplate" name=")" +
          name +
          R"("><object class="wxBoxSizer"><orient>wxHORIZONTAL</orient>)"
          R"(<object class="sizeritem"><object class="wxButton" name="wxID_OK"><label>OK</label></object></object>)"
          R"(<object class="sizeritem"><object class="wxButton" name="wxID_CANCEL"><label>&amp;Cancel</label></object></object>)"
          R"(<object class="sizeritem"><object class="wxButton" name="wxID_HELP"><label>ヘルプ</label></object></object>)"
          R"(</object></object></resource>)");
  wxDialog dialog(nullptr, wxID_ANY, "template");
  ASSERT_TRUE(zr::ui::LoadDialogTemplate(&dialog, name));
  struct Case {
    wxWindowID id;
    const char* shown;
  } cases[] = {{wxID_OK, "OK"}, {wxID_CANCEL, "_Cancel"}, {wxID_HELP, "ヘルプ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const ToolkitButton button = ReadToolkitButton(dynamic_cast<wxButton*>(dialog.FindWindow(c.id)));
    EXPECT_EQ(button.label, c.shown);
    EXPECT_FALSE(button.stock);
  }
}
