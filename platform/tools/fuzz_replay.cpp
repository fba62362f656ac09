// Input loading, mutation and the run loop of the fuzz replay driver.
#include "platform/tools/fuzz_replay.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace zr::fuzz {
namespace {

// Accepts a number only when it fills the whole text. from_chars stops at the first character that
// does not fit, so "4k" reads as 4 with last short of end and is refused; empty text and a value
// out of Number's range fail through error.
template <typename Number>
bool ParseNumber(const std::string& text, Number* out) {
  const char* end = text.data() + text.size();
  auto [last, error] = std::from_chars(text.data(), end, *out);
  return error == std::errc() && last == end;
}

// nullopt means the file could not be opened; an empty file is a valid Input of no bytes.
std::optional<Input> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Values that often sit at the edges of a reader's checks.
constexpr uint64_t kBoundaries[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

}  // namespace

std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& arguments, std::string* error) {
  ReplayOptions options;
  for (const std::string& argument : arguments) {
    // An empty argument or a lone "-" is too short to be a flag and counts as an input path.
    if (argument.size() < 2 || argument[0] != '-') {
      options.inputPaths.push_back(argument);
      continue;
    }
    size_t equals = argument.find('=');
    // In "-seed=7" the '=' is at index 5, so the name is the 4 characters from index 1 and the
    // value starts at index 6. Without a '=' the value is empty, which the number flags refuse.
    std::string name = argument.substr(1, equals == std::string::npos ? std::string::npos : equals - 1);
    std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
    bool good = true;
    if (name == "max_total_time") {
      good = ParseNumber(value, &options.maxTotalSeconds) && options.maxTotalSeconds >= 0;
    } else if (name == "runs") {
      uint64_t runs = 0;
      good = ParseNumber(value, &runs);
      options.runs = runs;
    } else if (name == "seed") {
      good = ParseNumber(value, &options.seed);
    } else if (name == "max_len") {
      good = ParseNumber(value, &options.maxLength) && options.maxLength > 0;
    } else if (name == "artifact_prefix") {
      options.artifactPrefix = value;
    }
    // A name that matched no branch leaves good true, so an unknown flag passes without an error.
    if (!good) {
      *error = "bad value in '" + argument + "'";
      return std::nullopt;
    }
  }
  return options;
}

std::optional<std::vector<Input>> LoadInputs(const std::vector<std::string>& paths, std::string* error) {
  std::vector<Input> inputs;
  for (const std::string& path : paths) {
    std::error_code code;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path, code)) {
      for (const auto& entry : std::filesystem::directory_iterator(path, code)) {
        // Folders inside the folder are not entered.
        if (entry.is_regular_file(code)) files.push_back(entry.path());
      }
      // A directory is listed in no fixed order. RunReplay picks from the corpus by index, so
      // without the sort the same seed could give different runs on different machines.
      std::sort(files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(path, code)) {
      files.push_back(path);
    } else {
      *error = "no input file or folder '" + path + "'";
      return std::nullopt;
    }
    for (const auto& file : files) {
      std::optional<Input> data = ReadFile(file);
      if (!data) {
        *error = "cannot read '" + file.string() + "'";
        return std::nullopt;
      }
      inputs.push_back(std::move(*data));
    }
  }
  return inputs;
}

void Mutator::Mutate(Input& data, const std::vector<Input>& corpus, size_t maxLength) {
  size_t changes = 1 + Below(4);
  // A change that does not fit the data answers false and is not counted; the limit of 16 tries
  // keeps the loop finite. With empty data and an empty corpus only an insertion can succeed, so
  // fewer changes than drawn, or none, may be made.
  for (size_t done = 0, tries = 0; done < changes && tries < 16; ++tries) {
    if (ChangeOnce(data, corpus, maxLength)) ++done;
  }
  // The number and cross-over changes do not look at maxLength, so the data may be too long
  // between steps and is cut once here.
  if (data.size() > maxLength) data.resize(maxLength);
}

bool Mutator::ChangeOnce(Input& data, const std::vector<Input>& corpus, size_t maxLength) {
  switch (Below(9)) {
    case 0: {  // erase a run of bytes
      if (data.empty()) return false;
      size_t at = Below(data.size());
      // The run stays inside the data: with 10 bytes and at = 7, three are left, so 1 to 3 are
      // erased.
      size_t count = 1 + Below(std::min<size_t>(data.size() - at, 8));
      data.erase(data.begin() + at, data.begin() + at + count);
      return true;
    }
    case 1: {  // insert a byte, or a run of one byte
      // Also keeps the subtraction below from wrapping, since an earlier change in the same Mutate
      // call may have left the data longer than maxLength.
      if (data.size() >= maxLength) return false;
      size_t count = Below(4) == 0 ? 1 + Below(std::min<size_t>(maxLength - data.size(), 16)) : 1;
      data.insert(data.begin() + Below(data.size() + 1), count, static_cast<uint8_t>(Below(256)));
      return true;
    }
    case 2:  // change a byte
      if (data.empty()) return false;
      data[Below(data.size())] = static_cast<uint8_t>(Below(256));
      return true;
    case 3:  // flip a bit
      if (data.empty()) return false;
      data[Below(data.size())] ^= static_cast<uint8_t>(1u << Below(8));
      return true;
    case 4: {  // swap two bytes
      if (data.size() < 2) return false;
      std::swap(data[Below(data.size())], data[Below(data.size())]);
      return true;
    }
    case 5: {  // copy a part of the input over another place in it
      if (data.size() < 2) return false;
      size_t from = Below(data.size());
      size_t to = Below(data.size());
      // Limited by the room after both places, so the length stays the same: with 10 bytes, from =
      // 2 and to = 7 allow 1 to 3 bytes.
      size_t count = 1 + Below(std::min(data.size() - from, data.size() - to));
      // The two places may overlap, so the bytes are copied out first; std::copy straight within
      // data could read bytes it had already overwritten.
      Input part(data.begin() + from, data.begin() + from + count);
      std::copy(part.begin(), part.end(), data.begin() + to);
      return true;
    }
    case 6: {  // write a boundary value, 1, 2 or 4 bytes, either byte order
      size_t width = size_t{1} << Below(3);
      if (data.size() < width) return false;
      uint64_t value = kBoundaries[Below(std::size(kBoundaries))];
      // Half of the time the value moves by -1, 0 or +1. The arithmetic is unsigned and wraps, so
      // 0 less 1 becomes all one bits and is stored as 0xFF bytes at every width.
      if (Below(2) == 0) value += Below(3) - 1;
      size_t at = Below(data.size() - width + 1);
      bool bigEndian = Below(2) == 0;
      for (size_t i = 0; i < width; ++i) {
        // Only the low width bytes are kept. 0x7FFF at width 2 is written 7F FF in big-endian
        // order (shifts 8, 0) and FF 7F in little-endian order (shifts 0, 8).
        size_t shift = 8 * (bigEndian ? width - 1 - i : i);
        data[at + i] = static_cast<uint8_t>(value >> shift);
      }
      return true;
    }
    case 7: {  // change a decimal number written in the input
      auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
      // The search runs from a random point to the end, so it can start inside a number: from the
      // '2' of "12" only that digit is replaced. Digits before the point are not found.
      auto first = std::find_if(data.begin() + Below(data.size() + 1), data.end(), digit);
      if (first == data.end()) return false;
      auto last = std::find_if_not(first, data.end(), digit);
      static constexpr const char* kNumbers[] = {"0",   "1",     "-1",         "255",
                                                 "256", "65536", "2147483648", "99999999999999999999"};
      std::string number = kNumbers[Below(std::size(kNumbers))];
      // Taken before the erase, which invalidates first.
      size_t at = first - data.begin();
      data.erase(first, last);
      data.insert(data.begin() + at, number.begin(), number.end());
      return true;
    }
    default: {  // cross over: a part of another input replaces the tail from some point
      if (corpus.empty()) return false;
      const Input& other = corpus[Below(corpus.size())];
      if (other.empty()) return false;
      size_t from = Below(other.size());
      // May equal data.size(), which keeps all the data and appends the part; 0 replaces
      // everything.
      size_t at = Below(data.size() + 1);
      data.resize(at);
      data.insert(data.end(), other.begin() + from, other.begin() + from + 1 + Below(other.size() - from));
      return true;
    }
  }
}

uint64_t RunReplay(const ReplayOptions& options, const std::vector<Input>& inputs, TargetFunction target,
                   BeforeRun beforeRun, std::ostream& log) {
  auto start = std::chrono::steady_clock::now();
  uint64_t runs = 0;
  for (const Input& input : inputs) {
    beforeRun(input);
    target(input.data(), input.size());
    ++runs;
  }
  // A count of 0 also sets this, but the loop below then ends before its first pass.
  bool mutate = options.runs.has_value() || options.maxTotalSeconds > 0;
  uint64_t changed = 0;
  if (mutate) {
    std::vector<Input> corpus = inputs;
    // The pick below needs at least one entry, as corpus.size() - 1 would wrap for an empty
    // corpus. An empty input lets changes start from nothing.
    if (corpus.empty()) corpus.emplace_back();
    Mutator mutator(options.seed);
    // A generator apart from the mutator's, so choosing an input does not use up its random
    // numbers.
    std::mt19937_64 pick(options.seed ^ 0x9E3779B97F4A7C15ull);
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // When both limits are given the count decides and the time is ignored. The clock started
    // before the unchanged inputs, so they use up part of the time, and it is read only between
    // runs: a slow target call is not cut short.
    while (options.runs ? changed < *options.runs : elapsed() < options.maxTotalSeconds) {
      Input data = corpus[std::uniform_int_distribution<size_t>(0, corpus.size() - 1)(pick)];
      // Cut before the change, so that changes fall in the part that is kept.
      if (data.size() > options.maxLength) data.resize(options.maxLength);
      mutator.Mutate(data, corpus, options.maxLength);
      // A callback may hold on to the address of data, so data must stay alive and unmoved until
      // target returns.
      beforeRun(data);
      target(data.data(), data.size());
      ++changed;
    }
  }
  // The printed count lets a run that was ended by time be repeated by count, given the same seed,
  // inputs and maximum length.
  log << "fuzz-replay: " << inputs.size() << " inputs and " << changed << " changed ones run in "
      << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s (-seed=" << options.seed
      << "; -runs=" << changed << " repeats the run)\n";
  return runs + changed;
}

}  // namespace zr::fuzz
