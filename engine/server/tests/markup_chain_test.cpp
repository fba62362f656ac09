// Tests of the HTML chain in one process: markup placed around whatever the sentence translator
// gives, attribute text translated and escaped, raw and no-translate content kept, the BASE
// element and the head, and a start context carried from an earlier piece.
#include "engine/server/sgml_zrejb_translator.h"

#include <gtest/gtest.h>

#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/registry/temporary_registry.h"

namespace {

using zr::MakeObject;
using zr::testing::ChunkSource;
using zr::testing::PlainSink;

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

std::u16string Escaped(std::u16string_view text) { return EscapeAttributeValue(text); }

class MarkupChain : public ::testing::Test {
 protected:
  MarkupChain() {
    loader_ = std::make_shared<zr::testing::ScriptedLoader>();
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    Set(u"UseLearning", u"0");
    Set(u"HTML", u"1");
  }
  IDispatch* Prefs() { return static_cast<ITranslationPreferences2*>(prefs_.Get()); }
  void Set(std::u16string_view name, std::u16string_view value) { zr::testing::Set(*prefs_, name, value); }

  std::u16string Html(const std::u16string& document, const std::vector<std::u16string>& context = {},
                      std::vector<std::u16string>* openAfter = nullptr) {
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{document});
    auto sink = MakeObject<PlainSink>();
    SGMLZREJBTranslator chain(preferences, context, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs(),
                              nullptr);
    chain.RunChain();
    if (openAfter) *openAfter = chain.OpenElementTexts();
    return sink->All();
  }
  // What the plain chain makes of a text, without its trailing line end.
  std::u16string Plain(const std::u16string& text) {
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{text});
    auto sink = MakeObject<PlainSink>();
    ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
    chain.RunChain();
    std::u16string out = sink->All();
    while (!out.empty() && out.back() == u'\n') out.pop_back();
    return out;
  }

  zr::TemporaryRegistry registry_;
  std::shared_ptr<zr::testing::ScriptedLoader> loader_;
  zr::ComPtr<TranslationPreferences> prefs_;
};

TEST_F(MarkupChain, TheAnchorStaysAroundTheTranslationOfItsWord) {
  std::u16string out = Html(u"<P>Click <A HREF=\"x\">here</A> now.</P>");
  size_t open = out.find(u"<A HREF=\"x\">");
  size_t close = out.find(u"</A>");
  ASSERT_NE(open, std::u16string::npos) << Narrow(out);
  ASSERT_NE(close, std::u16string::npos) << Narrow(out);
  EXPECT_EQ(out.find(u"<A HREF", open + 1), std::u16string::npos) << Narrow(out);
  EXPECT_EQ(out.substr(open + 12, close - open - 12), Plain(u"here")) << Narrow(out);
  EXPECT_EQ(out.rfind(u"<P>", 0), 0u) << Narrow(out);
  EXPECT_NE(out.find(u"</P>", close), std::u16string::npos) << Narrow(out);
}

TEST_F(MarkupChain, AttributeTextIsTranslatedAndEscaped) {
  std::u16string out = Html(u"<IMG SRC=\"a.gif\" ALT=\"Open &amp; close\"><P TITLE='Say \"hi\" <now>'>Text.</P>");
  EXPECT_NE(out.find(u"<IMG SRC=\"a.gif\" ALT=\"" + Escaped(Plain(u"Open & close")) + u"\">"), std::u16string::npos)
      << Narrow(out);
  EXPECT_NE(out.find(u"<P TITLE='" + Escaped(Plain(u"Say \"hi\" <now>")) + u"'>"), std::u16string::npos) << Narrow(out);
}

TEST_F(MarkupChain, RawContentCommentsAndNoTranslateRegionsStayUnchanged) {
  const std::u16string kept[] = {
      u"<SCRIPT>if (a < b && c) { s = \"The end.\"; }</SCRIPT>",
      u"<!-- A comment. It has sentences. -->",
      u"<CODE>Do not translate this.</CODE>",
  };
  const std::u16string style = u"<STYLE>p { font: \"Arial\" }</STYLE>";
  std::u16string document = u"<HTML><HEAD>" + kept[0] + style + u"</HEAD><BODY><P>One sentence. " + kept[1] + kept[2] +
                            u" Another sentence.</P></BODY></HTML>";
  std::u16string out = Html(document);
  for (const std::u16string& piece : kept) EXPECT_NE(out.find(piece), std::u16string::npos) << Narrow(out);
  // The built-in scheme marks STYLE as not copied: its content is never altered, the element is
  // left out whole.
  EXPECT_EQ(out.find(u"Arial"), std::u16string::npos) << Narrow(out);
}

TEST_F(MarkupChain, TheBaseElementComesFirstInTheHeldHead) {
  Set(u"HTMLBaseURL", u"example.com/dir/");
  std::u16string out = Html(u"<HTML><HEAD><TITLE>A title</TITLE></HEAD><BODY>Body text.</BODY></HTML>");
  size_t base = out.find(u"<BASE href=\"http://example.com/dir/\">");
  ASSERT_NE(base, std::u16string::npos) << Narrow(out);
  EXPECT_LT(out.find(u"<HEAD>"), base);
  EXPECT_LT(base, out.find(u"<TITLE>"));

  Set(u"HTMLBaseURL", u"x/\"><SCRIPT>");
  out = Html(u"<HTML><HEAD></HEAD><BODY>Text.</BODY></HTML>");
  EXPECT_NE(out.find(u"<BASE href=\"http://x/&quot;&gt;&lt;SCRIPT&gt;\">"), std::u16string::npos) << Narrow(out);
}

TEST_F(MarkupChain, AStartContextLetsAPieceStartInsideAnOpenList) {
  std::vector<std::u16string> open;
  Html(u"<UL><LI>First item.", {}, &open);
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(Narrow(open.front()), "<UL>");

  // The list's end tag closes the element of the first piece only when that piece's state is
  // handed on; without it the end tag closes nothing and is dropped.
  std::u16string withContext = Html(u"<LI>Second item.</UL>", open);
  EXPECT_NE(withContext.find(u"</UL>"), std::u16string::npos) << Narrow(withContext);
  std::u16string withoutContext = Html(u"<LI>Second item.</UL>");
  EXPECT_EQ(withoutContext.find(u"</UL>"), std::u16string::npos) << Narrow(withoutContext);
}

}  // namespace
