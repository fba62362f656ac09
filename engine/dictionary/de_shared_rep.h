// The shared base of dictionary and entry representations, and the pointer through which the
// value handles own them jointly.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

// Lets any handle made from a bare representation pointer join the representation's owners. A
// new representation has no owner; the std::shared_ptr owners raise and drop the count
// atomically, so handles on one representation may be copied and dropped on several threads at
// once. The count says nothing about the thread safety of the representation's other state.
class DESharedRep : public std::enable_shared_from_this<DESharedRep> {
 public:
  DESharedRep() = default;
  DESharedRep(const DESharedRep&) = delete;
  DESharedRep& operator=(const DESharedRep&) = delete;

  // The number of handles that own the representation (0 before the first).
  int32_t ReferenceCount() const { return static_cast<int32_t>(weak_from_this().use_count()); }

 protected:
  ~DESharedRep() = default;
};

// A shared owner of a representation R (derived from DESharedRep with a virtual destructor).
// Binding a representation that no handle owns yet makes it owned; binding one that is owned
// joins its owners, so representations may make handles of themselves. The last owner deletes
// the representation through R's virtual destructor. A default pointer holds nothing.
template <class R>
class CountedRep {
 public:
  CountedRep() = default;
  explicit CountedRep(R* rep) {
    if (!rep) return;
    if (std::shared_ptr<DESharedRep> owners = rep->DESharedRep::weak_from_this().lock())
      rep_ = std::shared_ptr<R>(std::move(owners), rep);
    else
      rep_ = std::shared_ptr<R>(rep);
  }

  R* get() const { return rep_.get(); }
  R* operator->() const { return rep_.get(); }
  R& operator*() const { return *rep_; }
  explicit operator bool() const { return rep_ != nullptr; }

 private:
  std::shared_ptr<R> rep_;
};
