// The workbench's application object: the owner of one main window, with the calls start-up
// makes, answering "Select" and "show" to a second start that finds it in the running object
// table. It lives as long as references to it are held; its window shown holds one.
#pragma once

#include <string>

#include "dictworkbench/wx_main_window.h"
#include "platform/com/com_object.h"
#include "platform/com/oleauto.h"

class LexiscopeApplication : public zr::ComObject<IDispatch> {
 public:
  explicit LexiscopeApplication(bool madeByProgram);
  ~LexiscopeApplication() override;

  IUnknown* Unknown() { return static_cast<IDispatch*>(this); }
  MainWindow& Window() { return *window_; }

  // Makes the window under `parent` (null: a top-level window) unless it exists.
  void SetParentWindow(wxWindow* parent);
  void SetWindowRect(int left, int top, int width, int height);
  // Shows the window and brings it to the front.
  void Select();
  void Show(bool show);
  // The dictionary the window opens on its own, as the engine's locator.
  void SetDictionaryPath(const std::u16string& path);

  // IDispatch: the two methods by name, without type information.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT* argumentError) override;

 private:
  MainWindow* window_;
};
