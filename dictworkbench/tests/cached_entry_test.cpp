// Filling cached entry records: headword and inflection lists, the retry under "Match Any
// Inflection", user-dictionary entries, learning counts and the semantics text.
#include "dictworkbench/cached_entry.h"

#include <gtest/gtest.h>

#include "client/ui_language.h"
#include "dictworkbench/tests/fake_lookup.h"

namespace {

using namespace lookup_testing;
using zr::ComPtr;
using zr::MakeObject;

// Checks the fields FillCachedEntry writes into a record and the text SemanticsText builds, on
// fake entries instead of a real engine. Most tests take an entry from Cat(), change the fields
// that matter and pass it with a TableSchema through Fill. The dictionary look-up handed over is
// this function, which knows a single, unmodifiable dictionary named "Main" and answers false for
// other names. The expected strings in the case tables are where the display rules are written
// down.
bool FindMain(const std::u16string& name, OpenDictionaryInfo& out) {
  if (name != u"builtin://Main.sdej") return false;
  out.displayName = u"Main";
  out.modifiable = false;
  return true;
}

// Wraps the entry in a new record each time, so no field carries over from an earlier case. A test
// that must set a field before the filling calls FillCachedEntry itself.
CachedEntryRef Fill(IDispatch* entry, TableSchema& schema, bool matchAll = false) {
  auto record = CachedEntryRef::Make(ComPtr<IDispatch>(entry));
  FillCachedEntry(record, matchAll, schema, FindMain, 0);
  return record;
}

TEST(CachedEntryTest, HeadwordAndInflectionsOfALookUpResult) {
  struct Case {
    const char* name;
    Forms source;
    bool matchAll;
    std::u16string title, sourceText, inflections;
  };
  // The first form found is the headword and the others go into the "[=...]" part. A form equal to
  // the headword is left out, so "sheep" gets no bracket. When "Singular" has no form, "Plural"
  // supplies "scissors". "Match Any Inflection" helps out when the named inflections give nothing,
  // and with matchAll the forms under "MatchAllInflectionNames" become the headword text together.
  const Case cases[] = {
      {"two forms", {{u"Singular", {u"cat"}}, {u"Plural", {u"cats"}}}, false, u"cat (n) [=cats]", u"cat", u"cats"},
      {"same form twice", {{u"Singular", {u"sheep"}}, {u"Plural", {u"sheep"}}}, false, u"sheep (n)", u"sheep", u""},
      {"first name empty", {{u"Plural", {u"scissors"}}}, false, u"scissors (n)", u"scissors", u""},
      {"several forms of one name",
       {{u"Singular", {u"cactus"}}, {u"Plural", {u"cacti", u"cactuses"}}},
       false,
       u"cactus (n) [=cacti, cactuses]",
       u"cactus",
       u"cacti, cactuses"},
      {"no form: any inflection", {{u"Match Any Inflection", {u"data"}}}, false, u"data (n)", u"data", u""},
      {"all names at once",
       {{u"Singular", {u"cat"}}, {u"MatchAllInflectionNames", {u"cat", u"cats"}}},
       true,
       u"cat, cats (n)",
       u"cat, cats",
       u""},
  };
  TableSchema schema;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto entry = Cat();
    // Only the source forms are replaced; the rest of the entry is Cat()'s, so the translation and
    // dictionary checks below are the same for every case.
    entry->source = c.source;
    CachedEntryRef record = Fill(entry->AsDispatch(), schema, c.matchAll);
    EXPECT_EQ(record->title, c.title);
    EXPECT_EQ(record->sourceText, c.sourceText);
    EXPECT_EQ(record->sourceInflections, c.inflections);
    EXPECT_EQ(record->translationText, u"猫");
    EXPECT_EQ(record->dictionaryDisplayName, u"Main");
    // A look-up result gives -1, which keeps it apart from the 0 and 1 of user-dictionary entries.
    EXPECT_EQ(record->preferredPartOfSpeech, -1);
  }
}

TEST(CachedEntryTest, MiscOtherIsSpecialOnTheSourceSideOnly) {
  TableSchema schema;
  auto entry = Cat();
  entry->sourcePos = u"MiscOther";
  entry->translationPos = u"MiscOther";
  // The form is filed under the engine's own name for the part of speech, so "etc." must be found
  // by that name even though the record shows "Special".
  entry->source = {{u"MiscOther Base Form", {u"etc."}}};
  CachedEntryRef record = Fill(entry->AsDispatch(), schema);
  EXPECT_EQ(record->sourcePartOfSpeech, u"Special");
  EXPECT_EQ(record->translationPartOfSpeech, u"MiscOther");
  EXPECT_EQ(record->sourceText, u"etc.");
}

TEST(CachedEntryTest, UserDictionaryEntriesDoNotRetryAndAreModifiable) {
  TableSchema schema;
  // Any non-zero preference is stored as 1: 0 stays 0 and 7 becomes 1.
  for (LONG preferred : {0, 7}) {
    auto entry = MakeObject<FakeUDEntry>();
    entry->sourcePos = u"Noun";
    entry->translationPos = u"Noun";
    entry->preferred = preferred;
    entry->translation[u"Noun Base Form"] = u"道具";
    CachedEntryRef record = Fill(entry.Get(), schema);
    // The entry is given no source form, so the headword stays empty and the title is the bare "
    // (n)" with its leading space.
    EXPECT_EQ(record->sourceText, u"");
    EXPECT_EQ(record->title, u" (n)");
    EXPECT_EQ(record->translationText, u"道具");
    EXPECT_EQ(record->dictionaryDisplayName, u"");
    EXPECT_TRUE(record->dictionaryModifiable);
    EXPECT_EQ(record->preferredPartOfSpeech, preferred ? 1 : 0);
  }
}

TEST(CachedEntryTest, LearningCountsPerSourceInflection) {
  TableSchema schema;
  auto without = Cat();
  CachedEntryRef record = Fill(without->AsDispatch(), schema);
  // Without any learning data each source inflection is set to -2, and the defaults are the same.
  EXPECT_EQ(record->learningCounts, (std::map<std::u16string, float>{{u"Singular", -2.0f}, {u"Plural", -2.0f}}));
  EXPECT_EQ(record->defaultLearningCounts, record->learningCounts);
  auto with = Cat();
  with->learning = {{u"Singular", 3.5f}};
  record = Fill(with->AsDispatch(), schema);
  // As soon as one inflection has a count, one without gets 0 instead of -2, while its default is
  // 1.
  EXPECT_EQ(record->learningCounts, (std::map<std::u16string, float>{{u"Singular", 3.5f}, {u"Plural", 0.0f}}));
  EXPECT_EQ(record->defaultLearningCounts[u"Plural"], 1.0f);
}

TEST(CachedEntryTest, AnUnknownDictionaryAndAFailingGenderLeaveTheirFieldsAlone) {
  TableSchema schema;
  auto entry = Cat(u"file:///elsewhere.zruej");
  entry->failGender = true;
  auto record = CachedEntryRef::Make(ComPtr<IDispatch>(entry->AsDispatch()));
  // Set beforehand, because a new record's empty gender could not show whether the failing read
  // had overwritten it.
  record->sourceGender = u"kept";
  FillCachedEntry(record, false, schema, FindMain, 0);
  EXPECT_EQ(record->sourceGender, u"kept");
  EXPECT_EQ(record->dictionaryDisplayName, u"");
  EXPECT_FALSE(record->dictionaryModifiable);
}

TEST(CachedEntryTest, SemanticsShowSlotNamesUnlessOnlyTheFirstSlotHasAtoms) {
  struct Case {
    const char* name;
    Forms slots;
    int language;
    std::u16string expected;
  };
  // Atoms of the first slot alone are listed without the slot's name; any other slot with atoms
  // brings the names in. An empty atom counts as none, so "Category" drops out of the last case,
  // yet "Domain" keeps its name. Atoms are joined with commas, and the text of "possession" holds
  // a comma itself, hence "human, money, asset".
  const Case cases[] = {
      {"none", {}, 0, u""},
      {"first slot only", {{u"Category", {u"human", u"possession"}}}, 0, u"human, money, asset"},
      {"first slot, Japanese", {{u"Category", {u"time"}}}, 1, u"時間"},
      {"second slot only", {{u"Domain", {u"Time"}}}, 2, u"Domain = [Tiempo]"},
      {"both slots", {{u"Category", {u"food"}}, {u"Domain", {u"Food"}}}, 0, u"Category = [food]; Domain = [Food]"},
      {"empty first atom", {{u"Category", {u""}}, {u"Domain", {u"Unit"}}}, 0, u"Domain = [Unit]"},
  };
  TableSchema schema;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto entry = Cat();
    entry->slots = c.slots;
    EXPECT_EQ(SemanticsText(entry->AsDispatch(), u"Noun", schema, c.language), c.expected);
  }
}

}  // namespace
