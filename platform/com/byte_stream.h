// Private to platform_com: the IStream logic shared by streams over a byte buffer (memory blocks,
// compound-file streams): position, reads, writes that grow the buffer, seeks and copies.
#pragma once

#include <mutex>

#include "platform/com/com_object.h"
#include "platform/com/storage.h"

namespace zr::detail {

// A seekable stream over a buffer that a subclass owns. Every hook runs with BufferMutex() held.
class ByteStream : public ComObject<IStream> {
 public:
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT SetSize(ULARGE_INTEGER newSize) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  // Byte-range locks are not supported on these streams.
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

 protected:
  explicit ByteStream(uint64_t position) : position_(position) {}

  virtual std::mutex& BufferMutex() = 0;
  // STG_E_ACCESSDENIED (or STG_E_REVERTED) when writes are not allowed; S_OK otherwise.
  virtual HRESULT CheckWritable() { return S_OK; }
  // A status that refuses every call (STG_E_REVERTED for a stream whose element is gone).
  virtual HRESULT CheckUsable() { return S_OK; }
  virtual uint64_t BufferSize() = 0;
  // Address of the buffer's bytes, valid until the next ResizeBuffer; may be null when empty.
  virtual char* BufferData() = 0;
  virtual void ReleaseBufferData() {}
  // New size; growth is zero-filled. STG_E_MEDIUMFULL when it cannot grow.
  virtual HRESULT ResizeBuffer(uint64_t size) = 0;
  // Largest size the buffer can take.
  virtual uint64_t MaxBufferSize() const = 0;

  // Position for Clone; caller holds BufferMutex().
  uint64_t Position() const { return position_; }

 private:
  uint64_t position_;
};

}  // namespace zr::detail
