// workbench-panes-demo: shows one of the workbench's look-up panes in one interface language and
// writes a screenshot and a JSON dump of it: the entry list over a fixed look-up (headings,
// merged lines, a collapsed heading, a selection and a line too long for the pane), the search
// strip over a fixed vocabulary and four dictionaries (each look-up it starts is printed with its
// milliseconds since the last change of the text), the dialog "Dictionaries to Search", or two
// learning sliders.
//
//   workbench-panes-demo --lang=N --show=list|search|dialog810|slider [--out=FOLDER] [--wait]
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "client/ui_language.h"
#include "dictworkbench/panes/tests/pane_fakes.h"
#include "dictworkbench/panes/wx_entry_list.h"
#include "dictworkbench/panes/wx_learning_slider.h"
#include "dictworkbench/panes/wx_search_dictionaries_dialog.h"
#include "dictworkbench/panes/wx_selection_pane.h"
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
    wxWindow* shown = nullptr;
    if (show_ == "list")
      shown = ShowList();
    else if (show_ == "search")
      shown = ShowSearch();
    else if (show_ == "dialog810")
      shown = ShowDialog();
    else if (show_ == "slider")
      shown = ShowSliders();
    if (!shown) {
      std::fprintf(stderr, "workbench-panes-demo: --show=list, search, dialog810 or slider\n");
      return false;
    }
    timer_.Bind(wxEVT_TIMER, [this, shown](wxTimerEvent&) { Finish(shown); });
    timer_.StartOnce(800);
    return true;
  }

 private:
  wxWindow* ShowList() {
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
    return frame;
  }

  wxWindow* ShowSearch() {
    static const std::vector<std::u16string> targets{u"SourceText", u"TranslationText", u"AnyText"};
    static const std::vector<std::u16string> modes{u"ExactMatch", u"StartsWith", u"EndsWith", u"RoughMatch",
                                                   u"AllEntries"};
    static const std::vector<std::u16string> poses{u"AnyPOS", u"Noun", u"Verb", u"Adjective", u"Adverb"};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Search", wxDefaultPosition, wxSize(760, 90));
    auto* pane = new SelectionPane(frame, strip_, CurrentUILanguage());
    pane->SetLookupLists(&targets, &modes, &poses);
    frame->Show();
    return frame;
  }

  wxWindow* ShowDialog() {
    auto* dialog = new CustomizeSearchListDialog(nullptr, strip_.open, {strip_.open[1], strip_.open[3]});
    dialog->Show();
    return dialog;
  }

  wxWindow* ShowSliders() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Learning", wxDefaultPosition, wxSize(260, 110));
    auto* one = new LearningControl(frame, wxID_ANY, wxPoint(10, 10), wxSize(200, 22));
    one->SetValues({{u"Verb Base Form", 0.25f}});
    one->SetDefaultValue(0.0f);
    auto* several = new ButtonBackgroundLearningControl(frame, wxID_ANY, wxPoint(10, 40), wxSize(200, 22));
    several->SetValues({{u"Past", -1.0f}, {u"Plural", 0.6f}, {u"Singular", kUnknownLearning}});
    auto* none = new LearningControl(frame, wxID_ANY, wxPoint(10, 70), wxSize(200, 22));
    none->SetValues({{u"Past", kUnknownLearning}});
    none->Enable(false);
    frame->Show();
    return frame;
  }

  void Finish(wxWindow* shown) {
    if (!out_.empty()) {
      zr::ui::SaveWindowScreenshot(shown, out_ + "/" + show_ + ".png");
      std::ofstream(out_ + "/" + show_ + ".json") << zr::ui::DumpWindowJson(shown);
    }
    if (!wait_) shown->Destroy();
  }

  pane_testing::RecordingPort port_;
  PrintingStripHost strip_;
  DictionaryEntryList* list_ = nullptr;
  wxTimer timer_;
  std::string show_ = "list";
  std::string out_;
  bool wait_ = false;
};

}  // namespace

wxIMPLEMENT_APP(DemoApp);
