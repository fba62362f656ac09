// Streams over HGLOBAL blocks: sizes, seeks, growth, clones and ownership of the block.
#include "platform/com/memory_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/com_ptr.h"

namespace {

LARGE_INTEGER Move(int64_t n) {
  LARGE_INTEGER li;
  li.QuadPart = n;
  return li;
}
ULARGE_INTEGER Size(uint64_t n) {
  ULARGE_INTEGER li;
  li.QuadPart = n;
  return li;
}

// Seeking by zero from the current position moves nothing but still reports where the stream
// stands. If the seek fails, the expectation records it and the zeroed pos gives 0.
uint64_t Tell(IStream* s) {
  ULARGE_INTEGER pos{};
  EXPECT_EQ(s->Seek(Move(0), STREAM_SEEK_CUR, &pos), S_OK);
  return pos.QuadPart;
}

TEST(MemoryStream, BlockSizeIsExactlyWhatWasWritten) {
  zr::ComPtr<IStream> stream;
  // A null handle makes the stream allocate its own block, and TRUE frees that block with the
  // stream, so the test never calls GlobalFree on mem.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.ReleaseAndGetAddressOf()), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("hello", 5, &written), S_OK);
  EXPECT_EQ(written, 5u);
  HGLOBAL mem = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(stream.Get(), &mem), S_OK);
  EXPECT_EQ(GlobalSize(mem), 5u) << "callers store the whole block as the saved bytes";
  auto* data = static_cast<const char*>(GlobalLock(mem));
  // The block holds five bytes and no terminator, so the length has to be given.
  EXPECT_EQ(std::string(data, 5), "hello");
  GlobalUnlock(mem);
}

TEST(MemoryStream, ReadsStopAtTheEndWithoutFailing) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(mem), "abcd", 4);
  GlobalUnlock(mem);
  zr::ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(mem, FALSE, stream.ReleaseAndGetAddressOf()), S_OK);
  char buffer[10] = {};
  ULONG read = 0;
  // Asking for 10 bytes when 4 are left still returns S_OK. Only the count shows the end: 4 here,
  // then 0 on the next read.
  ASSERT_EQ(stream->Read(buffer, 10, &read), S_OK);
  EXPECT_EQ(read, 4u);
  ASSERT_EQ(stream->Read(buffer, 10, &read), S_OK);
  EXPECT_EQ(read, 0u);
  // Dropping the only reference destroys the stream, so the size check below sees a block that the
  // test alone owns and must free.
  stream = nullptr;
  EXPECT_EQ(GlobalSize(mem), 4u) << "without deleteOnRelease the block outlives the stream";
  GlobalFree(mem);
}

TEST(MemoryStream, SeekRulesMatchBlockStreams) {
  zr::ComPtr<IStream> s;
  CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf());
  s->Write("0123456789", 10, nullptr);
  ULARGE_INTEGER pos{};
  EXPECT_EQ(s->Seek(Move(-3), STREAM_SEEK_END, &pos), S_OK);
  EXPECT_EQ(pos.QuadPart, 7u);
  // From position 7, moving back 8 would land at -1, before the start.
  EXPECT_EQ(s->Seek(Move(-8), STREAM_SEEK_CUR, &pos), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(Tell(s.Get()), 7u) << "a refused seek leaves the position";
  EXPECT_EQ(s->Seek(Move(0), 3, &pos), STG_E_INVALIDFUNCTION);
  // The end is at 10, so adding INT64_MAX would overflow a signed 64-bit position.
  EXPECT_EQ(s->Seek(Move(INT64_MAX), STREAM_SEEK_END, &pos), STG_E_INVALIDFUNCTION);
  // Beyond the end is allowed; a write there zero-fills the gap.
  ASSERT_EQ(s->Seek(Move(15), STREAM_SEEK_SET, &pos), S_OK);
  // One byte written at offset 15 makes the size 16, with offsets 10 to 14 as the gap.
  ASSERT_EQ(s->Write("x", 1, nullptr), S_OK);
  STATSTG stat;
  ASSERT_EQ(s->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 16u);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  char gap[6];
  s->Seek(Move(10), STREAM_SEEK_SET, nullptr);
  s->Read(gap, 6, nullptr);
  // The zeros are built by count because a string literal would end at its first NUL.
  EXPECT_EQ(std::string(gap, 6), std::string(5, '\0') + "x");
}

TEST(MemoryStream, SetSizeTruncatesAndKeepsThePosition) {
  zr::ComPtr<IStream> s;
  CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf());
  s->Write("0123456789", 10, nullptr);
  ASSERT_EQ(s->SetSize(Size(4)), S_OK);
  // The position stays at 10, now six bytes past the new end of 4.
  EXPECT_EQ(Tell(s.Get()), 10u);
  HGLOBAL mem;
  GetHGlobalFromStream(s.Get(), &mem);
  EXPECT_EQ(GlobalSize(mem), 4u);
  // 1 << 33 is 8 GiB, a size that does not fit in 32 bits.
  EXPECT_EQ(s->SetSize(Size(uint64_t{1} << 33)), STG_E_INVALIDFUNCTION);
}

TEST(MemoryStream, ClonesShareBytesButNotPosition) {
  zr::ComPtr<IStream> a;
  CreateStreamOnHGlobal(nullptr, TRUE, a.ReleaseAndGetAddressOf());
  a->Write("abc", 3, nullptr);
  zr::ComPtr<IStream> b;
  ASSERT_EQ(a->Clone(b.ReleaseAndGetAddressOf()), S_OK);
  // The clone starts at its source's position, here 3, and moves on its own from then on.
  EXPECT_EQ(Tell(b.Get()), 3u);
  b->Seek(Move(0), STREAM_SEEK_SET, nullptr);
  // Rewinding b left a at 3, so "d" is appended, and b then reads it from the shared block.
  a->Write("d", 1, nullptr);
  a = nullptr;  // the block stays while the clone lives
  char buffer[4];
  ULONG read = 0;
  b->Read(buffer, 4, &read);
  EXPECT_EQ(std::string(buffer, read), "abcd");
}

TEST(MemoryStream, CopyToMovesTheRequestedBytes) {
  zr::ComPtr<IStream> from, to;
  CreateStreamOnHGlobal(nullptr, TRUE, from.ReleaseAndGetAddressOf());
  CreateStreamOnHGlobal(nullptr, TRUE, to.ReleaseAndGetAddressOf());
  std::string big(200000, 'q');
  from->Write(big.data(), static_cast<ULONG>(big.size()), nullptr);
  from->Seek(Move(1), STREAM_SEEK_SET, nullptr);
  ULARGE_INTEGER read, written;
  // The count exceeds what is left, so copying ends at the source's end: 200000 bytes less the one
  // skipped gives 199999.
  ASSERT_EQ(from->CopyTo(to.Get(), Size(UINT64_MAX), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, big.size() - 1);
  EXPECT_EQ(written.QuadPart, big.size() - 1);
}

TEST(MemoryStream, OtherStreamsHaveNoBlock) {
  // A non-null start value proves that the failing call clears the output handle.
  HGLOBAL mem = reinterpret_cast<HGLOBAL>(0x1);
  EXPECT_EQ(GetHGlobalFromStream(nullptr, &mem), E_INVALIDARG);
  EXPECT_EQ(mem, nullptr);
}

}  // namespace
