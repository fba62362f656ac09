// The display-name tables of the look-up vocabulary. The texts are UTF-8 so that the Spanish
// and Japanese letters survive whatever the locale.
#include "dictworkbench/panes/lookup_display_names.h"

#include <span>
#include <string_view>

#include "appframework/ui_texts.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"

namespace {

// `id` is the engine's identifier, compared as it stands; `text` holds the same name in the three
// interface languages.
struct VocabularyName {
  std::u16string_view id;
  UIText text;
};

// The search strip stores the chosen target and mode by their shown text, not by identifier.
// Rewording a text here, or switching the interface language, means that a choice stored earlier
// no longer matches when the settings are restored.
constexpr VocabularyName kLookupOns[] = {
    {u"SourceText", {"Source Text", "原語テキスト", "Texto de origen"}},
    {u"TranslationText", {"Translation Text", "訳語テキスト", "Traducción"}},
    {u"AnyText", {"Any Text", "全てのテキスト", "Cualquier texto"}},
};

constexpr VocabularyName kLookupModes[] = {
    {u"AllEntries", {"All Entries", "全エントリ", "Todas las entradas"}},
    {u"StartsWith", {"Starts With", "前方一致", "Empieza con"}},
    {u"EndsWith", {"Ends With", "後方一致", "Termina en"}},
    {u"ExactMatch", {"Exact Match", "完全一致", "Equivalencia exacta"}},
    {u"RoughMatch", {"Rough Match", "拡張一致", "Equivalencia aproximada"}},
};

// Two pairs of identifiers share their texts: "MiscOther" with "Special", and "Nominal Adjective"
// with "Adjectival Verb". A text therefore does not lead back to one identifier, and a search by
// text, as StripChoice::Find does, stops at whichever item comes first in the list.
constexpr VocabularyName kPartsOfSpeech[] = {
    {u"Noun", {"Noun", "名詞", "Sustantivo"}},
    {u"Verb", {"Verb", "動詞", "Verbo"}},
    {u"Adjective", {"Adjective", "形容詞", "Adjetivo"}},
    {u"Adverb", {"Adverb", "副詞", "Adverbio"}},
    {u"Preposition", {"Preposition", "前置詞", "Preposición"}},
    {u"Conjunction", {"Conjunction", "接続詞", "Conjunción"}},
    {u"Prepositional Phrase", {"Prepositional Phrase", "前置詞句", "Frase preposicional"}},
    {u"MiscOther", {"Special", "特殊", "Especial"}},
    {u"Special", {"Special", "特殊", "Especial"}},
    {u"Nominal Adjective", {"Nominal Adjective", "形容動詞", "Adjetivo nominal"}},
    {u"Determiner", {"Determiner", "連体詞", "Determinante"}},
    {u"Prefix", {"Prefix", "接頭辞", "Prefijo"}},
    {u"Counting Suffix", {"Counting Suffix", "助数詞", "Sufijo de conteo"}},
    {u"Suffix", {"Suffix", "接尾辞", "Sufijo"}},
    {u"Interjection", {"Interjection", "間投詞", "Interjección"}},
    {u"Article", {"Article", "冠詞", "Artículo"}},
    {u"Adjectival Verb", {"Nominal Adjective", "形容動詞", "Adjetivo nominal"}},
    {u"Unknown", {"Unknown", "不明", "Desconocido"}},
};

// Kept out of kPartsOfSpeech because it is a choice for searching: PartOfSpeechDisplayName gives
// "AnyPOS" back unchanged, and only LookupPOSDisplayName translates it.
constexpr UIText kAnyPos{"Any POS", "全ての品詞", "Cualquier CG"};

// The language is picked first, so only the one text needed is converted from UTF-8.
std::u16string Shown(const UIText& text, int uiLanguage) {
  return zr::Utf8ToUtf16(PickByUILanguage(uiLanguage, text.english, text.japanese, text.spanish));
}

// A plain scan from the top, where the first row with the identifier wins. Returning an unmatched
// identifier lets a name the tables lack still show up as something readable instead of a blank
// item.
std::u16string FromTable(std::span<const VocabularyName> table, const std::u16string& id, int uiLanguage) {
  for (const VocabularyName& row : table)
    if (row.id == id) return Shown(row.text, uiLanguage);
  return id;
}

}  // namespace

std::u16string LookupOnDisplayName(const std::u16string& id, int uiLanguage) {
  return FromTable(kLookupOns, id, uiLanguage);
}

std::u16string LookupModeDisplayName(const std::u16string& id, int uiLanguage) {
  return FromTable(kLookupModes, id, uiLanguage);
}

std::u16string PartOfSpeechDisplayName(const std::u16string& id, int uiLanguage) {
  return FromTable(kPartsOfSpeech, id, uiLanguage);
}

// In Japanese "AnyPOS" gives 全ての品詞, while "Verb" goes through the table to 動詞.
std::u16string LookupPOSDisplayName(const std::u16string& id, int uiLanguage) {
  return id == u"AnyPOS" ? Shown(kAnyPos, uiLanguage) : PartOfSpeechDisplayName(id, uiLanguage);
}

// The leading :: is needed here and in the two methods below: inside the class the bare name finds
// the one-argument member, which hides the free function, and the call would not compile.
std::u16string LookupDisplayNames::LookupOnDisplayName(const std::u16string& id) {
  return ::LookupOnDisplayName(id, uiLanguage_);
}

std::u16string LookupDisplayNames::LookupModeDisplayName(const std::u16string& id) {
  return ::LookupModeDisplayName(id, uiLanguage_);
}

std::u16string LookupDisplayNames::LookupPOSDisplayName(const std::u16string& id) {
  return ::LookupPOSDisplayName(id, uiLanguage_);
}
