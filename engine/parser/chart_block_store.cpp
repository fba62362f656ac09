// The chart parse's block store.
#include "engine/parser/chart_block_store.h"

#include <new>

#include "engine/parser/sentence_context.h"

namespace {

// Works out how many items of a given width fit a block, then takes all blocks up front and falls
// back to narrower items when that fails.
constexpr uint32_t RoundUp4(uint32_t n) { return (n + 3) & ~3u; }

}  // namespace

void ChartBlockStore::Configure(uint16_t width) {
  width_ = width;
  secondPartOffset_ = static_cast<uint16_t>(RoundUp4(2u * (width + 1u)));
  itemSize_ = static_cast<uint16_t>(RoundUp4(secondPartOffset_ + 4u * width + 5u));
  itemsPerBlock_ = static_cast<uint16_t>(kBlockBytes / itemSize_);
  blockCount_ = static_cast<uint16_t>(context_->chartItemCount / itemsPerBlock_ + 1);
}

void ChartBlockStore::Allocate() {
  if (context_->flags & kContextSingleTranslation) return;
  Configure(context_->chartItemWidth);
  blocks_.clear();
  blocks_.resize(blockCount_);
  for (size_t i = 0; i < blockCount_; ++i) {
    try {
      if (i >= kMaxBlocks) throw std::bad_alloc();
      blocks_[i].reset(new uint8_t[kBlockBytes]());
    } catch (const std::bad_alloc&) {
      if (i < 2) throw;
      blocks_[i - 1].reset();
      const size_t held = i - 1;
      bool fits = false;
      // With 100000 items of width 4 (57 blocks) and a failure at i = 40, 39 blocks remain: width
      // 3 needs 44, width 2 needs 38 and fits.
      for (int w = width_ - 1; w >= 2 && !fits; --w) {
        Configure(static_cast<uint16_t>(w));
        fits = blockCount_ <= held;
      }
      if (!fits) throw;
      blocks_.resize(held);
      break;
    }
  }
  ready_ = true;
}
