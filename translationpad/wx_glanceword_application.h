// The pad's automation object ("ZRGlanceword.Application"): the owner of one pad window, driven
// by automation clients through IGlancewordApplication2 and IGlancewordApplication, and by the
// program itself, whose own object stays alive while the pad is resident.
#pragma once

#include <functional>

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "translationpad/glanceword.idl.h"
#include "translationpad/pad_resident.h"
#include "translationpad/wx_main_window.h"

namespace glanceword {

// Puts the program's icon (128) and the tray's (133 while translating as the text changes, 134
// otherwise) into the resource table.
void AddGlancewordIcons();

class GlancewordApplication : public zr::ComObject<zr::DualImpl<IGlancewordApplication2>,
                                                   zr::DualImpl<IGlancewordApplication>, ISupportErrorInfo> {
 public:
  // An object for an automation client: no window until ParentWindow is set.
  GlancewordApplication();
  // The program's own object when `madeByProgram`.
  explicit GlancewordApplication(bool madeByProgram);

  // The window; null until one is made.
  MainWindow* Window() { return window_; }
  // Makes the window (again): a top-level frame, tied to the display's window `owner` when it
  // names one.
  void SetParentWindow(unsigned long owner);
  // Keeps the program alive in the background (one reference) and starts it at log-in, or no
  // longer; with `onlyWhenChanged` the entries are written only when they differ.
  void SetResident(bool resident, bool onlyWhenChanged);
  // The program's start-up reference, given back once the window has been shown (a start hidden
  // in the tray keeps the program until then).
  void ReleaseWhenShown() { releaseWhenShown_ = true; }

  // The program's module lock: every object holds one while it lives; `onLastGone` runs (after
  // the current event) when the last one goes.
  static void SetOnLastObjectGone(std::function<void()> onLastGone);
  static int LiveObjects();
  // The program's own object while it lives, else null.
  static GlancewordApplication* ProgramObject();

  // Beyond the type library.
  HRESULT Hide();
  HRESULT get_HilightEnabled(LONG* on);
  HRESULT put_HilightEnabled(LONG on);
  HRESULT get_HoverWindowEnabled(LONG* on);
  HRESULT put_HoverWindowEnabled(LONG on);

  // IGlancewordApplication2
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
  HRESULT get_ClipboardObserverMode(LONG* on) override;
  HRESULT put_ClipboardObserverMode(LONG on) override;
  HRESULT get_StatusBarShown(LONG* shown) override;
  HRESULT put_StatusBarShown(LONG shown) override;
  HRESULT get_ParentWindow(LONG* window) override;
  HRESULT put_ParentWindow(LONG window) override;
  HRESULT get_ShowTranslationPaneOnly(LONG* on) override;
  HRESULT put_ShowTranslationPaneOnly(LONG on) override;
  HRESULT get_AllowUserSrcInput(LONG* on) override;
  HRESULT put_AllowUserSrcInput(LONG on) override;
  HRESULT get_ShowMenuBar(LONG* on) override;
  HRESULT put_ShowMenuBar(LONG on) override;
  HRESULT get_ShowContextMenu(LONG* on) override;
  HRESULT put_ShowContextMenu(LONG on) override;
  HRESULT get_ApplicationWindowFloats(LONG* on) override;
  HRESULT put_ApplicationWindowFloats(LONG on) override;
  HRESULT get_ShowSysMenu(LONG* on) override;
  HRESULT put_ShowSysMenu(LONG on) override;
  HRESULT get_HelpFilePath(BSTR* path) override;
  HRESULT put_HelpFilePath(BSTR path) override;
  HRESULT get_WindowRectX(INT* x) override;
  HRESULT get_WindowRectY(INT* y) override;
  HRESULT get_WindowRectWidth(INT* width) override;
  HRESULT get_WindowRectHeight(INT* height) override;
  HRESULT SetWindowRect(INT x, INT y, INT width, INT height) override;
  // IGlancewordApplication
  HRESULT show() override;
  HRESULT SetSourceText(BSTR srcText) override;
  HRESULT GetTranslatedText(BSTR* translatedText) override;

  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 protected:
  ~GlancewordApplication() override;

 private:
  HRESULT GetOption(PadOption option, LONG* on);
  HRESULT PutOption(PadOption option, LONG on);
  wxRect WindowRect();
  void DestroyWindow();

  bool madeByProgram_;
  MainWindow* window_ = nullptr;
  unsigned long owner_ = 0;
  bool showSysMenu_ = true;
  bool releaseWhenShown_ = false;
  std::string helpFilePath_;
  PadResidency residency_;
};

}  // namespace glanceword
