// The pad's translating without windows: the wait after typing on a fake clock, the engine
// started once with the engine form of the text, sentence records from the engine's word arrays,
// their look-ups across CR LF, the highlight ranges, the hover's lines, the status texts and the
// check of the shared engine choice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "client/ui_language.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_engine_owner.h"
#include "translationpad/pad_registry_watch.h"
#include "translationpad/pad_texts.h"
#include "translationpad/pad_translation.h"
#include "translationpad/smart_cut_paste.h"
#include "translationpad/tests/fake_pad_engine.h"
#include "comdata/line_ends.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/connection.h"
#include "platform/registry/temporary_registry.h"

namespace glanceword {

namespace {

// Keeps both panes as strings and records the calls made to it. Changing the source here notifies
// nobody, so a test that edits it directly must call NoteSourceTextChanged itself. Source text is
// held with single LF line ends, as the pane has it.
class FakePanes : public PadPanes {
 public:
  std::u16string SourcePaneText() override { return source; }
  void PutSourcePaneText(const std::u16string& text) override { source = text; }
  void ClearTranslationPane() override { translation.clear(); }
  void AppendTranslation(const std::u16string& text) override {
    // Stands for a pane failing in the middle of the engine's callback, with an exception that is
    // not a ComError.
    if (appendThrows) throw std::runtime_error("pane gone");
    translation += text;
  }
  // Only notes the request. No timer runs, so a test has to move the clock and call the idle work
  // itself.
  void WakeIdleIn(uint32_t milliseconds) override { wakeUps.push_back(milliseconds); }
  void EngineStatusChanged() override { ++statusChanges; }
  void RemoveHoverWindow() override {}
  void ShowTranslationAlert(const std::string& text) override { alerts.push_back(text); }
  void NoteSourceCut() override { ++cuts; }

  std::u16string source, translation;
  int cuts = 0;
  std::vector<uint32_t> wakeUps;
  std::vector<std::string> alerts;
  int statusChanges = 0;
  bool appendThrows = false;
};

// The pad's engine owner, noting what the person is told of a lost engine.
class TellingOwner : public PadEngineOwner {
 public:
  TellingOwner() : PadEngineOwner(false) {}
  void NoteEngineLost(EngineLoss loss) override { told.push_back(loss); }
  std::vector<EngineLoss> told;
};

// Runs a real PadTranslation against a fake engine, fake panes and a clock that moves only when a
// test changes now_. The panes, the owner and the clock value are declared before pad_, which uses
// them, so they are built earlier and destroyed later.
class PadTranslationTest : public ::testing::Test {
 protected:
  PadTranslationTest() : pad_(owner_, panes_, [this] { return now_; }) {
    engine_ = zr::MakeObject<fake_pad::Engine>();
    engine_->preferences = zr::MakeObject<fake_pad::Preferences>();
    // The null is the engine's description, which these tests do not need.
    owner_.SetEngineObjects(static_cast<IDispatch*>(engine_.Get()), engine_->preferences.Get(), nullptr);
  }
  // The user types one character.
  void Type(char16_t c) {
    panes_.source += c;
    pad_.NoteSourceTextChanged();
  }
  void Idle() { pad_.DoIdleWork(true); }

  zr::TemporaryRegistry registry_;
  FakePanes panes_;
  TellingOwner owner_;
  uint32_t now_ = 5000;
  PadTranslation pad_;
  zr::ComPtr<fake_pad::Engine> engine_;
};

TEST_F(PadTranslationTest, TypingStartsOneTranslation750MillisecondsAfterTheLastChange) {
  // Twelve characters 100 ms apart take 1200 ms, longer than the 750 ms wait. No start during the
  // loop shows that every change begins the wait anew.
  for (char16_t c : std::u16string(u"I saw a man.")) {
    Type(c);
    now_ += 100;
    Idle();
  }
  EXPECT_EQ(engine_->starts, 0);
  // The loop ends 100 ms after the last character, so this makes 649 ms and leaves 750 - 649 = 101
  // ms, the wake-up asked for below.
  now_ += 549;
  Idle();
  EXPECT_EQ(engine_->starts, 0);
  // The pad asks to be woken when the wait is over instead of spinning.
  EXPECT_EQ(panes_.wakeUps.back(), 101u);
  now_ += 101;
  Idle();
  EXPECT_EQ(engine_->starts, 1);
  EXPECT_EQ(pad_.Status(), kEngineTranslating);
  // A further idle pass while the engine works must not start the same text again.
  Idle();
  EXPECT_EQ(engine_->starts, 1);
  EXPECT_EQ(engine_->lastSource, u"I saw a man.");
  // The engine's HTML preference has to be set to "0" for the pad's plain text; the null check
  // keeps a missing preferences object from crashing the test.
  EXPECT_EQ(engine_->preferences.Get()
                ? static_cast<fake_pad::Preferences*>(engine_->preferences.Get())->values[u"HTML"]
                : u"",
            u"0");
}

// The tick count is 32 bits wide and starts 256 ms before it wraps, so after 700 ms it reads 444.
// Elapsed time must come from an unsigned subtraction, which still gives 700 and, after the next
// step, exactly 750, where the wait is over.
TEST_F(PadTranslationTest, TheWaitIsMeasuredAcrossTheClockWrap) {
  now_ = 0xFFFFFF00u;
  Type(u'a');
  now_ += 700;  // wrapped past zero
  Idle();
  EXPECT_EQ(engine_->starts, 0);
  now_ += 50;
  Idle();
  EXPECT_EQ(engine_->starts, 1);
}

TEST_F(PadTranslationTest, SetSourceTextTranslatesAtOnceUnlessTheTextIsTheSame) {
  // Mixes CR LF and a lone CR. The pane gets LF for both, while the engine form has CR LF
  // throughout, including where the input had only CR.
  pad_.SetSourceText(u"One.\r\nTwo.\rThree.");
  EXPECT_EQ(panes_.source, u"One.\nTwo.\nThree.");
  EXPECT_EQ(pad_.GetEngineSourceText(), u"One.\r\nTwo.\r\nThree.");
  // The clock has not moved since the text was set, so a start here proves that SetSourceText
  // skips the typing wait.
  Idle();
  ASSERT_EQ(engine_->starts, 1);
  EXPECT_EQ(engine_->lastSource, u"One.\r\nTwo.\r\nThree.");
  engine_->Deliver();
  Idle();
  EXPECT_EQ(pad_.Status(), kEngineIdle);
  // Differs from the first text in its line ends alone. Since the pane form is equal, nothing is
  // started and nothing is left pending.
  pad_.SetSourceText(u"One.\nTwo.\nThree.");
  Idle();
  EXPECT_EQ(engine_->starts, 1);
  EXPECT_FALSE(pad_.Pending());
}

// An engine that says nothing for the call time limit while it translates is given up: the
// translation ends instead of showing "Translating..." for ever, the engine is let go without a
// call to it and the person is told once; what it writes later reaches no pane.
TEST_F(PadTranslationTest, ATranslationWhoseEngineStaysSilentForTheCallLimitEnds) {
  pad_.SetSourceText(u"I saw a man.");
  Idle();
  ASSERT_EQ(engine_->starts, 1);
  ASSERT_EQ(pad_.Status(), kEngineTranslating);
  EXPECT_EQ(panes_.wakeUps.back(), PadTranslation::kWatchMilliseconds) << "watched while it runs";
  // One millisecond short of the limit the translation still counts as running; the next step
  // reaches the limit exactly, and that is already enough to give the engine up.
  now_ += zr::rpc::CallTimeLimit() - 1;
  Idle();
  EXPECT_EQ(pad_.Status(), kEngineTranslating);
  EXPECT_TRUE(owner_.told.empty());
  now_ += 1;
  Idle();
  EXPECT_EQ(pad_.Status(), kNoEngine);
  EXPECT_EQ(owner_.told, std::vector<EngineLoss>{EngineLoss::kNotAnswering});
  EXPECT_FALSE(owner_.GetSuite().HeldEngine());
  EXPECT_FALSE(pad_.Failed()) << "no \"Error\": the next text may start a new engine";
  // The fixture's own reference keeps the fake alive after the owner has dropped it, so it can
  // still write late, as a slow engine process would.
  engine_->Deliver();
  Idle();
  EXPECT_EQ(panes_.translation, u"");
  EXPECT_EQ(owner_.told.size(), 1u);
}

// The pad takes at most kMaxSourceText characters of a text at a time: a longer one is cut at a
// blank before the limit, the window is told, and the engine gets the text as the pane holds it.
TEST_F(PadTranslationTest, ATextLongerThanThePadTakesIsCutAndTheWindowSaysSo) {
  std::u16string text;
  while (text.size() < kMaxSourceText + 5000) text += u"I saw a man.\n";
  pad_.SetSourceText(text);
  EXPECT_EQ(panes_.cuts, 1);
  ASSERT_LE(panes_.source.size(), kMaxSourceText);
  // The cut looks for a blank close to the limit, so fewer than 300 characters of the allowed
  // length are lost.
  EXPECT_GT(panes_.source.size(), kMaxSourceText - 300);
  EXPECT_TRUE(panes_.source.back() == u' ' || panes_.source.back() == u'\n') << "cut after a blank";
  Idle();
  ASSERT_EQ(engine_->starts, 1);
  // The limit counts pane characters. The engine form may be longer than it, because each LF
  // becomes CR LF.
  EXPECT_EQ(engine_->lastSource, NewlineToNative(panes_.source));
  pad_.SetSourceText(u"I saw a man.");
  EXPECT_EQ(panes_.cuts, 1) << "a text that fits is taken whole";
}

TEST_F(PadTranslationTest, AnEmptyTextCallsNoEngine) {
  panes_.translation = u"old";
  // A character is typed and removed again so that a change is pending. When the wait ends the
  // text is empty: the old translation must go, but the engine is not called.
  Type(u'x');
  panes_.source.clear();
  pad_.NoteSourceTextChanged();
  now_ += 800;
  Idle();
  EXPECT_EQ(engine_->starts, 0);
  EXPECT_EQ(panes_.translation, u"");
}

// The flag holds back even a text whose wait is over, and the status reads "Error" although the
// engine is idle. Once it is cleared, StartTranslation works directly, without another wait or
// idle pass.
TEST_F(PadTranslationTest, TheFailureFlagBlocksTranslationsUntilCleared) {
  pad_.SetFailed(true);
  EXPECT_EQ(EngineStatusText(kEngineIdle, pad_.Failed(), 0), "Error");
  Type(u'a');
  now_ += 800;
  Idle();
  EXPECT_EQ(engine_->starts, 0);
  pad_.SetFailed(false);
  pad_.StartTranslation();
  EXPECT_EQ(engine_->starts, 1);
}

TEST_F(PadTranslationTest, SentencesBecomeRecordsWhosePairsLieInsideThem) {
  pad_.SetSourceText(u"I saw a man.\nHe ran.");
  Idle();
  engine_->Deliver();
  // The fake engine puts each sentence in corner brackets and each word in square ones. The line
  // end between the sentences arrives in the pane as a single LF.
  EXPECT_EQ(panes_.translation, u"「[I][saw][a][man]」\n「[He][ran]」");
  const auto& records = pad_.Records().Records();
  ASSERT_EQ(records.size(), 2u);
  // The first record keeps its CR LF, so the records joined together give the engine text without
  // a gap, and a sentence's start is the sum of the lengths before it.
  EXPECT_EQ(records[0].source, u"I saw a man.\r\n");
  EXPECT_EQ(records[1].source, u"He ran.");
  EXPECT_EQ(records[0].pairs.size(), 4u);
  // "man" in the source pane; "ran" across the line end.
  LineEndOffsetMap sourceMap(panes_.source);
  SentenceLookup man = pad_.Records().Find(PaneSide::kSource, sourceMap.ToEngine(8));
  EXPECT_EQ(man.sourceWord, u"man");
  EXPECT_EQ(man.targetWord, u"man");
  EXPECT_EQ(man.sentence, 0);
  // Pane position 16 is the "r" of "ran" and becomes engine position 17, one further for the CR
  // before it. The look-up answers in engine positions, so the word's start has to go back through
  // ToPane.
  SentenceLookup ran = pad_.Records().Find(PaneSide::kSource, sourceMap.ToEngine(16));
  EXPECT_EQ(ran.sentence, 1);
  EXPECT_EQ(ran.sourceWord, u"ran");
  EXPECT_EQ(sourceMap.ToPane(ran.sourceWordStart), 16u);
}

// Without word arrays there is no telling which source text belongs to a sentence. The translation
// is still shown, but record keeping stops and look-ups have nothing to find.
TEST_F(PadTranslationTest, TextWithoutSentenceInformationLeavesNoRecords) {
  engine_->writeCharactersOnly = true;
  pad_.SetSourceText(u"I saw a man. He ran.");
  Idle();
  engine_->Deliver();
  EXPECT_EQ(panes_.translation, u"「[I][saw][a][man]」「[He][ran]」");
  EXPECT_TRUE(pad_.Records().Records().empty());
  EXPECT_FALSE(pad_.Records().Keeping());
}

// Bad arrays cost the look-ups and no more: the text is shown and no alert appears, unlike a
// failure of the pane itself in the next test.
TEST_F(PadTranslationTest, MalformedArraysEndRecordKeepingButTheTextArrives) {
  engine_->malformedArrays = true;
  pad_.SetSourceText(u"I saw a man.");
  Idle();
  engine_->Deliver();
  EXPECT_EQ(panes_.translation, u"「[I][saw][a][man]」");
  EXPECT_TRUE(pad_.Records().Records().empty());
  EXPECT_TRUE(panes_.alerts.empty());
}

TEST_F(PadTranslationTest, AFailureWhileWritingASentenceIsReportedAndStopsTranslating) {
  panes_.appendThrows = true;
  pad_.SetSourceText(u"I saw a man.");
  Idle();
  // The exception has to be caught within the callback, since it must not pass through to the
  // engine. The person sees one alert, and the failure flag then holds back further translations.
  engine_->Deliver();
  ASSERT_EQ(panes_.alerts.size(), 1u);
  EXPECT_EQ(panes_.alerts[0], "Unknown error processing WriteSentece callback from translation engine");
  EXPECT_TRUE(pad_.Failed());
}

TEST_F(PadTranslationTest, AStoppedTranslationDeliversNothing) {
  pad_.SetSourceText(u"I saw a man.");
  Idle();
  // A change to the source ends the running translation at once: no idle pass lies between this
  // and the delivery, yet neither text nor records arrive.
  Type(u'x');
  engine_->Deliver();
  EXPECT_EQ(panes_.translation, u"");
  EXPECT_TRUE(pad_.Records().Records().empty());
}

// Records over CR LF texts built by hand: two sentences, the first ending in a line end.
SentenceRecords TwoSentencesWithLineEnds() {
  SentenceRecords records;
  // Word entries are {start, length}, counted within their own sentence and in engine form. In
  // "X\r\nY" the Y therefore stands at 3. This source is 8 characters long with its CR LF, so the
  // second sentence begins at engine position 8.
  SentenceRecord first{u"Ab cd.\r\n", u"X\r\nY", {}};
  SharedWordEntry ab, cd;
  ab.sourceWords = {{0, 2}};
  ab.targetWords = {{0, 1}};
  cd.sourceWords = {{3, 2}};
  cd.targetWords = {{3, 1}};
  first.pairs = {ab, cd};
  SentenceRecord second{u"Ef.", u"Z", {}};
  SharedWordEntry ef;
  ef.sourceWords = {{0, 2}};
  ef.targetWords = {{0, 1}};
  second.pairs = {ef};
  records.Append(first);
  records.Append(second);
  return records;
}

TEST(SentenceRecordsTest, LookUpsOverCRLFTextsLetTheLaterSentenceWinAtABoundary) {
  SentenceRecords records = TwoSentencesWithLineEnds();
  const std::u16string sourcePane = u"Ab cd.\nEf.";
  LineEndOffsetMap map(sourcePane);
  // Pane position 7 maps to engine position 8, where the first sentence ends and the second
  // begins, and belongs to the second. A word excludes its end, so 2, just after "Ab", finds none.
  // The end of the whole text, 10, still belongs to the last sentence; 11 is outside and gives -1.
  struct Case {
    uint32_t panePosition;
    int sentence;
    std::u16string word;
  } cases[] = {{0, 0, u"Ab"}, {1, 0, u"Ab"}, {2, 0, u""},  {3, 0, u"cd"}, {6, 0, u""},
               {7, 1, u"Ef"}, {8, 1, u"Ef"}, {10, 1, u""}, {11, -1, u""}};
  for (const Case& c : cases) {
    SentenceLookup found = records.Find(PaneSide::kSource, map.ToEngine(c.panePosition));
    EXPECT_EQ(found.sentence, c.sentence) << c.panePosition;
    EXPECT_EQ(found.sourceWord, c.word) << c.panePosition;
  }
  // The translation side: "X\r\nY" then "Z"; position 4 is both the end of the first and the
  // start of the second.
  LineEndOffsetMap target(u"X\nYZ");
  // Pane position 3 is engine position 4. A look-up from the translation side fills in the source
  // word too, so either pane can drive the other.
  SentenceLookup z = records.Find(PaneSide::kTranslation, target.ToEngine(3));
  EXPECT_EQ(z.sentence, 1);
  EXPECT_EQ(z.targetWord, u"Z");
  EXPECT_EQ(z.sourceWord, u"Ef");
}

// Each LF in the pane stands for a CR LF pair and maps to the LF of it, as pane 1 does to engine
// 2. Both engine positions of the pair lead back to the same pane position, so going there and
// back from the pane loses nothing.
TEST(SentenceRecordsTest, OffsetMapsMeetAtLineEnds) {
  LineEndOffsetMap map(u"a\nb\n\nc");
  const uint32_t pane[] = {0, 1, 2, 3, 4, 5, 6};
  const uint32_t engine[] = {0, 2, 3, 5, 7, 8, 9};
  for (size_t i = 0; i < std::size(pane); ++i) {
    EXPECT_EQ(map.ToEngine(pane[i]), engine[i]) << i;
    EXPECT_EQ(map.ToPane(engine[i]), pane[i]) << i;
  }
  EXPECT_EQ(map.ToPane(1), 1u) << "the CR of the first line end";
}

TEST(SentenceRecordsTest, HighlightMarksTheSentenceAndTheWordInBothPanes) {
  SentenceRecords records = TwoSentencesWithLineEnds();
  LineEndOffsetMap source(u"Ab cd.\nEf."), target(u"X\nYZ");
  // Marks are the sentence's range and then the word's, in pane positions with the end excluded;
  // an empty second range means no single word was hit.
  struct Case {
    uint32_t start, end;
    PaneHighlight sourceMarks, targetMarks;
  } cases[] = {
      {3, 3, {{0, 7}, {3, 5}}, {{0, 3}, {2, 3}}},  // the caret in "cd"
      {3, 5, {{0, 7}, {3, 5}}, {{0, 3}, {2, 3}}},  // "cd" selected
      {0, 5, {{0, 7}, {}}, {{0, 3}, {}}},          // two words: only the sentence
      {2, 2, {{0, 7}, {}}, {{0, 3}, {}}},          // a space: only the sentence
      {7, 9, {{7, 10}, {7, 9}}, {{3, 4}, {3, 4}}},
  };
  for (const Case& c : cases) {
    // The selection's end is exclusive. For 3 to 5, position 5 already lies behind "cd", so the
    // last look-up must go by the character before it for both ends to meet in one word.
    SelectionLookups found = LookUpSelection(records, PaneSide::kSource, c.start, c.end, source);
    EXPECT_EQ(HighlightRanges(records, found.first, found.last, PaneSide::kSource, source), c.sourceMarks)
        << c.start << "-" << c.end;
    EXPECT_EQ(HighlightRanges(records, found.first, found.last, PaneSide::kTranslation, target), c.targetMarks)
        << c.start << "-" << c.end;
  }
}

TEST(SentenceRecordsTest, TakingSourceCharactersStopsAtTheEnd) {
  SentenceRecords records;
  // Six characters taken four at a time give four, then two, then none: a count larger than what
  // is left is cut to the rest.
  records.Start(u"abcdef");
  EXPECT_EQ(records.TakeSourceCharacters(4), u"abcd");
  EXPECT_EQ(records.TakeSourceCharacters(4), u"ef");
  EXPECT_EQ(records.TakeSourceCharacters(4), u"");
}

TEST(SentenceRecordsTest, PairsReachingOutsideTheirSentenceAreDropped) {
  SentenceRecords records;
  records.Start(u"Ab cd.");
  SharedWordEntry inside, outside;
  inside.sourceWords = {{0, 2}};
  inside.targetWords = {{0, 1}};
  // Starts at 3 and runs for 9, reaching 12 in a sentence of 6 characters. Using it unchecked
  // would read past the sentence.
  outside.sourceWords = {{3, 9}};
  outside.targetWords = {{0, 1}};
  SentenceWordArrays arrays;
  PackSentenceWordInfo({inside, outside}, arrays);
  // The engine claims 100 characters where 6 remain. The sentence gets those 6, and the pairs are
  // checked against that length, not against the claim.
  records.WriteSentence(arrays.Data(), 100, u"XY");
  ASSERT_EQ(records.Records().size(), 1u);
  EXPECT_EQ(records.Records()[0].source, u"Ab cd.");
  EXPECT_EQ(records.Records()[0].pairs.size(), 1u);
  // A sentence that consumed nothing ends record keeping.
  records.WriteSentence(arrays.Data(), 0, u"Z");
  EXPECT_FALSE(records.Keeping());
  EXPECT_EQ(records.Records().size(), 1u);
}

TEST(PadTextsTest, HoverLinesAndStatusTexts) {
  EXPECT_EQ(HoverTexts(u"男", {}), (std::vector<std::u16string>{u"男"}));
  // The word appears once although the list repeats it, and the line of dashes is there only
  // because another word follows.
  EXPECT_EQ(HoverTexts(u"男", {u"男", u"人"}), (std::vector<std::u16string>{u"男", u"-------", u"人"}));
  // The order of precedence shows in the first and last rows: a missing engine hides the failure,
  // and a failure hides the running translation.
  struct Case {
    int status;
    bool failed;
    const char* texts[3];
  } cases[] = {
      {kNoEngine, true, {"No Translation Engine", "翻訳エンジンアンロード", "No hay máquina de traducción"}},
      {kEngineIdle, false, {"Idle", "待機中", "Inactivo"}},
      {kEngineTranslating, false, {"Translating...", "翻訳中...", "Traduciendo..."}},
      {kEngineTranslating, true, {"Error", "エラー", "Error"}},
  };
  for (const Case& c : cases)
    for (int language = 0; language < 3; ++language)
      EXPECT_EQ(EngineStatusText(c.status, c.failed, language), c.texts[language]);
}

// A description that answers only its full name ("" answers a failure).
class NamedSpecification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  explicit NamedSpecification(std::u16string name) : name_(std::move(name)) {}
  HRESULT get_FullName(BSTR* value) override {
    if (name_.empty()) return E_FAIL;
    *value = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
    return S_OK;
  }
  HRESULT get_LanguagePair(BSTR* value) override {
    *value = SysAllocString(u"English to Japanese");
    return S_OK;
  }

 private:
  std::u16string name_;
};

class CountingOwner : public PadEngineOwner {
 public:
  CountingOwner() : PadEngineOwner(false) {}
  void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) override {
    // Counted before the switch is tried, so a notification is seen even when the description
    // turns out to be unreadable.
    ++changes;
    try {
      // Makes the chosen engine the current one, so the next check compares against the new name
      // and finds no difference.
      if (!spec.Empty()) SwitchToEngine(spec);
    } catch (const zr::ComError&) {
      // an unreadable description stays out
    }
  }
  int changes = 0;
};

TEST(CheckEngineChangedTest, EqualDifferentAndUnreadableNames) {
  zr::TemporaryRegistry registry;
  GlancewordPrefFile().SetStringValue("CurrentLanguagePair", "English to Japanese");
  CountingOwner owner;
  auto inUse = zr::MakeObject<NamedSpecification>(u"Verbatrix 1.0");
  owner.SetEngineObjects(nullptr, nullptr, static_cast<IDispatch*>(inUse.Get()));
  // Counting starts here, so whatever setting the objects caused does not enter the total.
  owner.changes = 0;
  std::u16string chosen = u"Verbatrix 1.0";
  // The resolver captures chosen by reference: assigning to it later changes what the next check
  // finds.
  owner.SetResolver([&](const std::string&) {
    if (chosen == u"throw") throw std::runtime_error("no locator");
    return EngineSpecificationRef(static_cast<IDispatch*>(zr::MakeObject<NamedSpecification>(chosen).Get()));
  });
  EXPECT_FALSE(owner.CheckEngineChanged());
  EXPECT_EQ(owner.changes, 0);
  chosen = u"Verbatrix 2.0";
  EXPECT_TRUE(owner.CheckEngineChanged());
  EXPECT_EQ(owner.GetCurrentEngineName(), "Verbatrix 2.0");
  EXPECT_FALSE(owner.CheckEngineChanged());
  chosen = u"throw";
  // A choice that cannot be resolved, or whose name cannot be read, counts as changed. That gives
  // the total of 3 below: the new name, the throw and the failed name.
  EXPECT_TRUE(owner.CheckEngineChanged());
  chosen = u"";
  EXPECT_TRUE(owner.CheckEngineChanged());
  EXPECT_EQ(owner.changes, 3);
}

}  // namespace

TEST(PadRegistryWatchTest, AChangedValueIsFlaggedAndWakesTheWindow) {
  zr::TemporaryRegistry registry;
  // Atomic because the watch may call back from another thread while the test polls it, and
  // declared before the watch so that it outlives the callback.
  std::atomic<int> wakes{0};
  PadRegistryWatch watch(kSharedFontSettingsKey, [&] { ++wakes; });
  watch.SetWatchEnabled(true);
  ASSERT_TRUE(watch.Watching());
  // Switching the watch on must not itself count as a change.
  EXPECT_FALSE(watch.TakeChange());
  ZRPrefsFile_FontPrefs().SetStringValue("Japanese", "Noto Sans CJK JP");
  // Polls every 10 ms for at most 500 rounds, about 5 seconds, and leaves at the first wake-up.
  // More than one may come, hence the check for greater than zero.
  for (int i = 0; i < 500 && !wakes; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(wakes.load(), 0);
  EXPECT_TRUE(watch.TakeChange());
  // Taking the change clears the flag, so one change is handled once.
  EXPECT_FALSE(watch.TakeChange());
  watch.SetWatchEnabled(false);
  EXPECT_FALSE(watch.Watching());
}

TEST(SmartCutPasteTest, SpacesAroundWordsStayRight) {
  // A 0 stands for no neighbour, at the start or end of the text. A space is added only on a side
  // where two words would touch, so ", so" after a letter gets none.
  struct Paste {
    char16_t before;
    std::u16string pasted;
    char16_t after;
    std::u16string inserted;
  } pastes[] = {
      {u'a', u"big", u' ', u" big"}, {u' ', u"big", u'm', u"big "}, {u'a', u"big", u'm', u" big "},
      {u' ', u"big", u' ', u"big"},  {0, u"big", 0, u"big"},        {u'a', u", so", u' ', u", so"},
  };
  for (const Paste& p : pastes) EXPECT_EQ(SmartPasteText(p.before, p.pasted, p.after), p.inserted);
  struct Cut {
    uint32_t start, end, cutStart, cutEnd;
  } cuts[] = {
      {2, 5, 2, 6},  // "big" with the space after it
      {6, 9, 5, 9},  // "man" at the end: the space before it
      {0, 1, 0, 2},  // "a" at the start
      {3, 5, 3, 5},  // part of a word: as selected
      {1, 6, 1, 6},  // a space at the start of the selection: as selected
  };
  // Cutting 2 to 6 leaves "a man" and cutting 5 to 9 leaves "a big": one space goes with the word,
  // so neither a double nor a trailing space remains.
  const std::u16string text = u"a big man";
  for (const Cut& c : cuts) {
    CutRange range = SmartCutRange(text, c.start, c.end);
    EXPECT_EQ(range.start, c.cutStart) << c.start;
    EXPECT_EQ(range.end, c.cutEnd) << c.start;
  }
}

}  // namespace glanceword
