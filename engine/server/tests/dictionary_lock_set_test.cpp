// The read locks of a translation's user dictionaries: taken in list order, all given back, and
// those already taken given back in reverse when one fails.
#include "engine/server/dictionary_lock_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary/dictionary_rep.h"
#include "engine/server/error_table.h"
#include "engine/server/preference_failures.h"
#include "engine/server/translation_error_helper.h"
#include "engine/server/tests/preferences_test_support.h"

namespace {

// A dictionary that offers a read lock (or none) and writes what happens to it into a journal.
class LockingDictionary : public DictionaryViewRep {
 public:
  // Writes into a vector the test owns and holds only by reference, so that vector must outlive
  // the dictionary and its lock.
  class JournalLock : public UserDictionaryLockingInterface_ {
   public:
    JournalLock(std::string name, bool fails, std::vector<std::string>& journal)
        : name_(std::move(name)), fails_(fails), journal_(journal) {}
    void Lock() override {
      // Throwing before the journal entry means a failed lock leaves no "lock" line, and an
      // "unlock" line for it would stand out as giving back something that was not taken.
      if (fails_) throw UserDictionaryLockFailed();
      journal_.push_back("lock " + name_);
    }
    void Unlock() override { journal_.push_back("unlock " + name_); }

   private:
    std::string name_;
    bool fails_;
    std::vector<std::string>& journal_;
  };

  LockingDictionary(const char* name, bool offersLock, bool fails, std::vector<std::string>& journal)
      : lock_(name, fails, journal), offersLock_(offersLock) {}
  int16_t GetDictionaryID() const override { return 10001; }
  Bits96 GetFieldSet() const override { return {}; }
  ForwardIterator<Entry_EX> Lookup(const char*, size_t, MaybeAnyLongerCallback*) override { return {}; }
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string&) override { return {}; }
  DictionaryInterface_* GetInterface(const std::string& name) override {
    // A null answer is how a dictionary says it has no read lock to offer, as a compiled one does.
    // Otherwise the pointer leads to a member, so it is good only while this dictionary lives.
    return offersLock_ && name == kUserDictLockingInterfaceName ? &lock_ : nullptr;
  }

 private:
  JournalLock lock_;
  bool offersLock_;
};

struct Member {
  const char* name;
  bool offersLock;
  bool fails;
};

// Runs each member list through a lock set and compares the complete journal, so a missing, extra
// or misplaced call fails the case. When all goes well the locks are given back in list order (a,
// b). When the third fails, the two already taken go back in reverse (b, a), and "d", which comes
// after the failing one, is not touched.
TEST(DictionaryLockSet, TakesTheLocksOnOfferAndGivesThemBack) {
  struct Case {
    const char* what;
    std::vector<Member> members;
    bool throws;
    std::vector<std::string> journal;
  } cases[] = {
      {"two user dictionaries and a compiled one",
       {{"a", true, false}, {"system", false, false}, {"b", true, false}},
       false,
       {"lock a", "lock b", "unlock a", "unlock b"}},
      {"no user dictionary", {{"system", false, false}}, false, {}},
      {"the third lock fails",
       {{"a", true, false}, {"b", true, false}, {"c", true, true}, {"d", true, false}},
       true,
       {"lock a", "lock b", "unlock b", "unlock a"}},
  };
  for (const Case& c : cases) {
    // Declared before the dictionaries so that it is destroyed after them, since their locks refer
    // to it. A new one for each case keeps entries of earlier cases out of the comparison.
    std::vector<std::string> journal;
    std::vector<Dictionary_EX> dictionaries;
    for (const Member& m : c.members)
      dictionaries.emplace_back(new LockingDictionary(m.name, m.offersLock, m.fails, journal));
    if (c.throws) {
      // A constructor that throws leaves no object on which UnlockAll could be called, so the
      // unlock lines expected here must come from the construction itself.
      EXPECT_THROW(DictionaryLockSet{dictionaries}, UserDictionaryLockFailed) << c.what;
    } else {
      DictionaryLockSet locks(dictionaries);
      locks.UnlockAll();
      // The second call must find nothing left to give back. The journal is compared after this
      // block ends, so a further unlock by the destructor would show up as well.
      locks.UnlockAll();
    }
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}

TEST(DictionaryLockSet, AFailedReadLockIsTheEnginesUnknownError) {
  std::vector<std::string> journal;
  auto logger = zr::MakeObject<zr::testing::RecordingErrorLogger>();
  ITranslationErrorHelper errors(logger->AsDispatch());
  try {
    DictionaryLockSet locks({Dictionary_EX(new LockingDictionary("a", true, true, journal))});
    FAIL() << "the lock was taken";
  } catch (...) {
    // The reporter is handed no exception, only the error helper, so it has to be called inside
    // the handler, where the current exception can still be reached.
    ReportEngineFailure(errors);
  }
  // An assertion rather than an expectation, because the lines below index the first element and
  // must not run on an empty list.
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].code, 9999);
  EXPECT_EQ(logger->errors[0].severity, kSeverityError);
}

}  // namespace
