// The workbench's own entry editors: the dialog base every local editor derives from, the COM
// object that gives such a dialog the entry-editor interfaces, and the placeholder view that
// shows one fixed message.
#pragma once

#include <string>

#include "idl/entry_editor.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

class wxPanel;
class wxStaticText;
class wxWindow;

// A modeless child dialog, made from its template when the panel gives it a parent window. Its
// operations are those of the entry-editor interfaces; the window operations answer zero or
// false while there is no window.
class EntryView_LocalDialog {
 public:
  explicit EntryView_LocalDialog(std::string resourceName);
  virtual ~EntryView_LocalDialog();
  EntryView_LocalDialog(const EntryView_LocalDialog&) = delete;
  EntryView_LocalDialog& operator=(const EntryView_LocalDialog&) = delete;

  virtual HRESULT get_Entry(IDispatch** entry) = 0;
  virtual HRESULT put_Entry(IDispatch* entry) = 0;
  virtual HRESULT get_DictionaryBrowsing(IDispatch** browsing) = 0;
  virtual HRESULT put_DictionaryBrowsing(IDispatch* browsing) = 0;
  virtual HRESULT get_ErrorLogger(IDispatch** logger) = 0;
  virtual HRESULT put_ErrorLogger(IDispatch* logger) = 0;
  virtual HRESULT get_Dirty(LONG* dirty) = 0;
  virtual HRESULT get_EditorStatus(LONG* status) = 0;
  virtual HRESULT GetSizeInfo(LONG* preferredWidth, LONG* preferredHeight, LONG* minimumWidth, LONG* minimumHeight,
                              LONG* sizeFlag) = 0;
  virtual HRESULT SupportsFeature(LONG* supported, LONG feature) = 0;
  virtual HRESULT Save() = 0;
  virtual HRESULT LearningCountsChanged() = 0;
  virtual HRESULT LearningCountChanged(BSTR inflectionName, float count) = 0;
  // A window handle of this process (the panel's); an unknown one is refused with E_INVALIDARG.
  virtual HRESULT put_ParentWindow(LONG window);
  virtual HRESULT get_ParentWindow(LONG* window);
  virtual HRESULT get_Visible(LONG* visible);
  virtual HRESULT put_Visible(LONG visible);
  virtual HRESULT get_Left(LONG* left);
  virtual HRESULT get_Top(LONG* top);
  virtual HRESULT get_Width(LONG* width);
  virtual HRESULT get_Height(LONG* height);
  virtual HRESULT Move(LONG x, LONG y, LONG width, LONG height);
  virtual HRESULT get_NewEntry(LONG* newEntry);
  virtual HRESULT put_NewEntry(LONG newEntry);
  virtual HRESULT ShowOptions(LONG parentWindow);
  virtual HRESULT get_EditorFlags(LONG* flags);
  virtual HRESULT get_HasOptions(LONG* hasOptions);
  virtual HRESULT ShowHelp();

  IDispatch* EditorOwner() const { return owner_; }
  // Keeps one reference to the new owner and drops the old one's.
  void SetEditorOwner(IDispatch* owner);
  wxPanel* Window() const { return window_; }

 protected:
  virtual void LayoutControls() {}
  virtual void InitControls() {}
  // The dialog base units (pixels of 4 horizontal and 8 vertical dialog units), of the window.
  int BaseUnitX() const;
  int BaseUnitY() const;
  int CreatedWidth() const { return createdWidth_; }
  int CreatedHeight() const { return createdHeight_; }

 private:
  std::string resourceName_;
  IDispatch* owner_ = nullptr;
  wxPanel* window_ = nullptr;
  int createdWidth_ = 0, createdHeight_ = 0;
};

// The COM face of one local dialog, which it owns.
class EntryView_Local : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingEntryEditor2>,
                                             zr::DualImpl<IDictionaryBrowsingEntryEditor>, ISupportErrorInfo> {
 public:
  explicit EntryView_Local(EntryView_LocalDialog* dialog) : dialog_(dialog) {}

  HRESULT get_DictionaryBrowsing(IDispatch** v) override { return dialog_->get_DictionaryBrowsing(v); }
  HRESULT put_DictionaryBrowsing(IDispatch* v) override { return dialog_->put_DictionaryBrowsing(v); }
  HRESULT get_Entry(IDispatch** v) override { return dialog_->get_Entry(v); }
  HRESULT put_Entry(IDispatch* v) override { return dialog_->put_Entry(v); }
  HRESULT get_ErrorLogger(IDispatch** v) override { return dialog_->get_ErrorLogger(v); }
  HRESULT put_ErrorLogger(IDispatch* v) override { return dialog_->put_ErrorLogger(v); }
  HRESULT get_ParentWindow(LONG* v) override { return dialog_->get_ParentWindow(v); }
  HRESULT put_ParentWindow(LONG v) override { return dialog_->put_ParentWindow(v); }
  HRESULT get_Left(LONG* v) override { return dialog_->get_Left(v); }
  HRESULT get_Top(LONG* v) override { return dialog_->get_Top(v); }
  HRESULT get_Width(LONG* v) override { return dialog_->get_Width(v); }
  HRESULT get_Height(LONG* v) override { return dialog_->get_Height(v); }
  HRESULT Move(LONG x, LONG y, LONG w, LONG h) override { return dialog_->Move(x, y, w, h); }
  HRESULT GetSizeInfo(LONG* pw, LONG* ph, LONG* mw, LONG* mh, LONG* flag) override {
    return dialog_->GetSizeInfo(pw, ph, mw, mh, flag);
  }
  HRESULT get_Visible(LONG* v) override { return dialog_->get_Visible(v); }
  HRESULT put_Visible(LONG v) override { return dialog_->put_Visible(v); }
  HRESULT get_Dirty(LONG* v) override { return dialog_->get_Dirty(v); }
  HRESULT get_EditorStatus(LONG* v) override { return dialog_->get_EditorStatus(v); }
  HRESULT Save() override { return dialog_->Save(); }
  HRESULT get_NewEntry(LONG* v) override { return dialog_->get_NewEntry(v); }
  HRESULT put_NewEntry(LONG v) override { return dialog_->put_NewEntry(v); }
  HRESULT ShowOptions(LONG v) override { return dialog_->ShowOptions(v); }
  HRESULT LearningCountsChanged() override { return dialog_->LearningCountsChanged(); }
  HRESULT LearningCountChanged(BSTR name, float count) override { return dialog_->LearningCountChanged(name, count); }
  HRESULT get_EditorFlags(LONG* v) override { return dialog_->get_EditorFlags(v); }
  HRESULT get_HasOptions(LONG* v) override { return dialog_->get_HasOptions(v); }
  HRESULT ShowHelp() override { return dialog_->ShowHelp(); }
  HRESULT get_EditorOwner(IDispatch** owner) override;
  HRESULT put_EditorOwner(IDispatch* owner) override;
  HRESULT SupportsFeature(LONG* supported, LONG feature) override {
    return dialog_->SupportsFeature(supported, feature);
  }
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 protected:
  ~EntryView_Local() override { delete dialog_; }

 private:
  EntryView_LocalDialog* dialog_;
};

// A view that shows one fixed message (template 850) in place of an entry.
class EntryView_Problem : public EntryView_LocalDialog {
 public:
  // `message` in UTF-8.
  explicit EntryView_Problem(std::string message);

  HRESULT get_Entry(IDispatch** entry) override;
  HRESULT put_Entry(IDispatch*) override { return S_OK; }
  HRESULT get_DictionaryBrowsing(IDispatch** browsing) override;
  HRESULT put_DictionaryBrowsing(IDispatch*) override { return S_OK; }
  HRESULT get_ErrorLogger(IDispatch** logger) override;
  HRESULT put_ErrorLogger(IDispatch*) override { return S_OK; }
  HRESULT get_Dirty(LONG* dirty) override;
  HRESULT get_EditorStatus(LONG* status) override;
  // Preferred: the created size; least: 30 by 5 base units; all 0 for the empty message.
  HRESULT GetSizeInfo(LONG* preferredWidth, LONG* preferredHeight, LONG* minimumWidth, LONG* minimumHeight,
                      LONG* sizeFlag) override;
  HRESULT SupportsFeature(LONG*, LONG) override { return S_OK; }
  HRESULT Save() override { return S_OK; }
  HRESULT LearningCountsChanged() override { return S_OK; }
  HRESULT LearningCountChanged(BSTR, float) override { return S_OK; }

 protected:
  void InitControls() override;
  void LayoutControls() override;

 private:
  std::string message_;
  wxStaticText* text_ = nullptr;
};

// Wraps a new local dialog in its COM object, with one reference.
zr::ComPtr<IDispatch> MakeLocalEditor(EntryView_LocalDialog* dialog);
