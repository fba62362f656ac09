// Japanese code types and code pages.
#include "client/code_types.h"

#include <cstring>

#include "platform/kernel/code_pages.h"

namespace {

// Works out which code page a text is in and turns Japanese text into UTF-16 by way of Shift-JIS.
// DetectTextCodePage weighs byte-order mark, language and byte scan; DecodeTextToWide takes a
// page, strips marks and leaves code-page text to MultiByteToWideString. For EUC and 7-bit JIS
// that runs a CharsetMapper2SJIS: AddInput, then EndInput, then reading. Detection exists in two
// forms, over a whole buffer and byte by byte in a table-driven cursor, which the mapper uses when
// it is given no code type.
constexpr unsigned char kEsc = 0x1B;

bool In(unsigned c, unsigned low, unsigned high) { return c >= low && c <= high; }
// 0x8E is left out because EUC uses it too, as the prefix of a half-width katakana, so it proves
// nothing alone.
bool SjisOnlyLead(unsigned c) { return In(c, 0x81, 0x8D) || In(c, 0x8F, 0x9F); }

// The streaming detector's states and edges, in the order the edges are tried.
enum State { kStart, kEscState, kEscDollar, kAfter8E, kAfterA1, kAfterE0, kRun };
struct Edge {
  unsigned char low, high;
  int result;  // a code type, or 0 to go to `next`
  State next;
};
struct StateEdges {
  const Edge* edges;
  size_t count;
};

// 0x8E, 0xA1-0xDF and 0xE0-0xEF can begin a character in both encodings, so they wait for a second
// byte. The closing 0x00-0xFF edge, present in every table, guarantees that each byte finds an
// edge.
constexpr Edge kStartEdges[] = {{0x1B, 0x1B, 0, kEscState}, {0x81, 0x8D, 4, kStart},   {0x8F, 0x9F, 4, kStart},
                                {0x8E, 0x8E, 0, kAfter8E},  {0xA1, 0xDF, 0, kAfterA1}, {0xF0, 0xFE, 3, kStart},
                                {0xE0, 0xEF, 0, kAfterE0},  {0x00, 0xFF, 0, kStart}};
constexpr Edge kEscEdges[] = {{0x24, 0x24, 0, kEscDollar}, {0x4B, 0x4B, 2, kStart}, {0x00, 0xFF, 0, kStart}};
constexpr Edge kEscDollarEdges[] = {{0x42, 0x42, 5, kStart}, {0x40, 0x40, 6, kStart}, {0x00, 0xFF, 0, kStart}};
constexpr Edge kAfter8EEdges[] = {
    {0x40, 0x7E, 4, kStart}, {0x80, 0xA0, 4, kStart}, {0xE0, 0xFC, 4, kStart}, {0x00, 0xFF, 0, kStart}};
constexpr Edge kAfterA1Edges[] = {{0x00, 0x9F, 4, kStart}, {0xF0, 0xFE, 3, kStart}, {0xA1, 0xDF, 0, kStart},
                                  {0xE0, 0xEF, 0, kStart}, {0x00, 0x3F, 0, kStart}, {0x81, 0x8D, 4, kStart},
                                  {0x8F, 0x9F, 4, kStart}, {0xFD, 0xFE, 3, kStart}, {0x00, 0xFF, 0, kRun}};
constexpr Edge kAfterE0Edges[] = {
    {0x40, 0x7E, 4, kStart}, {0x80, 0xA0, 4, kStart}, {0xFD, 0xFE, 3, kStart}, {0x00, 0xFF, 0, kStart}};
constexpr Edge kRunEdges[] = {{0x00, 0x3F, 0, kStart},
                              {0x81, 0x8D, 4, kStart},
                              {0x8F, 0x9F, 4, kStart},
                              {0xFD, 0xFE, 3, kStart},
                              {0x00, 0xFF, 0, kRun}};

// Feed uses the State value as the index, so the rows must keep the order of the enum; kStart is
// 0, the value a new cursor begins with.
constexpr StateEdges kStates[] = {{kStartEdges, std::size(kStartEdges)},
                                  {kEscEdges, std::size(kEscEdges)},
                                  {kEscDollarEdges, std::size(kEscDollarEdges)},
                                  {kAfter8EEdges, std::size(kAfter8EEdges)},
                                  {kAfterA1Edges, std::size(kAfterA1Edges)},
                                  {kAfterE0Edges, std::size(kAfterE0Edges)},
                                  {kRunEdges, std::size(kRunEdges)}};

// JIS X 0208 row and cell bytes to the two Shift-JIS bytes.
void AppendJisAsSjis(std::string& out, unsigned j1, unsigned j2) {
  // Two JIS rows share one lead byte, and adding 176 instead of 112 from row byte 95 on jumps over
  // 0xA0-0xDF, where the half-width katakana lie. JIS 24 22 gives 37 / 2 + 112 = 0x82 and, the row
  // being even, 34 + 126 = 0xA0.
  unsigned s1 = (j1 + 1) / 2 + (j1 < 95 ? 112 : 176);
  // For odd rows the trail byte must miss 0x7F: 95 becomes 0x7E and 96 becomes 0x80. JIS 25 22
  // thus ends in 34 + 31 = 0x41.
  unsigned s2 = (j1 & 1) ? (j2 < 96 ? j2 + 31 : j2 + 32) : j2 + 126;
  out += static_cast<char>(s1);
  out += static_cast<char>(s2);
}

bool NeedsConversion(int type) {
  return type == kCodeTypeNecJis || type == kCodeTypeEuc || type == kCodeTypeJisB || type == kCodeTypeJisAt;
}

std::unique_ptr<RealCodeTypeConvertor> ConvertorFor(int type) {
  if (type == kCodeTypeEuc) return std::make_unique<EUCToShiftJISConvertor>();
  if (NeedsConversion(type)) return std::make_unique<SevenToShiftJISConvertor>();
  return nullptr;
}

}  // namespace

int CharSetFromLanguageName(const std::string& name) {
  if (name == "Japanese") return 128;
  if (name == "Korean") return 129;
  if (name == "Arabic") return 178;
  if (name == "Chinese") return 136;
  if (name == "Russian") return 204;
  return 0;
}

UINT CodePageFromCharSet(int charSet) {
  switch (charSet) {
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 1252;
  }
}

UINT CodePageFromLanguageName(const std::string& name) { return CodePageFromCharSet(CharSetFromLanguageName(name)); }

bool IsUnicodeCodePage(UINT codePage) { return codePage == 1200; }

const std::vector<std::string>& GetInstalledCodePages() {
  // Made once, on first use; the platform's list of pages does not change while a program runs.
  static const std::vector<std::string> pages = [] {
    std::vector<std::string> found;
    for (UINT page : {874u,  932u,  936u,  949u,  950u,  1200u, 1201u, 1250u,  1251u,  1252u,
                      1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 1361u, 50220u, 51932u, 65001u})
      if (IsValidCodePage(page)) found.push_back(std::to_string(page));
    return found;
  }();
  return pages;
}

bool IsCodePageInstalled(UINT codePage) {
  // MultiByteToWideString turns these two into Shift-JIS itself and decodes that as 932, so 932 is
  // the page the platform must have.
  if (codePage == 51932 || codePage == 50220) codePage = 932;
  const std::string text = std::to_string(codePage);
  for (const std::string& page : GetInstalledCodePages())
    if (page == text) return true;
  return false;
}

int DetectJapaneseCodeType(const unsigned char* bytes, size_t length) {
  int result = kCodeTypeUndecided;
  size_t i = 0;
  // Type 7 is a provisional answer, so the scan goes on and a later byte may still settle it; if
  // none does, 7 is returned.
  while ((result == kCodeTypeUndecided || result == kCodeTypeEucOrSjis) && i < length) {
    const unsigned c = bytes[i++];
    if (c == 0xFF) break;
    if (c == kEsc) {
      if (i >= length) break;
      const unsigned d = bytes[i++];
      if (d == '$') {
        if (i >= length) break;
        const unsigned e = bytes[i++];
        if (e == 'B') result = kCodeTypeJisB;
        if (e == '@') result = kCodeTypeJisAt;
      } else if (d == 'K') {
        result = kCodeTypeNecJis;
      }
    } else if (SjisOnlyLead(c)) {
      result = kCodeTypeShiftJis;
    } else if (c == 0x8E) {
      if (i >= length) break;
      const unsigned d = bytes[i++];
      if (In(d, 0x40, 0x7E) || In(d, 0x80, 0xA0) || In(d, 0xE0, 0xFC)) result = kCodeTypeShiftJis;
      if (In(d, 0xA1, 0xDF)) result = kCodeTypeEucOrSjis;
    } else if (In(c, 0xA1, 0xDF)) {
      if (i >= length) break;
      const unsigned d = bytes[i++];
      if (In(d, 0xF0, 0xFE)) {
        result = kCodeTypeEuc;
      } else if (In(d, 0xA1, 0xDF)) {
        result = kCodeTypeEucOrSjis;
      } else if (In(d, 0xE0, 0xEF)) {
        result = kCodeTypeEucOrSjis;
        while (result == kCodeTypeEucOrSjis && i < length) {
          const unsigned e = bytes[i++];
          if (e < 0x40) break;
          if (SjisOnlyLead(e)) result = kCodeTypeShiftJis;
          if (In(e, 0xFD, 0xFE)) result = kCodeTypeEuc;
        }
      } else if (d < 0xA0) {
        result = kCodeTypeShiftJis;
      }
    } else if (In(c, 0xF0, 0xFE)) {
      result = kCodeTypeEuc;
    } else if (In(c, 0xE0, 0xEF)) {
      if (i >= length) break;
      const unsigned d = bytes[i++];
      // The second byte decides where the ranges differ: E0 80 is Shift-JIS, E0 FD is EUC, and E0
      // A4 stays open as 7.
      if (In(d, 0x40, 0x7E) || In(d, 0x80, 0xA0)) result = kCodeTypeShiftJis;
      if (In(d, 0xFD, 0xFE)) result = kCodeTypeEuc;
      if (In(d, 0xA1, 0xFC)) result = kCodeTypeEucOrSjis;
    }
  }
  return result;
}

UINT DetectTextCodePage(const unsigned char* bytes, size_t length, const std::string& languageName) {
  if (length >= 2) {
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) return 1200;
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) return 1201;
    if (bytes[0] == 0xEF && bytes[1] == 0xBB) return 65001;
  }
  UINT page = languageName.empty() || languageName == "English" ? GetACP() : CodePageFromLanguageName(languageName);
  // Without a language the scan runs whatever the ANSI page is, so text found to be EUC on a 1252
  // system still gives 51932. Types 1, 2, 4 and 7 leave the page alone.
  if (page == 932 || languageName.empty()) {
    int type = DetectJapaneseCodeType(bytes, length);
    if (type == kCodeTypeEuc) page = 51932;
    if (type == kCodeTypeJisAt || type == kCodeTypeJisB) page = 50220;
  }
  if (!IsCodePageInstalled(page)) throw CodePageNotInstalledException(page);
  return page;
}

std::string DetectTextCodePageName(const unsigned char* bytes, size_t length, const std::string& languageName) {
  return std::to_string(DetectTextCodePage(bytes, length, languageName));
}

std::u16string DecodeTextToWide(const unsigned char* bytes, size_t length, UINT codePage) {
  if (codePage == 1200) {
    // An odd last byte is dropped by the division. The low byte comes first: 42 30 becomes 0x3042.
    std::u16string text(length / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    if (!text.empty() && text[0] == u'\uFEFF') text.erase(0, 1);
    return text;
  }
  if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    std::u16string text((length - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(bytes[2 + 2 * i] << 8 | bytes[3 + 2 * i]);
    return text;
  }
  size_t skip = 0;
  if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) skip = 2;
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) skip = 3;
  return MultiByteToWideString(std::string(reinterpret_cast<const char*>(bytes) + skip, length - skip), codePage);
}

std::u16string MultiByteToWideString(const std::string& bytes, UINT codePage) {
  if (codePage != 51932 && codePage != 50220) return zr::ToUtf16(bytes, codePage);
  // kCodeTypeJisB serves for both forms of 7-bit JIS here, since ConvertorFor gives them the same
  // converter.
  CharsetMapper2SJIS mapper(codePage == 51932 ? kCodeTypeEuc : kCodeTypeJisB);
  mapper.AddInput(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  mapper.EndInput();
  std::string sjis(mapper.GetAvailableLength(), '\0');
  sjis.resize(mapper.ReadOutput(sjis.data(), sjis.size()));
  return zr::ToUtf16(sjis, 932);
}

// Works as a state machine over single bytes, so an escape sequence or a pair may be split between
// two calls. ESC $ B 24 22 ESC ( B comes out as 82 A0: the escapes only switch modes.
void SevenToShiftJISConvertor::Convert(std::string& out, const unsigned char* input, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned c = input[i];
    if (afterEsc_) {
      afterEsc_ = false;
      // '$' turns pairs on and '(' turns them off; the byte after it names the character set and
      // is dropped through skipNext_.
      if (c == '$' || c == '(') {
        doubleByte_ = c == '$';
        skipNext_ = true;
      }
    } else if (held_ >= 0) {
      AppendJisAsSjis(out, static_cast<unsigned>(held_), c);
      held_ = -1;
    } else if (c == '\r' || c == '\n') {
      // A line end returns to single-byte mode, so a missing closing escape does not garble the
      // following line.
      Reset();
      out += static_cast<char>(c);
    } else if (skipNext_) {
      skipNext_ = false;
    } else if (c == kEsc) {
      afterEsc_ = true;
    } else if (doubleByte_) {
      held_ = static_cast<int>(c);
    } else {
      out += static_cast<char>(c);
      Reset();
    }
  }
}

void EUCToShiftJISConvertor::Convert(std::string& out, const unsigned char* input, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned c = input[i];
    if (held_ >= 0) {
      // Taking 0x80 off both bytes turns EUC A4 A2 into JIS 24 22, hence Shift-JIS 82 A0. If the
      // second byte is out of range, both are passed on as they are.
      if (c > 0xA0 && c != 0xFF) {
        AppendJisAsSjis(out, static_cast<unsigned>(held_) - 0x80, c - 0x80);
      } else {
        out += static_cast<char>(held_);
        out += static_cast<char>(c);
      }
      held_ = -1;
    } else if (after8E_) {
      after8E_ = false;
      // Shift-JIS writes a half-width katakana as the single byte, so 8E B1 becomes B1; before any
      // other byte the withheld 0x8E is put out again.
      if (!In(c, 0xA1, 0xDF)) out += static_cast<char>(0x8E);
      out += static_cast<char>(c);
    } else if (In(c, 0xA1, 0xFE)) {
      held_ = static_cast<int>(c);
    } else if (c == 0x8E) {
      after8E_ = true;
    } else {
      out += static_cast<char>(c);
    }
  }
}

// The first edge that fits wins, so the order in the tables counts. ESC $ B goes through kEscState
// and kEscDollar and ends with 5; bytes fed afterwards are ignored.
void CodeTypeCursor::Feed(unsigned char byte) {
  if (Finished()) return;
  const StateEdges& state = kStates[state_];
  for (size_t i = 0; i < state.count; ++i) {
    const Edge& edge = state.edges[i];
    if (byte < edge.low || byte > edge.high) continue;
    if (edge.result)
      result_ = edge.result;
    else
      state_ = edge.next;
    return;
  }
}

void CharsetMapper2SJIS::SetCodeType(int type) {
  codeType_ = type;
  convertor_ = ConvertorFor(type);
}

void CharsetMapper2SJIS::AddInput(const unsigned char* bytes, size_t count) {
  if (codeType_) {
    if (convertor_)
      convertor_->Convert(buffer_, bytes, count);
    else
      buffer_.append(reinterpret_cast<const char*>(bytes), count);
    return;
  }
  buffer_.append(reinterpret_cast<const char*>(bytes), count);
  for (size_t i = 0; i < count && !cursor_.Finished(); ++i) cursor_.Feed(bytes[i]);
  if (!cursor_.Finished()) return;
  SetCodeType(cursor_.Result());
  if (!convertor_) return;
  // The swap empties buffer_ to receive the converted text. All bytes still held are converted,
  // including those of this call that the cursor did not get to see.
  std::string raw;
  raw.swap(buffer_);
  convertor_->Convert(buffer_, reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

size_t CharsetMapper2SJIS::GetAvailableLength() const {
  if (codeType_ || ended_) return buffer_.size();
  // These leading bytes come out the same whichever type is found, so they may leave early. The
  // cast matters where char is signed: 0x82 would otherwise be negative and count as below 0x80.
  size_t n = 0;
  while (n < buffer_.size() && static_cast<unsigned char>(buffer_[n]) < 0x80 && buffer_[n] != kEsc) ++n;
  return n;
}

// Gives fewer bytes than asked, possibly 0, when less is available. Before EndInput a 0 does not
// mean the end of the text; IsExhausted tells that.
size_t CharsetMapper2SJIS::ReadOutput(char* destination, size_t count) {
  size_t n = std::min(count, GetAvailableLength());
  std::memcpy(destination, buffer_.data(), n);
  buffer_.erase(0, n);
  return n;
}
