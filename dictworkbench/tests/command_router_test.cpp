// The main window's command routing: each id goes to the part that added it last and answers it
// now; a command nobody answers, or whose rule disables it, is not run.
#include "dictworkbench/command_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandRouterTest, EachCommandGoesToThePartThatAnswersIt) {
  CommandRouter router;
  std::vector<std::string> ran;
  bool textFocused = false;
  bool pasteEnabled = false;
  // The list's range, then a part that answers some of its ids only while a field has the focus,
  // then a command whose rule disables it.
  router.Add(
      100, 109, [](int, CommandUpdate&) {}, [&](int id) { ran.push_back("list " + std::to_string(id)); });
  router.Add(
      103, [](int, CommandUpdate& update) { update.checked = true; }, [&](int) { ran.push_back("field 103"); },
      [&](int) { return textFocused; });
  router.Add(
      200, [&](int, CommandUpdate& update) { update.enabled = pasteEnabled; }, [&](int) { ran.push_back("paste"); });

  const struct {
    const char* what;
    int id;
    bool focused;
    bool paste;
    bool runs;
    const char* by;
  } cases[] = {
      {"an id of the range", 105, false, false, true, "list 105"},
      {"the field's id while it has no focus", 103, false, false, true, "list 103"},
      {"the field's id while it has the focus", 103, true, false, true, "field 103"},
      {"an id nobody answers", 150, false, false, false, ""},
      {"a command its rule disables", 200, false, false, false, ""},
      {"the same command enabled", 200, false, true, true, "paste"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    textFocused = c.focused;
    pasteEnabled = c.paste;
    ran.clear();
    EXPECT_EQ(router.Update(c.id).enabled, c.runs);
    EXPECT_EQ(router.Run(c.id), c.runs);
    EXPECT_EQ(ran, c.runs ? std::vector<std::string>{c.by} : std::vector<std::string>{});
  }
  textFocused = true;
  EXPECT_TRUE(router.Update(103).checked);
  EXPECT_FALSE(router.Answers(99));
  EXPECT_TRUE(router.Answers(109));
}

}  // namespace
