// The fake translation engine of the batch tests.
#include "batch/tests/fake_engine.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "comdata/sentence_word_info.h"
#include "idl/translation_io.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace fake_engine {

// Plays the engine's side of a translation job in process: a translation reads its whole source on
// a worker thread, cuts it into lines, puts brackets round the text of a line and hands the result
// to the sink, with progress reported last. Preferences, specification and SGML document are
// separate COM objects that the engine or the tests create as needed. Markers found in the source
// text steer the worker into errors, limits, hangs and waits. Translations of one process share
// the signal board and the live object count, while a translation's own object carries the request
// to end from the caller to its worker.
std::atomic<int> g_liveObjects{0};
void (*g_onLastObject)() = nullptr;

namespace {

// Gives the caller a new string to free. The length is passed explicitly, so an embedded NUL
// survives and an empty text still yields a non-null BSTR; a null result therefore means that the
// allocation failed.
HRESULT Answer(const std::u16string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// A null BSTR counts as an empty string here, so callers need no check of their own.
std::u16string Text(BSTR value) { return value ? std::u16string(value, SysStringLen(value)) : std::u16string(); }

// The lines of a text, each with its line end.
std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  // Joining the pieces gives the text back: "a\r\nb" becomes "a\r\n" and "b". A text that ends in
  // a line feed gets no extra empty piece, and an empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    end = end == std::u16string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::u16string TranslateLine(const std::u16string& line, SentenceWordInfo* items) {
  // Counts the units before the line end: "Hi you\r\n" has size 8 and content 6.
  size_t content = line.size();
  while (content > 0 && (line[content - 1] == u'\n' || line[content - 1] == u'\r')) --content;
  // A blank line passes through without brackets or a word item.
  if (content == 0) return line;
  if (items) {
    // The first word runs up to the first space or the end of the content, so "Hi you" gives 2 and
    // a line that starts with a space gives 0.
    uint32_t word = 0;
    while (word < content && line[word] != u' ') ++word;
    SharedWordEntry item;
    item.SetDictID(1);
    item.SetDictWordLen(word);
    item.SetSrcPOS(1);
    item.SetTrgPOS(2);
    item.sourceWords.push_back({0, word});
    // The target side starts at 1 because the opening bracket takes the first position of the
    // translated line.
    item.targetWords.push_back({1, word});
    items->push_back(item);
  }
  // The closing bracket goes before the line end, so "Hi\r\n" becomes "「Hi」\r\n" and the line
  // structure of the source is kept.
  return u"「" + line.substr(0, content) + u"」" + line.substr(content);
}

// Asks an object for another interface. A null object or a refused query gives an empty pointer,
// which callers test instead of an HRESULT.
template <class Itf>
zr::ComPtr<Itf> As(IDispatch* object) {
  zr::ComPtr<Itf> result;
  if (object) object->QueryInterface(Itf::iid, result.ReleaseAndGetVoidAddress());
  return result;
}

}  // namespace

// Uses the same line routine as the worker, so an expected text cannot drift from the engine's.
// Markers have no effect here.
std::u16string Translate(const std::u16string& text) {
  std::u16string out;
  for (const std::u16string& line : Lines(text)) out += TranslateLine(line, nullptr);
  return out;
}

FakePreferences::FakePreferences() {
  // Reading a name outside this table fails until a put or a load adds it.
  const char16_t* defaults[][2] = {{u"UseLearning", u"1"},
                                   {u"SGML", u"0"},
                                   {u"HTML", u"0"},
                                   {u"LearningStrength", u"1"},
                                   {u"HonorPriority", u"1"},
                                   {u"InputTextDomainType", u"0"},
                                   {u"TransDialog", u"0"},
                                   {u"Politeness", u"0"},
                                   {u"DigitTranslation", u"0"},
                                   {u"ShowArts", u"0"},
                                   {u"ProperNouns", u"1"},
                                   {u"TranslationOfYou", u"0"},
                                   {u"TranslationSpeed", u"50"},
                                   {u"SGMLPublicDocTypeID", u""},
                                   {u"Dictionary_0", u"builtin://Fake.dic"},
                                   {u"Dictionary_1", u""}};
  for (const auto& [name, value] : defaults) values[name] = value;
  // The mere presence of the variable switches counting off, whatever its value.
  counts = getenv("ZR_FAKE_ENGINE_NO_CHANGE_COUNT") == nullptr;
}

HRESULT FakePreferences::get_Preference(BSTR name, BSTR* value) {
  // Counted before the lookup, so a read of an unknown name counts too.
  ++reads;
  std::lock_guard hold(mutex);
  auto found = values.find(Text(name));
  if (found == values.end()) return E_INVALIDARG;
  return Answer(found->second, value);
}

HRESULT FakePreferences::put_Preference(BSTR name, BSTR value) {
  ++writes;
  std::lock_guard hold(mutex);
  auto [entry, added] = values.try_emplace(Text(name));
  // A put of the stored value succeeds without raising the count: on a fresh object, "SGML" put as
  // "0" leaves it at 0 and then "1" makes it 1. A name that was not there counts as a change even
  // when its value is empty.
  if (!added && entry->second == Text(value)) return S_OK;
  entry->second = Text(value);
  ++changeCount;
  return S_OK;
}

HRESULT FakePreferences::get_ChangeCount(LONG* count) {
  if (!counts) return E_NOTIMPL;
  if (!count) return E_POINTER;
  std::lock_guard hold(mutex);
  *count = changeCount;
  return S_OK;
}

HRESULT FakePreferences::ValidateDictionary(BSTR name, IDispatch*) {
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test.
  return Text(name).rfind(u"builtin://", 0) == 0 ? S_OK : E_INVALIDARG;
}

HRESULT FakePreferences::Clone(IDispatch** copy) {
  if (!copy) return E_POINTER;
  // The copy takes over the values but starts with its own change, read and write counts at 0. Its
  // mutex needs no lock, as no other thread knows the object yet.
  auto made = zr::MakeObject<FakePreferences>();
  {
    std::lock_guard hold(mutex);
    made->values = values;
  }
  *copy = static_cast<ITranslationPreferences2*>(made.Detach());
  return S_OK;
}

HRESULT FakePreferences::GetClassID(CLSID* id) {
  if (!id) return E_POINTER;
  *id = zr::MakeGuid("5B1D0C52-3A0E-4C52-9E55-6A4F1B7C2D02");
  return S_OK;
}

HRESULT FakePreferences::Save(IStream* stream, BOOL) {
  // The stream holds a 4-byte length in host byte order, then one "name TAB value LF" record in
  // UTF-8 per preference. The bytes are gathered under the lock and written after its release, so
  // a slow stream does not block other callers.
  std::string bytes;
  {
    std::lock_guard hold(mutex);
    for (const auto& [name, value] : values) bytes += zr::Utf16ToUtf8(name) + '\t' + zr::Utf16ToUtf8(value) + '\n';
  }
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  ULONG written = 0;
  HRESULT hr = stream->Write(&size, sizeof size, &written);
  if (SUCCEEDED(hr)) hr = stream->Write(bytes.data(), size, &written);
  return hr;
}

HRESULT FakePreferences::Load(IStream* stream) {
  uint32_t size = 0;
  ULONG read = 0;
  // The length is checked against 1 MiB before the buffer is allocated. Until both reads have
  // succeeded nothing is changed, so a failed load keeps the old values.
  if (FAILED(stream->Read(&size, sizeof size, &read)) || read != sizeof size || size > (1u << 20)) return E_FAIL;
  std::string bytes(size, '\0');
  if (FAILED(stream->Read(bytes.data(), size, &read)) || read != size) return E_FAIL;
  std::lock_guard hold(mutex);
  values.clear();
  // A load counts as one change, however many values it brings and even if they equal the old
  // ones.
  ++changeCount;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = bytes.substr(start, end - start);
    const size_t tab = line.find('\t');
    // The first tab separates name and value, so a value may contain further tabs; a record
    // without a tab is skipped.
    if (tab != std::string::npos) values[zr::Utf8ToUtf16(line.substr(0, tab))] = zr::Utf8ToUtf16(line.substr(tab + 1));
  }
  return S_OK;
}

HRESULT FakePreferences::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  // The upper limit that Load accepts for the records, not the size of the present values.
  size->QuadPart = 1u << 20;
  return S_OK;
}

HRESULT FakeSpecification::get_FullName(BSTR* value) { return Answer(u"Fake Engine 1.0", value); }
HRESULT FakeSpecification::get_VersionIndependentFullName(BSTR* value) { return Answer(u"Fake Engine", value); }
HRESULT FakeSpecification::get_MajorVersionName(BSTR* value) { return Answer(u"1.0", value); }
HRESULT FakeSpecification::get_LanguagePair(BSTR* value) { return Answer(u"English to Japanese", value); }
HRESULT FakeSpecification::get_SourceLanguage(BSTR* value) { return Answer(u"English", value); }
HRESULT FakeSpecification::get_TargetLanguage(BSTR* value) { return Answer(u"Japanese", value); }

HRESULT FakeSpecification::GetRemoteTranslationEngine(IDispatch** engine) {
  if (!engine) return E_POINTER;
  // The engine lives in the server's process, so "#die#" ends that process and not the caller's.
  return CoCreateInstance(CLSID_FakeEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(engine));
}

// Leaves the file `name` in the runtime folder, where the test that stops a hung engine looks for
// it: the engine hangs, or it was told to end.
namespace {
void LeaveMark(const char* name) {
  if (const char* folder = getenv("XDG_RUNTIME_DIR")) {
    // One line for each time: a test can count the translations that hang or were told to end.
    if (FILE* mark = std::fopen((std::string(folder) + "/" + name).c_str(), "a")) {
      std::fputs("\n", mark);
      std::fclose(mark);
    }
  }
}
}  // namespace

namespace {

// What "#signal#" raises and "#await#" waits for, across the translations of the process.
class SignalBoard {
 public:
  void Raise() {
    std::lock_guard hold(mutex_);
    // The flag is not reset, so one signal releases present waiters and lets later ones through at
    // once.
    raised_ = true;
    changed_.notify_all();
  }
  // False when no signal came within a minute.
  bool Await() {
    std::unique_lock hold(mutex_);
    // The predicate covers a signal raised before the wait began as well as spurious wake-ups.
    return changed_.wait_for(hold, std::chrono::seconds(60), [this] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

SignalBoard& Signals() {
  static SignalBoard board;
  return board;
}

}  // namespace

HRESULT FakeBackgroundTranslation::Terminate() {
  std::lock_guard hold(mutex_);
  terminate_ = true;
  terminated_.notify_all();
  // Written while the mutex is held: the hung worker needs that mutex to go on, so the mark exists
  // before it wakes. The flag stays set, so an early call is not lost. Only a translation waiting
  // at "#hang#" looks at it.
  LeaveMark("fake-engine-terminated");
  return S_OK;
}

void FakeBackgroundTranslation::WaitForTerminate() {
  LeaveMark("fake-engine-hangs");
  std::unique_lock hold(mutex_);
  terminated_.wait_for(hold, std::chrono::seconds(60), [this] { return terminate_; });
}

FakeEngine::FakeEngine() {
  auto preferences = zr::MakeObject<FakePreferences>();
  preferences_ = zr::ComPtr<IDispatch>(static_cast<ITranslationPreferences2*>(preferences.Get()));
}

FakeEngine::~FakeEngine() {
  // Destroying a joinable thread would end the process, so the engine waits for its workers; one
  // stopped at "#hang#" holds this up until Terminate or the minute's end. Workers do not capture
  // the engine, so none can release it from its own thread.
  for (std::thread& worker : workers_) worker.join();
}

HRESULT FakeEngine::get_Preferences(IDispatch** preferences) {
  if (!preferences) return E_POINTER;
  *preferences = zr::ComPtr<IDispatch>(preferences_).Detach();
  return S_OK;
}

HRESULT FakeEngine::put_Preferences(IDispatch* preferences) {
  preferences_ = zr::ComPtr<IDispatch>(preferences);
  return S_OK;
}

HRESULT FakeEngine::get_errorInterface(IDispatch** errors) {
  if (!errors) return E_POINTER;
  *errors = zr::ComPtr<IDispatch>(errors_).Detach();
  return S_OK;
}

HRESULT FakeEngine::put_errorInterface(IDispatch* errors) {
  errors_ = zr::ComPtr<IDispatch>(errors);
  return S_OK;
}

HRESULT FakeEngine::GetDefaultPreferences(IDispatch** preferences) {
  if (!preferences) return E_POINTER;
  *preferences = static_cast<ITranslationPreferences2*>(zr::MakeObject<FakePreferences>().Detach());
  return S_OK;
}

HRESULT FakeEngine::StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch*,
                                     IDispatch** translation) {
  if (!translation) return E_POINTER;
  auto background = zr::MakeObject<FakeBackgroundTranslation>();
  zr::ComPtr<ITranslationSource> reader = As<ITranslationSource>(source);
  zr::ComPtr<ITranslationSink> plain = As<ITranslationSink>(sink);
  zr::ComPtr<IFancyTranslationSink> fancy = As<IFancyTranslationSink>(sink);
  zr::ComPtr<ISimpleTranslationProgress> progressOf = As<ISimpleTranslationProgress>(progress);
  // The error object is fixed when the translation starts; setting another one later affects new
  // translations only.
  zr::ComPtr<ITranslationError> errors = As<ITranslationError>(errors_.Get());
  // Either kind of sink will do, but a source and a progress object are required. The error object
  // is optional.
  if (!reader || (!plain && !fancy) || !progressOf) return E_INVALIDARG;
  *translation = zr::ComPtr<IDispatch>(static_cast<IDispatch*>(background.Get())).Detach();
  // Captured by value, the pointers keep their objects alive after this call has returned, even if
  // the caller lets go of them.
  workers_.emplace_back([reader, plain, fancy, progressOf, errors, background] {
    std::u16string text;
    for (;;) {
      zr::Bstr chunk;
      // A failed read ends the source just as an empty chunk does.
      if (FAILED(reader->ReadCharacters(chunk.ReleaseAndGetAddressOf())) || chunk.Text().empty()) break;
      text += chunk.Text();
    }
    // Looks at the whole text first, so the process ends before anything reaches the sink. _exit
    // skips destructors and buffered output, as a crash would.
    if (text.find(u"#die#") != std::u16string::npos) _exit(3);
    // Logging this error does not stop the translation, which still ends with Done(1).
    if (errors && text.find(u"#error#") != std::u16string::npos) {
      VARIANT empty{};
      zr::Bstr summary(u"fake error");
      errors->LogError(3, 1, empty, empty, empty, empty, summary.Get());
    }
    LONG consumed = 0;
    std::u16string plainText;
    for (const std::u16string& line : Lines(text)) {
      // Tested before the line is translated, so the marked line is neither written nor counted:
      // "a\r\n#limit#\r\n" reports 3.
      if (line.find(u"#limit#") != std::u16string::npos) {
        // The engine's own limit: what it made so far, its error, and a Done that says so.
        if (plain) {
          zr::Bstr written(plainText);
          plain->WriteCharacters(written.Get());
        }
        if (errors) {
          VARIANT empty{}, detail{};
          zr::Bstr summary(u"the text is too long for one translation");
          detail.vt = VT_BSTR;
          // The variant borrows the string that summary owns, so it must not be cleared, and
          // summary has to outlive the call.
          detail.bstrVal = summary.Get();
          errors->LogError(3, 23, detail, empty, empty, empty, summary.Get());
        }
        progressOf->NoteBytesProcessed(consumed);
        progressOf->Done(0);
        return;
      }
      if (line.find(u"#hang#") != std::u16string::npos) {
        if (plain) {
          zr::Bstr written(plainText);
          plain->WriteCharacters(written.Get());
        }
        progressOf->NoteBytesProcessed(consumed);
        // After the wait the worker returns without calling Done, so the caller cannot count on it
        // after a hang.
        background->WaitForTerminate();
        return;
      }
      // Raising comes before waiting, so a line with both markers does not block itself.
      if (line.find(u"#signal#") != std::u16string::npos) Signals().Raise();
      if (line.find(u"#await#") != std::u16string::npos && !Signals().Await() && errors) {
        VARIANT empty{};
        zr::Bstr summary(u"no signal came");
        errors->LogError(3, 1, empty, empty, empty, empty, summary.Get());
      }
      SentenceWordInfo items;
      const std::u16string translated = TranslateLine(line, fancy ? &items : nullptr);
      // Counts UTF-16 units of the source with their line ends, not the length of the translation.
      consumed += static_cast<LONG>(line.size());
      if (fancy) {
        SentenceWordArrays arrays;
        // The arrays are filled from this line's items alone and passed on in index order, which
        // must match the parameters of WriteSentence.
        PackSentenceWordInfo(items, arrays);
        zr::Bstr output(translated);
        fancy->WriteSentence(arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6], arrays[7],
                             arrays[8], arrays[9], static_cast<LONG>(line.size()), output.Get());
      } else {
        plainText += translated;
      }
    }
    // A fancy sink leaves plainText empty, so an object that offers both interfaces gets its text
    // once.
    if (plain && !plainText.empty()) {
      zr::Bstr written(plainText);
      plain->WriteCharacters(written.Get());
    }
    progressOf->NoteBytesProcessed(consumed);
    progressOf->Done(1);
  });
  return S_OK;
}

HRESULT FakeEngine::AnalyzeFile(BSTR fileName, IDispatch* source, IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  // Success with a null document means that the file is not SGML. The comparison is exact in case,
  // and the last dot decides: "a.b.sgm" gives ".sgm".
  const std::u16string name = Text(fileName);
  const size_t dot = name.rfind(u'.');
  const std::u16string extension = dot == std::u16string::npos ? u"" : name.substr(dot);
  if (extension != u".sgm" && extension != u".sgml") return S_OK;
  auto made = zr::MakeObject<FakeSGMLDocument>(As<ITranslationSource>(source));
  *document = static_cast<IDispatch*>(made.Detach());
  return S_OK;
}

HRESULT FakeSGMLDocument::GetDocType(BSTR* type) {
  std::u16string text;
  for (zr::Bstr chunk;
       source_ && SUCCEEDED(source_->ReadCharacters(chunk.ReleaseAndGetAddressOf())) && !chunk.Text().empty();)
    text += chunk.Text();
  // The source can be read through once, so it is released here; a second call finds no text and
  // answers with an empty string.
  source_ = nullptr;
  std::u16string found;
  const size_t doctype = text.find(u"<!DOCTYPE");
  const size_t open = doctype == std::u16string::npos ? doctype : text.find(u"PUBLIC \"", doctype);
  if (open != std::u16string::npos) {
    // Eight is the length of the searched text with its opening quote. In <!DOCTYPE html PUBLIC
    // "X//Y"> open is 15 and close 27, so 4 units from 23 give X//Y. Without a closing quote the
    // answer stays empty.
    const size_t close = text.find(u'"', open + 8);
    if (close != std::u16string::npos) found = text.substr(open + 8, close - open - 8);
  }
  return Answer(found, type);
}

}  // namespace fake_engine
