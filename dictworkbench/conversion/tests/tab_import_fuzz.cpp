// Fuzz target: any bytes as a tab-separated file, decoded, measured and converted, the dialog
// answered by the first byte: the result is empty or a document the XML reader loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictworkbench/conversion/tab_import.h"
#include "dictworkbench/conversion/tests/schema_name_lists.h"
#include "engine/common/xml_helpers.h"

namespace {

class Host : public TabImportHost {
 public:
  explicit Host(uint8_t choice) : choice_(choice) {}
  std::u16string EngineFullName() override {
    return choice_ % 3 == 0 ? u"Verbatrix" : choice_ % 3 == 1 ? u"Ostravine" : u"Other";
  }
  std::u16string SourceLanguageName() override { return u"English"; }
  std::u16string TranslationLanguageName() override { return choice_ & 8 ? u"Japanese" : u"English"; }
  SchemaLists& Schema() override { return lists_; }
  void ShowWarning(const std::string&) override {}
  bool RunConversionFieldsDialog(ConversionFieldsRequest& request) override {
    if (request.columnCount < 1 || request.columnCount > kMaxImportColumns) std::abort();
    if (choice_ & 16) request.useOldFormat = !request.useOldFormat;
    if (choice_ & 32) request.mapping[1] = request.columnCount - 1;
    return !(choice_ & 64);
  }

 private:
  uint8_t choice_;
  SchemaNameLists lists_;
};

class Loader : public XMLReaderHelper {
 public:
  void HandleDocumentElement(IXMLDOMElement*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Host host(data[0]);
  std::vector<unsigned char> bytes(data + 1, data + size);
  bytes.insert(bytes.end(), {0, 0});
  const std::u16string document = ConvertTabSeparatedText(bytes.data(), bytes.size(), host);
  if (document.empty()) return 0;
  Loader loader;
  try {
    loader.LoadFromText(document);
  } catch (...) {
    std::abort();  // the engine's import would refuse the whole document
  }
  return 0;
}
