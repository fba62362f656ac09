// Tests of translations through the verbatrix program from other processes: the synchronous
// Translate, background translations calling back into this process, a client killed in the
// middle, and many clients at once.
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

TEST_F(TranslationServerTest, TranslateGivesEveryTextBack) {
  ComPtr<ITranslationEngine3> engine = CreateEngine3();
  ASSERT_TRUE(engine);
  for (const char16_t* text : {u"The cat sat on the mat.", u"First sentence. Second one!\nA new line.\n", u""})
    EXPECT_EQ(Translate(engine.Get(), text), text);
}

TEST_F(TranslationServerTest, BackgroundTranslationsCallBackIntoThisProcess) {
  ComPtr<ITranslationEngine3> engine = CreateEngine3();
  ASSERT_TRUE(engine);
  const std::u16string text = u"The first line.\r\nThe second line has two sentences. Here is the other.";
  auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text.substr(0, 20), text.substr(20)});
  auto sink = MakeObject<zr::testing::PlainSink>();
  auto progress = MakeObject<zr::testing::CompletionProgress>();
  ComPtr<IDispatch> translation;
  ASSERT_EQ(engine->StartTranslation(source.Get(), sink.Get(), progress.Get(), nullptr, translation.GetAddressOf()),
            S_OK);
  ASSERT_TRUE(progress->WaitDone());
  EXPECT_EQ(sink->All(), u"The first line.\nThe second line has two sentences. Here is the other.");

  // A fancy sink gets its word arrays across the process boundary, and the caller's line ends.
  auto again = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text});
  auto fancy = MakeObject<zr::testing::FancySink>();
  auto done = MakeObject<zr::testing::CompletionProgress>();
  ASSERT_EQ(engine->StartTranslation(again.Get(), static_cast<IFancyTranslationSink*>(fancy.Get()), done.Get(), nullptr,
                                     translation.ReleaseAndGetAddressOf()),
            S_OK);
  ASSERT_TRUE(done->WaitDone());
  std::u16string all;
  for (const auto& s : fancy->sentences) all += s.output;
  EXPECT_EQ(all, text);
  EXPECT_EQ(fancy->plainCalls, 0);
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

  EXPECT_EQ(Translate(engine.Get(), u"Still here."), u"Still here.");
  // The killed client's engine and translation are released: only this engine holds the server.
  engine = nullptr;
  EXPECT_TRUE(Within(20, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

TEST_F(TranslationServerTest, EightClientsRunEightBackgroundTranslationsEach) {
  const std::string text = "Eight clients translate at once. Each runs eight translations!\nThe end.";
  std::vector<std::pair<pid_t, int>> clients;
  for (int i = 0; i < 8; ++i) {
    int output = -1;
    pid_t pid = StartProgram({ZR_TRANSLATION_CLIENT, "background", "8", text}, &output);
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
