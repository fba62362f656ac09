// The zrtranslate and zrtranslatefile programs end to end: they find the engine through the engine
// locator, start it, translate files in each Japanese encoding and texts of any length, and store
// the preferences they change under the engine's full name, where the next run finds them; and
// their translation of an input with an engine that stops answering.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "client/command_line_translator.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/rpc/local_server.h"
#include "platform/registry/registry.h"

namespace {

class TranslateFileTest : public VerbatrixServerTest {
 protected:
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = runtime_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Runs a command: its exit status, its standard output in *output and its standard error in
  // *errors (the engine's notices, which may come with any run, go there).
  int RunCommand(std::vector<std::string> command, std::string* output, std::string* errors = nullptr) {
    const std::string errorFile = runtime_ + "/stderr.txt";
    int status = RunProgram(std::move(command), output, errorFile.c_str());
    std::ifstream in(errorFile);
    if (errors) errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  }
  // Runs zrtranslatefile with args.
  int Run(std::vector<std::string> args, std::string* output, std::string* errors = nullptr) {
    args.insert(args.begin(), ZR_TRANSLATE_FILE);
    return RunCommand(std::move(args), output, errors);
  }
};

TEST_F(TranslateFileTest, TranslatesFilesInEveryJapaneseEncodingThroughTheLocator) {
  // "亜" (U+4E9C) is 88 9F in Shift-JIS and 30 21 in 7-bit JIS; "日本" is C6 FC CB DC in EUC-JP.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"plain.txt", "I ate an apple.\n"},
      {"sjis.txt", "Kanji \x88\x9f here.\n"},
      {"euc.txt", "Kanji \xc6\xfc\xcb\xdc here.\n"},
      {"jis.txt", "Kanji \x1b$B0!\x1b(B here.\n"},
  };
  // The plain sentence comes back translated; the kanji of the others come through whatever the
  // translation around them.
  std::string output;
  EXPECT_EQ(Run({WriteFile(cases[0].name, cases[0].bytes)}, &output), 0) << output;
  EXPECT_EQ(output,
            "\xe7\xa7\x81\xe3\x81\xaf\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\xe3\x82\x92\xe9\xa3\x9f\xe3\x81\xb9\xe3\x81"
            "\x9f\xe3\x80\x82\n");  // 私はりんごを食べた。
  const char* kanji[] = {"\xe4\xba\x9c", "\xe6\x97\xa5\xe6\x9c\xac", "\xe4\xba\x9c"};
  for (size_t i = 1; i < std::size(cases); ++i) {
    EXPECT_EQ(Run({WriteFile(cases[i].name, cases[i].bytes)}, &output), 0) << output;
    EXPECT_NE(output.find(kanji[i - 1]), std::string::npos) << cases[i].name;
  }
}

TEST_F(TranslateFileTest, ChangedPreferencesAreStoredUnderTheEngineNameAndComeBack) {
  std::string output;
  ASSERT_EQ(Run({"--get", "TranslationSpeed"}, &output), 0) << output;
  const std::string defaults = output;
  ASSERT_EQ(Run({"--set", "TranslationSpeed=0"}, &output), 0) << output;

  HKEY key = nullptr;
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\CommonPreferences\\Translation Engine", 0, KEY_READ, &key),
      ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Verbatrix 4.2", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_GT(size, 0u);
  RegCloseKey(key);

  ASSERT_EQ(Run({"--get", "TranslationSpeed"}, &output), 0) << output;
  EXPECT_EQ(output, "TranslationSpeed=0\n");
  EXPECT_NE(defaults, output);
  // The first run chose the first engine of the first pair and remembered the pair.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\TranslateFile\\TranslateFile Preferences", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  char pair[64] = {};
  size = sizeof pair;
  EXPECT_EQ(RegQueryValueExA(key, "CurrentLanguagePair", nullptr, &type, reinterpret_cast<BYTE*>(pair), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(pair, "English to Japanese");
  RegCloseKey(key);
}

TEST_F(TranslateFileTest, TheEnginesErrorsArePrintedAndTheExitStatusSaysTheTranslationFailed) {
  RegisterEngineWithoutData();
  const std::string file = WriteFile("plain.txt", "The cat sat on the mat.\n");
  const std::vector<std::string> commands[] = {
      {ZR_TRANSLATE_FILE, file},
      {ZR_ZRTRANSLATE, "--file", file},
      {ZR_ZRTRANSLATE, "The cat sat on the mat."},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.back());
    std::string output, errors;
    EXPECT_EQ(RunCommand(command, &output, &errors), 1) << output;
    EXPECT_NE(errors.find(" error 2: Cannot open the dictionary '"), std::string::npos) << errors;
  }
}

// A text far longer than one translation takes streams through zrtranslate: each sentence comes
// out (one full stop each), and it ends with exit status 0. The sanitizer build translates a
// smaller text (ZR_STREAMED_TEXT_BYTES), which still spans several translations.
TEST_F(TranslateFileTest, ALongTextStreamsThroughSentenceBySentence) {
  const std::string sentences[] = {"The cat sat on the mat.\n", "I ate an apple.\n", "He reads a book.\n\n"};
  std::string text;
  size_t count = 0;
  while (text.size() < ZR_STREAMED_TEXT_BYTES) text += sentences[count++ % std::size(sentences)];
  std::string output, errors;
  EXPECT_EQ(RunCommand({ZR_ZRTRANSLATE, "--file", WriteFile("long.txt", text)}, &output, &errors), 0) << errors;
  size_t stops = 0;
  for (size_t at = output.find("\xe3\x80\x82"); at != std::string::npos; at = output.find("\xe3\x80\x82", at + 3))
    ++stops;  // 。
  EXPECT_EQ(stops, count);
}

// The error logger of the stopped-engine test: reports are not what it looks at.
class IgnoredErrors final : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG, LONG, VARIANT, VARIANT, VARIANT, VARIANT, BSTR) override { return S_OK; }
};

// An engine stopped in the middle of a background translation (alive, but sending nothing) is
// given up once the call time limit passes without a word from it: the translation fails with
// the time-out error instead of waiting for its end for ever. The engine is stopped from inside
// the first write of the translation, so the translation is surely under way.
TEST_F(TranslateFileTest, AnEngineStoppedInTheMiddleOfATranslationFailsWithTheTimeOut) {
  zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  // A first translation loads what the engine loads once, so that it is not silent for long
  // before it stops.
  zr::Bstr warm{std::u16string_view(u"The cat sat.")}, warmed;
  ASSERT_EQ(engine->Translate(warm.Get(), warmed.ReleaseAndGetAddressOf()), S_OK);
  zr::SetCallTimeout(3000);
  const std::vector<pid_t> engines = ServerPids();
  ASSERT_EQ(engines.size(), 1u);
  static pid_t stopped;
  stopped = engines[0];
  cookie_io_functions_t stopOnFirstWrite{};
  stopOnFirstWrite.write = [](void*, const char*, size_t size) -> ssize_t {
    kill(stopped, SIGSTOP);
    return static_cast<ssize_t>(size);
  };
  std::FILE* out = fopencookie(nullptr, "w", stopOnFirstWrite);
  ASSERT_TRUE(out);
  std::string text;
  while (text.size() < 100000) text += "The cat sat on the mat.\n";
  std::istringstream in(text);
  auto errors = zr::MakeObject<IgnoredErrors>();
  // Should the wait have no end, the engine is killed after a while: the translation then ends
  // with another error and the test fails instead of hanging.
  std::atomic<bool> ended{false};
  std::thread watchdog([&] {
    if (!Within(60, [&] { return ended.load(); })) kill(stopped, SIGKILL);
  });
  HRESULT result = S_OK;
  const auto start = std::chrono::steady_clock::now();
  try {
    TranslateInput(engine.Get(), in, false, *errors.Get(), out, 1);
  } catch (const zr::ComError& error) {
    result = error.Result();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  ended = true;
  watchdog.join();
  std::fclose(out);
  zr::SetCallTimeout(120000);
  EXPECT_EQ(result, RPC_E_TIMEOUT);
  EXPECT_LT(waited, std::chrono::seconds(30));
  kill(stopped, SIGKILL);
}

TEST_F(TranslateFileTest, NoRegisteredEngineIsReportedAsAnError) {
  ASSERT_EQ(RunProgram({ZR_VERBATRIX, "-UnregServer"}), 0);
  std::string output, errors;
  EXPECT_EQ(Run({WriteFile("a.txt", "Text.")}, &output, &errors), 1);
  EXPECT_EQ(output, "");
  EXPECT_NE(errors.find("zrtranslatefile: error:"), std::string::npos) << errors;
}

}  // namespace
