// The settings applet's window-free parts: its two-language routines and the values its language
// page writes, the engine configuration list and the versions list on a fake locator, the
// failure reports and engine error texts in both languages, and the fonts page on fake fonts.
#include <gtest/gtest.h>

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "client/alerts.h"
#include "client/code_types.h"
#include "client/engine_config.h"
#include "client/engine_error_texts.h"
#include "client/engine_refs.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/errors.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/alert_sink.h"
#include "settingsapplet/applet_info.h"
#include "settingsapplet/applet_language.h"
#include "settingsapplet/engine_versions.h"
#include "settingsapplet/font_choice.h"

namespace prefdeck {
namespace {

// Runs a test in one interface language and restores English afterwards.
class LanguageScope {
 public:
  explicit LanguageScope(int language) { UILanguageState::Instance().Change(language); }
  // This sets English rather than the language in force before, so scopes do not nest: the end of
  // an inner one would also end the language of an outer one.
  ~LanguageScope() { UILanguageState::Instance().Change(kUILanguageEnglish); }
};

// Every character one unit wide, as a fixed-width font would measure the note.
int Characters(const std::string& line) { return static_cast<int>(zr::Utf8ToUtf16(line).size()); }

// The wrapping is checked by its rules rather than by a fixed result for each width: every line
// fits, 適用 stays whole, and the lines put together give the note again.
TEST(AppletNoteTest, JapaneseBreaksAfterPunctuationOrParticlesAndKeepsWordsWhole) {
  const std::string note =
      "この設定はZorvanderのすべてのアプリケーションの起動時に適用されます。起動中のアプリケーション"
      "は、いったん終了して再起動しない限り、変更前の設定のままで動作します。";
  // 29 characters a line used to split 適用 between two lines.
  for (int width : {20, 24, 29, 33, 40}) {
    SCOPED_TRACE(width);
    const std::string wrapped = prefdeck::WrapNote(note, width, Characters);
    std::string joined;
    size_t start = 0;
    // The condition admits start equal to the length, so a text that ended in a break would still
    // have its empty last line looked at. The line without a further break leaves through the
    // break below.
    for (size_t end = wrapped.find('\n'); start <= wrapped.size(); end = wrapped.find('\n', start)) {
      const std::string line = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
      EXPECT_LE(Characters(line), width) << line;
      // The note has 用 once, as the second half of 適用, so a line that begins with it means the
      // word was split.
      EXPECT_FALSE(line.starts_with("用")) << wrapped;
      joined += line;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_EQ(joined, note);  // nothing added or lost but the breaks
  }
  // Seven characters would end inside 適用されます。, so the break falls back to the particle に. That
  // gives lines of 4 and 7 characters, the second exactly filling the width.
  EXPECT_EQ(prefdeck::WrapNote("起動時に適用されます。", 7, Characters), "起動時に\n適用されます。");
}

// Unlike the Japanese breaks, a break at a blank replaces the blank. "Applies to all" would be 14
// units against a width of 12, so the line ends after "to", and "all applets." fills its 12
// exactly. A word longer than the width is cut at the width, 6 letters at a time, and its rest
// "ord" is a line of its own because "ord here" needs 8.
TEST(AppletNoteTest, EnglishBreaksAtBlanks) {
  const struct {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {
      {"Applies to all applets.", 12, "Applies to\nall applets."},
      {"Applies to all", 10, "Applies to\nall"},  // the overflowing blank ends the line
      {"Unbreakableword here", 6, "Unbrea\nkablew\nord\nhere"},
  };
  for (const auto& c : cases) EXPECT_EQ(prefdeck::WrapNote(c.text, c.width, Characters), c.expected) << c.text;
}

TEST(AppletLanguageTest, KnowsOnlyEnglishAndJapanese) {
  EXPECT_EQ(prefdeck::UILanguageFromLCID(0x0411), 1);
  EXPECT_EQ(prefdeck::UILanguageFromLCID(0x0409), 0);
  EXPECT_EQ(prefdeck::UILanguageFromLCID(0x0C0A), 0);  // Spanish gives English
  // 0x0A is the bare primary language number of Spanish, without a sublanguage. It must fall back
  // to English just as the full 0x0C0A does.
  EXPECT_EQ(prefdeck::UILanguageFromLCID(0x0A), 0);
  // Names are matched without regard to case, and a name that is neither of the two gives English.
  EXPECT_EQ(prefdeck::UILanguageFromName("JAPANESE"), 1);
  EXPECT_EQ(prefdeck::UILanguageFromName("english"), 0);
  EXPECT_EQ(prefdeck::UILanguageFromName("Spanish"), 0);
  EXPECT_EQ(prefdeck::UILanguageName(0), "English");
  EXPECT_EQ(prefdeck::UILanguageName(1), "Japanese");
  // Going from number to name there is no fallback: 2 gives an empty name, not "English".
  EXPECT_EQ(prefdeck::UILanguageName(2), "");
  {
    // The interface language can be one the applet has no texts for, and the applet then shows
    // itself in English. The block ends this scope before the Japanese one starts, since its
    // destructor would otherwise set English over it.
    LanguageScope spanish(kUILanguageSpanish);
    EXPECT_EQ(prefdeck::UILanguageDisplayLanguage(), "English");
  }
  LanguageScope japanese(kUILanguageJapanese);
  EXPECT_EQ(prefdeck::UILanguageDisplayLanguage(), "Japanese");
}

TEST(AppletLanguageTest, PairNamesFollowTheAppletsLanguage) {
  EXPECT_EQ(GetLanguagePairDisplayName("English to Japanese"), "English to Japanese");
  LanguageScope japanese(kUILanguageJapanese);
  // The same pair is asked for again after the change, so a name remembered from the first call
  // would fail here.
  EXPECT_EQ(GetLanguagePairDisplayName("English to Japanese"), "英語から日本語へ");
}

class CommonPrefsTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture and with it a new registry. As a base class member it is built
  // before the preference objects of a derived fixture such as FontChoiceTest and destroyed after
  // them.
  zr::TemporaryRegistry registry_;
};

// A missing flag counts as "use the locale". With the flag at 0 the stored name decides even when
// it is "Spanish", which gives English although the locale is Japanese. The locale steps in again
// only when no name is stored, and in that case its language is also written.
TEST_F(CommonPrefsTest, StartLanguageComesFromTheLocaleOrTheStoredName) {
  struct Case {
    const char* name;
    int useLocale;  // -1: missing
    const char* stored;
    LCID locale;
    int expected;
    const char* storedAfter;
  } cases[] = {
      {"no values, Spanish locale", -1, nullptr, 0x0C0A, 0, nullptr},
      {"no values, Japanese locale", -1, nullptr, 0x0411, 1, nullptr},
      {"locale wins over a stored name", 1, "Japanese", 0x0409, 0, "Japanese"},
      {"stored Spanish", 0, "Spanish", 0x0411, 0, "Spanish"},
      {"stored JAPANESE", 0, "JAPANESE", 0x0409, 1, "JAPANESE"},
      {"no name: the locale's is written", 0, nullptr, 0x0411, 1, "Japanese"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZRCommonPrefsFile prefs;
    // The cases share one registry, so what the case before stored has to go first; a case with
    // nullptr or -1 relies on the value being absent.
    prefs.DeleteValue("UseOSUserDefaultUILanguage");
    prefs.DeleteValue("CurrentUILanguage");
    if (c.useLocale >= 0) prefs.SetDWORDValue("UseOSUserDefaultUILanguage", c.useLocale);
    if (c.stored) prefs.SetStringValue("CurrentUILanguage", c.stored);
    EXPECT_EQ(prefdeck::ChooseAppletUILanguage(prefs, c.locale), c.expected);
    std::string after;
    // The choice may write as well as read, so the stored name is read back. For a case with
    // nullptr the read must fail, which shows that following the locale under a missing flag
    // leaves no name behind.
    EXPECT_EQ(prefs.GetStringValue("CurrentUILanguage", after), c.storedAfter != nullptr);
    if (c.storedAfter) {
      EXPECT_EQ(after, c.storedAfter);
    }
  }
}

TEST_F(CommonPrefsTest, LanguagePageLoadsAndSavesOnlyItsTwoValues) {
  ZRCommonPrefsFile prefs;
  // With nothing stored the locale decides: the result is 0 although 1 is passed as the second
  // argument.
  prefdeck::UILanguageChoice choice = prefdeck::LoadUILanguageChoice(prefs, 1, 0x0C0A);
  EXPECT_TRUE(choice.useLocale);
  EXPECT_EQ(choice.language, 0);  // a Spanish locale shows English

  prefdeck::SaveUILanguageChoice(prefs, false, 1);
  // 7 is a value the page does not write, so a read that left the variable alone could not pass
  // for a stored 0.
  DWORD use = 7;
  std::string name;
  ASSERT_TRUE(prefs.GetDWORDValue("UseOSUserDefaultUILanguage", use));
  EXPECT_EQ(use, 0u);
  ASSERT_TRUE(prefs.GetStringValue("CurrentUILanguage", name));
  EXPECT_EQ(name, "Japanese");
  // The stored name wins over both other arguments, which would each give English here.
  choice = prefdeck::LoadUILanguageChoice(prefs, 0, 0x0409);
  EXPECT_FALSE(choice.useLocale);
  EXPECT_EQ(choice.language, 1);

  // Checked: only the flag is written; the stored name stays.
  prefdeck::SaveUILanguageChoice(prefs, true, 0);
  ASSERT_TRUE(prefs.GetDWORDValue("UseOSUserDefaultUILanguage", use));
  EXPECT_EQ(use, 1u);
  ASSERT_TRUE(prefs.GetStringValue("CurrentUILanguage", name));
  EXPECT_EQ(name, "Japanese");

  // A stored "Spanish" loads as English and is replaced on save.
  prefs.SetStringValue("CurrentUILanguage", "Spanish");
  prefs.SetDWORDValue("UseOSUserDefaultUILanguage", 0);
  // The stored "Spanish" counts as a choice, so it becomes 0 and does not give way to the 1 or the
  // Japanese locale passed in.
  choice = prefdeck::LoadUILanguageChoice(prefs, 1, 0x0411);
  EXPECT_EQ(choice.language, 0);
  prefdeck::SaveUILanguageChoice(prefs, false, choice.language);
  ASSERT_TRUE(prefs.GetStringValue("CurrentUILanguage", name));
  EXPECT_EQ(name, "English");
  // Nothing selected writes an empty name.
  prefdeck::SaveUILanguageChoice(prefs, false, -1);
  ASSERT_TRUE(prefs.GetStringValue("CurrentUILanguage", name));
  EXPECT_EQ(name, "");
}

// Reads the numbered values through a preferences object of its own, so it sees what reached the
// registry and not what a list holds in memory. Six numbers reach beyond the longest list used
// here, which has four entries, so a value written too far would show.
std::vector<std::string> StoredEntries() {
  ZRPrefsFile_TranslationEnginePrefs file;
  std::vector<std::string> values;
  for (int i = 0; i < 6; ++i) {
    std::string value;
    values.push_back(file.GetStringValue(("EngineConfig_" + std::to_string(i)).c_str(), value) ? value : "-");
  }
  return values;
}

TEST_F(CommonPrefsTest, EngineConfigListSaveKeepsTheListAndDropsOnlyItsOldTail) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // "-" leaves the number missing
    std::vector<std::string> list;
    std::vector<std::string> after;
  } cases[] = {
      {"shorter list, gap at 2: value 3 survives",
       {"a->E::1", "b->E::1", "-", "d->E::1"},
       {"x->E::2"},
       {"x->E::2", "-", "-", "d->E::1", "-", "-"}},
      {"longer list rewrites in order",
       {"a->E::1", "b->E::1", "c->E::1"},
       {"a->E::1", "b->F::**LATEST**", "c->E::1", "d->E::3"},
       {"a->E::1", "b->F::**LATEST**", "c->E::1", "d->E::3", "-", "-"}},
      {"empty list deletes up to the first gap", {"a->E::1", "b->E::1"}, {}, {"-", "-", "-", "-", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZRPrefsFile_TranslationEnginePrefs file;
    // The first case leaves number 3 behind on purpose, so all six numbers are cleared before the
    // next case sets up its own.
    for (int i = 0; i < 6; ++i) file.DeleteValue(("EngineConfig_" + std::to_string(i)).c_str());
    for (size_t i = 0; i < c.before.size(); ++i)
      if (c.before[i] != "-") file.SetStringValue(("EngineConfig_" + std::to_string(i)).c_str(), c.before[i]);
    EngineConfigList list;
    list.SetEntries(c.list);
    // In the first case number 0 is written, number 1 is deleted, and the missing number 2 ends
    // the deletion, so number 3 stays. In the last case nothing is written, and 0 and 1 are
    // deleted.
    list.Save(file);
    EXPECT_EQ(StoredEntries(), c.after);
  }
}

// The engine preferences' key for the first `working` operations, then none: later writes are
// refused without a word, as by a full or locked registry.
class RefusingEnginePrefs : public RegistryInterface {
 public:
  explicit RefusingEnginePrefs(int working) : working_(working) {}
  // Each call uses up one operation. With 2, the first two calls get the real key and the third
  // gets null; the count then runs on below zero, so the key does not come back.
  HKEY AcquireKey() override { return working_-- > 0 ? real_.AcquireKey() : nullptr; }
  void ReleaseKey(HKEY) override {}

 private:
  ZRPrefsFile_TranslationEnginePrefs real_;
  int working_;
};

TEST_F(CommonPrefsTest, EngineConfigListSaveThatIsRefusedThrowsAndDeletesNothing) {
  // After 0 operations nothing has changed. After 2 the first entry is in place and the write of
  // the second is refused. In both cases "c->E::1" stays although the new list has two entries, so
  // the old tail must not be deleted before every write has succeeded.
  struct Case {
    int working;
    std::vector<std::string> after;
  } cases[] = {
      {0, {"a->E::1", "b->E::1", "c->E::1", "-", "-", "-"}},
      {2, {"x->E::2", "b->E::1", "c->E::1", "-", "-", "-"}},  // the first entry written and read back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working);
    {
      ZRPrefsFile_TranslationEnginePrefs file;
      for (int i = 0; i < 3; ++i)
        file.SetStringValue(("EngineConfig_" + std::to_string(i)).c_str(), std::string(1, 'a' + i) + "->E::1");
    }
    EngineConfigList list;
    // The values are set up through an ordinary preferences object, so the count starts whole at
    // Save, and anew for each case.
    RefusingEnginePrefs refusing(c.working);
    list.SetEntries({"x->E::2", "y->E::2"});
    try {
      // The refused key gives no error of its own. Save has to notice that the value did not
      // arrive and turn that into an exception, or the user would believe the list was stored.
      list.Save(refusing);
      ADD_FAILURE() << "a refused write was not reported";
    } catch (const zr::ComError& error) {
      EXPECT_EQ(error.Result(), HRESULT_FROM_WIN32(ERROR_WRITE_FAULT));
    }
    EXPECT_EQ(StoredEntries(), c.after);
  }
}

TEST(EngineConfigListTest, SetEntryReplacesThePairsEntryOrAppends) {
  EXPECT_EQ(MakeEngineConfigEntry("English to Japanese", "Verbatrix", "8.0", false),
            "English to Japanese->Verbatrix::8.0");
  // When the latest version is asked for, the given "8.0" is dropped and the marker takes its
  // place.
  EXPECT_EQ(MakeEngineConfigEntry("P", "E", "8.0", true), "P->E::**LATEST**");
  EngineConfigList list;
  // SetEntries takes the entries as they are: the one for Q has no engine and version that can be
  // read, yet it is kept.
  list.SetEntries({"P->E::1", "Q->bad entry", "R->E::1"});
  list.SetEntry("R->F::**LATEST**");
  list.SetEntry("S->E::2");
  list.SetEntry("Q->no version");  // does not parse: nothing changes
  // R is replaced at its old place, number 2, and S is added at the end as number 3. The refused
  // entry for Q leaves the old text standing.
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"P->E::1", "Q->bad entry", "R->F::**LATEST**", "S->E::2"}));
  EXPECT_EQ(list.GetEntry("R"), "R->F::**LATEST**");
  // The entry is in the list but cannot be split into its parts, so Q is answered as if it had
  // none.
  EXPECT_EQ(list.GetEntry("Q"), "");
  EXPECT_EQ(list.FindPair("S"), 3);
  EXPECT_EQ(list.FindPair("T"), -1);
}

class FakeVersions : public EngineVersionSource {
 public:
  std::vector<std::string> EngineNames(const std::string& pair) override {
    return pair == "P" ? std::vector<std::string>{"E", "F"} : std::vector<std::string>{};
  }
  std::vector<std::string> VersionNames(const std::string& engine) override {
    return engine == "E" ? std::vector<std::string>{"V1", "V2"} : std::vector<std::string>{"W1"};
  }
  std::optional<std::string> Details(const std::string& engine, const std::string& version, bool latest) override {
    if (failing) throw zr::ComError(E_FAIL);
    // Gives the three outcomes the list must handle: "E V1" for version V1, "E newest" for the
    // latest, and nothing for V2. With the failing flag set, the call throws before it gets here.
    if (version == "V1" || latest) return engine + (latest ? " newest" : " " + version);
    return std::nullopt;
  }
  bool failing = false;
};

TEST(EngineVersionsListTest, ListsEachEngineWithLatestThenVersionsFromTheLast) {
  FakeVersions source;
  EngineVersionsList list;
  list.Build(source, "P");
  std::vector<std::string> shown;
  // The source names V1 before V2 and the list turns them round. The lines are 0 E, 1 its latest,
  // 2 V2, 3 V1, 4 F, 5 its latest and 6 W1; the numbers further down refer to these.
  for (size_t i = 0; i < list.Lines().size(); ++i) shown.push_back(list.DisplayText(i));
  EXPECT_EQ(shown, (std::vector<std::string>{"E", "    Use Latest Available Version", "    V2", "    V1", "F",
                                             "    Use Latest Available Version", "    W1"}));
  {
    LanguageScope japanese(kUILanguageJapanese);
    // The list was built in English and is not built again, so the text of a line has to be made
    // when it is asked for.
    EXPECT_EQ(list.DisplayText(1), "    使用可能な最新のバージョンを使う");
  }

  struct Case {
    const char* entry;
    int selected;
    const char* storedOnOK;
  } cases[] = {
      {"P->E::V1", 3, "P->E::V1"},
      {"P->E::**LATEST**", 1, "P->E::**LATEST**"},
      {"P->E::V9", 1, "P->E::**LATEST**"},  // no longer installed
      {"P->F::W1", 6, "P->F::W1"},
      {"P->G::1", 1, "P->E::**LATEST**"},  // engine not listed
      {"P->no version", 1, "P->E::**LATEST**"},
      {"", 1, "P->E::**LATEST**"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const int line = list.SelectionFor(c.entry);
    EXPECT_EQ(line, c.selected);
    // The pair in the result comes from Build and not from the entry: an empty entry still leads
    // to one that starts with "P->".
    EXPECT_EQ(list.EntryFor(line), c.storedOnOK);
  }
  EXPECT_EQ(list.EntryFor(4), "P->F::**LATEST**");  // a header stores the latest

  EXPECT_EQ(list.DetailsFor(source, 3), "E V1");
  // A header has no version of its own and is described by its engine's latest one.
  EXPECT_EQ(list.DetailsFor(source, 0), "E newest");
  EXPECT_EQ(list.DetailsFor(source, 2), "no details available");
  EXPECT_EQ(list.DetailsFor(source, -1), "No engine selected");
  source.failing = true;
  // An exception from the source must not leave DetailsFor; it gives the same text as a version
  // without details.
  EXPECT_EQ(list.DetailsFor(source, 3), "no details available");
  LanguageScope japanese(kUILanguageJapanese);
  // The source is still failing here, so having no selection is told apart from details that could
  // not be read.
  EXPECT_EQ(list.DetailsFor(source, -1), "翻訳エンジンが選択されていません");
  EXPECT_EQ(list.DetailsFor(source, 3), "詳細が不明です");
}

TEST(EngineVersionsListTest, EmptyPairOrUnknownPairSelectsNothing) {
  FakeVersions source;
  EngineVersionsList list;
  for (const char* pair : {"", "Q"}) {
    list.Build(source, pair);
    EXPECT_TRUE(list.Lines().empty());
    EXPECT_EQ(list.SelectionFor("P->E::V1"), -1);
  }
}

// Reports through the applet's application information into a recording sink.
class AppletReportTest : public ::testing::Test {
 protected:
  AppletReportTest() {
    SetApplicationInfo(&info_);
    SetAlertSink(&sink_);
  }
  // The application information and the sink are registered by address and are members of this
  // fixture, so both are taken back here, before the members are destroyed.
  ~AppletReportTest() override {
    SetAlertSink(nullptr);
    SetApplicationInfo(nullptr);
  }
  template <class E>
  zr::ui::AlertContent Report(E error) {
    // Without this, a report that shows nothing would return the alert of the report before it
    // instead of an empty one.
    sink_.shown.clear();
    ReportLoopException(std::make_exception_ptr(error));
    return sink_.shown.empty() ? zr::ui::AlertContent{} : sink_.shown.back();
  }
  ECInfo info_;
  zr::ui::RecordingAlertSink sink_;
};

TEST_F(AppletReportTest, NamesTheAppletInBothLanguagesAndKeepsOneProfileKey) {
  EXPECT_EQ(info_.GetApplicationName(), "Prefdeck Control Panel");
  EXPECT_EQ(info_.GetProductName(), "Prefdeck Control Panel");
  zr::ui::AlertContent alert = Report(std::bad_alloc());
  EXPECT_EQ(alert.alert, 300);
  EXPECT_EQ(alert.caption, "Prefdeck Control Panel Error");
  LanguageScope japanese(kUILanguageJapanese);
  // The product name stays in English while the caption below is translated. Settings kept under
  // the product name would otherwise be lost to view when the interface language changes.
  EXPECT_EQ(info_.GetProductName(), "Prefdeck Control Panel");
  alert = Report(std::bad_alloc());
  EXPECT_EQ(alert.caption, "エラー：Zorvander Zorvander プレフデックコントロールパネル");
}

TEST_F(AppletReportTest, EachRowOfTheReportTableShowsItsAlert) {
  AppletCreationError_CannotBeFound named;
  named.name = "Nearmark";
  struct Row {
    const char* name;
    // The type of the exception chooses the report, not just its value: uint16_t 0x5 is a file
    // code, and int32_t E_FAIL is an HRESULT. The braces in the rows fix that type, so keep them
    // when adding a row.
    std::exception_ptr error;
    int alert;  // 0: nothing shown
    const char* english;
    const char* japanese;
  } rows[] = {
      {"silent", std::make_exception_ptr(SilentErrorException()), 0, "", ""},
      {"memory", std::make_exception_ptr(std::bad_alloc()), 300, "Not enough memory", "メモリ不足"},
      {"file code", std::make_exception_ptr(uint16_t{0x5}), 304, "incompatible Zorvander product",
       "ファイルを作成したプログラムのバージョンが違います。"},
      {"file code 81", std::make_exception_ptr(uint16_t{81}), 0, "", ""},
      {"unknown file code", std::make_exception_ptr(uint16_t{999}), 301, "An exception occurred",
       "コマンドが実行できませんでした。"},
      {"HRESULT", std::make_exception_ptr(int32_t{E_FAIL}), 301, "An exception occurred", "コマンドが実行"},
      {"engine start -1", std::make_exception_ptr(TranslationEngineCreationError_CannotBeStarted()), 304,
       "damaged. Please re-install", "壊れています。翻訳ソフトウェア"},
      {"engine", std::make_exception_ptr(TranslationEngineCreationError()), 304, "finding or starting the translation",
       "翻訳エンジンを検索／起動中"},
      {"preferences not found", std::make_exception_ptr(TranslationPreferencesCreationError_CannotBeFound()), 304,
       "finding the translation options", "環境設定ファイルを検索中"},
      {"preferences unsupported", std::make_exception_ptr(TranslationPreferencesCreationError_NotSupported()), 304,
       "does not support translation options", "翻訳設定を行うことができません"},
      {"preferences not started", std::make_exception_ptr(TranslationPreferencesCreationError_CannotBeStarted()), 304,
       "opening the translation options", "環境設定ファイルをロード中"},
      {"locator", std::make_exception_ptr(TranslationEngineLocatorCreationError()), 304, "engine locator",
       "翻訳エンジンロケーターを作成／起動中"},
      {"preferences", std::make_exception_ptr(TranslationPreferencesCreationError()), 304,
       "creating the translation options", "環境設定ファイルを作成中"},
      {"applet not found", std::make_exception_ptr(AppletCreationError_CannotBeFound()), 304, "finding an applet",
       "アプレットを検索中"},
      {"named applet not found", std::make_exception_ptr(named), 304,
       "finding Zorvander Nearmark:", "Zorvander Nearmark を検索中"},
      {"applet not started", std::make_exception_ptr(AppletCreationError_CannotBeStarted()), 304, "starting an applet",
       "アプレットを起動中"},
      {"applet", std::make_exception_ptr(AppletCreationError()), 304, "creating or opening an applet",
       "アプレットを作成／ロード中"},
      {"code page", std::make_exception_ptr(CodePageNotInstalledException(932)), 304,
       "The required codepage, 932  Japan (Shift-JIS), is not installed.", "必要なコードページ 932  日本語"},
      {"character", std::make_exception_ptr(InvalidCharacterEnteredException{u'\x7'}), 304,
       "Invalid character: '0x7' cannot be entered here.", "不正な文字（0x7）"},
      {"anything else", std::make_exception_ptr(42), 301, "An exception occurred", "コマンドが実行"},
  };
  for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
    LanguageScope scope(language);
    for (const Row& row : rows) {
      // The choice between the two texts, here and below, relies on English being language number
      // 0.
      SCOPED_TRACE(std::string(row.name) + (language ? " (Japanese)" : ""));
      sink_.shown.clear();
      ReportLoopException(row.error);
      // A silent row has no alert to look at, so the checks that index the first one must be
      // skipped.
      if (row.alert == 0) {
        EXPECT_TRUE(sink_.shown.empty());
        continue;
      }
      // This has to stop the test rather than just record a failure, because the next lines read
      // the first alert. It also catches a row that is reported twice.
      ASSERT_EQ(sink_.shown.size(), 1u);
      EXPECT_EQ(sink_.shown[0].alert, row.alert);
      // Each row gives a piece of the text that sets its alert apart, so the rest of the wording
      // may change without touching the table.
      EXPECT_NE(sink_.shown[0].text.find(language ? row.japanese : row.english), std::string::npos)
          << sink_.shown[0].text;
    }
  }
}

TEST_F(AppletReportTest, ASecondReportWhileAnAlertIsUpShowsNothing) {
  // The hook reports a second error while the first alert is open. If that were let through, alert
  // 300 would be recorded beside 301.
  sink_.whileOpen = [](const zr::ui::AlertContent&) { ReportLoopException(std::make_exception_ptr(std::bad_alloc())); };
  ReportLoopException(std::make_exception_ptr(int32_t{E_FAIL}));
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_EQ(sink_.shown[0].alert, 301);
}

TEST(DescribeEngineErrorTest, GivesTheAppletsTextsInBothLanguages) {
  VARIANT name;
  VariantInit(&name);
  V_VT(&name) = VT_BSTR;
  // The variant owns this string, and VariantClear at the end frees it. The two number variants
  // own nothing and need no clearing, while the plain string made below has to be freed by itself.
  V_BSTR(&name) = SysAllocString(u"user.dic");
  VARIANT hr;
  VariantInit(&hr);
  V_VT(&hr) = VT_I4;
  V_I4(&hr) = E_FAIL;
  VARIANT number;
  VariantInit(&number);
  V_VT(&number) = VT_I4;
  V_I4(&number) = 0x1234;
  BSTR own = SysAllocString(u"own text");

  // A number standing where the text expects a name is shown in hexadecimal.
  EXPECT_EQ(DescribeEngineError(1, &number, nullptr, nullptr, nullptr, nullptr), "Cannot find the dictionary '0x1234'");
  EXPECT_EQ(DescribeEngineError(13, &hr, nullptr, nullptr, nullptr, nullptr),
            "Unknown error message (HRESULT = E_FAIL).");
  // A message number without a text lists its four arguments by position. A missing one leaves its
  // place empty, hence the two commas at the end, and the engine's own text follows in brackets.
  EXPECT_EQ(DescribeEngineError(8, &name, &number, nullptr, nullptr, own),
            "Unknown error message (#8,user.dic,0x1234,,)- [own text]");
  EXPECT_EQ(DescribeEngineError(8, nullptr, nullptr, nullptr, nullptr, nullptr), "Unknown error message (#8,,,,)- []");
  // This text has no place for an argument, so the name passed in is left out.
  EXPECT_EQ(DescribeEngineError(104, &name, nullptr, nullptr, nullptr, nullptr),
            "More semantic atoms than translation engine can use.");
  {
    LanguageScope japanese(kUILanguageJapanese);
    EXPECT_EQ(DescribeEngineError(13, &hr, nullptr, nullptr, nullptr, nullptr),
              "原因不明のエラーです (HRESULT = E_FAIL).");
    EXPECT_EQ(DescribeEngineError(5, &name, nullptr, nullptr, nullptr, nullptr),
              "辞書 'user.dic' のフォーマットは認識できません。");
    EXPECT_EQ(DescribeEngineError(8, &name, nullptr, nullptr, nullptr, own),
              "原因不明のエラーです (#8,user.dic,,,)- [own text]");
    EXPECT_EQ(DescribeEngineError(129, &name, nullptr, nullptr, nullptr, nullptr), "の語尾が '' になっていません。");
    EXPECT_EQ(DescribeEngineError(1, &name, nullptr, nullptr, nullptr, nullptr), "辞書 'user.dic' が見つかりません");
  }
  SysFreeString(own);
  VariantClear(&name);
}

TEST(DescribeEngineErrorTest, FieldLabels) {
  EXPECT_EQ(UDValidationFieldLabel(0, 1), "Gross POS. ");
  EXPECT_EQ(UDValidationFieldLabel(1, 13), "原語");
  EXPECT_EQ(UDValidationFieldLabel(0, 29), "EAdvLex");
  // 14 and 20 lie between numbers that do have labels, 13 and 29, so gaps inside the range must
  // give an empty label just as 0 and 30 do.
  for (LONG empty : {0, 14, 20, 30}) EXPECT_EQ(UDValidationFieldLabel(0, empty), "") << empty;
}

// Fonts page on fake fonts: a Japanese face, a Latin face, a Korean face and a vertical family.
class FontChoiceTest : public CommonPrefsTest {
 protected:
  static std::vector<zr::ui::InstalledFace> Faces() {
    zr::ui::InstalledFace gothic{"IPAGothic", true};
    gothic.latin = gothic.japanese = true;
    zr::ui::InstalledFace mincho{"IPAMincho", true};
    mincho.latin = mincho.japanese = true;
    zr::ui::InstalledFace sans{"DejaVu Sans", true};
    sans.latin = true;
    zr::ui::InstalledFace korean{"Baekmuk Gulim", true};
    korean.korean = true;
    // The face is marked Japanese like the ordinary ones, so its "@" name is what keeps it from
    // being offered.
    zr::ui::InstalledFace vertical{"@IPAGothic", true};
    vertical.japanese = true;
    // The Latin face comes first, so a Japanese default picked merely by position would be DejaVu
    // Sans and fail the tests below.
    return {sans, gothic, mincho, korean, vertical};
  }
  // The default size is 10 points at 96 pixels per inch, which the heights in the size test build
  // on. Code page 950 is the one reported as missing, and it is what makes Chinese show the note.
  FontChoiceTest() : fonts_(Faces(), 10, 96), choice_(fonts_, prefs_, [](UINT page) { return page != 950; }) {}

  bool Stored(const char* language, LOGFONTA* font = nullptr) {
    std::vector<BYTE> record;
    if (!prefs_.GetBinaryValue(language, record)) return false;
    // A record is the whole font structure: five four-byte numbers, eight single bytes and a
    // 32-byte face name make 60.
    EXPECT_EQ(record.size(), 60u);
    if (font) *font = *zr::ui::LogFontFromRecord(record);
    return true;
  }

  InstalledFontEnvironment fonts_;
  ZRPrefsFile_FontPrefs prefs_;
  // This keeps references to the two members above, so it must stay declared after them: it is
  // then built last and destroyed first.
  FontChoice choice_;
};

TEST_F(FontChoiceTest, LanguagesAreTheFirstListThenNewOnesOfTheSecond) {
  // "Japanese" is already listed, and "Eng" is dropped because "English" begins with it. A short
  // name in the second list can therefore be hidden by a longer one.
  choice_.SetLanguages({"English", "Japanese"}, {"Japanese", "Korean", "Eng"});
  EXPECT_EQ(choice_.Languages(), (std::vector<std::string>{"English", "Japanese", "Korean"}));
  LanguageScope japanese(kUILanguageJapanese);
  EXPECT_EQ(LanguageDisplayName("Korean"), "韓国語");
  EXPECT_EQ(LanguageDisplayName("Klingon"), "Klingon");
}

TEST_F(FontChoiceTest, OffersEachFaceOnceWithoutVerticalOrUnencodableNames) {
  std::vector<zr::ui::InstalledFace> faces = Faces();
  faces.push_back(faces[1]);
  faces.push_back({"Noto Sans ગુજરાતી", true});
  EXPECT_EQ(OfferedFaceNames(faces),
            (std::vector<std::string>{"DejaVu Sans", "IPAGothic", "IPAMincho", "Baekmuk Gulim"}));
  // The 31 bytes leave room for the closing zero in the 32 bytes of the face name field.
  EXPECT_EQ(CutFaceName("A Face Name Longer Than Thirty-One Bytes"), "A Face Name Longer Than Thirty-");
  // 10 ASCII bytes then eight three-byte letters: the cut falls after the seventh, at byte 31,
  // and one byte later it falls before the letter that would cross byte 31.
  EXPECT_EQ(CutFaceName("0123456789ゴシックゴシック"), "0123456789ゴシックゴシッ");
  // Eleven ASCII bytes and six letters make 29 bytes; a seventh letter would end at byte 32, so
  // the result stays two bytes short of the limit.
  EXPECT_EQ(CutFaceName("01234567890ゴシックゴシック"), "01234567890ゴシックゴシ");
}

TEST_F(FontChoiceTest, LeavingAChangedFaceWritesTheFontWithDefaultCharset) {
  choice_.SetLanguages({"English", "Japanese"}, {});
  choice_.SelectLanguage(1);
  const LOGFONTA before = choice_.CurrentFont();
  EXPECT_EQ(zr::ui::FaceName(before), "IPAGothic");
  EXPECT_FALSE(choice_.DefaultFontDiffers());
  choice_.ChangeFace("IPAMincho");
  EXPECT_TRUE(choice_.DefaultFontDiffers());
  // A change stays in memory while its language is selected; the move to another language on the
  // next line is what writes it.
  EXPECT_FALSE(Stored("Japanese"));
  choice_.SelectLanguage(0);
  LOGFONTA stored;
  ASSERT_TRUE(Stored("Japanese", &stored));
  EXPECT_EQ(zr::ui::FaceName(stored), "IPAMincho");
  EXPECT_EQ(stored.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(stored.lfHeight, before.lfHeight);
  // Joined with "or", the values give 0 only if each of them is 0, so one check covers them all.
  EXPECT_EQ(stored.lfWidth | stored.lfEscapement | stored.lfOrientation, 0);
  EXPECT_EQ(stored.lfOutPrecision | stored.lfClipPrecision | stored.lfQuality | stored.lfPitchAndFamily, 0);
  // Coming back shows the edited font.
  choice_.SelectLanguage(1);
  EXPECT_EQ(zr::ui::FaceName(choice_.CurrentFont()), "IPAMincho");
}

TEST_F(FontChoiceTest, SizesAndTheDefaultFont) {
  choice_.SetLanguages({"English"}, {});
  choice_.SelectLanguage(0);
  // At 96 pixels per inch 10 points are 13.33 pixels, but a height is a whole number. A height of
  // 13 comes back as 9.75 points, so the size has to be rounded.
  EXPECT_EQ(choice_.PointSize(), 10);
  choice_.ChangeSize(15);  // not among the offered sizes: the page selects none
  // 15 points times 96 pixels over 72 points per inch is 20 pixels, negative because the height is
  // that of the characters.
  EXPECT_EQ(choice_.CurrentFont().lfHeight, -20);
  EXPECT_EQ(choice_.PointSize(), 15);
  choice_.ChangeSize(0x10000 + 12);  // low 16 bits
  EXPECT_EQ(choice_.PointSize(), 12);
  choice_.Save();
  EXPECT_TRUE(Stored("English"));
  // Back to the default: the stored value is deleted when saved.
  choice_.UseDefaultFont();
  EXPECT_FALSE(choice_.DefaultFontDiffers());
  // Going back to the default changes the current font alone; the value from the earlier save
  // remains until the page is saved again.
  EXPECT_TRUE(Stored("English"));
  choice_.Save();
  EXPECT_FALSE(Stored("English"));
}

TEST_F(FontChoiceTest, MissingCodePageShowsTheNoteInTheInterfaceFont) {
  choice_.SetLanguages({"Chinese"}, {});
  choice_.SelectLanguage(0);
  EXPECT_EQ(choice_.SampleText(), "The codepage needed to display this language is not installed.");
  EXPECT_EQ(choice_.FieldLanguage(), "English");
  EXPECT_TRUE(LogFontsEqual(choice_.CurrentFont(), ReadLanguageLogFont(fonts_, prefs_, "English", false)));
  LanguageScope japanese(kUILanguageJapanese);
  // Taking the same index again is not skipped: the language is left and entered anew, and the
  // note and its font then follow the interface language that now applies.
  choice_.SelectLanguage(0);
  EXPECT_EQ(choice_.FieldLanguage(), "Japanese");
  EXPECT_TRUE(LogFontsEqual(choice_.CurrentFont(), ReadLanguageLogFont(fonts_, prefs_, "Japanese", false)));
  // Leaving it stores the note's font for Chinese, which differs from Chinese's own default.
  choice_.SelectLanguage(-1);
  // The expectation is worked out from the two fonts because it depends on the faces installed: if
  // both languages came to the same font, nothing would be stored.
  EXPECT_EQ(Stored("Chinese"), !LogFontsEqual(ReadLanguageLogFont(fonts_, prefs_, "Japanese", false),
                                              ReadLanguageLogFont(fonts_, prefs_, "Chinese", false)));
}

TEST_F(FontChoiceTest, NoLanguagesSavesNothing) {
  choice_.SetLanguages({}, {});
  choice_.SelectLanguage(0);
  // Index 0 lies outside an empty list and counts as no selection.
  EXPECT_EQ(choice_.SelectedIndex(), -1);
  choice_.Save();
  // The empty name is looked up too, since a save that went ahead without a language would leave
  // its font there.
  for (const char* language : {"", "English"}) EXPECT_FALSE(Stored(language));
}

}  // namespace
}  // namespace prefdeck
