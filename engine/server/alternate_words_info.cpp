/*
 * Lists the alternative translations of a word and lets a COM caller read them, learn or switch
 * one, or put one into a text in the inflection of the word it replaces. CollectAlternateWords
 * builds a session and its records together; AlternateWordsInfo keeps both, and an index in its
 * methods is a position in those records. The inflecting methods go through InflectAlternate, and
 * the sentence method then writes the result back into the text and word arrays. Learning and
 * switching reach the learned weights through ForEachFoldedPair. The object's lock guards the
 * session and the enabled flags, and exceptions become HRESULTs in the COM methods.
 */
#include "engine/server/alternate_words_info.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/common/ascii_compare.h"
#include "engine/common/sjis_strings.h"
#include "engine/common/japanese_symbols.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/learning_weight.h"
#include "engine/generation/chosen_inflection.h"
#include "engine/generation/particle_adjustment.h"
#include "engine/parser/reading_fields.h"
#include "engine/server/in_process_preferences.h"
#include "engine/userdict/simple_file_lock.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/server_module.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// Sessions are built one at a time in the process.
std::mutex& GenerationLock() {
  // A local static is constructed on first use, and C++ makes that construction thread-safe, so
  // the lock exists before any caller can take it.
  static std::mutex lock;
  return lock;
}

std::u16string FromSJIS(const std::string& text) { return zr::ToUtf16(text, CP_ACP); }

// A null BSTR counts as an empty string in COM. The length comes from the BSTR itself, so embedded
// zero characters are kept.
std::u16string TextOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// The result a dictionary gives when it is busy; the inflection methods answer E_FAIL for it.
constexpr HRESULT kDictionaryBusy = static_cast<HRESULT>(0x80040265);

// A verb's or adjective's record may cover its stem alone: its extent is taken to run on over the
// kana that follow it up to the next word, the ending the inflection is read from.
void ExtendOverEnding(const SharedWordEntry& entry, const SentenceWordInfo& words, const std::u16string& sentence,
                      WordExtent& extent) {
  // The low byte of the target part of speech is the grammar code that decides the word class;
  // other classes keep their extent as recorded.
  int wordClass = zr::CategoryWordClass(zr::CategoryIndexForCode(static_cast<int>(entry.TrgPOS() & 0xFF)));
  if (wordClass != 2 && wordClass != 3) return;
  auto startsWord = [&](uint32_t at) {
    // Empty extents are passed over: a record without any text at this place must not cut the
    // ending short.
    for (const SharedWordEntry& other : words)
      for (const WordExtent& e : other.targetWords)
        if (e.start == at && e.length > 0) return true;
    return false;
  };
  // For 見た with a stem extent of length 1, た is hiragana and joins, giving length 2. If another
  // word's extent began at た, the length would stay 1. The caller must have checked that the
  // extent lies within the sentence.
  uint32_t end = extent.start + extent.length;
  while (end < sentence.size() && sentence[end] >= u'\u3041' && sentence[end] <= u'\u309F' && !startsWord(end)) ++end;
  extent.length = end - extent.start;
}

// Grammar-code names compare from their first ASCII letter on, byte by byte, a shorter name first;
// names without a letter compare equal.
int CompareCodeNames(const char* a, const char* b) {
  // The cast matters for double-byte text: std::isalpha is undefined for the negative values that
  // a signed char can give.
  auto letter = [](const char* s) {
    while (*s && !std::isalpha(static_cast<unsigned char>(*s))) ++s;
    return s;
  };
  a = letter(a);
  b = letter(b);
  // Equal rather than smaller, so that a name without letters does not displace the caller's
  // choice in InflectAlternate.
  if (!*a || !*b) return 0;
  int order = std::strcmp(a, b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

HRESULT CopyText(const std::u16string& text, BSTR* out) {
  // On success the caller owns the string and frees it with SysFreeString. An empty text still
  // yields an allocated empty BSTR, so a null result can only mean that memory ran out.
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The leading decimal number of a text; 0 without digits.
long LeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Without a preferences object nothing is learned; a preference that cannot be read fails the call.
int LearningSteps(IDispatch* preferences) {
  PreferencesAccessor prefs(preferences);
  if (!prefs.IsUsable()) return 0;
  // Text that does not begin with a number, such as an empty value or "true", reads as 0 and
  // switches learning off.
  if (LeadingNumber(prefs.GetPreference(std::string_view("AutomaticallyAdjustLearningValuesBasedOnUserActions"))) == 0)
    return 0;
  // The result is the number of passes LearnAlternate makes. A strength other than Weak or Strong,
  // an empty one included, counts as the middle value 2.
  std::string strength = prefs.GetPreference(std::string_view("LearningStrength"));
  if (zr::EqualsIgnoreCase(strength.c_str(), "Weak")) return 1;
  if (zr::EqualsIgnoreCase(strength.c_str(), "Strong")) return 3;
  return 2;
}

// One pair switched: its learned weight cleared (on) or set to -1 (off).
void SwitchPair(const zr::AlternateWordsSession& session, const zr::DictHandlePair& pair, bool enable) {
  // The session maps the pair to the one whose weight is kept; without such a pair, or without
  // learning data behind it, nothing happens. Unlike LearnPair this catches no lock failure, so
  // EnableAlternate reports it and leaves its flag as it was.
  zr::DictHandlePair resolved = session.ResolveAlternatePair(pair);
  if (resolved.IsEmpty()) return;
  auto* learning = LearningOf(resolved.finePOS);
  if (!learning) return;
  if (enable)
    learning->ResetWeight(resolved.finePOS, resolved.paraphrase);
  else
    learning->SetWeight(resolved.finePOS, resolved.paraphrase, -1.0f);
}

// One learning step for one pair: its learned weight raised a little towards 1.
void LearnPair(const zr::AlternateWordsSession& session, const zr::DictHandlePair& pair) {
  zr::DictHandlePair resolved = session.ResolveAlternatePair(pair);
  if (resolved.IsEmpty()) return;
  auto* learning = LearningOf(resolved.finePOS);
  if (!learning) return;
  try {
    float weight = 0;
    // A pair without a stored weight starts from 0. The weight is read afresh on each step, so
    // repeated steps build on one another.
    if (!learning->GetWeight(resolved.finePOS, resolved.paraphrase, weight)) weight = 0;
    learning->SetWeight(resolved.finePOS, resolved.paraphrase, RaiseLearningWeight(weight));
  } catch (const zr::userdict::LockAttemptFailed&) {
    // Another process holds the user dictionary: this step is skipped.
  }
}

// Calls `apply` for an alternative's pair and for every translation folded into it: the same
// Japanese from another reading of the word (another grammar code, or a duplicate) stands for the
// same choice, so the parse learns it whichever reading it takes.
template <class Apply>
void ForEachFoldedPair(const zr::AlternateWordsSession& session, const zr::DictHandlePair& entry, Apply apply) {
  // The pair itself comes first, so it is handled even when no candidate of the session names it.
  // The search ends at the first candidate that does, after its merged pairs have had their turn.
  apply(session, entry);
  for (const zr::AlternateCandidate& c : session.Candidates()) {
    if (!c.pair.Names(entry)) continue;
    for (const zr::DictHandlePair& merged : c.mergedPairs) apply(session, merged);
    break;
  }
}

}  // namespace

// Returns the session along with the records, because learning, switching and inflecting later
// hand a record's pair back to it. The records parameter is assigned at the end, so an exception
// leaves the caller's list as it was.
std::unique_ptr<zr::AlternateWordsSession> CollectAlternateWords(IDispatch* preferences,
                                                                 const std::shared_ptr<const DictionaryLoader>& loader,
                                                                 const AlternateWordQuery& query, bool fillSourceText,
                                                                 std::vector<zr::AlternateWordRecord>& records) {
  CorePrefs prefs = InProcessPreferences(preferences, nullptr, false, loader).GetDecorePrefs();
  zr::AlternateLookupContext context{prefs.dictionaries, AlphanumericWidthOf(prefs)};
  zr::AltWordInfo info;
  info.trgPOS = static_cast<uint16_t>(query.targetPOS);
  info.dictWordLen = static_cast<uint16_t>(query.dictWordLen);
  info.srcPOS = static_cast<uint32_t>(query.sourcePOS);

  std::vector<zr::AlternateWordRecord> collected;
  // Writes into a local vector by reference, so the session may call it only while this function
  // is running.
  auto collect = [&](const zr::AlternateReport& report) {
    zr::AlternateWordRecord r;
    r.targetText = FromSJIS(report.targetText);
    r.sourceText = FromSJIS(report.sourceText);
    r.sourcePOS = zr::PackSourcePOSFields(report.srcPOSFields);
    r.targetPOS = report.trgPOSNumber;
    // Despite its name, dictPriority carries the engine's dictionary ID, the number that
    // CallerDictionaryNumber later maps for the caller.
    r.dictionaryID = static_cast<uint16_t>(report.dictPriority);
    r.enabled = report.enabled == 1;
    r.entry = report.pair;
    collected.push_back(std::move(r));
  };
  std::unique_ptr<zr::AlternateWordsSession> session;
  {
    // Held for the creation alone; the conversion of preferences before it and the filling of
    // source texts after it touch local data.
    std::lock_guard<std::mutex> hold(GenerationLock());
    session = zr::AlternateWordsSession::Create(zr::WCharsToSJISString(query.sourceWord),
                                                zr::WCharsToSJISString(query.targetWord), info, context, collect);
  }
  // Reports without a source text of their own get the word that was asked for; texts that were
  // reported are kept.
  if (fillSourceText)
    for (zr::AlternateWordRecord& r : collected)
      if (r.sourceText.empty()) r.sourceText = query.sourceWord;
  records = std::move(collected);
  return session;
}

DWORD CallerDictionaryNumber(IDispatch* preferences, const std::shared_ptr<const DictionaryLoader>& loader,
                             uint16_t dictionaryID) {
  // The engine's ID and the number the caller knows a dictionary by differ, so IDs leaving through
  // the COM methods pass through this mapping. The index is built from the preferences again on
  // each call.
  return InProcessPreferences(preferences, nullptr, false, loader).GetDictionaryIndex().MapID(dictionaryID);
}

void LearnAlternate(IDispatch* preferences, const zr::AlternateWordsSession& session, const zr::DictHandlePair& entry) {
  // Read before any weight is touched, so a preference that cannot be read fails the call with
  // nothing learned. With "Strong" each folded pair is raised three times.
  const int steps = LearningSteps(preferences);
  for (int i = 0; i < steps; ++i) ForEachFoldedPair(session, entry, LearnPair);
}

// Generates the alternative at idx in the form of query.targetWord. The word check can add a form
// to the session, which is why the session is not const and why the COM methods hold the object's
// lock around this call. Failures leave as exceptions, and a bad index as E_INVALIDARG.
ChosenInflection InflectAlternate(IDispatch* preferences, const std::shared_ptr<const DictionaryLoader>& loader,
                                  zr::AlternateWordsSession& session,
                                  const std::vector<zr::AlternateWordRecord>& records, const AlternateWordQuery& query,
                                  LONG idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= records.size()) throw zr::ComError(E_INVALIDARG);
  ChosenInflection chosen;
  chosen.base = static_cast<size_t>(idx);
  const zr::DictHandlePair& choice = records[chosen.base].entry;
  if (!choice.IsEmpty()) {
    const std::string text = choice.paraphrase.GetText();
    const char* name = zr::GrammarCodeName(choice.finePOS.GetGrammarCode());
    // Looks for records with the same translation whose grammar-code name sorts before the
    // choice's. The name compared with stays that of the choice, so the last such record in list
    // order is taken: for a choice "v" with "adj" at 1 and "n" at 3, base becomes 3.
    for (size_t i = 0; i < records.size(); ++i) {
      const zr::DictHandlePair& other = records[i].entry;
      if (!other.IsEmpty() && other.paraphrase.GetText() == text &&
          CompareCodeNames(zr::GrammarCodeName(other.finePOS.GetGrammarCode()), name) < 0)
        chosen.base = i;
    }
  }
  // This describes the word being replaced, while chosen.info receives the description of the
  // result; the two must stay apart.
  zr::AltWordInfo info;
  info.trgPOS = static_cast<uint16_t>(query.targetPOS);
  info.dictWordLen = static_cast<uint16_t>(query.dictWordLen);
  info.srcPOS = static_cast<uint32_t>(query.sourcePOS);
  const zr::DictHandlePair& base = records[chosen.base].entry;
  const std::string word = zr::WCharsToSJISString(query.targetWord);
  // The word to replace is often not the one the list was made for: a sentence's record covers a
  // verb's stem (見 of 見た) and the sentence names the word with its ending. The choice check
  // analyses such a word and makes it a known form of the list, so that the choice takes its
  // inflection; a word that fails the check is inflected as the list's own word.
  if (session.CheckTargetClass(info, false))
    session.CheckWordMatches(zr::WCharsToSJISString(query.sourceWord), word, info, false, false);
  // Runs after the check above, so that a form it added is already known. A base record with an
  // empty pair is passed as null.
  std::optional<std::string> text =
      zr::GenerateChosenInflection(chosen.info, word, info, session, base.IsEmpty() ? nullptr : &base);
  // Without a generated form the text remains empty; this is not treated as an error here.
  if (text) chosen.text = FromSJIS(*text);
  chosen.dictID = CallerDictionaryNumber(preferences, loader, chosen.info.dictPriority);
  return chosen;
}

// Takes no argument because it works on the exception being handled, so it may be called only from
// inside a catch block.
HRESULT InflectionFailure() {
  const HRESULT hr = zr::CaughtComResult();
  return hr == kDictionaryBusy ? E_FAIL : hr;
}

// Covers the same pairs as learning does, so one Japanese text is switched on or off for its
// folded readings together.
void SwitchAlternate(const zr::AlternateWordsSession& session, const zr::DictHandlePair& entry, bool enable) {
  ForEachFoldedPair(session, entry, [enable](const zr::AlternateWordsSession& s, const zr::DictHandlePair& pair) {
    SwitchPair(s, pair, enable);
  });
}

AlternateWordsInfo::AlternateWordsInfo(zr::ComPtr<IDispatch> preferences,
                                       std::shared_ptr<const DictionaryLoader> loader,
                                       std::unique_ptr<zr::AlternateWordsSession> session,
                                       std::vector<zr::AlternateWordRecord> records)
    : preferences_(std::move(preferences)),
      loader_(std::move(loader)),
      session_(std::move(session)),
      records_(std::move(records)) {
  // Counts this object in the server module for as long as it lives; the destructor gives back
  // exactly this one lock.
  ServerModule::Instance().Lock();
}

AlternateWordsInfo::~AlternateWordsInfo() { ServerModule::Instance().Unlock(); }

// Answers null for an index outside the list, which the callers turn into E_INVALIDARG. The list
// does not change size in these methods, so the pointer stays good while the object lives.
zr::AlternateWordRecord* AlternateWordsInfo::Record(LONG idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= records_.size()) return nullptr;
  return &records_[static_cast<size_t>(idx)];
}

// Takes no lock: the methods here change nothing in the records after construction but the enabled
// flag.
HRESULT AlternateWordsInfo::get_count(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(records_.size());
  return S_OK;
}

HRESULT AlternateWordsInfo::GetSrcText(LONG idx, BSTR* text) {
  const zr::AlternateWordRecord* r = Record(idx);
  // The index is judged before the output pointer, so a call wrong in both answers E_INVALIDARG.
  return r ? CopyText(r->sourceText, text) : E_INVALIDARG;
}

HRESULT AlternateWordsInfo::GetTrgText(LONG idx, BSTR* text) {
  const zr::AlternateWordRecord* r = Record(idx);
  return r ? CopyText(r->targetText, text) : E_INVALIDARG;
}

namespace {
// The member pointer lets the numeric getters share one set of checks. Values above 0x7FFFFFFF
// reach the caller as negative numbers with the same bits.
HRESULT CopyNumber(const zr::AlternateWordRecord* r, uint32_t zr::AlternateWordRecord::*field, LONG* out) {
  if (!r) return E_INVALIDARG;
  if (!out) return E_POINTER;
  *out = static_cast<LONG>(r->*field);
  return S_OK;
}
}  // namespace

HRESULT AlternateWordsInfo::GetSrcPOS(LONG idx, LONG* pos) {
  return CopyNumber(Record(idx), &zr::AlternateWordRecord::sourcePOS, pos);
}
HRESULT AlternateWordsInfo::GetTrgPOS(LONG idx, LONG* pos) {
  return CopyNumber(Record(idx), &zr::AlternateWordRecord::targetPOS, pos);
}
HRESULT AlternateWordsInfo::GetDictWordLen(LONG idx, LONG* dictWordLen) {
  return CopyNumber(Record(idx), &zr::AlternateWordRecord::dictWordLen, dictWordLen);
}

HRESULT AlternateWordsInfo::GetEnabled(LONG idx, LONG* enabled) {
  // EnableAlternate writes this flag under the same lock, unlike the texts and numbers the other
  // getters read.
  std::lock_guard<std::mutex> hold(lock_);
  const zr::AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  if (!enabled) return E_POINTER;
  *enabled = r->enabled ? 1 : 0;
  return S_OK;
}

HRESULT AlternateWordsInfo::GetDictID(LONG idx, LONG* dictID) {
  const zr::AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  if (!dictID) return E_POINTER;
  // Mapping the ID reads the preferences and can throw, and an exception must not cross the COM
  // boundary.
  try {
    *dictID = static_cast<LONG>(CallerDictionaryNumber(preferences_.Get(), loader_, r->dictionaryID));
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// Shared body of the two one-word methods. The output pointers are checked before anything is
// written, and the result text is cleared at once, so a later failure leaves it null instead of
// undefined.
HRESULT AlternateWordsInfo::Inflect(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS, LONG dictWordLen, LONG idx,
                                    BSTR* resultTrgText, LONG* resultSrcPOS, LONG* resultTrgPOS,
                                    LONG* resultDictWordLen, LONG* resultDictID) {
  if (!resultTrgText || !resultSrcPOS || !resultTrgPOS || !resultDictWordLen || !resultDictID) return E_POINTER;
  *resultTrgText = nullptr;
  // Taken because the inflection can add a form to the session, which other methods of this object
  // read as well.
  std::lock_guard<std::mutex> hold(lock_);
  if (!Record(idx)) return E_INVALIDARG;
  try {
    ChosenInflection chosen = InflectAlternate(preferences_.Get(), loader_, *session_, records_,
                                               {TextOf(srcWord), srcPOS, TextOf(trgWord), trgPOS, dictWordLen}, idx);
    // The allocation is the last step that can fail, so the numbers are written only once the text
    // is in place. The source part of speech goes back as the caller gave it, not as the
    // inflection found it.
    zr::ThrowIfFailed(CopyText(chosen.text, resultTrgText));
    *resultSrcPOS = srcPOS;
    *resultTrgPOS = chosen.info.trgPOS;
    *resultDictWordLen = chosen.info.dictWordLen;
    *resultDictID = static_cast<LONG>(chosen.dictID);
    return S_OK;
  } catch (...) {
    return InflectionFailure();
  }
}

// Same path and same result as GenerateChosenInflection; both remain as separate interface
// methods.
HRESULT AlternateWordsInfo::SimpleGenerateChosenInflection(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS,
                                                           LONG dictWordLen, LONG idx, BSTR* resultTrgText,
                                                           LONG* resultSrcPOS, LONG* resultTrgPOS,
                                                           LONG* resultDictWordLen, LONG* resultDictID) {
  return Inflect(srcWord, srcPOS, trgWord, trgPOS, dictWordLen, idx, resultTrgText, resultSrcPOS, resultTrgPOS,
                 resultDictWordLen, resultDictID);
}

HRESULT AlternateWordsInfo::GenerateChosenInflection(BSTR srcWord, LONG srcPOS, BSTR trgWord, LONG trgPOS,
                                                     LONG dictWordLen, LONG idx, BSTR* resultTrgText,
                                                     LONG* resultSrcPOS, LONG* resultTrgPOS, LONG* resultDictWordLen,
                                                     LONG* resultDictID) {
  return Inflect(srcWord, srcPOS, trgWord, trgPOS, dictWordLen, idx, resultTrgText, resultSrcPOS, resultTrgPOS,
                 resultDictWordLen, resultDictID);
}

// Replaces the translation of one source word inside a whole sentence. The word arrays and the
// sentence are both input and output: they are unpacked into local copies, edited there and handed
// back at the end, so a failure before the hand-over leaves the caller's arguments as they were.
HRESULT AlternateWordsInfo::FancyGenerateChosenInflection(
    BSTR srcSentence, LONG srcWordStart, LONG srcWordEnd, VARIANT* sharedWordEntryArray_DictID,
    VARIANT* sharedWordEntryArray_DictWordLen, VARIANT* srcWordsArray_Start, VARIANT* srcWordsArray_Length,
    VARIANT* srcWordsArray_PartOfSpeech, VARIANT* srcWordsArray_WhichSharedWordEntry, LONG idx,
    BSTR* translationSentence, VARIANT* trgWordsArray_Start, VARIANT* trgWordsArray_Length,
    VARIANT* trgWordsArray_PartOfSpeech, VARIANT* trgWordsArray_WhichSharedWordEntry) {
  // The order must be that of SentenceWordArrays, and the count its kCount, because unpacking and
  // the hand-over at the end go by position.
  VARIANT* arrays[] = {
      sharedWordEntryArray_DictID, sharedWordEntryArray_DictWordLen,   srcWordsArray_Start, srcWordsArray_Length,
      srcWordsArray_PartOfSpeech,  srcWordsArray_WhichSharedWordEntry, trgWordsArray_Start, trgWordsArray_Length,
      trgWordsArray_PartOfSpeech,  trgWordsArray_WhichSharedWordEntry};
  for (VARIANT* a : arrays)
    if (!a) return E_POINTER;
  if (!translationSentence) return E_POINTER;
  try {
    VARIANT copies[SentenceWordArrays::kCount];
    // A plain struct copy shares the caller's data without owning it. The copies must not be
    // cleared, or the caller's arrays would be freed under it.
    for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) copies[i] = *arrays[i];
    SentenceWordInfo words = UnpackSentenceWordInfo(copies);
    std::u16string sentence = TextOf(*translationSentence);
    const std::u16string source = TextOf(srcSentence);

    // The entry one of whose source extents holds the word's start.
    const uint32_t start = static_cast<uint32_t>(srcWordStart);
    // The end is exclusive: an extent with start 4 and length 3 holds 4, 5 and 6.
    auto holds = [&](const WordExtent& e) { return e.start <= start && start < e.start + e.length; };
    auto found = std::find_if(words.begin(), words.end(), [&](const SharedWordEntry& entry) {
      return std::any_of(entry.sourceWords.begin(), entry.sourceWords.end(), holds);
    });
    // The start was already cast to unsigned, so a negative one is refused here, before the
    // position is used to cut the source text. An entry without target words has nothing to
    // replace.
    if (srcWordStart < 0 || found == words.end() || found->targetWords.empty()) return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(lock_);
    if (!Record(idx)) return E_INVALIDARG;
    SharedWordEntry& entry = *found;
    // A reference into the word list, so lengthening the extent below changes the entry itself. An
    // entry with several target extents is inflected from its first.
    WordExtent& extent = entry.targetWords.front();
    // Written as a subtraction because start + length could wrap around in 32 bits. In a sentence
    // of 10 characters an extent starting at 8 may have a length of at most 2.
    if (extent.start > sentence.size() || extent.length > sentence.size() - extent.start) return E_INVALIDARG;
    ExtendOverEnding(entry, words, sentence, extent);
    // The end is exclusive and is cut to the length of the source: start 4 and end 9 in a source
    // of 7 characters give the three from 4 to 6. An end not after the start gives an empty word.
    const uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(srcWordEnd), static_cast<uint32_t>(source.size()));
    std::u16string sourceWord = start < end ? source.substr(start, end - start) : std::u16string();
    // The word is inflected as the one-word method does; its failure is answered as that method's.
    ChosenInflection chosen;
    // The inner handler applies the busy-dictionary rule to this step alone and throws its result
    // on as a ComError, which the outer handler then answers.
    try {
      chosen =
          InflectAlternate(preferences_.Get(), loader_, *session_, records_,
                           {sourceWord, static_cast<LONG>(entry.SrcPOS()), sentence.substr(extent.start, extent.length),
                            static_cast<LONG>(entry.TrgPOS()), static_cast<LONG>(entry.DictWordLen())},
                           idx);
    } catch (...) {
      throw zr::ComError(InflectionFailure());
    }

    // The extent refers into entry.targetWords, which is reassigned below, so its start and length
    // have to be used up or copied before that.
    const uint32_t oldLength = extent.length;
    sentence.replace(extent.start, oldLength, chosen.text);
    // Signed and wider than the positions, since the new word may be shorter. Going from 2
    // characters to 4 gives +2, and a word that started at 7 then starts at 9.
    const int64_t delta = static_cast<int64_t>(chosen.text.size()) - oldLength;
    const WordExtent replaced{extent.start, static_cast<uint32_t>(chosen.text.size())};
    SharedWordEntry before = entry;
    // The entry is left with this single extent; further target extents it had are dropped.
    entry.targetWords.assign(1, replaced);
    entry.SetSrcPOS(chosen.info.srcPOS);
    entry.SetTrgPOS(chosen.info.trgPOS);
    entry.SetDictWordLen(chosen.info.dictWordLen);
    entry.SetDictID(chosen.dictID);
    // Extents beginning after the replaced word move by the difference. The comparison is strict,
    // so the replaced extent itself keeps its start.
    if (delta != 0)
      for (SharedWordEntry& other : words)
        for (WordExtent& e : other.targetWords)
          if (e.start > replaced.start) e.start = static_cast<uint32_t>(e.start + delta);

    // The particle step gets the entry with its new target values but the old source part of
    // speech. It is a copy, so the entry in the list keeps the new one.
    SharedWordEntry changed = entry;
    changed.SetSrcPOS(before.SrcPOS());
    std::vector<zr::DictHandlePair> alternatives;
    for (const zr::AlternateWordRecord& r : records_) alternatives.push_back(r.entry);
    // Comes after the extents fit the new text, and before packing, so that what it changes in the
    // words or the sentence reaches the caller.
    zr::AdjustParticleForChoice(changed, alternatives, records_[chosen.base].entry, words, sentence);

    SentenceWordArrays packed;
    PackSentenceWordInfo(words, packed);
    // The new string is allocated before the old one is freed, so that running out of memory
    // leaves the caller's sentence in place.
    BSTR text = SysAllocStringLen(sentence.data(), static_cast<UINT>(sentence.size()));
    if (!text) return E_FAIL;
    SysFreeString(*translationSentence);
    *translationSentence = text;
    for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) {
      // Frees what the caller's VARIANT held, which must therefore be an initialised one, the
      // output arrays included.
      VariantClear(arrays[i]);
      *arrays[i] = packed[i];
      // The struct copy above moved the data to the caller; emptying the packed VARIANT leaves it
      // with a single owner.
      VariantInit(&packed[i]);
    }
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult(E_FAIL, E_FAIL);  // these methods name no failure of their own
  }
}

// Answers whether the word may be replaced through this list. The source part of speech is
// accepted but not used. The result is set to 0 first, so a refused target class reports S_OK with
// 0, and a failure leaves 0 as well.
HRESULT AlternateWordsInfo::CheckWordMatches(BSTR srcWord, LONG, BSTR trgWord, LONG trgPOS, LONG dictWordLen,
                                             LONG matchAnyTranslation, LONG matchCaseExactly, LONG* result) {
  if (!result) return E_POINTER;
  *result = 0;
  try {
    zr::AltWordInfo info;
    info.trgPOS = static_cast<uint16_t>(trgPOS);
    info.dictWordLen = static_cast<uint16_t>(dictWordLen);
    std::lock_guard<std::mutex> hold(lock_);
    // The class check comes before the word check, in the same order as in InflectAlternate, so a
    // word of an unsuitable class is not looked at further.
    if (!session_->CheckTargetClass(info, matchAnyTranslation != 0)) return S_OK;
    *result =
        session_->CheckWordMatches(zr::WCharsToSJISString(TextOf(srcWord)), zr::WCharsToSJISString(TextOf(trgWord)),
                                   info, matchAnyTranslation != 0, matchCaseExactly != 0)
            ? 1
            : 0;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// S_OK does not prove that a weight changed: learning may be off in the preferences, and a step is
// skipped while another process holds the user dictionary.
HRESULT AlternateWordsInfo::LearnChoice(LONG idx) {
  std::lock_guard<std::mutex> hold(lock_);
  const zr::AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  try {
    LearnAlternate(preferences_.Get(), *session_, r->entry);
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT AlternateWordsInfo::EnableAlternate(LONG idx, LONG enabled) {
  std::lock_guard<std::mutex> hold(lock_);
  zr::AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  try {
    // The flag follows only after the weights were switched without an exception, so GetEnabled
    // does not report a change that failed. Any nonzero argument means on.
    SwitchAlternate(*session_, r->entry, enabled != 0);
    r->enabled = enabled != 0;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}
