// The entry editor panel: which editor shows the selected entries (the engine's, the generic
// one, or a placeholder view), the save question before a changed entry is left, the Save,
// Revert and New Entry commands, and the editor's place and scrolling inside the panel. Its
// window is reached through EditorPanelView, the main window through EditorPanelOwner.
#pragma once

#include <array>

#include <string>
#include <vector>

#include "appframework/idle_owner.h"
#include "dictworkbench/editors/editor_panel_owner.h"
#include "dictworkbench/editors/entry_editor_ref.h"
#include "dictworkbench/panes/search_strip_model.h"  // SetCurrentEntryCancelledByUser

class EditorCallback;

class DictEntryEditor : public IdleOwner::Idler {
 public:
  DictEntryEditor(EditorPanelOwner& owner, EditorPanelView& view, EditorMaker& maker);
  ~DictEntryEditor() override;
  DictEntryEditor(const DictEntryEditor&) = delete;
  DictEntryEditor& operator=(const DictEntryEditor&) = delete;

  // Makes the five local editors as children of the panel's window (its creation).
  void CreateLocalEditors();

  // Chooses the editor for the entries (none, one, or two standing for several) and gives it
  // the entry; throws SetCurrentEntryCancelledByUser when the user keeps the changed entry.
  void SetEntries(const std::vector<CachedEntryRef>& entries, bool newEntry, const std::u16string& dictionary,
                  const std::string& reason);
  void ClearEntries(const std::string& reason);
  void SetCurrentEntry(const CachedEntryRef& entry, const std::string& reason, bool newEntry,
                       const std::u16string& dictionary);
  void SaveEntry(bool selectAfterwards);
  void AddNewEntry(const std::u16string& dictionary);
  void UpdateEngineEditor(IDispatch* browsing);

  void RefreshEditorState();
  void InvalidateEditorState(bool force);
  bool IsEmpty() const;
  bool IsDirty();
  bool IsNewEntry();
  zr::ComPtr<IDispatch> GetEditedEntry();
  void NotifyLearningCountsChanged();
  void NotifyLearningCountChanged();

  // Commands: New Entry (5021), Save Entry (5022), Revert Entry (5023), editor options (5024),
  // the engine editor's help (5026), New Entry in the n-th user dictionary (5300 + n).
  void OnNewEntry();
  bool CanNewEntry();
  void OnSaveEntry();
  bool CanSaveEntry();
  void OnRevertEntry();
  bool CanRevertEntry();
  void OnEditorOptions(LONG ownerWindow);
  bool CanEditorOptions();
  void OnEditorHelp();
  bool CanEditorHelp() const { return static_cast<bool>(engineEditor_); }
  void OnNewEntryIn(int command);
  // Which user dictionary the New Entry menu chose when there are several: their display names,
  // the chosen position (or none) comes back through OnNewEntryIn.
  std::vector<std::u16string> NewEntryMenuNames() { return owner_.GetUserDictionaryNames(true); }

  // The panel's window is being shown or hidden; hiding leaves the entry ("closing").
  void OnShowWindow(bool show);
  void OnSize(bool mouseButtonDown);
  void OnScroll(bool vertical, int request, int trackPosition);
  int DoIdleWork() override;
  void Layout();

  // What the editors' callback reaches.
  void NoteDirtyStatus(bool dirty) { dirty_ = dirty; }
  EditorPanelOwner& Owner() { return owner_; }
  const CachedEntryRef& CurrentEntry() const { return current_; }
  // The user dictionary of the entry shown (mangled name): the one a new entry goes to.
  const std::u16string& EntryDictionary() const { return entryDictionary_; }
  const EntryEditorRef& CurrentEditor() const { return editor_; }
  bool IsEngineEditorCurrent() const;
  EditorCallback* Callback() const { return callback_; }
  bool LoadFailed() const { return loadFailed_; }

  // The process-wide record that stands for no entry.
  static const CachedEntryRef& EmptyRecord();

 private:
  zr::ComPtr<IDispatch> MakeErrorSink();
  void GiveCallbackTo(const EntryEditorRef& editor);
  void ReleaseEngineEditor();
  // A fresh entry of the user dictionary for the generic editor, or null when the engine makes
  // none there; failing calls throw their HRESULT.
  CachedEntryRef MakeNewEntryRecord(const std::u16string& dictionary);

  EditorPanelOwner& owner_;
  EditorPanelView& view_;
  EditorMaker& maker_;
  CachedEntryRef current_;
  bool showing_ = false;
  std::u16string engineProgId_;
  std::u16string entryDictionary_;
  zr::ComPtr<IDispatch> emptyView_, noEntryView_, severalView_, cannotDisplayView_, genericEditor_;
  zr::ComPtr<IUnknown> engineEditor_;
  EntryEditorRef editor_;
  bool dirty_ = false;
  bool hasOptions_ = false;
  bool anyUserDictionary_ = false;
  LONG minWidth_ = 0, minHeight_ = 0;
  LONG editorWidth_ = 0, editorHeight_ = 0;
  LONG rectLeft_ = 0, rectTop_ = 0, rectRight_ = 0, rectBottom_ = 0;
  bool sizeFlag_ = false;
  bool visible_ = false;
  bool newEntry_ = false;
  bool stateValid_ = false;
  bool loadFailed_ = false;
  bool lacksOwnerInterface_ = true;
  EditorCallback* callback_ = nullptr;
  bool layoutPending_ = true;
  // The scroll bars as last set (range, page, position; horizontal, then vertical).
  std::array<std::array<int, 3>, 2> scrollBars_{{{-1, -1, -1}, {-1, -1, -1}}};
};
