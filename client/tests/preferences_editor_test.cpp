// Tests of running an options editor: the calls reach the newest interface an editor answers, the
// owner window is disabled only while the dialog shows, the change counter decides the answer,
// and the program's quit message ends the wait and is kept for the program's own loop.
#include "client/preferences_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/alerts.h"
#include "client/ui_language.h"
#include "idl/preferences.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/dispatch.h"
#include "platform/kernel/message_queue.h"

namespace {

// Preferences whose only working part is the change counter.
class CountingPreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>> {
 public:
  HRESULT get_ChangeCount(LONG* count) override {
    *count = changes;
    return S_OK;
  }
  HRESULT IncrementChangeCount() override {
    ++changes;
    return S_OK;
  }
  LONG changes = 0;
};

class FakeOwner : public EditorOwnerWindow {
 public:
  LONG Handle() override { return 77; }
  void Enable(bool enable) override { enabled = enable; }
  bool enabled = true;
};

// What an editor was asked, whichever version it is.
struct EditorCalls {
  IDispatch* preferences = nullptr;
  LONG owner = 0;
  std::u16string title;
  LONG extra = -1;  // only version 4 gets one
  std::vector<std::u16string> features;
  bool ownerEnabledWhileShowing = true;
  zr::ComPtr<IDispatch> notifier;
};

// An editor of one interface version. With `changeOnShow` it counts a change in the preferences
// when its dialog opens; with `failSetPreferences` it refuses the preferences.
template <class Itf>
class FakeEditor : public zr::ComObject<zr::DualImpl<Itf>> {
 public:
  FakeEditor(EditorCalls& calls, FakeOwner& owner) : calls_(calls), owner_(owner) {}
  HRESULT SetPreferences(IDispatch* preferences) override {
    if (failSetPreferences) return E_FAIL;
    calls_.preferences = preferences;
    return S_OK;
  }
  HRESULT Record(LONG ownerWindow, BSTR title, IDispatch* notifier) {
    calls_.owner = ownerWindow;
    calls_.title = title ? std::u16string(title) : u"";
    calls_.ownerEnabledWhileShowing = owner_.enabled;
    calls_.notifier = zr::ComPtr<IDispatch>(notifier);
    if (changeOnShow) static_cast<ITranslationPreferences2*>(calls_.preferences)->IncrementChangeCount();
    return S_OK;
  }
  HRESULT ShowPrefsDialogEx(LONG ownerWindow, BSTR title, IDispatch* notifier, LONG extra) {
    calls_.extra = extra;
    return Record(ownerWindow, title, notifier);
  }
  HRESULT SetFeatureSupported(BSTR name, VARIANT_BOOL supported) override {
    if (failFeatures) return E_NOTIMPL;
    if (supported) calls_.features.push_back(name);
    return S_OK;
  }
  bool changeOnShow = false;
  bool failSetPreferences = false;
  bool failFeatures = false;

 private:
  EditorCalls& calls_;
  FakeOwner& owner_;
};

// The versions name their show method differently: version 4's ShowPrefsDialog must not be used.
class FakeEditor4 : public FakeEditor<IPreferencesEditor4> {
 public:
  using FakeEditor::FakeEditor;
  HRESULT ShowPrefsDialog(LONG, BSTR, IDispatch*) override { return E_UNEXPECTED; }
  HRESULT ShowPrefsDialogEx(LONG ownerWindow, BSTR title, IDispatch* notifier, LONG extra) override {
    return FakeEditor::ShowPrefsDialogEx(ownerWindow, title, notifier, extra);
  }
};
template <class Itf>
class FakeEditorOld : public FakeEditor<Itf> {
 public:
  using FakeEditor<Itf>::FakeEditor;
  HRESULT ShowPrefsDialog(LONG ownerWindow, BSTR title, IDispatch* notifier) override {
    return FakeEditor<Itf>::Record(ownerWindow, title, notifier);
  }
};

// A pump whose each turn runs the next step of a script; after the script it reports the quit.
class ScriptedPump : public EditorMessagePump {
 public:
  bool PumpOne() override {
    if (turns >= script.size()) return false;
    script[turns++]();
    return true;
  }
  std::vector<std::function<void()>> script;
  size_t turns = 0;
};

void Finish(EditorCalls& calls) {
  zr::ComPtr<IPreferencesEditorNotifier> notifier;
  ASSERT_EQ(calls.notifier.As(&notifier), S_OK);
  EXPECT_EQ(notifier->NoteShowPreferencesDialogFinished(nullptr), S_OK);
}

// A UTF-8 title with letters the ANSI code page (932) lacks, which must reach the editor whole.
constexpr const char* kTitle = "Opciones de traducción: 翻訳設定";

// Runs the editor on new preferences with a pump that finishes the dialog on its second turn.
template <class Editor>
bool RunEditor(Editor& editor, EditorCalls& calls, FakeOwner& owner, bool markup) {
  auto preferences = zr::MakeObject<CountingPreferences>();
  ScriptedPump pump;
  pump.script = {[] {}, [&] { Finish(calls); }, [] { ADD_FAILURE() << "pumped after the dialog finished"; }};
  bool changed = ShowEnginePreferencesEditor(&owner, editor.Identity(), preferences.Get(), kTitle, markup, 0, pump);
  EXPECT_EQ(pump.turns, 2u);
  EXPECT_EQ(calls.preferences, preferences.Get());
  return changed;
}

TEST(PreferencesEditorTest, EachVersionGetsItsOwnMethodsAndTheOwnerIsDisabledOnlyWhileTheDialogShows) {
  struct Case {
    int version;
    bool changeOnShow;
  };
  for (Case c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}, Case{4, true}}) {
    SCOPED_TRACE(c.version);
    EditorCalls calls;
    FakeOwner owner;
    bool changed = false;
    auto run = [&](auto editor) {
      editor->changeOnShow = c.changeOnShow;
      EXPECT_EQ(PreferencesEditorRef(editor->Identity()).NewestVersion(), c.version);
      changed = RunEditor(*editor, calls, owner, true);
    };
    if (c.version == 1) run(zr::MakeObject<FakeEditorOld<IPreferencesEditor>>(calls, owner));
    if (c.version == 2) run(zr::MakeObject<FakeEditorOld<IPreferencesEditor2>>(calls, owner));
    if (c.version == 3) run(zr::MakeObject<FakeEditorOld<IPreferencesEditor3>>(calls, owner));
    if (c.version == 4) run(zr::MakeObject<FakeEditor4>(calls, owner));
    EXPECT_EQ(changed, c.changeOnShow);
    EXPECT_EQ(calls.owner, 77);
    EXPECT_EQ(calls.title, u"Opciones de traducción: 翻訳設定");
    EXPECT_EQ(calls.extra, c.version == 4 ? 0 : -1);
    EXPECT_EQ(calls.features, (std::vector<std::u16string>{u"SupportSGML", u"SupportHTML"}));
    EXPECT_FALSE(calls.ownerEnabledWhileShowing);
    EXPECT_TRUE(owner.enabled);
  }
}

TEST(PreferencesEditorTest, AnEditorWithoutMarkupFeaturesStillRunsAndNoMarkupSetsNone) {
  EditorCalls calls;
  FakeOwner owner;
  auto editor = zr::MakeObject<FakeEditorOld<IPreferencesEditor3>>(calls, owner);
  editor->failFeatures = true;
  EXPECT_FALSE(RunEditor(*editor, calls, owner, true));
  editor->failFeatures = false;
  EXPECT_FALSE(RunEditor(*editor, calls, owner, false));
  EXPECT_TRUE(calls.features.empty());
}

// The interfaces' methods sit in the slots editors written elsewhere expect.
TEST(PreferencesEditorTest, SetShowAndFeatureMethodsSitInTheirSlots) {
  auto slot = [](const zr::InterfaceInfo& info, std::u16string_view name) {
    for (WORD i = 0; i < info.methodCount; ++i)
      if (info.methods[i].name == name) return static_cast<int>(info.methods[i].vtableSlot);
    return -1;
  };
  struct Row {
    const zr::InterfaceInfo& info;
    std::u16string_view show;
    int setSlot, showSlot, featureSlot;
  };
  for (const Row& row : {Row{zr::TypeInfoOf<IPreferencesEditor>(), u"ShowPrefsDialog", 10, 11, 15},
                         Row{zr::TypeInfoOf<IPreferencesEditor2>(), u"ShowPrefsDialog", 10, 11, 15},
                         Row{zr::TypeInfoOf<IPreferencesEditor3>(), u"ShowPrefsDialog", 10, 11, 16},
                         Row{zr::TypeInfoOf<IPreferencesEditor4>(), u"ShowPrefsDialogEx", 10, 12, 18}}) {
    SCOPED_TRACE(std::string(row.show.begin(), row.show.end()));
    EXPECT_EQ(slot(row.info, u"SetPreferences"), row.setSlot);
    EXPECT_EQ(slot(row.info, row.show), row.showSlot);
    EXPECT_EQ(slot(row.info, u"SetFeatureSupported"), row.featureSlot);
  }
}

TEST(PreferencesEditorTest, WithoutAnEditorTheUserIsToldAndNothingChanges) {
  std::vector<std::pair<int, std::string>> alerts;
  SetAlertHook([&](int alert, const std::string& first, const std::string&) { alerts.emplace_back(alert, first); });
  FakeOwner owner;
  ScriptedPump pump;
  auto preferences = zr::MakeObject<CountingPreferences>();
  EXPECT_FALSE(ShowEnginePreferencesEditor(&owner, nullptr, preferences.Get(), "Options", false, 0, pump));
  SetAlertHook(nullptr);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first, 303);
  EXPECT_EQ(alerts[0].second,
            "The selected translation engine has no associated options editor. You can only use the default settings.");
  EXPECT_TRUE(owner.enabled);
}

TEST(PreferencesEditorTest, AnEditorThatRefusesThePreferencesFailsAndLeavesTheOwnerEnabled) {
  EditorCalls calls;
  FakeOwner owner;
  auto editor = zr::MakeObject<FakeEditor4>(calls, owner);
  editor->failSetPreferences = true;
  ScriptedPump pump;
  auto preferences = zr::MakeObject<CountingPreferences>();
  EXPECT_THROW(ShowEnginePreferencesEditor(&owner, editor->Identity(), preferences.Get(), "", false, 0, pump),
               zr::ComError);
  EXPECT_TRUE(owner.enabled);
  EXPECT_EQ(pump.turns, 0u);
}

// An editor that never reports back keeps the caller until the program quits; the quit message
// the wait took is posted again, so the program's own loop still sees it.
TEST(PreferencesEditorTest, TheQuitMessageEndsTheWaitAndIsPostedAgain) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    EditorCalls calls;
    FakeOwner owner;
    auto editor = zr::MakeObject<FakeEditor4>(calls, owner);
    editor->changeOnShow = true;
    auto preferences = zr::MakeObject<CountingPreferences>();
    PostQuitMessage(5);
    ThreadQueueMessagePump pump;
    EXPECT_TRUE(ShowEnginePreferencesEditor(&owner, editor->Identity(), preferences.Get(), "", false, 0, pump));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    // The dialog is still open: the window comes back when the editor lets the notifier go.
    EXPECT_FALSE(owner.enabled);
    calls.notifier = nullptr;
    EXPECT_TRUE(owner.enabled);
  }
  CoUninitialize();
}

}  // namespace
