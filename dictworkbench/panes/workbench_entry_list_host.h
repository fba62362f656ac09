// What the entry list needs of the workbench around it: the search pane's part-of-speech
// choice, the schema's inflection names, the selection's deferred update and the remembered
// expand-or-collapse choice.
#pragma once

#include <functional>

#include "dictworkbench/base/schema_lists.h"
#include "dictworkbench/base/main_window_faces.h"
#include "dictworkbench/panes/entry_list_model.h"
#include "dictworkbench/base/workbench_preferences.h"

class WorkbenchEntryListHost : public EntryListHost {
 public:
  WorkbenchEntryListHost(MainWindowPort& owner, LexiscopePrefFile& prefs, SchemaLists& schema)
      : owner_(owner), prefs_(prefs), schema_(schema) {}

  // The search pane's answer; any part of speech while none is set.
  void SetAnyPOSSelected(std::function<bool()> anyPos) { anyPos_ = std::move(anyPos); }

  bool IsAnyPOSSelected() override { return !anyPos_ || anyPos_(); }
  std::vector<std::u16string> SourceInflectionNames(const std::u16string& partOfSpeech) override {
    return schema_.GetSourceInflectionNames(partOfSpeech);
  }
  void PostDeferredUpdate() override { owner_.NoteSelectionChanged(); }
  bool ReadExpandNewGroups() override { return prefs_.ReadBool("LastExpandOrCollapseAll", true); }
  void WriteExpandNewGroups(bool expand) override { prefs_.SetBoolValue("LastExpandOrCollapseAll", expand); }

 private:
  MainWindowPort& owner_;
  LexiscopePrefFile& prefs_;
  SchemaLists& schema_;
  std::function<bool()> anyPos_;
};
