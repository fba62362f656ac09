#include "engine/server/alternate_words_info.h"

#include <cstdlib>

#include "engine/common/ascii_compare.h"
#include "engine/common/sjis_strings.h"
#include "engine/dictionary/learning_weight.h"
#include "engine/parser/reading_fields.h"
#include "engine/server/in_process_preferences.h"
#include "engine/userdict/simple_file_lock.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/server_module.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// Sessions are built one at a time in the process.
std::mutex& GenerationLock() {
  static std::mutex lock;
  return lock;
}

std::u16string FromSJIS(const std::string& text) { return zr::ToUtf16(text, CP_ACP); }

HRESULT CopyText(const std::u16string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The leading decimal number of a text; 0 without digits.
long LeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

int LearningSteps(IDispatch* preferences) {
  PreferencesAccessor prefs(preferences);
  if (LeadingNumber(prefs.GetPreference(std::string_view("AutomaticallyAdjustLearningValuesBasedOnUserActions"))) == 0)
    return 0;
  std::string strength = prefs.GetPreference(std::string_view("LearningStrength"));
  if (zr::EqualsIgnoreCase(strength.c_str(), "Weak")) return 1;
  if (zr::EqualsIgnoreCase(strength.c_str(), "Strong")) return 3;
  return 2;
}

// One pair switched: its learned weight cleared (on) or set to -1 (off).
void SwitchPair(const zr::AlternateWordsSession& session, const zr::DictHandlePair& pair, bool enable) {
  zr::DictHandlePair resolved = session.ResolveAlternatePair(pair);
  if (resolved.IsEmpty()) return;
  auto* learning = LearningOf(resolved.finePOS);
  if (!learning) return;
  if (enable)
    learning->ResetWeight(resolved.finePOS, resolved.paraphrase);
  else
    learning->SetWeight(resolved.finePOS, resolved.paraphrase, -1.0f);
}

}  // namespace

std::unique_ptr<zr::AlternateWordsSession> GenerateAlternates(IDispatch* preferences,
                                                              const std::shared_ptr<const DictionaryLoader>& loader,
                                                              const AlternateWordQuery& query, bool fillSourceText,
                                                              std::vector<AlternateWordRecord>& records) {
  CorePrefs prefs = InProcessPreferences(preferences, nullptr, false, loader).GetDecorePrefs();
  zr::AlternateLookupContext context{prefs.dictionaries};
  zr::AltWordInfo info;
  info.trgPOS = static_cast<uint16_t>(query.targetPOS);
  info.dictWordLen = static_cast<uint16_t>(query.dictWordLen);
  info.srcPOS = static_cast<uint32_t>(query.sourcePOS);

  std::vector<AlternateWordRecord> collected;
  auto collect = [&](const zr::AlternateReport& report) {
    AlternateWordRecord r;
    r.targetText = FromSJIS(report.targetText);
    r.sourceText = FromSJIS(report.sourceText);
    r.sourcePOS = zr::PackSourcePOSFields(report.srcPOSFields);
    r.targetPOS = report.trgPOSNumber;
    r.dictionaryID = static_cast<uint16_t>(report.dictPriority);
    r.enabled = report.enabled == 1;
    r.entry = report.pair;
    collected.push_back(std::move(r));
  };
  std::unique_ptr<zr::AlternateWordsSession> session;
  {
    std::lock_guard<std::mutex> hold(GenerationLock());
    session = zr::AlternateWordsSession::Create(zr::WCharsToSJISString(query.sourceWord),
                                                zr::WCharsToSJISString(query.targetWord), info, context, collect);
  }
  if (fillSourceText)
    for (AlternateWordRecord& r : collected)
      if (r.sourceText.empty()) r.sourceText = query.sourceWord;
  records = std::move(collected);
  return session;
}

DWORD CallerDictionaryNumber(IDispatch* preferences, const std::shared_ptr<const DictionaryLoader>& loader,
                             uint16_t dictionaryID) {
  return InProcessPreferences(preferences, nullptr, false, loader).GetDictionaryIndex().MapID(dictionaryID);
}

void LearnAlternate(IDispatch* preferences, const zr::AlternateWordsSession& session, const zr::DictHandlePair& entry) {
  int steps = LearningSteps(preferences);
  for (int i = 0; i < steps; ++i) {
    zr::DictHandlePair resolved = session.ResolveAlternatePair(entry);
    if (resolved.IsEmpty()) return;
    auto* learning = LearningOf(resolved.finePOS);
    if (!learning) return;
    try {
      float weight = 0;
      if (!learning->GetWeight(resolved.finePOS, resolved.paraphrase, weight)) weight = 0;
      learning->SetWeight(resolved.finePOS, resolved.paraphrase, RaiseLearningWeight(weight));
    } catch (const LockAttemptFailed&) {
      // Another process holds the user dictionary: this step is skipped.
    }
  }
}

void SwitchAlternate(const zr::AlternateWordsSession& session, const zr::DictHandlePair& entry, bool enable) {
  SwitchPair(session, entry, enable);
  for (const zr::AlternateCandidate& c : session.Candidates()) {
    if (!c.pair.Names(entry)) continue;
    for (const zr::DictHandlePair& merged : c.mergedPairs) SwitchPair(session, merged, enable);
    break;
  }
}

AlternateWordsInfo::AlternateWordsInfo(zr::ComPtr<IDispatch> preferences,
                                       std::shared_ptr<const DictionaryLoader> loader,
                                       std::unique_ptr<zr::AlternateWordsSession> session,
                                       std::vector<AlternateWordRecord> records)
    : preferences_(std::move(preferences)),
      loader_(std::move(loader)),
      session_(std::move(session)),
      records_(std::move(records)) {
  ServerModule::Instance().Lock();
}

AlternateWordsInfo::~AlternateWordsInfo() { ServerModule::Instance().Unlock(); }

AlternateWordRecord* AlternateWordsInfo::Record(LONG idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= records_.size()) return nullptr;
  return &records_[static_cast<size_t>(idx)];
}

HRESULT AlternateWordsInfo::get_count(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(records_.size());
  return S_OK;
}

HRESULT AlternateWordsInfo::GetSrcText(LONG idx, BSTR* text) {
  const AlternateWordRecord* r = Record(idx);
  return r ? CopyText(r->sourceText, text) : E_INVALIDARG;
}

HRESULT AlternateWordsInfo::GetTrgText(LONG idx, BSTR* text) {
  const AlternateWordRecord* r = Record(idx);
  return r ? CopyText(r->targetText, text) : E_INVALIDARG;
}

namespace {
HRESULT CopyNumber(const AlternateWordRecord* r, uint32_t AlternateWordRecord::*field, LONG* out) {
  if (!r) return E_INVALIDARG;
  if (!out) return E_POINTER;
  *out = static_cast<LONG>(r->*field);
  return S_OK;
}
}  // namespace

HRESULT AlternateWordsInfo::GetSrcPOS(LONG idx, LONG* pos) {
  return CopyNumber(Record(idx), &AlternateWordRecord::sourcePOS, pos);
}
HRESULT AlternateWordsInfo::GetTrgPOS(LONG idx, LONG* pos) {
  return CopyNumber(Record(idx), &AlternateWordRecord::targetPOS, pos);
}
HRESULT AlternateWordsInfo::GetDictWordLen(LONG idx, LONG* dictWordLen) {
  return CopyNumber(Record(idx), &AlternateWordRecord::dictWordLen, dictWordLen);
}

HRESULT AlternateWordsInfo::GetEnabled(LONG idx, LONG* enabled) {
  std::lock_guard<std::mutex> hold(lock_);
  const AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  if (!enabled) return E_POINTER;
  *enabled = r->enabled ? 1 : 0;
  return S_OK;
}

HRESULT AlternateWordsInfo::GetDictID(LONG idx, LONG* dictID) {
  const AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  if (!dictID) return E_POINTER;
  try {
    *dictID = static_cast<LONG>(CallerDictionaryNumber(preferences_.Get(), loader_, r->dictionaryID));
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT AlternateWordsInfo::SimpleGenerateChosenInflection(BSTR, LONG, BSTR, LONG, LONG, LONG, BSTR*, LONG*, LONG*,
                                                           LONG*, LONG*) {
  return E_NOTIMPL;
}

HRESULT AlternateWordsInfo::GenerateChosenInflection(BSTR, LONG, BSTR, LONG, LONG, LONG, BSTR*, LONG*, LONG*, LONG*,
                                                     LONG*) {
  return E_NOTIMPL;
}

HRESULT AlternateWordsInfo::FancyGenerateChosenInflection(BSTR, LONG, LONG, VARIANT*, VARIANT*, VARIANT*, VARIANT*,
                                                          VARIANT*, VARIANT*, LONG, BSTR*, VARIANT*, VARIANT*, VARIANT*,
                                                          VARIANT*) {
  return E_NOTIMPL;
}

HRESULT AlternateWordsInfo::CheckWordMatches(BSTR, LONG, BSTR, LONG, LONG, LONG, LONG, LONG*) { return E_NOTIMPL; }

HRESULT AlternateWordsInfo::LearnChoice(LONG idx) {
  std::lock_guard<std::mutex> hold(lock_);
  const AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  try {
    LearnAlternate(preferences_.Get(), *session_, r->entry);
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

HRESULT AlternateWordsInfo::EnableAlternate(LONG idx, LONG enabled) {
  std::lock_guard<std::mutex> hold(lock_);
  AlternateWordRecord* r = Record(idx);
  if (!r) return E_INVALIDARG;
  try {
    SwitchAlternate(*session_, r->entry, enabled != 0);
    r->enabled = enabled != 0;
    return S_OK;
  } catch (...) {
    return zr::CaughtComResult();
  }
}
