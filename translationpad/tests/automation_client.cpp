// A second-process automation client of glanceword for the desktop check: it holds one
// "ZRGlanceword.Application" object, gives it a window, a sentence and a place, and prints
// "NAME = value" for what it reads back. Given an engine's ProgID it first makes that engine and
// hands it to the window (a client's window translates only with the engine its client gives),
// then waits for the translation and prints it.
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

namespace glanceword {

namespace {

// The engine the client made, handed to its window: "ok", or the step that failed with its code.
std::string HandOverEngine(IGlancewordApplication2& pad, const char* progId) {
  auto failed = [](const char* step, HRESULT hr) {
    char text[80];
    std::snprintf(text, sizeof text, "failed (%s 0x%08X)", step, static_cast<unsigned>(hr));
    return std::string(text);
  };
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(zr::Utf8ToUtf16(progId).c_str(), &clsid);
  if (FAILED(hr)) return failed("CLSIDFromProgID", hr);
  zr::ComPtr<IDispatch> engine;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, engine.ReleaseAndGetVoidAddress());
  if (FAILED(hr)) return failed("CoCreateInstance", hr);
  hr = pad.SetEngineEtc(engine.Get(), nullptr, nullptr);
  return FAILED(hr) ? failed("SetEngineEtc", hr) : "ok";
}

// The window's translation once it holds an end of sentence (or whatever it holds after a minute).
std::u16string WaitForTranslation(IGlancewordApplication2& pad) {
  zr::Bstr translated;
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    if (SUCCEEDED(pad.get_TranslatedText(translated.ReleaseAndGetAddressOf())) &&
        translated.Text().find(u'\u3002') != std::u16string::npos)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::u16string(translated.Text());
}

}  // namespace

// Usage: glanceword_automation_client [ENGINE_PROGID]

}  // namespace glanceword

int main(int argc, char** argv) {
  using namespace glanceword;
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
  if (argc > 1) std::printf("SetEngineEtc = %s\n", HandOverEngine(*pad.Get(), argv[1]).c_str());
  pad->Select();
  zr::Bstr sentence(u"I saw a man.");
  pad->put_SourceText(sentence.Get());
  zr::Bstr source;
  pad->get_SourceText(source.ReleaseAndGetAddressOf());
  std::printf("SourceText = %s\n", zr::Utf16ToUtf8(source.Text()).c_str());
  pad->SetWindowRect(10, 20, 300, 200);
  // The width read once the window has taken it (or whatever it has after ten seconds).
  INT width = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((FAILED(pad->get_WindowRectWidth(&width)) || width != 300) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::printf("WindowRectWidth = %d\n", width);
  LONG visible = 0;
  pad->get_WindowVisible(&visible);
  std::printf("WindowVisible = %d\n", static_cast<int>(visible));
  if (argc > 1) std::printf("TranslatedText = %s\n", zr::Utf16ToUtf8(WaitForTranslation(*pad.Get())).c_str());
  std::fflush(stdout);
  return 0;
}
