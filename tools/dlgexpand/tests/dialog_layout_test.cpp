// Expanding a dialog layout into its three per-language resources.
#include "tools/dlgexpand/dialog_layout.h"

#include <gtest/gtest.h>

#include "platform/ui/menu_template.h"

namespace {

using zr::dlgexpand::DialogResource;
using zr::dlgexpand::ExpandDialogLayout;
using zr::dlgexpand::WriteResourceSource;

// {{resource}} gets no entry in the tests' texts: the expansion fills it with the resource's own
// name, while caption and options have to come from the texts.
constexpr const char* kLayout = R"(<object class="DialogTemplate" name="{{resource}}"><title>{{caption}}</title>)"
                                R"(<object class="wxButton" name="1105"><label>{{options}}</label></object></object>)";

// The texts include a comment line, an empty line and one CRLF ending, and none of these may reach
// the output. The check for the Spanish title expects the closing tag right after the text, so a
// carriage return left behind would fail it.
TEST(ExpandDialogLayout, EachLanguageGetsItsNameAndTextsEscapedToReadBackExactly) {
  std::string error;
  auto resources = ExpandDialogLayout(214, kLayout,
                                      "# key\tEnglish\tJapanese\tSpanish\n"
                                      "\n"
                                      "caption\tTranslation Engine\t翻訳エンジン\tMáquina de traducción\r\n"
                                      "options\t&Options <a_b> \"c\\d\"\t設定(&T)...\tOpciones de &traducción...\n",
                                      &error);
  ASSERT_TRUE(resources) << error;
  ASSERT_EQ(resources->size(), 3u);
  // The name joins the resource number and the language's place among the text columns, with the
  // sum left written out: number 214 and Japanese, place 1, give "214+1*10000".
  EXPECT_EQ((*resources)[0].name, "214+0*10000");
  EXPECT_EQ((*resources)[1].name, "214+1*10000");
  EXPECT_EQ((*resources)[2].name, "214+2*10000");
  // Two escapings meet here. The XRC form doubles underscores and backslashes, so a_b becomes
  // a__b, and the XML form turns &, <, > and quotes into entities. The expected text is a raw
  // string, so its two backslashes are two real characters.
  EXPECT_EQ((*resources)[0].xrc,
            R"(<object class="DialogTemplate" name="214+0*10000"><title>Translation Engine</title>)"
            R"(<object class="wxButton" name="1105"><label>&amp;Options &lt;a__b&gt; &quot;c\\d&quot;</label>)"
            R"(</object></object>)");
  EXPECT_NE((*resources)[1].xrc.find("<title>翻訳エンジン</title>"), std::string::npos);
  EXPECT_NE((*resources)[1].xrc.find("<label>設定(&amp;T)...</label>"), std::string::npos);
  EXPECT_NE((*resources)[2].xrc.find("<title>Máquina de traducción</title>"), std::string::npos);
}

// Without a Spanish column the result is one resource shorter, not a third resource with empty
// texts, and the Japanese one keeps index 1.
TEST(ExpandDialogLayout, TwoTextsPerLineMakeOnlyTheEnglishAndJapaneseResources) {
  std::string error;
  auto resources = ExpandDialogLayout(201, kLayout, "caption\tEngine\tエンジン\noptions\tOptions\t設定\n", &error);
  ASSERT_TRUE(resources) << error;
  ASSERT_EQ(resources->size(), 2u);
  EXPECT_EQ((*resources)[1].name, "201+1*10000");
  EXPECT_NE((*resources)[1].xrc.find("<title>エンジン</title>"), std::string::npos);
}

TEST(ExpandDialogLayout, MistakesInLayoutOrTextsAreReportedWithTheirPlace) {
  struct Case {
    const char* layout;
    const char* texts;
    const char* error;
  };
  const Case cases[] = {
      {kLayout, "caption\tA\n", "texts:1: expected a key and three (or, in every line, two) texts separated by tabs"},
      {kLayout, "caption\tA\tB\noptions\tA\tB\tC\n",
       "texts:2: expected a key and three (or, in every line, two) texts separated by tabs"},
      {kLayout, "caption\tA\tB\tC\tD\n",
       "texts:1: expected a key and three (or, in every line, two) texts separated by tabs"},
      {kLayout, "\tA\tB\tC\n", "texts:1: expected a key and three (or, in every line, two) texts separated by tabs"},
      {kLayout, "caption\tA\tB\tC\n# x\ncaption\tA\tB\tC\n", "texts:3: the key \"caption\" is given twice"},
      {kLayout, "resource\tA\tB\tC\n", "texts:1: the key \"resource\" is the resource's name"},
      {kLayout, "caption\tA\tB\tC\n", "layout: no text for {{options}}"},
      {kLayout, "caption\tA\tB\tC\noptions\tA\tB\tC\nextra\tA\tB\tC\n", "texts: the layout never uses \"extra\""},
      {"<object>{{caption}}</object>", "caption\tA\tB\tC\n", "layout: the root object's name must be {{resource}}"},
      {"<object name=\"{{resource}}\">{{caption</object>", "caption\tA\tB\tC\n", "layout: \"{{\" without \"}}\""},
  };
  // A new error string for each case keeps a message left by an earlier case from satisfying a
  // later one.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ExpandDialogLayout(100, c.layout, c.texts, &error)) << c.texts;
    EXPECT_EQ(error, c.error) << c.texts;
  }
}

// The root here is <resource>, so the name placeholder sits on the wxMenu below it. The items
// cover a command with an accelerator, a separator, a submenu and a command without a label.
constexpr const char* kMenuLayout =
    R"(<resource><object class="wxMenu" name="{{resource}}">)"
    R"(<object class="wxMenuItem" name="57670"><label>{{help}}</label><accel>F1</accel></object>)"
    R"(<object class="separator"/>)"
    R"(<object class="wxMenu"><label>{{engine}}</label><object class="wxMenuItem" name="5200"/></object>)"
    R"(</object></resource>)";

TEST(ExpandDialogLayout, AMenuBecomesThreeMenuResourcesThatReadBackWithTheirTexts) {
  std::string error;
  auto resources = ExpandDialogLayout(
      4124, kMenuLayout, "help\t&Help\tヘルプ(&H)\t&Ayuda\nengine\tR_D\t翻訳エンジン(&E)\t&Máquina de Traducción\n",
      &error);
  ASSERT_TRUE(resources) << error;
  ASSERT_EQ(resources->size(), 3u);
  // The accelerator reads back as part of the item's text, after a tab, the usual form of a
  // Windows menu text with a shortcut.
  const char* help[] = {"&Help\tF1", "ヘルプ(&H)\tF1", "&Ayuda\tF1"};
  // R_D has to survive the round trip: in XRC a single underscore marks a shortcut letter, so the
  // resource must hold it in a form that reads back as one plain underscore.
  const char* engine[] = {"R_D", "翻訳エンジン(&E)", "&Máquina de Traducción"};
  for (int language = 0; language < 3; ++language) {
    const DialogResource& resource = (*resources)[language];
    EXPECT_EQ(resource.type, "MENU");
    EXPECT_EQ(resource.name, "4124+" + std::to_string(language) + "*10000");
    auto items = zr::ui::ReadMenuTemplate(resource.xrc, &error);
    ASSERT_TRUE(items) << error;
    // The empty item {} is the separator, the submenu has command number 0, and its child without
    // a label reads back with an empty text.
    const std::vector<zr::ui::MenuTemplateItem> expected = {
        {57670, help[language], false, {}}, {}, {0, engine[language], false, {{5200, "", false, {}}}}};
    EXPECT_EQ(*items, expected) << language;
  }
  auto source = WriteResourceSource("AddMenus", *resources, &error);
  ASSERT_TRUE(source) << error;
  EXPECT_NE(source->find("table.Add(\"MENU\", \"4124+2*10000\", R\"zrdlg(<resource>"), std::string::npos) << *source;
}

// A menu that the program could not read fails the build, where it is said, not at run time.
TEST(ExpandDialogLayout, AMenuThatDoesNotReadAsAMenuIsRefused) {
  std::string error;
  // The item with the name "Help" stands on the layout's third line, and the error must point
  // there.
  EXPECT_FALSE(ExpandDialogLayout(4122,
                                  "<resource>\n<object class=\"wxMenu\" name=\"{{resource}}\">\n"
                                  "<object class=\"wxMenuItem\" name=\"Help\"><label>{{help}}</label></object>\n"
                                  "</object></resource>",
                                  "help\tHelp\tヘルプ\tAyuda\n", &error));
  EXPECT_EQ(error, "layout: line 3: a menu item's name must be its command number, not \"Help\"");
}

TEST(WriteResourceSource, AddsEveryResourceUnderItsNameAsARawString) {
  std::string error;
  // No type is given here and the output says DIALOG, so that is a resource's default type.
  auto source = WriteResourceSource("AddDialogs", {{"214+0*10000", "<a>\"x\"</a>"}, {"214+1*10000", "<b/>"}}, &error);
  ASSERT_TRUE(source) << error;
  EXPECT_NE(source->find("void AddDialogs(zr::ui::ResourceTable& table) {\n"
                         "  table.Add(\"DIALOG\", \"214+0*10000\", R\"zrdlg(<a>\"x\"</a>)zrdlg\");\n"
                         "  table.Add(\"DIALOG\", \"214+1*10000\", R\"zrdlg(<b/>)zrdlg\");\n"
                         "}\n"),
            std::string::npos)
      << *source;
  // A raw string ends at the first )zrdlg" it meets, so a document holding that sequence would be
  // cut short in the generated source. It is refused under its resource name.
  EXPECT_FALSE(WriteResourceSource("AddDialogs", {{"1+0*10000", "<a>)zrdlg\"</a>"}}, &error));
  EXPECT_EQ(error, "1+0*10000: the document holds \")zrdlg\"\"");
}

}  // namespace
