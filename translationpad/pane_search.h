// Finding and replacing in a pane of the pad: the search settings kept in the pad's preferences
// (shared by both panes and both dialogs), the search over a pane's text, and Find Next, Replace
// and Replace All over any pane that shows a selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace glanceword {

class GlancewordPrefFile;

// The search settings, read afresh by every command and stored after every dialog.
struct FindSettings {
  std::u16string text;
  bool wrapAtEnd = true;
  bool matchCase = false;
  bool wholeWordsOnly = false;

  static FindSettings Load(GlancewordPrefFile& prefs);
  void Store(GlancewordPrefFile& prefs) const;
};

// Where `what` occurs in `text` at or after `from` (UTF-16 units), honouring case and whole
// words; with `wrap` the search goes on from the start of the text up to `from`. Nothing for an
// empty `what`.
std::optional<uint32_t> FindInText(const std::u16string& text, const std::u16string& what, uint32_t from,
                                   const FindSettings& settings, bool wrap);

// What the search needs of a pane; positions in UTF-16 units.
class SearchablePane {
 public:
  virtual ~SearchablePane() = default;
  virtual const std::u16string& Text() = 0;
  virtual uint32_t SelectionStart() = 0;
  virtual uint32_t SelectionEnd() = 0;
  virtual void Select(uint32_t start, uint32_t end) = 0;
  // Replaces the selection by `text` as one undoable step; false when the pane cannot be changed
  // (read-only).
  virtual bool ReplaceSelection(const std::u16string& text) = 0;
  virtual void ScrollToSelection() = 0;
};

// Tells the user that a search found nothing: the notice, or a beep where the user chose so.
class NotFoundNotice {
 public:
  virtual ~NotFoundNotice() = default;
  // `message`: the text of kNotFound or kNoOtherOccurrence with "^0" still in it.
  virtual void Show(int message, const std::u16string& searchText) = 0;
};

// The two notices.
constexpr int kNotFound = 0;
constexpr int kNoOtherOccurrence = 1;

// The notice's text in interface language `language` (0 English, 1 Japanese, 2 Spanish), "^0"
// replaced by the search text.
std::u16string NotFoundMessage(int message, int language, const std::u16string& searchText);

// The notice as the pad gives it: the alert with its show-again box while
// "FindWordNotFoundAlertNotification" is set (OK stores the box, Cancel nothing), else a beep.
class PadNotFoundNotice : public NotFoundNotice {
 public:
  PadNotFoundNotice(GlancewordPrefFile& prefs, int language) : prefs_(prefs), language_(language) {}
  void Show(int message, const std::u16string& searchText) override;

 protected:
  // Shows the alert with the message, the box checked as `showAgain` says; answers 1 for OK, 2 for
  // Cancel, with the box's state in `showAgain`.
  virtual int ShowAlert(const std::u16string& message, bool& showAgain) = 0;
  virtual void Beep() = 0;

 private:
  GlancewordPrefFile& prefs_;
  int language_;
};

// The commands' search steps over a pane, with the settings given.
class PaneSearch {
 public:
  PaneSearch(SearchablePane& pane, NotFoundNotice& notice) : pane_(pane), notice_(notice) {}

  // From the selection's end, wrapping when the settings say so; selects what it finds.
  void FindNext(const FindSettings& settings);
  // From the selection's start (an occurrence already selected is found again), replaces it and
  // selects the text put in.
  void Replace(const FindSettings& settings, const std::u16string& replacement);
  // Every occurrence from the start of the text, each search going on after the text put in.
  void ReplaceAll(const FindSettings& settings, const std::u16string& replacement);

 private:
  // Replaces the occurrence at `at` and selects the text put in; false when the pane refused the
  // change (the occurrence stays selected).
  bool ReplaceAt(uint32_t at, const FindSettings& settings, const std::u16string& replacement);

  SearchablePane& pane_;
  NotFoundNotice& notice_;
};

}  // namespace glanceword
