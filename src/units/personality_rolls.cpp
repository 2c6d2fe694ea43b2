// A personality rolled anew: the reset to a fresh one, the facets from the
// caste's ranges, and the values a creature holds for itself.
#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/personality.h"
#include "world/world.h"

namespace {

constexpr int32_t PERSONAL_VALUE_KINDS = 33;

int32_t random_in(int32_t low, int32_t high)
{
    return low + int32_t(random_below(uint32_t(high - low + 1)));
}

}  // namespace

void personalityst::clear()
{
    for (int16_t &f : facets) f = 50;
    clear_owned_pointer_list(value);
    clear_owned_pointer_list(need);
    clear_owned_pointer_list(circumstances);
    clear_owned_pointer_list(mannerism);
    clear_owned_pointer_list(ethic);
    clear_owned_pointer_list(emotions);
    clear_owned_pointer_list(goal);
    habit.clear();
    uwss_pers_change.reset();
    bank.reset();
    flags = 0;
}

void personalityst::roll_from_caste(int32_t race, int32_t caste)
{
    world.raws.creatures.roll_personality(race, caste, facets);
}

void personalityst::roll_personal_values()
{
    const int32_t draws = random_in(2, 5);
    for (int32_t d = 0; d < draws; ++d) {
        const int32_t kind = int32_t(random_below(PERSONAL_VALUE_KINDS));
        auto held = std::find_if(value.begin(), value.end(), [&](const value_entryst *v) { return v && v->type == kind; });
        if (held != value.end()) {
            (*held)->strength = std::clamp((*held)->strength * 2, -50, 50);
            continue;
        }
        const uint32_t roll = random_below(9);
        const int32_t strength = roll < 6 ? random_in(-25, 25) : roll < 8 ? random_in(-40, 40) : random_in(-50, 50);
        value.push_back(new value_entryst{kind, strength});
    }
}
