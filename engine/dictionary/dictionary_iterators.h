// Iterator representations and the copy-on-write iterator handles of the dictionary model.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

// A position in a sequence of T. Current returns a handle that holds its own reference.
template <class T>
class ForwardIteratorRep_ {
 public:
  virtual ~ForwardIteratorRep_() = default;
  using Owner = std::unique_ptr<ForwardIteratorRep_>;
  virtual Owner Clone() const = 0;
  virtual T Current() const = 0;
  virtual void Advance() = 0;
  // True when `other` is of the same kind and at the same position.
  virtual bool IsEqual(const ForwardIteratorRep_& other) const = 0;
  virtual bool AtEnd() const = 0;
};

template <class T>
class BidirectionalIteratorRep_ {
 public:
  virtual ~BidirectionalIteratorRep_() = default;
  using Owner = std::unique_ptr<BidirectionalIteratorRep_>;
  virtual Owner Clone() const = 0;
  virtual T Current() const = 0;
  virtual void Advance() = 0;
  virtual void Retreat() = 0;
  virtual bool IsEqual(const BidirectionalIteratorRep_& other) const = 0;
  virtual bool AtBegin() const = 0;
  virtual bool AtEnd() const = 0;
};

[[noreturn]] inline void ThrowIteratorPastEnd() {
  throw std::out_of_range("dictionary iterator has no current element");
}

// Shared part of the iterator handles over a representation Rep of elements T: the
// representation, owned jointly by a handle and its copies. Copies share the representation until
// one of them moves (copy on write: the mover takes a private clone). The share count is the
// owner's atomic one, so copies of one handle may be made and dropped on several threads at once;
// a handle itself, and moving it, belong to one thread. A default handle holds no representation;
// it is at its end and moving it does nothing.
template <class Rep, class T>
class IteratorHandle_ {
 public:
  IteratorHandle_() = default;
  explicit IteratorHandle_(std::unique_ptr<Rep> rep) : rep_(std::move(rep)) {}
  // Takes ownership of `rep` (which may be null).
  explicit IteratorHandle_(Rep* rep) : rep_(rep) {}

  // Drops this handle's share of its representation and takes `rep` alone.
  void Take(std::unique_ptr<Rep> rep) { rep_ = std::move(rep); }

  // Replaces the shared representation by a private clone at the same position.
  void CloneUnconditionally() {
    if (rep_) Take(rep_->Clone());
  }

  bool IsNull() const { return rep_ == nullptr; }
  const Rep* RepPointer() const { return rep_.get(); }
  int32_t ShareCount() const { return static_cast<int32_t>(rep_.use_count()); }

  bool AtEnd() const { return !rep_ || rep_->AtEnd(); }
  // Throws std::out_of_range on a handle without representation.
  T Current() const {
    if (!rep_) ThrowIteratorPastEnd();
    return rep_->Current();
  }
  void Advance() {
    if (Rep* rep = Unique()) rep->Advance();
  }
  // Same kind at the same position; two handles without representation are equal.
  bool IsEqual(const IteratorHandle_& other) const {
    if (!rep_ || !other.rep_) return !rep_ && !other.rep_;
    return rep_->IsEqual(*other.rep_);
  }

 protected:
  // Makes the representation private to this handle before it moves.
  Rep* Unique() {
    if (rep_ && rep_.use_count() > 1) Take(rep_->Clone());
    return rep_.get();
  }

 private:
  std::shared_ptr<Rep> rep_;
};

// Forward iterator handle over a ForwardIteratorRep_<T>.
template <class T>
class ForwardIterator : public IteratorHandle_<ForwardIteratorRep_<T>, T> {
 public:
  using IteratorHandle_<ForwardIteratorRep_<T>, T>::IteratorHandle_;
};

// Bidirectional iterator handle over a BidirectionalIteratorRep_<T>.
template <class T>
class BidirectionalIterator : public IteratorHandle_<BidirectionalIteratorRep_<T>, T> {
 public:
  using IteratorHandle_<BidirectionalIteratorRep_<T>, T>::IteratorHandle_;

  bool AtBegin() const { return !this->RepPointer() || this->RepPointer()->AtBegin(); }
  void Retreat() {
    if (auto* rep = this->Unique()) rep->Retreat();
  }
};

// Iterator over nothing. Current must not be called; it throws std::out_of_range.
template <class T>
class EmptyForwardIteratorRep_ : public ForwardIteratorRep_<T> {
 public:
  typename ForwardIteratorRep_<T>::Owner Clone() const override { return std::make_unique<EmptyForwardIteratorRep_>(); }
  T Current() const override { ThrowIteratorPastEnd(); }
  void Advance() override {}
  bool IsEqual(const ForwardIteratorRep_<T>& other) const override {
    return dynamic_cast<const EmptyForwardIteratorRep_*>(&other) != nullptr;
  }
  bool AtEnd() const override { return true; }
};

// Iterator over exactly one element, which it holds with its own reference.
template <class T>
class SingleEltForwardIteratorRep_ : public ForwardIteratorRep_<T> {
 public:
  explicit SingleEltForwardIteratorRep_(T element) : element_(std::move(element)) {}

  typename ForwardIteratorRep_<T>::Owner Clone() const override {
    return std::make_unique<SingleEltForwardIteratorRep_>(*this);
  }
  T Current() const override {
    if (done_) ThrowIteratorPastEnd();
    return element_;
  }
  void Advance() override { done_ = true; }
  bool IsEqual(const ForwardIteratorRep_<T>& other) const override {
    auto* single = dynamic_cast<const SingleEltForwardIteratorRep_*>(&other);
    return single && single->done_ == done_;
  }
  bool AtEnd() const override { return done_; }

 private:
  T element_;
  bool done_ = false;
};

// Iterator over its own copy of a container C of T (a list or a vector). The copy keeps the
// results valid after the dictionary changes.
template <class T, class C>
class VectorByValueForwardIteratorRep_ : public ForwardIteratorRep_<T> {
 public:
  explicit VectorByValueForwardIteratorRep_(C elements)
      : elements_(std::move(elements)), position_(elements_.begin()) {}
  VectorByValueForwardIteratorRep_(const VectorByValueForwardIteratorRep_& other)
      : elements_(other.elements_), position_(elements_.begin()), index_(other.index_) {
    std::advance(position_, index_);
  }
  VectorByValueForwardIteratorRep_& operator=(const VectorByValueForwardIteratorRep_&) = delete;

  typename ForwardIteratorRep_<T>::Owner Clone() const override {
    return std::make_unique<VectorByValueForwardIteratorRep_>(*this);
  }
  T Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    return *position_;
  }
  void Advance() override {
    if (AtEnd()) return;
    ++position_;
    ++index_;
  }
  bool IsEqual(const ForwardIteratorRep_<T>& other) const override {
    auto* list = dynamic_cast<const VectorByValueForwardIteratorRep_*>(&other);
    return list && list->index_ == index_;
  }
  bool AtEnd() const override { return position_ == elements_.end(); }

 private:
  C elements_;
  typename C::const_iterator position_;
  size_t index_ = 0;
};
