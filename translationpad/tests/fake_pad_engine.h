// An engine in this process for the pad's tests: each sentence of the source (up to and with its
// full stop, or the rest) comes back in 「」 with every word in brackets and one word pair per
// word, and its line ends kept. Modes: text through WriteCharacters only, and malformed word arrays. The output goes
// out when Deliver runs, or at once with `immediate`.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "comdata/sentence_word_info.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"

namespace glanceword {

namespace fake_pad {

class Preferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>> {
 public:
  HRESULT get_Preference(BSTR name, BSTR* value) override {
    auto found = values.find(std::u16string(name, SysStringLen(name)));
    if (found == values.end()) return E_INVALIDARG;
    *value = SysAllocStringLen(found->second.data(), static_cast<UINT>(found->second.size()));
    return S_OK;
  }
  HRESULT put_Preference(BSTR name, BSTR value) override {
    values[std::u16string(name, SysStringLen(name))] = std::u16string(value, SysStringLen(value));
    return S_OK;
  }
  HRESULT Validate(IDispatch*) override { return validateResult; }
  // A name is a user dictionary's when it ends with `userSuffix` (none without one).
  HRESULT IsUserDictionaryName(BSTR name, LONG* valid) override {
    const std::u16string text(name, SysStringLen(name));
    *valid = !userSuffix.empty() && text.ends_with(userSuffix);
    return S_OK;
  }
  std::map<std::u16string, std::u16string> values;
  HRESULT validateResult = S_OK;
  std::u16string userSuffix;
};

class Translation : public zr::ComObject<zr::DualImpl<IBackgroundTranslation2>> {
 public:
  HRESULT Terminate() override {
    terminated = true;
    return S_OK;
  }
  bool terminated = false;
};

// A sentence as the fake translates it: the output and its word pairs (source extents in the
// sentence as read, target extents in the output).
inline std::u16string TranslateSentence(const std::u16string& sentence, SentenceWordInfo& pairs) {
  std::u16string output = u"「";
  size_t i = 0;
  while (i < sentence.size()) {
    if (!std::iswalpha(sentence[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < sentence.size() && std::iswalpha(sentence[end])) ++end;
    SharedWordEntry pair;
    pair.SetDictID(1);
    pair.sourceWords.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(end - i)});
    output += u"[";
    pair.targetWords.push_back({static_cast<uint32_t>(output.size()), static_cast<uint32_t>(end - i)});
    output += sentence.substr(i, end - i);
    output += u"]";
    pairs.push_back(pair);
    i = end;
  }
  output += u"」";
  // Line ends after the sentence stay with it.
  for (size_t end = sentence.find_last_not_of(u" \r\n") + 1; end < sentence.size(); ++end)
    if (sentence[end] != u' ') output += sentence[end];
  return output;
}

// The engine; `Extra` are further interfaces a test's engine implements.
template <class... Extra>
class BasicEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>, Extra...> {
 public:
  HRESULT get_Preferences(IDispatch** value) override {
    *value = preferences.Get();
    if (*value) (*value)->AddRef();
    return S_OK;
  }
  HRESULT put_errorInterface(IDispatch*) override { return S_OK; }
  HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch*,
                           IDispatch** translation) override {
    ++starts;
    auto reader = zr::QueryAs<ITranslationSource>(source);
    std::u16string text;
    for (;;) {
      BSTR piece = nullptr;
      if (FAILED(reader->ReadCharacters(&piece)) || !piece || SysStringLen(piece) == 0) {
        SysFreeString(piece);
        break;
      }
      text.append(piece, SysStringLen(piece));
      SysFreeString(piece);
    }
    lastSource = text;
    auto running = zr::MakeObject<Translation>();
    zr::ComPtr<ITranslationSink> plain = zr::QueryAs<ITranslationSink>(sink);
    zr::ComPtr<IFancyTranslationSink> fancy = zr::QueryAs<IFancyTranslationSink>(sink);
    zr::ComPtr<ISimpleTranslationProgress> done = zr::QueryAs<ISimpleTranslationProgress>(progress);
    zr::ComPtr<Translation> held = running;
    const bool charactersOnly = writeCharactersOnly, malformed = malformedArrays;
    pending = [=] {
      size_t start = 0;
      while (start < text.size() && !held->terminated) {
        size_t end = text.find(u'.', start);
        end = end == std::u16string::npos ? text.size() : end + 1;
        while (end < text.size() && (text[end] == u' ' || text[end] == u'\r' || text[end] == u'\n')) ++end;
        const std::u16string sentence = text.substr(start, end - start);
        SentenceWordInfo pairs;
        const std::u16string output = TranslateSentence(sentence, pairs);
        zr::Bstr out(output);
        if (charactersOnly) {
          plain->WriteCharacters(out.Get());
        } else {
          SentenceWordArrays arrays;
          PackSentenceWordInfo(pairs, arrays);
          if (malformed) VariantClear(&arrays[3]);
          fancy->WriteSentence(arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6], arrays[7],
                               arrays[8], arrays[9], static_cast<LONG>(sentence.size()), out.Get());
        }
        start = end;
      }
      done->Done(!held->terminated);
    };
    *translation = static_cast<IDispatch*>(running.Detach());
    if (immediate) Deliver();
    return S_OK;
  }
  // Writes the last started translation's output.
  void Deliver() {
    auto run = std::move(pending);
    pending = nullptr;
    if (run) run();
  }

  zr::ComPtr<IDispatch> preferences;
  bool immediate = false;
  bool writeCharactersOnly = false;
  bool malformedArrays = false;
  int starts = 0;
  std::u16string lastSource;
  std::function<void()> pending;
};

using Engine = BasicEngine<>;

}  // namespace fake_pad

}  // namespace glanceword
