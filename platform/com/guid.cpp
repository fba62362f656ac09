// Text form of GUIDs and fresh random GUIDs.
#include "platform/com/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/com/memory.h"

namespace {

// Converts GUIDs to and from their braced text and makes random ones. Both parsing entry points
// share one routine and differ only in the error code they pass for malformed text. Both
// allocating formatters go through StringFromGUID2, which holds the one copy of the layout.
// Nothing here keeps state between calls.
constexpr int kGuidTextLength = 38;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"

int HexValue(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads `digits` hex digits at text[pos]; false on any other character (including an early end).
bool ReadHex(LPCOLESTR text, int pos, int digits, uint32_t* out) {
  uint32_t value = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexValue(text[pos + i]);
    if (d < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  *out = value;
  return true;
}

bool ParseGuid(LPCOLESTR text, GUID* out) {
  // Walk up to the fixed length; a terminator before it fails the character checks below.
  if (text[0] != u'{') return false;
  // Finding no terminator in the first 38 units is what makes the reads of text[37] and text[38]
  // below stay inside the string.
  for (int i = 1; i < kGuidTextLength; ++i)
    if (text[i] == 0) return false;
  if (text[37] != u'}' || text[38] != 0) return false;
  const OLECHAR* p = text + 1;
  if (p[8] != u'-' || p[13] != u'-' || p[18] != u'-' || p[23] != u'-') return false;
  uint32_t d1, d2, d3, byte;
  if (!ReadHex(p, 0, 8, &d1) || !ReadHex(p, 9, 4, &d2) || !ReadHex(p, 14, 4, &d3)) return false;
  GUID g{};
  g.Data1 = d1;
  g.Data2 = static_cast<uint16_t>(d2);
  g.Data3 = static_cast<uint16_t>(d3);
  for (int i = 0; i < 8; ++i) {
    // Data4 straddles the last dash: i = 0 and 1 read at 19 and 21, then i = 2 resumes at 24, past
    // the dash at 23, and i = 7 reads at 34.
    int pos = i < 2 ? 19 + 2 * i : 24 + 2 * (i - 2);
    if (!ReadHex(p, pos, 2, &byte)) return false;
    g.Data4[i] = static_cast<uint8_t>(byte);
  }
  *out = g;
  return true;
}

HRESULT FromString(LPCOLESTR text, GUID* out, HRESULT malformed) {
  if (!out) return E_INVALIDARG;
  *out = GUID_NULL;
  if (!text) return S_OK;
  // ParseGuid writes *out only once every field has parsed, so a failure leaves the GUID_NULL
  // stored above.
  return ParseGuid(text, out) ? S_OK : malformed;
}

HRESULT ToTaskString(REFGUID guid, LPOLESTR* out) {
  if (!out) return E_INVALIDARG;
  *out = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidTextLength + 1) * sizeof(OLECHAR)));
  if (!*out) return E_OUTOFMEMORY;
  StringFromGUID2(guid, *out, kGuidTextLength + 1);
  return S_OK;
}

}  // namespace

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* out) { return FromString(text, out, CO_E_CLASSSTRING); }

HRESULT IIDFromString(LPCOLESTR text, IID* out) { return FromString(text, out, E_INVALIDARG); }

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax) {
  if (!buffer || cchMax < kGuidTextLength + 1) return 0;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  int pos = 0;
  auto put = [&](uint32_t value, int digits) {
    // Emits the highest nibble first and keeps leading zeros: put(0x1F, 4) writes "001F".
    for (int i = digits - 1; i >= 0; --i) buffer[pos++] = static_cast<OLECHAR>(kDigits[(value >> (4 * i)) & 0xF]);
  };
  buffer[pos++] = u'{';
  put(guid.Data1, 8);
  buffer[pos++] = u'-';
  put(guid.Data2, 4);
  buffer[pos++] = u'-';
  put(guid.Data3, 4);
  buffer[pos++] = u'-';
  put(guid.Data4[0], 2);
  put(guid.Data4[1], 2);
  buffer[pos++] = u'-';
  for (int i = 2; i < 8; ++i) put(guid.Data4[i], 2);
  buffer[pos++] = u'}';
  buffer[pos++] = 0;
  return pos;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* out) { return ToTaskString(clsid, out); }

HRESULT StringFromIID(REFIID iid, LPOLESTR* out) { return ToTaskString(iid, out); }

HRESULT CoCreateGuid(GUID* out) {
  if (!out) return E_INVALIDARG;
  uint8_t bytes[16];
  size_t filled = 0;
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
  // continues from what is already filled; other errors end the call with *out untouched.
  while (filled < sizeof bytes) {
    ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0 && errno != EINTR) return E_FAIL;
    if (got < 0) continue;
    filled += static_cast<size_t>(got);
  }
  // Keeps the low six bits and forces the top two to binary 10, so 0xFF becomes 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::memcpy(&out->Data1, bytes, 4);
  std::memcpy(&out->Data2, bytes + 4, 2);
  std::memcpy(&out->Data3, bytes + 6, 2);
  // The version is set on the integer rather than in bytes[], so the third text group starts with
  // 4 whatever the byte order: 0xABCD becomes 0x4BCD.
  out->Data3 = static_cast<uint16_t>((out->Data3 & 0x0FFF) | 0x4000);
  std::memcpy(out->Data4, bytes + 8, 8);
  return S_OK;
}
