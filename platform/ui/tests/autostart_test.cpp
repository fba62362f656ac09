// The autostart entry: where it goes, what it says, how the Exec line quotes, and refusals.
#include "platform/ui/autostart.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace {

using zr::ui::Autostart;
using zr::ui::QuoteExecArgument;

// A temporary XDG_CONFIG_HOME for one test.
class AutostartTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's of folder_, so each test gets an empty
    // folder of its own and must read folder_ only after this line.
    ASSERT_NE(mkdtemp(folder_), nullptr);
    // Copied before setenv replaces the value, as the pointer from getenv need not stay valid
    // after it. An unset variable leaves previous_ empty, which lets TearDown unset it again
    // instead of setting it to an empty text.
    if (const char* old = getenv("XDG_CONFIG_HOME")) previous_ = old;
    setenv("XDG_CONFIG_HOME", folder_, 1);
  }
  void TearDown() override {
    if (previous_)
      setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(folder_);
  }
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A writable array, not a pointer to a literal, because mkdtemp changes it in place; the
  // template's six closing X's are required.
  char folder_[32] = "/tmp/zr-autostart-XXXXXX";
  std::optional<std::string> previous_;
};

TEST_F(AutostartTest, WritesAndRemovesTheEntryInTheConfigFolder) {
  Autostart autostart("Glanceword");
  const std::filesystem::path entry = std::filesystem::path(folder_) / "autostart" / "Glanceword.desktop";
  EXPECT_EQ(autostart.EntryPath(), entry);
  EXPECT_FALSE(autostart.IsEnabled());
  ASSERT_TRUE(autostart.Enable("/opt/zr/bin/glanceword", {"/Startup"}));
  EXPECT_TRUE(autostart.IsEnabled());
  EXPECT_EQ(Read(entry),
            "[Desktop Entry]\nType=Application\nName=Glanceword\nExec=/opt/zr/bin/glanceword /Startup\n"
            "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
  ASSERT_TRUE(autostart.Enable("/opt/zr/bin/glanceword", {}));
  // The newline right after the path is part of the search: it matches only if the "/Startup" of
  // the first Enable is gone.
  EXPECT_NE(Read(entry).find("Exec=/opt/zr/bin/glanceword\n"), std::string::npos) << "rewritten in place";
  EXPECT_TRUE(autostart.Disable());
  EXPECT_FALSE(autostart.IsEnabled());
  EXPECT_TRUE(autostart.Disable()) << "nothing left to remove is no failure";
  // The iterator throws for a missing folder, so this also needs Disable to remove just the entry
  // and leave the "autostart" folder standing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(entry.parent_path()), {}), 0) << "no temporary left";
}

TEST_F(AutostartTest, WithoutAProgramPathNothingIsWritten) {
  Autostart autostart("Glanceword");
  EXPECT_FALSE(autostart.Enable("", {"/Startup"}));
  EXPECT_FALSE(autostart.Enable("glanceword", {"/Startup"})) << "a relative path depends on the session's folder";
  EXPECT_FALSE(autostart.IsEnabled());
  // A refusal has to come before any folder is made: not even an empty "autostart" may appear.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_) / "autostart"));
}

TEST_F(AutostartTest, NamesThatAreNoPlainFileNameAreRefused) {
  for (const char* name : {"", "../evil", "a/b", ".hidden", "with space"}) {
    Autostart autostart(name);
    EXPECT_TRUE(autostart.EntryPath().empty()) << name;
    // "/bin/true" is an absolute path, so the name alone can be the reason for the refusal.
    EXPECT_FALSE(autostart.Enable("/bin/true", {})) << name;
    EXPECT_FALSE(autostart.IsEnabled()) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_) / "autostart"));
}

TEST_F(AutostartTest, ARelativeConfigHomeFallsBackToHome) {
  // This folder is never created; EntryPath only has to compute the path.
  const std::string home = std::string(folder_) + "/home";
  const char* oldHome = getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  // HOME is put back at the end of the test by hand, since the fixture restores XDG_CONFIG_HOME
  // alone.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(Autostart("Glanceword").EntryPath(),
            std::filesystem::path(home) / ".config" / "autostart" / "Glanceword.desktop");
  setenv("HOME", savedHome.c_str(), 1);
}

// Two layers of escaping apply in turn: first the quoting of the argument, then that of the file's
// string values, which doubles each backslash. So $HOME becomes \$HOME within quotes and then
// \\$HOME, and one backslash becomes two, then four. A tab is touched by the second layer only and
// ends as \t with a single backslash. A percent sign is doubled but needs no quotes by itself, and
// an empty argument becomes a pair of quotes so that it is not lost.
TEST(QuoteExecArgumentTest, QuotesAndEscapesByTheDesktopEntryRules) {
  struct Case {
    const char* argument;
    const char* quoted;
  } cases[] = {
      {"/Startup", "/Startup"},
      {"/opt/My Programs/pad", "\"/opt/My Programs/pad\""},
      {"100%", "100%%"},
      {"a%b c", "\"a%%b c\""},
      {"say \"hi\"", "\"say \\\\\"hi\\\\\"\""},  // \" inside quotes, its backslash escaped again
      {"$HOME", "\"\\\\$HOME\""},
      {"back\\slash", "\"back\\\\\\\\slash\""},  // \\ inside quotes, each escaped again
      {"it's", "\"it's\""},
      {"tab\there", "\"tab\\there\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
}

}  // namespace
