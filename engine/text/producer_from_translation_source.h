// The first stage of a translator chain: reads the caller's ITranslationSource (or, sentence by
// sentence, its IPOSSettingTranslationSource) and hands the text on one character at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/stream/pipeline_stages.h"
#include "comdata/line_ends.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"

// A part-of-speech setting a caller put on a stretch of its sentence: chunk-relative start and
// length in characters, and the settable name (see settable_pos_table.h).
struct POSSetting {
  uint32_t start = 0;
  uint32_t length = 0;
  std::u16string name;
};

// Every character becomes a "Word" token with its one-character text. Line ends are normalised
// (CR LF and lone CR become LF, also when a CR LF pair is split between two reads); a NUL code
// unit stands as a blank, so the words around it stay apart (it counts in the positions of
// settings and regions, as in the caller's text); with e-mail prefix handling on, the leading run of ' ', '-' and
// '>' of every line becomes spaces. A read that leaves nothing after this clean-up is followed by another read; an
// empty read ends the input, after which every NextToken reads the source once more and answers EOF while it stays
// empty.
//
// Failures: a failing ReadCharacters/ReadSentence is thrown as its HRESULT; a source answering
// neither interface throws E_NOINTERFACE; a set cancel flag throws UserCanceledException at the
// next fill. The source is held (one reference) for the producer's life.
class ProducerFromITranslationSource : public Producer, public TextOffsetAdjuster {
 public:
  // `source` must not be null. `sentenceMode`: every read is one sentence, closed by a
  // TokenBreak and an EndOfSentence token after its last character.
  ProducerFromITranslationSource(IUnknown* source, TokenIdAllocator* context, bool sentenceMode);

  TokenValue NextToken(TokenValue& token) override;

  // May be called from another thread; takes effect at the next fill.
  void Cancel() { canceled_ = true; }
  void SetSentenceMode(bool on) { sentenceMode_ = on; }
  void SetHandleEMailPrefixes(bool on) { handleEMailPrefixes_ = on; }
  bool HandlesEMailPrefixes() const { return handleEMailPrefixes_; }
  // Characters handed out since the start (read from another thread for progress).
  LONG CharactersHandedOut() const { return handedOut_.load(std::memory_order_relaxed); }

  void AdjustOffsets(uint32_t position, int32_t delta, bool extendAtStart) override;

 protected:
  // Appends the annotation tokens that stand at chunk position `position` (none here).
  virtual void EmitAnnotationsAt(uint32_t position);
  // Replaces each e-mail quotation prefix character by a space; the length does not change.
  virtual void CleanChunkText(std::u16string& text);

  void Append(TokenValue token) { queue_.push_back(token); }
  const std::vector<POSSetting>& Settings() const { return settings_; }

 private:
  void FillQueue();
  // Reads until a chunk with text or an empty read; the new chunk is cleaned and normalised.
  void ReadChunk();
  // One read of the source into `text` and settings_; false at the end of the input.
  bool ReadOnce(std::u16string& text);
  void ReadSettings(VARIANT& starts, VARIANT& lengths, VARIANT& names);
  void DropSettingsOutside(size_t chunkLength);

  zr::ComPtr<IUnknown> source_;
  bool handleEMailPrefixes_ = false;
  bool sentenceMode_;
  bool previousEndedWithCR_ = false;
  std::u16string chunk_;
  size_t position_ = 0;
  std::vector<POSSetting> settings_;
  std::atomic<LONG> handedOut_{0};
  std::deque<TokenValue> queue_;
  std::atomic<bool> canceled_{false};
};

// A region of the chunk the caller selected: chunk-relative [start, end).
struct SelectionRegion {
  uint32_t start = 0;
  uint32_t end = 0;
};

// The producer of the translator chains: adds the part-of-speech annotation tags around the
// settings and StartSelectionRegion/EndSelectionRegion tokens around selected regions, nested so
// that longer stretches open first and close last.
class EJProducerFromITranslationSource : public ProducerFromITranslationSource {
 public:
  using ProducerFromITranslationSource::ProducerFromITranslationSource;

  // Kept sorted by decreasing span.
  void SetSelectionRegions(std::vector<SelectionRegion> regions);
  void AdjustOffsets(uint32_t position, int32_t delta, bool extendAtStart) override;

 protected:
  void EmitAnnotationsAt(uint32_t position) override;

 private:
  std::vector<SelectionRegion> regions_;
};
