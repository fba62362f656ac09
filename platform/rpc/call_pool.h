// The threads that run calls arriving from other processes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace zr::rpc {

// Runs submitted tasks on threads of the multi-threaded apartment. A thread is added whenever a
// task arrives and every thread is busy (a call that waits on a nested call ties up its thread),
// up to kMaxThreads; beyond that tasks wait in order. Threads live as long as the process.
class CallPool {
 public:
  static constexpr int kMaxThreads = 256;

  void Submit(std::function<void()> task);

 private:
  void Run();

  std::mutex mutex_;  // guards every member below
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  int threads_ = 0;
  int idle_ = 0;
};

}  // namespace zr::rpc
