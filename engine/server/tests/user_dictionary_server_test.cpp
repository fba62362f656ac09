// A user dictionary named by the preferences of translations through the verbatrix program from
// this process: the engine opens it, and while one process holds the file the other cannot write
// it.
#include <filesystem>

#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "engine/userdict/tests/user_dictionary_fixtures.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;
using zr::testing::RecordingErrorLogger;

class UserDictionaryServerTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    path_ = folder_.WidePath("mine.zruej");
    CreateUserDictionary(path_, {Zorvander()});
  }

  HRESULT Translate(ITranslationEngine2* engine, RecordingErrorLogger* logger, std::u16string* japanese = nullptr) {
    zr::Bstr source{std::u16string_view(u"Zorvander sleeps.")};
    zr::Bstr result;
    HRESULT hr = engine->Translate1(source.Get(), logger->AsDispatch(), result.ReleaseAndGetAddressOf());
    if (japanese) *japanese = result.Text();
    return hr;
  }

  // A file object of this process standing for a second writer of the file.
  HRESULT LoadHere() {
    ComPtr<UDFile> other;
    other.Attach(new UDFile);
    return other->Load(path_.c_str(), 0);
  }

  zr::testing::TempFolder folder_;
  std::u16string path_;
};

TEST_F(UserDictionaryServerTest, TheEngineOpensTheUserDictionaryAndKeepsOtherWritersOut) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "Zorvander E to J Dictionary.sdej"))
    GTEST_SKIP() << "the build has no system dictionary";
  // This process has let the file go; the engine opens it for its translations.
  ComPtr<ITranslationEngine2> engine = CreateEngineNamingTheSystemDictionaryAnd(u"file:///" + path_);
  ASSERT_TRUE(engine);
  auto logger = MakeObject<RecordingErrorLogger>();
  std::u16string japanese;
  EXPECT_EQ(Translate(engine.Get(), logger.Get(), &japanese), S_OK);
  // The word only the user dictionary knows comes out as its translation.
  EXPECT_NE(japanese.find(u"ゾルバンダー"), std::u16string::npos) << zr::Utf16ToUtf8(japanese);
  for (const auto& error : logger->errors)
    ADD_FAILURE() << "logged " << error.code << " (" << error.arg1 << "): " << error.summary;
  // The engine's preferences keep their dictionaries open: this process cannot write the file.
  EXPECT_EQ(LoadHere(), STG_E_LOCKVIOLATION);
}

TEST_F(UserDictionaryServerTest, AFileThisProcessHoldsCannotBeOpenedByTheEngine) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "Zorvander E to J Dictionary.sdej"))
    GTEST_SKIP() << "the build has no system dictionary";
  ComPtr<IDispatch> held = OpenUserDictionaryThroughROT(path_, 1);
  ComPtr<ITranslationEngine2> engine = CreateEngineNamingTheSystemDictionaryAnd(u"file:///" + path_);
  ASSERT_TRUE(engine);
  auto logger = MakeObject<RecordingErrorLogger>();
  Translate(engine.Get(), logger.Get());
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].code, 2);
  EXPECT_EQ(logger->errors[0].arg1, std::filesystem::path(zr::Utf16ToUtf8(path_)).string());
}

}  // namespace
