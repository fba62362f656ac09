// The toolkit's texts in the interface language, through the process's message catalogs.
#include "appframework/toolkit_text_language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

// glibc's count of catalog changes: raising it makes gettext drop the translations it has looked
// up, which it keeps by message locale and not by LANGUAGE.
extern "C" int _nl_msg_cat_cntr;

ToolkitTextLanguage::ToolkitTextLanguage() { UILanguageState::Instance().AddListener(this); }

ToolkitTextLanguage::~ToolkitTextLanguage() { UILanguageState::Instance().RemoveListener(this); }

void ToolkitTextLanguage::Select(int language) {
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  setenv("LANGUAGE", PickUIText(language, "en", "ja", "es").c_str(), 1);
  ++_nl_msg_cat_cntr;
}
