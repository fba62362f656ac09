// Writing workspace files.
#include "batch/workspace.h"

#include "batch/documents.h"
#include "client/engine_refs.h"
#include "platform/com/com_error.h"
#include "platform/com/compound_file.h"
#include "platform/kernel/code_pages.h"

namespace {

// Saves translated sentences as a compound file. TextDoc::WriteWorkspace creates the storage,
// fills one named stream after another through the functions here and commits the storage last; as
// it is transacted, a failure thrown before then leaves the new content uncommitted. The stream
// writers rest on WriteNumber and WriteWide, which split values by shifts, so the byte order does
// not depend on the machine: 0x01020304 goes out as 04 03 02 01.
void WriteNumber(IStream* stream, uint32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  WriteAll(stream, bytes, sizeof bytes);
}

// Writes code units, not characters, with no length or byte order mark before them; a character
// outside the basic plane takes two units.
void WriteWide(IStream* stream, const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  WriteAll(stream, bytes.data(), bytes.size());
}

// The NUL is added to the string itself because WriteWide writes exactly size() units.
void WriteWideStringWithNul(IStream* stream, const std::u16string& text) { WriteWide(stream, text + u'\0'); }

// The count comes first, so an empty list is a single 0, and one span at 4 of length 5 is written
// as 1, 4, 5.
void WriteSpanList(IStream* stream, const std::vector<WordExtent>& spans) {
  WriteNumber(stream, static_cast<uint32_t>(spans.size()));
  for (const WordExtent& span : spans) {
    WriteNumber(stream, span.start);
    WriteNumber(stream, span.length);
  }
}

zr::ComPtr<IStream> CreateStorageStream(IStorage* storage, const char16_t* name, DWORD mode) {
  zr::ComPtr<IStream> stream;
  zr::ThrowIfFailed(storage->CreateStream(name, mode, 0, 0, stream.GetAddressOf()));
  return stream;
}

// STGM_TRANSACTED holds changes back until the storage's Commit. The streams are opened without
// it, and the record streams for writing only.
constexpr DWORD kStorageMode = STGM_CREATE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kTextStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kRecordStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;

}  // namespace

void WriteSentenceTexts(IStream* stream, const std::vector<TranslatedSentence>& sentences, bool source) {
  std::u16string text;
  for (const TranslatedSentence& sentence : sentences) text += source ? sentence.source : sentence.translation;
  WriteWide(stream, text);
}

void WriteSentenceBoundaries(IStream* stream, const std::vector<TranslatedSentence>& sentences) {
  WriteNumber(stream, static_cast<uint32_t>(sentences.size()));
  // All source boundaries come before all target ones, and the running sum starts again at 0 for
  // the second list.
  for (bool source : {true, false}) {
    uint32_t boundary = 0;
    for (size_t k = 0; k < sentences.size(); ++k) {
      boundary += static_cast<uint32_t>((source ? sentences[k].source : sentences[k].translation).size());
      // Adding k counts one extra position per earlier sentence: lengths 5, 3 and 4 give 5, 9 and
      // 14, while the joined text of the first two ends at 8.
      WriteNumber(stream, boundary + static_cast<uint32_t>(k));
    }
  }
}

void WriteDictionarySourceInfo(IStream* stream, const std::vector<TranslatedSentence>& sentences) {
  for (size_t k = 0; k < sentences.size(); ++k) {
    const SentenceWordInfo& items = sentences[k].entries;
    if (items.empty()) continue;
    // Sentences without entries are skipped, so the index is needed to tell which sentence a
    // record belongs to.
    WriteNumber(stream, static_cast<uint32_t>(k));
    WriteNumber(stream, static_cast<uint32_t>(items.size()));
    for (const SharedWordEntry& item : items) {
      WriteSpanList(stream, item.sourceWords);
      WriteSpanList(stream, item.targetWords);
      // The four 32-bit numbers that follow take 16 bytes in both branches; an entry without data
      // writes zeros to keep that size.
      WriteNumber(stream, 16);
      if (item.HasData()) {
        for (DWORD value : {item.DictID(), item.DictWordLen(), item.SrcPOS(), item.TrgPOS()})
          WriteNumber(stream, value);
      } else {
        for (int i = 0; i < 4; ++i) WriteNumber(stream, 0);
      }
    }
  }
  // Stands where the next sentence index would be and so ends the list; with no entries at all it
  // is the whole stream.
  WriteNumber(stream, 0xFFFFFFFFu);
}

void WriteDictionaryNames(IStream* stream, const std::vector<std::u16string>& names) {
  WriteNumber(stream, static_cast<uint32_t>(names.size()));
  WriteNumber(stream, static_cast<uint32_t>(names.size()));
  for (const std::u16string& name : names) WriteWideStringWithNul(stream, name);
  // Each name gets its own position as number: two names end with 0 and 1, and an empty list
  // leaves just the two zero counts.
  for (size_t i = 0; i < names.size(); ++i) WriteNumber(stream, static_cast<uint32_t>(i));
}

void TextDoc::WriteWorkspace(const std::vector<TranslatedSentence>& sentences) {
  const std::string path = fileSpec.Path();
  RemoveFile(path);
  zr::ComPtr<IStorage> storage;
  zr::ThrowIfFailed(StgCreateDocfile(zr::Utf8ToUtf16(path).c_str(), kStorageMode, 0, storage.GetAddressOf()));
  for (bool source : {true, false}) {
    zr::ComPtr<IStream> stream = CreateStorageStream(storage.Get(), source ? u"SrcText" : u"TrgText", kTextStreamMode);
    WriteSentenceTexts(stream.Get(), sentences, source);
    zr::ThrowIfFailed(stream->Commit(STGC_DEFAULT));
  }
  TranslationEngineSuiteOwner& owner = app_.Owner();
  // Used for both the engine record and the dictionary names below, so the two describe the same
  // preferences.
  zr::ComPtr<IDispatch> preferences = owner.GetCurrentEnginePreferences();
  EngineSpecificationRef spec(owner.GetCurrentEngineSpecificationObject().Get());
  // The temporary stream lives until the end of the full statement, so it is valid during the call
  // and released before the next stream is created.
  WriteTranslationEngineInfo3(CreateStorageStream(storage.Get(), u"TranslationEngineInfo3", kRecordStreamMode).Get(),
                              spec.GetLanguagePair(), preferences.Get());
  TranslationEngineObjectSuite suite;
  suite.Adopt(owner.GetSuite());
  WriteTranslationEngineInfo(CreateStorageStream(storage.Get(), u"TranslationEngineInfo", kRecordStreamMode).Get(),
                             suite);
  zr::ComPtr<IStream> boundaries = CreateStorageStream(storage.Get(), u"SentenceBoundaries", kRecordStreamMode);
  WriteSentenceBoundaries(boundaries.Get(), sentences);
  zr::ThrowIfFailed(boundaries->Commit(STGC_DEFAULT));
  WriteDictionarySourceInfo(CreateStorageStream(storage.Get(), u"DictionarySourceInfo", kRecordStreamMode).Get(),
                            sentences);
  WriteDictionaryNames(CreateStorageStream(storage.Get(), u"DictionaryNames", kRecordStreamMode).Get(),
                       TranslationPreferencesRef(preferences.Get()).GetIndexedPreferences(u"Dictionary_"));
  // Must stay last: streams written after it would not be part of the committed file.
  zr::ThrowIfFailed(storage->Commit(STGC_DEFAULT));
}
