// Copy chords by name, and selection transfers assembled from recorded property chunks: whole
// answers, incremental transfers, the size cap and malformed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/selection_data.h"

namespace {

using namespace zr::ui;

// Each test hands made-up property values to a SelectionDataReader and checks the state that Take
// returns and the text that Text gives, so no display is needed. A whole answer needs one Take; an
// incremental transfer begins with an announcement of type kIncr, goes on with chunks and ends
// with an empty one. The reader knows types only through kTypes, and kAtom is left out of it to
// serve as a type that is not text. A separate table covers the parsing of copy chords.
constexpr unsigned long kUtf8 = 301, kLatin1 = 31, kIncr = 302, kAtom = 4;
const SelectionDataReader::Types kTypes{kUtf8, kLatin1, kIncr};

// A recorded property: its type and 8-bit items (a reference into `bytes`).
struct Chunk {
  // 0 stands for a property without a type, as when it has gone away.
  unsigned long type;
  std::string bytes;
  int format = 8;
  PropertyValue value() const {
    // The count is in bytes, which equals the number of items only for format 8. The value points
    // into `bytes`, so a temporary Chunk serves within one Take call but not beyond that
    // statement.
    return PropertyValue{type, format, bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())};
  }
};

// Xlib hands over 32-bit items as unsigned longs, hence the type of `bound`. The value keeps its
// address, so the variable must live until Take returns.
PropertyValue IncrAnnouncement(const unsigned long& bound) {
  return PropertyValue{kIncr, 32, 1, reinterpret_cast<const unsigned char*>(&bound)};
}

// Apart from case the match is exact: a leading space or a trailing plus is refused. "none" is a
// valid choice and differs from nullopt, the answer to an unknown name.
TEST(ParseCopyChordTest, KnowsTheThreeNamesInAnyCase) {
  const struct {
    const char* text;
    std::optional<CopyChord> chord;
  } cases[] = {
      {"ctrl+c", CopyChord::kCtrlC},   {"Ctrl+Shift+C", CopyChord::kCtrlShiftC},
      {"NONE", CopyChord::kNone},      {"", std::nullopt},
      {"ctrl+v", std::nullopt},        {" ctrl+c", std::nullopt},
      {"ctrl+shift+c+", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCopyChord(c.text), c.chord) << '"' << c.text << '"';
}

TEST(SelectionDataReaderTest, WholeAnswersGiveTheirText) {
  // In the malformed text, C3 wants a continuation byte and "(" is none, so C3 alone is replaced
  // and "(" stays; ED A0 80 would be a surrogate, and its three bytes give one U+FFFD. An empty
  // text with a text type is done, while the same without a type has failed.
  const struct {
    Chunk chunk;
    SelectionDataReader::State state;
    std::string text;
  } cases[] = {
      {{kUtf8, "selected — text"}, SelectionDataReader::State::kDone, "selected — text"},
      {{kLatin1, "caf\xE9"}, SelectionDataReader::State::kDone, "caf\xC3\xA9"},
      {{kUtf8, "bad \xC3( and \xED\xA0\x80 end"},
       SelectionDataReader::State::kDone,
       "bad \xEF\xBF\xBD( and \xEF\xBF\xBD end"},
      {{kUtf8, std::string("up to\0the nul", 13)}, SelectionDataReader::State::kDone, "up to"},
      {{kUtf8, ""}, SelectionDataReader::State::kDone, ""},
      {{0, ""}, SelectionDataReader::State::kFailed, ""},
      {{kAtom, "abcd"}, SelectionDataReader::State::kFailed, ""},
      {{kUtf8, "abcd", 32}, SelectionDataReader::State::kFailed, ""},
  };
  for (const auto& c : cases) {
    SelectionDataReader reader(kTypes);
    EXPECT_EQ(reader.Take(c.chunk.value()), c.state) << c.chunk.bytes;
    EXPECT_EQ(reader.Text(), c.text);
  }
}

TEST(SelectionDataReaderTest, IncrementalTransfersJoinChunksUntilTheEmptyOne) {
  SelectionDataReader reader(kTypes);
  // The chunks hold 4 + 3 = 7 bytes, not the 9 announced: the empty chunk ends the transfer, not a
  // byte count.
  const unsigned long bound = 9;
  ASSERT_EQ(reader.Take(IncrAnnouncement(bound)), SelectionDataReader::State::kIncremental);
  // A character split between two chunks comes out whole.
  ASSERT_EQ(reader.Take(Chunk{kUtf8, "ab\xE3\x81"}.value()), SelectionDataReader::State::kIncremental);
  EXPECT_EQ(reader.Text(), "") << "no text before the end";
  // The literal is cut after \x82 because c and d are hex digits and would be read as part of the
  // escape.
  ASSERT_EQ(reader.Take(Chunk{kUtf8,
                              "\x82"
                              "cd"}
                            .value()),
            SelectionDataReader::State::kIncremental);
  ASSERT_EQ(reader.Take(Chunk{kUtf8, ""}.value()), SelectionDataReader::State::kDone);
  EXPECT_EQ(reader.Text(),
            "ab\xE3\x81\x82"
            "cd");
  EXPECT_EQ(reader.Take(Chunk{kUtf8, "late"}.value()), SelectionDataReader::State::kDone) << "after the end";
  EXPECT_EQ(reader.Text(),
            "ab\xE3\x81\x82"
            "cd");
}

TEST(SelectionDataReaderTest, IncrementalTransfersFailOnMixedTypesOrNoText) {
  // Only the last list has an empty chunk; in the others the failure has to come from a chunk with
  // data, without waiting for the end.
  const std::vector<std::vector<Chunk>> failing = {
      {{kUtf8, "ab"}, {kLatin1, "cd"}},  // the type changes between chunks
      {{kUtf8, "ab"}, {0, "cd"}},        // the property went away
      {{kAtom, "ab"}},                   // chunks that are not text
      {{0, ""}},                         // an empty end without a type
  };
  for (const auto& chunks : failing) {
    SelectionDataReader reader(kTypes);
    const unsigned long bound = 4;
    reader.Take(IncrAnnouncement(bound));
    for (const Chunk& chunk : chunks) reader.Take(chunk.value());
    EXPECT_EQ(reader.state(), SelectionDataReader::State::kFailed) << chunks[0].bytes;
    EXPECT_EQ(reader.Text(), "");
  }
  SelectionDataReader empty(kTypes);
  const unsigned long zero = 0;
  empty.Take(IncrAnnouncement(zero));
  EXPECT_EQ(empty.Take(Chunk{kLatin1, ""}.value()), SelectionDataReader::State::kDone) << "an empty text";
  EXPECT_EQ(empty.Text(), "");
}

TEST(SelectionDataReaderTest, TransfersBeyondTheCapAreRefused) {
  // The second argument is the cap in bytes.
  SelectionDataReader whole(kTypes, 8);
  EXPECT_EQ(whole.Take(Chunk{kUtf8, "12345678"}.value()), SelectionDataReader::State::kDone) << "exactly the cap";
  SelectionDataReader over(kTypes, 8);
  EXPECT_EQ(over.Take(Chunk{kUtf8, "123456789"}.value()), SelectionDataReader::State::kFailed);

  SelectionDataReader chunks(kTypes, 8);
  const unsigned long bound = 4;
  chunks.Take(IncrAnnouncement(bound));
  EXPECT_EQ(chunks.Take(Chunk{kUtf8, "12345"}.value()), SelectionDataReader::State::kIncremental);
  // Each chunk fits by itself, but 5 + 4 = 9 passes the cap of 8.
  EXPECT_EQ(chunks.Take(Chunk{kUtf8, "6789"}.value()), SelectionDataReader::State::kFailed) << "the sum is over";
  EXPECT_EQ(chunks.Text(), "");

  SelectionDataReader announced(kTypes, 8);
  const unsigned long large = 9;
  EXPECT_EQ(announced.Take(IncrAnnouncement(large)), SelectionDataReader::State::kFailed)
      << "an announcement over the cap is refused before any chunk";
}

}  // namespace
