// The main window as the look-up driver sees it, recording what the driver asks, beside the
// engine objects of the look-up tests.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/base/tests/fake_results.h"
#include "dictworkbench/cached_entry.h"
#include "dictworkbench/lookup_driver.h"

namespace lookup_testing {

// The main window as the driver sees it: an entry list of records, the searched dictionaries and
// a log of what was asked.
class RecordingWindow : public LookupWindow {
 public:
  // The schema is held by reference only, so it has to be built before the window and outlive it;
  // LookupDriverTest gets this from the order of its members.
  explicit RecordingWindow(SchemaLists& schema) : schema_(schema) {}

  std::vector<CachedEntryRef> rows;
  std::vector<int> selected;
  std::vector<std::u16string> searched;
  std::vector<std::string> log;
  int kicks = 0;
  bool editorBusy = false;
  bool searching = false;
  std::vector<CachedEntryRef> edited;
  bool editFlag = false;
  std::u16string editedDictionary;
  bool failFill = false;

  void SetSearching(bool on) override { searching = on; }
  int RowCount() override { return static_cast<int>(rows.size()); }
  void AddRecord(const CachedEntryRef& record, const EditOrAddRequest&) override { rows.push_back(record); }
  void SelectFirstRow() override {
    // Row 0 is selected without a look at the list, so a record must have been added before this
    // call.
    selected = {0};
    log.push_back("select first");
  }
  std::vector<CachedEntryRef> SelectedRecords() override {
    std::vector<CachedEntryRef> records;
    // Rows are indexed without a bounds check: each number in selected must be a position in rows
    // when this is called.
    for (int row : selected) records.push_back(rows[row]);
    return records;
  }
  void DeselectAll() override {
    selected.clear();
    log.push_back("deselect");
  }
  void ShowDetails(const std::vector<CachedEntryRef>& records) override {
    // Only the count goes into the log, so an empty selection is recorded as "details 0".
    log.push_back("details " + std::to_string(records.size()));
  }
  void EditRecords(const std::vector<CachedEntryRef>& records, bool edit, const std::u16string& dictionary) override {
    edited = records;
    editFlag = edit;
    editedDictionary = dictionary;
    log.push_back("edit");
  }
  std::vector<std::u16string> SearchedDictionaries() override { return searched; }
  void RerunLookup() override { log.push_back("rerun"); }
  void RefreshDictionaries(bool rebuild) override { log.push_back(rebuild ? "rebuild" : "refresh"); }
  void ShowErrorLog() override { log.push_back("error log"); }
  void ShowLookupFailure(const LookupFailure& failure) override {
    char code[16];
    // The cast keeps the code's bits, so 0x80070570 is logged as "80070570"; eight digits and the
    // terminator fit the buffer.
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(failure.code));
    log.push_back("failure " + zr::Utf16ToUtf8(failure.dictionary) + " " + code + " " +
                  zr::Utf16ToUtf8(failure.description));
  }
  // Wake-ups are counted apart from the log, so that a test can tell one from two.
  void KickIdle() override { ++kicks; }
  bool EditorBusy() override { return editorBusy; }
  void FillCachedEntry(const CachedEntryRef& record) override {
    // Throws before the record is touched, as a window that cannot read the engine's entry would.
    if (failFill) throw zr::ComError(E_FAIL);
    ::FillCachedEntry(
        record, false, schema_, [](const std::u16string&, OpenDictionaryInfo&) { return false; }, 0);
  }
  SchemaLists& Schema() override { return schema_; }

 private:
  SchemaLists& schema_;
};

}  // namespace lookup_testing
