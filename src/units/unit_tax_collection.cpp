// Tax tours: the collector walks to a spot in each resident's room, waits,
// and strips the resident and partner of the ownership of their things there;
// up to two escorts keep near it and may pocket what lies where they stand.
// At the end the collector and the government's position holders react to
// how many rooms were collected.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "history/histfig.h"
#include "keepstead/plotinfo.h"
#include "keepstead/tax_collection.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "world/map_pos.h"
#include "world/path_reach.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t JOB_COLLECT_TAXES = 31;
// This and the next two limits count calls of collect_taxes, each of which takes off at most one.
constexpr int32_t SPOT_TIME_LIMIT = 3000;
constexpr int32_t SPOT_WAIT = 300;
constexpr int32_t ESCORT_PATIENCE = 3000;
// A distance has to be below this, so 6 still counts as near and 7 does not.
constexpr int32_t ESCORT_RANGE = 7;
constexpr int32_t TOUR_PAUSE = 5000;
constexpr int16_t GOAL_TAX_SPOT = 16;
constexpr int16_t GOAL_NEAR_COLLECTOR = 17;
constexpr int16_t GOAL_GUARD_SPOT = 18;
constexpr int32_t PARTNER_SLOT = 1;
constexpr int32_t NEED_ADMIRE_ARTWORK = 25;
// Both ends belong to the range of professions that is_tax_exempt spares.
constexpr int16_t MILITARY_FIRST = 75, MILITARY_LAST = 97;

enum : int32_t {
    TAX_COMPLETED_JOB = 112,
    TAX_ESCORT_STOLE = 113,
    TAX_LOST_PROPERTY = 114,
    TAX_INADEQUATE_PROTECTION = 115,
    TAX_ROOM_INACCESSIBLE = 116,
    TAX_ROOM_MISINFORMED = 117,
    TAX_PLEASED_NOBILITY = 118,
    TAX_COLLECTOR_SUCCEEDED = 119,
    TAX_DISAPPOINTED_NOBILITY = 120,
    TAX_COLLECTOR_FAILED = 121,
    TAX_ESCORT_POCKETED = 127,
};

// Most callers leave the subject and strength at their defaults; a completed room passes the job
// type and a strength of 50.
void feel(unitst &unit, int32_t kind, int32_t subject = -1, int32_t strength = 100)
{
    thought_circumstancest thought;
    thought.kind = kind;
    thought.subject = subject;
    thought.strength = strength;
    unit.add_emotion(thought);
}

// Food is never taxed.
bool is_untaxed_type(int16_t type)
{
    return type == ITEM_TYPE_MEAT || type == ITEM_TYPE_FISH || type == ITEM_TYPE_PLANT || type == ITEM_TYPE_CHEESE ||
           type == ITEM_TYPE_FOOD;
}

// Whether the keepstead may take the item: not merchants' goods nor out of
// play; anything in adventure mode.
bool usable_by_current_civ(const itemst &item)
{
    if (gamemode == GAMEMODE_ADVENTURE) return true;
    return !(item.flags & (ITEM_FLAG_TRADER | ITEM_FLAG_REMOVED | ITEM_FLAG_PENDING_DELETION));
}

// Whether the item lies in the room: on its level and inside its area.
bool lies_in_room(const itemst &item, const buildingst &room)
{
    int16_t x, y, z;
    item.get_map_position(x, y, z);
    // An x of -30000 means the item has no place on the map, so it lies in no room.
    return x != -30000 && z == room.z && room.covers_tile(x, y);
}

bool spot_in_room(const tax_spotst &spot, const buildingst &room)
{
    return spot.is_set() && spot.z == room.z && room.covers_tile(spot.x, spot.y);
}

building_civzonest *room_of(int32_t id)
{
    buildingst *b = find_building(id);
    // The type is tested before the cast. A missing building and one of another type both give
    // null, which callers must expect.
    return b && b->get_type() == BUILDING_TYPE_CIVZONE ? static_cast<building_civzonest *>(b) : nullptr;
}

unitst *partner_of(const unitst &owner)
{
    return owner.relationship_ids[PARTNER_SLOT] == -1 ? nullptr : owner.get_related_unit(PARTNER_SLOT);
}

void forget_owner(itemst &item, unitst &person)
{
    // Ownership is recorded in three places, the item's reference, its flag and the person's list,
    // and all three are undone together. The last step shortens owned_item_ids, so callers must
    // not be in a range loop over that list.
    item.remove_general_ref(GENERAL_REF_UNIT_ITEMOWNER, person.id);
    item.flags &= ~ITEM_FLAG_OWNED;
    std::erase(person.owned_item_ids, item.id);
}

// Takes every taxable thing of the person in the room, in a random order.
void collect_from(unitst &person, const buildingst &room)
{
    // Gathered first and released afterwards, because forget_owner shortens the list this loop
    // walks.
    std::vector<itemst *> gathered;
    for (int32_t id : person.owned_item_ids) {
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (!item || !usable_by_current_civ(*item) || is_untaxed_type(item->get_type())) continue;
        if (lies_in_room(*item, room)) gathered.push_back(item);
    }
    // A person with nothing taxable in the room feels no loss.
    if (gathered.empty()) return;
    while (!gathered.empty()) {
        // The list is not empty here, so the draw always has something to pick from. Only
        // ownership changes; the items are not moved.
        const size_t k = random_below((uint32_t)gathered.size());
        forget_owner(*gathered[k], person);
        gathered.erase(gathered.begin() + (ptrdiff_t)k);
    }
    feel(person, TAX_LOST_PROPERTY);
}

void clear_spots(tax_collectionst &tax)
{
    // The time limit, wait and patience are left alone, since collect_taxes sets them anew
    // whenever it picks a spot.
    tax.spot.clear();
    tax.guard_spot[0].clear();
    tax.guard_spot[1].clear();
}

void drop_room(tax_collectionst &tax)
{
    // The front of the list is the room being worked on, so removing it moves the tour on to the
    // next.
    if (!tax.rooms.empty()) tax.rooms.erase(tax.rooms.begin());
}

// The tour keeps its units by pointer; one no longer among the active units
// (gone from play, perhaps freed) is never followed.
bool still_active(const unitst *unit)
{
    // Only pointers are compared here, nothing is read through the one given. This test must
    // therefore come before any other use of a kept unit.
    return unit && std::find(world.units_active.begin(), world.units_active.end(), unit) != world.units_active.end();
}

bool escort_unfit(const unitst &escort)
{
    return escort.mood != -1 || (escort.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED | UNIT_FLAGS1_PROJECTILE)) ||
           !escort.is_player_civ_member();
}

// A room tile reachable from the unit; no position when there is none.
map_posst reachable_room_tile(const unitst &unit, const buildingst &room)
{
    const map_posst from{unit.pos.x, unit.pos.y, unit.pos.z};
    // Asks first whether any tile can be reached, so the random pick is made only when there is
    // one. Callers recognise the empty result by its x of -30000.
    if (unit.pos.x == -30000 || !area_has_reachable_tile(world, room, from, false)) return {};
    return pick_random_reachable_tile(world, room, from, false);
}

void finish_tour(unitst &collector, tax_collectionst &tax)
{
    tax.active = 0;
    tax.pause = TOUR_PAUSE;
    collector.cancel_job(true, 0, false, nullptr);
    // Reaching the required number is enough: with 5 required, 5 collected is a success and 4 a
    // failure.
    const bool failed = tax.rooms_collected < tax.rooms_required;
    feel(collector, failed ? TAX_DISAPPOINTED_NOBILITY : TAX_PLEASED_NOBILITY);
    // The collector is not left out, so one who holds a flagged position in this government gets
    // both thoughts.
    for (unitst *unit : world.units_active) {
        if (unit->flags1 & UNIT_FLAGS1_INACTIVE) continue;
        const history_figurest *figure = unit->get_historical_figure();
        if (figure && figure->holds_flagged_position(tax.government_id))
            feel(*unit, failed ? TAX_COLLECTOR_FAILED : TAX_COLLECTOR_SUCCEEDED);
    }
}

// Whether the escort wants the item lying on its spot.
bool escort_wants(unitst &escort, itemst &item)
{
    static constexpr int16_t WORN[] = {ITEM_TYPE_ARMOR,  ITEM_TYPE_SHOES,   ITEM_TYPE_HELM,     ITEM_TYPE_GLOVES,
                                       ITEM_TYPE_AMULET, ITEM_TYPE_CROWN,   ITEM_TYPE_RING,     ITEM_TYPE_EARRING,
                                       ITEM_TYPE_BRACELET, ITEM_TYPE_PANTS};
    // The first way to want an item: it is worn gear of better than plain quality and the escort
    // has the need to admire art. Children and babies are barred from this way only; everything
    // else falls to the appraisal by preferences below.
    if (item.get_quality() > 0 && escort.current_soul && escort.profession != PROFESSION_CHILD &&
        escort.profession != PROFESSION_BABY && std::find(std::begin(WORN), std::end(WORN), item.get_type()) != std::end(WORN)) {
        for (const need_entryst *need : escort.current_soul->personality.need)
            if (need->type == NEED_ADMIRE_ARTWORK) return true;
    }
    return escort.appraise_item_by_preferences(item, 0, false) != 0;
}

bool loose_on(const itemst &item, const unitst &escort)
{
    constexpr uint32_t HELD = ITEM_FLAG_CLAIMED | ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                              ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_FORBID | ITEM_FLAG_DUMP |
                              ITEM_FLAG_BURNING | ITEM_FLAG_MELT;
    if ((item.flags & HELD) || (item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) return false;
    // Being near is not enough, the item must lie on the very tile the escort stands on.
    return item.pos.x == escort.pos.x && item.pos.y == escort.pos.y && item.pos.z == escort.pos.z;
}

// The escort pockets what of the person's it wants on its own tile.
void pocket_from(unitst &escort, unitst &person)
{
    bool took = false;
    // Walks from the end because forget_owner removes the entry at i. With four ids, taking the
    // one at index 2 moves only index 3, which has been looked at already.
    for (size_t i = person.owned_item_ids.size(); i-- > 0;) {
        // Removal takes out every entry with the same id, so the list can shrink by more than one.
        // From 5, 9, 9, taking the last 9 leaves one entry; index 1 is then skipped and index 0
        // comes next.
        if (i >= person.owned_item_ids.size()) continue;
        itemst *item = find_item_by_id(world.items.all_items, person.owned_item_ids[i]);
        if (!item || !usable_by_current_civ(*item) || is_untaxed_type(item->get_type())) continue;
        if (!loose_on(*item, escort) || !escort_wants(escort, *item)) continue;
        int16_t mode, part;
        int32_t at;
        // Tested before the owner is stripped, so an item the escort has no slot for stays with
        // its owner.
        if (!escort.get_equip_slot_for_item(item, mode, part, at, false)) continue;
        forget_owner(*item, person);
        item->remove_all_refs(2);
        item->set_owner(escort);
        // Keeps the escort's list sorted and free of doubles: item 6 goes between 4 and 9, while
        // item 9 would add nothing.
        auto at_id = std::lower_bound(escort.extra_item_ids.begin(), escort.extra_item_ids.end(), item->id);
        if (at_id == escort.extra_item_ids.end() || *at_id != item->id) escort.extra_item_ids.insert(at_id, item->id);
        // The escort has this thought once per item, the person robbed only once at the end.
        feel(escort, TAX_ESCORT_POCKETED);
        escort.equip_item(item, false, false);
        took = true;
    }
    if (took) feel(person, TAX_ESCORT_STOLE);
}

}  // namespace

bool unitst::is_tax_exempt(bool with_family) const
{
    if ((flags1 & UNIT_FLAGS1_INACTIVE) || !is_in_ordinary_state()) return true;
    if (!has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS)) return true;
    if (profession == PROFESSION_CHILD || profession == PROFESSION_BABY) return true;
    if (profession >= MILITARY_FIRST && profession <= MILITARY_LAST) return true;
    // A partner's exemption covers this unit as well. The partner is asked without family,
    // otherwise the two would ask each other without end.
    if (with_family)
        if (const unitst *partner = partner_of(*this)) return partner->is_tax_exempt(false);
    return false;
}

// Advances the tour by one step per call, with all its state kept in plotinfo.tax_collection,
// which guard_tax_collector reads too. The front room stays current over many calls until it is
// collected or given up. A call checks the room and its owner, then the spot, then the escorts,
// and after that walks, waits or collects.
void unitst::collect_taxes()
{
    tax_collectionst &tax = plotinfo.tax_collection;
    if (tax.rooms.empty()) {
        finish_tour(*this, tax);
        return;
    }
    building_civzonest *room = room_of(tax.rooms.front());
    unitst *owner = room && room->owner_id != -1 ? find_unit_by_id(world.units_all, room->owner_id) : nullptr;
    // The room is dropped without counting as collected. The spot is not cleared here, but the
    // next call tests it against the new front room and discards it if it lies outside.
    if (!owner || owner->is_tax_exempt(true)) {
        drop_room(tax);
        feel(*this, TAX_ROOM_MISINFORMED);
        return;
    }
    if (tax.spot.is_set()) {
        // The spot was reachable when picked, but the map or the collector's place may have
        // changed since. It is kept only while both stand in one walk group and it still lies in
        // the room.
        const bool same_group = get_walk_group(world, pos.x, pos.y, pos.z) ==
                                get_walk_group(world, tax.spot.x, tax.spot.y, tax.spot.z);
        if (!same_group || !spot_in_room(tax.spot, *room)) tax.spot.clear();
    }
    if (!tax.spot.is_set()) {
        const map_posst spot = reachable_room_tile(*this, *room);
        if (spot.x == -30000) {
            drop_room(tax);
            feel(*this, TAX_ROOM_INACCESSIBLE);
            return;
        }
        tax.spot.x = spot.x;
        tax.spot.y = spot.y;
        tax.spot.z = spot.z;
        // A new spot restarts every countdown, including the patience with both escorts.
        tax.time_limit = SPOT_TIME_LIMIT;
        tax.wait = SPOT_WAIT;
        tax.escort_patience[0] = tax.escort_patience[1] = ESCORT_PATIENCE;
    }

    // The loop takes the pointers by reference so that clearing one empties the tour's own slot.
    // The active test comes first because escort_unfit reads the unit.
    for (unitst *&escort : tax.escort)
        if (escort && (!still_active(escort) || escort_unfit(*escort))) {
            escort = nullptr;
            feel(*this, TAX_INADEQUATE_PROTECTION);
        }
    set_path_goal(tax.spot.x, tax.spot.y, tax.spot.z, GOAL_TAX_SPOT);
    for (int k = 0; k < 2; ++k) {
        unitst *&escort = tax.escort[k];
        if (!escort) continue;
        if (distance_2d(int16_t(escort->pos.x - pos.x), int16_t(escort->pos.y - pos.y)) < ESCORT_RANGE) {
            // Coming near refills the patience in full, so only an unbroken absence counts.
            // Starting from 3000, the 3000th call in a row out of range sees the value 1 and
            // dismisses the escort.
            tax.escort_patience[k] = ESCORT_PATIENCE;
        } else if (tax.escort_patience[k]-- == 1) {
            escort = nullptr;
            feel(*this, TAX_INADEQUATE_PROTECTION);
        }
    }

    if (pos.x != tax.spot.x || pos.y != tax.spot.y || pos.z != tax.spot.z) {
        // A spot picked with a limit of 3000 is given up on the 3000th call spent away from it,
        // when the value seen is 1.
        if (tax.time_limit-- >= 2) return;
        drop_room(tax);
        feel(*this, TAX_ROOM_INACCESSIBLE);
        clear_spots(tax);
        clear_path();
        return;
    }
    // Refilled while on the spot, so a collector pushed off it has the full time to come back. The
    // wait already served is kept.
    tax.time_limit = SPOT_TIME_LIMIT;
    // With a wait of 300, the first 300 calls on the spot only count down and the next one
    // collects. The escorts go through the room during this time.
    if (tax.wait >= 1) {
        --tax.wait;
        return;
    }
    collect_from(*owner, *room);
    if (unitst *partner = partner_of(*owner)) collect_from(*partner, *room);
    // The room counts as collected even when neither person had anything to take.
    ++tax.rooms_collected;
    feel(*this, TAX_COMPLETED_JOB, JOB_COLLECT_TAXES, 50);
    drop_room(tax);
    clear_spots(tax);
    clear_path();
}

// Serves an escort in one of two ways: while the collector stands on its spot the escort visits
// tiles of the room and pockets things there, otherwise it keeps close to the collector.
void unitst::guard_tax_collector()
{
    tax_collectionst &tax = plotinfo.tax_collection;
    // Becomes null when the collector has left the active units, so nothing below reads through a
    // stale pointer.
    unitst *collector = still_active(tax.collector) ? tax.collector : nullptr;
    if (!tax.collection_switch || !tax.active || !collector || tax.rooms.empty() || !collector->current_job ||
        collector->current_job->job_type != JOB_COLLECT_TAXES) {
        cancel_job(true, 0, false, nullptr);
        return;
    }
    const bool collector_on_spot = tax.spot.is_set() && collector->pos.x == tax.spot.x &&
                                   collector->pos.y == tax.spot.y && collector->pos.z == tax.spot.z;
    if (collector_on_spot) {
        const int k = tax.escort[0] == this ? 0 : tax.escort[1] == this ? 1 : -1;
        // The unit is in neither escort slot, for instance after collect_taxes dismissed it for
        // staying away, so its job ends.
        if (k < 0) {
            cancel_job(true, 0, false, nullptr);
            return;
        }
        building_civzonest *room = room_of(tax.rooms.front());
        if (!room) return;
        tax_spotst &guard = tax.guard_spot[k];
        if (!guard.is_set()) {
            const map_posst spot = reachable_room_tile(*this, *room);
            guard.x = spot.x;
            guard.y = spot.y;
            guard.z = spot.z;
        }
        // No tile could be reached this time; the spot stays unset and the next call tries again.
        if (!guard.is_set()) return;
        if (pos.x != guard.x || pos.y != guard.y || pos.z != guard.z) {
            set_path_goal(guard.x, guard.y, guard.z, GOAL_GUARD_SPOT);
            return;
        }
        if (unitst *owner = room->owner_id == -1 ? nullptr : find_unit_by_id(world.units_all, room->owner_id)) {
            // An escort may itself be the resident or the partner, and does not steal from itself.
            if (owner != this) pocket_from(*this, *owner);
            unitst *partner = partner_of(*owner);
            if (partner && partner != this) pocket_from(*this, *partner);
        }
        // Clearing the spot makes the next call draw a new tile, so the escort keeps moving
        // through the room while the collector waits.
        guard.clear();
        return;
    }

    // A goal within 3 tiles of the collector on its level is kept in about 98 of 100 calls and
    // replaced in the rest, so the escort shifts about now and then. The draw is made only when
    // the goal is still near.
    if (path_goal.x != -30000 && path_goal.z == collector->pos.z &&
        distance_2d(int16_t(path_goal.x - collector->pos.x), int16_t(path_goal.y - collector->pos.y)) <= 3 &&
        random_draw() % 2147483647u > 42949672u)
        return;
    for (int tries = 0; tries < 100; ++tries) {
        // Picks from the 5 by 5 square around the collector: at x = 40 the columns 38 to 42.
        // Offsets 2 and 2 are the collector's own tile, which is accepted without the checks
        // below. If all 100 tries fail, the goal stays as it was.
        const int32_t dx = (int32_t)random_below(5), dy = (int32_t)random_below(5);
        int16_t x = int16_t(collector->pos.x - 2 + dx), y = int16_t(collector->pos.y - 2 + dy);
        const int16_t z = collector->pos.z;
        if (dx != 2 || dy != 2) {
            // The inner max keeps the upper bound from falling below 0, as std::clamp needs its
            // bounds in order.
            x = (int16_t)std::clamp<int32_t>(x, 0, std::max(world.map_size_x - 1, 0));
            y = (int16_t)std::clamp<int32_t>(y, 0, std::max(world.map_size_y - 1, 0));
            if (!can_step_to(x, y, z, false) || !can_reach_tile(x, y, z, true)) continue;
        }
        set_path_goal(x, y, z, GOAL_NEAR_COLLECTOR);
        return;
    }
}
