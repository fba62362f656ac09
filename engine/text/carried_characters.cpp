// Carrying characters that code page 932 lacks through Shift-JIS sentence texts.
#include "engine/text/carried_characters.h"

#include "platform/kernel/code_pages.h"

namespace zr {
namespace {

// Carrier codes 0-255 hold a unit's high byte, 256-511 its low byte; code k is the user-defined
// pair (0xF0 + k / 125, 0x80 + k % 125).
constexpr unsigned kTrailsPerLead = 125;
constexpr unsigned char kFirstLead = 0xF0;
constexpr unsigned char kLastLead = 0xF0 + 511 / kTrailsPerLead;

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void AppendCarrier(std::string& out, unsigned code) {
  out += static_cast<char>(kFirstLead + code / kTrailsPerLead);
  out += static_cast<char>(0x80 + code % kTrailsPerLead);
}

// The carrier code of the pair at text[i], or -1.
int CarrierAt(std::string_view text, size_t i) {
  if (i + 1 >= text.size()) return -1;
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto trail = static_cast<unsigned char>(text[i + 1]);
  if (lead < kFirstLead || lead > kLastLead || trail < 0x80 || trail >= 0x80 + kTrailsPerLead) return -1;
  return static_cast<int>((lead - kFirstLead) * kTrailsPerLead + (trail - 0x80));
}

std::u16string Widen(std::string_view run) {
  std::u16string wide = ToUtf16(run, 932);
  return wide.empty() && !run.empty() ? ToUtf16(run, GetACP()) : wide;
}

// ASCII letters of the accented letters U+00C0 to U+017F, '?' where none stands in (× ÷ Þ þ ĸ
// ŉ) and '*' for the ligatures that take two (Æ æ Ĳ ĳ Œ œ) and ß.
constexpr char kLatinBases[] =
    "AAAAAA*CEEEEIIIIDNOOOOO?OUUUUY?*aaaaaa*ceeeeiiiidnooooo?ouuuuy?y"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKk?LlLlLlLlLlNnNnNn?NnOoOoOo**RrRrRrSsSsSsSsTtTtTt"
    "UuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof kLatinBases - 1 == 0x180 - 0xC0);

// The ASCII spelling of a Latin letter, empty when it has none.
std::string_view LatinBase(char16_t unit) {
  if (unit < 0xC0 || unit >= 0x180) return {};
  switch (unit) {
    case 0xC6: return "AE";
    case 0xE6: return "ae";
    case 0xDF: return "ss";
    case 0x132: return "IJ";
    case 0x133: return "ij";
    case 0x152: return "OE";
    case 0x153: return "oe";
    default: break;
  }
  const char* base = &kLatinBases[unit - 0xC0];
  return *base == '?' ? std::string_view() : std::string_view(base, 1);
}

// The currency code of a currency sign the code page lacks, empty for another character.
std::string_view CurrencyCode(char16_t unit) {
  switch (unit) {
    case 0x20AC: return "EUR";
    case 0xA3: return "GBP";
    case 0xA5: return "JPY";
    default: return {};
  }
}

}  // namespace

std::string FoldedLatinSJIS(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const int high = CarrierAt(text, i), low = CarrierAt(text, i + 2);
    if (high >= 0 && high < 256 && low >= 256) {
      const auto unit = static_cast<char16_t>(high << 8 | (low - 256));
      std::string_view base = LatinBase(unit);
      if (base.empty()) base = CurrencyCode(unit);
      out += base.empty() ? text.substr(i, 4) : base;
      i += 4;
      continue;
    }
    const size_t length = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    out += text.substr(i, length);
    i += length;
  }
  return out;
}

std::string CarryingSJIS(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
      continue;
    }
    const std::u16string_view one(&unit, 1);
    const std::string bytes = FromUtf16(one, 932);
    const bool userDefined = !bytes.empty() && static_cast<unsigned char>(bytes[0]) >= kFirstLead &&
                             static_cast<unsigned char>(bytes[0]) <= 0xF9;
    if (!bytes.empty() && !userDefined && ToUtf16(bytes, 932) == one) {
      out += bytes;
    } else {
      AppendCarrier(out, unit >> 8);
      AppendCarrier(out, 256 + (unit & 0xFF));
    }
  }
  return out;
}

std::u16string FromCarryingSJIS(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t runStart = 0;
  size_t i = 0;
  const auto flush = [&](size_t end) {
    if (end > runStart) out += Widen(text.substr(runStart, end - runStart));
  };
  while (i < text.size()) {
    const int code = CarrierAt(text, i);
    if (code < 0) {
      i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
      continue;
    }
    flush(i);
    const int low = CarrierAt(text, i + 2);
    if (code < 256 && low >= 256) {
      out += static_cast<char16_t>(code << 8 | (low - 256));
      i += 4;
    } else {
      out += u'\uFFFD';
      i += 2;
    }
    runStart = i;
  }
  flush(text.size());
  return out;
}

}  // namespace zr
