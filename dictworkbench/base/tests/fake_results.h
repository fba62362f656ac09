// Engine objects for the look-up tests: result entries and user-dictionary entries with fixed
// forms, a browsing object that answers a look-up inside the call or later and keeps its
// watchers, and schema lists from a table.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "comdata/variant_arrays.h"
#include "dictworkbench/base/cached_entry_ref.h"
#include "dictworkbench/base/schema_lists.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace lookup_testing {

using Forms = std::map<std::u16string, std::vector<std::u16string>>;

// The length is passed along, so the text may contain null characters, and an empty text gives an
// empty BSTR, not a null one. The caller owns the result and frees it.
inline HRESULT PutText(const std::u16string& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return S_OK;
}

// A name that is not in the table is answered with an empty array, not with an error, so a test
// needs to list just the forms it cares about.
inline HRESULT PutForms(const Forms& forms, BSTR name, VARIANT* out) {
  auto found = forms.find(zr::BstrText(name));
  return MakeBstrArray(found == forms.end() ? std::vector<std::u16string>{} : found->second, out);
}

// A look-up result; learning data only when `learning` holds counts.
class FakeResult : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>,
                                        zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  std::u16string dictionary = u"builtin://Main.sdej";
  std::u16string sourcePos = u"Noun";
  std::u16string translationPos = u"Noun";
  std::u16string subPos;
  Forms source, translation, slots;
  std::map<std::u16string, float> learning;
  // Makes the source gender alone fail, for tests of a result that can be read in part.
  bool failGender = false;

  // The class reaches IDispatch through two interfaces, so a plain conversion would be ambiguous;
  // this settles on the result entry's side.
  IDispatch* AsDispatch() { return static_cast<IDictionaryLookupResultEntry*>(this); }

  // Support for learning data is decided anew at each query, so a test must fill the map before
  // the code under test asks for the interface. The output is set to null on refusal, as COM
  // requires.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (learning.empty() && IsEqualGUID(riid, IID_IDictionaryLookupResultEntry_LearningData)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(riid, ppv);
  }
  HRESULT get_dictionaryName(BSTR* out) override { return PutText(dictionary, out); }
  HRESULT get_SourcePartOfSpeech(BSTR* out) override { return PutText(sourcePos, out); }
  HRESULT get_SourceSubPartOfSpeech(BSTR* out) override { return PutText(subPos, out); }
  HRESULT get_SourceInflection(BSTR name, VARIANT* out) override { return PutForms(source, name, out); }
  // On failure the output is left unwritten; the other getters go on answering as usual.
  HRESULT get_SourceGender(BSTR* out) override { return failGender ? E_FAIL : PutText(u"neuter", out); }
  HRESULT get_SourceDialect(BSTR* out) override { return PutText(u"", out); }
  HRESULT get_TranslationPartOfSpeech(BSTR* out) override { return PutText(translationPos, out); }
  HRESULT get_TranslationInflection(BSTR name, VARIANT* out) override { return PutForms(translation, name, out); }
  HRESULT get_TranslationGender(BSTR* out) override { return PutText(u"", out); }
  HRESULT get_TranslationDialect(BSTR* out) override { return PutText(u"", out); }
  HRESULT get_SemanticSlot(BSTR name, VARIANT* out) override { return PutForms(slots, name, out); }
  // The map is searched, not indexed: indexing would insert the asked name, and a map that is no
  // longer empty would make QueryInterface start offering the learning interface.
  HRESULT get_LearningCount(BSTR name, float* count) override {
    auto found = learning.find(zr::BstrText(name));
    *count = found == learning.end() ? 0 : found->second;
    return S_OK;
  }
  HRESULT get_DefaultLearningCount(BSTR, float* count) override {
    *count = 1;
    return S_OK;
  }
};

// A user-dictionary entry object: one text per inflection name, puts recorded.
class FakeUDEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_UDEntry>> {
 public:
  // Plain public members serve as both input and record: a test fills them before a read and looks
  // at them after a put.
  std::u16string sourcePos, translationPos, subPos;
  std::map<std::u16string, std::u16string> source, translation;
  Forms slots;
  LONG preferred = 0;

  HRESULT get_SourcePartOfSpeech(BSTR* out) override { return PutText(sourcePos, out); }
  HRESULT put_SourcePartOfSpeech(BSTR value) override {
    sourcePos = zr::BstrText(value);
    return S_OK;
  }
  HRESULT get_SourceSubPartOfSpeech(BSTR* out) override { return PutText(subPos, out); }
  // Indexing inserts an empty text for an unknown name, so the caller gets an empty string with
  // success, and the name shows up in the map afterwards. A test that compares the whole map has
  // to allow for names that were merely read.
  HRESULT get_SourceInflection(BSTR name, BSTR* out) override { return PutText(source[zr::BstrText(name)], out); }
  // One text is kept per name, so a second put under the same name replaces the first.
  HRESULT put_SourceInflection(BSTR name, BSTR text) override {
    source[zr::BstrText(name)] = zr::BstrText(text);
    return S_OK;
  }
  HRESULT get_SourceGender(BSTR* out) override { return PutText(u"", out); }
  HRESULT get_SourceDialect(BSTR* out) override { return PutText(u"", out); }
  HRESULT get_TranslationPartOfSpeech(BSTR* out) override { return PutText(translationPos, out); }
  HRESULT put_TranslationPartOfSpeech(BSTR value) override {
    translationPos = zr::BstrText(value);
    return S_OK;
  }
  HRESULT get_TranslationInflection(BSTR name, BSTR* out) override {
    return PutText(translation[zr::BstrText(name)], out);
  }
  HRESULT put_TranslationInflection(BSTR name, BSTR text) override {
    translation[zr::BstrText(name)] = zr::BstrText(text);
    return S_OK;
  }
  HRESULT get_TranslationGender(BSTR* out) override { return PutText(u"", out); }
  HRESULT get_TranslationDialect(BSTR* out) override { return PutText(u"", out); }
  // Slots have no put here; a test sets them directly in the table.
  HRESULT get_SemanticSlot(BSTR name, VARIANT* out) override { return PutForms(slots, name, out); }
  HRESULT get_PreferredPOS(LONG* out) override {
    *out = preferred;
    return S_OK;
  }
};

// Schema lists from tables.
class TableSchema : public SchemaLists {
 public:
  // The keys of these three tables are parts of speech and the values are the names to show for
  // them, unlike the fake entries, where Forms maps an inflection or slot name to its texts.
  Forms source = {{u"Noun", {u"Singular", u"Plural"}},
                  {u"Special", {u"Special Base Form"}},
                  {u"MiscOther", {u"MiscOther Base Form"}}};
  Forms translation = {{u"Noun", {u"Noun Base Form"}}};
  Forms slots = {{u"Noun", {u"Category", u"Domain"}}};

  std::vector<std::u16string> GetSourceInflectionNames(const std::u16string& pos) override { return Find(source, pos); }
  std::vector<std::u16string> GetTranslationInflectionNames(const std::u16string& pos) override {
    return Find(translation, pos);
  }
  std::vector<std::u16string> GetSemanticSlotNames(const std::u16string& pos) override { return Find(slots, pos); }
  // There is no schema object behind the lists, so callers must cope with null here.
  zr::ComPtr<IDictionaryBrowsingSchema> GetSchema() override { return nullptr; }

 private:
  // An unknown part of speech gives an empty list and leaves the table as it was.
  static std::vector<std::u16string> Find(const Forms& table, const std::u16string& pos) {
    auto found = table.find(pos);
    return found == table.end() ? std::vector<std::u16string>{} : found->second;
  }
};

// A browsing object whose look-up delivers `results` and then null, inside `Lookup` when
// `answerInside`, else when the test calls Deliver; it keeps the callback's answers.
class FakeBrowsingObject : public zr::ComObject<zr::DualImpl<IDictionaryBrowsing_Lookup>,
                                                zr::DualImpl<IDictionaryBrowsing_DictionaryWatcher>> {
 public:
  // Delivered in this order. The smart pointers keep the objects alive while the browsing object
  // lives, so a test may drop its own handles.
  std::vector<zr::ComPtr<IDispatch>> results;
  bool answerInside = true;
  // A failure code here makes Lookup return it without taking the callback, so nothing is
  // delivered for that call.
  HRESULT lookupResult = S_OK;
  // Holds one answer per item delivered, the null end included, in order of delivery and across
  // look-ups, since Lookup does not clear it.
  std::vector<HRESULT> answers;
  std::vector<zr::ComPtr<IDictionaryChangeWatcher>> watchers;
  int lookups = 0;
  std::u16string lastText;
  // What asking for the look-up modes answers (an engine that stopped fails it), and how often
  // they were asked for.
  HRESULT modesResult = S_OK;
  int modeQuestions = 0;

  // No schema: the lists of the schema cache stay empty.
  HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) override {
    *schema = nullptr;
    return S_OK;
  }
  // The look-up choices the search strip offers.
  HRESULT get_SupportedLookupOns(VARIANT* names) override {
    return MakeBstrArray(std::vector<std::u16string>{u"SourceText", u"TranslationText"}, names);
  }
  HRESULT get_SupportedLookupModes(VARIANT* names) override {
    // Counted before the failure check, so questions to a stopped engine are counted too.
    ++modeQuestions;
    if (FAILED(modesResult)) return modesResult;
    return MakeBstrArray(std::vector<std::u16string>{u"ExactMatch", u"RoughMatch", u"AllEntries"}, names);
  }
  HRESULT get_SupportedLookupPOSes(VARIANT* names) override {
    return MakeBstrArray(std::vector<std::u16string>{u"AnyPOS", u"Noun", u"Verb"}, names);
  }
  // Just the text is recorded; the three parameters after it are ignored. Count and text are
  // updated before the failure check, so a refused look-up leaves its trace as well.
  HRESULT Lookup(BSTR text, BSTR, BSTR, BSTR, IDispatch* callback) override {
    ++lookups;
    lastText = zr::BstrText(text);
    if (FAILED(lookupResult)) return lookupResult;
    // Holding the callback is what allows a later Deliver. A new look-up replaces a callback that
    // is still waiting and starts again from the first result.
    callback_ = zr::QueryAs<IDictionaryBrowsingLookupResultCallback>(callback);
    next_ = 0;
    // One more than the results, for the null that ends them: two results make three calls.
    if (answerInside) Deliver(results.size() + 1);
    return S_OK;
  }
  // Delivers up to `count` more items (the null end included); stops after an error answer.
  void Deliver(size_t count) {
    // The position may equal the number of results, which is the turn of the null end. With two
    // results, positions 0 and 1 deliver items and 2 delivers null; after that the callback is
    // gone and further calls do nothing.
    for (; count > 0 && callback_ && next_ <= results.size(); --count) {
      IDispatch* item = next_ < results.size() ? results[next_].Get() : nullptr;
      // Moved on before the callback runs, so a Deliver called from inside it goes on with the
      // next item and does not repeat this one.
      ++next_;
      const HRESULT answer = callback_->LookupResult(item);
      answers.push_back(answer);
      // Any answer other than S_OK stops the delivery, success codes such as S_FALSE included.
      // Dropping the callback also releases the reference held on it.
      if (answer != S_OK || !item) callback_ = nullptr;
    }
  }
  HRESULT AddDictionaryWatcher(IDispatch* watcher) override {
    // Watchers are not checked for duplicates: one added twice is told twice, while a single
    // removal takes out both.
    watchers.push_back(zr::QueryAs<IDictionaryChangeWatcher>(watcher));
    return S_OK;
  }
  HRESULT RemoveDictionaryWatcher(IDispatch* watcher) override {
    auto removed = zr::QueryAs<IDictionaryChangeWatcher>(watcher);
    // Both sides were queried for the same interface, so comparing the pointers finds the watcher
    // that was added.
    std::erase_if(watchers, [&](const auto& w) { return w.Get() == removed.Get(); });
    return S_OK;
  }
  void Change(const std::u16string& dictionary) {
    zr::Bstr name{dictionary};
    // The loop runs over a copy, so a watcher may remove itself or others during the event. One
    // removed that way by an earlier watcher is still told in this round, and the copy keeps it
    // alive until then.
    for (const auto& watcher : std::vector(watchers)) watcher->DictionaryChangeEvent(name.Get(), nullptr, nullptr);
  }

 private:
  zr::ComPtr<IDictionaryBrowsingLookupResultCallback> callback_;
  size_t next_ = 0;
};

// The form names match those TableSchema lists for a noun, so the two can be used together. The
// learning map stays empty, so this entry refuses the learning interface until a test fills it.
inline zr::ComPtr<FakeResult> Cat(const std::u16string& dictionary = u"builtin://Main.sdej") {
  auto result = zr::MakeObject<FakeResult>();
  result->dictionary = dictionary;
  result->source = {{u"Singular", {u"cat"}}, {u"Plural", {u"cats"}}};
  result->translation = {{u"Noun Base Form", {u"猫"}}};
  return result;
}

}  // namespace lookup_testing
