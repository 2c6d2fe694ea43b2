#pragma once
// The keys of one item kind's composed sprites. The entries are the shared
// sprite cache entries, owned one by one, sorted by key and never moved, and
// read as the caches of the map read (size, indexing, iteration). A hit does
// not search them: an open-addressed table holds, per key, the composed
// texture (0 while its sprite is missing) and the texture slot of the default
// graphic that answers for it meanwhile, so among a hundred thousand keys a
// hit is one memory access, where an index of entry addresses costs a second
// one for the entry. Entries change only through `add` and `set_texture`,
// which write both, so the table and the entries always agree.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "render/sprites/map_sprite_caches.h"

template <class Entry>
class item_key_cachet {
public:
    using key_type = decltype(Entry::key);
    // What a hit reads.
    struct slotst {
        key_type key{};
        int32_t texture = 0;
        int32_t fallback_slot = -1;  // -1: no default graphic, the answer is 0
    };
    using const_iterator = typename std::vector<const Entry *>::const_iterator;

    size_t size() const { return ordered_.size(); }
    bool empty() const { return ordered_.empty(); }
    const Entry *operator[](size_t i) const { return ordered_[i]; }
    const Entry *front() const { return ordered_.front(); }
    const Entry *back() const { return ordered_.back(); }
    const_iterator begin() const { return ordered_.begin(); }
    const_iterator end() const { return ordered_.end(); }
    void clear()
    {
        table_.clear();
        ordered_.clear();
        stored_.clear();
    }

    // The table's slot of a key, or null; valid until the next `add`.
    const slotst *find(key_type key) const
    {
        if (table_.empty())
            return nullptr;
        const size_t mask = table_.size() - 1;
        for (size_t at = home(key, mask);; at = (at + 1) & mask) {
            const slotst &slot = table_[at];
            if (slot.texture == FREE)
                return nullptr;
            if (slot.key == key)
                return &slot;
        }
    }

    // Enters a key with no sprite yet, unless it is known.
    void add(key_type key, int32_t fallback_slot)
    {
        if (find(key))
            return;
        stored_.push_back(Entry{key, 0});
        ordered_.insert(lower_bound(key), &stored_.back());
        const slotst slot{key, 0, fallback_slot};
        // At most half full, so a miss ends within a few slots.
        if (ordered_.size() * 2 > table_.size()) {
            std::vector<slotst> old(std::max<size_t>(16, table_.size() * 2), slotst{key_type{}, FREE, -1});
            old.swap(table_);
            for (const slotst &s : old)
                if (s.texture != FREE)
                    place(s);
        }
        place(slot);
    }

    // The composed sprite of a known key; an unknown key is left alone.
    void set_texture(key_type key, int32_t texture)
    {
        const auto at = lower_bound(key);
        if (at == ordered_.end() || (*at)->key != key)
            return;
        // The ordered entries are handed out read-only; they live in `stored_`.
        const_cast<Entry *>(*at)->texture = texture;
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

    static size_t home(key_type key, size_t mask)
    {
        // Fibonacci hashing spreads keys that differ in their low bits (colour
        // bytes) as well as those that differ in their high ones (ids).
        return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    typename std::vector<const Entry *>::iterator lower_bound(key_type key)
    {
        return std::lower_bound(ordered_.begin(), ordered_.end(), key,
                                [](const Entry *e, key_type k) { return e->key < k; });
    }
    void place(const slotst &e)
    {
        const size_t mask = table_.size() - 1;
        size_t at = home(e.key, mask);
        while (table_[at].texture != FREE)
            at = (at + 1) & mask;
        table_[at] = e;
    }

    std::vector<slotst> table_;
    std::vector<const Entry *> ordered_;  // into `stored_`, by key
    std::deque<Entry> stored_;            // in the order added; never moves
};

using item_cachet = item_key_cachet<sprite_cache_entryst>;
using wide_item_cachet = item_key_cachet<wide_sprite_cache_entryst>;
