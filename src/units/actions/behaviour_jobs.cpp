// The job-making behaviour kinds: each makes a personal job, attaches what it
// concerns, gives it to the unit and points the unit at it; and WORK_JOB,
// which works the unit's job one step.

#include "units/actions/behaviour_jobs.h"

#include <functional>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "objects/job_step.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// What happens to a hauled item before the job is made: it is left alone, dropped, or changed to a
// held one by move_hauled_aside.
enum before_step : uint8_t { BEFORE_NOTHING, DROP_HAULED, HAULED_ASIDE };
// Where the job's position comes from. PLACE_NONE keeps the -30000 coordinates that stand for no
// place.
enum job_place : uint8_t { PLACE_NONE, PLACE_CHOICE, PLACE_ITEM, PLACE_BUILDING_CENTRE };
// What is attached to the job before the unit gets it; the bed and rest links also enter the unit
// as a user of the building.
enum job_link : uint8_t {
    LINK_NONE,
    LINK_NUMBER,       // a reference of `ref_type` to the choice's number
    LINK_TARGET_UNIT,  // a reference of `ref_type` to the target unit
    LINK_ITEM_ROLE_0,
    LINK_ITEM_ROLE_2,
    LINK_WELL_TAG,
    LINK_BED,           // the bed by the choice's number, as a sleeper
    LINK_REST_BUILDING  // the choice's building, as a rester
};
// This and NO_GOAL are both -1 but belong to different columns: here the job type is taken from
// the choice, there no path goal is set.
constexpr int16_t FROM_CHOICE = -1;
constexpr int16_t NO_GOAL = -1;
constexpr int16_t USE_SLEEPER = 2, USE_RESTER = 3;

// One row describes a whole behaviour for plain_job_kind, so a new kind that fits these columns
// needs a row and no code.
struct job_kindst {
    int32_t kind;
    before_step before;
    int16_t job_type;
    job_place place;
    job_link link;
    int32_t ref_type;
    int16_t goal;       // path goal kind at the job
    bool clear_path;
    // When set, the unit leaves its squad and its own activities after it has the job.
    bool tail;          // the common tail of the dispatcher
    bool name_as_activity;
};

// Read by column: BEHAVIOUR_SLEEP_IN_BED leaves the hands alone, makes job 23 at the choice's
// position, links the bed, sets path goal 11 and ends with the common tail. Rows with PLACE_NONE
// have NO_GOAL, so the missing position does not become a path goal, and rows that clear the path
// have NO_GOAL too, since clearing comes after the goal is set.
constexpr job_kindst JOB_KINDS[] = {
    {BEHAVIOUR_HANDLE_ANIMAL_JOB, BEFORE_NOTHING, 161, PLACE_CHOICE, LINK_NUMBER, GENERAL_REF_UNIT_CAGEE, NO_GOAL, false, true, false},
    {BEHAVIOUR_REPORT_CRIME_JOB, DROP_HAULED, 222, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_REPORTEE, NO_GOAL, false, true, false},
    {BEHAVIOUR_SLEEP_HERE, BEFORE_NOTHING, 23, PLACE_CHOICE, LINK_NONE, 0, 13, false, true, false},
    {BEHAVIOUR_SLEEP_HERE_2, BEFORE_NOTHING, 23, PLACE_CHOICE, LINK_NONE, 0, 12, false, true, false},
    {BEHAVIOUR_SLEEP_IN_BED, BEFORE_NOTHING, 23, PLACE_CHOICE, LINK_BED, GENERAL_REF_BUILDING_USE_TARGET_1, 11, false, true, false},
    {BEHAVIOUR_SEEK_INFANT_JOB, HAULED_ASIDE, 46, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_INFANT, NO_GOAL, false, true, false},
    {BEHAVIOUR_SUCK_BLOOD_JOB, DROP_HAULED, 221, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_SUCKEE, NO_GOAL, false, true, true},
    {BEHAVIOUR_HUNT_VERMIN_JOB, HAULED_ASIDE, 27, PLACE_NONE, LINK_NONE, 0, NO_GOAL, true, true, false},
    {BEHAVIOUR_JOB_AT_POSITION, HAULED_ASIDE, FROM_CHOICE, PLACE_CHOICE, LINK_NONE, 0, 138, false, true, false},
    {BEHAVIOUR_JOB_AT_WELL, HAULED_ASIDE, FROM_CHOICE, PLACE_CHOICE, LINK_WELL_TAG, 0, 137, false, true, false},
    {BEHAVIOUR_JOB_WITH_ITEM, HAULED_ASIDE, FROM_CHOICE, PLACE_CHOICE, LINK_ITEM_ROLE_0, 0, NO_GOAL, false, true, false},
    {BEHAVIOUR_START_FIST_FIGHT_JOB, BEFORE_NOTHING, 30, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_BEATEE, NO_GOAL, true, true, false},
    {BEHAVIOUR_STORE_OWNED_ITEM_JOB, BEFORE_NOTHING, 36, PLACE_CHOICE, LINK_ITEM_ROLE_2, 0, NO_GOAL, true, false, false},
    {BEHAVIOUR_STORE_HAULED_ITEM, BEFORE_NOTHING, 36, PLACE_CHOICE, LINK_ITEM_ROLE_2, 0, NO_GOAL, true, false, false},
    {BEHAVIOUR_PICK_UP_EQUIPMENT_JOB, BEFORE_NOTHING, 51, PLACE_ITEM, LINK_ITEM_ROLE_0, 0, 70, false, false, false},
    {BEHAVIOUR_RECOVER_PET_JOB, BEFORE_NOTHING, 180, PLACE_NONE, LINK_ITEM_ROLE_2, 0, NO_GOAL, true, false, false},
    {BEHAVIOUR_GIVE_WATER_JOB, BEFORE_NOTHING, 178, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_FOODRECEIVER, NO_GOAL, true, false, false},
    {BEHAVIOUR_GIVE_FOOD_JOB, BEFORE_NOTHING, 179, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_FOODRECEIVER, NO_GOAL, true, false, false},
    {BEHAVIOUR_UNCHAIN_PET_JOB, BEFORE_NOTHING, 156, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_CAGEE, NO_GOAL, true, false, false},
    {BEHAVIOUR_RELEASE_PET_JOB, BEFORE_NOTHING, 158, PLACE_NONE, LINK_NUMBER, GENERAL_REF_UNIT_CAGEE, NO_GOAL, true, false, false},
    {BEHAVIOUR_MANAGE_WORK_ORDERS_JOB, DROP_HAULED, 195, PLACE_NONE, LINK_NONE, 0, NO_GOAL, false, false, false},
    {BEHAVIOUR_UPDATE_STOCKPILE_RECORDS_JOB, DROP_HAULED, 196, PLACE_NONE, LINK_NONE, 0, NO_GOAL, false, false, false},
    {BEHAVIOUR_KIDNAP_JOB, BEFORE_NOTHING, 28, PLACE_NONE, LINK_TARGET_UNIT, GENERAL_REF_UNIT_KIDNAPEE, NO_GOAL, false, false, false},
    {BEHAVIOUR_HUNT_JOB, BEFORE_NOTHING, 26, PLACE_CHOICE, LINK_NONE, 0, 83, false, false, false},
    {BEHAVIOUR_FISH_JOB, BEFORE_NOTHING, 25, PLACE_CHOICE, LINK_NONE, 0, 84, false, false, false},
    {BEHAVIOUR_CLEAN_JOB, BEFORE_NOTHING, 49, PLACE_CHOICE, LINK_NONE, 0, 85, false, false, false},
    {BEHAVIOUR_CLEAN_SELF_JOB, BEFORE_NOTHING, 206, PLACE_CHOICE, LINK_NONE, 0, 138, false, false, false},
    {BEHAVIOUR_CLEAN_SELF_AT_WELL_JOB, BEFORE_NOTHING, 206, PLACE_CHOICE, LINK_WELL_TAG, 0, 137, false, false, false},
    {BEHAVIOUR_REST_IN_BED_JOB, DROP_HAULED, 50, PLACE_BUILDING_CENTRE, LINK_REST_BUILDING, GENERAL_REF_BUILDING_USE_TARGET_1, 143, false, false, false},
    {BEHAVIOUR_REST_JOB, BEFORE_NOTHING, 50, PLACE_CHOICE, LINK_NONE, 0, 143, false, false, false},
};

// The first row with the kind wins, so a second row for the same kind would have no effect.
const job_kindst *find_job_kind(int32_t kind)
{
    for (const job_kindst &k : JOB_KINDS)
        if (k.kind == kind) return &k;
    return nullptr;
}

// The hands are freed for the new job: the hauled item is held instead.
void move_hauled_aside(unitst &u)
{
    // Only the first hauled entry is changed, then the search ends. The item stays in the
    // inventory, with a new mode and a body part chosen for it.
    for (unit_inventory_itemst *entry : u.inventory) {
        if (entry->mode != INVENTORY_HAULED) continue;
        entry->mode = INVENTORY_WEAPON;
        entry->body_part_id = u.choose_body_part_for_item(true, entry->item, -1);
        return;
    }
}

// Without a well, or if no reference can be made, the job simply goes without the tag. The cast
// relies on make_general_ref returning the class that belongs to this reference type.
void add_well_tag(jobst &job, buildingst *well, uint8_t tag)
{
    if (!well) return;
    auto *ref = static_cast<general_ref_building_well_tagst *>(make_general_ref(GENERAL_REF_BUILDING_WELL_TAG));
    if (!ref) return;
    ref->set_id(well->id);
    ref->tag = int8_t(tag);
    job.general_refs.push_back(ref);
}

// Makes the job, hands it to the unit and fills its requirements.
jobst &make_personal_job(unitst &u, int16_t type, int16_t x, int16_t y, int16_t z, bool name_as_activity,
                         const std::function<void(jobst &)> &attach)
{
    jobst &job = *new_job();
    job.job_type = type;
    job.pos = {x, y, z};
    job.flags |= JOB_FLAG_REMOVE_ON_END;
    if (name_as_activity) job.flags |= JOB_FLAG_NAME_AS_ACTIVITY;
    // Links and items are attached before the job is assigned and before its requirements are
    // made, so both steps find them in place.
    attach(job);
    u.assign_job(&job);
    make_item_requirements(job);
    return job;
}

// The order matters: the hands are freed first, then the place is worked out, the job made and
// assigned, and only then are the goal and path touched.
void plain_job_kind(unitst &u, const unit_behaviour_choicest &c, const job_kindst &k)
{
    if (k.before == DROP_HAULED) u.drop_hauled_items();
    if (k.before == HAULED_ASIDE) move_hauled_aside(u);
    // Stays like this for PLACE_NONE, and also when the item or building that should give the
    // place is null.
    int16_t x = -30000, y = -30000, z = -30000;
    if (k.place == PLACE_CHOICE) {
        x = c.x;
        y = c.y;
        z = c.z;
    } else if (k.place == PLACE_ITEM && c.item) {
        c.item->get_map_position(x, y, z);
    } else if (k.place == PLACE_BUILDING_CENTRE && c.target_building) {
        x = int16_t(c.target_building->centerx);
        y = int16_t(c.target_building->centery);
        z = int16_t(c.target_building->z);
    }
    const int16_t type = k.job_type == FROM_CHOICE ? c.job_type : k.job_type;
    // The function passed in runs before make_personal_job returns, so it can refer to the choice
    // and the row without copying them.
    jobst &job = make_personal_job(u, type, x, y, z, k.name_as_activity, [&](jobst &j) {
        switch (k.link) {
        case LINK_NONE: break;
        case LINK_NUMBER: j.add_general_ref(k.ref_type, c.target_param); break;
        case LINK_TARGET_UNIT:
            if (c.target_unit) j.add_general_ref(k.ref_type, c.target_unit->id);
            break;
        case LINK_ITEM_ROLE_0: j.add_item(c.item, 0, -1, -1); break;
        case LINK_ITEM_ROLE_2: j.add_item(c.item, 2, -1, -1); break;
        case LINK_WELL_TAG: add_well_tag(j, c.target_building, c.well_tag); break;
        case LINK_BED:
            j.add_general_ref(k.ref_type, c.target_param);
            // The reference is added by number in any case; only entering the sleeper needs the
            // building to be found.
            if (buildingst *bed = find_building(c.target_param))
                add_building_user(world.buildings_in_use, bed, u.id, USE_SLEEPER);
            break;
        case LINK_REST_BUILDING:
            if (c.target_building) {
                j.add_general_ref(k.ref_type, c.target_building->id);
                add_building_user(world.buildings_in_use, c.target_building, u.id, USE_RESTER);
            }
            break;
        }
    });
    if (k.goal != NO_GOAL) u.set_path_goal(job.pos.x, job.pos.y, job.pos.z, k.goal);
    // Only the stored steps go, after the goal was set; the goal itself is not touched here.
    if (k.kind == BEHAVIOUR_FISH_JOB) {
        u.path_x.clear();
        u.path_y.clear();
        u.path_z.clear();
    }
    if (k.clear_path) u.clear_path();
    if (k.tail) leave_squad_and_own_activities(u);
}

// Works one step per call, and none while a work pause is among the unit's actions.
void work_job(unitst &u, unit_situationst &situation)
{
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_WORK_PAUSE) return;
    constexpr int16_t JOB_PICKUP_EQUIPMENT = 51;
    // Fetching equipment is the one job that does not take the unit out of its squad and
    // activities. Having no job counts as any other.
    if (!u.current_job || u.current_job->job_type != JOB_PICKUP_EQUIPMENT) leave_squad_and_own_activities(u);
    do_job_step(u, &situation);
}

// Picks one of two offered items, settles payment and ownership, then makes a job to fetch it.
// Payment needs the economy to be active, a learning member of the player's civilisation without
// exemption, and the eating job type.
void take_item_job(unitst &u, const unit_behaviour_choicest &c)
{
    constexpr int16_t JOB_EAT = 17;
    const bool pays = u.is_player_civ_member() && u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) &&
                      plotinfo.economy_active && !u.is_account_exempt();
    const bool charge = pays && c.job_type == JOB_EAT;
    itemst *item = c.item;
    // The second item is preferred when the first is not yet owned and the unit can pay or need
    // not. With 20 money and a second item worth 30 it stays with the first; with 30 it takes the
    // second.
    if (c.second_item && item && !(item->flags & ITEM_FLAG_OWNED)) {
        if (!charge || u.money >= c.second_item->get_value(nullptr)) item = c.second_item;
    }
    if (!item) return;
    // Tested on the item finally picked, so one that already has an owner is neither paid for,
    // split nor given a new owner.
    if (!(item->flags & ITEM_FLAG_OWNED)) {
        if (charge) u.money -= item->get_value(nullptr);
        // From a stack of 5 one is split off and becomes the unit's own, leaving 4 as they were.
        // If the split yields nothing, the whole stack is taken.
        if (item->get_stack_size() > 1)
            if (itemst *part = item->split_off(1, true)) item = part;
        item->set_owner(u);
    }
    move_hauled_aside(u);
    int16_t x, y, z;
    // Read only now, because the item may have become the second choice or the part split off.
    item->get_map_position(x, y, z);
    jobst &job = make_personal_job(u, c.job_type, x, y, z, false, [&](jobst &j) { j.add_item(item, 0, -1, -1); });
    u.set_path_goal(job.pos.x, job.pos.y, job.pos.z, 139);
    leave_squad_and_own_activities(u);
}

void train_animal_job(unitst &u, const unit_behaviour_choicest &c)
{
    jobst &job = *new_job();
    // The job type sits in the low 16 bits of the number: 0x00030007 gives 7.
    job.job_type = int16_t(c.target_param & 0xFFFF);
    job.pos = {c.x, c.y, c.z};
    job.flags |= JOB_FLAG_REMOVE_ON_END;
    if (c.target_unit) job.add_general_ref(GENERAL_REF_UNIT_TRAINEE, c.target_unit->id);
    // Assigned after the trainee is attached, as in make_personal_job, but the path goal comes
    // before the requirements, and the unit stays in its squad and activities.
    u.assign_job(&job);
    u.set_path_goal(c.x, c.y, c.z, 172);
    make_item_requirements(job);
}

// Leaves the wanted item as the one hauled entry: other hauled items become held ones, and the
// wanted one becomes hauled whatever its mode, unless it is stuck in or sewn into the unit.
void hold_one_item_job(unitst &u, const unit_behaviour_choicest &c)
{
    for (size_t i = u.inventory.size(); i-- > 0;) {
        if (i >= u.inventory.size()) continue;
        unit_inventory_itemst &entry = *u.inventory[i];
        if (!entry.item) continue;
        if (entry.item->id != c.target_param) {
            if (entry.mode == INVENTORY_HAULED) {
                entry.mode = INVENTORY_WEAPON;
                entry.body_part_id = u.choose_body_part_for_item(true, entry.item, -1);
            }
        } else if (entry.mode != INVENTORY_STUCK_IN && entry.mode != INVENTORY_SEWN_INTO) {
            entry.mode = INVENTORY_HAULED;
            // A hauled item belongs to no body part, so the old one is cleared.
            entry.body_part_id = -1;
        }
    }
    constexpr int16_t JOB_HOLD_ITEM = 239;
    // The item is linked by its number, whether or not the loop found it in the inventory, and the
    // job has no place because the item is to be held.
    make_personal_job(u, JOB_HOLD_ITEM, -30000, -30000, -30000, true,
                      [&](jobst &j) { j.add_general_ref(GENERAL_REF_ITEM, c.target_param); });
    leave_squad_and_own_activities(u);
}

}  // namespace

// The four kinds that need more than a table row are handled first; the rest go through JOB_KINDS.
// A kind found in neither does nothing, and the caller is not told.
void carry_out_job_behaviour(unitst &u, const unit_behaviour_choicest &c, unit_situationst &situation)
{
    switch (c.kind) {
    case BEHAVIOUR_WORK_JOB: work_job(u, situation); return;
    case BEHAVIOUR_TAKE_ITEM_JOB: take_item_job(u, c); return;
    case BEHAVIOUR_TRAIN_ANIMAL_JOB: train_animal_job(u, c); return;
    case BEHAVIOUR_HOLD_ONE_ITEM_JOB: hold_one_item_job(u, c); return;
    default: break;
    }
    if (const job_kindst *k = find_job_kind(c.kind)) plain_job_kind(u, c, *k);
}
