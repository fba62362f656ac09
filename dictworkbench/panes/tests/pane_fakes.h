// A main window and an entry-list host for panes shown without the workbench: the port notes the
// selection's changes and the active panel, the host gives fixed answers and passes deferred
// updates to the port.
#pragma once

#include "dictworkbench/panes.h"
#include "dictworkbench/panes/entry_list_model.h"

namespace pane_testing {

class RecordingPort : public MainWindowPort {
 public:
  int selectionChanges = 0;
  MainWindowPanel* active = nullptr;

  void ClearResults(const std::string&) override {}
  void StartLookup(const std::u16string&, const std::u16string&, const std::u16string&,
                   const std::u16string&) override {}
  void EditEntries(const std::vector<CachedEntryRef>&) override {}
  void PrepareEditorForNewEntry() override {}
  void RemoveEntries(const std::vector<CachedEntryRef>&) override {}
  void EditEntryObject(IDispatch*, const std::u16string&) override {}
  void RefreshEntry(const CachedEntryRef&) override {}
  void NoteSelectionChanged() override { ++selectionChanges; }
  void SetActivePanel(MainWindowPanel* panel) override { active = panel; }
  std::vector<OpenDictionaryInfo> GetDictionaries() override { return {}; }
};

class FixedHost : public EntryListHost {
 public:
  explicit FixedHost(MainWindowPort* port = nullptr) : port_(port) {}
  bool IsAnyPOSSelected() override { return true; }
  std::vector<std::u16string> SourceInflectionNames(const std::u16string&) override { return {}; }
  void PostDeferredUpdate() override {
    if (port_) port_->NoteSelectionChanged();
  }
  bool ReadExpandNewGroups() override { return true; }
  void WriteExpandNewGroups(bool) override {}

 private:
  MainWindowPort* port_;
};

}  // namespace pane_testing
