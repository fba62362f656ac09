// Tests of the XML document object model: tree walking, text and attributes, and the refusal of
// entity declarations and external subsets.
#include "platform/xml/dom_document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/xml/tests/loopback_listener.h"

namespace {

using zr::ComPtr;

// Builds documents from strings and checks what comes back through the COM interfaces: the shape
// of the tree, its text and attributes, and which texts are refused. Tests make a document with
// NewDocument, feed it through Load and read it with the small wrappers that follow, which turn
// out-parameters into plain values and check the result codes of the string getters. Strings
// returned by the model belong to the caller, so the wrappers pass them through Take, which hands
// them to a Bstr. A refused text must leave no root element and a reason that is not empty.
std::u16string Take(BSTR text) { return zr::Bstr::Adopt(text).Text(); }

ComPtr<IXMLDOMDocument> NewDocument() {
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(zr::CreateDOMDocument(document.ReleaseAndGetAddressOf()), S_OK);
  return document;
}

// Loads `text`; true when the document took it.
bool Load(IXMLDOMDocument* document, const std::u16string& text) {
  zr::Bstr input(text);
  // Starts as true so that a failing loadXML that leaves the flag unwritten is caught by the
  // comparison with the result code.
  VARIANT_BOOL success = VARIANT_TRUE;
  HRESULT hr = document->loadXML(input.Get(), &success);
  EXPECT_EQ(hr == S_OK, success == VARIANT_TRUE);
  return hr == S_OK;
}

std::u16string Name(IXMLDOMNode* node) {
  BSTR name = nullptr;
  EXPECT_EQ(node->get_nodeName(&name), S_OK);
  return Take(name);
}

std::u16string Text(IXMLDOMNode* node) {
  BSTR text = nullptr;
  EXPECT_EQ(node->get_text(&text), S_OK);
  return Take(text);
}

std::u16string Reason(IXMLDOMDocument* document) {
  BSTR reason = nullptr;
  EXPECT_EQ(document->get_parseErrorReason(&reason), S_OK);
  return Take(reason);
}

// Ignores the result code: having no child shows as a null pointer, so callers test the pointer
// before they use it.
ComPtr<IXMLDOMNode> FirstChild(IXMLDOMNode* node) {
  ComPtr<IXMLDOMNode> child;
  node->get_firstChild(child.ReleaseAndGetAddressOf());
  return child;
}

ComPtr<IXMLDOMNode> Next(IXMLDOMNode* node) {
  ComPtr<IXMLDOMNode> sibling;
  node->get_nextSibling(sibling.ReleaseAndGetAddressOf());
  return sibling;
}

// Null when the document holds no root, which is how the refusal tests see that nothing was
// loaded.
ComPtr<IXMLDOMElement> Root(IXMLDOMDocument* document) {
  ComPtr<IXMLDOMElement> root;
  document->get_documentElement(root.ReleaseAndGetAddressOf());
  return root;
}

TEST(DomDocumentTest, WalksElementsWithoutTheBlanksBetweenThem) {
  auto document = NewDocument();
  ASSERT_TRUE(Load(document.Get(),
                   u"<?xml version=\"1.0\"?>\r\n<Root a=\"1\">\r\n\t<x:Entry>\r\n\t\t<Text>  two  "
                   u"words </Text>\r\n\t</x:Entry>\r\n\t<!-- note -->\r\n\t<Empty></Empty>\r\n</Root>\r\n"));
  auto root = Root(document.Get());
  ASSERT_TRUE(root);
  EXPECT_EQ(Name(root.Get()), u"Root");

  auto entry = FirstChild(root.Get());
  ASSERT_TRUE(entry);
  // The prefix x is bound to no namespace here; the text still loads and the node name keeps the
  // prefix.
  EXPECT_EQ(Name(entry.Get()), u"x:Entry");
  auto text = FirstChild(entry.Get());
  ASSERT_TRUE(text);
  EXPECT_EQ(Name(text.Get()), u"Text");
  EXPECT_EQ(Text(text.Get()), u"  two  words ") << "white space inside a text element is kept";
  // The line end and tab before the closing tag of x:Entry must not show up as a sibling.
  EXPECT_FALSE(Next(text.Get()));

  // The comment follows the entry directly because the blank text between them is dropped, while
  // the comment itself stays a node.
  auto comment = Next(entry.Get());
  ASSERT_TRUE(comment);
  EXPECT_EQ(Name(comment.Get()), u"#comment");
  auto empty = Next(comment.Get());
  ASSERT_TRUE(empty);
  EXPECT_EQ(Name(empty.Get()), u"Empty");
  EXPECT_EQ(Text(empty.Get()), u"");
  ComPtr<IXMLDOMNode> none;
  // Running off the end is not an error: the call answers S_FALSE and leaves the pointer null.
  EXPECT_EQ(empty->get_firstChild(none.ReleaseAndGetAddressOf()), S_FALSE);
  EXPECT_FALSE(none);
  EXPECT_EQ(empty->get_nextSibling(none.ReleaseAndGetAddressOf()), S_FALSE);
}

TEST(DomDocumentTest, NodesOutliveTheDocumentObject) {
  ComPtr<IXMLDOMNode> child;
  {
    // The document and the temporary root pointer are gone at the end of this block. The child is
    // then the only reference left, so it must keep the tree it belongs to alive by itself.
    auto document = NewDocument();
    ASSERT_TRUE(Load(document.Get(), u"<a><b>kept</b></a>"));
    child = FirstChild(Root(document.Get()).Get());
  }
  ASSERT_TRUE(child);
  EXPECT_EQ(Text(child.Get()), u"kept");
}

TEST(DomDocumentTest, TextResolvesReferencesAndKeepsNonAscii) {
  auto document = NewDocument();
  // A CR written as &#13; survives, since only literal line ends are turned into LF. The CDATA
  // section adds its raw characters to the same text, so its <x> is not read as markup.
  ASSERT_TRUE(
      Load(document.Get(), u"<a>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#13;&#127;&#x9F;\u65E5\u672C<![CDATA[<x>]]></a>"));
  EXPECT_EQ(Text(Root(document.Get()).Get()), u"<&>\"'AB\r\u007F\u009F\u65E5\u672C<x>");
}

TEST(DomDocumentTest, AttributesByName) {
  auto document = NewDocument();
  ASSERT_TRUE(Load(document.Get(), u"<a version=\"1.0\" Name=\"x &amp; y\"/>"));
  auto root = Root(document.Get());
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  ASSERT_EQ(root->get_attributes(attributes.ReleaseAndGetAddressOf()), S_OK);
  LONG count = 0;
  EXPECT_EQ(attributes->get_length(&count), S_OK);
  EXPECT_EQ(count, 2);

  zr::Bstr name(u"Name");
  ComPtr<IXMLDOMNode> item;
  EXPECT_EQ(attributes->getNamedItem(name.Get(), item.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(item);
  EXPECT_EQ(Name(item.Get()), u"Name");
  EXPECT_EQ(Text(item.Get()), u"x & y");
  zr::Variant value;
  EXPECT_EQ(root->getAttribute(name.Get(), value.Get()), S_OK);
  EXPECT_EQ(value.Get()->vt, VT_BSTR);
  EXPECT_EQ(std::u16string(value.Get()->bstrVal), u"x & y");

  zr::Bstr missing(u"name");
  EXPECT_EQ(attributes->getNamedItem(missing.Get(), item.ReleaseAndGetAddressOf()), S_FALSE)
      << "names are case-sensitive";
  EXPECT_FALSE(item);
  // The variant still holds the string from the earlier call, so it is released before reuse. A
  // missing attribute gives S_FALSE and VT_NULL, which differs from an attribute with an empty
  // value.
  EXPECT_EQ(root->getAttribute(missing.Get(), value.ReleaseAndGetAddressOf()), S_FALSE);
  EXPECT_EQ(value.Get()->vt, VT_NULL);

  // Attributes are reached through the map or by name and do not count as children, so this
  // element has none.
  auto text = FirstChild(root.Get());
  EXPECT_FALSE(text);
}

TEST(DomDocumentTest, XmlWritesTheNodeBack) {
  auto document = NewDocument();
  ASSERT_TRUE(Load(document.Get(), u"<a><b k=\"v\">x&amp;y</b></a>"));
  auto b = FirstChild(Root(document.Get()).Get());
  BSTR xml = nullptr;
  ASSERT_EQ(b->get_xml(&xml), S_OK);
  // Only the subtree of b is written, and the ampersand, held as a plain character in the tree, is
  // escaped again.
  EXPECT_EQ(Take(xml), u"<b k=\"v\">x&amp;y</b>");
}

TEST(DomDocumentTest, TheDeclaredEncodingIsIgnoredForAString) {
  auto document = NewDocument();
  // The declaration names an encoding other than the UTF-8 the parser is given; obeying it would
  // garble or refuse the text.
  EXPECT_TRUE(Load(document.Get(), u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00E9</a>"));
  EXPECT_EQ(Text(Root(document.Get()).Get()), u"\u00E9");
}

TEST(DomDocumentTest, IllFormedTextLeavesTheDocumentEmptyWithAReason) {
  const char16_t* cases[] = {
      u"",
      u"<a>",
      u"<a></b>",
      u"<a>&undefined;</a>",
      u"<a>&#1;</a>",  // XML 1.0 allows no C0 control but TAB, LF and CR, not even by reference
      u"<a>one</a><b>two</b>",
  };
  for (const char16_t* text : cases) {
    // The cases are plain ASCII, so narrowing each code unit to a char keeps the trace readable.
    SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
    auto document = NewDocument();
    // A good load comes first, so the checks below also prove that a failed load discards the
    // earlier tree.
    ASSERT_TRUE(Load(document.Get(), u"<ok/>"));
    EXPECT_FALSE(Load(document.Get(), text));
    ComPtr<IXMLDOMElement> root;
    EXPECT_EQ(document->get_documentElement(root.ReleaseAndGetAddressOf()), S_FALSE);
    EXPECT_FALSE(root);
    EXPECT_FALSE(Reason(document.Get()).empty());
  }
}

TEST(DomDocumentTest, APlainDocumentTypeIsAccepted) {
  auto document = NewDocument();
  EXPECT_TRUE(Load(document.Get(), u"<!DOCTYPE a><a>x</a>"));
  // An internal subset is accepted as long as it declares no entities; an element declaration
  // alone is harmless to the load.
  EXPECT_TRUE(Load(document.Get(), u"<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]><a>x</a>"));
  EXPECT_TRUE(Reason(document.Get()).empty());
}

TEST(DomDocumentTest, AProhibitedDocumentTypeAndAnOverlongTextAreRefused) {
  auto document = NewDocument();
  // Preset to the opposite of the expected default, so the check below fails if the getter writes
  // nothing.
  VARIANT_BOOL prohibit = VARIANT_TRUE;
  ASSERT_EQ(document->get_prohibitDTD(&prohibit), S_OK);
  EXPECT_EQ(prohibit, VARIANT_FALSE);
  ASSERT_EQ(document->put_prohibitDTD(VARIANT_TRUE), S_OK);
  const std::u16string refused[] = {u"<!DOCTYPE a><a>x</a>", u"<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]><a>x</a>",
                                    u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE a []>\r\n<a/>"};
  for (const std::u16string& text : refused) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_FALSE(Load(document.Get(), text));
    EXPECT_FALSE(Root(document.Get()));
    EXPECT_FALSE(Reason(document.Get()).empty());
  }
  // The setting refuses document types only, and the same object can load again after three
  // refusals.
  EXPECT_TRUE(Load(document.Get(), u"<a>x</a>"));

  LONG length = 0;
  ASSERT_EQ(document->get_maxTextLength(&length), S_OK);
  EXPECT_EQ(length, kDefaultMaxXmlTextLength);
  // Zero is rejected instead of being taken as "no limit".
  EXPECT_EQ(document->put_maxTextLength(0), E_INVALIDARG);
  ASSERT_EQ(document->put_maxTextLength(8), S_OK);
  EXPECT_TRUE(Load(document.Get(), u"<a>x</a>"));  // exactly 8 code units
  // Nine code units: three for the opening tag, two of text and four for the closing tag. The tree
  // from the load just before must be gone as well.
  EXPECT_FALSE(Load(document.Get(), u"<a>xy</a>"));
  EXPECT_FALSE(Root(document.Get()));
  EXPECT_FALSE(Reason(document.Get()).empty());
}

// Gives the tests a real, readable file to point entities at, so a refusal cannot be put down to
// the file being absent.
class DomRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // one folder.
    folder_ = std::filesystem::temp_directory_path() / ("zr_dom_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    secret_ = folder_ / "secret.txt";
    FILE* file = fopen(secret_.c_str(), "w");
    ASSERT_TRUE(file);
    fputs("SECRET-CONTENT", file);
    fclose(file);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::u16string SecretUrl() const {
    std::string url = "file://" + secret_.string();
    return std::u16string(url.begin(), url.end());
  }

  std::filesystem::path folder_;
  std::filesystem::path secret_;
};

TEST_F(DomRefusalTest, EntityDeclarationsAndExternalSubsetsAreRefused) {
  const std::u16string secret = SecretUrl();
  // Prohibition of document types stays off here, so these are refused by default. The cases cover
  // internal, external, parameter and unparsed entities and both forms of external subset. Some
  // entities are never referenced, so the declaration alone must be enough. In the last case a1
  // would expand to six copies of a0.
  const std::u16string cases[] = {
      u"<!DOCTYPE a [<!ENTITY e \"expanded\">]><a>&e;</a>",
      u"<!DOCTYPE a [<!ENTITY e SYSTEM \"" + secret + u"\">]><a>&e;</a>",
      u"<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + secret + u"\"> %p;]><a/>",
      u"<!DOCTYPE a SYSTEM \"" + secret + u"\"><a/>",
      u"<!DOCTYPE a PUBLIC \"-//X//Y//EN\" \"" + secret + u"\"><a/>",
      u"<!DOCTYPE a [<!NOTATION n SYSTEM \"x\"><!ENTITY u SYSTEM \"" + secret + u"\" NDATA n>]><a/>",
      u"<!DOCTYPE a [<!ENTITY a0 \"lol\"><!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;&a0;\">]><a>&a1;</a>",
  };
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    auto document = NewDocument();
    EXPECT_FALSE(Load(document.Get(), text));
    EXPECT_FALSE(Root(document.Get()));
    EXPECT_FALSE(Reason(document.Get()).empty());
  }
}

TEST(DomNetworkTest, AnExternalSubsetOnTheNetworkIsNeverFetched) {
  LoopbackListener listener;
  // Without a live socket, the final check would pass without proving anything.
  ASSERT_TRUE(listener.Listening());
  std::string url = listener.Url("/x.dtd");
  std::u16string wideUrl(url.begin(), url.end());

  auto document = NewDocument();
  EXPECT_FALSE(Load(document.Get(), u"<!DOCTYPE a SYSTEM \"" + wideUrl + u"\"><a/>"));
  EXPECT_FALSE(Load(document.Get(), u"<!DOCTYPE a [<!ENTITY e SYSTEM \"" + wideUrl + u"\">]><a>&e;</a>"));
  // The system completes connections into the listen queue before anyone accepts them, so one made
  // during either load would still be found here.
  EXPECT_FALSE(listener.Connected()) << "the parser connected to the entity's server";
}

}  // namespace
