/*
 * Keeps one process-wide list of map marks and picks a fall mark's character from its strength.
 */
#include "world/map_effects.h"

std::vector<map_effectst> &map_effects()
{
    static std::vector<map_effectst> effects;
    return effects;
}

void add_map_effect(const map_effectst &effect) { map_effects().push_back(effect); }

uint8_t fall_mark_char(int32_t strength)
{
    if (strength >= 67) return 254;
    if (strength >= 34) return 249;
    return 250;
}
