// What the conversion tests share: the schema lists of the real engine's schema object (with room
// to stand other lists in for some parts of speech) and golden-file comparison of documents.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/engine_refs.h"
#include "dictworkbench/base/schema_lists.h"
#include "engine/browsing/browsing_schema.h"
#include "engine/common/xml_helpers.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace conversion_testing {

// The engine's schema object, whose shown-inflection answers and atom names a test may replace.
class TestSchema : public DictionaryBrowsingSchema {
 public:
  HRESULT get_SourceInflectionNamePreferredShown(BSTR name, LONG* shown) override {
    if (hidden.count(zr::BstrText(name))) {
      *shown = 0;
      return S_OK;
    }
    return DictionaryBrowsingSchema::get_SourceInflectionNamePreferredShown(name, shown);
  }
  HRESULT get_SemanticAtomNames(VARIANT* names) override {
    if (atomNames.empty()) return DictionaryBrowsingSchema::get_SemanticAtomNames(names);
    return NameListToVariant(atomNames, names);
  }
  std::vector<std::u16string> atomNames;
  std::map<std::u16string, bool> hidden;
};

// Schema lists read through the schema object's interface, as the workbench's cache reads them.
class EngineSchemaLists : public SchemaLists {
 public:
  std::vector<std::u16string> GetSourceInflectionNames(const std::u16string& pos) override {
    if (auto it = sourceNames.find(pos); it != sourceNames.end()) return it->second;
    return Names(&IDictionaryBrowsingSchema::get_SourceInflectionNames, pos);
  }
  std::vector<std::u16string> GetTranslationInflectionNames(const std::u16string& pos) override {
    return Names(&IDictionaryBrowsingSchema::get_TranslationInflectionNames, pos);
  }
  std::vector<std::u16string> GetSemanticSlotNames(const std::u16string& pos) override {
    if (auto it = slotNames.find(pos); it != slotNames.end()) return it->second;
    return Names(&IDictionaryBrowsingSchema::get_SemanticSlotNames, pos);
  }
  zr::ComPtr<IDictionaryBrowsingSchema> GetSchema() override { return hasSchema ? face : nullptr; }

  zr::ComPtr<TestSchema> schema = zr::MakeObject<TestSchema>();
  // The schema the lists are read from: the local one unless a test hands in another engine's.
  zr::ComPtr<IDictionaryBrowsingSchema> face{schema.Get()};
  bool hasSchema = true;
  // Lists that stand in for the schema's for some parts of speech.
  std::map<std::u16string, std::vector<std::u16string>> sourceNames, slotNames;

 private:
  std::vector<std::u16string> Names(HRESULT (IDictionaryBrowsingSchema::*get)(BSTR, VARIANT*),
                                    const std::u16string& pos) {
    zr::Bstr name{pos};
    zr::Variant list;
    if (FAILED((face.Get()->*get)(name.Get(), list.ReleaseAndGetAddressOf()))) return {};
    return VariantToWideStringVector(*list.Get());
  }
};

// Counts the "Entry" children of a loaded document's root.
class EntryCounter : public XMLReaderHelper {
 public:
  void HandleDocumentElement(IXMLDOMElement* root) override {
    rootName = NameOf(root);
    for (auto child = FirstChildOf(root); child; child = NextSiblingOf(child.Get()))
      if (NameOf(child.Get()) == u"Entry") ++entries;
  }
  std::u16string rootName;
  int entries = 0;
};

// The number of entries of a document the XML reader loads; -1 when it refuses the document.
inline int LoadedEntryCount(const std::u16string& document) {
  EntryCounter counter;
  try {
    counter.LoadFromText(document);
  } catch (...) {
    return -1;
  }
  return counter.rootName == u"DictEntryExportData" ? counter.entries : -1;
}

// Compares a document with the UTF-8 file of that name under the test data folder; with
// ZR_UPDATE_GOLDEN=1 in the environment the file is rewritten instead.
inline void ExpectGolden(const std::string& fileName, const std::u16string& document) {
  const std::string path = std::string(ZR_CONVERSION_TEST_DATA) + "/" + fileName;
  const std::string text = zr::Utf16ToUtf8(document);
  if (const char* update = std::getenv("ZR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(text, expected.str()) << "differs from " << path;
}

}  // namespace conversion_testing
