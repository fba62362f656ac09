// A growing pool of MTA threads for incoming calls.
#include "platform/rpc/call_pool.h"

#include <thread>

#include "platform/com/activation.h"

namespace zr::rpc {

void CallPool::Submit(std::function<void()> task) {
  bool grow = false;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ < static_cast<int>(tasks_.size()) && threads_ < kMaxThreads) {
      ++threads_;
      grow = true;
    }
  }
  if (grow)
    std::thread([this] { Run(); }).detach();
  else
    ready_.notify_one();
}

void CallPool::Run() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    ready_.wait(lock, [this] { return !tasks_.empty(); });
    --idle_;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();

    lock.unlock();
    task();
    task = nullptr;  // whatever the task held is released outside the lock
    lock.lock();
  }
}

}  // namespace zr::rpc
