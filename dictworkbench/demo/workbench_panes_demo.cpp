// workbench-panes-demo: shows one of the workbench's look-up panes in one interface language and
// writes a screenshot and a JSON dump of it: the entry list over a fixed look-up (headings,
// merged lines, a collapsed heading, a selection and a line too long for the pane), the search
// strip over a fixed vocabulary and four dictionaries (each look-up it starts is printed with its
// milliseconds since the last change of the text), the dialog "Dictionaries to Search", or three
// learning sliders.
//
//   workbench-panes-demo --lang=N --show=list|search|dialog810|slider [--out=FOLDER] [--wait]
#include <wx/app.h>
#include <wx/timer.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "client/ui_language.h"
#include "dictworkbench/panes/tests/pane_showcase.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/window_dump.h"

namespace {

// The strip's owner: prints each look-up as it starts.
class PrintingStripHost : public pane_testing::FakeStripHost {
 public:
  void StartLookup(const std::u16string& text, const std::u16string& on, const std::u16string& mode,
                   const std::u16string& pos) override {
    std::printf("StartLookup \"%s\" %s %s %s %u ms after the last change\n", zr::Utf16ToUtf8(text).c_str(),
                zr::Utf16ToUtf8(on).c_str(), zr::Utf16ToUtf8(mode).c_str(), zr::Utf16ToUtf8(pos).c_str(),
                SelectionPane::TickCount() - lastChange);
    std::fflush(stdout);
  }
  void CancelLookup() override { lastChange = SelectionPane::TickCount(); }
  uint32_t lastChange = 0;
};

class DemoApp : public wxApp {
 public:
  bool OnInit() override {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i].ToStdString();
      if (arg.rfind("--lang=", 0) == 0) UILanguageState::Instance().Change(std::stoi(arg.substr(7)));
      if (arg.rfind("--show=", 0) == 0) show_ = arg.substr(7);
      if (arg.rfind("--out=", 0) == 0) out_ = arg.substr(6);
      if (arg == "--wait") wait_ = true;
    }
    wxWindow* shown = pane_testing::ShowPane(show_, port_, strip_);
    if (!shown) {
      std::fprintf(stderr, "workbench-panes-demo: --show=list, search, dialog810 or slider\n");
      return false;
    }
    timer_.Bind(wxEVT_TIMER, [this, shown](wxTimerEvent&) { Finish(shown); });
    timer_.StartOnce(800);
    return true;
  }

 private:
  void Finish(wxWindow* shown) {
    if (!out_.empty()) {
      zr::ui::SaveWindowScreenshot(shown, out_ + "/" + show_ + ".png");
      std::ofstream(out_ + "/" + show_ + ".json") << zr::ui::DumpWindowJson(shown);
    }
    if (!wait_) shown->Destroy();
  }

  pane_testing::RecordingPort port_;
  PrintingStripHost strip_;
  wxTimer timer_;
  std::string show_ = "list";
  std::string out_;
  bool wait_ = false;
};

}  // namespace

wxIMPLEMENT_APP(DemoApp);
