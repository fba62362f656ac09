// Numbers and choices read from a fuzz input, for targets that build structured calls from it.
// Numbers are taken from the end of the input as libFuzzer's data provider takes them, so a seed
// means the same to a libFuzzer build and to the replay driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace zr::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), remaining_(size) {}

  // A number in [least, most]; least when the input is used up.
  template <typename Integer>
  Integer IntegralInRange(Integer least, Integer most) {
    static_assert(std::is_integral_v<Integer>);
    using Unsigned = std::make_unsigned_t<Integer>;
    const uint64_t range = static_cast<uint64_t>(static_cast<Unsigned>(most) - static_cast<Unsigned>(least));
    uint64_t value = 0;
    for (size_t bits = 0; bits < 8 * sizeof(Integer) && (range >> bits) > 0 && remaining_ > 0; bits += 8) {
      --remaining_;
      value = (value << 8) | data_[remaining_];
    }
    if (range != std::numeric_limits<uint64_t>::max()) value %= range + 1;
    return static_cast<Integer>(static_cast<uint64_t>(least) + value);
  }

  bool Bool() { return (IntegralInRange<uint8_t>(0, 255) & 1) != 0; }

  template <typename Value>
  Value PickValue(std::initializer_list<Value> values) {
    return *(values.begin() + IntegralInRange<size_t>(0, values.size() - 1));
  }

  size_t remaining() const { return remaining_; }

 private:
  const uint8_t* data_;
  size_t remaining_;
};

}  // namespace zr::fuzz
