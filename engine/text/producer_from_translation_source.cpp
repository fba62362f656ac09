// Reading the caller's source into the token stream.
#include "engine/text/producer_from_translation_source.h"

#include <algorithm>

#include "engine/stream/token_id_allocator.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/text/settable_pos_table.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/user_canceled_exception.h"
#include "comdata/variant_arrays.h"

ProducerFromITranslationSource::ProducerFromITranslationSource(IUnknown* source, TokenIdAllocator* context,
                                                               bool sentenceMode)
    : source_(source), sentenceMode_(sentenceMode) {
  if (!source) throw zr::ComError(E_INVALIDARG);
  SetContext(context);
}

TokenValue ProducerFromITranslationSource::NextToken(TokenValue& token) {
  FillQueue();
  token = queue_.front();
  queue_.pop_front();
  return token;
}

void ProducerFromITranslationSource::FillQueue() {
  if (canceled_) throw UserCanceledException();
  if (!queue_.empty()) return;
  if (position_ >= chunk_.size()) ReadChunk();
  if (chunk_.empty()) {
    // Regions and settings belong to the chunk they came with, none to the end of the input.
    Append(Context()->NewTokenId(kEOF));
    return;
  }
  EmitAnnotationsAt(static_cast<uint32_t>(position_));
  // A NUL is no end of the text but a break between words: it stands as a blank.
  const char16_t c = chunk_[position_] == 0 ? u' ' : chunk_[position_];
  ++position_;
  // Only this thread writes the count; others only read it, so no locked increment is needed.
  handedOut_.store(handedOut_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  const TokenValue word = Context()->NewTokenId(kWord);
  Texts()->SetText(word, &c, 1);
  Append(word);
  if (sentenceMode_ && position_ == chunk_.size()) {
    EmitAnnotationsAt(static_cast<uint32_t>(position_));
    // Keeps the tokenizer from joining the last word with the first of the next sentence.
    Append(Context()->NewTokenId(kTokenBreak));
    Append(Context()->NewTokenId(kEndOfSentence));
  }
}

void ProducerFromITranslationSource::ReadChunk() {
  position_ = 0;
  std::u16string text;
  while (ReadOnce(text)) {
    if (handleEMailPrefixes_) CleanChunkText(text);
    // The LF of a CR LF pair split between two reads: the CR has already become the newline.
    if (previousEndedWithCR_ && !text.empty() && text.front() == u'\n') {
      text.erase(0, 1);
      AdjustOffsets(0, -1, false);
    }
    if (!text.empty()) previousEndedWithCR_ = text.back() == u'\r';
    // Most text has no CR at all: it is taken as it is instead of being copied unchanged.
    chunk_ = text.find(u'\r') == std::u16string::npos ? std::move(text) : NativeToNewline(text, this);
    DropSettingsOutside(chunk_.size());
    std::stable_sort(settings_.begin(), settings_.end(),
                     [](const POSSetting& a, const POSSetting& b) { return a.length > b.length; });
    if (!chunk_.empty()) return;
  }
  chunk_.clear();
  settings_.clear();
  previousEndedWithCR_ = false;
}

bool ProducerFromITranslationSource::ReadOnce(std::u16string& text) {
  zr::Bstr data;
  settings_.clear();
  if (auto sentences = zr::QueryAs<IPOSSettingTranslationSource>(source_.Get())) {
    zr::Variant starts, lengths, names;
    HRESULT hr = sentences->ReadSentence(data.ReleaseAndGetAddressOf(), starts.Get(), lengths.Get(), names.Get());
    zr::ThrowIfFailed(hr);
    if (V_VT(starts.Get()) != VT_EMPTY) ReadSettings(*starts.Get(), *lengths.Get(), *names.Get());
  } else if (auto plain = zr::QueryAs<ITranslationSource>(source_.Get())) {
    HRESULT hr = plain->ReadCharacters(data.ReleaseAndGetAddressOf());
    zr::ThrowIfFailed(hr);
  } else {
    throw zr::ComError(E_NOINTERFACE);
  }
  text = data.Text();
  return !text.empty();
}

void ProducerFromITranslationSource::ReadSettings(VARIANT& starts, VARIANT& lengths, VARIANT& names) {
  std::vector<uint32_t> s, l;
  std::vector<std::u16string> n;
  // Arrays of the wrong type or of different lengths: the sentence goes without settings.
  if (FAILED(ReadUInt32Array(starts, s)) || FAILED(ReadUInt32Array(lengths, l)) || FAILED(ReadBstrArray(names, n)))
    return;
  if (s.size() != l.size() || s.size() != n.size()) return;
  for (size_t i = 0; i < s.size(); ++i) settings_.push_back({s[i], l[i], std::move(n[i])});
}

void ProducerFromITranslationSource::DropSettingsOutside(size_t chunkLength) {
  // A setting that does not lie inside the chunk would open a tag that never closes; an empty one
  // would close before it opens.
  std::erase_if(settings_, [chunkLength](const POSSetting& s) {
    return s.length == 0 || s.start > chunkLength || s.length > chunkLength - s.start;
  });
}

void ProducerFromITranslationSource::EmitAnnotationsAt(uint32_t) {}

void ProducerFromITranslationSource::CleanChunkText(std::u16string& text) {
  bool lineStart = true;
  for (char16_t& c : text) {
    if (lineStart && (c == u' ' || c == u'-' || c == u'>')) {
      c = u' ';
      continue;
    }
    lineStart = c == u'\n';
  }
}

void ProducerFromITranslationSource::AdjustOffsets(uint32_t position, int32_t delta, bool extendAtStart) {
  for (POSSetting& s : settings_) ShiftStretch(s.start, s.length, position, delta, extendAtStart);
}

void EJProducerFromITranslationSource::SetSelectionRegions(std::vector<SelectionRegion> regions) {
  regions_ = std::move(regions);
  std::stable_sort(regions_.begin(), regions_.end(), [](const SelectionRegion& a, const SelectionRegion& b) {
    return int64_t{a.end} - a.start > int64_t{b.end} - b.start;
  });
}

void EJProducerFromITranslationSource::AdjustOffsets(uint32_t position, int32_t delta, bool extendAtStart) {
  const uint32_t d = static_cast<uint32_t>(delta);
  for (SelectionRegion& r : regions_) {
    if (position < r.start) r.start += d;
    if (position < r.end) r.end += d;
  }
  ProducerFromITranslationSource::AdjustOffsets(position, delta, extendAtStart);
}

void EJProducerFromITranslationSource::EmitAnnotationsAt(uint32_t position) {
  const std::vector<POSSetting>& settings = Settings();
  for (size_t i = settings.size(); i-- > 0;)
    if (settings[i].start + settings[i].length == position)
      Append(Context()->NewTokenId(FindSettablePOS(settings[i].name).endTag));
  for (const SelectionRegion& r : regions_)
    if (r.start == position) Append(Context()->NewTokenId(kStartSelectionRegion));
  for (size_t i = regions_.size(); i-- > 0;)
    if (regions_[i].end == position) Append(Context()->NewTokenId(kEndSelectionRegion));
  for (const POSSetting& s : settings)
    if (s.start == position) Append(Context()->NewTokenId(FindSettablePOS(s.name).startTag));
}
