// zrtranslate: translates English text through the engine's local server and prints the result.
//
//   zrtranslate [TEXT...]   the arguments joined by blanks, or standard input when there are none
//   zrtranslate --html [FILE]   an HTML page (the file, or standard input) with its markup kept
//
// The text is UTF-8; the translation is written to standard output as UTF-8, followed by a newline
// when it has none. Exit status 0 on success, 1 when the engine cannot be reached or fails.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/com/com_values.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"

namespace {

int Fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "zrtranslate: error: %s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
  return 1;
}

int Translate(const std::string& text, bool html) {
  zr::ComPtr<ITranslationEngine3> engine;
  HRESULT hr = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                reinterpret_cast<void**>(engine.GetAddressOf()));
  if (FAILED(hr)) return Fail("starting the engine", hr);
  if (html) {
    zr::ComPtr<IDispatch> preferences;
    hr = engine->get_Preferences(preferences.GetAddressOf());
    auto settable = zr::QueryAs<ITranslationPreferences2>(preferences.Get());
    if (SUCCEEDED(hr) && !settable) hr = E_NOINTERFACE;
    if (SUCCEEDED(hr)) hr = settable->put_Preference(zr::Bstr(u"HTML").Get(), zr::Bstr(u"1").Get());
    if (FAILED(hr)) return Fail("switching the engine to HTML", hr);
  }
  zr::Bstr source(zr::Utf8ToUtf16(text));
  zr::Bstr translated;
  hr = engine->Translate(source.Get(), translated.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return Fail("Translate", hr);
  std::string out = zr::Utf16ToUtf8(translated.Text());
  if (out.empty() || out.back() != '\n') out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  const bool html = argc > 1 && std::string(argv[1]) == "--html";
  if (html && argc > 2) {
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "zrtranslate: error: cannot read %s\n", argv[2]);
      return 1;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } else if (argc > 1 && !html) {
    for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(init)) return Fail("CoInitializeEx", init);
  HRESULT hr = zr::InitializeLocalServers();
  int result = SUCCEEDED(hr) ? Translate(text, html) : Fail("opening the local-server endpoint", hr);
  zr::ShutdownLocalServers();
  CoUninitialize();
  return result;
}
