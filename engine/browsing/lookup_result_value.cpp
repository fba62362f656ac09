// Look-up results by value: the recorded answers and the receiving process's stand-in.
#include "engine/browsing/lookup_result_value.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/com/com_error.h"
#include "platform/com/error_info.h"

namespace {

using TextGetter = HRESULT (IDictionaryLookupResultEntry::*)(BSTR*);
using ListGetter = HRESULT (IDictionaryLookupResultEntry::*)(BSTR, VARIANT*);
using CountGetter = HRESULT (IDictionaryLookupResultEntry_LearningData::*)(BSTR, float*);

// Maps a getter id to the member that answers it with a single text, or null for any other id.
// This map and the two below decide both how Ask calls a getter and which record kinds FitsGetter
// accepts, so each id belongs in one of them only: Ask tries them in the order text, list, count.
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

// These getters take a name and fill a VARIANT, so their answers are kept under both the getter id
// and that name.
ListGetter ListGetterOf(DISPID getter) {
  switch (getter) {
    case kGetSourceInflection: return &IDictionaryLookupResultEntry::get_SourceInflection;
    case kGetTranslationInflection: return &IDictionaryLookupResultEntry::get_TranslationInflection;
    case kGetSemanticSlot: return &IDictionaryLookupResultEntry::get_SemanticSlot;
    default: return nullptr;
  }
}

// The counts sit on the learning interface, so Ask needs its second pointer to call these members.
CountGetter CountGetterOf(DISPID getter) {
  switch (getter) {
    case kGetDefaultLearningCount: return &IDictionaryLookupResultEntry_LearningData::get_DefaultLearningCount;
    case kGetLearningCount: return &IDictionaryLookupResultEntry_LearningData::get_LearningCount;
    default: return nullptr;
  }
}

// The kinds of answer records in a value.
enum class AnswerKind : uint8_t { kText = 0, kList = 1, kCount = 2, kFailure = 3 };

// Whether a getter answers with a record of the kind.
bool FitsGetter(DISPID getter, AnswerKind kind) {
  // A failure may stand in for any recordable getter's answer, while the other kinds must match
  // the getter's own shape. An id found in none of the three maps fits no kind.
  switch (kind) {
    case AnswerKind::kText: return TextGetterOf(getter) != nullptr;
    case AnswerKind::kList: return ListGetterOf(getter) != nullptr;
    case AnswerKind::kCount: return CountGetterOf(getter) != nullptr;
    case AnswerKind::kFailure: return TextGetterOf(getter) || ListGetterOf(getter) || CountGetterOf(getter);
  }
  return false;
}

// Appends the records of a value.
class ValueWriter {
 public:
  template <class T>
  void Put(T number) {
    // Copies the number's bytes as they lie in memory, with no padding between records, so
    // ValueReader::Get must read the same types in the same order.
    const auto* p = reinterpret_cast<const uint8_t*>(&number);
    bytes_.insert(bytes_.end(), p, p + sizeof number);
  }
  // A text is a 32-bit count of UTF-16 units followed by the units, without a terminator: two
  // units take 4 + 4 = 8 bytes.
  void Text(const char16_t* units, size_t count) {
    Put(static_cast<uint32_t>(count));
    const auto* p = reinterpret_cast<const uint8_t*>(units);
    bytes_.insert(bytes_.end(), p, p + count * sizeof(char16_t));
  }
  // SysStringLen gives 0 for a null BSTR, so a null text is written as an empty one and is read
  // back as an empty, non-null BSTR.
  void Text(BSTR text) { Text(text, SysStringLen(text)); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads the records of a value, every count checked against the bytes left before it is used.
class ValueReader {
 public:
  ValueReader(const uint8_t* bytes, size_t size) : at_(bytes), left_(size) {}
  bool AtEnd() const { return left_ == 0; }
  template <class T>
  bool Get(T* number) {
    // A number that is cut short leaves both the position and *number as they were.
    if (left_ < sizeof *number) return false;
    std::memcpy(number, at_, sizeof *number);
    Skip(sizeof *number);
    return true;
  }
  bool Text(std::u16string* text) {
    uint32_t units = 0;
    // The count is checked against the bytes left before the resize, so a wrong count cannot ask
    // for a huge string. TextUnits divides the bytes left instead of multiplying the count, which
    // cannot overflow.
    if (!TextUnits(&units)) return false;
    text->resize(units);
    std::memcpy(text->data(), at_, units * sizeof(char16_t));
    Skip(units * sizeof(char16_t));
    return true;
  }
  // A text as a new BSTR in *out (null when cut short or out of memory).
  bool Text(BSTR* out) {
    // The text is allocated by byte length because the units may start at an odd address: after a
    // kind (1), a getter id (4) and a length (4), the first argument's units begin at offset 9.
    uint32_t units = 0;
    *out = nullptr;
    if (!TextUnits(&units)) return false;
    *out = SysAllocStringByteLen(reinterpret_cast<const char*>(at_), units * sizeof(char16_t));
    Skip(units * sizeof(char16_t));
    return *out != nullptr;
  }
  // A count of texts: each takes at least its own length.
  bool TextCount(uint32_t* count) { return Get(count) && *count <= left_ / sizeof(uint32_t); }

 private:
  // A text's count of UTF-16 units, which the bytes left must hold.
  bool TextUnits(uint32_t* units) { return Get(units) && *units <= left_ / sizeof(char16_t); }
  // Does no check of its own: callers must have made sure that n bytes are left, or left_ would
  // wrap around.
  void Skip(size_t n) {
    at_ += n;
    left_ -= n;
  }
  const uint8_t* at_;
  size_t left_;
};

// Writes one answer's record; an answer of another shape is left out (the stand-in asks the
// entry for it).
void WriteAnswer(ValueWriter& out, DISPID getter, const std::u16string& argument, const VARIANT& answer) {
  // The start of every record, in the order FromVariant reads it: kind, getter id, argument. The
  // answer follows. A count with an empty argument takes 1 + 4 + 4 + 4 = 13 bytes.
  auto head = [&](AnswerKind kind) {
    out.Put(static_cast<uint8_t>(kind));
    out.Put(static_cast<int32_t>(getter));
    out.Text(argument.data(), argument.size());
  };
  switch (V_VT(&answer)) {
    case VT_BSTR:
      head(AnswerKind::kText);
      out.Text(V_BSTR(&answer));
      return;
    case VT_R4:
      head(AnswerKind::kCount);
      out.Put(answer.fltVal);
      return;
    // Ask keeps a failed call as VT_ERROR with its HRESULT.
    case VT_ERROR:
      head(AnswerKind::kFailure);
      out.Put(static_cast<int32_t>(V_ERROR(&answer)));
      return;
    case VT_ARRAY | VT_BSTR: {
      SAFEARRAY* array = V_ARRAY(&answer);
      LONG low = 0, high = -1;
      // The array is checked before head writes anything, since a head without its answer would
      // make the rest of the value unreadable. The lower bound must be 0 because the loop below
      // indexes the data directly.
      if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &low)) ||
          FAILED(SafeArrayGetUBound(array, 1, &high)) || low != 0)
        return;
      const BSTR* texts = static_cast<const BSTR*>(array->pvData);
      head(AnswerKind::kList);
      // An empty array has the upper bound -1, so the count written is 0 and the loop does not
      // run.
      out.Put(static_cast<uint32_t>(high + 1));
      for (LONG i = 0; i <= high; ++i) out.Text(texts[i]);
      return;
    }
    default: return;
  }
}

// Reads one record's answer of its kind into *answer.
bool ReadAnswer(ValueReader& in, AnswerKind kind, VARIANT* answer) {
  switch (kind) {
    // The type is set before the text is read. That is sound on failure too, because Text nulls
    // *out first and a null BSTR can be cleared.
    case AnswerKind::kText: V_VT(answer) = VT_BSTR; return in.Text(&V_BSTR(answer));
    case AnswerKind::kCount: V_VT(answer) = VT_R4; return in.Get(&answer->fltVal);
    case AnswerKind::kFailure: {
      int32_t hr = 0;
      if (!in.Get(&hr) || !FAILED(hr)) return false;
      V_VT(answer) = VT_ERROR;
      V_ERROR(answer) = hr;
      return true;
    }
    case AnswerKind::kList: {
      uint32_t count = 0;
      // Bounds the allocation below: each text needs at least its 4-byte length, so with 12 bytes
      // left a count above 3 is refused.
      if (!in.TextCount(&count)) return false;
      SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, count);
      if (!array) return false;
      // The variant takes the array before it is filled, so a text that fails midway leaves the
      // array with its owner. The elements not yet read are null and can be cleared.
      V_VT(answer) = VT_ARRAY | VT_BSTR;
      V_ARRAY(answer) = array;
      auto* texts = static_cast<BSTR*>(array->pvData);
      for (uint32_t i = 0; i < count; ++i)
        if (!in.Text(&texts[i])) return false;
      return true;
    }
  }
  return false;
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

// The constant exists for its initializer, which registers the maker during static initialization.
[[maybe_unused]] const bool kStandInRegistered = zr::RegisterStandInMaker(CLSID_LookupResultStandIn, &StandInMake);

}  // namespace

// Takes the answer over from the caller's variant. A second answer for the same getter and
// argument replaces the first, which is cleared before its bits are overwritten so that its text
// or array is not leaked.
void LookupResultAnswers::Keep(DISPID getter, const std::u16string& argument, zr::Variant& answer) {
  zr::Variant& kept = answers_[{getter, argument}];
  VariantClear(kept.Get());
  *kept.Get() = answer.Detach();
}

void LookupResultAnswers::Keep(DISPID getter, const std::u16string& argument, float count) {
  zr::Variant answer;
  V_VT(answer.Get()) = VT_R4;
  answer.Get()->fltVal = count;
  Keep(getter, argument, answer);
}

void LookupResultAnswers::Ask(IDictionaryLookupResultEntry* entry, IDictionaryLookupResultEntry_LearningData* learning,
                              DISPID getter, const std::u16string& argument) {
  zr::Variant answer;
  VARIANT& a = *answer.Get();
  zr::Bstr name{argument};
  // Drops any error object left on this thread by an earlier call; otherwise the check below could
  // take it for this getter's and leave out a plain failure.
  SetErrorInfo(0, nullptr);
  HRESULT hr = E_UNEXPECTED;
  if (TextGetter get = TextGetterOf(getter); get && entry) {
    BSTR text = nullptr;
    hr = (entry->*get)(&text);
    // The variant now owns the text and frees it if it is not kept.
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
    // A failing list getter may have left something in the variant, so it is cleared before its
    // type is overwritten.
    VariantClear(&a);
    V_VT(&a) = VT_ERROR;
    V_ERROR(&a) = hr;
  }
  Keep(getter, argument, answer);
}

// Null means that nothing was recorded, which differs from a recorded failure: that is found as a
// VT_ERROR variant. The pointer refers to the kept answer, so it must not be used after that
// answer is replaced or cleared.
const VARIANT* LookupResultAnswers::Find(DISPID getter, std::u16string_view argument) const {
  auto found = answers_.find(std::pair<DISPID, std::u16string_view>(getter, argument));
  return found == answers_.end() ? nullptr : found->second.Get();
}

// Packs the answers into one byte array, record after record with no total count; the array's end
// marks the last record. *out is made empty first, so it holds nothing to free when this fails.
HRESULT LookupResultAnswers::ToVariant(VARIANT* out) const {
  VariantInit(out);
  ValueWriter records;
  try {
    for (const auto& [key, answer] : answers_) WriteAnswer(records, key.first, key.second, *answer.Get());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const std::vector<uint8_t>& bytes = records.Bytes();
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (!array) return E_OUTOFMEMORY;
  // With no answers the result is still a valid array of length 0, which FromVariant accepts.
  if (!bytes.empty()) std::memcpy(array->pvData, bytes.data(), bytes.size());
  V_VT(out) = VT_ARRAY | VT_UI1;
  V_ARRAY(out) = array;
  return S_OK;
}

// The reverse of ToVariant, all or nothing: one broken record, or stray bytes after the last,
// drops every answer and returns false. Answers held before the call are dropped in any case.
bool LookupResultAnswers::FromVariant(const VARIANT& value) {
  answers_.clear();
  if (V_VT(&value) != (VT_ARRAY | VT_UI1) || !V_ARRAY(&value) || SafeArrayGetDim(V_ARRAY(&value)) != 1) return false;
  SAFEARRAY* array = V_ARRAY(&value);
  LONG low = 0, high = -1;
  // An empty array has high equal to low - 1, giving size 0; bounds 0 and 12 give 13 bytes.
  if (FAILED(SafeArrayGetLBound(array, 1, &low)) || FAILED(SafeArrayGetUBound(array, 1, &high)) || high < low - 1)
    return false;
  ValueReader in(static_cast<const uint8_t*>(array->pvData), static_cast<size_t>(high - low + 1));
  bool sound = true;
  std::u16string argument;
  while (sound && !in.AtEnd()) {
    uint8_t kind = 0;
    int32_t getter = 0;
    // The order matters: the kind is range-checked before it is cast to AnswerKind, and each read
    // runs only if the one before it succeeded.
    sound = in.Get(&kind) && kind <= static_cast<uint8_t>(AnswerKind::kFailure) && in.Get(&getter) &&
            FitsGetter(getter, static_cast<AnswerKind>(kind)) && in.Text(&argument);
    if (!sound) break;
    zr::Variant answer;
    sound = ReadAnswer(in, static_cast<AnswerKind>(kind), answer.Get());
    if (sound) Keep(getter, argument, answer);
  }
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

// Asks the original anew on each call; callers turn a null result into E_NOINTERFACE.
zr::ComPtr<IDictionaryLookupResultEntry> LookupResultStandIn::Entry() const {
  return zr::QueryAs<IDictionaryLookupResultEntry>(original_.Get());
}

zr::ComPtr<IDictionaryLookupResultEntry_LearningData> LookupResultStandIn::Learning() const {
  return zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(original_.Get());
}

// Finds the recorded answer, or null when the original must be asked. A null argument looks up the
// same key as an empty one.
const VARIANT* LookupResultStandIn::Recorded(DISPID getter, BSTR argument) const {
  if (getter == kGetLearningCount && learningChanged_.load()) return nullptr;
  return answers_.Find(getter, std::u16string_view(argument ? argument : u"", SysStringLen(argument)));
}

// Serves a recorded text or failure without calling the original, and forwards otherwise. `getter`
// and `get` must name the same property, as one finds the record and the other fetches the live
// answer. The caller receives its own copy to free.
HRESULT LookupResultStandIn::Text(DISPID getter, BSTR argument, BSTR* out, TextGetter get) {
  if (!out) return E_POINTER;
  if (const VARIANT* answer = Recorded(getter, argument)) {
    *out = nullptr;
    if (V_VT(answer) == VT_ERROR) return V_ERROR(answer);
    *out = SysAllocStringLen(V_BSTR(answer), SysStringLen(V_BSTR(answer)));
    // A null copy means out of memory only if there was a text to copy.
    return *out || !V_BSTR(answer) ? S_OK : E_OUTOFMEMORY;
  }
  auto entry = Entry();
  if (!entry) return E_NOINTERFACE;
  return (entry.Get()->*get)(out);
}

HRESULT LookupResultStandIn::List(DISPID getter, BSTR argument, VARIANT* out, ListGetter get) {
  if (!out) return E_POINTER;
  if (const VARIANT* answer = Recorded(getter, argument)) {
    // *out is treated as uninitialized output, so it is initialized, not cleared. VariantCopy
    // clears its destination first and would otherwise act on garbage.
    VariantInit(out);
    if (V_VT(answer) == VT_ERROR) return V_ERROR(answer);
    // Copies the array with its strings, so the caller may free the result without touching the
    // record.
    return VariantCopy(out, answer);
  }
  auto entry = Entry();
  if (!entry) return E_NOINTERFACE;
  return (entry.Get()->*get)(argument, out);
}

HRESULT LookupResultStandIn::Count(DISPID getter, BSTR argument, float* out, CountGetter get) {
  if (!out) return E_POINTER;
  if (const VARIANT* answer = Recorded(getter, argument)) {
    // On a recorded failure *out is left as it was.
    if (V_VT(answer) == VT_ERROR) return V_ERROR(answer);
    *out = answer->fltVal;
    return S_OK;
  }
  auto learning = Learning();
  if (!learning) return E_NOINTERFACE;
  return (learning.Get()->*get)(argument, out);
}

// The text properties take no name, so they pass a null argument, which Recorded treats as the
// empty key.
HRESULT LookupResultStandIn::get_dictionaryName(BSTR* name) {
  return Text(kGetDictionaryName, nullptr, name, &IDictionaryLookupResultEntry::get_dictionaryName);
}
HRESULT LookupResultStandIn::get_SourcePartOfSpeech(BSTR* name) {
  return Text(kGetSourcePartOfSpeech, nullptr, name, &IDictionaryLookupResultEntry::get_SourcePartOfSpeech);
}
HRESULT LookupResultStandIn::get_SourceSubPartOfSpeech(BSTR* name) {
  return Text(kGetSourceSubPartOfSpeech, nullptr, name, &IDictionaryLookupResultEntry::get_SourceSubPartOfSpeech);
}
// The name is part of the key, so an inflection that was not recorded is asked of the original.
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
// Has no id in the getter maps and so is never recorded: each call goes to the original.
HRESULT LookupResultStandIn::get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) {
  auto entry = Entry();
  if (!entry) return E_NOINTERFACE;
  return entry->get_MiscelaneousAttribute(attributeName, value);
}

// Stays served from the record even after a learning change, since Recorded passes over only the
// current count.
HRESULT LookupResultStandIn::get_DefaultLearningCount(BSTR inflectionName, float* count) {
  return Count(kGetDefaultLearningCount, inflectionName, count,
               &IDictionaryLookupResultEntry_LearningData::get_DefaultLearningCount);
}
HRESULT LookupResultStandIn::get_LearningCount(BSTR inflectionName, float* count) {
  return Count(kGetLearningCount, inflectionName, count, &IDictionaryLookupResultEntry_LearningData::get_LearningCount);
}
// The change is made on the original. The flag is set only once that succeeds, so a failed store
// leaves the recorded counts in use.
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
  // A reset moves the count as a store does, so the recorded counts are given up here too.
  if (SUCCEEDED(hr)) learningChanged_.store(true);
  return hr;
}
