// The piece-by-piece reader decodes every encoding to the same text as a decoding of the whole,
// whatever the piece size cuts.
#include "client/encoded_text_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "client/code_types.h"

namespace {

// Feeds encoded bytes to an EncodedTextReader and compares the joined pieces with the expected
// text. ReadAll does the reading for both tests: it takes the code page before asking for a piece,
// appends pieces until Next returns false, and checks that one further call returns false as well.
// The table test repeats each encoding at six piece sizes; the other test covers empty input.
std::u16string ReadAll(const std::string& bytes, size_t pieceSize, UINT* page) {
  std::istringstream in(bytes);
  EncodedTextReader reader(in, pieceSize);
  *page = reader.CodePage();
  std::u16string text, piece;
  while (reader.Next(&piece)) {
    // The end is told by the return value alone, so a true result must bring some text.
    EXPECT_FALSE(piece.empty());
    text += piece;
  }
  EXPECT_FALSE(reader.Next(&piece));
  return text;
}

TEST(EncodedTextReader, PiecesOfEveryEncodingJoinToTheWholeText) {
  struct Case {
    const char* name;
    std::string bytes;
    UINT page;
    std::u16string text;  // empty: as DecodeTextToWide makes of the whole in `page`
  } cases[] = {
      {"ASCII (the ANSI code page)", "I ate an apple.\nThe cat sat on the mat.\n", 932,
       u"I ate an apple.\nThe cat sat on the mat.\n"},
      {"UTF-8", "Kanji \xe4\xba\x9c and \xe6\x97\xa5\xe6\x9c\xac here.\n", CP_UTF8, u"Kanji 亜 and 日本 here.\n"},
      {"UTF-8 with its mark", "\xef\xbb\xbf\xe4\xba\x9c\xe4\xba\x9c \xe4\xba\x9c.", CP_UTF8, u"亜亜 亜."},
      {"Shift-JIS", "Kanji \x88\x9f\x88\x9f here \x88\x9f.\n", 932, u"Kanji 亜亜 here 亜.\n"},
      {"EUC-JP", "Kanji \xc6\xfc\xcb\xdc here \xc6\xfc.\n", 51932, u"Kanji 日本 here 日.\n"},
      // The kanji mode stays on across a blank, where a piece may end.
      {"7-bit JIS", "Kanji \x1b$B0!0! 0!\x1b(B here.\n", 50220, {}},
      {"UTF-16LE",
       std::string("\xff\xfe"
                   "A\0 \0=\xd8\x00\xde"
                   "B\0",
                   12),
       1200, u"A \U0001F600B"},
      {"UTF-16BE", std::string("\xfe\xff\0A\0 \xd8=\xde\x00\0B", 12), 1201, u"A \U0001F600B"},
      {"a run longer than the piece bound", std::string(300, 'x') + " end", 932, std::u16string(300, u'x') + u" end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string expected = c.text;
    // Only the 7-bit JIS row leaves its text empty, so its expected text comes from decoding all
    // its bytes at once in page 50220.
    if (expected.empty())
      expected = DecodeTextToWide(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.page);
    // Without this, a decoding that gave nothing would match a reader that gave nothing.
    ASSERT_FALSE(expected.empty());
    // The longest input has 304 bytes, so 4096 exceeds every row, while 1 is shorter than any
    // multi-byte character.
    for (size_t pieceSize : {1, 2, 3, 5, 8, 4096}) {
      SCOPED_TRACE(pieceSize);
      UINT page = 0;
      EXPECT_EQ(ReadAll(c.bytes, pieceSize, &page), expected);
      EXPECT_EQ(page, c.page);
    }
  }
}

TEST(EncodedTextReader, AnEmptyInputHasNoPiece) {
  UINT page = 0;
  EXPECT_EQ(ReadAll("", 8, &page), u"");
}

}  // namespace
