// Text helpers of the front ends.
#include "client/text_utils.h"

#include <cstdlib>

#include "platform/kernel/code_pages.h"

// Converts text between code pages, rewrites line breaks, and reads values out of settings maps,
// as free functions that share no state. Both code page conversions turn page 0 into CP_ACP before
// they call the kernel layer. ToCRLF and ToCRLFW run the same template, so narrow and wide text
// follow one rule; InsertCRBeforeLF follows a simpler one and reports its insertions to an
// adjuster.
std::u16string WideFromMultiByte(const std::string& text, UINT codePage) {
  return zr::ToUtf16(text, codePage ? codePage : CP_ACP);
}

std::string MultiByteFromWide(const std::u16string& text, UINT codePage) {
  return zr::FromUtf16(text, codePage ? codePage : CP_ACP);
}

std::string IntToString(int value) { return std::to_string(value); }

// atoi skips leading white space and stops at the first character that is not a digit, so "12px"
// gives 12.
int StringToInt(const std::string& text) { return std::atoi(text.c_str()); }

std::string ToLF(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    // The pair's newline is already written, so its LF is skipped: CR CR LF gives two newlines,
    // one for the lone CR and one for the pair.
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

namespace {

template <class String>
String ToCRLFOf(const String& text) {
  String out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks at the input, not at what was written, so a CR LF pair passes unchanged, while CR CR
    // LF becomes CR LF CR LF.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
  }
  return out;
}

}  // namespace

std::string ToCRLF(const std::string& text) { return ToCRLFOf(text); }

std::u16string ToCRLFW(const std::u16string& text) { return ToCRLFOf(text); }

std::u16string InsertCRBeforeLF(const std::u16string& text, TextOffsetAdjuster* adjuster) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (char16_t c : text) {
    if (c == u'\n') {
      // Reported before the CR is appended, so out.size() is the index the CR will take; false
      // makes a stretch starting right there move instead of grow.
      if (adjuster) adjuster->AdjustOffsets(static_cast<uint32_t>(out.size()), 1, false);
      out += u'\r';
    }
    out += c;
  }
  return out;
}

size_t FindSubstring(const std::string& text, const std::string& pattern) { return text.find(pattern); }

size_t FindLastSubstring(const std::string& text, const std::string& pattern) { return text.rfind(pattern); }

void ReplaceZeroBytes(char* begin, char* end) {
  for (char* p = begin; p < end; ++p)
    if (*p == '\0') *p = '#';
}

std::string RightString(const std::string& text, size_t count) {
  // The first test also keeps the subtraction from wrapping below zero.
  return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string GetMapString(const SettingsMap& map, const std::string& key, const std::string& fallback) {
  auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

bool GetMapBool(const SettingsMap& map, const std::string& key, bool fallback) {
  auto found = map.find(key);
  if (found == map.end()) return fallback;
  if (found->second == "yes") return true;
  if (found->second == "no") return false;
  return fallback;
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Each input character is handled once, so the '&' of a reference written here is not escaped
    // again.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}
