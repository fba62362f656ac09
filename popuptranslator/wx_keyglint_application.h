// Keyglint's automation object ("ZRKeyglint.Application"): the owner of one pop-up window, driven
// by automation clients through IKeyglintApplication and by the program itself.
#pragma once

#include <functional>

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "popuptranslator/keyglint.idl.h"
#include "popuptranslator/wx_popup_window.h"

namespace keyglint {

class KeyglintApplication : public zr::ComObject<zr::DualImpl<IKeyglintApplication>, ISupportErrorInfo> {
 public:
  // An object for an automation client: no window until ParentWindow is set.
  KeyglintApplication();
  // The program's own object when `madeByApp`: its window is the program's window.
  explicit KeyglintApplication(bool madeByApp);

  PopupWindow& Window() { return window_; }
  IUnknown* Unknown() { return static_cast<IKeyglintApplication*>(this); }

  // Outside the type library: the window's parent, and making the window (again) under one.
  wxWindow* GetParentWindow();
  void SetParentWindow(wxWindow* parent);

  // The program's module lock: every object holds one while it lives; `onLastGone` runs (after
  // the current event) when the last one goes.
  static void SetOnLastObjectGone(std::function<void()> onLastGone);
  static int LiveObjects();
  // The program's own object while it lives, else null.
  static KeyglintApplication* ProgramObject();

  HRESULT GetEngineEtc(IDispatch** engine, IDispatch** prefs, IDispatch** tEngineSpec) override;
  HRESULT SetEngineEtc(IDispatch* engine, IDispatch* prefs, IDispatch* tEngineSpec) override;
  HRESULT Select() override;
  HRESULT get_WindowVisible(LONG* visible) override;
  HRESULT put_WindowVisible(LONG visible) override;
  HRESULT get_WindowTitle(BSTR* title) override;
  HRESULT put_WindowTitle(BSTR title) override;
  HRESULT get_SourceText(BSTR* text) override;
  HRESULT put_SourceText(BSTR text) override;
  HRESULT get_TranslatedText(BSTR* text) override;
  HRESULT get_HelpFilePath(BSTR* path) override;
  HRESULT put_HelpFilePath(BSTR path) override;
  HRESULT get_WindowRectX(INT* x) override;
  HRESULT get_WindowRectY(INT* y) override;
  HRESULT get_WindowRectWidth(INT* width) override;
  HRESULT get_WindowRectHeight(INT* height) override;
  HRESULT SetWindowRect(INT x, INT y, INT width, INT height) override;
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 protected:
  ~KeyglintApplication() override;

 private:
  PopupWindow window_;
};

}  // namespace keyglint
