// zr::ListEnumerator: the position, Skip and Reset that every IEnumXxx object over a list shares.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/com/com_object.h"

namespace zr {

// The base of an object of enumerator interface Itf (IEnumSTATSTG, IEnumMoniker …) over items
// held in a vector: it keeps the position and answers Skip and Reset; the derived class answers
// Next and Clone, which depend on how an item is handed out, and frees what items own.
template <class Itf, class Item>
class ListEnumerator : public ComObject<Itf> {
 public:
  // Moves past celt items: S_OK, or S_FALSE when fewer were left (the position is then the end).
  HRESULT Skip(ULONG celt) override {
    size_t left = items_.size() - next_;
    next_ += std::min<size_t>(celt, left);
    return celt <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

 protected:
  ListEnumerator(std::vector<Item> items, size_t next) : items_(std::move(items)), next_(next) {}
  ~ListEnumerator() override = default;

  std::vector<Item> items_;
  size_t next_;  // never past items_.size()
};

}  // namespace zr
