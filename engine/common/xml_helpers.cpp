// XML text building (names, escaping, tags) and loading a text into a document tree.
#include "engine/common/xml_helpers.h"

#include <string>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/char_types.h"
#include "platform/kernel/code_pages.h"
#include "platform/xml/xml_stream.h"

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The control characters of the wide-character classification: C0, DEL and C1.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// True for the characters XML 1.0 cannot carry at all, not even as a reference.
bool IsOutsideXml(char16_t c) {
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// Appends the entity reference of a markup character; false for any other character.
bool AppendMarkupReference(std::u16string& out, char16_t c) {
  switch (c) {
    case u'"': out += u"&quot;"; return true;
    case u'&': out += u"&amp;"; return true;
    case u'\'': out += u"&apos;"; return true;
    case u'<': out += u"&lt;"; return true;
    case u'>': out += u"&gt;"; return true;
    default: return false;
  }
}

void AppendNumericReference(std::u16string& out, char16_t c) {
  std::string digits = "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
  out.append(digits.begin(), digits.end());
}

// Copies text[i] (with its partner when it is a surrogate pair) and returns the next index;
// an unpaired surrogate is left out.
size_t AppendCharacter(std::u16string& out, const std::u16string& text, size_t i) {
  char16_t c = text[i];
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    out += c;
    out += text[i + 1];
    return i + 2;
  }
  if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) out += c;
  return i + 1;
}

enum class EscapeMode { kAttribute, kText, kTextWithBlanks };

// Markup characters become entity references. Attribute values carry TAB, LF and CR as
// references (a reader would turn them into blanks) and every other control unchanged; text
// carries CR as a reference and the other controls as references or blanks. What XML 1.0 cannot
// carry is left out.
std::u16string Escape(const std::u16string& text, EscapeMode mode) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char16_t c = text[i];
    bool reference = c == u'\r' || (mode == EscapeMode::kAttribute && (c == u'\t' || c == u'\n'));
    if (AppendMarkupReference(out, c)) {
      ++i;
    } else if (reference) {
      AppendNumericReference(out, c);
      ++i;
    } else if (c == u'\t' || c == u'\n') {
      out += c;
      ++i;
    } else if (mode != EscapeMode::kAttribute && IsControl(c)) {
      if (mode == EscapeMode::kTextWithBlanks)
        out += u' ';
      else if (!IsOutsideXml(c))
        AppendNumericReference(out, c);
      ++i;
    } else if (IsOutsideXml(c)) {
      ++i;
    } else {
      i = AppendCharacter(out, text, i);
    }
  }
  return out;
}

}  // namespace

// ---- Writer -------------------------------------------------------------------------------------

std::u16string XMLCreatorHelper::MakeValidName(std::u16string name) {
  size_t first = !name.empty() && name[0] == u'/' ? 1 : 0;
  for (size_t i = first; i < name.size(); ++i) {
    char16_t c = name[i];
    if (i == first) {
      if (!zr::iswalpha(c)) name[i] = u'X';
    } else if (!zr::iswalpha(c) && !zr::iswdigit(c)) {
      name[i] = u'-';
    }
  }
  return name;
}

std::u16string XMLCreatorHelper::EscapeAttributeValue(std::u16string text) {
  return Escape(text, EscapeMode::kAttribute);
}

std::u16string XMLCreatorHelper::EscapeElementText(std::u16string text, bool blanksForControls) {
  return Escape(text, blanksForControls ? EscapeMode::kTextWithBlanks : EscapeMode::kText);
}

std::u16string XMLCreatorHelper::Indent(unsigned depth) { return std::u16string(depth, u'\t'); }

std::u16string XMLCreatorHelper::StartTagWithAttributes(std::u16string name, XMLAttributeList attributes) {
  std::u16string tag;
  tag.reserve(100);
  tag += u'<';
  tag += MakeValidName(std::move(name));
  for (const auto& [attribute, value] : attributes) {
    tag += u' ';
    tag += MakeValidName(attribute);
    tag += u"=\"";
    tag += EscapeAttributeValue(value);
    tag += u'"';
  }
  tag += u'>';
  return tag;
}

std::u16string XMLCreatorHelper::StartTagWithAttribute(std::u16string name, std::u16string attribute,
                                                       std::u16string value) {
  return u"<" + MakeValidName(std::move(name)) + u" " + MakeValidName(std::move(attribute)) + u"=\"" +
         EscapeAttributeValue(std::move(value)) + u"\">";
}

std::u16string XMLCreatorHelper::StartTag(std::u16string name) { return u"<" + MakeValidName(std::move(name)) + u">"; }

std::u16string XMLCreatorHelper::TextElement(std::u16string name, std::u16string text) {
  std::u16string element = StartTag(name);
  element += EscapeElementText(std::move(text), false);
  element += StartTag(kXmlEndTagSlash + name);
  return element;
}

// ---- Reader -------------------------------------------------------------------------------------

void XMLReaderHelper::LoadFromText(std::u16string_view text) {
  zr::ComPtr<IXMLDOMDocument> document;
  zr::ThrowIfFailed(zr::CreateDOMDocument(document.ReleaseAndGetAddressOf()));
  zr::ThrowIfFailed(document->put_validateOnParse(VARIANT_FALSE));
  // The engine's formats never carry a document type declaration; refusing every one keeps a
  // hostile text from declaring anything at all.
  zr::ThrowIfFailed(document->put_prohibitDTD(VARIANT_TRUE));
  text = text.substr(0, text.find(u'\0'));
  {
    // The one copy the document's call takes, gone before the tree is walked.
    zr::Bstr input(text);
    if (!input.Get()) throw zr::ComError(E_OUTOFMEMORY);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    zr::ThrowIfFailed(document->loadXML(input.Get(), &loaded));
  }
  zr::ComPtr<IXMLDOMElement> root;
  zr::ThrowIfFailed(document->get_documentElement(root.ReleaseAndGetAddressOf()));
  if (!root) throw zr::ComError(XML_E_NOT_WELL_FORMED);
  HandleDocumentElement(root.Get());
}

void XMLReaderHelper::StreamFromText(std::u16string_view text) {
  class Hooks final : public zr::XMLStreamReader {
   public:
    explicit Hooks(XMLReaderHelper& reader) : reader_(reader) {}
    bool OnRootElement(const std::u16string& name) override { return reader_.AcceptsRootName(name); }
    void OnRootChild(IXMLDOMNode* child) override { reader_.HandleRootChild(child); }

   private:
    XMLReaderHelper& reader_;
  } hooks(*this);
  zr::XMLStreamOptions options;
  options.prohibitDTD = true;  // as LoadFromText
  std::u16string reason;
  if (!zr::StreamXML(text.substr(0, text.find(u'\0')), options, hooks, &reason))
    throw zr::ComError(XML_E_NOT_WELL_FORMED, zr::Utf16ToUtf8(reason));
}

void XMLReaderHelper::HandleDocumentElement(IXMLDOMElement*) {}

bool XMLReaderHelper::AcceptsRootName(const std::u16string&) { return false; }

void XMLReaderHelper::HandleRootChild(IXMLDOMNode*) {}

bool XMLReaderHelper::NodeNameMatches(const std::u16string& nodeName, const std::u16string& expected) {
  return NodeNameIs(nodeName, expected);
}

bool XMLReaderHelper::NodeNameIs(const std::u16string& nodeName, const std::u16string& expected) {
  size_t colon = nodeName.find(u':');
  std::u16string_view local(nodeName);
  if (colon != std::u16string::npos) local.remove_prefix(colon + 1);
  return local == expected;
}

std::u16string XMLReaderHelper::NameOf(IXMLDOMNode* node) {
  zr::Bstr name;
  zr::ThrowIfFailed(node->get_nodeName(name.ReleaseAndGetAddressOf()));
  return name.Text();
}

std::u16string XMLReaderHelper::TextOf(IXMLDOMNode* node) {
  zr::Bstr text;
  zr::ThrowIfFailed(node->get_text(text.ReleaseAndGetAddressOf()));
  return text.Text();
}

zr::ComPtr<IXMLDOMNode> XMLReaderHelper::FirstChildOf(IXMLDOMNode* node) {
  zr::ComPtr<IXMLDOMNode> child;
  zr::ThrowIfFailed(node->get_firstChild(child.ReleaseAndGetAddressOf()));
  return child;
}

zr::ComPtr<IXMLDOMNode> XMLReaderHelper::NextSiblingOf(IXMLDOMNode* node) {
  zr::ComPtr<IXMLDOMNode> sibling;
  zr::ThrowIfFailed(node->get_nextSibling(sibling.ReleaseAndGetAddressOf()));
  return sibling;
}
