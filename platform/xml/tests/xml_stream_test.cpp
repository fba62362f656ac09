// Tests of the streamed reading of a text: it gives the root's children exactly as a whole load
// gives them, refuses what a whole load refuses before handing on anything, and lets the reader
// keep or throw.
#include "platform/xml/xml_stream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ComPtr;

std::u16string TakeText(BSTR text) { return zr::Bstr::Adopt(text).Text(); }

// A child as both reads must show it: its name, its text and its serialisation.
std::u16string Describe(IXMLDOMNode* node) {
  BSTR name = nullptr, text = nullptr, xml = nullptr;
  EXPECT_EQ(node->get_nodeName(&name), S_OK);
  EXPECT_EQ(node->get_text(&text), S_OK);
  EXPECT_EQ(node->get_xml(&xml), S_OK);
  return TakeText(name) + u" | " + TakeText(text) + u" | " + TakeText(xml);
}

struct Reading {
  bool accepted = false;
  std::u16string root;
  std::vector<std::u16string> children;
  std::u16string reason;
  bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& r, std::ostream* out) {
  *out << (r.accepted ? "accepted " : "refused ") << zr::Utf16ToUtf8(r.root) << " (" << r.children.size()
       << " children) " << zr::Utf16ToUtf8(r.reason);
}

Reading Whole(const std::u16string& text, const zr::XMLStreamOptions& options) {
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(zr::CreateDOMDocument(document.ReleaseAndGetAddressOf()), S_OK);
  document->put_prohibitDTD(options.prohibitDTD ? VARIANT_TRUE : VARIANT_FALSE);
  document->put_maxTextLength(static_cast<LONG>(options.maxTextLength));
  zr::Bstr input(text);
  VARIANT_BOOL success = VARIANT_FALSE;
  Reading reading;
  reading.accepted = document->loadXML(input.Get(), &success) == S_OK;
  BSTR reason = nullptr;
  document->get_parseErrorReason(&reason);
  reading.reason = TakeText(reason);
  ComPtr<IXMLDOMElement> root;
  if (document->get_documentElement(root.ReleaseAndGetAddressOf()) != S_OK) return reading;
  BSTR name = nullptr;
  root->get_nodeName(&name);
  reading.root = TakeText(name);
  ComPtr<IXMLDOMNode> child;
  for (root->get_firstChild(child.ReleaseAndGetAddressOf()); child;) {
    reading.children.push_back(Describe(child.Get()));
    ComPtr<IXMLDOMNode> next;
    child->get_nextSibling(next.ReleaseAndGetAddressOf());
    child = next;
  }
  return reading;
}

// A text that ends too soon is reported by the stream at the same line and column as by a whole
// load, in the words of the parser fed in pieces.
Reading InStreamWords(Reading whole, const Reading& streamed) {
  const std::u16string atTheEnd = u"Extra content at the end of the document (line";
  if (streamed.reason.starts_with(atTheEnd) && !whole.reason.empty())
    whole.reason = atTheEnd + whole.reason.substr(whole.reason.rfind(u" (line") + 6);
  return whole;
}

// Records what the stream hands on; keeps every child object when asked to.
class Recorder final : public zr::XMLStreamReader {
 public:
  bool OnRootElement(const std::u16string& name) override {
    reading.root = name;
    ++roots;
    return acceptRoot;
  }
  void OnRootChild(IXMLDOMNode* child) override {
    reading.children.push_back(Describe(child));
    if (keep) kept.emplace_back(child);
    if (throwAt && reading.children.size() == throwAt) throw std::runtime_error("stop");
  }
  Reading reading;
  int roots = 0;
  bool acceptRoot = true, keep = false;
  size_t throwAt = 0;
  std::vector<ComPtr<IXMLDOMNode>> kept;
};

Reading Streamed(const std::u16string& text, const zr::XMLStreamOptions& options) {
  Recorder recorder;
  recorder.reading.accepted = zr::StreamXML(text, options, recorder, &recorder.reading.reason);
  if (!recorder.reading.accepted) {
    EXPECT_EQ(recorder.roots, 0) << "a refused text reached the reader";
  }
  return recorder.reading;
}

// Entries of the exchange document's shape, `count` of them, each with non-ASCII text.
std::u16string Entries(size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; ++i)
    text += u"\r\n\t<Entry n=\"" + zr::Utf8ToUtf16(std::to_string(i)) +
            u"\"><Language Name=\"English\">\r\n\t\t<POS>Noun</POS>\r\n\t</Language><Text>猫 &amp; 犬 \U0001F600</Text>"
            u"</Entry>";
  return text;
}

TEST(XMLStreamTest, ChildrenAndRefusalsAreThoseOfAWholeLoad) {
  const std::u16string many = Entries(3000);  // some 400,000 code units: many pieces
  // A text child and a CDATA section of the root, each longer than a piece, stay one node each.
  const std::u16string longText(70000, u'x'), longCData = u"<![CDATA[" + std::u16string(140000, u'c') + u"]]>";
  // A surrogate pair astride the first piece's end.
  const std::u16string astride = u"<a><b>" + std::u16string(64 * 1024 - 7, u'y') + u"\U0001F600</b></a>";
  const std::u16string nearTheEnd = u"<DictEntryExportData>" + many + u"<Entry></Entyr></DictEntryExportData>";
  const struct {
    const char* what;
    std::u16string text;
    bool prohibitDTD = false;
    size_t maxTextLength = kDefaultMaxXmlTextLength;
  } cases[] = {
      {"many entries",
       u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"2.0\">" + many + u"\r\n</DictEntryExportData>\r\n"},
      {"comments, instructions, CDATA and text among elements",
       u"<r>\r\n<!-- c -->\r\n<?pi x?>\r\n<e/>text &amp; more<![CDATA[<raw>]]>\r\n<e>\r\n<f/>\r\n</e></r>"},
      {"blanks kept under a root without element children", u"<r>\r\n\t  \r\n</r>"},
      {"an empty root", u"<r/>"},
      {"a prefix declared on the root",
       u"<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><e><xi:include "
       u"href=\"file:///etc/passwd\" parse=\"text\"/></e></r>"},
      {"a byte-order mark", u"\uFEFF<r><e/></r>"},
      {"a declared encoding", u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r><e>\u00E9</e></r>"},
      {"long text", u"<r>" + longText + u"<e/>" + longText + u"</r>"},
      {"long CDATA", u"<r><e/>" + longCData + u"<e/></r>"},
      {"a pair astride a piece", astride},
      {"line ends in CDATA, text, attributes and comments",
       u"<r a=\"1\r\n2\r3\">\r\n<e>a\r\nb\rc</e><![CDATA[x\r\ny\rz\r]]>\r<!-- p\r\nq\r -->\r\n</r>"},
      {"]]> in text", u"<r>" + std::u16string(100, u'\uFFFD') + u">]]><e/></r>"},
      {"]]> in short text", u"<r>ab]]>cd<e/></r>"},
      {"a NUL after the root", std::u16string(u"<r><e/></r>\0<x", 15)},
      {"a NUL inside the root", std::u16string(u"<r><e/>\0</r>", 12)},
      {"pairs in text and attributes", u"<r a=\"\U0001F600\"><e b=\"\U0001F601\">\U0001F602</e>\U0001F603</r>"},
      {"a plain document type", u"<!DOCTYPE r><r><e/></r>"},
      {"a document type where none is allowed", u"<!DOCTYPE r><r><e/></r>", true},
      {"an entity", u"<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>"},
      {"an external subset", u"<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r/>"},
      {"ill-formed near the end", nearTheEnd},
      {"cut short", nearTheEnd.substr(0, nearTheEnd.size() - 30)},
      {"a second root", u"<r>" + many + u"</r><r/>"},
      {"a forbidden control by reference", u"<r><e/><e>&#1;</e></r>"},
      {"no root", u"<!-- nothing -->"},
      {"empty", u""},
      {"longer than allowed", u"<r>" + many + u"</r>", false, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zr::XMLStreamOptions options;
    options.prohibitDTD = c.prohibitDTD;
    options.maxTextLength = c.maxTextLength;
    const Reading whole = Whole(c.text, options);
    // Short texts are also fed in pieces that part every token somewhere.
    for (size_t piece : {size_t{64 * 1024}, size_t{1}, size_t{7}}) {
      if (piece < 64 * 1024 && c.text.size() > 2000) continue;
      SCOPED_TRACE(piece);
      options.pieceLength = piece;
      const Reading streamed = Streamed(c.text, options);
      EXPECT_EQ(streamed, InStreamWords(whole, streamed));
    }
    if (!whole.accepted) {
      EXPECT_FALSE(whole.reason.empty());
    }
  }
  EXPECT_EQ(Whole(u"<r>" + many + u"</r>", {}).children.size(), 3000u);  // the comparison saw them all
}

// The stream reads every line end as LF before parsing, so a lone CR ends a line in its reports
// too (the whole load counts only LF).
TEST(XMLStreamTest, ALoneCREndsALineInTheReason) {
  const std::u16string text = u"<r>\r<e/>\r<e/>\r\n<e></f>\r</r>";
  EXPECT_EQ(Whole(text, {}).reason, u"Opening and ending tag mismatch: e line 2 and f (line 2, column 8)");
  EXPECT_EQ(Streamed(text, {}).reason, u"Opening and ending tag mismatch: e line 4 and f (line 4, column 8)");
}

TEST(XMLStreamTest, ARootTheReaderRefusesGivesNoChild) {
  Recorder recorder;
  recorder.acceptRoot = false;
  EXPECT_TRUE(zr::StreamXML(u"<x:r xmlns:x=\"u\"><e/><e/></x:r>", {}, recorder, nullptr));
  EXPECT_EQ(recorder.reading.root, u"x:r");
  EXPECT_TRUE(recorder.reading.children.empty());
}

TEST(XMLStreamTest, ChildrenMayBeKeptAfterTheStreamEnds) {
  Recorder recorder;
  recorder.keep = true;
  ASSERT_TRUE(zr::StreamXML(u"<r xmlns:p=\"u\">" + Entries(500) + u"<p:e>last</p:e></r>", {}, recorder, nullptr));
  ASSERT_EQ(recorder.kept.size(), 501u);  // the blanks between the entries are dropped
  EXPECT_EQ(Describe(recorder.kept.front().Get()).find(u"Entry | Noun猫 & 犬 \U0001F600 | <Entry n=\"0\">"), 0u);
  EXPECT_EQ(Describe(recorder.kept.back().Get()), u"p:e | last | <p:e>last</p:e>");
}

TEST(XMLStreamTest, WhatTheReaderThrowsEndsTheReading) {
  Recorder recorder;
  recorder.throwAt = 2;
  EXPECT_THROW(zr::StreamXML(u"<r>" + Entries(2000) + u"</r>", {}, recorder, nullptr), std::runtime_error);
  EXPECT_EQ(recorder.reading.children.size(), 2u);
}

}  // namespace
