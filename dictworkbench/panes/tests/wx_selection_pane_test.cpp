// The search strip and its dialog on a display: the choices in the combo boxes with their
// enabling, the layout across the strip (every choice whole at the main window's first width), a
// typed text looked up once after the delay, and the
// dialog "Dictionaries to Search" in the three interface languages.
#include "dictworkbench/panes/wx_selection_pane.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/frame.h>

#include "appframework/tests/framework_test_support.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_combo_box.h"
#include "appframework/wx_text_field.h"
#include "client/ui_language.h"
#include "dictworkbench/panes/tests/pane_fakes.h"
#include "dictworkbench/panes/tests/pane_showcase.h"
#include "dictworkbench/panes/wx_search_dictionaries_dialog.h"
#include "dictworkbench/panes/wx_simple_scroller.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/tests/wx_timed_steps.h"

namespace {

using pane_testing::Dictionary;
using pane_testing::FakeStripHost;
using pane_testing::Lookup;

// The tests pick entries by index, so the order counts: target 1 is TranslationText and mode 2 is
// AllEntries. SetLookupLists takes the addresses of these lists, which at namespace scope outlive
// the panes built here. The boxes show the names with blanks put in, as "Any POS" for AnyPOS.
const std::vector<std::u16string> kTargets{u"SourceText", u"TranslationText"};
const std::vector<std::u16string> kModes{u"ExactMatch", u"RoughMatch", u"AllEntries"};
const std::vector<std::u16string> kPoses{u"AnyPOS", u"Noun", u"Verb"};

// Reads the rows of the drop-down list in their order; the text in the box's own field is not
// among them unless it is also a row.
std::vector<std::u16string> Items(ComboBox_Led* box) {
  std::vector<std::u16string> items;
  for (int i = 0; i < box->GetCount(); ++i) items.push_back(box->GetItemText(i));
  return items;
}

// Destroys a top-level window and waits until it has gone.
void DestroyAndWait(wxWindow* window) {
  // For a top-level window, Destroy only queues the deletion, which happens once events are
  // processed again. The wait looks the pointer up among the top-level windows without
  // dereferencing it, so it stays valid to ask after the window is deleted.
  window->Destroy();
  zr::ui::SettleUntil([window] { return wxTopLevelWindows.Find(window) == nullptr; }, std::chrono::seconds(10),
                      "the window to go");
}

// Holds a strip on a fake host, without its look-up lists: each test calls SetLookupLists when it
// needs them, so that the state before that call can be checked too.
class SelectionPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp at once with frame still null; TearDown runs all the same, hence its
    // check.
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    frame = new wxFrame(nullptr, wxID_ANY, "Search", wxPoint(20, 20), wxSize(760, 80));
    pane = new SelectionPane(frame, host, 0);
  }
  void TearDown() override {
    if (frame) DestroyAndWait(frame);
  }
  ComboBox_Led* Box(SelectionPaneControl id) { return pane->Choice(id); }

  // The pane works with this host by reference to the same object the tests change and read.
  // TearDown destroys the frame, and the pane as its child, before the fixture's members go.
  FakeStripHost host;
  wxFrame* frame = nullptr;
  SelectionPane* pane = nullptr;
};

TEST_F(SelectionPaneTest, ChoicesShowTheDisplayNamesAndFollowTheModel) {
  // This has to come before SetLookupLists, while the strip still lacks its lists although the
  // host already has open dictionaries.
  EXPECT_FALSE(Box(kLookupModeChoice)->IsEnabled()) << "nothing to search before the lists come";
  pane->SetLookupLists(&kTargets, &kModes, &kPoses);
  EXPECT_EQ(Items(Box(kLookupOnChoice)), (std::vector<std::u16string>{u"Source Text", u"Translation Text"}));
  EXPECT_EQ(Items(Box(kLookupModeChoice)),
            (std::vector<std::u16string>{u"Exact Match", u"Rough Match", u"All Entries"}));
  EXPECT_EQ(Box(kPartOfSpeechChoice)->GetText(), u"Any POS");
  // Four rows stand in the list besides one for each open dictionary.
  EXPECT_EQ(Items(Box(kDictionaryChoice)).size(), 4u + host.open.size());
  EXPECT_TRUE(Box(kLookupTextChoice)->IsEnabled());
  EXPECT_EQ(pane->TextLanguage(), "English");

  // The translation texts are typed in the translation language.
  Box(kLookupOnChoice)->SetCurSelAndNotify(1);
  EXPECT_EQ(pane->TextLanguage(), "Japanese");
  EXPECT_EQ(Box(kLookupTextChoice)->TextField()->Language(), u"Japanese");

  // All Entries: the text and the target are disabled and the text emptied.
  Box(kLookupTextChoice)->TextField()->SetFieldText(u"bank");
  // Index 2 is AllEntries. The selection is made with notification because the pane has to react
  // to it: "bank", put in just before, must be gone afterwards.
  Box(kLookupModeChoice)->SetCurSelAndNotify(2);
  EXPECT_FALSE(Box(kLookupTextChoice)->IsEnabled());
  EXPECT_FALSE(Box(kLookupOnChoice)->IsEnabled());
  EXPECT_EQ(Box(kLookupTextChoice)->GetText(), u"");
  EXPECT_TRUE(Box(kPartOfSpeechChoice)->IsEnabled());

  // No dictionary open: every control disabled.
  host.open.clear();
  // The lists are the same as before; handing them over again makes the strip take account of the
  // host's list of dictionaries, now empty.
  pane->SetLookupLists(&kTargets, &kModes, &kPoses);
  for (SelectionPaneControl id :
       {kLookupOnChoice, kLookupTextChoice, kLookupModeChoice, kPartOfSpeechChoice, kDictionaryChoice})
    EXPECT_FALSE(Box(id)->IsEnabled()) << id;
}

TEST_F(SelectionPaneTest, TheControlsLieInARowAcrossTheStrip) {
  pane->SetLookupLists(&kTargets, &kModes, &kPoses);
  // Measured from the pane, as the frame's 760 pixels can include borders and a window manager may
  // choose another size.
  const int width = pane->GetClientSize().x;
  const wxRect target = Box(kLookupOnChoice)->GetRect(), mode = Box(kLookupModeChoice)->GetRect(),
               text = Box(kLookupTextChoice)->GetRect(), pos = Box(kPartOfSpeechChoice)->GetRect(),
               dictionaries = Box(kDictionaryChoice)->GetRect();
  for (const wxRect& rect : {target, mode, text, pos, dictionaries}) {
    EXPECT_EQ(rect.y, 10);
    EXPECT_EQ(rect.height, 24);
  }
  // A box takes at most its share, or the width of the text it shows where that is more.
  const int share = std::clamp(width / 5, 50, 250);
  EXPECT_EQ(target.x, 4);
  EXPECT_LE(target.width, std::max(share, Box(kLookupOnChoice)->FitWidth(false)));
  // GetRight is the last pixel inside a wxRect, x + width - 1, so adding 3 leaves two free pixels
  // between neighbours.
  EXPECT_EQ(mode.x, target.GetRight() + 3);
  EXPECT_EQ(text.x, mode.GetRight() + 3);
  EXPECT_EQ(pos.x, text.GetRight() + 3);
  EXPECT_EQ(dictionaries.x, pos.GetRight() + 3);
  // The last pixel column is width - 1, so ending at width - 5 leaves four free pixels, the same
  // margin as at the left edge.
  EXPECT_EQ(dictionaries.GetRight(), width - 5);
  EXPECT_LE(dictionaries.width, std::max(share, Box(kDictionaryChoice)->FitWidth(false)));
}

// The showcase's strip is as wide as the main window's first client area, 600 pixels; the Spanish
// mode and dictionary choices need more than a fifth of that.
TEST(SelectionPaneWidthTest, AtTheMainWindowsFirstWidthEveryChoiceShowsItsTextWhole) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  for (int language = 0; language < 3; ++language) {
    // The language is switched before the strip is built, so that its texts are made and measured
    // in that language.
    ScopedUILanguage scoped(language);
    FakeStripHost host;
    wxWindow* shown = pane_testing::ShowSearchStrip(host);
    auto* pane = dynamic_cast<SelectionPane*>(shown->GetChildren().GetFirst()->GetData());
    ASSERT_NE(pane, nullptr);
    // The fit is only worth checking at exactly this width; at a wider strip the choices would
    // have more room and the checks below would prove less.
    ASSERT_EQ(pane->GetClientSize().x, 600);
    // The look-up text box is left out here, as it holds what the user types and not a fixed
    // choice; it is checked for a minimum width instead.
    for (SelectionPaneControl id : {kLookupOnChoice, kLookupModeChoice, kPartOfSpeechChoice, kDictionaryChoice}) {
      ComboBox_Led* box = pane->Choice(id);
      EXPECT_GE(box->GetSize().x, box->FitWidth(false))
          << "choice " << id << " cuts " << zr::Utf16ToUtf8(box->GetText()) << " in language " << language;
    }
    EXPECT_GE(pane->Choice(kLookupTextChoice)->GetSize().x, 60) << "the look-up text keeps room to type";
    DestroyAndWait(shown);
  }
}

TEST_F(SelectionPaneTest, ATypedWordIsLookedUpOnceAfterTheLastKey) {
  pane->SetLookupLists(&kTargets, &kModes, &kPoses);
  // The look-up a new engine asks for comes due; with nothing typed it looks nothing up.
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return !pane->Model().LookupPending(); }, std::chrono::seconds(10),
                                  "the new engine's look-up due"));
  // With the first look-up out of the way, whatever is recorded from here on comes from the
  // typing.
  ASSERT_TRUE(host.lookups.empty());
  EditText_Led* field = Box(kLookupTextChoice)->TextField();
  // Three states of the field as a word is typed. The last ends in a blank, to show that the text
  // is trimmed before it is looked up.
  for (const char16_t* typed : {u"r", u"ru", u"run "}) {
    field->SetFieldText(typed);
    // The text is in the field before the event goes out, and the event carries the box's id, as a
    // handler may tell the controls apart by it.
    wxCommandEvent changed(wxEVT_TEXT, kLookupTextChoice);
    Box(kLookupTextChoice)->GetEventHandler()->ProcessEvent(changed);
    // Keys a tenth of a second apart, less than the pause that starts a look-up: none yet.
    zr::ui::PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(host.lookups.empty()) << zr::Utf16ToUtf8(typed);
  }
  // Still waiting 100 milliseconds after the last key: the look-up has been put off, not dropped.
  EXPECT_TRUE(pane->Model().LookupPending());
  ASSERT_TRUE(
      zr::ui::SettleUntil([&] { return !host.lookups.empty(); }, std::chrono::seconds(10), "the typed word looked up"));
  // And no second look-up follows.
  zr::ui::PumpFor(std::chrono::milliseconds(300));
  // Three changes, one look-up. The assertion also guards the index on the next line.
  ASSERT_EQ(host.lookups.size(), 1u);
  EXPECT_EQ(host.lookups[0], (Lookup{u"run", u"SourceText", u"ExactMatch", u"AnyPOS"}));
  EXPECT_EQ(Box(kLookupTextChoice)->GetText(), u"run") << "the blank at the end goes";
  // Only the text looked up joins the box's list; the passing states "r" and "ru" do not.
  EXPECT_EQ(Items(Box(kLookupTextChoice)), std::vector<std::u16string>{u"run"});
}

TEST_F(SelectionPaneTest, TheDictionariesToSearchInEachLanguage) {
  const std::vector<OpenDictionaryInfo>& open = host.open;
  const struct {
    int language;
    const char* title;
    const char* ok;
    const char* cancel;
  } languages[] = {{0, "Dictionaries to Search", "OK", "Cancel"},
                   {1, "検索対象とする辞書", "OK", "キャンセル"},
                   {2, "Diccionarios para la búsqueda", "Aceptar", "Cancelar"}};
  for (const auto& language : languages) {
    UILanguageState::Instance().Change(language.language);
    // The last argument holds the dictionaries ticked at the start, here the second and the
    // fourth.
    CustomizeSearchListDialog dialog(frame, open, {open[1], open[3]});
    EXPECT_EQ(dialog.GetTitle().utf8_string(), language.title);
    EXPECT_EQ(dialog.FindWindow(1)->GetLabel().utf8_string(), language.ok);
    EXPECT_EQ(dialog.FindWindow(2)->GetLabel().utf8_string(), language.cancel);
    ASSERT_EQ(dialog.Boxes().size(), open.size());
    EXPECT_EQ(dialog.Boxes()[2]->GetLabel().utf8_string(), "Law");
    EXPECT_EQ(dialog.Boxes()[2]->GetId(), 1002);
    const wxRect group = dialog.FindWindow(CustomizeSearchListDialog::kGroupBox)->GetRect();
    // GetRect is relative to the parent window, so this comparison needs the list and the group
    // box to be siblings; a list made a child of the box would be measured from the box's corner.
    EXPECT_TRUE(group.Contains(dialog.List()->GetRect())) << "the list lies inside the group box";
    // From ticks on 1 and 3, ticking 0 and clearing 3 leaves 0 and 1. SetValue on a wxCheckBox
    // sends no event, so Chosen has to find the change in the boxes themselves.
    dialog.Boxes()[0]->SetValue(true);
    dialog.Boxes()[3]->SetValue(false);
    const std::vector<OpenDictionaryInfo> chosen = dialog.Chosen();
    ASSERT_EQ(chosen.size(), 2u);
    // The result follows the order of the open dictionaries, not of the ticking: Main was ticked
    // last and comes first.
    EXPECT_EQ(chosen[0].displayName, u"Main");
    EXPECT_EQ(chosen[1].displayName, u"Mine");
  }
  // The language state is shared by the whole process, so it goes back to 0 for the tests that run
  // afterwards.
  UILanguageState::Instance().Change(0);
}

TEST_F(SelectionPaneTest, ManyDictionariesMakeColumnsThatScroll) {
  std::vector<OpenDictionaryInfo> open;
  for (int i = 0; i < 40; ++i)
    open.push_back(
        Dictionary(u"A dictionary with a long name " + zr::Utf8ToUtf16(std::to_string(i)), DictionaryKind::User));
  CustomizeSearchListDialog dialog(frame, open, {});
  SimpleScroller* list = dialog.List();
  ASSERT_EQ(dialog.Boxes().size(), 40u);
  // In a single column both boxes would have the same x.
  EXPECT_GT(dialog.Boxes()[39]->GetPosition().x, dialog.Boxes()[0]->GetPosition().x) << "more than one column";
  EXPECT_GT(list->GetScrollRange(wxHORIZONTAL), list->GetClientSize().x);
  // wxWidgets uses the same line-down event type for both directions; the orientation makes it a
  // step to the right.
  wxScrollWinEvent lineRight(wxEVT_SCROLLWIN_LINEDOWN, 0, wxHORIZONTAL);
  list->GetEventHandler()->ProcessEvent(lineRight);
  // One step is 4 pixels, and the inner window moves left by the same amount, so the scroll
  // position counts pixels.
  EXPECT_EQ(list->GetScrollPos(wxHORIZONTAL), 4);
  EXPECT_EQ(list->Inner()->GetPosition().x, -4);
}

}  // namespace
