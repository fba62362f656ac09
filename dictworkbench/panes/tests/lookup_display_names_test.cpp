// The look-up vocabulary's display names in the three interface languages.
#include "dictworkbench/panes/lookup_display_names.h"

#include <gtest/gtest.h>

#include "platform/kernel/code_pages.h"

namespace {

// Runs the four display-name functions over one table, where each row holds the function to call,
// an identifier and the text expected for language 0 (English), 1 (Japanese) and 2 (Spanish). A
// second test feeds identifiers a function has no name for and expects them back unchanged.
TEST(LookupDisplayNamesTest, KnownIdentifiersInEachLanguage) {
  using Name = std::u16string (*)(const std::u16string&, int);
  // Two identifiers may share one name: MiscOther and Special both show as "Special", so a shown
  // text does not lead back to a single identifier.
  struct Case {
    Name name;
    std::u16string id, english, japanese, spanish;
  } cases[] = {
      {LookupOnDisplayName, u"SourceText", u"Source Text", u"原語テキスト", u"Texto de origen"},
      {LookupOnDisplayName, u"TranslationText", u"Translation Text", u"訳語テキスト", u"Traducción"},
      {LookupModeDisplayName, u"RoughMatch", u"Rough Match", u"拡張一致", u"Equivalencia aproximada"},
      {LookupModeDisplayName, u"AllEntries", u"All Entries", u"全エントリ", u"Todas las entradas"},
      {PartOfSpeechDisplayName, u"MiscOther", u"Special", u"特殊", u"Especial"},
      {PartOfSpeechDisplayName, u"Special", u"Special", u"特殊", u"Especial"},
      {PartOfSpeechDisplayName, u"Adjectival Verb", u"Nominal Adjective", u"形容動詞", u"Adjetivo nominal"},
      {PartOfSpeechDisplayName, u"Counting Suffix", u"Counting Suffix", u"助数詞", u"Sufijo de conteo"},
      {LookupPOSDisplayName, u"AnyPOS", u"Any POS", u"全ての品詞", u"Cualquier CG"},
      {LookupPOSDisplayName, u"Article", u"Article", u"冠詞", u"Artículo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.name(c.id, 0), c.english) << zr::Utf16ToUtf8(c.id);
    EXPECT_EQ(c.name(c.id, 1), c.japanese) << zr::Utf16ToUtf8(c.id);
    EXPECT_EQ(c.name(c.id, 2), c.spanish) << zr::Utf16ToUtf8(c.id);
  }
}

TEST(LookupDisplayNamesTest, OtherIdentifiersComeBackAsTheyAre) {
  // Matching is exact in case and blanks, and each function knows its own vocabulary alone: AnyPOS
  // has a name in LookupPOSDisplayName but passes through these.
  for (const std::u16string id : {u"noun", u"Noun ", u"", u"AnyPOS"}) {
    EXPECT_EQ(PartOfSpeechDisplayName(id, 1), id);
    EXPECT_EQ(LookupModeDisplayName(id, 2), id);
  }
  EXPECT_EQ(LookupOnDisplayName(u"AnyPOS", 0), u"AnyPOS");
}

}  // namespace
