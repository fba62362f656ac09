// The engine's alternate translations of one word, and a choice put into a sentence.
#include "appframework/alternate_words_client.h"

#include <algorithm>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// Gets the alternates of one word from a translation engine, through whichever of three COM
// interfaces it offers, and puts a chosen one into a translated sentence. The constructor tries
// word3, then word2, and keeps the information object they answer; with word1 alone there is no
// such object, and FillList loads the alternates into list_ on first use. Count, Alternate and
// Inflect branch on which pointers are set. Apply lets the engine rebuild the sentence when info2_
// is there and otherwise edits the texts itself. Failed calls and malformed answers are thrown.
[[noreturn]] void Fail(HRESULT hr) { throw zr::ComError(hr); }

// The element count of a one-dimensional array the engine answered; `texts` asks for strings,
// otherwise 4-byte integers. Anything else is malformed.
LONG ArrayLength(const VARIANT& value, bool texts) {
  // By-reference arrays are refused because the code below and ArrayElements read parray directly.
  if (!V_ISARRAY(&value) || V_ISBYREF(&value) || !value.parray) Fail(E_INVALIDARG);
  SAFEARRAY* array = value.parray;
  VARTYPE type = VT_EMPTY;
  if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type))) Fail(E_INVALIDARG);
  // ArrayElements copies raw memory, so both the type and the element size must match what it will
  // read.
  const bool fits = texts ? type == VT_BSTR
                          : (type == VT_I4 || type == VT_UI4 || type == VT_INT || type == VT_UINT) &&
                                SafeArrayGetElemsize(array) == 4;
  if (!fits) Fail(E_INVALIDARG);
  LONG lower = 0, upper = -1;
  zr::ThrowIfFailed(SafeArrayGetLBound(array, 1, &lower));
  zr::ThrowIfFailed(SafeArrayGetUBound(array, 1, &upper));
  // An upper bound one below the lower is an empty array: bounds 0 and -1 give 0 elements, 0 and 4
  // give 5. Anything lower is malformed.
  if (upper < lower - 1) Fail(E_INVALIDARG);
  return upper - lower + 1;
}

// The elements of an array ArrayLength accepted.
template <class Element>
std::vector<Element> ArrayElements(const VARIANT& value, LONG length) {
  // Element must match the type ArrayLength checked. For BSTR only the pointers are copied; the
  // array still owns the strings, so the variant has to outlive the vector.
  void* data = nullptr;
  zr::ThrowIfFailed(SafeArrayAccessData(value.parray, &data));
  std::vector<Element> out(static_cast<const Element*>(data), static_cast<const Element*>(data) + length);
  SafeArrayUnaccessData(value.parray);
  return out;
}

bool Inside(const WordExtent& extent, size_t length) {
  // Subtracting after the first test avoids a sum that could wrap. In a text of 10, an extent at 8
  // may be 2 long, and an empty one may stand at 10.
  return extent.start <= length && extent.length <= length - extent.start;
}

// Every extent of the entries lies inside the two texts.
bool EntriesInside(const SentenceWordInfo& entries, size_t sourceLength, size_t targetLength) {
  return std::all_of(entries.begin(), entries.end(), [&](const SharedWordEntry& entry) {
    return std::all_of(entry.sourceWords.begin(), entry.sourceWords.end(),
                       [&](const WordExtent& e) { return Inside(e, sourceLength); }) &&
           std::all_of(entry.targetWords.begin(), entry.targetWords.end(),
                       [&](const WordExtent& e) { return Inside(e, targetLength); });
  });
}

// The engine answers only the translation, so the source text is the caller's, and the result
// always counts as enabled.
AlternateWordRecord InflectionResult(const std::u16string& sourceText, const zr::Bstr& text, LONG sourcePOS,
                                     LONG translationPOS, LONG dictWordLen, LONG dictID) {
  return {sourceText, text.Text(), sourcePOS, translationPOS, dictWordLen, dictID, true};
}

}  // namespace

AlternateWordInterfaces AlternateWordInterfaces::Query(IDispatch* engine) {
  // A null engine gives an empty set, which the AlternateWordsInfoClient constructor refuses with
  // E_NOINTERFACE.
  if (!engine) return {};
  return {zr::QueryAs<IAlternateWord3>(engine), zr::QueryAs<IAlternateWord2>(engine),
          zr::QueryAs<IAlternateWord>(engine)};
}

// Finds the first occurrence only, and the end is exclusive. In "a cat sat" the word "cat" gives
// {2, 5}. A word that is not there gives start -1 and an end counted from it: "dog" gives {-1, 2}.
SentenceWordSpan FindWordInSentence(std::u16string_view sentence, std::u16string_view word) {
  if (word.empty()) return {0, 0};
  const size_t found = sentence.find(word);
  if (found == std::u16string_view::npos) return {-1, static_cast<LONG>(word.size()) - 1};
  return {static_cast<LONG>(found), static_cast<LONG>(found + word.size())};
}

std::unique_ptr<AlternateWordsInfoClient> AlternateWordsInfoClient::Create(const AlternateWordInterfaces& engine,
                                                                           std::u16string_view sentence,
                                                                           const AlternateWordRecord& word) {
  // A word that is missing from the sentence is no error here: the start of -1 goes on to the
  // constructor.
  const SentenceWordSpan span = FindWordInSentence(sentence, word.sourceText);
  return std::make_unique<AlternateWordsInfoClient>(engine, sentence, span.start, span.end, word);
}

AlternateWordsInfoClient::AlternateWordsInfoClient(const AlternateWordInterfaces& engine, std::u16string_view sentence,
                                                   LONG start, LONG end, const AlternateWordRecord& word)
    : word_(word) {
  zr::Bstr translation(word.translationText);
  // word3 takes the sentence and the word's place in it; word2 gets the word's own text and no
  // context.
  if (engine.word3) {
    zr::Bstr text(sentence);
    zr::ThrowIfFailed(engine.word3->GenerateAlternateWords(text.Get(), start, end, word.sourcePOS, translation.Get(),
                                                           word.translationPOS, word.dictWordLen,
                                                           info_.ReleaseAndGetAddressOf()));
  } else if (engine.word2) {
    zr::Bstr source(word.sourceText);
    zr::ThrowIfFailed(engine.word2->GenerateAlternateWords(source.Get(), word.sourcePOS, translation.Get(),
                                                           word.translationPOS, word.dictWordLen,
                                                           info_.ReleaseAndGetAddressOf()));
  } else if (engine.word1) {
    // The engine is not asked yet, so a failure of this interface shows up in Count or Alternate
    // and not in the constructor.
    word1_ = engine.word1;
    return;
  } else {
    Fail(E_NOINTERFACE);
  }
  // The other methods test info2_ before info1_. With neither set, construction succeeds and their
  // first use fails with E_NOINTERFACE.
  info2_ = zr::QueryAs<IAlternateWordsInfo2>(info_.Get());
  info1_ = zr::QueryAs<IAlternateWordsInfo>(info_.Get());
}

void AlternateWordsInfoClient::FillList() {
  // filled_ is set only at the end, so a call that threw is tried again next time.
  if (filled_) return;
  zr::Bstr source(word_.sourceText), translation(word_.translationText);
  // The answer is six parallel arrays: the translations, then source part of speech, translation
  // part of speech, dictionary word length, dictionary id and the enabled flag.
  zr::Variant columns[6];
  zr::ThrowIfFailed(word1_->GenerateAlternateWords(
      source.Get(), word_.sourcePOS, translation.Get(), word_.translationPOS, word_.dictWordLen,
      columns[0].ReleaseAndGetAddressOf(), columns[1].ReleaseAndGetAddressOf(), columns[2].ReleaseAndGetAddressOf(),
      columns[3].ReleaseAndGetAddressOf(), columns[4].ReleaseAndGetAddressOf(), columns[5].ReleaseAndGetAddressOf()));
  // Counted in elements rather than in 4-byte units: a string array's elements are pointers.
  const LONG length = ArrayLength(*columns[0].Get(), true);
  // All columns must be equally long, because the loop below reads them with one index.
  for (int i = 1; i < 6; ++i)
    if (ArrayLength(*columns[i].Get(), false) != length) Fail(E_INVALIDARG);
  // These strings still belong to columns[0]; BstrText makes the copies that list_ keeps.
  const auto texts = ArrayElements<BSTR>(*columns[0].Get(), length);
  std::vector<LONG> numbers[5];
  for (int i = 0; i < 5; ++i) numbers[i] = ArrayElements<LONG>(*columns[i + 1].Get(), length);
  list_.clear();
  for (LONG i = 0; i < length; ++i)
    list_.push_back({word_.sourceText, zr::BstrText(texts[i]), numbers[0][i], numbers[1][i], numbers[2][i],
                     numbers[3][i], numbers[4][i] != 0});
  filled_ = true;
}

LONG AlternateWordsInfoClient::Count() {
  if (word1_) {
    FillList();
    return static_cast<LONG>(list_.size());
  }
  LONG count = 0;
  if (info2_)
    zr::ThrowIfFailed(info2_->get_count(&count));
  else if (info1_)
    zr::ThrowIfFailed(info1_->get_count(&count));
  else
    Fail(E_NOINTERFACE);
  // A negative count from the engine is taken as none, so Alternates simply answers an empty list.
  return std::max<LONG>(count, 0);
}

namespace {

// Reads alternate `index` through either information interface: both have the same getters.
template <class Info>
AlternateWordRecord ReadAlternate(Info* info, LONG index) {
  zr::Bstr source, translation;
  LONG sourcePOS = 0, translationPOS = 0, dictID = 0, dictWordLen = 0, enabled = 0;
  zr::ThrowIfFailed(info->GetSrcText(index, source.ReleaseAndGetAddressOf()));
  zr::ThrowIfFailed(info->GetTrgText(index, translation.ReleaseAndGetAddressOf()));
  zr::ThrowIfFailed(info->GetSrcPOS(index, &sourcePOS));
  zr::ThrowIfFailed(info->GetTrgPOS(index, &translationPOS));
  zr::ThrowIfFailed(info->GetDictID(index, &dictID));
  zr::ThrowIfFailed(info->GetDictWordLen(index, &dictWordLen));
  zr::ThrowIfFailed(info->GetEnabled(index, &enabled));
  // The record takes the dictionary word length before the dictionary id, the reverse of the order
  // they are read in above. Both are LONG, so a swap would compile unnoticed.
  return {source.Text(), translation.Text(), sourcePOS, translationPOS, dictWordLen, dictID, enabled != 0};
}

}  // namespace

AlternateWordRecord AlternateWordsInfoClient::Alternate(LONG index) {
  if (word1_) {
    FillList();
    // The index is checked here because it reads list_ directly; the information interfaces get it
    // as it is and report a bad one through their result.
    if (index < 0 || static_cast<size_t>(index) >= list_.size()) Fail(E_INVALIDARG);
    return list_[static_cast<size_t>(index)];
  }
  if (info2_) return ReadAlternate(info2_.Get(), index);
  if (info1_) return ReadAlternate(info1_.Get(), index);
  Fail(E_NOINTERFACE);
}

std::vector<AlternateWordRecord> AlternateWordsInfoClient::Alternates() {
  std::vector<AlternateWordRecord> all;
  // With word1_ the count and all the reads share the one engine call FillList makes.
  const LONG count = Count();
  for (LONG i = 0; i < count; ++i) all.push_back(Alternate(i));
  return all;
}

AlternateWordRecord AlternateWordsInfoClient::Inflect(const AlternateWordRecord& word, LONG index, bool learn) {
  zr::Bstr text;
  LONG sourcePOS = 0, translationPOS = 0, dictWordLen = 0, dictID = 0;
  if (word1_) {
    zr::Bstr source(word_.sourceText), translation(word_.translationText);
    // This interface takes the learn flag in the call itself; the two information interfaces need
    // a separate LearnChoice.
    zr::ThrowIfFailed(word1_->GenerateChosenInflection(
        source.Get(), word_.sourcePOS, translation.Get(), word_.translationPOS, word_.dictWordLen, index, learn ? 1 : 0,
        text.ReleaseAndGetAddressOf(), &sourcePOS, &translationPOS, &dictWordLen, &dictID));
    return InflectionResult(word.sourceText, text, word_.sourcePOS, translationPOS, dictWordLen, dictID);
  }
  zr::Bstr source(word.sourceText), translation(word.translationText);
  if (info2_) {
    zr::ThrowIfFailed(info2_->SimpleGenerateChosenInflection(
        source.Get(), word.sourcePOS, translation.Get(), word.translationPOS, word.dictWordLen, index,
        text.ReleaseAndGetAddressOf(), &sourcePOS, &translationPOS, &dictWordLen, &dictID));
    // The choice is learned only once the inflection has succeeded. If learning fails, the
    // exception replaces the result.
    if (learn) zr::ThrowIfFailed(info2_->LearnChoice(index));
  } else if (info1_) {
    zr::ThrowIfFailed(info1_->GenerateChosenInflection(
        source.Get(), word.sourcePOS, translation.Get(), word.translationPOS, word.dictWordLen, index,
        text.ReleaseAndGetAddressOf(), &sourcePOS, &translationPOS, &dictWordLen, &dictID));
    if (learn) zr::ThrowIfFailed(info1_->LearnChoice(index));
  } else {
    Fail(E_NOINTERFACE);
  }
  return InflectionResult(word.sourceText, text, sourcePOS, translationPOS, dictWordLen, dictID);
}

void AlternateWordsInfoClient::Apply(std::u16string_view sentence, LONG wordStart, LONG wordEnd,
                                     SentenceWordInfo& entries, std::u16string& translation, LONG index, bool learn) {
  // Only info2_ can rework the whole sentence with its entries; the local way replaces one word
  // and shifts the extents behind it.
  if (info2_)
    ApplyThroughEngine(sentence, wordStart, wordEnd, entries, translation, index, learn);
  else
    ApplyLocally(sentence, wordStart, wordEnd, entries, translation, index, learn);
}

void AlternateWordsInfoClient::ApplyThroughEngine(std::u16string_view sentence, LONG wordStart, LONG wordEnd,
                                                  SentenceWordInfo& entries, std::u16string& translation, LONG index,
                                                  bool learn) {
  SentenceWordArrays arrays;
  PackSentenceWordInfo(entries, arrays);
  zr::Bstr source(sentence);
  // The string is passed by address and may be replaced during the call, so the wrapper gives up
  // its ownership first.
  BSTR text = zr::Bstr(translation).Detach();
  const HRESULT hr = info2_->FancyGenerateChosenInflection(source.Get(), wordStart, wordEnd, &arrays[0], &arrays[1],
                                                           &arrays[2], &arrays[3], &arrays[4], &arrays[5], index, &text,
                                                           &arrays[6], &arrays[7], &arrays[8], &arrays[9]);
  // The string is adopted before the result is checked, so it is freed even when the call failed.
  const zr::Bstr newText = zr::Bstr::Adopt(text);
  zr::ThrowIfFailed(hr);
  // The answer comes from another program: it replaces the sentence only when it holds together.
  SentenceWordInfo newEntries = UnpackSentenceWordInfo(arrays.Data());
  std::u16string newTranslation = newText.Text();
  // Extents outside the new texts would later cut at wrong places. Both outputs are assigned only
  // after this test, so until then a failure leaves the caller's sentence and entries as they
  // were.
  if (!EntriesInside(newEntries, sentence.size(), newTranslation.size())) Fail(E_INVALIDARG);
  translation = std::move(newTranslation);
  entries = std::move(newEntries);
  // Learning comes last; the new sentence is already in place and stays there if this throws.
  if (learn) zr::ThrowIfFailed(info2_->LearnChoice(index));
}

void AlternateWordsInfoClient::ApplyLocally(std::u16string_view sentence, LONG wordStart, LONG wordEnd,
                                            SentenceWordInfo& entries, std::u16string& translation, LONG index,
                                            bool learn) {
  // A start of -1 is FindWordInSentence's answer for a word that is not there, and nothing is
  // changed.
  if (wordStart < 0) return;
  const auto start = static_cast<uint32_t>(wordStart);
  // Finds the entry with a source extent that covers the start: an extent at 4 with length 3
  // covers 4, 5 and 6, but not 7.
  auto entry = std::find_if(entries.begin(), entries.end(), [&](const SharedWordEntry& e) {
    return std::any_of(e.sourceWords.begin(), e.sourceWords.end(),
                       [&](const WordExtent& x) { return x.start <= start && start - x.start < x.length; });
  });
  if (entry == entries.end() || entry->targetWords.empty()) return;
  // Only the entry's first target extent is replaced. The test below keeps substr and replace
  // inside the translation.
  const WordExtent old = entry->targetWords.front();
  if (!Inside(old, translation.size())) return;
  const size_t from = std::min<size_t>(start, sentence.size());
  // The end is held between the start and the sentence's length. In a sentence of 10 with start 4,
  // an end of 50 becomes 10, and an end of 2 becomes 4, which gives an empty word. The start was
  // limited first because clamp needs its lower bound not above its upper.
  const size_t to = std::clamp<size_t>(static_cast<size_t>(std::max<LONG>(wordEnd, 0)), from, sentence.size());
  AlternateWordRecord word;
  word.sourceText = std::u16string(sentence.substr(from, to - from));
  word.translationText = translation.substr(old.start, old.length);
  word.sourcePOS = static_cast<LONG>(entry->SrcPOS());
  word.translationPOS = static_cast<LONG>(entry->TrgPOS());
  word.dictWordLen = static_cast<LONG>(entry->DictWordLen());
  word.enabled = true;
  // The engine is asked before anything is changed, so an exception leaves the translation and the
  // entries untouched.
  const AlternateWordRecord chosen = Inflect(word, index, learn);

  translation.replace(old.start, old.length, chosen.translationText);
  const auto newLength = static_cast<uint32_t>(chosen.translationText.size());
  // The entry now has the single extent of the inserted text, at the old start with the new
  // length.
  entry->targetWords = {{old.start, newLength}};
  entry->SetSrcPOS(static_cast<DWORD>(chosen.sourcePOS));
  entry->SetTrgPOS(static_cast<DWORD>(chosen.translationPOS));
  entry->SetDictWordLen(static_cast<DWORD>(chosen.dictWordLen));
  entry->SetDictID(static_cast<DWORD>(chosen.dictID));
  // Signed 64-bit arithmetic, because a shorter word gives a negative difference that unsigned
  // 32-bit values would wrap. Replacing 3 characters by 5 gives 2, and by 2 gives -1.
  const int64_t delta = int64_t{newLength} - old.length;
  if (delta == 0) return;
  // Every extent behind the replaced word moves by the difference: with a delta of -1, one at 10
  // goes to 9. The loop visits the changed entry too, but its extent starts exactly at the old
  // start and so stays.
  for (SharedWordEntry& other : entries)
    for (WordExtent& extent : other.targetWords)
      if (extent.start > old.start) extent.start = static_cast<uint32_t>(std::max<int64_t>(extent.start + delta, 0));
}
