// The zrtranslate and zrtranslatefile programs end to end: they find the engine through the engine
// locator, start it, translate files in each Japanese encoding and texts of any length, and store
// the preferences they change under the engine's full name, where the next run finds them.
#include <fstream>
#include <iterator>

#include "engine/server/tests/verbatrix_server_fixture.h"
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

TEST_F(TranslateFileTest, NoRegisteredEngineIsReportedAsAnError) {
  ASSERT_EQ(RunProgram({ZR_VERBATRIX, "-UnregServer"}), 0);
  std::string output, errors;
  EXPECT_EQ(Run({WriteFile("a.txt", "Text.")}, &output, &errors), 1);
  EXPECT_EQ(output, "");
  EXPECT_NE(errors.find("zrtranslatefile: error:"), std::string::npos) << errors;
}

}  // namespace
