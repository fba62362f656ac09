// The Errors window's rows, merging, actions and idle pass.
#include "dictworkbench/errors/error_logging_window.h"

#include <algorithm>

#include "client/ui_language.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace workbench {

namespace {

// The unspecific codes the engine adds after a specific error about the same entry.
bool IsUnspecificSaveError(int32_t code) { return code == 153 || code == 9999; }

// Goes by the error's details rather than by its `active` flag, so an error whose text is already
// hidden still counts as being about the entry.
bool NamesEntry(const LoggedError& row, IDispatch* entry) {
  if (!entry) return false;
  zr::ComPtr<IDispatch> named = EntryNamedBy(row.details.Get());
  return SameComObject(named.Get(), entry);
}

// COM gives one IUnknown pointer for an object whichever of its interfaces is asked, so the result
// can be compared and used as a map key. Other interface pointers to the same object may differ in
// address. A null object gives null.
zr::ComPtr<IUnknown> IdentityOf(IUnknown* object) {
  zr::ComPtr<IUnknown> identity;
  if (object) object->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddress());
  return identity;
}

}  // namespace

ErrorLoggingWindow::ErrorLoggingWindow(ErrorWindowOwner& owner, ErrorWindowView& view) : owner_(owner), view_(view) {}

// Pane-mode errors go straight to the error pane and never become rows. List-mode errors are
// merged into the first row about the same entry, or appended when there is no such row or the
// error names no entry.
void ErrorLoggingWindow::NoteError(const LoggedError& error) {
  if (!error.fromListMode) {
    listDirty_ = true;
    SelectRow(-1);
    LoggedError shown = error;
    shown.displayText = BuildDisplayText(shown);
    if (ErrorPane* pane = owner_.GetErrorPane()) {
      pane->ShowError(shown);
      owner_.AdjustErrorPaneHeight();
    }
    return;
  }
  zr::ComPtr<IDispatch> entry = EntryNamedBy(error.details.Get());
  if (entry) {
    const int found = RowAbout(entry.Get());
    if (found >= 0) {
      LoggedError* row = &errors_[found];
      // An unspecific code adds nothing under a row at least as severe: 153 at severity 3 is
      // dropped under a row of severity 3. At severity 4 it goes on, raises the row and adds its
      // message.
      if (IsUnspecificSaveError(error.errorCode) && row->severity >= error.severity) return;
      row->severity = std::max(row->severity, error.severity);
      row->severityName = GetSeverityName(row->severity);
      std::string text = row->severityName;
      if (!text.empty()) text += '\n';
      text += row->message;
      if (error.message != row->message) {
        if (!text.empty()) text += ' ';
        text += error.message;
      }
      row->displayText = zr::Utf8ToUtf16(text);
      listDirty_ = true;
      return;
    }
  }
  LoggedError row = error;
  row.displayText = BuildDisplayText(row);
  row.listText = BuildListText(row);
  zr::ComPtr<IUnknown> identity = IdentityOf(entry.Get());
  // Runs before the push_back calls, while errors_.size() is still the index the new row will get
  // and `identity` has not been moved away. emplace leaves an existing key alone, so the map keeps
  // the first row of an entry.
  if (identity) firstRowOf_.emplace(identity.Get(), errors_.size());
  // Pushed for a null identity too, since rowEntries_ must stay parallel to errors_.
  rowEntries_.push_back(std::move(identity));
  errors_.push_back(std::move(row));
  // A row outside the shown slots needs no new list layout, which spares the work during a long
  // import.
  if (view_.RowInView(errors_.size() - 1)) listDirty_ = true;
  view_.CollapseDetail();
  stateDirty_ = true;
}

void ErrorLoggingWindow::LoggingBoundary(bool listMode) {
  SelectRow(-1);
  if (listMode) {
    errors_.clear();
    Reindex();
    listDirty_ = stateDirty_ = true;
  } else {
    HideCurrent();
    stateDirty_ = true;
  }
}

int ErrorLoggingWindow::DoIdleWork() {
  UpdateOnIdle();
  return 0;
}

// Setting stateDirty_ keeps the pass from returning early, so even a single active row is looked
// at again with the opening armed.
void ErrorLoggingWindow::Refresh() {
  autoOpenArmed_ = true;
  stateDirty_ = true;
  UpdateOnIdle();
}

// Gives for instance "run (vt) [=runs]": first form, abbreviated part of speech, then the other
// forms if there are any. The owner's text calls may throw, and that ends in the same fallback
// word as a failing COM call, so the error still gets its row.
std::u16string ErrorLoggingWindow::BuildListText(const LoggedError& error) const {
  // The row text of an error that names no entry: this English word in every interface language.
  static const std::u16string kNoEntry = u"Error";
  zr::ComPtr<IDispatch> entry = EntryNamedBy(error.details.Get());
  if (!entry) return kNoEntry;
  try {
    std::u16string partOfSpeech, firstForm, otherForms;
    owner_.GetEntryInflectionTexts(entry.Get(), partOfSpeech, firstForm, otherForms);
    zr::ComPtr<IDictionaryLookupResultEntry_UDEntry> udEntry;
    if (FAILED(entry->QueryInterface(IDictionaryLookupResultEntry_UDEntry::iid, udEntry.ReleaseAndGetVoidAddress())) ||
        !udEntry)
      return kNoEntry;
    zr::Bstr subPartOfSpeech;
    if (FAILED(udEntry->get_SourceSubPartOfSpeech(subPartOfSpeech.ReleaseAndGetAddressOf()))) return kNoEntry;
    std::u16string text = firstForm + u" (" + owner_.GetPOSAbbreviation(partOfSpeech, subPartOfSpeech.Text()) + u")";
    if (!otherForms.empty()) text += u" [=" + otherForms + u"]";
    return text;
  } catch (...) {
    return kNoEntry;
  }
}

int ErrorLoggingWindow::RowAbout(IDispatch* entry) const {
  zr::ComPtr<IUnknown> identity = IdentityOf(entry);
  if (!identity) return -1;
  auto found = firstRowOf_.find(identity.Get());
  return found == firstRowOf_.end() ? -1 : static_cast<int>(found->second);
}

// Erasing a row shifts the indexes after it, so both structures are rebuilt from errors_. Walking
// upwards with emplace leaves each entry mapped to its lowest row.
void ErrorLoggingWindow::Reindex() {
  rowEntries_.clear();
  firstRowOf_.clear();
  for (size_t i = 0; i < errors_.size(); ++i) {
    rowEntries_.push_back(IdentityOf(EntryNamedBy(errors_[i].details.Get()).Get()));
    if (rowEntries_.back()) firstRowOf_.emplace(rowEntries_.back().Get(), i);
  }
}

// An index outside the rows, such as -1, only hides the detail text. The buttons are refreshed
// through ShowCurrent alone, so deselecting leaves them as they were.
void ErrorLoggingWindow::SelectRow(int index) {
  if (index == selection_) return;
  HideCurrent();
  selection_ = index;
  if (index >= 0 && static_cast<size_t>(index) < errors_.size()) ShowCurrent(errors_[index]);
  view_.RelayoutList();
}

void ErrorLoggingWindow::ShowCurrent(const LoggedError& error) {
  // A copy: hiding the shown error later clears `active` here and leaves the row in errors_
  // active.
  current_ = error;
  view_.ShowDetailText(current_.active ? current_.displayText : std::u16string());
  UpdateButtons();
}

void ErrorLoggingWindow::HideCurrent() {
  current_.active = false;
  view_.ShowDetailText({});
}

void ErrorLoggingWindow::UpdateButtons() { view_.EnableButtons(CanEditCurrent(), selection_ != -1); }

bool ErrorLoggingWindow::CanEditCurrent() const {
  if (!current_.fromListMode || !current_.active || current_.opened || current_.severity < 3) return false;
  return EntryNamedBy(current_.details.Get()) != nullptr;
}

void ErrorLoggingWindow::EditCurrent() {
  if (!CanEditCurrent()) return;
  // Holds its own reference, so the entry stays usable below even if opening it changes current_.
  zr::ComPtr<IDispatch> entry = EntryNamedBy(current_.details.Get());
  owner_.ShowEntryForEditing(entry.Get(), current_.context);
  // The row is looked up by entry after the call, not taken from selection_. If another row is
  // selected, SelectRow copies this one, with its `opened` mark, into current_.
  if (const int row = RowAbout(entry.Get()); row >= 0) {
    errors_[row].active = true;
    errors_[row].opened = true;
    if (row == selection_)
      current_.active = true;
    else
      SelectRow(row);
  }
  current_.opened = true;
  if (ErrorPane* pane = owner_.GetErrorPane()) {
    pane->ShowError(current_);
    owner_.AdjustErrorPaneHeight();
  }
  UpdateButtons();
}

void ErrorLoggingWindow::ClearSelected() {
  if (selection_ < 0 || static_cast<size_t>(selection_) >= errors_.size()) return;
  // Kept because SelectRow(-1) overwrites selection_ before the erase needs it.
  const int cleared = selection_;
  HideCurrent();
  SelectRow(-1);
  errors_.erase(errors_.begin() + cleared);
  Reindex();
  listDirty_ = stateDirty_ = true;
  // Needed here because deselecting does not touch the buttons.
  UpdateButtons();
}

void ErrorLoggingWindow::RemoveErrorsForEntry(IDispatch* entry) {
  const bool namedCurrent = NamesEntry(current_, entry);
  // Hidden at once, because the SelectRow(-1) at the end returns early if the selection has
  // already become -1.
  if (namedCurrent) HideCurrent();
  zr::ComPtr<IUnknown> identity = IdentityOf(entry);
  // Rows that name no entry hold a null identity. Without the check on `identity`, a null entry
  // would match them all.
  for (size_t i = 0; i < errors_.size(); ++i)
    if (identity && rowEntries_[i] == identity) errors_[i].active = false;
  const size_t before = errors_.size();
  std::erase_if(errors_, [](const LoggedError& row) { return !row.active; });
  if (errors_.size() != before) {
    Reindex();
    if (selection_ >= static_cast<int>(errors_.size())) selection_ = static_cast<int>(errors_.size()) - 1;
    listDirty_ = stateDirty_ = true;
  }
  if (namedCurrent) SelectRow(-1);
}

void ErrorLoggingWindow::Close() {
  listDirty_ = true;
  errors_.clear();
  Reindex();
  SelectRow(-1);
  autoOpenArmed_ = true;
  view_.ShowWindow(false);
}

void ErrorLoggingWindow::UpdateOnIdle() {
  if (listDirty_) {
    listDirty_ = false;
    if (selection_ >= static_cast<int>(errors_.size())) selection_ = static_cast<int>(errors_.size()) - 1;
    view_.RelayoutList();
    view_.SetClearLabel(
        errors_.size() > 1 ? zr::Utf8ToUtf16(PickUIText(CurrentUILanguage(), "Clear", "クリア", "Borrar")) : u"OK");
  }
  if (!stateDirty_) return;
  stateDirty_ = false;
  view_.LayOutPanes(!errors_.empty());
  if (!errors_.empty() && errors_[0].active && (selection_ < 0 || static_cast<size_t>(selection_) >= errors_.size()))
    SelectRow(0);
  int active = 0;
  size_t first = 0;
  // Counts down so that `first` ends as the lowest active index. The test comes before the
  // decrement, which keeps the unsigned index from wrapping.
  for (size_t i = errors_.size(); i-- > 0;) {
    if (!errors_[i].active) continue;
    ++active;
    first = i;
  }
  // For a hidden window, the first pass that gets here uses up the arming, even with no rows.
  // Armed, a lone error that can be edited opens its entry and the window stays hidden; another
  // lone error shows the window. Unarmed, one is subtracted, so one active row keeps it hidden and
  // two open it. A window already shown stays while one active row is left.
  if (!view_.IsWindowShown()) {
    if (autoOpenArmed_) {
      autoOpenArmed_ = false;
      if (active == 1 && errors_[first].severity > 2) {
        // CanEditCurrent and EditCurrent work on current_, so the row has to be put there first.
        ShowCurrent(errors_[first]);
        if (CanEditCurrent()) {
          EditCurrent();
          active = 0;
        }
      }
    } else {
      --active;
    }
  }
  view_.ShowWindow(active >= 1);
}

}  // namespace workbench
