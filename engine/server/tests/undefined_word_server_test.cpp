// The undefined-word scan and misspelling guesses of the verbatrix program, called from this
// process with the system dictionary.
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "engine/text/tests/caller_objects.h"
#include "comdata/variant_arrays.h"
#include "platform/com/com_values.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;

class UndefinedWordServerTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IScanForUndefinedWords,
                               reinterpret_cast<void**>(scan.GetAddressOf())),
              S_OK);
  }
  void TearDown() override {
    scan = nullptr;
    VerbatrixServerTest::TearDown();
  }
  // The offset and length GetNextUndefinedWord answers for the text.
  std::pair<LONG, LONG> Next(const std::u16string& text) {
    auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text});
    LONG offset = -1;
    LONG length = -1;
    EXPECT_EQ(scan->GetNextUndefinedWord(source.Get(), &offset, &length, nullptr), S_OK);
    return {offset, length};
  }
  std::vector<std::u16string> Guesses(const char16_t* word) {
    zr::Bstr text{std::u16string_view(word)};
    zr::Variant result;
    EXPECT_EQ(scan->GuessPossibleMisspellings(text.Get(), result.Get()), S_OK);
    std::vector<std::u16string> guesses;
    EXPECT_EQ(ReadBstrArray(*result.Get(), guesses), S_OK);
    return guesses;
  }

  ComPtr<IScanForUndefinedWords> scan;
};

TEST_F(UndefinedWordServerTest, FindsUnknownWordsOneAtATimeAndGuessesSpellings) {
  // The caller reads on from just past each word found, as a front end's scan does.
  const std::u16string text = u"The cat sat on the mat. The zorblax ate some quimbly apples.";
  std::pair<LONG, LONG> first = Next(text);
  ASSERT_EQ(first, (std::pair<LONG, LONG>{28, 7}));
  EXPECT_EQ(text.substr(28, 7), u"zorblax");
  const std::u16string rest = text.substr(35);
  std::pair<LONG, LONG> second = Next(rest);
  ASSERT_EQ(second, (std::pair<LONG, LONG>{10, 7}));
  EXPECT_EQ(rest.substr(10, 7), u"quimbly");
  EXPECT_EQ(Next(rest.substr(17)), (std::pair<LONG, LONG>{0, 0}));

  std::vector<std::u16string> guesses = Guesses(u"aple");
  EXPECT_NE(std::find(guesses.begin(), guesses.end(), u"apple"), guesses.end());
  EXPECT_LE(guesses.size(), 50u);
  EXPECT_TRUE(Guesses(u"apple").empty()) << "a word the speller knows has no guesses";
}

TEST_F(UndefinedWordServerTest, RefusesAMissingSource) {
  LONG offset = 5;
  LONG length = 5;
  EXPECT_EQ(scan->GetNextUndefinedWord(nullptr, &offset, &length, nullptr), E_INVALIDARG);
  // An object that is no translation source.
  auto sink = MakeObject<zr::testing::PlainSink>();
  EXPECT_EQ(scan->GetNextUndefinedWord(sink.Get(), &offset, &length, nullptr), E_FAIL);
}

}  // namespace
