// User-dictionary entry objects.
#include "engine/browsing/ud_entry_objects.h"

#include "engine/browsing/ud_subtype_names.h"

#include <cmath>
#include <utility>

#include "engine/browsing/browsing_schema.h"
#include "engine/browsing/browsing_values.h"
#include "engine/browsing/field_names.h"
#include "engine/browsing/lookup_result_entry.h"
#include "engine/browsing/dictionary_watchers.h"
#include "engine/userdict/ud_dictionary.h"
#include "engine/userdict/ud_entry_group.h"
#include "platform/com/com_values.h"

namespace {

using zr::BstrText;
using zr::ComPtr;
using zr::ThrowIfFailed;

// A text property read through a getter; a failure is thrown.
template <class Get>
std::u16string Read(Get get) {
  // The getter hands over a new string that `text` then owns, so it is freed on both the normal
  // return and a throw. ThrowIfFailed must come before Text(), because a failed getter may have
  // left nothing to read.
  zr::Bstr text;
  ThrowIfFailed(get(text.ReleaseAndGetAddressOf()));
  return text.Text();
}

// For values that may be absent from a source: a failed read becomes an empty string, so one
// missing form does not abort a whole copy. Use Read where a failure has to stop the work.
template <class Get>
std::u16string ReadOrEmpty(Get get) {
  try {
    return Read(get);
  } catch (...) {
    return {};
  }
}

// The list comes back as a Variant that `atoms` owns, and it is converted to a vector before that
// owner goes out of scope. A failed get throws, which MakeStandaloneEntry catches for each slot.
std::vector<std::u16string> ReadSlot(IDictionaryLookupResultEntry_UDEntry* entry, const std::u16string& slot) {
  zr::Variant atoms;
  zr::Bstr name{slot};
  ThrowIfFailed(entry->get_SemanticSlot(name.Get(), atoms.ReleaseAndGetAddressOf()));
  return VariantToWStringVector(*atoms.Get());
}

// `put` is a pointer to a virtual member, so the call reaches the override of whatever object `e`
// is. One helper thus serves each plain text property. The BSTR lives until the call returns, then
// is freed here.
void WriteText(HRESULT (IDictionaryLookupResultEntry_UDEntry::*put)(BSTR), IDictionaryLookupResultEntry_UDEntry* e,
               std::u16string_view text) {
  zr::Bstr value{text};
  ThrowIfFailed((e->*put)(value.Get()));
}

void WriteNamed(HRESULT (IDictionaryLookupResultEntry_UDEntry::*put)(BSTR, BSTR),
                IDictionaryLookupResultEntry_UDEntry* e, std::u16string_view name, std::u16string_view text) {
  zr::Bstr n{name};
  zr::Bstr value{text};
  ThrowIfFailed((e->*put)(n.Get(), value.Get()));
}

// `list` and `name` keep ownership of what they pass. The callee receives the VARIANT by value, so
// it has to convert or copy the contents before it returns, as UDStandaloneEntry does.
void WriteSlot(IDictionaryLookupResultEntry_UDEntry* e, std::u16string_view slot,
               const std::vector<std::u16string>& atoms) {
  zr::Variant list;
  WStringVectorToVariant(atoms.data(), atoms.size(), list.Get());
  zr::Bstr name{slot};
  ThrowIfFailed(e->put_SemanticSlot(name.Get(), *list.Get()));
}

LONG ReadLong(IUDEntryGroup* g, HRESULT (IUDEntryGroup::*get)(LONG*)) {
  LONG value = 0;
  ThrowIfFailed((g->*get)(&value));
  return value;
}

std::u16string GroupText(IUDEntryGroup* g, HRESULT (IUDEntryGroup::*get)(BSTR*)) {
  return Read([&](BSTR* out) { return (g->*get)(out); });
}

std::u16string GroupIndexed(IUDEntryGroup* g, HRESULT (IUDEntryGroup::*get)(LONG, BSTR*), LONG i) {
  return Read([&](BSTR* out) { return (g->*get)(i, out); });
}

// Serves the gender and dialect setters, which have no field behind them. Only the exact text
// "Unknown" is accepted, the same text their getters answer, so a value that was read can be
// written back without an error.
HRESULT OnlyUnknown(BSTR value) { return BstrText(value) == u"Unknown" ? S_OK : E_INVALIDARG; }

}  // namespace

// ---- UDStandaloneEntry ----------------------------------------------------------------------

HRESULT UDStandaloneEntry::Clone(IDispatch** copy) {
  if (!copy) return E_POINTER;
  return Guarded([&] {
    // The copy is made through this object's own public getters, and each of them takes lock_.
    // Holding lock_ here would deadlock, since std::mutex is not recursive. Detach passes the one
    // reference to the caller.
    ComPtr<UDStandaloneEntry> clone = MakeStandaloneEntry(Identity());
    *copy = static_cast<IDictionaryLookupResultEntry_UDEntry_EJ*>(clone.Detach());
    return S_OK;
  });
}

// Generates a getter and setter pair over one string field, both under lock_ so that a read cannot
// meet a half-written string. Setters take any text without checking it against the known names.
#define ZR_TEXT_PROPERTY(Name, member)                 \
  HRESULT UDStandaloneEntry::get_##Name(BSTR* value) { \
    std::lock_guard hold(lock_);                       \
    return Answer(value, member);                      \
  }                                                    \
  HRESULT UDStandaloneEntry::put_##Name(BSTR value) {  \
    std::lock_guard hold(lock_);                       \
    member = BstrText(value);                          \
    return S_OK;                                       \
  }
ZR_TEXT_PROPERTY(SourcePartOfSpeech, sourcePOS_)
ZR_TEXT_PROPERTY(SourceSubPartOfSpeech, sourceSubPOS_)
ZR_TEXT_PROPERTY(SourceInflectionPattern, sourcePattern_)
ZR_TEXT_PROPERTY(TranslationPartOfSpeech, translationPOS_)
ZR_TEXT_PROPERTY(TranslationSubPartOfSpeech, translationSubPOS_)
ZR_TEXT_PROPERTY(TranslationInflectionPattern, translationPattern_)
#undef ZR_TEXT_PROPERTY

#define ZR_NAMED_TEXT_PROPERTY(Name, member)                                 \
  HRESULT UDStandaloneEntry::get_##Name(BSTR name, BSTR* text) {             \
    std::lock_guard hold(lock_);                                             \
    auto it = member.find(BstrText(name));                                   \
    return Answer(text, it == member.end() ? std::u16string() : it->second); \
  }                                                                          \
  HRESULT UDStandaloneEntry::put_##Name(BSTR name, BSTR text) {              \
    std::lock_guard hold(lock_);                                             \
    member[BstrText(name)] = BstrText(text);                                 \
    return S_OK;                                                             \
  }
ZR_NAMED_TEXT_PROPERTY(SourceInflection, sourceInflections_)
ZR_NAMED_TEXT_PROPERTY(TranslationInflection, translationInflections_)
#undef ZR_NAMED_TEXT_PROPERTY

HRESULT UDStandaloneEntry::get_SourceGender(BSTR* name) { return Answer(name, u"Unknown"); }
// Nothing is stored, so no lock is needed: the call only checks its argument.
HRESULT UDStandaloneEntry::put_SourceGender(BSTR name) { return OnlyUnknown(name); }
HRESULT UDStandaloneEntry::get_SourceDialect(BSTR* name) { return Answer(name, u"Unknown"); }
HRESULT UDStandaloneEntry::put_SourceDialect(BSTR name) { return OnlyUnknown(name); }
HRESULT UDStandaloneEntry::get_TranslationGender(BSTR* name) { return Answer(name, u"Unknown"); }
HRESULT UDStandaloneEntry::put_TranslationGender(BSTR name) { return OnlyUnknown(name); }
HRESULT UDStandaloneEntry::get_TranslationDialect(BSTR* name) { return Answer(name, u"Unknown"); }
HRESULT UDStandaloneEntry::put_TranslationDialect(BSTR name) { return OnlyUnknown(name); }

// The lock is held until AnswerList has finished, because the lambda reads through an iterator
// into the map. A slot that was never set gives an empty list, not an error.
HRESULT UDStandaloneEntry::get_SemanticSlot(BSTR slotName, VARIANT* atoms) {
  std::lock_guard hold(lock_);
  auto it = semanticSlots_.find(BstrText(slotName));
  return AnswerList(atoms, [&] { return it == semanticSlots_.end() ? std::vector<std::u16string>() : it->second; });
}
// The atoms are converted before the lock is taken and the map is touched. If the conversion
// throws, the slot keeps its earlier list.
HRESULT UDStandaloneEntry::put_SemanticSlot(BSTR slotName, VARIANT atoms) {
  return Guarded([&] {
    std::vector<std::u16string> list = VariantToWStringVector(atoms);
    std::lock_guard hold(lock_);
    semanticSlots_[BstrText(slotName)] = std::move(list);
    return S_OK;
  });
}
HRESULT UDStandaloneEntry::get_MiscelaneousAttribute(BSTR, BSTR*) { return E_NOTIMPL; }
HRESULT UDStandaloneEntry::put_MiscelaneousAttribute(BSTR, BSTR) { return E_NOTIMPL; }

// The flag is kept as a bool, so callers get back 0 or 1 whatever was put: writing 5 reads back as
// 1.
HRESULT UDStandaloneEntry::get_PreferredPOS(LONG* preferred) {
  if (!preferred) return E_POINTER;
  std::lock_guard hold(lock_);
  *preferred = preferred_ ? 1 : 0;
  return S_OK;
}
HRESULT UDStandaloneEntry::put_PreferredPOS(LONG preferred) {
  std::lock_guard hold(lock_);
  preferred_ = preferred != 0;
  return S_OK;
}
// There are two postpositions, at index 0 and 1. The range check keeps the array access in bounds
// and needs no lock, as it looks only at the argument.
HRESULT UDStandaloneEntry::get_Postposition(LONG index, BSTR* text) {
  if (index < 0 || index > 1) return E_INVALIDARG;
  std::lock_guard hold(lock_);
  return Answer(text, postpositions_[index]);
}
HRESULT UDStandaloneEntry::put_Postposition(LONG index, BSTR text) {
  if (index < 0 || index > 1) return E_INVALIDARG;
  std::lock_guard hold(lock_);
  postpositions_[index] = BstrText(text);
  return S_OK;
}

// A standalone entry has no dictionary record to take a default from, so the default is zero for
// every inflection name.
HRESULT UDStandaloneEntry::get_DefaultLearningCount(BSTR, float* count) {
  if (!count) return E_POINTER;
  *count = 0.0f;
  return S_OK;
}
// A name with no stored count reads as 0.0, the same as the default, so callers cannot tell "never
// set" from "set to zero".
HRESULT UDStandaloneEntry::get_LearningCount(BSTR inflectionName, float* count) {
  if (!count) return E_POINTER;
  std::lock_guard hold(lock_);
  auto it = learningCounts_.find(BstrText(inflectionName));
  *count = it == learningCounts_.end() ? 0.0f : it->second;
  return S_OK;
}
HRESULT UDStandaloneEntry::put_LearningCount(BSTR inflectionName, float count) {
  // Written as a negated range test so that NaN is refused too: each comparison with NaN is false,
  // which makes the whole condition true. Both -1.0 and 1.0 are accepted.
  if (!(count >= -1.0f && count <= 1.0f)) return E_INVALIDARG;
  std::lock_guard hold(lock_);
  learningCounts_[BstrText(inflectionName)] = count;
  return S_OK;
}
// Dropping the map entry makes get_LearningCount fall back to 0.0. Resetting a name that has no
// count is not an error.
HRESULT UDStandaloneEntry::ResetLearningCount(BSTR inflectionName) {
  std::lock_guard hold(lock_);
  learningCounts_.erase(BstrText(inflectionName));
  return S_OK;
}

// ---- Making and filling entries -------------------------------------------------------------

zr::ComPtr<UDStandaloneEntry> MakeStandaloneEntry(IUnknown* source) {
  // The new object is held by a ComPtr throughout, so a throw from a later read or write releases
  // the half-filled entry and callers never see it.
  ComPtr<UDStandaloneEntry> made = zr::MakeObject<UDStandaloneEntry>();
  if (!source) return made;
  IDictionaryLookupResultEntry_UDEntry_EJ* to = made.Get();
  ComPtr<IDictionaryLookupResultEntry_UDEntry> from;
  // The entry interface is tried first, which lets Clone pass in either kind of entry object.
  // Learning counts are not among the properties copied below, so a copy starts with none.
  if (SUCCEEDED(source->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry,
                                       reinterpret_cast<void**>(from.GetAddressOf())))) {
    // The part of speech is read before the forms and slots because it selects the lists of names
    // to ask for. Texts stored under names outside those lists are not copied.
    const std::u16string pos = Read([&](BSTR* o) { return from->get_SourcePartOfSpeech(o); });
    WriteText(&IDictionaryLookupResultEntry_UDEntry::put_SourcePartOfSpeech, to, pos);
    WriteText(&IDictionaryLookupResultEntry_UDEntry::put_SourceSubPartOfSpeech, to,
              Read([&](BSTR* o) { return from->get_SourceSubPartOfSpeech(o); }));
    // A form the source cannot supply is written as an empty text, while a failure in a plain
    // property such as the part of speech ends the whole copy.
    for (const std::u16string& name : SourceInflectionNamesFor(pos)) {
      zr::Bstr n{name};
      WriteNamed(&IDictionaryLookupResultEntry_UDEntry::put_SourceInflection, to, name,
                 ReadOrEmpty([&](BSTR* o) { return from->get_SourceInflection(n.Get(), o); }));
    }
    // The translation side has its own part of speech, and that value, not the source one, picks
    // the translation form names.
    const std::u16string translationPOS = Read([&](BSTR* o) { return from->get_TranslationPartOfSpeech(o); });
    WriteText(&IDictionaryLookupResultEntry_UDEntry::put_TranslationPartOfSpeech, to, translationPOS);
    for (const std::u16string& name : TranslationInflectionNamesFor(translationPOS)) {
      zr::Bstr n{name};
      WriteNamed(&IDictionaryLookupResultEntry_UDEntry::put_TranslationInflection, to, name,
                 ReadOrEmpty([&](BSTR* o) { return from->get_TranslationInflection(n.Get(), o); }));
    }
    WriteText(&IDictionaryLookupResultEntry_UDEntry::put_TranslationInflectionPattern, to,
              Read([&](BSTR* o) { return from->get_TranslationInflectionPattern(o); }));
    // Slot names depend on the source part of speech. The write stays outside the try block, so
    // only read failures are forgiven and a failed write still throws.
    for (const std::u16string& slot : SemanticSlotNamesForPOS(pos)) {
      std::vector<std::u16string> atoms;
      try {
        atoms = ReadSlot(from.Get(), slot);
      } catch (...) {
        // A slot that cannot be read is copied empty.
      }
      WriteSlot(to, slot, atoms);
    }
    LONG preferred = 0;
    ThrowIfFailed(from->get_PreferredPOS(&preferred));
    ThrowIfFailed(to->put_PreferredPOS(preferred != 0));
    ComPtr<IDictionaryLookupResultEntry_UDEntry_EJ> ej;
    // The postpositions live on the derived interface. A source that answers the base entry
    // interface but not this one makes the call throw, even though everything before it was
    // copied.
    ThrowIfFailed(source->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry_EJ,
                                         reinterpret_cast<void**>(ej.GetAddressOf())));
    for (LONG i = 0; i < 2; ++i) {
      zr::Bstr text = zr::Bstr{Read([&](BSTR* o) { return ej->get_Postposition(i, o); })};
      ThrowIfFailed(to->put_Postposition(i, text.Get()));
    }
    return made;
  }
  // Reached only when the source is not an entry object. The HRESULT of this second query is
  // replaced by E_FAIL, so callers see one code for any unsupported object.
  ComPtr<IUDEntryGroup> group;
  if (FAILED(source->QueryInterface(IID_IUDEntryGroup, reinterpret_cast<void**>(group.GetAddressOf()))))
    throw zr::ComError(E_FAIL);
  // The object implements more than one dispatch interface, so the cast names the one whose
  // IDispatch is passed on. FillUDEntryFromGroup then queries that pointer for the interfaces it
  // needs.
  FillUDEntryFromGroup(static_cast<IDictionaryLookupResultEntry_UDEntry_EJ*>(made.Get()), group.Get());
  return made;
}

void FillUDEntryFromGroup(IDispatch* entry, IUDEntryGroup* g) {
  ComPtr<IDictionaryLookupResultEntry_UDEntry> e;
  if (!entry || !g ||
      FAILED(
          entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, reinterpret_cast<void**>(e.GetAddressOf()))))
    throw zr::ComError(E_INVALIDARG);
  using E = IDictionaryLookupResultEntry_UDEntry;
  // The number is checked before the first write, so an unsupported part of speech leaves the
  // entry untouched. It also means the switch below needs no default case.
  const LONG gross = ReadLong(g, &IUDEntryGroup::get_GrossPOS);
  if (gross < 1 || gross > 7) throw zr::ComError(E_INVALIDARG);
  std::u16string sub = u"Unknown";
  // A subtype outside its table stays "Unknown".
  auto nameSubtype = [&](std::span<const std::u16string_view> names, LONG subtype) {
    // Numbers start at 1. For a verb, 5 picks the fifth name, "Intransitive", while 0 or 10 falls
    // outside the nine names, gives an empty view and leaves `sub` as it was.
    if (const std::u16string_view name = SubtypeName(names, subtype); !name.empty()) sub = name;
  };
  auto source = [&](LONG i) { return GroupIndexed(g, &IUDEntryGroup::get_SourceInflection, i); };
  auto translation = [&] { return GroupText(g, &IUDEntryGroup::get_Translation); };
  // Used by adjectives, verbs and prepositional phrases only. Other parts of speech keep whatever
  // pattern the entry already had.
  auto pattern = [&] {
    WriteText(&E::put_TranslationInflectionPattern, e.Get(),
              DefaultToAutomatic(GroupText(g, &IUDEntryGroup::get_InflectedTranslation)));
  };
  // The derived interface is asked for only when this runs, for adjectives and verbs. An entry
  // object without it can therefore still be filled for the other parts of speech.
  auto postpositions = [&] {
    ComPtr<IDictionaryLookupResultEntry_UDEntry_EJ> ej;
    ThrowIfFailed(entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry_EJ,
                                        reinterpret_cast<void**>(ej.GetAddressOf())));
    for (LONG i = 0; i < 2; ++i) {
      zr::Bstr text{GroupIndexed(g, &IUDEntryGroup::get_Postposition, i)};
      ThrowIfFailed(ej->put_Postposition(i, text.Get()));
    }
  };
  // Parts of speech with one source form and one translation.
  auto simple = [&](std::u16string_view pos, std::u16string_view base) {
    // The same `base` name labels both the source form and the translation, for example "Adverb
    // Base Form" on each side. Nouns and verbs are written out separately because they have
    // several source forms.
    WriteText(&E::put_SourcePartOfSpeech, e.Get(), pos);
    WriteNamed(&E::put_SourceInflection, e.Get(), base, source(0));
    WriteNamed(&E::put_TranslationInflection, e.Get(), base, translation());
  };
  switch (gross) {
    case 1: {
      simple(u"Adjective", u"Adjective Base Form");
      const LONG subtype = ReadLong(g, &IUDEntryGroup::get_AdjectiveSubtype);
      nameSubtype(kAdjectiveSubtypeNames, subtype);
      pattern();
      postpositions();
      break;
    }
    case 2: simple(u"Adverb", u"Adverb Base Form"); break;
    case 3:
      // Source form 0 is the singular and form 1 the plural, but there is a single translation,
      // stored under "Noun Base Form". Asking for the translation of "Plural" therefore finds
      // nothing in the entry itself.
      WriteText(&E::put_SourcePartOfSpeech, e.Get(), u"Noun");
      WriteNamed(&E::put_SourceInflection, e.Get(), u"Singular", source(0));
      WriteNamed(&E::put_SourceInflection, e.Get(), u"Plural", source(1));
      WriteNamed(&E::put_TranslationInflection, e.Get(), u"Noun Base Form", translation());
      break;
    case 4: {
      WriteText(&E::put_SourcePartOfSpeech, e.Get(), u"Verb");
      // The position of a name in this list is also the form's index in the group, so the order of
      // the list must match the order in which the group stores verb forms. Reordering it would
      // put texts under the wrong names.
      const NameList forms = SourceInflectionNamesFor(u"Verb");
      for (size_t i = 0; i < forms.size(); ++i)
        WriteNamed(&E::put_SourceInflection, e.Get(), forms[i], source(static_cast<LONG>(i)));
      WriteNamed(&E::put_TranslationInflection, e.Get(), u"Verb Base Form", translation());
      const LONG subtype = ReadLong(g, &IUDEntryGroup::get_VerbSubtype);
      nameSubtype(kVerbSubtypeNames, subtype);
      pattern();
      postpositions();
      break;
    }
    case 5: simple(u"Conjunction", u"Conjunction Base Form"); break;
    case 6: {
      simple(u"Preposition", u"Preposition Base Form");
      const LONG subtype = ReadLong(g, &IUDEntryGroup::get_PrepositionSubtype);
      nameSubtype(kPrepositionSubtypeNames, subtype);
      break;
    }
    case 7:
      simple(u"Prepositional Phrase", u"Prepositional Phrase Base Form");
      pattern();
      break;
  }
  // Written after the switch because the adjective, verb and preposition cases are what replace
  // the initial "Unknown".
  WriteText(&E::put_SourceSubPartOfSpeech, e.Get(), sub);
  // The three semantic texts go to slots named "1", "2" and "3": index 2 gives u'1' + 2, which is
  // u'3'. Each text is converted to Shift-JIS first, as that is the form handed to
  // SplitSemanticText.
  for (LONG i = 0; i < 3; ++i) {
    const std::u16string semantics = GroupIndexed(g, &IUDEntryGroup::get_Semantics, i);
    WriteSlot(e.Get(), std::u16string(1, static_cast<char16_t>(u'1' + i)),
              SplitSemanticText(WCharsToSJISString(semantics.c_str())));
  }
  // The group has one part of speech for both sides, so the value just written is read back and
  // reused. This has to follow the switch. MakeStandaloneEntry later relies on it to choose which
  // translation forms to copy.
  WriteText(&E::put_TranslationPartOfSpeech, e.Get(), Read([&](BSTR* o) { return e->get_SourcePartOfSpeech(o); }));
  const LONG always = ReadLong(g, &IUDEntryGroup::get_AlwaysUse);
  // 1 sets the preference, while 0 and 2 clear it. Any other stored number leaves the entry's
  // present setting alone.
  if (always >= 0 && always <= 2) ThrowIfFailed(e->put_PreferredPOS(always == 1 ? 1 : 0));
}

// ---- UDLookupResultEntry --------------------------------------------------------------------

UDLookupResultEntry::UDLookupResultEntry(std::u16string dictionaryName, zr::ComPtr<IUDEntryGroup> group,
                                         Dictionary_EX dictionary)
    : dictionaryName_(std::move(dictionaryName)),
      dictionary_(std::move(dictionary)),
      group_(std::move(group)),
      held_(MakeStandaloneEntry(group_.Get())) {}

// The lock covers reading the pointer, which FollowStoredGroup may be replacing. The result is
// borrowed: no reference is added, so callers must not release it.
IUDEntryGroup* UDLookupResultEntry::Group() const {
  std::lock_guard hold(groupLock_);
  return group_.Get();
}

HRESULT UDLookupResultEntry::Clone(IDispatch** copy) {
  if (!copy) return E_POINTER;
  return Guarded([&] {
    // The result is an editable standalone entry, not another look-up result. It has no link to
    // the dictionary, so changes to it do not reach the stored record.
    ComPtr<UDStandaloneEntry> clone = MakeStandaloneEntry(Identity());
    *copy = static_cast<IDictionaryLookupResultEntry_UDEntry_EJ*>(clone.Detach());
    return S_OK;
  });
}

// These reads go to held_, which is filled in the constructor and not written afterwards. It need
// not be refreshed when group_ is replaced, because the replacement differs only in learning
// values, which held_ does not carry.
HRESULT UDLookupResultEntry::get_SourcePartOfSpeech(BSTR* name) { return held_->get_SourcePartOfSpeech(name); }
HRESULT UDLookupResultEntry::get_SourceSubPartOfSpeech(BSTR* name) { return held_->get_SourceSubPartOfSpeech(name); }
HRESULT UDLookupResultEntry::get_SourceInflection(BSTR inflection, BSTR* text) {
  return held_->get_SourceInflection(inflection, text);
}
HRESULT UDLookupResultEntry::get_SourceInflectionPattern(BSTR* name) {
  return held_->get_SourceInflectionPattern(name);
}
HRESULT UDLookupResultEntry::get_SourceGender(BSTR* name) { return held_->get_SourceGender(name); }
HRESULT UDLookupResultEntry::get_SourceDialect(BSTR* name) { return held_->get_SourceDialect(name); }
HRESULT UDLookupResultEntry::get_TranslationPartOfSpeech(BSTR* name) {
  return held_->get_TranslationPartOfSpeech(name);
}
HRESULT UDLookupResultEntry::get_TranslationSubPartOfSpeech(BSTR* name) {
  return held_->get_TranslationSubPartOfSpeech(name);
}
HRESULT UDLookupResultEntry::get_TranslationInflection(BSTR inflection, BSTR* text) {
  return held_->get_TranslationInflection(inflection, text);
}
HRESULT UDLookupResultEntry::get_TranslationInflectionPattern(BSTR* name) {
  return held_->get_TranslationInflectionPattern(name);
}
HRESULT UDLookupResultEntry::get_TranslationGender(BSTR* name) { return held_->get_TranslationGender(name); }
HRESULT UDLookupResultEntry::get_TranslationDialect(BSTR* name) { return held_->get_TranslationDialect(name); }
HRESULT UDLookupResultEntry::get_SemanticSlot(BSTR slotName, VARIANT* atoms) {
  return held_->get_SemanticSlot(slotName, atoms);
}
HRESULT UDLookupResultEntry::get_MiscelaneousAttribute(BSTR attributeName, BSTR* value) {
  return held_->get_MiscelaneousAttribute(attributeName, value);
}
HRESULT UDLookupResultEntry::get_PreferredPOS(LONG* preferred) { return held_->get_PreferredPOS(preferred); }
HRESULT UDLookupResultEntry::get_Postposition(LONG index, BSTR* text) { return held_->get_Postposition(index, text); }

// The name is set once in the constructor and never changed, so it is read without a lock.
HRESULT UDLookupResultEntry::get_dictionaryName(BSTR* name) { return Answer(name, dictionaryName_); }

// This overload answers a list. Forms with empty text are left out, so a single name gives one
// text or none, and "Match Any Inflection" gives the non-empty forms in the order of the name
// list.
HRESULT UDLookupResultEntry::get_SourceInflection(BSTR inflection, VARIANT* texts) {
  return AnswerList(texts, [&] {
    std::vector<std::u16string> list;
    const std::u16string name = BstrText(inflection);
    const std::u16string pos = Read([&](BSTR* o) { return held_->get_SourcePartOfSpeech(o); });
    const NameList names = name == u"Match Any Inflection" ? SourceInflectionNamesFor(pos) : NameList{name};
    for (const std::u16string& n : names) {
      zr::Bstr b{n};
      std::u16string text = Read([&](BSTR* o) { return held_->get_SourceInflection(b.Get(), o); });
      if (!text.empty()) list.push_back(std::move(text));
    }
    return list;
  });
}

HRESULT UDLookupResultEntry::get_TranslationInflection(BSTR inflection, VARIANT* texts) {
  return AnswerList(texts, [&] {
    std::u16string text = Read([&](BSTR* o) { return held_->get_TranslationInflection(inflection, o); });
    // Only one translation form is filled from the group, so other names come back empty. For a
    // noun, "Plural" is empty in held_ and the group's plain translation is answered instead. The
    // list has exactly one element, which is empty only if that text is too.
    if (text.empty()) text = GroupText(Group(), &IUDEntryGroup::get_Translation);
    return std::vector<std::u16string>{text};
  });
}

EntryLearning UDLookupResultEntry::Learning() const {
  ComPtr<IUDEntryGroup> group;
  {
    // The lock is held just long enough to copy the pointer. The copy adds a reference, so the
    // group stays alive while the record is built, even if group_ is replaced meanwhile.
    std::lock_guard hold(groupLock_);
    group = group_;
  }
  // The headword form's record; the inflection name selects the form whose weight counts.
  const Entry_EX entry(new EntryRep_EX_50UserDict(dictionary_, group, 0));
  // The objects are built anew on each call, so a call made after FollowStoredGroup works on the
  // replacement group and not on an older record.
  const FinePOS_EX finePOS = entry.GetFinePOSes().Current();
  return EntryLearning(finePOS, finePOS.GetParaphrases().Current());
}

void UDLookupResultEntry::FollowStoredGroup() {
  // Held for the whole search, since group_ is read, cloned and finally replaced. The lock is not
  // recursive: callers must not hold it, and the code below uses group_ directly because Group()
  // would lock again.
  std::lock_guard hold(groupLock_);
  auto* view = dynamic_cast<DictionaryRep_EX_50UserDict*>(dictionary_.Rep());
  // Without a user-dictionary representation or its open translation object there is nothing to
  // search, and the held group stays.
  if (!view || !view->Translation()) return;
  const zr::Bstr headword{GroupText(group_.Get(), &IUDEntryGroup::get_HeadwordText)};
  ComPtr<IUDEntryIterator> it;
  ThrowIfFailed(view->Translation()->LookupEntries(headword.Get(), it.GetAddressOf()));
  // A failed IsAtEnd ends the search quietly like a normal end, whereas a failed MoveNext throws.
  // If no candidate matches, group_ is unchanged.
  for (LONG atEnd = 0; SUCCEEDED(it->IsAtEnd(&atEnd)) && !atEnd; ThrowIfFailed(it->MoveNext())) {
    ComPtr<IUDEntryGroup> stored, probe;
    ThrowIfFailed(it->GetCurrent(stored.GetAddressOf()));
    // The comparison has to ignore learning data, so a clone of the held group is given the
    // candidate's values and flags. If the held group has value 3 and the stored one 5, the probe
    // gets 5, and they are equal when all else agrees. Cloning keeps group_ itself unaltered.
    ThrowIfFailed(group_->Clone(probe.GetAddressOf()));
    for (LONG form = 0; form < UDEntryInOSS_EX::kInflections; ++form) {
      LONG value = 0, flags = 0;
      ThrowIfFailed(stored->get_LearningValue(form, &value));
      ThrowIfFailed(stored->get_LearningFlags(form, &flags));
      ThrowIfFailed(probe->put_LearningValue(form, value));
      ThrowIfFailed(probe->put_LearningFlags(form, flags));
    }
    // Compared with S_OK exactly, because S_FALSE is also a success code and SUCCEEDED would take
    // "not equal" for a match.
    if (stored->IsEqualTo(probe.Get()) == S_OK) {
      group_ = stored;
      return;
    }
  }
}

void UDLookupResultEntry::NotifyChanged() {
  // The class inherits from several interfaces, so the cast fixes which one the watchers receive.
  // No lock of this object is held here, so a watcher may call back into it.
  auto* self = static_cast<IDictionaryLookupResultEntry*>(this);
  NotifyDictionaryChanged(dictionaryName_, self, self);
}

HRESULT UDLookupResultEntry::get_DefaultLearningCount(BSTR inflectionName, float* count) {
  if (!count) return E_POINTER;
  // Unlike the standalone entry, which answers a constant zero, the default comes from the
  // dictionary's own record of this entry.
  return Guarded([&] {
    *count = Learning().DefaultCount(BstrText(inflectionName));
    return S_OK;
  });
}

HRESULT UDLookupResultEntry::get_LearningCount(BSTR inflectionName, float* count) {
  if (!count) return E_POINTER;
  return Guarded([&] {
    *count = Learning().Count(BstrText(inflectionName));
    return S_OK;
  });
}

HRESULT UDLookupResultEntry::put_LearningCount(BSTR inflectionName, float count) {
  // NaN is refused along with values beyond -1 to 1, before the dictionary record is looked at.
  if (!(count >= -1.0f && count <= 1.0f)) return E_INVALIDARG;
  return Guarded([&] {
    // The order matters: the store is changed first, then group_ moves to the stored replacement,
    // and only then are watchers told, so one that reads the count back gets the new record. When
    // SetCount returns false, both later steps are skipped.
    if (Learning().SetCount(BstrText(inflectionName), count)) {
      FollowStoredGroup();
      NotifyChanged();
    }
    return S_OK;
  });
}

HRESULT UDLookupResultEntry::ResetLearningCount(BSTR inflectionName) {
  return Guarded([&] {
    // Follows the same order as put_LearningCount. A reset that returns false sends no notice, and
    // the call still answers S_OK.
    if (Learning().Reset(BstrText(inflectionName))) {
      FollowStoredGroup();
      NotifyChanged();
    }
    return S_OK;
  });
}
