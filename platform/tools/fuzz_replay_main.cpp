// main() of a fuzz target built without libFuzzer: runs LLVMFuzzerTestOneInput over the inputs
// and changes of them (see fuzz_replay.h). When the target crashes, the input it was given is
// written to the artifact prefix followed by "crash-input" before the program ends.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/tools/fuzz_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// The sanitizers call this back before they end the program on a finding.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// What the crash handlers read: set before each run, read only in async-signal-safe code.
char g_artifactPath[4096];
const zr::fuzz::Input* g_current = nullptr;

void KeepCurrentInput() {
  if (!g_current || !g_artifactPath[0]) return;
  int fd = open(g_artifactPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const uint8_t* data = g_current->data();
  size_t left = g_current->size();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written <= 0) break;
    data += written;
    left -= static_cast<size_t>(written);
  }
  close(fd);
  static const char kNote[] = "fuzz-replay: the input that crashed was kept\n";
  [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, kNote, sizeof kNote - 1);
}

void OnFatalSignal(int signal) {
  KeepCurrentInput();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void BeforeRun(const zr::fuzz::Input& data) { g_current = &data; }

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::string error;
  std::optional<zr::fuzz::ReplayOptions> options =
      zr::fuzz::ParseReplayOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  std::optional<std::vector<zr::fuzz::Input>> inputs;
  if (options) inputs = zr::fuzz::LoadInputs(options->inputPaths, &error);
  if (!inputs) {
    std::cerr << "fuzz-replay: error: " << error << "\n";
    return 2;
  }
  std::string artifact = options->artifactPrefix + "crash-input";
  if (artifact.size() < sizeof g_artifactPath) std::memcpy(g_artifactPath, artifact.c_str(), artifact.size() + 1);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(KeepCurrentInput);
  for (int fatal : {SIGABRT, SIGFPE, SIGILL, SIGBUS}) signal(fatal, OnFatalSignal);
  zr::fuzz::RunReplay(*options, *inputs, LLVMFuzzerTestOneInput, BeforeRun, std::cout);
  return 0;
}
