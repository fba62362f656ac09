// Tests of the compiled dictionaries as dictionary representations: opening both versions,
// look-up with its callback, prefix iteration, entries, CF families and capabilities.
#include "engine/dictionary/compiled_dictionary.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/dictionary/tests/hex_fixture.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/dictionary/dictionary_exceptions.h"

namespace {

using namespace zr;
namespace fs = std::filesystem;

// Counts the notices a look-up gives about longer entries, so a test can tell no call from one
// call and from repeated calls.
class CountingCallback : public MaybeAnyLongerCallback {
 public:
  void NoteLongerEntries() override { ++calls; }
  int calls = 0;
};

// go (with forms went and gone as CFs), apple, ice cream, idioms and grammatical-form words.
CompiledDictModel Model(CompiledDictVersion v) {
  // Entries are numbered in the order they are added: go 0, went 1, gone 2, apple 3, apples 4, ice
  // cream 5. The extra "Apple" row below names its entry by the number 3, so an entry added before
  // apple would make that row wrong.
  CompiledDictModel m;
  m.dictionaryID = 7;
  m.fieldSet = {5, 0, 0};
  // Adds the entry together with its index row; without the row the word could be reached by
  // iteration but not by look-up.
  auto entry = [&](const std::string& head) {
    m.entries.push_back({head, {}});
    m.indexRows.push_back({head, static_cast<uint32_t>(m.entries.size() - 1)});
    return static_cast<uint32_t>(m.entries.size() - 1);
  };
  // Links both ways: the fine POS names its owner and the entry lists the fine POS. The returned
  // number is signed because it also serves as cfBase, where a negative value means "not a CF".
  auto finePOS = [&](uint32_t e, CompiledFinePOS f) {
    f.owner = e;
    m.finePOSes.push_back(std::move(f));
    m.entries[e].finePOSes.push_back(static_cast<uint32_t>(m.finePOSes.size() - 1));
    return static_cast<int>(m.finePOSes.size() - 1);
  };
  CompiledFinePOS go;
  go.grammarCode = 51;  // VI01
  go.pValue = -3;
  go.grammarStrings = {"__I", "", ""};
  go.tokenFeatures = {{4, 9}};
  CompiledParaphrase iku;
  iku.text = "{\x8d\x73}k-";  // {行}k-
  iku.targetPOS = 182;        // VCik
  iku.translationKey = 11;
  CompiledParaphrase extra;
  extra.text = "{x}";
  extra.extraText = "note";
  extra.hasSemanticSlots = true;
  // Only the middle slot is filled, so a reader that mixed up the slot positions would be noticed.
  extra.semanticSlots[1].code = 2;
  extra.semanticSlots[1].atoms[0] = 198;
  go.paraphrases = {iku, extra};
  const int base = finePOS(entry("go"), go);
  // The CFs get no paraphrases or token features of their own. What the tests read from them in
  // those fields must come from the base, go.
  for (const char* form : {"went", "gone"}) {
    CompiledFinePOS cf;
    cf.grammarCode = 51;
    cf.cfBase = base;
    // Index 6 is flag 7, which only 5.0 files can hold; the writer refuses a 4.0 model that sets
    // it.
    cf.flags[6] = v == CompiledDictVersion::k50;
    finePOS(entry(form), cf);
  }
  CompiledFinePOS noun;
  noun.grammarCode = 22;
  finePOS(entry("apple"), noun);
  finePOS(entry("apples"), noun);
  finePOS(entry("ice cream"), noun);
  m.indexRows.push_back({"Apple", 3});  // a second row for the same entry
  // The 4.0 model carries the same idiom lists but leaves the table out, which gives the
  // capability test a file whose idiom interface must be null.
  m.hasIdiomTable = v == CompiledDictVersion::k50;
  m.idioms[2] = {{"go on", 1}, {"go off", 2}};
  m.grammaticalFormWords = {"be", "was"};
  return m;
}

// Gives each test a directory of real files, because the representations read from a file
// descriptor and not from memory.
class CompiledDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("compiled_dict_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every call writes a new file, d0, d1 and so on, so a test can hold several dictionaries open
  // without one overwriting another's file.
  int FileWith(const std::vector<uint8_t>& bytes) {
    const fs::path path = dir_ / ("d" + std::to_string(files_++));
    // The stream is a temporary: it is destroyed, and so flushed and closed, at the end of this
    // statement. The file is therefore complete before it is opened for reading below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return open(path.c_str(), O_RDONLY);
  }
  // The argument chooses only the layout written; the 5.0 reader opens the file in either case.
  // Open50(k40) thus hands a 4.0 file to the wrong reader.
  Dictionary_EX Open50(CompiledDictVersion written = CompiledDictVersion::k50) {
    return Dictionary_EX(new DictionaryRep_EX_50Compiled(FileWith(WriteCompiledDict(Model(written), written))));
  }
  Dictionary_EX Open40() {
    return Dictionary_EX(new DictionaryRep_EX_40Compiled(
        FileWith(WriteCompiledDict(Model(CompiledDictVersion::k40), CompiledDictVersion::k40))));
  }

  fs::path dir_;
  int files_ = 0;
};

// Keeps the iterator's order and its repeats, so the tests can see two index rows that lead to one
// entry.
std::vector<std::string> Headwords(ForwardIterator<Entry_EX> it) {
  std::vector<std::string> out;
  for (; !it.AtEnd(); it.Advance()) out.push_back(it.Current().GetHeadword());
  return out;
}

// Writes are tried at three levels, the dictionary, an entry and a fine POS, and all of them must
// throw the dictionary's own exception type.
TEST_F(CompiledDictionaryTest, HeaderFieldsAndWritesRefused) {
  Dictionary_EX d = Open50();
  EXPECT_EQ(d.GetDictionaryID(), 7);
  EXPECT_EQ(d.GetFieldSet(), (Bits96{5, 0, 0}));
  EXPECT_FALSE(d.IsModifiable());
  EXPECT_THROW(d.SetDictionaryID(8), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
  EXPECT_THROW(d.AddEntry("x"), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
  Entry_EX go = d.Lookup("go").Current();
  EXPECT_THROW(go.AddFinePOS(), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
  EXPECT_THROW(go.GetFinePOSes().Current().SetGrammarCode(3), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
}

// A look-up calls back at most once: when the word is found or when a longer key begins with it.
// "app" finds nothing but "apple" follows, so one call; "goner" is no key and begins none, so no
// call.
TEST_F(CompiledDictionaryTest, LookupIgnoresAsciiCaseAndCallsBackAsTheRowsSay) {
  Dictionary_EX d = Open50();
  const struct {
    const char* word;
    std::vector<std::string> found;
    int callbacks;
  } cases[] = {
      {"apple", {"apple", "apple"}, 1},  // two rows (apple, Apple) name the same entry
      {"APPLE", {"apple", "apple"}, 1},
      {"apples", {"apples"}, 1},  // after apple: the cached position is extended
      {"app", {}, 1},             // nothing, but longer keys begin with it
      {"ice", {}, 1},             // only "ice cream" begins with it
      {"gone", {"gone"}, 1},      // found, even with no longer key
      {"goner", {}, 0},
      {"zzz", {}, 0},  // past the last key
  };
  // All cases use one dictionary in the listed order, so each look-up meets the cached position
  // left by the one before. Reordering the table changes which cache paths are tried.
  for (const auto& c : cases) {
    CountingCallback callback;
    EXPECT_EQ(Headwords(d.Lookup(c.word, &callback)), c.found) << c.word;
    EXPECT_EQ(callback.calls, c.callbacks) << c.word;
  }
}

TEST_F(CompiledDictionaryTest, LookupByPrefixYieldsEveryRowBeginningWithIt) {
  Dictionary_EX d = Open50();
  // Results are rows, not entries: "apple" and "Apple" are two rows of entry 3, so its headword
  // comes twice, followed by apples.
  EXPECT_EQ(Headwords(d.LookupByPrefix("app")), (std::vector<std::string>{"apple", "apple", "apples"}));
  EXPECT_EQ(Headwords(d.LookupByPrefix("go")), (std::vector<std::string>{"go", "gone"}));
  ForwardIterator<Entry_EX> none = d.LookupByPrefix("b");  // positioned at "gone": no match
  EXPECT_TRUE(none.AtEnd());
  EXPECT_TRUE(d.LookupByPrefix("zzz").AtEnd());
  // A prefix far longer than any key must be an ordinary miss, not an error.
  EXPECT_TRUE(d.LookupByPrefix(std::string(1100, 'a')).AtEnd());
}

// One dictionary serves every translation thread: look-ups that share the position cache give
// the same answers on several threads at once.
TEST_F(CompiledDictionaryTest, ConcurrentLookupsShareTheCacheSafely) {
  Dictionary_EX d = Open50();
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      const char* words[] = {"apple", "apples", "go", "ice", "gone"};
      const size_t expected[] = {2, 1, 1, 0, 1};
      for (int i = 0; i < 500; ++i) {
        // Each thread starts one word further on, so at the same step the threads look up
        // different words and compete for the cached position.
        const int w = (i + t) % 5;
        // Wrong results are only counted here, in an atomic, and checked once after all threads
        // have been joined.
        if (Headwords(d.Lookup(words[w])).size() != expected[w]) ++wrong;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// Iteration follows the order in which entries were written, not the sorted order of the index,
// and the second row for apple adds no entry to it.
TEST_F(CompiledDictionaryTest, IterationFindAndEntryIdentity) {
  Dictionary_EX d = Open50();
  std::vector<std::string> all;
  for (BidirectionalIterator<Entry_EX> it = d.Begin(); !it.AtEnd(); it.Advance())
    all.push_back(it.Current().GetHeadword());
  EXPECT_EQ(all, (std::vector<std::string>{"go", "went", "gone", "apple", "apples", "ice cream"}));
  BidirectionalIterator<Entry_EX> end = d.End();
  // End stands one past the last entry, so it must be moved back once before Current may be read.
  end.Retreat();
  EXPECT_EQ(end.Current().GetHeadword(), "ice cream");

  Entry_EX apples = d.Lookup("apples").Current();
  BidirectionalIterator<Entry_EX> at = d.Find(apples);
  ASSERT_FALSE(at.AtEnd());
  EXPECT_TRUE(at.Current().IsSameEntry(apples));
  // The second dictionary has the same content, yet its entry is not found in the first: Find goes
  // by identity within one dictionary, not by equal headwords.
  Dictionary_EX other = Open50();
  EXPECT_TRUE(d.Find(other.Lookup("apples").Current()).AtEnd());
}

TEST_F(CompiledDictionaryTest, CFsShareTheirBasesTranslationsAndFamily) {
  Dictionary_EX d = Open50();
  FinePOS_EX went = d.Lookup("went").Current().GetFinePOSes().Current();
  FinePOS_EX base = went.GetBaseFinePOS();
  EXPECT_EQ(base.GetEntry().GetHeadword(), "go");
  // The file holds one value for the fine POS, and both arguments give it back.
  EXPECT_EQ(base.GetPValue(0), -3);
  EXPECT_EQ(base.GetPValue(1), -3);
  EXPECT_EQ(went.GetGrammarCode(), 51);
  EXPECT_TRUE(went.GetFinePOSFlag7());
  // Nothing was set on went itself; these features are read from its base, as are the paraphrases
  // below.
  EXPECT_EQ(went.GetTokenFeatures(), (TokenFeatures{{4, 9}}));
  std::vector<std::string> texts;
  for (ForwardIterator<Paraphrase_EX> p = went.GetParaphrases(); !p.AtEnd(); p.Advance())
    texts.push_back(p.Current().GetText());
  EXPECT_EQ(texts, (std::vector<std::string>{"{\x8d\x73}k-", "{x}"}));

  // Lists the family as the headwords of its owners. The base comes first whichever member is
  // asked, so one expected list serves for go, went and gone.
  auto family = [](const FinePOS_EX& f) {
    std::vector<std::string> owners;
    for (ForwardIterator<FinePOS_EX> it = f.GetCFs(); !it.AtEnd(); it.Advance())
      owners.push_back(it.Current().GetEntry().GetHeadword());
    return owners;
  };
  const std::vector<std::string> expected = {"go", "went", "gone"};
  EXPECT_EQ(family(base), expected);
  EXPECT_EQ(family(went), expected);
  EXPECT_EQ(family(d.Lookup("gone").Current().GetFinePOSes().Current()), expected);
}

TEST_F(CompiledDictionaryTest, ParaphraseFieldsAndBaseForm) {
  Dictionary_EX d = Open50();
  ForwardIterator<Paraphrase_EX> p = d.Lookup("go").Current().GetFinePOSes().Current().GetParaphrases();
  Paraphrase_EX iku = p.Current();
  EXPECT_EQ(iku.GetTranslationKey(), 11u);
  EXPECT_EQ(iku.GetTargetPOS(), 182);
  // The base form is made from the stem and the target POS: {行}k- with code 182 loses its braces
  // and gets the ending く, whose Shift-JIS bytes are 82 AD.
  EXPECT_EQ(iku.GetParaphraseBaseForm(), "\x8d\x73\x82\xad");  // 行く
  EXPECT_EQ(iku.GetFinePOS().GetGrammarCode(), 51);
  // A paraphrase written without extra text reads as an empty string.
  EXPECT_EQ(iku.GetParaphraseExtraText(), "");
  p.Advance();
  Paraphrase_EX extra = p.Current();
  EXPECT_EQ(extra.GetParaphraseExtraText(), "note");
  EXPECT_EQ(extra.GetSemanticSlots()[1].atoms[0], 198);
}

TEST_F(CompiledDictionaryTest, CapabilitiesAreMadeOnceAndOnlyWhenTheFileHasThem) {
  Dictionary_EX d = Open50();
  DictionaryInterface_* info = d.GetInterface(kMiscelaneousDictionaryInfoInterfaceName);
  ASSERT_NE(info, nullptr);
  // The second request must return the same object, so callers may compare or keep the pointer
  // while the dictionary lives.
  EXPECT_EQ(info, d.GetInterface(kMiscelaneousDictionaryInfoInterfaceName));
  // GetInterface returns the common base type; the name asked for decides which type the cast may
  // use. The count is 6 although the index has 7 rows.
  EXPECT_EQ(static_cast<Dictionary_EX::MiscelaneousDictionaryInfoInterface_*>(info)->NumberOfEntries(), 6);

  AlmightyIdiomInterface_* idioms = d.GetAlmightyIdiomInterface();
  ASSERT_NE(idioms, nullptr);
  EXPECT_EQ(idioms->GetIdiomList(2), (std::vector<IdiomListItem>{{"go on", 1}, {"go off", 2}}));
  EXPECT_TRUE(idioms->GetIdiomList(0).empty());

  GrammaticalFormWordsInterface_* forms = d.GetGrammaticalFormWordsInterface();
  ASSERT_NE(forms, nullptr);
  // The list holds "was"; the comparison ignores case.
  EXPECT_TRUE(forms->Contains("WAS"));
  EXPECT_FALSE(forms->Contains("were"));
  EXPECT_EQ(d.GetInterface("NoSuchInterface"), nullptr);

  // The learning capability comes from the factory the learning library installs when a program
  // links it; without one there is none.
  const CompiledLearningFactory linked = SetCompiledLearningFactory(nullptr);
  EXPECT_EQ(d.GetInterface(kDictionaryLearningInterfaceName), nullptr);
  // Puts back whatever factory was installed before, since the setting is shared by the whole
  // program and would otherwise change later tests.
  SetCompiledLearningFactory(linked);

  Dictionary_EX old = Open40();  // written without an idiom table
  EXPECT_EQ(old.GetAlmightyIdiomInterface(), nullptr);
  EXPECT_EQ(old.GetCannotBeginAndEndSentInterface(), nullptr);
  // Flag 6 exists in 4.0 files, so this list is available, while the one above rests on flag 7 and
  // is null.
  EXPECT_NE(old.GetCannotEndSentInterface(), nullptr);
}

// The sentence word lists answer from this dictionary's entries: fine-POS flags 5-7, headword
// shapes and the case the headwords are listed in. 4.0 files have no flag 7 and no such list.
TEST_F(CompiledDictionaryTest, SentenceWordListsAnswerFromTheEntries) {
  CompiledDictModel m;
  // The flag is given as its number from 1, with 0 for none, and stored at flag - 1. The owner is
  // taken before the entry is added, when the size of the list equals the number the new entry
  // will get.
  auto entry = [&](const std::string& head, int flag) {
    CompiledFinePOS f;
    f.grammarCode = 22;
    f.owner = static_cast<uint32_t>(m.entries.size());
    if (flag) f.flags[flag - 1] = true;
    m.finePOSes.push_back(f);
    m.entries.push_back({head, {static_cast<uint32_t>(m.finePOSes.size() - 1)}});
    m.indexRows.push_back({head, f.owner});
  };
  entry("etc.", 6);
  entry("Bill", 5);
  entry("went", 7);
  entry("U.S.", 0);
  entry("a.m.", 0);
  entry("Ph. D.", 0);
  entry("apple", 0);
  entry("NASA", 0);
  Dictionary_EX d(new DictionaryRep_EX_50Compiled(FileWith(WriteCompiledDict(m, CompiledDictVersion::k50))));
  const struct {
    const char* word;
    bool cannotBegin, cannotEnd, cannotBeginAndEnd, canUseUpPeriod, singleWord, lowerCase;
  } cases[] = {
      {"etc.", false, true, false, true, true, true},     {"Etc.", false, true, false, true, true, true},
      {"Bill", true, false, false, false, false, false},  {"bill", false, false, false, false, false, false},
      {"went", false, false, true, false, false, true},   {"U.S.", false, false, false, true, true, false},
      {"a.m.", false, false, false, true, true, true},    {"Ph. D.", false, false, false, true, false, false},
      {"Apple", false, false, false, false, false, true}, {"NASA", false, false, false, false, false, false},
      {"pear", false, false, false, false, false, false},
  };
  // A capitalized word also matches a headword listed in lower case, but not the reverse: "Etc."
  // finds "etc." and its flag 6, while "bill" does not find "Bill" and its flag 5. "Ph. D." may
  // use up the period yet is no single word, because it contains a space.
  for (const auto& c : cases) {
    EXPECT_EQ(d.GetCannotBeginSentInterface()->Contains(c.word), c.cannotBegin) << c.word;
    EXPECT_EQ(d.GetCannotEndSentInterface()->Contains(c.word), c.cannotEnd) << c.word;
    EXPECT_EQ(d.GetCannotBeginAndEndSentInterface()->Contains(c.word), c.cannotBeginAndEnd) << c.word;
    EXPECT_EQ(d.GetCanUseUpPeriodInterface()->Contains(c.word), c.canUseUpPeriod) << c.word;
    EXPECT_EQ(d.GetSingleWordsWithPeriodsInterface()->Contains(c.word), c.singleWord) << c.word;
    EXPECT_EQ(d.GetLowerCaseWordsInterface()->Contains(c.word), c.lowerCase) << c.word;
  }
  EXPECT_EQ(d.GetInterface(kCannotEndSentInterfaceName), d.GetInterface(kCannotEndSentInterfaceName));
}

TEST_F(CompiledDictionaryTest, AVersion40FileIsNoVersion50FileButOpensAs40) {
  // The refusal must be CorruptDictionary, the error after which an opener goes on to try the 4.0
  // reader.
  EXPECT_THROW(Open50(CompiledDictVersion::k40), CorruptDictionary);
  Dictionary_EX old = Open40();
  FinePOS_EX went = old.Lookup("went").Current().GetFinePOSes().Current();
  EXPECT_FALSE(went.GetFinePOSFlag7());
  EXPECT_EQ(went.GetBaseFinePOS().GetEntry().GetHeadword(), "go");
  EXPECT_THROW(DictionaryRep_EX_40Compiled(
                   FileWith(WriteCompiledDict(Model(CompiledDictVersion::k50), CompiledDictVersion::k50))),
               CorruptDictionary);
  EXPECT_THROW(DictionaryRep_EX_50Compiled(FileWith({1, 2, 3})), CorruptDictionary);
}

// A file of a format before 4.0 is too old for both readers, so the opener tries no other one.
TEST_F(CompiledDictionaryTest, AFileOfAnOlderFormatIsTooOldForBothReaders) {
  std::vector<uint8_t> older = WriteCompiledDict(Model(CompiledDictVersion::k50), CompiledDictVersion::k50);
  // The whole signature field is cleared first, so no byte of the 5.0 signature remains and the
  // zeros end the new text. Everything after the field is still a valid 5.0 file, which leaves the
  // signature as the only reason for refusal.
  std::fill(older.begin(), older.begin() + kCompiledSignatureSize, 0);
  const char signature[] = "Zorvander E2J 3.0 CompiledDictFormat";
  std::copy(signature, signature + sizeof signature - 1, older.begin());
  EXPECT_THROW(DictionaryRep_EX_50Compiled(FileWith(older)), OldUnsupportedFormatDictionary);
  EXPECT_THROW(DictionaryRep_EX_40Compiled(FileWith(older)), OldUnsupportedFormatDictionary);
}

TEST_F(CompiledDictionaryTest, DamageMetWhileReadingGivesCorruptDictionary) {
  // Regression: a CF chain that loops must end in an error, not walk for ever.
  Dictionary_EX looping(new DictionaryRep_EX_50Compiled(FileWith(ReadHexFixture("cf_loop.hex"))));
  // Opening, look-up and the first member all succeed; the loop shows only as the family is
  // advanced.
  ForwardIterator<FinePOS_EX> family = looping.Lookup("go").Current().GetFinePOSes().Current().GetCFs();
  // The limit of 1000 steps turns a missing loop check into a failed test instead of a hang.
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000 && !family.AtEnd(); ++i) family.Advance();
      },
      CorruptDictionary);
  Dictionary_EX pastEnd(new DictionaryRep_EX_50Compiled(FileWith(ReadHexFixture("entry_past_end.hex"))));
  // The file opens, because the bad record is met only when the entry is read. The short header
  // below already fails in the constructor.
  EXPECT_THROW(pastEnd.Begin().Current(), CorruptDictionary);
  EXPECT_THROW(DictionaryRep_EX_50Compiled(FileWith(ReadHexFixture("truncated_header.hex"))), CorruptDictionary);
}

}  // namespace
