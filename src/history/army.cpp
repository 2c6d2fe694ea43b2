/*
 * Creates travelling armies, fills them with members and takes them out of the world again. A new
 * army comes from a block pool, gets its id and joins the world's sorted list; joining members
 * then move their figure's whereabouts to the army and fold their senses into its totals. The army
 * struct holds raw owning pointers and has no destructor of its own, so its contents must be
 * released explicitly, on removal or before a slot is reused.
 */
#include "history/army.h"

#include <algorithm>

#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "objects/item.h"
#include "units/unit.h"

#include "core/id_vector.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"

army_memberst::~army_memberst()
{
    clear_string_vector(member_texts);
}

int32_t armyst::get_size() const
{
    int32_t size = (int32_t)members.size();
    for (const population_groupst *group : population_groups) size += group->count;
    return size;
}

record_poolst<armyst> &army_pool()
{
    static record_poolst<armyst> pool(ARMY_POOL_SMALLEST_BLOCK);
    // The variable exists for its initialiser, which ties the pool to the world's army list once,
    // on the first call.
    static const bool linked = (pool.live_list = &world.armies, true);
    (void)linked;
    return pool;
}

void army_destroy(armyst &army)
{
    clear_owned_pointer_list(army.members);
    clear_owned_pointer_list(army.population_groups);
    clear_string_vector(army.sensed_creature_classes);
    clear_string_vector(army.creature_classes);
    army.route_x.clear();
    army.route_y.clear();
    army.square_route_x.clear();
    army.square_route_y.clear();
    // Only the pointers are dropped; the items themselves are not deleted here.
    army.items.clear();
}

armyst *army_pool_take_slot(record_poolst<armyst> &pool)
{
    uint64_t slot;
    bool reused;
    armyst *army = pool_take_slot(pool, slot, reused);
    // This has to come before the reset below, which would overwrite the owning pointers and leak
    // what they point to.
    if (reused) army_destroy(*army);
    *army = armyst();
    // The flags and the slot number are set after the reset because it puts both back to their
    // defaults.
    army->flags.resize(32);
    army->pool_slot = (int64_t)slot;
    return army;
}

void remove_army(armyst &army)
{
    army.items.clear();
    clear_owned_pointer_list(army.members);
    clear_owned_pointer_list(army.population_groups);
    // A controller may outlive its entity; the army still leaves the world.
    if (army.controller && !world.entities.empty() && army.controller->entity_id != -1)
        if (historical_entityst *entity = get_from_global_id_vector(army.controller->entity_id, world.entities))
            remove_from_id_vector(army.id, entity->armies);
    remove_from_id_vector(army.id, world.armies);
}

void army_remove_wrapper(armyst &army) { remove_army(army); }

// To delete the goods this must run before remove_army, which empties the item list without
// freeing anything.
void army_discard_goods(armyst &army)
{
    // An item leaves the world's item lists as it is freed.
    for (itemst *item : army.items)
        delete item;
    army.items.clear();
}

bool armyst::is_military() const
{
    if (!controller) return false;
    const int32_t kind = controller->kind;
    if (kind == 4) {
        // A camp's data record keeps its flags after the camp id.
        const army_controller_payloadst *data = controller->payload;
        // Bit 1 of the second value marks a military camp: a flags value of 3 passes, 1 does not.
        // A missing or short record counts as not military.
        return data && data->values.size() > 1 && (data->values[1] & 2);
    }
    return (kind >= 0 && kind <= 3) || (kind >= 5 && kind <= 10) || kind == 15;
}

namespace {

// The tent cloth of a new army's camps.
constexpr int16_t ARMY_CAMP_ITEM_CLOTH = 58;
// Whereabouts state of a figure travelling with an army.
constexpr int16_t FIGURE_STATE_IN_ARMY = 3;
// The speed that stands for "no faster than a slow walk": a member at or
// above it keeps the slowest delay factor.
constexpr int32_t MEMBER_BASE_SPEED = 2900;

// Sort and search key of the member list, so one nemesis can appear only once in an army.
struct member_nemesis_key {
    int32_t operator()(const army_memberst *member) const { return member->nemesis_id; }
};

// Scales a speed to a factor from 1 to 16: 500 gives 8, 30 gives 0 and is raised to 1, and 1000 or
// more gives 16. The early return also keeps large speeds out of the multiplication.
int32_t move_factor(int32_t speed)
{
    if (speed >= 1000) return 16;
    return std::max(1, speed * 16 / 1000);
}

}  // namespace

armyst *new_army()
{
    armyst *army = army_pool_take_slot();
    // The id must be set before the next line, since the world's list is sorted by it.
    army->id = next_army_global_id++;
    add_unique_to_global_id_vector(army, world.armies);
    army->camp_item_type = ARMY_CAMP_ITEM_CLOTH;
    army->camp_item_subtype = -1;
    return army;
}

army_memberst *armyst::add_member(nemesis_recordst *nemesis, unitst *unit)
{
    if (!nemesis) return nullptr;
    // It leaves its site or former army before it counts as travelling here.
    nemesis->clear_whereabouts();
    // A nemesis without a figure still joins; there is just no whereabouts record to update.
    // Missing info and profile records are created here.
    if (history_figurest *figure = nemesis->figure) {
        if (!figure->info) figure->info = new histfig_infost;
        if (!figure->info->whereabouts) figure->info->whereabouts = new histfig_state_profilest;
        histfig_state_profilest &where = *figure->info->whereabouts;
        where.state = FIGURE_STATE_IN_ARMY;
        where.site_id = where.subregion_id = where.feature_layer_id = -1;
        where.army_id = id;
        where.year = ::year;
        where.season_count = ::season_count;
    }
    auto *member = new army_memberst;
    member->nemesis_id = nemesis->id;
    if (unit) {
        member->hunger_timer = unit->hunger_timer;
        member->thirst_timer = unit->thirst_timer;
        member->sleepiness_timer = unit->sleepiness_timer;
    } else {
        member->tracking_value = 50;
        member->stealth_value = 50;
    }
    // The base speed is over 1000, so each new member starts with factor 16.
    member->member_move_factor = move_factor(MEMBER_BASE_SPEED);
    // Merged before the insertion, because the record may be deleted on the next line.
    merge_member(*member);
    if (id_vector_insert(member, members, member_nemesis_key()) < 0) delete member;
    // If the nemesis was already a member, the new record was refused and this finds the older
    // one, so the caller gets a pointer that the army owns either way.
    army_memberst *kept = members[(size_t)id_vector_search(members, nemesis->id, member_nemesis_key())];
    return kept;
}

// Tracking, low-light vision and odor keep the highest value, stealth and smell trigger the
// lowest. A total can only move one way here, so a departed member's share can't be taken back
// out.
void armyst::merge_member(const army_memberst &member)
{
    max_tracking = std::max(max_tracking, member.tracking_value);
    min_stealth = std::min(min_stealth, member.stealth_value);
    min_smell_trigger = std::min(min_smell_trigger, member.smell_trigger);
    max_low_light_vision = std::max(max_low_light_vision, member.low_light_vision);
    max_odor_level = std::max(max_odor_level, member.odor_level);
}

void armyst::recompute_senses()
{
    // These match the start values of a new army, so any member's value can replace them; with no
    // members left they stand. Population groups add nothing.
    min_stealth = 10000;
    max_tracking = 0;
    max_low_light_vision = 0;
    min_smell_trigger = 100;
    max_odor_level = 0;
    for (const army_memberst *member : members) merge_member(*member);
}
