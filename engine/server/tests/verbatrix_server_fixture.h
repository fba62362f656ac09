// The fixture of tests that reach the verbatrix program as a local server: a private registry
// with the engine registered and a private runtime folder, and helpers to run programs.
#pragma once

#include "engine/server/tests/local_server_test_support.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"

// Kept in an unnamed namespace: each test program that includes it has its own copy.
namespace {

using zr::testing::ExitStatus;
using zr::testing::RunProgram;
using zr::testing::StartProgram;
using zr::testing::Within;

// A private registry with the engine registered by `verbatrix -RegServer`, and a private runtime
// folder for the sockets of this process and the servers it starts.
class VerbatrixServerTest : public zr::testing::LocalServerFixture {
 protected:
  void RegisterServers() override { ASSERT_EQ(RunProgram({ZR_VERBATRIX, "-RegServer"}), 0); }

  // Links the engine program into runtime_/NAME/bin and registers it in place of the built one;
  // answers runtime_/NAME, where the program looks for its data folder "share".
  std::filesystem::path RegisterEngineCopy(const std::string& name) {
    const std::filesystem::path root = std::filesystem::path(runtime_) / name;
    const std::filesystem::path bin = root / "bin";
    std::filesystem::create_directories(bin);
    std::error_code linked;
    std::filesystem::create_hard_link(ZR_VERBATRIX, bin / "verbatrix", linked);
    if (linked) std::filesystem::copy_file(ZR_VERBATRIX, bin / "verbatrix");
    EXPECT_EQ(RunProgram({(bin / "verbatrix").string(), "-RegServer"}), 0);
    return root;
  }

  // Registers the engine program in a folder with no data folder beside it: it starts, but cannot
  // open its system dictionary.
  void RegisterEngineWithoutData() { RegisterEngineCopy("bare"); }

  zr::ComPtr<ITranslationEngine2> CreateEngine() {
    zr::ComPtr<ITranslationEngine2> engine;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine2,
                               reinterpret_cast<void**>(engine.GetAddressOf())),
              S_OK);
    return engine;
  }

  // An engine whose own preferences name the system dictionary and one more dictionary file.
  zr::ComPtr<ITranslationEngine2> CreateEngineNamingTheSystemDictionaryAnd(const std::u16string& locator) {
    zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
    if (!engine) return engine;
    zr::ComPtr<IDispatch> prefs;
    EXPECT_EQ(engine->GetDefaultPreferences(prefs.GetAddressOf()), S_OK);
    auto remote = zr::QueryAs<ITranslationPreferences2>(prefs.Get());
    if (!remote) return nullptr;
    const std::u16string list[][2] = {{u"Dictionary_0", u"builtin://Zorvander E to J Dictionary.sdej"},
                                      {u"Dictionary_1", locator},
                                      {u"Dictionary_2", u""}};
    for (const auto& [name, value] : list) {
      zr::Bstr n(name), v(value);
      EXPECT_EQ(remote->put_Preference(n.Get(), v.Get()), S_OK);
    }
    EXPECT_EQ(engine->put_Preferences(prefs.Get()), S_OK);
    return engine;
  }
};

}  // namespace
