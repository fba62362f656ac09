// The shape of the current engine's entries, read once per browsing object: the parts of speech,
// the inflection names worth showing for each and the semantic slots of each source part of
// speech.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dictworkbench/base/schema_lists.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

class SchemaCache : public SchemaLists {
 public:
  // The browsing object whose schema is read; the cache reloads at its next reader.
  void SetBrowsingObject(zr::ComPtr<IDispatch> browsing);
  void Invalidate() {
    valid_ = false;
    ++generation_;
  }
  bool Valid() const { return valid_; }
  // Reads the schema when not loaded. It counts as loaded only once every list was read: a
  // failure is thrown and the next reader reads again. Without a schema the lists stay empty.
  // The reads are calls to the engine, during which the engine's calls back (a look-up's
  // results) are served and may read the cache too: the lists are read into new ones and taken
  // at the end, so a read nested in another never changes the lists the other is reading, and
  // lists read for a browsing object replaced meanwhile are dropped.
  void Load();

  std::vector<std::u16string> GetSourceInflectionNames(const std::u16string& pos) override;
  std::vector<std::u16string> GetTranslationInflectionNames(const std::u16string& pos) override;
  std::vector<std::u16string> GetSemanticSlotNames(const std::u16string& pos) override;
  // The schema of the browsing object; null without one. A failing read is thrown.
  zr::ComPtr<IDictionaryBrowsingSchema> GetSchema() override;

  const std::vector<std::u16string>& SourcePartsOfSpeech();
  const std::vector<std::u16string>& TranslationPartsOfSpeech();
  const std::vector<std::u16string>& SemanticAtomNames();

 private:
  using NameMap = std::map<std::u16string, std::vector<std::u16string>>;
  std::vector<std::u16string> Lookup(const NameMap& map, const std::u16string& pos);

  struct Lists {
    std::vector<std::u16string> sourcePartsOfSpeech;
    std::vector<std::u16string> translationPartsOfSpeech;
    NameMap sourceInflections;
    NameMap translationInflections;
    NameMap semanticSlots;
    std::vector<std::u16string> semanticAtoms;
  };
  static Lists Read(IDictionaryBrowsingSchema* schema);

  zr::ComPtr<IDispatch> browsing_;
  bool valid_ = false;
  // Counts the browsing objects and invalidations, so that a load knows whether its lists still
  // belong to the current one.
  unsigned generation_ = 0;
  Lists lists_;
};
