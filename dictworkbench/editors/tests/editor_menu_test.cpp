// Menu 4105, the entry editor's context-menu additions, in each interface language against the
// checked-in dumps (a changed dump is written beside the build's tests to compare).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dictworkbench/editors/editor_texts.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EditorMenuTest, Menu4105DumpsAsExpected) {
  const char* const languages[] = {"en", "ja", "es"};
  for (int index = 0; index < 3; ++index) {
    const std::string language = languages[index];
    const std::string name = "menu4105-" + language + ".json";
    const std::string actual = MenuJson({EditorContextMenu(index)});
    const std::string expected = ReadText(std::string(ZR_EDITORS_EXPECTED) + "/" + name);
    if (actual != expected) std::ofstream(name, std::ios::binary) << actual;
    EXPECT_TRUE(actual == expected) << name << " differs; see the one written in the test's folder";
  }
}

}  // namespace
