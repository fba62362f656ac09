// Tests of the line-end conversions and the position changes they report.
#include "comdata/line_ends.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One reported call of AdjustOffsets; the comparison lets whole lists of changes be matched at
// once.
struct Change {
  uint32_t position;
  int32_t delta;
  bool extend;
  bool operator==(const Change&) const = default;
};

// Keeps the calls in the order they arrive, so a test also pins the order of the reports.
class RecordingAdjuster : public TextOffsetAdjuster {
 public:
  void AdjustOffsets(uint32_t position, int32_t delta, bool extend) override {
    changes.push_back({position, delta, extend});
  }
  std::vector<Change> changes;
};

// Positions count in the text as converted so far. In the second case the second LF stands at 4 in
// the input, but the first fold has already removed one unit, so it is reported at 3.
TEST(LineEnds, NativeToNewlineFoldsCrLfAndLoneCr) {
  const struct {
    std::u16string in, out;
    std::vector<Change> changes;
  } cases[] = {
      {u"a\r\nb\rc", u"a\nb\nc", {{2, -1, false}}},
      {u"a\r\n\r\nb", u"a\n\nb", {{2, -1, false}, {3, -1, false}}},
      {u"\r\r\n", u"\n\n", {{2, -1, false}}},
      {u"no breaks", u"no breaks", {}},
      {u"a\n\rb", u"a\n\nb", {}},
  };
  for (const auto& c : cases) {
    RecordingAdjuster adjuster;
    EXPECT_EQ(NativeToNewline(c.in, &adjuster), c.out);
    EXPECT_EQ(adjuster.changes, c.changes);
  }
}

// The LFs at 1, 4 and 5 are reported at 1, 5 and 7, since each earlier insertion has pushed them
// on by one.
TEST(LineEnds, NewlineToNativeInsertsCrBeforeEveryLf) {
  RecordingAdjuster adjuster;
  EXPECT_EQ(NewlineToNative(u"a\nbc\n\n", &adjuster), u"a\r\nbc\r\n\r\n");
  EXPECT_EQ(adjuster.changes, (std::vector<Change>{{1, 1, true}, {5, 1, true}, {7, 1, true}}));
  EXPECT_EQ(NewlineToNative(u""), u"");
}

}  // namespace
