// IStream over an HGLOBAL block: the block's size is the stream's size, grown exactly as writes need.
#include "platform/com/memory_stream.h"

#include <memory>
#include <mutex>

#include "platform/com/byte_stream.h"
#include "platform/com/memory.h"

namespace {

// Streams over one block never address more than 32 bits, as block streams always have.
constexpr uint64_t kMaxSize = 0xFFFFFFFFull;

// The block shared by a stream and its clones; the mutex serializes their access to it.
struct SharedBlock {
  SharedBlock(HGLOBAL m, bool del) : mem(m), deleteOnRelease(del) {}
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;
  ~SharedBlock() {
    if (deleteOnRelease) GlobalFree(mem);
  }
  std::mutex mutex;
  HGLOBAL mem;
  bool deleteOnRelease;
};

class HGlobalStream : public zr::detail::ByteStream {
 public:
  HGlobalStream(std::shared_ptr<SharedBlock> block, uint64_t position)
      : ByteStream(position), block_(std::move(block)) {}

  HGLOBAL Block() const { return block_->mem; }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(block_->mutex);
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = GlobalSize(block_->mem);
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }

  HRESULT Clone(IStream** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(block_->mutex);
    *out = new (std::nothrow) HGlobalStream(block_, Position());
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::mutex& BufferMutex() override { return block_->mutex; }
  uint64_t BufferSize() override { return GlobalSize(block_->mem); }
  char* BufferData() override { return static_cast<char*>(GlobalLock(block_->mem)); }
  void ReleaseBufferData() override { GlobalUnlock(block_->mem); }
  uint64_t MaxBufferSize() const override { return kMaxSize; }
  HRESULT ResizeBuffer(uint64_t size) override {
    // A fixed block may move when it grows; a moveable one keeps its handle.
    HGLOBAL grown = GlobalReAlloc(block_->mem, static_cast<SIZE_T>(size), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return STG_E_MEDIUMFULL;
    block_->mem = grown;
    return S_OK;
  }

  std::shared_ptr<SharedBlock> block_;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL hglobal, BOOL deleteOnRelease, IStream** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  HGLOBAL mem = hglobal ? hglobal : GlobalAlloc(GMEM_MOVEABLE, 0);
  if (!mem) return E_OUTOFMEMORY;
  std::shared_ptr<SharedBlock> block;
  try {
    block = std::make_shared<SharedBlock>(mem, deleteOnRelease != FALSE);
  } catch (const std::bad_alloc&) {
    if (!hglobal) GlobalFree(mem);
    return E_OUTOFMEMORY;
  }
  *out = new (std::nothrow) HGlobalStream(std::move(block), 0);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  auto* ours = dynamic_cast<HGlobalStream*>(stream);
  if (!ours) return E_INVALIDARG;
  *out = ours->Block();
  return S_OK;
}
