// Input that a thread blocked in its message wait (MsgWaitForMultipleObjects(Ex)) reads itself.
#pragma once

namespace zr {

// Input that a thread blocked in its message wait reads itself, so that what comes for it wakes
// it directly and not through another thread: the local-server layer offers a single-threaded
// apartment the connection that last called into it, whose next call then costs no thread
// hand-off. Its functions run on the waiting thread, never with the kernel lock held.
class IdleInput {
 public:
  // Before the thread blocks: a descriptor to wait on besides the wait's objects, held by the
  // thread until Finish; -1 when there is none now (and Finish is not called).
  virtual int Begin() = 0;
  // The descriptor has input: takes whatever has wholly arrived, never blocking. False when the
  // thread is to wait on it no more in this wait (Finish is still called).
  virtual bool Take() = 0;
  // Lets go of the descriptor Begin gave.
  virtual void Finish() = 0;

 protected:
  ~IdleInput() = default;
};

// Sets the process's idle input (null: none), which must live as long as the process. The
// message waits of every thread offer it from then on.
void SetIdleInput(IdleInput* input);
// The process's idle input, for the waits of other layers (a window toolkit's loop); null when
// none is set.
IdleInput* CurrentIdleInput();

}  // namespace zr
