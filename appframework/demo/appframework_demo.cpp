// appframework-demo: shows the framework's windows (alerts 304 and 310, an option sheet with the
// shared engine page and the program's icon, the About box and the same box as a splash window,
// the engine's options editor, the big list box) in one
// interface language, and the language-pair menu's items as they paint themselves (current,
// highlighted, greyed and plain), and writes, for each, a screenshot and a JSON dump of its
// controls.
//
//   appframework-demo --lang=N --show=alerts|sheet|combo|about|options|biglist|pairmenu|splash
//                     [--out=FOLDER]
//   appframework-demo --wait --out=FOLDER           keep a window open until a later copy hands
//                                                   over; write its arguments to FOLDER/handover.txt
//   appframework-demo -RegServer | -UnregServer     register or remove, without a window
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "appframework/alerts.h"
#include "appframework/app_com_module.h"
#include "appframework/engine_chooser.h"
#include "appframework/text_preferences.h"
#include "appframework/ui_texts.h"
#include "appframework/program_icons.h"
#include "appframework/wx_about_box.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_big_list_box.h"
#include "appframework/wx_combo_box.h"
#include "appframework/wx_engine_page.h"
#include "appframework/wx_offscreen_drawing.h"
#include "appframework/wx_options_editor.h"
#include "appframework/wx_pair_menu_item.h"
#include "appframework/wx_property_sheet.h"
#include "client/ui_language.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/window_dump.h"

namespace {

// Opens one chosen window of the framework, records it and ends. AppInitInstance reads the
// arguments, makes the main frame and queues Run, which branches on show_ and opens the window.
// RecordThen waits on a timer until the window has been painted, Record writes the picture and the
// JSON dump, and a callback then closes the window or moves it to its next state, which lets a
// modal call return. A failed screenshot or check sets failed_, which AppExitInstance turns into
// the exit code. With --wait no Run is queued and the frame stays until a later copy hands over.
constexpr int kRegistrationScript = 100;
constexpr int kDemoIcon = 128;
// NoRemove keeps the CLSID key itself when the script is unregistered, since the classes of other
// programs live under it; ForceRemove clears the demo's own class key before it is written anew.
constexpr const char* kScript = R"(HKCR
{
  Zorvander.FrameworkDemo = s 'Zorvander Framework Demo'
  {
    CLSID = s '{3F1C7E2B-5D44-4B8A-9C61-0E2A7B9D4F10}'
  }
  NoRemove CLSID
  {
    ForceRemove {3F1C7E2B-5D44-4B8A-9C61-0E2A7B9D4F10} = s 'Zorvander Framework Demo'
    {
      ProgID = s 'Zorvander.FrameworkDemo'
      LocalServer32 = s '%MODULE%'
    }
  }
}
)";

constexpr UIText kDemoError{"The file could not be read.", "ファイルを読み込めませんでした。",
                            "No se pudo leer el archivo."};
constexpr UIText kQuestion{"Replace the demo settings?", "デモの設定を置き換えますか？",
                           "¿Desea reemplazar la configuración de la demostración?"};
constexpr UIText kDemoPageTitle{"Demo", "デモ", "Demostración"};
constexpr UIText kDemoPageText{"A page of the demo.", "デモのページです。", "Una página de la demostración."};
constexpr UIText kComboCaption{"Code Page", "コードページ", "Página de código"};
constexpr UIText kSheetCaption{"Settings for Demo", "Demo の環境設定", "Preferencias para Demo"};

constexpr UIText kListCaption{"Language Pairs", "言語ペア", "Pares de idiomas"};
constexpr UIText kOptionsTitle{"Demo Translation Options", "翻訳設定(Demo)", "Opciones para Demo"};

class DemoInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "Demo"; }
};

class DemoPage : public PropertyPageBase {
 public:
  explicit DemoPage(wxWindow* book) : PropertyPageBase(book, kDemoPageTitle.Pick()) {}

 protected:
  void CreateControls() override {
    new wxStaticText(this, 1001, wxString::FromUTF8(kDemoPageText.Pick()), wxPoint(12, 12));
  }
  // The page holds only a fixed text, so there is nothing to load or save.
  void LoadPageSettings() override {}
  void SavePageSettings() override {}
};

class DemoSheet : public PropertySheetBase {
 public:
  explicit DemoSheet(wxWindow* parent) : PropertySheetBase(parent, kSheetCaption.Pick(), 0, kDemoIcon) {
    // The order fixes the page numbers: this page is 0 and the engine page 1, which Run relies on
    // when it calls SelectPage(1).
    AddPage(new DemoPage(Book()));
    AddPage(new ConfigureEnginesPage(Book(), nullptr));
  }

 protected:
  // The demo always opens on its first page.
  std::string GetPrefsProductName() override { return std::string(); }
};

std::string Option(const std::vector<std::string>& arguments, const std::string& name) {
  // Matches only at the start of an argument, and the first match wins: with the name "--lang=",
  // the argument "--lang=2" gives "2". An absent option and one with an empty value both give an
  // empty string.
  for (const std::string& a : arguments)
    if (a.rfind(name, 0) == 0) return a.substr(name.size());
  return {};
}

class DemoApp : public AppBase {
 public:
  DemoApp() : AppBase(info_) {}

 protected:
  bool SingleInstance() override { return true; }

  // A later copy handed over: --wait ends with its arguments written down.
  void ActivateRunningInstance(const std::vector<std::string>& arguments) override {
    AppBase::ActivateRunningInstance(arguments);
    // In the other modes a later copy must not cut the recording short, so nothing is written and
    // the frame stays open.
    if (show_ != "wait") return;
    std::ofstream out(out_ + "/handover.txt");
    for (const std::string& a : arguments) out << a << "\n";
    frame_->Close();
  }

  bool AppInitInstance() override {
    // The script has to be in the table before SetUp below, which is given the resource by this
    // number.
    zr::ui::ResourceTable::Program().Add("REGISTRY", zr::ui::NumberedResourceName(kRegistrationScript), kScript);
    AddProgramIcon(zr::ui::ResourceTable::Program(), kDemoIcon, "#1F3A93");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
    // A false answer ends the start before the frame is made, so a run that only registers or
    // unregisters shows no window.
    if (!module_.SetUp({}, RegistrationScriptResource(kRegistrationScript), AppTemplateCommandLine(arguments),
                       zr::ModulePath()))
      return false;
    module_.RegisterClassObjects();

    std::string language = Option(arguments, "--lang=");
    // This comes before the windows are built, because their texts are picked as they are made.
    // Without --lang the language stays as it was; a value that is not a number becomes 0.
    if (!language.empty()) UILanguageState::Instance().Change(std::atoi(language.c_str()));
    show_ = Option(arguments, "--show=");
    // --wait wins over --show: "--show=about --wait" ends up as "wait".
    if (std::find(arguments.begin(), arguments.end(), "--wait") != arguments.end()) show_ = "wait";
    out_ = Option(arguments, "--out=");
    // Without --out the files go to the current folder. A folder that is named must exist already,
    // since opening an output file does not create one.
    if (out_.empty()) out_ = ".";
    // A missing --show leaves show_ empty, so it ends here with the usage text just as an unknown
    // name does.
    if (show_ != "alerts" && show_ != "sheet" && show_ != "combo" && show_ != "about" && show_ != "options" &&
        show_ != "biglist" && show_ != "pairmenu" && show_ != "splash" && show_ != "wait") {
      std::fprintf(
          stderr,
          "usage: appframework-demo --lang=0|1|2 --show=alerts|sheet|combo|about|options|biglist|pairmenu|splash "
          "[--out=FOLDER]\n");
      failed_ = true;
      return false;
    }
    frame_ = new wxFrame(nullptr, wxID_ANY, "appframework-demo", wxPoint(40, 40), wxSize(480, 320));
    frame_->Show();
    SetTopWindow(frame_);
    // Run opens modal dialogs that block until they are closed, so it is put off until this method
    // has returned and the event loop is running.
    if (show_ != "wait") CallAfter([this] { Run(); });
    return true;
  }

  int AppExitInstance() override {
    module_.Terminate();
    return failed_ ? 1 : 0;
  }

 private:
  // Records the window once it has been painted and has settled, then runs `next` (which
  // closes it or moves on). Waiting for the paint, not for a fixed time, keeps a slow display from
  // leaving the previous window's pixels in the screenshot.
  void RecordThen(wxWindow* window, const std::string& name, std::function<void()> next) {
    // Shared, because both handlers outlive this call. The paint handler stays bound to the
    // window, and a second recording of the same window gets a flag of its own.
    auto painted = std::make_shared<bool>(false);
    window->Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
      *painted = true;
      // Without Skip the window's own paint handling would not run and the screenshot would lack
      // its contents.
      event.Skip();
    });
    // Asks for a fresh paint even if the window is already on the screen, as in the second
    // recording of one dialog; otherwise the flag might stay false and the wait would not end.
    window->Refresh();
    auto* timer = new wxTimer();
    auto settled = std::make_shared<int>(0);
    timer->Bind(wxEVT_TIMER, [this, timer, window, name, next, painted, settled](wxTimerEvent&) {
      // Ticks before the first paint do not count. With a paint at 250 ms, the ticks at 100 and
      // 200 return early, those at 300 and 400 bring the count to 1 and 2, and the one at 500
      // reaches 3 and records.
      if (!*painted || ++*settled < 3) return;
      // Stopped first, so that no further tick can record the window again or run `next` twice.
      timer->Stop();
      Record(window, name);
      // The running handler belongs to the timer, and `next` is stored in it. Deleting the timer
      // here would destroy both while they are in use, so that waits for a later turn of the event
      // loop.
      CallAfter([timer] { delete timer; });
      next();
    });
    timer->Start(100);
  }

  void Record(wxWindow* window, const std::string& name) {
    // For example, the name "alert304" in language 2 with the default folder gives
    // "./alert304-lang2.json" and the same base with ".png".
    std::string base = out_ + "/" + name + "-lang" + std::to_string(CurrentUILanguage());
    std::ofstream(base + ".json") << zr::ui::DumpWindowJson(window);
    // A missing screenshot only marks the run as failed; the caller still runs `next`, so the
    // window closes and the program can end.
    if (!zr::ui::SaveWindowScreenshot(window, base + ".png")) {
      std::fprintf(stderr, "appframework-demo: no screenshot of %s\n", name.c_str());
      failed_ = true;
    }
  }

  void Run() {
    if (show_ == "splash") {
      // Modeless: the program goes on while it shows, and ends once it has been recorded.
      SplashBox* splash = ShowSplashBox("8.0.6.1208", 60000);
      if (!splash) {  // started by COM: no window
        frame_->Close();
        return;
      }
      RecordThen(splash, "splash", [this, splash] {
        splash->Dismiss();
        frame_->Close();
      });
      // The splash window is modeless, so control gets here while it still shows. Falling through
      // to the Close at the end would shut the frame before the recording; the callback above
      // closes it instead.
      return;
    }
    if (show_ == "alerts") {
      // The hook receives only the dialog, not its number, so next_alert_ must be set before each
      // ShowAlertDialog call for the files to get the right names.
      AlertSink().whenShown = [this](wxDialog& dialog) {
        std::string name = "alert" + std::to_string(next_alert_);
        RecordThen(&dialog, name, [&dialog] { dialog.EndModal(IDOK); });
      };
      next_alert_ = 304;
      ShowAlertDialog(304, kDemoError.Pick());
      next_alert_ = 310;
      ShowAlertDialog(310, kQuestion.Pick());
    } else if (show_ == "sheet") {
      DemoSheet sheet(frame_);
      // DoModal blocks until the sheet closes, so the recording has to be arranged beforehand and
      // starts from the dialog's own initialisation event. The other modal dialogs opened here
      // work in the same way.
      sheet.Bind(wxEVT_INIT_DIALOG, [this, &sheet](wxInitDialogEvent& event) {
        event.Skip();
        RecordThen(&sheet, "sheet-page1", [this, &sheet] {
          // The page is changed only after the first recording is written; the second RecordThen
          // then waits for a new paint that shows the engine page.
          sheet.SelectPage(1);
          RecordThen(&sheet, "sheet-engine", [&sheet] { sheet.PressOK(); });
        });
      });
      sheet.DoModal();
    } else if (show_ == "combo") {
      wxDialog dialog(frame_, wxID_ANY, wxString::FromUTF8(kComboCaption.Pick()), wxDefaultPosition, wxSize(320, 240));
      auto* combo = new ComboBox_Led(&dialog, 1300, wxDefaultPosition, wxSize(260, 28));
      auto* sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(combo, 0, wxALL, 16);
      dialog.SetSizer(sizer);
      for (const char* page : {"932", "51932", "50220", "65001", "1252"})
        combo->AppendItem(zr::Utf8ToUtf16(GetCodePageDisplayName(page)));
      combo->SetCurSel(0);
      dialog.Bind(wxEVT_INIT_DIALOG, [this, &dialog, combo](wxInitDialogEvent& event) {
        event.Skip();
        RecordThen(&dialog, "combo", [this, &dialog, combo] {
          // The list is dropped only once the closed box has been recorded, so the two pictures
          // show the two states.
          combo->ShowPopupList();
          RecordThen(&dialog, "combo-dropped", [&dialog] { dialog.EndModal(wxID_OK); });
        });
      });
      dialog.ShowModal();
    } else if (show_ == "options") {
      ShowOptionsEditor();
    } else if (show_ == "biglist") {
      ShowBigList();
    } else if (show_ == "pairmenu") {
      ShowPairMenuItems();
    } else {
      AboutBox about(frame_, info_.GetApplicationName(), "8.0.6.1208");
      about.Bind(wxEVT_INIT_DIALOG, [this, &about](wxInitDialogEvent& event) {
        event.Skip();
        RecordThen(&about, "about", [&about] { about.EndModal(wxID_OK); });
      });
      about.ShowModal();
    }
    // Reached when the modal dialogs have returned; closing the main frame lets the program end.
    frame_->Close();
  }

  // The language pairs in a word-wrapped big list box, the third selected; then a page down and
  // the caret one further down.
  void ShowBigList() {
    wxDialog dialog(frame_, wxID_ANY, wxString::FromUTF8(kListCaption.Pick()));
    auto* list = new TextBigListBox(&dialog, 1400, wxDefaultPosition, wxSize(130, 200));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 12);
    dialog.SetSizerAndFit(sizer);
    list->SetSingleLineItems(false);
    std::vector<std::u16string> pairs;
    const char* languages[] = {"Chinese",  "English", "French",     "German", "Italian",
                               "Japanese", "Korean",  "Portuguese", "Spanish"};
    // Nine languages, each paired with the other eight, give 72 items, enough to scroll. The
    // source changes slowest, so item 2, selected below, is Chinese to German: English and French
    // come before it as targets.
    for (const char* source : languages)
      for (const char* target : languages)
        if (source != target)
          pairs.push_back(zr::Utf8ToUtf16(GetLanguagePairDisplayName(std::string(source) + " to " + target)));
    list->SetTexts(pairs);
    list->SetCaretItem(2, false, true);
    dialog.Bind(wxEVT_INIT_DIALOG, [this, &dialog, list](wxInitDialogEvent& event) {
      event.Skip();
      RecordThen(&dialog, "biglist", [this, &dialog, list] {
        list->OnScroll(BigListScroll::kPageDown, 0);
        // The caret is set relative to the top item after the scroll, so that it lands on a row
        // near the top of the new page.
        list->SetCaretItem(list->GetTopItem() + 1, false, true);
        RecordThen(&dialog, "biglist-scrolled", [&dialog] { dialog.EndModal(wxID_OK); });
      });
    });
    dialog.ShowModal();
  }

  // Four pairs painted as the pair menu's items: the current one checked, one highlighted, one
  // greyed and one plain.
  void ShowPairMenuItems() {
    struct Item {
      const char* pair;
      PairMenuItemState state;
    };
    // Static, so that the paint handler below can use the table without capturing it, even though
    // it runs after this line's scope has moved on to the modal loop.
    static const Item items[] = {{"English to Japanese", {.checked = true}},
                                 {"Japanese to English", {.selected = true}},
                                 {"Spanish to English", {.greyed = true, .disabled = true}},
                                 {"French to German", {}}};
    wxDialog dialog(frame_, wxID_ANY, wxString::FromUTF8(kListCaption.Pick()));
    auto* menu = new wxWindow(&dialog, 1234);
    // wxAutoBufferedPaintDC needs this style: the paint handler draws the whole background itself,
    // and the system does not erase it first.
    menu->SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxSize size(0, 0);
    {
      wxClientDC dc(menu);
      // The same font as in the paint handler; measuring with another one could make the window
      // too small for its texts.
      dc.SetFont(dialog.GetFont());
      for (const Item& item : items) {
        wxSize one = MeasurePairMenuItem(dc, LoadPairPicture(GetPairBitmapName(item.pair)),
                                         wxString::FromUTF8(GetLanguagePairDisplayName(item.pair)));
        // The items are stacked, so the widest one gives the width and the heights add up: 120 ×
        // 16 and 150 × 16 give 150 × 32.
        size = wxSize(std::max(size.x, one.x), size.y + one.y);
      }
    }
    menu->SetMinSize(size);
    menu->Bind(wxEVT_PAINT, [menu, &dialog](wxPaintEvent&) {
      wxAutoBufferedPaintDC dc(menu);
      dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)));
      dc.Clear();
      dc.SetFont(dialog.GetFont());
      int top = 0;
      for (const Item& item : items) {
        const wxBitmap picture = LoadPairPicture(GetPairBitmapName(item.pair));
        // An item whose picture does not load still takes a row of 16 pixels, so the next one is
        // not drawn over it.
        const int height = picture.IsOk() ? picture.GetHeight() : 16;
        DrawPairMenuItem(dc, wxRect(0, top, menu->GetClientSize().x, height), picture,
                         wxString::FromUTF8(GetLanguagePairDisplayName(item.pair)), item.state);
        top += height;
      }
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(menu, 0, wxALL, 12);
    dialog.SetSizerAndFit(sizer);
    dialog.Bind(wxEVT_INIT_DIALOG, [this, &dialog](wxInitDialogEvent& event) {
      event.Skip();
      RecordThen(&dialog, "pairmenu", [&dialog] { dialog.EndModal(wxID_OK); });
    });
    dialog.ShowModal();
  }

  // The engine's options editor, created by its ProgID, over the demo's window: the dialog is
  // recorded, the second style chosen and OK pressed; the preferences must then hold it and the
  // window must be enabled again.
  void ShowOptionsEditor() {
    // The application base registered the editor's class.
    CLSID clsid;
    zr::ComPtr<IUnknown> editor;
    if (FAILED(CLSIDFromProgID(OptionsEditor::kProgID, &clsid)) ||
        FAILED(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, editor.ReleaseAndGetVoidAddress()))) {
      std::fprintf(stderr, "appframework-demo: no options editor\n");
      failed_ = true;
      return;
    }
    // Politeness starts as "Dearu" while the check at the end expects "Desu", so the check cannot
    // pass unless the editor's choice has really been written back.
    auto preferences =
        zr::MakeObject<TextPreferences>(std::map<std::u16string, std::u16string>{{u"Politeness", u"Dearu"},
                                                                                 {u"TranslationSpeed", u"Balanced"},
                                                                                 {u"InputTextDomainType", u"Technical"},
                                                                                 {u"TranslationOfYou", u"Include"},
                                                                                 {u"DigitTranslation", u"Unchanged"},
                                                                                 {u"ProperNouns", u"Japanese"},
                                                                                 {u"HTML", u"0"},
                                                                                 {u"SGML", u"0"}});
    WxOptionsDialogPresenter presenter;
    auto* poll = new wxTimer();
    // The dialog does not exist yet, so there is no event of its own to bind to. The timer asks
    // the presenter every 50 ms until it has one, then stops and hands over to RecordThen.
    poll->Bind(wxEVT_TIMER, [this, poll, &presenter](wxTimerEvent&) {
      wxDialog* dialog = presenter.Dialog();
      if (!dialog) return;
      poll->Stop();
      CallAfter([poll] { delete poll; });
      RecordThen(dialog, "options", [dialog] {
        auto* style = static_cast<wxChoice*>(dialog->FindWindow(kOptionsFirstChoiceId));
        style->SetSelection(1);
        // SetSelection changes the choice without sending an event, so the event a user's pick
        // would cause is made by hand; handlers bound to the choice would otherwise not hear of
        // it.
        wxCommandEvent chosen(wxEVT_CHOICE, kOptionsFirstChoiceId);
        chosen.SetInt(1);
        chosen.SetEventObject(style);
        style->ProcessWindowEvent(chosen);
        // OK is sent through the button itself, so the dialog closes by the path a real click
        // takes.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
      });
    });
    poll->Start(50);
    WxEditorOwner owner(frame_);
    WxEditorMessagePump pump;
    const bool changed =
        ShowEnginePreferencesEditor(&owner, editor.Get(), preferences.Get(), kOptionsTitle.Pick(), true, 0, pump);
    // Three things must hold: the editor reports a change, the new value has reached the
    // preferences, and the frame, the editor's owner, is enabled again after the modal dialog.
    if (!changed || preferences->Get(u"Politeness") != u"Desu" || !frame_->IsEnabled()) {
      std::fprintf(stderr, "appframework-demo: the options editor's choice did not arrive\n");
      failed_ = true;
    }
    // Releases the editor while the presenter, the owner and the preferences still exist. It was
    // declared before them, so left to the end of the scope it would be released after they are
    // gone.
    editor = nullptr;
  }

  DemoInfo info_;
  AppComModule module_;
  wxFrame* frame_ = nullptr;
  std::string show_, out_;
  int next_alert_ = 0;
  bool failed_ = false;
};

}  // namespace

wxIMPLEMENT_APP(DemoApp);
