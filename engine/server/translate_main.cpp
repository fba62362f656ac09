// zrtranslate: translates English text through the engine's local server and prints the result.
//
//   zrtranslate [--politeness=Da|Desu|Dearu] [TEXT...]
//   zrtranslate [--politeness=Da|Desu|Dearu] --html [FILE]
//
// The text is the arguments joined by blanks, or standard input when there are none; with --html
// it is an HTML page (the file, or standard input), translated with its markup kept. The
// politeness switch sets the engine's "Politeness" preference for this translation.
//
// The text is UTF-8; the translation is written to standard output as UTF-8, followed by a newline
// when it has none. Every report the engine logs while it translates is printed to standard error
// as "zrtranslate: error|warning|note CODE: TEXT". Exit status 0 on success, 1 when the engine
// cannot be reached, fails, or reports an error (a missing dictionary, a text cut short): what
// it translated is still printed then.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/server/client_program.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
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

// Sets one preference of the engine's preferences and hands them back to it.
HRESULT SetEnginePreference(ITranslationEngine2& engine, const char16_t* name, const std::string& value) {
  zr::ComPtr<IDispatch> dispatch;
  HRESULT hr = engine.get_Preferences(dispatch.GetAddressOf());
  if (FAILED(hr)) return hr;
  if (!dispatch) return E_POINTER;
  zr::ComPtr<ITranslationPreferences2> preferences;
  hr = dispatch->QueryInterface(IID_ITranslationPreferences2, reinterpret_cast<void**>(preferences.GetAddressOf()));
  if (FAILED(hr)) return hr;
  zr::Bstr bstrName{std::u16string(name)};
  zr::Bstr bstrValue(zr::Utf8ToUtf16(value));
  hr = preferences->put_Preference(bstrName.Get(), bstrValue.Get());
  return FAILED(hr) ? hr : engine.put_Preferences(dispatch.Get());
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

int Translate(const std::string& text, const std::string& politeness, bool html) {
  zr::ComPtr<ITranslationEngine2> engine;
  HRESULT hr = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine2,
                                reinterpret_cast<void**>(engine.GetAddressOf()));
  if (FAILED(hr)) return Fail("starting the engine", hr);
  if (!politeness.empty()) {
    hr = SetEnginePreference(*engine.Get(), u"Politeness", politeness);
    if (FAILED(hr)) return Fail("setting the politeness", hr);
  }
  if (html) {
    hr = SetEnginePreference(*engine.Get(), u"HTML", "1");
    if (FAILED(hr)) return Fail("switching the engine to HTML", hr);
  }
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
  std::string politeness;
  bool html = false;
  int first = 1;
  constexpr std::string_view kPolitenessSwitch = "--politeness=";
  for (; first < argc; ++first) {
    std::string_view argument = argv[first];
    if (argument == "--html") {
      html = true;
    } else if (argument.starts_with(kPolitenessSwitch)) {
      politeness = argument.substr(kPolitenessSwitch.size());
      if (politeness != "Da" && politeness != "Desu" && politeness != "Dearu") {
        std::fprintf(stderr, "zrtranslate: error: politeness must be Da, Desu or Dearu\n");
        return 2;
      }
    } else {
      break;
    }
  }
  if (html && argc > first) {
    std::ifstream file(argv[first], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "zrtranslate: error: cannot read %s\n", argv[first]);
      return 1;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } else {
    text = zr::ArgumentsOrStandardInput(argc, argv, first);
  }
  return zr::RunLocalClient("zrtranslate", [&] { return Translate(text, politeness, html); });
}
