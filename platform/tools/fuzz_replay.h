// Runs a fuzz target's entry point over input files and random changes of them, without libFuzzer:
// the sanitizer build's quick fuzz check, which needs no second build with clang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zr::fuzz {

using Input = std::vector<uint8_t>;
using TargetFunction = int (*)(const uint8_t* data, size_t size);

// What a run does, read from libFuzzer's own command-line form so that one command line serves
// both programs: "-name=value" flags (max_total_time, runs, seed, max_len, artifact_prefix; the
// others are libFuzzer's and are passed over) and files or folders of inputs.
struct ReplayOptions {
  double maxTotalSeconds = 0;    // mutate for this long (0: not by time)
  std::optional<uint64_t> runs;  // or for this many changed inputs
  uint64_t seed = 1;
  size_t maxLength = 4096;
  std::string artifactPrefix;
  std::vector<std::string> inputPaths;
};

// The options of a command line; nullopt with *error set when a known flag has a bad value.
std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& arguments, std::string* error);

// The contents of the named files and of the files in the named folders (in name order); a path
// that is neither is an error.
std::optional<std::vector<Input>> LoadInputs(const std::vector<std::string>& paths, std::string* error);

// Changes an input as libFuzzer's simpler mutations do (bytes erased, inserted, changed, bits
// flipped, parts copied or swapped, numbers and bounds written in, a cross-over with another input),
// one to four changes at a time; the same seed gives the same sequence, and no result is longer
// than the given maximum.
class Mutator {
 public:
  explicit Mutator(uint64_t seed) : random_(seed) {}
  void Mutate(Input& data, const std::vector<Input>& corpus, size_t maxLength);

 private:
  size_t Below(size_t bound) { return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(random_); }
  bool ChangeOnce(Input& data, const std::vector<Input>& corpus, size_t maxLength);

  std::mt19937_64 random_;
};

// Called with each input just before the target sees it, so that a crash can keep it.
using BeforeRun = void (*)(const Input& data);

// Runs the target over every input, then, when the options ask for it, over changed inputs until
// the time or the count is reached. Writes a summary line to log. Returns the number of runs.
uint64_t RunReplay(const ReplayOptions& options, const std::vector<Input>& inputs, TargetFunction target,
                   BeforeRun beforeRun, std::ostream& log);

}  // namespace zr::fuzz
