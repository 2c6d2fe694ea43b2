// A figure's unit leaving the map: the figure taken out of the site or army
// that its whereabouts name, settled at a site or sent on with an army from
// where it left, and the things it carries off taken into its keeping.

#include <algorithm>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/army.h"
#include "history/agreement.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/heist.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Item flag bits a thing loses when it leaves the map in someone's keeping.
constexpr uint32_t KEEPING_CLEARED_FLAGS =
    (1u << 0) | (1u << 1) | (1u << 5) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 19) | (1u << 22);
constexpr uint32_t KEEPING_CLEARED_FLAGS2 = 1u << 3;
constexpr uint32_t KEEPING_HOLDS_ITEMS = 1u << 6;
constexpr int32_t KEEPING_NO_POSITION = -1000000;
constexpr int16_t NO_MAP_POSITION = -30000;

// The site type of the player's keepstead, which keeps its departed units.
constexpr int16_t SITE_TYPE_PLAYER_KEEPSTEAD = 0;

std::vector<site_departed_unitst>::iterator find_departed(std::vector<site_departed_unitst> &list, int32_t unit_id)
{
    return std::lower_bound(list.begin(), list.end(), unit_id,
                            [](const site_departed_unitst &d, int32_t key) { return d.unit_id < key; });
}

void keep_item(nemesis_recordst &record, itemst &item, int32_t depth)
{
    item.remove_all_refs(4);
    item.remove_from_world_lists();
    const bool artifact = (item.flags & ITEM_FLAG_ARTIFACT) != 0;
    item.flags2 &= ~KEEPING_CLEARED_FLAGS2;
    item.flags &= ~KEEPING_CLEARED_FLAGS;
    if (artifact) {
        general_refst *ref = nullptr;
        for (general_refst *r : item.general_refs)
            if (r->get_type() == GENERAL_REF_IS_ARTIFACT) {
                ref = r;
                break;
            }
        if (artifact_recordst *art = ref ? ref->get_artifact() : nullptr) {
            art->holder_hfid = record.figure ? record.figure->global_id : -1;
            art->site_id = -1;
            art->structure_local_id = -1;
            art->subregion_id = -1;
            art->feature_layer_id = -1;
            art->location_value = -1;
            art->position_value = -1;
            art->flags.clear_flag(1);
            art->abs_tile_x = art->abs_tile_y = art->abs_tile_z = KEEPING_NO_POSITION;
        }
    }
    // A damaged chain of containers could loop back on itself: the walk
    // stops at a fixed depth, as the weight of nested items does.
    if (!(item.flags & KEEPING_HOLDS_ITEMS) || depth >= KEEPING_CONTAINER_DEPTH) return;
    std::vector<itemst *> contents;
    for (general_refst *r : item.general_refs)
        if (r->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *inner = r->get_item()) contents.push_back(inner);
    for (size_t i = contents.size(); i-- > 0;) keep_item(record, *contents[i], depth + 1);
}

constexpr int16_t PROFESSION_TRAINED_HUNTER = 98;
constexpr int16_t PROFESSION_TRAINED_WAR = 99;
constexpr int16_t PROFESSION_BABY = 104;
constexpr int16_t FIGURE_STATE_IN_ARMY = 3;
constexpr int32_t CONTROLLER_KIND_CARRY_ARTIFACT = 17;
constexpr int32_t CONTROLLER_KIND_DROPPED_ON_LEAVING = 24;
// Travel units: three per embark tile of 16 local tiles.
constexpr int32_t TILES_PER_TRAVEL_UNIT = 16;
constexpr int32_t TRAVEL_UNITS_PER_EMBARK_TILE = 3;

army_controllerst *find_controller(int32_t id)
{
    return id == -1 ? nullptr : get_from_global_id_vector(id, world.army_controllers);
}

// A controller's group: its master's id, its own while it names none.
int32_t group_of(const army_controllerst &controller)
{
    const int32_t master = controller.values[ARMY_CONTROLLER_GROUP_VALUE];
    return master != -1 ? master : controller.id;
}

army_controllerst *controller_of(armyst &army)
{
    return army.controller ? army.controller : find_controller(army.controller_id);
}

// The controller of the army a parent (or owner) travels with, when that is
// an army of the player's civilisation; none otherwise.
army_controllerst *controller_of_travelling(const history_figurest &figure, histfig_hf_link_type kind)
{
    for (const histfig_hf_linkst *link : figure.histfig_links) {
        if (link->get_type() != kind) continue;
        const history_figurest *other = world.history.find_figure(link->target_hf);
        const histfig_state_profilest *where = other ? other->get_whereabouts() : nullptr;
        if (!where || where->state != FIGURE_STATE_IN_ARMY) continue;
        armyst *army = get_from_global_id_vector(where->army_id, world.armies);
        if (army && army->flags.is_set(ARMY_FLAG_PLAYER_CIV))
            if (army_controllerst *found = controller_of(*army)) return found;
    }
    return nullptr;
}

// The controller a leaving unit of the keepstead travels under: its office's
// mission, its squad's, its travelling mother's or father's (a baby) or its
// owner's (a trained animal); each later finding replaces an earlier one.
army_controllerst *keepstead_controller(const history_figurest &figure, const unitst &unit)
{
    army_controllerst *found = nullptr;
    for (const histfig_entity_linkst *link : figure.entity_links) {
        if (link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
        historical_entityst *entity = get_from_global_id_vector(link->entity_id, world.entities);
        if (!entity) continue;
        entity_position_assignmentst *seat =
            get_from_global_id_vector(link->added[0], entity->positions.assignments);
        if (!seat || seat->values[ASSIGNMENT_ARMY_CONTROLLER_VALUE] == -1) continue;
        found = find_controller(seat->values[ASSIGNMENT_ARMY_CONTROLLER_VALUE]);
    }
    if (unit.squad_id != -1)
        if (squadst *squad = get_from_global_id_vector(unit.squad_id, world.squads))
            if (squad->army_controller_id != -1) found = find_controller(squad->army_controller_id);
    if (unit.profession == PROFESSION_BABY) {
        army_controllerst *parent = controller_of_travelling(figure, HISTFIG_HF_LINK_MOTHER);
        if (!parent) parent = controller_of_travelling(figure, HISTFIG_HF_LINK_FATHER);
        if (parent) found = parent;
    }
    if (unit.profession == PROFESSION_TRAINED_HUNTER || unit.profession == PROFESSION_TRAINED_WAR)
        if (army_controllerst *owner = controller_of_travelling(figure, HISTFIG_HF_LINK_PET_OWNER)) found = owner;
    return found;
}

// Where the unit leaves from: its own tile, or its cage's or container's
// when it is carried. A container off the map leaves the unit's own tile.
bool leaving_tile(const unitst &unit, int16_t &x, int16_t &y)
{
    x = unit.pos.x;
    y = unit.pos.y;
    if (unit.flags1 & UNIT_FLAGS1_CAGED)
        for (general_refst *ref : unit.general_refs) {
            if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
            if (itemst *holder = ref->get_item()) {
                int16_t hx, hy, hz;
                holder->get_map_position(hx, hy, hz);
                if (hx != NO_MAP_POSITION && hy != NO_MAP_POSITION) {
                    x = hx;
                    y = hy;
                }
            }
            break;
        }
    return x != NO_MAP_POSITION && y != NO_MAP_POSITION && x >= 0 && y >= 0;
}

// A hand-over agreement: its first party brings an artifact out of the
// keepstead of the civilisation it names to its second party.
constexpr int32_t AGREEMENT_DETAIL_ARTIFACT_HANDOVER = 13;
constexpr size_t HANDOVER_GIVER_PARTY = 0, HANDOVER_TAKER_PARTY = 1, HANDOVER_CIVILISATION = 2;
// The errand's payload: the artifact, a reference, the figure it is for and
// its flags (bits 0 and 1 set on a new errand).
constexpr size_t ERRAND_ARTIFACT = 0, ERRAND_SECOND = 1, ERRAND_RECIPIENT = 2, ERRAND_FLAGS = 3;
constexpr int32_t ERRAND_NEW_FLAGS = 3;

// The artifact a leaving unit carries off for a theft of the keepstead it
// takes part in: the first theft naming it whose item is an artifact in its
// inventory.
const artifact_recordst *carried_stolen_artifact(const unitst &unit)
{
    for (const heistst &heist : plotinfo.heists) {
        if (heist.thief_unit_id != unit.id && heist.master_unit_id != unit.id) continue;
        for (const unit_inventory_itemst *entry : unit.inventory)
            if (entry && entry->item && entry->item->id == heist.item_id && (entry->item->flags & ITEM_FLAG_ARTIFACT))
                if (const artifact_recordst *artifact = artifact_record_of(*entry->item)) return artifact;
    }
    return nullptr;
}

const agreement_partyst *find_party(const agreementst &agreement, int32_t party_id)
{
    for (const agreement_partyst *party : agreement.parties)
        if (party && party->id == party_id) return party;
    return nullptr;
}

// The figure the giver agreed to bring the artifact to, -1 when no
// hand-over with the player's civilisation names it.
int32_t artifact_recipient(int32_t giver_figure)
{
    for (const agreementst *agreement : world.agreements) {
        if (!agreement || agreement->details.empty()) continue;
        const agreement_detailst *detail = agreement->details.front();
        if (!detail || detail->type != AGREEMENT_DETAIL_ARTIFACT_HANDOVER || !detail->payload ||
            detail->payload->values.size() <= HANDOVER_CIVILISATION ||
            detail->payload->values[HANDOVER_CIVILISATION] != plotinfo.civ_id)
            continue;
        const agreement_partyst *giver = find_party(*agreement, detail->payload->values[HANDOVER_GIVER_PARTY]);
        if (!giver || giver->figure_ids.empty() || giver->figure_ids.front() != giver_figure) continue;
        const agreement_partyst *taker = find_party(*agreement, detail->payload->values[HANDOVER_TAKER_PARTY]);
        return taker && !taker->figure_ids.empty() ? taker->figure_ids.front() : -1;
    }
    return -1;
}

// A new errand controller carrying the artifact to its recipient, leading
// its own group from now.
army_controllerst *new_artifact_errand(const artifact_recordst &artifact, int32_t giver_figure)
{
    army_controllerst *errand = pool_new_army_controller_with_id();
    if (!errand) return nullptr;
    army_controller_set_kind(*errand, CONTROLLER_KIND_CARRY_ARTIFACT);
    if (errand->payload) {
        std::vector<int32_t> &v = errand->payload->values;
        if (v.size() <= ERRAND_FLAGS) v.resize(ERRAND_FLAGS + 1, 0);
        v[ERRAND_ARTIFACT] = artifact.id;
        v[ERRAND_SECOND] = -1;
        v[ERRAND_RECIPIENT] = artifact_recipient(giver_figure);
        v[ERRAND_FLAGS] |= ERRAND_NEW_FLAGS;
    }
    errand->entity_id = -1;
    errand->pair_values[0] = -1;
    errand->values[ARMY_CONTROLLER_YEAR_VALUE] = ::year;
    errand->values[ARMY_CONTROLLER_TICK_VALUE] = ::season_count;
    errand->values[ARMY_CONTROLLER_GROUP_VALUE] = errand->id;
    errand->pos_x = errand->pos_y = -1;
    return errand;
}

}  // namespace

void nemesis_recordst::clear_whereabouts()
{
    if (!figure || !figure->info || !figure->info->whereabouts) return;
    const histfig_state_profilest &where = *figure->info->whereabouts;
    if (world.world_data)
        if (world_sitest *site = world.world_data->find_site(where.site_id)) {
            std::vector<int32_t> &present = site->resident_nemesis_ids;
            present.erase(std::remove(present.begin(), present.end(), id), present.end());
            if (site->type == SITE_TYPE_PLAYER_KEEPSTEAD && unit_id != -1) {
                auto at = find_departed(site->departed_units, unit_id);
                if (at != site->departed_units.end() && at->unit_id == unit_id) site->departed_units.erase(at);
            }
            if (site->realization)
                for (site_unit_groupst &slot : site->realization->unit_groups)
                    if (slot.id == id) {
                        slot.id = -1;
                        slot.count = 0;
                        break;
                    }
        }
    if (where.army_id != -1)
        if (armyst *army = get_from_global_id_vector(where.army_id, world.armies)) {
            bool removed = false;
            for (size_t i = army->members.size(); i-- > 0;) {
                if (army->members[i]->nemesis_id != id) continue;
                delete army->members[i];
                army->members.erase(army->members.begin() + (ptrdiff_t)i);
                removed = true;
            }
            if (removed) army->recompute_senses();
        }
}

void nemesis_recordst::send_to_army()
{
    if (!unit || !figure || figure->died_year != -1) return;
    int16_t tile_x, tile_y;
    const bool placed = leaving_tile(*unit, tile_x, tile_y);

    army_controllerst *controller = nullptr;
    if (gamemode == GAMEMODE_KEEPSTEAD) controller = keepstead_controller(*figure, *unit);
    if (!controller) controller = unit->army_controller ? unit->army_controller : find_controller(unit->army_controller_id);

    armyst *army = nullptr;
    if (controller)
        for (armyst *candidate : world.armies) {
            army_controllerst *other = controller_of(*candidate);
            if (other && group_of(*other) == group_of(*controller)) {
                army = candidate;
                break;
            }
        }
    if (!army) {
        // Without a place on the map there is nowhere on the world map to
        // put a new army: the figure stays where its whereabouts say.
        if (!placed) return;
        army = new_army();
        army->pos_x = int16_t(tile_x / TILES_PER_TRAVEL_UNIT + TRAVEL_UNITS_PER_EMBARK_TILE * world.region_x);
        army->pos_y = int16_t(tile_y / TILES_PER_TRAVEL_UNIT + TRAVEL_UNITS_PER_EMBARK_TILE * world.region_y);
        army->pos_layer = 0;
        if (controller) {
            army->controller = controller;
            army->controller_id = controller->id;
            historical_entityst *entity = get_from_global_id_vector(controller->entity_id, world.entities);
            if (entity) add_unique_to_global_id_vector(army, entity->armies);
            if (gamemode == GAMEMODE_KEEPSTEAD) {
                if (controller->entity_id == plotinfo.civ_id) {
                    army->flags.set_flag(ARMY_FLAG_PLAYER_CIV);
                } else if (controller->kind == CONTROLLER_KIND_DROPPED_ON_LEAVING) {
                    unit_clear_controller(*unit);
                    army->controller = nullptr;
                    army->controller_id = -1;
                    // A thief carrying off the keepstead's artifact travels
                    // on an errand of its own to the one it was promised to.
                    if (const artifact_recordst *stolen = carried_stolen_artifact(*unit))
                        if (army_controllerst *errand = new_artifact_errand(*stolen, figure->global_id)) {
                            unit->army_controller = errand;
                            unit->army_controller_id = errand->id;
                            army->controller = errand;
                            army->controller_id = errand->id;
                        }
                } else if (controller->kind == CONTROLLER_KIND_CARRY_ARTIFACT && controller->payload &&
                           controller->payload->values.size() > 3 && !(controller->payload->values[3] & 1)) {
                    // An artifact errand not yet done forgets its target.
                    controller->pos_x = controller->pos_y = -1;
                }
            }
        }
    }
    army->add_member(this, unit);
    departure_leader_id = -1;
    container_item_id = -1;
}

void record_unit_position_at_site(world_sitest &site, const unitst &unit, int32_t held_item_id)
{
    site_departed_unitst record;
    record.unit_id = unit.id;
    record.value = held_item_id;
    if (unit.pos.x != NO_MAP_POSITION && unit.pos.y != NO_MAP_POSITION && unit.pos.z != NO_MAP_POSITION) {
        record.x = unit.pos.x + 48 * world.region_x;
        record.y = unit.pos.y + 48 * world.region_y;
        record.z = unit.pos.z + world.region_z;
    }
    auto at = find_departed(site.departed_units, unit.id);
    if (at != site.departed_units.end() && at->unit_id == unit.id) *at = record;
    else site.departed_units.insert(at, record);
}

void nemesis_recordst::settle_at_site(world_sitest *site)
{
    clear_whereabouts();
    if (!site || !figure) return;
    std::vector<int32_t> &present = site->resident_nemesis_ids;
    auto at = std::lower_bound(present.begin(), present.end(), id);
    if (at == present.end() || *at != id) present.insert(at, id);
    figure->change_state(1, site->id, -1, -1, -1, -1, nullptr);
    if (site->type == SITE_TYPE_PLAYER_KEEPSTEAD && unit) record_unit_position_at_site(*site, *unit, -1);
    // What the figure heard on the road reaches the site with it.
    share_news_at_site(site);
}

void nemesis_recordst::take_item_into_keeping(itemst *item)
{
    if (item) keep_item(*this, *item, 0);
}
