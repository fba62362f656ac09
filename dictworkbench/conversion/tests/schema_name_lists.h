// Schema lists straight from the engine's schema tables, without a schema object: what the fuzz
// target and the benchmark convert with.
#pragma once

#include "dictworkbench/base/schema_lists.h"
#include "engine/browsing/browsing_schema.h"

class SchemaNameLists : public SchemaLists {
 public:
  std::vector<std::u16string> GetSourceInflectionNames(const std::u16string& pos) override {
    return SourceInflectionNamesFor(pos);
  }
  std::vector<std::u16string> GetTranslationInflectionNames(const std::u16string& pos) override {
    return TranslationInflectionNamesFor(pos);
  }
  std::vector<std::u16string> GetSemanticSlotNames(const std::u16string& pos) override {
    return SemanticSlotNamesForPOS(pos);
  }
  zr::ComPtr<IDictionaryBrowsingSchema> GetSchema() override { return nullptr; }
};
