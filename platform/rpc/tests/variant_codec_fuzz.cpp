// libFuzzer target: a frame header and a body of VARIANTs as a peer could send them. Whatever
// the reader accepts must encode again and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/rpc/variant_codec.h"
#include "platform/rpc/wire_format.h"

namespace {

// Object references stand for no objects here: only null refs are read and written.
class NullObjects final : public zr::rpc::ObjectMarshaller {
 public:
  HRESULT WriteObject(zr::rpc::WireWriter& out, IUnknown* unk, REFIID) override {
    if (unk) abort();
    out.U8(0);
    return S_OK;
  }
  bool ReadObject(zr::rpc::WireReader& in, REFIID, IUnknown** out) override {
    uint8_t tag = 1;
    *out = nullptr;
    return in.U8(&tag) && tag == 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zr::rpc;
  if (size >= kFrameHeaderSize) {
    FrameHeader header;
    if (DecodeHeader(data, &header) && header.bodyLength > kMaxFrameBody) abort();
  }
  // A small allowance, so that the bound on decoded memory is reached too.
  WireReader in(data, size, 1u << 20);
  NullObjects objects;
  std::vector<VARIANT> values;
  while (in.Remaining() > 0) {
    VARIANT v;
    if (!ReadVariant(in, &v, objects)) break;
    values.push_back(v);
  }
  WireWriter out;
  for (const VARIANT& v : values) {
    if (FAILED(WriteVariant(out, v, objects))) abort();
  }
  const std::vector<uint8_t>& bytes = out.Bytes();
  WireReader again(bytes.data() + kFrameHeaderSize, bytes.size() - kFrameHeaderSize);
  WireWriter back;
  for (size_t i = 0; i < values.size(); ++i) {
    VARIANT v;
    if (!ReadVariant(again, &v, objects) || FAILED(WriteVariant(back, v, objects))) abort();
    VariantClear(&v);
  }
  if (!again.AtEnd() || back.Bytes() != bytes) abort();
  for (VARIANT& v : values) VariantClear(&v);
  return 0;
}
