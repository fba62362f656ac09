// Buttons that keep their own label (run under Xvfb): with the toolkit's messages in Japanese, an
// OK button labelled "OK" still reads "OK", not the toolkit's stock text for it.
#include "platform/ui/wx_own_label_button.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/tests/wx_test_main.h"

extern "C" int _nl_msg_cat_cntr;

namespace {

// The toolkit's messages in `language` for as long as this lives.
class ToolkitMessagesIn {
 public:
  explicit ToolkitMessagesIn(const char* language) : messages_(std::setlocale(LC_MESSAGES, nullptr)) {
    if (const char* before = std::getenv("LANGUAGE")) language_ = before;
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    setenv("LANGUAGE", language, 1);
    ++_nl_msg_cat_cntr;
  }
  ~ToolkitMessagesIn() {
    std::setlocale(LC_MESSAGES, messages_.c_str());
    if (language_)
      setenv("LANGUAGE", language_->c_str(), 1);
    else
      unsetenv("LANGUAGE");
    ++_nl_msg_cat_cntr;
  }

 private:
  std::string messages_;
  std::optional<std::string> language_;
};

// The button's label and its flags as the toolkit holds them.
struct ToolkitButton {
  std::string label;
  bool stock = false;
  bool underline = false;
};

ToolkitButton Read(wxButton* button) {
  using GetText = const char* (*)(void*);
  using GetFlag = int (*)(void*);
  const auto label = reinterpret_cast<GetText>(dlsym(RTLD_DEFAULT, "gtk_button_get_label"));
  const auto stock = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_button_get_use_stock"));
  const auto underline = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_button_get_use_underline"));
  if (!label || !stock || !underline) return {};
  const char* text = label(button->GetHandle());
  return {text ? text : "", stock(button->GetHandle()) != 0, underline(button->GetHandle()) != 0};
}

}  // namespace

TEST(OwnLabelButtonTest, ShowsItsOwnLabelWhereTheToolkitWouldPutItsStockText) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  ToolkitMessagesIn japanese("ja");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "buttons");
  struct Case {
    wxWindowID id;
    const char* label;
    const char* shown;  // as the toolkit holds it, "_" before the access key
  } cases[] = {{wxID_OK, "OK", "OK"},
               {wxID_CANCEL, "&Cancel", "_Cancel"},
               {wxID_ANY, "Save_as && go", "Save__as & go"},
               {wxID_ANY, "キャンセル", "キャンセル"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ToolkitButton button = Read(zr::ui::MakeOwnLabelButton(frame, c.id, wxString::FromUTF8(c.label)));
    EXPECT_EQ(button.label, c.shown);
    EXPECT_FALSE(button.stock);
    EXPECT_TRUE(button.underline);
  }
  frame->Destroy();
}
