// zrtranslatefile: translates a file through the engine that the engine locator names, using only
// the client library. The file may be plain English or English with Japanese in EUC-JP, 7-bit JIS
// or Shift-JIS; the translation goes to standard output in UTF-8.
//
//   zrtranslatefile [--set NAME=VALUE]... [--get NAME]... [FILE]
//
// --set changes a preference of the engine and stores the preferences (under the engine's full
// name in the shared "Translation Engine" key); --get prints a preference as "NAME=VALUE". Errors,
// the engine's reports among them, go to standard error; the exit status is 0 on success, 1 on
// failure or when the engine reported an error (what it translated is still printed), 2 for a
// bad command line.
#include <cstdio>
#include "platform/com/com_error.h"
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "client/alerts.h"
#include "client/code_types.h"
#include "client/engine_suite_owner.h"
#include "client/error_loggers.h"
#include "client/message_wait.h"
#include "client/translation_callbacks.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/synchronization.h"
#include "platform/rpc/local_server.h"

namespace {

class TranslateFileOwner : public TranslationEngineSuiteOwner {
 public:
  std::unique_ptr<PrefFile> CreateAppPrefFile() override {
    auto file = std::make_unique<PrefFile>();
    file->SetKeyNames("Zorvander", "TranslateFile", "TranslateFile Preferences");
    return file;
  }
};

struct Options {
  std::vector<std::pair<std::string, std::string>> sets;
  std::vector<std::string> gets;
  std::string file;
};

bool ParseCommandLine(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--set" || arg == "--get") && i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--get") {
        options.gets.push_back(value);
        continue;
      }
      size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) return false;
      options.sets.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (options.file.empty() && arg.rfind("--", 0) != 0) {
      options.file = arg;
    } else {
      return false;
    }
  }
  return !options.sets.empty() || !options.gets.empty() || !options.file.empty();
}

// The text of the file, decoded from the code page its bytes show.
std::u16string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  UINT page = DetectTextCodePage(data, bytes.size(), "");
  return DecodeTextToWide(data, bytes.size(), page);
}

// The translation of text; *errorsReported tells whether the engine logged an error meanwhile.
std::u16string Translate(TranslateFileOwner& owner, std::u16string text, bool* errorsReported) {
  zr::ComPtr<IDispatch> engine = owner.GetCurrentEngine();
  TranslationEngineRef ref(engine.Get());
  if (!ref.Engine3()) throw zr::ComError(E_NOINTERFACE);
  // The engine's reports reach standard error through the alert hook as they come.
  auto errors = zr::MakeObject<SimpleErrorLoggingAlerter>(false);
  zr::ThrowIfFailed(ref.Engine3()->put_errorInterface(errors.Get()));
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto source = zr::MakeObject<SrcHelper_String>(std::move(text));
  auto sink = zr::MakeObject<SinkHelper_String>();
  auto progress = zr::MakeObject<SimpleProgressHelper>(done);
  zr::ComPtr<IDispatch> translation;
  HRESULT hr =
      ref.Engine3()->StartTranslation(source.Get(), sink.Get(), progress.Get(), nullptr, translation.GetAddressOf());
  bool finished = SUCCEEDED(hr) && WaitPumpingMessages(done);
  CloseHandle(done);
  zr::ThrowIfFailed(hr);
  if (!finished || !progress->EndedNormally()) throw std::runtime_error("the translation did not end normally");
  // The engine's errors are on standard error already; what it translated is still printed.
  *errorsReported = errors->ErrorsLogged() > 0;
  return sink->Text();
}

int Run(const Options& options) {
  TranslateFileOwner owner;
  if (!options.sets.empty()) {
    zr::ComPtr<IDispatch> preferences = owner.GetCurrentEnginePreferences();
    TranslationPreferencesRef prefs(preferences.Get());
    for (const auto& [name, value] : options.sets) prefs.SetPreferenceW(zr::Utf8ToUtf16(name), zr::Utf8ToUtf16(value));
    owner.PutEnginePreferences(owner.GetCurrentEngineSpecification(), preferences.Get());
  }
  if (!options.gets.empty()) {
    zr::ComPtr<IDispatch> preferences = owner.GetCurrentEnginePreferences();
    TranslationPreferencesRef prefs(preferences.Get());
    for (const std::string& name : options.gets)
      std::cout << name << '=' << zr::Utf16ToUtf8(prefs.GetPreferenceW(zr::Utf8ToUtf16(name))) << '\n';
  }
  bool errorsReported = false;
  if (!options.file.empty()) std::cout << zr::Utf16ToUtf8(Translate(owner, ReadText(options.file), &errorsReported));
  std::cout.flush();
  return errorsReported ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseCommandLine(argc, argv, options)) {
    std::fprintf(stderr, "usage: zrtranslatefile [--set NAME=VALUE]... [--get NAME]... [FILE]\n");
    return 2;
  }
  SetAlertHook([](int, const std::string& first, const std::string&) {
    std::fprintf(stderr, "zrtranslatefile: %s\n", zr::Utf16ToUtf8(zr::ToUtf16(first, CP_ACP)).c_str());
  });
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) || FAILED(zr::InitializeLocalServers())) {
    std::fprintf(stderr, "zrtranslatefile: error: COM could not be started\n");
    return 1;
  }
  int status = 1;
  try {
    status = Run(options);
  } catch (const SilentErrorException&) {
  } catch (const TranslationEngineLocatorCreationError& e) {
    std::fprintf(stderr, "zrtranslatefile: error: the engine locator cannot be created (0x%08x)\n",
                 static_cast<unsigned>(e.hr));
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    std::fprintf(stderr, "zrtranslatefile: error: 0x%08x\n", static_cast<unsigned>(hr));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zrtranslatefile: error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "zrtranslatefile: error: the engine could not be started\n");
  }
  zr::ShutdownLocalServers();
  CoUninitialize();
  return status;
}
