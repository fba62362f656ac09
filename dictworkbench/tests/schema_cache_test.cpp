// The schema cache over a fake schema: shown inflections only, first lists of repeated parts of
// speech, ignored slot and atom failures, no schema, a failed load read again, and readers that
// come while the schema is being read (calls back from the engine served meanwhile).
#include "dictworkbench/schema_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "dictworkbench/tests/fake_lookup.h"

namespace {

using lookup_testing::Forms;
using zr::ComPtr;

// Schema held in public fields, which a test sets before the cache loads. With the defaults a load
// meets one hidden name, one failing name, a failing slot list and failing atoms, and is still
// expected to succeed.
class FakeSchema : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingSchema>> {
 public:
  // The repeated Noun stays in the list of parts of speech, so the tests count three of them and
  // not two.
  std::vector<std::u16string> sourcePos = {u"Noun", u"Verb", u"Noun"};
  std::vector<std::u16string> translationPos = {u"Noun"};
  Forms source = {{u"Noun", {u"Singular", u"Plural"}}, {u"Verb", {u"Infinitive", u"Past", u"Gerund"}}};
  Forms translation = {{u"Noun", {u"Noun Base Form"}}};
  Forms slots = {{u"Noun", {u"Category"}}};
  std::vector<std::u16string> hidden = {u"Past"};
  bool failSlotsOfVerb = true;
  // True by default, so the tests that leave it alone also show that a failure here neither throws
  // nor leaves the cache invalid. Compare failSourcePos, which makes the load throw.
  bool failAtoms = true;
  bool failSourcePos = false;
  // Goes up on every request for the source parts of speech, failed ones included, so it counts
  // attempts at loading.
  int reads = 0;
  // Runs (once) while the inflections of a source part of speech are asked for, as a call back
  // from the engine that the window serves while it waits for the answer.
  std::function<void()> meanwhile;

  HRESULT get_SourcePOSVector(VARIANT* out) override {
    ++reads;
    return failSourcePos ? E_FAIL : MakeBstrArray(sourcePos, out);
  }
  HRESULT get_TranslationPOSVector(VARIANT* out) override { return MakeBstrArray(translationPos, out); }
  HRESULT get_SourceInflectionNames(BSTR pos, VARIANT* out) override {
    // The exchange empties the member before the call runs. A callback that reads the schema again
    // comes back through this method, and would otherwise start itself without end.
    if (auto run = std::exchange(meanwhile, nullptr)) run();
    return lookup_testing::PutForms(source, pos, out);
  }
  HRESULT get_TranslationInflectionNames(BSTR pos, VARIANT* out) override {
    return lookup_testing::PutForms(translation, pos, out);
  }
  HRESULT get_SourceInflectionNamePreferredShown(BSTR name, LONG* shown) override { return Shown(name, shown); }
  HRESULT get_TranslationInflectionNamePreferredShown(BSTR name, LONG* shown) override { return Shown(name, shown); }
  HRESULT get_SemanticSlotNames(BSTR pos, VARIANT* out) override {
    if (failSlotsOfVerb && zr::BstrText(pos) == u"Verb") return E_FAIL;
    return lookup_testing::PutForms(slots, pos, out);
  }
  HRESULT get_SemanticAtomNames(VARIANT* out) override {
    return failAtoms ? E_FAIL : MakeBstrArray(std::vector<std::u16string>{u"entity"}, out);
  }

 private:
  // Answers 0 for a name in `hidden` and 1 for others. Gerund fails before `shown` is written, so
  // a caller must look at the result before the value.
  HRESULT Shown(BSTR name, LONG* shown) {
    const std::u16string text = zr::BstrText(name);
    if (text == u"Gerund") return E_FAIL;  // a failing answer counts as hidden
    *shown = std::find(hidden.begin(), hidden.end(), text) == hidden.end();
    return S_OK;
  }
};

class SchemaBrowsing : public zr::ComObject<zr::DualImpl<IDictionaryBrowsing>> {
 public:
  explicit SchemaBrowsing(ComPtr<FakeSchema> schema) : schema_(std::move(schema)) {}
  HRESULT get_DictionaryBrowsingSchema(IDispatch** out) override {
    *out = schema_.Get();
    // The caller receives a reference of its own through the raw pointer, so it is counted here;
    // without it, the caller's release would take away the one schema_ holds.
    schema_->AddRef();
    return S_OK;
  }

 private:
  ComPtr<FakeSchema> schema_;
};

// Each call makes a new browsing object, even over a schema that was wrapped before.
ComPtr<IDispatch> Over(const ComPtr<FakeSchema>& schema) {
  return ComPtr<IDispatch>(zr::MakeObject<SchemaBrowsing>(schema).Get());
}

TEST(SchemaCacheTest, KeepsTheShownNamesOfEachPartOfSpeech) {
  auto schema = zr::MakeObject<FakeSchema>();
  schema->hidden.push_back(u"Singular");  // even the base form is left out when hidden
  SchemaCache cache;
  cache.SetBrowsingObject(Over(schema));
  struct Case {
    std::u16string pos;
    std::vector<std::u16string> source, translation, slots;
  };
  // For Verb, Past answers 0 and Gerund fails, which leaves Infinitive; its slots fail and it has
  // no translation forms, so both lists are empty. Adverb is not in the schema at all and gets
  // empty lists, not an error.
  const Case cases[] = {
      {u"Noun", {u"Plural"}, {u"Noun Base Form"}, {u"Category"}},
      {u"Verb", {u"Infinitive"}, {}, {}},
      {u"Adverb", {}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cache.GetSourceInflectionNames(c.pos), c.source);
    EXPECT_EQ(cache.GetTranslationInflectionNames(c.pos), c.translation);
    EXPECT_EQ(cache.GetSemanticSlotNames(c.pos), c.slots);
  }
  EXPECT_EQ(cache.SourcePartsOfSpeech().size(), 3u);
  EXPECT_TRUE(cache.SemanticAtomNames().empty());
  // The loop alone makes nine requests, three getters for three parts of speech, yet the schema is
  // read once.
  EXPECT_EQ(schema->reads, 1);
}

TEST(SchemaCacheTest, WithoutABrowsingObjectTheListsAreEmptyUntilOneComes) {
  SchemaCache cache;
  EXPECT_TRUE(cache.GetSourceInflectionNames(u"Noun").empty());
  // Having nothing to read counts as a finished load, so the cache is valid with empty lists. Only
  // a new browsing object makes it invalid again, as checked below.
  EXPECT_TRUE(cache.Valid());
  EXPECT_EQ(cache.GetSchema(), nullptr);
  auto schema = zr::MakeObject<FakeSchema>();
  schema->failAtoms = false;
  cache.SetBrowsingObject(Over(schema));
  EXPECT_FALSE(cache.Valid());
  EXPECT_EQ(cache.GetSourceInflectionNames(u"Noun"), (std::vector<std::u16string>{u"Singular", u"Plural"}));
  EXPECT_EQ(cache.SemanticAtomNames(), std::vector<std::u16string>{u"entity"});
}

TEST(SchemaCacheTest, AFailedLoadIsThrownAndReadAgainByTheNextReader) {
  auto schema = zr::MakeObject<FakeSchema>();
  schema->failSourcePos = true;
  SchemaCache cache;
  cache.SetBrowsingObject(Over(schema));
  EXPECT_THROW(cache.GetSourceInflectionNames(u"Noun"), zr::ComError);
  // The exception must not leave the cache marked as loaded, or the next reader would get empty
  // lists instead of a new attempt.
  EXPECT_FALSE(cache.Valid());
  schema->failSourcePos = false;
  EXPECT_EQ(cache.GetSourceInflectionNames(u"Noun").size(), 2u);
  // One read for the attempt that threw and one for the retry.
  EXPECT_EQ(schema->reads, 2);
}

TEST(SchemaCacheTest, AReaderWhileTheSchemaIsReadLeavesTheReadingWhole) {
  auto schema = zr::MakeObject<FakeSchema>();
  SchemaCache cache;
  cache.SetBrowsingObject(Over(schema));
  std::vector<std::u16string> nested;
  // Runs at the request for the first Noun's inflections, before the outer load has come to Verb.
  // The nested reader must still get Verb's full list.
  schema->meanwhile = [&] { nested = cache.GetSourceInflectionNames(u"Verb"); };
  EXPECT_EQ(cache.GetSourceInflectionNames(u"Noun"), (std::vector<std::u16string>{u"Singular", u"Plural"}));
  EXPECT_EQ(nested, std::vector<std::u16string>{u"Infinitive"});
  // Still three: the lists of the nested and the outer reading must not add up.
  EXPECT_EQ(cache.SourcePartsOfSpeech().size(), 3u);
  EXPECT_TRUE(cache.Valid());
}

TEST(SchemaCacheTest, ListsReadForABrowsingObjectReplacedMeanwhileAreDropped) {
  auto first = zr::MakeObject<FakeSchema>();
  auto second = zr::MakeObject<FakeSchema>();
  // Makes the two schemas differ, so the last lookup shows which one its list came from: the first
  // would give Singular and Plural.
  second->source[u"Noun"] = {u"Singular"};
  SchemaCache cache;
  cache.SetBrowsingObject(Over(first));
  first->meanwhile = [&] { cache.SetBrowsingObject(Over(second)); };
  cache.Load();
  // The load ends without throwing, but its lists belong to the object that was replaced, so they
  // must not pass for the new one's. The next reader loads from `second`.
  EXPECT_FALSE(cache.Valid());
  EXPECT_EQ(cache.GetSourceInflectionNames(u"Noun"), std::vector<std::u16string>{u"Singular"});
  EXPECT_TRUE(cache.Valid());
}

}  // namespace
