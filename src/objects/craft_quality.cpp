#include "objects/craft_quality.h"

#include <algorithm>

#include "core/random.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"

int16_t roll_craft_quality(int32_t skill, int32_t bonus)
{
    const int32_t s = std::min(skill, 20) + bonus;
    int16_t quality = 0;
    for (uint32_t n : {5u, 10u, 15u, 20u})
        if ((int32_t)random_below(n) < s) ++quality;
    if ((int32_t)random_below(25) < s && random_draw() < 715827883u) ++quality;
    return quality;
}

void store_product_quality(jobst &job, int16_t quality)
{
    job.flags &= ~JOB_FLAG_QUALITY_MASK;
    job.flags |= (uint32_t(std::clamp<int16_t>(quality, 0, 5)) << JOB_FLAG_QUALITY_SHIFT) & JOB_FLAG_QUALITY_MASK;
}

int16_t roll_made_item_quality(unitst &maker, int16_t skill)
{
    const int32_t roll = maker.compute_skill_roll(25, 11, 5, 10, 30, nullptr, nullptr, 2, skill, -1);
    return quality_from_roll_value(roll);
}

int16_t grade_made_item(itemst &item, unitst &maker, int16_t skill)
{
    const int16_t quality = roll_made_item_quality(maker, skill);
    item.set_quality(quality);
    if (auto *made = dynamic_cast<item_craftedst *>(&item))
        made->skill_rating = skill >= 0 ? maker.get_effective_skill(skill) : 0;
    return quality;
}
