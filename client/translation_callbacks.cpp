// The caller's objects of one translation.
#include "client/translation_callbacks.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "platform/com/com_error.h"
#include "platform/kernel/synchronization.h"

namespace {

// The installed reporter and its context, set at program start.
std::atomic<ProgressReportFunction> gReporter{nullptr};
std::atomic<void*> gReporterContext{nullptr};

}  // namespace

HRESULT SrcHelper_String::ReadCharacters(BSTR* data) {
  NoteCall();
  if (!data) return STG_E_INVALIDPOINTER;
  *data = nullptr;
  // At the end of the text the length is 0, and the empty string is the end signal: 150000
  // characters go out as 64000, 64000, 22000 and then 0.
  const size_t length = std::min(kChunk, text_.size() - position_);
  *data = SysAllocStringLen(text_.data() + position_, static_cast<UINT>(length));
  if (!*data) return STG_E_READFAULT;
  // Moved only once the string exists, so a failed allocation skips no text.
  position_ += length;
  return S_OK;
}

HRESULT SinkHelper_String::WriteCharacters(BSTR data) {
  NoteCall();
  try {
    // A null BSTR counts as empty text; taking the length from SysStringLen keeps zero characters
    // inside the piece.
    if (data) text_.append(data, SysStringLen(data));
    return S_OK;
  } catch (...) {
    // No C++ exception may cross a COM call, so a failure such as running out of memory goes back
    // as a result code.
    return zr::CaughtComResult();
  }
}

namespace {

// Keeps the source (or target) word extents of the entries inside a text of `size` characters.
void ClampExtents(SentenceWordInfo& entries, bool source, size_t size) {
  for (SharedWordEntry& entry : entries) {
    for (WordExtent& word : source ? entry.sourceWords : entry.targetWords) {
      // The start is limited first because the length's limit depends on it: with size 10, start 8
      // and length 5 become 8 and 2, and start 12 becomes 10 with length 0.
      word.start = static_cast<uint32_t>(std::min<size_t>(word.start, size));
      word.length = static_cast<uint32_t>(std::min<size_t>(word.length, size - word.start));
    }
  }
}

}  // namespace

// Sentences must arrive in text order, because each one's source begins where the counts of the
// earlier ones ended.
HRESULT SinkHelper_SentenceArray::WriteSentence(VARIANT sharedWordEntryArray_DictID,
                                                VARIANT sharedWordEntryArray_DictWordLen, VARIANT srcWordsArray_Start,
                                                VARIANT srcWordsArray_Length, VARIANT srcWordsArray_PartOfSpeech,
                                                VARIANT srcWordsArray_WhichSharedWordEntry, VARIANT trgWordsArray_Start,
                                                VARIANT trgWordsArray_Length, VARIANT trgWordsArray_PartOfSpeech,
                                                VARIANT trgWordsArray_WhichSharedWordEntry, LONG inputTextConsumed,
                                                BSTR outputText) {
  NoteCall();
  try {
    // The order must be the one UnpackSentenceWordInfo reads: two shared columns, four source
    // columns, four target columns.
    const VARIANT arrays[SentenceWordArrays::kCount] = {
        sharedWordEntryArray_DictID, sharedWordEntryArray_DictWordLen,   srcWordsArray_Start, srcWordsArray_Length,
        srcWordsArray_PartOfSpeech,  srcWordsArray_WhichSharedWordEntry, trgWordsArray_Start, trgWordsArray_Length,
        trgWordsArray_PartOfSpeech,  trgWordsArray_WhichSharedWordEntry};
    TranslatedSentence sentence;
    sentence.received = UnpackSentenceWordInfo(arrays);
    // A separate list, since the steps below change the extents in entries while received keeps
    // the engine's numbers.
    sentence.entries = BuildSentenceWordInfo(FlattenSentenceWordInfo(sentence.received));
    std::u16string translation(outputText ? outputText : u"", outputText ? SysStringLen(outputText) : 0);
    // The engine's count and extents are kept inside the texts they refer to.
    const size_t consumed =
        std::clamp<size_t>(inputTextConsumed < 0 ? 0 : inputTextConsumed, 0, source_.size() - position_);
    std::u16string source = source_.substr(position_, consumed);
    // Clamped before the line ends change, because the extents refer to the texts as they are
    // here.
    ClampExtents(sentence.entries, false, translation.size());
    ClampExtents(sentence.entries, true, source.size());
    TextOffsetAdjuster_DictSourceInfo targetAdjuster(sentence.entries, false);
    // The conversion moves the extents through the adjuster: in "a\r\nb" a word starting at 3 ends
    // up at 2, its place in "a\nb".
    sentence.translation = NativeToNewline(translation, &targetAdjuster);
    TextOffsetAdjuster_DictSourceInfo sourceAdjuster(sentence.entries, true);
    sentence.source = NativeToNewline(source, &sourceAdjuster);
    sentences_.push_back(std::move(sentence));
    // Counts characters of source_ with its own line ends, not those of the shortened
    // sentence.source.
    position_ += consumed;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

void SetProgressReporter(ProgressReportFunction reporter, void* context) {
  // Stored before the function, so a thread that loads the new reporter does not pair it with the
  // earlier context.
  gReporterContext = context;
  gReporter = reporter;
}

HRESULT SimpleProgressHelper::get_NotificationFrequency(float* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = 0.4f;
  return S_OK;
}

HRESULT SimpleProgressHelper::NoteBytesProcessed(LONG charactersProcessed) {
  NoteCall();
  last_ = charactersProcessed;
  ProgressReportFunction reporter = gReporter;
  // Without an event, whether never given or unlinked by Detach, nothing is reported, though the
  // count is still kept.
  if (reporter && doneEvent_) reporter(gReporterContext, charactersProcessed);
  return S_OK;
}

HRESULT SimpleProgressHelper::Done(LONG endedNormally) {
  NoteCall();
  // Set before the event, so that a thread woken by it finds the outcome in place.
  endedNormally_ = endedNormally != 0;
  // Loaded once, so a Detach between the test and the call cannot turn the handle into null.
  if (HANDLE event = doneEvent_) SetEvent(event);
  return S_OK;
}
