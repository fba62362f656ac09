// A helper process adds records to one archive and is killed with SIGKILL at random points,
// 200 times: each reopen repairs the archive by itself, and every record whose call had
// returned is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/userdict/tbe_file.h"
#include "engine/userdict/tests/run_and_kill.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

// Runs the helper until it has added `acknowledged` records, waits `delay` and kills it. Returns
// the sources of the records whose calls returned.
std::vector<std::string> RunAndKill(const std::string& path, const std::string& prefix, int acknowledged,
                                    std::chrono::microseconds delay) {
  std::string output = zr::testing::RunAndKill(ZR_CRASH_WRITER, {path, prefix}, '\n', acknowledged, delay);
  std::vector<std::string> sources;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("D ", 0) == 0) sources.push_back(line.substr(2));  // a cut last line has no newline
  }
  if (!output.empty() && output.back() != '\n' && !sources.empty()) sources.pop_back();
  return sources;
}

TEST(ArchiveCrash, EveryRecordWhoseCallReturnedSurvivesAKilledWriter) {
  // A killed process loses nothing that reached the page cache, so the archive may live in
  // memory, where committing to disk costs nothing and the 200 runs stay quick.
  if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  zr::testing::TempFolder folder;
  const std::string path = folder.Path("crash.tma");
  std::ofstream(path).close();
  std::mt19937 random(20261214);
  std::vector<std::string> returned;
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::vector<std::string> added = RunAndKill(path, "r" + std::to_string(run), 1 + static_cast<int>(random() % 6),
                                                std::chrono::microseconds(random() % 1500));
    returned.insert(returned.end(), added.begin(), added.end());
    TBE_File archive(nullptr, &MillrunFileHelper());
    ASSERT_NO_THROW(archive.Open(path, true, 1));
    TBE_File::Header header = archive.HeaderNow();
    EXPECT_EQ(header.updateFlag, 0);
    EXPECT_EQ(archive.CountRecords(), header.recordCount);
    EXPECT_GE(header.recordCount, returned.size());
    // This run's records every time, all of them every tenth run and at the end.
    size_t first = run % 10 == 9 || run == 199 ? 0 : returned.size() - added.size();
    for (size_t i = first; i < returned.size(); ++i) {
      const std::string& source = returned[i];
      std::string key = source;
      TMARecord record;
      ASSERT_TRUE(archive.FindExact(key, record, TrieDirection::kForward)) << source;
      key = source;
      ASSERT_TRUE(archive.FindExact(key, record, TrieDirection::kBackward)) << source;
    }
  }
  EXPECT_GT(returned.size(), 400u);
}

}  // namespace
