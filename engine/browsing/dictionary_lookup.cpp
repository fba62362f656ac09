// The look-up thread and its passes.
#include "engine/browsing/dictionary_lookup.h"

#include <map>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/browsing/field_names.h"
#include "engine/browsing/lookup_result_entry.h"
#include "engine/browsing/ud_entry_objects.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_dictionary.h"
#include "engine/userdict/ud_entry_group.h"
#include "idl/browsing.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

using zr::ComPtr;

class LookupJob {
 public:
  LookupJob(SharedDictionaries dictionaries, IDictionaryBrowsingLookupResultCallback* callback,
            const LookupRequest& request)
      : dictionaries_(std::move(dictionaries)), callback_(callback), request_(request) {}

  void Run() {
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
  }

 private:
  enum class Pass { Prefix, Exact };
  // A failure while an entry is taken and delivered: the pass ends with the end marker.
  struct DeliveryFailed {};

  template <class F>
  void Delivering(F deliver) {
    try {
      deliver();
    } catch (...) {
      throw DeliveryFailed{};
    }
  }

  void EndMarker() { callback_->LookupResult(nullptr); }

  // Runs a pass; a failed delivery ends it with the end marker, any other failure ends the
  // whole search without one (thrown on). Before the last end marker the search lets its
  // dictionaries go, so a caller that hears the end finds no file held open by it.
  template <class F>
  void RunPass(F body, bool last = true) {
    try {
      body();
    } catch (const DeliveryFailed&) {
    }
    if (last) {
      userViews_.clear();
      dictionaries_.reset();
    }
    EndMarker();
  }

  void WalkAll() {
    RunPass([&] {
      for (const BrowsedDictionary& d : *dictionaries_) {
        if (d.IsUserDictionary()) {
          ComPtr<IUDEntryIterator> it;
          zr::ThrowIfFailed(d.userFile->GetIterator(it.GetAddressOf()));
          DeliverGroups(d, it.Get());
          continue;
        }
        const BidirectionalIterator<Entry_EX> end = d.dictionary.End();
        for (BidirectionalIterator<Entry_EX> it = d.dictionary.Begin(); !it.IsEqual(end); it.Advance()) {
          Entry_EX entry = it.Current();
          Delivering([&] { DeliverEntry(d, entry, true); });
        }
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
            continue;
          }
          ForwardIterator<Entry_EX> it =
              pass == Pass::Prefix ? d.dictionary.LookupByPrefix(narrow) : d.dictionary.Lookup(narrow);
          for (; !it.AtEnd(); it.Advance()) {
            Entry_EX entry = it.Current();
            Delivering([&] { DeliverEntry(d, entry, true); });
          }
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
    RunPass(
        [&] {
          if (members.empty()) return;
          Dictionary_EX composite;
          composite.CreateRewritingComposite(members);
          composite.SetRewritingCache(true);
          const std::string narrow = WCharsToSJISString(request_.text.c_str());
          for (ForwardIterator<Entry_EX> it = composite.Lookup(narrow); !it.AtEnd(); it.Advance()) {
            Entry_EX found = it.Current();
            Delivering([&] {
              Entry_EX entry = composite.ResolveRewrittenEntry(found);
              if (entry.IsNull()) return;
              for (const auto& [view, d] : userViews) {
                if (!view.IsSameDictionary(entry.GetDictionary())) continue;
                if (auto* form = dynamic_cast<EntryRep_EX_50UserDict*>(entry.Rep()))
                  DeliverGroup(*d, form->Group(), false);
              }
              for (const BrowsedDictionary& d : *dictionaries_)
                if (!d.IsUserDictionary() && d.dictionary.IsSameDictionary(entry.GetDictionary()))
                  DeliverEntry(d, entry, false);
            });
          }
        },
        last);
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

  void Deliver(IDispatch* result) { zr::ThrowIfFailed(callback_->LookupResult(result)); }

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
        Deliver(static_cast<IDictionaryLookupResultEntry*>(result.Get()));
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
      Delivering([&] { DeliverGroup(d, group.Get()); });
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
    Deliver(static_cast<IDictionaryLookupResultEntry*>(result.Get()));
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
    // A failure outside the delivery of an entry ends the search without an end marker.
  }
}

HRESULT StartLookup(std::shared_ptr<const BrowsingDictionarySource> source, zr::ComPtr<IDispatch> preferences,
                    zr::ComPtr<IDispatch> callback, LookupRequest request, std::shared_ptr<void> serverHold) {
  try {
    std::thread([source = std::move(source), preferences = std::move(preferences), callback = std::move(callback),
                 request = std::move(request), serverHold = std::move(serverHold)]() mutable {
      if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
      if (callback) {
        try {
          RunLookup(std::make_shared<const std::vector<BrowsedDictionary>>(source->Open(preferences.Get())),
                    callback.Get(), request);
        } catch (...) {
          // The dictionaries could not be opened: the search ends without a call.
        }
      }
      callback.Reset();
      preferences.Reset();
      CoUninitialize();
    }).detach();
    return S_OK;
  } catch (...) {
    return E_INVALIDARG;
  }
}
