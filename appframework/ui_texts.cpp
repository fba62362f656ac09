// Text tables of the three user-interface languages.
#include "appframework/ui_texts.h"

#include "client/ui_language.h"
#include "platform/ui/resource_table.h"

namespace {

using Triple = UIText;

// The English column doubles as the lookup key of FindLanguage, so its spelling and capitals must
// match the names used in language pairs. Changing one makes pairs with that language fall back to
// their untranslated text.
constexpr Triple kLanguageNames[] = {
    {"Chinese", "中国語", "chino"},        {"English", "英語", "inglés"},
    {"French", "フランス語", "francés"},   {"German", "ドイツ語", "alemán"},
    {"Italian", "イタリア語", "italiano"}, {"Japanese", "日本語", "japonés"},
    {"Korean", "韓国語", "coreano"},       {"Portuguese", "ポルトガル語", "portugués"},
    {"Spanish", "スペイン語", "español"},
};

constexpr const char* kTools[] = {"Glossmere", "Lexiscope", "Nearmark", "Tallowin", "Varipick"};

struct CodePageName {
  // Kept as text because it is compared with the caller's string as it stands: "037" is found,
  // while "37" is not.
  const char* number;
  Triple name;
};

// In the order the numbers are tested. 875 and 1026 share the texts of 037, 1255 those of 862,
// 1256 those of 864, 1257 those of 775.
constexpr Triple kEbcdic{"EBCDIC", "EBCDIC", "EBCDIC"};
// These shared names are copied into the rows below when the table is built, so they have to be
// defined ahead of it.
constexpr Triple kHebrew{"Hebrew", "ヘブライ語", "Hebreo"};
constexpr Triple kArabic{"Arabic", "アラビア語", "Árabe"};
constexpr Triple kBaltic{"Baltic", "バルト語", "Báltico"};
constexpr CodePageName kCodePages[] = {
    {"037", kEbcdic},
    {"437", {"United States (MS-DOS)", "アメリカ合衆国 (MS-DOS)", "Estados Unidos (MS-DOS)"}},
    {"500", {"EBCDIC (500V1)", "EBCDIC (500V1)", "EBCDIC (500V1)"}},
    {"708", {"Arabic (ASMO 708)", "アラビア語 (ASMO 708)", "Árabe (ASMO 708)"}},
    {"709", {"Arabic (ASMO 449+, BCON V4)", "アラビア語 (ASMO 449+, BCON V4)", "Árabe (ASMO 449+, BCON V4)"}},
    {"710", {"Arabic (Transparent Arabic)", "アラビア語 (Transparent Arabic)", "Árabe (Transparent Arabic)"}},
    {"720", {"Arabic (Transparent ASMO)", "アラビア語 (Transparent ASMO)", "Árabe (Transparent ASMO)"}},
    {"737", {"Greek (formerly 437G)", "ギリシャ語 (formerly 437G)", "Griego (formerly 437G)"}},
    {"775", kBaltic},
    {"850", {"Latin I (MS-DOS Multilingual)", "ラテン I (MS-DOS Multilingual)", "Latin I (MS-DOS Multilingual)"}},
    {"852", {"Latin II (MS-DOS Slavic)", "ラテン II (MS-DOS Slavic)", "Latin II (MS-DOS Slavic)"}},
    {"855",
     {"Cyrillic IBM (primarily Russian)", "キリル語 IBM (primarily Russian)", "IBM Cirílico (principalmente ruso)"}},
    {"857", {"Turkish (IBM)", "トルコ語 (IBM)", "Turco (IBM)"}},
    {"860", {"Portuguese (MS-DOS)", "ポルトガル語 (MS-DOS)", "Portugués (MS-DOS)"}},
    {"861", {"Icelandic (MS-DOS)", "アイスランド語 (MS-DOS)", "Islandés (MS-DOS)"}},
    {"862", kHebrew},
    {"863", {"Canadian French (MS-DOS)", "カナダ フランス語 (MS-DOS)", "Francés canadiense (MS-DOS)"}},
    {"864", kArabic},
    {"865", {"Nordic (MS-DOS)", "北欧語 (MS-DOS)", "Nórdico (MS-DOS)"}},
    {"866", {"Russian (MS-DOS)", "ロシア語 (MS-DOS)", "Ruso (MS-DOS)"}},
    {"869", {"Modern Greek (IBM)", "現代ギリシャ語 (IBM)", "Griego moderno (IBM)"}},
    {"874", {"Thai", "タイ語", "Tailandés"}},
    {"875", kEbcdic},
    {"932", {"Japan (Shift-JIS)", "日本語 (Shift-JIS)", "Japón (Shift-JIS)"}},
    {"936", {"Chinese (PRC, Singapore)", "中国語 (PRC, Singapore)", "Chino (PRC, Singapore)"}},
    {"949", {"Korean", "韓国語", "Coreano"}},
    {"950",
     {"Chinese (Taiwan; Hong Kong, PRC) ", "中国語 (Taiwan; Hong Kong, PRC) ", "Chino (Taiwan; Hong Kong, PRC) "}},
    {"1026", kEbcdic},
    {"1200", {"Unicode", "Unicode", "Unicode"}},
    {"1201", {"Unicode (Big-Endian)", "Unicode (Big-Endian)", "Unicode (Big-Endian)"}},
    {"1250", {"Eastern European (Windows)", "東ヨーロッパ言語 (Windows)", "Europa oriental (Windows)"}},
    {"1251", {"Cyrillic (Windows)", "キリル語 (Windows)", "Cirílico (Windows)"}},
    {"1252", {"US ANSI (Windows)", "US ANSI (Windows)", "ANSI EE.UU. (Windows)"}},
    {"1253", {"Greek (Windows)", "ギリシャ語 (Windows)", "Griego (Windows)"}},
    {"1254", {"Turkish (Windows)", "トルコ語 (Windows)", "Turco (Windows)"}},
    {"1255", kHebrew},
    {"1256", kArabic},
    {"1257", kBaltic},
    {"1258", {"Vietnamese (Windows)", "ベトナム語 (Windows)", "Vietnamita (Windows)"}},
    {"1361", {"Korean (Johab)", "韓国語 (Johab)", "Coreano (Johab)"}},
    {"10000", {"Roman (Macintosh)", "ローマン (Macintosh)", "Romano (Macintosh)"}},
    {"10001", {"Japanese (Macintosh)", "日本語 (Macintosh)", "Japonés (Macintosh)"}},
    {"10007", {"Greek I (Macintosh)", "ギリシャ語 I (Macintosh)", "Griego I (Macintosh)"}},
    {"10029", {"Latin II (Macintosh)", "ラテン II (Macintosh)", "Latin II (Macintosh)"}},
    {"10079", {"Icelandic (Macintosh)", "アイスランド語 (Macintosh)", "Islandés (Macintosh)"}},
    {"10081", {"Turkish (Macintosh)", "トルコ語 (Macintosh)", "Turco (Macintosh)"}},
    {"20105", {"IA5 (IRV)", "IA5 (IRV)", "IA5 (IRV)"}},
    {"20106", {"German (IA5)", "ドイツ語 (IA5)", "Alemán (IA5)"}},
    {"20107", {"Swedish (IA5)", "スウェーデン語 (IA5)", "Sueco (IA5)"}},
    {"20108", {"Norwegian (IA5)", "ノルウェー語 (IA5)", "Noruego (IA5)"}},
    {"20866", {"Cyrillic (KOI8-R)", "キリル語 (KOI8-R)", "Cirílico (KOI8-R)"}},
    {"28591", {"Western (ISO)", "西ヨーロッパ言語 (ISO)", "Occidental (ISO)"}},
    {"28592", {"Central European (ISO)", "中央ヨーロッパ言語 (ISO)", "Europa central (ISO)"}},
    {"28593", {"Latin 3 (ISO)", "ラテン 3 (ISO)", "Latin 3 (ISO)"}},
    {"28594", {"Baltic (ISO)", "バルト語 (ISO)", "Báltico (ISO)"}},
    {"28595", {"Cyrillic (ISO)", "キリル語 (ISO)", "Cirílico (ISO)"}},
    {"28596", {"Arabic (ISO)", "アラビア語 (ISO)", "Árabe (ISO)"}},
    {"28597", {"Greek (ISO)", "ギリシャ語 (ISO)", "Griego (ISO)"}},
    {"28598", {"Hebrew (ISO)", "ヘブライ語 (ISO)", "Hebreo (ISO)"}},
    {"50220", {"Japanese (JIS)", "日本語 (JIS)", "Japonés (JIS)"}},
    {"50221",
     {"Japanese (JIS-Allow 1 byte Kana)", "日本語 (JIS-Allow 1 byte Kana)", "Japonés (JIS-Allow 1 byte Kana)"}},
    {"50222",
     {"Japanese (JIS-Allow 1 byte Kana)", "日本語 (JIS-Allow 1 byte Kana)", "Japonés (JIS-Allow 1 byte Kana)"}},
    {"50225", {"Korean (ISO)", "韓国語 (ISO)", "Coreano (ISO)"}},
    {"50932", {"Japanese (Auto Select)", "日本語 (Auto Select)", "Japonés (Auto Select)"}},
    {"50949", {"Korean (Auto Select)", "韓国語 (Auto Select)", "Coreano (Auto Select)"}},
    {"51932", {"Japanese (EUC)", "日本語 (EUC)", "Japonés (EUC)"}},
    {"51949", {"Korean (EUC)", "韓国語 (EUC)", "Coreano (EUC)"}},
    {"52936", {"Chinese Simplified (HZ)", "簡体中国語 (HZ)", "Chino simplificado (HZ)"}},
    {"65000", {"Unicode (UTF-7)", "Unicode (UTF-7)", "Unicode (UTF-7)"}},
    {"65001", {"Unicode (UTF-8)", "Unicode (UTF-8)", "Unicode (UTF-8)"}},
};
// The array takes its size from its rows, so this stops the build when a row is lost or added
// without the count being changed too.
static_assert(std::size(kCodePages) == 70);

// Returns a pointer into the static table, or null for an unknown name. Each language has one row,
// so two results can be compared by address to tell whether they are the same language. The match
// is exact, including case.
const Triple* FindLanguage(const std::string& english) {
  for (const Triple& language : kLanguageNames)
    if (english == language.english) return &language;
  return nullptr;
}

}  // namespace

// The language is read at each call, so one constant table serves all three languages and follows
// a change at once. Text picked earlier and kept by a caller does not change with it.
const char* UIText::Pick() const { return PickByUILanguage(CurrentUILanguage(), english, japanese, spanish); }

// Works on its own copy of the text. Later occurrences stay, the inserted text is not searched
// again, and a text without a match comes back unchanged. An empty search text matches at position
// 0, which puts the replacement in front.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
  size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// The language current at the call goes into the name, so a name kept across a language change is
// not updated and has to be made again.
std::string MakeResourceName(int number) { return zr::ui::MakeResourceName(number, CurrentUILanguage()); }

// Splits the pair at the first separator, looks both halves up by their English names and joins
// the translations. For "English to Spanish" the separator is at 7 and the target starts at 7 + 4
// = 11, which gives "inglés a español" in Spanish and "英語からスペイン語へ" in Japanese.
std::string GetLanguagePairDisplayName(const std::string& pair) {
  const std::string to = " to ";
  size_t at = pair.find(to);
  if (at == std::string::npos) return pair;
  const Triple* source = FindLanguage(pair.substr(0, at));
  const Triple* target = FindLanguage(pair.substr(at + to.size()));
  // A pair is translated only when both halves are known and differ; otherwise the caller gets its
  // own text back. "English to French to German" ends here, since everything after the first
  // separator, "French to German", is looked up as one name.
  if (!source || !target || source == target) return pair;
  switch (CurrentUILanguage()) {
    // The lookups matched the English names exactly, so the pair already is the English text.
    case kUILanguageEnglish: return pair;
    case kUILanguageJapanese: return std::string(source->japanese) + "から" + target->japanese + "へ";
    // Spanish is the default branch, so every language value other than English and Japanese ends
    // up here and the function returns on all paths.
    default: return std::string(source->spanish) + " a " + target->spanish;
  }
}

// Only an exact match with a listed name gets the prefix. Any other text, including one that
// already carries the prefix, is returned as it came, so applying the function twice does no harm.
std::string GetToolProductName(const std::string& shortName) {
  for (const char* tool : kTools)
    if (shortName == tool) return std::string("Zorvander ") + tool;
  return shortName;
}

// The result is the number, two blanks and the name in the current language: "932" gives "932
// Japan (Shift-JIS)" in English. An empty number stays empty, without the blanks.
std::string GetCodePageDisplayName(const std::string& number) {
  if (number.empty()) return number;
  for (const CodePageName& page : kCodePages)
    if (number == page.number) return number + "  " + page.name.Pick();
  // An unlisted number keeps the two blanks with no name after them, so "999" gives "999  " and
  // the result differs from the bare number.
  return number + "  ";
}
