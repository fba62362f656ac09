// What the window tests read of the toolkit's own texts: a button's label as the toolkit holds it,
// and the process's message language (which the toolkit's texts follow), put back afterwards.
#pragma once

#include <dlfcn.h>
#include <wx/button.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int _nl_msg_cat_cntr;

namespace zr::ui {

// The process's message locale and LANGUAGE as they were, put back when this goes.
class MessageLanguageKept {
 public:
  MessageLanguageKept() : messages_(std::setlocale(LC_MESSAGES, nullptr)) {
    if (const char* before = std::getenv("LANGUAGE")) language_ = before;
  }
  ~MessageLanguageKept() {
    std::setlocale(LC_MESSAGES, messages_.c_str());
    if (language_)
      setenv("LANGUAGE", language_->c_str(), 1);
    else
      unsetenv("LANGUAGE");
    ++_nl_msg_cat_cntr;
  }
  MessageLanguageKept(const MessageLanguageKept&) = delete;
  MessageLanguageKept& operator=(const MessageLanguageKept&) = delete;

 private:
  std::string messages_;
  std::optional<std::string> language_;
};

// A button's label and its flags as the toolkit holds them: with `stock` set, the toolkit shows its
// own text for the stock item named by the label.
struct ToolkitButton {
  std::string label;
  bool stock = false;
  bool underline = false;
};

inline ToolkitButton ReadToolkitButton(wxButton* button) {
  using GetText = const char* (*)(void*);
  using GetFlag = int (*)(void*);
  const auto label = reinterpret_cast<GetText>(dlsym(RTLD_DEFAULT, "gtk_button_get_label"));
  const auto stock = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_button_get_use_stock"));
  const auto underline = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_button_get_use_underline"));
  if (!button || !label || !stock || !underline) return {};
  const char* text = label(button->GetHandle());
  return {text ? text : "", stock(button->GetHandle()) != 0, underline(button->GetHandle()) != 0};
}

}  // namespace zr::ui
