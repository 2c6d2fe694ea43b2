/*
 * Carries out the chosen behaviours that act on items, eggs, vermin and caravan goods directly,
 * without making a job. One entry switches on the kind of the choice and calls a helper, which
 * finds its target in the choice, in the unit's item route or through the unit's caravan. The
 * longer behaviours are spread over repeated calls: a call may set a path, wait out a move delay
 * or shift a few goods. What has been done so far is kept in the unit, the carrier's inventory,
 * the depot and the caravan record.
 */
#include "units/actions/behaviour_items.h"

#include <cstdlib>
#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_links.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_eating.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// Status counter that must be back at zero before the unit can lay again.
constexpr int16_t STATUS_LAY_EGG_COOLDOWN = 43;
constexpr int32_t LAY_EGG_COOLDOWN = 100800;
// Caste parameters for the smallest and largest clutch; both ends can be rolled.
constexpr int32_t CASTE_PARAM_CLUTCH_MIN = 22, CASTE_PARAM_CLUTCH_MAX = 23;
constexpr int32_t CASTE_MISC_INCUBATION = 21;
constexpr int32_t COLONY_UNLIMITED = 10000000;  // a larger colony never runs out
constexpr int16_t ANN_SIMPLE_ANIMAL_ACTION = 156;
constexpr int16_t GOAL_NEST_BOX = 164;
constexpr int16_t ANN_CURIOUS_GUZZLER = 291;
constexpr int16_t GOAL_GUZZLE = 6, GOAL_STEAL = 8;
constexpr int16_t REASON_GUZZLE = 11;
// A guzzler lingers this much longer before it goes.
constexpr int32_t GUZZLE_LEAVE_DELAY = 5000;
// What a merchant takes off its carrier at one go.
constexpr int32_t BEAST_UNLOAD_STEP = 5, WAGON_UNLOAD_STEP = 20;
constexpr int64_t WAGON_LOAD_HEAD_START = 4000;
constexpr int32_t RELATED_PACK_ANIMAL = 6;
constexpr uint8_t CARAVAN_STATE_DEPARTING = 4;
// A hunter this hungry or more eats the whole kill, remains and all.
constexpr int32_t HUNGER_SATED_BY_REMAINS = 45000;

void throw_item_away(unitst &u, const unit_behaviour_choicest &c)
{
    // The size test also protects the loop below: on a map of zero or negative size no tile could
    // pass, and the loop would not end.
    if (!c.item || world.map_size_x <= 0 || world.map_size_y <= 0) return;
    int16_t x, y;
    do {
        // A roll of 0 to 30 less 15 gives an offset of -15 to 15. A unit at x = 3 that rolls 5
        // gets 3 + 5 - 15 = -7, which is off the map, so both coordinates are rolled again.
        x = int16_t(u.pos.x + random_below_int(31) - 15);
        y = int16_t(u.pos.y + random_below_int(31) - 15);
    } while (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y);
    // The throw is left to the action, which keeps the item by id; nothing here takes the item
    // from the unit.
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_THROW_ITEM;
    a.data.throw_item = {5, c.item->id, -1, {x, y, u.pos.z}, -1, 0, 1};
    thought_circumstancest thought;
    thought.kind = 32;
    thought.strength = 100;
    u.add_emotion(thought);
    leave_squad_and_own_activities(u);
}

// Takes repeated calls: while the choice's position is not the centre of the box, a call only sees
// to the path, and once it is, a call lays if the box and the cooldown allow it.
void lay_eggs(unitst &u, const unit_behaviour_choicest &c)
{
    buildingst *box = c.target_building;
    if (!box) return;
    if (c.x != box->centerx || c.y != box->centery || c.z != box->z) {
        // A unit already bound for the box keeps its path instead of having it planned anew on
        // each call.
        if (u.path_goal.x == box->centerx && u.path_goal.y == box->centery && u.path_goal.z == box->z) return;
        u.set_path_goal(int16_t(box->centerx), int16_t(box->centery), int16_t(box->z), GOAL_NEST_BOX);
        u.update_path();
        return;
    }
    if (auto *nest = dynamic_cast<building_nest_boxst *>(box)) nest->nest_box_count = 0;
    // The box must hold exactly one item. A clutch is added as a contained item, so a box with one
    // in it counts two and takes no other until that is gone.
    if (box->contained_items.size() != 1 || u.get_status_counter(STATUS_LAY_EGG_COOLDOWN)) return;
    const creature_handlerst &creatures = world.raws.creatures;
    if (const caste_rawst *caste = creatures.get_caste(u.race, u.caste)) {
        itemst *laid = nullptr;
        if (!caste->unusual_egg_item_type.empty()) {
            // The four unusual egg lists are parallel: one index picks type, subtype and both
            // material values, so the lists must be equally long.
            const size_t k = random_below(uint32_t(caste->unusual_egg_item_type.size()));
            laid = item_handlerst_create_item(caste->unusual_egg_item_type[k], caste->unusual_egg_item_subtype[k],
                                              caste->unusual_egg_mat_type[k], caste->unusual_egg_mat_index[k], -1,
                                              true);
        } else {
            const int32_t low = creatures.get_caste_param(u.race, u.caste, CASTE_PARAM_CLUTCH_MIN);
            const int32_t high = creatures.get_caste_param(u.race, u.caste, CASTE_PARAM_CLUTCH_MAX);
            auto *egg = new item_eggst(false);
            // For a clutch of 2 to 5 the roll is random_below_int(4), 0 to 3, and the stack comes
            // to 2 to 5.
            egg->stack_size = low + random_below_int(high - low + 1);
            egg->race = int16_t(u.race);
            egg->caste = u.caste;
            if (!caste->egg_mat_type.empty()) {
                egg->egg_mat_types = caste->egg_mat_type;
                egg->egg_mat_indices = caste->egg_mat_index;
            }
            egg->caste_a = u.caste;
            egg->figure_a = u.hist_figure_id;
            egg->mother_id = u.id;
            egg->egg_value_a = creatures.get_caste_misc_value(u.race, u.caste, CASTE_MISC_INCUBATION);
            laid = egg;
        }
        if (laid) {
            laid->add_to_world_lists(true);
            box->add_contained_item(laid);
        }
    }
    // Set even when no caste was found or no item was made, so a fruitless attempt waits out the
    // whole cooldown too.
    u.set_status_counter(STATUS_LAY_EGG_COOLDOWN, LAY_EGG_COOLDOWN);
}

// A number outside the colony list gives null, so callers have to test the result before use.
verminst *colony_at(int32_t index)
{
    if (index < 0 || size_t(index) >= world.vermin_colonies.size()) return nullptr;
    return world.vermin_colonies[size_t(index)];
}

// Hunger is reset and the path cleared even when the colony is no longer there; only the message
// and the count need it.
void eat_vermin(unitst &u, const unit_behaviour_choicest &c)
{
    verminst *colony = colony_at(c.target_param);
    u.hunger_timer = 0;
    if (colony) {
        std::string creature;
        get_creature_name(colony->race, creature, false, colony->caste);
        report_unit_message(u, ANN_SIMPLE_ANIMAL_ACTION,
                            unit_sentence_start(u, " eat", " eats") + " a " + creature + ".", 6, 0, u.pos.x, u.pos.y,
                            u.pos.z);
        // A count of 1 drops to 0 and the colony is deleted. Above COLONY_UNLIMITED the first test
        // fails and nothing is taken off. The message comes first because it needs the colony's
        // race and caste.
        if (colony->count <= COLONY_UNLIMITED && --colony->count <= 0) delete_map_object(world, colony);
    }
    u.roll_move_delay();
    u.clear_path();
}

// A hunter eats its catch and leaves the remains, or, when it is someone's
// and its kind brings kills home, carries them off; now and then the kill
// bleeds on the ground. The colony is gone either way.
void eat_vermin_remains(unitst &u, const unit_behaviour_choicest &c)
{
    verminst *colony = colony_at(c.target_param);
    // At 45000 hunger goes to zero and no remains are made; at 44999 hunger stays as it is and the
    // remains are created.
    if (u.hunger_timer >= HUNGER_SATED_BY_REMAINS) {
        u.hunger_timer = 0;
    } else if (colony) {
        if (itemst *remains = item_handlerst_create_item(ITEM_TYPE_REMAINS, -1, colony->race, colony->caste, -1, false)) {
            remains->set_stack_size(1);
            remains->add_to_world_lists(true);
            // It matters only whether target_unit is set: the remains go into the hunter's own
            // inventory, not to that unit.
            if (c.target_unit && u.has_caste_flag(CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER))
                u.add_inventory_item(remains, INVENTORY_HAULED, -1, -1, true);
            else
                remains->move_to_ground(u.pos.x, u.pos.y, u.pos.z);
        }
    }
    if (!colony) return;
    // One kill in twenty bleeds, on the tile of the colony and not that of the hunter. Masking
    // with 15 gives the place within a 16 by 16 block, so x = 37 becomes 5.
    if (random_below(20) == 0) {
        int16_t type = -1, state = -1;
        int32_t index = -1;
        world.raws.creatures.get_blood_material(colony->race, colony->caste, type, index, state);
        if (type != -1)
            if (map_blockst *block = world.get_map_block(colony->x, colony->y, colony->z))
                block->add_material_spatter(int16_t(colony->x & 15), int16_t(colony->y & 15), type, index, state, 1, false);
    }
    // Deleted last, since the remains and the blood both read race and caste from the colony.
    delete_map_object(world, colony);
}

// A merchant empties its pack animal or wagon into the depot a few goods
// at a time (five from a beast, twenty from a wagon); once all are off, the
// unloaded beast or wagon settles down.
void unload_trade_goods(unitst &u, const unit_behaviour_choicest &c)
{
    unitst *carrier = c.target_unit;
    buildingst *depot = c.target_building;
    if (u.move_cooldown > 0 || !carrier || !depot) return;
    const caravan_recordst *caravan = find_caravan_for_unit(plotinfo, u);
    const bool wagon = carrier->has_special_state_bit10();
    int32_t left = wagon ? WAGON_UNLOAD_STEP : BEAST_UNLOAD_STEP;
    int32_t last = 0;
    // Goes from the back so that taking an entry out does not shift those still to come. The size
    // is tested again in case the list shrank by more than one. The lowest index reached stays in
    // last.
    for (int32_t i = (int32_t)carrier->inventory.size() - 1; i >= 0 && left > 0; --i) {
        last = i;
        if (i >= (int32_t)carrier->inventory.size()) continue;
        unit_inventory_itemst *entry = carrier->inventory[(size_t)i];
        if (!entry || !entry->item || entry->mode != INVENTORY_HAULED) continue;
        itemst *item = entry->item;
        carrier->move_inventory_item(item);
        depot->add_contained_item(item);
        // A tribute is handed over: its goods belong to nobody any more.
        if (caravan && (caravan->flags & CARAVAN_FLAG_TRIBUTE)) item->clear_entity_claims(false);
        else item->flags |= ITEM_FLAG_IN_BUILDING;
        // Only a call that takes off the full twenty raises depot_value1; a smaller last load does
        // not.
        if (--left == 0 && wagon)
            if (auto *trade_depot = dynamic_cast<building_tradedepotst *>(depot)) ++trade_depot->depot_value1;
    }
    // A beast with 12 hauled goods gives 5, 5 and 2: the calls stop at index 7, then 2, and the
    // third runs out of goods and goes on to settle. With 10, the second call ends at index 0 and
    // settles at once.
    if (left == 0 && last > 0) {
        u.roll_move_delay();
        return;
    }
    if (wagon) {
        // The prone flag shows that the wagon has settled, so later calls change nothing. The
        // footprint is cleared before the flag changes and marked again after it.
        if (!(u.flags1 & UNIT_FLAGS1_PRONE)) {
            u.clear_large_footprint();
            u.flags1 |= UNIT_FLAGS1_PRONE;
            u.mark_large_footprint();
        }
        return;
    }
    carrier->remove_occupancy();
    carrier->knock_down();
    // The carrier can be the unit itself, which must not be knocked down twice.
    if (carrier != &u) {
        u.remove_occupancy();
        u.knock_down();
    }
}

// What a carrier bears: a wagon starts 4000 below nothing, so that it loads
// before the beasts.
int64_t carried_load(const unitst &carrier)
{
    // A wagon bearing 3000 counts as -1000 and still goes before an empty beast at 0; bearing 4500
    // it counts as 500 and the empty beast goes first.
    int64_t load = carrier.has_special_state_bit10() ? -WAGON_LOAD_HEAD_START : 0;
    for (const unit_inventory_itemst *e : carrier.inventory)
        if (e && e->item) load += e->item->get_total_weight();
    return load;
}

// An item can bear several references; one owner reference with this entity's id is enough.
bool owned_by(const itemst &item, int32_t entity_id)
{
    for (const general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_ENTITY_ITEMOWNER && ref->get_id() == entity_id) return true;
    return false;
}

// The first of the caravan's own goods in a depot that is standing.
itemst *caravan_goods_in_depots(int32_t entity_id, buildingst *&depot)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT]) {
        // Unfinished and removed depots are passed over. The depot is written only together with a
        // found item, so callers may use it only when the result is not null.
        if (!b || b->get_stage() < b->get_stage_count() || (b->flags & BUILDING_FLAG_REMOVED)) continue;
        for (const building_itemst *bi : b->contained_items)
            if (bi && bi->item && (bi->item->flags & ITEM_FLAG_TRADER) && owned_by(*bi->item, entity_id)) {
                depot = b;
                return bi->item;
            }
    }
    return nullptr;
}

// The caravan leaves: its merchants make for the edge.
void caravan_departs(caravan_recordst &caravan) { caravan.state = CARAVAN_STATE_DEPARTING; }

// A merchant loads the caravan's goods back one at a time, the lightest
// carrier of the caravan first; with nothing of its own left in the depots
// the caravan departs.
void load_trade_goods(unitst &u)
{
    if (u.move_cooldown > 0) return;
    caravan_recordst *caravan = find_caravan_for_unit(plotinfo, u);
    if (!caravan) return;
    // Unloading cleared the claims on tribute goods, so there is nothing to take back, and without
    // its entity the caravan has no owner to match goods against. Both depart at once.
    if ((caravan->flags & CARAVAN_FLAG_TRIBUTE) || !get_from_global_id_vector(caravan->entity_id, world.entities)) {
        caravan_departs(*caravan);
        return;
    }
    buildingst *depot = nullptr;
    itemst *goods = caravan_goods_in_depots(caravan->entity_id, depot);
    if (!goods) {
        caravan_departs(*caravan);
        return;
    }
    const bool wagon = u.has_special_state_bit10();
    // A merchant's pack animal, else the beast it leads.
    unitst *carrier = &u;
    if (!wagon) {
        carrier = find_unit_by_id(world.units_all, u.relationship_ids[RELATED_PACK_ANIMAL]);
        if (!carrier) carrier = find_unit_by_id(world.units_all, u.leading_unit_id);
    }
    // Without a carrier the merchant waits and tries again; the caravan is not sent off for it.
    if (!carrier) {
        u.roll_move_delay();
        return;
    }
    const int64_t load = carried_load(*carrier);
    for (unitst *o : world.units_active) {
        if (!o || o == carrier || (o->flags1 & UNIT_FLAGS1_INACTIVE) || !(o->flags1 & UNIT_FLAGS1_VISITING_GROUP_A))
            continue;
        if (find_caravan_for_unit(plotinfo, *o) != caravan) continue;
        // Wagons and led beasts compete for the next load; a unit that nobody leads and that is no
        // wagon is not a carrier.
        if (o->led_by_unit_id == -1 && !o->has_special_state_bit10()) continue;
        // Strictly less, so that equal carriers do not hold each other up: two empty beasts may
        // both load, where giving way on a tie would leave both waiting.
        if (carried_load(*o) < load) {
            u.roll_move_delay();
            return;
        }
    }
    int16_t gx, gy, gz;
    goods->get_map_position(gx, gy, gz);
    // A wagon must be within 4 tiles of the depot's centre on each axis. Others are measured from
    // the goods by squared distance: an offset of (3, 2) gives 13 and is near enough, (4, 0) gives
    // 16 and is not.
    const bool close = wagon ? (u.pos.z == depot->z && std::abs(u.pos.x - depot->centerx) <= 4 &&
                                std::abs(u.pos.y - depot->centery) <= 4)
                             : (u.pos.z == depot->z && (u.pos.x - gx) * (u.pos.x - gx) + (u.pos.y - gy) * (u.pos.y - gy) < 16);
    if (close) {
        goods->remove_all_refs(2);
        carrier->add_inventory_item(goods, INVENTORY_HAULED, -1, -1, true);
    }
    // Applies whether or not anything was loaded. No path is set here, so a unit out of reach only
    // waits.
    u.roll_move_delay();
}


// Only the first point of the route counts. Emptiness is tested on the x list alone, so the three
// lists must be filled and cleared together.
bool on_route_point(const unitst &u)
{
    return !u.item_route_x.empty() && u.pos.x == u.item_route_x[0] && u.pos.y == u.item_route_y[0] &&
           u.pos.z == u.item_route_z[0];
}

void empty_route(unitst &u)
{
    u.item_route_x.clear();
    u.item_route_y.clear();
    u.item_route_z.clear();
}

void take_item(unitst &u, itemst &item)
{
    item.remove_all_refs(2);
    u.add_inventory_item(&item, INVENTORY_HAULED, -1, -1, true);
}

// A curious beast makes for the item at its route point and snatches it; a
// guzzler drinks a drink on the spot, and says so where the player sees it.
void guzzle(unitst &u)
{
    if (u.item_route_x.empty()) return;
    const int16_t rx = u.item_route_x[0], ry = u.item_route_y[0], rz = u.item_route_z[0];
    // Set only when the goal differs, so a beast on its way keeps its goal.
    if (u.path_goal.x != rx || u.path_goal.y != ry || u.path_goal.z != rz) {
        u.set_path_goal(rx, ry, rz, GOAL_GUZZLE);
        u.set_target_position(u.path_goal.x, u.path_goal.y, u.path_goal.z, 0, REASON_GUZZLE);
    }
    if (!on_route_point(u)) return;
    if (itemst *item = find_item_to_take_at(rx, ry, rz, u)) {
        item->remove_all_refs(2);
        if (item->get_type() == ITEM_TYPE_DRINK && u.has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST_GUZZLER)) {
            // A hidden beast drinks and lingers all the same; only the message is withheld. The
            // drink is named before eat_item, which may use it up.
            if (!u.is_hidden_from_player()) {
                std::string name, drink;
                u.get_name_for_text(name, false, true, true);
                item->get_full_name(drink, 0, 0);
                report_unit_message(u, ANN_CURIOUS_GUZZLER, name + " has guzzled some " + drink + "!", 6, 1, u.pos.x,
                                    u.pos.y, u.pos.z);
            }
            eat_item(u, *item);
            u.leave_countdown += GUZZLE_LEAVE_DELAY;
        } else {
            u.add_inventory_item(item, INVENTORY_HAULED, -1, -1, true);
        }
    }
    // Dropped on arrival even when nothing was found, so the beast is not held to a bare tile.
    empty_route(u);
}

// A thief heads for its route point: one set on an artifact snatches it as
// soon as it can step to it, any other takes what lies at the point.
void steal_item(unitst &u)
{
    if (u.item_route_x.empty()) return;
    // The goal is set on each call, and nothing is taken until the thief stands on the route point
    // itself.
    u.set_path_goal(u.item_route_x[0], u.item_route_y[0], u.item_route_z[0], GOAL_STEAL);
    if (!on_route_point(u)) return;
    if (itemst *item = find_item_to_take_at(u.pos.x, u.pos.y, u.pos.z, u)) take_item(u, *item);
    empty_route(u);
}

}  // namespace

// Searches the item list of the map block, which covers more than this tile, hence the comparison
// of positions. The first match in list order wins, and the unit has no part in the choice.
itemst *find_item_to_take_at(int16_t x, int16_t y, int16_t z, const unitst &)
{
    const map_blockst *block = world.get_map_block(x, y, z);
    if (!block) return nullptr;
    constexpr uint32_t OUT_OF_REACH = ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING | ITEM_FLAG_IN_CONSTRUCTION |
                                      ITEM_FLAG_ENCASED | ITEM_FLAG_PENDING_DELETION | ITEM_FLAG_HIDDEN |
                                      ITEM_FLAG_IN_CONTAINER;
    for (int32_t id : block->items) {
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (item && (item->flags & ITEM_FLAG_ON_GROUND) && !(item->flags & OUT_OF_REACH) && item->pos.x == x &&
            item->pos.y == y && item->pos.z == z)
            return item;
    }
    return nullptr;
}

// True means that the kind belongs here, not that anything happened: a choice without an item
// still gives true.
bool carry_out_item_behaviour(unitst &u, const unit_behaviour_choicest &c)
{
    switch (c.kind) {
    case BEHAVIOUR_EAT_ITEM_NOW:
        if (c.item) eat_item(u, *c.item);
        return true;
    case BEHAVIOUR_THROW_ITEM_AWAY: throw_item_away(u, c); return true;
    case BEHAVIOUR_PICK_UP_ITEM:
    case BEHAVIOUR_PICK_UP_ITEM_2:
        if (c.item) u.add_inventory_item(c.item, INVENTORY_HAULED, -1, -1, true);
        // Done even when there was no item to pick up.
        leave_squad_and_own_activities(u);
        return true;
    case BEHAVIOUR_LAY_EGGS: lay_eggs(u, c); return true;
    case BEHAVIOUR_EAT_VERMIN: eat_vermin(u, c); return true;
    case BEHAVIOUR_EAT_VERMIN_REMAINS: eat_vermin_remains(u, c); return true;
    case BEHAVIOUR_UNLOAD_TRADE_GOODS: unload_trade_goods(u, c); return true;
    case BEHAVIOUR_LOAD_TRADE_GOODS: load_trade_goods(u); return true;
    case BEHAVIOUR_GUZZLE: guzzle(u); return true;
    case BEHAVIOUR_STEAL_ITEM: steal_item(u); return true;
    default: return false;
    }
}
