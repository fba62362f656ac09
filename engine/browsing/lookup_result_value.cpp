// Look-up results by value: the recorded answers and the receiving process's stand-in.
#include "engine/browsing/lookup_result_value.h"

#include "platform/com/com_error.h"
#include "platform/com/error_info.h"

namespace {

using TextGetter = HRESULT (IDictionaryLookupResultEntry::*)(BSTR*);
using ListGetter = HRESULT (IDictionaryLookupResultEntry::*)(BSTR, VARIANT*);
using CountGetter = HRESULT (IDictionaryLookupResultEntry_LearningData::*)(BSTR, float*);

TextGetter TextGetterOf(DISPID getter) {
  switch (getter) {
    case kGetDictionaryName: return &IDictionaryLookupResultEntry::get_dictionaryName;
    case kGetSourcePartOfSpeech: return &IDictionaryLookupResultEntry::get_SourcePartOfSpeech;
    case kGetSourceSubPartOfSpeech: return &IDictionaryLookupResultEntry::get_SourceSubPartOfSpeech;
    case kGetSourceInflectionPattern: return &IDictionaryLookupResultEntry::get_SourceInflectionPattern;
    case kGetSourceGender: return &IDictionaryLookupResultEntry::get_SourceGender;
    case kGetSourceDialect: return &IDictionaryLookupResultEntry::get_SourceDialect;
    case kGetTranslationPartOfSpeech: return &IDictionaryLookupResultEntry::get_TranslationPartOfSpeech;
    case kGetTranslationSubPartOfSpeech: return &IDictionaryLookupResultEntry::get_TranslationSubPartOfSpeech;
    case kGetTranslationInflectionPattern: return &IDictionaryLookupResultEntry::get_TranslationInflectionPattern;
    case kGetTranslationGender: return &IDictionaryLookupResultEntry::get_TranslationGender;
    case kGetTranslationDialect: return &IDictionaryLookupResultEntry::get_TranslationDialect;
    default: return nullptr;
  }
}

ListGetter ListGetterOf(DISPID getter) {
  switch (getter) {
    case kGetSourceInflection: return &IDictionaryLookupResultEntry::get_SourceInflection;
    case kGetTranslationInflection: return &IDictionaryLookupResultEntry::get_TranslationInflection;
    case kGetSemanticSlot: return &IDictionaryLookupResultEntry::get_SemanticSlot;
    default: return nullptr;
  }
}

CountGetter CountGetterOf(DISPID getter) {
  switch (getter) {
    case kGetDefaultLearningCount: return &IDictionaryLookupResultEntry_LearningData::get_DefaultLearningCount;
    case kGetLearningCount: return &IDictionaryLookupResultEntry_LearningData::get_LearningCount;
    default: return nullptr;
  }
}

// The answer a getter of its kind gives (or its failure): a recorded answer of another type is
// not used.
bool FitsGetter(DISPID getter, const VARIANT& answer) {
  if (V_VT(&answer) == VT_ERROR)
    return FAILED(V_ERROR(&answer)) && (TextGetterOf(getter) || CountGetterOf(getter) || ListGetterOf(getter));
  if (TextGetterOf(getter)) return V_VT(&answer) == VT_BSTR;
  if (CountGetterOf(getter)) return V_VT(&answer) == VT_R4;
  return ListGetterOf(getter) != nullptr;
}

HRESULT StandInMake(const VARIANT& value, IUnknown* original, IUnknown** standIn) {
  *standIn = nullptr;
  LookupResultAnswers answers;
  if (!original || !answers.FromVariant(value)) return E_INVALIDARG;
  try {
    auto made = zr::MakeObject<LookupResultStandIn>(std::move(answers), zr::ComPtr<IUnknown>(original));
    *standIn = made->Identity();
    (*standIn)->AddRef();
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

[[maybe_unused]] const bool kStandInRegistered = zr::RegisterStandInMaker(CLSID_LookupResultStandIn, &StandInMake);

}  // namespace

void LookupResultAnswers::Keep(DISPID getter, const std::u16string& argument, zr::Variant& answer) {
  zr::Variant& kept = answers_[{getter, argument}];
  VariantClear(kept.Get());
  *kept.Get() = answer.Detach();
}

void LookupResultAnswers::Ask(IDictionaryLookupResultEntry* entry, IDictionaryLookupResultEntry_LearningData* learning,
                              DISPID getter, const std::u16string& argument) {
  zr::Variant answer;
  VARIANT& a = *answer.Get();
  zr::Bstr name{argument};
  SetErrorInfo(0, nullptr);
  HRESULT hr = E_UNEXPECTED;
  if (TextGetter get = TextGetterOf(getter); get && entry) {
    BSTR text = nullptr;
    hr = (entry->*get)(&text);
    if (SUCCEEDED(hr)) {
      V_VT(&a) = VT_BSTR;
      V_BSTR(&a) = text;
    }
  } else if (ListGetter list = ListGetterOf(getter); list && entry) {
    hr = (entry->*list)(name.Get(), &a);
  } else if (CountGetter count = CountGetterOf(getter); count && learning) {
    float value = 0;
    hr = (learning->*count)(name.Get(), &value);
    if (SUCCEEDED(hr)) {
      V_VT(&a) = VT_R4;
      a.fltVal = value;
    }
  } else {
    return;
  }
  if (FAILED(hr)) {
    // A failure told in words is left to the entry itself, whose caller then reads them.
    zr::ComPtr<IErrorInfo> told;
    if (GetErrorInfo(0, told.GetAddressOf()) == S_OK && told) return;
    VariantClear(&a);
    V_VT(&a) = VT_ERROR;
    V_ERROR(&a) = hr;
  }
  Keep(getter, argument, answer);
}

const VARIANT* LookupResultAnswers::Find(DISPID getter, const std::u16string& argument) const {
  auto found = answers_.find({getter, argument});
  return found == answers_.end() ? nullptr : found->second.Get();
}

HRESULT LookupResultAnswers::ToVariant(VARIANT* out) const {
  VariantInit(out);
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(answers_.size() * 3));
  if (!array) return E_OUTOFMEMORY;
  VARIANT* cells = nullptr;
  HRESULT hr = SafeArrayAccessData(array, reinterpret_cast<void**>(&cells));
  for (auto it = answers_.begin(); SUCCEEDED(hr) && it != answers_.end(); ++it, cells += 3) {
    V_VT(&cells[0]) = VT_I4;
    V_I4(&cells[0]) = it->first.first;
    V_VT(&cells[1]) = VT_BSTR;
    V_BSTR(&cells[1]) = SysAllocStringLen(it->first.second.data(), static_cast<UINT>(it->first.second.size()));
    if (!V_BSTR(&cells[1])) hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr)) hr = VariantCopy(&cells[2], it->second.Get());
  }
  if (cells) SafeArrayUnaccessData(array);
  if (FAILED(hr)) {
    SafeArrayDestroy(array);
    return hr;
  }
  V_VT(out) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(out) = array;
  return S_OK;
}

bool LookupResultAnswers::FromVariant(const VARIANT& value) {
  answers_.clear();
  if (V_VT(&value) != (VT_ARRAY | VT_VARIANT) || !V_ARRAY(&value) || SafeArrayGetDim(V_ARRAY(&value)) != 1)
    return false;
  SAFEARRAY* array = V_ARRAY(&value);
  LONG low = 0, high = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &low)) || FAILED(SafeArrayGetUBound(array, 1, &high))) return false;
  const LONG count = high - low + 1;
  if (count < 0 || count % 3 != 0) return false;
  VARIANT* cells = nullptr;
  if (count > 0 && FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&cells)))) return false;
  bool sound = true;
  for (LONG i = 0; sound && i < count; i += 3) {
    const VARIANT& getter = cells[i];
    const VARIANT& argument = cells[i + 1];
    sound = V_VT(&getter) == VT_I4 && V_VT(&argument) == VT_BSTR && FitsGetter(V_I4(&getter), cells[i + 2]);
    if (!sound) break;
    zr::Variant answer;
    sound = SUCCEEDED(VariantCopy(answer.Get(), &cells[i + 2]));
    if (sound) Keep(V_I4(&getter), zr::BstrText(V_BSTR(&argument)), answer);
  }
  if (cells) SafeArrayUnaccessData(array);
  if (!sound) answers_.clear();
  return sound;
}

LookupResultStandIn::LookupResultStandIn(LookupResultAnswers answers, zr::ComPtr<IUnknown> original)
    : answers_(std::move(answers)), original_(std::move(original)) {}

HRESULT LookupResultStandIn::QueryInterface(REFIID riid, void** out) {
  HRESULT hr = E_NOINTERFACE;
  if (!out) return E_POINTER;
  if (zr::AnswerAsProxyOf(original_.Get(), riid, out, &hr)) return hr;
  return ComObject::QueryInterface(riid, out);
}

zr::ComPtr<IDictionaryLookupResultEntry> LookupResultStandIn::Entry() const {
  return zr::QueryAs<IDictionaryLookupResultEntry>(original_.Get());
}

zr::ComPtr<IDictionaryLookupResultEntry_LearningData> LookupResultStandIn::Learning() const {
  return zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(original_.Get());
}

const VARIANT* LookupResultStandIn::Recorded(DISPID getter, BSTR argument) const {
  if (getter == kGetLearningCount && learningChanged_.load()) return nullptr;
  return answers_.Find(getter, zr::BstrText(argument));
}

HRESULT LookupResultStandIn::Text(DISPID getter, BSTR argument, BSTR* out, TextGetter get) {
  if (!out) return E_POINTER;
  if (const VARIANT* answer = Recorded(getter, argument)) {
    *out = nullptr;
    if (V_VT(answer) == VT_ERROR) return V_ERROR(answer);
    *out = SysAllocStringLen(V_BSTR(answer), SysStringLen(V_BSTR(answer)));
    return *out || !V_BSTR(answer) ? S_OK : E_OUTOFMEMORY;
  }
  auto entry = Entry();
  if (!entry) return E_NOINTERFACE;
  return (entry.Get()->*get)(out);
}

HRESULT LookupResultStandIn::List(DISPID getter, BSTR argument, VARIANT* out, ListGetter get) {
  if (!out) return E_POINTER;
  if (const VARIANT* answer = Recorded(getter, argument)) {
    VariantInit(out);
    if (V_VT(answer) == VT_ERROR) return V_ERROR(answer);
    return VariantCopy(out, answer);
  }
  auto entry = Entry();
  if (!entry) return E_NOINTERFACE;
  return (entry.Get()->*get)(argument, out);
}

HRESULT LookupResultStandIn::Count(DISPID getter, BSTR argument, float* out, CountGetter get) {
  if (!out) return E_POINTER;
  if (const VARIANT* answer = Recorded(getter, argument)) {
    if (V_VT(answer) == VT_ERROR) return V_ERROR(answer);
    *out = answer->fltVal;
    return S_OK;
  }
  auto learning = Learning();
  if (!learning) return E_NOINTERFACE;
  return (learning.Get()->*get)(argument, out);
}

HRESULT LookupResultStandIn::get_dictionaryName(BSTR* name) {
  return Text(kGetDictionaryName, nullptr, name, &IDictionaryLookupResultEntry::get_dictionaryName);
}
HRESULT LookupResultStandIn::get_SourcePartOfSpeech(BSTR* name) {
  return Text(kGetSourcePartOfSpeech, nullptr, name, &IDictionaryLookupResultEntry::get_SourcePartOfSpeech);
}
HRESULT LookupResultStandIn::get_SourceSubPartOfSpeech(BSTR* name) {
  return Text(kGetSourceSubPartOfSpeech, nullptr, name, &IDictionaryLookupResultEntry::get_SourceSubPartOfSpeech);
}
HRESULT LookupResultStandIn::get_SourceInflection(BSTR inflection, VARIANT* texts) {
  return List(kGetSourceInflection, inflection, texts, &IDictionaryLookupResultEntry::get_SourceInflection);
}
HRESULT LookupResultStandIn::get_SourceInflectionPattern(BSTR* name) {
  return Text(kGetSourceInflectionPattern, nullptr, name, &IDictionaryLookupResultEntry::get_SourceInflectionPattern);
}
HRESULT LookupResultStandIn::get_SourceGender(BSTR* name) {
  return Text(kGetSourceGender, nullptr, name, &IDictionaryLookupResultEntry::get_SourceGender);
}
HRESULT LookupResultStandIn::get_SourceDialect(BSTR* name) {
  return Text(kGetSourceDialect, nullptr, name, &IDictionaryLookupResultEntry::get_SourceDialect);
}
HRESULT LookupResultStandIn::get_TranslationPartOfSpeech(BSTR* name) {
  return Text(kGetTranslationPartOfSpeech, nullptr, name, &IDictionaryLookupResultEntry::get_TranslationPartOfSpeech);
}
HRESULT LookupResultStandIn::get_TranslationSubPartOfSpeech(BSTR* name) {
  return Text(kGetTranslationSubPartOfSpeech, nullptr, name,
              &IDictionaryLookupResultEntry::get_TranslationSubPartOfSpeech);
}
HRESULT LookupResultStandIn::get_TranslationInflection(BSTR inflection, VARIANT* texts) {
  return List(kGetTranslationInflection, inflection, texts, &IDictionaryLookupResultEntry::get_TranslationInflection);
}
HRESULT LookupResultStandIn::get_TranslationInflectionPattern(BSTR* name) {
  return Text(kGetTranslationInflectionPattern, nullptr, name,
              &IDictionaryLookupResultEntry::get_TranslationInflectionPattern);
}
HRESULT LookupResultStandIn::get_TranslationGender(BSTR* name) {
  return Text(kGetTranslationGender, nullptr, name, &IDictionaryLookupResultEntry::get_TranslationGender);
}
HRESULT LookupResultStandIn::get_TranslationDialect(BSTR* name) {
  return Text(kGetTranslationDialect, nullptr, name, &IDictionaryLookupResultEntry::get_TranslationDialect);
}
HRESULT LookupResultStandIn::get_SemanticSlot(BSTR slotName, VARIANT* atoms) {
  return List(kGetSemanticSlot, slotName, atoms, &IDictionaryLookupResultEntry::get_SemanticSlot);
}
HRESULT LookupResultStandIn::get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) {
  auto entry = Entry();
  if (!entry) return E_NOINTERFACE;
  return entry->get_MiscelaneousAttribute(attributeName, value);
}

HRESULT LookupResultStandIn::get_DefaultLearningCount(BSTR inflectionName, float* count) {
  return Count(kGetDefaultLearningCount, inflectionName, count,
               &IDictionaryLookupResultEntry_LearningData::get_DefaultLearningCount);
}
HRESULT LookupResultStandIn::get_LearningCount(BSTR inflectionName, float* count) {
  return Count(kGetLearningCount, inflectionName, count, &IDictionaryLookupResultEntry_LearningData::get_LearningCount);
}
HRESULT LookupResultStandIn::put_LearningCount(BSTR inflectionName, float count) {
  auto learning = Learning();
  if (!learning) return E_NOINTERFACE;
  const HRESULT hr = learning->put_LearningCount(inflectionName, count);
  if (SUCCEEDED(hr)) learningChanged_.store(true);
  return hr;
}
HRESULT LookupResultStandIn::ResetLearningCount(BSTR inflectionName) {
  auto learning = Learning();
  if (!learning) return E_NOINTERFACE;
  const HRESULT hr = learning->ResetLearningCount(inflectionName);
  if (SUCCEEDED(hr)) learningChanged_.store(true);
  return hr;
}
