// A tame animal whose training lapses drops a grade at a time, at most one
// drop per season and a half, until it goes wild and leaves the player's
// side.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "units/actions/unit_links.h"
#include "units/status/status_steps.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_death.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"

namespace unit_reversion_parts {

constexpr int16_t ANN_TRAINING_FULL_REVERSION = 159;
constexpr int16_t ANN_TRAINING_DOWN_TO_SEMI_WILD = 158;
constexpr int16_t STATUS_TRAINING_DELAY = 50;
constexpr int32_t TRAINING_DELAY = 100800;
constexpr int32_t LEVEL_SEMI_WILD = 0, LEVEL_TRAINED = 1, LEVEL_TAME = 7, LEVEL_WILD = 9;
constexpr int16_t PROFESSION_YOUNG_CHILD = 103, PROFESSION_YOUNG_BABY = 104;
constexpr uint32_t FLAGS1_SIDE_BITS = (1u << 4) | (1u << 7) | (1u << 18);
constexpr uint32_t FLAGS2_UNINVITED = 1u << 22, FLAGS2_RESIDENT_BIT = 1u << 19;
constexpr uint32_t FLAGS3_CHAINED_BIT = 1u << 27;
constexpr uint32_t FLAGS4_AGITATED_BIT = 1u << 12;

constexpr int32_t RELATED_PET_OWNER = 0;  // slot of relationship_ids

// The animal is cut from the player's side: no longer tame, paired, owned,
// a member of anything or of the civilisation.
void go_wild(unitst &u)
{
    u.training_level = LEVEL_WILD;
    u.flags1 &= ~(UNIT_FLAGS1_TAME | FLAGS1_SIDE_BITS);
    u.clear_pair_links();
    u.remove_figure_hf_links(HISTFIG_HF_LINK_PET_OWNER, -1);
    u.relationship_ids[RELATED_PET_OWNER] = -1;
    if (history_figurest *figure = u.get_historical_figure()) figure->remove_entity_links(-1, -1);
    u.flags3 &= ~FLAGS3_CHAINED_BIT;
    u.leave_group();
    u.flags4 &= ~FLAGS4_AGITATED_BIT;
    u.flags2 &= ~FLAGS2_UNINVITED;
    u.flags2 |= FLAGS2_RESIDENT_BIT;
    u.civ_id = -1;
    u.clear_pair_cache_entries();
    int16_t x, y, z;
    get_unit_position(u, x, y, z);  // a caged animal is told of where its cage is
    report_unit_message(u, ANN_TRAINING_FULL_REVERSION,
                        unit_sentence_start(u, " have", " has") + " reverted to a wild state!", 4, 1, x, y, z);
}

}  // namespace unit_reversion_parts

void revert_training(unitst &u)
{
    using namespace unit_reversion_parts;
    if (!(u.flags1 & UNIT_FLAGS1_TAME) || u.training_level == LEVEL_TAME || u.mood != -1 || u.soldier_mood != -1)
        return;
    if (fast_random_below(1000) != 0 || u.get_status_counter(STATUS_TRAINING_DELAY)) return;
    const bool young = u.profession == PROFESSION_YOUNG_CHILD || u.profession == PROFESSION_YOUNG_BABY;
    if (u.training_level == LEVEL_SEMI_WILD) {
        if (!young) go_wild(u);
    } else if (u.training_level == LEVEL_TRAINED) {
        u.training_level = LEVEL_SEMI_WILD;
        if (!young) {
            const char *own = is_adventurer_form(u) ? "your" : u.sex == 1 ? "his" : u.sex == 0 ? "her" : "its";
            int16_t x, y, z;
            get_unit_position(u, x, y, z);
            report_unit_message(u, ANN_TRAINING_DOWN_TO_SEMI_WILD,
                                unit_sentence_start(u, " have", " has") + " forgotten " + own + " training!", 6, 1, x,
                                y, z);
        }
    } else if (u.training_level >= 2 && u.training_level <= 6) {
        --u.training_level;
    }
    if (u.flags1 & UNIT_FLAGS1_TAME) u.set_status_counter(STATUS_TRAINING_DELAY, TRAINING_DELAY);
}

namespace unit_reversion_parts {

// The jobs that name the unit as what they work on, by the kind of
// reference; those marked kept stay when the reference goes.
struct job_refst {
    std::initializer_list<int16_t> types;
    int32_t ref;
    bool kept;
};
const job_refst JOBS_NAMING_A_UNIT[] = {
    {{28}, 23, false},
    {{29, 30, 223}, 21, false},
    {{46}, 25, false},
    {{94, 95, 224, 153}, 15, false},
    {{108}, 14, true},
    {{154, 155, 156, 157, 158, 161, 162, 181, 214}, 20, false},
    {{164, 165, 166, 167, 168, 169, 170, 171, 172, 207, 208}, 24, false},
    {{176, 177, 178, 179}, 22, false},
    {{183}, 26, false},
    {{212}, 27, true},
    {{221}, 28, false},
    {{222}, 29, false},
    {{229}, 59, false},
    {{240}, 69, false},
};

void forget_jobs_naming(const unitst &u)
{
    std::vector<jobst *> doomed;
    for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) {
        jobst *job = node->item;
        if (!job) continue;
        for (const job_refst &row : JOBS_NAMING_A_UNIT) {
            if (std::find(row.types.begin(), row.types.end(), job->job_type) == row.types.end()) continue;
            if (job->remove_general_ref(row.ref, u.id) && !row.kept) doomed.push_back(job);
        }
    }
    for (jobst *job : doomed) delete_job(job);
}

constexpr int32_t RELATED_SPOUSE = 1;  // slot of relationship_ids

// The activity zones that list the unit let it go; the zones it owns lose
// their owner, and a zone a spouse shares passes to the spouse.
void leave_zones(unitst &u)
{
    std::vector<int32_t> listed;
    for (const general_refst *ref : u.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) listed.push_back(ref->get_id());
    for (int32_t id : listed)
        if (buildingst *zone = find_building(id)) zone->unassign_unit(&u);
    unitst *spouse = u.relationship_ids[RELATED_SPOUSE] == -1 ? nullptr : u.get_related_unit(RELATED_SPOUSE);
    if (spouse && (spouse->flags1 & UNIT_FLAGS1_INACTIVE)) spouse = nullptr;
    const std::vector<buildingst *> owned = u.owned_buildings;
    for (buildingst *zone : owned) {
        if (!zone || zone->get_type() != BUILDING_TYPE_CIVZONE) continue;
        zone->remove_owner(nullptr);
        if (spouse && zone->shared_with_spouse()) zone->remove_owner(spouse);
    }
}

// The chairs, beds, tables and benches the unit used are free for others.
void leave_building_use_lists(const unitst &u)
{
    const std::vector<int32_t> in_use = world.buildings_in_use;
    for (int32_t id : in_use)
        if (buildingst *b = find_building(id)) remove_building_user(world.buildings_in_use, b, u.id);
}

// What the unit owned is nobody's now.
void give_up_owned_items(unitst &u)
{
    for (int32_t id : u.owned_item_ids) {
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (!item) continue;
        item->remove_general_ref(GENERAL_REF_UNIT_ITEMOWNER, u.id);
        item->flags &= ~ITEM_FLAG_OWNED;
    }
    u.owned_item_ids.clear();
}

// The shops the unit kept are open again, their stock no longer set out.
void give_up_shops(const unitst &u)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_SHOP]) {
        auto *shop = dynamic_cast<building_shopst *>(b);
        if (!shop || shop->owner != &u) continue;
        shop->release_owner();
        shop->shop_count = 0;
    }
}

}  // namespace unit_reversion_parts

bool is_undead_like(const unitst &u) { return u.has_caste_flag(CASTE_RAW_FLAG_CRAZED) || u.is_opposed_to_life(); }

void turn_undead_like(unitst &u, bool was_undead_like)
{
    using namespace unit_reversion_parts;
    if (gamemode != GAMEMODE_KEEPSTEAD || was_undead_like || !is_undead_like(u)) return;
    if (u.is_opposed_to_life()) {
        // It turns on the living: nothing of the keepstead holds it now.
        if (history_figurest *figure = u.get_historical_figure()) figure->remove_entity_links(-1, -1);
        u.training_level = LEVEL_WILD;
        u.flags1 &= ~UNIT_FLAGS1_TAME;
        if (u.can_learn() && u.civ_id != -1 && u.civ_id == plotinfo.civ_id) count_citizen_lost(u);
        u.clear_pair_cache_entries();
        // Its offices, mandates, worker lists and squad place, and the group
        // it led.
        remove_from_bookkeeping(u, true);
        u.follow_unit = -1;
        u.opponent = nullptr;
        give_up_shops(u);
        std::erase(plotinfo.excluded_citizen_ids, u.id);
        u.relationship_ids[RELATED_PET_OWNER] = -1;
        u.remove_figure_hf_links(HISTFIG_HF_LINK_PET_OWNER, -1);
        u.flags3 &= ~FLAGS3_CHAINED_BIT;
        leave_zones(u);
        leave_building_use_lists(u);
        forget_jobs_naming(u);
        give_up_owned_items(u);
    }
    if (u.current_job) u.cancel_job(false, 0, true, nullptr);
}
