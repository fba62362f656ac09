// The frames that carry calls between processes, and the bounded writer and reader of their bodies.
#pragma once

// Every frame is a 16-byte header followed by its body; all numbers are little-endian.
//
// | offset | size | meaning                                                              |
// |--------|------|----------------------------------------------------------------------|
// | 0      | 4    | body length in bytes; at most kMaxFrameBody (64 MiB)                 |
// | 4      | 1    | kind: FrameKind (request, reply, release, refusal, keep-alive)       |
// | 5      | 1    | operation: Op (the reply repeats its request's)                      |
// | 6      | 2    | zero                                                                 |
// | 8      | 8    | call id: chosen by the caller, repeated in the reply; 0 for release  |
//
// Bodies (after the header), by operation; "ref" is an object reference (below). Every reply
// body starts with i32 HRESULT and u8 status: 1 when the operation's fields follow, 0 when
// nothing follows (the HRESULT then says why; a receiver's fault or a reply too large to send),
// 2 when the request was refused unread and a string follows saying why (a request past the
// receiver's frame budget), which the caller's thread gets as its error description.
// | op                | request body                                        | reply fields (status 1)                 |
// |-------------------|-----------------------------------------------------|-----------------------------------------|
// | Invoke            | u64 object, GUID iid, i32 dispid, u16 flags,        | u32 argErr, exception, error info,      |
// |                   | u32 args, u32 named, named × i32, args × argument,  | u8 has result [+ variant],              |
// |                   | u8 wants result                                     | u32 n, n × variant (by-reference args)  |
// | QueryInterface    | u64 object, GUID iid                                | none (status 0)                         |
// | GetIDsOfNames     | u64 object, u32 n, n × string                       | u32 n, n × i32                          |
// | GetClassObject    | GUID clsid                                          | ref (on success; else status 0)         |
// | CreateInstance    | u64 class object, GUID iid                          | ref (on success; else status 0)         |
// | LockServer        | u64 class object, u8 lock                           | none (status 0)                         |
// | GetRunningObject  | u32 cookie                                          | ref (on success; else status 0)         |
// | (release frame)   | u64 object, u32 count                               | no reply                                |
// | (refusal frame)   | i32 HRESULT: why the connection is not served       | no reply; the connection closes         |
// | (keep-alive)      | empty: the sender still runs a call of the receiver | no reply                                |
// An unknown operation is answered RPC_E_INVALIDMETHOD with status 0.
//
// - string: u32 byte count (0xFFFFFFFF for a null BSTR), then UTF-16 code units.
// - variant: u16 vt, then the value: 1, 2, 4 or 8 bytes for numbers (VT_BOOL 2, VT_CY/VT_DATE 8),
//   a string for VT_BSTR, a ref for VT_UNKNOWN/VT_DISPATCH, and for VT_ARRAY | t: u8 present,
//   u16 dims (1..kMaxArrayDims), per dimension from the left u32 count and i32 lower bound, then
//   the elements in memory order, each as a value of t (VT_VARIANT elements as whole variants).
// - argument: u8 by-reference; 0: a variant; 1: u16 vt (with VT_BYREF), u8 has-value and, when
//   set, a variant holding the referenced value ([out]-only arguments send none).
// - ref: u8 tag: 0 null; 1 an object of the sender: u64 id and GUID hint, an interface the
//   object answers (GUID_NULL when unknown; IDispatch for dispatch values); the receiver now owns
//   one reference, given back with a release frame; 2 an object of the receiver: u64 id of the
//   receiver's own table (no reference changes hands); 3 an object of the sender sent by value
//   (IMarshalByValue): as 1, then GUID stand-in class and a variant (the value, which holds no
//   refs); a receiver without a maker for the class uses the plain proxy.
// - exception: u8 present [+ u16 wCode, string source, string description, string help file,
//   u32 help context, i32 scode]; error info: u8 present [+ GUID, string source, string
//   description, string help file, u32 help context].
//
// The receiver checks every length, count, nesting depth and object id against kMaxFrameBody,
// kMaxDepth and its own tables, and the memory the decoded values take against kMaxDecodedSize,
// before it allocates or dispatches; any fault makes the frame malformed and closes that
// connection.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/guid.h"

namespace zr::rpc {

constexpr size_t kFrameHeaderSize = 16;
constexpr uint32_t kMaxFrameBody = 64u << 20;
// The most memory the values decoded from one body may take: a VARIANT element takes 2 bytes on
// the wire and 24 in memory, so a body under kMaxFrameBody could otherwise decode to 12 times its
// size.
constexpr uint64_t kMaxDecodedSize = 2ull * kMaxFrameBody;
constexpr int kMaxDepth = 8;  // VARIANTs inside arrays inside VARIANTs …
constexpr uint16_t kMaxArrayDims = 8;
constexpr uint32_t kMaxArguments = 1024;
constexpr uint32_t kMaxNames = 1024;

// A refusal is the only frame a process sends on a connection it will not serve (the peer holds too
// many connections to it already); the connection then closes. A keep-alive tells a waiting caller
// that its call is still running, so that a long call is not taken for a hung peer.
enum class FrameKind : uint8_t { kRequest = 1, kReply = 2, kRelease = 3, kRefusal = 4, kKeepAlive = 5 };

enum class Op : uint8_t {
  kInvoke = 1,
  kQueryInterface = 2,
  kGetIDsOfNames = 3,
  kGetClassObject = 4,
  kCreateInstance = 5,
  kLockServer = 6,
  kGetRunningObject = 7,
};

enum class RefTag : uint8_t { kNull = 0, kSenderObject = 1, kReceiverObject = 2, kSenderValue = 3 };

struct FrameHeader {
  uint32_t bodyLength = 0;
  FrameKind kind = FrameKind::kRequest;
  Op op = Op::kInvoke;
  uint64_t callId = 0;
};

void EncodeHeader(const FrameHeader& header, uint8_t out[kFrameHeaderSize]);
// False for a header the receiver refuses: an unknown kind, a non-zero reserved field or a body
// longer than kMaxFrameBody.
bool DecodeHeader(const uint8_t in[kFrameHeaderSize], FrameHeader* header);

// Appends little-endian values to a frame under construction; the header's 16 bytes are
// reserved at the front and filled by Finish.
//
// Its buffer comes from those the calling thread's earlier writers left (a few of moderate size
// are kept per thread), so that a thread building one frame after another, a stream of calls or
// replies, allocates no memory for them once its buffers have grown.
class WireWriter {
 public:
  WireWriter();
  ~WireWriter();
  WireWriter(WireWriter&&) = default;
  WireWriter& operator=(WireWriter&& other) noexcept {
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void U64(uint64_t v) { Raw(&v, 8); }
  void I32(int32_t v) { Raw(&v, 4); }
  void Guid(const GUID& g);
  // UTF-16 text of `bytes` bytes (a BSTR may have an odd count); isNull writes the null marker.
  void String(const char16_t* text, uint32_t bytes, bool isNull);
  void Raw(const void* data, size_t size) {
    size_t at = bytes_.size();
    bytes_.resize(at + size);
    if (size) std::memcpy(bytes_.data() + at, data, size);
  }
  size_t BodySize() const { return bytes_.size() - kFrameHeaderSize; }
  // The whole frame with its header filled; false when the body exceeds kMaxFrameBody.
  bool Finish(FrameKind kind, Op op, uint64_t callId);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// What a reader's decoded memory is charged to besides its own allowance: the budget a request
// was admitted under (frame_budget.h), so that what decoding allocates counts with the frames
// against one limit per process. Grow takes `bytes` more, or answers false when they do not fit.
class DecodeBudget {
 public:
  virtual bool Grow(uint64_t bytes) = 0;

 protected:
  ~DecodeBudget() = default;
};

// What an allocation of `bytes` takes from the heap: the allocator's header and its rounding to
// 16 bytes, 32 at the least (an empty string takes as much as that, not its 6 bytes).
constexpr uint64_t AllocationCost(uint64_t bytes) {
  const uint64_t chunk = (bytes + 8 + 15) & ~uint64_t{15};
  return chunk < 32 ? 32 : chunk;
}

// Reads a body; every read checks the remaining length first. After the first failure every
// further read fails too, so a decoder may check ok() once at the end of a group of reads. The
// memory the decoded values will take is charged against an allowance before it is allocated,
// and against the budget given to ChargeTo.
class WireReader {
 public:
  WireReader(const uint8_t* data, size_t size, uint64_t allowance = kMaxDecodedSize)
      : data_(data), size_(size), allowance_(allowance) {}
  // Charges decoded memory to `budget` too, in pieces of at least kBudgetPiece.
  void ChargeTo(DecodeBudget* budget) { budget_ = budget; }
  static constexpr uint64_t kBudgetPiece = 1u << 20;
  bool U8(uint8_t* v) { return Raw(v, 1); }
  bool U16(uint16_t* v) { return Raw(v, 2); }
  bool U32(uint32_t* v) { return Raw(v, 4); }
  bool U64(uint64_t* v) { return Raw(v, 8); }
  bool I32(int32_t* v) { return Raw(v, 4); }
  bool Guid(GUID* g);
  // A string's bytes: *isNull for the null marker; *data points into the body.
  bool String(const uint8_t** data, uint32_t* bytes, bool* isNull);
  bool Raw(void* out, size_t size) {
    if (!ok_ || size > size_ - pos_) return ok_ = false;
    std::memcpy(out, data_ + pos_, size);
    pos_ += size;
    return true;
  }
  size_t Remaining() const { return size_ - pos_; }
  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && pos_ == size_; }
  void Fail() { ok_ = false; }
  // Takes `bytes` of decoded memory from the allowance and the budget; false (and the reader
  // failed) when either does not hold them.
  bool Charge(uint64_t bytes) {
    if (!ok_ || bytes > allowance_) return ok_ = false;
    allowance_ -= bytes;
    if (budget_ && bytes > prepaid_) {
      const uint64_t piece = bytes - prepaid_ > kBudgetPiece ? bytes - prepaid_ : kBudgetPiece;
      if (!budget_->Grow(piece)) {
        overBudget_ = true;
        return ok_ = false;
      }
      prepaid_ += piece;
    }
    if (budget_) prepaid_ -= bytes;
    return true;
  }
  // Whether reading stopped because the budget was spent (the body itself may be well formed).
  bool OverBudget() const { return overBudget_; }

 private:
  const uint8_t* data_;
  size_t size_;
  uint64_t allowance_;
  size_t pos_ = 0;
  bool ok_ = true;
  DecodeBudget* budget_ = nullptr;
  uint64_t prepaid_ = 0;  // taken from the budget and not yet used
  bool overBudget_ = false;
};

}  // namespace zr::rpc
