/*
 * Turns a worker's skill into a quality grade in two ways. The first counts separate tests won
 * against the skill level; the second makes one skill roll and converts it with
 * `quality_from_roll_value`. For made items the grade and the maker's skill are written to the
 * item while it is being rolled, so `grade_made_item` stores them itself only for the other kinds.
 */
#include "objects/craft_quality.h"

#include <algorithm>

#include "core/random.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_soul.h"

// With skill 10 and no bonus, the tests of 5 and 10 are certain, 15 is won two times in three and
// 20 every second time. The fifth point needs a second draw, made only when its first test is won.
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
    const int16_t quality = item.roll_quality(&maker, skill);
    // Crafted goods that are not made kinds (meals) keep the grade too.
    if (!item.is_made_item()) {
        item.set_quality(quality);
        if (auto *crafted = dynamic_cast<item_craftedst *>(&item))
            crafted->skill_rating = skill >= 0 ? maker.get_effective_skill(skill) : 0;
    }
    return quality;
}

// Without a maker or a skill the answer is 0, and neither a roll is made nor the item changed.
int16_t itemst::roll_quality(unitst *maker, int16_t skill)
{
    if (!maker || skill == -1) return 0;
    const int32_t roll = maker->compute_skill_roll(25, 11, 5, 10, 30, nullptr, nullptr, 2, skill, -1);
    return quality_from_roll(maker, skill, roll);
}

int16_t itemst::quality_from_roll(unitst *maker, int16_t skill, int32_t roll)
{
    if (!is_made_item() || !maker) return quality_from_roll_value(roll);
    if (auto *made = dynamic_cast<item_craftedst *>(this))
        made->skill_rating = skill >= 0 ? maker->get_effective_skill(skill) : 0;
    // A maker who likes what it makes, or what it makes it of, works better.
    const int16_t type = get_type(), subtype = get_subtype(), mat_type = get_mat_type();
    const int32_t mat_index = get_mat_index();
    // The two likings add up, so a maker with both gains 20 on the roll before it is converted.
    if (has_preference_for(*maker, UNIT_PREFERENCE_ITEM, type, subtype, -1, -1, true)) roll += 10;
    if (has_preference_for(*maker, UNIT_PREFERENCE_MATERIAL, -1, -1, mat_type, mat_index, true)) roll += 10;
    const int16_t quality = quality_from_roll_value(roll);
    set_quality(quality);
    set_edge(quality, false);
    return quality;
}
