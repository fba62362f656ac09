// Reading the data of drops: URI lists, browser links and addresses given as text.
#include "millrun/drop_readers.h"

#include <cctype>
#include <cstring>

#include "platform/kernel/code_pages.h"
#include "platform/net/url_fetcher.h"

namespace {

// Turns the raw bytes of a drop into paths and addresses. ReadUriList accepts any scheme and
// splits local files from downloads, while ReadMozUrl and SingleUrlOf yield one address and accept
// only what IsWebOrFileAddress does. Input that does not qualify gives an empty result, not an
// error.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The scheme's length ("http" of "http://...") when the text starts with a URI scheme and ':'.
size_t SchemeLength(std::string_view text) {
  size_t i = 0;
  while (i < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
    ++i;
  if (i == 0 || i >= text.size() || text[i] != ':' || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
  return i;
}

bool IsWebOrFileAddress(std::string_view text) {
  for (std::string_view scheme : {"http://", "https://", "file://"})
    if (StartsWithNoCase(text, scheme) && text.size() > scheme.size()) return true;
  return false;
}

}  // namespace

std::vector<DroppedItem> ReadUriList(std::string_view bytes) {
  std::vector<DroppedItem> items;
  // The list ends at a NUL: wx programs end their one address with one (wxURLDataObject).
  bytes = bytes.substr(0, bytes.find('\0'));
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = Trim(bytes.substr(0, end));
    // A last line without a line feed leaves bytes empty, which ends the loop.
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (line.empty() || line.front() == '#' || SchemeLength(line) == 0) continue;
    if (StartsWithNoCase(line, "file:")) {
      std::string path = zr::net::LocalPathOfFileUrl(line);
      // An empty path means the URI names no usable local file. It is skipped either way, so a
      // file: URI never becomes a download.
      if (!path.empty()) items.push_back({true, std::move(path)});
      continue;
    }
    items.push_back({false, std::string(line)});
  }
  return items;
}

std::string ReadMozUrl(std::string_view bytes) {
  // Halving drops an odd last byte, and the copy avoids reading 16-bit units from bytes that may
  // not be aligned.
  std::u16string text(bytes.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * 2);
  const size_t end = text.find_first_of(u"\r\n");
  if (end != std::u16string::npos) text.resize(end);
  const size_t nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
  const std::string address = std::string(Trim(zr::Utf16ToUtf8(text)));
  return IsWebOrFileAddress(address) && address.find_first_of(" \t") == std::string::npos ? address : std::string();
}

std::string SingleUrlOf(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  if (!IsWebOrFileAddress(trimmed)) return {};
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
  // control characters.
  for (char c : trimmed)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return {};
  return std::string(trimmed);
}
