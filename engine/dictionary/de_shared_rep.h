// Reference-counted base of dictionary and entry representations, and the counted pointer
// through which the value handles hold them.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// Holds the reference count of a representation. A new representation starts at 0; handles
// raise and drop it with atomic operations, so handles on one representation may be copied
// and dropped on several threads at once. The count says nothing about the thread safety of
// the representation's other state.
class DESharedRep {
 public:
  DESharedRep() = default;
  DESharedRep(const DESharedRep&) = delete;
  DESharedRep& operator=(const DESharedRep&) = delete;

  int32_t ReferenceCount() const { return references_.load(std::memory_order_acquire); }

 protected:
  ~DESharedRep() = default;

 private:
  template <class R>
  friend class CountedRep;

  std::atomic<int32_t> references_{0};
};

// A counted pointer to a representation R (derived from DESharedRep with a virtual
// destructor). Binding and copying add a reference; the pointer that drops the last reference
// deletes the representation through R's virtual destructor. A default pointer holds nothing.
template <class R>
class CountedRep {
 public:
  CountedRep() = default;
  explicit CountedRep(R* rep) : rep_(rep) { Acquire(); }
  CountedRep(const CountedRep& other) : rep_(other.rep_) { Acquire(); }
  CountedRep(CountedRep&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
  ~CountedRep() { Release(); }

  CountedRep& operator=(const CountedRep& other) {
    if (rep_ != other.rep_) {
      R* old = rep_;
      rep_ = other.rep_;
      Acquire();
      ReleaseRep(old);
    }
    return *this;
  }
  CountedRep& operator=(CountedRep&& other) noexcept {
    if (this != &other) {
      Release();
      rep_ = std::exchange(other.rep_, nullptr);
    }
    return *this;
  }

  R* get() const { return rep_; }
  R* operator->() const { return rep_; }
  R& operator*() const { return *rep_; }
  explicit operator bool() const { return rep_ != nullptr; }

 private:
  void Acquire() {
    if (rep_) rep_->DESharedRep::references_.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() {
    ReleaseRep(rep_);
    rep_ = nullptr;
  }
  static void ReleaseRep(R* rep) {
    if (rep && rep->DESharedRep::references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete rep;
  }

  R* rep_ = nullptr;
};
