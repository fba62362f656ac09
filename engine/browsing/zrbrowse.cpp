// zrbrowse: looks words up in dictionaries through the engine's browsing service, watches them
// for changes, or imports an exchange document into one, from a process of its own.
//
//   zrbrowse lookup [--on ON] [--mode MODE] [--pos POS] [--delay MS] TEXT DICTIONARY...
//       prints one line per result: dictionary, part of speech, source form, translation;
//       "-- end" for each end marker. --delay waits that long in each result. When a dictionary
//       cannot be opened or read, prints the dictionary's error on standard error and exits 1.
//   zrbrowse watch [--count N] DICTIONARY...
//       prints "watching", then "changed NAME old|- new|-" per change event, and exits after N
//       events (1 by default).
//   zrbrowse import [--delay MS] FILE DICTIONARY
//       imports the exchange document FILE (UTF-16 with its byte-order mark, or UTF-8) into the
//       user dictionary, made first when there is no such file; prints "progress N" per
//       progress report (waiting --delay in each), "refused SOURCE: REPORT" per entry not stored
//       and "warning SOURCE: REPORT" per other note, then "imported"; exits 1 when an entry was
//       refused. An entry with a character the document cannot have meant (a lone surrogate, or
//       bytes that are not UTF-8) is refused with its line and column. When the import fails, a
//       dictionary it made is removed again.
//   zrbrowse create [--replace] FILE
//       makes an empty user dictionary; prints "created". An existing file is replaced only
//       with --replace; without it zrbrowse says so and exits 1.
//   A call that fails prints the engine's words for it when it gave some (the dictionary that is
//   damaged, the line and column where a document cannot be read), with its HRESULT.
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/browsing/browsing_client.h"
#include "engine/browsing/lookup_failure.idl.h"
#include "idl/browsing.idl.h"
#include "idl/engine.idl.h"
#include "idl/translation_io.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/com/error_info.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"
#include "platform/tools/program_usage.h"

namespace {

std::string Utf8(std::u16string_view text) { return zr::Utf16ToUtf8(text); }

class Printer : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>,
                                     zr::DualImpl<IDictionaryChangeWatcher>, zr::DualImpl<ISimpleTranslationProgress>,
                                     zr::DualImpl<ITranslationError>> {
 public:
  explicit Printer(int delayMs) : delayMs_(delayMs) {}

  HRESULT LookupResult(IDispatch* item) override {
    if (!item) {
      std::printf("-- end\n");
      std::fflush(stdout);
      Count();
      return S_OK;
    }
    if (auto failure = zr::QueryAs<IDictionaryLookupFailure>(item)) {
      Failed(failure.Get());
      return S_OK;
    }
    zr::ComPtr<IDictionaryLookupResultEntry> entry;
    if (FAILED(item->QueryInterface(IID_IDictionaryLookupResultEntry, reinterpret_cast<void**>(entry.GetAddressOf()))))
      return S_OK;
    zr::Bstr dictionary, pos;
    entry->get_dictionaryName(dictionary.ReleaseAndGetAddressOf());
    entry->get_SourcePartOfSpeech(pos.ReleaseAndGetAddressOf());
    zr::Bstr any{u"Match Any Inflection"};
    zr::Variant sources, translations;
    const std::u16string base = SourceBaseName(pos.Text());
    zr::Bstr baseName{base};
    entry->get_SourceInflection(baseName.Get(), sources.ReleaseAndGetAddressOf());
    zr::Bstr translationBase{pos.Text() + u" Base Form"};
    entry->get_TranslationInflection(translationBase.Get(), translations.ReleaseAndGetAddressOf());
    std::printf("%s\t%s\t%s\t%s\n", Utf8(dictionary.Text()).c_str(), Utf8(pos.Text()).c_str(),
                Utf8(FirstString(*sources.Get())).c_str(), Utf8(FirstString(*translations.Get())).c_str());
    std::fflush(stdout);
    if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    return S_OK;
  }

  HRESULT DictionaryChangeEvent(BSTR name, IDispatch* oldEntry, IDispatch* newEntry) override {
    std::printf("changed %s %s %s\n", Utf8(zr::BstrText(name)).c_str(), oldEntry ? "old" : "-", newEntry ? "new" : "-");
    std::fflush(stdout);
    Count();
    return S_OK;
  }

  HRESULT get_NotificationFrequency(float* seconds) override {
    *seconds = 0;
    return S_OK;
  }
  HRESULT NoteBytesProcessed(LONG count) override {
    std::printf("progress %ld\n", static_cast<long>(count));
    std::fflush(stdout);
    if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    return S_OK;
  }
  HRESULT Done(LONG) override { return S_OK; }

  // The import's reports: the first argument names the entry. Only the note that a missing
  // postposition was set (151) keeps its entry; every other report refuses one.
  HRESULT LogError(LONG, LONG code, VARIANT details, VARIANT, VARIANT, VARIANT, BSTR summary) override {
    // A report of the whole document, not of one entry: the failing call says it (Fail).
    if (code < 100) return S_OK;
    const bool refused = code != 151;
    std::printf("%s %s: %s\n", refused ? "refused" : "warning", Utf8(EntrySource(details)).c_str(),
                Utf8(zr::BstrText(summary)).c_str());
    std::fflush(stdout);
    if (refused) ++refused_;
    return S_OK;
  }
  int Refused() const { return refused_; }

  // Waits for `count` end markers, or for the end marker after a failure.
  void Wait(int count) {
    std::unique_lock hold(lock_);
    done_.wait(hold, [&] { return failedAt_ >= 0 ? count_ > failedAt_ : count_ >= count; });
  }
  bool LookupFailed() {
    std::lock_guard hold(lock_);
    return failedAt_ >= 0;
  }

 private:
  // The first source form of the entry a report's details name.
  static std::u16string EntrySource(const VARIANT& details) {
    if (details.vt != VT_DISPATCH || !details.pdispVal) return {};
    auto report = zr::QueryAs<IUDValidationErrorDetails>(details.pdispVal);
    zr::ComPtr<IDispatch> entry;
    if (!report || FAILED(report->get_WhichEntry(entry.GetAddressOf())) || !entry) return {};
    auto ud = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry.Get());
    zr::Bstr pos;
    if (!ud || FAILED(ud->get_SourcePartOfSpeech(pos.ReleaseAndGetAddressOf()))) return {};
    zr::Bstr name{SourceBaseName(pos.Text())}, text;
    if (FAILED(ud->get_SourceInflection(name.Get(), text.ReleaseAndGetAddressOf()))) return {};
    return text.Text();
  }
  static std::u16string SourceBaseName(const std::u16string& pos) {
    if (pos == u"Noun") return u"Singular";
    if (pos == u"Verb") return u"Infinitive";
    return pos + u" Base Form";
  }
  void Count() {
    std::lock_guard hold(lock_);
    ++count_;
    done_.notify_all();
  }
  // The look-up ends with a dictionary's error: "zrbrowse: NAME: WHAT (0xCODE)".
  void Failed(IDictionaryLookupFailure* failure) {
    zr::Bstr text;
    LONG code = E_FAIL;
    failure->get_Description(text.ReleaseAndGetAddressOf());
    failure->get_ErrorCode(&code);
    std::fprintf(stderr, "zrbrowse: %s (0x%08X)\n", Utf8(text.Text()).c_str(), static_cast<unsigned>(code));
    std::lock_guard hold(lock_);
    failedAt_ = count_;
  }

  int delayMs_;
  std::mutex lock_;
  std::condition_variable done_;
  int count_ = 0;
  int failedAt_ = -1;  // the end markers counted when a failure came; -1: none came
  std::atomic<int> refused_ = 0;
};

constexpr char kUsage[] =
    "usage: zrbrowse lookup [--on ON] [--mode MODE] [--pos POS] [--delay MS] TEXT DICTIONARY...\n"
    "       zrbrowse watch [--count N] DICTIONARY...\n"
    "       zrbrowse import [--delay MS] FILE DICTIONARY\n"
    "       zrbrowse create [--replace] FILE\n"
    "Looks words up in, watches, and imports entries into dictionaries through the engine's\n"
    "dictionary browsing service. A DICTIONARY is \"Zorvander E to J Dictionary.sdej\" (the system\n"
    "dictionary) or the path of a .tdej technical or .zruej user dictionary.\n"
    "  lookup   one line per result, then \"-- end\"; ON is SourceText (default), TranslationText or\n"
    "           AnyText; MODE ExactMatch (default), StartsWith, EndsWith, RoughMatch or AllEntries;\n"
    "           POS AnyPOS or a part of speech\n"
    "  watch    prints \"changed NAME old new\" for each change, N times\n"
    "  import   imports an exchange document (XML) into the user dictionary\n"
    "  create   makes an empty user dictionary; an existing file only with --replace\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Prints the failure with the engine's words for it when the call left them (a dictionary that
// cannot be read names its file; a document that cannot be read gives its line and column).
int Fail(const char* what, HRESULT hr) {
  zr::ComPtr<IErrorInfo> info;
  zr::Bstr description;
  if (GetErrorInfo(0, info.GetAddressOf()) == S_OK && info &&
      SUCCEEDED(info->GetDescription(description.ReleaseAndGetAddressOf())) && !description.Text().empty()) {
    std::fprintf(stderr, "zrbrowse: %s failed: %s (0x%08X)\n", what, Utf8(description.Text()).c_str(),
                 static_cast<unsigned>(hr));
  } else {
    std::fprintf(stderr, "zrbrowse: %s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
  }
  return 1;
}

int Run(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  std::u16string on = u"SourceText", mode = u"ExactMatch", pos = u"AnyPOS";
  int delay = 0, count = 1, i = 2;
  bool replace = false;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    const std::string option = argv[i];
    if (option == "--replace" && command == "create") {
      replace = true;
      --i;  // a switch without a value
      continue;
    }
    if (i + 1 >= argc) return Usage();
    if (option == "--on")
      on = zr::Utf8ToUtf16(argv[i + 1]);
    else if (option == "--mode")
      mode = zr::Utf8ToUtf16(argv[i + 1]);
    else if (option == "--pos")
      pos = zr::Utf8ToUtf16(argv[i + 1]);
    else if (option == "--delay")
      delay = std::atoi(argv[i + 1]);
    else if (option == "--count")
      count = std::atoi(argv[i + 1]);
    else
      return Usage();
  }
  std::u16string text;
  if (command == "lookup") {
    if (i >= argc) return Usage();
    text = zr::Utf8ToUtf16(argv[i++]);
  } else if (command == "import") {
    if (i + 2 != argc) return Usage();
    std::ifstream file(argv[i++], std::ios::binary);
    if (!file) return Usage();
    text = DecodeExchangeDocument(std::string(std::istreambuf_iterator<char>(file), {}));
  } else if (command == "create") {
    if (i + 1 != argc) return Usage();
    // The engine replaces whatever the name holds: a user's dictionary goes only when asked.
    std::error_code error;
    if (!replace && std::filesystem::exists(argv[i], error)) {
      std::fprintf(stderr,
                   "zrbrowse: %s exists already; nothing was changed (give --replace to replace it with an empty "
                   "user dictionary)\n",
                   argv[i]);
      return 1;
    }
  } else if (command != "watch") {
    return Usage();
  }
  std::vector<std::u16string> dictionaries;
  for (; i < argc; ++i) dictionaries.push_back(zr::Utf8ToUtf16(argv[i]));
  // A look-up or a watch over no dictionary would answer nothing (or wait for ever).
  if (dictionaries.empty()) return Usage();

  zr::ComPtr<IDictionaryBrowsingFinder> finder;
  HRESULT hr = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                                reinterpret_cast<void**>(finder.GetAddressOf()));
  if (hr == REGDB_E_CLASSNOTREG) {
    // As the command-line translator says it: the one step that makes the engine startable.
    std::fprintf(stderr,
                 "zrbrowse: error: the translation engine is not registered for this user: run \"verbatrix "
                 "-RegServer\" once (verbatrix is installed beside zrbrowse)\n");
    return 1;
  }
  if (FAILED(hr)) return Fail("starting the engine", hr);
  auto browsingOver = [&](const std::vector<std::u16string>& names, zr::ComPtr<IDispatch>& browsing) {
    auto preferences = zr::MakeObject<DictionaryListPreferences>(names);
    return finder->GetDictionaryBrowsingInterface(preferences.Get(), browsing.GetAddressOf());
  };
  // The engine runs in a directory of its own: a new file is named by its whole path.
  bool made = false;
  if (command == "create" || (command == "import" && !std::filesystem::exists(zr::Utf16ToUtf8(dictionaries.back())))) {
    zr::ComPtr<IDispatch> maker;
    hr = browsingOver({}, maker);
    if (FAILED(hr)) return Fail("GetDictionaryBrowsingInterface", hr);
    auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(maker.Get());
    dictionaries.back() = zr::Utf8ToUtf16(std::filesystem::absolute(zr::Utf16ToUtf8(dictionaries.back())).string());
    zr::Bstr name{dictionaries.back()};
    hr = editing ? editing->CreateNewUserDictionary(name.Get()) : E_NOINTERFACE;
    if (FAILED(hr)) return Fail("CreateNewUserDictionary", hr);
    made = true;
    if (command == "create") {
      std::printf("created\n");
      return 0;
    }
  }
  zr::ComPtr<IDispatch> browsing;
  hr = browsingOver(dictionaries, browsing);
  if (FAILED(hr)) return Fail("GetDictionaryBrowsingInterface", hr);
  auto printer = zr::MakeObject<Printer>(delay);
  if (command == "watch") {
    zr::ComPtr<IDictionaryBrowsing_DictionaryWatcher> watcher;
    hr = browsing->QueryInterface(IID_IDictionaryBrowsing_DictionaryWatcher,
                                  reinterpret_cast<void**>(watcher.GetAddressOf()));
    if (SUCCEEDED(hr)) hr = watcher->AddDictionaryWatcher(static_cast<IDictionaryChangeWatcher*>(printer.Get()));
    if (FAILED(hr)) return Fail("AddDictionaryWatcher", hr);
    std::printf("watching\n");
    std::fflush(stdout);
    printer->Wait(count);
    watcher->RemoveDictionaryWatcher(static_cast<IDictionaryChangeWatcher*>(printer.Get()));
    return 0;
  }
  if (command == "import") {
    zr::ComPtr<IDictionaryBrowsing_ExportImport> facet;
    hr = browsing->QueryInterface(IID_IDictionaryBrowsing_ExportImport, reinterpret_cast<void**>(facet.GetAddressOf()));
    zr::Bstr name{dictionaries.front()}, body{text};
    if (SUCCEEDED(hr))
      hr = facet->Import(name.Get(), body.Get(), static_cast<ISimpleTranslationProgress*>(printer.Get()),
                         static_cast<ITranslationError*>(printer.Get()));
    if (FAILED(hr)) {
      if (made) {
        // A failed import leaves no empty dictionary of its own making behind: the engine lets
        // the file go with the browsing object, then the file goes.
        facet = nullptr;
        browsing = nullptr;
        std::error_code error;
        std::filesystem::remove(zr::Utf16ToUtf8(dictionaries.front()), error);
      }
      return Fail("Import", hr);
    }
    std::printf("imported\n");
    if (printer->Refused() > 0) {
      std::fprintf(stderr, "zrbrowse: %d entries refused\n", printer->Refused());
      return 1;
    }
    return 0;
  }
  zr::ComPtr<IDictionaryBrowsing_Lookup> lookup;
  hr = browsing->QueryInterface(IID_IDictionaryBrowsing_Lookup, reinterpret_cast<void**>(lookup.GetAddressOf()));
  if (FAILED(hr)) return Fail("IDictionaryBrowsing_Lookup", hr);
  zr::Bstr t{text}, o{on}, m{mode}, p{pos};
  hr = lookup->Lookup(t.Get(), o.Get(), m.Get(), p.Get(),
                      static_cast<IDictionaryBrowsingLookupResultCallback*>(printer.Get()));
  if (FAILED(hr)) return Fail("Lookup", hr);
  printer->Wait(mode == u"RoughMatch" && on == u"SourceText" ? 2 : 1);
  return printer->LookupFailed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) || FAILED(zr::InitializeLocalServers())) {
    std::fprintf(stderr, "zrbrowse: cannot reach local servers\n");
    return 1;
  }
  const int status = Run(argc, argv);
  zr::ShutdownLocalServers();
  CoUninitialize();
  return status;
}
