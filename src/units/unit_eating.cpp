/*
 * Feeds a unit one serving of an item, at once or spread over the ticks of a job. The two step
 * functions share a countdown kept in the current job's completion_timer; small sips are taken on
 * the way, and at 0 the whole serving goes through drink_item or eat_item and the job is
 * cancelled. Those two can also be called directly, with no job. Progress lives in the unit and
 * its job, so nothing is kept here between ticks. The stack is reduced last, after the item has
 * been read for its size, material and rot.
 */
#include "units/unit_eating.h"

#include <algorithm>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr int16_t EATING_WATER_MAT = 6;
constexpr int16_t STATUS_SINCE_DRINK = 13;
constexpr int32_t SIP = 100;
// The countdown passes 500, 450 and so on down to 50, which makes ten sips, so 1000 is taken in
// before the serving itself.
constexpr int32_t SIP_EVERY = 50;
// Circumstances the meal or drink brings.
constexpr int32_t THOUGHT_ROTTEN_FOOD = 96;
constexpr int32_t THOUGHT_ROTTEN_DRINK = 143;
constexpr int32_t THOUGHT_NO_GOBLET = 182;
constexpr int32_t THOUGHT_SAME_FOOD_AGAIN = 95;
constexpr int32_t THOUGHT_SAME_DRINK_AGAIN = 135;

// Lowers the need by the amount (not below 0) and fills the stomach.
void take_in(unitst &u, int32_t &need, int32_t amount, bool water)
{
    need -= amount;
    u.stomach_content = std::min(u.stomach_content + amount, STOMACH_CAPACITY);
    // Food is counted apart from water, and this count is not held to the stomach's capacity.
    if (!water) u.stomach_food += amount;
    if (need < 0) need = 0;
}

void feel_fare(unitst &u, int32_t kind, int32_t strength)
{
    thought_circumstancest thought;
    thought.kind = kind;
    thought.strength = strength;
    u.add_emotion(thought);
}

// Takes one from the stack; the item goes when nothing is left or it is to be used up.
int32_t use_up(itemst &item, bool use_up_item)
{
    item.add_stack_size(-1);
    // With use_up_item the whole stack goes at once: a stack of 5 answers 0, not 4.
    if (item.get_stack_size() == 0 || use_up_item) {
        item.place_on_ground(false, -30000, -30000, -30000, false);
        return 0;
    }
    return item.get_stack_size();
}

bool is_water(const itemst &item) { return item.get_mat_type() == EATING_WATER_MAT; }

bool eater_caste_has(const unitst &u, int32_t flag)
{
    const caste_rawst *c = world.raws.creatures.get_caste(u.race, u.caste);
    return c && c->caste_flags.is_set(flag);
}

// The job's countdown: a sip every 50 ticks, the full serving at 0.
template <typename Finish>
void consume_step(unitst &u, itemst &item, int32_t &need, Finish finish)
{
    if (!u.current_job) return;
    // A reference into the job, so finish, which cancels that job, must be the last thing done
    // before returning.
    int32_t &c = u.current_job->completion_timer;
    // A negative timer means the job has not begun; this tick just sets it to 500 and the first
    // sip comes on the next.
    if (c < 0) {
        c = CONSUME_STEP_TICKS;
        return;
    }
    if (c == 0) {
        finish();
        return;
    }
    if (c % SIP_EVERY == 0) take_in(u, need, SIP, is_water(item));
    --c;
}

void end_consume_job(unitst &u)
{
    u.path_goal = {-30000, -30000, -30000};
    u.path_goal_kind = -1;
    u.cancel_job(true, 0, false, nullptr);
}

}  // namespace

int32_t serving_amount(const itemst &item)
{
    const int16_t type = item.get_type();
    const bool measured = type == ITEM_TYPE_BAR || type == ITEM_TYPE_GLOB || type == ITEM_TYPE_DRINK ||
                          type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_POWDER_MISC;
    if (!measured) return 50000;
    const int32_t d = item.get_dimension();
    if (d == 1) return 1;
    if (d >= 150) return 50000;
    // A quantity of 75 gives 25000 and one of 2 gives 666; a negative quantity counts as 0.
    return std::max(d, 0) * 50000 / 150;
}

int32_t drink_item(unitst &u, itemst &item, bool use_up_item)
{
    take_in(u, u.thirst_timer, serving_amount(item), is_water(item));
    // Asked before the item is noted, so that this serving does not count towards its own
    // monotony.
    const bool again = u.is_food_monotonous(&item);
    u.note_consumed_item(&item);
    if (item.flags & ITEM_FLAG_ROTTEN) feel_fare(u, THOUGHT_ROTTEN_DRINK, 100);
    if (again) feel_fare(u, THOUGHT_SAME_DRINK_AGAIN, 100);
    if (item.get_type() == ITEM_TYPE_DRINK) {
        u.set_status_counter(STATUS_SINCE_DRINK, 0);
        if (u.profession != PROFESSION_CHILD && u.profession != PROFESSION_BABY && u.current_soul) {
            personalityst &p = u.current_soul->personality;
            for (need_entryst *n : p.need)
                if (n && n->type == NEED_DRINK_ALCOHOL) n->level = 400;
            // A need level may just have changed, so the focus is no longer marked as current.
            p.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
        }
    }
    u.ingest_item_materials(item, 100);
    return use_up(item, use_up_item);
}

int32_t eat_item(unitst &u, itemst &item)
{
    take_in(u, u.hunger_timer, serving_amount(item), is_water(item));
    const bool again = u.is_food_monotonous(&item);
    u.note_consumed_item(&item);
    if (item.flags & ITEM_FLAG_ROTTEN) feel_fare(u, THOUGHT_ROTTEN_FOOD, 100);
    if (again) feel_fare(u, THOUGHT_SAME_FOOD_AGAIN, 100);
    u.ingest_item_materials(item, 100);
    return use_up(item, false);
}

void drink_step(unitst &u, itemst &item)
{
    consume_step(u, item, u.thirst_timer, [&] {
        drink_item(u, item, false);
        bool goblet = false;
        // The job's items must be looked through before end_consume_job cancels the job that holds
        // them.
        for (const job_item_linkst *link : u.current_job->items)
            goblet |= link && link->item && link->item->get_type() == ITEM_TYPE_GOBLET;
        if (!goblet) feel_fare(u, THOUGHT_NO_GOBLET, 100);
        end_consume_job(u);
    });
}

void eat_step(unitst &u, itemst &item)
{
    consume_step(u, item, u.hunger_timer, [&] {
        eat_item(u, item);
        u.clear_path();
        end_consume_job(u);
    });
}

bool is_carnivore(const unitst &u) { return eater_caste_has(u, CASTE_RAW_FLAG_CARNIVORE); }
bool is_bone_carnivore(const unitst &u) { return eater_caste_has(u, CASTE_RAW_FLAG_BONECARN); }
