// A helper process adds and replaces entries and is killed with SIGKILL at random points, 200
// times over one dictionary: after each kill the file opens whole, every change whose call had
// returned is there, and a change cut short left either the old or the new state; also while the
// writer defers its flushes to disk, since every write still reaches the operating system in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/userdict/tests/crash_entries.h"
#include "engine/userdict/tests/run_and_kill.h"
#include "engine/userdict/ud_file.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

using State = std::pair<int, int>;  // translation, weight
using Model = std::map<std::string, State>;

// One change announced by the helper.
struct Change {
  bool add;
  std::string word;
  State before;
  State after;
};

Change ParseChange(const std::string& line) {
  std::istringstream in(line);
  std::string begin, kind;
  Change change;
  in >> begin >> kind >> change.word;
  change.add = kind == "A";
  if (change.add) {
    in >> change.after.first >> change.after.second;
  } else {
    in >> change.before.first >> change.before.second >> change.after.first >> change.after.second;
  }
  return change;
}

Model OnDisk(const std::string& path) {
  UDFile_EX_50 file(path, false);
  EXPECT_TRUE(file.SkippedStreams().empty());
  Model model;
  for (auto it = file.BeginEntries(); !it.AtEnd(); it.Advance()) {
    UDEntryInOSS_EX entry = it.Current();
    EXPECT_TRUE(model.emplace(CrashWord(entry), State{CrashTranslation(entry), entry.InflectionWeight(0)}).second);
  }
  return model;
}

class UDFileCrash : public ::testing::TestWithParam<bool> {};

TEST_P(UDFileCrash, NoChangeWhoseCallReturnedIsLostWhenTheWriterIsKilled) {
  // A killed process loses nothing that reached the page cache, so the file may live in memory,
  // where flushing to disk costs nothing and the 200 runs stay quick.
  if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  zr::testing::TempFolder folder;
  const std::string path = folder.Path("crash.zruej");
  { UDFile_EX_50 created(path, true); }
  std::mt19937 random(20261214);
  Model model;
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::string seed = std::to_string(random()), prefix = "r" + std::to_string(run);
    int acknowledged = static_cast<int>(random() % 6);
    std::vector<std::string> arguments{path, seed, prefix};
    if (GetParam()) arguments.push_back("defer");
    std::string output = zr::testing::RunAndKill(ZR_CRASH_WRITER, arguments, 'D', acknowledged,
                                                 std::chrono::microseconds(random() % 400));
    std::optional<Change> pending;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("B ", 0) == 0) {
        pending = ParseChange(line);
      } else if (line == "D" && pending) {
        model[pending->word] = pending->after;
        pending.reset();
      }
    }
    Model disk = OnDisk(path);
    for (const auto& [word, state] : disk) {
      auto known = model.find(word);
      bool asConfirmed = known != model.end() && known->second == state;
      bool asPending = pending && pending->word == word && pending->after == state;
      EXPECT_TRUE(asConfirmed || asPending) << word << " holds an unexpected state";
    }
    for (const auto& [word, state] : model) {
      bool cutShort = pending && pending->word == word;
      EXPECT_TRUE(disk.count(word) || cutShort) << word << " was lost";
    }
    ASSERT_FALSE(HasFailure());
    model = std::move(disk);
  }
  EXPECT_GT(model.size(), 100u);
  // Blocks a kill left outside every stream are taken back at the next open: the file holds
  // the entries' blocks (two each), the header's three and at most a few free ones.
  const uintmax_t blocks = std::filesystem::file_size(path) / 64;
  EXPECT_LE(blocks, 3 + 2 * model.size() + 16);
}

INSTANTIATE_TEST_SUITE_P(FlushEachChangeOrDeferred, UDFileCrash, ::testing::Bool());

}  // namespace
