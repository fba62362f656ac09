// Tests of the HTML chain in one process: markup placed around whatever the sentence translator
// gives, attribute text translated and escaped, raw and no-translate content kept, the BASE
// element and the head, and a start context carried from an earlier piece.
#include "engine/server/sgml_zrejb_translator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/server/character_stream_sources.h"
#include "engine/server/eos_detector.h"
#include "engine/server/error_table.h"
#include "engine/server/sgml_state_chain.h"

#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

using zr::MakeObject;
using zr::testing::ChunkSource;
using zr::testing::PlainSink;

// Units outside ASCII become '?', so failure messages stay printable whatever the translation
// holds.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

std::u16string Escaped(std::u16string_view text) { return EscapeAttributeValue(text); }

// Html runs a document through the markup chain and Plain runs a text through the plain one, both
// with the fixture's preferences. A test can thus compare a translated piece with what Plain makes
// of it and needs no fixed translation.
class MarkupChain : public ::testing::Test {
 protected:
  MarkupChain() {
    loader_ = std::make_shared<zr::testing::ScriptedLoader>();
    prefs_ = zr::testing::NewPreferences(loader_);
    // The defaults go in first, so that the two values set after them stand.
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    Set(u"UseLearning", u"0");
    Set(u"HTML", u"1");
  }
  IDispatch* Prefs() { return static_cast<ITranslationPreferences2*>(prefs_.Get()); }
  void Set(std::u16string_view name, std::u16string_view value) { zr::testing::Set(*prefs_, name, value); }

  std::u16string Html(const std::u16string& document, const std::vector<std::u16string>& context = {},
                      std::vector<std::u16string>* openAfter = nullptr) {
    // Made anew for each run, so a preference changed by Set between two runs counts in the
    // second.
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

  // Declared first, so it is in place before the other members are made and goes after they are
  // destroyed.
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
  // 12 is the length of the anchor's start tag, so the piece compared runs from just after that
  // tag to just before the end tag.
  EXPECT_EQ(out.substr(open + 12, close - open - 12), Plain(u"here")) << Narrow(out);
  EXPECT_EQ(out.rfind(u"<P>", 0), 0u) << Narrow(out);
  EXPECT_NE(out.find(u"</P>", close), std::u16string::npos) << Narrow(out);
}

TEST_F(MarkupChain, AttributeTextIsTranslatedAndEscaped) {
  // The ALT value holds a reference, the TITLE value quotes and angle brackets. The expected text
  // shows the order: the reference is resolved to a plain ampersand, the value is translated, and
  // the result is escaped, with the document's own quote marks kept around it.
  std::u16string out = Html(u"<IMG SRC=\"a.gif\" ALT=\"Open &amp; close\"><P TITLE='Say \"hi\" <now>'>Text.</P>");
  EXPECT_NE(out.find(u"<IMG SRC=\"a.gif\" ALT=\"" + Escaped(Plain(u"Open & close")) + u"\">"), std::u16string::npos)
      << Narrow(out);
  EXPECT_NE(out.find(u"<P TITLE='" + Escaped(Plain(u"Say \"hi\" <now>")) + u"'>"), std::u16string::npos) << Narrow(out);
}

// An attribute translator whose value translation fails as the plain chain can (no memory, a
// damaged dictionary).
class FailingValueTranslator : public HTMLTagTranslator_EX {
 public:
  using HTMLTagTranslator_EX::HTMLTagTranslator_EX;

 protected:
  // Replaces the one step that translates a value, so the handling around it in
  // TranslateAttributeText runs as usual.
  std::u16string TranslatedValue(const std::u16string&) override { throw std::runtime_error("no room for the value"); }
};

TEST_F(MarkupChain, AValueWhoseTranslationFailsStaysAndTheFailureIsReported) {
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  auto errors = MakeObject<zr::testing::RecordingErrorLogger>();
  // The four null pointers are enough here because the test calls TranslateAttributeText directly
  // and pulls no tokens.
  FailingValueTranslator translator(nullptr, nullptr, nullptr, nullptr, preferences, preferences.GetDecorePrefs(),
                                    errors->AsDispatch());
  EXPECT_EQ(translator.TranslateAttributeText(u"Open the door"), u"Open the door");
  ASSERT_EQ(errors->errors.size(), 1u);
  EXPECT_EQ(errors->errors[0].severity, kSeverityWarning);
  EXPECT_EQ(errors->errors[0].code, 23);
  EXPECT_NE(errors->errors[0].arg1.find("attribute value"), std::string::npos) << errors->errors[0].arg1;
  EXPECT_NE(errors->errors[0].arg1.find("no room for the value"), std::string::npos) << errors->errors[0].arg1;

  // A caller that cannot take the report does not stop the page.
  errors->result = E_FAIL;
  EXPECT_EQ(translator.TranslateAttributeText(u"Close"), u"Close");
}

TEST_F(MarkupChain, RawContentCommentsAndNoTranslateRegionsStayUnchanged) {
  // STYLE, like SCRIPT, comes out as it stands.
  const std::u16string kept[] = {
      u"<SCRIPT>if (a < b && c) { s = \"The end.\"; }</SCRIPT>",
      u"<STYLE>p { font: \"Arial\" }</STYLE>",
      u"<!-- A comment. It has sentences. -->",
      u"<CODE>Do not translate this.</CODE>",
  };
  // Script and style stand in the head, the comment and the CODE between two sentences of one
  // paragraph. The pieces hold quotes, comparison signs and sentence ends, so splitting, escaping
  // or translating them as text would change them and the exact search would fail.
  std::u16string document = u"<HTML><HEAD>" + kept[0] + kept[1] + u"</HEAD><BODY><P>One sentence. " + kept[2] +
                            kept[3] + u" Another sentence.</P></BODY></HTML>";
  std::u16string out = Html(document);
  for (const std::u16string& piece : kept) EXPECT_NE(out.find(piece), std::u16string::npos) << Narrow(out);
}

TEST_F(MarkupChain, TheBaseElementComesFirstInTheHeldHead) {
  Set(u"HTMLBaseURL", u"example.com/dir/");
  std::u16string out = Html(u"<HTML><HEAD><TITLE>A title</TITLE></HEAD><BODY>Body text.</BODY></HTML>");
  size_t base = out.find(u"<BASE href=\"http://example.com/dir/\">");
  ASSERT_NE(base, std::u16string::npos) << Narrow(out);
  EXPECT_LT(out.find(u"<HEAD>"), base);
  EXPECT_LT(base, out.find(u"<TITLE>"));

  // A quote and angle brackets in the value must not end the attribute or start a tag: they come
  // out as references inside the one BASE tag. This head has no elements, and the BASE is still
  // put in.
  Set(u"HTMLBaseURL", u"x/\"><SCRIPT>");
  out = Html(u"<HTML><HEAD></HEAD><BODY>Text.</BODY></HTML>");
  EXPECT_NE(out.find(u"<BASE href=\"http://x/&quot;&gt;&lt;SCRIPT&gt;\">"), std::u16string::npos) << Narrow(out);
}

TEST_F(MarkupChain, AStartContextLetsAPieceStartInsideAnOpenList) {
  std::vector<std::u16string> open;
  Html(u"<UL><LI>First item.</LI>", {}, &open);
  // Stops here on an empty list, because front() needs an element.
  ASSERT_FALSE(open.empty());
  // The list is kept outermost first, and the UL is the outermost element of this piece.
  EXPECT_EQ(Narrow(open.front()), "<UL>");

  // The list's end tag closes the element of the first piece only when that piece's state is
  // handed on; without it the end tag closes nothing and is dropped.
  std::u16string withContext = Html(u"<LI>Second item.</LI></UL>", open);
  size_t end = withContext.find(u"</UL>");
  EXPECT_NE(end, std::u16string::npos) << Narrow(withContext);
  EXPECT_EQ(withContext.find(u"</UL>", end + 1), std::u16string::npos) << Narrow(withContext);
  std::u16string withoutContext = Html(u"<LI>Second item.</LI></UL>");
  EXPECT_EQ(withoutContext.find(u"</UL>"), std::u16string::npos) << Narrow(withoutContext);
}

}  // namespace

namespace {

// The first-sentence readers over a caller's text read one character at a time.
class SentenceEnds : public MarkupChain {
 protected:
  // Each call reads the text from its beginning through a new stream, so startFrom counts from the
  // start of the whole text and not from the last sentence.
  std::u16string First(const std::u16string& text, size_t startFrom, bool html) {
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{text});
    MyStreamSrcWithNativeToNL stream(source.Get());
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    return html ? FindSentenceInHTML(stream, startFrom, preferences.GetDecorePrefs(), nullptr)
                : FindSentenceInText(stream, startFrom, preferences.GetDecorePrefs());
  }
};

TEST_F(SentenceEnds, HTMLSentencesComeBackExactlyAsTheDocumentHasThem) {
  const std::u16string text =
      u"<P>Tom &amp; Jerry use <CODE>a &lt; b</CODE> in <B>bold</B>.</P>\n<P>Second one. Third &#233;t&eacute;.</P>";
  std::u16string all;
  size_t start = 0;
  std::vector<std::u16string> sentences;
  // Each round starts where the last sentence ended; ten rounds are a limit in case the reader
  // never comes back empty.
  for (int i = 0; i < 10; ++i) {
    std::u16string sentence = First(text, start, true);
    if (sentence.empty()) break;
    // Compares with the source at the same place, so a skipped, decoded or normalised character
    // shows at once.
    EXPECT_EQ(text.substr(start, sentence.size()), sentence) << Narrow(sentence);
    sentences.push_back(sentence);
    start += sentence.size();
  }
  // Reaching the end of the text means the sentences join up to the document with nothing left
  // over, line end and markup included.
  EXPECT_EQ(start, text.size());
  ASSERT_GE(sentences.size(), 3u);
  // A reference stays in its source form, a no-translate region is a sentence of its own.
  EXPECT_NE(std::find(sentences.begin(), sentences.end(), u"Tom &amp; Jerry use "), sentences.end());
  EXPECT_NE(std::find(sentences.begin(), sentences.end(), u"<CODE>a &lt; b</CODE>"), sentences.end());
}

TEST_F(SentenceEnds, StartPositionsAndTheEndOfInput) {
  EXPECT_EQ(First(u"One. Two.", 0, false), u"One.");
  // Position 4 is just after the first full stop, and the space there belongs to the sentence that
  // follows.
  EXPECT_EQ(Narrow(First(u"One. Two.", 4, false)), " Two.");
  // 40 lies past the nine characters of the text, which gives an empty sentence and not a failure.
  EXPECT_EQ(First(u"One. Two.", 40, false), u"");
  EXPECT_EQ(First(u"", 0, true), u"");
  EXPECT_EQ(First(u"No end mark", 0, false), u"No end mark");
}

TEST_F(MarkupChain, TheContextOfAPieceIsItsOpenElements) {
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  // `initial` holds the elements open before the text; the result holds those open after it,
  // outermost first.
  auto state = [&](const std::u16string& text, const std::vector<std::u16string>& initial) {
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{text});
    MyStreamSrcWithNativeToNL stream(source.Get());
    return ComputeHTMLState(stream, preferences.GetDecorePrefs(), nullptr, initial);
  };
  std::vector<std::u16string> open = state(u"<HTML><BODY><UL><LI>An item.</LI>", {});
  ASSERT_GE(open.size(), 3u);
  EXPECT_EQ(Narrow(open[0]), "<HTML>");
  EXPECT_NE(std::find(open.begin(), open.end(), u"<UL>"), open.end());
  // Closing the list in the next piece leaves only the outer elements.
  std::vector<std::u16string> after = state(u"<LI>Another.</LI></UL><P>After.", open);
  EXPECT_EQ(std::find(after.begin(), after.end(), u"<UL>"), after.end());
  // This P was opened by the piece itself and has no end tag, so it joins the elements carried in
  // from the first piece.
  EXPECT_NE(std::find(after.begin(), after.end(), u"<P>"), after.end());
  EXPECT_EQ(Narrow(after[0]), "<HTML>");
  // An empty text keeps the state it was given.
  EXPECT_EQ(state(u"", open), open);
}

}  // namespace

namespace {

// SGML input reads its scheme from the file the user's catalog gives for its document type.
TEST_F(MarkupChain, SGMLInputUsesTheSchemeOfItsDocumentType) {
  char folder[] = "/tmp/zr-sgml-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/manual.scheme";
  {
    // The inner block closes the stream, so the scheme is written out before the chain reads it.
    std::ofstream scheme(path);
    // NOTE is not to be copied, and FIG is empty with one attribute to translate; the expectations
    // below rest on these two entries.
    scheme << "<ZORVANDERSGML VERSION=0.0>\n"
              "<TAG NAME=\"MANUAL\" BREAKING>\n  <CANCONTAIN> PARA FIG </CANCONTAIN>\n</TAG>\n"
              "<TAG NAME=\"PARA\" BREAKING>\n  <CANCONTAIN> NOTE </CANCONTAIN>\n</TAG>\n"
              "<TAG NAME=\"NOTE\" DONTCOPY>\n</TAG>\n"
              "<TAG NAME=\"FIG\" EMPTY>\n  <TRANSLATEATTRIBUTES> CAPTION </TRANSLATEATTRIBUTES>\n</TAG>\n";
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string docType = "-//Zorvander//DTD Manual//EN";
  // The lengths include the closing zero, as a REG_SZ value should have it.
  RegSetValueExA(key, "DocTypes0", 0, REG_SZ, reinterpret_cast<const BYTE*>(docType.c_str()),
                 static_cast<DWORD>(docType.size() + 1));
  RegSetValueExA(key, "FilePath0", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>(path.size() + 1));
  RegCloseKey(key);
  // HTML, switched on by the fixture, gives way to SGML. The identifier set next is the same as
  // DocTypes0, which leads to the file in FilePath0.
  Set(u"HTML", u"0");
  Set(u"SGML", u"1");
  Set(u"SGMLPublicDocTypeID", u"-//Zorvander//DTD Manual//EN");

  std::u16string out = Html(u"<MANUAL><PARA>Read <NOTE>this</NOTE> now.</PARA><FIG CAPTION=\"a < b\"></MANUAL>");
  EXPECT_EQ(out.find(u"<NOTE>"), std::u16string::npos) << Narrow(out);
  EXPECT_NE(out.find(u"<FIG CAPTION=\"" + Escaped(Plain(u"a < b")) + u"\">"), std::u16string::npos) << Narrow(out);
  // rmdir removes an empty folder alone, so the scheme file goes first.
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace
