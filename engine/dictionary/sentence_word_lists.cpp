// Entry tests of the dictionary-backed word lists.
#include "engine/dictionary/sentence_word_lists.h"

#include <cstring>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/lexical_strings.h"

namespace {

// Answers yes-or-no questions about a word by looking it up in the dictionary and testing the
// entries that come back. MakeWordListLookup picks the class for a capability name, and each
// Contains call then runs a fresh look-up with no remembered answer. Five of the seven kinds share
// AnyEntryPasses and differ only in the entry test; the lowercase and grammatical-form kinds loop
// on their own because they treat the first letter differently. StartsSmall knows only ASCII a to
// z, so an empty word or a double-byte first character counts as not small.
bool StartsSmall(const char* text) { return text[0] >= 'a' && text[0] <= 'z'; }

// The procedure shared by the flag and shape kinds: an entry that passes `test` decides, but a
// word with a small first letter needs a headword with a small first letter too.
template <class EntryTest>
bool AnyEntryPasses(DictionaryRep_<Entry_EX>* rep, const char* word, EntryTest test) {
  // Looking up "may" can return both "may" and "May"; only the first may decide for the small
  // word, while for "May" either one will do.
  bool small = StartsSmall(word);
  Dictionary_EX dictionary(rep);
  for (ForwardIterator<Entry_EX> it = dictionary.Lookup(word); !it.AtEnd(); it.Advance()) {
    Entry_EX entry = it.Current();
    // A failed entry does not settle the answer, because another entry under the same headword may
    // still pass.
    if (!test(entry)) continue;
    if (!small || StartsSmall(entry.GetHeadword().c_str())) return true;
  }
  return false;
}

template <class FinePOSTest>
bool AnyFinePOS(const Entry_EX& entry, FinePOSTest test) {
  // Stops at the first fine POS that passes; an entry without fine POSes gives false.
  for (ForwardIterator<FinePOS_EX> it = entry.GetFinePOSes(); !it.AtEnd(); it.Advance()) {
    if (test(it.Current())) return true;
  }
  return false;
}

}  // namespace

bool CannotBeginSentInterface_Lookup::Contains(const char* word) {
  return AnyEntryPasses(dictionary_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, [](const FinePOS_EX& f) { return f.GetFinePOSFlag5(); });
  });
}

bool CannotEndSentInterface_Lookup::Contains(const char* word) {
  return AnyEntryPasses(dictionary_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, [](const FinePOS_EX& f) { return f.GetFinePOSFlag6(); });
  });
}

bool CannotBeginAndEndSentInterface_Lookup::Contains(const char* word) {
  return AnyEntryPasses(dictionary_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, [](const FinePOS_EX& f) { return f.GetFinePOSFlag7(); });
  });
}

bool CanUseUpPeriodInterface_Lookup::Contains(const char* word) {
  return AnyEntryPasses(dictionary_, word, [](const Entry_EX& entry) {
    std::string headword = entry.GetHeadword();
    size_t period = headword.find('.');
    if (period == std::string::npos) return false;
    size_t blank = headword.find(' ');
    // For "Ph. D." the period is at 2 and the blank at 3, so it passes; for "the U.S." the blank
    // at 3 comes before the period at 5, so it fails.
    return blank == std::string::npos || period < blank;
  });
}

bool SingleWordsWithPeriodsInterface_Lookup::Contains(const char* word) {
  return AnyEntryPasses(dictionary_, word, [](const Entry_EX& entry) {
    std::string headword = entry.GetHeadword();
    if (headword.find('.') == std::string::npos) return false;
    // The search for a blank starts at the first non-blank byte, so leading blanks do not
    // disqualify a headword, but a trailing blank does.
    size_t first = headword.find_first_not_of(' ');
    return first == std::string::npos || headword.find(' ', first) == std::string::npos;
  });
}

bool LowerCaseWordsInterface_Lookup::Contains(const char* word) {
  std::string lowered = word;
  zr::LowercaseStringFromDBCS(lowered, 0);
  Dictionary_EX dictionary(dictionary_);
  for (ForwardIterator<Entry_EX> it = dictionary.Lookup(lowered); !it.AtEnd(); it.Advance()) {
    // The small letter is demanded of the headword whatever the word's own case was, so "The"
    // passes when "the" is listed.
    if (StartsSmall(it.Current().GetHeadword().c_str())) return true;
  }
  return false;
}

bool GrammaticalFormWordsInterface_Lookup::Contains(const char* word) {
  Dictionary_EX dictionary(dictionary_);
  for (ForwardIterator<Entry_EX> it = dictionary.Lookup(word); !it.AtEnd(); it.Advance()) {
    bool found = AnyFinePOS(it.Current(), [](const FinePOS_EX& f) {
      int code = f.GetGrammarCode();
      // Codes outside the table are refused before the name is asked for, so GrammarCodeName sees
      // only 0 to kFirstNonTableGrammarCode - 1.
      if (code < 0 || code >= zr::kFirstNonTableGrammarCode) return false;
      const char* name = zr::GrammarCodeName(code);
      return std::strncmp(name, "CONJ", 4) == 0 || std::strncmp(name, "PREP", 4) == 0 ||
             std::strncmp(name, "ART", 3) == 0;
    });
    if (found) return true;
  }
  return false;
}

std::unique_ptr<DictionaryInterface_> MakeWordListLookup(const std::string& name,
                                                         DictionaryRep_<Entry_EX>* dictionary) {
  if (name == kCannotBeginSentInterfaceName) return std::make_unique<CannotBeginSentInterface_Lookup>(dictionary);
  if (name == kCannotEndSentInterfaceName) return std::make_unique<CannotEndSentInterface_Lookup>(dictionary);
  if (name == kCannotBeginAndEndSentInterfaceName) {
    return std::make_unique<CannotBeginAndEndSentInterface_Lookup>(dictionary);
  }
  if (name == kCanUseUpPeriodInterfaceName) return std::make_unique<CanUseUpPeriodInterface_Lookup>(dictionary);
  if (name == kSingleWordsWithPeriodsInterfaceName) {
    return std::make_unique<SingleWordsWithPeriodsInterface_Lookup>(dictionary);
  }
  if (name == kLowerCaseWordsInterfaceName) return std::make_unique<LowerCaseWordsInterface_Lookup>(dictionary);
  if (name == kGrammaticalFormWordsInterfaceName) {
    return std::make_unique<GrammaticalFormWordsInterface_Lookup>(dictionary);
  }
  return nullptr;
}
