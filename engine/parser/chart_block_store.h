// Memory for the items of a sentence's chart parse: zero-filled blocks of 64,000 bytes, all taken
// before the parse, with a narrower item width when memory runs short.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class SentenceContext;

// Item layout for width w: (w + 1) u16 values padded to a multiple of 4 bytes (the offset of the
// item's second part), then 4w + 5 bytes, the whole padded to a multiple of 4: 24 bytes for
// w = 2, 28 for 3, 36 for 4.
class ChartBlockStore {
 public:
  static constexpr uint32_t kBlockBytes = 64000;
  static constexpr uint16_t kMaxBlocks = 180;

  // The context announces the item count and width (chartItemCount, chartItemWidth).
  explicit ChartBlockStore(SentenceContext* context) : context_(context) {}

  // Item size, second-part offset, items per block and block count for the width.
  void Configure(uint16_t width);
  // Takes the blocks, unless the context is in single-translation mode. When memory or the
  // block limit runs out at block i (i >= 2), gives back block i - 1 and tries narrower widths
  // down to 2 until the blocks held suffice; otherwise throws std::bad_alloc.
  void Allocate();

  uint16_t Width() const { return width_; }
  uint16_t ItemSize() const { return itemSize_; }
  uint16_t SecondPartOffset() const { return secondPartOffset_; }
  uint16_t ItemsPerBlock() const { return itemsPerBlock_; }
  uint16_t BlockCount() const { return blockCount_; }
  bool Ready() const { return ready_; }
  uint8_t* Block(size_t i) const { return blocks_[i].get(); }

 private:
  SentenceContext* context_;
  uint16_t width_ = 0;
  uint16_t itemSize_ = 0;
  uint16_t secondPartOffset_ = 0;
  uint16_t itemsPerBlock_ = 0;
  uint16_t blockCount_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  bool ready_ = false;
};
