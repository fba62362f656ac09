// Tests of the per-language resource names and the resource table.
#include "platform/ui/resource_table.h"

#include <gtest/gtest.h>

namespace {

using zr::ui::MakeResourceName;
using zr::ui::ResourceTable;

TEST(ResourceNameTest, IsTheTextOfTheExpressionNotItsValue) {
  EXPECT_EQ(MakeResourceName(214, 1), "214+1*10000");
  EXPECT_EQ(MakeResourceName(300, 0), "300+0*10000");
  EXPECT_EQ(MakeResourceName(300, 2), "300+2*10000");
  // Each call gives its own text; an earlier result is not overwritten by a later call.
  std::string first = MakeResourceName(100, 0);
  std::string second = MakeResourceName(101, 1);
  EXPECT_EQ(first, "100+0*10000");
  EXPECT_EQ(second, "101+1*10000");
}

TEST(ResourceTableTest, KeysByTypeAndName) {
  ResourceTable table;
  // A dialog and a registration script share the number 100.
  EXPECT_TRUE(table.Add("DIALOG", zr::ui::NumberedResourceName(100), "dialog"));
  EXPECT_TRUE(table.Add("REGISTRY", zr::ui::NumberedResourceName(100), "script"));
  EXPECT_TRUE(table.Add("DIALOG", MakeResourceName(100, 1), "dialog in Japanese"));
  EXPECT_FALSE(table.Add("DIALOG", "#100", "another")) << "a name is taken once per type";

  ASSERT_NE(table.Find("DIALOG", "#100"), nullptr);
  EXPECT_EQ(*table.Find("DIALOG", "#100"), "dialog");
  EXPECT_EQ(*table.Find("REGISTRY", "#100"), "script");
  EXPECT_EQ(*table.Find("DIALOG", "100+1*10000"), "dialog in Japanese");
  EXPECT_EQ(table.Find("BITMAP", "#100"), nullptr);
  EXPECT_EQ(table.Find("DIALOG", "100"), nullptr) << "a number and its name are different keys";
  EXPECT_EQ(table.size(), 3u);
}

TEST(ResourceTableTest, KeepsBinaryDataWhole) {
  ResourceTable table;
  std::string bytes("a\0b\xff", 4);
  table.Add("BITMAP", "#4000", bytes);
  EXPECT_EQ(*table.Find("BITMAP", "#4000"), bytes);
}

}  // namespace
