#include "units/activity_training_events.h"

#include "core/id_vector.h"
#include "defs/converters/skill_words.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/combat/sparring.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"

bool activity_unit_outside_zone(int32_t unit_id, int32_t zone_id)
{
    const buildingst *zone = zone_id == -1 ? nullptr : find_building(zone_id);
    int32_t hint = -1;
    const unitst *unit = find_unit_by_id_hint(unit_id, hint);
    if (!zone || !unit) return false;
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(*unit, x, y, z);
    return !get_map_tile_byte(*zone, x, y, z);
}

void activity_event_training_sessionst::get_name(std::string &out, int32_t) const { out = "Training Session"; }

void activity_event_combat_trainingst::get_name(std::string &out, int32_t unit_id) const
{
    if (activity_unit_outside_zone(unit_id, zone_id))
        out = "Go to ";
    else if (unit_id == -1 || unit_id != leader_unit_id)
        out = "Wait for ";
    else
        out = organize_timer > 0 ? "Organize " : "Lead ";
    out += "Combat Training";
}

void activity_event_skill_demonstrationst::get_name(std::string &out, int32_t unit_id) const
{
    std::string skill_name;
    get_skill_name(skill_name, skill);
    const bool gathering = organize_timer > 0 || gather_timer > 0;
    if (activity_unit_outside_zone(unit_id, zone_id))
        out = "Go to ";
    else if (unit_id != -1 && unit_id == demonstrator_unit_id)
        out = gathering ? "Organize " : "Lead ";
    else
        out = gathering ? "Wait for " : "Watch ";
    out += skill_name;
    out += " Demonstration";
}

activity_event_sparringst::~activity_event_sparringst() { clear_owned_pointer_list(bouts); }

sparring_matchst *activity_event_sparringst::find_bout(int32_t unit_id) const
{
    for (size_t i = bouts.size(); i-- > 0;)
        for (int32_t id : bouts[i]->unit_ids)
            if (id == unit_id) return bouts[i];
    return nullptr;
}

void activity_event_sparringst::get_name(std::string &out, int32_t unit_id) const
{
    const bool outside = activity_unit_outside_zone(unit_id, zone_id);
    if (unit_id != -1 && find_bout(unit_id))
        out = outside ? "Go to Sparring Match" : "Spar";
    else
        out = outside ? "Go to Sparring Practice" : "Watch Sparring Practice";
}
