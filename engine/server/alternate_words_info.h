// The other translations of one word of a translated sentence as a COM object the engine hands
// out (IAlternateWordsInfo2, whose IDispatch it is, and IAlternateWordsInfo), and the gathering
// of them that the engine's alternate-word interfaces share.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/generation/alternate_words_session.h"
#include "engine/server/core_prefs.h"
#include "idl/engine.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

namespace zr {

// One alternative as the engine reports it. (The clients' record of an alternate has the same
// name at global scope and another layout.)
struct AlternateWordRecord {
  std::u16string sourceText;
  std::u16string targetText;
  uint32_t sourcePOS = 0;  // the packed source fields
  uint32_t targetPOS = 0;
  uint32_t dictWordLen = 0;
  uint16_t dictionaryID = 0;  // the engine's ID
  bool enabled = false;
  DictHandlePair entry;
};

}  // namespace zr

// The clicked word as a client describes it.
struct AlternateWordQuery {
  std::u16string sourceWord;
  LONG sourcePOS = 0;
  std::u16string targetWord;
  LONG targetPOS = 0;
  LONG dictWordLen = 0;
};

// A session over the dictionaries of `preferences` for the word, and its records in report
// order. Sessions of the process are built one at a time. A record without source text gets the
// caller's word when `fillSourceText`. Throws the preferences' and the dictionaries' failures.
std::unique_ptr<zr::AlternateWordsSession> CollectAlternateWords(IDispatch* preferences,
                                                                 const std::shared_ptr<const DictionaryLoader>& loader,
                                                                 const AlternateWordQuery& query, bool fillSourceText,
                                                                 std::vector<zr::AlternateWordRecord>& records);

// The caller's number of an engine dictionary ID among the preferences' "Dictionary_" list;
// 99999 when no opened dictionary has it or its name is not listed.
DWORD CallerDictionaryNumber(IDispatch* preferences, const std::shared_ptr<const DictionaryLoader>& loader,
                             uint16_t dictionaryID);

// Learns the alternative's translation, and every translation folded into it, as chosen: as many
// steps as "LearningStrength" asks (nothing when
// "AutomaticallyAdjustLearningValuesBasedOnUserActions" is 0).
void LearnAlternate(IDispatch* preferences, const zr::AlternateWordsSession& session, const zr::DictHandlePair& entry);

// A chosen alternative in the inflection of a word.
struct ChosenInflection {
  std::u16string text;
  zr::AltWordInfo info;  // the new word's category code and features, stem length, source part of speech
  DWORD dictID = 0;      // the caller's number of its dictionary
  size_t base = 0;       // the alternative whose translation was inflected
};

// Alternative `idx` of `records` (E_INVALIDARG outside them) in the inflection of the word of
// `query`: the last alternative with the same stored translation whose grammar-code name sorts
// before the chosen one's is inflected in its place. A word of `query` that passes the session's
// choice check becomes one of its known forms first (another inflection of the session's word,
// such as the whole 見た of a session made for the stem 見); any other word is inflected as the
// session's own word.
ChosenInflection InflectAlternate(IDispatch* preferences, const std::shared_ptr<const DictionaryLoader>& loader,
                                  zr::AlternateWordsSession& session,
                                  const std::vector<zr::AlternateWordRecord>& records, const AlternateWordQuery& query,
                                  LONG idx);

// Call only inside a catch block. What inflecting one word answers: a thrown HRESULT as it is
// (a cancel E_ABORT), but E_FAIL for a dictionary another process holds (0x80040265); exhausted
// memory E_OUTOFMEMORY; anything else E_FAIL.
HRESULT InflectionFailure();

// Switches an alternative, and every translation folded into it, on or off.
void SwitchAlternate(const zr::AlternateWordsSession& session, const zr::DictHandlePair& entry, bool enable);

// Created only by the engine; holds one server-module lock while it lives. Calls may come from
// any thread; the list never changes after construction but for the enabled flags, and the
// session is used under the object's lock.
class AlternateWordsInfo : public zr::ComObject<zr::DualImpl<IAlternateWordsInfo2>, zr::DualImpl<IAlternateWordsInfo>> {
 public:
  AlternateWordsInfo(zr::ComPtr<IDispatch> preferences, std::shared_ptr<const DictionaryLoader> loader,
                     std::unique_ptr<zr::AlternateWordsSession> session, std::vector<zr::AlternateWordRecord> records);

  // Each indexed method answers E_INVALIDARG for an index outside 0 .. count - 1.
  HRESULT get_count(LONG* count) override;
  HRESULT GetSrcText(LONG idx, BSTR* text) override;
  HRESULT GetTrgText(LONG idx, BSTR* text) override;
  HRESULT GetSrcPOS(LONG idx, LONG* pos) override;
  HRESULT GetTrgPOS(LONG idx, LONG* pos) override;
  // The caller's number of the alternative's dictionary, 99999 when it is not listed.
  HRESULT GetDictID(LONG idx, LONG* dictID) override;
  HRESULT GetDictWordLen(LONG idx, LONG* dictWordLen) override;
  HRESULT GetEnabled(LONG idx, LONG* enabled) override;
  // The chosen alternative idx in the inflection of trgWord (a form of this object's word); the
  // source part of speech is given back as it came.
  HRESULT SimpleGenerateChosenInflection(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                                         LONG idx, BSTR* resultTrgText, LONG* resultSrcPOS, LONG* resultTrgPOS,
                                         LONG* resultDictWordLen, LONG* resultDictID) override;
  HRESULT GenerateChosenInflection(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen, LONG idx,
                                   BSTR* resultTrgText, LONG* resultSrcPOS, LONG* resultTrgPOS, LONG* resultDictWordLen,
                                   LONG* resultDictID) override;
  // The chosen alternative put into a translated sentence in place of the word whose source extent
  // holds srcWordStart (E_INVALIDARG when none does or it has no target extent): later target
  // extents move, the particle before a verb or adjective follows the choice, and the sentence's
  // word records change with it. The ten arrays are those of the sentence as the sink had them.
  HRESULT FancyGenerateChosenInflection(BSTR srcSentence, LONG srcWordStart, LONG srcWordEnd,
                                        VARIANT* sharedWordEntryArray_DictID, VARIANT* sharedWordEntryArray_DictWordLen,
                                        VARIANT* srcWordsArray_Start, VARIANT* srcWordsArray_Length,
                                        VARIANT* srcWordsArray_PartOfSpeech,
                                        VARIANT* srcWordsArray_WhichSharedWordEntry, LONG idx,
                                        BSTR* translationSentence, VARIANT* trgWordsArray_Start,
                                        VARIANT* trgWordsArray_Length, VARIANT* trgWordsArray_PartOfSpeech,
                                        VARIANT* trgWordsArray_WhichSharedWordEntry) override;
  // 1 when the word belongs to this list (see AlternateWordsSession::CheckWordMatches), else 0.
  HRESULT CheckWordMatches(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                           LONG matchAnyTranslation, LONG matchCaseExactly, LONG* result) override;
  HRESULT LearnChoice(LONG idx) override;
  HRESULT EnableAlternate(LONG idx, LONG enabled) override;

 protected:
  ~AlternateWordsInfo() override;

 private:
  HRESULT Inflect(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen, LONG idx, BSTR* resultTrgText,
                  LONG* resultSrcPOS, LONG* resultTrgPOS, LONG* resultDictWordLen, LONG* resultDictID);
  // The record at idx, or null when idx is outside the list.
  zr::AlternateWordRecord* Record(LONG idx);

  const zr::ComPtr<IDispatch> preferences_;
  const std::shared_ptr<const DictionaryLoader> loader_;
  const std::unique_ptr<zr::AlternateWordsSession> session_;
  std::vector<zr::AlternateWordRecord> records_;
  std::mutex lock_;  // guards the session and the enabled flags
};
