// The proxy program's one automation object: a counted switch that starts and stops the listener,
// and the running-object-table entry that keeps the program alive while the proxy runs.
#pragma once

#include <memory>
#include <mutex>

#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "webproxy/pagewright.idl.h"
#include "webproxy/proxy_listener.h"
#include "webproxy/task_bar_icon.h"

class HTTPProxyTranslationApp
    : public zr::ComObject<zr::DualImpl<IHTTPProxyTranslationApp2>, zr::DualImpl<IHTTPProxyTranslationApp>,
                           zr::DualImpl<IZRProxyPageCache>, ISupportErrorInfo> {
 public:
  // How long switching on waits for the listener to bind.
  static constexpr unsigned kBindWaitMs = 5000;

  // firstPort: where the listener starts looking for a free port. icon: the tray icon, refreshed at every switch of
  // Running and taken away with the object; null where the program has no desktop.
  explicit HTTPProxyTranslationApp(uint16_t firstPort = ProxyListener::kFirstPort,
                                   std::unique_ptr<TaskBarIcon> icon = nullptr);

  // 1 while the listener runs.
  HRESULT get_Running(LONG* on) override;
  // A counted switch: every true adds one, every false takes one away (never below 0); the proxy
  // runs while the count is above 0. A true that starts the proxy answers only once the listener
  // is bound, and fails (the count unchanged) when it cannot bind. Either way the tray icon is refreshed.
  HRESULT put_Running(LONG on) override;
  // The port the proxy listens on, -1 while it does not.
  HRESULT get_ServerPort(INT* port) override;
  // Stored until the next bind or stop.
  HRESULT put_ServerPort(INT port) override;

  // The page cache: a missing name gives E_INVALIDARG; a page larger than the whole cache is
  // refused with STG_E_MEDIUMFULL.
  HRESULT GetPage(BSTR name, BSTR* pageText, BSTR* charSet, BSTR* url) override;
  HRESULT SetPage(BSTR pageText, BSTR charSet, BSTR url, BSTR* name) override;

  // S_OK for IHTTPProxyTranslationApp, S_FALSE for any other interface.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  LONG RunningCount();

 protected:
  ~HTTPProxyTranslationApp() override;

 private:
  std::mutex mutex_;  // serialises the switch
  uint16_t firstPort_;
  LONG count_ = 0;
  DWORD cookie_ = 0;  // running-object-table registration, 0 when none
  std::unique_ptr<ProxyListener> listener_;
  std::unique_ptr<TaskBarIcon> icon_;
};
