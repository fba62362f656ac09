// The program's own window over the engine program itself, on a desktop of its own, as a new
// user meets it: typed English comes back in Japanese after the pause, the selected word is
// marked in both panes, the status bar shows the engine's state and pair, and the screen is kept
// for a look in each interface language.
#include <cstdlib>
#include <optional>

#include <wx/uiaction.h>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "translationpad/pad_texts.h"
#include "translationpad/tests/pad_window_test_support.h"
#include "translationpad/wx_status_bar.h"
#include "platform/ui/wx_apartment_loop.h"

namespace {

using pad_testing::Settle;
using pad_testing::SettleUntil;

class PadRealEngineWindowTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The window's thread is a single-threaded apartment served by the toolkit's loop.
    CoUninitialize();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    loop_.emplace();
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    if (window_) window_->Destroy();
    Settle(300);
    UILanguageState::Instance().Change(0);
    loop_.reset();
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    VerbatrixServerTest::TearDown();
  }

  std::optional<zr::ui::WxApartmentLoop> loop_;
  MainWindow* window_ = nullptr;
};

TEST_F(PadRealEngineWindowTest, TypedEnglishComesBackInJapaneseWithTheWordMarked) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    window_ = new MainWindow(true);
    ASSERT_TRUE(window_->CreateFrame(nullptr));
    window_->Show();
    window_->Raise();
    Settle(800);
    EXPECT_EQ(window_->GetTitle(), "Glanceword");
    MainWindowEditView* source = window_->GetSourceView();
    source->SetFocus();
    Settle(200);
    wxUIActionSimulator().Text("I saw a man.");
    ASSERT_TRUE(SettleUntil(60000, [&] { return window_->GetTranslatedText().find(u"。") != std::u16string::npos; }));
    Settle(300);
    const std::u16string japanese = window_->GetTranslatedText();
    EXPECT_NE(japanese.find(u"男"), std::u16string::npos);
    source->SelectUnits(8, 11);
    Settle(500);
    const PaneRange word = window_->GetTranslationView()->Marks().word;
    EXPECT_EQ(japanese.substr(word.start, word.end - word.start), u"男");
    EXPECT_EQ(window_->GetEngineStatusBar()->GetStatusText(MainWindow::kEngineStatusPane).utf8_string(),
              EngineStatusText(kEngineIdle, false, language));
    const std::string shot = std::string(ZR_SHOTS_DIR) + "/program-window-lang" + std::to_string(language) + ".png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
    window_->Destroy();
    window_ = nullptr;
    Settle(300);
  }
}

TEST_F(PadRealEngineWindowTest, TheContextMenuListsAWordsAlternativesAndAChoiceRewritesItsSentence) {
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  Settle(500);
  window_->SetSourceText(u"I saw a man. The dog ran.");
  ASSERT_TRUE(SettleUntil(60000, [&] { return window_->GetTranslatedText().find(u"走") != std::u16string::npos; }));
  Settle(300);
  const std::u16string before = window_->GetTranslatedText();
  const size_t saw = before.find(u"見");
  ASSERT_NE(saw, std::u16string::npos) << zr::Utf16ToUtf8(before);
  MainWindowEditView* translation = window_->GetTranslationView();
  translation->SetFocus();
  translation->SelectUnits(static_cast<uint32_t>(saw), static_cast<uint32_t>(saw));
  Settle(200);

  const std::vector<PadMenuItem> menu = window_->BuildPaneContextMenu();
  ASSERT_FALSE(menu.back().popup.empty()) << "the word at the caret has alternatives";
  const std::vector<PadMenuItem>& alternatives = menu.back().popup;
  // The engine offers the word's other renderings in their dictionary form (見る, 会う, ...); one
  // whose first character the translation does not hold yet shows the choice arriving.
  int other = -1;
  for (size_t i = 0; i < alternatives.size(); ++i) {
    EXPECT_EQ(alternatives[i].command, kCommandFirstAlternative + static_cast<int>(i));
    const std::u16string text = zr::Utf8ToUtf16(alternatives[i].text);
    if (other < 0 && !text.empty() && before.find(text[0]) == std::u16string::npos) other = static_cast<int>(i);
  }
  ASSERT_GE(other, 0) << "another rendering is offered";

  window_->ChooseAlternative(other);
  Settle(200);
  const std::u16string after = window_->GetTranslatedText();
  const std::u16string chosen = zr::Utf8ToUtf16(alternatives[static_cast<size_t>(other)].text);
  EXPECT_NE(after.find(chosen[0]), std::u16string::npos) << zr::Utf16ToUtf8(after);
  EXPECT_NE(after.find(u"走"), std::u16string::npos) << "the second sentence stays";
  const uint32_t start = translation->SelectionStartUnits(), end = translation->SelectionEndUnits();
  ASSERT_LT(start, end) << "the word's new translation is selected";
  EXPECT_EQ(after.substr(start, 1), chosen.substr(0, 1)) << zr::Utf16ToUtf8(after);
  // The records follow the new text: the second sentence's words are still found.
  const SentenceLookup ran = window_->GetSentenceRecords().Find(
      PaneSide::kTranslation, translation->OffsetMap().ToEngine(static_cast<uint32_t>(after.find(u"走"))));
  EXPECT_EQ(ran.sentence, 1);
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
