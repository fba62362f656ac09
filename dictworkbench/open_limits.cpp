// The length and count limits on the dictionary files the workbench opens.
#include "dictworkbench/open_limits.h"

#include <algorithm>

#include "appframework/ui_texts.h"

namespace {

// Decides whether a dictionary file may be opened and answers with the refusal text in the
// interface language, or an empty string when nothing stands against it. OstravineLimitRefusal
// applies the path length rule first through FileNameLengthRefusal, then the count for the file's
// kind. The kind comes from the path's extension alone, and the counts come from the caller, so no
// state is kept here.
constexpr UIText kFileNameTooLong{"Filename is too long. (126baytes)", "ファイル名が長過ぎます。（126バイトまで）",
                                  "..."};
constexpr UIText kTooManyUserDictionaries{
    "Up to 5 user dictionaries can be created and used at the same time by the Ostravine.",
    "ユーザ辞書は、同時に５つまで使用することができます。",
    "Ostravine puede crear y utilizar hasta 5 diccionarios de usuario al mismo tiempo."};
constexpr UIText kTooManyTechnicalDictionaries{
    "Up to 10 technical dictionaries can be loaded at a time by the Ostravine.",
    "専門辞書は、一度に１０個までロード可能です。", "Ostravine puede cargar hasta 10 diccionarios tecnicos a la vez."};

constexpr size_t kLongestPath = 126;
constexpr size_t kMostUserDictionaries = 5;
constexpr size_t kMostOtherDictionaries = 10;

bool EndsWithIgnoringCase(const std::u16string& text, std::u16string_view suffix) {
  // Keeps the iterator arithmetic below from starting before the text.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char16_t a, char16_t b) {
                      // Folds only A to Z, so u'J' (74) becomes u'j' (106) and other characters
                      // must match exactly.
                      auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
                      return lower(a) == lower(b);
                    });
}

bool EndsWithAny(const std::u16string& text, std::initializer_list<std::u16string_view> suffixes) {
  return std::any_of(suffixes.begin(), suffixes.end(),
                     [&](std::u16string_view suffix) { return EndsWithIgnoringCase(text, suffix); });
}

bool IsUserFile(const std::u16string& path) { return EndsWithAny(path, {u".zruje", u".jud"}); }
bool IsTechnicalFile(const std::u16string& path) { return EndsWithAny(path, {u".tdje", u".jtd"}); }

// Characters, not UTF-16 units: a pair of surrogates is one.
size_t CharacterCount(const std::u16string& text) {
  // Low surrogates are skipped, so a pair counts once by its high half: D83D DE00 gives 1.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char16_t c) { return c < 0xDC00 || c > 0xDFFF; }));
}

}  // namespace

std::string FileNameLengthRefusal(const std::u16string& path) {
  // The whole path is counted, folders included: 126 characters pass, 127 are refused.
  if ((IsUserFile(path) || IsTechnicalFile(path)) && CharacterCount(path) > kLongestPath)
    return kFileNameTooLong.Pick();
  return {};
}

std::string OstravineLimitRefusal(const std::string& engineName, const std::u16string& path,
                                  const std::vector<std::u16string>& openNames, size_t openUserDictionaries) {
  if (engineName != "Ostravine") return {};
  if (std::string refusal = FileNameLengthRefusal(path); !refusal.empty()) return refusal;
  if (IsUserFile(path) && openUserDictionaries >= kMostUserDictionaries) return kTooManyUserDictionaries.Pick();
  if (IsTechnicalFile(path)) {
    // Finds ".sdje" anywhere in a name, not just at its end, and letter case counts here.
    const bool system = std::any_of(openNames.begin(), openNames.end(),
                                    [](const std::u16string& name) { return name.find(u".sdje") != name.npos; });
    // The min keeps the unsigned subtraction from wrapping when the caller's user count exceeds
    // the names. With 12 names and 2 user dictionaries, others is 10: refused without a system
    // dictionary, allowed with one, where the limit is 11.
    const size_t others = openNames.size() - std::min(openNames.size(), openUserDictionaries);
    if (others >= kMostOtherDictionaries + (system ? 1 : 0)) return kTooManyTechnicalDictionaries.Pick();
  }
  return {};
}
