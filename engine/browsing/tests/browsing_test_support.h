// What the browsing tests share: a small technical dictionary written to a file, caller objects
// (a look-up result collector, a change watcher, preferences held in a map) and a noun entry.
#pragma once

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/browsing/browsing_client.h"
#include "engine/common/semantic_features.h"
#include "engine/dictionary/compiled_format.h"
#include "engine/dictionary/grammar_codes.h"
#include "idl/browsing.idl.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/com/dispatch.h"

namespace browsing_testing {

inline int CodeOf(const char* name) {
  for (int code = 1; code <= zr::kGrammarCodeCount; ++code)
    if (std::string(zr::GrammarCodeName(code)) == name) return code;
  return 0;
}

// ID 100: "cat" (noun 猫 of the semantic class "animal", with its plural "cats" as an
// inflected-form record), "catalog" (noun
// 目録), "take" (verb "take" 行く, and "take off" 書く filed under "take"; the
// translations only need a conjugation class).
inline void WriteTechnicalDictionary(const std::string& path) {
  zr::CompiledDictModel m;
  m.dictionaryID = 100;
  auto entry = [&](const std::string& head) {
    m.entries.push_back({head, {}});
    m.indexRows.push_back({head, static_cast<uint32_t>(m.entries.size() - 1)});
    return static_cast<uint32_t>(m.entries.size() - 1);
  };
  auto finePOS = [&](uint32_t e, zr::CompiledFinePOS f) {
    f.owner = e;
    m.finePOSes.push_back(std::move(f));
    m.entries[e].finePOSes.push_back(static_cast<uint32_t>(m.finePOSes.size() - 1));
    return static_cast<int>(m.finePOSes.size() - 1);
  };
  auto noun = [&](const char* text, uint32_t key) {
    zr::CompiledFinePOS f;
    f.grammarCode = CodeOf("N");
    zr::CompiledParaphrase p;
    p.text = text;
    p.translationKey = key;
    f.paraphrases = {p};
    return f;
  };
  zr::CompiledFinePOS catNoun = noun("{\x94\x4c}", 1);  // 猫
  zr::CompiledParaphrase& neko = catNoun.paraphrases.front();
  neko.hasSemanticSlots = true;
  neko.semanticSlots[0].code = 3;
  neko.semanticSlots[0].atoms[0] = static_cast<uint16_t>(zr::SemanticAtomCode("animal"));
  const int cat = finePOS(entry("cat"), catNoun);
  zr::CompiledFinePOS plural;
  plural.grammarCode = CodeOf("N");
  plural.cfBase = cat;
  plural.grammarStrings = {"P", "", ""};
  finePOS(entry("cats"), plural);
  finePOS(entry("catalog"), noun("{\x96\xda\x98\x5e}", 2));  // 目録
  const uint32_t take = entry("take");
  zr::CompiledFinePOS verb;
  verb.grammarCode = CodeOf("VT01");
  zr::CompiledParaphrase toru;
  toru.text = "{\x8d\x73}k-";  // 行く
  toru.targetPOS = 182;
  toru.translationKey = 3;
  verb.paraphrases = {toru};
  finePOS(take, verb);
  zr::CompiledFinePOS takeOff;
  takeOff.grammarCode = CodeOf("VT07");
  takeOff.grammarStrings = {"", "off", ""};
  zr::CompiledParaphrase nugu;
  nugu.text = "{\x8f\x91}k-";  // 書く
  nugu.targetPOS = 182;
  nugu.translationKey = 4;
  takeOff.paraphrases = {nugu};
  finePOS(take, takeOff);
  const std::vector<uint8_t> bytes = zr::WriteCompiledDict(m, zr::CompiledDictVersion::k50);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Collects look-up results and end markers.
class ResultCollector : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  // With `failAfter` > 0 the callback answers `failure` to that result.
  explicit ResultCollector(int failAfter = 0, HRESULT failure = E_ABORT) : failAfter_(failAfter), failure_(failure) {}

  HRESULT LookupResult(IDispatch* nextItem) override {
    std::lock_guard hold(lock_);
    if (!nextItem) {
      ++ends_;
      changed_.notify_all();
      return S_OK;
    }
    items_.emplace_back(nextItem);
    std::u16string source;
    zr::ComPtr<IDictionaryLookupResultEntry> entry;
    if (SUCCEEDED(nextItem->QueryInterface(IID_IDictionaryLookupResultEntry,
                                           reinterpret_cast<void**>(entry.GetAddressOf())))) {
      zr::Variant texts;
      zr::Bstr name{u"Match Any Inflection"};
      zr::Bstr pos;
      entry->get_SourcePartOfSpeech(pos.ReleaseAndGetAddressOf());
      zr::Bstr base{pos.Text() == u"Verb" ? u"Infinitive" : u"Singular"};
      zr::Variant translation;
      zr::Bstr nounBase{u"Noun Base Form"};
      entry->get_TranslationInflection(nounBase.Get(), translation.ReleaseAndGetAddressOf());
      zr::Bstr dictionary;
      entry->get_dictionaryName(dictionary.ReleaseAndGetAddressOf());
      dictionaries_.push_back(dictionary.Text());
      translations_.push_back(FirstString(*translation.Get()));
      parts_.push_back(pos.Text());
    }
    ++results_;
    results_ends_.push_back(ends_);
    return failAfter_ > 0 && results_ == failAfter_ ? failure_ : S_OK;
  }

  // Waits up to two minutes for `count` end markers: a look-up of a thousand entries from another
  // process takes seconds in the sanitizer build, many more on a loaded machine; only a look-up
  // that never ends should fail here.
  bool WaitEnds(int count) {
    std::unique_lock hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(120), [&] { return ends_ >= count; });
  }
  int Ends() {
    std::lock_guard hold(lock_);
    return ends_;
  }
  std::vector<std::u16string> Translations() {
    std::lock_guard hold(lock_);
    return translations_;
  }
  std::vector<std::u16string> Dictionaries() {
    std::lock_guard hold(lock_);
    return dictionaries_;
  }
  std::vector<std::u16string> Parts() {
    std::lock_guard hold(lock_);
    return parts_;
  }
  std::vector<zr::ComPtr<IDispatch>> Items() {
    std::lock_guard hold(lock_);
    return items_;
  }
  // Lets the results go. The look-up thread may release the collector a moment after the end
  // marker, so a test that needs the dictionaries closed drops what the collector holds first.
  void DropItems() {
    std::lock_guard hold(lock_);
    items_.clear();
  }
  // The number of end markers received before each result.
  std::vector<int> EndsBeforeResults() {
    std::lock_guard hold(lock_);
    return results_ends_;
  }

 private:
  int failAfter_;
  HRESULT failure_;
  std::mutex lock_;
  std::condition_variable changed_;
  int ends_ = 0;
  int results_ = 0;
  std::vector<int> results_ends_;
  std::vector<zr::ComPtr<IDispatch>> items_;
  std::vector<std::u16string> translations_, dictionaries_, parts_;
};

// Records change events.
class ChangeWatcher : public zr::ComObject<zr::DualImpl<IDictionaryChangeWatcher>> {
 public:
  struct Event {
    std::u16string name;
    bool hasOld, hasNew;
  };
  HRESULT DictionaryChangeEvent(BSTR name, IDispatch* oldEntry, IDispatch* newEntry) override {
    std::lock_guard hold(lock_);
    events_.push_back({zr::BstrText(name), oldEntry != nullptr, newEntry != nullptr});
    return S_OK;
  }
  std::vector<Event> Events() {
    std::lock_guard hold(lock_);
    return events_;
  }

 private:
  std::mutex lock_;
  std::vector<Event> events_;
};

// Records the severity and code of every report.
class ReportCollector : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG severity, LONG code, VARIANT, VARIANT, VARIANT, VARIANT, BSTR summary) override {
    std::lock_guard hold(lock_);
    reports_.emplace_back(severity, code);
    summaries_.push_back(zr::Utf16ToUtf8(zr::BstrText(summary)));
    return S_OK;
  }
  std::vector<std::pair<LONG, LONG>> Reports() {
    std::lock_guard hold(lock_);
    return reports_;
  }
  // The summaries of the reports, in the same order (UTF-8).
  std::vector<std::string> Summaries() {
    std::lock_guard hold(lock_);
    return summaries_;
  }
  IDispatch* AsDispatch() { return static_cast<ITranslationError*>(this); }

 private:
  std::mutex lock_;
  std::vector<std::pair<LONG, LONG>> reports_;
  std::vector<std::string> summaries_;
};

// Records progress calls; every NoteBytesProcessed fails, which must stop nothing.
class ProgressRecorder : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>> {
 public:
  HRESULT get_NotificationFrequency(float* seconds) override {
    *seconds = 0;
    return S_OK;
  }
  HRESULT NoteBytesProcessed(LONG count) override {
    std::lock_guard hold(lock_);
    notes_.push_back(count);
    return E_ABORT;
  }
  HRESULT Done(LONG endedNormally) override {
    std::lock_guard hold(lock_);
    ends_.push_back(endedNormally);
    return S_OK;
  }
  std::vector<LONG> Notes() {
    std::lock_guard hold(lock_);
    return notes_;
  }
  // The arguments of the Done calls.
  std::vector<LONG> Ends() {
    std::lock_guard hold(lock_);
    return ends_;
  }

 private:
  std::mutex lock_;
  std::vector<LONG> notes_, ends_;
};

// An exchange document of `count` distinct nouns ("wa", "wb", ... translated 猫).
inline std::u16string NounDocument(int count) {
  std::u16string text = u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"1.0\">\r\n";
  for (int i = 0; i < count; ++i) {
    std::u16string word = u"w";
    for (int n = i; n >= 0; n = n / 26 - 1) word += static_cast<char16_t>(u'a' + n % 26);
    text +=
        u"\t<Entry>\r\n\t\t<Language Name=\"English\">\r\n\t\t\t<POS>Noun</POS>\r\n\t\t\t<Inflections>\r\n"
        u"\t\t\t\t<Singular>" +
        word +
        u"</Singular>\r\n\t\t\t</Inflections>\r\n\t\t</Language>\r\n"
        u"\t\t<Language Name=\"Japanese\">\r\n\t\t\t<POS>Noun</POS>\r\n\t\t\t<Inflections>\r\n"
        u"\t\t\t\t<Noun-Base-Form>猫</Noun-Base-Form>\r\n\t\t\t</Inflections>\r\n\t\t</Language>\r\n"
        u"\t</Entry>\r\n";
  }
  return text + u"</DictEntryExportData>\r\n";
}

// Sets a text property through a put method; a failure is thrown.
template <class I>
void Put(I* entry, HRESULT (I::*put)(BSTR), std::u16string_view text) {
  zr::Bstr value{text};
  zr::ThrowIfFailed((entry->*put)(value.Get()));
}
template <class I>
void PutNamed(I* entry, HRESULT (I::*put)(BSTR, BSTR), std::u16string_view name, std::u16string_view text) {
  zr::Bstr n{name};
  zr::Bstr value{text};
  zr::ThrowIfFailed((entry->*put)(n.Get(), value.Get()));
}

// Fills a new entry object as the noun `singular` / `plural` translated as `translation`.
inline void MakeNoun(IDictionaryLookupResultEntry_UDEntry* e, std::u16string_view singular, std::u16string_view plural,
                     std::u16string_view translation) {
  using E = IDictionaryLookupResultEntry_UDEntry;
  Put(e, &E::put_SourcePartOfSpeech, u"Noun");
  PutNamed(e, &E::put_SourceInflection, u"Singular", singular);
  PutNamed(e, &E::put_SourceInflection, u"Plural", plural);
  Put(e, &E::put_TranslationPartOfSpeech, u"Noun");
  PutNamed(e, &E::put_TranslationInflection, u"Noun Base Form", translation);
}

}  // namespace browsing_testing
