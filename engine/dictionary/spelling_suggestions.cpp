// Spelling suggestions through hunspell, one request at a time.
#include "engine/dictionary/spelling_suggestions.h"

#include <hunspell/hunspell.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/kernel/code_pages.h"

namespace {

// hunspell over one dictionary; words are converted between the ANSI code page and the
// dictionary's encoding (UTF-8, or bytes passed through for an 8-bit dictionary).
class HunspellComponent final : public SpellingComponent {
 public:
  HunspellComponent(const std::string& aff, const std::string& dic)
      : handle_(Hunspell_create(aff.c_str(), dic.c_str())) {
    // The encoding is asked for only when there is a handle; without one utf8_ stays false and
    // Started reports the failure.
    const char* encoding = handle_ ? Hunspell_get_dic_encoding(handle_) : nullptr;
    utf8_ = encoding && (strcasecmp(encoding, "UTF-8") == 0 || strcasecmp(encoding, "UTF8") == 0);
  }
  ~HunspellComponent() override {
    if (handle_) Hunspell_destroy(handle_);
  }
  HunspellComponent(const HunspellComponent&) = delete;
  HunspellComponent& operator=(const HunspellComponent&) = delete;

  bool Started() const { return handle_ != nullptr; }

  // Needs a non-null handle, which StartHunspellComponent checks before it hands the component
  // out.
  bool Verify(const std::string& word) override { return Hunspell_spell(handle_, ToComponent(word).c_str()) != 0; }

  std::vector<std::string> Suggest(const std::string& word) override {
    char** list = nullptr;
    int count = Hunspell_suggest(handle_, &list, ToComponent(word).c_str());
    std::vector<std::string> suggestions;
    for (int i = 0; i < count; ++i) {
      std::optional<std::string> ansi = FromComponent(list[i]);
      // A suggestion that does not survive the conversion is skipped, so the result can be shorter
      // than count while the order is kept.
      if (ansi) suggestions.push_back(std::move(*ansi));
    }
    // The array belongs to hunspell and must be freed by it, after the strings have been copied
    // out.
    if (list) Hunspell_free_list(handle_, &list, count);
    return suggestions;
  }

 private:
  // Goes from the ANSI code page through UTF-16 to UTF-8; for an 8-bit dictionary the bytes pass
  // unchanged.
  std::string ToComponent(const std::string& ansi) const {
    return utf8_ ? zr::Utf16ToUtf8(zr::ToUtf16(ansi, CP_ACP)) : ansi;
  }
  // Null when the ANSI code page cannot hold the suggestion.
  std::optional<std::string> FromComponent(const char* text) const {
    if (!utf8_) return std::string(text);
    std::u16string wide = zr::Utf8ToUtf16(text);
    std::string ansi = zr::FromUtf16(wide, CP_ACP);
    // Converting back and comparing detects characters that the code page replaced or dropped,
    // which would otherwise yield a different word.
    if (zr::ToUtf16(ansi, CP_ACP) != wide) return std::nullopt;
    return ansi;
  }

  Hunhandle* handle_;
  bool utf8_ = false;
};

}  // namespace

std::string SpellingDictionaryFolder() {
  const char* setting = getenv("ZR_HUNSPELL_DIR");
  return setting && *setting ? setting : "/usr/share/hunspell";
}

std::unique_ptr<SpellingComponent> StartHunspellComponent(const std::string& folder, std::string& problem) {
  std::string aff = folder + "/en_US.aff";
  std::string dic = folder + "/en_US.dic";
  // Both files are tested before hunspell starts, so the problem text can name the exact file; the
  // first unreadable one ends the attempt.
  for (const std::string& file : {aff, dic}) {
    if (access(file.c_str(), R_OK) != 0) {
      problem = "the English spelling dictionary " + file +
                " is missing or unreadable (install hunspell-en-us or set ZR_HUNSPELL_DIR)";
      return nullptr;
    }
  }
  auto component = std::make_unique<HunspellComponent>(aff, dic);
  if (!component->Started()) {
    problem = "hunspell could not load " + dic;
    return nullptr;
  }
  return component;
}

bool SpellingSuggester::SuggestSpellings(const char* word, size_t length, std::vector<std::string>& list) {
  std::lock_guard lock(lock_);
  if (!started_) {
    // Set before the starter runs, so a start that returns null or throws still counts as the one
    // attempt.
    started_ = true;
    try {
      component_ = starter_(problem_);
    } catch (const std::exception& error) {
      // An exception from the starter becomes the problem text and leaves component_ null, so the
      // caller just gets false.
      problem_ = error.what();
    }
  }
  // Cleared before the early return, so a caller never sees suggestions from an earlier request.
  list.clear();
  if (!component_ || !word) return false;
  std::string text(word, length);
  // A word the lexicon knows gets no suggestions, so false can mean a correct word as well as a
  // missing component.
  if (!component_->Verify(text)) list = component_->Suggest(text);
  return !list.empty();
}

std::string SpellingSuggester::StartProblem() {
  std::lock_guard lock(lock_);
  // Taken under the same lock as the requests, so it waits for a start in progress rather than
  // reading a half-written text.
  return component_ ? std::string() : problem_;
}

namespace {

SpellingSuggester& ProcessSuggester() {
  // Built on first use; hunspell itself starts later, on the first request, and the folder setting
  // is read at that moment.
  static SpellingSuggester suggester(
      [](std::string& problem) { return StartHunspellComponent(SpellingDictionaryFolder(), problem); });
  return suggester;
}

}  // namespace

bool SuggestSpellings(const char* word, size_t length, std::vector<std::string>& list) {
  return ProcessSuggester().SuggestSpellings(word, length, list);
}

std::string SpellingBackEndProblem() { return ProcessSuggester().StartProblem(); }
