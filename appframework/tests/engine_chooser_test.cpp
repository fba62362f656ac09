// Tests of the language-pair chooser's texts.
#include "appframework/engine_chooser.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"

namespace {

// Checks the chooser from its text helpers up to the choice itself, using fakes in place of the
// real owner and engines. A pair such as "English to Japanese" is split into names, label and
// bitmap name; the chooser filters a supplied list of pairs by the owner's status and keeps one as
// current. The chooser tests run in sequence on one object, so the offered list, current pair and
// redraw count carry over from step to step. The last tests cover the menu's position and where an
// engine's target language comes from.
TEST(EngineChooserTextsTest, NamesLabelsAndBitmapsOfPairs) {
  struct Case {
    const char* pair;
    const char* source;
    const char* target;
    const char* bitmap;
    const char* label;
  } cases[] = {
      {"English to Japanese", "English", "Japanese", "LanguagePickerBM_EnglishJapanese", "E->J"},
      {"Spanish to English", "Spanish", "English", "LanguagePickerBM_SpanishEnglish", "S->E"},
      {"Klingon", "Klingon", "Klingon", "LanguagePickerBM_KlingonKlingon", "K->K"},
      {"", "", "", "LanguagePickerBM_Unknown", "?->?"},
  };
  // A text without " to " serves as both source and target, as Klingon shows, and an empty one
  // gives empty names but still a usable label and bitmap name.
  for (const Case& c : cases) {
    EXPECT_EQ(GetSourceLanguageName(c.pair), c.source) << c.pair;
    EXPECT_EQ(GetTargetLanguageName(c.pair), c.target) << c.pair;
    EXPECT_EQ(GetPairBitmapName(c.pair), c.bitmap) << c.pair;
    EXPECT_EQ(GetEngineConfigLabel(c.pair), c.label) << c.pair;
  }
}

// An owner whose statuses and pair the test sets; it records the pairs it is given.
class PairOwner : public EngineChooserOwner {
 public:
  zr::ComPtr<IDispatch> GetEnginePreferences(const EngineSpecificationRef&) override { return nullptr; }
  void PutEnginePreferences(const EngineSpecificationRef&, IDispatch*) override {}
  bool ShowEngineOptionsEditor(const EngineSpecificationRef&, IDispatch*, EditorOwnerWindow*) override { return false; }
  std::string GetCurrentLanguagePair() override {
    // Stands for an owner that cannot answer; the chooser has to absorb this exception.
    if (fail) throw std::runtime_error("no pair");
    return pair;
  }
  void SetCurrentLanguagePair(const std::string& value) override { set.push_back(value); }
  // Looks up by source language alone. A language not in the map is added with status 0, which
  // keeps its pair out of the offered list.
  int GetEngineStatus(const std::string& source, const std::string&) override { return status[source]; }
  std::string pair;
  bool fail = false;
  std::map<std::string, int> status;
  std::vector<std::string> set;
};

class CountingChooser : public EngineChooser {
 public:
  using EngineChooser::EngineChooser;
  // Counts calls of the overridden Redraw, so a test can tell a real change of choice from an
  // ignored one.
  int redraws = 0;

 protected:
  void Redraw() override { ++redraws; }
};

TEST(EngineChooserTest, OffersPairsByStatusPicksTheFirstUsableAndIgnoresGreyedOrSameChoices) {
  // Declared before the chooser, so it is destroyed after it; the chooser holds only a pointer to
  // it.
  PairOwner owner;
  // Status 0 drops a pair from the list, 1 offers it greyed, and 2 offers it as usable.
  owner.status = {{"English", 1}, {"Spanish", 0}, {"French", 2}, {"German", 2}};
  CountingChooser chooser([] {
    return std::vector<std::string>{"English to Japanese", "Spanish to English", "French to English",
                                    "German to English"};
  });
  chooser.SetOwner(&owner);
  EXPECT_EQ(chooser.OfferedPairs(),
            (std::vector<std::string>{"English to Japanese", "French to English", "German to English"}));
  // Indexes count the offered pairs, not the supplied ones: with Spanish dropped, 0 is English, 1
  // French and 2 German.
  EXPECT_FALSE(chooser.IsUsable(0));
  EXPECT_EQ(chooser.GetCurrentLanguagePair(), "French to English");  // the owner has none
  EXPECT_EQ(chooser.redraws, 1);

  chooser.ChooseEngineAt(0);  // greyed
  chooser.ChooseEngineAt(1);  // already current
  chooser.ChooseEngineAt(7);  // no such item
  EXPECT_TRUE(owner.set.empty());
  // The one accepted choice tells the owner and redraws once, which takes the count from 1 to 2.
  chooser.ChooseEngineAt(2);
  EXPECT_EQ(owner.set, std::vector<std::string>{"German to English"});
  EXPECT_EQ(chooser.GetCurrentLanguagePair(), "German to English");
  EXPECT_EQ(chooser.redraws, 2);

  // The owner's own pair wins; an owner that fails counts as having none.
  owner.pair = "English to Japanese";
  // The owner's pair is taken although its status of 1 makes it greyed; usability matters only
  // when the chooser picks by itself.
  chooser.RefreshCurrentEngine();
  EXPECT_EQ(chooser.GetCurrentLanguagePair(), "English to Japanese");
  owner.fail = true;
  chooser.RefreshCurrentEngine();
  // The fallback is the first usable pair again, not the German one chosen earlier.
  EXPECT_EQ(chooser.GetCurrentLanguagePair(), "French to English");
}

TEST(EngineChooserTest, WithoutUsablePairsOrWithoutOwnerTheChoiceStaysEmptyOrTakesTheFirst) {
  PairOwner owner;
  owner.status = {{"English", 1}};
  EngineChooser greyed([] { return std::vector<std::string>{"English to Japanese"}; });
  greyed.SetOwner(&owner);
  // The only offered pair is greyed, so nothing is picked and the label helper gets an empty text.
  EXPECT_EQ(greyed.GetCurrentLanguagePair(), "");
  EXPECT_EQ(GetEngineConfigLabel(greyed.GetCurrentLanguagePair()), "?->?");

  EngineChooser ownerless([] { return std::vector<std::string>{"English to Japanese"}; });
  // With no owner there is no status to ask for, so the pair is offered and counts as usable.
  ownerless.Update();
  EXPECT_EQ(ownerless.GetCurrentLanguagePair(), "English to Japanese");

  EngineChooser none([] { return std::vector<std::string>{}; });
  none.Update();
  EXPECT_TRUE(none.OfferedPairs().empty());
}

TEST(EngineChooserTest, TheMenuOpensWithTheCurrentPairOverTheButtonAndStaysOnTheWorkArea) {
  struct Case {
    const char* name;
    int originY, current, count, workBottom;
    bool autoHide;
    int x, y;
  } cases[] = {
      {"first of five", 500, 0, 5, 1000, false, 84, 496},
      {"fourth of five opens 48 pixels higher", 500, 3, 5, 1000, false, 84, 448},
      {"no current pair: the count", 500, 5, 5, 1000, false, 84, 416},
      {"above the screen", 20, 3, 5, 1000, false, 84, 0},
      {"below the work area", 950, 0, 5, 1000, false, 84, 896},
      {"an auto-hiding bar lifts it further", 950, 0, 5, 1000, true, 84, 856},
      {"never above the screen", 100, 0, 80, 1000, true, 84, 0},
  };
  for (const Case& c : cases) {
    // The menu starts 16 pixels left of and 4 above the origin, then rises 16 per item before the
    // current one: 500 - 4 - 3 * 16 = 448. With five items near the bottom, y becomes 896, which
    // is 104 above the work area's end at 1000, and an auto-hiding bar takes off 40 more. The
    // limit at 0 is applied last, so a menu of 80 items starts at the top even if it runs past the
    // bottom.
    MenuPosition at = EngineMenuPosition(100, c.originY, c.current, c.count, c.workBottom, c.autoHide);
    EXPECT_EQ(at.x, c.x) << c.name;
    EXPECT_EQ(at.y, c.y) << c.name;
  }
}

// An engine that names its target language, or fails with `failure`.
class NamingEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine2>> {
 public:
  HRESULT get_TargetLanguageName(BSTR* value) override {
    // On failure the out value is left unset, so a caller must check the result before reading it.
    if (FAILED(failure)) return failure;
    *value = SysAllocString(u"Spanish");
    return S_OK;
  }
  HRESULT failure = S_OK;
};
// Offers only the first engine interface, so asking it for ITranslationEngine2 fails.
class OldestEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine>> {};
class TargetSpecification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  HRESULT get_TargetLanguage(BSTR* value) override {
    *value = SysAllocString(u"Japanese");
    return S_OK;
  }
};

TEST(EngineTargetLanguageTest, DescriptionFirstThenTheEngineElseItsFailure) {
  auto naming = zr::MakeObject<NamingEngine>();
  auto spec = zr::MakeObject<TargetSpecification>();
  // The description wins over the engine.
  EXPECT_EQ(GetEngineTargetLanguageName(
                TranslationEngineObjectSuite(naming.Get(), nullptr, EngineSpecificationRef(spec.Get()))),
            u"Japanese");
  // An empty specification has no target language to give, so the engine is asked instead.
  EXPECT_EQ(GetEngineTargetLanguageName(TranslationEngineObjectSuite(naming.Get(), nullptr, {})), u"Spanish");

  auto failing = zr::MakeObject<NamingEngine>();
  failing->failure = E_FAIL;
  auto oldest = zr::MakeObject<OldestEngine>();
  struct Case {
    const char* name;
    IDispatch* engine;
    HRESULT thrown;
  } cases[] = {
      {"failing engine", failing.Get(), E_FAIL},
      {"no engine", nullptr, E_NOINTERFACE},
      {"engine of the first interface only", oldest.Get(), E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    // The expected codes are failures, so S_OK left in place shows that nothing was thrown.
    HRESULT thrown = S_OK;
    try {
      // A null engine and one lacking the newer interface end in the same E_NOINTERFACE; an
      // engine's own failure code comes through unchanged.
      GetEngineTargetLanguageName(TranslationEngineObjectSuite(c.engine, nullptr, {}));
    } catch (const zr::ComError& error) {
      thrown = error.Result();
    }
    EXPECT_EQ(thrown, c.thrown) << c.name;
  }
}

}  // namespace
