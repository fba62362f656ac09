// A main window and an entry-list host for panes shown without the workbench: the port notes the
// selection's changes and the active panel, the host gives fixed answers and passes deferred
// updates to the port; and a search strip's owner that notes the look-ups and dictionary choices
// over four open dictionaries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dictworkbench/base/main_window_faces.h"
#include "dictworkbench/panes/entry_list_model.h"
#include "dictworkbench/panes/search_strip_model.h"

namespace pane_testing {

// Lets panes and the strip's model run with no real window behind them: requests end in public
// counters and lists that a test reads, and public fields set beforehand decide the answers.
// RecordingPort and FixedHost serve the entry list and can be chained, the host handing its
// deferred updates to the port. FakeStripHost serves the search strip, supplying the open
// dictionaries and the dialog's answer and keeping the look-ups it was asked for.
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
  void OnEditClear() override { ++deletes; }
  int deletes = 0;
  void SetActivePanel(MainWindowPanel* panel) override { active = panel; }
  std::vector<OpenDictionaryInfo> GetDictionaries() override { return {}; }
};

class FixedHost : public EntryListHost {
 public:
  // The port is not owned and must outlive the host. With the default null, deferred updates are
  // dropped.
  explicit FixedHost(MainWindowPort* port = nullptr) : port_(port) {}
  bool IsAnyPOSSelected() override { return true; }
  std::vector<std::u16string> SourceInflectionNames(const std::u16string&) override { return {}; }
  // Nothing is deferred here: the port hears of the change before this returns, so a test needs no
  // event loop to see it.
  void PostDeferredUpdate() override {
    if (port_) port_->NoteSelectionChanged();
  }
  bool ReadExpandNewGroups() override { return true; }
  void WriteExpandNewGroups(bool) override {}

 private:
  MainWindowPort* port_;
};

struct Lookup {
  std::u16string text, on, mode, pos;
  // Member by member, so that EXPECT_EQ can compare whole look-ups and lists of them.
  bool operator==(const Lookup&) const = default;
};

inline OpenDictionaryInfo Dictionary(const std::u16string& name, DictionaryKind kind) {
  OpenDictionaryInfo info;
  info.mangledName = u"user://" + name;
  info.displayName = name;
  info.kind = kind;
  return info;
}

class FakeStripHost : public SearchStripHost {
 public:
  std::vector<Lookup> lookups;
  int cancels = 0;
  // Once set, clearing the results throws as if the user had cancelled, until a test resets it.
  bool refuseClear = false;
  // Tests address these by index, so the order matters: 1 and 3 are the user dictionaries, 2 the
  // technical one.
  std::vector<OpenDictionaryInfo> open{
      Dictionary(u"Main", DictionaryKind::System), Dictionary(u"Mine", DictionaryKind::User),
      Dictionary(u"Law", DictionaryKind::Technical), Dictionary(u"Ours", DictionaryKind::User)};
  std::vector<std::u16string> searched;
  std::vector<std::u16string> opened;
  // Empty stands for a cancelled dialog, which is the answer unless a test sets another.
  std::optional<std::vector<OpenDictionaryInfo>> dialogAnswer;

  void StartLookup(const std::u16string& text, const std::u16string& on, const std::u16string& mode,
                   const std::u16string& pos) override {
    lookups.push_back({text, on, mode, pos});
  }
  void CancelLookup() override { ++cancels; }
  void ClearLookupResults(const std::string&) override {
    if (refuseClear) throw SetCurrentEntryCancelledByUser();
  }
  void SetSearchDictionaries(const std::vector<std::u16string>& names) override { searched = names; }
  std::vector<OpenDictionaryInfo> GetDictionaries() override { return open; }
  // Starts the list afresh while AddDictionary appends, so `opened` holds the names in order since
  // the last call of this.
  void OpenDictionary(const std::u16string& name) override { opened = {name}; }
  void AddDictionary(const std::u16string& name) override { opened.push_back(name); }
  std::optional<std::vector<OpenDictionaryInfo>> ChooseSearchDictionaries(
      const std::vector<OpenDictionaryInfo>&, const std::vector<OpenDictionaryInfo>&) override {
    return dialogAnswer;
  }
};

}  // namespace pane_testing
