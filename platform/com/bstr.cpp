// BSTR allocation: a 32-bit byte count, the code units, then a zero code unit (and a zero byte
// more when the byte count is odd).
#include "platform/com/oleauto.h"

#include <cstdlib>
#include <cstring>

namespace {

// Largest byte count whose prefix, bytes and terminator fit in a 32-bit allocation size.
constexpr UINT kMaxBytes = 0x7FFFFFF0u;

// Allocates a string of `bytes` bytes; copies from data when given, else zero-fills.
BSTR AllocBytes(const void* data, UINT bytes) {
  if (bytes > kMaxBytes) return nullptr;
  // prefix + bytes + 2-byte terminator, rounded up so an odd count still ends on a full zero unit
  size_t total = sizeof(uint32_t) + bytes + sizeof(OLECHAR) + (bytes & 1);
  auto* block = static_cast<char*>(std::malloc(total));
  if (!block) return nullptr;
  uint32_t count = bytes;
  std::memcpy(block, &count, sizeof count);
  char* text = block + sizeof(uint32_t);
  if (data)
    std::memcpy(text, data, bytes);
  else
    std::memset(text, 0, bytes);
  std::memset(text + bytes, 0, total - sizeof(uint32_t) - bytes);
  return reinterpret_cast<BSTR>(text);
}

char* BlockOf(BSTR text) { return reinterpret_cast<char*>(text) - sizeof(uint32_t); }

UINT Units(const OLECHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return static_cast<UINT>(n);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, Units(text));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  if (length > kMaxBytes / sizeof(OLECHAR)) return nullptr;
  return AllocBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(const char* data, UINT bytes) { return AllocBytes(data, bytes); }

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return FALSE;
  return SysReAllocStringLen(target, text, text ? Units(text) : 0);
}

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
  if (!target) return FALSE;
  // The new string is built before the old one is freed: text may point into *target.
  BSTR fresh = SysAllocStringLen(text, length);
  if (!fresh) return FALSE;
  SysFreeString(*target);
  *target = fresh;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text) std::free(BlockOf(text));
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  uint32_t count;
  std::memcpy(&count, BlockOf(text), sizeof count);
  return count;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }
