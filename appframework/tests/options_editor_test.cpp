// Tests of the engine's options editor without a screen: the program's run of the editor with a
// presenter standing in for the dialog, the values written back, and the editor's refusals.
#include "appframework/options_editor.h"

#include <gtest/gtest.h>

#include <map>

#include "client/preferences_editor.h"
#include "client/text_utils.h"
#include "appframework/text_preferences.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/registry/temporary_registry.h"

namespace {

// Named values with a counter that counts every write.
zr::ComPtr<TextPreferences> MakePreferences() {
  // Dearu is choice 2 of the politeness option in the dialog, so a run that chooses 2 changes
  // nothing. Each run makes fresh preferences because confirmed values stay in them.
  return zr::MakeObject<TextPreferences>(
      std::map<std::u16string, std::u16string>{{u"Politeness", u"Dearu"}, {u"HTML", u"0"}, {u"SGML", u"0"}});
}

// The dialog: remembers what it was shown; the test closes it.
class RecordingPresenter : public OptionsDialogPresenter {
 public:
  // Installed for the object's lifetime, so a test decides by scope whether a dialog can be shown;
  // without a presenter ShowPrefsDialog fails with E_FAIL.
  RecordingPresenter() { SetOptionsDialogPresenter(this); }
  ~RecordingPresenter() override { SetOptionsDialogPresenter(nullptr); }
  void Show(LONG owner, const std::u16string& shownTitle, OptionsEditorModel& shownModel,
            std::function<void(bool)> whenClosed) override {
    ownerWindow = owner;
    title = shownTitle;
    // Kept by address: Offered reads the model after the dialog has closed, so the model must
    // outlast the dialog.
    model = &shownModel;
    closed = std::move(whenClosed);
  }
  // Empties closed before the call, so the result is reported once and closed tells afterwards
  // whether the dialog is still open. The false stands for Cancel.
  void Close() override { std::exchange(closed, nullptr)(false); }
  // The preferences offered, in order.
  std::vector<std::string> Offered() const {
    std::vector<std::string> names;
    for (const EditorOption* option : model->Options()) names.push_back(option->preference);
    return names;
  }
  LONG ownerWindow = 0;
  std::u16string title;
  OptionsEditorModel* model = nullptr;
  std::function<void(bool)> closed;
};

class NoOwner : public EditorOwnerWindow {
 public:
  LONG Handle() override { return 9; }
  void Enable(bool) override {}
};

// A pump whose one turn is the user's work in the dialog.
class UserPump : public EditorMessagePump {
 public:
  explicit UserPump(std::function<void()> user) : user_(std::move(user)) {}
  // Runs the user's work on the first turn and returns false from the second on. user_ is emptied
  // before the work starts, so a turn taken from inside the work would not start it again.
  bool PumpOne() override {
    if (!user_) return false;
    std::exchange(user_, nullptr)();
    return true;
  }

 private:
  std::function<void()> user_;
};

TEST(OptionsEditorTest, TheUsersChoicesReachThePreferencesOnlyWhenConfirmed) {
  // Choices are written back only on confirmation, and changed is true only when a stored value
  // really differs afterwards: choosing 2 while Dearu is stored gives false, like choosing
  // nothing.
  struct Case {
    const char* name;
    bool markup;
    int politeness;  // the choice made, -1 none
    bool confirm;
    bool changed;
    const char16_t* stored;
  } cases[] = {
      {"desu confirmed", false, 1, true, true, u"Desu"},
      {"desu cancelled", true, 1, false, false, u"Dearu"},
      {"same value confirmed", false, 2, true, false, u"Dearu"},
      {"nothing chosen", true, -1, true, false, u"Dearu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPresenter presenter;
    auto preferences = MakePreferences();
    auto editor = zr::MakeObject<OptionsEditor>();
    NoOwner owner;
    UserPump pump([&] {
      ASSERT_TRUE(presenter.model);
      EXPECT_EQ(presenter.model->Chosen(0), 2);  // Dearu
      if (c.politeness >= 0) presenter.model->Choose(0, c.politeness);
      // Follows the valid choice, so it also shows that a refused index leaves that choice
      // standing.
      presenter.model->Choose(0, 99);  // out of range: ignored
      std::exchange(presenter.closed, nullptr)(c.confirm);
    });
    EXPECT_EQ(ShowEnginePreferencesEditor(&owner, editor->Identity(), preferences.Get(), "Zorvander Options", c.markup,
                                          0, pump),
              c.changed);
    EXPECT_EQ(preferences->Get(u"Politeness"), c.stored);
    EXPECT_EQ(presenter.ownerWindow, 9);
    EXPECT_EQ(presenter.title, u"Zorvander Options");
    std::vector<std::string> offered = presenter.Offered();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "HTML"), c.markup ? 1 : 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "SGML"), c.markup ? 1 : 0);
    // Starts as true, so the check fails if the call writes nothing.
    VARIANT_BOOL showing = VARIANT_TRUE;
    editor->IsDialogShowing(&showing);
    EXPECT_EQ(showing, VARIANT_FALSE);
  }
}

TEST(OptionsEditorTest, AValueNotOfferedShowsNoChoiceAndIsKept) {
  RecordingPresenter presenter;
  auto preferences = MakePreferences();
  zr::Bstr politeness(u"Politeness"), gozaru(u"Gozaru");
  // The value is stored directly, past the editor, and is none of the choices offered. Confirming
  // must then not replace it with a default, as the user made no choice.
  preferences->put_Preference(politeness.Get(), gozaru.Get());
  auto editor = zr::MakeObject<OptionsEditor>();
  NoOwner owner;
  UserPump pump([&] {
    EXPECT_EQ(presenter.model->Chosen(0), -1);
    presenter.closed(true);
  });
  EXPECT_FALSE(ShowEnginePreferencesEditor(&owner, editor->Identity(), preferences.Get(), "", false, 0, pump));
  EXPECT_EQ(preferences->Get(u"Politeness"), u"Gozaru");
}

TEST(OptionsEditorTest, RefusalsAndTheEditorsOwnQuestions) {
  auto editor = zr::MakeObject<OptionsEditor>();
  IPreferencesEditor4* itf = editor.Get();
  zr::Bstr title(u"t"), html(u"SupportHTML"), other(u"SupportRTF"), page(u"Translation"), nopage(u"Colours");
  // The order matters: a missing preferences object is reported before a missing presenter, so
  // this first call gives E_UNEXPECTED and the same call after SetPreferences gives E_FAIL.
  EXPECT_EQ(itf->ShowPrefsDialog(0, title.Get(), nullptr), E_UNEXPECTED);  // no preferences
  auto preferences = MakePreferences();
  EXPECT_EQ(itf->SetPreferences(preferences.Get()), S_OK);
  EXPECT_EQ(itf->ShowPrefsDialog(0, title.Get(), nullptr), E_FAIL);  // no window layer
  {
    RecordingPresenter presenter;
    EXPECT_EQ(itf->ShowPrefsDialogEx(0, title.Get(), nullptr, 7), S_OK);
    EXPECT_EQ(itf->ShowPrefsDialog(0, title.Get(), nullptr), E_UNEXPECTED);  // already showing
    // The preferences cannot be swapped under an open dialog; the object set before is still held
    // at the end of the test.
    EXPECT_EQ(itf->SetPreferences(nullptr), E_UNEXPECTED);
    LONG extra = 0;
    EXPECT_EQ(itf->GetExtraValue(&extra), S_OK);
    EXPECT_EQ(extra, 7);
    EXPECT_EQ(itf->CloseDialog(), S_OK);  // as Cancel
    EXPECT_FALSE(presenter.closed);
  }
  EXPECT_EQ(preferences->Changes(), 0);
  VARIANT_BOOL on = VARIANT_TRUE;
  EXPECT_EQ(itf->GetFeatureSupported(html.Get(), &on), S_OK);
  EXPECT_EQ(on, VARIANT_FALSE);
  EXPECT_EQ(itf->SetFeatureSupported(html.Get(), VARIANT_TRUE), S_OK);
  EXPECT_EQ(itf->GetFeatureSupported(html.Get(), &on), S_OK);
  EXPECT_EQ(on, VARIANT_TRUE);
  EXPECT_EQ(itf->SetFeatureSupported(other.Get(), VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(itf->SetStartPage(page.Get()), S_OK);
  EXPECT_EQ(itf->SetStartPage(nopage.Get()), E_INVALIDARG);
  zr::ComPtr<IDispatch> held;
  EXPECT_EQ(itf->GetPreferences(held.GetAddressOf()), S_OK);
  EXPECT_EQ(held.Get(), static_cast<IDispatch*>(preferences.Get()));
}

TEST(OptionsEditorTest, TheRegisteredClassIsCreatedByItsProgID) {
  // Holds the entry that the ProgID lookup reads, so the test leaves the machine's registry alone.
  // It is declared first and outlasts the class registration.
  zr::TemporaryRegistry registry;
  // S_FALSE, for a thread that was initialised before, is accepted too.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  DWORD cookie = 0;
  ASSERT_EQ(RegisterOptionsEditorClass(&cookie), S_OK);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(OptionsEditor::kProgID, &clsid), S_OK);
  zr::ComPtr<IPreferencesEditor3> editor;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IPreferencesEditor3,
                             editor.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_TRUE(editor);
  // The object goes before its class is revoked and the apartment closed; releasing it after
  // CoUninitialize would be too late.
  editor = nullptr;
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  CoUninitialize();
}

}  // namespace
