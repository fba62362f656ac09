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
  // An empty variant counts as an empty list and is not passed on for conversion.
  if (V_VT(names.Get()) == VT_EMPTY) return {};
  return VariantToWideStringVector(*names.Get());
}

// The inflection names of a part of speech that the schema says are shown; a failing "shown"
// answer counts as not shown.
std::vector<std::u16string> ShownInflectionNames(IDictionaryBrowsingSchema* schema, const std::u16string& pos,
                                                 bool source) {
  zr::Bstr name{pos};
  // A failure to read the names themselves is thrown, unlike a failing answer for one name in the
  // loop below.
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
  // Raises the generation as well, so a load still waiting on the old object's schema finds out
  // that its lists are out of date.
  Invalidate();
}

zr::ComPtr<IDictionaryBrowsingSchema> SchemaCache::GetSchema() {
  auto browsing = zr::QueryAs<IDictionaryBrowsing>(browsing_.Get());
  // A null here is no failure: Load takes it as empty lists and marks them valid, so the engine is
  // not asked again until the next Invalidate.
  if (!browsing) return nullptr;
  zr::ComPtr<IDispatch> schema;
  zr::ThrowIfFailed(browsing->get_DictionaryBrowsingSchema(schema.GetAddressOf()));
  return zr::QueryAs<IDictionaryBrowsingSchema>(schema.Get());
}

// Fills a local Lists and touches no member, which is what lets one read run inside another. A
// failure on the parts of speech or the inflection names leaves by exception, and the half-filled
// lists go with it.
SchemaCache::Lists SchemaCache::Read(IDictionaryBrowsingSchema* schema) {
  Lists lists;
  lists.sourcePartsOfSpeech = ReadNames([&](VARIANT* out) { return schema->get_SourcePOSVector(out); });
  lists.translationPartsOfSpeech = ReadNames([&](VARIANT* out) { return schema->get_TranslationPOSVector(out); });
  // The atoms are optional: a failing read leaves them empty and the rest is still read.
  try {
    lists.semanticAtoms = ReadNames([&](VARIANT* out) { return schema->get_SemanticAtomNames(out); });
  } catch (const zr::ComError&) {
    lists.semanticAtoms.clear();
  }
  for (const std::u16string& pos : lists.sourcePartsOfSpeech) {
    // A part of speech the schema lists twice keeps its first lists.
    if (lists.sourceInflections.count(pos)) continue;
    lists.sourceInflections[pos] = ShownInflectionNames(schema, pos, true);
    // The slots are optional too. The right side of the assignment is evaluated first, so a throw
    // adds no entry for this part of speech, and Lookup answers with an empty list.
    try {
      zr::Bstr name{pos};
      lists.semanticSlots[pos] =
          ReadNames([&](VARIANT* out) { return schema->get_SemanticSlotNames(name.Get(), out); });
    } catch (const zr::ComError&) {
    }
  }
  for (const std::u16string& pos : lists.translationPartsOfSpeech)
    if (!lists.translationInflections.count(pos))
      lists.translationInflections[pos] = ShownInflectionNames(schema, pos, false);
  return lists;
}

void SchemaCache::Load() {
  if (valid_) return;
  // Must be noted before the first call to the engine, because a call back can change it from then
  // on.
  const unsigned generation = generation_;
  zr::ComPtr<IDictionaryBrowsingSchema> schema = GetSchema();
  Lists read = schema ? Read(schema.Get()) : Lists{};
  // If the generation was 4 at the start and is 5 now, the lists describe a replaced or
  // invalidated schema. Leaving here keeps whatever a nested load has stored for the newer one.
  if (generation != generation_) return;
  lists_ = std::move(read);
  // A throw from GetSchema or Read skips this line, so the next reader tries again.
  valid_ = true;
}

// The map passed in is a member of lists_, bound by the caller before the load. That works because
// Load assigns into lists_ in place, so the reference sees the new contents; the find must come
// after Load. The result is a copy that a later reload does not touch.
std::vector<std::u16string> SchemaCache::Lookup(const NameMap& map, const std::u16string& pos) {
  Load();
  auto found = map.find(pos);
  return found == map.end() ? std::vector<std::u16string>{} : found->second;
}

std::vector<std::u16string> SchemaCache::GetSourceInflectionNames(const std::u16string& pos) {
  return Lookup(lists_.sourceInflections, pos);
}

std::vector<std::u16string> SchemaCache::GetTranslationInflectionNames(const std::u16string& pos) {
  return Lookup(lists_.translationInflections, pos);
}

std::vector<std::u16string> SchemaCache::GetSemanticSlotNames(const std::u16string& pos) {
  return Lookup(lists_.semanticSlots, pos);
}

// The reference leads into lists_ itself, whose contents the next load replaces, so a caller that
// may cause a reload while using it needs a copy. The two getters below work the same way.
const std::vector<std::u16string>& SchemaCache::SourcePartsOfSpeech() {
  Load();
  return lists_.sourcePartsOfSpeech;
}

const std::vector<std::u16string>& SchemaCache::TranslationPartsOfSpeech() {
  Load();
  return lists_.translationPartsOfSpeech;
}

const std::vector<std::u16string>& SchemaCache::SemanticAtomNames() {
  Load();
  return lists_.semanticAtoms;
}
