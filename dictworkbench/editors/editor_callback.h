// The callback every entry editor is given: it reports the editor's changes to the panel and
// reaches the workbench's commands. Once the panel is gone every call answers E_FAIL.
#pragma once

#include "idl/entry_editor.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

class DictEntryEditor;

class EditorCallback : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingEntryEditorOwner>, ISupportErrorInfo> {
 public:
  explicit EditorCallback(DictEntryEditor* panel) : panel_(panel) {}
  void DetachPanel() { panel_ = nullptr; }

  HRESULT DirtyStatusChanged(LONG dirty) override;
  HRESULT get_Maximized(LONG* maximized) override;
  HRESULT put_Maximized(LONG maximized) override;
  // The texts of the enabled items of menu 4105 after their update handlers ran.
  HRESULT get_ContextMenuAdditions(VARIANT* texts) override;
  HRESULT ContextMenuAdditionChosen(BSTR text) override;
  // "Save Entry" (exactly) saves; any other text does nothing.
  HRESULT CommandInvoked(BSTR command) override;
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 private:
  DictEntryEditor* panel_;
};
