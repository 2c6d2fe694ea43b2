// What a creature is worth to merchants: its caste's pet value, doubled for
// trained hunting and war animals, over the caste's value divisor.

#include <algorithm>
#include <cstdint>

#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "world/world.h"

int32_t unitst::get_trade_value(const caravan_recordst *caravan) const
{
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    int64_t v = c ? c->petvalue : 0;
    if (profession == PROFESSION_TRAINED_HUNTER) v *= 2;
    if (profession == PROFESSION_TRAINED_WAR) v *= 2;
    if (c && c->petvalue_divisor > 1) v /= c->petvalue_divisor;
    // The caravan's price for its civilisation's animals would raise the
    // value above 128ths here; caravans keep no such price list yet, so every
    // caravan pays the plain value.
    (void)caravan;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
