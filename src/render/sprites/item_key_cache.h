#pragma once
// The keys of one item kind's composed sprites. Each entry holds the
// composed texture (0 while its sprite is missing) and the texture slot of
// the default graphic that answers for it meanwhile, so a hit reads nothing
// but its own slot of an open-addressed table: among a hundred thousand keys
// that is one memory access, where an index of entry addresses costs a
// second one for the entry. The entries also read in key order (size,
// indexing, iteration), for the callers that list them. They change only
// through `add` and `set_texture`, so the table and the ordered entries
// always agree.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

template <class Key>
class item_key_cachet {
public:
    using key_type = Key;
    struct entryst {
        Key key{};
        int32_t texture = 0;
        int32_t fallback_slot = -1;  // -1: no default graphic, the answer is 0
    };
    using const_iterator = typename std::vector<const entryst *>::const_iterator;

    size_t size() const { return ordered_.size(); }
    bool empty() const { return ordered_.empty(); }
    const entryst *operator[](size_t i) const { return ordered_[i]; }
    const entryst *front() const { return ordered_.front(); }
    const entryst *back() const { return ordered_.back(); }
    const_iterator begin() const { return ordered_.begin(); }
    const_iterator end() const { return ordered_.end(); }
    void clear()
    {
        table_.clear();
        ordered_.clear();
        stored_.clear();
    }

    // The entry of a key, or null; valid until the next `add`.
    const entryst *find(Key key) const
    {
        if (table_.empty())
            return nullptr;
        const size_t mask = table_.size() - 1;
        for (size_t at = home(key, mask);; at = (at + 1) & mask) {
            const entryst &slot = table_[at];
            if (slot.texture == FREE)
                return nullptr;
            if (slot.key == key)
                return &slot;
        }
    }

    // Enters a key with no sprite yet, unless it is known.
    void add(Key key, int32_t fallback_slot)
    {
        if (find(key))
            return;
        stored_.push_back(entryst{key, 0, fallback_slot});
        const entryst *kept = &stored_.back();
        ordered_.insert(lower_bound(key), kept);
        // At most half full, so a miss ends within a few slots.
        if (ordered_.size() * 2 > table_.size()) {
            table_.assign(std::max<size_t>(16, table_.size() * 2), entryst{Key{}, FREE, -1});
            for (const entryst &e : stored_)
                place(e);
        } else {
            place(*kept);
        }
    }

    // The composed sprite of a known key; an unknown key is left alone.
    void set_texture(Key key, int32_t texture)
    {
        const auto at = lower_bound(key);
        if (at == ordered_.end() || (*at)->key != key)
            return;
        // The ordered entries are handed out read-only; they live in `stored_`.
        const_cast<entryst *>(*at)->texture = texture;
        const size_t mask = table_.size() - 1;
        for (size_t i = home(key, mask);; i = (i + 1) & mask)
            if (table_[i].key == key && table_[i].texture != FREE) {
                table_[i].texture = texture;
                return;
            }
    }

private:
    // Marks a free table slot; no texture index is negative.
    static constexpr int32_t FREE = INT32_MIN;

    static size_t home(Key key, size_t mask)
    {
        // Fibonacci hashing spreads keys that differ in their low bits (colour
        // bytes) as well as those that differ in their high ones (ids).
        return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    typename std::vector<const entryst *>::iterator lower_bound(Key key)
    {
        return std::lower_bound(ordered_.begin(), ordered_.end(), key,
                                [](const entryst *e, Key k) { return e->key < k; });
    }
    void place(const entryst &e)
    {
        const size_t mask = table_.size() - 1;
        size_t at = home(e.key, mask);
        while (table_[at].texture != FREE)
            at = (at + 1) & mask;
        table_[at] = e;
    }

    std::vector<entryst> table_;
    std::vector<const entryst *> ordered_;  // into `stored_`, by key
    std::deque<entryst> stored_;            // in the order added; never moves
};

using item_cachet = item_key_cachet<int32_t>;
using wide_item_cachet = item_key_cachet<int64_t>;
