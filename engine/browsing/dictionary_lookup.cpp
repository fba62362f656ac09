// The look-up thread and its passes.
#include "engine/browsing/dictionary_lookup.h"

#include <atomic>
#include <exception>
#include <future>
#include <map>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/browsing/field_names.h"
#include "engine/browsing/lookup_failure.idl.h"
#include "engine/browsing/lookup_result_entry.h"
#include "engine/browsing/ud_entry_objects.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_dictionary.h"
#include "engine/userdict/ud_entry_group.h"
#include "idl/browsing.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ComPtr;

// The failure report a search hands its callback before its last end marker.
class LookupFailure : public zr::ComObject<zr::DualImpl<IDictionaryLookupFailure>> {
 public:
  explicit LookupFailure(const BrowsedDictionaryError& error)
      : name_(error.DictionaryName()), code_(error.Result()), text_(zr::Utf8ToUtf16(error.what())) {}

  HRESULT get_dictionaryName(BSTR* name) override { return Text(name_, name); }
  HRESULT get_ErrorCode(LONG* code) override {
    if (!code) return E_POINTER;
    *code = code_;
    return S_OK;
  }
  HRESULT get_Description(BSTR* text) override { return Text(text_, text); }

 private:
  static HRESULT Text(const std::u16string& value, BSTR* out) {
    if (!out) return E_POINTER;
    *out = zr::Bstr(value).Detach();
    return S_OK;
  }

  std::u16string name_;
  HRESULT code_;
  std::u16string text_;
};

// Tells the callback why the search ends, then gives the end marker; the callback's answers do not
// matter any more.
void EndWithFailure(IDictionaryBrowsingLookupResultCallback* callback, const BrowsedDictionaryError& error) {
  auto report = zr::MakeObject<LookupFailure>(error);
  callback->LookupResult(static_cast<IDictionaryLookupFailure*>(report.Get()));
  callback->LookupResult(nullptr);
}

class LookupJob {
 public:
  LookupJob(SharedDictionaries dictionaries, IDictionaryBrowsingLookupResultCallback* callback,
            const LookupRequest& request)
      : dictionaries_(std::move(dictionaries)), callback_(callback), request_(request) {}

  // Runs the passes. A dictionary that cannot be read (or any other failure but the caller's)
  // ends the whole search: the caller is handed the failure, naming the dictionary when it is
  // known, and then the end marker.
  void Run() {
    try {
      const std::u16string& mode = request_.lookupMode;
      const bool onSource = request_.lookupOn == u"SourceText";
      if (onSource && mode == u"StartsWith") {
        ShortenedPasses(Pass::Prefix);
      } else if (onSource && mode == u"ExactMatch") {
        ShortenedPasses(Pass::Exact);
      } else if (onSource && mode == u"RoughMatch") {
        RoughPass(false);
        ShortenedPasses(Pass::Exact);
      } else {
        WalkAll();
      }
    } catch (...) {
      const BrowsedDictionaryError error = DictionaryErrorOfCurrentException(u"");
      LetDictionariesGo();
      EndWithFailure(callback_, error);
    }
  }

 private:
  enum class Pass { Prefix, Exact };
  // The caller's LookupResult answered E_ABORT: the pass ends with the end marker.
  struct CallerStopped {};

  void EndMarker() { callback_->LookupResult(nullptr); }

  // Before the last end marker the search lets its dictionaries go, so a caller that hears the
  // end finds no file held open by it.
  void LetDictionariesGo() {
    userViews_.clear();
    dictionaries_.reset();
  }

  // Runs a pass; a failed delivery ends it with the end marker, any other failure ends the
  // whole search (thrown on).
  template <class F>
  void RunPass(F body, bool last = true) {
    try {
      body();
    } catch (const CallerStopped&) {
      // The caller took no more: the pass ends here, and the end marker below tells it so.
    }
    if (last) LetDictionariesGo();
    EndMarker();
  }

  // Runs the part of a pass that reads dictionary d: its failures become d's error.
  template <class F>
  static void InDictionary(const BrowsedDictionary& d, F body) {
    try {
      body();
    } catch (const CallerStopped&) {
      throw;
    } catch (...) {
      throw DictionaryErrorOfCurrentException(d.name);
    }
  }

  void WalkAll() {
    RunPass([&] {
      for (const BrowsedDictionary& d : *dictionaries_) {
        InDictionary(d, [&] {
          if (d.IsUserDictionary()) {
            ComPtr<IUDEntryIterator> it;
            zr::ThrowIfFailed(d.userFile->GetIterator(it.GetAddressOf()));
            DeliverGroups(d, it.Get());
            return;
          }
          const BidirectionalIterator<Entry_EX> end = d.dictionary.End();
          for (BidirectionalIterator<Entry_EX> it = d.dictionary.Begin(); !it.IsEqual(end); it.Advance())
            DeliverEntry(d, it.Current(), true);
        });
      }
    });
  }

  // The pass over the text, then over the text without its last word, and so on.
  void ShortenedPasses(Pass pass) {
    RunPass([&] {
      std::u16string w = request_.text;
      while (!w.empty()) {
        const std::string narrow = WCharsToSJISString(w.c_str());
        zr::Bstr wide{w};
        for (const BrowsedDictionary& d : *dictionaries_) {
          InDictionary(d, [&] {
            if (d.IsUserDictionary()) {
              ComPtr<IUDFileTranslation> file;
              zr::ThrowIfFailed(
                  d.userFile->QueryInterface(IID_IUDFileTranslation, reinterpret_cast<void**>(file.GetAddressOf())));
              ComPtr<IUDEntryIterator> it;
              if (pass == Pass::Prefix)
                zr::ThrowIfFailed(file->GetPrefixIterator(wide.Get(), it.GetAddressOf(), nullptr));
              else
                zr::ThrowIfFailed(file->LookupEntries(wide.Get(), it.GetAddressOf()));
              DeliverGroups(d, it.Get());
              return;
            }
            ForwardIterator<Entry_EX> it =
                pass == Pass::Prefix ? d.dictionary.LookupByPrefix(narrow) : d.dictionary.Lookup(narrow);
            for (; !it.AtEnd(); it.Advance()) DeliverEntry(d, it.Current(), true);
          });
        }
        const size_t space = w.rfind(u' ');
        w.resize(space == std::u16string::npos ? 0 : space);
      }
    });
  }

  // What the rewriting rules find for the text (inflected forms to their base words) in every
  // dictionary; a user dictionary takes part through its view in the dictionary model.
  void RoughPass(bool last) {
    std::vector<Dictionary_EX> members;
    std::vector<std::pair<Dictionary_EX, const BrowsedDictionary*>> userViews;  // each with the one it shows
    for (const BrowsedDictionary& d : *dictionaries_) {
      if (!d.IsUserDictionary()) {
        members.push_back(d.dictionary);
        continue;
      }
      userViews.emplace_back(UserView(d), &d);
      members.push_back(userViews.back().first);
    }
    const std::string narrow = WCharsToSJISString(request_.text.c_str());
    RunPass(
        [&] {
          if (members.empty()) return;
          try {
            RewrittenLookup(members, narrow, [&](const Entry_EX& entry) {
              for (const auto& user : userViews) {
                if (!user.first.IsSameDictionary(entry.GetDictionary())) continue;
                const BrowsedDictionary& d = *user.second;
                if (auto* form = dynamic_cast<EntryRep_EX_50UserDict*>(entry.Rep()))
                  InDictionary(d, [&] { DeliverGroup(d, form->Group(), false); });
              }
              for (const BrowsedDictionary& d : *dictionaries_)
                if (!d.IsUserDictionary() && d.dictionary.IsSameDictionary(entry.GetDictionary()))
                  InDictionary(d, [&] { DeliverEntry(d, entry, false); });
            });
          } catch (const CallerStopped&) {
            throw;
          } catch (const BrowsedDictionaryError&) {
            throw;
          } catch (...) {
            ThrowNamedRewritingFailure(members, narrow);
          }
        },
        last);
  }

  // The rewriting look-up of `narrow` over `members` as one composite: each entry found, resolved
  // to the dictionary entry it stands for, goes to `take`.
  template <class Take>
  static void RewrittenLookup(const std::vector<Dictionary_EX>& members, const std::string& narrow, Take take) {
    Dictionary_EX composite;
    composite.CreateRewritingComposite(members);
    composite.SetRewritingCache(true);
    for (ForwardIterator<Entry_EX> it = composite.Lookup(narrow); !it.AtEnd(); it.Advance()) {
      Entry_EX entry = composite.ResolveRewrittenEntry(it.Current());
      if (!entry.IsNull()) take(entry);
    }
  }

  // The rewriting look-up over all dictionaries failed while it read them together, where the
  // failure names no dictionary. The same look-up is made over each dictionary alone, in list
  // order: the first that fails by itself is the damaged one, and the failure is reported as
  // its own. When none fails alone the failure is reported as it came.
  [[noreturn]] void ThrowNamedRewritingFailure(const std::vector<Dictionary_EX>& members, const std::string& narrow) {
    const std::exception_ptr failure = std::current_exception();
    size_t k = 0;
    for (const BrowsedDictionary& d : *dictionaries_) {
      const Dictionary_EX& member = members[k++];
      InDictionary(d, [&] { RewrittenLookup({member}, narrow, [](const Entry_EX&) {}); });
    }
    std::rethrow_exception(failure);
  }

  // A user dictionary in the dictionary model, with its learning on, one per search.
  Dictionary_EX UserView(const BrowsedDictionary& d) {
    auto [at, made] = userViews_.try_emplace(d.id);
    if (made) {
      at->second = Dictionary_EX(new DictionaryRep_EX_50UserDict(d.userFile.Get(), true));
      at->second.SetDictionaryID(static_cast<int16_t>(d.id));
      EnableUserDictionaryLearning(at->second, true);
    }
    return at->second;
  }

  bool TextFilterPasses(const std::u16string& source, const std::u16string& translation) const {
    const std::u16string& mode = request_.lookupMode;
    if (mode == u"AllEntries") return true;
    if (request_.lookupOn == u"TranslationText") return MatchesLookupText(translation, request_.text, mode);
    if (request_.lookupOn == u"AnyText")
      return MatchesLookupText(source, request_.text, mode) || MatchesLookupText(translation, request_.text, mode);
    return true;
  }

  bool SourceFilterPasses(bool filterOn, const std::u16string& source) const {
    if (!filterOn || request_.lookupMode == u"AllEntries" || request_.lookupOn != u"SourceText") return true;
    return MatchesLookupText(source, request_.text, request_.lookupMode);
  }

  bool POSFilterPasses(const std::u16string& pos) const {
    return request_.lookupPOS == u"AnyPOS" || pos == request_.lookupPOS || pos == u"Special";
  }

  // Hands a result of dictionary d to the caller. E_ABORT is the caller's cancel and ends the pass.
  // Any other failure means the result did not reach the caller (it could not be carried across,
  // the connection failed, the caller could not take it): the search ends with that failure, so
  // that the caller is told rather than shown a search that found nothing.
  void Deliver(const BrowsedDictionary& d, IDispatch* result) {
    const HRESULT hr = callback_->LookupResult(result);
    if (SUCCEEDED(hr)) return;
    if (hr == E_ABORT) throw CallerStopped{};
    throw BrowsedDictionaryError(d.name, hr, "a result of the look-up could not be handed to the caller");
  }

  void DeliverEntry(const BrowsedDictionary& d, const Entry_EX& entry, bool sourceFilter) {
    for (ForwardIterator<FinePOS_EX> fit = entry.GetFinePOSes(); !fit.AtEnd(); fit.Advance()) {
      const FinePOS_EX f = fit.Current();
      const std::u16string source = FinePOSSourceText(f);
      if (!SourceFilterPasses(sourceFilter, source)) continue;
      const std::string code = GrammarCodeNameOf(f);
      if (code.starts_with("VT31") || code.starts_with("VI16") || code.starts_with("VI19")) continue;
      const FinePOS_EX base = f.GetBaseFinePOS();
      if (!POSFilterPasses(PartOfSpeechNameOfCode(GrammarCodeNameOf(base)))) continue;
      for (ForwardIterator<Paraphrase_EX> pit = base.GetParaphrases(); !pit.AtEnd(); pit.Advance()) {
        const Paraphrase_EX p = pit.Current();
        const std::u16string translation = SJISToWString(p.GetParaphraseBaseForm().c_str());
        if (translation.empty() || !TextFilterPasses(source, translation)) continue;
        if (!seen_.emplace(d.id, static_cast<int32_t>(p.GetTranslationKey()), std::string()).second) continue;
        auto result = zr::MakeObject<DictionaryBrowsingSingleEntry>(d.name, d.dictionary, f, p);
        Deliver(d, static_cast<IDictionaryLookupResultEntry*>(result.Get()));
      }
    }
  }

  void DeliverGroups(const BrowsedDictionary& d, IUDEntryIterator* it) {
    for (;;) {
      LONG atEnd = 1;
      zr::ThrowIfFailed(it->IsAtEnd(&atEnd));
      if (atEnd) return;
      ComPtr<IUDEntryGroup> group;
      zr::ThrowIfFailed(it->GetCurrent(group.GetAddressOf()));
      DeliverGroup(d, group.Get());
      zr::ThrowIfFailed(it->MoveNext());
    }
  }

  // Each form of a user entry counts as an entry whose source text is that form: the group is
  // delivered (once) when one of its forms passes the text filters.
  void DeliverGroup(const BrowsedDictionary& d, IUDEntryGroup* group, bool sourceFilter = true) {
    const UDEntryInOSS_EX record = RecordFromEntryGroup(*group);
    const std::u16string& translation = record.Translation();
    if (translation.empty()) return;
    bool anyForm = false;
    for (int form = 0; form < UDEntryInOSS_EX::kInflections && !anyForm; ++form) {
      const std::u16string& source = record.SourceInflection(form);
      anyForm = !source.empty() && SourceFilterPasses(sourceFilter, source) && TextFilterPasses(source, translation);
    }
    if (!anyForm) return;
    auto result = zr::MakeObject<UDLookupResultEntry>(d.name, zr::ComPtr<IUDEntryGroup>(group), UserView(d));
    zr::Bstr pos;
    zr::ThrowIfFailed(result->get_SourcePartOfSpeech(pos.ReleaseAndGetAddressOf()));
    if (!POSFilterPasses(pos.Text())) return;
    if (!seen_.emplace(d.id, 0, record.Serialize()).second) return;
    Deliver(d, static_cast<IDictionaryLookupResultEntry*>(result.Get()));
  }

  SharedDictionaries dictionaries_;
  IDictionaryBrowsingLookupResultCallback* callback_;
  const LookupRequest& request_;
  // The results handed out: dictionary ID with the translation key (compiled dictionaries) or
  // the stored entry's content (user dictionaries).
  std::set<std::tuple<WORD, int32_t, std::string>> seen_;
  std::map<WORD, Dictionary_EX> userViews_;  // by dictionary ID
};

}  // namespace

void RunLookup(SharedDictionaries dictionaries, IDispatch* callback, const LookupRequest& request) {
  if (!callback) return;
  ComPtr<IDictionaryBrowsingLookupResultCallback> target;
  if (FAILED(callback->QueryInterface(IID_IDictionaryBrowsingLookupResultCallback,
                                      reinterpret_cast<void**>(target.GetAddressOf()))))
    return;
  try {
    LookupJob(std::move(dictionaries), target.Get(), request).Run();
  } catch (...) {
    // The failure report itself could not be made (no memory): nothing more can be said.
  }
}

namespace {

HRESULT JoinMultithreadedApartment() { return CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

// How a look-up thread joins the apartment (replaced by tests).
std::atomic<HRESULT (*)()> joinApartment{&JoinMultithreadedApartment};

}  // namespace

void SetLookupApartmentJoinForTesting(HRESULT (*join)()) {
  joinApartment.store(join ? join : &JoinMultithreadedApartment);
}

HRESULT StartLookup(std::shared_ptr<const BrowsingDictionarySource> source, zr::ComPtr<IDispatch> preferences,
                    zr::ComPtr<IDispatch> callback, LookupRequest request, std::shared_ptr<void> serverHold) {
  // The thread tells whether it joined the apartment before the call returns: a thread that
  // cannot call the callback must not leave the caller waiting for an end marker that never comes.
  std::promise<HRESULT> joined;
  std::future<HRESULT> started = joined.get_future();
  try {
    std::thread([source = std::move(source), preferences = std::move(preferences), callback = std::move(callback),
                 request = std::move(request), serverHold = std::move(serverHold),
                 joined = std::move(joined)]() mutable {
      const HRESULT apartment = joinApartment.load()();
      joined.set_value(apartment);
      if (FAILED(apartment)) return;
      if (callback) {
        SharedDictionaries dictionaries;
        try {
          dictionaries = std::make_shared<const std::vector<BrowsedDictionary>>(source->Open(preferences.Get()));
        } catch (...) {
          // A dictionary that cannot be opened ends the search with its failure.
          try {
            const BrowsedDictionaryError error = DictionaryErrorOfCurrentException(u"");
            if (auto target = zr::QueryAs<IDictionaryBrowsingLookupResultCallback>(callback.Get()))
              EndWithFailure(target.Get(), error);
          } catch (...) {
            // The report could not be made (no memory).
          }
        }
        if (dictionaries) RunLookup(std::move(dictionaries), callback.Get(), request);
      }
      callback.Reset();
      preferences.Reset();
      CoUninitialize();
    }).detach();
  } catch (...) {
    // No thread could be made: the search's callers know this answer.
    return E_INVALIDARG;
  }
  const HRESULT apartment = started.get();
  return FAILED(apartment) ? apartment : S_OK;
}
