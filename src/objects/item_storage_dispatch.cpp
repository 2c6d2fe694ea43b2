#include "objects/item_storage_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/random.h"
#include "defs/d_init.h"
#include "objects/item.h"

namespace {
constexpr int16_t NO_POSITION = -30000;
}

int32_t storage_combine_setting(d_init_store_dist which)
{
    if (which < 0 || which >= D_INIT_STORE_DIST_COUNT) return 2;
    return std::clamp(d_init.store_dist[which], 2, 1000);
}

int32_t storage_container_bonus(int16_t acceptance, d_init_store_dist which)
{
    if (acceptance < 2) return acceptance;
    return acceptance + storage_combine_setting(which);
}

int16_t storage_distance(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2)
{
    // Differences taken in 32 bits so that far-apart positions cannot wrap.
    const float dx = float(int32_t(x1) - x2), dy = float(int32_t(y1) - y2);
    const int64_t planar = int64_t(std::sqrt(dx * dx + dy * dy));
    const int64_t total = planar + std::abs(int32_t(z1) - z2);
    return int16_t(std::min<int64_t>(total, 32767));
}

void storage_candidate_listst::offer(int16_t score, const storage_candidatest &candidate)
{
    if (score < best_) {
        best_ = score;
        entries_[0] = candidate;
        count_ = 1;
    } else if (score == best_ && count_ < STORAGE_CANDIDATE_CAP) {
        entries_[count_++] = candidate;
    }
}

const storage_candidatest *storage_candidate_listst::choose() const
{
    if (count_ == 0) return nullptr;
    return &entries_[random_below(uint32_t(count_))];
}

bool offer_storage_container(storage_candidate_listst &list, const storage_candidatest &candidate,
                             const itemst &container, const itemst &item, int16_t acceptance,
                             d_init_store_dist which)
{
    const int32_t bonus = storage_container_bonus(acceptance, which);
    if (bonus < 1) return false;
    int16_t cx, cy, cz, ix, iy, iz;
    container.get_map_position(cx, cy, cz);
    item.get_map_position(ix, iy, iz);
    if (cx == NO_POSITION || ix == NO_POSITION) return false;
    // Kept within 16 bits without wrapping: a far container must not come out
    // as the nearest.
    const int32_t score = int32_t(storage_distance(ix, iy, iz, cx, cy, cz)) - bonus;
    list.offer(int16_t(std::clamp(score, -32768, 32767)), candidate);
    return true;
}
