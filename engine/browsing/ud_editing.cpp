// Editing user dictionaries through the browsing service.
#include "engine/browsing/ud_editing.h"

#include <errno.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/browsing/ud_subtype_names.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_file_table.h"
#include "engine/userdict/ud_validation_reports.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/char_types.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ComPtr;
using zr::ThrowIfFailed;

// Ties a part-of-speech name to what BuildUDRecord needs for it: the number stored in the record
// and the names under which the entry is asked for its inflections.
struct RecordRow {
  std::u16string_view pos;
  int32_t code;
  // The order matters: the position of a name is the index under which its text and its weight go
  // into the record. For a verb, Past is 1 and Present Participle is 4.
  std::vector<std::u16string_view> sources;
  // The one translation inflection that is stored; the entry is not asked for others.
  std::u16string_view translation;
};

// Compares exactly, letter case included, and gives null for a name outside the table. The rows
// are static, so the pointer stays good after the return.
const RecordRow* RowOf(std::u16string_view pos) {
  static const RecordRow rows[] = {
      {u"Noun", 3, {u"Singular", u"Plural"}, u"Noun Base Form"},
      {u"Verb",
       4,
       {u"Infinitive", u"Past", u"Past Participle", u"3rd Person", u"Present Participle"},
       u"Verb Base Form"},
      {u"Adjective", 1, {u"Adjective Base Form"}, u"Adjective Base Form"},
      {u"Adverb", 2, {u"Adverb Base Form"}, u"Adverb Base Form"},
      {u"Preposition", 6, {u"Preposition Base Form"}, u"Preposition Base Form"},
      {u"Conjunction", 5, {u"Conjunction Base Form"}, u"Conjunction Base Form"},
      {u"Prepositional Phrase", 7, {u"Prepositional Phrase Base Form"}, u"Prepositional Phrase Base Form"},
  };
  for (const RecordRow& row : rows)
    if (row.pos == pos) return &row;
  return nullptr;
}

struct SubtypeTable {
  // The order is part of the stored format: moving a name would change the number written for it.
  std::span<const std::u16string_view> names;  // number = position + 1
  // This and the next number are passed on to the error reporter when the entry's subtype is not
  // among the names.
  LONG errorCode;
  LONG fieldCode;
};

const SubtypeTable kVerbSubtypes{kVerbSubtypeNames, 124, 2};
const SubtypeTable kAdjectiveSubtypes{kAdjectiveSubtypeNames, 128, 4};
const SubtypeTable kPrepositionSubtypes{kPrepositionSubtypeNames, 115, 3};

// Takes the getter as a member pointer, so that each read gets the same failure check and the same
// release of its string.
std::u16string ReadText(IDictionaryLookupResultEntry_UDEntry* e,
                        HRESULT (IDictionaryLookupResultEntry_UDEntry::*get)(BSTR*)) {
  zr::Bstr text;
  ThrowIfFailed((e->*get)(text.ReleaseAndGetAddressOf()));
  return text.Text();
}

std::u16string ReadNamed(IDictionaryLookupResultEntry_UDEntry* e,
                         HRESULT (IDictionaryLookupResultEntry_UDEntry::*get)(BSTR, BSTR*), std::u16string_view name) {
  zr::Bstr n{name};
  zr::Bstr text;
  ThrowIfFailed((e->*get)(n.Get(), text.ReleaseAndGetAddressOf()));
  return text.Text();
}

// Gives the position plus one, so the third name gives 3 and a found subtype is never 0. An
// unknown one is reported first, if there is someone to report to, and then thrown in either case.
int32_t Subtype(IDictionaryLookupResultEntry_UDEntry* e, const SubtypeTable& table, IDispatch* entry,
                IDispatch* errorInterface) {
  const std::u16string text = ReadText(e, &IDictionaryLookupResultEntry_UDEntry::get_SourceSubPartOfSpeech);
  for (size_t i = 0; i < table.names.size(); ++i)
    if (table.names[i] == text) return static_cast<int32_t>(i + 1);
  if (errorInterface)
    UDValidationErrorReporter(errorInterface).LogValidationError(3, table.errorCode, table.fieldCode, u"", entry);
  throw zr::ComError(E_INVALIDARG);
}

std::u16string JoinSlot(IDictionaryLookupResultEntry_UDEntry* e, int k) {
  // The slot is named by a single digit, so k must be from 1 to 9; 2 asks for the slot named "2".
  zr::Bstr name{std::u16string(1, static_cast<char16_t>(u'0' + k))};
  zr::Variant atoms;
  ThrowIfFailed(e->get_SemanticSlot(name.Get(), atoms.ReleaseAndGetAddressOf()));
  std::u16string joined;
  for (const std::u16string& atom : VariantToWStringVector(*atoms.Get())) {
    if (!joined.empty()) joined += u' ';
    joined += atom;
  }
  // A slot without atoms is stored as the word "automatic" and not as an empty text.
  return joined.empty() ? u"automatic" : joined;
}

bool IsUserDictionaryName(std::u16string_view name) {
  const size_t slash = name.rfind(u'/');
  // Only the part after the last slash is looked at, so a dot in a directory name does not count:
  // "a.zruej/b" is refused and "a/b.ZRUEJ" is accepted.
  const std::u16string_view last = slash == std::u16string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = last.rfind(u'.');
  return dot != std::u16string_view::npos && zr::CompareNoCase(last.substr(dot), u".zruej") == 0;
}

ComPtr<IUDEntryGroup> GroupOfEntry(IDispatch* entry, IDispatch* errorInterface) {
  return MakeEntryGroup(BuildUDRecord(entry, errorInterface));
}

}  // namespace

UDEntryInOSS_EX BuildUDRecord(IDispatch* entry, IDispatch* errorInterface) {
  UDEntryInOSS_EX record;
  ComPtr<IDictionaryLookupResultEntry_UDEntry> e;
  if (!entry || FAILED(entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry,
                                             reinterpret_cast<void**>(e.GetAddressOf()))))
    return record;
  using E = IDictionaryLookupResultEntry_UDEntry;
  const std::u16string pos = ReadText(e.Get(), &E::get_SourcePartOfSpeech);
  LONG preferred = 0;
  ThrowIfFailed(e->get_PreferredPOS(&preferred));
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  // The learning data is optional, so the outcome is not checked; without the interface the
  // pointer stays null and no weights are set.
  entry->QueryInterface(IID_IDictionaryLookupResultEntry_LearningData,
                        reinterpret_cast<void**>(learning.GetAddressOf()));
  const RecordRow* row = RowOf(pos);
  // Checked before anything is written into the record, since the steps below all depend on the
  // row.
  if (!row) throw zr::ComError(E_INVALIDARG);
  record.SetPartOfSpeech(row->code);
  for (size_t i = 0; i < row->sources.size(); ++i)
    record.SetSourceInflection(static_cast<int>(i), ReadNamed(e.Get(), &E::get_SourceInflection, row->sources[i]));
  if (learning) {
    for (size_t i = 0; i < row->sources.size(); ++i) {
      float count = -2.0f;
      zr::Bstr name{row->sources[i]};
      ThrowIfFailed(learning->get_LearningCount(name.Get(), &count));
      // Weights are whole steps of 1/2048: a count of 0.5 gives 1024 and -0.25 gives -512. floor
      // rounds towards the lower step for negative counts too. The result fits 16 bits for counts
      // from -16 up to just below 16.
      const auto weight = static_cast<int16_t>(std::floor(count * 2048));
      record.SetInflectionWeight(static_cast<int>(i), weight);
      // The learning flags are added to those already present, so the others survive.
      record.SetInflectionWeightFlags(static_cast<int>(i),
                                      record.InflectionWeightFlags(static_cast<int>(i)) | kLearningWeightFlags);
    }
  }
  // Called once on each path below. Its place decides which failure comes first: a verb's subtype
  // is checked before its translation is read, while an adjective's or preposition's is checked
  // after.
  auto translation = [&] {
    record.SetTranslation(ReadNamed(e.Get(), &E::get_TranslationInflection, row->translation));
  };
  if (pos == u"Verb") {
    record.SetVerbSubtype(Subtype(e.Get(), kVerbSubtypes, entry, errorInterface));
    translation();
  } else if (pos == u"Adjective") {
    translation();
    record.SetAdjectiveSubtype(Subtype(e.Get(), kAdjectiveSubtypes, entry, errorInterface));
  } else if (pos == u"Preposition") {
    translation();
    record.SetPrepositionSubtype(Subtype(e.Get(), kPrepositionSubtypes, entry, errorInterface));
  } else {
    translation();
  }
  if (pos == u"Verb" || pos == u"Adjective" || pos == u"Prepositional Phrase") {
    const std::u16string pattern = ReadText(e.Get(), &E::get_TranslationInflectionPattern);
    // The shown word "Automatic" stands for no pattern and is stored as an empty text.
    record.SetTranslationPattern(pattern == u"Automatic" ? std::u16string() : pattern);
  }
  if (pos == u"Verb" || pos == u"Adjective") {
    ComPtr<IDictionaryLookupResultEntry_UDEntry_EJ> ej;
    // Unlike the learning data, this interface is required, so an entry without it ends the build
    // with an exception.
    ThrowIfFailed(entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry_EJ,
                                        reinterpret_cast<void**>(ej.GetAddressOf())));
    for (LONG i = 0; i < 2; ++i) {
      zr::Bstr text;
      ThrowIfFailed(ej->get_Postposition(i, text.ReleaseAndGetAddressOf()));
      record.SetPostposition(i, text.Text());
    }
  }
  // Slots are named from 1 but stored from 0, so the slot named "1" goes to index 0.
  for (int k = 1; k <= record.SemanticSlotCount(); ++k) record.SetSemanticSlot(k - 1, JoinSlot(e.Get(), k));
  // Any nonzero preference is stored as 1.
  record.SetPreferredPOS(preferred != 0 ? 1 : 0);
  return record;
}

void CreateNewUserDictionaryFile(const std::u16string& fileName) {
  // Refused before the disk or the table is touched, so a wrong name cannot remove a file.
  if (fileName.empty() || !IsUserDictionaryName(fileName)) throw zr::ComError(E_INVALIDARG);
  // The table and the removal both use this form, so two spellings of one path cannot pass the
  // open-file check and then hit the same file.
  const std::string canonical = NormaliseFilePath(fileName);
  const std::u16string path = zr::Utf8ToUtf16(canonical);
  UDFileObjectTable& table = UDFileObjectTable::Process();
  // Held until the function ends, so no other thread using this lock can list the path between the
  // check and the making of the new file.
  std::lock_guard hold(table.Lock());
  // No file object may be open on the path while it is replaced: later edits would go to a file
  // that no longer has a name. Listing the path succeeds only when nothing is listed under it.
  if (!table.Register(path, nullptr)) throw zr::ComError(STG_E_SHAREVIOLATION);
  // The listing was only a test and has no file object behind it, so it is taken out again before
  // the real open.
  table.Unregister(path);
  // A file that is not there is fine, as there is nothing to replace. Any other failure stops
  // here, before a new file is made.
  if (unlink(canonical.c_str()) != 0 && errno != ENOENT) throw zr::ComError(STG_E_ACCESSDENIED);
  // The creating mode makes the file exclusively: it fails when the name exists again.
  OpenUserDictionaryThroughROT(path, 0);
}

void UpdateUserDictionaryEntry(IUDFile* file, IDispatch* oldEntry, IDispatch* newEntry, IDispatch* errorInterface) {
  // The file calls require a place for the position of the entry; it is not used further and is
  // released on return.
  ComPtr<IUDEntryBidirectionalIterator> at;
  if (!newEntry) {
    // The old entry is built without an error receiver, so a bad subtype in it is thrown but not
    // reported. With both entries null nothing happens.
    if (oldEntry) ThrowIfFailed(file->DeleteEntry(GroupOfEntry(oldEntry, nullptr).Get(), at.GetAddressOf()));
    return;
  }
  // Built before the file is called, so an entry that cannot become a record leaves the file as it
  // was.
  const ComPtr<IUDEntryGroup> added = GroupOfEntry(newEntry, errorInterface);
  const HRESULT hr = oldEntry
                         ? file->ReplaceEntry(GroupOfEntry(oldEntry, nullptr).Get(), added.Get(), at.GetAddressOf())
                         : file->AddEntry(added.Get(), at.GetAddressOf());
  // These two refusals are reported against the new entry and still thrown below. Other failures
  // are thrown without a report.
  if (hr == E_INVALIDARG) ReportEntryGroupError(errorInterface, newEntry, 0, 27, 0, nullptr);
  if (hr == UD_E_ENTRY_EXISTS) ReportEntryGroupError(errorInterface, newEntry, 0, 25, 0, nullptr);
  ThrowIfFailed(hr);
}
