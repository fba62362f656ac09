// Helper of the crash test: adds and replaces entries of a user dictionary until it is killed.
// Before each change it writes "B A word t w" (add) or "B R word t w T W" (replace t, w by T, W)
// to standard output, and "D" once the call has returned; t indexes kTranslations, w is the
// weight of the entry's first form. After eight changes it waits to be killed, which keeps the
// dictionary small over many runs. A fifth argument "defer" defers the flushes to disk for the
// whole run, as a bulk conversion does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "engine/userdict/ud_file.h"
#include "engine/userdict/tests/crash_entries.h"

namespace {

void Say(const std::string& line) {
  std::string text = line + "\n";
  if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "defer")) return 2;
  std::mt19937 random(static_cast<unsigned>(std::atoi(argv[2])));
  const std::string prefix = argv[3];
  UDFile_EX_50 file(std::string(argv[1]), false);
  if (argc == 5) file.DeferSyncs();
  std::map<std::string, std::pair<int, int>> words;  // word -> translation, weight
  for (auto it = file.BeginEntries(); !it.AtEnd(); it.Advance()) {
    UDEntryInOSS_EX entry = it.Current();
    words[CrashWord(entry)] = {CrashTranslation(entry), entry.InflectionWeight(0)};
  }
  for (int counter = 0;; ++counter) {
    if (counter == 8) pause();
    if (words.empty() || random() % 2 == 0) {
      std::string word = prefix + "n" + std::to_string(counter);
      int translation = static_cast<int>(random() % kCrashTranslationCount);
      Say("B A " + word + " " + std::to_string(translation) + " 0");
      file.AddEntry(CrashEntry(word, translation, 0));
      Say("D");
      words[word] = {translation, 0};
      continue;
    }
    auto it = words.begin();
    std::advance(it, random() % words.size());
    auto [translation, weight] = it->second;
    // Half the replaces change only the weight (the road every learning write takes).
    int newTranslation = random() % 2 ? translation : (translation + 1) % kCrashTranslationCount;
    int newWeight = weight + 1;
    Say("B R " + it->first + " " + std::to_string(translation) + " " + std::to_string(weight) + " " +
        std::to_string(newTranslation) + " " + std::to_string(newWeight));
    file.ReplaceEntry(CrashEntry(it->first, translation, weight), CrashEntry(it->first, newTranslation, newWeight));
    Say("D");
    it->second = {newTranslation, newWeight};
  }
}
