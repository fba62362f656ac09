// Deleting the Details pane's selected user-dictionary entries, and resetting their weights.
#include "dictworkbench/panes/details_deletion.h"

#include <exception>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

constexpr const char* kCheckBeforeDeleting = "CheckBeforeDeletingEntry";

// The name of the dictionary the entry belongs to, as the engine gave it; empty when unknown.
std::u16string DictionaryNameOf(IDispatch* entry) {
  auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  zr::Bstr name;
  if (!result || FAILED(result->get_dictionaryName(name.ReleaseAndGetAddressOf()))) return {};
  return name.Text();
}

}  // namespace

bool ChecksBeforeDeleting(LexiscopePrefFile& prefs) { return prefs.ReadDWORD(kCheckBeforeDeleting, 1) != 0; }

void NoteDeleteAnswer(LexiscopePrefFile& prefs, bool deleteChosen, bool alwaysCheck) {
  if (deleteChosen && !alwaysCheck) prefs.SetDWORDValue(kCheckBeforeDeleting, 0);
}

void DeleteSelectedEntries(DetailsRowModel& rows, DetailsPaneHost& host, LexiscopePrefFile& prefs,
                           DeleteQuestion& question) {
  if (!rows.SelectionIsModifiable(false)) return;
  if (ChecksBeforeDeleting(prefs)) {
    bool alwaysCheck = true;
    const bool chosen = question.Ask(alwaysCheck);
    NoteDeleteAnswer(prefs, chosen, alwaysCheck);
    if (!chosen) return;
  }
  const std::vector<CachedEntryRef> selected = rows.SelectedEntries();
  host.ShowEntriesInEditor({});

  std::vector<CachedEntryRef> deleted;
  std::exception_ptr failure;
  try {
    const zr::ComPtr<IDispatch> browsing = host.BrowsingObject();
    auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
    if (!editing) throw zr::ComError(E_NOINTERFACE);
    for (auto record = selected.rbegin(); record != selected.rend(); ++record) {
      IDispatch* entry = (*record)->entry.Get();
      const zr::Bstr dictionary(DictionaryNameOf(entry));
      zr::ThrowIfFailed(editing->UpdateEntry(dictionary.Get(), entry, nullptr, nullptr));
      deleted.push_back(*record);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Whatever was deleted leaves the lists, also before a failure: a listed entry that is gone
  // from its dictionary would fail at its next use.
  if (!deleted.empty()) {
    rows.RemoveRecords(deleted);
    host.EntriesDeleted(deleted);
  }
  if (failure) std::rethrow_exception(failure);
}

std::vector<size_t> ResetSelectedWeights(DetailsRowModel& rows, DetailsPaneHost& host) {
  std::vector<size_t> reset;
  for (size_t i = 0; i < rows.RowCount(); ++i) {
    const DetailsRow& row = rows.Row(i);
    if (!row.selected || !row.entry.HasLearningData()) continue;
    row.entry.ResetLearningCounts(u"", true);
    reset.push_back(i);
  }
  host.NotifyLearningCountsChanged();
  return reset;
}
