// Idle work: the idlers an application runs whenever its message queue is empty.
#pragma once

#include <vector>

class IdleOwner {
 public:
  // One piece of idle work; DoIdleWork answers non-zero when it wants idle processing to go on.
  class Idler {
   public:
    virtual ~Idler() = default;
    virtual int DoIdleWork() = 0;
  };

  virtual ~IdleOwner() = default;
  // Calls every idler in list order, every time, and answers whether any wanted more time. An
  // exception from an idler ends the pass at once (the idlers after it do not run).
  virtual bool RunIdlers();
  // Appends; an idler may stand in the list more than once. Idlers are not owned.
  virtual void AddIdler(Idler* idler);
  // Removes the first entry equal to the idler, if any.
  virtual void RemoveIdler(Idler* idler);
  virtual void RemoveAllIdlers();

  // One idle pass under the error reports: true when more idle time is wanted or an exception
  // was reported (the pass was abandoned and the next one starts afresh).
  bool RunIdlePass();

 private:
  std::vector<Idler*> idlers_;
};
