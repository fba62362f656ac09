// A look-up result sent to another process by value: the answers of its getters, recorded where
// the entry lives, and the stand-in the receiving process makes from them. A front end that fills
// its list from thousands of results then reads each one without a call per field.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/com/marshal_by_value.h"

// The class of the stand-in (IMarshalByValue).
inline constexpr CLSID CLSID_LookupResultStandIn = zr::MakeGuid("{FF673C75-C2D7-407D-B229-F126904C0E8E}");

// The getters of a look-up result, by their dispatch ids.
enum LookupResultGetter : DISPID {
  kGetDefaultLearningCount = 11,
  kGetLearningCount = 12,
  kGetDictionaryName = 101,
  kGetSourcePartOfSpeech = 111,
  kGetSourceSubPartOfSpeech = 112,
  kGetSourceInflection = 113,
  kGetSourceInflectionPattern = 114,
  kGetSourceGender = 115,
  kGetSourceDialect = 116,
  kGetTranslationPartOfSpeech = 121,
  kGetTranslationSubPartOfSpeech = 122,
  kGetTranslationInflection = 123,
  kGetTranslationInflectionPattern = 124,
  kGetTranslationGender = 125,
  kGetTranslationDialect = 126,
  kGetSemanticSlot = 131,
};

// What a look-up result answered, by getter and argument (empty for getters without one): texts
// as VT_BSTR, lists of texts as VT_ARRAY | VT_BSTR, learning counts as VT_R4, failures as
// VT_ERROR. On the wire: one array of bytes (VT_ARRAY | VT_UI1), so that a result's value is one
// block to copy and not a variant and a text for every getter and argument. Each answer is a
// record, in this machine's byte order (both processes run on it):
//
//   u8 kind (0 text, 1 list, 2 count, 3 failure), i32 getter, text argument, then by kind:
//   text | u32 n, n texts | f32 | i32 failure
//
// where a text is a u32 count of UTF-16 units followed by the units.
class LookupResultAnswers {
 public:
  // Asks the entry's getter (through the entry's own methods) and keeps its answer or its failure;
  // a failure that comes with an error object is left out, so that the stand-in passes the call
  // on and its caller reads the error as the entry reports it.
  void Ask(IDictionaryLookupResultEntry* entry, IDictionaryLookupResultEntry_LearningData* learning, DISPID getter,
           const std::u16string& argument = {});
  // Keeps a learning count the caller read itself.
  void Keep(DISPID getter, const std::u16string& argument, float count);
  // The recorded answer; null when there is none.
  const VARIANT* Find(DISPID getter, std::u16string_view argument) const;
  size_t Count() const { return answers_.size(); }

  // Answers of another shape than those above are left out (the stand-in asks the entry).
  HRESULT ToVariant(VARIANT* out) const;
  // False for a value that is not such an array, or whose records are cut short, of an unknown
  // kind or getter, or of a kind the getter does not answer.
  bool FromVariant(const VARIANT& value);

 private:
  void Keep(DISPID getter, const std::u16string& argument, zr::Variant& answer);

  // Keys compared with a getter and a view of an argument too, so that a look-up makes no text.
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::pair<DISPID, std::u16string_view>(a.first, a.second) <
             std::pair<DISPID, std::u16string_view>(b.first, b.second);
    }
  };
  std::map<std::pair<DISPID, std::u16string>, zr::Variant, KeyLess> answers_;
};

// Stands in, in the receiving process, for a look-up result sent by value: its getters answer
// from the recorded answers and pass the others on to the original (a proxy); so do the learning
// count's writes, after which the learning counts are read from the original again. It answers
// the interfaces a compiled dictionary's result answers, without a call.
class LookupResultStandIn : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>,
                                                 zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  LookupResultStandIn(LookupResultAnswers answers, zr::ComPtr<IUnknown> original);

  HRESULT QueryInterface(REFIID riid, void** out) override;

  HRESULT get_dictionaryName(BSTR* name) override;
  HRESULT get_SourcePartOfSpeech(BSTR* name) override;
  HRESULT get_SourceSubPartOfSpeech(BSTR* name) override;
  HRESULT get_SourceInflection(BSTR inflection, VARIANT* texts) override;
  HRESULT get_SourceInflectionPattern(BSTR* name) override;
  HRESULT get_SourceGender(BSTR* name) override;
  HRESULT get_SourceDialect(BSTR* name) override;
  HRESULT get_TranslationPartOfSpeech(BSTR* name) override;
  HRESULT get_TranslationSubPartOfSpeech(BSTR* name) override;
  HRESULT get_TranslationInflection(BSTR inflection, VARIANT* texts) override;
  HRESULT get_TranslationInflectionPattern(BSTR* name) override;
  HRESULT get_TranslationGender(BSTR* name) override;
  HRESULT get_TranslationDialect(BSTR* name) override;
  HRESULT get_SemanticSlot(BSTR slotName, VARIANT* atoms) override;
  HRESULT get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) override;

  HRESULT get_DefaultLearningCount(BSTR inflectionName, float* count) override;
  HRESULT get_LearningCount(BSTR inflectionName, float* count) override;
  HRESULT put_LearningCount(BSTR inflectionName, float count) override;
  HRESULT ResetLearningCount(BSTR inflectionName) override;

 private:
  // The recorded answer of a getter, or null when the original must be asked.
  const VARIANT* Recorded(DISPID getter, BSTR argument) const;
  HRESULT Text(DISPID getter, BSTR argument, BSTR* out, HRESULT (IDictionaryLookupResultEntry::*get)(BSTR*));
  HRESULT List(DISPID getter, BSTR argument, VARIANT* out,
               HRESULT (IDictionaryLookupResultEntry::*get)(BSTR, VARIANT*));
  HRESULT Count(DISPID getter, BSTR argument, float* out,
                HRESULT (IDictionaryLookupResultEntry_LearningData::*get)(BSTR, float*));
  zr::ComPtr<IDictionaryLookupResultEntry> Entry() const;
  zr::ComPtr<IDictionaryLookupResultEntry_LearningData> Learning() const;

  const LookupResultAnswers answers_;
  const zr::ComPtr<IUnknown> original_;
  std::atomic<bool> learningChanged_{false};
};
