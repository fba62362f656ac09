// libFuzzer target: a text read as it streams, in small pieces or large ones, must give what a
// whole load of it gives: the same refusal, or the same root and the same children.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/xml/xml_stream.h"

namespace {

// Loads one fuzzed text twice, whole through the document object and in pieces through StreamXML,
// and aborts on a difference, which the fuzzer reports as a crash. The first input byte picks the
// settings and the rest is the text. Both reads must agree on acceptance first; only then are the
// root names and the children compared, in document order.
std::u16string Take(BSTR text) { return zr::Bstr::Adopt(text).Text(); }

// One string stands for a child, so a single comparison covers its name, text and serialisation.
std::u16string Describe(IXMLDOMNode* node) {
  BSTR name = nullptr, text = nullptr, xml = nullptr;
  if (node->get_nodeName(&name) != S_OK || node->get_text(&text) != S_OK || node->get_xml(&xml) != S_OK) abort();
  return Take(name) + u"|" + Take(text) + u"|" + Take(xml);
}

class Recorder final : public zr::XMLStreamReader {
 public:
  bool OnRootElement(const std::u16string& name) override {
    // Returning true matters: on false the stream stops before handing on children.
    root = name;
    return true;
  }
  void OnRootChild(IXMLDOMNode* child) override { children.push_back(Describe(child)); }
  std::u16string root;
  std::vector<std::u16string> children;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  zr::XMLStreamOptions options;
  options.prohibitDTD = data[0] & 0x40;
  // The top bit picks large pieces; otherwise the low four bits give 1 to 16 code units. A first
  // byte of 0x47 prohibits document types and feeds 8 units at a time.
  options.pieceLength = data[0] & 0x80 ? 64 * 1024 : 1 + (data[0] & 0x0F);
  const std::u16string text = zr::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  zr::ComPtr<IXMLDOMDocument> document;
  if (zr::CreateDOMDocument(document.ReleaseAndGetAddressOf()) != S_OK) abort();
  document->put_prohibitDTD(options.prohibitDTD ? VARIANT_TRUE : VARIANT_FALSE);
  zr::Bstr input(text);
  VARIANT_BOOL success = VARIANT_FALSE;
  const bool loaded = document->loadXML(input.Get(), &success) == S_OK;

  Recorder streamed;
  std::u16string reason;
  const bool read = zr::StreamXML(text, options, streamed, &reason);
  if (read != loaded) abort();
  if (!read) {
    // The reader hears of the root only after the whole text has passed the check, so a refusal
    // must leave it untouched.
    if (reason.empty() || !streamed.root.empty()) abort();
    return 0;
  }
  zr::ComPtr<IXMLDOMElement> root;
  if (document->get_documentElement(root.ReleaseAndGetAddressOf()) != S_OK) abort();
  BSTR name = nullptr;
  root->get_nodeName(&name);
  if (Take(name) != streamed.root) abort();
  size_t i = 0;
  zr::ComPtr<IXMLDOMNode> child;
  for (root->get_firstChild(child.ReleaseAndGetAddressOf()); child; ++i) {
    if (i >= streamed.children.size() || Describe(child.Get()) != streamed.children[i]) abort();
    zr::ComPtr<IXMLDOMNode> next;
    child->get_nextSibling(next.ReleaseAndGetAddressOf());
    child = next;
  }
  // The loop catches missing or differing streamed children; this catches surplus ones.
  if (i != streamed.children.size()) abort();
  return 0;
}
