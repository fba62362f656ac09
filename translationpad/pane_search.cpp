// Finding and replacing in a pane of the pad.
#include "translationpad/pane_search.h"

#include "platform/kernel/char_types.h"
#include "translationpad/glanceword_prefs.h"

namespace glanceword {

// Searches a pane's text and replaces what it finds, with settings that Load and Store keep under
// the same four preference names. The commands of PaneSearch go through FindInText, which tries
// start positions one after another and can go round to the beginning of the text. The pane's
// selection carries the state between steps: it says where a search begins, and ReplaceAt leaves
// it on the new text so that the next search can go on behind it. A search without a result ends
// in the notice, which shows an alert or beeps as the preference says.
FindSettings FindSettings::Load(GlancewordPrefFile& prefs) {
  FindSettings settings;
  // Through the wide registry call, so that no character of the search is lost on its way.
  prefs.GetUnicodeStringValue("FindText", settings.text);
  settings.wrapAtEnd = prefs.ReadBool("FindWrapAtEnd", true);
  settings.matchCase = prefs.ReadBool("FindMatchCaseExact", false);
  settings.wholeWordsOnly = prefs.ReadBool("FindMatchWholeWordsOnly", false);
  return settings;
}

void FindSettings::Store(GlancewordPrefFile& prefs) const {
  prefs.SetUnicodeStringValue("FindText", text);
  prefs.SetBoolValue("FindWrapAtEnd", wrapAtEnd);
  prefs.SetBoolValue("FindMatchCaseExact", matchCase);
  prefs.SetBoolValue("FindMatchWholeWordsOnly", wholeWordsOnly);
}

namespace {

bool IsWordUnit(char16_t c) { return zr::iswalnum(c) || c == u'_'; }

// Needs a non-empty `what` that fits into `text` at `at`, as nothing here checks the bounds;
// FindInText and FindBetween see to both.
bool MatchesAt(const std::u16string& text, const std::u16string& what, size_t at, const FindSettings& settings) {
  for (size_t i = 0; i < what.size(); ++i) {
    char16_t a = text[at + i], b = what[i];
    if (a != b && (settings.matchCase || zr::towlower(a) != zr::towlower(b))) return false;
  }
  if (!settings.wholeWordsOnly) return true;
  // An edge fails when word units stand on both sides of it. So "cat" is refused in "cats", while
  // "+1" is accepted in "x+1", because the plus sign is no word unit itself.
  const bool startsWord = at == 0 || !IsWordUnit(text[at - 1]) || !IsWordUnit(what.front());
  const size_t end = at + what.size();
  const bool endsWord = end == text.size() || !IsWordUnit(text[end]) || !IsWordUnit(what.back());
  return startsWord && endsWord;
}

// `to` limits where a match may start, not where it ends, and is itself included.
std::optional<uint32_t> FindBetween(const std::u16string& text, const std::u16string& what, size_t from, size_t to,
                                    const FindSettings& settings) {
  for (size_t at = from; at + what.size() <= text.size() && at <= to; ++at)
    if (MatchesAt(text, what, at, settings)) return static_cast<uint32_t>(at);
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> FindInText(const std::u16string& text, const std::u16string& what, uint32_t from,
                                   const FindSettings& settings, bool wrap) {
  if (what.empty() || what.size() > text.size()) return std::nullopt;
  // A start beyond the text, as after the text got shorter, counts as its end.
  const size_t start = std::min<size_t>(from, text.size());
  if (auto found = FindBetween(text, what, start, text.size(), settings)) return found;
  if (!wrap) return std::nullopt;
  // The second pass may find a match that reaches across `start`: "abc" in "abcab" searched from 1
  // is found at 0.
  return FindBetween(text, what, 0, start, settings);
}

void PaneSearch::FindNext(const FindSettings& settings) {
  // Read before Select changes them, for the comparison at the end. With the only "cat" selected
  // at 4 to 7, the search from 7 wraps, finds 4 again, and the range is the same.
  const uint32_t oldStart = pane_.SelectionStart(), oldEnd = pane_.SelectionEnd();
  const auto found = FindInText(pane_.Text(), settings.text, oldEnd, settings, settings.wrapAtEnd);
  if (!found) {
    notice_.Show(kNotFound, settings.text);
    return;
  }
  const uint32_t end = *found + static_cast<uint32_t>(settings.text.size());
  pane_.Select(*found, end);
  pane_.ScrollToSelection();
  // The only occurrence was the one already selected.
  if (*found == oldStart && end == oldEnd) notice_.Show(kNoOtherOccurrence, settings.text);
}

bool PaneSearch::ReplaceAt(uint32_t at, const FindSettings& settings, const std::u16string& replacement) {
  pane_.Select(at, at + static_cast<uint32_t>(settings.text.size()));
  if (!pane_.ReplaceSelection(replacement)) return false;
  // ReplaceAll reads the end of this selection as its next starting point.
  pane_.Select(at, at + static_cast<uint32_t>(replacement.size()));
  return true;
}

void PaneSearch::Replace(const FindSettings& settings, const std::u16string& replacement) {
  // The search may land on an occurrence that was not selected before; that one is replaced at
  // once, without being shown first.
  const auto found = FindInText(pane_.Text(), settings.text, pane_.SelectionStart(), settings, settings.wrapAtEnd);
  if (!found) {
    notice_.Show(kNotFound, settings.text);
    return;
  }
  ReplaceAt(*found, settings, replacement);
  pane_.ScrollToSelection();
}

void PaneSearch::ReplaceAll(const FindSettings& settings, const std::u16string& replacement) {
  // Wrapping stays off here whatever the settings say, or a replacement that contains the search
  // text would be found again without end.
  auto found = FindInText(pane_.Text(), settings.text, 0, settings, false);
  if (!found) {
    notice_.Show(kNotFound, settings.text);
    return;
  }
  while (found) {
    // A pane that refuses the change would find the same occurrence for ever.
    if (!ReplaceAt(*found, settings, replacement)) break;
    // The text is fetched anew because positions shift with each change. Replacing "a" by "aa" in
    // "aba" gives "aaba" with the selection ending at 2, then finds 3, gives "aabaa", and stops at
    // 5.
    found = FindInText(pane_.Text(), settings.text, pane_.SelectionEnd(), settings, false);
  }
  pane_.ScrollToSelection();
}

std::u16string NotFoundMessage(int message, int language, const std::u16string& searchText) {
  static const char16_t* const kTexts[2][3] = {
      {u"Cannot find the string '^0'", u"文字列 '^0' が見つかりません。", u"No es posible encontrar la cadena '^0'"},
      {u"Cannot find another occurrence of the string '^0'", u"文字列 '^0'は、この文書中にこれ以上見つかりません。",
       u"No es posible encontrar otra cadena del mismo tipo '^0'"},
  };
  // An unknown language falls back to English, and a message other than kNoOtherOccurrence to the
  // plain not-found text.
  std::u16string text = kTexts[message == kNoOtherOccurrence ? 1 : 0][language >= 0 && language <= 2 ? language : 0];
  const size_t at = text.find(u"^0");
  // Replaced once and not searched again, so a search text that itself contains "^0" appears as
  // typed.
  if (at != std::u16string::npos) text.replace(at, 2, searchText);
  return text;
}

void PadNotFoundNotice::Show(int message, const std::u16string& searchText) {
  if (!prefs_.ReadBool("FindWordNotFoundAlertNotification", true)) {
    Beep();
    return;
  }
  bool showAgain = true;
  // An OK with the box cleared stores false, and from then on the branch above beeps instead.
  if (ShowAlert(NotFoundMessage(message, language_, searchText), showAgain) == 1)
    prefs_.SetBoolValue("FindWordNotFoundAlertNotification", showAgain);
}

}  // namespace glanceword
