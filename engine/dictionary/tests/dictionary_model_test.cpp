// Handles, reference counts, iterator copy-on-write and the look-up contract of the model.
#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/temporary_dictionary.h"

namespace {

// Counts the representations alive so that a test can see exactly when one is deleted.
std::atomic<int> gLiveProbes{0};

// The constructor and destructor keep the global count, so a test can check for deletion without
// touching a freed object. The tests compare absolute values, which works only if each of them
// releases all its probes before the next one starts.
class ProbeDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  ProbeDictionaryRep() { ++gLiveProbes; }
  ~ProbeDictionaryRep() override { --gLiveProbes; }

  // Counts before delegating, so lookups is the number of requests that got as far as the
  // representation, whether or not they found anything.
  ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) override {
    ++lookups;
    lastLength = length;
    return DictionaryRep_EX_Temporary::Lookup(text, length, callback);
  }

  int lookups = 0;
  size_t lastLength = 0;
};

// An entry kind that keeps no contiguous headword, like user-dictionary entries.
class NoContiguousHeadwordEntry : public EntryRep_EX_Temporary {
 public:
  using EntryRep_EX_Temporary::EntryRep_EX_Temporary;
  // Null tells the handle that there is no text to point to, so Entry_EX::GetHeadword has to
  // obtain the headword another way.
  const char* GetHeadword() const override { return nullptr; }
};

// A kind whose entries lack the seventh fine-POS flag, answering with the base behaviour.
class NoFlag7Entry : public EntryRep_EX_Temporary {
 public:
  using EntryRep_EX_Temporary::EntryRep_EX_Temporary;
  // The qualified call skips the temporary entry's override and runs the EntryRep_EX version
  // directly. That getter answers false, and the setter below throws.
  bool GetFinePOSFlag7(RecordRef f) const override { return EntryRep_EX::GetFinePOSFlag7(f); }
  void SetFinePOSFlag7(RecordRef f, bool value) override { EntryRep_EX::SetFinePOSFlag7(f, value); }
};

// Does nothing and stores nothing. GetWeight returns false and leaves its output argument
// untouched, and the false from IsLearningActive is what makes GetLearningInterface(true) hide it.
class InactiveLearning : public DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> {
 public:
  void ClearAllWeights() override {}
  bool GetWeight(const FinePOS_EX&, const Paraphrase_EX&, float&) override { return false; }
  void ResetWeight(const FinePOS_EX&, const Paraphrase_EX&) override {}
  void SetWeight(const FinePOS_EX&, const Paraphrase_EX&, float) override {}
  bool IsLearningActive() override { return false; }
  void SetStatisticsFile(const char*) override {}
};

class LowerCaseWords : public LowerCaseWordsInterface_ {
 public:
  // An exact, case-sensitive comparison. The word must not be null, since a std::string is built
  // from it.
  bool Contains(const char* word) override { return std::string(word) == "iPhone"; }
};

// A kind that answers capabilities by name, one of them under the wrong name.
class CapabilityDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  // Names not listed give null and are not passed to the base class, so the tests know exactly
  // which capabilities exist. The objects are members, so the returned pointers last as long as
  // this representation.
  DictionaryInterface_* GetInterface(const std::string& name) override {
    if (name == "DictionaryLearningInterface") return &learning_;
    if (name == "LowerCaseWordsInterface_") return &lowerCase_;
    if (name == "CannotEndSentInterface_") return &lowerCase_;  // a capability of another class
    return nullptr;
  }

 private:
  InactiveLearning learning_;
  LowerCaseWords lowerCase_;
};

// Works on its own copy of the handle, so the caller's iterator keeps its position and can be
// drained again.
std::vector<int> Drain(ForwardIterator<int> it) {
  std::vector<int> values;
  for (; !it.AtEnd(); it.Advance()) values.push_back(it.Current());
  return values;
}

// The values are moved into the representation, which the returned handle owns, so the iterator
// does not depend on a vector of the caller.
ForwardIterator<int> ListOf(std::vector<int> values) {
  return ForwardIterator<int>(new VectorByValueForwardIteratorRep_<int, std::vector<int>>(std::move(values)));
}

TEST(DictionaryHandles, CopiesShareOneRepresentationAndTheLastDeletesIt) {
  auto* rep = new ProbeDictionaryRep;
  // A new representation starts at 0 and the first handle raises it to 1. It is deleted when the
  // last handle lets go, so one that never gets a handle is not freed by this scheme.
  EXPECT_EQ(rep->ReferenceCount(), 0);
  {
    Dictionary_EX a(rep);
    EXPECT_EQ(rep->ReferenceCount(), 1);
    Dictionary_EX b = a;
    Dictionary_EX c;
    c = b;
    EXPECT_EQ(rep->ReferenceCount(), 3);
    EXPECT_TRUE(a.IsSameDictionary(c));
    c = c;  // self-assignment keeps the reference
    EXPECT_EQ(rep->ReferenceCount(), 3);
    // A move hands over b's reference without adding one: a, c and moved now make up the 3, and b
    // is left null.
    Dictionary_EX moved = std::move(b);
    EXPECT_EQ(rep->ReferenceCount(), 3);
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(gLiveProbes.load(), 1);
  }
  EXPECT_EQ(gLiveProbes.load(), 0);
}

TEST(DictionaryHandles, RebindingReleasesTheOldRepresentation) {
  Dictionary_EX a(new ProbeDictionaryRep);
  Dictionary_EX b(new ProbeDictionaryRep);
  EXPECT_EQ(gLiveProbes.load(), 2);
  // The probe that a held had no other handle, so it is deleted during the assignment and the live
  // count falls from 2 to 1. The other probe is now shared by a and b.
  a = b;
  EXPECT_EQ(gLiveProbes.load(), 1);
  EXPECT_EQ(b.Rep()->ReferenceCount(), 2);
}

TEST(DictionaryHandles, EntryAndFinePOSHandlesKeepTheirEntryAlive) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  FinePOS_EX finePOS;
  Paraphrase_EX paraphrase;
  {
    Entry_EX entry = dictionary.AddEntry("cat");
    finePOS = entry.AddFinePOS();
    paraphrase = finePOS.AddParaphrase();
    paraphrase.SetText("{neko}");
    // The dictionary gives up its reference here and the local handle gives up its own at the
    // closing brace. That leaves the fine-POS handle and the paraphrase handle, hence the count of
    // 2 below.
    dictionary.DeleteEntry(entry);
  }
  // The dictionary no longer holds the entry; the handles do.
  EXPECT_EQ(finePOS.EntryRep()->ReferenceCount(), 2);
  EXPECT_EQ(paraphrase.GetText(), "{neko}");
  EXPECT_EQ(finePOS.GetEntry().GetHeadword(), "cat");
  EXPECT_TRUE(paraphrase.GetFinePOS().IsSameFinePOS(finePOS));
}

TEST(DictionaryHandles, EntryOutlivingItsDictionaryReportsNoDictionary) {
  Entry_EX entry;
  {
    Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    entry = dictionary.AddEntry("orphan");
    EXPECT_TRUE(entry.GetDictionary().IsSameDictionary(dictionary));
  }
  // An entry does not count as a user of its dictionary, so the dictionary is gone by now. The
  // entry must have been told, because it answers with a null handle and not with a pointer to
  // freed memory.
  EXPECT_TRUE(entry.GetDictionary().IsNull());
  EXPECT_EQ(entry.GetHeadword(), "orphan");
}

TEST(DictionaryHandles, FinePOSAndParaphraseIdentityIsEntryAndRecord) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  Entry_EX entry = dictionary.AddEntry("run");
  FinePOS_EX a = entry.AddFinePOS();
  FinePOS_EX b = entry.AddFinePOS();
  EXPECT_TRUE(a.IsSameFinePOS(FinePOS_EX(a)));
  EXPECT_FALSE(a.IsSameFinePOS(b));
  // The list starts with the fine-POS added last, so the first position is b and not a.
  EXPECT_TRUE(entry.GetFinePOSes().Current().IsSameFinePOS(b));
  Paraphrase_EX p = a.AddParaphrase();
  Paraphrase_EX q = a.AddParaphrase();
  EXPECT_TRUE(p.IsSameParaphrase(Paraphrase_EX(p)));
  EXPECT_FALSE(p.IsSameParaphrase(q));
  EXPECT_TRUE(entry.IsSameEntry(a.GetEntry()));
  // Identity does not go by text: a second entry with the same headword is a different entry.
  EXPECT_FALSE(entry.IsSameEntry(dictionary.AddEntry("run")));
}

TEST(DictionaryHandles, CopiesOnSeveralThreadsKeepTheCountExact) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  Entry_EX entry = dictionary.AddEntry("shared");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // Each round takes and drops references to the entry, its dictionary and a look-up result.
      // Over 80000 rounds on four threads, a count that was not atomic would very likely end up
      // wrong.
      for (int i = 0; i < 20000; ++i) {
        Entry_EX copy = entry;
        Dictionary_EX owner = copy.GetDictionary();
        ForwardIterator<Entry_EX> found = dictionary.Lookup("SHARED");
        EXPECT_FALSE(found.AtEnd());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(entry.Rep()->ReferenceCount(), 2);  // the dictionary's and ours
  // All owner handles are gone after the joins, and the entry that is still held adds nothing to
  // the dictionary's count.
  EXPECT_EQ(dictionary.Rep()->ReferenceCount(), 1);
}

// Copies of one iterator made, walked and dropped on eight threads at once: they share its
// representation through an atomic count, each clones before it moves, and the original stays
// where it was. (The ThreadSanitizer build, -DZR_SANITIZE=thread, sees any race on the count.)
TEST(ForwardIterators, CopiesOnEightThreadsAtOnceShareOneRepresentation) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  for (const char* word : {"amber", "basalt", "cinder"}) dictionary.AddEntry(word);
  // Const, so the threads can copy it but not move it.
  const BidirectionalIterator<Entry_EX> shared = dictionary.Begin();
  constexpr int kThreads = 8, kCopies = 2000;
  // The threads spin on this flag until all have been created, so that their copies really overlap
  // instead of running one after another.
  std::atomic<bool> go{false};
  // Each thread writes only its own element, so no lock is needed, and the results are read after
  // the joins.
  std::vector<int> fullWalks(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kCopies; ++i) {
        BidirectionalIterator<Entry_EX> copy = shared;
        int walked = 0;
        for (; !copy.AtEnd(); copy.Advance()) ++walked;
        // Adds 1 only if the copy saw all three words, so a thread whose walks were all complete
        // ends with exactly 2000.
        fullWalks[t] += walked == 3;
      }
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(fullWalks, std::vector<int>(kThreads, kCopies));
  EXPECT_EQ(shared.ShareCount(), 1);
  EXPECT_EQ(shared.Current().GetHeadword(), std::string("amber"));
}

TEST(ForwardIterators, AdvancingACopyLeavesTheOriginalInPlace) {
  ForwardIterator<int> original = ListOf({1, 2, 3});
  ForwardIterator<int> copy = original;
  EXPECT_EQ(original.ShareCount(), 2);
  // The representation is shared at this point, so the copy clones it before moving. Both handles
  // then stand alone, one still on 1 and the other on 2.
  copy.Advance();
  EXPECT_EQ(original.ShareCount(), 1);
  EXPECT_EQ(copy.ShareCount(), 1);
  EXPECT_EQ(original.Current(), 1);
  EXPECT_EQ(copy.Current(), 2);
  EXPECT_FALSE(original.IsEqual(copy));
  // Drain walks a copy, so these checks also show that original and copy no longer influence each
  // other.
  EXPECT_EQ(Drain(original), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Drain(copy), (std::vector<int>{2, 3}));
}

TEST(ForwardIterators, CloneAndTakeLeaveTheHandleUnique) {
  ForwardIterator<int> original = ListOf({7, 8});
  ForwardIterator<int> copy = original;
  copy.CloneUnconditionally();
  EXPECT_EQ(copy.ShareCount(), 1);
  EXPECT_TRUE(copy.IsEqual(original));  // same kind, same position
  ForwardIterator<int> other = original;
  // Replaces what the handle refers to and drops its share of the old representation. That one was
  // held by original and other only, since copy had already cloned itself away, so its count goes
  // from 2 to 1.
  other.Take(std::make_unique<SingleEltForwardIteratorRep_<int>>(42));
  EXPECT_EQ(original.ShareCount(), 1);
  EXPECT_EQ(Drain(other), (std::vector<int>{42}));
}

TEST(ForwardIterators, FixedKindsAnswerTheirContracts) {
  ForwardIterator<int> empty(new EmptyForwardIteratorRep_<int>);
  EXPECT_TRUE(empty.AtEnd());
  // Advancing at the end is allowed and changes nothing, but reading Current there throws.
  empty.Advance();
  EXPECT_TRUE(empty.IsEqual(ForwardIterator<int>(new EmptyForwardIteratorRep_<int>)));
  EXPECT_THROW(empty.Current(), std::out_of_range);

  ForwardIterator<int> single(new SingleEltForwardIteratorRep_<int>(5));
  ForwardIterator<int> done(new SingleEltForwardIteratorRep_<int>(6));
  done.Advance();
  EXPECT_FALSE(single.IsEqual(done));
  single.Advance();
  EXPECT_TRUE(single.IsEqual(done));  // equal by done flag only
  EXPECT_TRUE(single.AtEnd());

  ForwardIterator<int> list = ListOf({});
  EXPECT_TRUE(list.AtEnd());
  // Both are at their end, yet iterators of different kinds do not compare equal, so IsEqual
  // cannot stand in for AtEnd.
  EXPECT_FALSE(list.IsEqual(empty));  // different kinds

  // A handle with no representation behaves like an exhausted iterator: AtEnd is true and Current
  // throws.
  ForwardIterator<int> null;
  EXPECT_TRUE(null.AtEnd());
  EXPECT_THROW(null.Current(), std::out_of_range);
}

TEST(ForwardIterators, ListIteratorOverAListClonesAtTheSameDistance) {
  // A std::list iterator is tied to its own container and cannot jump, so a clone with its own
  // values has to be stepped forward from the beginning. One step from 4 must bring it to 5.
  ForwardIterator<int> it(new VectorByValueForwardIteratorRep_<int, std::list<int>>({4, 5, 6}));
  it.Advance();
  ForwardIterator<int> copy = it;
  copy.CloneUnconditionally();
  EXPECT_EQ(copy.Current(), 5);
  EXPECT_TRUE(copy.IsEqual(it));
}

TEST(DictionaryLookup, WordsOver255BytesNeverReachTheRepresentation) {
  auto* rep = new ProbeDictionaryRep;
  Dictionary_EX dictionary(rep);
  std::string word255(255, 'a');
  dictionary.AddEntry(word255);
  EXPECT_FALSE(dictionary.Lookup(word255).AtEnd());
  EXPECT_EQ(rep->lastLength, 255u);
  EXPECT_EQ(rep->lookups, 1);
  // This word was not added, so an empty answer alone would prove little. The proof is that
  // lookups stays at 1 for both the std::string and the C string overload: the handle answers by
  // itself above 255 bytes.
  std::string word256(256, 'a');
  EXPECT_TRUE(dictionary.Lookup(word256).AtEnd());
  EXPECT_TRUE(dictionary.Lookup(word256.c_str()).AtEnd());
  EXPECT_EQ(rep->lookups, 1);
}

TEST(DictionaryLookup, HeadwordOfAKindWithoutContiguousTextIsCutAt255Bytes) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  auto* owner = static_cast<DictionaryRep_EX_Temporary*>(dictionary.Rep());
  // The entry is built directly on the owner because AddEntry would create the ordinary kind. Its
  // 300-byte headword comes back as the first 255 bytes, while a short one comes back whole.
  Entry_EX longEntry(new NoContiguousHeadwordEntry(owner, std::string(300, 'x')));
  EXPECT_EQ(longEntry.GetHeadword(), std::string(255, 'x'));
  Entry_EX shortEntry(new NoContiguousHeadwordEntry(owner, "tiny"));
  EXPECT_EQ(shortEntry.GetHeadword(), "tiny");
}

}  // namespace

namespace {

TEST(DictionaryCapabilities, TypedAccessorsCheckNameAndClass) {
  // This kind gives all three outcomes: the right class under its name, an object of the wrong
  // class, and no answer at all. The last two both reach the caller as null.
  Dictionary_EX dictionary(new CapabilityDictionaryRep);
  LowerCaseWordsInterface_* lowerCase = dictionary.GetLowerCaseWordsInterface();
  ASSERT_NE(lowerCase, nullptr);
  EXPECT_TRUE(lowerCase->Contains("iPhone"));
  EXPECT_EQ(dictionary.GetCannotEndSentInterface(), nullptr);  // answered with another class
  EXPECT_EQ(dictionary.GetCannotBeginSentInterface(), nullptr);
  EXPECT_EQ(dictionary.GetGrammaticalFormWordsInterface(), nullptr);
}

TEST(DictionaryCapabilities, LearningOnlyIfActiveHidesInactiveLearning) {
  Dictionary_EX dictionary(new CapabilityDictionaryRep);
  // With false the capability is returned whatever its state; with true it is returned only if it
  // reports itself active.
  EXPECT_NE(dictionary.GetLearningInterface(false), nullptr);
  EXPECT_EQ(dictionary.GetLearningInterface(true), nullptr);
}

TEST(DictionaryExceptions, EntryKindsWithoutTheSeventhFlagRefuseToSetIt) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  auto* owner = static_cast<DictionaryRep_EX_Temporary*>(dictionary.Rep());
  Entry_EX entry(new NoFlag7Entry(owner, "fixed"));
  FinePOS_EX f = entry.AddFinePOS();
  EXPECT_FALSE(f.GetFinePOSFlag7());
  // Written out instead of using EXPECT_THROW because the caught exception is inspected: it must
  // carry a handle to the dictionary that owns the entry.
  try {
    f.SetFinePOSFlag7(true);
    FAIL() << "no exception";
  } catch (const NotSupportedOnReadOnlyDictionary<Dictionary_EX>& e) {
    EXPECT_TRUE(e.GetDictionary().IsSameDictionary(dictionary));
  }
}

}  // namespace

namespace {

TEST(DictionaryCapabilities, FirstRequestsOnSeveralThreadsGetOneLearningCapability) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  DictionaryInterface_* answers[4] = {};
  std::vector<std::thread> threads;
  // The loop variable is a reference, so each lambda writes to its own array element, which
  // outlives the threads. A copy here would leave the array full of nulls.
  for (auto& answer : answers)
    threads.emplace_back([&dictionary, &answer] { answer = dictionary.GetInterface("DictionaryLearningInterface"); });
  for (auto& thread : threads) thread.join();
  // Without this check four null answers would also count as equal. Equal non-null pointers show
  // that racing first requests end up with one shared object.
  ASSERT_NE(answers[0], nullptr);
  for (auto* answer : answers) EXPECT_EQ(answer, answers[0]);
}

}  // namespace
