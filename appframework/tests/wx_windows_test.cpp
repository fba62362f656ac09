// Tests of the framework's windows on a display (run under Xvfb): alerts, option sheets, the
// About box and the error reports of event handlers.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "appframework/alerts.h"
#include "appframework/wx_user_dictionary_upgrade.h"
#include "appframework/tests/framework_test_support.h"
#include "appframework/tests/wx_framework_test_app.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/pair_pictures.h"
#include "appframework/text_preferences.h"
#include "appframework/wx_about_box.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_big_list_box.h"
#include "appframework/wx_combo_box.h"
#include "appframework/wx_engine_chooser_button.h"
#include "appframework/wx_engine_page.h"
#include "appframework/wx_language_fonts.h"
#include "appframework/wx_property_sheet.h"
#include "appframework/wx_offscreen_drawing.h"
#include "appframework/wx_options_editor.h"
#include "appframework/wx_pair_menu_item.h"
#include "appframework/wx_text_field.h"
#include "appframework/wx_tool_tip_aware_bitmap_button.h"
#include "client/error_logging_window.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "client/preferences_editor.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "platform/com/com_values.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/wx_alert_sink.h"
#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/tests/wx_timed_steps.h"
#include "platform/ui/tests/wx_toolkit_texts.h"

namespace {

class WxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  }
};

struct ShownAlert {
  std::string title, text;
  std::vector<std::string> buttons;
};

TEST_F(WxTest, Alert304InEachLanguageAnswersItsButton) {
  struct Case {
    int language;
    const char* title;
    const char* ok;
  } cases[] = {{0, "Millrun Error", "OK"}, {1, "エラー：Millrun", "OK"}, {2, "Millrun Error", "Aceptar"}};
  for (const Case& c : cases) {
    ScopedUILanguage language(c.language);
    TestApplicationInfo info;
    SetApplicationInfo(&info);
    zr::ui::WxAlertSink sink;
    SetAlertSink(&sink);
    ShownAlert shown;
    sink.whenShown = [&](wxDialog& dialog) {
      shown.title = dialog.GetTitle().utf8_string();
      shown.text = dialog.FindWindow(zr::ui::kAlertTextId)->GetLabel().utf8_string();
      for (wxWindow* child : dialog.GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child)) shown.buttons.push_back(button->GetLabel().utf8_string());
      Click(dialog.FindWindow(IDOK));
    };
    EXPECT_EQ(ShowAlertDialog(304, "a ^0 text"), IDOK);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.text, "a ^0 text");
    EXPECT_EQ(shown.buttons, std::vector<std::string>{c.ok});
    SetAlertSink(nullptr);
    SetApplicationInfo(nullptr);
  }
}

TEST_F(WxTest, Alert310AnswersYesOrNo) {
  RecordedAlerts names;  // the application name
  zr::ui::WxAlertSink sink;
  SetAlertSink(&sink);
  for (int answer : {IDYES, IDCANCEL}) {
    sink.whenShown = [answer](wxDialog& dialog) { Click(dialog.FindWindow(answer)); };
    EXPECT_EQ(ShowAlertDialog(310, "Replace?"), answer);
  }
  // Closing the window is No.
  sink.whenShown = [](wxDialog& dialog) { dialog.Close(); };
  EXPECT_EQ(ShowAlertDialog(310, "Replace?"), IDCANCEL);
}

// A page that counts its loads and saves, and may refuse to be left.
class CountingPage : public PropertyPageBase {
 public:
  CountingPage(wxWindow* book, const std::string& title) : PropertyPageBase(book, title) {}
  int loads = 0, saves = 0;
  bool valid = true;

 protected:
  void CreateControls() override { new wxStaticText(this, wxID_ANY, "page"); }
  bool ValidatePage() override { return valid; }
  void LoadPageSettings() override { ++loads; }
  void SavePageSettings() override { ++saves; }
};

class TestSheet : public PropertySheetBase {
 public:
  TestSheet() : PropertySheetBase(nullptr, "Settings", 0) {
    for (const char* title : {"One", "Two", "Three"}) {
      pages.push_back(new CountingPage(Book(), title));
      AddPage(pages.back());
    }
  }
  // Runs the sheet modally with `whileOpen` run once it is open.
  int Run(std::function<void()> whileOpen) {
    Bind(wxEVT_INIT_DIALOG, [this, whileOpen](wxInitDialogEvent& event) {
      event.Skip();
      CallAfter(whileOpen);
    });
    return DoModal();
  }
  std::vector<CountingPage*> pages;
};

TEST_F(WxTest, SheetPagesSwitchAndARefusingPageStays) {
  zr::TemporaryRegistry registry;
  RecordedAlerts names;
  TestSheet sheet;
  int result = sheet.Run([&] {
    EXPECT_EQ(sheet.ActivePageIndex(), 0);
    EXPECT_TRUE(sheet.SelectPage(1));
    sheet.pages[1]->valid = false;
    EXPECT_FALSE(sheet.SelectPage(2)) << "a page that refuses to be left stays active";
    EXPECT_EQ(sheet.ActivePageIndex(), 1);
    sheet.PressOK();
    EXPECT_TRUE(sheet.IsModal()) << "OK does not close over a refusing page";
    sheet.pages[1]->valid = true;
    sheet.PressOK();
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(sheet.pages[0]->loads, 1);
  EXPECT_EQ(sheet.pages[0]->saves, 1);
  EXPECT_EQ(sheet.pages[1]->saves, 1);
  EXPECT_EQ(sheet.pages[2]->loads, 0) << "a page never shown is never made";
  EXPECT_EQ(sheet.pages[2]->saves, 0) << "and saves nothing";
}

TEST_F(WxTest, CancelOnTheThirdPageReopensOnTheThirdPage) {
  zr::TemporaryRegistry registry;
  RecordedAlerts names;
  {
    TestSheet sheet;
    EXPECT_EQ(sheet.Run([&] {
      sheet.SelectPage(2);
      sheet.PressCancel();
    }),
              wxID_CANCEL);
    EXPECT_EQ(sheet.pages[2]->saves, 0) << "Cancel saves nothing";
  }
  TestSheet again;
  int opened = -1;
  again.Run([&] {
    opened = again.ActivePageIndex();
    again.PressCancel();
  });
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(again.pages[0]->loads, 0);
}

TEST_F(WxTest, AboutBoxClientAreaIsThePicture) {
  AboutBox about(nullptr, "Millrun", "8.0.2.1076");
  wxSize client = about.GetClientSize();
  EXPECT_EQ(client, wxSize(kAboutPictureWidth, kAboutPictureHeight));
  wxWindow* ok = about.FindWindow(wxID_OK);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetPosition().x, 220);
  EXPECT_EQ(ok->GetPosition().y + ok->GetSize().y, kAboutPictureHeight - 6);
  EXPECT_EQ(about.FindWindow(kAboutVersionId)->GetLabel(), "8.0.2.1076");
  EXPECT_EQ(about.GetTitle(), "About Millrun");
  EXPECT_FALSE(VersionTextIsReduced("8.0.2.1076-abcdef"));  // 17 characters
  EXPECT_TRUE(VersionTextIsReduced("8.0.2.1076-abcdefg"));
}

TEST_F(WxTest, AnExceptionInAnEventHandlerBecomesAnAlert) {
  RecordedAlerts alerts;
  wxFrame frame(nullptr, wxID_ANY, "handlers");
  auto* button = new wxButton(&frame, wxID_ANY, "fail");
  button->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { throw uint16_t{204}; });
  Click(button);
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].alert, 304);
}

// Sends an Edit command to the field as its menu item does, and the answer of its update.
void Command(EditText_Led& field, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  field.GetEventHandler()->ProcessEvent(command);
}
std::pair<bool, std::string> CommandState(EditText_Led& field, int id) {
  wxUpdateUIEvent update(id);
  field.GetEventHandler()->ProcessEvent(update);
  return {update.GetEnabled(), update.GetText().utf8_string()};
}

TEST_F(WxTest, APastedTabRaisesI1AndUndoWorks) {
  RecordedAlerts alerts;
  wxFrame frame(nullptr, wxID_ANY, "field");
  auto* field = new EditText_Led(&frame, 1200, false);
  field->SetFieldText(u"abc");
  EXPECT_FALSE(CommandState(*field, wxID_UNDO).first) << "a text that was set cannot be undone";
  field->GotoPos(3);
  field->AddText("d");
  EXPECT_EQ(field->GetFieldText(), u"abcd");
  EXPECT_EQ(CommandState(*field, wxID_UNDO), std::make_pair(true, std::string("&Undo Typing\tCtrl+Z")));

  // A tab on the clipboard is refused when pasted; the alert comes after the event.
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject("x\ty"));
    wxTheClipboard->Close();
    Command(*field, wxID_PASTE);
  } else {
    field->ReplaceSelection("x\ty");
  }
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(field->GetFieldText(), u"abcd");
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].text, "Invalid character: '0x9' cannot be entered here.");

  Command(*field, wxID_UNDO);
  EXPECT_EQ(field->GetFieldText(), u"abc");
  EXPECT_TRUE(CommandState(*field, wxID_REDO).first);
  Command(*field, wxID_REDO);
  EXPECT_EQ(field->GetFieldText(), u"abcd");
}

TEST_F(WxTest, LineBreaksAreRefusedInSingleLineFields) {
  RecordedAlerts alerts;
  wxFrame frame(nullptr, wxID_ANY, "field");
  auto* field = new EditText_Led(&frame, 1200, false);
  field->AddText("a\r\nb");
  EXPECT_EQ(field->GetFieldText(), u"a\r\nb") << "a multi-line field takes two lines";
  field->SetSingleLine(true);
  field->SetSingleLine(false);
  field->AddText("\r\nc");
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(field->GetFieldText(), u"a\r\nb") << "once single-line, line breaks stay refused";
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].text, "Invalid character: '0xd' cannot be entered here.");
}

TEST_F(WxTest, TextFieldPositionsCountUtf16Units) {
  wxFrame frame(nullptr, wxID_ANY, "field");
  auto* field = new EditText_Led(&frame, 1200, true);
  field->SetFieldText(u"日本語abc\U0001F600!");
  EXPECT_EQ(field->GetFieldTextRange(2, 4), u"語a");
  EXPECT_EQ(field->GetFieldTextRange(6, 8), u"\U0001F600");
  EXPECT_EQ(field->GetFieldTextRange(4, 4), u"");
  EXPECT_EQ(field->GetFieldTextRange(5, 3), u"");
  EXPECT_EQ(field->GetFieldTextRange(8, 100), u"!");
  field->SetFieldText(u"");
  EXPECT_EQ(field->GetFieldText(), u"");
  EXPECT_FALSE(CommandState(*field, wxID_UNDO).first);
  EXPECT_FALSE(CommandState(*field, wxID_SELECTALL).first);
  field->SetFieldText(u"xy");
  EXPECT_TRUE(CommandState(*field, wxID_SELECTALL).first);
  Command(*field, wxID_SELECTALL);
  EXPECT_FALSE(CommandState(*field, wxID_SELECTALL).first) << "all is selected already";
  EXPECT_TRUE(CommandState(*field, wxID_COPY).first);
}

TEST_F(WxTest, TheErrorWindowListsLinesAndForgetsThemWhenClosed) {
  zr::TemporaryRegistry registry;
  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", "Millrun", "Millrun Preferences");
  auto* window = new ErrorLoggingWindow(nullptr, "Millrun", prefs);
  EXPECT_EQ(window->GetTitle(), "Millrun Errors");
  EXPECT_EQ(window->GetPosition(), wxPoint(20, 20));
  EXPECT_FALSE(window->IsShown());

  WindowErrorLoggingAlerter logger(prefs, *window);
  logger.ShowMessage("first error");
  EXPECT_TRUE(window->IsShown());
  prefs.SetBoolValue("ShowWarningsToo", false);
  logger.ShowMessage("second error");
  EXPECT_FALSE(window->IsShown()) << "hidden while warnings are not shown";
  EXPECT_EQ(window->GetMessages(), (std::vector<std::string>{"first error", "second error"}));
  EXPECT_FALSE(logger.ShouldLog(2, 0)) << "warnings are not logged";
  EXPECT_TRUE(logger.ShouldLog(3, 0));

  prefs.SetBoolValue("ShowWarningsToo", true);
  window->Close();
  EXPECT_FALSE(window->IsShown());
  EXPECT_TRUE(window->GetMessages().empty());
  logger.ShowMessage("third error");
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(window->GetMessages(), std::vector<std::string>{"third error"});
  window->Destroy();
}

// The window was 500 by 100 pixels with a list that cut long lines at its edge (and left its
// scroll bars a negative height, which GTK complained of when it was first shown): a line naming
// a deep path is shown whole, wrapped, in a window with room for a few lines.
TEST_F(WxTest, TheErrorWindowShowsLongLinesWhole) {
  zr::TemporaryRegistry registry;
  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", "Millrun", "Millrun Preferences");
  auto* window = new ErrorLoggingWindow(nullptr, "Millrun", prefs);
  const std::string line = "    (/home/user/" + std::string(300, 'x') + "/report.txt: No such file or directory)";
  window->AddWarning("Could not open input file because it is missing or in use by another application.");
  window->AddWarning(line);
  auto* view = dynamic_cast<wxTextCtrl*>(window->GetChildren().GetFirst()->GetData());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetValue().utf8_string(),
            "Could not open input file because it is missing or in use by another application.\n" + line);
  EXPECT_GE(window->GetClientSize().GetHeight(), window->FromDIP(120));
  EXPECT_GE(window->GetClientSize().GetWidth(), window->FromDIP(500));
  window->Destroy();
}

TEST_F(WxTest, TheErrorWindowTitleFollowsTheLanguage) {
  zr::TemporaryRegistry registry;
  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", "Millrun", "Millrun Preferences");
  for (auto [language, title] : {std::pair{1, "エラー：Millrun"}, std::pair{2, "Errores de Millrun"}}) {
    ScopedUILanguage scoped(language);
    auto* window = new ErrorLoggingWindow(nullptr, "Millrun", prefs);
    EXPECT_EQ(window->GetTitle().utf8_string(), title);
    window->Destroy();
  }
}

TEST_F(WxTest, ComboBoxTypingSelectsAndEnterNotifies) {
  RecordedAlerts alerts;
  wxFrame frame(nullptr, wxID_ANY, "combo");
  auto* combo = new ComboBox_Led(&frame, 1300, wxDefaultPosition, wxSize(200, 26));
  for (const char16_t* item : {u"EUC", u"JIS", u"Shift-JIS"}) combo->AppendItem(item);
  int chosen = 0, changed = 0;
  combo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ++chosen; });
  combo->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changed; });

  combo->SetCurSel(2);
  EXPECT_EQ(combo->GetText(), u"Shift-JIS");
  EXPECT_EQ(chosen + changed, 0) << "SetCurSel tells nobody";
  combo->SetCurSel(5);
  EXPECT_EQ(combo->GetText(), u"");
  EXPECT_EQ(combo->GetCurSel(), -1);

  combo->TextField()->AddText("JIS");
  EXPECT_EQ(combo->GetCurSel(), 1) << "typing an item's text selects it";
  EXPECT_EQ(chosen, 0);
  EXPECT_GT(changed, 0);

  // Enter keeps the text, selects nothing and notifies every time.
  wxKeyEvent enter(wxEVT_KEY_DOWN);
  enter.m_keyCode = WXK_RETURN;
  combo->TextField()->GetEventHandler()->ProcessEvent(enter);
  combo->TextField()->GetEventHandler()->ProcessEvent(enter);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(combo->GetText(), u"JIS");
  EXPECT_EQ(combo->GetCurSel(), -1);

  // Choosing from the dropped list puts the item in the field and notifies: a click on the first
  // row; then, dropped with the third item in the field, Up and Enter.
  combo->ShowPopupList();
  PopupListBox* list = combo->PopupList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetSelectedItem(), 1) << "the item equal to the text";
  const RECT first = list->GetItemRect(0);
  list->ClickAt(2, (first.top + first.bottom) / 2, 0, false);
  EXPECT_EQ(combo->GetText(), u"EUC");
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(chosen, 3);

  combo->SetCurSel(2);
  combo->ShowPopupList();
  EXPECT_EQ(list->GetSelectedItem(), 2);
  EXPECT_EQ(list->GetItemCount(), 3) << "the items are not added twice";
  for (int key : {WXK_UP, WXK_RETURN}) {
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = key;
    list->GetEventHandler()->ProcessEvent(press);
  }
  EXPECT_EQ(combo->GetText(), u"JIS");
  EXPECT_EQ(chosen, 4);
}

// Stores a font for a language in the common font preferences: `points` points, or the raw
// height given.
void StoreLanguageFont(const char* language, const char* face, int points, std::optional<LONG> height = {}) {
  LOGFONTA font;
  font.lfHeight = height ? *height : zr::ui::HeightOfPointSize(points, ScreenLogPixelsY());
  font.lfWeight = FW_NORMAL;
  zr::ui::SetFaceName(font, face);
  std::vector<BYTE> record = zr::ui::LogFontToRecord(font);
  ZRPrefsFile_FontPrefs prefs;
  prefs.SetBinaryValue(language, record.data(), record.size());
}

TEST_F(WxTest, TextFieldsShowTheFontOfTheirLanguage) {
  zr::TemporaryRegistry registry;
  wxFrame frame(nullptr, wxID_ANY, "fonts");
  auto* field = new EditText_Led(&frame, 1200, false);
  int standard = ClampInterfacePointSize(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT).GetPointSize());

  // Nothing stored: the installed Japanese face at the standard size, shown by the control.
  field->SetLanguage(u"Japanese");
  EXPECT_EQ(zr::ui::FaceName(field->DefaultLogFont()), "IPAPGothic");
  EXPECT_EQ(field->StyleGetFaceName(wxSTC_STYLE_DEFAULT), "IPAPGothic");
  EXPECT_EQ(field->StyleGetSize(0), standard) << "every style takes the default font";

  // A stored font wins, limited to the field's largest size.
  StoreLanguageFont("English", "DejaVu Serif", 2000);
  field->SetLanguage(u"English");
  EXPECT_EQ(field->StyleGetFaceName(0), "DejaVu Serif");
  EXPECT_EQ(field->StyleGetSize(0), 1000);
  // Heights from outside: a cell height beyond any screen, one whose negation overflows.
  StoreLanguageFont("English", "DejaVu Serif", 0, INT32_MAX);
  field->SetLanguage(u"English");
  EXPECT_EQ(field->StyleGetSize(0), 1000);
  StoreLanguageFont("English", "DejaVu Serif", 0, INT32_MIN);
  field->SetLanguage(u"English");
  EXPECT_GE(field->StyleGetSize(0), 8);
  EXPECT_LE(field->StyleGetSize(0), 1000);
  field->maxFontSize = 9;
  field->SetLanguage(u"English");
  EXPECT_EQ(field->StyleGetSize(0), 9);
  EXPECT_EQ(zr::ui::PointSizeOfHeight(field->DefaultLogFont(), ScreenLogPixelsY()), 9);
}

TEST_F(WxTest, ALanguageNamedInTheAnsiCodePageGivesItsFont) {
  zr::TemporaryRegistry registry;
  wxFrame frame(nullptr, wxID_ANY, "fonts");
  auto* field = new EditText_Led(&frame, 1200, false);
  field->SetLanguageFromANSI("Japanese");
  EXPECT_EQ(field->Language(), u"Japanese");
  EXPECT_EQ(zr::ui::FaceName(field->DefaultLogFont()), "IPAPGothic");
  field->SetLanguageFromANSI("");
  EXPECT_EQ(field->Language(), u"");
}

TEST_F(WxTest, ComboBoxesShowTheirLanguageAtMostNinePointsLarge) {
  zr::TemporaryRegistry registry;
  wxFrame frame(nullptr, wxID_ANY, "fonts");
  {
    ScopedUILanguage language(kUILanguageJapanese);
    auto* combo = new ComboBox_Led(&frame, 1300, wxDefaultPosition, wxSize(200, 26));
    EXPECT_EQ(combo->TextField()->StyleGetFaceName(0), "IPAPGothic") << "a new box takes the interface language";
  }
  struct Case {
    int storedPoints, shownPoints;
  } cases[] = {{12, 9}, {9, 9}, {8, 8}};
  for (const Case& c : cases) {
    StoreLanguageFont("English", "DejaVu Sans", c.storedPoints);
    auto* combo = new ComboBox_Led(&frame, 1300, wxDefaultPosition, wxSize(200, 26));
    combo->AppendItem(u"EUC");
    combo->SetLanguage(u"English");
    EXPECT_EQ(combo->TextField()->StyleGetSize(0), c.shownPoints) << c.storedPoints;
    EXPECT_EQ(combo->TextField()->StyleGetFaceName(0), "DejaVu Sans");
    combo->ShowPopupList();
    ASSERT_NE(combo->PopupList(), nullptr);
    EXPECT_EQ(combo->PopupList()->ListFont().GetPointSize(), c.shownPoints) << "the list's font is the field's";
    EXPECT_EQ(combo->PopupList()->ListFont().GetFaceName(), "DejaVu Sans");
  }
}

// The colour of one pixel of a bitmap.
wxColour PixelOf(const wxBitmap& bitmap, int x, int y) {
  wxImage image = bitmap.ConvertToImage();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST_F(WxTest, TheComboBoxDrawsItsFrameAndItsArrowPictureByState) {
  wxFrame frame(nullptr, wxID_ANY, "combo");
  auto* combo = new ComboBox_Led(&frame, 1300, wxPoint(0, 0), wxSize(120, 24));
  const wxSize client = combo->GetClientSize();
  EXPECT_EQ(combo->Button()->GetRect(), wxRect(client.x - 18, 2, 16, 20));
  EXPECT_EQ(combo->TextField()->GetRect(), wxRect(2, 2, client.x - 20, 20));

  const wxColour gray(132, 130, 132), blue(0, 0, 255);
  for (bool focused : {false, true}) {
    wxBitmap picture(client);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxGREEN_BRUSH);
    dc.Clear();
    combo->PaintFrame(dc, focused);
    dc.SelectObject(wxNullBitmap);
    const int right = client.x - 1, bottom = client.y - 1;
    EXPECT_EQ(PixelOf(picture, 0, 0), gray);
    EXPECT_EQ(PixelOf(picture, 0, bottom - 1), gray);
    EXPECT_EQ(PixelOf(picture, right, 0), focused ? blue : *wxWHITE);
    EXPECT_EQ(PixelOf(picture, right, bottom), focused ? blue : *wxWHITE) << "the bottom edge reaches the corner";
    EXPECT_EQ(PixelOf(picture, 1, 1), focused ? blue : *wxBLACK);
    EXPECT_EQ(PixelOf(picture, 1, bottom - 2), focused ? blue : *wxBLACK);
    EXPECT_EQ(PixelOf(picture, 2, 2), *wxGREEN) << "inside the frame nothing is drawn";
  }

  // The arrow's middle is black while the box is enabled and grey while it is disabled; the
  // field is read-only then.
  const wxColour arrowGray(128, 128, 128);
  EXPECT_EQ(PixelOf(combo->Button()->Picture(), 7, 9), *wxBLACK);
  EXPECT_EQ(combo->Button()->Picture().GetSize(), wxSize(16, 20));
  combo->Enable(false);
  EXPECT_EQ(PixelOf(combo->Button()->Picture(), 7, 9), arrowGray);
  EXPECT_TRUE(combo->TextField()->GetReadOnly());
  combo->Enable(true);
  EXPECT_EQ(PixelOf(combo->Button()->Picture(), 7, 9), *wxBLACK);
  EXPECT_FALSE(combo->TextField()->GetReadOnly());

  // A press on the arrow drops the list.
  combo->AppendItem(u"EUC");
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  combo->Button()->GetEventHandler()->ProcessEvent(press);
  ASSERT_NE(combo->PopupList(), nullptr);
  EXPECT_EQ(combo->PopupList()->GetItemCount(), 1);
}

TEST_F(WxTest, TabInTheComboBoxMovesTheFocusOnFromIt) {
  RecordedAlerts alerts;
  wxFrame frame(nullptr, wxID_ANY, "combo");
  auto* panel = new wxPanel(&frame);
  new wxButton(panel, wxID_ANY, "before");
  auto* combo = new ComboBox_Led(panel, 1300, wxDefaultPosition, wxSize(200, 24));
  new wxButton(panel, wxID_ANY, "after");
  combo->AppendItem(u"EUC");
  struct Move {
    bool forward;
    wxWindow* from;
  };
  std::vector<Move> moves;
  panel->Bind(wxEVT_NAVIGATION_KEY, [&](wxNavigationKeyEvent& event) {
    moves.push_back({event.GetDirection(), event.GetCurrentFocus()});
    event.Skip();
  });
  struct Case {
    bool inList;  // else in the text field
    int key;
    bool shift;
    size_t moves;
  } cases[] = {{true, WXK_TAB, false, 1},
               {true, WXK_TAB, true, 1},
               {true, 'a', false, 0},
               {false, WXK_TAB, false, 1},
               {false, WXK_TAB, true, 1}};
  for (const Case& c : cases) {
    moves.clear();
    combo->ShowPopupList();
    wxKeyEvent key(c.inList ? wxEVT_CHAR : wxEVT_KEY_DOWN);
    key.m_keyCode = c.key;
    key.m_uniChar = c.key;
    key.m_shiftDown = c.shift;
    wxWindow* target = c.inList ? static_cast<wxWindow*>(combo->PopupList()) : combo->TextField();
    target->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(moves.empty()) << "the move is posted";
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(moves.size(), c.moves) << c.inList << " " << c.key;
    if (c.moves == 0) continue;
    EXPECT_EQ(moves[0].forward, !c.shift);
    EXPECT_EQ(moves[0].from, combo) << "from the combo box, not from its list or field";
    EXPECT_FALSE(combo->PopupList()->IsShownOnScreen()) << "the list is gone";
  }
  EXPECT_TRUE(alerts.sink.shown.empty()) << "a tab is no refused character here";
  EXPECT_EQ(combo->GetText(), u"");
}

TEST_F(WxTest, ADropDownListBoxHasAReadOnlyFieldAndDropsItsListOnArrowsAndClicks) {
  wxFrame frame(nullptr, wxID_ANY, "combo");
  auto makeBox = [&](long kind) {
    auto* combo = new ComboBox_Led(&frame, 1300, wxDefaultPosition, wxSize(200, 24), kind);
    for (const char16_t* item : {u"EUC", u"JIS", u"Shift-JIS"}) combo->AppendItem(item);
    combo->SetCurSel(0);
    return combo;
  };
  auto press = [](wxWindow* window, int key) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = key;
    window->GetEventHandler()->ProcessEvent(down);
  };

  ComboBox_Led* list = makeBox(kComboKindBits);
  EXPECT_TRUE(list->TextField()->GetReadOnly());
  list->editableText = true;
  list->UpdateReadOnly();
  EXPECT_FALSE(list->TextField()->GetReadOnly());
  list->editableText = false;
  list->UpdateReadOnly();
  // Down drops the list at the current item and moves on in it.
  press(list->TextField(), WXK_DOWN);
  ASSERT_NE(list->PopupList(), nullptr);
  EXPECT_EQ(list->PopupList()->GetCaretItem(), 1);
  // A click on the read-only field drops the list again.
  const RECT third = list->PopupList()->GetItemRect(2);
  list->PopupList()->ClickAt(2, (third.top + third.bottom) / 2, 0, false);
  EXPECT_EQ(list->GetText(), u"Shift-JIS");
  wxMouseEvent click(wxEVT_LEFT_DOWN);
  list->TextField()->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(list->PopupList()->GetCaretItem(), 2) << "dropped with the item in the field current";

  // In a box of no kind the field is editable and arrows stay in it.
  ComboBox_Led* plain = makeBox(0);
  EXPECT_FALSE(plain->TextField()->GetReadOnly());
  press(plain->TextField(), WXK_DOWN);
  EXPECT_EQ(plain->PopupList(), nullptr);
  plain->Enable(false);
  EXPECT_TRUE(plain->TextField()->GetReadOnly());
  plain->Enable(true);
  EXPECT_FALSE(plain->TextField()->GetReadOnly());
}

TEST_F(WxTest, EscapeInTheComboFieldIsNeitherTypedNorRefused) {
  RecordedAlerts alerts;
  wxFrame frame(nullptr, wxID_ANY, "combo");
  auto* combo = new ComboBox_Led(&frame, 1300, wxDefaultPosition, wxSize(200, 24));
  auto* plain = new EditText_Led(&frame, 1200, true);
  auto typeInto = [](wxWindow* window, int key) {
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = key;
    typed.m_uniChar = key;
    window->GetEventHandler()->ProcessEvent(typed);
    wxTheApp->ProcessPendingEvents();
  };
  typeInto(combo->TextField(), WXK_ESCAPE);
  EXPECT_TRUE(alerts.sink.shown.empty()) << "Escape is ignored in the combo box's field";
  EXPECT_EQ(combo->GetText(), u"");
  // A field of its own refuses it as a control character.
  typeInto(plain, WXK_ESCAPE);
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].text, "Invalid character: '0x1b' cannot be entered here.");
}

// Ctrl+O arrives in a field as the control character 0x0F when no accelerator took it first (the
// focused window has the key before the menus): it is left unhandled, so the frame's accelerator
// runs, and never refused as text. Typed without Ctrl, the same character is still refused.
TEST_F(WxTest, ACtrlChordInAFieldIsLeftForTheMenusAccelerators) {
  RecordedAlerts alerts;
  wxFrame frame(nullptr, wxID_ANY, "chord");
  auto* combo = new ComboBox_Led(&frame, 1300, wxDefaultPosition, wxSize(200, 24));
  auto* plain = new EditText_Led(&frame, 1200, true);
  auto chord = [](wxWindow* window, int key, bool control) {
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = key;
    typed.m_uniChar = key;
    typed.m_controlDown = control;
    const bool handled = window->GetEventHandler()->ProcessEvent(typed);
    wxTheApp->ProcessPendingEvents();
    return handled;
  };
  for (wxWindow* field : {static_cast<wxWindow*>(combo->TextField()), static_cast<wxWindow*>(plain)}) {
    EXPECT_FALSE(chord(field, 0x0F, true)) << "Ctrl+O goes on to the accelerators";
    EXPECT_TRUE(alerts.sink.shown.empty());
  }
  EXPECT_EQ(combo->GetText(), u"");
  EXPECT_EQ(plain->GetFieldText(), u"");
  chord(plain, 0x0F, false);
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].text, "Invalid character: '0xf' cannot be entered here.");
}

TEST_F(WxTest, TheComboFieldsBackgroundShowsWhetherItCanBeTypedIn) {
  wxFrame frame(nullptr, wxID_ANY, "combo");
  auto* typed = new ComboBox_Led(&frame, 1300, wxDefaultPosition, wxSize(200, 24));
  auto* listed = new ComboBox_Led(&frame, 1301, wxPoint(0, 30), wxSize(200, 24), kComboKindBits);
  const wxColour own = EditText_Led(&frame, 1200, true).StyleGetBackground(wxSTC_STYLE_DEFAULT);
  const wxColour scrollBar = wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR);
  auto background = [](ComboBox_Led* combo) {
    EXPECT_EQ(combo->TextField()->StyleGetBackground(wxSTC_STYLE_DEFAULT), combo->TextField()->StyleGetBackground(0));
    return combo->TextField()->StyleGetBackground(0);
  };
  EXPECT_EQ(background(typed), own);
  EXPECT_EQ(background(listed), *wxWHITE);
  EXPECT_EQ(typed->TextField()->GetSize().y, 20);
  for (ComboBox_Led* combo : {typed, listed}) {
    combo->Enable(false);
    EXPECT_EQ(background(combo), scrollBar);
    EXPECT_EQ(combo->TextField()->GetSize().y, 19) << "the fill stops 19 pixels below the field's top";
    // A new font copies the default style to every style: the colour stays.
    combo->SetLanguage(u"Japanese");
    EXPECT_EQ(background(combo), scrollBar);
  }
  typed->Enable(true);
  EXPECT_EQ(background(typed), own);
  EXPECT_EQ(typed->TextField()->GetSize().y, 20);
  listed->editableText = true;
  listed->Enable(true);
  EXPECT_EQ(background(listed), own);
}

TEST_F(WxTest, TheComboBoxFitsItsWidthToTextAndItems) {
  wxFrame frame(nullptr, wxID_ANY, "combo");
  auto* combo = new ComboBox_Led(&frame, 1300, wxPoint(5, 7), wxSize(300, 24));
  wxClientDC dc(combo);
  dc.SetFont(FontOfLogFont(combo->TextField()->DefaultLogFont()));
  const int longest = dc.GetTextExtent("A rather longer item").x;
  EXPECT_EQ(combo->FitWidth(true), 20 + 26) << "at least 20 for the text";
  combo->AppendItem(u"EUC");
  combo->AppendItem(u"A rather longer item");
  EXPECT_EQ(combo->FitWidth(true), longest + 26);
  EXPECT_EQ(combo->FitWidth(false), 20 + 26) << "the empty text alone";
  EXPECT_EQ(combo->GetRect(), wxRect(5, 7, 300, 24)) << "measuring moves nothing";
}

TEST_F(WxTest, TransparentPixelsLeaveTheTargetAndTheBitmapUnchanged) {
  wxBitmap target(20, 20);
  wxMemoryDC dc(target);
  dc.SetBackground(*wxBLUE_BRUSH);
  dc.Clear();
  // White everywhere but one red pixel.
  wxBitmap picture(4, 4);
  {
    wxMemoryDC paint(picture);
    paint.SetBackground(*wxWHITE_BRUSH);
    paint.Clear();
    paint.SetPen(*wxRED_PEN);
    paint.DrawPoint(1, 1);
  }
  DrawTransparentBitmap(dc, picture, 5, 5, *wxWHITE);
  DrawTransparentBitmap(dc, wxBitmap(), 0, 0, *wxWHITE);  // nothing to draw
  dc.SelectObject(wxNullBitmap);
  EXPECT_EQ(PixelOf(target, 5, 5), *wxBLUE);
  EXPECT_EQ(PixelOf(target, 6, 6), *wxRED);
  EXPECT_EQ(PixelOf(target, 0, 0), *wxBLUE);
  EXPECT_EQ(PixelOf(picture, 0, 0), *wxWHITE);  // the bitmap can be drawn again
  EXPECT_EQ(PixelOf(picture, 1, 1), *wxRED);
}

// A pair menu item painted on green: its picture (a red 2-pixel frame around blue) shows whole
// only when the item is highlighted and can be chosen; the check mark sits in the room left of
// the picture, which the item leaves as it was.
TEST_F(WxTest, PairMenuItemsPaintPictureBackgroundAndCheckMarkByState) {
  wxBitmap picture(40, 16);
  {
    wxMemoryDC paint(picture);
    paint.SetBackground(*wxRED_BRUSH);
    paint.Clear();
    paint.SetPen(*wxTRANSPARENT_PEN);
    paint.SetBrush(*wxBLUE_BRUSH);
    paint.DrawRectangle(2, 2, 36, 12);
  }
  const wxColour menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  const int c = PairMenuCheckMark().GetWidth();
  struct Case {
    const char* name;
    PairMenuItemState state;
    wxColour pictureCorner, background;
  } cases[] = {
      {"plain", {}, menu, menu},
      {"selected", {.selected = true}, *wxRED, highlight},
      {"selected greyed", {.selected = true, .greyed = true, .disabled = true}, menu, highlight},
      {"checked", {.checked = true}, menu, menu},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    wxBitmap target(120, 16);
    {
      wxMemoryDC dc(target);
      dc.SetBackground(*wxGREEN_BRUSH);
      dc.Clear();
      EXPECT_EQ(MeasurePairMenuItem(dc, picture, wxString()).GetHeight(), 16);
      DrawPairMenuItem(dc, wxRect(0, 0, 120, 16), picture, "E", k.state);
    }
    EXPECT_EQ(PixelOf(target, c, 0), k.pictureCorner);
    EXPECT_EQ(PixelOf(target, c + 2, 2), *wxBLUE);
    EXPECT_EQ(PixelOf(target, 115, 8), k.background);
    const wxImage image = target.ConvertToImage();
    int marked = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < c; ++x) {
        if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != *wxGREEN) ++marked;
      }
    }
    EXPECT_EQ(marked > 0, k.state.checked) << marked << " pixels of the check room painted";
  }
}

// Every window of `parent`'s tree with the id.
void FindAll(wxWindow* parent, int id, std::vector<wxWindow*>& found) {
  for (wxWindow* child : parent->GetChildren()) {
    if (child->GetId() == id) found.push_back(child);
    FindAll(child, id, found);
  }
}

TEST_F(WxTest, TheEnginePageLoadsItsTemplateWithTheChooserInPlaceOfItsButton) {
  TestApplicationInfo info;
  SetApplicationInfo(&info);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "sheet");
  auto* page = new ConfigureEnginesPage(frame, nullptr);
  EXPECT_EQ(page->Title(), "Translation Engine");
  page->Activate();

  // The template's button 1102 is gone: the self-drawn chooser has its id, its size (no pair
  // pictures here: the chooser shows its label) and its slot after the pair's label, in the
  // sizer and in the tab order.
  std::vector<wxWindow*> choosers;
  FindAll(page, kEngineChooserId, choosers);
  ASSERT_EQ(choosers.size(), 1u);
  wxWindow* chooser = choosers[0];
  EXPECT_FALSE(dynamic_cast<wxButton*>(chooser));
  EXPECT_EQ(chooser->GetLabel(), "?->?");
  EXPECT_EQ(chooser->GetMinSize(), page->ConvertDialogToPixels(wxSize(28, 10)));
  wxSizer* row = chooser->GetContainingSizer();
  ASSERT_TRUE(row);
  ASSERT_EQ(row->GetItemCount(), 2u);
  EXPECT_EQ(row->GetItem(size_t{1})->GetWindow(), chooser);
  wxWindow* label = row->GetItem(size_t{0})->GetWindow();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetLabel(), "Language Pair:");
  const wxWindowList& siblings = chooser->GetParent()->GetChildren();
  auto at = siblings.Find(label);
  ASSERT_TRUE(at && at->GetNext());
  EXPECT_EQ(at->GetNext()->GetData(), chooser);

  // The store choice names the program; with no owner the shared store is chosen.
  auto* locally = wxDynamicCast(page->FindWindow(kStoreLocallyId), wxRadioButton);
  auto* shared = wxDynamicCast(page->FindWindow(kStoreSharedId), wxRadioButton);
  ASSERT_TRUE(locally && shared);
  EXPECT_EQ(locally->GetLabel(), "Millrun &Only Translation Options");
  EXPECT_TRUE(shared->GetValue());
  EXPECT_FALSE(page->StoreLocallyChosen());
  EXPECT_EQ(page->FindWindow(kEngineDetailsId)->GetLabel(), "no details available");
  EXPECT_EQ(page->FindWindow(kEngineOptionsId)->GetLabel(), "&Translation Options...");

  // A dialog the resource table lacks: the page stays empty and says why.
  auto* missing = new ConfigureEnginesPage(frame, nullptr, 999);
  EXPECT_EQ(missing->Title(), "");
  EXPECT_THROW(missing->Activate(), std::runtime_error);
  EXPECT_TRUE(missing->GetChildren().empty());
  frame->Destroy();
  SetApplicationInfo(nullptr);
}

TEST_F(WxTest, PairPicturesAreDrawnOnTheBackgroundFromTheResourceTable) {
  AddPairPictures(zr::ui::ResourceTable::Program());
  wxBitmap picture = PairPictureOn("LANGUAGEPICKERBM_ENGLISHJAPANESE", *wxGREEN);
  ASSERT_TRUE(picture.IsOk());
  EXPECT_EQ(picture.GetWidth(), kPairPictureWidth);
  EXPECT_EQ(picture.GetHeight(), kPairPictureHeight);
  EXPECT_EQ(PixelOf(picture, 0, 0), *wxGREEN);                  // white shows the background
  EXPECT_EQ(PixelOf(picture, 30, 8), wxColour(0xBC, 0, 0x2D));  // Japanese
  EXPECT_FALSE(PairPictureOn("LanguagePickerBM_KlingonJapanese", *wxGREEN).IsOk());
}

wxColour Inverse(const wxColour& colour) {
  return wxColour(255 - colour.Red(), 255 - colour.Green(), 255 - colour.Blue());
}

TEST_F(WxTest, TheDroppedListLiesOverTheBoxOrInsideTheWindowWhenAsked) {
  // A dialog: the window manager keeps its size (it fills the screen with frames).
  wxDialog window(nullptr, wxID_ANY, "combo", wxDefaultPosition, wxSize(320, 140));
  auto* combo = new ComboBox_Led(&window, 1300, wxPoint(10, 10), wxSize(200, 24));
  for (int i = 0; i < 30; ++i) combo->AppendItem(u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
  combo->SetCurSel(3);
  window.Show();
  WaitForAPaint(combo);
  auto dropped = [&] {
    combo->ShowPopupList();
    auto* popup = static_cast<wxPopupTransientWindow*>(combo->PopupList()->GetParent());
    wxRect rect = popup->GetScreenRect();
    popup->Dismiss();
    return rect;
  };
  const wxRect box = combo->GetScreenRect();
  const wxRect below = dropped();
  EXPECT_EQ(below.y, box.GetBottom() + 1);
  EXPECT_EQ(below.height, 200);
  const int itemHeight = combo->PopupList()->GetItemHeight(0);

  combo->listOverBox = true;
  EXPECT_EQ(dropped().y, box.GetBottom() + 1 - 4 * itemHeight) << "item 3 lies over the box";
  combo->listOverBox = false;

  const wxRect bounds = window.GetScreenRect();
  ASSERT_GT(below.GetBottom(), bounds.GetBottom()) << "the list reaches below the window";
  combo->listInsideTopLevel = true;
  const wxRect inside = dropped();
  EXPECT_TRUE(bounds.Contains(inside)) << "kept inside the window";
  EXPECT_EQ(inside.height, std::min(200, bounds.height));
}

TEST_F(WxTest, TheBigListBoxPaintsItsPictureWithTheSelectionInverted) {
  wxFrame frame(nullptr, wxID_ANY, "list", wxPoint(30, 30), wxSize(300, 220));
  auto* list = new TextBigListBox(&frame, 1, wxPoint(0, 0), wxSize(260, 180));
  std::vector<std::u16string> texts;
  for (int i = 0; i < 5; ++i)
    for (const char16_t* text : {u"apple", u"りんご", u"manzana", u"pear", u"梨", u"pera"}) texts.push_back(text);
  list->SetTexts(texts);
  frame.Show();
  WaitForAPaint(list);

  const RECT row1 = list->GetItemRect(1);
  list->ClickAt(5, (row1.top + row1.bottom) / 2, 0, false);  // the default owner selects it
  ASSERT_EQ(list->GetSelectedItem(), 1);
  WaitForAPaint(list);

  // (That the display shows this picture is checked on a desktop of its own: wx_screen_test.cpp.)
  wxBitmap picture = list->PaintedPicture();

  // Beyond the texts, at the right end of each row: the window colour, inverted on the selection.
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  const int right = list->GetClientSize().x - 4;
  const RECT row0 = list->GetItemRect(0);
  EXPECT_EQ(PixelOf(picture, right, (row0.top + row0.bottom) / 2), window);
  EXPECT_EQ(PixelOf(picture, right, (row1.top + row1.bottom) / 2), Inverse(window));

  // Down moves the selection: the new row is inverted and the old one is not.
  wxKeyEvent down(wxEVT_KEY_DOWN);
  down.m_keyCode = WXK_DOWN;
  list->GetEventHandler()->ProcessEvent(down);
  EXPECT_EQ(list->GetSelectedItem(), 2);
  const RECT row2 = list->GetItemRect(2);
  picture = list->PaintedPicture();
  EXPECT_EQ(PixelOf(picture, right, (row1.top + row1.bottom) / 2), window);
  EXPECT_EQ(PixelOf(picture, right, (row2.top + row2.bottom) / 2), Inverse(window));
  EXPECT_EQ(list->GetLabel().BeforeFirst('\n'), "apple");
  EXPECT_TRUE(list->GetLabel().Contains("* manzana"));
}

// A list that records the rows it is asked to paint and the caret frames, then paints as usual.
class RecordingBigListBox : public TextBigListBox {
 public:
  using TextBigListBox::TextBigListBox;
  std::vector<std::pair<int, std::u16string>> items;  // (row, text)
  std::vector<std::pair<int, wxRect>> frames;         // (row, rectangle)

 protected:
  void DrawItem(CompatibleCDC& dc, const std::u16string& text, const wxRect& rect, int row) override {
    items.emplace_back(row, text);
    TextBigListBox::DrawItem(dc, text, rect, row);
  }
  void DrawCaretFrame(CompatibleCDC& dc, const wxRect& rect, int row) override {
    frames.emplace_back(row, rect);
    TextBigListBox::DrawCaretFrame(dc, rect, row);
  }
};

TEST_F(WxTest, TheBigListBoxPaintsThroughItsOverridableItemAndCaretFrameDrawing) {
  wxFrame frame(nullptr, wxID_ANY, "list", wxPoint(30, 30), wxSize(300, 220));
  auto* list = new RecordingBigListBox(&frame, 1, wxPoint(0, 0), wxSize(260, 180));
  std::vector<std::u16string> texts;
  for (int i = 0; i < 40; ++i) texts.push_back(u"item " + zr::Utf8ToUtf16(std::to_string(i)));
  list->SetTexts(texts);
  list->SetCaretItem(3, false, true);   // caret and selection on 3: no frame
  list->SetCaretItem(5, false, false);  // the caret alone moves on: framed
  const int shown = list->GetFullyVisibleCount();
  ASSERT_GT(shown, 6);

  struct Case {
    int top;
    std::vector<int> framedRows;
  } cases[] = {{0, {5}}, {2, {3}}, {6, {}}};  // rows count from the top item
  for (const Case& c : cases) {
    list->ScrollTo(c.top);
    list->items.clear();
    list->frames.clear();
    list->PaintedPicture();
    ASSERT_GE(list->items.size(), static_cast<size_t>(shown)) << c.top;
    for (size_t row = 0; row < list->items.size(); ++row) {
      EXPECT_EQ(list->items[row].first, static_cast<int>(row));
      EXPECT_EQ(list->items[row].second, texts[c.top + row]);
    }
    std::vector<int> framed;
    for (const auto& [row, rect] : list->frames) {
      framed.push_back(row);
      const RECT item = list->GetItemRect(c.top + row);
      EXPECT_EQ(rect, wxRect(item.left, item.top, item.Width(), item.Height()));
    }
    EXPECT_EQ(framed, c.framedRows) << c.top;
  }
}

TEST_F(WxTest, WrappedItemTextsBreakAtBlanksElseBetweenCharacters) {
  wxBitmap surface(10, 10);
  wxMemoryDC dc(surface);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  auto width = [&dc](const char* text) { return dc.GetTextExtent(wxString::FromUTF8(text)).x; };
  struct Case {
    const char* text;
    int width;
    std::vector<const char*> lines;
  } cases[] = {
      {"alpha beta gamma", width("alpha beta"), {"alpha beta", "gamma"}},
      {"alpha beta gamma", width("alpha beta gamma"), {"alpha beta gamma"}},
      {"日本語の文です", width("日本語"), {"日本語", "の文で", "す"}},
      {"one\ntwo", 1000, {"one", "two"}},
      {"ab", 1, {"a", "b"}},  // every line keeps at least one character
      {"", 100, {""}},
  };
  for (const Case& c : cases) {
    std::vector<wxString> lines = WrapTextLines(dc, wxString::FromUTF8(c.text), c.width);
    std::vector<wxString> expected;
    for (const char* line : c.lines) expected.push_back(wxString::FromUTF8(line));
    EXPECT_EQ(lines, expected) << c.text;
  }
}

// Whether an update of the command sent to the window leaves the command enabled.
bool CommandEnabledAt(wxWindow* window, int command) {
  wxUpdateUIEvent update(command);
  update.SetEventObject(window);
  window->ProcessWindowEvent(update);
  return !update.GetSetEnabled() || update.GetEnabled();
}

TEST_F(WxTest, EditCommandsAreDisabledOutsideATextField) {
  wxFrame frame(nullptr, wxID_ANY, "edit");
  auto* panel = new wxPanel(&frame);
  auto* field = new EditText_Led(&frame, 1000, false);
  field->SetFieldText(u"some text");
  field->SetSelection(0, 4);
  for (int command : {wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR, wxID_SELECTALL, wxID_UNDO, wxID_REDO})
    EXPECT_FALSE(CommandEnabledAt(panel, command)) << command;
  EXPECT_TRUE(CommandEnabledAt(field, wxID_COPY));
  EXPECT_TRUE(CommandEnabledAt(field, wxID_SELECTALL));
  // A command that is not an Edit command stays as the program leaves it.
  EXPECT_TRUE(CommandEnabledAt(panel, wxID_ABOUT));
}

class CountingNotifier : public zr::ComObject<zr::DualImpl<IPreferencesEditorNotifier>> {
 public:
  HRESULT NoteShowPreferencesDialogFinished(IDispatch*) override {
    ++calls;
    return S_OK;
  }
  int calls = 0;
};

// The options editor's dialog over a window: Cancel reports back without changing anything, and
// a dialog still open when the window layer's presenter goes is closed as Cancel is.
TEST_F(WxTest, TheOptionsDialogReportsBackWhenCancelledOrWhenItsPresenterGoes) {
  wxFrame frame(nullptr, wxID_ANY, "owner");
  auto preferences = zr::MakeObject<TextPreferences>(std::map<std::u16string, std::u16string>{{u"Politeness", u"Da"}});
  auto editor = zr::MakeObject<OptionsEditor>();
  auto notifier = zr::MakeObject<CountingNotifier>();
  zr::Bstr title(u"Options");
  ASSERT_EQ(editor->SetPreferences(preferences.Get()), S_OK);
  {
    WxOptionsDialogPresenter presenter;
    ASSERT_EQ(editor->ShowPrefsDialog(WindowHandleOf(&frame), title.Get(), notifier.Get()), S_OK);
    ASSERT_TRUE(presenter.Dialog());
    EXPECT_EQ(presenter.Dialog()->GetParent(), &frame);
    EXPECT_EQ(presenter.Dialog()->GetTitle(), "Options");
    Click(presenter.Dialog()->FindWindow(wxID_CANCEL));
    EXPECT_EQ(notifier->calls, 1);
    EXPECT_FALSE(presenter.Dialog());
    ASSERT_EQ(editor->ShowPrefsDialog(WindowHandleOf(&frame), title.Get(), notifier.Get()), S_OK);
  }
  EXPECT_EQ(notifier->calls, 2);
  VARIANT_BOOL showing = VARIANT_TRUE;
  editor->IsDialogShowing(&showing);
  EXPECT_EQ(showing, VARIANT_FALSE);
  EXPECT_EQ(preferences->Changes(), 0);
  EXPECT_EQ(WindowFromHandle(0), nullptr);
}

// The options dialog is wide enough for its whole title in every interface language, also when
// its options alone would make it narrow: a window manager shortens a title wider than the window.
TEST_F(WxTest, TheOptionsDialogIsWideEnoughForItsTitle) {
  wxFrame frame(nullptr, wxID_ANY, "owner");
  auto preferences = zr::MakeObject<TextPreferences>(std::map<std::u16string, std::u16string>{{u"Politeness", u"Da"}});
  auto editor = zr::MakeObject<OptionsEditor>();
  auto notifier = zr::MakeObject<CountingNotifier>();
  ASSERT_EQ(editor->SetPreferences(preferences.Get()), S_OK);
  WxOptionsDialogPresenter presenter;
  for (const char16_t* text : {u"Zorvander Shared Translation Options", u"Zorvander 共通翻訳設定",
                               u"Opciones compartidas de traducción de Zorvander"}) {
    zr::Bstr title(text);
    ASSERT_EQ(editor->ShowPrefsDialog(WindowHandleOf(&frame), title.Get(), notifier.Get()), S_OK);
    wxDialog* dialog = presenter.Dialog();
    ASSERT_TRUE(dialog);
    const wxFont bold = dialog->GetFont().Bold();
    int titleWidth = 0;
    dialog->GetTextExtent(dialog->GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &bold);
    EXPECT_GT(dialog->GetSize().x, titleWidth + 60) << dialog->GetTitle() << ": room for the title and its buttons";
    EXPECT_GE(dialog->GetMinSize().x, dialog->GetSize().x) << "kept when the dialog is laid out again";
    Click(dialog->FindWindow(wxID_CANCEL));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new FrameworkTestApp; });
}

// The name dialog of a user-dictionary upgrade, in each interface language: its title, its one
// filter and the proposed name; cancelling answers false and keeps the path.
// The options editor as a program reaches it (made by its ProgID's class, shown through the
// client's editor run with the program's message pump) opens its dialog over the program's window
// in every program built on the application base: its dialog is there without the program
// installing anything of its own, and OK hands the choice back.
TEST_F(WxTest, TheOptionsEditorOfAProgramOnTheApplicationBaseOpensItsDialog) {
  zr::TemporaryRegistry registry;
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  DWORD cookie = 0;
  ASSERT_EQ(RegisterOptionsEditorClass(&cookie), S_OK);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(OptionsEditor::kProgID, &clsid), S_OK);
  zr::ComPtr<IUnknown> editor;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, editor.ReleaseAndGetVoidAddress()), S_OK);
  wxFrame frame(nullptr, wxID_ANY, "program");
  frame.Show();
  auto preferences = zr::MakeObject<TextPreferences>(std::map<std::u16string, std::u16string>{{u"Politeness", u"Da"}});
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  std::string title;
  bool parentIsTheWindow = false;
  // The user's part, from the editor's own wait: the dialog is looked at, Polite chosen, OK.
  RunSteps({[&] {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsShown()) {
        title = dialog->GetTitle().utf8_string();
        parentIsTheWindow = dialog->GetParent() == &frame;
        ChooseListItem(static_cast<wxChoice*>(dialog->FindWindow(kOptionsFirstChoiceId)), 1);
        Click(dialog->FindWindow(wxID_OK));
      }
  }});
  WxEditorOwner owner(&frame);
  WxEditorMessagePump pump;
  bool changed = false;
  EXPECT_NO_THROW(changed = ShowEnginePreferencesEditor(&owner, editor.Get(), preferences.Get(),
                                                        "Program Translation Options", false, 0, pump));
  EXPECT_EQ(title, "Program Translation Options");
  EXPECT_TRUE(parentIsTheWindow);
  EXPECT_TRUE(changed);
  EXPECT_EQ(preferences->Get(u"Politeness"), u"Desu");
  editor = nullptr;
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

// Every program on the application base shows the toolkit's own texts in the interface language
// without asking for it: the names of keys beside menu items as the toolkit writes them; and a
// sheet's buttons with a stock id keep the program's labels, not the toolkit's stock texts.
TEST_F(WxTest, AProgramOnTheApplicationBaseHasTheToolkitsTextsInTheInterfaceLanguage) {
  for (const char* language : {"ja", "es"})
    if (!std::filesystem::exists(std::filesystem::path("/usr/share/locale") / language / "LC_MESSAGES/gtk30.mo"))
      GTEST_SKIP() << "the toolkit's " << language << " catalog is not installed";
  using KeyLabel = char* (*)(unsigned, int);
  const auto keyLabel = reinterpret_cast<KeyLabel>(dlsym(RTLD_DEFAULT, "gtk_accelerator_get_label"));
  ASSERT_NE(keyLabel, nullptr);
  ASSERT_NE(dynamic_cast<AppBase*>(wxTheApp), nullptr);
  zr::TemporaryRegistry registry;
  zr::ui::MessageLanguageKept kept;
  constexpr unsigned kReturn = 0xff0d, kEscape = 0xff1b;  // the toolkit's key symbols
  struct Case {
    int language;
    unsigned key;
    const char* shown;
  } cases[] = {{kUILanguageSpanish, kReturn, "Intro"},
               {kUILanguageJapanese, kEscape, "Esc"},
               {kUILanguageEnglish, kReturn, "Return"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(UILanguageName(c.language));
    UILanguageState::Instance().Change(c.language);
    char* shown = keyLabel(c.key, 0);
    EXPECT_STREQ(shown, c.shown);
    free(shown);
  }
  UILanguageState::Instance().Change(kUILanguageSpanish);
  class HelpSheet : public TestSheet {
   public:
    HelpSheet() { help = AddSheetButton(wxID_HELP, "Help"); }
    wxButton* help;
  } sheet;
  for (wxButton* button : {sheet.help, dynamic_cast<wxButton*>(sheet.FindWindow(wxID_OK))}) {
    const zr::ui::ToolkitButton shown = zr::ui::ReadToolkitButton(button);
    EXPECT_EQ(shown.label, button->GetLabel().utf8_string()) << "not the toolkit's stock text";
    EXPECT_FALSE(shown.stock);
  }
  UILanguageState::Instance().Change(kUILanguageEnglish);
}

TEST_F(WxTest, TheUpgradedDictionaryNameDialogSpeaksTheInterfaceLanguage) {
  struct Case {
    int language;
    const char* title;
    const char* filter;
  } cases[] = {{0, "Save As", "User Dictionary (*.zruej)|*.zruej"},
               {1, "名前を付けて保存", "ユーザ辞書 (*.zruej)|*.zruej"},
               {2, "Guardar como", "Diccionario de usuario (*.zruej)|*.zruej"}};
  for (const Case& c : cases) {
    ScopedUILanguage language(c.language);
    std::string title, filter, name;
    WxUserDictionaryUpgradeHost host(nullptr);
    host.runDialog = [&](wxFileDialog& dialog) {
      title = dialog.GetMessage().utf8_string();
      filter = dialog.GetWildcard().utf8_string();
      name = dialog.GetFilename().utf8_string();
      return wxID_CANCEL;
    };
    std::u16string path = u"/tmp/Términos.zruej";
    EXPECT_FALSE(host.AskForUpgradedDictionaryName(u".zruej", path));
    EXPECT_EQ(path, u"/tmp/Términos.zruej");
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(filter, c.filter);
    EXPECT_EQ(name, "Términos.zruej");
  }
}

// A person clicking again soon at the same spot: each click acts, the second (a double click to
// the toolkit, made so here by a long double-click time however slow the machine) as the first. A
// right click in a text field asks for its context menu; a left click on a picture button clicks
// it; either click on the language-pair chooser opens its menu (closed again by Escape).
TEST_F(WxTest, ASecondClickSoonAtTheSameSpotActsAsTheFirst) {
  using namespace std::chrono_literals;
  DoubleClickTime longDoubleClicks(60000);
  ASSERT_TRUE(longDoubleClicks.Changed());
  TestApplicationInfo info;
  SetApplicationInfo(&info);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "clicks", wxPoint(60, 60), wxSize(320, 160));
  auto* field = new EditText_Led(frame, 1200, false);
  field->SetSize(0, 0, 160, 120);
  field->SetFieldText(u"two clicks");
  auto* button = new ToolTipAwareBitmapButton(frame, 1201, "button", wxBitmap(24, 24));
  button->SetSize(180, 10, 24, 24);
  auto* chooser = new EngineChooserButton_SupportEngineOptions(frame, 1202, wxSize(40, 24));
  chooser->SetSize(180, 60, 40, 24);
  // Drawn, the window is on the screen where it says it is: the clicks below aim at its places.
  const auto drawn = zr::ui::DrawnAgain(frame);
  frame->Show();
  ASSERT_TRUE(zr::ui::SettleUntil(drawn, 5s, "the window drawn"));

  wxUIActionSimulator sim;
  int contextMenus = 0, buttonClicks = 0, chooserMenus = 0, chooserMenusClosed = 0;
  field->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent&) { ++contextMenus; });
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++buttonClicks; });
  chooser->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    ++chooserMenus;
    chooser->CallAfter([&sim] { sim.Char(WXK_ESCAPE); });
    event.Skip();
  });
  chooser->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
    ++chooserMenusClosed;
    event.Skip();
  });
  struct Case {
    const char* what;
    wxWindow* window;
    int button;
    const int& acted;
    const int& over;  // what has ended once a click's effect is gone again
  } cases[] = {{"right clicks in a text field", field, wxMOUSE_BTN_RIGHT, contextMenus, contextMenus},
               {"clicks on a picture button", button, wxMOUSE_BTN_LEFT, buttonClicks, buttonClicks},
               {"clicks on the pair chooser", chooser, wxMOUSE_BTN_LEFT, chooserMenus, chooserMenusClosed},
               {"right clicks on the pair chooser", chooser, wxMOUSE_BTN_RIGHT, chooserMenus, chooserMenusClosed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxPoint middle = c.window->GetScreenRect().GetPosition() + c.window->GetSize() / 2;
    sim.MouseMove(middle);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == middle; }, 5s, "the pointer there"));
    const int before = c.acted;
    for (int click = 1; click <= 2; ++click) {
      sim.MouseClick(c.button);
      EXPECT_TRUE(zr::ui::SettleUntil([&] { return c.acted == before + click && c.over == c.acted; }, 5s,
                                      click == 1 ? "the first click's effect" : "the second click's effect"));
    }
    // The next case's first click is no double click of this case's last.
    sim.MouseMove(wxPoint(0, 0));
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == wxPoint(0, 0); }, 5s, "the pointer away"));
  }
  frame->Destroy();
  SetApplicationInfo(nullptr);
}
