// One user-dictionary entry as a COM value (IUDEntryGroup): a copy of an entry record with a
// get and a put for every field, a copy, a comparison and the record's validation; and the two
// ways records and problems cross that interface.
#pragma once

#include <cstdint>

#include "engine/userdict/ud_entry.h"
#include "engine/userdict/userdict.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// The weight a form's learning data stands for: with any of the flag bits 0x0B the value's low
// 16 bits are a signed fixed-point weight (divided by 2048); otherwise the value counts choices,
// each raising the weight by the learning step, at most 100 of them.
float FormWeight(int32_t learningValue, int32_t learningFlags);
inline constexpr int32_t kLearningWeightFlags = 0x0B;

class COM_UDEntryGroup_EJ : public zr::ComObject<zr::DualImpl<IUDEntryGroup>> {
 public:
  // Born with one reference, which the maker takes.
  explicit COM_UDEntryGroup_EJ(const UDEntryInOSS_EX& record) : record_(record) {}
  const UDEntryInOSS_EX& Record() const { return record_; }

  HRESULT Clone(IUDEntryGroup** copy) override;
  HRESULT IsEqualTo(IUnknown* other) override;
  HRESULT Validate(IDispatch* errorInterface, IDispatch* entry) override;
  HRESULT get_GrossPOS(LONG* value) override;
  HRESULT put_GrossPOS(LONG value) override;
  HRESULT get_FormCount(LONG* count) override;
  HRESULT FormCountForPOS(LONG partOfSpeech, LONG* count) override;
  HRESULT get_SourceInflection(LONG index, BSTR* text) override;
  HRESULT put_SourceInflection(LONG index, BSTR text) override;
  HRESULT get_LearningValue(LONG index, LONG* value) override;
  HRESULT put_LearningValue(LONG index, LONG value) override;
  HRESULT get_LearningFlags(LONG index, LONG* value) override;
  HRESULT put_LearningFlags(LONG index, LONG value) override;
  HRESULT get_Translation(BSTR* text) override;
  HRESULT put_Translation(BSTR text) override;
  HRESULT get_VerbSubtype(LONG* value) override;
  HRESULT put_VerbSubtype(LONG value) override;
  HRESULT get_PrepositionSubtype(LONG* value) override;
  HRESULT put_PrepositionSubtype(LONG value) override;
  HRESULT get_AdjectiveSubtype(LONG* value) override;
  HRESULT put_AdjectiveSubtype(LONG value) override;
  HRESULT get_ReservedTextA(BSTR* text) override;
  HRESULT put_ReservedTextA(BSTR text) override;
  HRESULT get_ReservedTextB(BSTR* text) override;
  HRESULT put_ReservedTextB(BSTR text) override;
  HRESULT get_HeadwordText(BSTR* text) override;
  HRESULT get_HeadwordIndex(LONG* index) override;
  HRESULT get_InflectedTranslation(BSTR* text) override;
  HRESULT put_InflectedTranslation(BSTR text) override;
  HRESULT get_Postposition(LONG index, BSTR* text) override;
  HRESULT put_Postposition(LONG index, BSTR text) override;
  HRESULT get_ReservedIndexedText(LONG index, BSTR* text) override;
  HRESULT put_ReservedIndexedText(LONG index, BSTR text) override;
  HRESULT get_AlwaysUse(LONG* value) override;
  HRESULT put_AlwaysUse(LONG value) override;
  HRESULT get_Semantics(LONG index, BSTR* text) override;
  HRESULT put_Semantics(LONG index, BSTR text) override;
  HRESULT get_ReservedAttributeA(BSTR* text) override;
  HRESULT put_ReservedAttributeA(BSTR text) override;
  HRESULT get_ReservedAttributeB(BSTR* text) override;
  HRESULT put_ReservedAttributeB(BSTR text) override;

 private:
  HRESULT CompareWith(IUDEntryGroup& other);

  UDEntryInOSS_EX record_;
};

// A new group holding a copy of `record`, with one reference for the caller.
zr::ComPtr<IUDEntryGroup> MakeEntryGroup(const UDEntryInOSS_EX& record);

// Reads a group into a new record; every learning value becomes the flagged fixed-point form
// of its weight. Throws the HRESULT of a failing read.
UDEntryInOSS_EX RecordFromEntryGroup(IUDEntryGroup& group);

// Turns record error codes into reports on the caller's error interface (both may be null).
class ErrorCallback : public UDEntryInOSS_EX::ErrorCallback {
 public:
  ErrorCallback(IDispatch* errorInterface, IDispatch* entry) : errorInterface_(errorInterface), entry_(entry) {}
  // Throws the HRESULT of a failing report.
  void ReportError(int field, int error, int index, const char* text) override;

 private:
  zr::ComPtr<IDispatch> errorInterface_;
  zr::ComPtr<IDispatch> entry_;
};

// Reports one record error code; never throws.
void ReportEntryGroupError(IDispatch* errorInterface, IDispatch* entry, int field, int error, int index,
                           const char* text);
