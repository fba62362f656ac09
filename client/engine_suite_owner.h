// The owner of a program's current engine: which engine is current, starting it on first use,
// and the engine preferences the user changed, stored as a REG_BINARY value named after the
// engine's full name in the program's own preference file ("StoreEngineConfigurationLocally")
// or in the shared "Translation Engine" key of the common preferences.
#pragma once

#include <memory>
#include <string>

#include "client/engine_recovery.h"
#include "client/engine_refs.h"
#include "client/pref_files.h"

class TranslationEngineSuiteOwner {
 public:
  TranslationEngineSuiteOwner() = default;
  virtual ~TranslationEngineSuiteOwner();
  TranslationEngineSuiteOwner(const TranslationEngineSuiteOwner&) = delete;
  TranslationEngineSuiteOwner& operator=(const TranslationEngineSuiteOwner&) = delete;

  // The preferences of an engine as stored in the store now in use, and saving them there.
  virtual zr::ComPtr<IDispatch> GetEnginePreferences(const EngineSpecificationRef& spec);
  virtual void PutEnginePreferences(const EngineSpecificationRef& spec, IDispatch* preferences);
  // The program preference "CurrentLanguagePair" ("" when missing).
  virtual std::string GetCurrentLanguagePair();
  // When the pair differs: stores it, resolves its engine and notes the change.
  virtual void SetCurrentLanguagePair(const std::string& pair);
  // The program preference "StoreEngineConfigurationLocally"; written as false when missing.
  // A store-locally override of 0 or 1 answers instead (false or true), without reading.
  virtual bool GetStoreEngineConfigurationLocally();
  // Switches the store and copies the engine's preferences into the new one.
  virtual void SetStoreEngineConfigurationLocally(bool local);
  // A new object of the engine's defaults with the stored values laid over them.
  virtual zr::ComPtr<IDispatch> LoadEnginePreferences(bool local, const EngineSpecificationRef& spec);
  // Validates and stores the preferences; refreshes the live ones when they are the current
  // engine's in the store in use. Failures to store pass to the caller.
  virtual void SaveEnginePreferences(bool local, const EngineSpecificationRef& spec, IDispatch* preferences);
  // Programs that must react to a new current engine override it.
  virtual void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) { (void)spec; }
  // Lays the stored values over `preferences`; a missing or unreadable value is no error.
  virtual void LoadEnginePreferencesFromRegistry(bool local, const EngineSpecificationRef& spec,
                                                 IDispatch* preferences);
  // Merges the stored preferences into the live ones (after another program changed them).
  virtual void RefreshCurrentEnginePreferences();
  // The program's own preference file.
  virtual std::unique_ptr<PrefFile> CreateAppPrefFile() = 0;
  // Checks preferences before they are used or stored; nothing by default.
  virtual void ValidateEnginePreferences(IDispatch* preferences) { (void)preferences; }
  virtual zr::ComPtr<IDispatch> GetCurrentEngine();
  virtual zr::ComPtr<IDispatch> GetCurrentEnginePreferences();
  virtual zr::ComPtr<IDispatch> GetCurrentEngineSpecificationObject();
  // Makes the description's engine current (started on first use).
  virtual void SwitchToEngine(const EngineSpecificationRef& spec);
  // Takes given objects as the current engine; given preferences are not overlaid by stored ones.
  virtual void SetEngineObjects(IDispatch* engine, IDispatch* preferences, IDispatch* spec);
  virtual std::string GetCurrentEngineFullName();
  virtual void SetCurrentEngineFullName(const std::string& name);
  virtual zr::ComPtr<IDispatch> GetSuiteEngine();

  // The current description, resolved from "CurrentLanguagePair" (or the first installed
  // engine) when none is held. An object that is no description gives an alert (unless
  // silent) and SilentErrorException; locator failures pass unchanged.
  const EngineSpecificationRef& GetCurrentEngineSpecification();
  // Starts the current engine when none runs, with its stored preferences; an engine whose process
  // has ended since its last use is dropped first (RecoverFromEngineLoss).
  void EnsureCurrentEngine();
  // Drops the engine and its objects, keeping the description.
  void ReleaseCurrentEngineObjects();
  // The engine's process has ended or was given up as hung (see client/engine_recovery.h): the
  // engine, its objects and a description another process served are dropped, and the person is
  // told once (NoteEngineLost); the next use starts a new engine. True for every loss (also one
  // whose engine was dropped before, when the person was told already); false for kNone.
  bool RecoverFromEngineLoss(EngineLoss loss);
  // Tells the person that the engine was lost: alert 304 with EngineLossText, unless silent. A
  // program that must not show a modal alert where the loss is found overrides it.
  virtual void NoteEngineLost(EngineLoss loss);
  void AdoptSuite(const TranslationEngineObjectSuite& suite);
  // "" when there is no description or it fails.
  std::string GetCurrentEngineName();
  void GetCurrentLanguageNames(std::string& source, std::string& target);
  PrefFile& GetAppPrefFile();
  TranslationEngineObjectSuite& GetSuite() { return suite_; }

  void SetSilent(bool silent) { silent_ = silent; }
  void SetNoResolve(bool noResolve) { noResolve_ = noResolve; }
  void SetLoadStoredPreferences(bool load) { loadStoredPreferences_ = load; }
  // Forces the store for a while (0 shared, 1 the program's own), as the engine page does while
  // it shows the options editor for the store it has chosen; -1 lets the stored preference decide.
  void SetStoreLocallyOverride(int value) { storeLocallyOverride_ = value; }
  int GetStoreLocallyOverride() const { return storeLocallyOverride_; }

 private:
  // Runs `use` with the key of the chosen store, acquired for the call.
  template <class Use>
  void WithStoreKey(bool local, Use use);

  TranslationEngineObjectSuite suite_;
  bool silent_ = false;
  bool noResolve_ = false;
  bool loadStoredPreferences_ = true;
  int storeLocallyOverride_ = -1;
  std::unique_ptr<PrefFile> appPrefFile_;
};
