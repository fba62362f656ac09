// A compiled dictionary's look-up result sent by value: the stand-in made from its value answers
// every getter a front end reads to show it as the result itself does, without a call to it;
// whatever the value does not hold, and every write, goes to the result.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/browsing/browsing_manager.h"
#include "engine/browsing/lookup_result_entry.h"
#include "engine/browsing/lookup_result_value.h"
#include "engine/browsing/tests/browsing_test_source.h"
#include "engine/browsing/tests/browsing_test_support.h"
#include "engine/userdict/text_conversions.h"
#include "platform/kernel/code_pages.h"

namespace {

using namespace browsing_testing;
using zr::ComPtr;
using zr::MakeObject;

// Passes every call on to a result and counts them: the original behind a stand-in.
class CountedResult : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>,
                                           zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  // Both interfaces are asked for once, from the same object. The result must answer both, because
  // the forwarding methods use the pointers without a null check.
  explicit CountedResult(ComPtr<IDispatch> result)
      : entry_(zr::QueryAs<IDictionaryLookupResultEntry>(result.Get())),
        learning_(zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(result.Get())) {}
  int calls = 0;

  // The comma operator raises the count before the call is forwarded and then returns the result's
  // own HRESULT, so a failing call is counted too. The methods below work the same way.
  HRESULT get_dictionaryName(BSTR* v) override { return ++calls, entry_->get_dictionaryName(v); }
  HRESULT get_SourcePartOfSpeech(BSTR* v) override { return ++calls, entry_->get_SourcePartOfSpeech(v); }
  HRESULT get_SourceSubPartOfSpeech(BSTR* v) override { return ++calls, entry_->get_SourceSubPartOfSpeech(v); }
  HRESULT get_SourceInflection(BSTR n, VARIANT* v) override { return ++calls, entry_->get_SourceInflection(n, v); }
  HRESULT get_SourceInflectionPattern(BSTR* v) override { return ++calls, entry_->get_SourceInflectionPattern(v); }
  HRESULT get_SourceGender(BSTR* v) override { return ++calls, entry_->get_SourceGender(v); }
  HRESULT get_SourceDialect(BSTR* v) override { return ++calls, entry_->get_SourceDialect(v); }
  HRESULT get_TranslationPartOfSpeech(BSTR* v) override { return ++calls, entry_->get_TranslationPartOfSpeech(v); }
  HRESULT get_TranslationSubPartOfSpeech(BSTR* v) override {
    return ++calls, entry_->get_TranslationSubPartOfSpeech(v);
  }
  HRESULT get_TranslationInflection(BSTR n, VARIANT* v) override {
    return ++calls, entry_->get_TranslationInflection(n, v);
  }
  HRESULT get_TranslationInflectionPattern(BSTR* v) override {
    return ++calls, entry_->get_TranslationInflectionPattern(v);
  }
  HRESULT get_TranslationGender(BSTR* v) override { return ++calls, entry_->get_TranslationGender(v); }
  HRESULT get_TranslationDialect(BSTR* v) override { return ++calls, entry_->get_TranslationDialect(v); }
  HRESULT get_SemanticSlot(BSTR n, VARIANT* v) override { return ++calls, entry_->get_SemanticSlot(n, v); }
  HRESULT get_MiscelaneousAttribute(BSTR n, BSTR* v) override {
    return ++calls, entry_->get_MiscelaneousAttribute(n, v);
  }
  HRESULT get_DefaultLearningCount(BSTR n, float* v) override {
    return ++calls, learning_->get_DefaultLearningCount(n, v);
  }
  HRESULT get_LearningCount(BSTR n, float* v) override { return ++calls, learning_->get_LearningCount(n, v); }
  // Writes are counted like reads, which lets a test see that one write reaches the result exactly
  // once.
  HRESULT put_LearningCount(BSTR n, float v) override { return ++calls, learning_->put_LearningCount(n, v); }
  HRESULT ResetLearningCount(BSTR n) override { return ++calls, learning_->ResetLearningCount(n); }

 private:
  // Two interfaces of one object, each with its own reference, so the result lives at least as
  // long as this wrapper.
  ComPtr<IDictionaryLookupResultEntry> entry_;
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning_;
};

// One getter with its argument, answered as text (lists joined, counts printed) or as its failure.
struct Read {
  // The dispatch number picks the branch in Answer.
  DISPID getter;
  // Left empty for getters that take no name; Answer does not pass it on for those.
  std::u16string argument;
};

// Turning the answer into text lets one comparison serve texts, lists, counts and failures. The
// object must answer both interfaces, since the pointers are used unchecked.
std::string Answer(IUnknown* object, const Read& read) {
  auto entry = zr::QueryAs<IDictionaryLookupResultEntry>(object);
  auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(object);
  zr::Bstr name{read.argument}, text;
  zr::Variant list;
  float count = 0;
  // A getter without a case below keeps this failure, so a row added to a test without its case
  // here shows up as "failed" and does not pass as an empty text.
  HRESULT hr = E_UNEXPECTED;
  switch (read.getter) {
    case kGetDictionaryName: hr = entry->get_dictionaryName(text.ReleaseAndGetAddressOf()); break;
    case kGetSourcePartOfSpeech: hr = entry->get_SourcePartOfSpeech(text.ReleaseAndGetAddressOf()); break;
    case kGetSourceSubPartOfSpeech: hr = entry->get_SourceSubPartOfSpeech(text.ReleaseAndGetAddressOf()); break;
    case kGetSourceGender: hr = entry->get_SourceGender(text.ReleaseAndGetAddressOf()); break;
    case kGetTranslationPartOfSpeech: hr = entry->get_TranslationPartOfSpeech(text.ReleaseAndGetAddressOf()); break;
    case kGetTranslationInflectionPattern:
      hr = entry->get_TranslationInflectionPattern(text.ReleaseAndGetAddressOf());
      break;
    case kGetTranslationDialect: hr = entry->get_TranslationDialect(text.ReleaseAndGetAddressOf()); break;
    case kGetSourceInflection: hr = entry->get_SourceInflection(name.Get(), list.ReleaseAndGetAddressOf()); break;
    case kGetTranslationInflection:
      hr = entry->get_TranslationInflection(name.Get(), list.ReleaseAndGetAddressOf());
      break;
    case kGetSemanticSlot: hr = entry->get_SemanticSlot(name.Get(), list.ReleaseAndGetAddressOf()); break;
    case kGetLearningCount: hr = learning->get_LearningCount(name.Get(), &count); break;
    case kGetDefaultLearningCount: hr = learning->get_DefaultLearningCount(name.Get(), &count); break;
    default: break;
  }
  // The code is part of the text, so two objects agree on a failure only when they fail with the
  // same HRESULT.
  if (FAILED(hr)) return "failed " + std::to_string(hr);
  // Counts are printed with six decimals, so 0.5 becomes "0.500000" and smaller differences are
  // not seen.
  if (read.getter == kGetLearningCount || read.getter == kGetDefaultLearningCount) return std::to_string(count);
  // A list getter fills the variant and a text getter leaves it empty, so its type tells which of
  // the two holds the answer.
  if (V_VT(list.Get()) == VT_EMPTY) return zr::Utf16ToUtf8(text.Text());
  std::u16string joined;
  // The mark follows each item instead of standing between items, which keeps empty items visible:
  // a list of "x" and an empty text gives "x;;", while "x" alone gives "x;".
  for (const std::u16string& item : VariantToWStringVector(*list.Get())) joined += item + u";";
  return zr::Utf16ToUtf8(joined);
}

class LookupResultValueTest : public InProcessBrowsingTest {
 protected:
  void SetUp() override {
    InProcessBrowsingTest::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be checked
    // here before its directory is used.
    if (HasFatalFailure()) return;
    const std::string technical = dir_ + "/tech.tdej";
    WriteTechnicalDictionary(technical);
    auto found = MakeObject<ResultCollector>(0);
    zr::Bstr text{u"cat"}, on{u"SourceText"}, mode{u"ExactMatch"}, pos{u"AnyPOS"};
    manager_ = Manager({zr::Utf8ToUtf16(technical)});
    ASSERT_EQ(manager_->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), found.Get()), S_OK);
    // Results arrive from the look-up threads, so the items are read only after the end of the
    // look-up has been seen.
    ASSERT_TRUE(found->WaitEnds(1));
    // With exactly one item, taking the front one below does not depend on the order of arrival.
    ASSERT_EQ(found->Items().size(), 1u);
    result_ = found->Items().front();
    auto byValue = zr::QueryAs<IMarshalByValue>(result_.Get());
    ASSERT_TRUE(byValue);
    CLSID standInClass{};
    zr::Variant value;
    ASSERT_EQ(byValue->GetMarshalValue(&standInClass, value.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(IsEqualGUID(standInClass, CLSID_LookupResultStandIn));
    // Wraps the very result the value came from, so answers from the value and answers from a
    // forwarded call can be compared.
    counted_ = MakeObject<CountedResult>(result_);
    zr::StandInMaker make = zr::FindStandInMaker(standInClass);
    // Checked before the call below, which would otherwise go through a null pointer.
    ASSERT_NE(make, nullptr);
    ASSERT_EQ(make(*value.Get(), counted_->Identity(), standIn_.GetAddressOf()), S_OK);
  }
  // The browsing object holds the server as the look-up threads do: it goes before the wait for
  // them.
  void TearDown() override {
    standIn_.Reset();
    counted_.Reset();
    result_.Reset();
    manager_.Reset();
    InProcessBrowsingTest::TearDown();
  }

  ComPtr<DictionaryBrowsingManager> manager_;
  // Asked directly for expected answers; such calls bypass the counter.
  ComPtr<IDispatch> result_;
  ComPtr<CountedResult> counted_;
  ComPtr<IUnknown> standIn_;
};

// The expected answers come from the result itself, so the test checks agreement and mostly does
// not depend on the contents of the dictionary.
TEST_F(LookupResultValueTest, TheStandInAnswersWhatAFrontEndReadsAsTheResultDoesWithoutACall) {
  const Read reads[] = {
      {kGetDictionaryName, u""},
      {kGetSourcePartOfSpeech, u""},
      {kGetSourceSubPartOfSpeech, u""},
      {kGetSourceGender, u""},
      {kGetTranslationPartOfSpeech, u""},
      {kGetTranslationInflectionPattern, u""},
      {kGetTranslationDialect, u""},
      {kGetSourceInflection, u"Singular"},
      {kGetSourceInflection, u"Plural"},
      {kGetSourceInflection, u"MatchAllInflectionNames"},
      {kGetSourceInflection, u"Match Any Inflection"},
      {kGetTranslationInflection, u"Noun Base Form"},
      {kGetTranslationInflection, u"MatchAllInflectionNames"},
      {kGetSemanticSlot, u"1"},
      {kGetLearningCount, u"Singular"},
      {kGetLearningCount, u"Plural"},
      {kGetDefaultLearningCount, u"Singular"},
      {kGetDefaultLearningCount, u"Plural"},
  };
  for (const Read& read : reads) {
    const std::string expected = Answer(result_.Get(), read);
    EXPECT_EQ(Answer(standIn_.Get(), read), expected) << read.getter << " " << zr::Utf16ToUtf8(read.argument);
    // Equal failures would satisfy the comparison above, so a failing answer is ruled out
    // separately.
    EXPECT_EQ(expected.rfind("failed", 0), std::string::npos) << read.getter;
  }
  // One answer is fixed as text, so that two equally empty answers could not pass. The slot holds
  // two atoms, each followed by its mark.
  EXPECT_EQ(Answer(standIn_.Get(), {kGetSemanticSlot, u"1"}), "animate;entity;");
  // Checked after all the reads, so a single forwarded call in any of them would show.
  EXPECT_EQ(counted_->calls, 0);
  // The interfaces the result answers, and no others, without asking it.
  for (const IID& iid :
       {IID_IDispatch, IID_IDictionaryLookupResultEntry, IID_IDictionaryLookupResultEntry_LearningData}) {
    ComPtr<IUnknown> answered;
    EXPECT_EQ(standIn_->QueryInterface(iid, answered.ReleaseAndGetVoidAddress()), S_OK);
  }
  EXPECT_FALSE(zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(standIn_.Get()));
  EXPECT_EQ(counted_->calls, 0);
}

TEST_F(LookupResultValueTest, WhatTheValueDoesNotHoldAndEveryWriteGoToTheResult) {
  // Not in the value: an unknown inflection name and the miscellaneous attributes.
  const Read unknown{kGetSourceInflection, u"Comparative"};
  EXPECT_EQ(Answer(standIn_.Get(), unknown), Answer(result_.Get(), unknown));
  EXPECT_EQ(counted_->calls, 1);
  zr::Bstr attribute{u"Register"}, text;
  // The success code and the count are what is checked here; the text itself is not compared.
  EXPECT_EQ(zr::QueryAs<IDictionaryLookupResultEntry>(standIn_.Get())
                ->get_MiscelaneousAttribute(attribute.Get(), text.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(counted_->calls, 2);

  // A count written through the stand-in reaches the result; from then on the counts are the
  // result's answers.
  auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(standIn_.Get());
  auto original = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(result_.Get());
  zr::Bstr singular{u"Singular"};
  // Later counts are given relative to this one, so calls added further up do not disturb them.
  const int beforeWrite = counted_->calls;
  ASSERT_EQ(learning->put_LearningCount(singular.Get(), 0.5f), S_OK);
  EXPECT_EQ(counted_->calls, beforeWrite + 1);
  float count = 0, expected = 0;
  ASSERT_EQ(learning->get_LearningCount(singular.Get(), &count), S_OK);
  ASSERT_EQ(original->get_LearningCount(singular.Get(), &expected), S_OK);
  // Compared with the result's own answer and not with 0.5, because the result may store the count
  // less exactly than it was given.
  EXPECT_EQ(count, expected);
  EXPECT_EQ(counted_->calls, beforeWrite + 2);
  ASSERT_EQ(learning->ResetLearningCount(singular.Get()), S_OK);
  EXPECT_EQ(counted_->calls, beforeWrite + 3);
  // The default count is the dictionary's own and still comes with the value.
  ASSERT_EQ(learning->get_DefaultLearningCount(singular.Get(), &count), S_OK);
  EXPECT_EQ(counted_->calls, beforeWrite + 3);
}

// Records of a value as the other process may send them, right or wrong.
class Records {
 public:
  // Appends the bytes as they lie in memory, in the machine's byte order and without padding. A
  // head is therefore 1 byte of kind, 4 of getter and 6 for the one-letter argument, 11 in all. T
  // must be a plain number type.
  template <class T>
  Records& Put(T number) {
    const auto* p = reinterpret_cast<const uint8_t*>(&number);
    bytes_.insert(bytes_.end(), p, p + sizeof number);
    return *this;
  }
  // A text of `units` units, of which only `sent` are there.
  Records& Text(uint32_t units, uint32_t sent) {
    // The claimed length is written unchecked, which is how a lying record is made: Text(3, 2)
    // announces 6 bytes of text but supplies 4.
    Put(units);
    for (uint32_t i = 0; i < sent; ++i) Put(u'x');
    return *this;
  }
  // A sound text of one unit, "x". Heads use it as their argument, so the look-ups further down
  // ask for "x".
  Records& Text() { return Text(1, 1); }
  // The kind, the getter and an argument.
  Records& Head(uint8_t kind, int32_t getter) { return Put(kind).Put(getter).Text(); }
  // The variant passed in owns the array, and the reference returned is good only while that
  // variant lives and is not refilled.
  const VARIANT& Value(zr::Variant& value) const {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes_.size()));
    // An empty vector may give a null data pointer, which must not be handed to memcpy.
    if (!bytes_.empty()) std::memcpy(array->pvData, bytes_.data(), bytes_.size());
    // Releasing first clears what the variant held; the type is set before the array so that the
    // two agree from then on.
    V_VT(value.ReleaseAndGetAddressOf()) = VT_ARRAY | VT_UI1;
    V_ARRAY(value.Get()) = array;
    return *value.Get();
  }

 private:
  // The records stand back to back with no total in front, so a reader finds the end only by
  // running out of bytes.
  std::vector<uint8_t> bytes_;
};

// Refusal is all or nothing: a sound record followed by a cut one leaves no answers, not one.
TEST(LookupResultAnswers, MalformedValuesAreRefused) {
  // The kind decides what follows the head: a text, a number of texts and then the texts, a float,
  // or a failing HRESULT. 4 is the first number outside the range.
  constexpr uint8_t kText = 0, kList = 1, kCount = 2, kFailure = 3;
  // Some rows have broken lengths, such as a list that announces 100000 texts and brings one.
  // Others are well formed but pair a getter with a kind it cannot answer, and must be refused as
  // well.
  const struct {
    const char* fault;
    Records records;
  } cases[] = {
      {"a record cut short", Records().Put(kText).Put(int32_t{kGetDictionaryName})},
      {"an unknown kind", Records().Head(4, kGetDictionaryName).Text()},
      {"a text longer than the bytes", Records().Head(kText, kGetDictionaryName).Text(3, 2)},
      {"an argument longer than the bytes", Records().Put(kText).Put(int32_t{kGetDictionaryName}).Text(9, 1)},
      {"a list longer than the bytes", Records().Head(kList, kGetSourceInflection).Put(uint32_t{100000}).Text()},
      {"a count cut short", Records().Head(kCount, kGetLearningCount).Put(uint16_t{0})},
      {"a failure that is none", Records().Head(kFailure, kGetDictionaryName).Put(int32_t{S_OK})},
      {"a text getter answering a count", Records().Head(kCount, kGetDictionaryName).Put(0.5f)},
      {"a count getter answering a text", Records().Head(kText, kGetLearningCount).Text()},
      {"a list getter answering a text", Records().Head(kText, kGetSemanticSlot).Text()},
      {"an unknown getter", Records().Head(kText, 7).Text()},
      {"a sound record, then a cut one", Records().Head(kText, kGetDictionaryName).Text().Put(kText)},
  };
  for (const auto& c : cases) {
    // Made anew for each row, so no row can pass on what an earlier one left behind.
    LookupResultAnswers answers;
    zr::Variant value;
    EXPECT_FALSE(answers.FromVariant(c.records.Value(value))) << c.fault;
    EXPECT_EQ(answers.Count(), 0u) << c.fault;
  }
  LookupResultAnswers answers;
  zr::Variant text;
  V_VT(text.Get()) = VT_BSTR;
  V_BSTR(text.Get()) = SysAllocString(u"not an array");
  EXPECT_FALSE(answers.FromVariant(*text.Get()));
  zr::Variant variants;
  // It is an array, but not of bytes; checking the array flag alone would let it through.
  V_VT(variants.Get()) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(variants.Get()) = SafeArrayCreateVector(VT_VARIANT, 0, 3);
  EXPECT_FALSE(answers.FromVariant(*variants.Get())) << "an array of another type";

  zr::Variant sound;
  // One record of each kind. The second list item is empty and consists of its zero length alone,
  // which must be kept as an item and not taken for the end.
  const Records records = Records()
                              .Head(kText, kGetDictionaryName)
                              .Text()
                              .Head(kList, kGetSemanticSlot)
                              .Put(uint32_t{2})
                              .Text()
                              .Text(0, 0)
                              .Head(kCount, kGetLearningCount)
                              .Put(0.5f)
                              .Head(kFailure, kGetSourceInflection)
                              .Put(int32_t{E_FAIL});
  // The same object has just refused two values, so a refusal must leave it able to take a sound
  // one.
  ASSERT_TRUE(answers.FromVariant(records.Value(sound)));
  EXPECT_EQ(answers.Count(), 4u);
  const VARIANT* list = answers.Find(kGetSemanticSlot, u"x");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(VariantToWStringVector(*list), (std::vector<std::u16string>{u"x", u""}));
  // A recorded failure is found like any other answer, with its code in the variant, and is not
  // reported as missing.
  EXPECT_EQ(V_ERROR(answers.Find(kGetSourceInflection, u"x")), E_FAIL);
  EXPECT_EQ(answers.Find(kGetLearningCount, u"x")->fltVal, 0.5f);
  // The argument is part of the key: the same getter with another argument finds nothing and gives
  // null.
  EXPECT_EQ(answers.Find(kGetLearningCount, u""), nullptr);
}

}  // namespace
