// A user dictionary as a dictionary of the engine's dictionary model.
#include "engine/userdict/ud_dictionary.h"

#include <cctype>
#include <cstring>
#include <list>
#include <typeinfo>
#include <vector>

#include "engine/dictionary/dictionary_exceptions.h"
#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/dictionary/generic_entries.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/noun_semantic_slots.h"
#include "engine/dictionary/sentence_word_lists.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/dictionary/user_semantics.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_case_frames.h"
#include "engine/userdict/ud_dictionary_capabilities.h"
#include "engine/userdict/ud_dictionary_walk.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/ud_file_object.h"
#include "platform/com/com_error.h"

namespace {

// The same part-of-speech numbers as in the case-frame rules and the grammar-code table; the keys
// built here are passed to both.
constexpr int kGrossAdjective = 1, kGrossNoun = 3, kGrossVerb = 4;
constexpr int16_t kNounGrammarCode = 22;

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Applied to both sides of each comparison, which is what makes look-ups ignore the case of A to
// Z. Bytes from 0x80 up are kept as they are.
std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// Records hold UTF-16 text while the dictionary model works in Shift-JIS, so record texts pass
// through here before they are compared or handed out.
std::string Narrow(const std::u16string& text) { return WCharsToSJISString(text.c_str()); }

// The gap from 0xA0 to 0xDF is left out because half-width katakana there are single bytes with no
// trail byte to skip.
bool IsSJISLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The initialiser is positional: part of speech, inflection, then the verb, preposition and
// adjective subtypes. The last three are all integers, so swapping them would compile and pick
// wrong rules.
UDGrammarKey KeyOf(const UDEntryInOSS_EX& record, int form) {
  return {record.PartOfSpeech(), form, record.VerbSubtype(), record.PrepositionSubtype(), record.AdjectiveSubtype()};
}

// Forms of a valid group whose text passes `matches`, each as an entry.
template <class Matches>
void CollectMatchingForms(const Dictionary_EX& dictionary, const zr::ComPtr<IUDEntryGroup>& group,
                          const UDEntryInOSS_EX& record, Matches matches, std::vector<Entry_EX>& out) {
  // The text is upper-cased before `matches` sees it, so the predicate must compare with an
  // upper-cased word. Empty forms are skipped here, which keeps an empty prefix from producing
  // entries without a headword.
  for (int form = 0; form < UDEntryInOSS_EX::kInflections; ++form) {
    const std::string text = UpperAscii(Narrow(record.SourceInflection(form)));
    if (!text.empty() && matches(text, form))
      out.emplace_back(new EntryRep_EX_50UserDict(dictionary, group, record, form));
  }
}

// Calls `visit` (group, its record) for each group of the iterator that passes its validation,
// while `visit` answers true.
template <class Visit>
void ForEachValidGroup(IUDEntryIterator& files, Visit visit) {
  for (;; zr::ThrowIfFailed(files.MoveNext())) {
    // The end is tested before the first GetCurrent, so an empty iterator visits nothing. A
    // failing call on the iterator is thrown as zr::ComError and ends the whole look-up.
    LONG atEnd = 1;
    zr::ThrowIfFailed(files.IsAtEnd(&atEnd));
    if (atEnd) return;
    zr::ComPtr<IUDEntryGroup> group;
    zr::ThrowIfFailed(files.GetCurrent(group.ReleaseAndGetAddressOf()));
    // Only S_OK counts as valid; S_FALSE and failures both skip the group without an error and the
    // walk goes on. The record is read after validation, so an invalid group never reaches
    // `visit`.
    if (group->Validate(nullptr, nullptr) == S_OK && !visit(group, ReadGroupRecord(*group))) return;
  }
}

// The index holds a group once per form key, so one look-up can reach a group several times; the
// groups already examined by a look-up, so that each gives its forms once.
class GroupsSeen {
 public:
  // True the first time a group with this record is offered.
  bool First(const zr::ComPtr<IUDEntryGroup>& group) {
    // Groups are compared by content through IsEqualTo, not by pointer, because the file may hand
    // out a different object for the same group. The search is linear in the groups one look-up
    // has reached.
    for (const auto& seen : seen_) {
      if (seen->IsEqualTo(group.Get()) == S_OK) return false;
    }
    seen_.push_back(group);
    return true;
  }

 private:
  std::vector<zr::ComPtr<IUDEntryGroup>> seen_;
};

// Takes the entries by value and moves them into the iterator's representation, so the result does
// not depend on any local of the look-up that made it.
ForwardIterator<Entry_EX> IteratorOver(std::vector<Entry_EX> entries) {
  if (entries.empty()) return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  return ForwardIterator<Entry_EX>(
      new VectorByValueForwardIteratorRep_<Entry_EX, std::vector<Entry_EX>>(std::move(entries)));
}

}  // namespace

// Each blank found from the end drops one word. "PUT UP WITH" with verb subtype 4 drops two: the
// blanks at 6 and then 3 leave "PUT". "PUT UP" with the same subtype has only one blank, so the
// whole text comes back, not a half-stripped one.
std::string StripTrailingParticleWords(const std::string& text, const UDGrammarKey& key) {
  int words = 0;
  if (key.grossPOS == kGrossAdjective && key.adjectiveSubtype == 2) words = 1;
  if (key.grossPOS == kGrossVerb) {
    if (key.verbSubtype == 2 || key.verbSubtype == 3 || key.verbSubtype == 6) words = 1;
    if (key.verbSubtype == 4 || key.verbSubtype == 8) words = 2;
  }
  size_t end = text.size();
  for (int n = 0; n < words; ++n) {
    // Reached when the text starts with a blank and a further word is still to be dropped; without
    // the test, end - 1 would wrap around.
    if (end == 0) return text;
    const size_t blank = text.rfind(' ', end - 1);
    if (blank == std::string::npos) return text;
    end = blank;
  }
  return text.substr(0, end);
}

int FindUDGrammarRow(const UDEntryInOSS_EX& record, int formIndex) {
  // A verb whose form 2 is filled has a past participle of its own. This is a property of the
  // whole record, so it is the same whichever form is being asked about.
  const bool separateParticiple = record.PartOfSpeech() == kGrossVerb && !record.SourceInflection(2).empty();
  const std::u16string& text = record.SourceInflection(formIndex);
  const bool capital = !text.empty() && text[0] >= u'A' && text[0] <= u'Z';
  for (int row = 0; row < kUDGrammarRowCount; ++row) {
    const UDGrammarRow& r = UDGrammarCodeTable[row];
    // In both rule fields 1 demands the condition and 2 forbids it; any other value lets the row
    // apply either way. The noun rule looks at the first letter of this form, not of the headword
    // form.
    if ((r.pastParticipleRule == 2 && separateParticiple) || (r.pastParticipleRule == 1 && !separateParticiple))
      continue;
    if ((r.nounRule == 2 && capital) || (r.nounRule == 1 && !capital)) continue;
    // All five key fields must agree, unlike in the case-frame order, where foreign subtypes are
    // ignored. The first fitting row wins, so the order of the table matters.
    if (r.key.grossPOS == record.PartOfSpeech() && r.key.inflection == formIndex &&
        r.key.verbSubtype == record.VerbSubtype() && r.key.prepositionSubtype == record.PrepositionSubtype() &&
        r.key.adjectiveSubtype == record.AdjectiveSubtype())
      return row;
  }
  // The entry constructor tests for a negative row before it indexes the table.
  return -1;
}

UDEntryInOSS_EX ReadGroupRecord(IUDEntryGroup& group) {
  // Groups made in this process carry their record; read others field by field.
  if (auto* own = dynamic_cast<COM_UDEntryGroup_EJ*>(&group)) return own->Record();
  return RecordFromEntryGroup(group);
}

// ---------------------------------------------------------------------------------------------
// Dictionary

DictionaryRep_EX_50UserDict::DictionaryRep_EX_50UserDict(IDispatch* fileObject, bool modifiable)
    : fileObject_(fileObject), modifiable_(modifiable) {
  // A file object that lacks one of these interfaces does not fail construction. The pointer stays
  // null, and Lookup and LookupByPrefix throw E_NOINTERFACE when they need translation_.
  if (fileObject_) {
    fileObject_->QueryInterface(IID_IUDFile, file_.ReleaseAndGetVoidAddress());
    fileObject_->QueryInterface(IID_IUDFileTranslation, translation_.ReleaseAndGetVoidAddress());
  }
}

DictionaryRep_EX_50UserDict::~DictionaryRep_EX_50UserDict() {
  // An exception that left a destructor would end the process, so a failing save has to stop here.
  if (learning_) {
    try {
      learning_->Save();
    } catch (...) {
      // Nobody is left to tell; every learned weight was already written when it was set, only
      // the final flush is missing. EnableLearning(false) is the path that reports a failure.
    }
  }
}

void DictionaryRep_EX_50UserDict::SetFieldSet(const Bits96&) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Dictionary_EX(this));
}

ForwardIterator<Entry_EX> DictionaryRep_EX_50UserDict::Lookup(const char* text, size_t length,
                                                              MaybeAnyLongerCallback* callback) {
  const std::string word(text, length);
  // Held for the whole look-up, since the three dead-end fields describe one answer and must be
  // read and replaced together.
  std::lock_guard hold(lookupLock_);
  // Read before the file is asked, so that an edit after this point invalidates what it answers.
  auto* own = dynamic_cast<UDFile*>(file_.Get());
  const uint64_t edits = own ? own->EditCount() : 0;
  // Only strictly longer words are answered from the dead end. If "take over" was found to have
  // nothing longer, "take over the" returns empty at once, but "take over" itself is asked again
  // because it may have entries. The comparison is by bytes, so another letter case simply goes to
  // the file.
  if (deadEndWordValid_ && deadEndEdits_ == edits && word.size() > deadEndWord_.size() &&
      word.compare(0, deadEndWord_.size(), deadEndWord_) == 0)
    return IteratorOver({});
  if (!translation_) throw zr::ComError(E_NOINTERFACE);
  zr::Bstr key;
  MakeBSTRFromSJIS(key, word.c_str());
  zr::ComPtr<IUDEntryIterator> files;
  LONG longer = 0;
  zr::ThrowIfFailed(translation_->LookupEntriesEx(key.Get(), files.ReleaseAndGetAddressOf(), &longer));
  // Records whether anything longer exists, not whether this word was found: a word with matches
  // can be a dead end too. The edit count is the one read before the file was asked.
  deadEndWordValid_ = longer == 0;
  deadEndWord_ = longer ? std::string() : word;
  deadEndEdits_ = edits;
  // Tells the parser that trying a longer span is worthwhile. The early return for a dead end
  // skips this, as nothing longer exists there.
  if (longer && callback) callback->NoteLongerEntries();

  const Dictionary_EX self(this);
  const std::string upper = UpperAscii(word);
  std::vector<Entry_EX> found;
  GroupsSeen seen;
  // The file's answer is only a set of candidates; each form is checked again here. "depend on"
  // with verb subtype 6 is stripped to "DEPEND" and so matches the word "depend", but not the word
  // "depend on".
  ForEachValidGroup(*files, [&](const zr::ComPtr<IUDEntryGroup>& group, const UDEntryInOSS_EX& record) {
    if (seen.First(group)) {
      CollectMatchingForms(
          self, group, record,
          [&](const std::string& text, int form) {
            return StripTrailingParticleWords(text, KeyOf(record, form)) == upper;
          },
          found);
    }
    return true;
  });
  return IteratorOver(std::move(found));
}

ForwardIterator<Entry_EX> DictionaryRep_EX_50UserDict::LookupByPrefix(const std::string& prefix) {
  if (!translation_) throw zr::ComError(E_NOINTERFACE);
  zr::Bstr key;
  MakeBSTRFromSJIS(key, prefix.c_str());
  zr::ComPtr<IUDEntryIterator> files;
  zr::ThrowIfFailed(translation_->GetPrefixIterator(key.Get(), files.ReleaseAndGetAddressOf(), nullptr));
  const Dictionary_EX self(this);
  // The forms are upper-cased before they are compared, so the prefix must be too.
  const std::string upper = UpperAscii(prefix);
  std::vector<Entry_EX> found;
  GroupsSeen seen;
  // The index is walked in key order from the first key not below the prefix: the first valid
  // group none of whose forms begins with the prefix ends the walk.
  auto begins = [&](const std::string& text, int) { return text.compare(0, upper.size(), upper) == 0; };
  ForEachValidGroup(*files, [&](const zr::ComPtr<IUDEntryGroup>& group, const UDEntryInOSS_EX& record) {
    bool any = false;
    // Tests the whole form text, trailing particle words included, unlike Lookup. The loop stops
    // at the first form that fits, as one is enough to keep the walk going.
    for (int form = 0; form < UDEntryInOSS_EX::kInflections && !any; ++form)
      any = begins(UpperAscii(Narrow(record.SourceInflection(form))), form);
    if (!any) return false;
    // Tested after the prefix: a group met again adds no entries, but it still shows that the walk
    // has not left the prefix.
    if (seen.First(group)) CollectMatchingForms(self, group, record, begins, found);
    return true;
  });
  return IteratorOver(std::move(found));
}

DictionaryInterface_* DictionaryRep_EX_50UserDict::GetInterface(const std::string& name) {
  // Guards both the cache and learning_, so two threads asking for the same name get one object.
  std::lock_guard hold(capabilityLock_);
  // Learning is kept out of the cache because it can be switched off again; while it is off the
  // answer is null.
  if (name == kDictionaryLearningInterfaceName) return learning_.get();
  if (auto known = capabilities_.find(name); known != capabilities_.end()) return known->second.get();
  std::unique_ptr<DictionaryInterface_> made;
  if (name == kInOrderDictionaryIteratorInterfaceName) {
    made = std::make_unique<Dict_UD50_InOrderDictionaryIteratorInterface>(*this);
  } else if (name == kUDBrowsingAndEditingInterfaceName) {
    made = std::make_unique<Dict_EX50_UDBrowsingAndEditingInterface>(fileObject_.Get());
  } else if (name == kMiscelaneousDictionaryInfoInterfaceName) {
    made = std::make_unique<Dictionary_EX_UD_MiscDictInfoIface>(file_.Get());
  } else if (name == kUserDictLockingInterfaceName) {
    made = std::make_unique<UDFileReadLock>(file_.Get());
  } else if (name == kLowerCaseWordsInterfaceName || name == kCanUseUpPeriodInterfaceName ||
             name == kSingleWordsWithPeriodsInterfaceName) {
    made = MakeWordListLookup(name, this);
  }
  // An unknown name is not cached, so it is tried again on each call.
  if (!made) return nullptr;
  // The map keeps ownership and later calls return the same pointer, so the caller must not delete
  // it.
  return capabilities_.emplace(name, std::move(made)).first->second.get();
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::Begin() {
  return BidirectionalIterator<Entry_EX>(new UDWalkIteratorRep(Dictionary_EX(this), UDWalkIteratorRep::kAllForms));
}

// The walk is given to its iterator before it is moved, so that a failure in MoveToEnd does not
// leave it without an owner.
BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::End() {
  auto* walk = new UDWalkIteratorRep(Dictionary_EX(this), UDWalkIteratorRep::kAllForms);
  BidirectionalIterator<Entry_EX> end(walk);
  walk->MoveToEnd();
  return end;
}

BidirectionalIterator<Entry_EX> DictionaryRep_EX_50UserDict::Find(const Entry_EX& entry) {
  // An entry of another kind, or one from another dictionary object even over the same file, has
  // no position in this walk.
  auto* own = dynamic_cast<EntryRep_EX_50UserDict*>(entry.Rep());
  if (!own || own->GetDictionary().Rep() != this) return End();
  auto* walk = new UDWalkIteratorRep(Dictionary_EX(this), UDWalkIteratorRep::kAllForms);
  BidirectionalIterator<Entry_EX> at(walk);
  // The form index is passed along because the walk has one position per non-empty form, not one
  // per group.
  if (!walk->SeekGroup(*own, own->FormIndex())) return End();
  return at;
}

Entry_EX DictionaryRep_EX_50UserDict::AddEntry(const std::string&) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Dictionary_EX(this));
}

void DictionaryRep_EX_50UserDict::DeleteEntry(const Entry_EX&) {
  throw NotSupportedOnDictionary<Dictionary_EX>(Dictionary_EX(this));
}

void DictionaryRep_EX_50UserDict::EnableLearning(bool on) {
  std::lock_guard hold(capabilityLock_);
  if (on) {
    // Switching on twice keeps the existing object, so pointers already given out by GetInterface
    // stay valid.
    if (!learning_) learning_ = std::make_unique<UDStatisticsInterface>(*this);
    return;
  }
  if (!learning_) return;
  // Save must come before reset: when it throws, learning_ is still set and the call can be
  // repeated.
  learning_->Save();
  learning_.reset();
}

// A dictionary of another kind or an empty handle both fail the cast and end in std::bad_cast.
void EnableUserDictionaryLearning(const Dictionary_EX& dictionary, bool on) {
  auto* rep = dynamic_cast<DictionaryRep_EX_50UserDict*>(dictionary.Rep());
  if (!rep) throw std::bad_cast();
  rep->EnableLearning(on);
}

// ---------------------------------------------------------------------------------------------
// Entries

EntryRep_EX_50UserDict::EntryRep_EX_50UserDict(Dictionary_EX dictionary, zr::ComPtr<IUDEntryGroup> group,
                                               UDEntryInOSS_EX record, int formIndex)
    : dictionary_(std::move(dictionary)),
      group_(std::move(group)),
      record_(std::move(record)),
      formIndex_(formIndex),
      grammarRow_(FindUDGrammarRow(record_, formIndex)),
      headword_(StripTrailingParticleWords(Narrow(record_.SourceInflection(formIndex)), Key())) {
  // The initialisers above depend on the order of the members in the class: record_ and formIndex_
  // are declared before grammarRow_ and headword_, which are computed from them. Moving those
  // declarations would make Key() read uninitialised members.
  int targetPOS = 0;
  if (grammarRow_ >= 0) {
    int code = 0;
    GrammarStrings strings;
    if (FindGenericEntryRow(UDGrammarCodeTable[grammarRow_].codeName, &code, &strings, &targetPOS, &pValue_)) {
      grammarCode_ = static_cast<int16_t>(code);
      // Placeholders are filled from the last string back: the first receives the last word.
      int placeholder = 0;
      // For the verb form "put up with" and "#" in the last two strings, the last gets "with" and
      // the one before it "up". A string that is not "#" uses up no word. For nouns
      // PlaceholderWord ignores the number, so each "#" gets the same text.
      for (int i = 2; i >= 0; --i) {
        if (strings[i] == "#") strings[i] = PlaceholderWord(placeholder++).substr(0, kGrammarStringMaxBytes);
      }
      grammarStrings_ = std::move(strings);
    }
  }
  const std::string translation = Narrow(record_.Translation());
  const std::string pattern = Narrow(record_.TranslationPattern());
  std::string stored;
  uint16_t conjugationClass = 0;
  const int wordClass = grammarRow_ >= 0 ? UDGrammarCodeTable[grammarRow_].wordClass : -1;
  // On success the stored notation and the symbol of the conjugation class go together. Otherwise
  // the translation is kept as the user typed it and the target part of speech comes from the
  // generic entry row, or stays 0 when the form has no grammar row.
  if (zr::EncodeTranslation(&stored, &conjugationClass, wordClass, translation.c_str(), pattern.c_str()) ==
      zr::kInflectionOk) {
    text_ = std::move(stored);
    targetPOS_ = static_cast<int16_t>(zr::ConjugationClassSymbol(conjugationClass));
  } else {
    text_ = translation;
    targetPOS_ = static_cast<int16_t>(targetPOS);
  }
}

// `group` is copied, not moved, because ReadGroupRecord(*group) stands in the same argument list
// and the evaluation order is unspecified; a move could empty the pointer before it is read.
EntryRep_EX_50UserDict::EntryRep_EX_50UserDict(Dictionary_EX dictionary, zr::ComPtr<IUDEntryGroup> group, int formIndex)
    : EntryRep_EX_50UserDict(std::move(dictionary), group, ReadGroupRecord(*group), formIndex) {}

void EntryRep_EX_50UserDict::Refuse() const { throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(dictionary_); }

UDGrammarKey EntryRep_EX_50UserDict::Key() const { return KeyOf(record_, formIndex_); }

void EntryRep_EX_50UserDict::CopyHeadword(char* buffer, size_t maximum) const {
  std::strncpy(buffer, headword_.c_str(), maximum);
}

bool EntryRep_EX_50UserDict::IsSameEntry(const EntryRep_LangPair_& other) const {
  if (&other == this) return true;
  auto* user = dynamic_cast<const EntryRep_EX_50UserDict*>(&other);
  if (!user || user->dictionary_.Rep() != dictionary_.Rep()) return false;
  // S_FALSE and a failing comparison both count as a different entry.
  return group_->IsEqualTo(user->group_.Get()) == S_OK;
}

ForwardIterator<FinePOS_EX> EntryRep_EX_50UserDict::GetFinePOSes() {
  return ForwardIterator<FinePOS_EX>(new SingleEltForwardIteratorRep_<FinePOS_EX>(FinePOS_EX(this, 0)));
}

// The own form reuses this entry. Another form gets a new entry built from the record already
// held, so the forms of one group agree even if the file has been edited since.
FinePOS_EX EntryRep_EX_50UserDict::FinePOSOfForm(int form) {
  if (form == formIndex_) return FinePOS_EX(this, 0);
  return FinePOS_EX(new EntryRep_EX_50UserDict(dictionary_, group_, record_, form), 0);
}

FinePOS_EX EntryRep_EX_50UserDict::GetBaseFinePOS(RecordRef) { return FinePOSOfForm(record_.HeadwordIndex()); }

// Forms are visited by index and empty ones left out, so a position in the result is not a form
// index.
ForwardIterator<FinePOS_EX> EntryRep_EX_50UserDict::GetCFs(RecordRef) {
  std::list<FinePOS_EX> forms;
  for (int form = 0; form < UDEntryInOSS_EX::kInflections; ++form) {
    if (!record_.SourceInflection(form).empty()) forms.push_back(FinePOSOfForm(form));
  }
  return ForwardIterator<FinePOS_EX>(
      new VectorByValueForwardIteratorRep_<FinePOS_EX, std::list<FinePOS_EX>>(std::move(forms)));
}

int EntryRep_EX_50UserDict::GetFinePOSSubclass(RecordRef) const {
  switch (record_.PreferredPOS()) {
    case 1: return 2;
    case 2: return 5;
    default: return 0;
  }
}

ForwardIterator<Paraphrase_EX> EntryRep_EX_50UserDict::GetParaphrases(RecordRef) {
  return ForwardIterator<Paraphrase_EX>(new SingleEltForwardIteratorRep_<Paraphrase_EX>(Paraphrase_EX(this, 0)));
}

std::string EntryRep_EX_50UserDict::GetParaphraseBaseForm(RecordRef) const { return Narrow(record_.Translation()); }

// Called from the constructor body, so it may use only record_ and formIndex_, which are set by
// then. Verbs and adjectives give one word counted from the end; other parts of speech give the
// whole text.
std::string EntryRep_EX_50UserDict::PlaceholderWord(int k) const {
  std::string text = Narrow(record_.SourceInflection(formIndex_));
  std::string word;
  if (record_.PartOfSpeech() == kGrossVerb || record_.PartOfSpeech() == kGrossAdjective) {
    // Drop k words from the end, then take the last one left.
    auto isBlank = [](char c) {
      return static_cast<unsigned char>(c) < 0x80 && std::isspace(static_cast<unsigned char>(c));
    };
    size_t end = text.size();
    // Round n = 0 takes the last word and each further round the one before it. For "take care
    // of", k = 0 gives "of" and k = 1 gives "care". When k reaches past the first word the result
    // is empty.
    for (int n = 0; n <= k; ++n) {
      while (end > 0 && isBlank(text[end - 1])) --end;
      size_t begin = end;
      while (begin > 0 && !isBlank(text[begin - 1])) --begin;
      word = text.substr(begin, end - begin);
      end = begin;
    }
  } else {
    for (size_t i = 0; i < text.size(); ++i) {
      // Steps over the trail byte so that only single-byte characters are examined. A lead byte at
      // the very end has no trail byte to skip.
      if (IsSJISLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
        ++i;
      } else if (text[i] == ' ') {
        text[i] = '_';
      }
    }
    word = std::move(text);
  }
  if (word.empty()) return word;
  const auto first = static_cast<unsigned char>(word[0]);
  // The word always starts with a lower-case letter: "New York" as a noun becomes "new_York",
  // while "3D" becomes "qD". Only the first byte changes.
  if (first < 0x80 && IsAsciiUpper(static_cast<char>(first))) {
    word[0] = static_cast<char>(std::tolower(first));
  } else if (!(first >= 'a' && first <= 'z')) {
    word[0] = 'q';
  }
  return word;
}

SemanticSlots EntryRep_EX_50UserDict::GetSemanticSlots(RecordRef) const {
  // Depends on the grammar code found by the constructor. A noun entry without a grammar row keeps
  // code 0, so it starts from empty slots and not from the noun defaults.
  const bool noun = grammarCode_ == kNounGrammarCode;
  SemanticSlots slots{};
  if (noun) {
    // Looks at the group's headword form, not this entry's form, so all forms of a group get the
    // same defaults.
    const std::u16string& headword = record_.SourceInflection(record_.HeadwordIndex());
    const bool proper = !headword.empty() && headword[0] >= u'A' && headword[0] <= u'Z';
    slots = proper ? *zr::ProperNameSemanticSlots() : *zr::PlainNounSemanticSlots();
  }
  // Number of semantics texts that apply to this key. Verb subtype 2 reads three and subtype 5
  // one; texts stored beyond the count are ignored, as are all texts of adverbs and conjunctions.
  int count = 0;
  const UDGrammarKey key = Key();
  switch (key.grossPOS) {
    case kGrossAdjective: count = key.adjectiveSubtype == 1 ? 1 : key.adjectiveSubtype == 2 ? 2 : 0; break;
    case kGrossVerb:
      switch (key.verbSubtype) {
        case 1:
        case 6:
        case 8: count = 2; break;
        case 2:
        case 3:
        case 4: count = 3; break;
        case 5:
        case 7:
        case 9: count = 1; break;
        default: count = 0;
      }
      break;
    case kGrossNoun:
    case 6: count = 1; break;
    default: count = 0;
  }
  for (int i = 0; i < count; ++i) {
    const std::string text = Narrow(record_.SemanticSlot(i));
    // An empty text and the automatic keyword both leave the slot at its default, so a user can
    // override one slot and keep the others.
    if (text.empty() || text == UserSemantics::kAutomaticKeyword) continue;
    UserSemantics::ParseSemanticLabels(slots[i], text, true, nullptr);
  }
  return slots;
}

// Returns the address of a static empty set, so the pointer is never null and does not depend on
// the life of the entry.
const Bits96* EntryRep_EX_50UserDict::PeekParaphraseFeatureSet(RecordRef) const {
  static const Bits96 kNone{};
  return &kNone;
}

std::string EntryRep_EX_50UserDict::GetParaphraseExtraText(RecordRef) const {
  std::vector<std::string> particles;
  for (int i = 0; i < UDEntryInOSS_EX::kPostpositions; ++i) {
    std::string particle = Narrow(record_.Postposition(i));
    // Stops at the first gap: with postposition 0 empty and 1 filled, no particle is passed on,
    // and the case frame treats them all as missing.
    if (particle.empty()) break;
    particles.push_back(std::move(particle));
  }
  return BuildUserDictionaryCaseFrame(Key(), particles);
}
