// Iterators over user-dictionary entries: the random-access representation (the forward one is
// the dictionary model's ForwardIteratorRep_) and its copy-on-write handle.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/dictionary/dictionary_iterators.h"

// A position in an ordered sequence of T that can also move backwards, jump to a position and
// tell its own.
template <class T>
class RandomAccessIteratorRep_ {
 public:
  virtual ~RandomAccessIteratorRep_() = default;
  using Owner = std::unique_ptr<RandomAccessIteratorRep_>;
  virtual Owner Clone() const = 0;
  virtual T Current() const = 0;
  virtual void Advance() = 0;
  // From the end: to the last element.
  virtual void Retreat() = 0;
  virtual bool IsEqual(const RandomAccessIteratorRep_& other) const = 0;
  virtual bool AtBegin() const = 0;
  virtual bool AtEnd() const = 0;
  // To element n, or the end when there are not that many.
  virtual void MoveTo(size_t n) = 0;
  virtual size_t Count() const = 0;
  // The number of elements before the position (Count() at the end).
  virtual size_t Index() const = 0;
};

template <class T>
class RandomAccessIterator : public IteratorHandle_<RandomAccessIteratorRep_<T>, T> {
 public:
  using IteratorHandle_<RandomAccessIteratorRep_<T>, T>::IteratorHandle_;
  bool AtBegin() const { return !this->RepPointer() || this->RepPointer()->AtBegin(); }
  void Retreat() {
    if (auto* rep = this->Unique()) rep->Retreat();
  }
  void MoveTo(size_t n) {
    if (auto* rep = this->Unique()) rep->MoveTo(n);
  }
  size_t Count() const { return this->RepPointer() ? this->RepPointer()->Count() : 0; }
  size_t Index() const { return this->RepPointer() ? this->RepPointer()->Index() : 0; }
};
