// The toolkit's own texts in the interface language: the names of keys in menu accelerators
// ("Intro" for Return in Spanish, "Esc" for Escape in Japanese), its stock buttons and menus. The
// toolkit takes them from its message catalogs through gettext, which follows LANGUAGE once the
// message locale is not the plain C one.
#pragma once

#include "client/ui_language.h"

// While one lives, each change of the interface language selects that language for the toolkit's
// texts. The first change comes as the program reads its language at start, after the toolkit
// has set the process locale from the environment.
class ToolkitTextLanguage : public UILanguageState::Listener {
 public:
  ToolkitTextLanguage();
  ~ToolkitTextLanguage() override;
  ToolkitTextLanguage(const ToolkitTextLanguage&) = delete;
  ToolkitTextLanguage& operator=(const ToolkitTextLanguage&) = delete;

  void AboutToChange(int, int) override {}
  void Changed(int, int newIndex) override { Select(newIndex); }

  // Selects the language (0 English, 1 Japanese, 2 Spanish) for the process's message catalogs:
  // LANGUAGE names it, and a plain C message locale becomes C.UTF-8, under which gettext heeds
  // LANGUAGE. Texts looked up before are looked up again.
  static void Select(int language);
};
