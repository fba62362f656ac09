// The Details pane's cell texts of every column for fixture records in the three languages.
#include "dictworkbench/panes/details_cells.h"

#include <gtest/gtest.h>

#include "dictworkbench/panes/tests/details_fakes.h"

namespace {

using details_testing::FakeResultEntry;

// A verb of a user dictionary with every field set.
CachedEntryRef Verb(zr::ComPtr<FakeResultEntry>& entry) {
  // The entry goes back through the parameter so that a test can change its patterns after the
  // record is built. Columns 1 and 7 take their text from this object when a cell is asked for,
  // while the other fields below belong to the record itself.
  entry = zr::MakeObject<FakeResultEntry>();
  // Lower case, no closing parenthesis and two trailing blanks, yet column 1 must still show the
  // full "(Plural Only)" or its translation.
  entry->sourcePattern = u"(plural only  ";
  entry->translationPattern = u"Godan";
  CachedEntryRef r = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry.Get()));
  r->sourceText = u"run";
  r->sourceInflections = u"runs, ran";
  r->sourcePartOfSpeech = u"Verb";
  r->sourceSubPartOfSpeech = u"Transitive";
  r->sourceGender = u"Masculine";
  r->sourceDialect = u"British";
  r->translationText = u"走る";
  r->translationPartOfSpeech = u"Noun";
  r->translationInflections = u"走った";
  r->translationGender = u"Feminine";
  r->translationDialect = u"Kansai";
  r->semantics = u"motion";
  r->dictionaryDisplayName = u"My Words";
  // Three states: 1 shows as yes, 0 as no, and -1 leaves column 15 empty.
  r->preferredPartOfSpeech = 1;
  return r;
}

TEST(DetailsCellsTest, EveryColumnOfARecordWithAllFieldsSet) {
  zr::ComPtr<FakeResultEntry> entry;
  const CachedEntryRef record = Verb(entry);
  struct Case {
    int column;
    int language;
    std::u16string text;
  };
  // Column 3 joins two fields: Verb and Transitive become "Verb (Transitive)", each part
  // translated on its own. Columns 14 and 16 stay empty even for this full record.
  const Case cases[] = {
      {0, 0, u"run"},
      {1, 0, u"(Plural Only)"},  // the pattern's prefix, case and trailing blanks aside
      {1, 1, u"（複数のみ）"},
      {1, 2, u"(Sólo plural)"},
      {2, 0, u"runs, ran"},
      {3, 0, u"Verb (Transitive)"},
      {3, 2, u"Verbo (Transitivo)"},
      {5, 0, u"British"},
      {6, 1, u"走る"},
      {7, 1, u"Godan"},  // shown as the entry gives it
      {8, 0, u"走った"},
      {11, 0, u"Kansai"},
      {12, 0, u"motion"},
      {13, 2, u"My Words"},
      {14, 0, u""},
      {15, 0, u"yes"},
      {15, 1, u"優先する"},
      {15, 2, u"sí"},
      {16, 0, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetailsCellText(record, c.column, c.language), c.text) << c.column << "/" << c.language;
  }
  // Genders and the translation's part of speech through their tables, not as identifiers.
  EXPECT_NE(DetailsCellText(record, 4, 1), u"Masculine");
  EXPECT_NE(DetailsCellText(record, 9, 1), u"Noun");
  EXPECT_FALSE(DetailsCellText(record, 10, 0).empty());
  // The texts follow the order of the requested columns, not their numbers: 13, 0, 14 gives the
  // dictionary, the source and an empty text.
  EXPECT_EQ(DetailsCellTexts(record, {13, 0, 14}, 0), (std::vector<std::u16string>{u"My Words", u"run", u""}));
}

TEST(DetailsCellsTest, UnknownValuesShowEmpty) {
  zr::ComPtr<FakeResultEntry> entry;
  const CachedEntryRef record = Verb(entry);
  // Set after the record was made, so a pattern copied at that time would still show here.
  entry->sourcePattern = u"Unknown";
  entry->translationPattern = u"Unknown";
  record->sourceDialect = u"Unknown";
  record->translationDialect = u"Unknown";
  record->sourceSubPartOfSpeech = u"Unknown";
  record->preferredPartOfSpeech = -1;
  for (int language : {0, 1, 2}) {
    for (int column : {1, 5, 7, 11, 15}) {
      EXPECT_EQ(DetailsCellText(record, column, language), u"") << column << "/" << language;
    }
  }
  EXPECT_EQ(DetailsCellText(record, 3, 0), u"Verb");  // no parentheses without a sub-part
  // Only the literal Unknown hides the sub-part. Another identifier without a translation is shown
  // as it stands, so new engine values remain visible.
  record->sourceSubPartOfSpeech = u"Frobbing";        // an identifier no table knows
  EXPECT_EQ(DetailsCellText(record, 3, 0), u"Verb (Frobbing)");
  record->preferredPartOfSpeech = 0;
  EXPECT_EQ(DetailsCellText(record, 15, 0), u"no");
  EXPECT_EQ(DetailsCellText(record, 15, 1), u"通常");
}

TEST(DetailsCellsTest, PatternsComeFromUserDictionaryEntryObjectsToo) {
  // Offers the patterns through another interface than the fake entry above, so the cells have to
  // try both kinds of object.
  class EntryObject : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_UDEntry>> {
   public:
    HRESULT get_SourceInflectionPattern(BSTR* name) override { return zr::PutBstr(name, u"(Modals)"); }
    // A failing getter must give an empty cell, not an exception or leftover text.
    HRESULT get_TranslationInflectionPattern(BSTR*) override { return E_FAIL; }
  };
  CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(zr::MakeObject<EntryObject>().Get()));
  EXPECT_EQ(DetailsCellText(record, 1, 2), u"(Modales)");
  EXPECT_EQ(DetailsCellText(record, 7, 0), u"");
}

}  // namespace
