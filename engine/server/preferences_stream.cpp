// Reading and writing the preferences stream.
#include "engine/server/preferences_stream.h"

#include <string_view>
#include <vector>

#include "platform/kernel/code_pages.h"

namespace zr {
namespace {

// Stores a preference map in a stream twice, first as 8-bit text and then as UTF-16, and reads it
// back. The layout is a count, the narrow name/value pairs, the marker 1, the count again and the
// wide pairs; each text follows its own length. Writer and Reader mirror each other method by
// method, so a change to one needs the same change in the other. Reading requires the narrow half
// and prefers the wide one when its marker is there.
constexpr UINT kNarrowCodePage = 932;

// The 8-bit form of a text: code page 932, or the ANSI code page when 932 fails as a whole.
std::string ToNarrow(std::u16string_view text) {
  if (text.empty()) return {};
  for (UINT page : {kNarrowCodePage, static_cast<UINT>(CP_ACP)}) {
    // With no flags set, a character that the page lacks is replaced instead of failing the call,
    // so such a character is lost in this half and survives only in the wide one.
    int size = WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) continue;
    std::string out(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr) ==
        size)
      return out;
  }
  return {};
}

// The UTF-16 form of 8-bit bytes, up to the first zero byte.
std::u16string FromNarrow(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.empty()) return {};
  for (UINT page : {kNarrowCodePage, static_cast<UINT>(CP_ACP)}) {
    int size = MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (size <= 0) continue;
    std::u16string out(static_cast<size_t>(size), u'\0');
    if (MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), size) == size)
      return out;
  }
  return {};
}

// Holds the stream without a reference of its own, so it must not outlive the caller's pointer.
// After a failed call the stream may end in the middle of an item.
class Writer {
 public:
  explicit Writer(IStream* stream) : stream_(stream) {}

  HRESULT Bytes(const void* data, size_t size) {
    if (size == 0) return S_OK;
    ULONG written = 0;
    HRESULT hr = stream_->Write(data, static_cast<ULONG>(size), &written);
    if (FAILED(hr)) return hr;
    // A stream may report success for a partial write; accepting that would put the following
    // items where a reader does not expect them.
    return written == size ? S_OK : STG_E_WRITEFAULT;
  }
  HRESULT Number(uint32_t value) {
    // Lowest byte first, whatever the byte order of the machine: 258 is written as 2, 1, 0, 0.
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return Bytes(bytes, sizeof bytes);
  }
  HRESULT Narrow(std::u16string_view text) {
    std::string bytes = ToNarrow(text);
    // The length counts converted bytes, not characters, and no terminating zero is written. An
    // empty text is just the number 0.
    HRESULT hr = Number(static_cast<uint32_t>(bytes.size()));
    return FAILED(hr) ? hr : Bytes(bytes.data(), bytes.size());
  }
  HRESULT Wide(std::u16string_view text) {
    // Here the length counts 16-bit units, not bytes: "ab" is written as 2 followed by the four
    // bytes 61 00 62 00 in hexadecimal.
    HRESULT hr = Number(static_cast<uint32_t>(text.size()));
    if (FAILED(hr)) return hr;
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
      bytes.push_back(static_cast<unsigned char>(unit));
      bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return Bytes(bytes.data(), bytes.size());
  }

 private:
  IStream* stream_;
};

class Reader {
 public:
  explicit Reader(IStream* stream) : stream_(stream) {}

  // Exactly `size` bytes, or the read's failure, or STG_E_READFAULT for a short read.
  HRESULT Bytes(void* data, size_t size) {
    if (size == 0) return S_OK;
    ULONG read = 0;
    HRESULT hr = stream_->Read(data, static_cast<ULONG>(size), &read);
    if (FAILED(hr)) return hr;
    return read == size ? S_OK : STG_E_READFAULT;
  }
  HRESULT Number(uint32_t& value) {
    unsigned char bytes[4];
    HRESULT hr = Bytes(bytes, sizeof bytes);
    if (FAILED(hr)) return hr;
    // The top byte is widened to unsigned first, because shifting it by 24 as a plain int could
    // run into the sign bit.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return S_OK;
  }
  HRESULT Length(uint32_t& length) {
    HRESULT hr = Number(length);
    if (FAILED(hr)) return hr;
    // Checked before the callers allocate, so a damaged length ends in a read fault instead of a
    // huge buffer. The limit itself is still accepted, and it counts bytes for Narrow but units
    // for Wide.
    return length > kMaxPreferenceStringLength ? STG_E_READFAULT : S_OK;
  }
  HRESULT Narrow(std::u16string& text) {
    uint32_t length = 0;
    HRESULT hr = Length(length);
    if (FAILED(hr)) return hr;
    std::string bytes(length, '\0');
    hr = Bytes(bytes.data(), length);
    if (FAILED(hr)) return hr;
    text = FromNarrow(bytes);
    return S_OK;
  }
  HRESULT Wide(std::u16string& text) {
    uint32_t length = 0;
    HRESULT hr = Length(length);
    if (FAILED(hr)) return hr;
    std::vector<unsigned char> bytes(size_t{length} * 2);
    hr = Bytes(bytes.data(), bytes.size());
    if (FAILED(hr)) return hr;
    text.resize(length);
    for (uint32_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return S_OK;
  }

  // `count` name/value pairs of one half into `entries`, the first of equal names staying.
  template <class ReadText>
  HRESULT Pairs(uint32_t count, PreferenceMap& entries, ReadText readText) {
    // A failed read ends the loop at once, so a count larger than the stream can supply does no
    // further harm. Complete pairs stay in the map, while a name whose value could not be read is
    // dropped.
    for (uint32_t i = 0; i < count; ++i) {
      std::u16string name, value;
      HRESULT hr = readText(name);
      if (SUCCEEDED(hr)) hr = readText(value);
      if (FAILED(hr)) return hr;
      entries.emplace(std::move(name), std::move(value));
    }
    return S_OK;
  }

 private:
  IStream* stream_;
};

}  // namespace

HRESULT WritePreferencesStream(IStream* stream, const PreferenceMap& entries) {
  if (!stream) return STG_E_INVALIDPOINTER;
  Writer out(stream);
  const auto count = static_cast<uint32_t>(entries.size());
  HRESULT hr = out.Number(count);
  for (auto it = entries.begin(); SUCCEEDED(hr) && it != entries.end(); ++it) {
    hr = out.Narrow(it->first);
    if (SUCCEEDED(hr)) hr = out.Narrow(it->second);
  }
  // Tells a reader that a wide half follows. ReadPreferencesStream ignores the rest for any other
  // number.
  if (SUCCEEDED(hr)) hr = out.Number(1);
  if (SUCCEEDED(hr)) hr = out.Number(count);
  for (auto it = entries.begin(); SUCCEEDED(hr) && it != entries.end(); ++it) {
    hr = out.Wide(it->first);
    if (SUCCEEDED(hr)) hr = out.Wide(it->second);
  }
  return hr;
}

HRESULT ReadPreferencesStream(IStream* stream, PreferenceMap& entries) {
  entries.clear();
  if (!stream) return STG_E_INVALIDPOINTER;
  Reader in(stream);
  uint32_t count = 0;
  HRESULT hr = in.Number(count);
  if (SUCCEEDED(hr)) hr = in.Pairs(count, entries, [&](std::u16string& text) { return in.Narrow(text); });
  if (FAILED(hr)) {
    // A failure in the narrow half leaves the map empty, never partly filled.
    entries.clear();
    return hr;
  }
  // The wide half is optional: whatever goes wrong in it leaves what was read so far.
  uint32_t marker = 0;
  // A stream that ends after the narrow half fails this read and still counts as success, with the
  // narrow entries as the result.
  if (FAILED(in.Number(marker)) || marker != 1) return S_OK;
  // Wide pairs replace the narrow ones and do not merge with them: Pairs keeps the first of equal
  // names, so without this the less exact narrow values would win.
  entries.clear();
  if (SUCCEEDED(in.Number(count))) in.Pairs(count, entries, [&](std::u16string& text) { return in.Wide(text); });
  return S_OK;
}

}  // namespace zr
