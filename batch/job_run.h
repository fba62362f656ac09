// A job's pipeline as a coroutine. It runs on the queue's thread until it waits for the engine to
// translate, and the queue resumes it once that translation has ended, so that the queue can wait
// for several jobs' translations at once while every other step of every job stays on one thread.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

class EngineRun;

class JobRun {
 public:
  struct promise_type {
    bool finished = false;
    std::exception_ptr failure;
    EngineRun* waitingFor = nullptr;

    JobRun get_return_object() { return JobRun(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // Nothing runs before the queue first resumes the job.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_value(bool value) { finished = value; }
    void unhandled_exception() { failure = std::current_exception(); }
  };

  // `co_await JobRun::EngineWait{run}` suspends the job until the queue sees the run ended.
  struct EngineWait {
    EngineRun& run;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> job) const noexcept { job.promise().waitingFor = &run; }
    void await_resume() const noexcept {}
  };

  JobRun(JobRun&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  JobRun& operator=(JobRun&&) = delete;
  JobRun(const JobRun&) = delete;
  ~JobRun() {
    if (handle_) handle_.destroy();
  }

  // Runs the job on until it waits for the engine again or ends.
  void Resume() {
    handle_.promise().waitingFor = nullptr;
    handle_.resume();
  }
  bool Ended() const { return handle_.done(); }
  // The translation the job waits for; null once it has ended.
  EngineRun* WaitingFor() const { return handle_.done() ? nullptr : handle_.promise().waitingFor; }
  // What the ended job answered (true: finished; false: the user stopped it); what it threw is
  // thrown again.
  bool Result() const {
    if (handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
    return handle_.promise().finished;
  }

 private:
  explicit JobRun(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};
