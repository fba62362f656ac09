// The owner of a program's current engine and its stored preferences.
#include "client/engine_suite_owner.h"
#include "platform/com/com_error.h"

#include "client/alerts.h"
#include "client/engine_config.h"
#include "client/ui_language.h"
#include "platform/rpc/connection.h"

namespace {

constexpr int kEngineAlert = 304;

// `firstEnginePath` says how the engine was looked for. True means that no language pair was
// stored and the first installed engine was tried. False means that the engine of a stored pair
// was wanted.
std::string NoEngineText(bool firstEnginePath) {
  if (firstEnginePath)
    return PickUIText(
        CurrentUILanguage(),
        "No translation engines could be found in the registry: a required component is missing or damaged. "
        "Please re-install the translation software.",
        "レジストリに翻訳エンジンが見つかりません。必要なコンポーネントが見つからないか、または壊れています。"
        "翻訳ソフトウェアを再インストールしてください。",
        "No se encontraron máquinas de traducción en el registro: un componente requerido falta o está dañado. "
        "Reinstale el software de traducción.");
  return PickUIText(
      CurrentUILanguage(),
      "An error occurred finding or starting the translation engine: a required component is missing or damaged. "
      "Please re-install the translation software.",
      "翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。"
      "翻訳ソフトウェアを再インストールしてください。",
      "Ocurrió un error al encontrar o iniciar la máquina de traducción: un componente requerido falta o está "
      "dañado. Reinstale el software de traducción.");
}

}  // namespace

// Once the preference file is reset, nothing in this destructor may call GetAppPrefFile: it would
// create the file anew through CreateAppPrefFile, which is pure virtual at this stage of
// destruction.
TranslationEngineSuiteOwner::~TranslationEngineSuiteOwner() {
  appPrefFile_.reset();
  ReleaseCurrentEngineObjects();
}

// Acquires and releases the key on the same file object, whether `use` returns or throws; an
// exception from `use` reaches the caller after the release. A null key becomes ComError(E_FAIL)
// and `use` is not run. The key must not be kept beyond the call.
template <class Use>
void TranslationEngineSuiteOwner::WithStoreKey(bool local, Use use) {
  std::unique_ptr<ZRPrefsFile_TranslationEnginePrefs> shared;
  RegistryInterface* file = &GetAppPrefFile();
  // The program's own file is the cached one, while the shared file is built for this call alone.
  // `shared` is declared outside this block so that it outlives the key taken from it.
  if (!local) {
    shared = std::make_unique<ZRPrefsFile_TranslationEnginePrefs>();
    file = shared.get();
  }
  HKEY key = file->AcquireKey();
  if (!key) throw zr::ComError(E_FAIL);
  try {
    use(key);
  } catch (...) {
    file->ReleaseKey(key);
    throw;
  }
  file->ReleaseKey(key);
}

zr::ComPtr<IDispatch> TranslationEngineSuiteOwner::GetEnginePreferences(const EngineSpecificationRef& spec) {
  return LoadEnginePreferences(GetStoreEngineConfigurationLocally(), spec);
}

void TranslationEngineSuiteOwner::PutEnginePreferences(const EngineSpecificationRef& spec, IDispatch* preferences) {
  SaveEnginePreferences(GetStoreEngineConfigurationLocally(), spec, preferences);
}

std::string TranslationEngineSuiteOwner::GetCurrentLanguagePair() {
  std::string pair;
  GetAppPrefFile().GetStringValue("CurrentLanguagePair", pair);
  return pair;
}

// The comparison also ends the nesting when GetCurrentEngineSpecification calls back with the pair
// it has just read. The pair is written before its engine is resolved, so it stays stored if
// CreateConfiguredEngine throws. The held suite is not touched here; AdoptSuite and
// GetCurrentEngineSpecification do that themselves.
void TranslationEngineSuiteOwner::SetCurrentLanguagePair(const std::string& pair) {
  if (pair == GetCurrentLanguagePair()) return;
  GetAppPrefFile().SetStringValue("CurrentLanguagePair", pair);
  NoteCurrentEngineChanged(CreateConfiguredEngine(pair));
}

bool TranslationEngineSuiteOwner::GetStoreEngineConfigurationLocally() {
  // Any override other than 0 or 1 falls through to the stored preference, as the default -1 does.
  if (storeLocallyOverride_ == 0 || storeLocallyOverride_ == 1) return storeLocallyOverride_ == 1;
  bool local = false;
  if (!GetAppPrefFile().GetBoolValue("StoreEngineConfigurationLocally", local))
    GetAppPrefFile().SetBoolValue("StoreEngineConfigurationLocally", false);
  return local;
}

void TranslationEngineSuiteOwner::SetStoreEngineConfigurationLocally(bool local) {
  if (local == GetStoreEngineConfigurationLocally()) return;
  GetAppPrefFile().SetBoolValue("StoreEngineConfigurationLocally", local);
  const EngineSpecificationRef& spec = GetCurrentEngineSpecification();
  zr::ComPtr<IDispatch> preferences = GetEnginePreferences(spec);
  PutEnginePreferences(spec, preferences.Get());
}

zr::ComPtr<IDispatch> TranslationEngineSuiteOwner::LoadEnginePreferences(bool local,
                                                                         const EngineSpecificationRef& spec) {
  zr::ComPtr<IDispatch> preferences;
  {
    // The engine is needed only for its defaults, so the inner scope lets go of this reference
    // before the store is read.
    zr::ComPtr<IDispatch> engine = spec.GetRemoteTranslationEngine();
    preferences = TranslationEngineRef(engine.Get()).GetDefaultPreferences();
  }
  LoadEnginePreferencesFromRegistry(local, spec, preferences.Get());
  return preferences;
}

void TranslationEngineSuiteOwner::LoadEnginePreferencesFromRegistry(bool local, const EngineSpecificationRef& spec,
                                                                    IDispatch* preferences) {
  const std::string name = spec.GetFullName();
  WithStoreKey(local, [&](HKEY key) { LoadObjectFromRegistryValue(preferences, key, name); });
}

void TranslationEngineSuiteOwner::SaveEnginePreferences(bool local, const EngineSpecificationRef& spec,
                                                        IDispatch* preferences) {
  // Validation comes first, so an override that throws leaves the stored value as it was.
  ValidateEnginePreferences(preferences);
  const std::string name = spec.GetFullName();
  WithStoreKey(local, [&](HKEY key) { SaveObjectToRegistryValue(preferences, key, name); });
  // This resolves a description if none is held. With noResolve_ set it may come back empty, and
  // then there is nothing live to refresh.
  const EngineSpecificationRef& current = GetCurrentEngineSpecification();
  // The live preferences follow only a save that they would be loaded from. For example, saving
  // the current engine's preferences to the shared store while the local one is in use leaves the
  // running engine alone.
  if (!current.Empty() && name == current.GetFullName() && local == GetStoreEngineConfigurationLocally())
    RefreshCurrentEnginePreferences();
}

void TranslationEngineSuiteOwner::RefreshCurrentEnginePreferences() {
  // Fetching the live object first makes sure that an engine is running before anything is merged.
  zr::ComPtr<IDispatch> live = GetCurrentEnginePreferences();
  zr::ComPtr<IDispatch> stored =
      LoadEnginePreferences(GetStoreEngineConfigurationLocally(), GetCurrentEngineSpecification());
  TranslationPreferencesRef(live.Get()).MergeInPreferences(stored.Get());
  zr::ComPtr<IDispatch> engine = GetCurrentEngine();
  // The engine gets the merged object before the change is announced, so an override of
  // NoteCurrentEngineChanged runs after the new values are set.
  TranslationEngineRef(engine.Get()).SetPreferences(live.Get());
  NoteCurrentEngineChanged(GetCurrentEngineSpecification());
}

zr::ComPtr<IDispatch> TranslationEngineSuiteOwner::GetCurrentEngine() {
  EnsureCurrentEngine();
  return GetSuiteEngine();
}

zr::ComPtr<IDispatch> TranslationEngineSuiteOwner::GetCurrentEnginePreferences() {
  EnsureCurrentEngine();
  return suite_.GetPreferences();
}

zr::ComPtr<IDispatch> TranslationEngineSuiteOwner::GetCurrentEngineSpecificationObject() {
  return zr::ComPtr<IDispatch>(GetCurrentEngineSpecification().Dispatch());
}

void TranslationEngineSuiteOwner::SwitchToEngine(const EngineSpecificationRef& spec) {
  // Asking for the current name may itself resolve a description. If that fails the name is "",
  // which differs from the wanted one, and the switch goes ahead. An empty `spec` skips the
  // comparison and replaces the held suite with an empty one.
  if (!spec.Empty() && spec.GetFullName() == GetCurrentEngineName()) return;
  AdoptSuite(TranslationEngineObjectSuite(spec));
}

void TranslationEngineSuiteOwner::SetEngineObjects(IDispatch* engine, IDispatch* preferences, IDispatch* spec) {
  // This matters when preferences come without an engine: EnsureCurrentEngine then starts one and
  // would lay the stored values over the given ones. The flag stays off for later engines too,
  // until SetLoadStoredPreferences turns it on.
  if (preferences) loadStoredPreferences_ = false;
  // Unlike AdoptSuite, this leaves the stored language pair and engine name unchanged.
  suite_.Adopt(TranslationEngineObjectSuite(engine, preferences, EngineSpecificationRef(spec)));
  NoteCurrentEngineChanged(suite_.Specification());
}

std::string TranslationEngineSuiteOwner::GetCurrentEngineFullName() {
  std::string name;
  GetAppPrefFile().GetStringValue("CurrentEngineFullName", name);
  return name;
}

void TranslationEngineSuiteOwner::SetCurrentEngineFullName(const std::string& name) {
  GetAppPrefFile().SetStringValue("CurrentEngineFullName", name);
}

zr::ComPtr<IDispatch> TranslationEngineSuiteOwner::GetSuiteEngine() { return suite_.GetEngine(); }

const EngineSpecificationRef& TranslationEngineSuiteOwner::GetCurrentEngineSpecification() {
  // With noResolve_ set, the caller may get an empty description and has to test for it.
  if (!suite_.Specification().Empty() || noResolve_) return suite_.Specification();
  const std::string pair = GetCurrentLanguagePair();
  const bool firstEnginePath = pair.empty();
  // The lookup stands outside the try block so that its own exceptions reach the caller unchanged,
  // without the alert below.
  EngineSpecificationRef spec = firstEnginePath ? GetFirstInstalledEngine() : CreateConfiguredEngine(pair);
  try {
    TranslationEngineObjectSuite found(spec);
    std::string foundPair = spec.GetLanguagePair();  // fails for an object that is no description
    // Adopted only after the pair could be read, so an object that is no description never becomes
    // current. It must also precede SetCurrentLanguagePair, whose change note may lead an override
    // to ask for the current description; with none held, that would start resolving again.
    suite_.Adopt(found);
    SetCurrentLanguagePair(foundPair);
  } catch (...) {
    if (!silent_) ShowAlert(kEngineAlert, NoEngineText(firstEnginePath), "");
    // Replaces the original exception, since the person has been told by now or the owner is
    // silent.
    throw SilentErrorException();
  }
  return suite_.Specification();
}

void TranslationEngineSuiteOwner::EnsureCurrentEngine() {
  // A lost engine is dropped here, so the next test finds none held and the rest of the method
  // starts a new one.
  if (zr::ComPtr<IDispatch> held = suite_.HeldEngine(); held && EngineProcessGone(held.Get()))
    RecoverFromEngineLoss(EngineLoss::kStopped);
  if (suite_.HeldEngine()) return;
  const EngineSpecificationRef& spec = GetCurrentEngineSpecification();
  SetCurrentEngineFullName(spec.GetFullName());
  GetSuiteEngine();
  zr::ComPtr<IDispatch> preferences = suite_.GetPreferences();
  if (loadStoredPreferences_)
    LoadEnginePreferencesFromRegistry(GetStoreEngineConfigurationLocally(), spec, preferences.Get());
  // Checked after the overlay, so that the stored values are covered as well as the engine's own.
  ValidateEnginePreferences(preferences.Get());
}

void TranslationEngineSuiteOwner::ReleaseCurrentEngineObjects() { suite_.ReleaseObjects(); }

bool TranslationEngineSuiteOwner::RecoverFromEngineLoss(EngineLoss loss) {
  if (loss == EngineLoss::kNone) return false;
  // Both this and `findAgain` must be read before ReleaseObjects, which drops the engine that
  // `held` asks about.
  const bool held = static_cast<bool>(suite_.HeldEngine());
  // A description served by another process (the engine's own, as a rule) is found again at the
  // next use; objects a client handed over cannot be found again and are only let go.
  const bool findAgain = !noResolve_ && zr::PeerLostEvent(suite_.Specification().Dispatch());
  suite_.ReleaseObjects();
  // Adopting an empty suite discards the description too, which makes
  // GetCurrentEngineSpecification resolve it again from the stored pair.
  if (findAgain) suite_.Adopt(TranslationEngineObjectSuite());
  // An engine dropped before was told of then.
  if (held) NoteEngineLost(loss);
  return true;
}

void TranslationEngineSuiteOwner::NoteEngineLost(EngineLoss loss) {
  if (!silent_) ShowAlert(kEngineAlert, EngineLossText(loss, CurrentUILanguage()), "");
}

void TranslationEngineSuiteOwner::AdoptSuite(const TranslationEngineObjectSuite& suite) {
  // The suite goes in before the pair is stored, because storing a different pair calls
  // NoteCurrentEngineChanged, and an override that asks for the current engine should find the new
  // one.
  suite_.Adopt(suite);
  if (suite.Specification().Empty()) return;
  SetCurrentLanguagePair(suite.Specification().GetLanguagePair());
  SetCurrentEngineFullName(suite.Specification().GetFullName());
}

// A failure becomes "", but the alert of GetCurrentEngineSpecification may already have been
// shown.
std::string TranslationEngineSuiteOwner::GetCurrentEngineName() {
  try {
    const EngineSpecificationRef& spec = GetCurrentEngineSpecification();
    return spec.Empty() ? std::string() : spec.GetFullName();
  } catch (...) {
    return {};
  }
}

void TranslationEngineSuiteOwner::GetCurrentLanguageNames(std::string& source, std::string& target) {
  try {
    const EngineSpecificationRef& spec = GetCurrentEngineSpecification();
    // An empty description leaves both strings as the caller passed them, whereas a failure clears
    // both, so a source name is not left without its target.
    if (spec.Empty()) return;
    source = spec.GetSourceLanguage();
    target = spec.GetTargetLanguage();
  } catch (...) {
    source.clear();
    target.clear();
  }
}

// Created on first use because CreateAppPrefFile is pure virtual and cannot be called while this
// base is being constructed.
PrefFile& TranslationEngineSuiteOwner::GetAppPrefFile() {
  if (!appPrefFile_) appPrefFile_ = CreateAppPrefFile();
  return *appPrefFile_;
}
