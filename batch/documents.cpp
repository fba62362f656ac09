// The documents of a job: reading inputs, batch settings files, sources and sinks, and writing
// the translated text.
#include "batch/documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "batch/batch_errors.h"
#include "client/code_types.h"
#include "client/engine_refs.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr char kSettingsHeader[] = ";ZREJ MLR 1.0";

bool HasByteOrderMark(const unsigned char* bytes, size_t length) {
  return (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ||
         (length >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)));
}

// A short write: FileNoSpaceError for a full device, else FileWriteError with the errno; both end
// the job with the error rather than a translated output.
[[noreturn]] void ThrowWriteError(const std::string& name) {
  if (errno == ENOSPC) throw FileNoSpaceError(name.c_str());
  throw FileWriteError(name, errno);
}

void SeekOrThrow(FILE* file, long offset, int whence, const std::string& name) {
  if (std::fseek(file, offset, whence) != 0) {
    if (errno == ENOSPC) throw FileNoSpaceError("");
    ThrowFileErrorFromErrno(name.c_str());
  }
}

std::string ReadRest(FILE* file, const std::string& name) {
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  if (std::ferror(file)) ThrowFileErrorFromErrno(name.c_str());
  return bytes;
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

UINT DetectInputCodePage(const unsigned char* bytes, size_t length, const std::string& sourceLanguage) {
  if (!HasByteOrderMark(bytes, length) && length > 0 && length <= INT_MAX &&
      std::any_of(bytes, bytes + length, [](unsigned char b) { return b >= 0x80; }) &&
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                          nullptr, 0) > 0)
    return CP_UTF8;
  return DetectTextCodePage(bytes, length, sourceLanguage);
}

std::string ReadTextLine(FILE* file, const std::string& name) {
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') return line;
    if (c != '\0') line.push_back(static_cast<char>(c));
  }
  if (std::ferror(file)) ThrowFileErrorFromErrno(name.c_str());
  return line;
}

std::vector<std::pair<int, std::string>> SettingsDictionaries(const SettingsMap& settings) {
  std::vector<std::pair<int, std::string>> dictionaries;
  const std::string count = GetMapString(settings, "NumberOfDictionaries", "");
  if (count.empty() || count[0] < '0' || count[0] > '9') return dictionaries;
  long long n = 0;
  for (char c : count) {
    if (c < '0' || c > '9') break;
    n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
  }
  // Only the keys present: "Dictionary" followed by n in decimal without leading zeros.
  for (auto it = settings.lower_bound("Dictionary"); it != settings.end() && it->first.rfind("Dictionary", 0) == 0;
       ++it) {
    const std::string digits = it->first.substr(10);
    if (digits.empty() || digits.size() > 10 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const long long index = std::stoll(digits);
    if (index >= 1 && index <= n && !it->second.empty()) dictionaries.emplace_back(static_cast<int>(index), it->second);
  }
  std::sort(dictionaries.begin(), dictionaries.end());
  return dictionaries;
}

AppDoc::AppDoc(BatchApp& app, const FileSpec* spec, FILE* stream) : file(stream), inputCodePage(GetACP()), app_(app) {
  if (spec) fileSpec = *spec;
}

AppDoc::~AppDoc() {
  if (file) std::fclose(file);
}

FILE* AppDoc::Open(const char* mode) {
  file = OpenFileResolvingShortcut(fileSpec.Path(), mode);
  return file;
}

void AppDoc::Close() {
  if (!file) return;
  FILE* closing = file;
  file = nullptr;
  if (std::fclose(closing) != 0) {
    if (errno == ENOSPC) throw FileNoSpaceError("");
    ThrowFileErrorFromErrno(fileSpec.Path());
  }
}

void AppDoc::Discard() {
  try {
    Close();
  } catch (...) {
    RemoveFile(fileSpec.Path());
    throw;
  }
  RemoveFile(fileSpec.Path());
}

void AppDoc::SetSource(std::u16string text) {
  sourceText_ = ToCRLFW(text);
  source_ = zr::MakeObject<SrcHelper_String>(sourceText_);
  sourceLength = sourceText_.size();
}

void AppDoc::CreateSink(const AppDoc& input) {
  plainSink_ = nullptr;
  sentenceSink_ = nullptr;
  if (file)
    plainSink_ = zr::MakeObject<SinkHelper_String>();
  else
    sentenceSink_ = zr::MakeObject<SinkHelper_SentenceArray>(input.SourceText());
}

void AppDoc::ReleaseSource() { source_ = nullptr; }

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
  inputCodePage = static_cast<UINT>(StringToInt(codePage));
}

void TextDoc::LoadDeferredTranslationPrefs() {
  deleteSourceAfterTranslation = false;
  openAfterTranslation = false;
  app_.Prefs().GetBoolValue("DeleteSourceFileAfterDeferredTranslation", deleteSourceAfterTranslation);
  app_.Prefs().GetBoolValue("LoadAfterDeferredTranslation", openAfterTranslation);
}

void TextDoc::DetectCodePageFromHere() {
  const long start = std::ftell(file);
  std::string source, target;
  app_.Owner().GetCurrentLanguageNames(source, target);
  const std::string bytes = ReadRest(file, GetDisplayName());
  inputCodePage = DetectInputCodePage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), source);
  SeekOrThrow(file, start, SEEK_SET, GetDisplayName());
}

void TextDoc::PrepareInput() {
  LoadDeferredTranslationPrefs();
  SeekOrThrow(file, 0, SEEK_END, GetDisplayName());
  const long size = std::ftell(file);
  inputSize_ = size > 0 ? static_cast<size_t>(size) : 1;
  SeekOrThrow(file, 0, SEEK_SET, GetDisplayName());
  if (ReadTextLine(file, GetDisplayName()) == kSettingsHeader) {
    ReadSettingsBlock();
    // The body is read like any other input.
    if (inputCodePage == 0) DetectCodePageFromHere();
    return;
  }
  SeekOrThrow(file, 0, SEEK_SET, GetDisplayName());
  if (inputCodePage == 0) DetectCodePageFromHere();
}

void TextDoc::ReadSettingsBlock() {
  for (std::string line; !(line = ReadTextLine(file, GetDisplayName())).empty();) {
    if (line[0] == ';') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
      settings_[line] = "";
    else
      settings_[line.substr(0, equals)] = line.substr(equals + 1);
    if (std::feof(file)) break;
  }
  zr::ComPtr<IDispatch> preferences = app_.Owner().GetCurrentEnginePreferences();
  TranslationPreferencesRef prefs(preferences.Get());
  for (const auto& [index, name] : SettingsDictionaries(settings_)) {
    if (!DictionaryUsable(prefs, name)) {
      app_.AddWarning(UIText("The dictionary '", "辞書 '", "No se pudo usar el diccionario '") + name +
                      UIText("' could not be used.", "' は使用できません。", "'."));
      continue;
    }
    prefs.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(index - 1)), zr::Utf8ToUtf16(name));
  }
  const std::string speed = GetMapString(settings_, "AVS", "normal");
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
  const size_t wanted = GetTextLength();
  std::string bytes(wanted, '\0');
  const size_t got = std::fread(bytes.data(), 1, wanted, file);
  if (got < wanted && std::ferror(file)) ThrowFileErrorFromErrno(GetDisplayName().c_str());
  bytes.resize(got);
  SetSource(DecodeTextToWide(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             inputCodePage ? inputCodePage : GetACP()));
}

void TextDoc::WriteBytes(const void* data, size_t size) {
  if (size && std::fwrite(data, 1, size, file) != size) ThrowWriteError(GetDisplayName());
}

void TextDoc::WriteText(const std::u16string& text) {
  if (!file) return;
  if (form_ == Form::kUndecided) {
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
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    WriteBytes(bytes.data(), bytes.size());
  } else {
    const std::string bytes = zr::Utf16ToUtf8(lines);
    WriteBytes(bytes.data(), bytes.size());
  }
}

MemoryBufferDoc::MemoryBufferDoc(BatchApp& app, std::string* text, const std::string& extension)
    : TextDoc(app, nullptr, nullptr, ""), text_(text), extension_(extension) {
  openAfterTranslation = true;
}

void MemoryBufferDoc::PrepareInput() {
  deleteSourceAfterTranslation = false;
  if (inputCodePage != 0) return;
  std::string source, target;
  app_.Owner().GetCurrentLanguageNames(source, target);
  inputCodePage = DetectInputCodePage(reinterpret_cast<const unsigned char*>(text_->data()), text_->size(), source);
}

void MemoryBufferDoc::CreateSource() {
  SetSource(DecodeTextToWide(reinterpret_cast<const unsigned char*>(text_->data()), text_->size(),
                             inputCodePage ? inputCodePage : GetACP()));
}

void MemoryBufferDoc::CreateSink(const AppDoc&) {
  sentenceSink_ = nullptr;
  plainSink_ = zr::MakeObject<SinkHelper_String>();
}

void MemoryBufferDoc::WriteText(const std::u16string& text) {
  text_->append(zr::FromUtf16(text, inputCodePage ? inputCodePage : GetACP()));
}

std::string MemoryBufferDoc::GetDisplayName() const {
  return extension_.empty() ? "Temporary File" : "Temporary File." + extension_;
}
