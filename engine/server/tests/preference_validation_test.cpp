// Tests of preference validation, its failure reports, and dictionary naming by suffix and ID.
#include <gtest/gtest.h>

#include <new>

#include "engine/text/zrej_flex_lexer.h"
#include "engine/dictionary/corrupt_dictionary.h"
#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/server/dictionary_naming.h"
#include "engine/server/error_table.h"
#include "engine/server/preference_failures.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/text/user_canceled_exception.h"
#include "platform/kernel/file_errors.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

using namespace zr::testing;
using zr::Bstr;

// Checks how dictionary names and IDs are classified, and how validating a preference set turns a
// loader's exceptions into logged errors. The naming tests call free functions and the name tests
// of a preferences object; the function here runs one such test, given as a member pointer, on a
// fresh object. The validation tests share a fixture in which a scripted loader takes the place of
// dictionary loading and a recording logger collects the reports. A test there sets preferences or
// makes the loader throw, validates, and then looks at the HRESULT, the logger's records and the
// stored preferences.
LONG NameTest(HRESULT (TranslationPreferences::*test)(BSTR, LONG*), std::u16string_view name) {
  auto prefs = NewPreferences();
  Bstr text(name);
  // -1 is neither of the expected answers 0 and 1, so a call that returns S_OK without writing its
  // result makes the comparison fail.
  LONG valid = -1;
  // A view without a data pointer is passed as a null BSTR. The literal u"" has a data pointer, so
  // the empty name in the tables takes the other branch.
  EXPECT_EQ(((*prefs).*test)(name.data() ? text.Get() : nullptr, &valid), S_OK);
  return valid;
}

// Three-slash file locators name absolute paths; a drive path keeps its own form, and a locator
// written with one slash too many (as older default sets were) still names the same path.
TEST(DictionaryNaming, FileLocatorsAndPaths) {
  const struct {
    std::u16string_view locator;
    std::u16string_view path;
  } toPath[] = {
      {u"file:///tmp/x.tdej", u"/tmp/x.tdej"},
      {u"file:////tmp/x.tdej", u"/tmp/x.tdej"},
      {u"file:///C:/Other/a.sdej", u"C:/Other/a.sdej"},
      {u"file:///C:\\Dicts\\tech.tdej", u"C:\\Dicts\\tech.tdej"},
      {u"file:///", u""},
      {u"relative/x.tdej", u"relative/x.tdej"},
      {u"/already/a/path.tdej", u"/already/a/path.tdej"},
      {u"FILE:///tmp/x.tdej", u"FILE:///tmp/x.tdej"},
      {u"builtin://Zorvander E to J Dictionary.sdej", u"builtin://Zorvander E to J Dictionary.sdej"},
  };
  for (const auto& c : toPath) {
    EXPECT_EQ(PathOfFileLocator(c.locator), c.path) << zr::Utf16ToUtf8(c.locator);
    // The UTF-16 and UTF-8 overloads must agree on every row.
    EXPECT_EQ(PathOfFileLocator(zr::Utf16ToUtf8(c.locator)), zr::Utf16ToUtf8(c.path)) << zr::Utf16ToUtf8(c.locator);
  }
  // An absolute path brings its own third slash, whereas a drive path or a relative path has all
  // three put in front of it.
  const struct {
    std::u16string_view path;
    std::string_view locator;
  } toLocator[] = {
      {u"/tmp/x.tdej", "file:///tmp/x.tdej"},
      {u"C:\\Dicts\\tech.tdej", "file:///C:\\Dicts\\tech.tdej"},
      {u"relative.tdej", "file:///relative.tdej"},
  };
  for (const auto& c : toLocator) EXPECT_EQ(FileLocatorOf(zr::Utf16ToUtf8(c.path)), c.locator);
}

TEST(DictionaryNaming, KindsBySuffix) {
  using P = TranslationPreferences;
  // The four numbers are the expected answers of the four name tests. No row has more than one of
  // them set, so the kinds exclude each other here.
  struct Case {
    std::u16string_view name;
    LONG system, technical, user, tma;
  };
  // The rows fix three rules: letter case does not matter (.TD, .TDEJ), a bare suffix counts as a
  // name, and the suffix must end the whole string. So x.sdejx has no kind, and neither has
  // C:\dir.tdej\file, where the suffix belongs to a folder.
  const Case cases[] = {
      {u".sdej", 1, 0, 0, 0},
      {u"builtin://Zorvander E to J Dictionary.sdej", 1, 0, 0, 0},
      {u".td", 0, 1, 0, 0},
      {u".TD", 0, 1, 0, 0},
      {u"C:\\Dicts\\medical.tdej", 0, 1, 0, 0},
      {u"file:///C:/Dicts/MEDICAL.TDEJ", 0, 1, 0, 0},
      {u"my.zruej", 0, 0, 1, 0},
      {u"memory.TMA", 0, 0, 0, 1},
      {u"memory.tmaej", 0, 0, 0, 1},
      {u"noextension", 0, 0, 0, 0},
      {u"x.sdejx", 0, 0, 0, 0},
      {u"C:\\dir.tdej\\file", 0, 0, 0, 0},
      {u"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string label = zr::Utf16ToUtf8(c.name);
    EXPECT_EQ(NameTest(&P::IsSystemDictionaryName, c.name), c.system) << label;
    EXPECT_EQ(NameTest(&P::IsTechnicalDictionaryName, c.name), c.technical) << label;
    EXPECT_EQ(NameTest(&P::IsUserDictionaryName, c.name), c.user) << label;
    EXPECT_EQ(NameTest(&P::IsTMADictionaryName, c.name), c.tma) << label;
  }
  auto prefs = NewPreferences();
  LONG valid = -1;
  // A null name is an ordinary "no" with S_OK; a missing result pointer is the caller's error and
  // gives E_POINTER.
  EXPECT_EQ(prefs->IsSystemDictionaryName(nullptr, &valid), S_OK);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(prefs->IsUserDictionaryName(nullptr, nullptr), E_POINTER);
}

TEST(DictionaryNaming, SuffixListInItsPublishedOrder) {
  // Order and letter case are both compared. The list is narrower than what the name tests accept:
  // memory.tmaej counts as a TMA name, yet .tmaej is not listed.
  auto prefs = NewPreferences();
  zr::Variant suffixes;
  ASSERT_EQ(prefs->get_DictionarySuffixes(suffixes.Get()), S_OK);
  ASSERT_EQ(V_VT(suffixes.Get()), VT_ARRAY | VT_BSTR);
  std::vector<std::u16string> listed;
  for (LONG i = 0; i < 5; ++i) {
    zr::Bstr text;
    // SafeArrayGetElement hands out a copy of the string, which the Bstr then owns and frees.
    ASSERT_EQ(SafeArrayGetElement(V_ARRAY(suffixes.Get()), &i, text.ReleaseAndGetAddressOf()), S_OK);
    listed.push_back(text.Text());
  }
  EXPECT_EQ(listed, (std::vector<std::u16string>{u".zruej", u".sdej", u".tdej", u".TD", u".TMA"}));
  LONG upper = 0;
  // The loop reads exactly five elements and would not notice a sixth; an upper bound of 4 rules
  // that out.
  SafeArrayGetUBound(V_ARRAY(suffixes.Get()), 1, &upper);
  EXPECT_EQ(upper, 4);
}

// Pins the edges between ranges: 99 is still a system ID and 100 is already a technical one, 998
// is not technical, and 9999 is not a user ID although 30000 is.
TEST(DictionaryNaming, KindsByID) {
  EXPECT_TRUE(IsSystemDictionaryID(1));
  EXPECT_TRUE(IsSystemDictionaryID(99));
  EXPECT_FALSE(IsSystemDictionaryID(100));
  EXPECT_TRUE(IsTechnicalDictionaryID(100));
  EXPECT_FALSE(IsTechnicalDictionaryID(998));
  EXPECT_TRUE(IsUserDictionaryID(30000));
  EXPECT_FALSE(IsUserDictionaryID(9999));
}

// A preference set with a dictionary list, validated with a loader that runs `onLoad`.
class Validation : public ::testing::Test {
 protected:
  // The loader comes first because the preferences object is built on it. The fixture keeps its
  // own shared pointer, so a test can still change the loader's hooks afterwards.
  void SetUp() override {
    loader_ = std::make_shared<ScriptedLoader>();
    prefs_ = NewPreferences(loader_);
    logger_ = zr::MakeObject<RecordingErrorLogger>();
  }
  HRESULT Validate() { return prefs_->Validate(logger_->AsDispatch()); }
  // Makes the next load throw: the hook ignores its arguments and calls raise, so the exception
  // leaves the loader in the middle of Validate. The hook holds a copy of raise and does not
  // depend on the caller's object.
  void FailLoadingWith(std::function<void()> raise) {
    loader_->onLoad = [raise](const PreferencesAccessor&, IUnknown*, DecorePrefs&) { raise(); };
  }

  std::shared_ptr<ScriptedLoader> loader_;
  zr::ComPtr<TranslationPreferences> prefs_;
  zr::ComPtr<RecordingErrorLogger> logger_;
};

TEST_F(Validation, GoodSetValidatesAndStaysCachedForTheNextUser) {
  Set(*prefs_, u"Dictionary_0", u"builtin://Zorvander E to J Dictionary.sdej");
  EXPECT_EQ(Validate(), S_OK);
  EXPECT_TRUE(logger_->errors.empty());
  // The second Validate and the later request for the cached record must both use the first load's
  // result, so the load count stays at 1.
  EXPECT_EQ(Validate(), S_OK);
  EXPECT_EQ(loader_->loads, 1);
  std::shared_ptr<const DecorePrefs> record;
  ASSERT_EQ(prefs_->GetCachedDecorePrefs(nullptr, &record, FALSE), S_OK);
  EXPECT_EQ(loader_->loads, 1);
}

TEST_F(Validation, RestoresEmptyFlagsEvenWhenValidationFails) {
  Set(*prefs_, u"HandleInputEMailPrefixes", u"");
  // The loader fails, yet the empty flag reads 1 afterwards, so filling in flags must not depend
  // on a successful load. The second flag checked was not set by this test at all.
  FailLoadingWith([] { throw NoSystemDictionarySpecified{}; });
  EXPECT_EQ(Validate(), E_FAIL);
  EXPECT_EQ(Get(*prefs_, u"HandleInputEMailPrefixes"), u"1");
  EXPECT_EQ(Get(*prefs_, u"AutomaticallyAdjustLearningValuesBasedOnUserActions"), u"1");
  Set(*prefs_, u"HandleInputEMailPrefixes", u"0");
  // An explicit 0 is a user's choice and must survive; just the empty value is filled in. The
  // result is ignored because the loader still throws.
  Validate();
  EXPECT_EQ(Get(*prefs_, u"HandleInputEMailPrefixes"), u"0");
}

TEST_F(Validation, OldSystemDictionaryEntryIsReplacedWithAWarning) {
  Set(*prefs_, u"Dictionary_0", u"file:///C:/Old/Engine.SD");
  Set(*prefs_, u"Dictionary_1", u"C:\\Dicts\\mine.zruej");
  EXPECT_EQ(Validate(), S_OK);
  EXPECT_EQ(Get(*prefs_, u"Dictionary_0"), u"builtin://Zorvander E to J Dictionary.sdej");
  EXPECT_EQ(Get(*prefs_, u"Dictionary_1"), u"C:\\Dicts\\mine.zruej");
  // Get answers <absent> for a name that is not stored, so the empty string means that Validate
  // left an empty entry after the two dictionaries.
  EXPECT_EQ(Get(*prefs_, u"Dictionary_2"), u"");
  // A replaced entry gives a warning and leaves the result S_OK, unlike the failures below, which
  // give E_FAIL.
  ASSERT_EQ(logger_->errors.size(), 1u);
  EXPECT_EQ(logger_->errors[0].severity, kSeverityWarning);
  EXPECT_EQ(logger_->errors[0].code, 32);
  EXPECT_EQ(logger_->errors[0].summary, "Preference has been modified to use a newer dictionary.");
}

// A reader's error as the dictionary loader passes it on: with the dictionary's name.
template <class Error>
Error Named(const char* what, const char* name) {
  // The error is returned by value and thrown by the caller, so it keeps its own type, which
  // decides the reported code.
  Error error(what);
  error.SetDictionaryName(name);
  return error;
}

TEST_F(Validation, EachFailureIsReportedWithItsCode) {
  struct Case {
    const char* label;
    std::function<void()> raise;
    LONG severity;
    LONG code;
    std::string summary;
  };
  // The type thrown decides severity, code and words. A user cancel is the one row with severity
  // 2. Damaged linguistic tables, too many tokens and scanner failures share code 23 and differ in
  // the text between the brackets. The last row throws a std::string, which no handler for
  // std::exception would catch, and must still end as code 9999.
  const Case cases[] = {
      {"no system dictionary", [] { throw NoSystemDictionarySpecified{}; }, 3, 11, "No System Dictionary specified."},
      {"two system dictionaries", [] { throw TooManySystemDictionariesSpecified{}; }, 3, 12,
       "More than one System Dictionary specified."},
      {"duplicate technical ID", [] { throw MoreThanOneTDWithSameIDSpecified{}; }, 3, 18,
       "More than one Technical Dictionary for a particular field specified (duplicate ID)."},
      {"no learning directory", [] { throw UseLearningButNoLearningDirectorySpecified{}; }, 3, 17,
       "The defined Learning directory doesn't exist, or isn't accessible."},
      {"relative learning directory", [] { throw LearningDirectoryNotFullPath{u"Learn"}; }, 3, 26,
       "The Learning Directory 'Learn' must be a full path name."},
      {"raised HRESULT", [] { throw zr::ComError(STG_E_ACCESSDENIED); }, 3, 13,
       "Unknown error message (HRESULT = 0x80030005)."},
      // The words say what the reader found: the table's words for code 6 speak of a file of
      // another type.
      {"corrupt dictionary", [] { throw Named<CorruptDictionary>("corrupt dictionary: bad header", "/d/bad.tdej"); }, 3,
       6, "The dictionary '/d/bad.tdej' cannot be read: corrupt dictionary: bad header."},
      {"corrupt dictionary met without its name", [] { ThrowCorruptDictionary("bad header"); }, 3, 6,
       "A dictionary in use cannot be read: corrupt dictionary: bad header."},
      {"dictionary of an older format",
       [] { throw Named<OldUnsupportedFormatDictionary>("older than 4.0", "/d/old.tdej"); }, 3, 4,
       "The dictionary '/d/old.tdej' is too old a format (not supported)."},
      {"user cancel", [] { throw UserCanceledException{}; }, 2, 7, "Translation canceled (by user)."},
      {"file not found", [] { throw FileNotFoundException("gone.udej"); }, 3, 1,
       "Cannot find the dictionary 'gone.udej'"},
      {"other file error", [] { throw FileAccessDenied("locked.udej"); }, 3, 2,
       "Cannot open the dictionary 'locked.udej'"},
      {"missing linguistic table",
       [] { throw zr::MissingLinguisticTable("transfer rules", "/opt/zr/share/transfer.bin"); }, 3, 21,
       "Cannot find a required system dictionary."},
      {"damaged linguistic table", [] { zr::ThrowCorruptLinguisticData("transfer rules: row 7: no trigger code"); }, 3,
       23, "Internal Translation Engine error - [corrupt linguistic data: transfer rules: row 7: no trigger code]."},
      {"too many tokens", [] { throw TokenIdsExhausted(); }, 3, 23,
       "Internal Translation Engine error - [the text is too long for one translation (more than 16777215 "
       "tokens)]."},
      {"scanner failure", [] { throw ScannerError("out of dynamic memory in yy_create_buffer()"); }, 3, 23,
       "Internal Translation Engine error - [the English scanner failed: out of dynamic memory in "
       "yy_create_buffer()]."},
      {"out of memory", [] { throw std::bad_alloc(); }, 3, 15, "Out of memory (or some similar non-specific error)."},
      {"anything else", [] { throw std::string("not an engine failure"); }, 3, 9999,
       "Unknown translation engine error."},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp once per test, so the loop calls it again to give each case a new
    // logger and preferences object. Without this the second case would find two errors instead of
    // one.
    SetUp();
    FailLoadingWith(c.raise);
    EXPECT_EQ(Validate(), E_FAIL) << c.label;
    // This must be an ASSERT, because the lines after it read errors[0]; a failure here ends the
    // whole test, later cases included.
    ASSERT_EQ(logger_->errors.size(), 1u) << c.label;
    EXPECT_EQ(logger_->errors[0].severity, c.severity) << c.label;
    EXPECT_EQ(logger_->errors[0].code, c.code) << c.label;
    EXPECT_EQ(logger_->errors[0].summary, c.summary) << c.label;
  }
}

TEST_F(Validation, AlreadyReportedFailureIsNotReportedAgain) {
  // This exception still fails the validation, but adds no record, so that one failure does not
  // appear twice in the log.
  FailLoadingWith([] { throw FailureAlreadyReported(); });
  EXPECT_EQ(Validate(), E_FAIL);
  EXPECT_TRUE(logger_->errors.empty());
}

TEST_F(Validation, FailingLoggerDoesNotChangeTheResult) {
  // The logger records the error and then answers with a failure of its own; Validate must still
  // return E_FAIL and not the logger's E_UNEXPECTED.
  logger_->result = E_UNEXPECTED;
  FailLoadingWith([] { throw NoSystemDictionarySpecified{}; });
  EXPECT_EQ(Validate(), E_FAIL);
  EXPECT_EQ(logger_->errors.size(), 1u);
}

TEST_F(Validation, NullErrorInterfaceReportsNothingButFailsTheSame) {
  FailLoadingWith([] { throw MoreThanOneTDWithSameIDSpecified{}; });
  // The casts choose between the IDispatch and IUnknown forms of Validate, and both must cope with
  // having nowhere to report.
  EXPECT_EQ(prefs_->Validate(static_cast<IDispatch*>(nullptr)), E_FAIL);
  EXPECT_EQ(prefs_->Validate(static_cast<IUnknown*>(nullptr)), E_FAIL);
}

TEST_F(Validation, ValidateDictionaryOpensTheNamedFileWithoutItsLocatorPrefix) {
  EXPECT_EQ(prefs_->ValidateDictionary(Bstr(u"file:///C:\\Dicts\\tech.tdej").Get(),
                                       static_cast<IDispatch*>(logger_->AsDispatch())),
            S_OK);
  EXPECT_EQ(prefs_->ValidateDictionary(Bstr(u"plain.zruej").Get(), static_cast<IUnknown*>(nullptr)), S_OK);
  EXPECT_EQ(loader_->opened, (std::vector<std::string>{"C:\\Dicts\\tech.tdej", "plain.zruej"}));
  EXPECT_TRUE(logger_->errors.empty());
}

TEST_F(Validation, ValidateDictionaryFailureIsReportedAndGivesEFail) {
  loader_->onOpen = [](const std::string&, IUnknown*) { throw TooManySystemDictionariesSpecified{}; };
  EXPECT_EQ(prefs_->ValidateDictionary(Bstr(u"x.tdej").Get(), static_cast<IDispatch*>(logger_->AsDispatch())), E_FAIL);
  ASSERT_EQ(logger_->errors.size(), 1u);
  EXPECT_EQ(logger_->errors[0].code, 12);
  EXPECT_EQ(prefs_->ValidateDictionary(Bstr(u"x.tdej").Get(), static_cast<IDispatch*>(nullptr)), E_FAIL);
  // The second failure had no logger to go to, so the count is still 1.
  EXPECT_EQ(logger_->errors.size(), 1u);
}

}  // namespace
