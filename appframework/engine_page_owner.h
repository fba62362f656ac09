// What the shared "Translation Engine" page needs of the program's current engine, and the
// page's window-free work: the translation options edited for each language pair, kept apart
// for the program's own store and the shared store until the sheet's OK saves them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "appframework/engine_chooser.h"
#include "client/engine_refs.h"
#include "client/engine_suite_owner.h"
#include "client/preferences_editor.h"

// The owner of the page: the chooser's owner with the stores of the engines' options.
class ConfigureEnginesPageOwner : public EngineChooserOwner {
 public:
  virtual bool GetStoreEngineConfigurationLocally() = 0;
  virtual void SetStoreEngineConfigurationLocally(bool local) = 0;
  virtual zr::ComPtr<IDispatch> LoadEnginePreferences(bool local, const EngineSpecificationRef& spec) = 0;
  virtual void SaveEnginePreferences(bool local, const EngineSpecificationRef& spec, IDispatch* preferences) = 0;
  virtual void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) = 0;
  // The store forced while the options editor shows (-1 none, 0 shared, 1 the program's own).
  virtual int GetStoreLocallyOverride() = 0;
  virtual void SetStoreLocallyOverride(int value) = 0;
};

// The page owner over a program's engine suite owner; the program runs the editor.
class SuiteEnginePageOwner : public ConfigureEnginesPageOwner {
 public:
  explicit SuiteEnginePageOwner(TranslationEngineSuiteOwner& suite) : suite_(suite) {}
  zr::ComPtr<IDispatch> GetEnginePreferences(const EngineSpecificationRef& spec) override;
  void PutEnginePreferences(const EngineSpecificationRef& spec, IDispatch* preferences) override;
  std::string GetCurrentLanguagePair() override;
  void SetCurrentLanguagePair(const std::string& pair) override;
  bool GetStoreEngineConfigurationLocally() override;
  void SetStoreEngineConfigurationLocally(bool local) override;
  zr::ComPtr<IDispatch> LoadEnginePreferences(bool local, const EngineSpecificationRef& spec) override;
  void SaveEnginePreferences(bool local, const EngineSpecificationRef& spec, IDispatch* preferences) override;
  void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) override;
  int GetStoreLocallyOverride() override;
  void SetStoreLocallyOverride(int value) override;

 protected:
  TranslationEngineSuiteOwner& Suite() { return suite_; }

 private:
  TranslationEngineSuiteOwner& suite_;
};

// Finds the engine that serves a pair (CreateConfiguredEngine in programs).
using EngineResolver = std::function<EngineSpecificationRef(const std::string& pair)>;

// The detailed version of the engine that serves the pair; "" when none does or anything fails.
std::string ConfiguredEngineDetails(const std::string& pair, const EngineResolver& resolve);

// The options the page's user confirmed, per language pair and store, until the sheet's OK.
class PendingEnginePreferences {
 public:
  // `owner` may be null: then nothing is edited or saved.
  explicit PendingEnginePreferences(ConfigureEnginesPageOwner* owner, EngineResolver resolve);

  // The pending preferences of the engine's pair in the chosen store, else the owner's stored
  // ones for that store.
  zr::ComPtr<IDispatch> GetEnginePreferences(const EngineSpecificationRef& spec, bool local);
  // Runs the owner's editor with the chosen store forced for the call; confirmed preferences
  // replace the pair's pending ones of that store.
  bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences, bool local,
                               EditorOwnerWindow* parent);
  // The options command: the editor on the pair's engine.
  bool EditOptions(const std::string& pair, bool local, EditorOwnerWindow* parent);
  // The sheet's OK: the store choice first, then the pending options of the own store and of the
  // shared store (each in pair order), then the pair when it changed.
  void Save(bool local, const std::string& pair);
  size_t PendingCount(bool local) const { return (local ? own_ : shared_).size(); }

 private:
  ConfigureEnginesPageOwner* owner_;
  EngineResolver resolve_;
  std::map<std::string, zr::ComPtr<IDispatch>> own_, shared_;
};
