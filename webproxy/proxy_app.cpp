// The proxy's automation object.
#include "webproxy/proxy_app.h"

#include "webproxy/page_cache.h"

#include "platform/rpc/running_object_table.h"
#include "webproxy/proxy_state.h"

HTTPProxyTranslationApp::HTTPProxyTranslationApp(uint16_t firstPort, std::unique_ptr<TaskBarIcon> icon)
    : firstPort_(firstPort), icon_(std::move(icon)) {}

HTTPProxyTranslationApp::~HTTPProxyTranslationApp() {
  // Members are destroyed in reverse order, icon_ before listener_, so this stops the listener
  // while the icon still exists.
  if (listener_) listener_->Stop();
}

HRESULT HTTPProxyTranslationApp::InterfaceSupportsErrorInfo(REFIID riid) {
  return IsEqualGUID(riid, IID_IHTTPProxyTranslationApp) ? S_OK : S_FALSE;
}

HRESULT HTTPProxyTranslationApp::get_Running(LONG* on) {
  if (!on) return E_POINTER;
  // Waits behind a switch in progress, which can hold the lock for up to kBindWaitMs or until the
  // connections have ended.
  std::lock_guard lock(mutex_);
  *on = listener_ ? 1 : 0;
  return S_OK;
}

HRESULT HTTPProxyTranslationApp::put_Running(LONG on) {
  // No port could be bound (WSAEADDRINUSE).
  constexpr DWORD kAddressInUse = 10048;
  std::lock_guard lock(mutex_);
  // Ahead of the early return below, so a start that cannot bind refreshes the icon too.
  if (icon_) icon_->Update();
  if (on) {
    if (!listener_) {
      // Kept in a local until bound: on failure it is destroyed, listener_ stays null and the next
      // true starts afresh.
      auto listener = std::make_unique<ProxyListener>(firstPort_);
      if (listener->WaitForPort(kBindWaitMs) < 0) return HRESULT_FROM_WIN32(kAddressInUse);
      listener_ = std::move(listener);
    }
    // True, true, false leaves 1 and the listener up; a second false stops it, and a further one
    // changes nothing.
    ++count_;
    // A failed registration is tried again at the next true.
    if (cookie_ == 0 && FAILED(RegisterActiveObject(Identity(), CLSID_PagewrightApp, ACTIVEOBJECT_STRONG, &cookie_)))
      cookie_ = 0;
  } else if (count_ > 0 && --count_ == 0) {
    // The strong registration holds a reference to this object; it goes first, so no new client
    // finds the object while the listener winds down.
    if (cookie_ != 0) RevokeActiveObject(cookie_, nullptr);
    cookie_ = 0;
    // Waits for every connection to end.
    listener_.reset();
  }
  return S_OK;
}

HRESULT HTTPProxyTranslationApp::get_ServerPort(INT* port) {
  if (!port) return E_POINTER;
  *port = ServerPort();
  return S_OK;
}

HRESULT HTTPProxyTranslationApp::put_ServerPort(INT port) {
  // firstPort_ is untouched, so this does not choose where the next listener starts looking.
  SetServerPort(port);
  return S_OK;
}

LONG HTTPProxyTranslationApp::RunningCount() {
  std::lock_guard lock(mutex_);
  return count_;
}

namespace {

// A null BSTR counts as an empty string.
std::u16string Wide(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

BSTR NewBstr(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

}  // namespace

HRESULT HTTPProxyTranslationApp::GetPage(BSTR name, BSTR* pageText, BSTR* charSet, BSTR* url) {
  if (!pageText || !charSet || !url) return E_POINTER;
  // No C++ exception may cross the COM boundary.
  try {
    std::u16string text, charset, address;
    // On a miss the three outputs are left unwritten.
    if (!GetProxyPageCache().GetPage(Wide(name), text, charset, address)) return E_INVALIDARG;
    *pageText = NewBstr(text);
    *charSet = NewBstr(charset);
    *url = NewBstr(address);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT HTTPProxyTranslationApp::SetPage(BSTR pageText, BSTR charSet, BSTR url, BSTR* name) {
  if (!name) return E_POINTER;
  try {
    std::u16string stored;
    if (!GetProxyPageCache().SetPage(Wide(pageText), Wide(charSet), Wide(url), stored)) return STG_E_MEDIUMFULL;
    *name = NewBstr(stored);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}
