// Private: table-driven codecs for single-byte and double-byte code pages, tables built from iconv.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/kernel/codecs.h"

namespace zr {

// A code page whose characters are one byte, or a lead byte and a trail byte. The tables are
// filled once from iconv's converter for the page, then corrected where Windows differs.
class TableCodec : public Codec {
 public:
  using ByteRanges = std::initializer_list<std::pair<BYTE, BYTE>>;

  struct Layout {
    UINT codePage;
    const char* iconvName;
    ByteRanges leadBytes;  // empty for single-byte pages
    ByteRanges trailBytes;
    char16_t replacement;  // what undecodable bytes become
    bool undefinedToC1;    // undefined bytes 0x80-0x9F map to the C1 control of that value
    // Lead bytes in the order their characters win when a character has several codes.
    std::vector<BYTE> encodePriority;
  };

  explicit TableCodec(const Layout& layout);

  size_t Decode(const BYTE* src, size_t srcLength, char16_t* out, bool* invalid) const override;
  size_t Encode(const char16_t* src, size_t srcLength, BYTE* out, const DefaultBytes& fallback, bool* usedDefault,
                bool* invalid) const override;
  size_t MaxBytesPerUnit() const override { return 2; }

  // The character of a double-byte code, or 0 when the code is not assigned.
  char16_t DecodePair(BYTE lead, BYTE trail) const { return pairs_[lead << 8 | trail]; }
  // The code of a character: a byte (< 0x100), lead << 8 | trail, or kNoCode.
  WORD EncodeUnit(char16_t c) const { return encode_[c]; }
  bool IsLead(BYTE b) const { return lead_[b]; }
  bool IsTrail(BYTE b) const { return trail_[b]; }
  char16_t Replacement() const { return replacement_; }
  // False when iconv has no converter for the page.
  bool Usable() const { return usable_; }

  static constexpr WORD kNoCode = 0xFFFF;

 protected:
  // Maps a single byte both ways (the byte becomes c's code unless c already has one).
  void SetSingle(BYTE b, char16_t c);

 private:
  char16_t replacement_;
  bool usable_ = false;
  bool lead_[256] = {};
  bool trail_[256] = {};
  bool singleMapped_[256] = {};
  char16_t single_[256] = {};
  std::vector<char16_t> pairs_;  // by lead << 8 | trail; 0 = unassigned
  std::vector<WORD> encode_;     // by UTF-16 unit
};

// Windows code page 932: the table codec with Windows' own mappings of its NEC and IBM rows.
class ShiftJisCodec : public TableCodec {
 public:
  ShiftJisCodec();
};

}  // namespace zr
