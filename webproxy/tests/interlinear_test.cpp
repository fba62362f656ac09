// The interlinear page from a page and its translation held in memory: the page is read a second
// time exactly as the engine read it, and each block's translation follows the block on a line of
// its own in the dark red font, in step at the breaking tags.
#include "webproxy/interlinear.h"

#include <gtest/gtest.h>

#include "webproxy/tests/page_io_fixtures.h"
#include "webproxy/translation_sink.h"

namespace {

// The body written for the page and its translation.
std::string Interlinear(const std::string& page, const std::u16string& translation) {
  MemoryBody body(page);
  HTTPMessage response;
  response.SetHeader("content-type", "text/html; charset=utf-8");
  auto source = zr::MakeObject<ProxyTranslationSource>(body, response, -1);
  // KeepText comes before the first read, so that the text handed to ReadCharacters is still there
  // when the stages read the page a second time.
  source->KeepText();
  // What the engine does: read the page to its end.
  for (;;) {
    // Each piece is a BSTR to be freed here, and one of length 0 marks the end; the length is
    // therefore taken before the string is freed.
    BSTR piece = nullptr;
    EXPECT_EQ(source->ReadCharacters(&piece), S_OK);
    bool end = SysStringLen(piece) == 0;
    SysFreeString(piece);
    if (end) break;
  }
  // The reading, the translation and the chain all run on this thread. NoMore tells the source
  // that no further text will come, so the stages do not wait for a read that cannot happen.
  source->NoMore();
  MutexStringProducer translated;
  translated.Append(translation);
  // The translation is closed before the chain starts, since nothing could append to it once
  // RunPageChain is running.
  translated.EndOfText();
  InterlinearStages stages(source.Get());
  StringWriter writer;
  RunPageChain(translated, u"", PageAddresses{}, writer, &stages);
  return writer.sent;
}

TEST(InterlinearTest, EachBlockIsFollowedByItsTranslation) {
  // The translation repeats the page's tags, and these pair the two texts block by block. The list
  // has no closing li tags, so the next li ends an item and Neko stands before the li of Dog. In
  // the last case no tag follows Ichi., so it is written only after the page has run out, behind
  // the closing html tag.
  struct Case {
    const char* name;
    std::string page;
    std::u16string translation;
    std::string expected;
  } cases[] = {
      {"a paragraph", "<html><body><P>One.</P></body></html>", u"<html><body><P>Ichi.</P></body></html>",
       "<P>One.<BR><FONT COLOR=\"#803030\">Ichi.</FONT></P>"},
      {"two paragraphs in step", "<html><body><p>One.</p><p>Two.</p></body></html>",
       u"<html><body><p>Ichi.</p><p>Ni.</p></body></html>",
       "<p>One.<BR><FONT COLOR=\"#803030\">Ichi.</FONT></p><p>Two.<BR><FONT COLOR=\"#803030\">Ni.</FONT></p>"},
      {"list items", "<html><body><ul><li>Cat<li>Dog</ul></body></html>",
       u"<html><body><ul><li>Neko<li>Inu</ul></body></html>",
       "<li>Cat<BR><FONT COLOR=\"#803030\">Neko</FONT><li>Dog<BR><FONT COLOR=\"#803030\">Inu</FONT>"},
      {"a blank translation comes without a font (after the page's own blank)",
       "<html><body><p> </p><p>Two.</p></body></html>", u"<html><body><p> </p><p>Ni.</p></body></html>",
       "<p>  </p><p>Two.<BR><FONT COLOR=\"#803030\">Ni.</FONT>"},
      {"the translation ends first: the rest of the page, then the rest of the translation",
       "<html><body><p>One.</p><p>Two.</p></body></html>", u"<html><body><p>Ichi.",
       "<p>One.</p><p>Two.</p></body></html><BR><FONT COLOR=\"#803030\">Ichi.</FONT>"},
  };
  for (const Case& c : cases) {
    std::string body = Interlinear(c.page, c.translation);
    EXPECT_NE(body.find(c.expected), std::string::npos) << c.name << "\n" << body;
  }
}

TEST(InterlinearTest, ThePagesDeclarationComesOnce) {
  const std::string body = Interlinear("<!DOCTYPE html>\n<html><body><p>One.</p></body></html>",
                                       u"<!DOCTYPE html>\n<html><body><p>Ichi.</p></body></html>");
  size_t count = 0;
  // Starting again at at + 1 moves past the match just counted; from at itself the search would
  // find the same place forever.
  for (size_t at = body.find("<!DOCTYPE"); at != std::string::npos; at = body.find("<!DOCTYPE", at + 1)) ++count;
  EXPECT_EQ(count, 1u) << body;
  // rfind limited to position 0 can match only at the very start, so nothing may be written ahead
  // of the declaration.
  EXPECT_EQ(body.rfind("<!DOCTYPE html>", 0), 0u) << body;
}

TEST(InterlinearTest, ThePageIsReadAgainOnlyAsFarAsTheEngineHasRead) {
  MemoryBody body("<p>One.</p><p>Two.</p>");
  HTTPMessage response;
  auto source = zr::MakeObject<ProxyTranslationSource>(body, response, -1);
  source->KeepText();
  BSTR piece = nullptr;
  // How much one call returns is left open: the second reading is compared with this piece and not
  // with the page.
  ASSERT_EQ(source->ReadCharacters(&piece), S_OK);
  std::u16string read(piece, SysStringLen(piece));
  SysFreeString(piece);
  std::u16string again;
  ASSERT_TRUE(source->GetMoreSrcText(again));
  EXPECT_EQ(again, read) << "the text the engine saw, in its order";
  // The kept text has been taken by now, so without NoMore the next call could wait for a read
  // that only this thread could make.
  source->NoMore();
  EXPECT_FALSE(source->GetMoreSrcText(again)) << "taken text is gone; after NoMore nothing waits";
}

}  // namespace
