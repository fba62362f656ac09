// The fuzz replay driver: its command line, inputs, changes of inputs and the kept crashing input.
#include "platform/tools/fuzz_replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zr::fuzz {
namespace {

namespace fs = std::filesystem;

Input Bytes(const std::string& text) { return Input(text.begin(), text.end()); }

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-replay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of a local
    // string.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  fs::path Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so the file is flushed and closed before the path is returned. A
    // folder in name must already exist.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(FuzzReplayOptions, ReadsLibFuzzersFlagsAndPassesOverTheOthers) {
  std::string error;
  auto options = ParseReplayOptions({"-artifact_prefix=out/", "-max_total_time=2.5", "corpus", "-seed=7", "-max_len=64",
                                     "-use_value_profile=1", "seeds", "-runs=100"},
                                    &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->artifactPrefix, "out/");
  EXPECT_DOUBLE_EQ(options->maxTotalSeconds, 2.5);
  EXPECT_EQ(options->seed, 7u);
  EXPECT_EQ(options->maxLength, 64u);
  EXPECT_EQ(options->runs, 100u);
  EXPECT_EQ(options->inputPaths, (std::vector<std::string>{"corpus", "seeds"}));

  // In turn: no digits, a negative time, an empty value, a zero length, and a number with text
  // after it.
  for (const char* bad : {"-runs=many", "-max_total_time=-1", "-seed=", "-max_len=0", "-max_len=4k"}) {
    EXPECT_FALSE(ParseReplayOptions({bad}, &error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST(FuzzReplayInputs, FilesAndTheFilesOfFoldersInNameOrder) {
  TempFolder folder;
  fs::create_directory(folder.path() / "seeds");
  // Written in reverse, so that the expected order has to come from the sort in LoadInputs.
  folder.Write("seeds/b", "second");
  folder.Write("seeds/a", "first");
  fs::path single = folder.Write("single", "");
  std::string error;
  auto inputs = LoadInputs({(folder.path() / "seeds").string(), single.string()}, &error);
  ASSERT_TRUE(inputs) << error;
  EXPECT_EQ(*inputs, (std::vector<Input>{Bytes("first"), Bytes("second"), Input{}}));

  EXPECT_FALSE(LoadInputs({(folder.path() / "missing").string()}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(FuzzReplayMutator, ChangesAreRepeatableBoundedAndReachBeyondTheSeed) {
  const std::vector<Input> corpus = {Bytes("abc=12"), Bytes("xyz")};
  // Two generators with one seed must stay in step over the whole loop, not just on the first
  // call.
  Mutator first(42), second(42);
  std::set<size_t> lengths;
  bool newByte = false;
  for (int i = 0; i < 5000; ++i) {
    // Each pass starts again from the 6 bytes of "abc=12", so a length of 16 has to be reached
    // within a single Mutate call.
    Input a = corpus[0], b = corpus[0];
    first.Mutate(a, corpus, 16);
    second.Mutate(b, corpus, 16);
    ASSERT_EQ(a, b) << "run " << i;
    ASSERT_LE(a.size(), 16u);
    lengths.insert(a.size());
    for (uint8_t byte : a) newByte |= std::string("abc=12xyz").find(static_cast<char>(byte)) == std::string::npos;
  }
  EXPECT_TRUE(lengths.count(0) || lengths.count(1)) << "inputs shrink";
  EXPECT_TRUE(lengths.count(16)) << "inputs grow to the maximum";
  EXPECT_TRUE(newByte) << "bytes the corpus does not hold appear";

  // Another seed gives other changes.
  Mutator seed42(42), seed43(43);
  // One equal pair would prove nothing, as two seeds can happen on the same change; a single
  // difference in 20 passes is enough.
  bool differ = false;
  for (int i = 0; i < 20; ++i) {
    Input a = corpus[0], b = corpus[0];
    seed42.Mutate(a, corpus, 16);
    seed43.Mutate(b, corpus, 16);
    differ |= a != b;
  }
  EXPECT_TRUE(differ);
}

// TargetFunction is a plain function pointer and cannot carry state, so Record writes to this
// global, which each case has to clear first.
std::vector<Input> g_seen;
int Record(const uint8_t* data, size_t size) {
  // Copies the bytes, because the driver's buffer for a changed input lasts only for one pass of
  // its loop.
  g_seen.emplace_back(data, data + size);
  return 0;
}
void NoteNothing(const Input&) {}

TEST(FuzzReplayRun, InputsRunFirstThenTheAskedNumberOfChangedOnes) {
  struct Case {
    std::optional<uint64_t> runs;
    size_t maxLength;
    size_t expectedRuns;
  };
  // No count and no time means no changes at all; a count of 0 is a request that makes none. In
  // the last case the 2 inputs and 300 changed ones make 302 runs.
  for (const Case& c : {Case{std::nullopt, 100, 2}, Case{0, 100, 2}, Case{300, 4, 302}}) {
    g_seen.clear();
    ReplayOptions options;
    options.runs = c.runs;
    options.maxLength = c.maxLength;
    std::ostringstream log;
    uint64_t runs = RunReplay(options, {Bytes("seed one"), Bytes("two")}, Record, NoteNothing, log);
    EXPECT_EQ(runs, c.expectedRuns);
    ASSERT_EQ(g_seen.size(), c.expectedRuns);
    EXPECT_EQ(g_seen[0], Bytes("seed one"));
    EXPECT_EQ(g_seen[1], Bytes("two"));
    // Starts at 2 because the given inputs run whole: "seed one" has 8 bytes although maxLength is
    // 4 in the last case.
    for (size_t i = 2; i < g_seen.size(); ++i) EXPECT_LE(g_seen[i].size(), c.maxLength);
    EXPECT_NE(log.str().find("-runs=" + std::to_string(c.expectedRuns - 2)), std::string::npos) << log.str();
  }
}

// The crashing target ends on an input starting with "boom"; the driver keeps that input.
TEST(FuzzReplayCrash, TheInputThatEndedTheProgramIsKept) {
  struct Case {
    const char* seed;
    const char* flags;
  };
  // The first seed ends the target as it stands. The second is one byte away from "boom", so only
  // a changed input can do it.
  for (const Case& c : {Case{"boom!", ""}, Case{"xoom", "-runs=400000 -seed=3"}}) {
    TempFolder folder;
    folder.Write("seed", c.seed);
    // The prefix is joined to "crash-input" as plain text, so the slash is what puts the file
    // inside the folder.
    std::string command = std::string(ZR_CRASHING_TARGET) + " -artifact_prefix=" + folder.path().string() + "/ " +
                          c.flags + " " + (folder.path() / "seed").string() + " >/dev/null 2>&1";
    // Runs as a separate process, since the abort would end the test program too.
    int status = std::system(command.c_str());
    // The status belongs to the shell, which may report the abort as an exit code of its own, so
    // the test only rules out a normal exit with 0.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.seed;
    std::ifstream kept(folder.path() / "crash-input", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    // Changes may have altered what follows the first four bytes. If no file was kept, text is
    // empty and the comparison fails without throwing.
    EXPECT_EQ(text.substr(0, 4), "boom") << c.seed;
  }
}

}  // namespace
}  // namespace zr::fuzz
