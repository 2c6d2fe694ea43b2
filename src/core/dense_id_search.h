#pragma once
// Search of an id-sorted vector whose ids are close to dense (each new record
// takes the next id, few are ever removed): the first probe goes where the id
// would stand if they were dense, the window then doubles away from it until
// it brackets the id, and is halved. A handful of records is read instead of
// a full halving search, which matters where each read is a record of its own
// in memory and the lookup runs many times a tick. Any sorted vector gives
// the right answer; only the speed depends on the density.

#include <cstddef>
#include <cstdint>
#include <vector>

// The element where `id` would stand if the ids were dense, clamped into the
// vector (which must not be empty); the caller compares its key and falls
// back to dense_id_vector_search on a miss. Nothing here branches on the ids
// read, so a run of lookups (a caller's loop over units) overlaps their memory
// reads instead of waiting for each in turn; a vector with no gap in its ids
// needs no division.
template <class T, class Key>
const T &dense_id_probe(const std::vector<T> &items, int32_t id, Key key)
{
    const int64_t high = (int64_t)items.size() - 1;
    const int64_t first = key(items.front()), span = (int64_t)key(items.back()) - first;
    int64_t guess = (int64_t)id - first;
    if (span != high) guess = span > 0 ? guess * high / span : 0;
    guess = guess < 0 ? 0 : guess;
    guess = guess > high ? high : guess;
    return items[(size_t)guess];
}

// The index of the element whose key is `id`, or -1.
template <class T, class Key>
int32_t dense_id_vector_search(const std::vector<T> &items, int32_t id, Key key)
{
    if (items.empty()) return -1;
    int32_t low = 0, high = (int32_t)items.size() - 1;
    const int32_t first = key(items[0]), last = key(items[(size_t)high]);
    if (id < first || id > last) return -1;
    if (last > first) {
        const int32_t guess = (int32_t)(((int64_t)id - first) * high / ((int64_t)last - first));
        const int32_t at = key(items[(size_t)guess]);
        if (at == id) return guess;
        if (at < id) {
            low = guess + 1;
            for (int32_t step = 1;; step *= 2) {
                const int32_t probe = guess + step;
                if (probe >= high) break;
                const int32_t k = key(items[(size_t)probe]);
                if (k == id) return probe;
                if (k > id) {
                    high = probe - 1;
                    break;
                }
                low = probe + 1;
            }
        } else {
            high = guess - 1;
            for (int32_t step = 1;; step *= 2) {
                const int32_t probe = guess - step;
                if (probe <= low) break;
                const int32_t k = key(items[(size_t)probe]);
                if (k == id) return probe;
                if (k < id) {
                    low = probe + 1;
                    break;
                }
                high = probe - 1;
            }
        }
    }
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int32_t k = key(items[(size_t)mid]);
        if (k == id) return mid;
        if (k < id) low = mid + 1;
        else high = mid - 1;
    }
    return -1;
}
