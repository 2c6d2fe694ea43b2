#pragma once
// owned_listst: an ordered list of records the list owns, each held at its own
// address so that pointers handed out to it (the parse state's current
// records) stay valid while the list grows. Copying the list copies every
// record, so a copied caste shares nothing with the one it came from.
//
// The record type may be incomplete where the list is declared; the owner
// then defines its own copy, move and destruction where the record is
// complete.

#include <cstddef>
#include <vector>

template <class T>
class owned_listst {
public:
  owned_listst() = default;
  owned_listst(const owned_listst &other) { append_copies(other); }
  owned_listst(owned_listst &&other) noexcept : records_(std::move(other.records_)) { other.records_.clear(); }
  owned_listst &operator=(const owned_listst &other)
  {
    if (&other != this) {
      clear();
      append_copies(other);
    }
    return *this;
  }
  owned_listst &operator=(owned_listst &&other) noexcept
  {
    if (&other != this) {
      clear();
      records_.swap(other.records_);
    }
    return *this;
  }
  ~owned_listst() { clear(); }

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  T *operator[](size_t i) const { return records_[i]; }
  T *back() const { return records_.back(); }
  typename std::vector<T *>::const_iterator begin() const { return records_.begin(); }
  typename std::vector<T *>::const_iterator end() const { return records_.end(); }

  // Takes ownership of `record` and appends it; answers it.
  T *push_back(T *record)
  {
    records_.push_back(record);
    return record;
  }
  // Takes ownership of `record` and puts it at position `at`.
  T *insert(size_t at, T *record)
  {
    records_.insert(records_.begin() + std::ptrdiff_t(at), record);
    return record;
  }
  // Deletes the record at `at`; the later ones move down.
  void erase(size_t at)
  {
    static_assert(sizeof(T) > 0, "the record must be complete where it is deleted");
    delete records_[at];
    records_.erase(records_.begin() + std::ptrdiff_t(at));
  }
  // Deletes every record, the last first.
  void clear()
  {
    static_assert(sizeof(T) > 0, "the record must be complete where it is deleted");
    while (!records_.empty()) {
      T *record = records_.back();
      records_.pop_back();
      delete record;
    }
  }

private:
  void append_copies(const owned_listst &other)
  {
    records_.reserve(other.records_.size());
    for (const T *record : other.records_) records_.push_back(record ? new T(*record) : nullptr);
  }

  std::vector<T *> records_;
};
