// An ordered set of unique keys whose iterators stay usable while the set changes: an iterator
// standing on an element that is erased moves to the element after it. The set also answers
// the position of an iterator and the iterator at a position in logarithmic time, so paging
// through it is linear.
//
// Every live iterator is registered in its set's chain. A set must outlive its iterators; when
// it is destroyed first, the iterators left are only marked (SetAlive() false) and must not be
// used. One thread at a time, or several that only read.
#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <cstddef>
#include <utility>

template <class Key, class Pred>
class SetWithSmartIterators {
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, Pred, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  using Position = typename Tree::iterator;

 public:
  class SmartIterator {
   public:
    SmartIterator() = default;
    SmartIterator(const SmartIterator& other) : set_(other.set_), position_(other.position_) { Link(); }
    SmartIterator& operator=(const SmartIterator& other) {
      if (this != &other) {
        Unlink();
        set_ = other.set_;
        position_ = other.position_;
        Link();
      }
      return *this;
    }
    ~SmartIterator() { Unlink(); }

    bool SetAlive() const { return setAlive_; }
    SetWithSmartIterators* Set() const { return set_; }
    bool AtEnd() const { return position_ == set_->tree_.end(); }
    bool AtBegin() const { return position_ == set_->tree_.begin(); }
    const Key& operator*() const { return *position_; }
    const Key* operator->() const { return &*position_; }
    // Moves to the next element (nothing at the end).
    void Next() {
      if (!AtEnd()) ++position_;
    }
    // Moves to the previous element; from the end to the last one (nothing at the first).
    void Prev() {
      if (AtEnd()) {
        if (set_->Size() > 0) position_ = set_->tree_.find_by_order(set_->Size() - 1);
      } else if (!AtBegin()) {
        --position_;
      }
    }
    // The number of elements before the position (the size at the end).
    size_t Index() const { return AtEnd() ? set_->Size() : set_->tree_.order_of_key(*position_); }
    // To element n, or the end when there are not that many.
    void MoveTo(size_t n) { position_ = set_->tree_.find_by_order(n); }
    bool operator==(const SmartIterator& other) const { return set_ == other.set_ && position_ == other.position_; }

   private:
    friend class SetWithSmartIterators;
    SmartIterator(SetWithSmartIterators* set, Position position) : set_(set), position_(position) { Link(); }

    void Link() {
      if (set_ == nullptr) return;
      next_ = set_->chain_;
      prev_ = nullptr;
      if (next_) next_->prev_ = this;
      set_->chain_ = this;
      setAlive_ = true;
    }
    void Unlink() {
      if (!setAlive_) return;
      if (prev_)
        prev_->next_ = next_;
      else
        set_->chain_ = next_;
      if (next_) next_->prev_ = prev_;
      prev_ = next_ = nullptr;
      setAlive_ = false;
    }

    SetWithSmartIterators* set_ = nullptr;
    Position position_{};
    SmartIterator* prev_ = nullptr;
    SmartIterator* next_ = nullptr;
    bool setAlive_ = false;
  };

  explicit SetWithSmartIterators(Pred pred = Pred()) : tree_(pred) {}
  SetWithSmartIterators(const SetWithSmartIterators&) = delete;
  SetWithSmartIterators& operator=(const SetWithSmartIterators&) = delete;
  ~SetWithSmartIterators() {
    for (SmartIterator* it = chain_; it != nullptr;) {
      SmartIterator* next = it->next_;
      it->setAlive_ = false;
      it->prev_ = it->next_ = nullptr;
      it = next;
    }
  }

  // The iterator at the key and whether it was new (an equal key already there stays).
  std::pair<SmartIterator, bool> Insert(const Key& key) {
    auto [position, inserted] = tree_.insert(key);
    return {SmartIterator(this, position), inserted};
  }
  // Erases the element; every iterator on it moves to the following one, which is returned.
  SmartIterator Erase(const SmartIterator& at) {
    Position doomed = at.position_;
    Position following = doomed;
    ++following;
    for (SmartIterator* it = chain_; it != nullptr; it = it->next_)
      if (it->position_ == doomed) it->position_ = following;
    tree_.erase(doomed);
    return SmartIterator(this, following);
  }
  SmartIterator Find(const Key& key) { return SmartIterator(this, tree_.find(key)); }
  SmartIterator LowerBound(const Key& key) { return SmartIterator(this, tree_.lower_bound(key)); }
  SmartIterator Begin() { return SmartIterator(this, tree_.begin()); }
  SmartIterator End() { return SmartIterator(this, tree_.end()); }
  size_t Size() const { return tree_.size(); }

 private:
  Tree tree_;
  SmartIterator* chain_ = nullptr;
};
