// A unit becoming another creature: what the old body held and what named
// its parts goes, and it takes on the race and caste its effect blocks
// show. The wounds and their effect blocks stay, so the next rebuild of the
// effect state finds nothing more to change.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/item.h"
#include "units/actions/unit_links.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_contaminants.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

constexpr int16_t ANN_BODY_TRANSFORMATION = 147;
constexpr uint32_t FLAGS4_NEW_BODY = (1u << 9) | (1u << 14);
// The table of squad_equipment_items holding the squads' own picks.
constexpr int32_t SQUAD_PICKS_TABLE = 2;

bool siege_under_way() { return building_siege_check && building_siege_check(); }

bool forbids(uint8_t order) { return order == 1 || (order == 2 && siege_under_way()); }

bool squad_list_holds(const std::vector<int32_t> &ids, int32_t id)
{
    return std::binary_search(ids.begin(), ids.end(), id);
}

// Equipment the keepstead has given its squads stays free to pick up.
bool kept_for_squads(const itemst &item)
{
    const int16_t type = item.get_type();
    if (type >= 0 && type < plotinfost::SQUAD_EQUIPMENT_TYPES &&
        squad_list_holds(plotinfo.squad_equipment_items[SQUAD_PICKS_TABLE][type], item.id))
        return true;
    return squad_list_holds(plotinfo.squad_weapon_items, item.id);
}

// Whether the keepstead forbids what the unit drops: a citizen's things by
// the order for its own items, anyone else's by the order for others'; of
// another's things, what the squads were given stays allowed unless the
// order for the keepstead's own items forbids it too.
void forbid_dropped(const unitst &u, itemst &item)
{
    if (gamemode != GAMEMODE_KEEPSTEAD) return;
    const bool citizen = u.is_player_civ_member();
    if (!forbids(citizen ? standingorder_autoforbid_your_items : standingorder_autoforbid_other_items)) return;
    if (citizen || forbids(standingorder_autoforbid_your_items) || !kept_for_squads(item)) item.forbid();
}

// The figure's body record no longer holds a pregnancy; a record that held
// nothing else goes. A figure without one has nothing to forget.
void end_figure_pregnancy(const unitst &u)
{
    history_figurest *figure = u.get_historical_figure();
    if (!figure || !figure->info || !figure->info->body_profile) return;
    std::unique_ptr<history_figure_body_profilest> &body = figure->info->body_profile;
    body->values[0] = body->values[1] = -1;
    if (body->entries.empty() && body->values[2] == 0 &&
        std::none_of(body->missing.begin(), body->missing.end(), [](bool b) { return b; }))
        body.reset();
}

void let_go_of_grips(unitst &u)
{
    for (size_t i = u.holds.size(); i-- > 0;) {
        if (i >= u.holds.size()) continue;
        if (unitst *other = find_unit_by_id(world.units_all, u.holds[i].target_id); other && other != &u)
            for (size_t j = other->holds.size(); j-- > 0;)
                if (other->holds[j].target_id == u.id) other->remove_wrestle_hold(int32_t(j));
        u.remove_wrestle_hold(int32_t(i));
    }
}

std::string creature_name(int32_t race, int16_t caste)
{
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    if (!creature) return {};
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    if (c && !c->caste_name.empty()) return c->caste_name;
    return creature->name[0];
}

}  // namespace

void unitst::transform(bool announce, bool drop_items)
{
    int16_t px, py, pz;
    get_unit_position(*this, px, py, pz);
    std::string text;
    if (announce) {
        if (is_adventurer_form(*this)) {
            text = "You have ";
        } else {
            get_name_with_training(text, false);
            text += " has ";
        }
        text += "transformed into a ";
    }

    // Each item is taken off once; without drop_items it comes back in id
    // order, taken up afresh by the new body.
    std::vector<itemst *> taken;
    for (size_t i = inventory.size(); i-- > 0;) {
        if (i >= inventory.size()) {
            i = inventory.size();
            continue;
        }
        itemst *item = inventory[i]->item;
        if (!item) {
            remove_inventory_item(int32_t(i));
            continue;
        }
        if (drop_items) forbid_dropped(*this, *item);
        else if (std::find(taken.begin(), taken.end(), item) == taken.end())
            taken.insert(std::upper_bound(taken.begin(), taken.end(), item,
                                          [](const itemst *a, const itemst *b) { return a->id < b->id; }),
                         item);
        move_inventory_item(item);
    }
    for (itemst *item : taken) add_inventory_item(item, INVENTORY_HAULED, -1, -1, true);

    let_go_of_grips(*this);
    for (unit_actionst *action : actions)
        if (action) action->kind = UNIT_ACTION_NONE;
    for (unit_woundst *w : wounds) {
        if (!w) continue;
        for (unit_wound_partst *p : w->parts) delete_wound_part(p);
        w->parts.clear();
    }
    // The young the old body carried cannot be carried by the new one.
    if (pregnancy_timer != 0) {
        set_pregnancy_timer(0);
        end_figure_pregnancy(*this);
    }
    for (body_contaminantst *c : body_contaminants) delete c;
    body_contaminants.clear();
    for (unit_syndromest *s : syndromes) {
        if (!s) continue;
        for (unit_syndrome_effectst &e : s->effect_states) {
            e.part_indices.clear();
            e.layer_indices.clear();
            e.part_strengths.clear();
            e.part_delay_counts.clear();
            e.part_timers.clear();
        }
    }

    // The body it leaves is kept among its forms, by caste.
    keep_current_body_form();
    // A body that cannot be made stays as it is, and is shown as it is, so
    // that the next rebuild does not try again.
    if (!set_race_and_caste(shown_race, shown_caste, true)) {
        shown_race = race;
        shown_caste = caste;
        return;
    }

    // The new body gets its own looks (its dates stay).
    unit_set_up_appearance(*this);

    // The new body starts from its own heat (or the surroundings'); the old
    // body's part temperatures name parts it no longer has.
    body_part_temperatures.clear();
    set_body_temperatures(true, true, false);

    if (announce && !is_hidden_from_player()) {
        text += creature_name(race, caste) + "!";
        report_unit_message(*this, ANN_BODY_TRANSFORMATION, text, 3, 1, px, py, pz);
    }
    flags4 |= FLAGS4_NEW_BODY;
    // The path upkeep starts afresh for the new body.
    body_dependent_cache = -1;
    path_retry_delay = 0;
    path_fail_backoff = 1;
}
