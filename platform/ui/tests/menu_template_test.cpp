// Tests of menu templates read from XRC documents.
#include "platform/ui/menu_template.h"

#include <gtest/gtest.h>

namespace {

using zr::ui::MenuTemplateItem;
using zr::ui::ReadMenuTemplate;

std::string Document(const std::string& objects) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource version=\"2.5.3.0\">\n"
         "<object class=\"wxMenu\" name=\"4122+0*10000\">\n" +
         objects + "\n</object>\n</resource>\n";
}

// A single underscore marks the access key and becomes &, while a doubled one stands for itself:
// "A_bout R__D" gives "A&bout R_D". The accelerator is joined to the label after a tab. An item
// without a label keeps its number and an empty text, and a pop-up has number 0 with its items
// nested.
TEST(MenuTemplateTest, ReadsCommandsSeparatorsAndPopupsInOrder) {
  std::string error;
  auto items = ReadMenuTemplate(
      Document("<object class=\"wxMenuItem\" name=\"5001\"><label>A_bout R__D &amp; Co</label></object>"
               "<object class=\"wxMenuItem\" name=\"57670\"><label>ヘルプ(_H)</label><accel>F1</accel></object>"
               "<object class=\"separator\"/>"
               "<object class=\"wxMenu\"><label>Edit</label>"
               "  <object class=\"wxMenuItem\" name=\"57643\"><label>_Undo</label><accel>Ctrl+Z</accel></object>"
               "</object>"
               "<object class=\"wxMenuItem\" name=\"5004\"/>"
               "<object class=\"wxMenuItem\" name=\"5009\"><label>Line\\\\Two\\tX</label>"
               "<checkable>1</checkable></object>"),
      &error);
  // Stops here on failure, as the lines below read the list.
  ASSERT_TRUE(items) << error;
  const std::vector<MenuTemplateItem> expected = {
      {5001, "A&bout R_D & Co", false, {}},
      {57670, "ヘルプ(&H)\tF1", false, {}},
      {},
      {0, "Edit", false, {{57643, "&Undo\tCtrl+Z", false, {}}}},
      {5004, "", false, {}},
      {5009, "Line\\Two\tX", true, {}},
  };
  EXPECT_EQ(*items, expected);
  EXPECT_TRUE((*items)[2].IsSeparator());
  // The pop-up has number 0 and still is no separator, so the number alone does not decide it.
  EXPECT_FALSE((*items)[3].IsSeparator());
}

// Command numbers run from 1 to 65535 and the whole name must be a number, so 0, 65536 and "12x"
// are refused. An empty document counts as malformed XML, and the root must be a resource with
// exactly one menu in it.
TEST(MenuTemplateTest, RefusesWhatIsNotAMenuTemplate) {
  const struct {
    std::string document;
    std::string error;
  } cases[] = {
      {"<resource><object class=\"wxMenu\">", "not well-formed XML"},
      {"", "not well-formed XML"},
      {"<resource><object class=\"DialogTemplate\"/></resource>", "one object of class \"wxMenu\""},
      {"<other><object class=\"wxMenu\"/></other>", "one object of class \"wxMenu\""},
      {"<resource><object class=\"wxMenu\"/><object class=\"wxMenu\"/></resource>", "one object of class"},
      {Document("<object class=\"wxMenuItem\" name=\"About\"><label>x</label></object>"), "command number"},
      {Document("<object class=\"wxMenuItem\" name=\"0\"/>"), "not \"0\""},
      {Document("<object class=\"wxMenuItem\" name=\"65536\"/>"), "not \"65536\""},
      {Document("<object class=\"wxMenuItem\" name=\"12x\"/>"), "not \"12x\""},
      {Document("<object class=\"wxMenu\"><label>Empty</label></object>"), "line 4: a pop-up without items"},
      {Document("<object class=\"wxButton\" name=\"1\"/>"), "unknown object class \"wxButton\""},
      {Document("<object class=\"wxMenuItem\" name=\"1\"><bitmap>x</bitmap></object>"), "unexpected element <bitmap>"},
      {Document("<item/>"), "unexpected element <item>"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that a message cannot carry over from the one before.
    std::string error;
    EXPECT_FALSE(ReadMenuTemplate(c.document, &error)) << c.document;
    // The expected text need only occur somewhere in the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.document << " gave: " << error;
  }
}

// Entries are named by number and language, so menu 4124 in language 1 is "4124+1*10000". A
// missing entry and an unreadable one both give an empty list, which the caller cannot tell apart.
TEST(MenuTemplateTest, LoadsByNumberAndLanguageAndGivesNothingForAMissingOrBadMenu) {
  zr::ui::ResourceTable table;
  table.Add(zr::ui::kMenuResourceType, "4124+1*10000",
            Document("<object class=\"wxMenuItem\" name=\"5001\"><label>情報</label></object>"));
  // Well-formed XML, but without a menu in it.
  table.Add(zr::ui::kMenuResourceType, "4124+2*10000", "<resource/>");
  table.Add("DIALOG", "4125+0*10000", Document("<object class=\"wxMenuItem\" name=\"5001\"><label>x</label></object>"));
  const std::vector<MenuTemplateItem> japanese = {{5001, "情報", false, {}}};
  EXPECT_EQ(zr::ui::LoadMenuTemplate(table, 4124, 1), japanese);
  // Language 0 has no entry, and the one for language 1 is not used in its place.
  EXPECT_TRUE(zr::ui::LoadMenuTemplate(table, 4124, 0).empty());
  EXPECT_TRUE(zr::ui::LoadMenuTemplate(table, 4124, 2).empty());
  EXPECT_TRUE(zr::ui::LoadMenuTemplate(table, 4125, 0).empty()) << "a dialog is not a menu";
}

}  // namespace
