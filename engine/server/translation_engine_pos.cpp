// The engine's part-of-speech services: the settable names, fitting a caller's settings to its
// sentence, and the coarse names of fine parts of speech.
#include <string>
#include <vector>

#include "comdata/variant_arrays.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/server/set_pos_adjuster.h"
#include "engine/server/translation_engine.h"
#include "engine/text/pos_tag_classes.h"
#include "engine/text/pos_tags.h"
#include "engine/text/settable_pos_table.h"
#include "platform/com/com_error.h"

namespace {

// The settable name of an adjuster code's low byte; null for a code no row names.
const char16_t* NameOfAdjusterCode(uint16_t code) {
  // Only the low byte of the code is compared, so flags above it do not prevent a match, and the
  // first matching row wins. The literal row is passed over because AdjustPOSes adds that name
  // itself.
  for (const SettablePOS& row : kSettablePOSTable)
    if (row.adjusterCode != kPOSCategoryLiteral && row.adjusterCode == (code & 0xFF)) return row.name;
  return nullptr;
}

// Settings are carried as 16-bit offsets: one that ends beyond them is dropped rather than
// wrapped onto other words.
constexpr uint64_t kLastOffset = 0xFFFF;

}  // namespace

HRESULT TranslationEngine::GetSettablePOSNames(VARIANT* posNames) {
  std::vector<std::u16string_view> names;
  // The names come in table order, and each is one that AdjustPOSes will accept.
  for (const SettablePOS& row : kSettablePOSTable) names.emplace_back(row.name);
  return MakeBstrArray(names, posNames);
}

HRESULT TranslationEngine::AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start,
                                       VARIANT* posSettingsArray_Length, VARIANT* posSettingsArray_POS) {
  if (!posSettingsArray_Start || !posSettingsArray_Length || !posSettingsArray_POS) return E_POINTER;
  try {
    std::vector<uint32_t> starts, lengths;
    std::vector<std::u16string> names;
    // The three arguments are both input and output. They are copied out first and stay untouched
    // until the new arrays are complete, so a failure before then leaves the caller's arrays as
    // they were.
    zr::ThrowIfFailed(ReadUInt32Array(*posSettingsArray_Start, starts));
    zr::ThrowIfFailed(ReadUInt32Array(*posSettingsArray_Length, lengths));
    zr::ThrowIfFailed(ReadBstrArray(*posSettingsArray_POS, names));
    // The arrays are parallel: index i of each describes one setting, so unequal lengths are
    // refused.
    if (starts.size() != lengths.size() || starts.size() != names.size()) return E_INVALIDARG;

    HRESULT loaded = S_OK;
    zr::ComPtr<IDispatch> preferences = EnsurePreferences(&loaded);
    // The loader's own failure is passed on when there is one; E_FAIL covers a null object that
    // came with a success code.
    if (!preferences) return FAILED(loaded) ? loaded : E_FAIL;
    CorePrefs prefs = InProcessPreferences(preferences.Get(), nullptr, false, loader_).GetDecorePrefs();
    const std::u16string text = sentenceText ? std::u16string(sentenceText, SysStringLen(sentenceText)) : u"";
    SetPOSAdjuster adjuster(text, prefs);
    for (size_t i = 0; i < starts.size(); ++i) {
      // The lookup answers a row even for a name it does not know, so the row's name is compared
      // with the one asked for. A setting with an unknown name is skipped and the rest still
      // apply.
      const SettablePOS& row = FindSettablePOS(names[i]);
      // Added in 64 bits, because a start of 4294967295 with length 2 would wrap to 1 in 32 bits
      // and pass the test. An end of 65535 is still accepted, and as the start is never above the
      // end, both casts below keep their values.
      const uint64_t end = uint64_t{starts[i]} + lengths[i];
      if (row.name != names[i] || end > kLastOffset) continue;
      // The span answered for a single setting is not used: the result is read from the adjuster
      // once every setting has been applied.
      PosSpan out;
      adjuster.ApplyPOSSetting(out, {row.adjusterCode, static_cast<uint16_t>(starts[i]), static_cast<uint16_t>(end)});
    }

    std::vector<uint32_t> newStarts, newLengths;
    std::vector<std::u16string_view> newNames;
    // Adds one entry to each of the three lists at once, which keeps them parallel. The end offset
    // is turned back into the length that callers use.
    auto add = [&](const PosSpan& span, const char16_t* name) {
      newStarts.push_back(span.start);
      newLengths.push_back(span.end - span.start);
      newNames.emplace_back(name);
    };
    // One span can give two entries with the same start and length, "Untranslated" and then the
    // part of speech in its low byte, or none when no row names its code. The arrays returned can
    // therefore differ in length from those passed in.
    for (const PosSpan& span : adjuster.PosSettings()) {
      if (span.code & kPOSCategoryLiteral) {
        add(span, u"Untranslated");
        // An untranslated stretch is analysed as a group of words: that group is not a setting
        // of the caller's.
        if ((span.code & 0xFF) == kPOSCategoryGroup) continue;
      }
      if (const char16_t* name = NameOfAdjusterCode(span.code)) add(span, name);
    }
    VARIANT s, l, n;
    // This may throw, since nothing has been built yet that would need freeing; the later arrays
    // are checked by hand so that the earlier ones can be cleared.
    zr::ThrowIfFailed(MakeUInt32Array(newStarts, &s));
    HRESULT hr = MakeUInt32Array(newLengths, &l);
    if (SUCCEEDED(hr)) hr = MakeBstrArray(newNames, &n);
    if (FAILED(hr)) {
      VariantClear(&s);
      VariantClear(&l);
      return hr;
    }
    // The old arrays are freed just before the plain struct copies below, which hand ownership of
    // the new ones to the caller. The locals must not be cleared after that.
    VariantClear(posSettingsArray_Start);
    VariantClear(posSettingsArray_Length);
    VariantClear(posSettingsArray_POS);
    *posSettingsArray_Start = s;
    *posSettingsArray_Length = l;
    *posSettingsArray_POS = n;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT TranslationEngine::GetHighLevelPOSName(LONG fineSrcPosID, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  const int code = zr::TableValueToGrammarCode(fineSrcPosID);
  // The range is tested on the translated grammar code, not on the caller's number; 0 and 30001
  // are both accepted.
  if (code < 0 || code > 30001) return E_INVALIDARG;
  // The answer for any category without a case below, such as 30; it is not an error.
  const char16_t* text = u"MiscOther";
  switch (CoarseTagCategory(code)) {
    case 27: text = u"Noun"; break;
    case 28: text = u"Verb"; break;
    case 29: text = u"Adjective"; break;
    case 31: text = u"Prepositional Phrase"; break;
    case 32: text = u"Adverb"; break;
    case 33: text = u"Preposition"; break;
    case 34: text = u"Conjunction"; break;
    default: break;
  }
  *name = SysAllocString(text);
  // The text is never null, so a null string here can only mean that memory ran out.
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT TranslationEngine::FeatureSupported(BSTR featureName, VARIANT_BOOL* supported) {
  if (!supported) return E_POINTER;
  static constexpr std::u16string_view kFeatures[] = {u"UDs", u"AddWordToUDCommand", u"SupportAlternateSentence",
                                                      u"SupportPOSSetting"};
  const std::u16string_view name = featureName ? std::u16string_view(featureName, SysStringLen(featureName)) : u"";
  *supported = VARIANT_FALSE;
  // Names must match exactly, case included: "uds" is answered with VARIANT_FALSE. An unknown name
  // still returns S_OK.
  for (std::u16string_view feature : kFeatures)
    if (name == feature) *supported = VARIANT_TRUE;
  return S_OK;
}
