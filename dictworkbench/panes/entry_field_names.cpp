// The display-name tables of the entry fields. The texts are written in UTF-8 so that the
// Spanish and Japanese letters survive whatever the locale.
#include "dictworkbench/panes/entry_field_names.h"

#include <initializer_list>
#include <span>
#include <string_view>

#include "appframework/ui_texts.h"
#include "dictworkbench/panes/lookup_display_names.h"
#include "platform/kernel/code_pages.h"

namespace {

// Translates the identifiers of entry fields into texts in the interface language by linear search
// of static tables. Shown picks one of a row's three texts and converts it from UTF-8. The tables
// differ in how strictly a name must match: genders, languages and sub parts of speech exactly,
// inflections whole but without regard to ASCII case, inflection patterns by prefix. What an
// unlisted name gives varies too: empty for genders, the name itself for the others.
struct NameRow {
  std::u16string_view id;
  UIText text;
};

// Rows with several identifiers for one text.
struct AliasRow {
  // The list only refers to its array of identifiers, which lasts as long as the static table; a
  // copied AliasRow would not bring identifiers of its own.
  std::initializer_list<std::u16string_view> ids;
  UIText text;
};

// Shared by the alias row for the seven base forms and by InflectionDisplayName, which also needs
// it for an empty name.
constexpr UIText kBaseForm{"Base Form", "基本形", "Forma base"};
constexpr UIText kSpecial{"Special", "特殊", "Especial"};

// Several identifiers may show the same text: "Verb Present" and "Adjective Present" both appear
// as "Present" in English, so a shown text cannot be turned back into its identifier.
const AliasRow kInflections[] = {
    {{u"Singular"}, {"Singular", "単数形", "Singular"}},
    {{u"Plural"}, {"Plural", "複数形", "Plural"}},
    {{u"Past"}, {"Past", "過去形", "Pasado"}},
    {{u"Past Participle"}, {"Past Participle", "過去分詞形", "Participio Pasado"}},
    {{u"3rd Person"}, {"3rd Person", "三人称単数形", "3ª Persona"}},
    {{u"Verb Present"}, {"Present", "現在形", "Presente"}},
    {{u"Present Participle"}, {"Present Part", "ing形", "Participio Presente"}},
    {{u"Infinitive"}, {"Infinitive", "不定詞形", "Infinitivo"}},
    {{u"Noun Base Form", u"Verb Base Form", u"Adjective Base Form", u"Adverb Base Form", u"Conjunction Base Form",
      u"Preposition Base Form", u"Prepositional Phrase Base Form"},
     kBaseForm},
    {{u"MiscOther", u"Match Any Inflection", u"Special POS"}, kSpecial},
    {{u"Adjective Comparitive"}, {"Comparitive", "比較級", "Comparativo"}},
    {{u"Adjective Superlative"}, {"Superlative", "最上級", "Superlativo"}},
    {{u"Adjective Present"}, {"Present", "現在形", "Presente"}},
    {{u"Adjective Past"}, {"Past", "過去形", "Pasado"}},
    {{u"Adjective Attributive"}, {"Attributive", "連体形", "Atributivo"}},
    {{u"Adjective Negative"}, {"Negative", "否定形", "Negativo"}},
    {{u"Adjective Past Negative"}, {"Past Negative", "否定形過去", "Negativo pasado"}},
};

// A name missing here shows as nothing, so a new gender stays invisible until it has a row.
constexpr NameRow kGenders[] = {
    {u"Neuter", {"Neuter", "中性", "Neutro"}},
    {u"Masculine", {"Masculine", "男性", "Masculino"}},
    {u"Feminine", {"Feminine", "女性", "Femenino"}},
    {u"Both", {"Both", "両性", "Ambos"}},
};

constexpr NameRow kLanguages[] = {
    {u"English", {"English", "英語", "Inglés"}},         {u"Japanese", {"Japanese", "日本語", "Japonés"}},
    {u"Spanish", {"Spanish", "スペイン語", "Español"}},  {u"Korean", {"Korean", "韓国語", "Coreano"}},
    {u"Arabic", {"Arabic", "アラビア語", "Árabe"}},      {u"French", {"French", "フランス語", "Francés"}},
    {u"German", {"German", "ドイツ語", "Alemán"}},       {u"PigLatin", {"PigLatin", "ピグラテン", "PigLatin"}},
    {u"Chinese", {"Chinese", "中国語", "Chino"}},        {u"Russian", {"Russian", "ロシア語", "Ruso"}},
    {u"Italian", {"Italian", "イタリア語", "Italiano"}}, {u"Portuguese", {"Portuguese", "ポルトガル語", "Portugués"}},
};

// Rows 1 to 11 carry full-width parentheses in Japanese, the others ASCII ones.
constexpr UIText kPatterns[] = {
    {"(Singular and Plural)", "（単数及び複数）", "(Singular y Plural)"},
    {"(Plural Only)", "（複数のみ）", "(Sólo plural)"},
    {"(Singular Only)", "（単数のみ）", "(Sólo singular)"},
    {"(Plural Only - Plural Possesive)", "（複数のみ - 複数所有形）", "(Sólo plural - Posesivo plural)"},
    {"(Modals)", "（法助動詞）", "(Modales)"},
    {"(None)", "（なし）", "(Ninguno)"},
    {"(Compare Only)", "（比較級のみ）", "(Sólo comparativo)"},
    {"(Superlative Only)", "（最上級のみ）", "(Sólo superlativo)"},
    {"(No Changes)", "（変化なし）", "(Sin cambios)"},
    {"(Singular)", "（単数）", "(Singular)"},
    {"(Plural)", "（複数）", "(Plural)"},
    {"(Masculine Singular)", "(男性 単数)", "(Masculino singular)"},
    {"(Feminine Singular)", "(女性 単数)", "(Feminino singular)"},
    {"(Invar.)", "(Invar.)", "(Invar.)"},
    {"(M/F Singular)", "(男/女 単数)", "(M/F singular)"},
    {"(M/F Plural)", "(男/女 複数)", "(M/F plural)"},
    {"(Feminine Plural)", "(女性 複数)", "(Feminino plural)"},
    {"(Masculine Plural)", "(男性 複数)", "(Masculino plural)"},
    {"(Add -s)", "(-s を接続)", "(Agregar -s)"},
    {"(Add -es)", "(-es を接続)", "(Agregar -es)"},
    {"(Singular=Plural)", "(単数=複数)", "(Singular=Plural)"},
    {"(Feminine=Masculine, Singular Only)", "(女性=男性, 単数のみ)", "(Feminino=Masculino, sólo singular)"},
    {"(ends in e)", "(e で終わる)", "(termina en e)"},
    {"(ends in er)", "(er で終わる)", "(termina en er)"},
    {"(no comparative)", "(比較級なし)", "(sin comparativo)"},
    {"(no inflect)", "(活用しない)", "(sin flexión)"},
    {"(comparative only)", "(比較級のみ)", "(sólo comparativo)"},
    {"(Normal)", "(標準)", "(Normal)"},
    {"(uninflected)", "(非活用)", "(sin flexión)"},
    {"(-e strong)", "(-e に強アクセント)", "(-e fuerte)"},
    {"(No Inflection)", "(活用形なし)", "(Sin flexión)"},
    {"(Invariable)", "(不変化)", "(Invariable)"},
    {"(Accent/Plural)", "(アクセント/複数)", "(Acento/Plural)"},
    {"(Singular/Plural)", "(単数/複数)", "(Singular/Plural)"},
    {"Unknown", "不明", "Desconocido"},
};

// Matched exactly, including case and slashes, so "transitive" finds no row and is shown as it
// stands.
constexpr NameRow kSubPartsOfSpeech[] = {
    {u"Special", {"Special", "特殊", "Especial"}},
    {u"Pronoun", {"Pronoun", "代名詞", "Pronombre"}},
    {u"Quantity", {"Quantity", "数量", "Cantidad"}},
    {u"Transitive", {"Transitive", "他動詞", "Transitivo"}},
    {u"Transitive/Preposition", {"Transitive/Preposition", "他動詞/前置詞", "Transitivo/Preposición"}},
    {u"Transitive/Particle", {"Transitive/Particle", "他動詞/小詞", "Transitivo/Partícula"}},
    {u"Transitive/Particle/Preposition",
     {"Transitive/Particle/Preposition", "他動詞/小詞/前置詞", "Transitivo/Partícula/Preposición"}},
    {u"TransitiveReporting", {"TransitiveReporting", "伝達動詞", "Transitivo para estilo indirecto"}},
    {u"Intransitive", {"Intransitive", "自動詞", "Intransitivo"}},
    {u"Intransitive/Preposition", {"Intransitive/Preposition", "自動詞/前置詞", "Intransitivo/Preposición"}},
    {u"Intransitive/Particle", {"Intransitive/Particle", "自動詞/小詞", "Intransitivo/Partícula"}},
    {u"Intransitive/Particle/Preposition",
     {"Intransitive/Particle/Preposition", "自動詞/小詞/前置詞", "Intransitivo/Partícula/Preposición"}},
    {u"Auxiliary", {"Auxiliary", "助動詞", "Auxiliar"}},
    {u"Adjectivish", {"Adjectivish", "形容詞的", "Con función adjetiva"}},
    {u"Adverbish", {"Adverbish", "副詞的", "Con función adverbial"}},
    {u"Plain", {"Plain", "単純", "Simple"}},
    {u"Preposition", {"Preposition", "前置詞付き", "Preposición"}},
    {u"Greeting", {"Greeting", "あいさつ", "Saludo"}},
};

// Conversion happens at each lookup; the tables stay in UTF-8 and nothing converted is cached.
std::u16string Shown(const UIText& text, int uiLanguage) {
  return zr::Utf8ToUtf16(PickByUILanguage(uiLanguage, text.english, text.japanese, text.spanish));
}

// ASCII letters only: the identifiers are English words.
char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Equal lengths rule out a prefix match and keep b[i] within range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

std::u16string FromExactTable(std::span<const NameRow> table, const std::u16string& id, int uiLanguage,
                              const std::u16string& otherwise) {
  // The first equal identifier wins; the last parameter lets callers choose between an empty text
  // and the name itself.
  for (const NameRow& row : table)
    if (row.id == id) return Shown(row.text, uiLanguage);
  return otherwise;
}

}  // namespace

std::u16string InflectionDisplayName(const std::u16string& name, int uiLanguage) {
  // The bare "Base Form" has no alias row and is tested exactly, so "base form" falls through and
  // comes back unchanged, while "noun base form" is found below.
  if (name.empty() || name == u"Base Form") return Shown(kBaseForm, uiLanguage);
  for (const AliasRow& row : kInflections)
    for (std::u16string_view id : row.ids)
      if (SameIgnoringCase(name, id)) return Shown(row.text, uiLanguage);
  return name;
}

std::u16string GenderDisplayName(const std::u16string& name, int uiLanguage) {
  return FromExactTable(kGenders, name, uiLanguage, std::u16string());
}

std::u16string LanguageDisplayName(const std::u16string& name, int uiLanguage) {
  // The name itself is the fallback, so a language without a row still appears, untranslated.
  return FromExactTable(kLanguages, name, uiLanguage, name);
}

std::string UILanguageNameString(int uiLanguage) {
  // Gives the English word for the language, spelled like the identifiers in kLanguages. Values
  // other than the Japanese and Spanish constants count as English.
  return uiLanguage == kUILanguageJapanese ? "Japanese" : uiLanguage == kUILanguageSpanish ? "Spanish" : "English";
}

std::u16string InflectionPatternDisplayName(const std::u16string& name, int uiLanguage) {
  // This test is exact, while the table's last row is reached by the case-blind search below:
  // "Unknown" gives an empty text, "unknown" gives that row's text.
  if (name == u"Unknown") return std::u16string();
  // An empty name shows empty rather than as the first row it would prefix-match.
  std::u16string_view trimmed = name;
  while (!trimmed.empty() && trimmed.back() == u' ') trimmed.remove_suffix(1);
  if (trimmed.empty()) return std::u16string();
  // The first row that begins with the trimmed name wins, so the order of rows matters: "(Plural"
  // stops at "(Plural Only)", while "(Plural)" differs there at its closing bracket and goes on to
  // its own row. A name longer than a row does not match it.
  for (const UIText& row : kPatterns) {
    // The English text is what gets compared, whatever language the result is shown in.
    const std::u16string english = zr::Utf8ToUtf16(row.english);
    if (english.size() >= trimmed.size() &&
        SameIgnoringCase(trimmed, std::u16string_view(english).substr(0, trimmed.size())))
      return Shown(row, uiLanguage);
  }
  // The name comes back untrimmed, trailing blanks included.
  return name;
}

std::u16string SubPOSDisplayName(const std::u16string& id, int uiLanguage) {
  // Empty rather than a word, which lets POSWithSubPOSText leave out the brackets.
  if (id == u"Unknown") return std::u16string();
  return FromExactTable(kSubPartsOfSpeech, id, uiLanguage, id);
}

std::u16string POSWithSubPOSText(const std::u16string& posId, const std::u16string& subPosId, int uiLanguage) {
  std::u16string text = PartOfSpeechDisplayName(posId, uiLanguage);
  const std::u16string sub = SubPOSDisplayName(subPosId, uiLanguage);
  // An empty identifier is still empty after the lookup, so it adds no brackets either.
  // "Transitive" in Spanish adds " (Transitivo)", and an unlisted identifier is put in brackets as
  // it stands.
  if (!sub.empty()) text += u" (" + sub + u")";
  return text;
}
