// The pad program's window-free decisions: showing or hiding at start-up, the resident
// self-reference with its Run value and autostart entry, the capture hot key, the window behind
// the pad and the place beside its caret, the menu bar and tray menu, and the command texts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "appframework/start_with_desktop.h"
#include "client/ui_language.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/autostart.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_capture.h"
#include "translationpad/pad_menus.h"
#include "translationpad/pad_resident.h"
#include "translationpad/pad_texts.h"

namespace glanceword {

namespace {

// By these rows the window is shown unless the start-up switch is set and either the hot key is on
// or an icon is wanted and a tray exists. Residency is a separate question, answered by the hot
// key or the clipboard observer. So {true, false, true, false, true} is both shown and resident:
// the observer keeps the pad running but gives the user no way to call it up.
TEST(PadStartupTest, AStartWithTheSwitchHidesOnlyWhileThePadCanBeReached) {
  struct Case {
    bool startupSwitch, useHotKey, taskBarIcon, trayAvailable, srcFromClipboard;
    bool show, resident;
  };
  const Case cases[] = {
      // A start by hand always shows the window.
      {false, false, true, true, false, true, false},
      {false, true, true, true, false, true, true},
      // At log-in: hidden behind the tray icon or the hot key.
      {true, false, true, true, false, false, false},
      {true, true, false, true, false, false, true},
      {true, true, false, false, false, false, true},
      // Neither hot key nor icon: shown, or the user could never reach it.
      {true, false, false, true, false, true, false},
      // The icon is asked for but the desktop has no tray: shown.
      {true, false, true, false, false, true, false},
      {true, false, true, false, true, true, true},
      // The clipboard observer alone keeps it resident.
      {true, false, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    const StartupChoice choice =
        ChooseStartup({c.startupSwitch, c.useHotKey, c.taskBarIcon, c.trayAvailable, c.srcFromClipboard});
    // The parentheses around the braced value keep the preprocessor from taking its comma as one
    // between macro arguments.
    EXPECT_EQ(choice, (StartupChoice{c.show, c.resident}))
        << c.startupSwitch << c.useHotKey << c.taskBarIcon << c.trayAvailable << c.srcFromClipboard;
  }
}

TEST(PadStartupTest, TheFactsAndTheHotKeyComeFromTheSettingsWithTheirDefaults) {
  zr::TemporaryRegistry registry;
  GlancewordPrefFile prefs;
  // The switch and the tray state are passed in and come back unchanged; the other three facts are
  // read from the settings. With nothing stored, the icon is on while the hot key and the
  // clipboard observer are off.
  StartupFacts facts = ReadStartupFacts(prefs, true, false);
  EXPECT_TRUE(facts.startupSwitch);
  EXPECT_FALSE(facts.trayAvailable);
  EXPECT_FALSE(facts.useHotKey);
  EXPECT_TRUE(facts.taskBarIcon);
  EXPECT_FALSE(facts.srcFromClipboard);
  // While UseHotKey is not set, the answer is the empty chord.
  EXPECT_EQ(ReadPadHotKeyChord(prefs), zr::ui::HotKeyChord{});

  prefs.SetDWORDValue("UseHotKey", 1);
  // UseHotKey alone is enough to get a chord: with no HotKey value stored it is Ctrl+Alt+Q.
  EXPECT_EQ(ReadPadHotKeyChord(prefs), (zr::ui::HotKeyChord{zr::ui::MOD_CONTROL | zr::ui::MOD_ALT, 'Q'}));
  // The low byte 0x51 is the letter 'Q' and the high byte 0x01 is the Shift flag, so a stored
  // value replaces the default modifiers as well as the key.
  prefs.SetDWORDValue("HotKey", 0x0151);  // Shift+Q
  EXPECT_EQ(ReadPadHotKeyChord(prefs), (zr::ui::HotKeyChord{zr::ui::MOD_SHIFT, 'Q'}));
  EXPECT_TRUE(ReadStartupFacts(prefs, false, true).useHotKey);
}

// Gives each test its own registry and configuration directory, and a plain counter in place of
// the real self-reference. The process id in the directory name keeps test processes running side
// by side apart. Member initializers run before the constructor body, so residency_ already exists
// when XDG_CONFIG_HOME is set; the tests thus need the directory to be looked up when entries are
// written.
class PadResidencyTest : public ::testing::Test {
 protected:
  PadResidencyTest() {
    config_ = std::filesystem::temp_directory_path() / ("glanceword-config-" + std::to_string(getpid()));
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  ~PadResidencyTest() override {
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config_);
  }
  // Answers "(none)" when the value cannot be read, so that a missing Run value differs from one
  // stored as an empty text.
  std::string RunValue() {
    RunAppPrefFile run;
    std::string value;
    return run.GetStringValue("Glanceword", value) ? value : "(none)";
  }
  bool EntryExists() { return std::filesystem::exists(config_ / "autostart" / "glanceword.desktop"); }

  zr::TemporaryRegistry registry_;
  std::filesystem::path config_;
  // Starts at 1 for the reference held before residency. A count of 2 means residency holds its
  // own, and 0 would mean it gave back one it had not taken.
  int references_ = 1;
  PadResidency residency_{[this] { ++references_; }, [this] { --references_; }, "/opt/zr/bin/glanceword"};
};

TEST_F(PadResidencyTest, ResidentWritesBothEntriesAndTakesOneReference) {
  residency_.SetResident(true, false);
  // The path, the separating space and the argument text, which begins with a space itself.
  EXPECT_EQ(RunValue(), "/opt/zr/bin/glanceword  /Startup");
  EXPECT_TRUE(EntryExists());
  EXPECT_EQ(references_, 2);
  // Again, by settings applied once more: no second reference.
  residency_.SetResident(true, true);
  EXPECT_EQ(references_, 2);

  // Leaving residency has to undo all three effects: the Run value, the autostart file and the
  // extra reference.
  residency_.SetResident(false, true);
  EXPECT_EQ(RunValue(), "(none)");
  EXPECT_FALSE(EntryExists());
  EXPECT_EQ(references_, 1);
  // Switching off twice must not release twice; the count would otherwise fall to 0 and the holder
  // could end early.
  residency_.SetResident(false, false);
  EXPECT_EQ(references_, 1);
}

// Registry and autostart entries outlive the process, but a reference does not. Whether one is
// held must therefore be remembered by the PadResidency object and not be concluded from the
// entries or from the second argument, which is true in each of these calls.
TEST_F(PadResidencyTest, EntriesLeftByAnEarlierRunNeverCostAReferenceNotTaken) {
  SetStartWithWindows("Glanceword", "glanceword", "/Startup", true, "/opt/zr/bin/glanceword");
  // The entries say resident already: nothing to write, yet the reference is taken once.
  residency_.SetResident(true, true);
  EXPECT_EQ(references_, 2);
  residency_.SetResident(false, true);
  EXPECT_EQ(references_, 1);

  SetStartWithWindows("Glanceword", "glanceword", "/Startup", true, "/opt/zr/bin/glanceword");
  // Switched off without having been resident in this run: entries go, the count stays.
  residency_.SetResident(false, true);
  EXPECT_EQ(RunValue(), "(none)");
  EXPECT_FALSE(EntryExists());
  EXPECT_EQ(references_, 1);
}

// The release callback deletes the very object whose SetResident is running. SetResident may
// therefore touch no member after that callback, and has to remove the entries before it. The
// pointer is declared first and captured by reference, so the lambda sees the address assigned
// later.
TEST_F(PadResidencyTest, ReleasingTheLastReferenceMayEndTheHolder) {
  PadResidency* residency = nullptr;
  residency = new PadResidency([] {}, [&] { delete residency; }, "/opt/zr/bin/glanceword");
  residency->SetResident(true, false);
  residency->SetResident(false, true);  // deletes it as its last step; ASan watches the rest
  EXPECT_FALSE(EntryExists());
}

// Builds a mapped window. The dock flag has no parameter and is set by hand where a case needs it.
zr::ui::TopLevelWindow Window(zr::ui::WindowId id, std::string title, bool above = false, bool hidden = false) {
  zr::ui::TopLevelWindow window;
  window.id = id;
  window.title = std::move(title);
  window.mapped = true;
  window.above = above;
  window.hidden = hidden;
  return window;
}

// The lists run from the topmost window down. An active window other than the pad is the answer
// itself; with none active the search starts at the top, and with the pad active it starts just
// below the pad. The answer is 0 when no window qualifies.
TEST(PadCaptureTest, TheWindowBehindThePadSkipsItsOwnAboveHiddenAndInputMethodWindows) {
  constexpr zr::ui::WindowId kPad = 7;
  struct Case {
    const char* name;
    std::vector<zr::ui::TopLevelWindow> windows;
    zr::ui::WindowId active;
    zr::ui::WindowId expected;
  };
  zr::ui::TopLevelWindow dock = Window(4, "panel");
  dock.dock = true;
  // "Mode" and "Conv" are skipped but "Model" is found, so an input method window must be
  // recognised by its whole title; matching a prefix would lose ordinary programs.
  const Case cases[] = {
      {"another program in front", {Window(3, "editor"), Window(kPad, "Glanceword")}, 3, 3},
      {"no active window: the topmost", {Window(3, "editor"), Window(kPad, "Glanceword")}, 0, 3},
      {"the pad in front", {Window(kPad, "Glanceword"), Window(3, "editor")}, kPad, 3},
      {"input method windows skipped",
       {Window(kPad, "Glanceword"), Window(1, "Mode"), Window(2, "Conv"), Window(3, "Model")},
       kPad,
       3},
      {"kept above, hidden and dock skipped",
       {Window(kPad, "Glanceword"), Window(1, "clock", true), Window(2, "mail", false, true), dock,
        Window(5, "terminal")},
       kPad,
       5},
      {"windows above the pad are not behind it", {Window(3, "editor"), Window(kPad, "Glanceword")}, kPad, 0},
      {"nothing behind", {Window(kPad, "Glanceword")}, kPad, 0},
  };
  for (const Case& c : cases) {
    zr::ui::FakeWindowStack stack;
    stack.windows = c.windows;
    stack.active = c.active;
    EXPECT_EQ(FindWindowBehind(stack, kPad), c.expected) << c.name;
  }
}

TEST(PadCaptureTest, TheWindowGoesBelowTheCaretOrThePointer) {
  // The caret rectangle wins over the pointer at (5, 5). The left edge 100 is kept, and the top is
  // 22 below the caret's bottom: 216 + 22 = 238.
  const POINT caret = CaptureWindowTopLeft(RECT{100, 200, 108, 216}, POINT{5, 5});
  EXPECT_EQ(caret.x, 100);
  EXPECT_EQ(caret.y, 238);
  // Without a caret the pointer serves: x stays 40 and y moves down by 20, from 50 to 70.
  const POINT pointer = CaptureWindowTopLeft(std::nullopt, POINT{40, 50});
  EXPECT_EQ(pointer.x, 40);
  EXPECT_EQ(pointer.y, 70);
}

// The commands of a menu, its pop-ups' in brackets, for comparing shapes.
std::string Shape(const std::vector<PadMenuItem>& items) {
  // Works recursively, so a pop-up inside a pop-up gives nested brackets such as "[5003 - [5100]
  // 5004 5005]". An item with a pop-up shows its contents in place of its own command, and texts
  // are left out, which lets one shape serve all languages.
  std::string shape;
  for (const PadMenuItem& item : items) {
    if (!shape.empty()) shape += ' ';
    if (item.IsSeparator())
      shape += '-';
    else if (!item.popup.empty())
      shape += '[' + Shape(item.popup) + ']';
    else
      shape += std::to_string(item.command);
  }
  return shape;
}

TEST(PadMenuTest, TheTranslationMenuStandsInTheMenuBarOnlyWithoutAutomaticTranslation) {
  // The shape must be the same in the three languages, so an item added to one has to be added to
  // the others.
  for (int language : {0, 1, 2}) {
    // With automatic translation the bar has four menus: 5003 is gone and the rest of the
    // translation menu follows a separator at the end of the second one. Without it there are
    // five.
    EXPECT_EQ(Shape(PadMenuBar(true, language)),
              "[57665] [57643 57644 - 57635 57634 57637 57632 - 57642 - 6001 6002 6004 - [5100] 5004 5005] "
              "[5001 5002 5012] [57670 - 57664]");
    EXPECT_EQ(Shape(PadMenuBar(false, language)),
              "[57665] [57643 57644 - 57635 57634 57637 57632 - 57642 - 6001 6002 6004] [5003 - [5100] 5004 5005] "
              "[5001 5002 5012] [57670 - 57664]");
  }
  // The Japanese Exit carries its mnemonic X in both forms; the texts differ where the menus do.
  EXPECT_EQ(PadMenuBar(false, 1)[0].popup[0].text, "Glanceword の終了(&X)");
  // Separators count in the index: 57643, 57644, the separator, 57635, 57634 and 57637 come first,
  // so 6 is command 57632.
  EXPECT_EQ(PadMenuBar(true, 0)[1].popup[6].text, "C&lear");
  EXPECT_EQ(PadMenuBar(false, 0)[1].popup[6].text, "De&lete");
  EXPECT_EQ(PadMenuBar(false, 2)[2].text, "&Traducción");
  EXPECT_EQ(PadMenuBar(true, 2)[3].popup[2].text, "&Acerca de Glanceword");
}

TEST(PadMenuTest, TheTrayMenuFollowsResidencyTheHotKeyAndTheEngines) {
  const std::vector<std::string> engines = {"English to Japanese", "Japanese to English"};
  // Engine commands are numbered from 1234 in list order. The fourth argument is the index of the
  // engine in use, the last the language.
  EXPECT_EQ(Shape(TrayMenu(false, false, engines, 1, 0)), "57664 57670 - 5011 - 5001 [1234 1235] - 57665");
  EXPECT_EQ(Shape(TrayMenu(true, true, engines, 1, 0)), "57664 57670 - 5011 - 5001 [1234 1235] - 5009 57665");
  struct Case {
    bool resident, useHotKey;
    int language;
    const char* hotKeyText;
    const char* exitText;
  };
  // The last two rows set just one flag each, which shows that the hot key text follows useHotKey
  // and the exit text follows residency, independently of each other.
  const Case cases[] = {
      {false, false, 0, "Add Hot &Key...", "E&xit"},
      {true, true, 0, "Edit Hot &Key...", "&Disable Glanceword"},
      {false, true, 1, "ホットキー変更(&K)...", "Glanceword の終了(&X)"},
      {true, false, 2, "Agregar &Tecla de acceso rápido(K)...", "&Desactivar Glanceword"},
  };
  for (const Case& c : cases) {
    const std::vector<PadMenuItem> menu = TrayMenu(c.resident, c.useHotKey, engines, 0, c.language);
    EXPECT_EQ(menu[3].text, c.hotKeyText);
    // Taken from the back because 5009, when present, moves the exit item one place down.
    EXPECT_EQ(menu.back().text, c.exitText);
  }
  const std::vector<PadMenuItem> menu = TrayMenu(false, false, engines, 1, 0);
  EXPECT_FALSE(menu[6].popup[0].checked);
  EXPECT_TRUE(menu[6].popup[1].checked);
  EXPECT_EQ(menu[6].popup[1].text, "Japanese to English");
  // No engines: the list holds one disabled line.
  const std::vector<PadMenuItem> none = TrayMenu(false, false, {}, -1, 1);
  // An ASSERT, since the next line indexes the first entry and must not run on an empty list.
  ASSERT_EQ(none[6].popup.size(), 1u);
  EXPECT_FALSE(none[6].popup[0].enabled);
  EXPECT_EQ(none[6].text, "翻訳エンジン");
}

TEST(PadCommandTextTest, PadCommandsHaveAPromptAndSomeATip) {
  EXPECT_EQ(PadCommandText(5003, 0), "Translate");
  EXPECT_EQ(PadCommandText(5004, 1),
            "選択されている語句を、編集中文書でロードされている辞書から辞書引きします\n辞書引き");
  EXPECT_EQ(PadCommandText(5150, 2),
            "Agrega la palabra seleccionada al Diccionario de usuario asignado\nAgregar Palabra al DU");
  EXPECT_EQ(PadCommandText(5011, 0), "Change the hot key settings for Glanceword");
  // Commands without a pad text give an empty string, which leaves room for GlancewordCommandText
  // to supply the standard one, as it does for 57634.
  for (int other : {5006, 5007, 5200, 57665}) EXPECT_EQ(PadCommandText(other, 0), "") << other;
}

TEST(PadCommandTextTest, UndoItemsNameThePadsChangesInEachLanguage) {
  zr::TemporaryRegistry registry;
  struct Case {
    int language;
    EditCommand command;
    bool redo;
    const char* text;
  } cases[] = {
      {0, EditCommand::kTyping, false, "&Undo Typing\tCtrl+Z"},
      {0, EditCommand::kDragAndDrop, true, "Re&do Drag and Drop\tCtrl+R"},
      {1, EditCommand::kPaste, false, "貼り付けを元に戻す (&U)\tCtrl+Z"},
      {1, EditCommand::kDrop, true, "移動を繰り返す (&D)\tCtrl+R"},
      // The pad's Spanish names are its own, not the framework's.
      {2, EditCommand::kTyping, false, "&Deshacer escritura\tCtrl+Z"},
      {2, EditCommand::kClear, true, "Re&hacer Despejar\tCtrl+R"},
      {2, EditCommand::kDragAndDrop, false, "&Deshacer Arrastrar y Soltar\tCtrl+Z"},
  };
  for (const Case& c : cases) {
    // BuildUndoMenuItemText has no language argument and follows the shared state, while
    // PadUndoCommandName is told the language. Both must agree, or the verb and the name would
    // come from different languages.
    UILanguageState::Instance().Change(c.language);
    EXPECT_EQ(BuildUndoMenuItemText(c.redo, PadUndoCommandName(c.command, c.language)), c.text) << c.text;
  }
  // The state is shared by the whole process, so it is put to language 0 for the tests that run
  // after this one.
  UILanguageState::Instance().Change(0);
}

TEST(PadCommandTextTest, PromptAndTipSplitAtTheFirstNewlineAndStandardCommandsFillIn) {
  struct Case {
    const char* text;
    const char* prompt;
    const char* tip;
  };
  // A text without a newline is all prompt, one that begins with a newline is all tip, and a
  // second newline stays inside the tip.
  const Case cases[] = {
      {"Translate", "Translate", ""},
      {"\nChoose Translation Engine", "", "Choose Translation Engine"},
      {"Copy it\nCopy\nmore", "Copy it", "Copy\nmore"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandPrompt(c.text), c.prompt) << c.text;
    EXPECT_EQ(CommandTip(c.text), c.tip) << c.text;
  }
  UILanguageState::Instance().Change(kUILanguageEnglish);
  EXPECT_EQ(GlancewordCommandText(5003), "Translate");
  EXPECT_EQ(GlancewordCommandText(57634), "Copy the selection and put it on the Clipboard\nCopy");
  EXPECT_EQ(CommandTip(GlancewordCommandText(813)), "Choose Translation Engine");
}

}  // namespace

}  // namespace glanceword
