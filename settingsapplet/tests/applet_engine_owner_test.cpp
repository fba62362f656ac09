// The settings applet's engine owner against the engine program: the options the user confirms
// in the engine's editor reach the shared store only on the sheet's OK, the pair's engine becomes
// the current one, and the pair is kept in the shared key.
#include "settingsapplet/applet_engine_owner.h"

#include "appframework/options_editor.h"
#include "client/engine_config.h"
#include "engine/server/tests/verbatrix_server_fixture.h"

namespace prefdeck {
namespace {

// Stands for the editor's dialog: the pump's turn is the user's choice of the second style.
class ChoosingPresenter : public OptionsDialogPresenter, public EditorMessagePump {
 public:
  ChoosingPresenter() { SetOptionsDialogPresenter(this); }
  ~ChoosingPresenter() override { SetOptionsDialogPresenter(nullptr); }
  void Show(LONG, const std::u16string& shownTitle, OptionsEditorModel& shownModel,
            std::function<void(bool)> whenClosed) override {
    title = shownTitle;
    model = &shownModel;
    closed = std::move(whenClosed);
  }
  void Close() override { std::exchange(closed, nullptr)(false); }
  bool PumpOne() override {
    if (!closed) return false;
    model->Choose(0, 1);  // Politeness: Desu
    std::exchange(closed, nullptr)(confirm);
    return true;
  }
  bool confirm = true;
  std::u16string title;
  OptionsEditorModel* model = nullptr;
  std::function<void(bool)> closed;
};

class AppletEngineOwnerTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(RegisterOptionsEditorClass(&cookie_), S_OK);
  }
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    VerbatrixServerTest::TearDown();
  }
  static std::u16string StoredPoliteness(AppletEngineOwner& engines) {
    EngineSpecificationRef spec = CreateConfiguredEngine("English to Japanese");
    return TranslationPreferencesRef(engines.LoadEnginePreferences(false, spec).Get()).GetPreferenceW(u"Politeness");
  }
  DWORD cookie_ = 0;
};

TEST_F(AppletEngineOwnerTest, ConfirmedOptionsReachTheSharedStoreOnlyOnOK) {
  ChoosingPresenter user;
  AppletEngineOwner engines;
  AppletPageOwner owner(engines, user);
  EXPECT_EQ(StoredPoliteness(engines), u"Dearu");  // the engine's default
  {
    // Cancelled in the editor: nothing is kept, yet the pair's engine is now the current one.
    user.confirm = false;
    PendingEnginePreferences page(&owner, CreateConfiguredEngine);
    EXPECT_FALSE(page.EditOptions("English to Japanese", false, nullptr));
    EXPECT_EQ(engines.GetCurrentEngineName(), "Verbatrix 4.2");
    EXPECT_EQ(user.title, u"Shared Translation Options");
    EXPECT_EQ(page.PendingCount(false), 0u);
  }
  {
    // Confirmed, then the sheet is cancelled: nothing is stored.
    user.confirm = true;
    PendingEnginePreferences page(&owner, CreateConfiguredEngine);
    EXPECT_TRUE(page.EditOptions("English to Japanese", false, nullptr));
  }
  EXPECT_EQ(StoredPoliteness(engines), u"Dearu");
  {
    PendingEnginePreferences page(&owner, CreateConfiguredEngine);
    EXPECT_TRUE(page.EditOptions("English to Japanese", false, nullptr));
    page.Save(false, "English to Japanese");
  }
  EXPECT_EQ(StoredPoliteness(engines), u"Desu");
  std::vector<BYTE> bytes;
  ZRPrefsFile_TranslationEnginePrefs shared;
  EXPECT_TRUE(shared.GetBinaryValue("Verbatrix 4.2", bytes));
  // The applet keeps no store of its own, and the pair in use is the shared one.
  EXPECT_FALSE(engines.GetStoreEngineConfigurationLocally());
  std::string pair;
  EXPECT_TRUE(shared.GetStringValue("CurrentLanguagePair", pair));
  EXPECT_EQ(pair, "English to Japanese");
}

TEST_F(AppletEngineOwnerTest, APairWithoutEngineOpensNoEditor) {
  ChoosingPresenter user;
  AppletEngineOwner engines;
  AppletPageOwner owner(engines, user);
  PendingEnginePreferences page(&owner, CreateConfiguredEngine);
  EXPECT_FALSE(owner.ShowEngineOptionsEditor(EngineSpecificationRef(), nullptr, nullptr));
  EXPECT_FALSE(user.model);
}

}  // namespace
}  // namespace prefdeck
