// The two interface pointers of one entry editor (either may be missing), compared by the
// newer one.
#pragma once

#include "idl/entry_editor.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"

class EntryEditorRef {
 public:
  EntryEditorRef() = default;
  // Asks any interface pointer of an editor for both editor interfaces.
  explicit EntryEditorRef(IUnknown* editor) {
    if (!editor) return;
    editor->QueryInterface(IDictionaryBrowsingEntryEditor2::iid, v2_.ReleaseAndGetVoidAddress());
    editor->QueryInterface(IDictionaryBrowsingEntryEditor::iid, v1_.ReleaseAndGetVoidAddress());
  }

  // The editor's operations; throws E_NOINTERFACE when it has neither interface.
  IDictionaryBrowsingEntryEditor* GetEditor() const {
    if (!v1_) throw zr::ComError(E_NOINTERFACE);
    return v1_.Get();
  }
  IDictionaryBrowsingEntryEditor2* Version2() const { return v2_.Get(); }
  // The editor's identity: the newer interface when present, else the older.
  IUnknown* GetObject() const { return v2_ ? static_cast<IUnknown*>(v2_.Get()) : static_cast<IUnknown*>(v1_.Get()); }
  explicit operator bool() const { return GetObject() != nullptr; }
  bool SameEditor(const EntryEditorRef& other) const { return GetObject() == other.GetObject(); }

 private:
  zr::ComPtr<IDictionaryBrowsingEntryEditor> v1_;
  zr::ComPtr<IDictionaryBrowsingEntryEditor2> v2_;
};
