// The engine's editor created by its ProgID from a private registry, and given the panel.
#include "dictworkbench/editors/engine_editor.h"

#include <gtest/gtest.h>

#include "dictworkbench/editors/tests/editor_fakes.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

using namespace editors_testing;

constexpr CLSID kEditorClass = zr::MakeGuid("6A1D0E52-3B7C-4F18-9E2A-5C4B3D2E1F07");
constexpr char16_t kProgId[] = u"ZRDictEntryEditor_EJ.Application.2";

// A maker whose engine editors come from the registry, as the workbench's do.
class RegistryMaker : public FakeMaker {
 public:
  // Only engine editors are replaced; problem views and the generic editor still come from
  // FakeMaker. The engine member stays null here, so the test has to reach the editor through the
  // panel.
  zr::ComPtr<IUnknown> MakeEngineEditor(const std::u16string& progId) override { return CreateEngineEditor(progId); }
};

class EngineEditorTest : public ::testing::Test {
 protected:
  // registry_ is constructed with the fixture, before SetUp runs, so it is already in place when
  // the ProgID key is written.
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (std::u16string(kProgId) + u"\\CLSID").c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Must spell the same GUID as kEditorClass, or the ProgID would lead to a class with no
    // registered factory.
    const std::u16string clsid = u"{6A1D0E52-3B7C-4F18-9E2A-5C4B3D2E1F07}";
    // REG_SZ data includes its terminating null, hence the + 1: 38 characters and the null make 39
    // * 2 = 78 bytes.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                   static_cast<DWORD>((clsid.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    auto factory = zr::MakeObject<zr::ClassFactory<FakeEditor>>();
    // With the factory registered in this process, the class can be created without a server DLL.
    // REGCLS_MULTIPLEUSE lets the one registration serve repeated creations.
    ASSERT_EQ(CoRegisterClassObject(kEditorClass, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
  }
  void TearDown() override {
    // The factory has to be revoked while COM is still initialised on this thread.
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }

  zr::TemporaryRegistry registry_;
  DWORD cookie_ = 0;
};

TEST_F(EngineEditorTest, TheNamedEditorIsCreatedAndGivenThePanel) {
  struct Case {
    const char16_t* progId;
    bool created;
  };
  const Case cases[] = {{kProgId, true}, {u"Unregistered.Editor.1", false}};
  for (const Case& c : cases) {
    FakePanelOwner owner;
    FakePanelView view;
    RegistryMaker maker;
    DictEntryEditor panel(owner, view, maker);
    panel.CreateLocalEditors();
    // The preference starts on in both cases; the check below expects it to be switched off when
    // the editor cannot be created.
    owner.preferences["UseEngineSpecificEditorIfAvailable"] = true;
    auto browsing = zr::ComPtr<FakeBrowsing>::Adopt(new FakeBrowsing(c.progId));
    panel.UpdateEngineEditor(static_cast<zr::DualImpl<IDictionaryBrowsing_EntryDetailsView>*>(browsing.Get()));
    EXPECT_EQ(panel.CanEditorHelp(), c.created);
    EXPECT_EQ(owner.preferences["UseEngineSpecificEditorIfAvailable"], c.created);
    panel.SetEntries({CachedEntryRef::Make(nullptr)}, false, u"", "");
    EXPECT_EQ(panel.IsEngineEditorCurrent(), c.created);
    if (c.created) {
      zr::ComPtr<IDictionaryBrowsingEntryEditor2> editor;
      ASSERT_EQ(panel.CurrentEditor().GetObject()->QueryInterface(IDictionaryBrowsingEntryEditor2::iid,
                                                                  editor.ReleaseAndGetVoidAddress()),
                S_OK);
      // The downcast holds because the registered factory makes FakeEditor objects; 77 is the
      // handle FakePanelView returns.
      EXPECT_EQ(static_cast<FakeEditor*>(editor.Get())->parent, 77);  // a child of the panel
    }
  }
}

}  // namespace
