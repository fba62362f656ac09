// A second-process automation client of glanceword for the desktop check: it holds one
// "ZRGlanceword.Application" object, gives it a window, a sentence and a place, and prints
// "NAME = value" for what it reads back.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"
#include "translationpad/glanceword.idl.h"

int main() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(zr::InitializeLocalServers())) return 2;
  CLSID clsid;
  zr::ComPtr<IGlancewordApplication2> pad;
  if (FAILED(CLSIDFromProgID(u"ZRGlanceword.Application", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IGlancewordApplication2,
                              pad.ReleaseAndGetVoidAddress()))) {
    std::printf("no object\n");
    return 2;
  }
  pad->put_ParentWindow(0);
  pad->Select();
  zr::Bstr sentence(u"I saw a man.");
  pad->put_SourceText(sentence.Get());
  zr::Bstr source;
  pad->get_SourceText(source.ReleaseAndGetAddressOf());
  std::printf("SourceText = %s\n", zr::Utf16ToUtf8(source.Text()).c_str());
  pad->SetWindowRect(10, 20, 300, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  INT width = 0;
  pad->get_WindowRectWidth(&width);
  std::printf("WindowRectWidth = %d\n", width);
  LONG visible = 0;
  pad->get_WindowVisible(&visible);
  std::printf("WindowVisible = %d\n", static_cast<int>(visible));
  std::fflush(stdout);
  return 0;
}
