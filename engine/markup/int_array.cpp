/*
 * Keeps the elements in one owned buffer. Append and insert go through Resize, which takes its
 * spare room from GrownCapacity and lets Reallocate move the elements; Reserve calls Reallocate
 * with the exact size.
 */
#include "engine/markup/int_array.h"

#include <algorithm>

uint32_t IntArray::GrownCapacity(uint32_t n) {
  // 160 elements give a capacity of 176, 161 give 177 (177.1 cut down).
  return n <= 160 ? n + 16 : static_cast<uint32_t>(static_cast<double>(n) * 1.1);
}

void IntArray::Reallocate(uint32_t capacity) {
  if (capacity == capacity_) return;
  std::unique_ptr<int32_t[]> grown;
  if (capacity != 0) {
    grown = std::make_unique<int32_t[]>(capacity);
    if (storage_) std::copy_n(storage_.get(), std::min(count_, capacity), grown.get());
  }
  storage_ = std::move(grown);
  capacity_ = capacity;
  count_ = std::min(count_, capacity);
}

void IntArray::Resize(uint32_t n, int32_t fill) {
  if (n > capacity_) Reallocate(GrownCapacity(n));
  if (n > count_) std::fill(storage_.get() + count_, storage_.get() + n, fill);
  count_ = n;
}

void IntArray::InsertAt(int32_t value, uint32_t index) {
  if (index >= count_) {
    Append(value);
    return;
  }
  Resize(count_ + 1, 0);
  // count_ already includes the new slot. Copying from the back moves each element of the
  // overlapping tail before its place is overwritten.
  std::copy_backward(storage_.get() + index, storage_.get() + count_ - 1, storage_.get() + count_);
  storage_[index] = value;
}

void IntArray::Reserve(uint32_t n) { Reallocate(n); }
