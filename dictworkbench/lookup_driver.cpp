// The look-up driver: starting, receiving and cancelling look-ups, change events, the idle step
// and the installation of browsing objects.
#include "dictworkbench/lookup_driver.h"

#include "client/engine_recovery.h"

#include "client/engine_refs.h"
#include "engine/browsing/lookup_failure.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// Room for the results of one look-up before the list takes them.
constexpr size_t kHeldRecordsReserved = 10000;
// How long a running look-up may go without a result before the engine is asked whether it lives.
constexpr uint32_t kProbeAfterQuiet = 1000;

// Each property is read on its own: one that fails keeps its default, and the rest of the failure
// is still reported.
LookupFailure ReadFailure(IDictionaryLookupFailure& failure) {
  LookupFailure read;
  zr::Bstr name, description;
  LONG code = 0;
  if (SUCCEEDED(failure.get_dictionaryName(name.ReleaseAndGetAddressOf()))) read.dictionary = name.Text();
  if (SUCCEEDED(failure.get_ErrorCode(&code))) read.code = code;
  if (SUCCEEDED(failure.get_Description(description.ReleaseAndGetAddressOf()))) read.description = description.Text();
  return read;
}

// The key is plain ASCII, so widening it char by char is enough; index 0 gives "Dictionary_0".
std::u16string DictionaryKey(size_t index) {
  std::string key = "Dictionary_" + std::to_string(index);
  return std::u16string(key.begin(), key.end());
}

}  // namespace

// The callback holds a plain pointer to the driver and the engine may keep the callback longer.
// LookupResult therefore tests cancelled_ before it touches owner_.
LexiscopeLookupResultCallback::LexiscopeLookupResultCallback(LookupDriver* owner) : owner_(owner) {
  held_.reserve(kHeldRecordsReserved);
}

// A null item marks the end of the look-up; any other is a failure report or a result. cancelled_
// is read again on the way out because the window calls in between may have cancelled the look-up.
HRESULT LexiscopeLookupResultCallback::LookupResult(IDispatch* nextItem) {
  if (cancelled_) {
    finished_ = true;
    return E_ABORT;
  }
  owner_->heardKnown_ = false;  // the watch stamps the time it next looks
  if (nextItem) {
    // A dictionary that could not be searched comes as an item of its own before the end.
    if (auto failure = zr::QueryAs<IDictionaryLookupFailure>(nextItem)) {
      // Only collected here; DoIdleWork shows the failures once the look-up has ended.
      owner_->failures_.push_back(ReadFailure(*failure.Get()));
      return cancelled_ ? E_ABORT : S_OK;
    }
    CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(nextItem));
    try {
      owner_->window_.FillCachedEntry(record);
    } catch (const zr::ComError&) {
      // A result the engine cannot describe is left out; the others still come.
      return cancelled_ ? E_ABORT : S_OK;
    }
    // The list runs one result behind: with A, B and the end, B's arrival adds A and the end adds
    // B. Filling comes before this, so a result that throws leaves the held one untouched.
    Flush();
    held_.push_back(std::move(record));
    return cancelled_ ? E_ABORT : S_OK;
  }
  // The last held result must reach the window before finished_ is set, since DoIdleWork then
  // drops this callback.
  Flush();
  owner_->countsPaneTick_ = 0;
  finished_ = true;
  owner_->window_.KickIdle();
  return cancelled_ ? E_ABORT : S_OK;
}

void LexiscopeLookupResultCallback::Flush() {
  if (held_.empty()) return;
  LookupWindow& window = owner_->window_;
  // Taken before the rows go in, so the first row is selected only when the list was empty. While
  // a request is pending the selection is left alone, because DoIdleWork takes an empty one as a
  // reason to create the entry.
  const bool wasEmpty = window.RowCount() == 0;
  for (const CachedEntryRef& record : held_) window.AddRecord(record, owner_->request_);
  held_.clear();
  if (wasEmpty && !owner_->request_.pending && window.RowCount() > 0) window.SelectFirstRow();
}

HRESULT DictionaryChangeWatcher::DictionaryChangeEvent(BSTR name, IDispatch*, IDispatch*) {
  if (owner_) owner_->NoteDictionaryChanged(zr::BstrText(name));
  return S_OK;
}

// Stores the names under numbered keys, skipping values that already match, then puts one empty
// value after them and stops. Writing {x} over a, b, c leaves x, an empty value and c.
void WriteDictionaryList(IUnknown* preferences, const std::vector<std::u16string>& names) {
  TranslationPreferencesRef prefs(preferences);
  for (size_t i = 0;; ++i) {
    std::u16string stored;
    bool readable = true;
    try {
      stored = prefs.GetPreference(DictionaryKey(i));
    } catch (const zr::ComError&) {
      // A value that cannot be read counts as different and is written.
      readable = false;
    }
    if (i < names.size()) {
      if (!readable || stored != names[i]) prefs.SetPreferenceW(DictionaryKey(i), names[i]);
      continue;
    }
    if (!readable || !stored.empty()) prefs.SetPreferenceW(DictionaryKey(i), u"");
    return;
  }
}

LookupDriver::LookupDriver(LookupWindow& window) : window_(window) {}

// Cancels and detaches before unregistering, so that a call arriving during the removal finds no
// driver to act on.
LookupDriver::~LookupDriver() {
  if (runningLookup_) runningLookup_->Cancel();
  if (changeWatcher_) {
    changeWatcher_->Detach();
    if (auto watching = zr::QueryAs<IDictionaryBrowsing_DictionaryWatcher>(current_.Get()))
      watching->RemoveDictionaryWatcher(changeWatcher_.Get());
  }
}

void LookupDriver::StartLookup(const std::u16string& text, const std::u16string& lookupOn, const std::u16string& mode,
                               const std::u16string& partOfSpeech) {
  auto lookup = zr::QueryAs<IDictionaryBrowsing_Lookup>(current_.Get());
  if (!lookup) return;
  window_.SetSearching(true);
  // This state is reset before Lookup is called, as results may arrive before that call returns.
  failures_.clear();
  runningLookup_ = zr::MakeObject<LexiscopeLookupResultCallback>(this);
  heardKnown_ = false;
  zr::Bstr t{text}, on{lookupOn}, m{mode}, pos{partOfSpeech};
  // Keep the callback alive through the call even if a result inside it ends the look-up.
  zr::ComPtr<LexiscopeLookupResultCallback> callback = runningLookup_;
  const HRESULT started = lookup->Lookup(t.Get(), on.Get(), m.Get(), pos.Get(), callback.Get());
  if (FAILED(started)) {
    // No result or end will come: the window stops searching before the failure is reported.
    runningLookup_ = nullptr;
    window_.SetSearching(false);
    zr::ThrowIfFailed(started);
  }
  // If the look-up already ended inside the call, the idle step still has to clean up after it.
  window_.KickIdle();
}

// The callback is marked cancelled before it is let go, so late results are refused. The pending
// request is dropped too, or the next idle step could open the editor for it.
void LookupDriver::CancelLookup() {
  if (!runningLookup_) return;
  window_.SetSearching(false);
  runningLookup_->Cancel();
  runningLookup_ = nullptr;
  request_.pending = false;
  requestedLookupText_.clear();
  window_.KickIdle();
}

// Returns a failure code after cancelling a look-up whose engine is lost, and S_OK otherwise. With
// a silenceLimit of 30000, a quiet time of 999 does nothing, 1000 to 29999 probes the engine, and
// 30000 gives RPC_E_TIMEOUT without a probe.
HRESULT LookupDriver::WatchLookup(uint32_t now, uint32_t silenceLimit) {
  if (!runningLookup_ || runningLookup_->Finished() || runningLookup_->Cancelled()) return S_OK;
  // Results only clear this flag, so the first watch after one starts the quiet time at its own
  // `now`.
  if (!heardKnown_) {
    heardKnown_ = true;
    lastHeard_ = now;
    return S_OK;
  }
  // Unsigned subtraction survives a wrap of the clock: from 4294967196 to 50 is 150.
  const uint32_t quiet = now - lastHeard_;
  if (quiet < kProbeAfterQuiet) return S_OK;
  HRESULT failure = quiet >= silenceLimit ? RPC_E_TIMEOUT : S_OK;
  if (failure == S_OK) {
    // Any call the engine must answer itself: a stopped engine's connection fails it at once.
    zr::Variant modes;
    auto lookup = zr::QueryAs<IDictionaryBrowsing_Lookup>(current_.Get());
    const HRESULT asked = lookup ? lookup->get_SupportedLookupModes(modes.ReleaseAndGetAddressOf()) : E_NOINTERFACE;
    // Other errors are ignored: the engine answered, so it is still there.
    if (EngineLossOf(asked) != EngineLoss::kNone) failure = asked;
  }
  // The probe is an outgoing COM call during which callbacks may come in, so the look-up may have
  // gone meanwhile.
  if (failure == S_OK || !runningLookup_) return S_OK;
  CancelLookup();
  return failure;
}

// The steps run in a fixed order: a finished look-up is closed first, because the error log and
// the pending request both wait for runningLookup_ to be empty.
bool LookupDriver::DoIdleWork() {
  if (runningLookup_ && (runningLookup_->Finished() || runningLookup_->Cancelled())) {
    window_.SetSearching(false);
    requestedLookupText_.clear();
    const bool cancelled = runningLookup_->Cancelled();
    if (cancelled) request_.pending = false;
    runningLookup_ = nullptr;
    // Moved out first, so that a look-up started while a failure is being shown cannot clear the
    // list under the loop.
    std::vector<LookupFailure> failures;
    failures.swap(failures_);
    if (!cancelled)
      for (const LookupFailure& failure : failures) window_.ShowLookupFailure(failure);
  }
  if (!runningLookup_ && showErrorLogAfterLookup_) {
    showErrorLogAfterLookup_ = false;
    window_.ShowErrorLog();
  }
  if (selectionChanged_) {
    // Cleared before the call, as with the other flags here, so a change made during it is kept
    // for the next step.
    selectionChanged_ = false;
    window_.ShowDetails(window_.SelectedRecords());
  }
  if (!runningLookup_ && request_.pending) {
    request_.pending = false;
    // The template opens when nothing is selected, or when the source and target dictionaries
    // differ even though an entry is selected. Otherwise the request just lapses.
    if (request_.createIfAbsent &&
        (window_.SelectedRecords().empty() || request_.sourceDictionary != request_.targetDictionary)) {
      PrepareTemplate(request_.templateRecord);
      window_.DeselectAll();
      window_.EditRecords({request_.templateRecord}, !request_.keepEntry, request_.targetDictionary);
    }
  }
  // While the editor is busy the flag stays set, and a later idle step does the refresh.
  if (refreshPending_ && !window_.EditorBusy()) {
    refreshPending_ = false;
    window_.RefreshDictionaries(true);
    window_.RerunLookup();
  }
  return false;
}

// Completes a new entry before editing, writing to both the engine's entry and the cached record
// so the two agree. A side with empty text is skipped, and a failing call throws.
void LookupDriver::PrepareTemplate(const CachedEntryRef& record) {
  if (!record) return;
  auto entry = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(record->entry.Get());
  if (!entry) throw zr::ComError(E_NOINTERFACE);
  auto read = [&](HRESULT (IDictionaryLookupResultEntry_UDEntry::*get)(BSTR*)) {
    zr::Bstr text;
    zr::ThrowIfFailed((entry.Get()->*get)(text.ReleaseAndGetAddressOf()));
    return text.Text();
  };
  auto write = [&](HRESULT (IDictionaryLookupResultEntry_UDEntry::*put)(BSTR), const std::u16string& value) {
    zr::Bstr text{value};
    zr::ThrowIfFailed((entry.Get()->*put)(text.Get()));
  };
  auto putForm = [&](HRESULT (IDictionaryLookupResultEntry_UDEntry::*put)(BSTR, BSTR), const std::u16string& name,
                     const std::u16string& form) {
    zr::Bstr n{name}, f{form};
    zr::ThrowIfFailed((entry.Get()->*put)(n.Get(), f.Get()));
  };
  if (!record->sourceText.empty()) {
    std::u16string pos = read(&IDictionaryLookupResultEntry_UDEntry::get_SourcePartOfSpeech);
    // An empty value becomes "Noun" and "MiscOther" becomes "Special"; others, such as "Verb",
    // give an empty string here and stay as they are.
    const std::u16string rewritten = pos.empty() ? u"Noun" : pos == u"MiscOther" ? u"Special" : u"";
    if (!rewritten.empty()) {
      pos = rewritten;
      write(&IDictionaryLookupResultEntry_UDEntry::put_SourcePartOfSpeech, pos);
      record->sourcePartOfSpeech = pos;
    }
    record->sourceSubPartOfSpeech = read(&IDictionaryLookupResultEntry_UDEntry::get_SourceSubPartOfSpeech);
    // The text goes in as the first inflection the schema names for this part of speech; with no
    // names, none is set.
    const std::vector<std::u16string> names = window_.Schema().GetSourceInflectionNames(pos);
    if (!names.empty())
      putForm(&IDictionaryLookupResultEntry_UDEntry::put_SourceInflection, names.front(), record->sourceText);
  }
  if (!record->translationText.empty()) {
    std::u16string pos = read(&IDictionaryLookupResultEntry_UDEntry::get_TranslationPartOfSpeech);
    // Falls back to the source side's part of speech, which the block above has already filled in
    // if there is source text, and then to "Noun".
    if (pos.empty()) {
      pos = read(&IDictionaryLookupResultEntry_UDEntry::get_SourcePartOfSpeech);
      if (pos.empty()) pos = u"Noun";
      write(&IDictionaryLookupResultEntry_UDEntry::put_TranslationPartOfSpeech, pos);
      record->translationPartOfSpeech = pos;
    }
    const std::vector<std::u16string> names = window_.Schema().GetTranslationInflectionNames(pos);
    if (!names.empty())
      putForm(&IDictionaryLookupResultEntry_UDEntry::put_TranslationInflection, names.front(), record->translationText);
  }
}

// The old watcher must be removed while current_ is still the object it was added to. A null
// object leaves the driver without a watcher, and the window still refreshes.
void LookupDriver::SetBrowsingObject(zr::ComPtr<IDispatch> browsing) {
  if (changeWatcher_) {
    changeWatcher_->Detach();
    if (auto watching = zr::QueryAs<IDictionaryBrowsing_DictionaryWatcher>(current_.Get()))
      watching->RemoveDictionaryWatcher(changeWatcher_.Get());
    changeWatcher_ = nullptr;
  }
  current_ = std::move(browsing);
  if (current_) {
    changeWatcher_ = zr::MakeObject<DictionaryChangeWatcher>(this);
    if (auto watching = zr::QueryAs<IDictionaryBrowsing_DictionaryWatcher>(current_.Get()))
      watching->AddDictionaryWatcher(changeWatcher_.Get());
  }
  window_.RefreshDictionaries(false);
}

// Members change only after the finder has succeeded, so a failure leaves the previous source in
// place.
void LookupDriver::SetBrowsingSource(IDictionaryBrowsingFinder* finder, zr::ComPtr<IDispatch> preferences) {
  zr::ComPtr<IDispatch> browsing;
  if (!finder) throw zr::ComError(E_NOINTERFACE);
  zr::ThrowIfFailed(finder->GetDictionaryBrowsingInterface(preferences.Get(), browsing.GetAddressOf()));
  preferences_ = std::move(preferences);
  finderObject_ = browsing;
  schema_.SetBrowsingObject(browsing);
  SetBrowsingObject(std::move(browsing));
}

// The names are written first because the finder is then asked for an object for these same
// preferences; they stay stored there afterwards.
zr::ComPtr<IDispatch> LookupDriver::MakeBrowsingObjectFor(const std::vector<std::u16string>& names,
                                                          IDictionaryBrowsingFinder* finder, IDispatch* preferences) {
  if (!finder) throw zr::ComError(E_NOINTERFACE);
  WriteDictionaryList(preferences, names);
  zr::ComPtr<IDispatch> browsing;
  zr::ThrowIfFailed(finder->GetDictionaryBrowsingInterface(preferences, browsing.GetAddressOf()));
  return browsing;
}

// Replaces only current_: schema_, preferences_ and finderObject_ remain those of
// SetBrowsingSource. Without a finder, just the requested text is cleared.
void LookupDriver::BrowseDictionaries(const std::vector<std::u16string>& names, IDictionaryBrowsingFinder* finder,
                                      IDispatch* preferences) {
  requestedLookupText_.clear();
  if (!finder) return;
  SetBrowsingObject(MakeBrowsingObjectFor(names, finder, preferences));
}

// Several changes before the next idle step lead to a single ShowDetails.
void LookupDriver::NoteSelectionChanged() {
  if (selectionChanged_) return;
  selectionChanged_ = true;
  window_.KickIdle();
}

// Ignored while suppression is above zero or when the dictionary is not among those searched. The
// refresh waits for the idle step, so a burst of events causes one.
void LookupDriver::NoteDictionaryChanged(const std::u16string& mangledName) {
  if (notificationSuppression_ > 0) return;
  for (const std::u16string& searched : window_.SearchedDictionaries()) {
    if (searched == mangledName) {
      refreshPending_ = true;
      window_.KickIdle();
      return;
    }
  }
}
