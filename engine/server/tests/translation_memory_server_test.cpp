// A translation-memory archive named by the preferences of translations through the verbatrix
// program from this process: a stored sentence comes back as stored, one that differs only in a
// number comes back adapted, and a damaged archive is reported by name.
#include <filesystem>
#include <fstream>

#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "engine/userdict/tbe_file.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;
using zr::testing::RecordingErrorLogger;

class TranslationMemoryServerTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    path_ = folder_.Path("meetings.tma");
    std::ofstream(path_).close();
    TBE_File archive;
    archive.Open(path_, true, 1);
    TMARecord record;
    record.sourceText = "The meeting is at 3 pm.";
    // The same translation in every style of politeness.
    record.translation21 = record.translation22 = record.translation23 = zr::FromUtf16(u"会議は午後３時です。", 932);
    ASSERT_TRUE(archive.AddRecord(record.sourceText, record));
  }

  std::u16string Translate(ITranslationEngine2* engine, RecordingErrorLogger* logger, std::u16string_view text) {
    zr::Bstr source{text};
    zr::Bstr result;
    EXPECT_EQ(engine->Translate1(source.Get(), logger->AsDispatch(), result.ReleaseAndGetAddressOf()), S_OK);
    return result.Text();
  }

  zr::testing::TempFolder folder_;
  std::string path_;
};

TEST_F(TranslationMemoryServerTest, StoredSentencesComeBackStoredOrAdapted) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "Zorvander E to J Dictionary.sdej"))
    GTEST_SKIP() << "the build has no system dictionary";
  ComPtr<ITranslationEngine2> engine = CreateEngineNamingTheSystemDictionaryAnd(u"file://" + zr::Utf8ToUtf16(path_));
  ASSERT_TRUE(engine);
  auto logger = MakeObject<RecordingErrorLogger>();
  EXPECT_EQ(Translate(engine.Get(), logger.Get(), u"The meeting is at 3 pm."), u"会議は午後３時です。");
  EXPECT_EQ(Translate(engine.Get(), logger.Get(), u"The meeting is at 5 pm."), u"会議は午後５時です。");
  EXPECT_TRUE(logger->errors.empty());
  // A sentence the archive does not hold goes through the parse.
  EXPECT_NE(Translate(engine.Get(), logger.Get(), u"I ate an apple."), u"");
}

TEST_F(TranslationMemoryServerTest, ADamagedArchiveIsReportedWithItsName) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "Zorvander E to J Dictionary.sdej"))
    GTEST_SKIP() << "the build has no system dictionary";
  std::ofstream(path_, std::ios::trunc) << "not an archive at all, just some text";
  ComPtr<ITranslationEngine2> engine = CreateEngineNamingTheSystemDictionaryAnd(u"file://" + zr::Utf8ToUtf16(path_));
  ASSERT_TRUE(engine);
  auto logger = MakeObject<RecordingErrorLogger>();
  // The run cannot start without the archive its preferences name: the call fails, no text.
  zr::Bstr source{u"The meeting is at 3 pm."};
  zr::Bstr result;
  EXPECT_EQ(engine->Translate1(source.Get(), logger->AsDispatch(), result.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(result.Get(), nullptr);
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].code, 2);
  EXPECT_EQ(logger->errors[0].arg1, path_);
}

// Fault fixed: a damaged archive lost every record after the damage, silently. The engine keeps
// the intact records, translates with them, and tells the user what was dropped and where the
// damaged file is kept.
TEST_F(TranslationMemoryServerTest, ARepairedArchiveIsReportedWithWhatWasDropped) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "Zorvander E to J Dictionary.sdej"))
    GTEST_SKIP() << "the build has no system dictionary";
  {
    TBE_File archive;
    archive.Open(path_, true, 1);
    TMARecord record;
    record.sourceText = "The office opens at nine.";
    record.translation23 = zr::FromUtf16(u"事務所は九時に開きます。", 932);
    ASSERT_TRUE(archive.AddRecord(record.sourceText, record));
  }
  // The first record block (the meeting) gets an impossible size.
  {
    std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(40048);
    file.write("\0\x05", 2);
  }
  ComPtr<ITranslationEngine2> engine = CreateEngineNamingTheSystemDictionaryAnd(u"file://" + zr::Utf8ToUtf16(path_));
  ASSERT_TRUE(engine);
  auto logger = MakeObject<RecordingErrorLogger>();
  EXPECT_EQ(Translate(engine.Get(), logger.Get(), u"The office opens at nine."), u"事務所は九時に開きます。");
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].code, 16);
  EXPECT_EQ(logger->errors[0].arg1, path_ +
                                        ": the translation memory was damaged and has been repaired: kept 1 of 2 "
                                        "records; dropped 1 damaged stretch (111 bytes at 40,048); the archive as it "
                                        "was is kept in " +
                                        path_ + ".bak");
  // Once repaired it is not reported again.
  logger->errors.clear();
  Translate(engine.Get(), logger.Get(), u"The office opens at nine.");
  EXPECT_TRUE(logger->errors.empty());
}

}  // namespace
