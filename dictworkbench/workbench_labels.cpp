// The workbench's short texts.
#include "dictworkbench/workbench_labels.h"

#include <cctype>
#include <cstdio>

#include "client/ui_language.h"
#include "platform/com/hresult.h"

namespace {

// Maps engine-side names and values to short texts for the user by searching small constant
// tables, with Pick choosing the text. Part-of-speech names go through this comparison, which
// folds just A to Z and leaves other characters as they are, while verb types and language names
// must match exactly. Unlisted input still gets an answer: a general label, or the language name
// itself. The functions share no changing state and can be called in any order.
bool EqualsIgnoringCase(const std::u16string& text, std::u16string_view name) {
  if (text.size() != name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (lower(text[i]) != lower(name[i])) return false;
  }
  return true;
}

struct PosLabel {
  std::u16string_view name;
  UIText label;
};

// Noun must stay first, because PartOfSpeechAbbreviation takes its label by index 0. Verb is
// absent since its label depends on the verb type.
constexpr PosLabel kLabels[] = {
    {u"Noun", {"n", "名", "sust"}},           {u"Adjective", {"adj", "形", "adj"}},
    {u"Adverb", {"adv", "副", "adv"}},        {u"Preposition", {"prep", "前", "prep"}},
    {u"Conjunction", {"conj", "接", "conj"}}, {u"Prefix", {"pre", "接頭", "pref"}},
    {u"Suffix", {"suf", "接尾", "suf"}},      {u"Prepositional Phrase", {"pp", "前句", "fp"}},
    {u"Special", {"sp", "特殊", "esp"}},      {u"Adjectival Verb", {"nom adj", "形動", "adj nom"}},
    {u"Determiner", {"det", "連体", "det"}},  {u"Interjection", {"int", "間投", "interj"}},
    {u"Article", {"art", "冠", "art"}},
};
constexpr UIText kTransitive{"vt", "他動", "vt"};
constexpr UIText kIntransitive{"vi", "自動", "vi"};
constexpr UIText kVerb{"v", "動", "v"};
constexpr UIText kUnknown{"Unknown", "不明", "Desconocido"};

// These are compared with case and as whole strings, so "transitive" matches none of them and a
// verb of that type gets the plain verb label.
constexpr std::u16string_view kTransitiveTypes[] = {u"Transitive", u"Transitive/Preposition", u"Transitive/Particle",
                                                    u"Transitive/Particle/Preposition", u"TransitiveReporting"};
constexpr std::u16string_view kIntransitiveTypes[] = {u"Intransitive", u"Intransitive/Preposition",
                                                      u"Intransitive/Particle", u"Intransitive/Particle/Preposition"};

struct LanguageName {
  const char* name;
  UIText display;
};

constexpr LanguageName kLanguages[] = {
    {"English", {"English", "英語", "Inglés"}},
    {"Japanese", {"Japanese", "日本語", "Japonés"}},
    {"Spanish", {"Spanish", "スペイン語", "Español"}},
    {"Korean", {"Korean", "韓国語", "Coreano"}},
    {"Arabic", {"Arabic", "アラビア語", "Árabe"}},
    {"French", {"French", "フランス語", "Francés"}},
    {"German", {"German", "ドイツ語", "Alemán"}},
    {"Chinese", {"Chinese", "中国語", "Chino"}},
    {"Russian", {"Russian", "ロシア語", "Ruso"}},
    {"Italian", {"Italian", "イタリア語", "Italiano"}},
    {"Portuguese", {"Portuguese", "ポルトガル語", "Portugués"}},
    {"PigLatin", {"PigLatin", "ピグラテン", "PigLatin"}},
};

}  // namespace

std::string PartOfSpeechAbbreviation(const std::u16string& partOfSpeech, const std::u16string& verbType) {
  if (EqualsIgnoringCase(partOfSpeech, u"Noun")) return kLabels[0].label.Pick();
  if (EqualsIgnoringCase(partOfSpeech, u"Verb")) {
    // The verb type matters for verbs alone; for another part of speech it is ignored. An empty or
    // unlisted type falls through both loops to the plain verb label.
    for (std::u16string_view type : kTransitiveTypes)
      if (verbType == type) return kTransitive.Pick();
    for (std::u16string_view type : kIntransitiveTypes)
      if (verbType == type) return kIntransitive.Pick();
    return kVerb.Pick();
  }
  for (const PosLabel& label : kLabels)
    if (EqualsIgnoringCase(partOfSpeech, label.name)) return label.label.Pick();
  return kUnknown.Pick();
}

std::string LanguageDisplayName(const std::string& name) {
  for (const LanguageName& language : kLanguages)
    if (name == language.name) return language.display.Pick();
  // A language outside the table is shown under the name it came with, so callers get an empty
  // text just for an empty name.
  return name;
}

// Reads the text as a leading decimal integer and asks whether it is nonzero, without computing
// the number, so long digit strings cannot overflow. " -01x" is true; "0x1" is false because
// reading stops at the x, and "true" or an empty text is false for want of digits.
bool PreferenceTextIsTrue(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
    if (value[i] != '0') return true;
  return false;
}

std::string CommandFailureText(int32_t result) {
  static constexpr UIText kFailed{"The command could not be carried out.", "コマンドを実行できませんでした。",
                                  "No se pudo ejecutar el comando."};
  char number[24];
  // The cast shows a negative result as its 32-bit pattern: -2147467259 becomes " (0x80004005)".
  // That is 13 characters and a terminator, which fits the buffer.
  std::snprintf(number, sizeof number, " (0x%08X)", static_cast<unsigned>(result));
  return kFailed.Pick() + std::string(number);
}
