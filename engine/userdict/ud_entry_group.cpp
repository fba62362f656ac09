// User-dictionary entries as COM values.
#include "engine/userdict/ud_entry_group.h"
#include "platform/com/com_error.h"

#include <cmath>
#include <string>

#include "engine/dictionary/learning_weight.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_validation_reports.h"
#include "platform/com/com_values.h"

namespace {

// Upper bound for the loop in FormWeight: a count of 250 gives the same weight as a count of 100,
// and a huge stored value cannot keep the loop running.
constexpr int kMaxCountedChoices = 100;

bool InRange(LONG value, LONG low, LONG high) { return value >= low && value <= high; }

// Hands out a fresh BSTR that the caller must free. The length is passed explicitly, so a zero
// unit inside the text does not cut it short, and an empty text comes back as an allocated BSTR of
// length 0, not as null. On failure the out parameter is left as it was.
HRESULT GiveText(std::u16string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!copy) return E_OUTOFMEMORY;
  *out = copy;
  return S_OK;
}

HRESULT GiveNumber(LONG value, LONG* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// Reads one text or number of another group, throwing a failure.
std::u16string ReadText(IUDEntryGroup& group, HRESULT (IUDEntryGroup::*get)(BSTR*)) {
  // The getter comes in as a member pointer, so one helper serves the unindexed text properties
  // and works on any implementation of the interface. Failures leave as zr::ComError, which lets
  // CompareWith and RecordFromEntryGroup read field after field without checking results.
  zr::Bstr text;
  if (HRESULT hr = (group.*get)(text.ReleaseAndGetAddressOf()); FAILED(hr)) throw zr::ComError(hr);
  return text.Text();
}

std::u16string ReadText(IUDEntryGroup& group, HRESULT (IUDEntryGroup::*get)(LONG, BSTR*), LONG index) {
  zr::Bstr text;
  if (HRESULT hr = (group.*get)(index, text.ReleaseAndGetAddressOf()); FAILED(hr)) throw zr::ComError(hr);
  return text.Text();
}

LONG ReadNumber(IUDEntryGroup& group, HRESULT (IUDEntryGroup::*get)(LONG*)) {
  LONG value = 0;
  if (HRESULT hr = (group.*get)(&value); FAILED(hr)) throw zr::ComError(hr);
  return value;
}

LONG ReadNumber(IUDEntryGroup& group, HRESULT (IUDEntryGroup::*get)(LONG, LONG*), LONG index) {
  LONG value = 0;
  if (HRESULT hr = (group.*get)(index, &value); FAILED(hr)) throw zr::ComError(hr);
  return value;
}

// The English form counts of the parts of speech 1 to 7, as the record gives them.
LONG FormCountOf(LONG partOfSpeech) {
  // Asks a throwaway record, so the table of form counts stays in InflectionCount alone and a
  // group's own record is not touched.
  UDEntryInOSS_EX probe;
  probe.SetPartOfSpeech(partOfSpeech);
  return probe.InflectionCount();
}

}  // namespace

// Turns either of the two stored forms of a learned weight into one comparable number. With a
// kLearningWeightFlags bit set, the low 16 bits are a signed fixed-point number in steps of
// 1/2048: 1024 gives 0.5 and 0xF800 gives -1.0. Without such a bit the value is a count, and the
// weight is rebuilt from it.
float FormWeight(int32_t learningValue, int32_t learningFlags) {
  if (learningFlags & kLearningWeightFlags) return static_cast<int16_t>(learningValue & 0xFFFF) / 2048.0f;
  // A negative count (never written by the engine) counts as none.
  int steps = learningValue < 0 ? 0 : (learningValue > kMaxCountedChoices ? kMaxCountedChoices : learningValue);
  float weight = 0.0f;
  // Replays the count from weight 0, one raise per step, so a count of 3 is three nested raises
  // and a count of 0 stays at 0.
  for (int i = 0; i < steps; ++i) weight = RaiseLearningWeight(weight);
  return weight;
}

zr::ComPtr<IUDEntryGroup> MakeEntryGroup(const UDEntryInOSS_EX& record) {
  zr::ComPtr<IUDEntryGroup> group;
  group.Attach(new COM_UDEntryGroup_EJ(record));
  return group;
}

// Detach passes the reference on to the caller, who must release it. The assignment happens only
// once the new group exists, so a failure leaves the out parameter unchanged.
HRESULT COM_UDEntryGroup_EJ::Clone(IUDEntryGroup** copy) {
  if (!copy) return E_POINTER;
  try {
    *copy = MakeEntryGroup(record_).Detach();
    return S_OK;
  } catch (...) {
    // A copy that cannot be made, for want of memory too, answers E_FAIL.
    return E_FAIL;
  }
}

// S_FALSE means different, and a null or an object without the group interface counts as
// different, not as an error. Both answers are success codes, so a caller has to compare with
// S_OK; SUCCEEDED would accept unequal entries.
HRESULT COM_UDEntryGroup_EJ::IsEqualTo(IUnknown* other) {
  if (!other) return S_FALSE;
  zr::ComPtr<IUDEntryGroup> group;
  if (FAILED(other->QueryInterface(IID_IUDEntryGroup, group.ReleaseAndGetVoidAddress())) || !group) return S_FALSE;
  // Exceptions must not cross a COM call, so a getter of the other group that fails inside
  // CompareWith is turned back into a result here.
  try {
    return CompareWith(*group.Get());
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// Reads the other side only through its interface, so it may be a different implementation. It
// stops at the first difference, so later getters are then not called. It is stricter than
// UDEntryInOSS_EX::Equals, since preferredPOS and the learned weights count too.
HRESULT COM_UDEntryGroup_EJ::CompareWith(IUDEntryGroup& other) {
  const LONG codes[] = {record_.PartOfSpeech(), record_.VerbSubtype(), record_.PrepositionSubtype(),
                        record_.AdjectiveSubtype(), record_.PreferredPOS()};
  // Paired by position with the codes above: both lists must keep the same order, and the loop
  // bound of 5 must follow their length.
  HRESULT(IUDEntryGroup::*const codeGets[])
  (LONG*) = {&IUDEntryGroup::get_GrossPOS, &IUDEntryGroup::get_VerbSubtype, &IUDEntryGroup::get_PrepositionSubtype,
             &IUDEntryGroup::get_AdjectiveSubtype, &IUDEntryGroup::get_AlwaysUse};
  for (int i = 0; i < 5; ++i)
    if (ReadNumber(other, codeGets[i]) != codes[i]) return S_FALSE;

  if (ReadText(other, &IUDEntryGroup::get_Translation) != record_.Translation()) return S_FALSE;
  if (ReadText(other, &IUDEntryGroup::get_InflectedTranslation) != record_.TranslationPattern()) return S_FALSE;
  for (int i = 0; i < UDEntryInOSS_EX::kPostpositions; ++i)
    if (ReadText(other, &IUDEntryGroup::get_Postposition, i) != record_.Postposition(i)) return S_FALSE;
  for (int i = 0; i < UDEntryInOSS_EX::kInflections; ++i) {
    if (ReadText(other, &IUDEntryGroup::get_SourceInflection, i) != record_.SourceInflection(i)) return S_FALSE;
    LONG flags = ReadNumber(other, &IUDEntryGroup::get_LearningFlags, i);
    LONG value = ReadNumber(other, &IUDEntryGroup::get_LearningValue, i);
    // Compares what the values mean, not how they are stored: a count of 0 without flags equals a
    // fixed-point 0 with the flag, although the raw flags differ. The floats must match exactly.
    if (FormWeight(value, flags) != FormWeight(record_.InflectionWeight(i), record_.InflectionWeightFlags(i)))
      return S_FALSE;
  }
  for (int i = 0; i < UDEntryInOSS_EX::kSemanticSlots; ++i)
    if (ReadText(other, &IUDEntryGroup::get_Semantics, i) != record_.SemanticSlot(i)) return S_FALSE;
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::Validate(IDispatch* errorInterface, IDispatch* entry) {
  try {
    // The callback lives only for this call; the record reports each problem through it while it
    // checks. S_FALSE tells of invalid content, as opposed to a check that could not be completed.
    ErrorCallback callback(errorInterface, entry);
    return record_.Validate(&callback) ? S_OK : S_FALSE;
  } catch (...) {
    // Whatever raises during the validation, a report the caller refused included, answers E_FAIL.
    return E_FAIL;
  }
}

HRESULT COM_UDEntryGroup_EJ::get_GrossPOS(LONG* value) { return GiveNumber(record_.PartOfSpeech(), value); }

// 0, the value of a new record, is refused, so a part of speech once set can be replaced but not
// taken back through this interface.
HRESULT COM_UDEntryGroup_EJ::put_GrossPOS(LONG value) {
  if (!InRange(value, 1, 7)) return E_FAIL;
  record_.SetPartOfSpeech(value);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_FormCount(LONG* count) { return GiveNumber(record_.InflectionCount(), count); }

// An unknown part of speech is an error here, whereas get_FormCount answers 0 for a record that
// has none yet.
HRESULT COM_UDEntryGroup_EJ::FormCountForPOS(LONG partOfSpeech, LONG* count) {
  if (!count) return E_POINTER;
  if (!InRange(partOfSpeech, 1, 7)) return E_FAIL;
  *count = FormCountOf(partOfSpeech);
  return S_OK;
}

// The record indexes its array unchecked, so the range test has to come first. All five positions
// are readable whatever the part of speech, even those beyond get_FormCount.
HRESULT COM_UDEntryGroup_EJ::get_SourceInflection(LONG index, BSTR* text) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kInflections - 1)) return E_FAIL;
  return GiveText(record_.SourceInflection(index), text);
}

HRESULT COM_UDEntryGroup_EJ::put_SourceInflection(LONG index, BSTR text) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kInflections - 1)) return E_FAIL;
  record_.SetSourceInflection(index, TextOf(text));
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_LearningValue(LONG index, LONG* value) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kInflections - 1)) return E_FAIL;
  return GiveNumber(record_.InflectionWeight(index), value);
}

// Any 32-bit value is taken, because its meaning depends on the flags of the same index: 1024 is
// 0.5 with a kLearningWeightFlags bit, but without one it is a count, cut to 100.
HRESULT COM_UDEntryGroup_EJ::put_LearningValue(LONG index, LONG value) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kInflections - 1)) return E_FAIL;
  record_.SetInflectionWeight(index, value);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_LearningFlags(LONG index, LONG* value) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kInflections - 1)) return E_FAIL;
  return GiveNumber(record_.InflectionWeightFlags(index), value);
}

// Changing the flags reinterprets the value already stored at this index, so a caller switching
// between count and fixed-point form must set both.
HRESULT COM_UDEntryGroup_EJ::put_LearningFlags(LONG index, LONG value) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kInflections - 1)) return E_FAIL;
  record_.SetInflectionWeightFlags(index, value);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_Translation(BSTR* text) { return GiveText(record_.Translation(), text); }

HRESULT COM_UDEntryGroup_EJ::put_Translation(BSTR text) {
  record_.SetTranslation(TextOf(text));
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_VerbSubtype(LONG* value) { return GiveNumber(record_.VerbSubtype(), value); }

// Accepted whatever the current part of speech, so a caller may set the codes in any order; 0 is
// the value of a new record.
HRESULT COM_UDEntryGroup_EJ::put_VerbSubtype(LONG value) {
  if (!InRange(value, 0, 9)) return E_FAIL;
  record_.SetVerbSubtype(value);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_PrepositionSubtype(LONG* value) {
  return GiveNumber(record_.PrepositionSubtype(), value);
}

HRESULT COM_UDEntryGroup_EJ::put_PrepositionSubtype(LONG value) {
  if (!InRange(value, 0, 2)) return E_FAIL;
  record_.SetPrepositionSubtype(value);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_AdjectiveSubtype(LONG* value) { return GiveNumber(record_.AdjectiveSubtype(), value); }

HRESULT COM_UDEntryGroup_EJ::put_AdjectiveSubtype(LONG value) {
  if (!InRange(value, 0, 2)) return E_FAIL;
  record_.SetAdjectiveSubtype(value);
  return S_OK;
}

// The reserved fields store nothing: their gets answer a fixed text.
HRESULT COM_UDEntryGroup_EJ::get_ReservedTextA(BSTR* text) { return GiveText(u"", text); }
// Answers success although the text is dropped, so a later get still returns the fixed text.
HRESULT COM_UDEntryGroup_EJ::put_ReservedTextA(BSTR) { return S_OK; }
HRESULT COM_UDEntryGroup_EJ::get_ReservedTextB(BSTR* text) { return GiveText(u"", text); }
HRESULT COM_UDEntryGroup_EJ::put_ReservedTextB(BSTR) { return S_OK; }
// The index is not looked at, so unlike the other indexed properties this pair accepts any number.
HRESULT COM_UDEntryGroup_EJ::get_ReservedIndexedText(LONG, BSTR* text) { return GiveText(u"", text); }
HRESULT COM_UDEntryGroup_EJ::put_ReservedIndexedText(LONG, BSTR) { return S_OK; }
HRESULT COM_UDEntryGroup_EJ::get_ReservedAttributeA(BSTR* text) { return GiveText(u"Unknown", text); }
HRESULT COM_UDEntryGroup_EJ::put_ReservedAttributeA(BSTR) { return S_OK; }
HRESULT COM_UDEntryGroup_EJ::get_ReservedAttributeB(BSTR* text) { return GiveText(u"Unknown", text); }
HRESULT COM_UDEntryGroup_EJ::put_ReservedAttributeB(BSTR) { return S_OK; }

// With every form empty, HeadwordIndex is 0 and the answer is the empty form 0, so the lookup
// stays inside the array.
HRESULT COM_UDEntryGroup_EJ::get_HeadwordText(BSTR* text) {
  return GiveText(record_.SourceInflection(record_.HeadwordIndex()), text);
}

// 0 can mean that form 0 is the headword or that all forms are empty; get_HeadwordText tells the
// two apart.
HRESULT COM_UDEntryGroup_EJ::get_HeadwordIndex(LONG* index) { return GiveNumber(record_.HeadwordIndex(), index); }

HRESULT COM_UDEntryGroup_EJ::get_InflectedTranslation(BSTR* text) {
  return GiveText(record_.TranslationPattern(), text);
}

HRESULT COM_UDEntryGroup_EJ::put_InflectedTranslation(BSTR text) {
  record_.SetTranslationPattern(TextOf(text));
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_Postposition(LONG index, BSTR* text) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kPostpositions - 1)) return E_FAIL;
  return GiveText(record_.Postposition(index), text);
}

HRESULT COM_UDEntryGroup_EJ::put_Postposition(LONG index, BSTR text) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kPostpositions - 1)) return E_FAIL;
  record_.SetPostposition(index, TextOf(text));
  return S_OK;
}

// Exposes the record's preferredPOS under another name.
HRESULT COM_UDEntryGroup_EJ::get_AlwaysUse(LONG* value) { return GiveNumber(record_.PreferredPOS(), value); }

HRESULT COM_UDEntryGroup_EJ::put_AlwaysUse(LONG value) {
  if (!InRange(value, 0, 2)) return E_FAIL;
  record_.SetPreferredPOS(value);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_Semantics(LONG index, BSTR* text) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kSemanticSlots - 1)) return E_FAIL;
  return GiveText(record_.SemanticSlot(index), text);
}

HRESULT COM_UDEntryGroup_EJ::put_Semantics(LONG index, BSTR text) {
  if (!InRange(index, 0, UDEntryInOSS_EX::kSemanticSlots - 1)) return E_FAIL;
  record_.SetSemanticSlot(index, TextOf(text));
  return S_OK;
}

// Builds a record from any implementation of the interface. A getter that fails throws
// zr::ComError, so no half-filled record is returned. Codes are taken as the group gives them,
// without the range checks of the put methods.
UDEntryInOSS_EX RecordFromEntryGroup(IUDEntryGroup& group) {
  UDEntryInOSS_EX record;
  record.SetPartOfSpeech(ReadNumber(group, &IUDEntryGroup::get_GrossPOS));
  record.SetVerbSubtype(ReadNumber(group, &IUDEntryGroup::get_VerbSubtype));
  record.SetPrepositionSubtype(ReadNumber(group, &IUDEntryGroup::get_PrepositionSubtype));
  record.SetAdjectiveSubtype(ReadNumber(group, &IUDEntryGroup::get_AdjectiveSubtype));
  record.SetPreferredPOS(ReadNumber(group, &IUDEntryGroup::get_AlwaysUse));
  for (int i = 0; i < UDEntryInOSS_EX::kInflections; ++i) {
    LONG flags = ReadNumber(group, &IUDEntryGroup::get_LearningFlags, i);
    LONG value = ReadNumber(group, &IUDEntryGroup::get_LearningValue, i);
    float weight = FormWeight(value, flags);
    // Every weight is stored in fixed-point form, rounded down: 0.75 becomes 1536, and 0.3 becomes
    // 614 from 614.4. Values already in that form survive unchanged, 1024 giving 0.5 and then 1024
    // again. The 16-bit field covers -16 up to just under 16.
    record.SetInflectionWeight(i, static_cast<int16_t>(static_cast<int32_t>(std::floor(weight * 2048.0f))));
    // The flag must go with the converted value; without it FormWeight would take 1536 for a
    // count. Other flag bits are kept.
    record.SetInflectionWeightFlags(i, flags | kLearningWeightFlags);
    record.SetSourceInflection(i, ReadText(group, &IUDEntryGroup::get_SourceInflection, i));
  }
  for (int i = 0; i < UDEntryInOSS_EX::kSemanticSlots; ++i)
    record.SetSemanticSlot(i, ReadText(group, &IUDEntryGroup::get_Semantics, i));
  record.SetTranslation(ReadText(group, &IUDEntryGroup::get_Translation));
  record.SetTranslationPattern(ReadText(group, &IUDEntryGroup::get_InflectedTranslation));
  for (int i = 0; i < UDEntryInOSS_EX::kPostpositions; ++i)
    record.SetPostposition(i, ReadText(group, &IUDEntryGroup::get_Postposition, i));
  return record;
}

// Translates a problem found by the record into a report for the caller's error interface. The
// element index is not passed on, so a report names the field but not which form, slot or
// postposition is meant.
void ErrorCallback::ReportError(int field, int error, int, const char* text) {
  UDValidationErrorReporter reporter(errorInterface_.Get());
  // Asked first, so that the lookup and text conversion below are skipped when nothing would be
  // reported.
  if (!reporter.Reports()) return;
  const UDEntryReport& report = ReportForRecordError(error);
  // Codes outside 1 to 12 are sent as 0. The unnamed codes 6 and 7 pass unchanged.
  LONG fieldCode = field >= 1 && field <= 12 ? field : 0;
  std::u16string detail = text ? StringToWString(text) : std::u16string();
  reporter.LogValidationError(report.severity, report.engineCode, fieldCode, detail, entry_.Get());
}

// Sends a single report outside a validation run, through the same translation as Validate uses.
void ReportEntryGroupError(IDispatch* errorInterface, IDispatch* entry, int field, int error, int index,
                           const char* text) {
  try {
    ErrorCallback(errorInterface, entry).ReportError(field, error, index, text);
  } catch (...) {
    // Only the report is lost: the caller still fails with the result that called for it.
  }
}
