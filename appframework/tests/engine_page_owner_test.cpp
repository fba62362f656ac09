// Tests of the engine page's pending translation options: which preferences the editor gets,
// the store forced while it runs, what the sheet's OK saves and in which order, and that nothing
// is saved without OK.
#include "appframework/engine_page_owner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "appframework/text_preferences.h"
#include "idl/engine.idl.h"
#include "platform/com/com_values.h"

namespace {

// A description that names its pair and version.
class FakeSpecification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  // The pair is the only input: full name and version text are built from it, so a log entry shows
  // which description was used.
  explicit FakeSpecification(std::u16string pair) : pair_(std::move(pair)) {}
  HRESULT get_LanguagePair(BSTR* value) override { return Answer(pair_, value); }
  HRESULT get_FullName(BSTR* value) override { return Answer(u"Engine for " + pair_, value); }
  HRESULT get_DetailedVersionInfo(BSTR* value) override {
    // The pair name "Broken" is the switch for a description whose version call fails while its
    // other calls still work.
    if (pair_ == u"Broken") return E_FAIL;
    return Answer(u"Version 1 of " + pair_, value);
  }

 private:
  // Hands out a fresh BSTR on each call, which by COM's rule the caller owns and frees.
  static HRESULT Answer(const std::u16string& text, BSTR* value) {
    *value = SysAllocString(text.c_str());
    return S_OK;
  }
  std::u16string pair_;
};

EngineSpecificationRef Resolve(const std::string& pair) {
  // An empty name gives an empty reference, the form in which "no engine" reaches the code under
  // test.
  if (pair.empty()) return EngineSpecificationRef();
  // Widens the name one char at a time, which is right only for ASCII names such as those used
  // here.
  auto spec = zr::MakeObject<FakeSpecification>(std::u16string(pair.begin(), pair.end()));
  return EngineSpecificationRef(spec.Get());
}

// Records what the page asks; its editor changes the preferences when `confirm` says so.
class EnginesPageRecordingOwner : public ConfigureEnginesPageOwner {
 public:
  zr::ComPtr<IDispatch> GetEnginePreferences(const EngineSpecificationRef&) override { return nullptr; }
  void PutEnginePreferences(const EngineSpecificationRef&, IDispatch*) override {}
  bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                               EditorOwnerWindow*) override {
    // Logs the override in force while the editor runs: 0 forces the shared store, 1 the own
    // store, and -1 forces neither.
    log.push_back("edit " + spec.GetLanguagePair() + " override " + std::to_string(override_));
    // Recorded before the possible throw, so a failed run leaves its entry too. The raw pointers
    // hold no reference and serve only for comparing addresses.
    edited.push_back(preferences);
    if (failEditor) throw std::runtime_error("editor failed");
    return confirm;
  }
  std::string GetCurrentLanguagePair() override { return pair; }
  void SetCurrentLanguagePair(const std::string& value) override {
    log.push_back("pair " + value);
    pair = value;
  }
  bool GetStoreEngineConfigurationLocally() override { return local; }
  void SetStoreEngineConfigurationLocally(bool value) override {
    log.push_back(std::string("store ") + (value ? "own" : "shared"));
    local = value;
  }
  // Makes a new object on every call, so equal addresses in `edited` mean the page kept its object
  // instead of loading again.
  zr::ComPtr<IDispatch> LoadEnginePreferences(bool fromOwn, const EngineSpecificationRef& spec) override {
    log.push_back("load " + spec.GetLanguagePair() + (fromOwn ? " own" : " shared"));
    return zr::MakeObject<TextPreferences>(std::map<std::u16string, std::u16string>{});
  }
  void SaveEnginePreferences(bool toOwn, const EngineSpecificationRef& spec, IDispatch* preferences) override {
    // Uses the full name where the other entries use the pair, so a save reads "Engine for ..." in
    // the log.
    log.push_back("save " + spec.GetFullName() + (toOwn ? " own" : " shared"));
    saved.push_back(preferences);
  }
  void NoteCurrentEngineChanged(const EngineSpecificationRef&) override {}
  // The page reads this before a run in order to put the same value back afterwards.
  int GetStoreLocallyOverride() override { return override_; }
  void SetStoreLocallyOverride(int value) override { override_ = value; }

  std::string pair = "English to Japanese";
  bool local = false;
  bool confirm = true;
  bool failEditor = false;
  int override_ = -1;
  std::vector<std::string> log;
  std::vector<IDispatch*> edited, saved;
};

TEST(PendingEnginePreferencesTest, ConfirmedOptionsWaitPerStoreAndTheSecondOfAPairReplacesTheFirst) {
  EnginesPageRecordingOwner owner;
  PendingEnginePreferences pending(&owner, Resolve);
  EXPECT_TRUE(pending.EditOptions("English to Japanese", false, nullptr));
  // The log has no second load for this run, because the confirmed object is still pending for
  // this pair and store.
  EXPECT_TRUE(pending.EditOptions("English to Japanese", false, nullptr));  // edits the kept object again
  // Pending options are kept by store as well as by pair, so the same pair in the own store gets a
  // separate object.
  EXPECT_TRUE(pending.EditOptions("English to Japanese", true, nullptr));   // the other store loads its own
  EXPECT_TRUE(pending.EditOptions("English to Spanish", false, nullptr));
  // From here the editor reports a cancel. The French options are loaded and shown, but not kept.
  owner.confirm = false;
  EXPECT_FALSE(pending.EditOptions("English to French", false, nullptr));
  EXPECT_EQ(owner.log,
            (std::vector<std::string>{"load English to Japanese shared", "edit English to Japanese override 0",
                                      "edit English to Japanese override 0", "load English to Japanese own",
                                      "edit English to Japanese override 1", "load English to Spanish shared",
                                      "edit English to Spanish override 0", "load English to French shared",
                                      "edit English to French override 0"}));
  // The first two runs share one object; the third, for the own store, has another.
  EXPECT_EQ(owner.edited[0], owner.edited[1]);
  EXPECT_NE(owner.edited[0], owner.edited[2]);
  EXPECT_EQ(owner.override_, -1);  // restored after each run
  // Four confirmed runs leave three entries: Japanese and Spanish in the shared store, Japanese in
  // the own one. The repeated run replaced its entry, and the cancelled French one added none.
  EXPECT_EQ(pending.PendingCount(false), 2u);
  EXPECT_EQ(pending.PendingCount(true), 1u);

  // OK with the own store chosen and another pair: the store first, own then shared options,
  // the pair last.
  owner.log.clear();
  // Both arguments differ from what the owner has, local being false and the pair English to
  // Japanese, so the store and the pair are written as well as the options.
  pending.Save(true, "English to Spanish");
  EXPECT_EQ(owner.log,
            (std::vector<std::string>{"store own", "save Engine for English to Japanese own",
                                      "save Engine for English to Japanese shared",
                                      "save Engine for English to Spanish shared", "pair English to Spanish"}));
  // The saved objects are the very ones the editor changed, not reloaded copies: run 2 was the own
  // store's, run 0 the shared one's.
  EXPECT_EQ(owner.saved[0], owner.edited[2]);
  EXPECT_EQ(owner.saved[1], owner.edited[0]);
}

TEST(PendingEnginePreferencesTest, TheOverrideIsRestoredWhenTheEditorFails) {
  EnginesPageRecordingOwner owner;
  // A value other than the default -1, so that restoring the earlier value can be told from a
  // plain reset to -1.
  owner.override_ = 1;
  owner.failEditor = true;
  PendingEnginePreferences pending(&owner, Resolve);
  // The run asks for the shared store, so the override goes from 1 to 0 before the editor throws.
  // The exception must reach the caller with the 1 put back.
  EXPECT_THROW(pending.EditOptions("English to Japanese", false, nullptr), std::runtime_error);
  EXPECT_EQ(owner.override_, 1);
  // Options count as pending only after a confirmed run, so those loaded for the failed one are
  // dropped.
  EXPECT_EQ(pending.PendingCount(false), 0u);
}

TEST(PendingEnginePreferencesTest, SavingWithNothingChangedWritesNothingAndWithoutOwnerNothingHappens) {
  EnginesPageRecordingOwner owner;
  {
    PendingEnginePreferences pending(&owner, Resolve);
    // The editor confirms here, so an option is pending when the object goes out of scope.
    pending.EditOptions("English to Japanese", false, nullptr);
    // The sheet is cancelled: the page goes without Save.
  }
  owner.log.clear();
  PendingEnginePreferences pending(&owner, Resolve);
  // This object has no options of its own, and the store and pair passed equal the owner's current
  // ones, so there is no difference to write.
  pending.Save(false, "English to Japanese");
  EXPECT_TRUE(owner.log.empty());

  PendingEnginePreferences ownerless(nullptr, Resolve);
  // With a null owner there is nobody to load from or show an editor, so the call reports "not
  // confirmed" instead of failing.
  EXPECT_FALSE(ownerless.EditOptions("English to Japanese", false, nullptr));
  ownerless.Save(true, "x");
}

TEST(PendingEnginePreferencesTest, DetailsOfTheConfiguredEngine) {
  // The text comes from the description's detailed version call, reached through the resolver
  // passed in.
  EXPECT_EQ(ConfiguredEngineDetails("English to Japanese", Resolve), "Version 1 of English to Japanese");
  EXPECT_EQ(ConfiguredEngineDetails("", Resolve), "");        // no engine
  EXPECT_EQ(ConfiguredEngineDetails("Broken", Resolve), "");  // the description fails
  EXPECT_EQ(ConfiguredEngineDetails("x",
                                    [](const std::string&) -> EngineSpecificationRef {
                                      // The resolver itself may throw when the locator cannot be
                                      // created; that too ends in an empty text, so callers need
                                      // not catch it.
                                      throw TranslationEngineLocatorCreationError{E_FAIL};
                                    }),
            "");
}

}  // namespace
