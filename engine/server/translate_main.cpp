// zrtranslate: translates English text through the engine's local server and prints the result.
//
//   zrtranslate [TEXT...]   the arguments joined by blanks, or standard input when there are none
//
// The text is UTF-8; the translation is written to standard output as UTF-8, followed by a newline
// when it has none. Every report the engine logs while it translates is printed to standard error
// as "zrtranslate: error|warning|note CODE: TEXT". Exit status 0 on success, 1 when the engine
// cannot be reached, fails, or reports an error (a missing dictionary, a text cut short): what
// it translated is still printed then.
#include <atomic>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "idl/engine.idl.h"
#include "idl/translation_io.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"

namespace {

int Fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "zrtranslate: error: %s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
  return 1;
}

// The engine's error interface: prints each report to standard error and counts the errors.
class StderrErrorLog final : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG severity, LONG code, VARIANT, VARIANT, VARIANT, VARIANT, BSTR summary) override {
    const char* kind = severity >= kErrorSeverity ? "error" : severity == 2 ? "warning" : "note";
    std::string text = summary ? zr::Utf16ToUtf8(std::u16string_view(summary, SysStringLen(summary))) : "";
    std::fprintf(stderr, "zrtranslate: %s %d: %s\n", kind, static_cast<int>(code), text.c_str());
    if (severity >= kErrorSeverity) ++errors_;
    return S_OK;
  }
  int Errors() const { return errors_.load(); }

 private:
  static constexpr LONG kErrorSeverity = 3;
  std::atomic<int> errors_{0};
};

int Translate(const std::string& text) {
  zr::ComPtr<ITranslationEngine2> engine;
  HRESULT hr = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine2,
                                reinterpret_cast<void**>(engine.GetAddressOf()));
  if (FAILED(hr)) return Fail("starting the engine", hr);
  // Translate1 is the synchronous translation that takes an error interface.
  auto errors = zr::MakeObject<StderrErrorLog>();
  zr::Bstr source(zr::Utf8ToUtf16(text));
  zr::Bstr translated;
  hr = engine->Translate1(source.Get(), errors.Get(), translated.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return Fail("Translate", hr);
  std::string out = zr::Utf16ToUtf8(translated.Text());
  if (out.empty() || out.back() != '\n') out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 && errors->Errors() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(init)) return Fail("CoInitializeEx", init);
  HRESULT hr = zr::InitializeLocalServers();
  int result = SUCCEEDED(hr) ? Translate(text) : Fail("opening the local-server endpoint", hr);
  zr::ShutdownLocalServers();
  CoUninitialize();
  return result;
}
