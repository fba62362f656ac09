// The generic editor's rows and pairs as the engine's schema and the entry decide them: shown and
// hidden inflections, the "Match Any Inflection" fallback, the eleven-row limit, and the pairs
// that hide for "Unknown".
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string_view>

#include "dictworkbench/editors/generic_editor_rows.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/base/tests/fake_results.h"
#include "engine/browsing/ud_subtype_names.h"
#include "platform/kernel/code_pages.h"

namespace {

using lookup_testing::FakeResult;
using lookup_testing::Forms;

// A schema that hides the names listed.
class HidingSchema : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingSchema>> {
 public:
  std::set<std::u16string> hidden;
  // Each name counts as shown unless it is in hidden, where count gives 1 and the negation writes
  // 0.
  HRESULT get_SourceInflectionNamePreferredShown(BSTR name, LONG* shown) override {
    *shown = !hidden.count(zr::BstrText(name));
    return S_OK;
  }
  HRESULT get_TranslationInflectionNamePreferredShown(BSTR name, LONG* shown) override {
    // Both sides consult the same set, so a name hidden for the source is hidden for the
    // translation too.
    return get_SourceInflectionNamePreferredShown(name, shown);
  }
};

// Adds the shown-or-hidden flags to the table of names. A test changes flags->hidden after
// construction, and GetSchema hands out that same object.
class SchemaWithFlags : public lookup_testing::TableSchema {
 public:
  SchemaWithFlags() : flags(zr::MakeObject<HidingSchema>()) {}
  zr::ComPtr<IDictionaryBrowsingSchema> GetSchema() override {
    return zr::ComPtr<IDictionaryBrowsingSchema>(flags.Get());
  }
  zr::ComPtr<HidingSchema> flags;
};

// A result that names its inflection patterns.
class PatternResult : public FakeResult {
 public:
  std::u16string sourcePattern, translationPattern;
  HRESULT get_SourceInflectionPattern(BSTR* out) override { return lookup_testing::PutText(sourcePattern, out); }
  HRESULT get_TranslationInflectionPattern(BSTR* out) override {
    return lookup_testing::PutText(translationPattern, out);
  }
};

struct RowCase {
  const char* what;
  std::vector<std::u16string> names;  // the schema's source names for "Noun"
  std::set<std::u16string> hidden;
  Forms texts;
  bool matchAny;
  // Checked apart from the number of rows because the two can differ: with text only for Plural,
  // the empty Singular row still exists, giving two rows but a count of 1.
  size_t counted;
  std::vector<std::pair<std::u16string, std::u16string>> rows;  // name, joined text ("" = empty row)
};

std::u16string Numbered(int i) { return u"Form " + zr::Utf8ToUtf16(std::to_string(i)); }

}  // namespace

TEST(GenericEditorRows, SourceRowsFollowTheSchemaAndTheEntry) {
  std::vector<std::u16string> twelve;
  Forms twelveTexts;
  std::vector<std::pair<std::u16string, std::u16string>> elevenRows;
  // All twelve names have text, but only "Form 0" to "Form 10" are expected back; "Form 11" falls
  // beyond the limit.
  for (int i = 0; i < 12; ++i) {
    twelve.push_back(Numbered(i));
    twelveTexts[Numbered(i)] = {u"x"};
    if (i < 11) elevenRows.push_back({Numbered(i), u"x"});
  }
  // In the first case the empty text between "apples" and "applen" is skipped, giving "apples;
  // applen" with no doubled separator. In the fourth, Plural has text but is hidden and Singular
  // is shown but has none, so the side falls back to the match-any row and takes only "apple", the
  // first of its two texts.
  const RowCase cases[] = {
      {"texts joined with semicolons",
       {u"Singular", u"Plural"},
       {},
       {{u"Singular", {u"apple"}}, {u"Plural", {u"apples", u"", u"applen"}}},
       false,
       2,
       {{u"Singular", u"apple"}, {u"Plural", u"apples; applen"}}},
      {"a hidden name takes no row",
       {u"Singular", u"Plural"},
       {u"Singular"},
       {{u"Singular", {u"apple"}}, {u"Plural", {u"apples"}}},
       false,
       1,
       {{u"Plural", u"apples"}}},
      {"a shown name without text uses up its row",
       {u"Singular", u"Plural"},
       {},
       {{u"Plural", {u"apples"}}},
       false,
       1,
       {{u"Singular", u""}, {u"Plural", u"apples"}}},
      {"no text under any shown name: one row of the first match-any text",
       {u"Singular", u"Plural"},
       {u"Plural"},
       {{u"Plural", {u"apples"}}, {kMatchAnyInflection, {u"apple", u"apples"}}},
       true,
       1,
       {{kMatchAnyInflection, u"apple"}}},
      {"nothing at all", {u"Singular"}, {}, {}, true, 1, {{kMatchAnyInflection, u""}}},
      {"twelve shown names give eleven rows", twelve, {}, twelveTexts, false, 11, elevenRows},
  };
  for (const RowCase& c : cases) {
    SchemaWithFlags schema;
    schema.source[u"Noun"] = c.names;
    schema.flags->hidden = c.hidden;
    auto entry = zr::MakeObject<FakeResult>();
    entry->source = c.texts;
    // The true asks for the source side and the 0 is the interface language, the same index later
    // given to InflectionDisplayName.
    const GenericSide side = ReadGenericSide(entry->AsDispatch(), schema, u"Noun", true, 0);
    EXPECT_EQ(side.matchAny, c.matchAny) << c.what;
    EXPECT_EQ(side.counted, c.counted) << c.what;
    // An ASSERT, because the loop below indexes side.rows by the expected count and must not run
    // past a shorter vector.
    ASSERT_EQ(side.rows.size(), c.rows.size()) << c.what;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(side.rows[i].name, c.rows[i].first) << c.what << " row " << i;
      EXPECT_EQ(side.rows[i].text, c.rows[i].second) << c.what << " row " << i;
      // A row shows (has a label) exactly when it has text; the label is the display name.
      const std::u16string label = c.rows[i].second.empty() ? u"" : InflectionDisplayName(c.rows[i].first, 0) + u":";
      EXPECT_EQ(side.rows[i].label, label) << c.what << " row " << i;
    }
  }
}

// With kEveryShownName a row keeps its label and is counted even when it has no text, since the
// user has yet to fill it in. The hidden "Irregular" still takes no row, so three schema names
// give two rows.
TEST(GenericEditorRows, ANewEntryOffersEveryShownNameLabelledWithoutTheFallback) {
  struct NewCase {
    const char* what;
    Forms texts;
    std::vector<std::u16string> rowTexts;  // Singular, Plural
  } cases[] = {
      {"the given form filled, the other empty", {{u"Singular", {u"zorblat"}}}, {u"zorblat", u""}},
      {"nothing given yet: still the forms, not the match-any row", {}, {u"", u""}},
  };
  for (const NewCase& c : cases) {
    SchemaWithFlags schema;
    schema.source[u"Noun"] = {u"Singular", u"Irregular", u"Plural"};
    schema.flags->hidden = {u"Irregular"};
    auto entry = zr::MakeObject<FakeResult>();
    entry->source = c.texts;
    const GenericSide side =
        ReadGenericSide(entry->AsDispatch(), schema, u"Noun", true, 1, GenericRows::kEveryShownName);
    EXPECT_FALSE(side.matchAny) << c.what;
    EXPECT_EQ(side.counted, 2u) << c.what;
    ASSERT_EQ(side.rows.size(), 2u) << c.what;
    const std::u16string names[] = {u"Singular", u"Plural"};
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(side.rows[i].name, names[i]) << c.what;
      EXPECT_EQ(side.rows[i].text, c.rowTexts[i]) << c.what;
      EXPECT_EQ(side.rows[i].label, InflectionDisplayName(names[i], 1) + u":") << c.what;
    }
  }
}

TEST(GenericEditorRows, ANewEntryOffersTheOneTranslationAUserDictionaryStores) {
  SchemaWithFlags schema;
  // Three names are on offer and none is hidden, yet only the first is expected as a row. It
  // carries a label although the entry has no text.
  schema.translation[u"Verb"] = {u"Verb Base Form", u"Verb Present", u"Past"};
  auto entry = zr::MakeObject<FakeResult>();
  const GenericSide side =
      ReadGenericSide(entry->AsDispatch(), schema, u"Verb", false, 0, GenericRows::kEveryShownName);
  ASSERT_EQ(side.rows.size(), 1u);
  EXPECT_EQ(side.rows[0].name, u"Verb Base Form");
  EXPECT_EQ(side.counted, 1u);
  EXPECT_FALSE(side.rows[0].label.empty());
}

// The parts of speech a new entry offers are the schema's without the built-in dictionaries'
// own; each sub-part of speech offered is one the engine's user dictionaries store, all of them
// are offered, and each has its own name in every interface language.
TEST(GenericEditorRows, ANewEntryOffersThePartsOfSpeechAUserDictionaryStores) {
  // "Special" and the empty name are dropped, and the rest keep the schema's order.
  EXPECT_EQ(NewEntryPartsOfSpeech({u"Noun", u"Special", u"Verb", u""}),
            (std::vector<std::u16string>{u"Noun", u"Verb"}));
  const struct {
    const char16_t* pos;
    std::span<const std::u16string_view> stored;
  } cases[] = {{u"Verb", kVerbSubtypeNames},
               {u"Adjective", kAdjectiveSubtypeNames},
               {u"Preposition", kPrepositionSubtypeNames},
               {u"Noun", {}},
               {u"Adverb", {}}};
  for (const auto& c : cases) {
    const std::vector<std::u16string> offered = NewEntrySubPartsOfSpeech(c.pos);
    // Compared as sets because the offered order is deliberate and need not match the stored one.
    // A set would hide a repeated name, so the sizes are compared as well: {A, A, B} has 3 items
    // but a set of 2.
    const std::set<std::u16string> offeredSet(offered.begin(), offered.end());
    const std::set<std::u16string> storedSet(c.stored.begin(), c.stored.end());
    EXPECT_EQ(offeredSet, storedSet) << zr::Utf16ToUtf8(c.pos);
    EXPECT_EQ(offeredSet.size(), offered.size()) << zr::Utf16ToUtf8(c.pos) << ": each once";
    for (const std::u16string& sub : offered)
      for (int language = 0; language < 3; ++language)
        EXPECT_FALSE(SubPOSDisplayName(sub, language).empty()) << zr::Utf16ToUtf8(sub);
    // In Japanese the display name must differ from the engine's own name. A name with no
    // translation that simply came back unchanged would pass the check for empty text but fail
    // this one.
    for (const std::u16string& sub : offered) EXPECT_NE(SubPOSDisplayName(sub, 1), sub) << zr::Utf16ToUtf8(sub);
  }
  // The usual ones come first, as a new entry starts with the first.
  EXPECT_EQ(NewEntrySubPartsOfSpeech(u"Verb").front(), u"Transitive");
  // Only the first place is fixed for these lists; the order of the remaining names is left open.
  EXPECT_EQ(NewEntrySubPartsOfSpeech(u"Adjective").front(), u"Plain");
}

// The entry has nothing but a match-any text, which the source side would fall back to. Here it is
// ignored: the single row is "Noun Base Form", unlabelled because it has no text, though it still
// counts as 1.
TEST(GenericEditorRows, TheTranslationSideHasNoMatchAnyFallback) {
  SchemaWithFlags schema;
  auto entry = zr::MakeObject<FakeResult>();
  entry->translation = {{kMatchAnyInflection, {u"りんご"}}};
  const GenericSide side = ReadGenericSide(entry->AsDispatch(), schema, u"Noun", false, 1);
  EXPECT_FALSE(side.matchAny);
  EXPECT_EQ(side.counted, 1u);
  ASSERT_EQ(side.rows.size(), 1u);
  EXPECT_EQ(side.rows[0].name, u"Noun Base Form");
  EXPECT_TRUE(side.rows[0].label.empty());
}

// FakeUDEntry holds a single string per name where FakeResult holds a list, so this checks that
// ReadGenericSide turns both kinds of entry into the same sort of rows.
TEST(GenericEditorRows, AUserDictionaryEntryGivesItsOneTextPerName) {
  lookup_testing::TableSchema schema;
  auto entry = zr::MakeObject<lookup_testing::FakeUDEntry>();
  entry->source = {{u"Singular", u"bank"}, {u"Plural", u"banks"}};
  const GenericSide side = ReadGenericSide(entry.Get(), schema, u"Noun", true, 2);
  ASSERT_EQ(side.rows.size(), 2u);
  EXPECT_EQ(side.rows[1].text, u"banks");
  EXPECT_FALSE(side.matchAny);
}

// An empty string in the result means the pair is hidden. "Unknown" and an empty value both lead
// to that, "Automatic" is replaced by the interface language's word for it, and other names such
// as "五段" pass through unchanged.
TEST(GenericEditorRows, PairsHideForUnknownAndNameAutomaticPatterns) {
  struct PairCase {
    int language;
    std::u16string sourceDialect, sourcePattern, translationPattern;
    std::u16string shownDialect, shownTranslationPattern;
    // Only whether the source pattern shows is checked, not its text.
    bool sourcePatternShown;
  } cases[] = {
      {0, u"Unknown", u"Unknown", u"Unknown", u"", u"", false},
      {0, u"British", u"Unknown", u"Automatic", u"British", u"Automatic", false},
      {1, u"Unknown", u"", u"Automatic", u"", u"自動推定", false},
      {2, u"", u"Unknown", u"Automatic", u"", u"Automático", false},
      {0, u"", u"Regular", u"五段", u"", u"五段", true},
  };
  for (const PairCase& c : cases) {
    auto entry = zr::MakeObject<PatternResult>();
    entry->sourcePattern = c.sourcePattern;
    entry->translationPattern = c.translationPattern;
    // The values come from two places: the patterns are read from the entry object, the dialects
    // and the dictionary's name from the cached record around it. Both have to be filled in before
    // ReadGenericPairs is called.
    CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry->AsDispatch()));
    record->sourceDialect = c.sourceDialect;
    // "Unknown" in each case, so the translation dialect is expected to be hidden throughout.
    record->translationDialect = u"Unknown";
    record->dictionaryDisplayName = u"Mío";
    const GenericPairs pairs = ReadGenericPairs(record, c.language);
    EXPECT_EQ(pairs.sourceDialect, c.shownDialect) << zr::Utf16ToUtf8(c.sourceDialect);
    EXPECT_TRUE(pairs.translationDialect.empty());
    EXPECT_EQ(pairs.translationPattern, c.shownTranslationPattern) << c.language;
    EXPECT_EQ(!pairs.sourcePattern.empty(), c.sourcePatternShown) << zr::Utf16ToUtf8(c.sourcePattern);
    EXPECT_EQ(pairs.dictionary, u"Mío");
  }
}

TEST(GenericEditorRows, LabelsInEachLanguage) {
  // The colon is part of the label's text, full-width in Japanese and plain in Spanish, so code
  // that shows a label must not add another. The restore text has none.
  EXPECT_EQ(GenericLabelText(GenericLabel::kPartOfSpeech, 1), "品詞：");
  EXPECT_EQ(GenericLabelText(GenericLabel::kSemantics, 2), "Rasgos semánticos:");
  EXPECT_EQ(GenericLabelText(GenericLabel::kRestore, 0), "Restore Down");
}
