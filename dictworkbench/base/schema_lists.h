// What the conversions ask of the workbench about the current engine's schema: the cached name
// lists per part of speech and the schema object itself. The main window's schema cache
// implements it.
#pragma once

#include <string>
#include <vector>

#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

class SchemaLists {
 public:
  virtual ~SchemaLists() = default;
  // Each list is empty when the part of speech is unknown or no schema is available.
  virtual std::vector<std::u16string> GetSourceInflectionNames(const std::u16string& pos) = 0;
  virtual std::vector<std::u16string> GetTranslationInflectionNames(const std::u16string& pos) = 0;
  virtual std::vector<std::u16string> GetSemanticSlotNames(const std::u16string& pos) = 0;
  // The schema of the current browsing object; null when there is none.
  virtual zr::ComPtr<IDictionaryBrowsingSchema> GetSchema() = 0;
};
