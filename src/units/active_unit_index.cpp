// The compact copy of the active units' tiles: made from the records when
// stale, kept by the writers that move a listed unit, read by the searches
// that weigh every active unit by distance.

#include "units/active_unit_index.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "units/unit.h"
#include "world/world.h"

namespace {

void make_active_unit_index(active_unit_indexst &index)
{
    const std::vector<unitst *> &list = world.units_active;
    index.units = list;
    const size_t n = list.size();
    index.x.resize(n);
    index.y.resize(n);
    index.z.resize(n);
    index.duplicates = false;
    for (size_t i = 0; i < n; ++i) {
        unitst *u = list[i];
        if (!u) {
            index.x[i] = index.y[i] = index.z[i] = -30000;
            continue;
        }
        // A place from an earlier index names another unit there, or lies
        // beyond this one; an earlier place in this list that holds the
        // unit is a second listing.
        const int32_t seen = u->active_index_place;
        if (seen >= 0 && size_t(seen) < i && list[size_t(seen)] == u) index.duplicates = true;
        else u->active_index_place = int32_t(i);
        index.x[i] = u->pos.x;
        index.y[i] = u->pos.y;
        index.z[i] = u->pos.z;
    }
    index.stale = false;
}

// The unit's place when the index holds it there.
int32_t indexed_place(const active_unit_indexst &index, const unitst &unit)
{
    const int32_t place = unit.active_index_place;
    if (index.stale || place < 0 || size_t(place) >= index.units.size() || index.units[size_t(place)] != &unit)
        return -1;
    return place;
}

}  // namespace

const active_unit_indexst &current_active_unit_index()
{
    active_unit_indexst &index = world.active_unit_index;
    if (index.stale || index.units != world.units_active) make_active_unit_index(index);
    return index;
}

void note_active_unit_moved(const unitst &unit)
{
    active_unit_indexst &index = world.active_unit_index;
    const int32_t place = indexed_place(index, unit);
    // A unit the index does not hold is not on the list it was made from:
    // if the unit is listed now, the list differs and the index is made
    // again at its next use.
    if (place < 0) return;
    if (index.duplicates) {
        index.stale = true;
        return;
    }
    index.x[size_t(place)] = unit.pos.x;
    index.y[size_t(place)] = unit.pos.y;
    index.z[size_t(place)] = unit.pos.z;
}

void note_active_unit_gone(const unitst &unit)
{
    active_unit_indexst &index = world.active_unit_index;
    if (indexed_place(index, unit) >= 0) index.stale = true;
}

void note_active_units_changed() { world.active_unit_index.stale = true; }

namespace {

#if defined(__SSE2__)
__m128i widen_four(const int16_t *p)
{
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
}
#endif

// The distances of places [begin, end), returning their smallest (INT32_MAX
// for none).
int32_t distances_of_range(const active_unit_indexst &index, int16_t x, int16_t y, int16_t z, size_t begin,
                           size_t end, int32_t *out)
{
    size_t i = begin;
    int32_t least = INT32_MAX;
#if defined(__SSE2__)
    // Four entries at a time, with the same single-precision steps as the
    // scalar form below (two products, a sum, a correctly rounded root), so
    // both give the same distances.
    const __m128i ox = _mm_set1_epi32(x), oy = _mm_set1_epi32(y), oz = _mm_set1_epi32(z);
    __m128i low = _mm_set1_epi32(INT32_MAX);
    const int16_t *xs = index.x.data(), *ys = index.y.data(), *zs = index.z.data();
    for (; i + 4 <= end; i += 4) {
        const __m128 fx = _mm_cvtepi32_ps(_mm_sub_epi32(widen_four(xs + i), ox));
        const __m128 fy = _mm_cvtepi32_ps(_mm_sub_epi32(widen_four(ys + i), oy));
        const __m128i planar = _mm_cvttps_epi32(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(fx, fx), _mm_mul_ps(fy, fy))));
        const __m128i dz = _mm_sub_epi32(widen_four(zs + i), oz);
        const __m128i sign = _mm_srai_epi32(dz, 31);
        const __m128i sum = _mm_add_epi32(_mm_sub_epi32(_mm_xor_si128(dz, sign), sign), planar);
        const __m128i d = _mm_srai_epi32(_mm_slli_epi32(sum, 16), 16);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), d);
        const __m128i lower = _mm_cmpgt_epi32(low, d);
        low = _mm_or_si128(_mm_and_si128(lower, d), _mm_andnot_si128(lower, low));
    }
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), low);
    for (const int32_t lane : lanes) least = std::min(least, lane);
#endif
    for (; i < end; ++i) {
        const float fx = float(index.x[i] - x), fy = float(index.y[i] - y);
        const int32_t planar = (int32_t)std::sqrt(fx * fx + fy * fy);
        out[i] = (int16_t)(std::abs(index.z[i] - z) + planar);
        least = std::min(least, out[i]);
    }
    return least;
}

}  // namespace

int32_t active_unit_distances(const active_unit_indexst &index, int16_t x, int16_t y, int16_t z, size_t skip,
                              std::vector<int32_t> &out)
{
    const size_t n = index.units.size();
    out.resize(n);
    if (skip >= n) return distances_of_range(index, x, y, z, 0, n, out.data());
    const int32_t least = std::min(distances_of_range(index, x, y, z, 0, skip, out.data()),
                                   distances_of_range(index, x, y, z, skip + 1, n, out.data()));
    out[skip] = INT32_MAX;
    return least;
}

size_t active_unit_place(const active_unit_indexst &index, const unitst &unit)
{
    const int32_t place = indexed_place(index, unit);
    return place < 0 ? SIZE_MAX : size_t(place);
}
