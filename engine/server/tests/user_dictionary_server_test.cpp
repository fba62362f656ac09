// A user dictionary named by the preferences of translations through the verbatrix program from
// this process: the engine opens it, and while one process holds the file the other cannot write
// it; a damaged learning-weights file beside such a set is reported and kept.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/server/dictionary_naming.h"
#include "engine/server/preference_decoding.h"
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

namespace {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A damaged learning-weights file met by the engine program: the translation goes on, the client
// is told through its own logger (warning 16 with the file and where its bytes were kept), the
// damaged bytes are kept aside whole, a new weights document is written when the engine lets go,
// and no other file of the set or of the learning folder changes.
TEST_F(UserDictionaryServerTest, ADamagedWeightsFileIsReportedAndKeptWhileTheEngineTranslates) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / kSystemDictionaryFileName))
    GTEST_SKIP() << "the build has no system dictionary";
  const std::filesystem::path learning = folder_.Path("learning");
  std::filesystem::create_directories(learning);
  const std::string weights =
      WeightsFilePath(std::string(ZR_SHARE_DIR) + "/" + kSystemDictionaryFileName, learning.string(), {});
  const std::filesystem::path weightsFile = learning / "Zorvander E to J Dictionary- Weights.xml";
  // A weights document cut in the middle of an entry, and another dictionary's weights file.
  std::string damaged = "\xFF\xFE";
  for (char c : std::string("<?xml version=\"1.0\"?>\r\n<DictionaryUserWeightsData version=\"1.0\">\r\n\t<Entry>\r\n"))
    damaged += {c, '\0'};
  std::ofstream(weightsFile, std::ios::binary) << damaged;
  const std::filesystem::path other = learning / "Other- Weights.xml";
  std::ofstream(other, std::ios::binary) << "the weights of another dictionary";
  const std::string userDictionary = FileBytes(zr::Utf16ToUtf8(path_));

  ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  {
    ComPtr<IDispatch> prefs;
    ASSERT_EQ(engine->GetDefaultPreferences(prefs.GetAddressOf()), S_OK);
    auto remote = zr::QueryAs<ITranslationPreferences2>(prefs.Get());
    ASSERT_TRUE(remote);
    const std::u16string list[][2] = {{u"Dictionary_0", u"builtin://Zorvander E to J Dictionary.sdej"},
                                      {u"Dictionary_1", u"file:///" + path_},
                                      {u"Dictionary_2", u""},
                                      {u"UseLearning", u"1"},
                                      {u"LearningDirectory", u"file://" + zr::Utf8ToUtf16(learning.string())}};
    for (const auto& [name, value] : list) {
      zr::Bstr n(name), v(value);
      ASSERT_EQ(remote->put_Preference(n.Get(), v.Get()), S_OK);
    }
    ASSERT_EQ(engine->put_Preferences(prefs.Get()), S_OK);
  }
  auto logger = MakeObject<RecordingErrorLogger>();
  std::u16string japanese;
  EXPECT_EQ(Translate(engine.Get(), logger.Get(), &japanese), S_OK);
  EXPECT_NE(japanese.find(u"ゾルバンダー"), std::u16string::npos) << zr::Utf16ToUtf8(japanese);
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].severity, 2);
  EXPECT_EQ(logger->errors[0].code, 16);
  const std::string& said = logger->errors[0].arg1;
  EXPECT_EQ(said.rfind(weights + ": ", 0), 0u) << said;
  EXPECT_NE(said.find("kept as Zorvander E to J Dictionary- Weights.xml.damaged-"), std::string::npos) << said;

  // Said once: the next translation learns into the new file without a word.
  logger->errors.clear();
  EXPECT_EQ(Translate(engine.Get(), logger.Get()), S_OK);
  EXPECT_TRUE(logger->errors.empty());

  engine = nullptr;
  EXPECT_TRUE(Within(10, [&] { return ServerPids().empty(); }));
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(learning))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(FileBytes(kept[0]), damaged) << "the damaged bytes are kept whole";
  const std::string fresh = FileBytes(weightsFile);
  EXPECT_EQ(fresh.rfind(std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12), 0), 0u) << "a new weights document";
  EXPECT_EQ(FileBytes(other), "the weights of another dictionary");
  EXPECT_EQ(FileBytes(zr::Utf16ToUtf8(path_)), userDictionary);
}

}  // namespace
