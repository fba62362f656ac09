// Tests of the standard commands' texts and prompts and the fall-back to the program's strings.
#include "appframework/standard_command_texts.h"

#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"

namespace {

// Looks up command texts by id and language, first in the built-in table and then in a string
// table handed in or, by default, the program's own. A text holds the prompt, a line end and the
// tool tip, and the prompt lookup gives the part before the line end. The tests fill the string
// table first, set the interface language for a scope and then compare both lookups.
TEST(StandardCommandTextsTest, TextsAndPromptsInEachLanguage) {
  zr::ui::ResourceTable strings;
  ASSERT_TRUE(AddLocalizedString(strings, 5004, {"Look up\nLookup", "辞書引き\n辞書", "Buscar\nBúsqueda"}));
  // This id is also in the built-in table. The cases below expect the built-in text, which shows
  // that a program's string cannot replace a standard one.
  ASSERT_TRUE(AddLocalizedString(strings, 57600, {"Own new", "独自", "Propio"}));
  struct Case {
    int language;
    int id;
    const char* text;
    const char* prompt;
  } cases[] = {
      {0, 57600, "Create a new document\nNew", "Create a new document"},
      {1, 57600, "新しい文書を作成します\n新規作成", "新しい文書を作成します"},
      {2, 57600, "Crea un documento nuevo\nNuevo", "Crea un documento nuevo"},
      {0, 57345, "For Help, press F1", "For Help, press F1"},
      {0, 57665, "Quit the application; prompts to save documents\nExit",
       "Quit the application; prompts to save documents"},
      {2, 57669, "Muestra la Ayuda de los botones, menús y ventanas en que se hace clic",
       "Muestra la Ayuda de los botones, menús y ventanas en que se hace clic"},
      // A range of ids shares one text, at both of its ends.
      {0, 57616, "Open this document", "Open this document"},
      {0, 57631, "Open this document", "Open this document"},
      {1, 57652, "ウィンドウを並べて表示します\n並べて表示", "ウィンドウを並べて表示します"},
      // Tool tip only: the prompt is empty.
      {0, 813, "\nChoose Translation Engine", ""},
      {2, 814, "\nConfigurar motor de traducción", ""},
      {0, 61445, "\nClose print preview mode", ""},
      // Ids the table does not hold: the program's string, else empty.
      {0, 5004, "Look up\nLookup", "Look up"},
      {1, 5004, "辞書引き\n辞書", "辞書引き"},
      {2, 5004, "Buscar\nBúsqueda", "Buscar"},
      {0, 57608, "", ""},
      {0, 57610, "", ""},
      {0, 812, "", ""},
      {0, 0, "", ""},
      {0, -1, "", ""},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case is looked up under its own language.
    ScopedUILanguage language(c.language);
    EXPECT_EQ(GetLocalizedCommandText(c.id, strings), c.text) << c.id << " in " << c.language;
    EXPECT_EQ(GetLocalizedCommandPrompt(c.id, strings), c.prompt) << c.id << " in " << c.language;
  }
}

// The string table stays empty here, so a standard id without a text in some language fails
// instead of being filled from the program's strings.
TEST(StandardCommandTextsTest, EveryStandardIdHasAllThreeLanguagesWithTheSameShape) {
  // Each text's languages agree on whether there is a prompt and a tool tip.
  zr::ui::ResourceTable none;
  for (int id : {813,   814,   57345, 57346, 57600, 57601, 57602, 57603, 57604, 57605, 57606, 57607, 57609,
                 57616, 57632, 57633, 57634, 57635, 57636, 57637, 57640, 57641, 57642, 57643, 57644, 57648,
                 57649, 57650, 57651, 57653, 57664, 57665, 57666, 57667, 57668, 57669, 57670, 57680, 57681,
                 61184, 61185, 61186, 61187, 61188, 61189, 61190, 61202, 61203, 61215, 61445}) {
    // Lives outside the language loop because the texts of the later languages are compared with
    // it.
    std::string english;
    for (int language : {0, 1, 2}) {
      ScopedUILanguage scoped(language);
      const std::string text = GetLocalizedCommandText(id, none);
      // Must stop the test on an empty text, since front() below may not be called on one.
      ASSERT_FALSE(text.empty()) << id << " in " << language;
      // Language 0 has to stay first in the list; otherwise the others would be compared with an
      // empty string.
      if (language == 0) english = text;
      EXPECT_EQ(text.find('\n') == std::string::npos, english.find('\n') == std::string::npos) << id;
      // A leading line end means a tool tip without a prompt, as in "\nClose print preview mode".
      EXPECT_EQ(text.front() == '\n', english.front() == '\n') << id;
    }
  }
}

TEST(StandardCommandTextsTest, AStringIsAddedOnce) {
  zr::ui::ResourceTable strings;
  EXPECT_TRUE(AddLocalizedString(strings, 7, {"a", "b", "c"}));
  // The whole second set is refused, and the text from the first call stays.
  EXPECT_FALSE(AddLocalizedString(strings, 7, {"x", "y", "z"}));
  EXPECT_EQ(GetLocalizedCommandText(7, strings), "a");
}

TEST(StandardCommandTextsTest, TheProgramsOwnTableIsTheDefault) {
  // This goes into the table the whole program shares, so the id must be one that nothing else has
  // added; a second add of the same id returns false.
  ASSERT_TRUE(AddLocalizedString(zr::ui::ResourceTable::Program(), 31999, {"Mine\nTip", "私の\n先", "Mío\nPunta"}));
  ScopedUILanguage spanish(kUILanguageSpanish);
  EXPECT_EQ(GetLocalizedCommandText(31999), "Mío\nPunta");
  EXPECT_EQ(GetLocalizedCommandPrompt(31999), "Mío");
  // A standard id is still answered from the built-in table when the default string table is used.
  EXPECT_EQ(GetLocalizedCommandPrompt(57603), "Guarda el documento activo");
}

}  // namespace
