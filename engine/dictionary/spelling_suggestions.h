// Spellings that a misspelt English word may have been meant as, from a spelling-correction
// component (hunspell with its English dictionary) driven one request at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A started spelling-correction component. Not re-entrant: callers serialise requests. Words go
// in and come out as text in the ANSI code page.
class SpellingComponent {
 public:
  virtual ~SpellingComponent() = default;
  // Whether the word is in the component's lexicon.
  virtual bool Verify(const std::string& word) = 0;
  // Candidate spellings, best first.
  virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

// The folder of the English dictionary: the setting ZR_HUNSPELL_DIR when set and not empty,
// else /usr/share/hunspell.
std::string SpellingDictionaryFolder();

// Starts hunspell over en_US.aff and en_US.dic in `folder`. Null with `problem` saying which file
// is missing or unreadable when it cannot start. Suggestions that the ANSI code page cannot hold
// are left out.
std::unique_ptr<SpellingComponent> StartHunspellComponent(const std::string& folder, std::string& problem);

// Drives one component: started on the first request only (a failed start is never retried),
// every request under one lock.
class SpellingSuggester {
 public:
  // Makes the component; returns null and sets the problem when it cannot start.
  using Starter = std::function<std::unique_ptr<SpellingComponent>(std::string& problem)>;

  explicit SpellingSuggester(Starter starter) : starter_(std::move(starter)) {}

  // Empties `list`, then, when the component runs and does not know word[0, length), fills it
  // with the component's suggestions in its order. True when the list is not empty.
  bool SuggestSpellings(const char* word, size_t length, std::vector<std::string>& list);
  // Why the component did not start; empty before the first request or after a good start.
  std::string StartProblem();

 private:
  std::mutex lock_;
  Starter starter_;
  bool started_ = false;
  std::unique_ptr<SpellingComponent> component_;
  std::string problem_;
};

// The process-wide back end over hunspell and the dictionary in SpellingDictionaryFolder.
bool SuggestSpellings(const char* word, size_t length, std::vector<std::string>& list);
// Why the process-wide back end could not start (empty when it runs or was never asked).
std::string SpellingBackEndProblem();
