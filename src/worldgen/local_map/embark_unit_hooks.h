#pragma once
// The services of the unit, figure and equipment code that putting people on
// a new embark tile calls and that code does not offer yet. Each is named
// after the service it stands for and does the least its contract allows
// (most do nothing), so the steps around them keep their order and their
// draws; each goes over to the real service when it lands.

#include <cstdint>
#include <vector>

struct armyst;
struct historical_entityst;
struct nemesis_recordst;
struct unitst;
struct world_sitest;
struct worldst;

// The record with this id in the world's record list, or null.
nemesis_recordst *find_nemesis_record(const worldst &world, int32_t nemesis_id);

void nemesis_equip_for_climate(nemesis_recordst &nemesis, int16_t x, int16_t y, int16_t z);
void nemesis_settle_unit_at_site(nemesis_recordst &nemesis, world_sitest &site);

void unit_flag_unlinked_entries(unitst &unit);
void unit_copy_army_lists(unitst &unit, const armyst &army);
void unit_update_worn_layers(unitst &unit);
void unit_clear_body_part_flag0(unitst &unit);
bool unit_sleeps_at_night(const unitst &unit);
// The entity's soldier professions matching its weapon skills (none yet).
void entity_get_soldier_professions(const historical_entityst &entity, std::vector<int16_t> &out);

// When the link names an entity, the unit takes its position assignment.
void unit_take_entity_position(unitst &unit, int32_t entity_id, int32_t assignment_id);

