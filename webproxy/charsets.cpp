// The charset table and the charset readers.
#include "webproxy/charsets.h"

#include <map>
#include <utility>

#include "webproxy/html_tag.h"
#include "webproxy/proxy_strings.h"

namespace {

// Translates charset names to code pages and back, and finds the name inside a Content-Type value
// or a page's META tags. The search over page bytes cuts out one tag at a time, takes its CONTENT
// value, cuts the name after "charset=" and looks it up in a map built once from the table. The
// return value is what tells success: on failure the code page may be untouched or set to 0,
// depending on how far the chain got.
struct CharsetEntry {
  const char* name;
  UINT codePage;
};

// The names by code page. Where a name stands twice the first entry counts.
constexpr CharsetEntry kCharsets[] = {
    {"asmo-708", 708},
    {"dos-720", 720},
    {"cp852", 852},
    {"ibm852", 852},
    {"dos-862", 862},
    {"cp866", 866},
    {"ibm866", 866},
    {"iso-8859-11", 874},
    {"windows-874", 874},
    {"csshiftjis", 932},
    {"cswindows31j", 932},
    {"ms_kanji", 932},
    {"shift-jis", 932},
    {"shift_jis", 932},
    {"x-ms-cp932", 932},
    {"x-sjis", 932},
    {"chinese", 936},
    {"csgb2312", 936},
    {"csiso58gb23128", 936},
    {"gb2312", 936},
    {"gb_2312-80", 936},
    {"gbk", 936},
    {"iso-ir-58-80", 936},
    {"gb2312", 936},
    {"csksc56011987", 949},
    {"euc-kr", 949},
    {"korean", 949},
    {"ks_c_5601", 949},
    {"ks_c_5601-1987", 949},
    {"big5", 950},
    {"csbig5", 950},
    {"x-x-big5", 950},
    {"windows-1250", 1250},
    {"x-cp1250", 1250},
    {"windows-1251", 1251},
    {"x-cp1251", 1251},
    {"1252", 1252},
    {"ansi_x3.4-1968", 1252},
    {"ansi_x3.4-1986", 1252},
    {"ascii", 1252},
    {"cp367", 1252},
    {"cp819", 1252},
    {"csascii", 1252},
    {"ibm367", 1252},
    {"ibm819", 1252},
    {"iso-8859-1", 1252},
    {"iso-ir-100", 1252},
    {"iso-ir-6", 1252},
    {"iso646-us", 1252},
    {"iso8859-1", 1252},
    {"iso_646.irv:1991", 1252},
    {"iso_8859-1", 1252},
    {"iso_8859-1:1987", 1252},
    {"latin1", 1252},
    {"us", 1252},
    {"us-ascii", 1252},
    {"windows-1252", 1252},
    {"x-ansi", 1252},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"iso-ir-138", 1255},
    {"iso_8859-8:1988", 1255},
    {"logical", 1255},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows 1257", 1257},
    {"windows-1258", 1258},
    {"cskoi8r", 20866},
    {"koi", 20866},
    {"koi8-r", 20866},
    {"koi8-ru", 21866},
    {"csisolatin2", 28592},
    {"iso-8859-2", 28592},
    {"iso-ir-101", 28592},
    {"iso8859-2", 28592},
    {"iso_8859-2", 28592},
    {"iso_8859-2:1987", 28592},
    {"l2", 28592},
    {"latin2", 28592},
    {"iso-8859-3", 28593},
    {"csisolatin4", 28594},
    {"iso-8859-4", 28594},
    {"iso-ir-110", 28594},
    {"iso_8859-4", 28594},
    {"iso_8859-4:1988", 28594},
    {"l4", 28594},
    {"latin4", 28594},
    {"csisolatincyrillic", 28595},
    {"cyrillic", 28595},
    {"iso-8859-5", 28595},
    {"iso-ir-144", 28595},
    {"iso_8859-5", 28595},
    {"iso_8859-5:1988", 28595},
    {"arabic", 28596},
    {"csisolatinarabic", 28596},
    {"ecma-114", 28596},
    {"iso-8859-6", 28596},
    {"iso-ir-127", 28596},
    {"iso_8859-6", 28596},
    {"iso_8859-6:1987", 28596},
    {"csisolatingreek", 28597},
    {"ecma-118", 28597},
    {"elot_928", 28597},
    {"greek", 28597},
    {"greek8", 28597},
    {"iso-8859-7", 28597},
    {"iso-ir-126", 28597},
    {"iso_8859-7", 28597},
    {"iso_8859-7:1987", 28597},
    {"csisolatinhebrew", 28598},
    {"hebrew", 28598},
    {"iso-8859-8", 28598},
    {"iso-8859-8 visual", 28598},
    {"iso_8859-8", 28598},
    {"visual", 28598},
    {"iso-ir-138", 28598},
    {"28599", 28599},
    {"iso-8859-9", 28599},
    {"iso-2022-jp", 50220},
    {"iso-2022-jp", 50222},
    {"csiso2022jp", 50221},
    {"csiso2022kr", 50225},
    {"iso-2022-kr", 50225},
    {"cseucpkdfmtjapanese", 51932},
    {"euc-jp", 51932},
    {"extended_unix_code_packed_format_for_japanese", 51932},
    {"x-euc", 51932},
    {"x-x-euc-jp", 51932},
    {"hz-gb-2312", 52936},
    {"csunicode11utf7", 65000},
    {"unicode-1-1-utf-7", 65000},
    {"utf-7", 65000},
    {"x-unicode-2-0-utf-7", 65000},
    {"unicode", 65001},
    {"unicode-1-1-utf-8", 65001},
    {"unicode-2-0-utf-8", 65001},
    {"utf-8", 65001},
    {"x-unicode-2-0-utf-8", 65001},
};

// Built on first use, then only read (a function-local static is made once, thread-safely).
const std::map<std::string, UINT>& CharsetTable() {
  static const std::map<std::string, UINT> table = [] {
    std::map<std::string, UINT> map;
    // emplace leaves an existing key alone, which is what makes the first entry count:
    // "iso-ir-138" stays 1255 although 28598 follows, and "iso-2022-jp" stays 50220.
    for (const CharsetEntry& entry : kCharsets) map.emplace(entry.name, entry.codePage);
    return map;
  }();
  return table;
}

}  // namespace

bool CodePageFromCharsetName(const std::string& name, UINT& codePage) {
  // Only the name asked for is lower-cased, so the table's names must be written in lower case; an
  // entry with a capital would never be found.
  auto found = CharsetTable().find(AsciiLower(name));
  codePage = found == CharsetTable().end() ? 0 : found->second;
  return found != CharsetTable().end();
}

bool CharsetNameFromCodePage(UINT codePage, std::string& name) {
  // The map is sorted by name and not by page, so this walks it from the start. Page 1252 gives
  // "1252", as digits sort before letters, and 65001 gives "unicode".
  for (const auto& [text, page] : CharsetTable()) {
    if (page == codePage) {
      name = text;
      return true;
    }
  }
  name.clear();
  return false;
}

bool ParseCharsetParameter(const std::string& value, UINT& codePage) {
  std::string lower = AsciiLower(value);
  size_t at = lower.find("charset=");
  // Leaving before the lookup is what keeps the caller's code page as it was.
  if (at == std::string::npos) return false;
  // 8 is the length of "charset=". In "text/html; charset=UTF-8; a=b" it stands at 11, so the name
  // runs from 19 up to the ';' at 24 and "utf-8" gives 65001. Without an end mark the name runs to
  // the end of the value.
  size_t start = at + 8;
  size_t end = lower.find_first_of(" ;'\"\t", start);
  return CodePageFromCharsetName(lower.substr(start, end == std::string::npos ? std::string::npos : end - start),
                                 codePage);
}

std::string MetaContentTypeValue(const std::string& tag) {
  HTMLTag parsed(tag);
  const std::string* equiv = parsed.Find("HTTP-EQUIV");
  const std::string* content = parsed.Find("CONTENT");
  if (!equiv || !content) return {};
  std::string name = *equiv;
  // The quotes must be a pair, hence the length test: a single quote character is both front and
  // back. CONTENT is returned with whatever quotes it has, because the name in it ends at a quote
  // anyway.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return EqualsNoCase(name, "Content-Type") ? *content : std::string();
}

bool CharsetFromMetaTag(const std::string& tag, UINT& codePage) {
  std::string value = MetaContentTypeValue(tag);
  // A tag of another kind gives an empty value and leaves the code page alone.
  return !value.empty() && ParseCharsetParameter(value, codePage);
}

bool FindMetaCharsetTag(const std::string& bytes, size_t& safeLength, UINT& codePage) {
  // The shortest META tag that can name a charset: <META HTTP-EQUIV=Content-Type CONTENT="CHARSET=x">
  constexpr size_t kShortestMetaCharsetTag = 50;
  for (size_t i = 0;;) {
    size_t open = bytes.find('<', i);
    if (open == std::string::npos) {
      safeLength = bytes.size();
      return false;
    }
    size_t close = bytes.find('>', open + 1);
    // The caller can keep the bytes from the '<' on and search again when more have come. For
    // "<p>ab<met" safeLength is 5, so only "<p>ab" is decoded now.
    if (close == std::string::npos) {
      safeLength = open;
      return false;
    }
    std::string tag = bytes.substr(open, close - open + 1);
    // The cheap tests on length and tag name spare most tags the parsing. The example tag above
    // has exactly 50 characters and is passed over; with the two-letter name "us" it has 51 and is
    // parsed.
    if (tag.size() > kShortestMetaCharsetTag && AsciiLower(tag.substr(1, 4)) == "meta" &&
        CharsetFromMetaTag(tag, codePage))
      return true;
    // A META tag with an unknown charset does not end the search, but it has set codePage to 0 by
    // now; a later tag may still name a known one.
    i = close + 1;
  }
}
