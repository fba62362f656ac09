// Keyglint's automation object.
#include "popuptranslator/wx_keyglint_application.h"

#include <wx/app.h>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace keyglint {

namespace {

// Wraps one pop-up window in a COM object, with most calls going straight to window_ or its
// Driver(). The count of live objects rises in the constructor and falls in the destructor, and
// the last one to go queues the callback given to SetOnLastObjectGone. Titles and help paths are
// UTF-8 inside and UTF-16 at the interface, while source and translated text is passed on as
// UTF-16.
int liveObjects = 0;
// Not a counted reference: it does not keep the object alive, and users must expect null.
KeyglintApplication* programObject = nullptr;
std::function<void()>& OnLastGone() {
  static std::function<void()> onLastGone;
  return onLastGone;
}

}  // namespace

KeyglintApplication::KeyglintApplication() : KeyglintApplication(false) {}

// The window gets two callbacks to hold and release this object. Each AddRef made through the
// first needs a Release through the second, or the destructor never runs.
KeyglintApplication::KeyglintApplication(bool madeByApp)
    : window_(
          madeByApp, [this] { AddRef(); }, [this] { Release(); }) {
  ++liveObjects;
  if (madeByApp) programObject = this;
}

KeyglintApplication::~KeyglintApplication() {
  // Compared first, because the end of a client's object must not clear the program's pointer.
  if (programObject == this) programObject = nullptr;
  window_.DestroyFrame();
  // The count falls first, whether or not there is a callback or an app: from 2 to 1 nothing more
  // happens, from 1 to 0 the callback is queued. CallAfter lets it run from the event loop, not in
  // the middle of the Release that ended this object.
  if (--liveObjects == 0 && OnLastGone() && wxTheApp) wxTheApp->CallAfter(OnLastGone());
}

void KeyglintApplication::SetOnLastObjectGone(std::function<void()> onLastGone) {
  OnLastGone() = std::move(onLastGone);
}

int KeyglintApplication::LiveObjects() { return liveObjects; }

KeyglintApplication* KeyglintApplication::ProgramObject() { return programObject; }

// Null stands for two cases: no frame, or a frame without a parent.
wxWindow* KeyglintApplication::GetParentWindow() { return window_.Frame() ? window_.Frame()->GetParent() : nullptr; }

void KeyglintApplication::SetParentWindow(wxWindow* parent) { window_.CreateFrame(parent); }

HRESULT KeyglintApplication::GetEngineEtc(IDispatch** engine, IDispatch** prefs, IDispatch** tEngineSpec) {
  if (!engine || !prefs || !tEngineSpec) return E_POINTER;
  *engine = *prefs = *tEngineSpec = nullptr;
  return zr::CallGuarded([&] {
    MainWindow& driver = window_.Driver();
    // Held in smart pointers until all three are there. If a later call throws, the earlier
    // references are released and the caller's pointers stay null; Detach then passes each
    // reference to the caller.
    zr::ComPtr<IDispatch> e = driver.GetEngine();
    zr::ComPtr<IDispatch> p = driver.GetCurrentEnginePreferences();
    // An engine given by a client often comes without its description: null then.
    zr::ComPtr<IDispatch> s(driver.GetSuite().Specification().Dispatch());
    *engine = e.Detach();
    *prefs = p.Detach();
    *tEngineSpec = s.Detach();
  });
}

HRESULT KeyglintApplication::SetEngineEtc(IDispatch* engine, IDispatch* prefs, IDispatch* tEngineSpec) {
  return zr::CallGuarded([&] { window_.Driver().SetEngineEtc(engine, prefs, tEngineSpec); });
}

HRESULT KeyglintApplication::Select() {
  window_.Select();
  return S_OK;
}

HRESULT KeyglintApplication::get_WindowVisible(LONG* visible) {
  if (!visible) return E_POINTER;
  *visible = window_.IsVisible() ? 1 : 0;
  return S_OK;
}

HRESULT KeyglintApplication::put_WindowVisible(LONG visible) {
  // Any value but 0 shows the window, so both 1 and an automation client's -1 for true work.
  window_.ShowWindow(visible != 0);
  return S_OK;
}

HRESULT KeyglintApplication::get_WindowTitle(BSTR* title) {
  // A failure code from PutBstr is thrown so that it leaves through the guard, like an exception
  // from the conversion.
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(title, zr::Utf8ToUtf16(window_.Title()))); });
}

HRESULT KeyglintApplication::put_WindowTitle(BSTR title) {
  return zr::CallGuarded([&] { window_.SetTitle(zr::Utf16ToUtf8(zr::BstrText(title))); });
}

HRESULT KeyglintApplication::get_SourceText(BSTR* text) {
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(text, window_.Driver().GetSourceText())); });
}

HRESULT KeyglintApplication::put_SourceText(BSTR text) {
  return zr::CallGuarded([&] { window_.Driver().SetSourceText(zr::BstrText(text)); });
}

HRESULT KeyglintApplication::get_TranslatedText(BSTR* text) {
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(text, window_.Driver().GetTranslationText())); });
}

HRESULT KeyglintApplication::get_HelpFilePath(BSTR* path) {
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(path, zr::Utf8ToUtf16(window_.HelpPath()))); });
}

HRESULT KeyglintApplication::put_HelpFilePath(BSTR path) {
  return zr::CallGuarded([&] { window_.SetHelpPath(zr::Utf16ToUtf8(zr::BstrText(path))); });
}

HRESULT KeyglintApplication::get_WindowRectX(INT* x) {
  if (!x) return E_POINTER;
  *x = window_.WindowRect().left;
  return S_OK;
}

HRESULT KeyglintApplication::get_WindowRectY(INT* y) {
  if (!y) return E_POINTER;
  *y = window_.WindowRect().top;
  return S_OK;
}

HRESULT KeyglintApplication::get_WindowRectWidth(INT* width) {
  if (!width) return E_POINTER;
  *width = window_.WindowRect().Width();
  return S_OK;
}

HRESULT KeyglintApplication::get_WindowRectHeight(INT* height) {
  if (!height) return E_POINTER;
  *height = window_.WindowRect().Height();
  return S_OK;
}

HRESULT KeyglintApplication::SetWindowRect(INT x, INT y, INT width, INT height) {
  // Turns a corner and a size into edges: 100, 50, 300, 200 becomes {100, 50, 400, 250}.
  window_.SetWindowRect({x, y, x + width, y + height});
  return S_OK;
}

HRESULT KeyglintApplication::InterfaceSupportsErrorInfo(REFIID riid) {
  // S_FALSE is a success code too, so a caller has to compare with S_OK rather than use SUCCEEDED.
  return IsEqualGUID(riid, IID_IKeyglintApplication) ? S_OK : S_FALSE;
}

}  // namespace keyglint
