#include "units/unit_arena_name.h"

#include <string>

#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "units/unit.h"
#include "world/world.h"

void name_arena_creature(worldst &world, unitst &u, const creature_rawst &creature)
{
    // Counted by the race its genes were made for, which a unit set up in a
    // changed form still carries.
    const int32_t race = u.gene_race != -1 ? u.gene_race : u.natural_race != -1 ? u.natural_race : u.race;
    if (race < 0) return;
    if (world.summons_by_race.size() <= size_t(race)) world.summons_by_race.resize(size_t(race) + 1, 0);
    const int32_t count = ++world.summons_by_race[size_t(race)];
    std::string name;
    if ((u.flags3 & UNIT_FLAGS3_GHOST) && u.effect_name.empty()) name = "Ghostly ";
    name += creature.name[0];
    u.apply_wound_effects(false, true);
    if (!u.effect_name.empty()) name += " " + u.effect_name;
    if (u.undead_info) name += " Corpse";
    name += " ";
    append_int(count, name);
    capitalize_string_words(name);
    u.name.firstname = name;
    u.name.has_name = true;
}
