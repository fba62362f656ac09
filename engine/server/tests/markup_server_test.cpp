// HTML and SGML documents through the verbatrix program from this process: markup kept around
// the translation, attribute text translated and escaped, raw content, comments and
// no-translate regions unchanged, the BASE element in the held head; sentence ends in HTML,
// translation contexts handed back, and SGML document types.
#include "engine/markup/html_tag_translator.h"
#include "engine/server/tests/translation_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "engine/text/tests/caller_objects.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_values.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;
using zr::testing::ChunkSource;

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

std::u16string Escaped(std::u16string_view text) { return EscapeAttributeValue(text); }

// SetUp asks for the engine as a separate process and takes the engine's own preferences object,
// so a Set in a test changes what later Translate and Service calls do.
class MarkupServerTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                               reinterpret_cast<void**>(engine.GetAddressOf())),
              S_OK);
    ComPtr<IDispatch> preferences;
    ASSERT_EQ(engine->get_Preferences(preferences.GetAddressOf()), S_OK);
    prefs = zr::QueryAs<ITranslationPreferences2>(preferences.Get());
    ASSERT_TRUE(prefs);
  }
  // Both interface pointers are let go while the base fixture still stands, the preferences before
  // the engine that gave them.
  void TearDown() override {
    prefs = nullptr;
    engine = nullptr;
    VerbatrixServerTest::TearDown();
  }
  void Set(std::u16string_view name, std::u16string_view value) {
    zr::Bstr n{name}, v{value};
    ASSERT_EQ(prefs->put_Preference(n.Get(), v.Get()), S_OK);
  }
  // The engine's translation, without a trailing line end.
  std::u16string Translate(std::u16string_view text) {
    zr::Bstr source{text};
    zr::Bstr result;
    EXPECT_EQ(engine->Translate(source.Get(), result.ReleaseAndGetAddressOf()), S_OK);
    std::u16string out = result.Text();
    while (!out.empty() && out.back() == u'\n') out.pop_back();
    return out;
  }
  // Asks the engine object itself for another of its interfaces, so the service shares the engine
  // and its preferences. The pointer is null when the engine does not offer the interface, which
  // the callers check.
  template <class I>
  ComPtr<I> Service() {
    return zr::QueryAs<I>(static_cast<IUnknown*>(engine.Get()));
  }

  ComPtr<ITranslationEngine3> engine;
  ComPtr<ITranslationPreferences2> prefs;
};

TEST_F(MarkupServerTest, AnHTMLPageComesBackWithItsMarkup) {
  // What the plain translation makes of the attribute texts; a value is a label, translated
  // without marks between the pieces of a reading in pieces.
  Set(u"ShowGLOMs", u"0");
  // Both texts are translated before HTML is switched on, while the ampersand and the quotes are
  // still plain characters.
  const std::u16string alt = Translate(u"Open & close");
  const std::u16string title = Translate(u"Say \"hi\"");
  // ShowGLOMs is on for the page, yet the attribute texts are expected as they were with it off.
  Set(u"ShowGLOMs", u"1");
  Set(u"HTML", u"1");
  Set(u"HTMLBaseURL", u"example.com/docs/");
  const std::u16string script = u"<SCRIPT>if (a < b && c) { s = \"The end.\"; }</SCRIPT>";
  const std::u16string comment = u"<!-- A comment. It has sentences. -->";
  const std::u16string code = u"<CODE>Do not translate this.</CODE>";
  // The CODE lies inside an anchor whose TITLE is to be translated, so a changed tag stands around
  // unchanged content; the IMG gives an attribute with a reference in it.
  const std::u16string page = u"<HTML><HEAD><TITLE>A page</TITLE>" + script +
                              u"</HEAD><BODY><P>Click <A HREF=\"x\">here</A> now.</P>" + comment +
                              u"<P><IMG SRC=\"a.gif\" ALT=\"Open &amp; close\"> <A TITLE='Say \"hi\"' HREF=\"y\">" +
                              code + u"</A></P></BODY></HTML>";
  const std::u16string out = Translate(page);

  size_t anchor = out.find(u"<A HREF=\"x\">");
  ASSERT_NE(anchor, std::u16string::npos) << Narrow(out);
  // The anchor encloses the translation of "here" as the sentence renders it (a word's rendering
  // depends on its sentence, so it is not compared with "here" translated alone).
  size_t close = out.find(u"</A>", anchor);
  ASSERT_NE(close, std::u16string::npos) << Narrow(out);
  // 12 is the length of the anchor's start tag.
  const std::u16string inside = out.substr(anchor + 12, close - anchor - 12);
  EXPECT_FALSE(inside.empty()) << Narrow(out);
  EXPECT_EQ(inside.find_first_of(u"<>"), std::u16string::npos) << Narrow(out);
  // Finding the source word here would mean that it was passed through untranslated.
  EXPECT_EQ(inside.find(u"here"), std::u16string::npos) << Narrow(out);
  EXPECT_NE(out.find(u"ALT=\"" + Escaped(alt) + u"\""), std::u16string::npos) << Narrow(out);
  EXPECT_NE(out.find(u"TITLE='" + Escaped(title) + u"'"), std::u16string::npos) << Narrow(out);
  for (const std::u16string& kept : {script, comment, code})
    EXPECT_NE(out.find(kept), std::u16string::npos) << Narrow(kept) << " in " << Narrow(out);
  // The head is held until the body starts, so the BASE element goes first in it.
  size_t base = out.find(u"<BASE href=\"http://example.com/docs/\">");
  ASSERT_NE(base, std::u16string::npos) << Narrow(out);
  EXPECT_LT(out.find(u"<HEAD>"), base);
  EXPECT_LT(base, out.find(u"<TITLE>"));
}

TEST_F(MarkupServerTest, SentenceEndsInHTMLMeasureTheSourceText) {
  Set(u"HTML", u"1");
  ComPtr<ISentenceEndFinder3> finder = Service<ISentenceEndFinder3>();
  ASSERT_TRUE(finder);
  const std::u16string text = u"<P>Tom &amp; Jerry ran. They <B>hid</B> &#233;t&eacute;.</P><P>Last one";
  std::vector<ULONG> ends;
  LONG start = 0;
  while (start < static_cast<LONG>(text.size()) && ends.size() < 20) {
    // Every call gets a new source over the whole text, with `start` telling how far the earlier
    // calls came. The ends are positions in the whole text, not lengths.
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{text});
    LONG end = -1;
    ASSERT_EQ(finder->FindNextEnd(source.Get(), start, nullptr, &end), S_OK);
    // Without progress the loop would ask for the same end again.
    ASSERT_GT(end, start) << Narrow(text.substr(static_cast<size_t>(start)));
    ends.push_back(static_cast<ULONG>(end));
    start = end;
  }
  // The last paragraph has neither an end mark nor an end tag, and the end of the text closes it.
  EXPECT_EQ(start, static_cast<LONG>(text.size()));
  // The end after "ran." is 23: three for the P tag, five for the written-out reference and
  // fifteen for the rest. Counting the text as a reader sees it would give 16.
  EXPECT_NE(std::find(ends.begin(), ends.end(), static_cast<ULONG>(text.find(u" They"))), ends.end());

  // The timed form finds the same ends in one call.
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{text});
  zr::Variant timed;
  ASSERT_EQ(finder->FindNextEndsTimed(source.Get(), 0, nullptr, 60000, timed.Get()), S_OK);
  ASSERT_EQ(timed.Get()->vt, VT_ARRAY | VT_UI4);
  // The array has one dimension counted from 0, so cElements is its length and the loop index
  // serves both containers.
  std::vector<ULONG> all(timed.Get()->parray->rgsabound[0].cElements);
  for (LONG i = 0; i < static_cast<LONG>(all.size()); ++i) SafeArrayGetElement(timed.Get()->parray, &i, &all[i]);
  EXPECT_EQ(all, ends);

  LONG end = -1;
  EXPECT_EQ(finder->FindNextEnd(nullptr, 0, nullptr, &end), E_INVALIDARG);
}

TEST_F(MarkupServerTest, ATranslationContextLetsTheNextPieceStartInsideAnOpenList) {
  ComPtr<ITranslationContextProducer> producer = Service<ITranslationContextProducer>();
  ASSERT_TRUE(producer);
  LONG hasContext = -1;
  ASSERT_EQ(producer->HasContext(&hasContext), S_OK);
  EXPECT_EQ(hasContext, 0);
  Set(u"HTML", u"1");
  // There is a context to hand on once markup is read: the answer turns from 0 to 1 with the HTML
  // preference.
  ASSERT_EQ(producer->HasContext(&hasContext), S_OK);
  EXPECT_EQ(hasContext, 1);

  auto first = MakeObject<ChunkSource>(std::vector<std::u16string>{u"<HTML><BODY><UL><LI>First item.</LI>"});
  ComPtr<IDispatch> context;
  ASSERT_EQ(producer->BuildContext(nullptr, first.Get(), context.GetAddressOf()), S_OK);
  auto strings = zr::QueryAs<IStringArrayTranslationContext>(context.Get());
  ASSERT_TRUE(strings);
  LONG count = 0;
  ASSERT_EQ(strings->GetStringCount(&count), S_OK);
  std::vector<std::u16string> open;
  // Valid indexes run from 0 to count - 1; the call with `count` itself further down is refused.
  for (LONG i = 0; i < count; ++i) {
    zr::Bstr text;
    ASSERT_EQ(strings->GetString(i, text.ReleaseAndGetAddressOf()), S_OK);
    open.push_back(text.Text());
  }
  EXPECT_NE(std::find(open.begin(), open.end(), u"<UL>"), open.end());
  zr::Bstr unused;
  EXPECT_EQ(strings->GetString(count, unused.ReleaseAndGetAddressOf()), E_INVALIDARG);

  // Handed back, the context makes the list's end tag close the list of the first piece.
  auto translate = [&](IDispatch* startContext) {
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"<LI>Second item.</LI></UL>"});
    auto sink = MakeObject<zr::testing::PlainSink>();
    auto progress = MakeObject<zr::testing::CompletionProgress>();
    ComPtr<IDispatch> translation;
    EXPECT_EQ(
        engine->StartTranslation(source.Get(), sink.Get(), progress.Get(), startContext, translation.GetAddressOf()),
        S_OK);
    // StartTranslation may return before the text is done, so the sink is read after the progress
    // object reports the end.
    EXPECT_TRUE(progress->WaitDone());
    return sink->All();
  };
  std::u16string continued = translate(context.Get());
  EXPECT_NE(continued.find(u"</UL>"), std::u16string::npos) << Narrow(continued);
  // The same piece without a context is the control: with no list open, its end tag is dropped.
  std::u16string alone = translate(nullptr);
  EXPECT_EQ(alone.find(u"</UL>"), std::u16string::npos) << Narrow(alone);

  ComPtr<IDispatch> none;
  EXPECT_EQ(producer->BuildContext(nullptr, nullptr, none.GetAddressOf()), E_INVALIDARG);
}

TEST_F(MarkupServerTest, TheFileAnalyzerGivesTheDocTypeOfAnSGMLText) {
  ComPtr<IZorvanderFileAnalyzer> analyzer = Service<IZorvanderFileAnalyzer>();
  ASSERT_TRUE(analyzer);
  // The declaration names a file that must never be opened; the document's name is not a file.
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{
      u"<!-- notes -->\n<!DOCTYPE manual PUBLIC \"-//Zorvander//DTD Manual//EN\" \"/nonexistent/manual.dtd\">\n"
      u"<manual><title>A manual</title></manual>"});
  // The extension is in capitals and the folder does not exist, so the name can be used as text
  // alone.
  zr::Bstr name{std::u16string_view(u"/nonexistent/folder/Manual.SGM")};
  ComPtr<IDispatch> document;
  ASSERT_EQ(analyzer->AnalyzeFile(name.Get(), source.Get(), document.GetAddressOf()), S_OK);
  auto sgml = zr::QueryAs<IZorvanderSGMLDocument>(document.Get());
  ASSERT_TRUE(sgml);
  // Recognising the document reads nothing from the source; the reading waits until the type is
  // asked for.
  EXPECT_EQ(source->reads, 0u);
  // The type stands behind a comment in the text and must come out the same when asked for twice.
  for (int i = 0; i < 2; ++i) {
    zr::Bstr docType;
    ASSERT_EQ(sgml->GetDocType(docType.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(docType.Text(), u"-//Zorvander//DTD Manual//EN");
  }
  size_t reads = source->reads;
  zr::Bstr again;
  ASSERT_EQ(sgml->GetDocType(again.ReleaseAndGetAddressOf()), S_OK);
  // Once the type is known, a later call answers without going back to the source.
  EXPECT_EQ(source->reads, reads);

  zr::Bstr html{std::u16string_view(u"page.htm")};
  ComPtr<IDispatch> nothing;
  // The same source under an HTML name gives success and no document, so the name decides here.
  EXPECT_EQ(analyzer->AnalyzeFile(html.Get(), source.Get(), nothing.GetAddressOf()), S_OK);
  EXPECT_FALSE(nothing);
}

}  // namespace
