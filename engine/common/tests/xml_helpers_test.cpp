// Tests of the XML writer primitives and the reader base: names, escaping, tags, and the round
// trip of every special character through the document loader.
#include "engine/common/xml_helpers.h"

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes UTF-16 text printable in failure messages. Each unit outside ASCII becomes one "?", so a
// surrogate pair shows as two.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The cases pin the name rules: a leading slash is kept for end tags, a digit in first place
// becomes "X" even after that slash, and spaces, full stops and underscores become hyphens. Digits
// further on and Japanese characters stay as they are.
TEST(XMLCreatorHelperTest, MakeValidName) {
  XMLCreatorHelper writer;
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"", u""},
      {u"/", u"/"},
      {u"/3x", u"/Xx"},
      {u"a b.c_d", u"a-b-c-d"},
      {u"9", u"X"},
      {u"3rd Person", u"Xrd-Person"},
      {u"Past Participle", u"Past-Participle"},
      {u"I-0", u"I-0"},
      {u"/Entry", u"/Entry"},
      {u"\u65E5\u672C2", u"\u65E5\u672C2"},
  };
  for (const Case& c : cases) EXPECT_EQ(writer.MakeValidName(c.in), c.out) << Narrow(c.in);
}

// The flag of EscapeElementText decides what happens to control characters: with true they become
// spaces, with false U+007F and U+0085 become numeric references. TAB and LF pass unchanged either
// way.
TEST(XMLCreatorHelperTest, EscapesMarkupInValuesAndText) {
  XMLCreatorHelper writer;
  EXPECT_EQ(writer.EscapeAttributeValue(u"a<b & c"), u"a&lt;b &amp; c");
  EXPECT_EQ(writer.EscapeAttributeValue(u"\"'>"), u"&quot;&apos;&gt;");
  EXPECT_EQ(writer.EscapeElementText(u"\"&'<>", false), u"&quot;&amp;&apos;&lt;&gt;");
  EXPECT_EQ(writer.EscapeElementText(u"\u0085\u007F", false), u"&#133;&#127;");
  EXPECT_EQ(writer.EscapeElementText(u"a\u0007b\u0085", true), u"a b ");
  EXPECT_EQ(writer.EscapeElementText(u"\t\n", false), u"\t\n");
  EXPECT_EQ(writer.EscapeElementText(u"\t\n", true), u"\t\n");
}

// Fault fixed: control characters were written as references XML 1.0 does not allow, so a
// reader could not load the document back. Now they are left out, and the characters a reader
// would normalise (CR in text; TAB, LF, CR in attribute values) are written as references.
TEST(XMLCreatorHelperTest, WritesOnlyWhatXml10CanCarry) {
  XMLCreatorHelper writer;
  EXPECT_EQ(writer.EscapeElementText(u"a\u0001b\u001Fc\uFFFEd\uFFFF", false), u"abcd");
  EXPECT_EQ(writer.EscapeElementText(u"x\ry", false), u"x&#13;y");
  EXPECT_EQ(writer.EscapeAttributeValue(u"a\tb\u0001"), u"a&#9;b");
  // Half of a surrogate pair is no character and is dropped, whereas the complete pair below must
  // come through whole.
  EXPECT_EQ(writer.EscapeElementText(std::u16string(u"a") + char16_t(0xD800) + u"b", false), u"ab");
  std::u16string pair = u"\U0001F600";
  EXPECT_EQ(writer.EscapeElementText(pair, false), pair);
}

TEST(XMLCreatorHelperTest, BuildsTagsAndElements) {
  XMLCreatorHelper writer;
  EXPECT_EQ(writer.Indent(0), u"");
  EXPECT_EQ(writer.Indent(3), u"\t\t\t");
  EXPECT_EQ(writer.StartTag(u"Entry"), u"<Entry>");
  EXPECT_EQ(writer.StartTag(u"/Entry"), u"</Entry>");
  EXPECT_EQ(writer.StartTagWithAttribute(u"DictEntryExportData", u"version", u"1.0"),
            u"<DictEntryExportData version=\"1.0\">");
  // The attributes are given as b, a and expected as a, b, so the output order does not follow the
  // order of the call.
  EXPECT_EQ(writer.StartTagWithAttributes(u"e", {{u"b", u"2"}, {u"a", u"<1>"}}), u"<e a=\"&lt;1&gt;\" b=\"2\">");
  EXPECT_EQ(writer.StartTagWithAttributes(u"e", {}), u"<e>");
  EXPECT_EQ(writer.TextElement(u"POS", u"Noun"), u"<POS>Noun</POS>");
  // An empty text still gives a start and an end tag, not the short form with a closing slash.
  EXPECT_EQ(writer.TextElement(u"PreferredPOS", u""), u"<PreferredPOS></PreferredPOS>");
  // TextElement applies both the name rules and the escaping itself, so callers pass raw names and
  // text.
  EXPECT_EQ(writer.TextElement(u"Past Participle", u"a&b"), u"<Past-Participle>a&amp;b</Past-Participle>");
}

// Collects the root's name, its attribute "k" and the text of each child element.
class CollectingReader : public XMLReaderHelper {
 public:
  // Called through LoadFromText once the document is loaded. It copies everything into the public
  // fields, so the tests can check them after the call returns.
  void HandleDocumentElement(IXMLDOMElement* root) override {
    rootName = NameOf(root);
    VARIANT value;
    zr::Bstr name(u"k");
    // S_OK means the attribute exists. The length is taken from the BSTR itself, and the copy is
    // made before VariantClear frees the string.
    if (root->getAttribute(name.Get(), &value) == S_OK)
      attribute = std::u16string(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    for (auto child = FirstChildOf(root); child; child = NextSiblingOf(child.Get()))
      texts.push_back(TextOf(child.Get()));
  }
  std::u16string rootName, attribute;
  std::vector<std::u16string> texts;
};

TEST(XMLReaderHelperTest, EverySpecialCharacterSurvivesAWriteAndARead) {
  std::u16string all;
  // Starts at NUL, so the input holds all C0 and C1 control characters as well as ASCII.
  for (char16_t c = 0; c < 0xA0; ++c) all += c;
  all += u"\"&'<>\u00E9\u65E5\uFFFD\U0001F600\uFFFE\uFFFF";
  std::u16string expected;  // what XML 1.0 can carry: no C0 but TAB, LF, CR; no U+FFFE, U+FFFF
  // The two surrogate units of U+1F600 pass this filter one by one, so the pair stays complete in
  // the expected text.
  for (char16_t c : all)
    if (c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : (c == u'\t' || c == u'\n' || c == u'\r')) expected += c;

  XMLCreatorHelper writer;
  // The same characters go into an attribute and into an element text because the two are escaped
  // by different rules and normalised differently by a reader.
  std::u16string document = std::u16string(kXmlDeclaration) + kXmlLineEnd +
                            writer.StartTagWithAttribute(u"Root", u"k", all) + kXmlLineEnd + writer.Indent(1) +
                            writer.TextElement(u"Text", all) + kXmlLineEnd + writer.Indent(1) +
                            writer.TextElement(u"Blanked", writer.EscapeElementText(u"", true)) + kXmlLineEnd +
                            writer.StartTag(u"/Root") + kXmlLineEnd;
  CollectingReader reader;
  reader.LoadFromText(document);
  EXPECT_EQ(reader.rootName, u"Root");
  // An exact match here depends on TAB, LF and CR being written as references; a reader turns
  // literal ones in an attribute value into spaces.
  EXPECT_EQ(reader.attribute, expected);
  ASSERT_EQ(reader.texts.size(), 2u);
  EXPECT_EQ(reader.texts[0], expected);
  EXPECT_EQ(reader.texts[1], u"");
}

TEST(XMLReaderHelperTest, ReadsOnlyUpToTheFirstNul) {
  CollectingReader reader;
  // The explicit length of 23 is 15 units of XML, the NUL and 7 units of "garbage". Without it the
  // string would end at the NUL and the test would prove nothing.
  reader.LoadFromText(std::u16string(u"<a><b>x</b></a>\0garbage", 23));
  EXPECT_EQ(reader.rootName, u"a");
}

// Covers an unclosed element, an empty text and two document type declarations. The last text is
// well formed XML, yet it is refused with the same result code as the broken ones.
TEST(XMLReaderHelperTest, RefusedOrBrokenTextsThrowWithoutCallingTheHandler) {
  const char16_t* cases[] = {u"<a>", u"", u"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
                             u"<!DOCTYPE a><a>x</a>"};
  for (const char16_t* text : cases) {
    CollectingReader reader;
    try {
      reader.LoadFromText(text);
      // ADD_FAILURE records the failure and carries on, so one text that loads does not hide the
      // results of the others.
      ADD_FAILURE() << "loaded " << Narrow(text);
    } catch (const zr::ComError& error) {
      HRESULT hr = error.Result();
      EXPECT_EQ(hr, XML_E_NOT_WELL_FORMED);
    }
    // A fresh reader is made for each text, so an empty name shows that the handler did not store
    // anything for this one.
    EXPECT_TRUE(reader.rootName.empty());
  }
}

// E_NOINTERFACE differs from the code expected for texts that do not load, so seeing it proves
// that the handler's own exception arrived unchanged.
TEST(XMLReaderHelperTest, WhatTheHandlerThrowsPassesThrough) {
  struct Throwing : XMLReaderHelper {
    void HandleDocumentElement(IXMLDOMElement*) override { throw zr::ComError(E_NOINTERFACE); }
  } reader;
  try {
    reader.LoadFromText(u"<a/>");
    FAIL();
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    EXPECT_EQ(hr, E_NOINTERFACE);
  }
}

// One prefix up to a colon may be ignored: "a:b:Entry" leaves "b:Entry", which is not equal to
// "Entry". Letter case counts.
TEST(XMLReaderHelperTest, NodeNameIsIgnoresOnlyTheFirstPrefix) {
  CollectingReader reader;
  EXPECT_TRUE(reader.NodeNameIs(u"ns:Entry", u"Entry"));
  EXPECT_TRUE(reader.NodeNameIs(u"Entry", u"Entry"));
  EXPECT_TRUE(reader.NodeNameMatches(u"x:Entry", u"Entry"));
  EXPECT_FALSE(reader.NodeNameIs(u"a:b:Entry", u"Entry"));
  EXPECT_FALSE(reader.NodeNameIs(u"entry", u"Entry"));
}

}  // namespace
