// A dead unit brought back into play: risen from its corpse, raised to life
// from its remains, or returned as a ghost (the corpse raising itself lives
// with the remains, objects/item_body_raising.cpp; the keepstead's dead
// citizens are tended in units/syndromes/ghost_rising.cpp).

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "defs/histfig_vocab.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "units/activity.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_revival.h"
#include "units/unit_soul.h"
#include "units/unit_sub_records.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// What a return from death keeps of the first flag word, and what it sets:
// placed, lying and ready to move.
constexpr uint32_t REVIVAL_FLAGS1_KEPT = (1u << 3) | (1u << 4) | (1u << 12) | (1u << 13) | (1u << 17) |
                                         (1u << 21) | (1u << 22) | (1u << 28) | (1u << 29) | (1u << 31);
constexpr uint32_t REVIVAL_FLAGS1_SET = (1u << 14) | (1u << 15) | (1u << 23);
// The second word loses the mark of its death (bit 7) with the marks of its
// last stay.
constexpr uint32_t REVIVAL_FLAGS2_CLEARED = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 5) |
                                            (1u << 7) | (1u << 16) | (1u << 17) | (1u << 21) | (1u << 24);
constexpr uint32_t REVIVAL_FLAGS3_CLEARED = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 7) | (0xFu << 17) |
                                            (1u << 29);
// Status counters above this kind, and the few below it that outlast
// death, stay.
constexpr int16_t REVIVAL_LAST_CLEARED_STATUS = 83;
constexpr int16_t STATUS_KEPT_BY_A_RISEN_CORPSE = 14;

bool status_outlasts_death(int16_t kind, bool corpse)
{
    switch (kind) {
    case 9: case 13: case 16: case 19: case 43: case 44: case 45: return true;
    case STATUS_KEPT_BY_A_RISEN_CORPSE: return corpse;
    default: return kind > REVIVAL_LAST_CLEARED_STATUS;
    }
}

void undo_death(unitst &u, bool corpse)
{
    u.flags1 &= ~UNIT_FLAGS1_INACTIVE;
    u.clear_path();
    delete u.undead_info;
    u.undead_info = nullptr;
    u.site_membership.reset();
    u.site_occupation.reset();
    u.free_army_travel_record();

    u.flags4 &= ~UNIT_FLAGS4_YOUNG_IN_TOW;
    u.flags2 &= ~REVIVAL_FLAGS2_CLEARED;
    u.flags3 &= ~REVIVAL_FLAGS3_CLEARED;
    u.flags1 = (u.flags1 & REVIVAL_FLAGS1_KEPT) | REVIVAL_FLAGS1_SET;
    if (u.current_soul) u.current_soul->personality.flags &= ~1u;
    u.healing_recuperation = -1;

    u.group_route.reset();
    u.training_level = 9;
    if (u.pregnancy_timer != 0) u.set_pregnancy_timer(0);
    u.opponent = nullptr;

    for (size_t i = u.status_counters.size(); i-- > 0;) {
        if (status_outlasts_death(u.status_counters[i]->kind, corpse)) continue;
        delete u.status_counters[i];
        u.status_counters.erase(u.status_counters.begin() + std::ptrdiff_t(i));
    }
    clear_owned_pointer_list(u.meeting_requests);
    u.parley_entries.clear();
    u.ranked_entries.clear();

    reset_living_state(u);
    u.hunger_timer = u.thirst_timer = u.sleepiness_timer = 0;
    u.stored_fat = 0;
    u.mood = -1;
    u.pending_death_cause = -1;
    u.incident_id = -1;

    const map_posst here{u.pos.x, u.pos.y, u.pos.z};
    for (map_posst &p : u.remembered_pos) p = (u.flags2 & UNIT_FLAGS2_GUTS_SPILLED) ? here : map_posst{};
    u.clear_pair_cache_entries();
}

// The fights still going on forget the unit that rises from its corpse.
void leave_open_conflicts(const unitst &u)
{
    for (activity_entryst *activity : world.activities) {
        if (!activity || activity->type != ACTIVITY_KIND_CONFLICT) continue;
        for (activity_eventst *event : activity->events) {
            if (!event || event->get_type() != ACTIVITY_EVENT_CONFLICT || (event->flags & ACTIVITY_EVENT_FINISHED))
                continue;
            for (conflict_sidest *side : static_cast<activity_event_conflictst *>(event)->sides) {
                std::erase(side->unit_ids, u.id);
                if (u.hist_figure_id != -1) std::erase(side->figure_ids, u.hist_figure_id);
            }
        }
    }
}

// The kind of ghost the keepstead's record of the unit's death names; a
// death it kept no kind for gives a troublesome poltergeist.
int16_t recorded_ghost_kind(int32_t unit_id)
{
    for (const death_recordst *record : plotinfo.dead_citizens)
        if (record && record->unit_id == unit_id && record->ghost_kind != -1) return record->ghost_kind;
    return GHOST_KIND_TROUBLESOME_POLTERGEIST;
}

// A ghost is no longer what curses made of its body, nor anyone else.
void make_figure_a_ghost(history_figurest &figure)
{
    figure.flags.set_flag_growing(HISTFIG_FLAG_GHOST);
    if (!figure.info) return;
    figure.info->current_identity_id = -1;
    if (figure.info->reputation) figure.info->reputation->current_identity_id = -1;
    histfig_curse_infost *curse = figure.info->curse;
    if (!curse) return;
    for (std::string *text : {&curse->name, &curse->display_name, &curse->name_plural, &curse->name_adjective})
        text->clear();
    for (std::vector<int32_t> *list : {&curse->interaction_ids, &curse->effect_numbers, &curse->years,
                                       &curse->season_counts, &curse->interactions, &curse->periodic_transformations,
                                       &curse->material_interaction_effects})
        list->clear();
    curse->entry_kinds.clear();
    curse->secondary_figure_id = -1;
    curse->root_part = -1;
}

}  // namespace

void revive_corpse_unit(unitst &unit)
{
    undo_death(unit, true);
    leave_open_conflicts(unit);
}

void revive_remains_unit(unitst &unit) { undo_death(unit, false); }

void return_as_ghost(unitst &unit, int16_t x, int16_t y, int16_t z)
{
    unit.remove_from_active_list();
    unit.flags1 &= ~UNIT_FLAGS1_INACTIVE;
    unit.pos.x = x;
    unit.pos.y = y;
    unit.pos.z = z;
    unit.set_target_position(x, y, z, 3, -1);
    unit.clear_path();
    if (map_blockst *block = world.get_map_block(x, y, z)) block->occupancy[x & 15][y & 15] |= OCC_UNIT_PRONE;

    unit.flags3 |= UNIT_FLAGS3_GHOST;
    if (history_figurest *figure = unit.get_historical_figure()) make_figure_a_ghost(*figure);
    clear_owned_pointer_list(unit.wounds);
    clear_owned_pointer_list(unit.syndromes);

    int16_t kind = 0;
    if (unit.ghost_info) {
        unit.ghost_info->flags |= GHOST_FLAG_RETURNED;
    } else {
        unit.ghost_info = new unit_ghost_infost();
        unit.ghost_info->death_place[0] = x + 48 * world.region_x;
        unit.ghost_info->death_place[1] = y + 48 * world.region_y;
        unit.ghost_info->death_place[2] = z + world.region_z;
        kind = recorded_ghost_kind(unit.id);
    }
    unit.ghost_info->kind = unit.ghost_info->kind_at_rising = kind;
    unit.ghost_info->rest_timer = GHOST_REST_FULL;

    undo_death(unit, true);
    unit.add_to_active_list();
    if (unit.get_nemesis_record()) unit.flags1 |= UNIT_FLAGS1_IMPORTANT;
}
