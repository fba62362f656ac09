// Tests of translations through the verbatrix program from other processes: the synchronous
// Translate into Japanese, background translations calling back into this process, a client killed in the
// middle, and many clients at once.
#include <algorithm>

#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/translation_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "engine/text/tests/caller_objects.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;

class TranslationServerTest : public VerbatrixServerTest {
 protected:
  ComPtr<ITranslationEngine3> CreateEngine3() {
    ComPtr<ITranslationEngine3> engine;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                               reinterpret_cast<void**>(engine.GetAddressOf())),
              S_OK);
    return engine;
  }
  static std::u16string Translate(ITranslationEngine3* engine, const char16_t* text) {
    zr::Bstr source{std::u16string_view(text)};
    zr::Bstr result;
    EXPECT_EQ(engine->Translate(source.Get(), result.ReleaseAndGetAddressOf()), S_OK);
    return result.Text();
  }
};

// The targets of the word records of one written sentence, as texts of its output.
std::vector<std::u16string> TargetWords(const zr::testing::WrittenSentence& sentence) {
  std::vector<std::u16string> words;
  for (const SharedWordEntry& entry : sentence.words)
    for (const WordExtent& extent : entry.targetWords)
      if (extent.start + extent.length <= sentence.output.size())
        words.push_back(sentence.output.substr(extent.start, extent.length));
  return words;
}

TEST_F(TranslationServerTest, TranslateGivesEveryTextInJapanese) {
  ComPtr<ITranslationEngine3> engine = CreateEngine3();
  ASSERT_TRUE(engine);
  const struct {
    const char16_t* text;
    const char16_t* translation;
  } cases[] = {
      {u"I ate an apple.", u"私はりんごを食べた。"},
      {u"She is a teacher. He runs!\nThe cat was small.\n", u"彼女は先生である。 彼は走る！\n猫は小さかった。\n"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Translate(engine.Get(), c.text), c.translation);
}

// An installation that lacks its grammar, semantic or transfer table cannot translate: the
// synchronous Translate fails without a text, and a background translation reports error 21 with the
// file's path and ends as a failure, instead of handing the English back as its translation.
TEST_F(TranslationServerTest, AMissingTableIsAnError) {
  for (const std::string table : {"grammar.bin", "semantics.bin", "transfer.bin"}) {
    SCOPED_TRACE(table);
    const std::filesystem::path root = RegisterEngineCopy("without-" + table);
    std::filesystem::create_directory(root / "share");
    for (const auto& file : std::filesystem::directory_iterator(ZR_SHARE_DIR)) {
      if (file.path().filename() != table)
        std::filesystem::create_symlink(file.path(), root / "share" / file.path().filename());
    }
    ComPtr<ITranslationEngine3> engine = CreateEngine3();
    ASSERT_TRUE(engine);
    zr::Bstr source(u"The cat sat.");
    zr::Bstr result;
    EXPECT_EQ(engine->Translate(source.Get(), result.ReleaseAndGetAddressOf()), E_FAIL);
    EXPECT_EQ(result.Get(), nullptr);

    auto chunks = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"The cat sat."});
    auto sink = MakeObject<zr::testing::PlainSink>();
    auto progress = MakeObject<zr::testing::CompletionProgress>();
    auto errors = MakeObject<zr::testing::RecordingErrorLogger>();
    ComPtr<IDispatch> translation;
    ComPtr<ITranslationEngine2> engine2;
    ASSERT_EQ(engine.As(&engine2), S_OK);
    ASSERT_EQ(engine2->StartTranslation(chunks.Get(), sink.Get(), progress.Get(), errors->AsDispatch(),
                                        translation.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(progress->WaitDone());
    EXPECT_EQ(progress->LastDone(), 0);
    EXPECT_EQ(sink->All(), u"");
    ASSERT_EQ(errors->errors.size(), 1u);
    EXPECT_EQ(errors->errors[0].code, 21);
    EXPECT_EQ(errors->errors[0].arg1, (root / "share" / table).string());
    EXPECT_EQ(errors->errors[0].summary, "Cannot find a required system dictionary.");

    translation = nullptr;
    engine2 = nullptr;
    engine = nullptr;
    EXPECT_TRUE(Within(10, [&] { return ServerPids().empty(); }));
  }
}

TEST_F(TranslationServerTest, BackgroundTranslationsCallBackIntoThisProcess) {
  ComPtr<ITranslationEngine3> engine = CreateEngine3();
  ASSERT_TRUE(engine);
  const std::u16string text = u"I ate an apple.\r\nThe cat is small. She is a teacher.";
  auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text.substr(0, 20), text.substr(20)});
  auto sink = MakeObject<zr::testing::PlainSink>();
  auto progress = MakeObject<zr::testing::CompletionProgress>();
  ComPtr<IDispatch> translation;
  ASSERT_EQ(engine->StartTranslation(source.Get(), sink.Get(), progress.Get(), nullptr, translation.GetAddressOf()),
            S_OK);
  ASSERT_TRUE(progress->WaitDone());
  EXPECT_EQ(sink->All(), u"私はりんごを食べた。\n猫は小さい。 彼女は先生である。");

  // A fancy sink gets its word arrays across the process boundary, and the caller's line ends.
  auto again = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text});
  auto fancy = MakeObject<zr::testing::FancySink>();
  auto done = MakeObject<zr::testing::CompletionProgress>();
  ASSERT_EQ(engine->StartTranslation(again.Get(), static_cast<IFancyTranslationSink*>(fancy.Get()), done.Get(), nullptr,
                                     translation.ReleaseAndGetAddressOf()),
            S_OK);
  ASSERT_TRUE(done->WaitDone());
  std::vector<std::u16string> sentences;
  for (const auto& s : fancy->sentences)
    if (!s.output.empty()) sentences.push_back(s.output);
  EXPECT_EQ(sentences,
            (std::vector<std::u16string>{u"私はりんごを食べた。", u"\r\n猫は小さい。", u" 彼女は先生である。"}));
  EXPECT_EQ(fancy->plainCalls, 0);
  // Each sentence comes with the word records of its dictionary words.
  const std::vector<std::vector<std::u16string>> words = {
      {u"私", u"りんご", u"食べ"}, {u"猫", u"小さ"}, {u"彼女", u"先生"}};
  for (size_t i = 0; i < fancy->sentences.size() && i < words.size(); ++i) {
    std::vector<std::u16string> targets = TargetWords(fancy->sentences[i]);
    for (const std::u16string& word : words[i])
      EXPECT_TRUE(
          std::any_of(targets.begin(), targets.end(), [&](const std::u16string& t) { return t.starts_with(word); }))
          << "sentence " << i << " lacks a record for a word";
  }
}

TEST_F(TranslationServerTest, AKilledClientIsForgottenWhileOthersAreServed) {
  ComPtr<ITranslationEngine3> engine = CreateEngine3();
  ASSERT_TRUE(engine);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);

  int output = -1;
  pid_t client = StartProgram({ZR_TRANSLATION_CLIENT, "hold"}, &output);
  ASSERT_GT(client, 0);
  char line[16] = {};
  ASSERT_EQ(read(output, line, 8), 8);
  close(output);
  EXPECT_EQ(std::string(line), "started\n");
  kill(client, SIGKILL);
  waitpid(client, nullptr, 0);

  EXPECT_EQ(Translate(engine.Get(), u"He runs."), u"彼は走る。");
  // The killed client's engine and translation are released: only this engine holds the server.
  engine = nullptr;
  EXPECT_TRUE(Within(20, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

// A server ends once no client is left, whatever the clients that went left behind.
TEST_F(TranslationServerTest, TheServerEndsOnceEveryClientHasGone) {
  // A client killed in the middle of an activation, holding only the class object; one that
  // made an engine its own preferences and error interface.
  for (const char* mode : {"class", "self"}) {
    SCOPED_TRACE(mode);
    int output = -1;
    pid_t client = StartProgram({ZR_TRANSLATION_CLIENT, mode}, &output);
    ASSERT_GT(client, 0);
    char line[16] = {};
    ASSERT_EQ(read(output, line, 8), 8);
    close(output);
    EXPECT_EQ(std::string(line), "started\n");
    EXPECT_EQ(ServerPids().size(), 2u);  // the client and the server it started
    kill(client, SIGKILL);
    waitpid(client, nullptr, 0);
    EXPECT_TRUE(Within(20, [&] { return ServerPids().empty(); }));
  }
  // A server started for a client that was killed before it could reach it.
  pid_t server = StartProgram({ZR_VERBATRIX, "-Embedding"});
  ASSERT_GT(server, 0);
  EXPECT_TRUE(Within(30, [&] { return waitpid(server, nullptr, WNOHANG) == server; }));
}

// The synchronous Translate of a caller that was killed stops: the engine's own source and sink
// would otherwise keep it translating, and the server running, to the end of the text.
TEST_F(TranslationServerTest, TheTranslationOfAKilledCallerStops) {
  int output = -1;
  pid_t client = StartProgram({ZR_TRANSLATION_CLIENT, "translate", "400000"}, &output);
  ASSERT_GT(client, 0);
  char line[16] = {};
  ASSERT_EQ(read(output, line, 8), 8);
  close(output);
  EXPECT_EQ(std::string(line), "started\n");
  // The text crosses and the translation starts.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(client, SIGKILL);
  waitpid(client, nullptr, 0);
  EXPECT_TRUE(Within(20, [&] { return ServerPids().empty(); }));
}

TEST_F(TranslationServerTest, EightClientsRunEightBackgroundTranslationsEach) {
  const std::string text = "I ate an apple. She is a teacher!\nHe runs.";
  const std::string translation = "私はりんごを食べた。 彼女は先生である！\n彼は走る。";
  std::vector<std::pair<pid_t, int>> clients;
  for (int i = 0; i < 8; ++i) {
    int output = -1;
    pid_t pid = StartProgram({ZR_TRANSLATION_CLIENT, "background", "8", text, translation}, &output);
    ASSERT_GT(pid, 0);
    clients.emplace_back(pid, output);
  }
  for (auto [pid, output] : clients) {
    EXPECT_EQ(ExitStatus(pid), 0);
    close(output);
  }
  EXPECT_TRUE(Within(20, [&] { return ServerPids().empty(); }));
}

}  // namespace
