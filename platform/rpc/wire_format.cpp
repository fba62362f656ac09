// Frame headers and the primitive values of frame bodies (layout in wire_format.h).
#include "platform/rpc/wire_format.h"

namespace zr::rpc {

void EncodeHeader(const FrameHeader& header, uint8_t out[kFrameHeaderSize]) {
  std::memcpy(out, &header.bodyLength, 4);
  out[4] = static_cast<uint8_t>(header.kind);
  out[5] = static_cast<uint8_t>(header.op);
  out[6] = out[7] = 0;
  std::memcpy(out + 8, &header.callId, 8);
}

bool DecodeHeader(const uint8_t in[kFrameHeaderSize], FrameHeader* header) {
  std::memcpy(&header->bodyLength, in, 4);
  uint8_t kind = in[4];
  if (kind < 1 || kind > 5 || in[6] != 0 || in[7] != 0) return false;
  if (header->bodyLength > kMaxFrameBody) return false;
  header->kind = static_cast<FrameKind>(kind);
  header->op = static_cast<Op>(in[5]);
  std::memcpy(&header->callId, in + 8, 8);
  return true;
}

namespace {

// Buffers of finished writers, kept for the thread's next ones: at most kKeptBuffers, none over
// kLargestKept bytes (a large frame's memory goes back to the system).
constexpr size_t kKeptBuffers = 4;
constexpr size_t kLargestKept = 16u << 10;
constexpr size_t kFirstCapacity = 512;

// Trivially destructible, so that a writer that ends while the thread's other thread-local
// objects are destroyed never finds the kept buffers gone: it then simply frees its own.
thread_local bool t_keptGone = false;
struct KeptBuffers {
  std::vector<uint8_t> buffers[kKeptBuffers];
  size_t count = 0;
  ~KeptBuffers() { t_keptGone = true; }
};

KeptBuffers* Kept() {
  if (t_keptGone) return nullptr;
  thread_local KeptBuffers kept;
  return &kept;
}

}  // namespace

WireWriter::WireWriter() {
  if (KeptBuffers* kept = Kept(); kept && kept->count > 0) bytes_.swap(kept->buffers[--kept->count]);
  if (bytes_.capacity() < kFirstCapacity) bytes_.reserve(kFirstCapacity);
  bytes_.assign(kFrameHeaderSize, 0);
}

WireWriter::~WireWriter() {
  if (bytes_.capacity() == 0 || bytes_.capacity() > kLargestKept) return;
  KeptBuffers* kept = Kept();
  if (!kept || kept->count == kKeptBuffers) return;
  bytes_.clear();
  kept->buffers[kept->count++].swap(bytes_);
}

void WireWriter::Guid(const GUID& g) {
  U32(g.Data1);
  U16(g.Data2);
  U16(g.Data3);
  Raw(g.Data4, 8);
}

void WireWriter::String(const char16_t* text, uint32_t bytes, bool isNull) {
  if (isNull) {
    U32(0xFFFFFFFFu);
    return;
  }
  U32(bytes);
  Raw(text, bytes);
}

bool WireWriter::Finish(FrameKind kind, Op op, uint64_t callId) {
  if (BodySize() > kMaxFrameBody) return false;
  FrameHeader header{static_cast<uint32_t>(BodySize()), kind, op, callId};
  EncodeHeader(header, bytes_.data());
  return true;
}

bool WireReader::Guid(GUID* g) {
  U32(&g->Data1);
  U16(&g->Data2);
  U16(&g->Data3);
  return Raw(g->Data4, 8);
}

bool WireReader::String(const uint8_t** data, uint32_t* bytes, bool* isNull) {
  if (!U32(bytes)) return false;
  *isNull = *bytes == 0xFFFFFFFFu;
  if (*isNull) {
    *bytes = 0;
    *data = nullptr;
    return true;
  }
  if (*bytes > Remaining()) return ok_ = false;
  *data = data_ + pos_;
  pos_ += *bytes;
  return true;
}

}  // namespace zr::rpc
