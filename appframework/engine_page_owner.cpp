// The shared engine page's owner and its pending translation options.
#include "appframework/engine_page_owner.h"

#include "platform/com/com_error.h"

// Passes the engine page's requests straight to the program's suite owner, and holds back the
// options a user edits until they are saved. An edit runs from EditOptions through the resolver
// and GetEnginePreferences to the owner's editor, and a confirmed result lands in one of two maps
// keyed by language pair, one per store. Later edits of that pair start from the map entry instead
// of the stored options. Save then hands both maps to the owner.
zr::ComPtr<IDispatch> SuiteEnginePageOwner::GetEnginePreferences(const EngineSpecificationRef& spec) {
  return suite_.GetEnginePreferences(spec);
}
void SuiteEnginePageOwner::PutEnginePreferences(const EngineSpecificationRef& spec, IDispatch* preferences) {
  suite_.PutEnginePreferences(spec, preferences);
}
std::string SuiteEnginePageOwner::GetCurrentLanguagePair() { return suite_.GetCurrentLanguagePair(); }
void SuiteEnginePageOwner::SetCurrentLanguagePair(const std::string& pair) { suite_.SetCurrentLanguagePair(pair); }
bool SuiteEnginePageOwner::GetStoreEngineConfigurationLocally() { return suite_.GetStoreEngineConfigurationLocally(); }
void SuiteEnginePageOwner::SetStoreEngineConfigurationLocally(bool local) {
  suite_.SetStoreEngineConfigurationLocally(local);
}
zr::ComPtr<IDispatch> SuiteEnginePageOwner::LoadEnginePreferences(bool local, const EngineSpecificationRef& spec) {
  return suite_.LoadEnginePreferences(local, spec);
}
void SuiteEnginePageOwner::SaveEnginePreferences(bool local, const EngineSpecificationRef& spec,
                                                 IDispatch* preferences) {
  suite_.SaveEnginePreferences(local, spec, preferences);
}
void SuiteEnginePageOwner::NoteCurrentEngineChanged(const EngineSpecificationRef& spec) {
  suite_.NoteCurrentEngineChanged(spec);
}
int SuiteEnginePageOwner::GetStoreLocallyOverride() { return suite_.GetStoreLocallyOverride(); }
void SuiteEnginePageOwner::SetStoreLocallyOverride(int value) { suite_.SetStoreLocallyOverride(value); }

std::string ConfiguredEngineDetails(const std::string& pair, const EngineResolver& resolve) {
  try {
    // The resolver is called inside the try, so an exception from it also ends as an empty text.
    EngineSpecificationRef spec = resolve(pair);
    return spec.Empty() ? std::string() : spec.GetDetailedVersionInfo();
  } catch (...) {
    // Whatever fails, the page says that no details are known.
    return std::string();
  }
}

PendingEnginePreferences::PendingEnginePreferences(ConfigureEnginesPageOwner* owner, EngineResolver resolve)
    : owner_(owner), resolve_(std::move(resolve)) {}

zr::ComPtr<IDispatch> PendingEnginePreferences::GetEnginePreferences(const EngineSpecificationRef& spec, bool local) {
  const auto& pending = local ? own_ : shared_;
  auto found = pending.find(spec.GetLanguagePair());
  // A pending entry hides the stored options, so reopening the editor before OK shows the last
  // confirmed edit.
  if (found != pending.end()) return found->second;
  return owner_ ? owner_->LoadEnginePreferences(local, spec) : nullptr;
}

bool PendingEnginePreferences::ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                                                       bool local, EditorOwnerWindow* parent) {
  if (!owner_) return false;
  // The editor's owner stores for the chosen store while it runs, whatever the program's choice.
  struct Override {
    ConfigureEnginesPageOwner& owner;
    int previous;
    // Runs on every way out, whether the user confirms, cancels or the editor throws, so the
    // forced store cannot outlast the call.
    ~Override() { owner.SetStoreLocallyOverride(previous); }
  } restore{*owner_, owner_->GetStoreLocallyOverride()};
  // Must follow the construction of `restore`, which reads the previous override; the other way
  // round the forced value would be put back as the previous one.
  owner_->SetStoreLocallyOverride(local ? 1 : 0);
  if (!owner_->ShowEngineOptionsEditor(spec, preferences, parent)) return false;
  (local ? own_ : shared_)[spec.GetLanguagePair()] = zr::ComPtr<IDispatch>(preferences);
  return true;
}

bool PendingEnginePreferences::EditOptions(const std::string& pair, bool local, EditorOwnerWindow* parent) {
  // Exceptions from the resolver pass to the caller here, unlike in ConfiguredEngineDetails.
  EngineSpecificationRef spec = resolve_(pair);
  zr::ComPtr<IDispatch> preferences = GetEnginePreferences(spec, local);
  return ShowEngineOptionsEditor(spec, preferences.Get(), local, parent);
}

void PendingEnginePreferences::Save(bool local, const std::string& pair) {
  if (!owner_) return;
  // The setter is called only for a real change of store.
  if (local != owner_->GetStoreEngineConfigurationLocally()) owner_->SetStoreEngineConfigurationLocally(local);
  // Engines are resolved again from the pair, as the maps keep no specification. Entries stay in
  // the maps after saving, and an exception leaves the earlier ones already handed over.
  for (const auto& [pendingPair, preferences] : own_)
    owner_->SaveEnginePreferences(true, resolve_(pendingPair), preferences.Get());
  for (const auto& [pendingPair, preferences] : shared_)
    owner_->SaveEnginePreferences(false, resolve_(pendingPair), preferences.Get());
  // Comes last, so the options are with the owner before it switches pairs.
  if (pair != owner_->GetCurrentLanguagePair()) owner_->SetCurrentLanguagePair(pair);
}
