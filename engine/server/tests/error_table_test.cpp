// Tests of the engine's error table, argument formatting and the error reporter.
#include <gtest/gtest.h>

#include "engine/server/error_table.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/translation_error_helper.h"
#include "platform/com/com_error.h"
#include "platform/com/error_info.h"

namespace {

using zr::Bstr;
using zr::testing::RecordingErrorLogger;

// Keeps one VARIANT argument alive for the length of a test. It has no destructor of its own, so
// releasing the string or object stored in it is left to zr::Variant.
struct OwnedVariant {
  zr::Variant value;
  static std::unique_ptr<OwnedVariant> Text(std::u16string_view text) {
    auto v = std::make_unique<OwnedVariant>();
    V_VT(v->value.Get()) = VT_BSTR;
    // The length is passed along because a string view need not end in a null character.
    V_BSTR(v->value.Get()) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return v;
  }
  static std::unique_ptr<OwnedVariant> Of(VARTYPE type, LONG number) {
    auto v = std::make_unique<OwnedVariant>();
    V_VT(v->value.Get()) = type;
    // The number is written to the 32-bit member whatever the type says. That suits VT_I4 and
    // VT_ERROR, which share this storage in the union; a type of another size has to set its own
    // member afterwards.
    V_I4(v->value.Get()) = number;
    return v;
  }
};

// A validation details object as the dictionary browsing service hands it over.
class Details : public zr::ComObject<zr::DualImpl<IUDValidationErrorDetails>> {
 public:
  Details(LONG field, std::u16string inflection, std::u16string misc)
      : field_(field), inflection_(std::move(inflection)), misc_(std::move(misc)) {}
  HRESULT get_FieldCode(LONG* code) override {
    *code = field_;
    // The code is written even when a failure is set, so a caller can notice the failure only by
    // looking at the HRESULT.
    return failure_;
  }
  HRESULT get_WhichInflection(BSTR* text) override {
    *text = SysAllocStringLen(inflection_.data(), static_cast<UINT>(inflection_.size()));
    return S_OK;
  }
  HRESULT get_MiscData(BSTR* text) override {
    *text = SysAllocStringLen(misc_.data(), static_cast<UINT>(misc_.size()));
    return S_OK;
  }
  // Public so that a test can make the object fail after creating it. Only get_FieldCode returns
  // it; the other two getters succeed regardless.
  HRESULT failure_ = S_OK;

 private:
  LONG field_;
  std::u16string inflection_, misc_;
};

// A VT_DISPATCH argument holding the details object (or VT_UNKNOWN when asked).
std::unique_ptr<OwnedVariant> DetailsArg(zr::ComPtr<Details> details, VARTYPE type = VT_DISPATCH) {
  auto v = std::make_unique<OwnedVariant>();
  V_VT(v->value.Get()) = type;
  IDispatch* dispatch = static_cast<IUDValidationErrorDetails*>(details.Get());
  // The variant needs a reference of its own, since the one held by the parameter is given up when
  // this function returns.
  dispatch->AddRef();
  // Also right for VT_UNKNOWN: both pointers occupy the same place in the union, and an IDispatch
  // pointer can be used as an IUnknown pointer.
  V_DISPATCH(v->value.Get()) = dispatch;
  return v;
}

// The first argument takes the place of the file name inside the message. The three arguments
// after it and the closing summary are null, as neither message uses them.
TEST(ErrorTable, FillsTheFileNameOfDictionaryErrors) {
  auto name = OwnedVariant::Text(u"C:\\Dicts\\tech.tdej");
  EXPECT_EQ(ErrorText(1, name->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "Cannot find the dictionary 'C:\\Dicts\\tech.tdej'");
  EXPECT_EQ(ErrorText(26, name->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "The Learning Directory 'C:\\Dicts\\tech.tdej' must be a full path name.");
}

// An argument given to a message that has no place for it must not appear anywhere, so the "x"
// passed with code 7 leaves no trace.
TEST(ErrorTable, MessagesWithoutPlaceholderIgnoreTheArgument) {
  auto name = OwnedVariant::Text(u"x");
  EXPECT_EQ(ErrorText(7, name->value.Get(), nullptr, nullptr, nullptr, nullptr), "Translation canceled (by user).");
  EXPECT_EQ(ErrorText(9999, nullptr, nullptr, nullptr, nullptr, nullptr), "Unknown translation engine error.");
  EXPECT_EQ(ErrorText(173, nullptr, nullptr, nullptr, nullptr, nullptr),
            "The entry cannot be saved because the entries' number exceeds the limit (30,000) or available memory "
            "became low.");
}

// For code 13 the argument is read as an HRESULT when it is a VT_ERROR or a VT_I4: a known value
// is named, another is printed in hex. A text argument is put in as it stands.
TEST(ErrorTable, NamesKnownHResultsAndPrintsOthersInLowerCaseHex) {
  auto denied = OwnedVariant::Of(VT_ERROR, static_cast<LONG>(0x80070005));
  EXPECT_EQ(ErrorText(13, denied->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "Unknown error message (HRESULT = E_ACCESSDENIED).");
  auto other = OwnedVariant::Of(VT_I4, static_cast<LONG>(0x8004ABCD));
  EXPECT_EQ(ErrorText(13, other->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "Unknown error message (HRESULT = 0x8004abcd).");
  auto text = OwnedVariant::Text(u"not a number");
  EXPECT_EQ(ErrorText(13, text->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "Unknown error message (HRESULT = not a number).");
  // Some names carry an explanation after a dash while others, such as E_INVALIDARG, are the bare
  // constant, so callers cannot count on one form.
  EXPECT_EQ(HResultName(static_cast<HRESULT>(0x80030021)), "STG_E_LOCKVIOLATION - A lock violation has occurred");
  EXPECT_EQ(HResultName(E_INVALIDARG), "E_INVALIDARG");
}

// A code without a message of its own yields the number, four arguments parted by commas, and the
// summary in brackets. Null arguments leave their places empty but keep the commas, hence ",,,,"
// for code 8 and "0xff,two,," for code 500.
TEST(ErrorTable, UnknownCodeListsCodeArgumentsAndSummary) {
  EXPECT_EQ(ErrorText(8, nullptr, nullptr, nullptr, nullptr, nullptr), "Unknown error message (#8,,,,)- []");
  auto a = OwnedVariant::Of(VT_I4, 255);
  auto b = OwnedVariant::Text(u"two");
  EXPECT_EQ(ErrorText(500, a->value.Get(), b->value.Get(), nullptr, nullptr, u"why"),
            "Unknown error message (#500,0xff,two,,)- [why]");
}

TEST(ErrorTable, ArgumentsOfOtherTypesAreConvertedToText) {
  auto number = OwnedVariant::Of(VT_I2, 0);
  // Sets the 16-bit member that VT_I2 is read from. The result is decimal "42", whereas a VT_I4
  // such as 255 is printed in hex as 0xff.
  V_I2(number->value.Get()) = 42;
  EXPECT_EQ(ErrorArgText(number->value.Get()), "42");
  // A variant without a value and a null pointer both give empty text, so callers need not tell
  // them apart.
  auto empty = std::make_unique<OwnedVariant>();
  EXPECT_EQ(ErrorArgText(empty->value.Get()), "");
  EXPECT_EQ(ErrorArgText(nullptr), "");
}

// The parts simply follow one another: field 13 is "Source" and the misc text "limit 47", which
// makes "Sourcelimit 47". Any space between parts must come from the parts themselves, as in
// "Gross POS. " for field 1.
TEST(ErrorTable, DetailsTextJoinsFieldInflectionAndMiscWithoutSeparator) {
  auto plain = DetailsArg(zr::MakeObject<Details>(13, u"", u"limit 47"));
  EXPECT_EQ(ErrorText(110, plain->value.Get(), nullptr, nullptr, nullptr, nullptr), "String too long. Sourcelimit 47");
  // Passed as VT_UNKNOWN to show that a details object is recognised under this type too, not just
  // as VT_DISPATCH.
  auto inflected = DetailsArg(zr::MakeObject<Details>(1, u"ran", u"!"), VT_UNKNOWN);
  EXPECT_EQ(ErrorText(105, inflected->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "Invalid characters in field. Gross POS. Inflection = 'ran'. !");
  // An inflection of 256 characters is left out completely, not shortened, and the message ends
  // with the field's description.
  auto longInflection = DetailsArg(zr::MakeObject<Details>(23, std::u16string(256, u'x'), u""));
  EXPECT_EQ(ErrorText(119, longInflection->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "Inflection not valid for this part of speech. Plural");
}

// Three messages take only the misc text "ru" from the details. Field 21 would be described as
// "Japanese", but these sentences contain that word already or have no place for it.
TEST(ErrorTable, FieldAndMiscFillTheirOwnPlaceholders) {
  auto details = DetailsArg(zr::MakeObject<Details>(21, u"", u"ru"));
  EXPECT_EQ(ErrorText(129, details->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "The end of Japanese must be 'ru'");
  EXPECT_EQ(ErrorText(165, details->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "The entry cannot be saved because the end of the Japanese is not 'ru'.");
  EXPECT_EQ(ErrorText(172, details->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "The entry cannot be saved because 'ru' already exists within the User Dictionary.");
  // Text is not a details object, so there is nothing to fill the placeholder with. The message is
  // still built, with two spaces where the description would stand.
  auto notDetails = OwnedVariant::Text(u"plain");
  EXPECT_EQ(ErrorText(162, notDetails->value.Get(), nullptr, nullptr, nullptr, nullptr),
            "The entry cannot be saved when the  is empty.");
}

// Codes outside the table (0, -1 and 30) and code 14 within it give empty text and not an error.
// Some descriptions end in a full stop and a space, others do not, which matters because the
// details text is joined without a separator.
TEST(ErrorTable, FieldDescriptions) {
  const std::pair<LONG, const char*> cases[] = {{1, "Gross POS. "},
                                                {6, "Learning counts. "},
                                                {13, "Source"},
                                                {14, ""},
                                                {21, "Japanese"},
                                                {29, "EAdvLex"},
                                                {30, ""},
                                                {0, ""},
                                                {-1, ""}};
  for (const auto& [code, text] : cases) EXPECT_EQ(UDFieldDescription(code), text) << code;
}

// When the details object refuses to give its field code, the failure reaches the caller as a
// ComError and no message with a gap in it is returned.
TEST(ErrorTable, FailingDetailsObjectIsRaised) {
  auto object = zr::MakeObject<Details>(13, u"", u"");
  object->failure_ = E_ACCESSDENIED;
  auto details = DetailsArg(object);
  EXPECT_THROW(ErrorText(110, details->value.Get(), nullptr, nullptr, nullptr, nullptr), zr::ComError);
}

// With no summary given, the helper makes one from the code and its argument, as ErrorText does.
// The same sentence must reach the logger and remain as the thread's COM error info.
TEST(TranslationErrorHelper, BuildsTheSummaryAndLeavesItAsErrorInfo) {
  auto logger = zr::MakeObject<RecordingErrorLogger>();
  ITranslationErrorHelper helper(logger->AsDispatch());
  auto name = OwnedVariant::Text(u"user.zruej");
  EXPECT_EQ(helper.LogError(3, 2, name->value.Get()), S_OK);
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].severity, 3);
  EXPECT_EQ(logger->errors[0].code, 2);
  EXPECT_EQ(logger->errors[0].arg1, "user.zruej");
  EXPECT_EQ(logger->errors[0].summary, "Cannot open the dictionary 'user.zruej'");

  zr::ComPtr<IErrorInfo> info;
  // S_OK proves that an error object was left, since GetErrorInfo answers S_FALSE when there is
  // none. The call also takes the object away from the thread.
  ASSERT_EQ(GetErrorInfo(0, info.GetAddressOf()), S_OK);
  Bstr description;
  info->GetDescription(description.ReleaseAndGetAddressOf());
  EXPECT_EQ(description.Text(), u"Cannot open the dictionary 'user.zruej'");
}

TEST(TranslationErrorHelper, GivenSummaryPassesUnchanged) {
  auto logger = zr::MakeObject<RecordingErrorLogger>();
  ITranslationErrorHelper helper(logger->AsDispatch());
  helper.LogError(2, 1, nullptr, nullptr, nullptr, nullptr, u"my own words");
  ASSERT_EQ(logger->errors.size(), 1u);
  // A summary from the caller wins over the table's message for code 1.
  EXPECT_EQ(logger->errors[0].summary, "my own words");
  // The null argument reaches the logger as an empty variant.
  EXPECT_EQ(logger->errors[0].arg1Type, VT_EMPTY);
}

// Reporting is optional: without a logger LogError still returns S_OK, so callers can report
// without testing for one first.
TEST(TranslationErrorHelper, WithoutErrorInterfaceDoesNothing) {
  ITranslationErrorHelper none(nullptr);
  EXPECT_FALSE(none.HasErrorInterface());
  EXPECT_EQ(none.LogError(3, 1), S_OK);
  // An object that is no error logger counts as none.
  auto notALogger = zr::MakeObject<Details>(1, u"", u"");
  // The object does have a dispatch interface but not the logger's, so a pointer that is not null
  // is no proof of a logger; the helper has to ask for the interface.
  ITranslationErrorHelper wrong(static_cast<IUDValidationErrorDetails*>(notALogger.Get()));
  EXPECT_FALSE(wrong.HasErrorInterface());
}

// A failure returned by the logger itself is not swallowed: LogError throws, and the exception
// carries the logger's own HRESULT unchanged.
TEST(TranslationErrorHelper, FailingCallerIsRaised) {
  auto logger = zr::MakeObject<RecordingErrorLogger>();
  logger->result = RPC_E_DISCONNECTED;
  ITranslationErrorHelper helper(logger->AsDispatch());
  try {
    helper.LogError(3, 11);
    FAIL() << "no exception";
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    EXPECT_EQ(hr, RPC_E_DISCONNECTED);
  }
}

// A known page such as 932 returns true and reports nothing. An unknown one returns false and is
// reported with its number in hex: 12345 is 0x3039.
TEST(CheckCodePage, KnownPagePassesAndMissingOneIsReportedAsError33) {
  auto logger = zr::MakeObject<RecordingErrorLogger>();
  EXPECT_TRUE(CheckCodePage(logger->AsDispatch(), 932));
  EXPECT_TRUE(logger->errors.empty());
  EXPECT_FALSE(CheckCodePage(logger->AsDispatch(), 12345));
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].severity, kSeverityError);
  EXPECT_EQ(logger->errors[0].code, 33);
  EXPECT_EQ(logger->errors[0].summary, "Missing required code page: '0x3039'");
  // Without a logger the answer is the same; only the report is dropped.
  EXPECT_FALSE(CheckCodePage(nullptr, 12345));
}

}  // namespace
