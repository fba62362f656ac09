// The workbench's automation object ("ZRLexiscope.Application"): the owner of one main window,
// driven by automation clients (the translation pad, scripts) and by the program itself, whose
// own objects are program-owned. Every object holds one lock on the program while it lives; the
// program ends when the last lock goes.
#pragma once

#include <functional>
#include <string>

#include "dictworkbench/wx_main_window.h"
#include "idl/lexiscope.idl.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

class LexiscopeApplication
    : public zr::ComObject<zr::DualImpl<ILexiscopeApplication2>, zr::DualImpl<ILexiscopeApplication>,
                           zr::DualImpl<IUDEditor>, zr::DualImpl<IUserDictionaryEditor>, ISupportErrorInfo> {
 public:
  // An object for an automation client: no window until one is asked for.
  LexiscopeApplication();
  explicit LexiscopeApplication(bool madeByProgram);

  IUnknown* Unknown() { return static_cast<ILexiscopeApplication2*>(this); }
  MainWindow& Window() { return *window_; }

  // The program's locks: `onLastGone` runs (after the current event) when the last one goes.
  static void SetOnLastLockGone(std::function<void()> onLastGone);
  static int ModuleLocks();

  // Makes the window again: a top-level frame, owned by the display's window `owner` when that
  // is not 0. E_INVALIDARG for an owner that is no top-level window of the display.
  HRESULT SetParentWindow(unsigned long owner);
  // The dictionary the window shows alone (a path or a locator); the program's start-up road
  // passes its create flag, automation clients false. A thrown HRESULT is answered.
  HRESULT OpenDictionaryPath(const std::u16string& path, bool createIfMissing);

  // ILexiscopeApplication2
  HRESULT get_TranslationPreferences(IDispatch** prefs) override;
  HRESULT put_TranslationPreferences(IDispatch* prefs) override;
  HRESULT get_SelectedDictionaries(VARIANT* stringList) override;
  HRESULT put_SelectedDictionaries(VARIANT stringList) override;
  HRESULT LookupString(BSTR lookupSrcText) override;
  HRESULT LookupMatchingObject(IDispatch* lookupObj) override;
  HRESULT Select() override;
  HRESULT get_WindowVisible(LONG* visible) override;
  HRESULT put_WindowVisible(LONG visible) override;
  HRESULT get_WindowTitle(BSTR* title) override;
  HRESULT put_WindowTitle(BSTR title) override;
  HRESULT get_ParentWindow(LONG* parentHWnd) override;
  HRESULT put_ParentWindow(LONG parentHWnd) override;
  HRESULT get_ShowToolBar(LONG* show) override;
  HRESULT put_ShowToolBar(LONG show) override;
  HRESULT get_ShowStatusBar(LONG* show) override;
  HRESULT put_ShowStatusBar(LONG show) override;
  HRESULT get_ShowMenuBar(LONG* show) override;
  HRESULT put_ShowMenuBar(LONG show) override;
  HRESULT get_ShowContextMenu(LONG* show) override;
  HRESULT put_ShowContextMenu(LONG show) override;
  HRESULT get_ShowSystemMenu(LONG* show) override;
  HRESULT put_ShowSystemMenu(LONG show) override;
  HRESULT get_HelpFilePath(BSTR* path) override;
  HRESULT put_HelpFilePath(BSTR path) override;
  HRESULT get_WindowRectX(INT* pos) override;
  HRESULT get_WindowRectY(INT* pos) override;
  HRESULT get_WindowRectWidth(INT* pos) override;
  HRESULT get_WindowRectHeight(INT* pos) override;
  HRESULT SetWindowRect(INT x, INT y, INT width, INT height) override;
  HRESULT put_PreferencesRegistryPath(BSTR base, BSTR product, BSTR section) override;
  HRESULT EditOrAddWord(BSTR lpszWord, BSTR lpszDictionaryName) override;
  HRESULT EditOrAddEntry(IDispatch* newEntry, BSTR srcDictionary, BSTR trgDictionary) override;
  // ILexiscopeApplication and IUDEditor
  HRESULT show() override;
  HRESULT get_TranslationPreferences(IUnknown** prefs) override;
  HRESULT put_TranslationPreferences(IUnknown* prefs) override;
  HRESULT get_ApplicationTitleSuffix(BSTR* title) override;
  HRESULT put_ApplicationTitleSuffix(BSTR title) override;
  // IUDEditor
  HRESULT OpenDictionary(BSTR lpszDictionaryName) override;
  HRESULT AddWordToUserDictionary(BSTR lpszDictionaryName, BSTR lpszWord) override;
  HRESULT GetNameOfDictionary(BSTR* bstrNameOfDictionary) override;
  HRESULT AddWordToUDWithInflections(BSTR lpszDictionaryName, VARIANT_BOOL bEditEntry, BSTR EnglishString,
                                     SHORT nGrossPOS, SHORT nInflectionNum, SHORT nTransitivityType,
                                     SHORT nPrepositionType, BSTR JapaneseString, BSTR Inflection1, BSTR Inflection2,
                                     BSTR Inflection3, BSTR Inflection4) override;
  // IUserDictionaryEditor
  HRESULT get_DictionaryPath(BSTR* path) override;
  HRESULT put_DictionaryPath(BSTR path) override;
  HRESULT show(LONG showIt) override;
  HRESULT EditOrAddEntry(BSTR lpszWord) override;
  HRESULT EditOrAddEntryEx(VARIANT_BOOL bEditEntry, BSTR srcString, ULONG srcPOS, BSTR trgString,
                           ULONG trgPOS) override;

  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 protected:
  ~LexiscopeApplication() override;

 private:
  // The window's rectangle for the automation properties, refreshed from the screen when the
  // window exists.
  RECT WindowRect();
  void BringToFront();
  void DestroyWindow();

  MainWindow* window_;
  bool programOwned_;
  // The lock taken when a client's object became program-owned.
  bool extraLock_ = false;
  unsigned long owner_ = 0;
};
