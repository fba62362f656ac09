// workbench-panes-demo: shows the workbench's entry list over a fixed look-up (headings, merged
// lines, a collapsed heading, a selection and a line too long for the pane) in one interface
// language, and writes a screenshot and a JSON dump of it.
//
//   workbench-panes-demo --lang=N --show=list [--out=FOLDER] [--wait]
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "client/ui_language.h"
#include "dictworkbench/panes/tests/pane_fakes.h"
#include "dictworkbench/panes/wx_entry_list.h"
#include "platform/ui/window_dump.h"

namespace {

class DemoApp : public wxApp {
 public:
  bool OnInit() override {
    std::string show = "list";
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i].ToStdString();
      if (arg.rfind("--lang=", 0) == 0) UILanguageState::Instance().Change(std::stoi(arg.substr(7)));
      if (arg.rfind("--show=", 0) == 0) show = arg.substr(7);
      if (arg.rfind("--out=", 0) == 0) out_ = arg.substr(6);
      if (arg == "--wait") wait_ = true;
    }
    if (show != "list") {
      std::fprintf(stderr, "workbench-panes-demo: only --show=list is built\n");
      return false;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Entry list", wxDefaultPosition, wxSize(300, 260));
    list_ = new DictionaryEntryList(frame, port_, std::make_unique<pane_testing::FixedHost>());
    const std::pair<const char16_t*, const char16_t*> results[] = {
        {u"bank (n)", u"銀行"},
        {u"bank (n)", u"土手"},
        {u"bank (v)", u"預金する"},
        {u"apple (n)", u"りんご"},
        {u"Apple (n)", u"アップル社"},
        {u"apple (n)", u"りんご"},
        {u"banker (n)", u"銀行家、特に投資銀行で大きな取引をまとめる人"}};
    for (const auto& [label, translation] : results) {
      CachedEntryRef record = CachedEntryRef::Make(nullptr);
      record->title = label;
      record->translationText = translation;
      list_->AddLookupResult(record);
    }
    list_->Model().ToggleGroup(0);  // "Apple (n)" collapsed
    list_->Model().Select(4, -1, 0, true);
    list_->Model().Select(7, -1, kSelectControl, true);
    list_->SetFocus();
    list_->PanelActivated();
    frame->Show();
    timer_.Bind(wxEVT_TIMER, [this, frame](wxTimerEvent&) { Finish(frame); });
    timer_.StartOnce(800);
    return true;
  }

 private:
  void Finish(wxFrame* frame) {
    if (!out_.empty()) {
      zr::ui::SaveWindowScreenshot(frame, out_ + "/list.png");
      std::ofstream(out_ + "/list.json") << zr::ui::DumpWindowJson(frame);
    }
    if (!wait_) frame->Close();
  }

  pane_testing::RecordingPort port_;
  DictionaryEntryList* list_ = nullptr;
  wxTimer timer_;
  std::string out_;
  bool wait_ = false;
};

}  // namespace

wxIMPLEMENT_APP(DemoApp);
