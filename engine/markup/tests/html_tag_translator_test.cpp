// The tag translator: attributes found quote-aware, dropped, translated and written escaped.
#include "engine/markup/html_tag_translator.h"

#include <gtest/gtest.h>

#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/tests/markup_chain_support.h"
#include "engine/markup/tests/narrow_text.h"

namespace {

// Marks every translated value, and may put markup characters into it.
class MarkingTagTranslator : public HTMLTagTranslator {
 public:
  using HTMLTagTranslator::HTMLTagTranslator;
  // Keeps the text as the translator handed it over, after references were decoded, and returns it
  // in brackets. The suffix is added raw, so the escaping seen in the output is the translator's
  // own work.
  std::u16string TranslateAttributeText(const std::u16string& text) override {
    seen.push_back(text);
    return u"[" + text + u"]" + suffix;
  }
  std::vector<std::u16string> seen;
  std::u16string suffix;
};

class HTMLTagTranslatorTest : public ::testing::Test, public MarkupChainFixture {
 protected:
  // The translators stay in the vector until the test ends, so a test can set suffix or the
  // charset fields before pulling and read seen afterwards.
  MarkingTagTranslator& Translator(const std::u16string& document) {
    translators.push_back(std::make_unique<MarkingTagTranslator>(&Tokenizer(document), &tags, &ids, &texts));
    return *translators.back();
  }
  // Takes any producer and returns the joined texts; the pulling is what makes the translator run.
  std::u16string Joined(Producer& stage) {
    std::u16string out;
    for (TokenValue token : PullUntilEof(stage)) out += texts.TextOf(token);
    return out;
  }
  std::u16string Translated(const std::u16string& document) { return Joined(Translator(document)); }

  std::vector<std::unique_ptr<MarkingTagTranslator>> translators;
};

// The quote character of the source is kept, and an unquoted value gets double quotes. A name with
// blanks before its equals sign is left alone, and of two attributes with the same name only the
// first is translated.
TEST_F(HTMLTagTranslatorTest, TranslatesTheValuesOfTranslateAttributes) {
  struct Case {
    std::u16string document, expected;
  } cases[] = {
      {u"<IMG SRC=\"a.gif\" ALT=\"Open file\">", u"<IMG SRC=\"a.gif\" ALT=\"[Open file]\">"},
      {u"<img alt='x'>", u"<img alt='[x]'>"},
      {u"<A TITLE=Help>go</A>", u"<A TITLE=\"[Help]\">go</A>"},
      {u"<IMG ALT = \"x\">", u"<IMG ALT = \"x\">"},
      {u"<P TITLE=\"a\" TITLE=\"b\">", u"<P TITLE=\"[a]\" TITLE=\"b\">"},
      {u"<IMG TITLE=\"t\" ALT=\"a\">", u"<IMG TITLE=\"[t]\" ALT=\"[a]\">"},
      {u"<B>plain</B>", u"<B>plain</B>"},
      // A name inside another attribute's value is not an attribute.
      {u"<IMG SRC=\"x ALT=y\" ALT=\"real\">", u"<IMG SRC=\"x ALT=y\" ALT=\"[real]\">"},
      {u"<A HREF='q TITLE=no' TITLE=yes>", u"<A HREF='q TITLE=no' TITLE=\"[yes]\">"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(Translated(c.document)), Narrow(c.expected)) << Narrow(c.document);
}

// Both chains draw from the one allocator, so their serials can be compared. The output is the tag
// and EOF, and the tag must still be start markup for later stages.
TEST_F(HTMLTagTranslatorTest, AChangedTagGetsANewTokenOfTheSameKind) {
  std::vector<TokenValue> source = PullUntilEof(Tokenizer(u"<IMG ALT=\"x\">"));
  std::vector<TokenValue> out = PullUntilEof(Translator(u"<IMG ALT=\"x\">"));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(TokenKindOf(out[0]), kStartMarkup);
  EXPECT_GT(TokenSerialOf(out[0]), TokenSerialOf(source.back()));
}

// References are decoded before translation and written anew afterwards, so their spelling may
// change: the numeric reference 60 comes back as the named one for the less-than sign. Inside
// double quotes an apostrophe needs no escape.
TEST_F(HTMLTagTranslatorTest, ValuesAreReadAndWrittenWithCharacterReferences) {
  MarkingTagTranslator& translator = Translator(u"<IMG ALT=\"Tom &amp; &quot;Jerry&quot; &#60;\">");
  translator.suffix = u" \"<b>\" & '";
  EXPECT_EQ(Narrow(Joined(translator)),
            "<IMG ALT=\"[Tom &amp; &quot;Jerry&quot; &lt;] &quot;&lt;b&gt;&quot; &amp; '\">");
  ASSERT_EQ(translator.seen.size(), 1u);
  EXPECT_EQ(Narrow(translator.seen[0]), "Tom & \"Jerry\" <");

  // A reference beyond the basic plane names its character in the value too.
  MarkingTagTranslator& sushi = Translator(u"<IMG ALT=\"&#x1F363; and &#9749;\">");
  // The joined text is not needed here; the call only drives the tag through the translator so
  // that seen is filled.
  Joined(sushi);
  ASSERT_EQ(sushi.seen.size(), 1u);
  EXPECT_EQ(sushi.seen[0], u"\U0001F363 and \u2615");

  // Inside single quotes the apostrophe would end the value, so it is written as a numeric
  // reference; the double quote is escaped as well.
  MarkingTagTranslator& single = Translator(u"<IMG ALT='a'>");
  single.suffix = u"'\"";
  EXPECT_EQ(Narrow(Joined(single)), "<IMG ALT='[a]&#39;&quot;'>");
}

TEST_F(HTMLTagTranslatorTest, ValuesWithoutEndStayUnchanged) {
  // The tokenizer ends a tag at ">", so these come as single tokens of their own.
  for (std::u16string text : {u"<IMG ALT=\"x>", u"<IMG ALT=x"}) {
    // The token is fed straight from a script, past the tokenizer. With no closing quote, or no
    // closing bracket after an unquoted value, the end of the value is unknown, so the text passes
    // unchanged and the translation hook is not called.
    MarkingTagTranslator translator(&Source({{kStartMarkup, text, true}}), &tags, &ids, &texts);
    EXPECT_EQ(Narrow(Joined(translator)), Narrow(text));
    EXPECT_TRUE(translator.seen.empty());
  }
}

// Dropping FACE removes the attribute but not the blanks around it, hence the two blanks before
// SIZE. The same name inside a quoted value is no attribute and stays.
TEST_F(HTMLTagTranslatorTest, DropsDontCopyAttributes) {
  EXPECT_EQ(Narrow(Translated(u"<FONT FACE=\"Arial\" SIZE=2>x</FONT>")), "<FONT  SIZE=2>x</FONT>");
  EXPECT_EQ(Narrow(Translated(u"<FONT SIZE=\"FACE=1\">x</FONT>")), "<FONT SIZE=\"FACE=1\">x</FONT>");
}

// An existing charset is replaced, a missing one is appended to the content, and a head without
// such a META gets one just before its end tag. The rewritten META has CONTENT first, and the
// charset name keeps its letter case.
TEST_F(HTMLTagTranslatorTest, CharsetStepNamesTheOutputCharset) {
  struct Case {
    std::u16string document, expected;
  } cases[] = {
      {u"<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\"></HEAD><BODY>",
       u"<HEAD><META CONTENT=\"TEXT/HTML; CHARSET=Shift_JIS\" HTTP-EQUIV=\"Content-Type\"></HEAD><BODY>"},
      {u"<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html\"></HEAD>",
       u"<HEAD><META CONTENT=\"text/html; charset=Shift_JIS\" HTTP-EQUIV=\"Content-Type\"></HEAD>"},
      {u"<HEAD><TITLE>t</TITLE></HEAD><BODY>",
       u"<HEAD><TITLE>t</TITLE><META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></HEAD>"
       u"<BODY>"},
  };
  for (const Case& c : cases) {
    MarkingTagTranslator& translator = Translator(c.document);
    translator.fixCharsetMeta = true;
    translator.charsetName = u"Shift_JIS";
    EXPECT_EQ(Narrow(Joined(translator)), Narrow(c.expected)) << Narrow(c.document);
  }
}

}  // namespace
