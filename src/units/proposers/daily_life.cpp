// The unhurried part of a unit's day, asked last in the keepstead ladder:
// animals graze, find their handlers and owners, strays lose their owners;
// the citizens' chores and outings join this order of steps as they come.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/world_raws.h"
#include "history/army.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_steps_heist.h"
#include "units/activity.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_links.h"
#include "units/proposers/location_outings.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_behaviour.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/pet_owner_index.h"
#include "units/personality.h"
#include "history/entity.h"
#include "core/id_vector.h"
#include "world/block_square_events.h"
#include "world/flood_search.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int16_t COUNTER_PRONE_ANIMAL = 44;
constexpr int16_t COUNTER_GRASS_WAIT = 45;
constexpr int16_t COUNTER_LAST_TRAINED = 50;
constexpr int16_t GOAL_GRAZE = 168;
constexpr int16_t ANNOUNCEMENT_STRAY = 247;
constexpr int16_t ANNOUNCEMENT_ADOPTED = 248;
constexpr int16_t HISTFIG_LINK_PET_OWNER = 13;
constexpr int32_t CIRCUMSTANCE_ADOPTED_PET = 128;
constexpr int16_t PREFERENCE_KIND_CREATURE = 1;
constexpr uint32_t UNIT_FLAGS2_AVAILABLE_FOR_SLAUGHTER = 1u << 17;
constexpr int16_t JOB_TYPE_SLAUGHTER = 183;
constexpr int32_t NEAR_GRASS_KEPT = 8;


bool has_queued_action(const unitst &u, int32_t kind)
{
    for (const unit_actionst *a : u.actions)
        if (a && a->kind == kind) return true;
    return false;
}

// The other active units standing where this one is.
void units_on_tile(const unitst &u, int16_t x, int16_t y, int16_t z, std::vector<unitst *> &out)
{
    constexpr uint32_t out_of_play = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;
    for (unitst *other : world.units_active)
        if (other && other != &u && !(other->flags1 & out_of_play) && other->item_position_check(x, y, z))
            out.push_back(other);
}

// A prone animal of the player's that lies on someone for long, or a
// half-tame one that will not keep still, lashes out at whoever shares its tile.
bool lash_out_at_tile_mate(unitst &u, unit_behaviour_choicest &choice)
{
    const bool ours = u.is_player_civ_member();
    if (ours && (u.flags1 & UNIT_FLAGS1_PRONE) && !u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) && !young(u) &&
        chance_in(100)) {
        int16_t x, y, z;
        get_unit_position(u, x, y, z);
        if ((world.get_occupancy(x, y, z) & OCC_UNIT) && !has_queued_action(u, 1))
            u.adjust_status_counter(COUNTER_PRONE_ANIMAL, 200, 50000, false);
        int32_t *acc = u.get_status_counter(COUNTER_PRONE_ANIMAL);
        if (acc && *acc >= 45000) {
            *acc = 40000;
            std::vector<unitst *> mates;
            units_on_tile(u, x, y, z, mates);
            if (!mates.empty()) {
                if (choice.offer(BEHAVIOUR_ATTACK_WITHOUT_CONFLICT, PRIORITY_DAILY))
                    choice.target_unit = mates[random_below((uint32_t)mates.size())];
                return true;
            }
        }
    }
    const int32_t *trained = u.get_status_counter(COUNTER_LAST_TRAINED);
    if (ours && (u.flags1 & UNIT_FLAGS1_TAME) && u.training_level == 0 && !young(u) && (!trained || *trained <= 8400) &&
        chance_in(1000) && !has_queued_action(u, 1)) {
        std::vector<unitst *> mates;
        units_on_tile(u, u.pos.x, u.pos.y, u.pos.z, mates);
        if (!mates.empty()) {
            if (choice.offer(BEHAVIOUR_ATTACK_WITHOUT_CONFLICT, PRIORITY_DAILY))
                choice.target_unit = mates[random_below((uint32_t)mates.size())];
            return true;
        }
    }
    return false;
}

block_square_event_grassst *grass_at(int16_t x, int16_t y, int16_t z)
{
    map_blockst *block = world.get_map_block(x, y, z);
    return block ? block->find_grass_at(int16_t(x & 15), int16_t(y & 15)) : nullptr;
}

// The tile a grazed-bare floor becomes: grass gives way to soil, and the
// shrub-covered floors to their bare forms.
uint16_t grazed_bare(uint16_t t, uint16_t current)
{
    switch (t) {
    case 49: case 52: return 39;
    case 50: case 53: return 40;
    case 51: case 54: return 41;
    case 229: case 231: case 232: return 237;
    default: return current;
    }
}


// The pasture tile to graze next: the nearest by a weight that keeps
// grazers off tiles where others lie (twelve times the distance) or stand
// (six times) and off short grass (four times more); ties are drawn as
// they come. Short grass may still be the first choice.
bool pick_pasture_tile(unitst &u, const building_civzonest &pen, map_posst &spot)
{
    constexpr int32_t SHORT_GRASS = 67;
    int32_t best = -1, ties = 0;
    const int16_t z = (int16_t)pen.z;
    for (int32_t ty = pen.room.y; ty < pen.room.y + pen.room.height; ++ty)
        for (int32_t tx = pen.room.x; tx < pen.room.x + pen.room.width; ++tx) {
            const int16_t x = (int16_t)tx, y = (int16_t)ty;
            if (!get_map_tile_byte(pen, x, y, z)) continue;
            if (!u.can_reach_tile(x, y, z, false) || !tiletype_is_grazable(world.get_tiletype(x, y, z))) continue;
            int32_t w = compute_distance_3d(int16_t(x - u.pos.x), int16_t(y - u.pos.y), int16_t(z - u.pos.z));
            const uint32_t occupancy = world.get_occupancy(x, y, z);
            if (occupancy & OCC_UNIT_PRONE) w *= 12;
            else if (occupancy & OCC_UNIT) w *= 6;
            if (best != -1 && w == best) {
                ++ties;
                if (random_below((uint32_t)ties) == 0) spot = {x, y, z};
                continue;
            }
            if (best != -1 && w > best) continue;
            const block_square_event_grassst *grass = grass_at(x, y, z);
            if (!grass) continue;
            // Short grass only ever stands in for a tile already found.
            if (grass->amount[x & 15][y & 15] < SHORT_GRASS) {
                w *= 4;
                if (best == -1 || w > best) continue;
            }
            best = w;
            ties = 1;
            spot = {x, y, z};
        }
    return best != -1;
}

// Step 8; true when the call ends here.
bool graze(unitst &u, unit_behaviour_choicest &choice)
{
    if (!u.is_player_civ_member() || !u.has_caste_flag(CASTE_RAW_FLAG_GRAZER)) return false;
    if (!u.activity_ids_b.empty() || !u.activities.empty() || u.soldier_mood != -1 || u.mood != -1) return false;
    if (u.hunger_timer < 10000) return false;

    const uint16_t before = world.get_tiletype(u.pos.x, u.pos.y, u.pos.z);
    bool ate = false;
    if (tiletype_is_grazable(before)) {
        if (block_square_event_grassst *grass = grass_at(u.pos.x, u.pos.y, u.pos.z)) {
            const int16_t bx = u.pos.x & 15, by = u.pos.y & 15;
            --grass->amount[bx][by];
            const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
            u.hunger_timer -= caste ? caste->graze_amount : 0;
            if (u.hunger_timer < 0) u.hunger_timer = 0;
            ate = true;
            if (grass->amount[bx][by] > 0) return true;
        }
    }
    if (ate || !grass_at(u.pos.x, u.pos.y, u.pos.z)) {
        uint16_t now = before;
        if (tiletype_is_grass(before)) now = uint16_t(348 + (random_draw() >> 29));
        now = grazed_bare(before, now);
        if (now != before && tiletype_is_grazable(before)) world.set_tiletype(u.pos.x, u.pos.y, u.pos.z, now);
        if (ate) return true;
    }

    if ((u.path_goal.x != -30000 && u.path_goal_kind == GOAL_GRAZE) || u.get_status_counter(COUNTER_GRASS_WAIT))
        return false;
    if (const building_civzonest *pen = assigned_pen(u)) {
        map_posst spot;
        const bool found = pick_pasture_tile(u, *pen, spot);
        u.set_status_counter(COUNTER_GRASS_WAIT, 120);
        if (found) {
            if (choice.offer(BEHAVIOUR_GO_TO_GOAL_168, PRIORITY_DAILY)) choice.x = spot.x, choice.y = spot.y, choice.z = spot.z;
            return true;
        }
    }
    u.set_status_counter(COUNTER_GRASS_WAIT, 1200);
    flood_search(world, map_posst{u.pos.x, u.pos.y, u.pos.z}, 2, u.get_movement_flags(true, false), 0);
    const uint32_t generation = (uint32_t)world.tile_stamp_generation;
    map_posst kept[NEAR_GRASS_KEPT];
    int32_t count = 0;
    for (int16_t dz = -1; dz <= 1 && count < NEAR_GRASS_KEPT; ++dz)
        for (int16_t dy = -2; dy <= 2 && count < NEAR_GRASS_KEPT; ++dy)
            for (int16_t dx = -2; dx <= 2 && count < NEAR_GRASS_KEPT; ++dx) {
                const int16_t x = int16_t(u.pos.x + dx), y = int16_t(u.pos.y + dy), z = int16_t(u.pos.z + dz);
                if (!world.tile_in_map(x, y, z) || map_get_tile_stamp(world, x, y, z) < generation) continue;
                if (!u.can_reach_tile(x, y, z, false) || !tiletype_is_grazable(world.get_tiletype(x, y, z))) continue;
                if (!grass_at(x, y, z)) continue;
                kept[count++] = map_posst{x, y, z};
            }
    if (!count) return false;
    const map_posst &spot = kept[random_below((uint32_t)count)];
    if (choice.offer(BEHAVIOUR_GO_TO_GOAL_168, PRIORITY_DAILY)) choice.x = spot.x, choice.y = spot.y, choice.z = spot.z;
    return true;
}

constexpr int16_t COUNTER_FOLLOW_PAUSE = 21;
constexpr int16_t TARGET_PARAM_HANDLER = 15;

bool trains_this_animal(const unitst &handler, const unitst &animal)
{
    const jobst *job = handler.current_job;
    if (!job || (job->job_type != 94 && job->job_type != 95 && job->job_type != 224)) return false;
    return job->has_general_ref(GENERAL_REF_UNIT_TRAINEE, animal.id);
}

// Keeping near the one who leads the animal: it waits while it cannot get
// there, walks up when far (or now and then), and is led along the short way
// the flood found.
void keep_close_to(unitst &u, unit_behaviour_choicest &choice, const unitst &leader)
{
    const unitst *handler = &leader;
    const auto idle = [&] { choice.offer(BEHAVIOUR_WANDER, PRIORITY_DAILY); };
    const int16_t hx = handler->pos.x, hy = handler->pos.y, hz = handler->pos.z;
    if (u.get_status_counter(COUNTER_FOLLOW_PAUSE) || (u.pos.x == hx && u.pos.y == hy && u.pos.z == hz)) {
        idle();
        return;
    }
    bool found_by_flood = false;
    if (!u.can_reach_tile(hx, hy, hz, true)) {
        flood_search(world, map_posst{u.pos.x, u.pos.y, u.pos.z}, 15, u.get_movement_flags(true, false), 0);
        if (map_get_tile_stamp(world, hx, hy, hz) < (uint32_t)world.tile_stamp_generation) {
            u.set_status_counter(COUNTER_FOLLOW_PAUSE, 200);
            idle();
            return;
        }
        u.set_status_counter(COUNTER_FOLLOW_PAUSE, 20);
        found_by_flood = true;
    }
    const int16_t d = compute_distance_3d(int16_t(hx - u.pos.x), int16_t(hy - u.pos.y), int16_t(hz - u.pos.z));
    if (d <= 3 && !chance_in(500)) {
        idle();
        return;
    }
    u.set_target_position(hx, hy, hz, u.follow_distance[0], TARGET_PARAM_HANDLER);
    const bool heading_there =
        !u.path_x.empty() && compute_distance_3d(int16_t(hx - u.path_goal.x), int16_t(hy - u.path_goal.y),
                                                 int16_t(hz - u.path_goal.z)) <= 3;
    if (found_by_flood && !heading_there) {
        if (choice.offer(BEHAVIOUR_GO_TO_GOAL, PRIORITY_DAILY)) {
            choice.x = hx, choice.y = hy, choice.z = hz;
            choice.target_param = 9;
        }
        return;
    }
    idle();
}

// Step 9: an animal whose handler trains it keeps near the handler.
bool keep_near_handler(unitst &u, unit_behaviour_choicest &choice)
{
    unitst *handler = u.follow_unit == -1 ? nullptr : find_unit_by_id(world.units_all, u.follow_unit);
    if (!handler || !trains_this_animal(*handler, u)) return false;
    keep_close_to(u, choice, *handler);
    return true;
}

// Step 14: a hunting animal sneaks along with its hunting owner, as long as
// nothing is after it, and gives up hiding once far from the owner.
void hunt_alongside_owner(unitst &u)
{
    constexpr int16_t PROFESSION_TRAINED_HUNTER = 98;
    if (u.profession != PROFESSION_TRAINED_HUNTER) return;
    const unitst *owner = find_unit_by_id(world.units_all, u.relationship_ids[0]);
    const bool hunting = owner && u.follow_unit == owner->id && !(owner->flags1 & UNIT_FLAGS1_INACTIVE) &&
                         owner->current_job && owner->current_job->job_type == JOB_HUNT;
    if (!hunting) {
        u.flags1 &= ~UNIT_FLAGS1_HIDDEN;
        return;
    }
    const int32_t d = planar_distance(owner->pos.x - u.pos.x, owner->pos.y - u.pos.y);
    if (d > 20) {
        u.flags1 &= ~UNIT_FLAGS1_HIDDEN;
        return;
    }
    if (d >= 7 || !(owner->flags1 & UNIT_FLAGS1_HIDDEN)) return;
    constexpr uint32_t unable =
        UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_HIDDEN | UNIT_FLAGS1_CAGED;
    for (const unitst *other : world.units_active)
        if (other && !(other->flags1 & unable) && other->opponent == &u) return;
    u.flags1 |= UNIT_FLAGS1_HIDDEN;
}

void set_followed_unit(unitst &u, const unitst &other, int16_t mode, int16_t distance)
{
    u.follow_unit = other.id;
    u.follow_distance[0] = mode;
    u.follow_distance[1] = distance;
}

bool is_alive(const unitst &u) { return !(u.flags1 & UNIT_FLAGS1_INACTIVE); }

// Step 4: ids of activities that are gone or have no event left are
// forgotten.
void prune_activity_list(std::vector<int32_t> &ids)
{
    for (size_t i = ids.size(); i-- > 0;) {
        const auto &list = world.activities;
        const auto it = std::lower_bound(list.begin(), list.end(), ids[i],
                                         [](const activity_entryst *a, int32_t v) { return a->id < v; });
        if (it == list.end() || (*it)->id != ids[i] || (*it)->events.empty()) ids.erase(ids.begin() + std::ptrdiff_t(i));
    }
}

// Step 2: a trained animal whose owner's figure marches off with an army
// that is leaving goes with it.
bool follow_owner_off_map(const unitst &u, unit_behaviour_choicest &choice)
{
    constexpr int16_t WHEREABOUTS_IN_ARMY = 3;
    constexpr int32_t ARMY_FLAG_LEAVING = 7;
    if ((u.profession != 98 && u.profession != 99) || u.relationship_ids[SLOT_PET_OWNER] == -1) return false;
    const history_figurest *figure = world.history.find_figure(u.hist_figure_id);
    const histfig_hf_linkst *link = figure ? figure->find_hf_link(HISTFIG_HF_LINK_PET_OWNER, -1) : nullptr;
    const history_figurest *owner = link ? world.history.find_figure(link->target_hf) : nullptr;
    const histfig_state_profilest *where = owner ? owner->get_whereabouts() : nullptr;
    if (!where || where->state != WHEREABOUTS_IN_ARMY) return false;
    const auto it = std::lower_bound(world.armies.begin(), world.armies.end(), where->army_id,
                                     [](const armyst *a, int32_t id) { return a->id < id; });
    if (it == world.armies.end() || (*it)->id != where->army_id || !(*it)->flags.is_set(ARMY_FLAG_LEAVING))
        return false;
    choice.offer(BEHAVIOUR_LEAVE_MAP_2, PRIORITY_DAILY);
    return true;
}

// Step 15: a war animal whose owner is on a squad order sticks to the owner;
// the rest of the day's steps wait.
bool war_animal_on_duty(unitst &u, unit_behaviour_choicest &choice)
{
    constexpr int16_t PROFESSION_TRAINED_WAR = 99;
    if (u.profession != PROFESSION_TRAINED_WAR || u.relationship_ids[SLOT_PET_OWNER] == -1) return false;
    unitst *owner = find_unit_by_id(world.units_all, u.relationship_ids[SLOT_PET_OWNER]);
    if (!owner || u.follow_unit != owner->id || !is_alive(*owner) || !owner->get_current_squad_order()) return false;
    set_followed_unit(u, *owner, 2, 0);
    keep_close_to(u, choice, *owner);
    return true;
}

void announce_stray(unitst &u)
{
    if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_STRAY)) return;
    std::string text, label;
    if (u.name.has_name) u.name.get_native_name(text);
    else text = "An animal";
    u.get_name_for_label(label, false);
    text += " has become a " + label + ".";
    report_unit_message(u, ANNOUNCEMENT_STRAY, text, 2, 1, u.pos.x, u.pos.y, u.pos.z);
}

// The pet takes the unit as its owner: its figure is bound to the owner's,
// it gets a name from the owner's people when it has none, the owner is
// glad of it, and a slaughter waiting for the pet is called off.
void adopt_owner(unitst &pet, unitst &owner)
{
    if (pet.hist_figure_id == -1) pet.get_or_make_nemesis(false, true, false);
    if (owner.hist_figure_id != -1) pet.add_figure_hf_link(HISTFIG_LINK_PET_OWNER, owner.hist_figure_id, 100);
    if (!pet.name.has_name) {
        if (const historical_entityst *civ = find_entity_by_id(world.entities, owner.civ_id)) {
            civ->make_name(pet.name, 0);
            if (history_figurest *figure = world.history.find_figure(pet.hist_figure_id)) figure->name = pet.name;
        }
    }
    if (is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_ADOPTED)) {
        std::string pet_name, owner_name;
        pet.get_name_with_training(pet_name, false);
        owner.get_name_with_training(owner_name, false);
        report_unit_message(pet, ANNOUNCEMENT_ADOPTED, pet_name + " has adopted " + owner_name + ".", 2, 1, pet.pos.x,
                            pet.pos.y, pet.pos.z);
    }
    pet.relationship_ids[SLOT_PET_OWNER] = owner.id;
    note_pet_owners_changed();
    thought_circumstancest thought;
    thought.kind = CIRCUMSTANCE_ADOPTED_PET;
    thought.subject = pet.race;
    thought.strength = 100;
    owner.add_emotion(thought);
    pet.flags2 &= ~UNIT_FLAGS2_AVAILABLE_FOR_SLAUGHTER;
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
        jobst *job = link->item;
        if (job && job->job_type == JOB_TYPE_SLAUGHTER && job->has_general_ref(GENERAL_REF_UNIT_SLAUGHTEREE, pet.id)) {
            world.job_handler.remove_job(job);
            break;
        }
    }
}

// Now and then a pet without a load picks a citizen it gets on with to keep
// near; one without an owner may take that citizen as its owner when the
// citizen likes its kind.
void choose_companion(unitst &pet, unitst *owner)
{
    if (!chance_in(1500)) return;
    std::vector<unitst *> found;
    for (unitst *other : world.units_active) {
        if (!other || other == &pet || (other->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)))
            continue;
        if (!other->is_player_civ_member() || !other->has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) continue;
        if (!pet.can_reach_tile(other->pos.x, other->pos.y, other->pos.z, true)) continue;
        if (pet.is_hostile_to(*other) || other->is_hostile_to(pet)) continue;
        found.push_back(other);
    }
    if (found.empty()) return;
    unitst &chosen = *found[found.size() == 1 ? 0 : random_below((uint32_t)found.size())];
    set_followed_unit(pet, chosen, 2, 0);
    if (owner || !chance_in(50)) return;
    if (chosen.has_preference_for(PREFERENCE_KIND_CREATURE, pet.race, -1, -1, -1, true)) adopt_owner(pet, chosen);
}

// Step 23: a pet whose owner died strays; pets keep near their owners.
void keep_to_owner(unitst &u)
{
    if (u.undead_info) return;
    unitst *owner = find_unit_by_id(world.units_all, u.relationship_ids[SLOT_PET_OWNER]);
    if (u.has_caste_flag(CASTE_RAW_FLAG_ADOPTS_OWNER)) {
        if (owner && !is_alive(*owner) && chance_in(1500)) {
            u.relationship_ids[SLOT_PET_OWNER] = -1;
            u.remove_figure_hf_links(13, -1);
            announce_stray(u);
            owner = nullptr;
        }
        if (u.get_hauled_item()) return;
        choose_companion(u, owner);
        owner = find_unit_by_id(world.units_all, u.relationship_ids[SLOT_PET_OWNER]);
        if (owner && chance_in(150)) set_followed_unit(u, *owner, 2, 0);
        return;
    }
    if (u.follow_unit != -1 && chance_in(200) && owner && owner->id != u.follow_unit && is_alive(*owner))
        set_followed_unit(u, *owner, 2, 0);
}

} // namespace

// The pen the animal is assigned to, when it is an active one.
const building_civzonest *assigned_pen(const unitst &u)
{
    for (const general_refst *ref : u.general_refs) {
        if (!ref || ref->get_type() != GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) continue;
        const buildingst *zone = find_building(ref->get_id());
        if (!zone || zone->get_type() != BUILDING_TYPE_CIVZONE) return nullptr;
        const auto *pen = static_cast<const building_civzonest *>(zone);
        return (pen->zone_flags & CIVZONE_FLAG_ACTIVE) && pen->type == CIVZONE_TYPE_PEN ? pen : nullptr;
    }
    return nullptr;
}

bool tiletype_is_grazable(uint16_t t)
{
    return (t >= 49 && t <= 54) || t == 229 || t == 231 || t == 232 || (t >= 344 && t <= 347) ||
           (t >= 383 && t <= 386) || (t >= 394 && t <= 397);
}

void unitst::propose_daily_activities(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t)
{
    if (choice.priority >= PRIORITY_DAILY) return;
    // A thief or master of a heist under way takes up its part first.
    if (!current_job && !plotinfo.heists.empty() && take_up_heist(*this)) {
        choice.offer(BEHAVIOUR_WORK_JOB, PRIORITY_DAILY);
        return;
    }
    if (follow_owner_off_map(*this, choice)) return;
    // Sent away or expelled from the keepstead's sheet: off the map it goes.
    if (exit_record && (exit_record->flags & UNIT_EXIT_LEAVE_MAP)) {
        choice.offer(BEHAVIOUR_LEAVE_MAP_2, PRIORITY_MAIN);
        return;
    }
    if (flags1 & UNIT_FLAGS1_INVADER_A) return;
    prune_activity_list(activity_ids_b);
    prune_activity_list(activities);
    prune_activity_list(activity_ids_c);
    if (opponent) return;
    if (lash_out_at_tile_mate(*this, choice)) return;
    if (graze(*this, choice)) return;
    if (keep_near_handler(*this, choice)) return;
    if (propose_wash(*this, choice, situation)) return;
    if (propose_animal_training(*this, choice)) return;
    if (is_player_civ_member()) {
        bool started = false;
        propose_individual_drill(started, false);
        if (started) return;
    }
    if (propose_hunting_trip(*this, choice)) return;
    hunt_alongside_owner(*this);
    if (war_animal_on_duty(*this, choice)) return;
    if (propose_cleaning(*this, choice)) return;
    breed_animals(*this);
    conceive_with_spouse(*this);
    feel_room_envy(*this);
    propose_vermin_hunting(choice, situation, PRIORITY_DAILY);
    if (choice.priority >= PRIORITY_DAILY) return;
    keep_to_owner(*this);
    if (put_away_spare_crutch(*this, choice)) return;
    visit_pet(*this);
    run_periodic_hooks(*this, situation);
    if (propose_errand(*this, choice)) return;
    if (propose_location_outing(*this, choice, situation)) return;
}
