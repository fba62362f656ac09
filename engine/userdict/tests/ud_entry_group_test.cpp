// Entry groups: field access with its range checks, copies, comparison by learned weight, the
// reading back into records, and validation reports on a caller's error interface.
#include "engine/userdict/ud_entry_group.h"
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/userdict/ud_validation_reports.h"
#include "engine/userdict/tests/entry_fixtures.h"
#include "platform/com/com_values.h"

namespace {

// One LogError call as the tests see it: the plain arguments, plus what the details object in the
// first VARIANT gave. Without such an object field stays at -1 and misc and entry stay empty,
// which differs from a report on field 0.
struct LoggedError {
  LONG severity;
  LONG code;
  LONG field;
  std::u16string misc;
  std::u16string message;
  zr::ComPtr<IDispatch> entry;
};

// A caller's error interface that keeps what it is told, or fails every call.
class ErrorLog : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT, VARIANT, VARIANT, BSTR message) override {
    if (FAILED(failure)) return failure;
    LoggedError logged{severity, code, -1, u"", zr::Bstr(std::u16string_view(message)).Text(), {}};
    zr::ComPtr<IUDValidationErrorDetails> details;
    // The type tag is read before the pointer, because V_DISPATCH means something only under
    // VT_DISPATCH, and the null test comes before the call through it. An object without the
    // details interface is no error here: the report is still kept.
    if (V_VT(&arg1) == VT_DISPATCH && V_DISPATCH(&arg1) &&
        SUCCEEDED(
            V_DISPATCH(&arg1)->QueryInterface(IID_IUDValidationErrorDetails, details.ReleaseAndGetVoidAddress()))) {
      details->get_FieldCode(&logged.field);
      zr::Bstr misc;
      details->get_MiscData(misc.ReleaseAndGetAddressOf());
      logged.misc = misc.Text();
      details->get_WhichEntry(logged.entry.ReleaseAndGetAddressOf());
    }
    errors.push_back(std::move(logged));
    return S_OK;
  }
  std::vector<LoggedError> errors;
  HRESULT failure = S_OK;
};

zr::ComPtr<ErrorLog> NewLog() {
  zr::ComPtr<ErrorLog> log;
  log.Attach(new ErrorLog);
  return log;
}

// Adds no reference, so the ComPtr that holds the log must outlive the call this pointer is passed
// to.
IDispatch* DispatchOf(ErrorLog* log) { return static_cast<ITranslationError*>(log); }

// Uses EXPECT_EQ because a fatal gtest check compiles only in a function that returns void. After
// a failed Clone the test therefore goes on with whatever pointer copy holds.
zr::ComPtr<IUDEntryGroup> CloneOf(IUDEntryGroup* group) {
  zr::ComPtr<IUDEntryGroup> copy;
  EXPECT_EQ(group->Clone(copy.ReleaseAndGetAddressOf()), S_OK);
  return copy;
}

// Each row runs one put and get pair through member pointers: a value at the edge of the range is
// stored, then its neighbour outside is refused with E_FAIL. For GrossPOS, 1 and 7 are taken and 0
// and 8 refused.
TEST(UDEntryGroupFields, PutsCheckTheirRangeAndLeaveTheRecordOnRefusal) {
  struct Case {
    const char* name;
    HRESULT (IUDEntryGroup::*put)(LONG);
    HRESULT (IUDEntryGroup::*get)(LONG*);
    LONG accepted;
    LONG refused;
  };
  const Case cases[] = {
      {"part of speech below", &IUDEntryGroup::put_GrossPOS, &IUDEntryGroup::get_GrossPOS, 1, 0},
      {"part of speech above", &IUDEntryGroup::put_GrossPOS, &IUDEntryGroup::get_GrossPOS, 7, 8},
      {"verb subtype", &IUDEntryGroup::put_VerbSubtype, &IUDEntryGroup::get_VerbSubtype, 9, 10},
      {"preposition subtype", &IUDEntryGroup::put_PrepositionSubtype, &IUDEntryGroup::get_PrepositionSubtype, 2, 3},
      {"adjective subtype", &IUDEntryGroup::put_AdjectiveSubtype, &IUDEntryGroup::get_AdjectiveSubtype, 2, 3},
      {"always use", &IUDEntryGroup::put_AlwaysUse, &IUDEntryGroup::get_AlwaysUse, 2, 3},
      {"always use negative", &IUDEntryGroup::put_AlwaysUse, &IUDEntryGroup::get_AlwaysUse, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
    ASSERT_EQ((group.Get()->*c.put)(c.accepted), S_OK);
    // A refused value changes nothing, not even the validation result.
    HRESULT before = group->Validate(nullptr, nullptr);
    EXPECT_EQ((group.Get()->*c.put)(c.refused), E_FAIL);
    // No row accepts -99, so a get that writes nothing cannot pass for a right answer.
    LONG value = -99;
    EXPECT_EQ((group.Get()->*c.get)(&value), S_OK);
    EXPECT_EQ(value, c.accepted);
    // Compared with the result taken before the refusal and not with S_OK, because a row may leave
    // the entry invalid on its own, as a verb subtype of 9 on a noun does.
    EXPECT_EQ(group->Validate(nullptr, nullptr), before);
  }
}

// Index 5 with a null pointer gives E_FAIL while index 0 with a null pointer gives E_POINTER,
// which fixes the order of the two checks. The first refused indexes are 5 for source inflections,
// 2 for postpositions and 3 for semantics.
TEST(UDEntryGroupFields, IndexedFieldsCheckTheIndexBeforeTheOutParameter) {
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
  zr::Bstr text;
  LONG number = 0;
  EXPECT_EQ(group->get_SourceInflection(5, nullptr), E_FAIL);
  EXPECT_EQ(group->get_SourceInflection(0, nullptr), E_POINTER);
  EXPECT_EQ(group->get_SourceInflection(-1, text.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(group->put_SourceInflection(5, nullptr), E_FAIL);
  EXPECT_EQ(group->get_LearningValue(5, nullptr), E_FAIL);
  EXPECT_EQ(group->put_LearningFlags(5, 1), E_FAIL);
  EXPECT_EQ(group->get_Postposition(2, text.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(group->put_Postposition(2, nullptr), E_FAIL);
  EXPECT_EQ(group->get_Semantics(3, nullptr), E_FAIL);
  EXPECT_EQ(group->put_Semantics(3, nullptr), E_FAIL);
  // Here the pointer is checked first: part of speech 0, which put_GrossPOS refuses, comes with a
  // null pointer and gives E_POINTER.
  EXPECT_EQ(group->FormCountForPOS(0, nullptr), E_POINTER);
  EXPECT_EQ(group->FormCountForPOS(8, &number), E_FAIL);
  EXPECT_EQ(group->get_GrossPOS(nullptr), E_POINTER);
  EXPECT_EQ(group->Clone(nullptr), E_POINTER);
  // A null text is the empty text.
  EXPECT_EQ(group->put_Translation(nullptr), S_OK);
  EXPECT_EQ(group->get_Translation(text.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(text.Text(), u"");
}

// The count follows the argument, not the group's own part of speech, which the loop leaves alone.
// The table is indexed by pos - 1, so part of speech 3 has 2 forms and 4 has 5.
TEST(UDEntryGroupFields, FormCountsFollowThePartOfSpeech) {
  const LONG expected[] = {1, 1, 2, 5, 1, 1, 1};
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
  for (LONG pos = 1; pos <= 7; ++pos) {
    LONG count = 0;
    EXPECT_EQ(group->FormCountForPOS(pos, &count), S_OK);
    EXPECT_EQ(count, expected[pos - 1]) << pos;
  }
  // A verb has five forms however many are filled.
  group->put_GrossPOS(4);
  LONG count = 0;
  EXPECT_EQ(group->get_FormCount(&count), S_OK);
  EXPECT_EQ(count, 5);
}

// The three records have form 0 filled, only form 1 filled, and no form filled. The last one also
// answers index 0, so callers must look at the text to know whether there is a headword.
TEST(UDEntryGroupFields, HeadwordIsTheFirstFilledForm) {
  UDEntryInOSS_EX plural = Noun(u"");
  plural.SetSourceInflection(1, u"scissors");
  struct Case {
    UDEntryInOSS_EX record;
    LONG index;
    std::u16string text;
  };
  const Case cases[] = {{Noun(), 0, u"cat"}, {plural, 1, u"scissors"}, {Noun(u""), 0, u""}};
  for (const Case& c : cases) {
    zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(c.record);
    LONG index = -1;
    zr::Bstr text;
    EXPECT_EQ(group->get_HeadwordIndex(&index), S_OK);
    EXPECT_EQ(group->get_HeadwordText(text.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(text.Text(), c.text);
  }
  // A put moves the headword.
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(plural);
  zr::Bstr cat(u"cat");
  group->put_SourceInflection(0, cat.Get());
  LONG index = -1;
  group->get_HeadwordIndex(&index);
  EXPECT_EQ(index, 0);
}

// A put answers S_OK and drops its text; the get then returns a fixed answer, "Unknown" for the
// attribute and empty for the texts. Index 7 passes, unlike in the other indexed fields.
TEST(UDEntryGroupFields, ReservedFieldsStoreNothing) {
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
  zr::Bstr given(u"anything"), text;
  EXPECT_EQ(group->put_ReservedAttributeA(given.Get()), S_OK);
  EXPECT_EQ(group->get_ReservedAttributeA(text.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(text.Text(), u"Unknown");
  EXPECT_EQ(group->put_ReservedTextA(given.Get()), S_OK);
  EXPECT_EQ(group->get_ReservedTextA(text.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(text.Text(), u"");
  EXPECT_EQ(group->put_ReservedIndexedText(7, given.Get()), S_OK);
  EXPECT_EQ(group->get_ReservedIndexedText(7, text.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(text.Text(), u"");
}

// The original has to pass Validate before it is cloned, since the copy takes over that result.
// Clearing the copy's translation then costs it the pass and brings one report, while the original
// still answers S_OK.
TEST(UDEntryGroupCopies, ACloneOfAValidGroupIsNotCheckedAgainUntilItChanges) {
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
  ASSERT_EQ(group->Validate(nullptr, nullptr), S_OK);
  zr::ComPtr<IUDEntryGroup> copy = CloneOf(group.Get());
  zr::ComPtr<ErrorLog> log = NewLog();
  EXPECT_EQ(copy->Validate(DispatchOf(log.Get()), nullptr), S_OK);
  EXPECT_TRUE(log->errors.empty());
  // The copy is a value of its own: changing it leaves the original, and is checked again.
  copy->put_Translation(nullptr);
  EXPECT_EQ(copy->Validate(DispatchOf(log.Get()), nullptr), S_FALSE);
  EXPECT_EQ(log->errors.size(), 1u);
  EXPECT_EQ(group->Validate(nullptr, nullptr), S_OK);
}

// IsEqualTo compares the weights that learning data turn into, not the raw numbers. With flags 0,
// counts of 100 and 150 both become 453 and are equal, and no count equals a flagged 0. A flagged
// 2048 stays 2048, against 5 for a count of 1.
TEST(UDEntryGroupCopies, EqualityComparesFieldsAndLearnedWeights) {
  struct Case {
    const char* name;
    LONG value0, flags0;  // the original's learning data of form 0
    LONG value1, flags1;  // the clone's
    HRESULT expected;
  };
  const Case cases[] = {
      {"same data", 0, 0, 0, 0, S_OK},
      {"one hundred choices against none", 0, 0, 100, 0, S_FALSE},
      {"counts beyond one hundred weigh the same", 100, 0, 150, 0, S_OK},
      {"no choices against a flagged zero weight", 0, 0, 0, 0x0B, S_OK},
      {"a flagged weight of 1 against a count", 2048, 0x01, 1, 0, S_FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
    group->put_LearningValue(0, c.value0);
    group->put_LearningFlags(0, c.flags0);
    zr::ComPtr<IUDEntryGroup> copy = CloneOf(group.Get());
    copy->put_LearningValue(0, c.value1);
    copy->put_LearningFlags(0, c.flags1);
    EXPECT_EQ(group->IsEqualTo(copy.Get()), c.expected);
  }
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
  zr::ComPtr<IUDEntryGroup> other = MakeEntryGroup(Noun());
  zr::Bstr dog(u"dog"), empty(u"");
  EXPECT_EQ(group->IsEqualTo(other.Get()), S_OK);
  // A null text of one equals an empty text of the other.
  other->put_Semantics(2, empty.Get());
  EXPECT_EQ(group->IsEqualTo(other.Get()), S_OK);
  other->put_SourceInflection(4, dog.Get());
  EXPECT_EQ(group->IsEqualTo(other.Get()), S_FALSE);
  // A COM object that is no entry group is merely unequal, like a null pointer; neither gives an
  // error code.
  zr::ComPtr<ErrorLog> notAGroup = NewLog();
  EXPECT_EQ(group->IsEqualTo(static_cast<ITranslationError*>(notAGroup.Get())), S_FALSE);
  EXPECT_EQ(group->IsEqualTo(nullptr), S_FALSE);
}

// With flags 0 the value is a count of choices: 1 becomes 5, 3 becomes 15, and 1000 gives the same
// 453 as 100. With the other flags used here it already is a weight and keeps its low 16 bits with
// their sign, so 70000 becomes 70000 - 65536 = 4464. The stored flags are 0x0B in all rows.
TEST(UDEntryGroupRecords, LearningDataBecomesFlaggedFixedPointWeights) {
  struct Case {
    LONG value, flags;
    int32_t storedValue, storedFlags;
  };
  const Case cases[] = {
      {0, 0, 0, 0x0B},      {1, 0, 5, 0x0B},          {3, 0, 15, 0x0B},          {100, 0, 453, 0x0B},
      {1000, 0, 453, 0x0B}, {1024, 0x0B, 1024, 0x0B}, {70000, 0x01, 4464, 0x0B}, {-2048, 0x08, -2048, 0x0B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun());
    group->put_LearningValue(0, c.value);
    group->put_LearningFlags(0, c.flags);
    UDEntryInOSS_EX record = RecordFromEntryGroup(*group.Get());
    EXPECT_EQ(record.InflectionWeight(0), c.storedValue);
    EXPECT_EQ(record.InflectionWeightFlags(0), c.storedFlags);
  }
}

TEST(UDEntryGroupRecords, EveryFieldIsReadBack) {
  UDEntryInOSS_EX record;
  record.SetPartOfSpeech(4);
  record.SetVerbSubtype(2);
  record.SetPreferredPOS(1);
  for (int i = 0; i < 5; ++i) record.SetSourceInflection(i, std::u16string(u"give") + char16_t(u'a' + i));
  record.SetSemanticSlot(1, u"human");
  record.SetTranslation(u"与える");
  record.SetTranslationPattern(u"与えた");
  record.SetPostposition(0, u"を");
  record.SetPostposition(1, u"に");
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(record);
  UDEntryInOSS_EX back = RecordFromEntryGroup(*group.Get());
  // Equals does not look at learned weights, so this line proves nothing about them; the test
  // before this one covers the conversion.
  EXPECT_TRUE(back.Equals(record));
  EXPECT_EQ(back.PreferredPOS(), 1);
  EXPECT_EQ(group->IsEqualTo(MakeEntryGroup(back).Get()), S_OK);
}

// A group whose reads fail, to show that a failure travels as its HRESULT.
class FailingGroup : public zr::ComObject<zr::DualImpl<IUDEntryGroup>> {
 public:
  // The group's own checks answer E_FAIL or E_POINTER, so a different code shows that the result
  // was passed on and not replaced on the way.
  HRESULT get_GrossPOS(LONG*) override { return E_ACCESSDENIED; }
};

TEST(UDEntryGroupRecords, AFailingReadRaisesItsResult) {
  zr::ComPtr<FailingGroup> failing;
  failing.Attach(new FailingGroup);
  EXPECT_THROW(
      {
        try {
          RecordFromEntryGroup(*failing.Get());
        } catch (const zr::ComError& error) {
          HRESULT hr = error.Result();
          EXPECT_EQ(hr, E_ACCESSDENIED);
          // Thrown again so that EXPECT_THROW still sees the exception after its HRESULT was
          // checked; if it ended here, the outer check would fail.
          throw;
        }
      },
      zr::ComError);
  // Through the interface the same failure comes back as a return value. An unreadable group thus
  // gives its error, where a foreign object gives S_FALSE.
  EXPECT_EQ(MakeEntryGroup(Noun())->IsEqualTo(static_cast<IUDEntryGroup*>(failing.Get())), E_ACCESSDENIED);
}

// The record's error number picks the engine code, the severity and the message: error 5 becomes
// code 106 with severity 3, error 24 becomes 151 with severity 2. A given text is added to the
// message after a space and also kept as misc data. The unknown error 99 becomes 9999, reported on
// field 0.
TEST(UDEntryGroupReports, RecordErrorsBecomeEngineCodesWithTheirSeverity) {
  struct Case {
    int field, error;
    const char* text;
    LONG code, severity, reportedField;
    std::u16string message;
  };
  const Case cases[] = {
      {8, 5, nullptr, 106, 3, 8, u"Word too long in source inflection."},
      {9, 20, "bogus", 121, 3, 9, u"One or more semantic strings in this slot is invalid. bogus"},
      {9, 21, nullptr, 104, 3, 9, u"More semantic atoms than translation engine can use."},
      {12, 24, nullptr, 151, 2, 12,
       u"This part of speech requires a postposition that was not specified. A valid postposition has been set."},
      {0, 25, nullptr, 152, 2, 0, u"Entry already exists within the dictionary."},
      {13, 99, nullptr, 9999, 3, 0, u"Unknown translation engine error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    zr::ComPtr<ErrorLog> log = NewLog();
    zr::ComPtr<IUDEntryGroup> entry = MakeEntryGroup(Noun());
    ReportEntryGroupError(DispatchOf(log.Get()), entry.Get(), c.field, c.error, 3, c.text);
    // Fatal, because errors[0] is read next and must exist.
    ASSERT_EQ(log->errors.size(), 1u);
    const LoggedError& e = log->errors[0];
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.severity, c.severity);
    EXPECT_EQ(e.field, c.reportedField);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.misc, c.text ? zr::Bstr(std::u16string_view(u"bogus")).Text() : u"");
    // The details keep the entry alive for the caller.
    EXPECT_EQ(e.entry.Get(), static_cast<IDispatch*>(entry.Get()));
  }
}

// The noun has no translation, which gives the single report with code 109 on field 10. A null
// error interface does not change the answer, and a group that failed is checked again, so the
// second call still has something to report.
TEST(UDEntryGroupReports, ValidateReportsEachProblemOrNoneWithoutAnErrorInterface) {
  zr::ComPtr<IUDEntryGroup> group = MakeEntryGroup(Noun(u"cat", u""));
  EXPECT_EQ(group->Validate(nullptr, nullptr), S_FALSE);
  zr::ComPtr<ErrorLog> log = NewLog();
  EXPECT_EQ(group->Validate(DispatchOf(log.Get()), nullptr), S_FALSE);
  ASSERT_EQ(log->errors.size(), 1u);
  EXPECT_EQ(log->errors[0].code, 109);
  EXPECT_EQ(log->errors[0].field, 10);
  // A report the caller refuses makes the validation fail; a bare report swallows it.
  log->failure = E_OUTOFMEMORY;
  // The caller's E_OUTOFMEMORY is not passed on; Validate answers with its own E_FAIL.
  EXPECT_EQ(group->Validate(DispatchOf(log.Get()), nullptr), E_FAIL);
  // Nothing is compared here: the call only has to return, with a null entry and a log that
  // refuses, because an exception would fail the test.
  ReportEntryGroupError(DispatchOf(log.Get()), nullptr, 10, 8, 0, nullptr);
}

// The details object checks no range, so 4711 is kept as it is. Before an entry is put,
// get_WhichEntry succeeds and gives null.
TEST(UDValidationDetails, KeepsAnyFieldCodeAndTheEntry) {
  zr::ComPtr<MySimpleUDValidationErrorDetails> details;
  details.Attach(new MySimpleUDValidationErrorDetails);
  LONG field = 0;
  EXPECT_EQ(details->put_FieldCode(4711), S_OK);
  details->get_FieldCode(&field);
  EXPECT_EQ(field, 4711);
  zr::ComPtr<IDispatch> entry;
  EXPECT_EQ(details->get_WhichEntry(entry.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(entry.Get(), nullptr);
  IDispatch* group = MakeEntryGroup(Noun()).Detach();
  details->put_WhichEntry(group);
  // Detach left the test holding a reference of its own, which is dropped here. From now on the
  // details object must keep the group alive, and the headword read below depends on it.
  group->Release();
  details->get_WhichEntry(entry.ReleaseAndGetAddressOf());
  EXPECT_EQ(entry.Get(), group);
  zr::Bstr headword;
  zr::ComPtr<IUDEntryGroup> asGroup;
  ASSERT_EQ(entry.As(&asGroup), S_OK);
  asGroup->get_HeadwordText(headword.ReleaseAndGetAddressOf());
  EXPECT_EQ(headword.Text(), u"cat");
}

}  // namespace
