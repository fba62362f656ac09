// The IStream logic shared by buffer-backed streams.
#include "platform/com/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zr::detail {

// Copies from position_ up to the end of the buffer. Running out of data is a success with a short
// count: with size 10 and position 8, a request for 5 gives 2 bytes, and the next one gives 0. A
// failure leaves position_ where it was.
HRESULT ByteStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pcbRead) *pcbRead = 0;
  if (!pv && cb) return STG_E_INVALIDPOINTER;
  std::lock_guard lock(BufferMutex());
  if (HRESULT hr = CheckUsable(); FAILED(hr)) return hr;
  uint64_t size = BufferSize();
  // position_ may lie past the end after Seek or SetSize; without the first test the unsigned
  // subtraction would wrap to a huge count.
  ULONG n = position_ >= size ? 0 : static_cast<ULONG>(std::min<uint64_t>(cb, size - position_));
  if (n) {
    const char* data = BufferData();
    if (!data) return STG_E_READFAULT;
    std::memcpy(pv, data + position_, n);
    ReleaseBufferData();
  }
  position_ += n;
  if (pcbRead) *pcbRead = n;
  return S_OK;
}

HRESULT ByteStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  if (pcbWritten) *pcbWritten = 0;
  if (!pv && cb) return STG_E_INVALIDPOINTER;
  std::lock_guard lock(BufferMutex());
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  // Returning here keeps an empty write from growing the buffer when position_ is past its end.
  if (cb == 0) return S_OK;
  uint64_t end = position_ + cb;
  if (end > MaxBufferSize()) return STG_E_MEDIUMFULL;
  // With size 10 and position 12, writing 4 bytes gives end 16, so the buffer grows to 16 before
  // its pointer is fetched.
  if (end > BufferSize()) {
    HRESULT hr = ResizeBuffer(end);
    if (FAILED(hr)) return hr;
  }
  char* data = BufferData();
  if (!data) return STG_E_WRITEFAULT;
  std::memcpy(data + position_, pv, cb);
  ReleaseBufferData();
  position_ = end;
  if (pcbWritten) *pcbWritten = cb;
  return S_OK;
}

// Targets past the current end are accepted up to MaxBufferSize(); the buffer itself grows only on
// a later Write. A rejected move changes neither position_ nor newPosition.
HRESULT ByteStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  std::lock_guard lock(BufferMutex());
  if (HRESULT hr = CheckUsable(); FAILED(hr)) return hr;
  int64_t base;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
    case STREAM_SEEK_END: base = static_cast<int64_t>(BufferSize()); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  const auto limit = static_cast<int64_t>(MaxBufferSize());
  // base is within [0, limit]; checking the move first keeps the sum from overflowing.
  if (move.QuadPart > limit || move.QuadPart < -limit) return STG_E_INVALIDFUNCTION;
  int64_t target = base + move.QuadPart;
  if (target < 0 || target > limit) return STG_E_INVALIDFUNCTION;
  position_ = static_cast<uint64_t>(target);
  if (newPosition) newPosition->QuadPart = position_;
  return S_OK;
}

// position_ stays put even when shrinking leaves it beyond the new end.
HRESULT ByteStream::SetSize(ULARGE_INTEGER newSize) {
  std::lock_guard lock(BufferMutex());
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  if (newSize.QuadPart > MaxBufferSize()) return STG_E_INVALIDFUNCTION;
  if (newSize.QuadPart == BufferSize()) return S_OK;
  return ResizeBuffer(newSize.QuadPart);
}

// Takes no lock itself: each Read locks and unlocks for its own chunk, so target->Write runs
// outside that lock. A cb of 150000 goes as 65536, 65536 and 18928 bytes.
HRESULT ByteStream::CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) {
  if (pcbRead) pcbRead->QuadPart = 0;
  if (pcbWritten) pcbWritten->QuadPart = 0;
  if (!target) return STG_E_INVALIDPOINTER;
  uint64_t totalRead = 0, totalWritten = 0;
  std::vector<char> buffer(64 * 1024);
  HRESULT hr = S_OK;
  while (totalRead < cb.QuadPart) {
    ULONG want = static_cast<ULONG>(std::min<uint64_t>(buffer.size(), cb.QuadPart - totalRead));
    ULONG got = 0;
    hr = Read(buffer.data(), want, &got);
    // Reaching the end before cb bytes is success, with the smaller totals reported.
    if (FAILED(hr) || got == 0) break;
    totalRead += got;
    ULONG written = 0;
    hr = target->Write(buffer.data(), got, &written);
    totalWritten += written;
    if (FAILED(hr)) break;
    // A short write stops the copy, though position_ has already advanced by the full chunk read.
    if (written < got) {
      hr = STG_E_MEDIUMFULL;
      break;
    }
  }
  if (pcbRead) pcbRead->QuadPart = totalRead;
  if (pcbWritten) pcbWritten->QuadPart = totalWritten;
  return FAILED(hr) ? hr : S_OK;
}

}  // namespace zr::detail
