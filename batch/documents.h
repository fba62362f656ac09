// The documents of a job: the input that feeds the engine a source, the output that receives the
// translation as text (one writer per file, its form fixed at the first write) or as a workspace,
// and the memory document over a string of the caller.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_app.h"
#include "client/file_utils.h"
#include "client/text_utils.h"
#include "client/translation_callbacks.h"
#include "platform/com/com_ptr.h"

// The most characters (UTF-16 units, line ends counted as CR LF) one job gives the engine. The
// engine numbers the tokens of a translation in 24 bits and stops near 10.5 million characters of
// English prose: a longer input is refused whole rather than translated in part.
constexpr size_t kMaxSourceCharacters = 8'000'000;

// Refuses what is not text to translate, logging why with the document's name and throwing
// InputFileRefused: NUL bytes in a text that is not UTF-16, a text whose characters are largely
// control characters or bytes no character was made of (more than one in ten), or one longer than
// kMaxSourceCharacters.
void CheckTranslatableText(BatchApp& app, const std::string& name, const unsigned char* bytes, size_t length,
                           UINT codePage, const std::u16string& text);

// One line of an open file up to the next line feed (not included), its NUL bytes dropped; a CR
// stays. A read error throws the errno's file exception; the end of the file ends the line.
std::string ReadTextLine(FILE* file, const std::string& name);
// Whether the file begins with a batch settings block (which sets engine options as it is read);
// false for a file that cannot be read.
bool OpensWithSettingsBlock(const std::string& path);

class AppDoc {
 public:
  AppDoc(BatchApp& app, const FileSpec* spec, FILE* stream);
  virtual ~AppDoc();
  AppDoc(const AppDoc&) = delete;
  AppDoc& operator=(const AppDoc&) = delete;

  // Opens fileSpec with the mode; null for documents without a file.
  virtual FILE* Open(const char* mode);
  virtual void Close();
  // Close, then delete the file.
  virtual void Discard();
  virtual void PrepareInput() = 0;
  virtual size_t GetTextLength() = 0;
  virtual void WriteText(const std::u16string& text) = 0;
  virtual void WriteWorkspace(const std::vector<TranslatedSentence>& sentences) = 0;
  virtual void CreateSource() = 0;
  // A plain sink when the document has an open file, else a sentence sink over the input's text.
  virtual void CreateSink(const AppDoc& input);
  void ReleaseSource();
  void ReleaseSink();
  // Tells `observer` of every call the engine makes on the document's source and sink.
  void ObserveEngineCalls(const std::function<void()>& observer);
  zr::ComPtr<IDispatch> GetSourceDispatch() const;
  zr::ComPtr<IDispatch> GetSinkDispatch() const;
  virtual std::string GetDisplayName() const { return fileSpec.Path(); }

  SinkHelper_String* PlainSink() const { return plainSink_.Get(); }
  SinkHelper_SentenceArray* SentenceSink() const { return sentenceSink_.Get(); }
  const std::u16string& SourceText() const { return sourceText_; }
  bool HasFile() const { return file != nullptr; }

  FileSpec fileSpec;
  FILE* file = nullptr;
  std::string sourceAddress;
  bool includeHeader = false;
  size_t sourceLength = 0;
  bool deleteSourceAfterTranslation = false;
  bool openAfterTranslation = false;
  UINT inputCodePage;
  // An HTML output: its text starts with the UTF-8 byte-order mark.
  bool htmlOutput = false;

 protected:
  void SetSource(std::u16string text);

  BatchApp& app_;
  std::u16string sourceText_;
  zr::ComPtr<SrcHelper_String> source_;
  zr::ComPtr<SinkHelper_String> plainSink_;
  zr::ComPtr<SinkHelper_SentenceArray> sentenceSink_;
};

class TextDoc : public AppDoc {
 public:
  // codePage: a code page number in decimal, or "" to detect it from the input.
  TextDoc(BatchApp& app, const FileSpec* spec, FILE* stream, const std::string& codePage);

  // Reads the file once: its size, a settings block, the text (refused when it is not text or too
  // long, its code page detected unless one was given) decoded and held for CreateSource. A
  // second call (SGML analysis prepares the input before the pipeline does) finds it prepared.
  void PrepareInput() override;
  size_t GetTextLength() override { return inputSize_ - textStart_; }
  void WriteText(const std::u16string& text) override;
  void WriteWorkspace(const std::vector<TranslatedSentence>& sentences) override;
  // A source over the text PrepareInput held.
  void CreateSource() override;

  // Reads the settings block of a batch settings file (the file stands after its header line)
  // and applies it; the file is left at the body's first byte.
  void ReadSettingsBlock();
  void LoadDeferredTranslationPrefs();
  const SettingsMap& Settings() const { return settings_; }

  int documentKind = kKindText;

 private:
  enum class Form { kUndecided, kUtf8, kUtf16 };
  void WriteBytes(const void* data, size_t size);
  // Reads the rest of the file, detects its code page when none was given, decodes and checks it.
  void ReadTextFromHere();

  SettingsMap settings_;
  bool prepared_ = false;
  // The decoded text between PrepareInput and CreateSource.
  std::u16string text_;
  size_t textStart_ = 0;
  size_t inputSize_ = 0;
  Form form_ = Form::kUndecided;
};

// A document over a string held elsewhere: the job's text as input, the caller's result string
// as output. Text is UTF-8 both ways for a caller waiting for the result.
class MemoryBufferDoc : public TextDoc {
 public:
  MemoryBufferDoc(BatchApp& app, std::string* text, const std::string& extension);

  FILE* Open(const char*) override { return nullptr; }
  void Close() override {}
  void Discard() override {}
  void PrepareInput() override;
  size_t GetTextLength() override { return text_->size(); }
  void WriteText(const std::u16string& text) override;
  void WriteWorkspace(const std::vector<TranslatedSentence>&) override {}
  void CreateSource() override;
  void CreateSink(const AppDoc& input) override;
  std::string GetDisplayName() const override;

 private:
  std::string* text_;
  std::string extension_;
  // The decoded text between PrepareInput and CreateSource.
  std::u16string decoded_;
};

// The "Dictionary<n>" values of a settings block for n from 1 to the count, in order (only the
// keys present), for the engine preferences "Dictionary_<n-1>".
std::vector<std::pair<int, std::string>> SettingsDictionaries(const SettingsMap& settings);
