// Dialog templates from the program's resource table on a display (run under Xvfb): controls,
// ids, texts and dialog units as the template gives them, and templates that cannot be loaded.
#include "platform/ui/wx_dialog_template.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>

#include "platform/ui/resource_table.h"
#include "platform/ui/tests/wx_test_main.h"
#include "platform/ui/wx_hot_key_ctrl.h"

namespace {

// Wraps the body in an XRC document with one root object, whose class is `root` and whose name is
// `name`. Both and the body are pasted in as they are, so a caller writes XML text: an ampersand
// in a label has to come as `&amp;`.
std::string Resource(const std::string& name, const std::string& root, const std::string& body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">)"
         R"(<object class=")" +
         root + R"(" name=")" + name + R"(">)" + body + "</object></resource>";
}

// LoadDialogTemplate is given a name and no text, so a test has to put its template into the
// program's table before it loads. The table outlives the test, which is why the tests here use
// different names. A `root` other than the default makes a template the loader has to refuse.
void AddTemplate(const std::string& name, const std::string& body, const std::string& root = "DialogTemplate") {
  zr::ui::ResourceTable::Program().Add(zr::ui::kDialogResourceType, name, Resource(name, root, body));
}

class DialogTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. A skip in SetUp also keeps the test body from running, so
    // no window is created without a display.
    if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  }
};

TEST_F(DialogTemplateTest, FillsAnExistingDialogWithNumberedControlsTextsAndDialogUnits) {
  // The texts use XRC's escapes inside XML's: `__` stands for one underscore, a single `_` for the
  // access-key mark `&`, two backslashes for one, and `&amp;` is already a plain `&` when XRC sees
  // it. The three controls are named in three ways that matter below: a large number, a small
  // number and a word.
  AddTemplate("700+1*10000", R"(<title>Caption __one_ two</title><size>200,100d</size>
    <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><border>7d</border><flag>wxALL</flag>
        <object class="wxStaticText" name="1001"><label>a__b \\ &amp;c</label></object></object>
      <object class="sizeritem">
        <object class="wxButton" name="1"><label>&amp;OK</label><size>40,15d</size></object></object>
      <object class="sizeritem">
        <object class="wxButton" name="cancel"><label>Cancel</label></object></object>
    </object>)");
  // The dialog exists before the load and has a title of its own, so the check of the title below
  // shows that the template replaced it.
  wxDialog dialog(nullptr, wxID_ANY, "before");
  ASSERT_TRUE(zr::ui::LoadDialogTemplate(&dialog, "700+1*10000"));

  // Traced: "Caption " stays, `__` gives `_`, "one" stays, the single `_` gives `&`, and " two"
  // stays.
  EXPECT_EQ(dialog.GetTitle().utf8_string(), "Caption _one& two");
  // Asserted rather than expected, because the children are then taken by index, in the order the
  // template lists them.
  ASSERT_EQ(dialog.GetChildren().size(), 3u);
  auto* text = wxDynamicCast(dialog.GetChildren()[0], wxStaticText);
  auto* ok = wxDynamicCast(dialog.GetChildren()[1], wxButton);
  ASSERT_TRUE(text && ok);
  // A name made of digits is the id itself, so the program can find the control by the number it
  // knows.
  EXPECT_EQ(text->GetId(), 1001);
  // In this C++ literal `\\` is one backslash, while the raw string of the template holds two: the
  // pair became one on the way.
  EXPECT_EQ(text->GetLabel().utf8_string(), "a_b \\ &c");
  EXPECT_EQ(ok->GetId(), 1);
  EXPECT_EQ(ok->GetLabel().utf8_string(), "&OK");
  EXPECT_NE(dialog.GetChildren()[2]->GetId(), 0) << "a control named by a word keeps the id the toolkit gave it";

  // Dialog units follow the dialog's font.
  EXPECT_EQ(ok->GetSize(), dialog.ConvertDialogToPixels(wxSize(40, 15)));
  const int border = dialog.ConvertDialogToPixels(wxSize(7, 0)).x;  // a border counts in x units
  // wxALL puts the 7 units on the top as well as on the left, and both are converted by width.
  // Converting the top border by height would give another number wherever the font's two units
  // differ in pixels.
  EXPECT_EQ(text->GetPosition(), wxPoint(border, border));
  // The template's size is checked as a lower bound for the client area, without the frame and
  // caption.
  wxSize client = dialog.GetClientSize(), least = dialog.ConvertDialogToPixels(wxSize(200, 100));
  EXPECT_GE(client.x, least.x);
  EXPECT_GE(client.y, least.y);

  // The title can be read by the template's name without making a dialog, and goes through the
  // same conversion of underscores as the loaded one.
  EXPECT_EQ(zr::ui::DialogTemplateTitle("700+1*10000"), "Caption _one& two");
}

// The hot-key control is named by its window class, "msctls_hotkey32": the template makes the
// recording control with its number, the template's width and a text box's height, and keys
// pressed in it record a chord instead of typing.
TEST_F(DialogTemplateTest, TheHotKeyClassMakesTheRecordingControlWithTheTemplatesWidth) {
  // A height of -1 leaves the height to the control. The text box 1103 gives it no size at all and
  // serves as the measure for the hot-key control above it.
  AddTemplate("704+0*10000", R"(<size>150,60d</size>
    <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><object class="msctls_hotkey32" name="1102"><size>120,-1d</size></object></object>
      <object class="sizeritem"><object class="wxTextCtrl" name="1103"/></object>
    </object>)");
  wxDialog dialog(nullptr, wxID_ANY, "hot key");
  ASSERT_TRUE(zr::ui::LoadDialogTemplate(&dialog, "704+0*10000"));
  // The casts give null for a window of another class as well as for a missing one, so the
  // assertion below checks the class and the number together.
  auto* key = wxDynamicCast(dialog.FindWindow(1102), zr::ui::HotKeyCtrl);
  auto* text = wxDynamicCast(dialog.FindWindow(1103), wxTextCtrl);
  ASSERT_TRUE(key && text);
  EXPECT_EQ(key->GetSize().x, dialog.ConvertDialogToPixels(wxSize(120, 0)).x);
  EXPECT_EQ(key->GetSize().y, text->GetSize().y) << "the height a text box has";
  EXPECT_EQ(key->GetMinSize().y, text->GetSize().y) << "which a sizer keeps";
  EXPECT_EQ(key->GetHotKey(), 0);
  // The high byte holds the modifiers and the low byte the key: 0x06 is Ctrl (2) plus Alt (4), and
  // 0x51 is the key Q. The 0 expected above is the value without a chord.
  key->SetHotKey(0x0651);
  EXPECT_EQ(key->GetValue().utf8_string(), "Ctrl + Alt + Q");
}

// A control the program makes itself (a list it draws) takes the place the template keeps for it
// under its number, and fills it as the template's sizer sizes it.
TEST_F(DialogTemplateTest, AProgramsOwnControlTakesThePlaceTheTemplateKeepsForIt) {
  // The class "unknown" is XRC's placeholder for a control that is attached later. Option 1
  // stretches it along the vertical sizer and wxEXPAND across it, and with no border it can cover
  // the whole client area.
  AddTemplate("705+0*10000", R"(<size>100,100d</size>
    <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><option>1</option><flag>wxEXPAND</flag>
        <object class="unknown" name="1001"/></object>
    </object>)");
  wxDialog dialog(nullptr, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
  // Both controls are made before the load, as children of the dialog. The first has the
  // placeholder's number; the second has a number the template doesn't mention, so attaching it
  // must fail and leave its parent alone.
  auto* list = new wxTextCtrl(&dialog, 1001, "list");
  auto* other = new wxTextCtrl(&dialog, 1002, "no place");
  ASSERT_TRUE(zr::ui::LoadDialogTemplate(&dialog, "705+0*10000"));
  EXPECT_FALSE(zr::ui::AttachTemplateControl(&dialog, other)) << "the template keeps no place for 1002";
  EXPECT_EQ(other->GetParent(), &dialog);
  ASSERT_TRUE(zr::ui::AttachTemplateControl(&dialog, list));
  EXPECT_EQ(list->GetId(), 1001);
  EXPECT_NE(list->GetParent(), &dialog) << "the list stands in its place, not on the dialog";
  dialog.SetClientSize(dialog.ConvertDialogToPixels(wxSize(100, 100)));
  // The order counts: the dialog's layout sizes the place, and the layout of the place, now the
  // list's parent, then sizes the list to it.
  dialog.Layout();
  list->GetParent()->Layout();
  EXPECT_EQ(list->GetSize(), dialog.GetClientSize()) << "the list fills the place, which fills the dialog";

  wxDialog plain(nullptr, wxID_ANY, "");
  auto* alone = new wxTextCtrl(&plain, 1001, "list");
  EXPECT_FALSE(zr::ui::AttachTemplateControl(&plain, alone)) << "no template loaded, no place";
}

TEST_F(DialogTemplateTest, TemplatesThatCannotBeLoadedLeaveTheWindowAsItWas) {
  // Well-formed and with a known control, but its root is a wxDialog where the loader expects a
  // DialogTemplate.
  AddTemplate("701+0*10000", R"(<object class="wxButton" name="1"><label>OK</label></object>)", "wxDialog");
  // The title and the second button would be fine by themselves. They are here to show that a
  // failure at the unknown class leaves neither of them behind in the dialog.
  AddTemplate("702+0*10000",
              R"(<title>after</title><object class="wxNoSuchControl" name="1"/><object class="wxButton" name="2"/>)");
  // Added directly, since Resource() would close the document and make it XML again.
  zr::ui::ResourceTable::Program().Add(zr::ui::kDialogResourceType, "703+0*10000", "<resource><object");
  struct Case {
    const char* name;
    const char* what;
  };
  const Case cases[] = {
      {"799+0*10000", "no such resource"},
      {"701+0*10000", "a root of another class"},
      {"702+0*10000", "a control class the toolkit does not know"},
      {"703+0*10000", "a document that is not XML"},
  };
  // A missing template gives an empty title, not a failure the caller has to handle.
  EXPECT_EQ(zr::ui::DialogTemplateTitle("799+0*10000"), "");
  // A new dialog for each case, so that whatever one failed load might leave can't be mistaken for
  // the work of the next. One child, the same pointer and the old title together mean that nothing
  // was added, replaced or renamed.
  for (const Case& c : cases) {
    wxDialog dialog(nullptr, wxID_ANY, "before");
    auto* kept = new wxButton(&dialog, 5, "kept");
    EXPECT_FALSE(zr::ui::LoadDialogTemplate(&dialog, c.name)) << c.what;
    ASSERT_EQ(dialog.GetChildren().size(), 1u) << c.what;
    EXPECT_EQ(dialog.GetChildren()[0], kept) << c.what;
    EXPECT_EQ(dialog.GetTitle(), "before") << c.what;
  }
}

}  // namespace

// wx windows need an initialised application object, which the stock main of the test framework
// doesn't provide.
int main(int argc, char** argv) { return RunTestsInWxApp(argc, argv); }
