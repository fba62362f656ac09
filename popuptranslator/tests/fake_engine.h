// Engines for the pop-up window's tests: they keep each started translation, which the test then
// finishes as the engine's thread would, and preferences that keep what is set.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "comdata/sentence_word_info.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_values.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/rpc/connection.h"

namespace keyglint {

// What an engine keeps of a started translation, to finish it later as the engine's thread would.
struct Started {
  zr::ComPtr<IDispatch> callbacks;
  zr::ComPtr<IDispatch> errors;  // the logger given with the start or set before it
  std::u16string source;
};

inline std::u16string ReadSource(IDispatch* callbacks) {
  auto source = zr::QueryAs<ITranslationSource>(callbacks);
  std::u16string text;
  for (;;) {
    zr::Bstr chunk;
    EXPECT_EQ(source->ReadCharacters(chunk.ReleaseAndGetAddressOf()), S_OK);
    if (chunk.Text().empty()) return text;
    text += chunk.Text();
  }
}

class Engine3 : public zr::ComObject<zr::DualImpl<ITranslationEngine3>> {
 public:
  HRESULT put_errorInterface(IDispatch* errors) override {
    errors_ = zr::ComPtr<IDispatch>(errors);
    return S_OK;
  }
  HRESULT StartTranslation(IDispatch* source, IDispatch*, IDispatch*, IDispatch*, IDispatch** out) override {
    *out = nullptr;
    started.push_back({zr::ComPtr<IDispatch>(source), errors_, ReadSource(source)});
    return S_OK;
  }
  std::vector<Started> started;

 private:
  zr::ComPtr<IDispatch> errors_;
};

class Engine2 : public zr::ComObject<zr::DualImpl<ITranslationEngine2>> {
 public:
  HRESULT StartTranslation(IDispatch* source, IDispatch*, IDispatch*, IDispatch* errors, IDispatch** out) override {
    *out = nullptr;
    started.push_back({zr::ComPtr<IDispatch>(source), zr::ComPtr<IDispatch>(errors), ReadSource(source)});
    return S_OK;
  }
  std::vector<Started> started;
};

// Writes the translation as the engine does (CR LF line ends) and ends.
inline void Finish(const Started& run, const std::u16string& translation, bool normally = true) {
  auto sink = zr::QueryAs<ITranslationSink>(run.callbacks.Get());
  zr::Bstr text(translation);
  EXPECT_EQ(sink->WriteCharacters(text.Get()), S_OK);
  auto progress = zr::QueryAs<ISimpleTranslationProgress>(run.callbacks.Get());
  EXPECT_EQ(progress->Done(normally ? 1 : 0), S_OK);
}

class FakePreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>> {
 public:
  HRESULT put_Preference(BSTR name, BSTR value) override {
    values[zr::BstrText(name)] = zr::BstrText(value);
    return S_OK;
  }
  std::map<std::u16string, std::u16string> values;
};

// An engine's description naming its languages.
class FakeSpecification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  FakeSpecification(std::u16string source, std::u16string target)
      : source_(std::move(source)), target_(std::move(target)) {}
  HRESULT get_FullName(BSTR* value) override { return Answer(source_ + u" to " + target_, value); }
  HRESULT get_SourceLanguage(BSTR* value) override { return Answer(source_, value); }
  HRESULT get_TargetLanguage(BSTR* value) override { return Answer(target_, value); }

 private:
  static HRESULT Answer(const std::u16string& text, BSTR* value) {
    *value = SysAllocString(text.c_str());
    return S_OK;
  }
  std::u16string source_, target_;
};

// Writes one sentence with its word alignment, as the engine's WriteSentence does.
inline void WriteSentence(const Started& run, const SentenceWordInfo& words, LONG consumed,
                          const std::u16string& output) {
  SentenceWordArrays arrays;
  PackSentenceWordInfo(words, arrays);
  auto sink = zr::QueryAs<IFancyTranslationSink>(run.callbacks.Get());
  zr::Bstr text(output);
  EXPECT_EQ(sink->WriteSentence(arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6], arrays[7],
                                arrays[8], arrays[9], consumed, text.Get()),
            S_OK);
}

inline SharedWordEntry Word(WordExtent source, WordExtent target) {
  SharedWordEntry entry;
  entry.sourceWords = {source};
  entry.targetWords = {target};
  return entry;
}

// The older view of an alternates list: two inflected texts, choices learned.
class TwoAlternates : public zr::ComObject<zr::DualImpl<IAlternateWordsInfo>> {
 public:
  HRESULT get_count(LONG* count) override {
    *count = 2;
    return S_OK;
  }
  HRESULT GenerateChosenInflection(BSTR, LONG, BSTR, LONG, LONG, LONG index, BSTR* text, LONG* sourcePOS,
                                   LONG* translationPOS, LONG* wordLength, LONG* dictID) override {
    *text = zr::Bstr(index == 0 ? u"見た" : u"会った").Detach();
    *sourcePOS = *translationPOS = *wordLength = *dictID = 1;
    return S_OK;
  }
  HRESULT LearnChoice(LONG index) override {
    learned.push_back(index);
    return S_OK;
  }
  std::vector<LONG> learned;
};

// An engine whose words have the two alternates above.
class AlternatesEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>, zr::DualImpl<IAlternateWord3>> {
 public:
  HRESULT put_errorInterface(IDispatch*) override { return S_OK; }
  HRESULT StartTranslation(IDispatch* source, IDispatch*, IDispatch*, IDispatch*, IDispatch** out) override {
    *out = nullptr;
    started.push_back({zr::ComPtr<IDispatch>(source), {}, ReadSource(source)});
    return S_OK;
  }
  HRESULT GenerateAlternateWords(BSTR, LONG, LONG, LONG, BSTR, LONG, LONG, IDispatch** out) override {
    *out = static_cast<IDispatch*>(alternates.Get());
    (*out)->AddRef();
    return S_OK;
  }
  IDispatch* Dispatch() { return static_cast<zr::DualImpl<ITranslationEngine3>*>(this); }
  std::vector<Started> started;
  zr::ComPtr<TwoAlternates> alternates = zr::MakeObject<TwoAlternates>();
};

// The call time limit for a while: an engine that says nothing for it is given up.
class ScopedCallTimeLimit {
 public:
  explicit ScopedCallTimeLimit(DWORD milliseconds) : saved_(zr::rpc::CallTimeLimit()) {
    zr::rpc::SetCallTimeLimit(milliseconds);
  }
  ~ScopedCallTimeLimit() { zr::rpc::SetCallTimeLimit(saved_); }

 private:
  DWORD saved_;
};

}  // namespace keyglint
