// Tests of the dictionary-use gate: shared holders together, an exclusive holder alone.
#include "engine/server/dictionary_use_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The main thread still holds its shared entry while the other thread enters and leaves, so the
// second entry cannot depend on the first one ending.
TEST(DictionaryUseGate, SharedHoldersEnterTogether) {
  DictionaryUseGate gate;
  gate.EnterShared();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    gate.EnterShared();
    entered = true;
    gate.LeaveShared();
  });
  // Joining before the main thread leaves is the point of the test: if shared holders shut each
  // other out, this would hang instead of reaching the check.
  other.join();
  EXPECT_TRUE(entered);
  gate.LeaveShared();
}

// Two shared entries are taken so that the gate has to count them. After the first leaves, one
// remains and the exclusive thread must still wait.
TEST(DictionaryUseGate, AnExclusiveHolderWaitsForEverySharedHolderToLeave) {
  DictionaryUseGate gate;
  gate.EnterShared();
  gate.EnterShared();
  std::atomic<bool> entered{false};
  std::thread exclusive([&] {
    gate.EnterExclusive();
    entered = true;
    gate.LeaveExclusive();
  });
  // Gives the thread time to enter wrongly. A thread that starts late cannot make the check fail;
  // it could only let a wrong entry go unnoticed.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(entered);
  gate.LeaveShared();
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(entered);
  gate.LeaveShared();
  exclusive.join();
  EXPECT_TRUE(entered);
}

TEST(DictionaryUseGate, SharedEntrantsWaitWhileAnExclusiveHolderRuns) {
  DictionaryUseGate gate;
  gate.EnterExclusive();
  std::atomic<int> entered{0};
  std::thread readers[2];
  for (auto& reader : readers)
    reader = std::thread([&] {
      // The second argument selects the way in: false for shared, true for exclusive, as in the
      // last line of the test. The hold must end with the lambda, or that last exclusive entry
      // would wait forever.
      DictionaryUseGateHold hold(gate, false);
      ++entered;
    });
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(entered, 0);
  gate.LeaveExclusive();
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(entered, 2);
  // Idle again: an exclusive holder enters at once.
  DictionaryUseGateHold again(gate, true);
}

}  // namespace
