// The documents of a job: reading inputs, batch settings files, sources and sinks, and writing
// the translated text.
#include "batch/documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "batch/batch_errors.h"
#include "client/code_types.h"
#include "client/input_code_page.h"
#include "client/engine_refs.h"
#include "platform/kernel/code_pages.h"

namespace {

// Compared with the whole first line. ReadTextLine keeps a CR, so a header line ended by CR LF
// does not match.
constexpr char kSettingsHeader[] = ";ZREJ MLR 1.0";

// A short write: FileNoSpaceError for a full device, else FileWriteError with the errno; both end
// the job with the error rather than a translated output.
[[noreturn]] void ThrowWriteError(const std::string& name) {
  // Relies on errno still being that of the failed write, so nothing may be called between the
  // write and this function.
  if (errno == ENOSPC) throw FileNoSpaceError(name.c_str());
  throw FileWriteError(name, errno);
}

// Seeking can flush buffered output, which is why a full device is looked for here as well.
void SeekOrThrow(FILE* file, long offset, int whence, const std::string& name) {
  if (std::fseek(file, offset, whence) != 0) {
    if (errno == ENOSPC) throw FileNoSpaceError("");
    ThrowFileErrorFromErrno(name.c_str());
  }
}

// Reads the rest of the file: at most `limit` bytes; false when there were more.
bool ReadRest(FILE* file, const std::string& name, size_t limit, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    // Tested before the append, so `bytes` never grows past the limit. A file of exactly `limit`
    // bytes gives true; on false, `bytes` holds just the part read so far.
    if (bytes.size() + n > limit) return false;
    bytes.append(buffer, n);
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  if (std::ferror(file)) ThrowFileErrorFromErrno(name.c_str());
  return true;
}

// The length of a text once its line ends are CR LF.
size_t CrlfLength(const std::u16string& text) {
  // Each lone LF or lone CR counts one more and a CR LF pair nothing: "a\nb\r\n" has 5 units and
  // gives 6.
  size_t length = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) ++length;
    if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) ++length;
  }
  return length;
}

// A character no text is made of: a control character other than the white-space ones, or the
// replacement character a decoder puts for bytes that make none.
bool IsNotText(char16_t c) {
  // NUL counts as a control character here, which matters for UTF-16 input, where
  // CheckTranslatableText does no NUL byte test.
  if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'\v';
  return (c >= 0x7F && c <= 0x9F) || c == 0xFFFD;
}

[[noreturn]] void Refuse(BatchApp& app, const std::string& name, const char* english, const char* japanese,
                         const char* spanish) {
  std::string line = UIText(english, japanese, spanish);
  // The limit goes in before the name, so a "%d" within a file name is not taken for the
  // placeholder.
  if (const size_t limit = line.find("%d"); limit != std::string::npos)
    line.replace(limit, 2, std::to_string(kMaxSourceCharacters));
  // Each message must hold "%s": without it find gives npos and replace throws std::out_of_range.
  line.replace(line.find("%s"), 2, name);
  app.AddWarning(line);
  throw InputFileRefused(name);
}

[[noreturn]] void RefuseAsTooLong(BatchApp& app, const std::string& name) {
  Refuse(app, name,
         "'%s' is too long to translate: one file may hold at most %d characters. Split it into smaller files.",
         "'%s' は長すぎて翻訳できません（1 つのファイルは %d 文字まで）。小さなファイルに分けてください。",
         "'%s' es demasiado largo para traducirlo: un archivo puede tener como máximo %d caracteres. Divídalo en "
         "archivos más pequeños.");
}

bool IsExistingRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether the engine may be given the dictionary: the preferences accept it, or it is the file
// locator of an existing regular file.
bool DictionaryUsable(const TranslationPreferencesRef& prefs, const std::string& name) {
  constexpr char kFileLocator[] = "file:///";
  if (name.rfind(kFileLocator, 0) == 0 && IsExistingRegularFile("/" + name.substr(sizeof kFileLocator - 1)))
    return true;
  return prefs.ValidateDictionary(zr::Utf8ToUtf16(name)) == S_OK;
}

}  // namespace

void CheckTranslatableText(BatchApp& app, const std::string& name, const unsigned char* bytes, size_t length,
                           UINT codePage, const std::u16string& text) {
  // Code pages 1200 and 1201 are UTF-16, where plain ASCII letters have a zero byte each, so the
  // test would refuse good text.
  if (codePage != 1200 && codePage != 1201 && std::memchr(bytes, 0, length))
    Refuse(app, name, "'%s' is not a text file: it holds NUL bytes.",
           "'%s' はテキストファイルではありません（NUL バイトを含みます）。",
           "'%s' no es un archivo de texto: contiene bytes NUL.");
  // Multiplying instead of dividing keeps the share exact and lets empty text pass: of 100
  // characters, 10 bad ones are accepted and 11 refused.
  const size_t notText = static_cast<size_t>(std::count_if(text.begin(), text.end(), IsNotText));
  if (notText * 10 > text.size())
    Refuse(
        app, name,
        "'%s' is not a text file: too many of its characters are control characters or bytes that make no character.",
        "'%s' はテキストファイルではありません（制御文字や文字にならないバイトが多すぎます）。",
        "'%s' no es un archivo de texto: demasiados de sus caracteres son de control o bytes que no forman ningún "
        "carácter.");
  // Measured with CR LF line ends because SetSource converts the text to them before the engine
  // gets it.
  if (CrlfLength(text) > kMaxSourceCharacters) RefuseAsTooLong(app, name);
}

// An empty result means a blank line or the end of the file; a caller that must know which asks
// feof.
std::string ReadTextLine(FILE* file, const std::string& name) {
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') return line;
    if (c != '\0') line.push_back(static_cast<char>(c));
  }
  if (std::ferror(file)) ThrowFileErrorFromErrno(name.c_str());
  return line;
}

bool OpensWithSettingsBlock(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // The first line as ReadTextLine reads it, read no further than the header's length.
  const std::string header = kSettingsHeader;
  // Stops once the line is one character longer than the header: with its 13 characters, at most
  // 14 are kept, enough to make a longer first line unequal.
  std::string line;
  for (int c; line.size() <= header.size() && (c = std::fgetc(file)) != EOF && c != '\n';)
    if (c != '\0') line.push_back(static_cast<char>(c));
  std::fclose(file);
  return line == header;
}

std::vector<std::pair<int, std::string>> SettingsDictionaries(const SettingsMap& settings) {
  std::vector<std::pair<int, std::string>> dictionaries;
  const std::string count = GetMapString(settings, "NumberOfDictionaries", "");
  if (count.empty() || count[0] < '0' || count[0] > '9') return dictionaries;
  long long n = 0;
  // Reads the leading digits, so "12abc" counts as 12. Capping at INT_MAX in each round keeps a
  // long row of digits from overflowing.
  for (char c : count) {
    if (c < '0' || c > '9') break;
    n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
  }
  // Only the keys present: "Dictionary" followed by n in decimal without leading zeros.
  for (auto it = settings.lower_bound("Dictionary"); it != settings.end() && it->first.rfind("Dictionary", 0) == 0;
       ++it) {
    // "Dictionary" has 10 letters; what follows must be the bare number. Refusing a leading zero
    // keeps "Dictionary01" from standing beside "Dictionary1" as a second entry for 1, and the
    // limit of ten digits, as many as INT_MAX has, keeps stoll in range.
    const std::string digits = it->first.substr(10);
    if (digits.empty() || digits.size() > 10 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const long long index = std::stoll(digits);
    if (index >= 1 && index <= n && !it->second.empty()) dictionaries.emplace_back(static_cast<int>(index), it->second);
  }
  // The keys come in text order, with "Dictionary10" before "Dictionary2"; sorting the pairs puts
  // them in number order.
  std::sort(dictionaries.begin(), dictionaries.end());
  return dictionaries;
}

// Takes over the stream: Close or the destructor closes it.
AppDoc::AppDoc(BatchApp& app, const FileSpec* spec, FILE* stream) : file(stream), inputCodePage(GetACP()), app_(app) {
  if (spec) fileSpec = *spec;
}

AppDoc::~AppDoc() {
  // A failed close goes unreported here, so an output whose last writes matter has to be ended
  // with Close.
  if (file) std::fclose(file);
}

FILE* AppDoc::Open(const char* mode) {
  // Replaces the handle without closing the former one, so a document must be closed before it is
  // opened again.
  file = OpenFileResolvingShortcut(fileSpec.Path(), mode);
  return file;
}

void AppDoc::Close() {
  if (!file) return;
  // The member is cleared before fclose, so when the close fails and throws, neither a second
  // Close nor the destructor closes the stream again.
  FILE* closing = file;
  file = nullptr;
  // fclose writes out what is still buffered, so a full device may show up only now.
  if (std::fclose(closing) != 0) {
    if (errno == ENOSPC) throw FileNoSpaceError("");
    ThrowFileErrorFromErrno(fileSpec.Path());
  }
}

// The file is removed even when closing it fails; the close error is then passed on.
void AppDoc::Discard() {
  try {
    Close();
  } catch (...) {
    RemoveFile(fileSpec.Path());
    throw;
  }
  RemoveFile(fileSpec.Path());
}

// Keeps the converted text as well as the source object: CreateSink reads it through SourceText,
// and sourceLength counts its CR LF line ends.
void AppDoc::SetSource(std::u16string text) {
  sourceText_ = ToCRLFW(text);
  source_ = zr::MakeObject<SrcHelper_String>(sourceText_);
  sourceLength = sourceText_.size();
}

// An output file must be open before this call, as the handle decides the sink. For a sentence
// sink the input's CreateSource must have run, or SourceText is still empty.
void AppDoc::CreateSink(const AppDoc& input) {
  plainSink_ = nullptr;
  sentenceSink_ = nullptr;
  if (file)
    plainSink_ = zr::MakeObject<SinkHelper_String>();
  else
    sentenceSink_ = zr::MakeObject<SinkHelper_SentenceArray>(input.SourceText());
}

void AppDoc::ReleaseSource() { source_ = nullptr; }

// Reaches just the objects that exist at the moment of the call, so it belongs after CreateSource
// and CreateSink.
void AppDoc::ObserveEngineCalls(const std::function<void()>& observer) {
  if (source_) source_->ObserveCalls(observer);
  if (plainSink_) plainSink_->ObserveCalls(observer);
  if (sentenceSink_) sentenceSink_->ObserveCalls(observer);
}

void AppDoc::ReleaseSink() {
  plainSink_ = nullptr;
  sentenceSink_ = nullptr;
}

zr::ComPtr<IDispatch> AppDoc::GetSourceDispatch() const {
  return zr::ComPtr<IDispatch>(source_ ? static_cast<IDispatch*>(source_.Get()) : nullptr);
}

zr::ComPtr<IDispatch> AppDoc::GetSinkDispatch() const {
  if (plainSink_) return zr::ComPtr<IDispatch>(static_cast<IDispatch*>(plainSink_.Get()));
  if (sentenceSink_) return zr::ComPtr<IDispatch>(static_cast<IDispatch*>(sentenceSink_.Get()));
  return nullptr;
}

TextDoc::TextDoc(BatchApp& app, const FileSpec* spec, FILE* stream, const std::string& codePage)
    : AppDoc(app, spec, stream) {
  // Zero is the mark for "detect" that PrepareInput tests; it replaces the system code page set by
  // the base constructor.
  inputCodePage = static_cast<UINT>(StringToInt(codePage));
}

void TextDoc::LoadDeferredTranslationPrefs() {
  deleteSourceAfterTranslation = false;
  openAfterTranslation = false;
  app_.Prefs().GetBoolValue("DeleteSourceFileAfterDeferredTranslation", deleteSourceAfterTranslation);
  app_.Prefs().GetBoolValue("LoadAfterDeferredTranslation", openAfterTranslation);
}

void TextDoc::ReadTextFromHere() {
  std::string bytes;
  // No encoding makes fewer than one character of three bytes.
  if (!ReadRest(file, GetDisplayName(), 3 * kMaxSourceCharacters + 3, bytes)) RefuseAsTooLong(app_, GetDisplayName());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The detected page stays in inputCodePage. Detection depends on documentKind and on the
  // engine's current source language, so both must be set before PrepareInput.
  if (inputCodePage == 0) {
    std::string source, target;
    app_.Owner().GetCurrentLanguageNames(source, target);
    inputCodePage = DetectInputCodePage(data, bytes.size(), source, documentKind == kKindHTML);
  }
  text_ = DecodeTextToWide(data, bytes.size(), inputCodePage);
  CheckTranslatableText(app_, GetDisplayName(), data, bytes.size(), inputCodePage, text_);
}

void TextDoc::PrepareInput() {
  if (prepared_) return;
  LoadDeferredTranslationPrefs();
  SeekOrThrow(file, 0, SEEK_END, GetDisplayName());
  const long size = std::ftell(file);
  // An empty file, or a size ftell cannot tell, counts as 1, so GetTextLength does not report
  // zero.
  inputSize_ = size > 0 ? static_cast<size_t>(size) : 1;
  SeekOrThrow(file, 0, SEEK_SET, GetDisplayName());
  // Reading the line moves the file on. With a header the settings follow at once; otherwise that
  // line belongs to the text, and the file goes back to its start.
  if (ReadTextLine(file, GetDisplayName()) == kSettingsHeader)
    ReadSettingsBlock();  // the body is read like any other input
  else
    SeekOrThrow(file, 0, SEEK_SET, GetDisplayName());
  ReadTextFromHere();
  // Set last, so a call that threw halfway does not count as prepared.
  prepared_ = true;
}

void TextDoc::ReadSettingsBlock() {
  // The block ends at the first empty line, which is consumed, so the body starts right behind it.
  // Lines opening with ';' are skipped.
  for (std::string line; !(line = ReadTextLine(file, GetDisplayName())).empty();) {
    if (line[0] == ';') continue;
    // Split at the first '=', so a value may hold more of them: "URL1=a=b" gives "a=b". A repeated
    // key keeps its last value.
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
      settings_[line] = "";
    else
      settings_[line.substr(0, equals)] = line.substr(equals + 1);
    // The last line had no line feed, so the file has ended and there is no body to look for.
    if (std::feof(file)) break;
  }
  zr::ComPtr<IDispatch> preferences = app_.Owner().GetCurrentEnginePreferences();
  TranslationPreferencesRef prefs(preferences.Get());
  // The block counts from 1 and the engine from 0, so "Dictionary3" becomes the preference
  // "Dictionary_2". An unusable dictionary costs a warning and the rest are still set.
  for (const auto& [index, name] : SettingsDictionaries(settings_)) {
    if (!DictionaryUsable(prefs, name)) {
      app_.AddWarning(UIText("The dictionary '", "辞書 '", "No se pudo usar el diccionario '") + name +
                      UIText("' could not be used.", "' は使用できません。", "'."));
      continue;
    }
    prefs.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(index - 1)), zr::Utf8ToUtf16(name));
  }
  const std::string speed = GetMapString(settings_, "AVS", "normal");
  // A missing or unknown "AVS" value lands on the middle speed, "50".
  prefs.SetPreferenceW(u"TranslationSpeed", speed == "fastest" ? u"0" : speed == "best" ? u"100" : u"50");
  includeHeader = GetMapString(settings_, "IncludeHeader", "yes") != "no";
  sourceAddress = GetMapString(settings_, "URL1", "");
  const std::string strength = GetMapString(settings_, "LSTR", "normal");
  prefs.SetPreferenceW(u"LearningStrength", strength == "strong" ? u"Strong" : strength == "weak" ? u"Weak" : u"1");
  deleteSourceAfterTranslation = GetMapBool(settings_, "DeleteSourceAfterTranslation", false);
  openAfterTranslation = GetMapBool(settings_, "OpenAfterTranslation", false);
  LoadDeferredTranslationPrefs();
}

void TextDoc::CreateSource() {
  // The first call moves the held text into SetSource. A later call finds text_ empty and
  // sourceText_ filled, and builds a new source over the same text. An empty input has both empty
  // and still gets a source.
  if (!text_.empty() || sourceText_.empty())
    SetSource(std::move(text_));
  else
    source_ = zr::MakeObject<SrcHelper_String>(sourceText_);  // made once already (SGML analysis)
  // A moved-from string has unspecified content; the test above needs it to be empty on the next
  // call.
  text_.clear();
}

void TextDoc::WriteBytes(const void* data, size_t size) {
  if (size && std::fwrite(data, 1, size, file) != size) ThrowWriteError(GetDisplayName());
}

void TextDoc::WriteText(const std::u16string& text) {
  // A document without an open file drops the text here; its translation is in the sentence sink
  // instead.
  if (!file) return;
  // Decided once, so the byte-order mark appears at the start alone and later calls keep the same
  // encoding even if inputCodePage changes.
  if (form_ == Form::kUndecided) {
    // A Unicode code page other than UTF-8 gives UTF-16 output; everything else, legacy code pages
    // included, is written as UTF-8.
    form_ = IsUnicodeCodePage(inputCodePage) && inputCodePage != CP_UTF8 ? Form::kUtf16 : Form::kUtf8;
    if (form_ == Form::kUtf16) {
      const unsigned char mark[] = {0xFF, 0xFE};
      WriteBytes(mark, sizeof mark);
    } else if (htmlOutput) {
      const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
      WriteBytes(mark, sizeof mark);
    }
  }
  const std::u16string lines = ToCRLFW(text);
  if (form_ == Form::kUtf16) {
    std::string bytes;
    bytes.reserve(lines.size() * 2);
    for (char16_t c : lines) {
      // Low byte first, to agree with the FF FE mark: U+3042 is written as 42 30.
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    WriteBytes(bytes.data(), bytes.size());
  } else {
    const std::string bytes = zr::Utf16ToUtf8(lines);
    WriteBytes(bytes.data(), bytes.size());
  }
}

// The string is borrowed and must outlive the document. The empty code page asks for detection
// when the document is used as input.
MemoryBufferDoc::MemoryBufferDoc(BatchApp& app, std::string* text, const std::string& extension)
    : TextDoc(app, nullptr, nullptr, ""), text_(text), extension_(extension) {
  openAfterTranslation = true;
}

// Unlike the file version, it looks for no settings block and decodes afresh on each call.
void MemoryBufferDoc::PrepareInput() {
  deleteSourceAfterTranslation = false;
  const auto* data = reinterpret_cast<const unsigned char*>(text_->data());
  if (inputCodePage == 0) {
    std::string source, target;
    app_.Owner().GetCurrentLanguageNames(source, target);
    inputCodePage = DetectInputCodePage(data, text_->size(), source, documentKind == kKindHTML);
  }
  decoded_ = DecodeTextToWide(data, text_->size(), inputCodePage);
  CheckTranslatableText(app_, GetDisplayName(), data, text_->size(), inputCodePage, decoded_);
}

void MemoryBufferDoc::CreateSource() {
  // The decoded text is used up here, so another CreateSource needs another PrepareInput first.
  SetSource(std::move(decoded_));
  decoded_.clear();
}

void MemoryBufferDoc::CreateSink(const AppDoc&) {
  // The base version would choose a sentence sink, as this document has no open file; the caller's
  // string needs plain text.
  sentenceSink_ = nullptr;
  plainSink_ = zr::MakeObject<SinkHelper_String>();
}

void MemoryBufferDoc::WriteText(const std::u16string& text) {
  // Adds to what the string already holds. An output that never went through PrepareInput may
  // still have code page 0, and the system's is used then.
  text_->append(zr::FromUtf16(text, inputCodePage ? inputCodePage : GetACP()));
}

std::string MemoryBufferDoc::GetDisplayName() const {
  return extension_.empty() ? "Temporary File" : "Temporary File." + extension_;
}
