// The entry fields' display names: inflections, genders, languages, inflection patterns and
// sub-parts of speech in the three interface languages.
#include "dictworkbench/panes/entry_field_names.h"

#include <gtest/gtest.h>

#include "platform/kernel/code_pages.h"

namespace {

using Name = std::u16string (*)(const std::u16string&, int);

struct FieldNameCase {
  Name name;
  std::u16string id, english, japanese, spanish;
};

void ExpectInEachLanguage(const FieldNameCase& c) {
  EXPECT_EQ(c.name(c.id, 0), c.english) << "[" << zr::Utf16ToUtf8(c.id) << "]";
  EXPECT_EQ(c.name(c.id, 1), c.japanese) << "[" << zr::Utf16ToUtf8(c.id) << "]";
  EXPECT_EQ(c.name(c.id, 2), c.spanish) << "[" << zr::Utf16ToUtf8(c.id) << "]";
}

TEST(EntryFieldNamesTest, KnownIdentifiersInEachLanguage) {
  const FieldNameCase cases[] = {
      // Step 1 of the inflections: "Base Form" itself and the empty name.
      {InflectionDisplayName, u"Base Form", u"Base Form", u"基本形", u"Forma base"},
      {InflectionDisplayName, u"", u"Base Form", u"基本形", u"Forma base"},
      // The table, compared without regard to case; several identifiers share a text.
      {InflectionDisplayName, u"verb base form", u"Base Form", u"基本形", u"Forma base"},
      {InflectionDisplayName, u"Prepositional Phrase Base Form", u"Base Form", u"基本形", u"Forma base"},
      {InflectionDisplayName, u"PRESENT PARTICIPLE", u"Present Part", u"ing形", u"Participio Presente"},
      {InflectionDisplayName, u"3rd Person", u"3rd Person", u"三人称単数形", u"3ª Persona"},
      {InflectionDisplayName, u"Match Any Inflection", u"Special", u"特殊", u"Especial"},
      {InflectionDisplayName, u"Adjective Past Negative", u"Past Negative", u"否定形過去", u"Negativo pasado"},
      {InflectionDisplayName, u"Adjective Comparitive", u"Comparitive", u"比較級", u"Comparativo"},
      {GenderDisplayName, u"Masculine", u"Masculine", u"男性", u"Masculino"},
      {GenderDisplayName, u"Both", u"Both", u"両性", u"Ambos"},
      {LanguageDisplayName, u"Japanese", u"Japanese", u"日本語", u"Japonés"},
      {LanguageDisplayName, u"PigLatin", u"PigLatin", u"ピグラテン", u"PigLatin"},
      {LanguageDisplayName, u"Arabic", u"Arabic", u"アラビア語", u"Árabe"},
      // Full-width parentheses in the first eleven rows, ASCII ones after.
      {InflectionPatternDisplayName, u"(Singular and Plural)", u"(Singular and Plural)", u"（単数及び複数）",
       u"(Singular y Plural)"},
      {InflectionPatternDisplayName, u"(Plural)", u"(Plural)", u"（複数）", u"(Plural)"},
      {InflectionPatternDisplayName, u"(Masculine Singular)", u"(Masculine Singular)", u"(男性 単数)",
       u"(Masculino singular)"},
      // Row 2 in capitals with two trailing blanks.
      {InflectionPatternDisplayName, u"(PLURAL ONLY)  ", u"(Plural Only)", u"（複数のみ）", u"(Sólo plural)"},
      // A prefix matches the first row it starts: "(Plural Only" is row 2, not row 4.
      {InflectionPatternDisplayName, u"(Plural Only", u"(Plural Only)", u"（複数のみ）", u"(Sólo plural)"},
      {InflectionPatternDisplayName, u"(Plural Only -", u"(Plural Only - Plural Possesive)",
       u"（複数のみ - 複数所有形）", u"(Sólo plural - Posesivo plural)"},
      {InflectionPatternDisplayName, u"Unknown", u"", u"", u""},
      // The last row is reached only through a prefix of "Unknown".
      {InflectionPatternDisplayName, u"unkn", u"Unknown", u"不明", u"Desconocido"},
      {SubPOSDisplayName, u"Transitive/Particle/Preposition", u"Transitive/Particle/Preposition", u"他動詞/小詞/前置詞",
       u"Transitivo/Partícula/Preposición"},
      {SubPOSDisplayName, u"Preposition", u"Preposition", u"前置詞付き", u"Preposición"},
      {SubPOSDisplayName, u"Unknown", u"", u"", u""},
  };
  for (const FieldNameCase& c : cases) ExpectInEachLanguage(c);
}

TEST(EntryFieldNamesTest, OtherIdentifiersComeBackAsTheyAreOrEmpty) {
  const FieldNameCase cases[] = {
      // Lower-case "base form" is neither step 1 nor a row.
      {InflectionDisplayName, u"base form", u"base form", u"base form", u"base form"},
      {InflectionDisplayName, u"Gerund", u"Gerund", u"Gerund", u"Gerund"},
      {InflectionDisplayName, u"Singular ", u"Singular ", u"Singular ", u"Singular "},
      {GenderDisplayName, u"Unknown", u"", u"", u""},
      {GenderDisplayName, u"masculine", u"", u"", u""},
      {LanguageDisplayName, u"japanese", u"japanese", u"japanese", u"japanese"},
      {InflectionPatternDisplayName, u"(Dual)", u"(Dual)", u"(Dual)", u"(Dual)"},
      {InflectionPatternDisplayName, u"(Singular and Plural) extra", u"(Singular and Plural) extra",
       u"(Singular and Plural) extra", u"(Singular and Plural) extra"},
      // An empty (or blank) pattern name shows empty instead of matching the first row.
      {InflectionPatternDisplayName, u"", u"", u"", u""},
      {InflectionPatternDisplayName, u"  ", u"", u"", u""},
      {SubPOSDisplayName, u"transitive", u"transitive", u"transitive", u"transitive"},
  };
  for (const FieldNameCase& c : cases) ExpectInEachLanguage(c);
}

TEST(EntryFieldNamesTest, PartOfSpeechWithSubPart) {
  EXPECT_EQ(POSWithSubPOSText(u"Verb", u"Transitive", 0), u"Verb (Transitive)");
  EXPECT_EQ(POSWithSubPOSText(u"Verb", u"Transitive", 1), u"動詞 (他動詞)");
  EXPECT_EQ(POSWithSubPOSText(u"Noun", u"Unknown", 2), u"Sustantivo");
  EXPECT_EQ(POSWithSubPOSText(u"Noun", u"Countable", 0), u"Noun (Countable)");
}

TEST(EntryFieldNamesTest, InterfaceLanguageNames) {
  EXPECT_EQ(UILanguageNameString(0), "English");
  EXPECT_EQ(UILanguageNameString(1), "Japanese");
  EXPECT_EQ(UILanguageNameString(2), "Spanish");
  EXPECT_EQ(UILanguageNameString(3), "English");
  EXPECT_EQ(UILanguageNameString(-1), "English");
}

}  // namespace
