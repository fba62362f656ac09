// Test doubles of a translation caller's objects: scripted sources, recording sinks and progress.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/com_values.h"
#include "comdata/sentence_word_info.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"

namespace zr::testing {

// Hands out its chunks in order, then empty strings; `failAt` (index of a read) answers `failure`.
class ChunkSource : public ComObject<DualImpl<ITranslationSource>> {
 public:
  explicit ChunkSource(std::vector<std::u16string> chunks) : chunks_(std::move(chunks)) {}
  HRESULT ReadCharacters(BSTR* data) override {
    // Failing reads count too. With failAt at 1, the first read gives chunk 0, the second fails
    // and the third gives chunk 2, so chunk 1 is not handed out.
    const size_t read = reads++;
    if (read == failAt) return failure;
    *data = read < chunks_.size() ? SysAllocStringLen(chunks_[read].data(), static_cast<UINT>(chunks_[read].size()))
                                  : SysAllocString(u"");
    return S_OK;
  }
  size_t reads = 0;
  // No read reaches this index, so by default none fails.
  size_t failAt = SIZE_MAX;
  HRESULT failure = E_FAIL;

 private:
  std::vector<std::u16string> chunks_;
};

// A sentence with its part-of-speech settings as the three caller arrays are built: `starts`
// and `lengths` of element type `numberType`, `names` as BSTRs; `noSettings` leaves Start empty.
struct ScriptedSentence {
  std::u16string text;
  std::vector<uint32_t> starts;
  std::vector<uint32_t> lengths;
  std::vector<std::u16string> names;
  VARTYPE numberType = VT_UI4;
  bool noSettings = false;
};

// Copies raw bytes instead of converting numbers, at most four per element. On a little-endian
// machine a VT_UI2 array keeps the low half, so 0x12345 is stored as 0x2345, and a floating-point
// type would receive the integer's bit pattern.
inline SAFEARRAY* NumberArray(const std::vector<uint32_t>& values, VARTYPE type) {
  SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
  auto* bytes = static_cast<char*>(array->pvData);
  const ULONG size = SafeArrayGetElemsize(array);
  for (size_t i = 0; i < values.size(); ++i) std::memcpy(bytes + i * size, &values[i], std::min<ULONG>(size, 4));
  return array;
}

class SentenceSource : public ComObject<DualImpl<IPOSSettingTranslationSource>> {
 public:
  explicit SentenceSource(std::vector<ScriptedSentence> sentences) : sentences_(std::move(sentences)) {}
  HRESULT ReadSentence(BSTR* data, VARIANT* starts, VARIANT* lengths, VARIANT* names) override {
    const size_t read = reads++;
    // Past the script the text is empty and the three variants stay as the caller passed them,
    // which is how the end of input looks to the reader.
    if (read >= sentences_.size()) {
      *data = SysAllocString(u"");
      return S_OK;
    }
    const ScriptedSentence& s = sentences_[read];
    *data = SysAllocStringLen(s.text.data(), static_cast<UINT>(s.text.size()));
    // Returns before any variant is touched, so Lengths and Names are left alone as well as Start.
    if (s.noSettings) return S_OK;
    V_VT(starts) = VT_ARRAY | s.numberType;
    V_ARRAY(starts) = NumberArray(s.starts, s.numberType);
    V_VT(lengths) = VT_ARRAY | s.numberType;
    V_ARRAY(lengths) = NumberArray(s.lengths, s.numberType);
    // Sized from names alone, so a script can give the three arrays different lengths to test how
    // a mismatch is handled.
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(s.names.size()));
    // The strings belong to the array from here on; destroying a VT_BSTR array frees its elements.
    for (size_t i = 0; i < s.names.size(); ++i)
      static_cast<BSTR*>(array->pvData)[i] = SysAllocStringLen(s.names[i].data(), static_cast<UINT>(s.names[i].size()));
    V_VT(names) = VT_ARRAY | VT_BSTR;
    V_ARRAY(names) = array;
    return S_OK;
  }
  size_t reads = 0;

 private:
  std::vector<ScriptedSentence> sentences_;
};

// Records every WriteCharacters; answers `result`.
class PlainSink : public ComObject<DualImpl<ITranslationSink>> {
 public:
  HRESULT WriteCharacters(BSTR data) override {
    // Recorded before the result is returned, so a write made to fail still appears in pieces. A
    // null BSTR is recorded as an empty piece.
    pieces.push_back(data ? std::u16string(data, SysStringLen(data)) : u"");
    return result;
  }
  // Joins the pieces without a separator, for tests that care about the text and not where it was
  // cut.
  std::u16string All() const {
    std::u16string all;
    for (const auto& p : pieces) all += p;
    return all;
  }
  std::vector<std::u16string> pieces;
  HRESULT result = S_OK;
};

// One WriteSentence as the sink saw it, its arrays unpacked with the engine's reader.
struct WrittenSentence {
  SentenceWordInfo words;
  LONG inputTextConsumed = 0;
  std::u16string output;
  std::vector<VARTYPE> arrayTypes;
};

// Answers both sink interfaces (a fancy sink); `plainCalls` counts WriteCharacters.
class FancySink : public ComObject<DualImpl<IFancyTranslationSink>, DualImpl<ITranslationSink>> {
 public:
  HRESULT WriteSentence(VARIANT a1, VARIANT a2, VARIANT a3, VARIANT a4, VARIANT a5, VARIANT a6, VARIANT a7, VARIANT a8,
                        VARIANT a9, VARIANT a10, LONG inputTextConsumed, BSTR outputText) override {
    // These are shallow copies: the arrays inside still belong to the caller, and only the
    // unpacked words are kept.
    const VARIANT arrays[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
    WrittenSentence s;
    for (const VARIANT& v : arrays) s.arrayTypes.push_back(V_VT(&v));
    try {
      // An exception must not cross the COM call, so an unpacking error becomes the returned
      // HRESULT. That sentence is not recorded, and the sentences list then stays shorter than the
      // number of calls.
      s.words = UnpackSentenceWordInfo(arrays);
    } catch (const zr::ComError& error) {
      HRESULT hr = error.Result();
      return hr;
    }
    s.inputTextConsumed = inputTextConsumed;
    s.output = outputText ? std::u16string(outputText, SysStringLen(outputText)) : u"";
    sentences.push_back(std::move(s));
    return S_OK;
  }
  HRESULT WriteCharacters(BSTR) override {
    ++plainCalls;
    return S_OK;
  }
  // The class inherits IUnknown through both sink interfaces, so a direct conversion would be
  // ambiguous; the cast picks one path.
  IUnknown* Unknown() { return static_cast<IFancyTranslationSink*>(this); }
  std::vector<WrittenSentence> sentences;
  int plainCalls = 0;
};

// The seconds given here steer the consumer: 0 lets each written piece notify, a negative value
// makes it drop the object.
class RecordingProgress : public ComObject<DualImpl<ISimpleTranslationProgress>> {
 public:
  explicit RecordingProgress(float seconds) : seconds_(seconds) {}
  HRESULT get_NotificationFrequency(float* seconds) override {
    *seconds = seconds_;
    return S_OK;
  }
  HRESULT NoteBytesProcessed(LONG count) override {
    // Noted before answering, so a test that sets a failing result can see that one call arrived
    // and no more followed.
    notes.push_back(count);
    return result;
  }
  HRESULT Done(LONG) override { return S_OK; }
  std::vector<LONG> notes;
  HRESULT result = S_OK;

 private:
  float seconds_;
};

}  // namespace zr::testing
