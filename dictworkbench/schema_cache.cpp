// Reading the engine's browsing schema into the workbench's cache.
#include "dictworkbench/schema_cache.h"

#include "client/engine_refs.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// The texts of a schema property holding an array of strings; a failing read is thrown.
template <class Getter>
std::vector<std::u16string> ReadNames(Getter get) {
  zr::Variant names;
  zr::ThrowIfFailed(get(names.ReleaseAndGetAddressOf()));
  if (V_VT(names.Get()) == VT_EMPTY) return {};
  return VariantToWideStringVector(*names.Get());
}

// The inflection names of a part of speech that the schema says are shown; a failing "shown"
// answer counts as not shown.
std::vector<std::u16string> ShownInflectionNames(IDictionaryBrowsingSchema* schema, const std::u16string& pos,
                                                 bool source) {
  zr::Bstr name{pos};
  std::vector<std::u16string> all = ReadNames([&](VARIANT* out) {
    return source ? schema->get_SourceInflectionNames(name.Get(), out)
                  : schema->get_TranslationInflectionNames(name.Get(), out);
  });
  std::vector<std::u16string> shown;
  for (const std::u16string& inflection : all) {
    zr::Bstr asked{inflection};
    LONG answer = 0;
    const HRESULT hr = source ? schema->get_SourceInflectionNamePreferredShown(asked.Get(), &answer)
                              : schema->get_TranslationInflectionNamePreferredShown(asked.Get(), &answer);
    if (SUCCEEDED(hr) && answer) shown.push_back(inflection);
  }
  return shown;
}

}  // namespace

void SchemaCache::SetBrowsingObject(zr::ComPtr<IDispatch> browsing) {
  browsing_ = std::move(browsing);
  valid_ = false;
}

zr::ComPtr<IDictionaryBrowsingSchema> SchemaCache::GetSchema() {
  auto browsing = zr::QueryAs<IDictionaryBrowsing>(browsing_.Get());
  if (!browsing) return nullptr;
  zr::ComPtr<IDispatch> schema;
  zr::ThrowIfFailed(browsing->get_DictionaryBrowsingSchema(schema.GetAddressOf()));
  return zr::QueryAs<IDictionaryBrowsingSchema>(schema.Get());
}

void SchemaCache::Load() {
  if (valid_) return;
  sourcePartsOfSpeech_.clear();
  translationPartsOfSpeech_.clear();
  sourceInflections_.clear();
  translationInflections_.clear();
  semanticSlots_.clear();
  semanticAtoms_.clear();
  zr::ComPtr<IDictionaryBrowsingSchema> schema = GetSchema();
  if (schema) {
    sourcePartsOfSpeech_ = ReadNames([&](VARIANT* out) { return schema->get_SourcePOSVector(out); });
    translationPartsOfSpeech_ = ReadNames([&](VARIANT* out) { return schema->get_TranslationPOSVector(out); });
    try {
      semanticAtoms_ = ReadNames([&](VARIANT* out) { return schema->get_SemanticAtomNames(out); });
    } catch (const zr::ComError&) {
      semanticAtoms_.clear();
    }
    for (const std::u16string& pos : sourcePartsOfSpeech_) {
      // A part of speech the schema lists twice keeps its first lists.
      if (sourceInflections_.count(pos)) continue;
      sourceInflections_[pos] = ShownInflectionNames(schema.Get(), pos, true);
      try {
        zr::Bstr name{pos};
        semanticSlots_[pos] = ReadNames([&](VARIANT* out) { return schema->get_SemanticSlotNames(name.Get(), out); });
      } catch (const zr::ComError&) {
      }
    }
    for (const std::u16string& pos : translationPartsOfSpeech_)
      if (!translationInflections_.count(pos))
        translationInflections_[pos] = ShownInflectionNames(schema.Get(), pos, false);
  }
  valid_ = true;
}

std::vector<std::u16string> SchemaCache::Lookup(const NameMap& map, const std::u16string& pos) {
  Load();
  auto found = map.find(pos);
  return found == map.end() ? std::vector<std::u16string>{} : found->second;
}

std::vector<std::u16string> SchemaCache::GetSourceInflectionNames(const std::u16string& pos) {
  return Lookup(sourceInflections_, pos);
}

std::vector<std::u16string> SchemaCache::GetTranslationInflectionNames(const std::u16string& pos) {
  return Lookup(translationInflections_, pos);
}

std::vector<std::u16string> SchemaCache::GetSemanticSlotNames(const std::u16string& pos) {
  return Lookup(semanticSlots_, pos);
}

const std::vector<std::u16string>& SchemaCache::SourcePartsOfSpeech() {
  Load();
  return sourcePartsOfSpeech_;
}

const std::vector<std::u16string>& SchemaCache::TranslationPartsOfSpeech() {
  Load();
  return translationPartsOfSpeech_;
}

const std::vector<std::u16string>& SchemaCache::SemanticAtomNames() {
  Load();
  return semanticAtoms_;
}
