// A window for the look-up driver that shows nothing: records are filled over the driver's own
// schema cache, and every other request is dropped. Tests and benchmarks against the engine
// override what they watch.
#pragma once

#include "dictworkbench/cached_entry.h"
#include "dictworkbench/lookup_driver.h"

class NullLookupWindow : public LookupWindow {
 public:
  LookupDriver* driver = nullptr;

  void SetSearching(bool) override {}
  int RowCount() override { return 0; }
  void AddRecord(const CachedEntryRef&, const EditOrAddRequest&) override {}
  void SelectFirstRow() override {}
  std::vector<CachedEntryRef> SelectedRecords() override { return {}; }
  void DeselectAll() override {}
  void ShowDetails(const std::vector<CachedEntryRef>&) override {}
  void EditRecords(const std::vector<CachedEntryRef>&, bool, const std::u16string&) override {}
  std::vector<std::u16string> SearchedDictionaries() override { return {}; }
  void RerunLookup() override {}
  void RefreshDictionaries(bool) override {}
  void ShowErrorLog() override {}
  void ShowLookupFailure(const LookupFailure&) override {}
  void KickIdle() override {}
  bool EditorBusy() override { return false; }
  void FillCachedEntry(const CachedEntryRef& record) override {
    ::FillCachedEntry(
        record, false, Schema(), [](const std::u16string&, OpenDictionaryInfo&) { return false; }, 0);
  }
  SchemaLists& Schema() override { return driver->Schema(); }
};
