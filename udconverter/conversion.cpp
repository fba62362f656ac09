// The conversion of an old user dictionary through the target engine's browsing service.
#include "udconverter/conversion.h"

#include <sys/stat.h>

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "client/engine_refs.h"
#include "engine/browsing/ud_batch_editing.idl.h"
#include "engine/browsing/ud_subtype_names.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_file_table.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/synchronization.h"

namespace wordferry {

namespace {

using zr::Bstr;
using zr::ComPtr;
using zr::ThrowIfFailed;

constexpr std::u16string_view kFileLocatorPrefix = u"file:///";

template <class T>
ComPtr<T> Require(IUnknown* object) {
  ComPtr<T> p = zr::QueryAs<T>(object);
  if (!p) throw zr::ComError(E_NOINTERFACE);
  return p;
}

std::u16string GetText(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*get)(BSTR*)) {
  Bstr text;
  ThrowIfFailed((group->*get)(text.ReleaseAndGetAddressOf()));
  return text.Text();
}

std::u16string GetIndexedText(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*get)(LONG, BSTR*), LONG index) {
  Bstr text;
  ThrowIfFailed((group->*get)(index, text.ReleaseAndGetAddressOf()));
  return text.Text();
}

LONG GetNumber(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*get)(LONG*)) {
  LONG value = 0;
  ThrowIfFailed((group->*get)(&value));
  return value;
}

LONG GetIndexedNumber(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*get)(LONG, LONG*), LONG index) {
  LONG value = 0;
  ThrowIfFailed((group->*get)(index, &value));
  return value;
}

// A text put with a name, through a property put of the new entry.
template <class I>
void PutNamed(I* entry, HRESULT (I::*put)(BSTR, BSTR), std::u16string_view name, std::u16string_view value) {
  Bstr n(name), v(value);
  ThrowIfFailed((entry->*put)(n.Get(), v.Get()));
}

template <class I>
void PutText(I* entry, HRESULT (I::*put)(BSTR), std::u16string_view value) {
  Bstr v(value);
  ThrowIfFailed((entry->*put)(v.Get()));
}

void PutSemanticSlot(IDictionaryLookupResultEntry_UDEntry* entry, std::u16string_view slotName,
                     const std::vector<std::u16string>& words) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(words.size()));
  if (!array) throw zr::ComError(E_OUTOFMEMORY);
  zr::Variant value;
  V_VT(value.Get()) = VT_ARRAY | VT_BSTR;
  V_ARRAY(value.Get()) = array;
  for (LONG i = 0; i < static_cast<LONG>(words.size()); ++i) {
    Bstr word(words[i]);
    ThrowIfFailed(SafeArrayPutElement(array, &i, word.Get()));
  }
  Bstr name(slotName);
  ThrowIfFailed(entry->put_SemanticSlot(name.Get(), *value.Get()));
}

void PutLearningCount(IDictionaryLookupResultEntry_LearningData* entry, std::u16string_view name, float value) {
  Bstr n(name);
  ThrowIfFailed(entry->put_LearningCount(n.Get(), value));
}

// The identity of a file (device and inode), when it exists.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(std::u16string_view path) {
  struct stat status {};
  if (stat(zr::Utf16ToUtf8(path).c_str(), &status) != 0) return std::nullopt;
  return std::make_pair(status.st_dev, status.st_ino);
}

// Whether two paths name one file: the same canonical path, or (through hard links) the same file.
bool SameFile(std::u16string_view a, std::u16string_view b) {
  if (NormaliseFilePath(a) == NormaliseFilePath(b)) return true;
  auto first = FileIdentity(a), second = FileIdentity(b);
  return first && second && *first == *second;
}

std::u16string WithoutLocatorPrefix(std::u16string name) {
  if (name.starts_with(kFileLocatorPrefix)) name.erase(0, kFileLocatorPrefix.size());
  return name;
}

// The caller's error interface, for the converter's own reports; reports that fail are dropped.
class ConversionReports {
 public:
  explicit ConversionReports(IDispatch* errorInterface) : errors_(zr::QueryAs<ITranslationError>(errorInterface)) {}

  void Report(long code, long detail, std::u16string_view reason, std::u16string_view message) const {
    if (!errors_) return;
    VARIANT number, text, empty;
    VariantInit(&number);
    VariantInit(&empty);
    V_VT(&number) = VT_I4;
    V_I4(&number) = detail;
    Bstr reasonText(reason), summary(message);
    VariantInit(&text);
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = reasonText.Get();
    errors_->LogError(kConverterReportSeverity, code, number, text, empty, empty, summary.Get());
  }

 private:
  ComPtr<ITranslationError> errors_;
};

ComPtr<IDictionaryBrowsingFinder> FinderOf(IDispatch* engine) { return Require<IDictionaryBrowsingFinder>(engine); }

// The dictionaries the engine's current preferences name, without their locator prefix.
std::vector<std::u16string> EngineDictionaries(IDispatch* engine) {
  TranslationEngineRef ref(engine);
  TranslationPreferencesRef prefs(ref.GetPreferences().Get());
  std::vector<std::u16string> names = prefs.GetIndexedPreferences(u"Dictionary_");
  for (std::u16string& name : names) name = WithoutLocatorPrefix(std::move(name));
  return names;
}

// Whether the output would replace the old file itself or a dictionary the engine works with: the
// engine deletes what lies at the output path before it makes the new file. Throws when the
// engine's dictionaries cannot be read, for then the output cannot be shown to be safe.
bool OutputRefused(std::u16string_view origPath, std::u16string_view outputPath, IDispatch* engine) {
  if (SameFile(origPath, outputPath)) return true;
  for (const std::u16string& name : EngineDictionaries(engine))
    if (!name.empty() && SameFile(name, outputPath)) return true;
  return false;
}

// The text of the failure being handled.
std::u16string CaughtReason() {
  try {
    throw;
  } catch (const std::exception& error) {
    return zr::Utf8ToUtf16(error.what());
  } catch (...) {
    return u"unknown failure";
  }
}

// Has the engine make the new, empty user dictionary; throws when it does not.
void CreateTargetUserDictionary(IDispatch* engine, std::u16string_view outputPath) {
  ComPtr<IDictionaryBrowsingFinder> finder = FinderOf(engine);
  TranslationEngineRef ref(engine);
  ComPtr<IDispatch> browsing;
  ThrowIfFailed(finder->GetDictionaryBrowsingInterface(ref.GetPreferences().Get(), browsing.GetAddressOf()));
  ComPtr<IDictionaryBrowsing_UDEditing> editor = Require<IDictionaryBrowsing_UDEditing>(browsing.Get());
  Bstr path(outputPath);
  ThrowIfFailed(editor->CreateNewUserDictionary(path.Get()));
}

ComPtr<IDispatch> ClonePreferences(IDispatch* preferences) {
  ComPtr<IDispatch> clone;
  if (auto p2 = zr::QueryAs<ITranslationPreferences2>(preferences)) {
    ThrowIfFailed(p2->Clone(clone.GetAddressOf()));
  } else {
    ThrowIfFailed(Require<ITranslationPreferences>(preferences)->Clone(clone.GetAddressOf()));
  }
  if (!clone) throw zr::ComError(E_POINTER);
  return clone;
}

ComPtr<IDispatch> OpenBrowsingOnNewDictionary(std::u16string_view locator, IDispatch* engine) {
  TranslationEngineRef ref(engine);
  ComPtr<IDispatch> clone = ClonePreferences(ref.GetPreferences().Get());
  TranslationPreferencesRef prefs(clone.Get());
  // The first empty name ends the list, so the clone names the new file alone.
  prefs.SetPreferenceW(u"Dictionary_0", std::u16string(locator));
  prefs.SetPreferenceW(u"Dictionary_1", u"");
  ComPtr<IDispatch> browsing;
  ThrowIfFailed(FinderOf(engine)->GetDictionaryBrowsingInterface(clone.Get(), browsing.GetAddressOf()));
  if (!browsing) throw zr::ComError(E_POINTER);
  return browsing;
}

// The report interval in milliseconds: frequency x 1000 truncated, held to the 32-bit field (a
// value out of its range takes the nearest end, a NaN none).
DWORD ReportInterval(float seconds) {
  const double ms = static_cast<double>(seconds) * 1000.0;
  if (std::isnan(ms)) return 0;
  const double held = std::clamp(ms, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                 static_cast<double>(std::numeric_limits<int32_t>::max()));
  return static_cast<DWORD>(static_cast<int32_t>(held));
}

// Reports the streams of the old file that could not be read when it was opened.
void ReportSkippedStreams(IUDFile* file, const ConversionReports& reports) {
  UDFile* object = dynamic_cast<UDFile*>(file);
  if (!object) return;
  std::vector<UDFile_EX_50::SkippedStream> skipped;
  {
    UDFile::ReadAccess hold(*object);
    skipped = object->File().SkippedStreams();
  }
  for (const auto& stream : skipped)
    reports.Report(kOldEntryUnreadable, static_cast<long>(stream.streamId), zr::Utf8ToUtf16(stream.reason),
                   u"An entry of the old user dictionary could not be read and was not converted.");
}

// A batch of edits of the new dictionary on the browsing object, when the engine offers one: the
// added entries are flushed to disk together when it ends. Left open by a failure, it is ended
// (without a look at the result) when the run unwinds; the engine also ends it when the browsing
// object goes.
class EditBatch {
 public:
  EditBatch(IDispatch* browsing, std::u16string_view locator)
      : batch_(zr::QueryAs<IDictionaryBrowsing_UDBatchEditing>(browsing)), locator_(locator) {
    if (batch_ && FAILED(batch_->BeginBatch(locator_.Get()))) batch_.Reset();
  }
  ~EditBatch() {
    if (batch_) batch_->EndBatch(locator_.Get());
  }
  EditBatch(const EditBatch&) = delete;
  EditBatch& operator=(const EditBatch&) = delete;

  // Makes every entry added durable; a failed flush throws.
  void End() {
    if (!batch_) return;
    const HRESULT hr = batch_->EndBatch(locator_.Get());
    batch_.Reset();
    ThrowIfFailed(hr);
  }

 private:
  ComPtr<IDictionaryBrowsing_UDBatchEditing> batch_;
  Bstr locator_;
};

// Steps after the new file exists: every entry of the old file goes through the browsing
// service. Failures throw.
class ConversionRun {
 public:
  ConversionRun(IUDFile* oldFile, std::u16string_view outputPath, IDispatch* engine, IDispatch* errorInterface,
                ISimpleTranslationProgress* progress, DWORD interval, const ConversionReports& reports)
      : oldFile_(oldFile),
        locator_(std::u16string(kFileLocatorPrefix) + std::u16string(outputPath)),
        engine_(engine),
        errorInterface_(errorInterface),
        progress_(progress),
        interval_(interval),
        reports_(reports) {}

  void Run() {
    ComPtr<IDispatch> browsing = OpenBrowsingOnNewDictionary(locator_, engine_);
    editor_ = Require<IDictionaryBrowsing_UDEditing>(browsing.Get());
    ComPtr<IDispatch> schemaObject;
    ThrowIfFailed(
        Require<IDictionaryBrowsing>(browsing.Get())->get_DictionaryBrowsingSchema(schemaObject.GetAddressOf()));
    schema_ = Require<IDictionaryBrowsingSchema>(schemaObject.Get());
    slotNames_.emplace(schema_.Get());
    EditBatch batch(browsing.Get(), locator_);

    // One walk with Next, in the order of the file's index.
    ComPtr<IUDEntryBidirectionalIterator> entries;
    ThrowIfFailed(oldFile_->GetBidirectionalIterator(entries.GetAddressOf()));
    if (!entries) throw zr::ComError(E_POINTER);
    LONG count = 0;
    ThrowIfFailed(entries->GetCount(&count));
    for (LONG i = 0; i < count; ++i) {
      LONG atEnd = 0;
      ThrowIfFailed(entries->IsAtEnd(&atEnd));
      if (atEnd) break;
      ConvertOne(entries.Get(), i);
      if (i + 1 < count) ThrowIfFailed(entries->MoveNext());
    }
    batch.End();
  }

  // Whether the run ended because the caller's progress handler asked it to.
  bool Cancelled() const { return cancelled_; }

 private:
  void ConvertOne(IUDEntryBidirectionalIterator* entries, LONG position) {
    ComPtr<IDispatch> newEntry;
    ThrowIfFailed(editor_->NewEntry(newEntry.GetAddressOf()));
    if (!newEntry) throw zr::ComError(E_POINTER);
    ComPtr<IUDEntryGroup> group;
    const HRESULT read = entries->GetCurrent(group.GetAddressOf());
    if (FAILED(read) || !group) {
      ++processed_;
      reports_.Report(kOldEntryUnreadable, position, u"entry unreadable",
                      u"An entry of the old user dictionary could not be read and was not converted.");
      return;
    }
    TransferEntryGroup(group.Get(), newEntry.Get(), *slotNames_);
    // An entry the engine refuses (S_FALSE from the check; E_INVALIDARG or UD_E_ENTRY_EXISTS from
    // the adding) has been told to the caller's error interface by the engine; the run goes on
    // with the next entry.
    if (editor_->ValidateEntry(newEntry.Get(), errorInterface_) == S_OK) {
      Bstr locator(locator_);
      editor_->UpdateEntry(locator.Get(), nullptr, newEntry.Get(), errorInterface_);
    }
    ++processed_;
    const DWORD now = GetTickCount();
    // Compared as the unsigned sum, which may wrap (a negative frequency then never reports).
    if (now >= static_cast<DWORD>(lastReport_ + interval_)) {
      if (progress_) {
        const HRESULT answer = progress_->NoteBytesProcessed(static_cast<LONG>(processed_));
        cancelled_ = FAILED(answer);
        ThrowIfFailed(answer);
      }
      lastReport_ = now;
    }
  }

  IUDFile* oldFile_;
  std::u16string locator_;
  IDispatch* engine_;
  IDispatch* errorInterface_;
  ISimpleTranslationProgress* progress_;
  DWORD interval_;
  const ConversionReports& reports_;
  ComPtr<IDictionaryBrowsing_UDEditing> editor_;
  ComPtr<IDictionaryBrowsingSchema> schema_;
  std::optional<SemanticSlotNames> slotNames_;
  DWORD lastReport_ = 0;
  DWORD processed_ = 0;
  bool cancelled_ = false;
};

// The old dictionary, or null after telling the caller's error interface why it did not open
// (the failure's result as the detail, its message as the reason).
ComPtr<IUDFile> OpenOldDictionaryReporting(std::u16string_view path, const ConversionReports& reports) {
  std::u16string reason = u"not a user dictionary";
  HRESULT result = E_NOINTERFACE;
  try {
    if (ComPtr<IUDFile> file = OpenOldDictionary(path)) return file;
  } catch (...) {
    result = zr::CaughtComResult();
    reason = CaughtReason();
  }
  reports.Report(kOldDictionaryUnopened, result, reason, u"The old user dictionary could not be opened.");
  return nullptr;
}

}  // namespace

ComPtr<IUDFile> OpenOldDictionary(std::u16string_view path) {
  ComPtr<IDispatch> object = OpenUserDictionaryThroughROT(path, 1);
  return zr::QueryAs<IUDFile>(object.Get());
}

PartOfSpeechName PartOfSpeechNames(long grossPOS, long verbSubtype, long prepositionSubtype, long adjectiveSubtype) {
  auto name = [](std::u16string_view partOfSpeech, std::u16string_view subtype) {
    return PartOfSpeechName{std::u16string(partOfSpeech), std::u16string(subtype)};
  };
  switch (grossPOS) {
    case 1: return name(u"Adjective", SubtypeName(kAdjectiveSubtypeNames, adjectiveSubtype));
    case 2: return name(u"Adverb", u"");
    case 3: return name(u"Noun", u"");
    case 4: return name(u"Verb", SubtypeName(kVerbSubtypeNames, verbSubtype));
    case 5: return name(u"Conjunction", u"");
    case 6: return name(u"Preposition", SubtypeName(kPrepositionSubtypeNames, prepositionSubtype));
    case 7: return name(u"Prepositional Phrase", u"");
    default: return {};
  }
}

std::u16string SourceInflectionName(long grossPOS, int form) {
  static const char16_t* const kVerbForms[] = {u"Infinitive", u"Past", u"Past Participle", u"3rd Person",
                                               u"Present Participle"};
  if (grossPOS == 3) return form == 0 ? u"Singular" : form == 1 ? u"Plural" : u"";
  if (grossPOS == 4) return form >= 0 && form < 5 ? kVerbForms[form] : u"";
  return form == 0 ? TranslationInflectionName(grossPOS) : u"";
}

std::u16string TranslationInflectionName(long grossPOS) {
  switch (grossPOS) {
    case 1: return u"Adjective Base Form";
    case 2: return u"Adverb Base Form";
    case 3: return u"Noun Base Form";
    case 4: return u"Verb Base Form";
    case 5: return u"Conjunction Base Form";
    case 6: return u"Preposition Base Form";
    case 7: return u"Prepositional Phrase Base Form";
    default: return u"";
  }
}

int LearningSlotOfForm(int form) {
  static const int kSlots[] = {0, 1, 3, 4, 2};
  return form >= 0 && form < 5 ? kSlots[form] : 0;
}

int PostpositionCountOf(long grossPOS, long verbSubtype, long adjectiveSubtype) {
  if (grossPOS == 4) {
    if (verbSubtype == 2 || verbSubtype == 4) return 2;
    if (verbSubtype == 1 || verbSubtype == 3 || verbSubtype == 6 || verbSubtype == 8 || verbSubtype == 9) return 1;
    return 0;
  }
  return grossPOS == 1 && adjectiveSubtype == 2 ? 1 : 0;
}

float LearningCountAfter(long times) {
  float x = 0.0f;
  for (long i = 0; i < times; ++i) {
    const float next = std::min(1.0f, x + (1.0f - x) * 0.0025f);
    // Once a step no longer changes the value, no later one does: a huge count costs no more.
    if (next == x) break;
    x = next;
  }
  return x;
}

std::vector<std::u16string> SplitSemanticAtoms(std::u16string_view text) {
  auto space = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
  };
  std::vector<std::u16string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && space(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !space(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  for (const std::u16string& word : words)
    if (word == u"automatic") return {};
  return words;
}

OldEntry ReadOldEntry(IUDEntryGroup* group) {
  OldEntry e;
  e.translation = GetText(group, &IUDEntryGroup::get_Translation);
  e.grossPOS = GetNumber(group, &IUDEntryGroup::get_GrossPOS);
  e.forms.push_back(GetText(group, &IUDEntryGroup::get_HeadwordText));
  const LONG formCount = GetNumber(group, &IUDEntryGroup::get_FormCount);
  for (LONG i = 1; i < formCount; ++i)
    e.forms.push_back(GetIndexedText(group, &IUDEntryGroup::get_SourceInflection, i));
  e.verbSubtype = GetNumber(group, &IUDEntryGroup::get_VerbSubtype);
  e.prepositionSubtype = GetNumber(group, &IUDEntryGroup::get_PrepositionSubtype);
  e.adjectiveSubtype = GetNumber(group, &IUDEntryGroup::get_AdjectiveSubtype);
  for (int i = 0; i < PostpositionCountOf(e.grossPOS, e.verbSubtype, e.adjectiveSubtype); ++i)
    e.postpositions.push_back(GetIndexedText(group, &IUDEntryGroup::get_Postposition, i));
  e.alwaysUse = GetNumber(group, &IUDEntryGroup::get_AlwaysUse);
  // Counters 0, 1, 3 and 4; counter 2 is not used.
  const LONG counterIndexes[4] = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    e.counters[i] = GetIndexedNumber(group, &IUDEntryGroup::get_LearningValue, counterIndexes[i]);
    e.flags[i] = GetIndexedNumber(group, &IUDEntryGroup::get_LearningFlags, i);
  }
  for (int i = 0; i < 3; ++i) {
    e.semantics[i] = GetIndexedText(group, &IUDEntryGroup::get_Semantics, i);
    if (e.semantics[i] == u"automatic") e.semantics[i].clear();
  }
  e.inflectedTranslation = GetText(group, &IUDEntryGroup::get_InflectedTranslation);
  return e;
}

bool TransferEntryGroup(IUDEntryGroup* group, IDispatch* newEntry, SemanticSlotNames& slotNames) {
  // The entry's English-Japanese interface carries the general one: one question to the engine
  // serves both.
  ComPtr<IDictionaryLookupResultEntry_UDEntry_EJ> entryEJ = Require<IDictionaryLookupResultEntry_UDEntry_EJ>(newEntry);
  IDictionaryLookupResultEntry_UDEntry* entry = entryEJ.Get();
  const OldEntry old = ReadOldEntry(group);
  const LONG grossPOS = old.grossPOS;
  const std::vector<std::u16string>& forms = old.forms;
  const PartOfSpeechName names =
      PartOfSpeechNames(grossPOS, old.verbSubtype, old.prepositionSubtype, old.adjectiveSubtype);
  if (names.partOfSpeech.empty()) return false;
  // A new entry starts empty (empty texts and postpositions, no semantic atoms, learning counts of
  // 0, not preferred): setting one of those values again changes nothing, so it is not sent.
  for (size_t k = 0; k < forms.size(); ++k)
    if (!forms[k].empty())
      PutNamed(entry, &IDictionaryLookupResultEntry_UDEntry::put_SourceInflection,
               SourceInflectionName(grossPOS, static_cast<int>(k)), forms[k]);
  PutText(entry, &IDictionaryLookupResultEntry_UDEntry::put_SourcePartOfSpeech, names.partOfSpeech);
  if (!names.subPartOfSpeech.empty())
    PutText(entry, &IDictionaryLookupResultEntry_UDEntry::put_SourceSubPartOfSpeech, names.subPartOfSpeech);
  if (!old.translation.empty())
    PutNamed(entry, &IDictionaryLookupResultEntry_UDEntry::put_TranslationInflection,
             TranslationInflectionName(grossPOS), old.translation);
  PutText(entry, &IDictionaryLookupResultEntry_UDEntry::put_TranslationPartOfSpeech, names.partOfSpeech);

  const std::vector<std::u16string>& slots = slotNames.Of(names.partOfSpeech);
  for (size_t k = 0; k < 3 && k < slots.size(); ++k) {
    const std::vector<std::u16string> atoms = SplitSemanticAtoms(old.semantics[k]);
    if (!atoms.empty()) PutSemanticSlot(entry, slots[k], atoms);
  }

  if (grossPOS == 1 || grossPOS == 4 || grossPOS == 7) {
    PutText(entry, &IDictionaryLookupResultEntry_UDEntry::put_TranslationInflectionPattern,
            old.inflectedTranslation.empty() ? u"Automatic" : old.inflectedTranslation);
  }
  for (size_t i = 0; i < old.postpositions.size(); ++i) {
    if (old.postpositions[i].empty()) continue;
    Bstr text(old.postpositions[i]);
    ThrowIfFailed(entryEJ->put_Postposition(static_cast<LONG>(i), text.Get()));
  }

  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  for (size_t k = 0; k < forms.size(); ++k) {
    const int j = LearningSlotOfForm(static_cast<int>(k));
    if (j >= 4) continue;
    float value;
    if (old.flags[j] & 1)
      value = 0.0f;
    else if (old.alwaysUse == 2)  // full learning
      value = 1.0f;
    else
      value = LearningCountAfter(old.counters[j]);
    if (value == 0.0f) continue;
    if (!learning) learning = Require<IDictionaryLookupResultEntry_LearningData>(newEntry);
    // The engine keeps learning counts by inflection name; under the form's own text the count
    // would be stored where nothing reads it.
    PutLearningCount(learning.Get(), SourceInflectionName(grossPOS, static_cast<int>(k)), value);
  }
  if (old.alwaysUse == 1) ThrowIfFailed(entry->put_PreferredPOS(1));
  return true;
}

SemanticSlotNames::SemanticSlotNames(IDictionaryBrowsingSchema* schema) : schema_(schema) {}

const std::vector<std::u16string>& SemanticSlotNames::Of(const std::u16string& partOfSpeech) {
  auto known = names_.find(partOfSpeech);
  if (known != names_.end()) return known->second;
  zr::Variant slotNames;
  Bstr pos(partOfSpeech);
  ThrowIfFailed(schema_->get_SemanticSlotNames(pos.Get(), slotNames.ReleaseAndGetAddressOf()));
  return names_.emplace(partOfSpeech, VariantToWideStringVector(*slotNames.Get())).first->second;
}

HRESULT CanConvertUserDictionary(BSTR origUDPath) {
  if (!origUDPath) return E_FAIL;
  try {
    return OpenOldDictionary(zr::BstrText(origUDPath)) ? S_OK : E_FAIL;
  } catch (...) {
    // Whatever stops the file from opening answers "cannot convert".
    return E_FAIL;
  }
}

HRESULT ConvertUserDictionary(BSTR origUDPath, BSTR outputUDPath, IDispatch* targetEngine, IDispatch* errorInterface,
                              IDispatch* progressHandler) {
  if (!origUDPath || !outputUDPath || !targetEngine) return E_FAIL;
  const ConversionReports reports(errorInterface);
  ComPtr<IUDFile> oldFile = OpenOldDictionaryReporting(zr::BstrText(origUDPath), reports);
  if (!oldFile) return E_FAIL;
  const std::u16string outputPath = zr::BstrText(outputUDPath);
  try {
    if (OutputRefused(zr::BstrText(origUDPath), outputPath, targetEngine)) {
      reports.Report(kOutputRefused, 0, outputPath,
                     u"The output would replace the dictionary being converted or one the engine has open.");
      return E_FAIL;
    }
  } catch (...) {
    const HRESULT result = zr::CaughtComResult();
    reports.Report(kOutputRefused, result, CaughtReason(),
                   u"The dictionaries the engine works with could not be read, so the output was not made.");
    return E_FAIL;
  }
  try {
    CreateTargetUserDictionary(targetEngine, outputPath);
  } catch (...) {
    const HRESULT result = zr::CaughtComResult();
    reports.Report(kOutputUncreated, result, CaughtReason(), u"The engine could not make the new user dictionary.");
    return E_FAIL;
  }

  ComPtr<ISimpleTranslationProgress> progress;
  DWORD interval = 0;
  if (progressHandler) {
    progress = zr::QueryAs<ISimpleTranslationProgress>(progressHandler);
    float seconds = 0;
    if (!progress || FAILED(progress->get_NotificationFrequency(&seconds))) return E_FAIL;
    interval = ReportInterval(seconds);
  }
  ConversionRun run(oldFile.Get(), outputPath, targetEngine, errorInterface, progress.Get(), interval, reports);
  try {
    ReportSkippedStreams(oldFile.Get(), reports);
    run.Run();
    if (progress) ThrowIfFailed(progress->Done(TRUE));
    return S_OK;
  } catch (...) {
    // A cancel is the caller's own doing; any other end (the engine lost, a refused call) is said,
    // for what was converted so far stays in the new dictionary.
    if (!run.Cancelled())
      reports.Report(kConversionStopped, zr::CaughtComResult(), CaughtReason(),
                     u"The conversion stopped before the last entry of the old user dictionary.");
    if (progress) progress->Done(FALSE);
    return E_FAIL;
  }
}

}  // namespace wordferry
