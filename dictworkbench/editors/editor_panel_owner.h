// What the entry editor panel asks of the main window, of its own window and of the makers of
// editors.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dictworkbench/errors/error_logging_window.h"
#include "dictworkbench/base/cached_entry_ref.h"
#include "platform/com/com_ptr.h"
#include "platform/com/oleauto.h"

// The main window's operations the panel calls.
class EditorPanelOwner {
 public:
  virtual ~EditorPanelOwner() = default;
  // The search pane holds look-up criteria (a look-up text, or the mode "All Entries").
  virtual bool HasLookupCriteria() = 0;
  virtual zr::ComPtr<IDispatch> GetBrowsingObject() = 0;
  // A browsing object over just the named dictionaries; throws the HRESULT of a failure.
  virtual zr::ComPtr<IDispatch> CreateBrowsingForDictionaries(const std::vector<std::u16string>& names) = 0;
  virtual bool IsEditorMaximized() = 0;
  virtual void SetEditorMaximized(bool maximized) = 0;
  // The adding-a-new-entry and discard-once marks, each read and cleared.
  virtual bool TakeAddingNewEntryMark() = 0;
  virtual bool TakeDiscardOnceMark() = 0;
  virtual void WithdrawPendingNewEntryRequest() = 0;
  virtual void StartNewEntry() = 0;
  virtual void DeselectAllEntries() = 0;
  // Looks the saved entry up again so that the lists show and select it.
  virtual void ShowSavedEntry(const std::u16string& dictionary, IDispatch* entry) = 0;
  virtual void ShowNewSavedEntry(const std::u16string& dictionary, IDispatch* entry) = 0;
  virtual void RefreshEntry(const CachedEntryRef& record) = 0;
  virtual void RefreshDictionariesPane() = 0;
  // Mangled names (false) or display names (true) of the open user dictionaries.
  virtual std::vector<std::u16string> GetUserDictionaryNames(bool displayNames) = 0;
  virtual workbench::ErrorPane* GetErrorPane() = 0;
  virtual void AdjustErrorPaneHeight() = 0;
  virtual workbench::ErrorLoggingWindow& GetErrorLoggingWindow() = 0;
  // Raised while the panel saves or passes learning changes to the editor.
  virtual void ChangeBusyCount(int delta) = 0;
  // The workbench's preference file: REG_DWORD truth values.
  virtual bool ReadPreference(const char* name, bool fallback) = 0;
  virtual void WritePreference(const char* name, bool value) = 0;
  // Dialog 802 over the panel with the reason in place of "^0": 1 Save, 2 Cancel, 7 Discard.
  virtual int AskToSaveChanges(const std::string& reason) = 0;
  // Runs the command's update handler: whether it is enabled, and its text when the handler set
  // one.
  virtual bool UpdateCommand(int command, std::optional<std::string>& text) = 0;
  virtual void SendCommand(int command) = 0;
  // Reports a failure that nothing else reported, through the framework's report table.
  virtual void ReportFailure(HRESULT failure) = 0;
};

// The panel's own window.
class EditorPanelView {
 public:
  virtual ~EditorPanelView() = default;
  // The handle editors take as their parent window.
  virtual LONG WindowHandle() = 0;
  virtual bool IsWindowVisible() = 0;
  // Asks for an idle pass soon.
  virtual void PostKickIdle() = 0;
  virtual void GetPanelClientSize(int& width, int& height) = 0;
  // Resizes the panel in place so that its client area has that size.
  virtual void SetPanelClientSize(int width, int height) = 0;
  // Scroll bar of one direction: range 0..maximum, page, position (clamped by the caller).
  virtual void SetScrollBar(bool vertical, int maximum, int page, int position) = 0;
  virtual int GetScrollPosition(bool vertical) = 0;
  virtual void SetScrollPosition(bool vertical, int position) = 0;
  // A point of the screen in the panel's client coordinates.
  virtual void ScreenToPanel(LONG& x, LONG& y) = 0;
  // Offers the user dictionaries by display name at the pointer; the chosen one comes back as
  // command 5300 + its position.
  virtual void PopUpNewEntryMenu(const std::vector<std::u16string>& displayNames) = 0;
};

// Makes the panel's editors.
class EditorMaker {
 public:
  virtual ~EditorMaker() = default;
  // A local placeholder view showing `message` (UTF-8), with one reference.
  virtual zr::ComPtr<IDispatch> MakeProblemView(const std::string& message) = 0;
  // The local generic editor, with one reference.
  virtual zr::ComPtr<IDispatch> MakeGenericEditor() = 0;
  // The engine's editor of that ProgID; throws the HRESULT of a failure to find or start it.
  virtual zr::ComPtr<IUnknown> MakeEngineEditor(const std::u16string& progId) = 0;
};
