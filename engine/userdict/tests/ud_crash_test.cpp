// A helper process adds and replaces entries and is killed with SIGKILL at random points, 200
// times over one dictionary: after each kill the file opens whole, every change whose call had
// returned is there, and a change cut short left either the old or the new state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "engine/userdict/tests/crash_entries.h"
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

// Runs the helper until it has finished `acknowledged` changes, waits `delay` and kills it.
// Returns everything it wrote.
std::string RunAndKill(const std::string& path, unsigned seed, int run, int acknowledged,
                       std::chrono::microseconds delay) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // posix_spawn does not copy this (large, sanitised) process as fork would.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string seedText = std::to_string(seed), prefix = "r" + std::to_string(run);
  char* arguments[] = {const_cast<char*>(ZR_CRASH_WRITER), const_cast<char*>(path.c_str()), seedText.data(),
                       prefix.data(), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, ZR_CRASH_WRITER, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start the helper: " << spawned;
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  close(fds[1]);
  std::string output;
  int done = 0;
  char buffer[4096];
  while (done < acknowledged) {
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) break;
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) done += buffer[i] == 'D';
    output.append(buffer, static_cast<size_t>(got));
  }
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the helper ended on its own: " << status;
  return output;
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

TEST(UDFileCrash, NoChangeWhoseCallReturnedIsLostWhenTheWriterIsKilled) {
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
    std::string output =
        RunAndKill(path, random(), run, static_cast<int>(random() % 6), std::chrono::microseconds(random() % 400));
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

}  // namespace
