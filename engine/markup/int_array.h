// A growable array of 32-bit integers whose capacity grows by a fixed rule: up to 160 elements it
// keeps at most 16 spare, beyond that about a tenth.
#pragma once

#include <cstdint>
#include <memory>

class IntArray {
 public:
  IntArray() = default;
  IntArray(const IntArray&) = delete;
  IntArray& operator=(const IntArray&) = delete;

  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  int32_t operator[](uint32_t i) const { return storage_[i]; }
  int32_t& operator[](uint32_t i) { return storage_[i]; }

  // Makes the array hold n elements; new ones get `fill`. Shrinking keeps the buffer.
  void Resize(uint32_t n, int32_t fill);
  void Append(int32_t value) { Resize(count_ + 1, value); }
  // Inserts `value` before element `index`; at or beyond the count it appends.
  void InsertAt(int32_t value, uint32_t index);
  // Sets the capacity to exactly n, keeping the first elements that fit.
  void Reserve(uint32_t n);

 private:
  // The capacity an array that must hold n elements grows to.
  static uint32_t GrownCapacity(uint32_t n);
  void Reallocate(uint32_t capacity);

  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  std::unique_ptr<int32_t[]> storage_;
};
