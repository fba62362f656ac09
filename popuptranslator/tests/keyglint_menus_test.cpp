// Tests of keyglint's menus and the texts set when one opens.
#include "popuptranslator/keyglint_menus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>

namespace keyglint {

namespace {

// The menu as "id text" lines, pop-ups indented, separators "-".
std::string Outline(const std::vector<MenuEntry>& entries, const std::string& indent = "") {
  // A pop-up is written without its id, and its inner items follow two blanks deeper through the
  // recursive call. An entry counts as a pop-up just by having inner items.
  std::string out;
  for (const MenuEntry& entry : entries) {
    if (entry.IsSeparator())
      out += indent + "-\n";
    else if (!entry.items.empty())
      out += indent + entry.text + "\n" + Outline(entry.items, indent + "  ");
    else
      out += indent + std::to_string(entry.id) + " " + entry.text + "\n";
  }
  return out;
}

TEST(KeyglintMenu, WindowMenuInEnglish) {
  EXPECT_EQ(Outline(KeyglintMenu(kWindowMenu, 0)),
            "5001 A&bout Zorvander Keyglint\n57670 &Help\tF1\n-\nEdit\n  57643 &Undo\tCtrl+Z\n"
            "  57644 Re&do\tCtrl+R\n  -\n  57635 Cu&t\tCtrl+X\n  57634 &Copy\tCtrl+C\n  57637 &Paste\tCtrl+V\n"
            "  57632 C&lear\n  -\n  57642 Select &All\tCtrl+A\n-\n5004 \n5012 &New Translation\tESC\n-\n"
            "5009 Remain at &Fixed Location\n5013 \n-\n5002 Keyglint &Options...\n5014 Zorvander &Prefdeck...\n"
            "Translation &Engine\n  5200 \n-\n5008 H&ide\n57665 &Disable Zorvander Keyglint\n");
}

TEST(KeyglintMenu, TrayMenuHasNoEditNoTranslateNoNewTranslation) {
  EXPECT_EQ(Outline(KeyglintMenu(kTrayMenu, 1)),
            "5001 Zorvander Keyglintについて(&B)\n57670 ヘルプ(&H)\tF1\n-\n5009 固定位置に表示(&F)\n5013 \n-\n"
            "5002 Zorvander Keyglintの環境設定(&O)...\n5014 Zorvander Prefdeck(&S)...\n翻訳エンジン(&E)\n  5200 \n-\n"
            "5008 非表示(&I)\n57665 Zorvander Keyglintを終了(&D)\n");
}

TEST(KeyglintMenu, SpanishEnginePopupsDifferInOneCapital) {
  // Finds the engine pop-up by the id of its first inner item, since its text is what the test
  // compares. The Edit pop-up also has inner items but starts with another id, so it is passed
  // over. If no pop-up matches, the empty string fails the comparison.
  auto engineText = [](int menu) {
    for (const MenuEntry& entry : KeyglintMenu(menu, 2))
      if (!entry.items.empty() && entry.items.front().id == kEnginePlaceholder) return entry.text;
    return std::string();
  };
  EXPECT_EQ(engineText(kWindowMenu), "&Máquina de traducción");
  EXPECT_EQ(engineText(kTrayMenu), "&Máquina de Traducción");
  EXPECT_EQ(KeyglintMenu(kWindowMenu, 2).back().text, "&Desactivar Zorvander Keyglint");
}

// The pin's item carries the check mark in both menus; no other item does.
TEST(KeyglintMenu, OnlyThePinIsCheckable) {
  for (int menu : {kWindowMenu, kTrayMenu})
    for (int language = 0; language < 3; ++language)
      for (const MenuEntry& entry : KeyglintMenu(menu, language))
        EXPECT_EQ(entry.checkable, entry.id == kFixedLocationCommand) << entry.id;
}

// The menus come from resources: every language's menu has the same commands in the same places.
TEST(KeyglintMenu, EveryLanguageHasTheSameCommandsInTheSamePlaces) {
  // Flattens a menu to its ids, each pop-up's own id directly followed by those inside it.
  // Separators are kept too, so a separator moved in one language makes the lists differ.
  auto ids = [](const std::vector<MenuEntry>& entries) {
    std::vector<int> out;
    for (const MenuEntry& entry : entries) {
      out.push_back(entry.id);
      for (const MenuEntry& inner : entry.items) out.push_back(inner.id);
    }
    return out;
  };
  for (int menu : {kWindowMenu, kTrayMenu}) {
    // Two empty menus would compare equal, so the English one must first prove to have entries.
    ASSERT_FALSE(KeyglintMenu(menu, 0).empty());
    EXPECT_EQ(ids(KeyglintMenu(menu, 1)), ids(KeyglintMenu(menu, 0)));
    EXPECT_EQ(ids(KeyglintMenu(menu, 2)), ids(KeyglintMenu(menu, 0)));
  }
}

TEST(KeyglintMenu, TextsSetWhenAMenuOpens) {
  // One flag goes to three functions that each read it in their own way: true turns Translate into
  // Commit, takes ESC off the Hide item, and turns adding a hot key into editing it.
  const struct {
    int language;
    bool flag;
    std::string translate, hide, hotKey;
  } cases[] = {
      {0, false, "Translate\tEnter", "H&ide\tESC", "Add Hot &Key..."},
      {0, true, "Commit\tEnter", "H&ide", "Edit Hot &Key..."},
      {1, false, "翻訳\tEnter", "非表示(&I)\tESC", "ホットキー設定(&K)..."},
      {1, true, "確定\tEnter", "非表示(&I)", "ホットキー変更(&K)..."},
      {2, false, "Traducir\tEnter", "Oc&ultar\tESC", "Agregar &tecla de acceso rápido..."},
      {2, true, "Insertar\tEnter", "Oc&ultar", "Editar &tecla de acceso rápido..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateItemText(c.flag, c.language), c.translate);
    EXPECT_EQ(HideItemText(c.flag, c.language), c.hide);
    EXPECT_EQ(HotKeyItemText(c.flag, c.language), c.hotKey);
  }
}

// The access key of a menu text: the character after a lone '&', folded to lower case (ASCII).
char32_t AccessKey(const std::string& text) {
  // Stopping one short of the end keeps text[i + 1] within the text, so a '&' in last place gives
  // no key. "C&lear" gives 'l'.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // A doubled '&' is a literal ampersand. Both characters are stepped over, or the second
      // would be taken for the start of an access key.
      ++i;
      continue;
    }
    // std::tolower is undefined for negative values, which a plain char can hold for bytes from
    // 0x80 up, hence the unsigned cast. Such bytes are returned as they are, without folding.
    const unsigned char c = static_cast<unsigned char>(text[i + 1]);
    return c < 0x80 ? static_cast<char32_t>(std::tolower(c)) : c;
  }
  // Zero means the text has no access key; the check below leaves such items out instead of
  // letting them clash with each other.
  return 0;
}

// No two items of one menu level share an access key once the texts set at opening are in: a key
// would then only move between them and choose neither.
TEST(KeyglintMenu, AccessKeysAreDistinctInEveryLanguage) {
  // A std::function, because the lambda calls itself through the captured name for the items of a
  // pop-up.
  std::function<void(const std::vector<MenuEntry>&, bool, int, const std::string&)> check =
      [&](const std::vector<MenuEntry>& entries, bool flag, int language, const std::string& where) {
        // A fresh map for each call makes each level its own: a key inside a pop-up may be used
        // again in the menu around it.
        std::map<char32_t, std::string> taken;
        for (const MenuEntry& entry : entries) {
          if (entry.IsSeparator()) continue;
          std::string text = entry.text;
          // These three items are compared with the texts they get at opening, not with those in
          // the menu, which are empty for some and would hide a clash.
          if (entry.id == kTranslateCommand) text = TranslateItemText(flag, language);
          if (entry.id == kHideCommand) text = HideItemText(flag, language);
          if (entry.id == kHotKeyPageCommand) text = HotKeyItemText(flag, language);
          if (const char32_t key = AccessKey(text)) {
            // When the key is already there, emplace changes nothing and returns the earlier
            // entry, so the message can name both texts.
            auto [at, added] = taken.emplace(key, text);
            EXPECT_TRUE(added) << where << ": \"" << text << "\" and \"" << at->second << "\"";
          }
          if (!entry.items.empty()) check(entry.items, flag, language, where + " > " + entry.text);
        }
      };
  // Two menus, three languages and both flag values make twelve runs. The flag has to take both
  // values since it changes the wording and could bring in another access key.
  for (int menu : {kWindowMenu, kTrayMenu})
    for (int language = 0; language < 3; ++language)
      for (bool flag : {false, true})
        check(KeyglintMenu(menu, language), flag, language,
              "menu " + std::to_string(menu) + " language " + std::to_string(language));
}

}  // namespace

}  // namespace keyglint
