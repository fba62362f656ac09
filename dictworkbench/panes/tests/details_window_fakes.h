// A main window for the Details pane shown without the workbench: it records what the pane tells
// it, keeps a private preference file and hands out a browsing object of the test's choice.
#pragma once

#include <exception>
#include <vector>

#include "dictworkbench/panes/tests/details_fakes.h"
#include "dictworkbench/panes/wx_details_pane.h"

namespace details_testing {

class RecordingWindowHost : public DetailsWindowHost {
 public:
  RecordingHost rows;  // the rows' part
  LexiscopePrefFile prefs;
  MainWindowPanel* active = nullptr;
  int editorShown = 0;
  int learningChanges = 0;
  std::vector<MenuItem> menus;
  std::vector<std::exception_ptr> failures;

  bool EditorHoldsNewEntry() override { return rows.EditorHoldsNewEntry(); }
  void ShowEntriesInEditor(const std::vector<CachedEntryRef>& records) override { rows.ShowEntriesInEditor(records); }
  zr::ComPtr<IDispatch> BrowsingObject() override { return rows.BrowsingObject(); }
  void EntriesDeleted(const std::vector<CachedEntryRef>& records) override { rows.EntriesDeleted(records); }
  void NotifyLearningCountsChanged() override { rows.NotifyLearningCountsChanged(); }
  void SetActivePanel(MainWindowPanel* panel) override { active = panel; }
  bool IsActivePanel(const MainWindowPanel* panel) override { return panel == active; }
  void ShowEntryEditor() override { ++editorShown; }
  void NotifyLearningCountChanged(const CachedEntryRef&) override { ++learningChanges; }
  bool ContextMenusShown() override { return true; }
  void ShowContextMenu(const MenuItem& menu, const wxPoint&) override { menus.push_back(menu); }
  void ReportFailure(std::exception_ptr failure) override { failures.push_back(failure); }
  LexiscopePrefFile& Preferences() override { return prefs; }
  std::u16string SourceLanguage() override { return u"English"; }
  std::u16string TranslationLanguage() override { return u"Japanese"; }
};

}  // namespace details_testing
