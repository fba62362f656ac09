// Tests of idlers and idle passes.
#include "appframework/idle_owner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "appframework/tests/framework_test_support.h"

namespace {

// Checks idle processing with idlers that add their letter to a shared string before doing their
// work, so the string shows who ran, in what order and how often, even when the work throws.
// RunIdlers is called directly where order, repeated entries and the result matter, and
// RunIdlePass where an exception has to turn into an alert. The idlers live on the test's stack
// and the owner is given their addresses.
class RecordingIdler : public IdleOwner::Idler {
 public:
  RecordingIdler(
      std::string* log, char name, std::function<int()> work = [] { return 0; })
      : log_(log), name_(name), work_(std::move(work)) {}
  int DoIdleWork() override {
    *log_ += name_;
    return work_();
  }

 private:
  std::string* log_;
  char name_;
  std::function<int()> work_;
};

TEST(IdleOwnerTest, RunsEveryIdlerInOrderEveryTime) {
  std::string log;
  RecordingIdler a(&log, 'a', [] { return 1; }), b(&log, 'b'), c(&log, 'c');
  IdleOwner owner;
  owner.AddIdler(&a);
  owner.AddIdler(&b);
  owner.AddIdler(&c);
  owner.AddIdler(&a);
  EXPECT_TRUE(owner.RunIdlers()) << "one idler wanting more is enough";
  EXPECT_EQ(log, "abca") << "an idler that wants more does not stop the others";

  owner.RemoveIdler(&a);  // the first entry only
  log.clear();
  EXPECT_TRUE(owner.RunIdlers());
  EXPECT_EQ(log, "bca");
  owner.RemoveIdler(&a);
  owner.RemoveIdler(&a);  // absent: nothing
  log.clear();
  EXPECT_FALSE(owner.RunIdlers());
  EXPECT_EQ(log, "bc");
  owner.RemoveAllIdlers();
  log.clear();
  EXPECT_FALSE(owner.RunIdlers());
  EXPECT_EQ(log, "");
}

TEST(IdleOwnerTest, AFailingIdlerGivesOneAlertAndEndsThePass) {
  RecordedAlerts alerts;
  std::string log;
  bool fail = true;
  RecordingIdler a(&log, 'a'),
      b(&log, 'b',
        [&]() -> int {
          if (fail) throw uint16_t{204};
          return 0;
        }),
      c(&log, 'c');
  IdleOwner owner;
  owner.AddIdler(&a);
  owner.AddIdler(&b);
  owner.AddIdler(&c);
  // A pass cut short by an exception still returns true, as if more work waited. b is in the log
  // because its letter is added before its work throws.
  EXPECT_TRUE(owner.RunIdlePass());
  EXPECT_EQ(log, "ab") << "the idlers after the failing one do not run in that pass";
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].alert, 304);

  fail = false;
  log.clear();
  EXPECT_FALSE(owner.RunIdlePass());
  EXPECT_EQ(log, "abc") << "the next pass runs them all";
  EXPECT_EQ(alerts.sink.shown.size(), 1u);
}

TEST(IdleOwnerTest, IdlersKeepRunningUnderAnOpenAlert) {
  // An alert's modal loop goes on with idle processing: idlers run while it is open.
  RecordedAlerts alerts;
  std::string log;
  RecordingIdler a(&log, 'a');
  IdleOwner owner;
  owner.AddIdler(&a);
  alerts.sink.whileOpen = [&](const zr::ui::AlertContent&) { owner.RunIdlePass(); };
  ShowAlertDialog(304, "busy", "");
  EXPECT_EQ(log, "a");
}

TEST(IdleOwnerTest, AnIdlerMayRemoveItselfDuringThePass) {
  std::string log;
  IdleOwner owner;
  RecordingIdler b(&log, 'b');
  // a's work cannot name a while a is being constructed, so it goes through self, which is set
  // before the first pass.
  RecordingIdler* self = nullptr;
  RecordingIdler a(&log, 'a', [&] {
    owner.RemoveIdler(self);
    return 0;
  });
  self = &a;
  owner.AddIdler(&a);
  owner.AddIdler(&b);
  owner.RunIdlers();
  // The first pass is not checked; what counts is that a is gone from the next one.
  log.clear();
  owner.RunIdlers();
  EXPECT_EQ(log, "b");
}

}  // namespace
