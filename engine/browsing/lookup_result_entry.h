// The look-up result of a compiled (system or technical) dictionary: one translation of one fine
// part of speech, every property computed from the dictionary model when asked, with the
// translation's learning count.
#pragma once

#include <string>
#include <vector>

#include "engine/browsing/browsed_dictionaries.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/marshal_by_value.h"

// Learning counts are shown on a square-root scale: linear(c) = c|c|, count(v) = sign(v)sqrt|v|.
float LinearOfCount(float count);
float CountOfLinear(float value);

// The learning count of one translation of one fine part of speech as a look-up result shows it:
// a default from the dictionary's model values, moved by the weight the learning capability of
// the entry's dictionary keeps. Throws the dictionary model's failures.
class EntryLearning {
 public:
  EntryLearning(FinePOS_EX finePOS, Paraphrase_EX translation);

  float DefaultCount(const std::u16string& name) const;
  float Count(const std::u16string& name) const;
  struct Counts {
    float byDefault;
    float count;
  };
  // DefaultCount and Count together, the record of the name's form found once.
  Counts Both(const std::u16string& name) const;
  // Store the weight that makes Count answer `count` (within -1 to 1), or drop the stored one;
  // false, with nothing changed, when the dictionary keeps no learning.
  bool SetCount(const std::u16string& name, float count) const;
  bool Reset(const std::u16string& name) const;

 private:
  FinePOS_EX SelectFinePOSForLearning(const std::u16string& name) const;
  float DefaultCountOf(const FinePOS_EX& fp) const;
  float CountOf(const FinePOS_EX& fp, float byDefault) const;

  FinePOS_EX finePOS_;
  Paraphrase_EX translation_;
};

// Sent to another process, it travels by value (LookupResultStandIn): the answers of every getter
// a front end reads to show it, over the schema's names for its part of speech.
class DictionaryBrowsingSingleEntry
    : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>,
                           zr::DualImpl<IDictionaryLookupResultEntry_LearningData>, IMarshalByValue> {
 public:
  // `finePOS`: the record the look-up found (an inflected-form record when the word was found
  // as such); `translation` belongs to its base.
  // `dictionary` holds the entry: its records live as long as the dictionary does.
  DictionaryBrowsingSingleEntry(std::u16string dictionaryName, Dictionary_EX dictionary, FinePOS_EX finePOS,
                                Paraphrase_EX translation);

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

  HRESULT GetMarshalValue(CLSID* standInClass, VARIANT* value) override;

  // The values behind the properties (throw on failure).
  const std::u16string& DictionaryName() const { return dictionaryName_; }
  std::vector<std::u16string> SourceInflectionTexts(const std::u16string& name) const;
  std::u16string TranslationInflectionText(const std::u16string& name) const;
  std::vector<std::u16string> SemanticAtoms(const std::u16string& slot) const;

 private:
  void NotifyChanged();

  const std::u16string dictionaryName_;
  const Dictionary_EX dictionary_;
  FinePOS_EX finePOS_;
  Paraphrase_EX translation_;
  EntryLearning learning_;
};
