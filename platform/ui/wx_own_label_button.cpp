// Buttons that keep their own label over GTK, through the toolkit's calls found in the process
// (wxWidgets links GTK), so that no GTK headers are needed.
#include "platform/ui/wx_own_label_button.h"

#include <dlfcn.h>

#include <string>

namespace zr::ui {

namespace {

// The label with the toolkit's access-key mark: "&x" becomes "_x", "&&" a plain "&", and a "_" of
// the text is doubled.
std::string ToolkitMnemonics(const wxString& label) {
  const std::string text = label.utf8_string();
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      out += text[i + 1] == '&' ? "&" : "_";
      if (text[i + 1] == '&') ++i;
    } else if (text[i] == '_') {
      out += "__";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

wxButton* MakeOwnLabelButton(wxWindow* parent, wxWindowID id, const wxString& label) {
  auto* button = new wxButton(parent, id, label);
  KeepOwnLabel(button);
  return button;
}

void KeepOwnLabel(wxButton* button) {
  using SetFlag = void (*)(void*, int);
  using SetText = void (*)(void*, const char*);
  static const auto useStock = reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "gtk_button_set_use_stock"));
  static const auto useUnderline = reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "gtk_button_set_use_underline"));
  static const auto setLabel = reinterpret_cast<SetText>(dlsym(RTLD_DEFAULT, "gtk_button_set_label"));
  void* widget = button->GetHandle();
  if (!useStock || !useUnderline || !setLabel || !widget) return;
  useStock(widget, 0);
  setLabel(widget, ToolkitMnemonics(button->GetLabel()).c_str());
  useUnderline(widget, 1);
  button->InvalidateBestSize();
}

}  // namespace zr::ui
