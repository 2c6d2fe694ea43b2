// Wages for finished jobs and who is exempt from them, the value tiers, the
// recent-position trail, trade balances and a few unit predicates.

#include <algorithm>
#include <cstdint>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Pays units for completed jobs and answers related questions about exemption, work and item
// handling. receive_job_pay ties the pay code together: it extends the position trail, stops if
// the economy is off or the unit is account-exempt, then feeds the job's value and quality grade
// to job_wage. The broader test, is_economy_exempt, builds on is_account_exempt by adding
// profession and spouse. Trade balances are kept per partner on the unit, and the remaining
// functions are independent helpers.
constexpr uint32_t JOB_QUALITY_GRADE_MASK = 0x7u << 11;
constexpr int32_t RECENT_POSITIONS = 50;
constexpr int32_t LEGENDARY_RATING = 15;

// The wage in 128ths by the quality grade of what the job made.
constexpr int64_t WAGE_FACTOR[8] = {128, 156, 192, 256, 320, 384, 384, 384};

bool soldier_profession(int16_t p) { return p >= 75 && p <= 97; }

static_assert(CASTE_RAW_FLAG_CURIOUS_BEAST == 5, "caste flag 5 keeps a creature from handling items");

} // namespace

// A value of 100 at grade 2 gives 100 * 192 >> 7 = 150. Masking the grade with 7 keeps the table
// index in range.
int32_t job_wage(int32_t value, uint32_t grade)
{
    // Computed wide: a large value times the best grade would overflow. A
    // negative value pays nothing rather than taking money away.
    const int64_t wage = ((int64_t)value * WAGE_FACTOR[grade & 7]) >> 7;
    return (int32_t)std::clamp<int64_t>(wage, 0, INT32_MAX);
}

// Counts the floors that value reaches, so 600 passes 1, 100, 250 and 500 and lands in tier 4.
// Zero or less is tier 0, and 10000 or more is tier 8.
int32_t value_tier_of(int32_t value)
{
    constexpr int32_t floors[] = {1, 100, 250, 500, 1000, 1500, 2500, 10000};
    int32_t tier = 0;
    for (int32_t f : floors)
        if (value >= f) ++tier;
    return tier;
}

void unitst::push_recent_position(int16_t x, int16_t y, int16_t z)
{
    // The oldest entry sits at the front. The three vectors share one index, so they must be
    // erased and extended together.
    while ((int32_t)known_places.x.size() >= RECENT_POSITIONS) {
        known_places.x.erase(known_places.x.begin());
        known_places.y.erase(known_places.y.begin());
        known_places.z.erase(known_places.z.begin());
    }
    known_places.x.push_back(x);
    known_places.y.push_back(y);
    known_places.z.push_back(z);
}

// The pointer refers into the vector, so adding or removing a balance can invalidate it.
unit_trade_balancest *unitst::find_trade_balance(int32_t partner)
{
    for (size_t i = trade_balances.size(); i-- > 0;)
        if (trade_balances[i].partner_id == partner) return &trade_balances[i];
    return nullptr;
}

void unitst::remove_trade_balance(int32_t partner)
{
    for (size_t i = trade_balances.size(); i-- > 0;)
        if (trade_balances[i].partner_id == partner) {
            trade_balances.erase(trade_balances.begin() + (std::ptrdiff_t)i);
            return;
        }
}

void unitst::add_trade_balance(int32_t partner, int32_t delta)
{
    if (unit_trade_balancest *entry = find_trade_balance(partner)) {
        entry->amount += delta;
        // A balance of 30 with a delta of -50 falls to -20 and the entry goes. After the removal
        // entry must not be used again, hence the immediate return.
        if (entry->amount <= 0) remove_trade_balance(partner);
        return;
    }
    if (delta > 0) trade_balances.push_back({partner, delta});
}

bool unitst::is_account_exempt() const
{
    if (!current_soul) return false;
    for (const unit_skill *skill : current_soul->skills)
        if (skill->skill != SKILL_CLIMBING && skill->rating >= LEGENDARY_RATING) return true;
    return false;
}

// The strict tests apply to this unit alone. The spouse is asked with both switches off, which
// ends the recursion after one step.
bool unitst::is_economy_exempt(bool with_spouse, bool strict) const
{
    if (strict && ((flags1 & UNIT_FLAGS1_INACTIVE) || undead_info || !can_learn() || !is_player_civ_member() ||
                   profession == PROFESSION_CHILD || profession == PROFESSION_BABY))
        return true;
    if (is_account_exempt()) return true;
    if (soldier_profession(profession)) return true;
    if (with_spouse && relationship_ids[1] != -1)
        if (const unitst *spouse = find_unit_by_id(world.units_all, relationship_ids[1]); spouse && spouse != this)
            return spouse->is_economy_exempt(false, false);
    return false;
}

void unitst::receive_job_pay()
{
    if (!current_job) {
        errorlog_write_string("Receive job pay: NULL JOB");
        return;
    }
    int16_t x = pos.x, y = pos.y, z = pos.z;
    // A caged unit is recorded where its cage is. If the reference yields no item, the unit's own
    // position stands.
    if (flags1 & UNIT_FLAGS1_CAGED)
        for (general_refst *ref : general_refs)
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                if (itemst *cage = ref->get_item()) cage->get_map_position(x, y, z);
                break;
            }
    // An x of -30000 marks a missing position. The trail grows before the economy test, so unpaid
    // units leave one too.
    if (x != -30000) push_recent_position(x, y, z);
    if (!plotinfo.economy_active || is_account_exempt()) return;
    // The grade must be read before its bits are cleared. Clearing them means a second call for
    // this job would pay at grade 0.
    const uint32_t grade = (current_job->flags & JOB_QUALITY_GRADE_MASK) >> 11;
    current_job->flags &= ~JOB_QUALITY_GRADE_MASK;
    const int16_t type = current_job->job_type;
    const int32_t value = type >= 0 && type < JOBVALUE_COUNT ? jobvalue[type] : 0;
    const int32_t wage = job_wage(value, grade);
    // The sum is made in 64 bits and held at INT32_MAX, so the running total cannot wrap.
    wages_earned = (int32_t)std::min<int64_t>((int64_t)wages_earned + wage, INT32_MAX);
    add_money(wage);
}

bool unitst::has_working_profession() const
{
    if (undead_info || !can_learn()) return false;
    const int16_t p = profession;
    return (p >= 0 && p <= 73) || (p >= 75 && p <= 97) || p == 102 || (p >= 111 && p <= 134);
}

bool unitst::may_handle_inventory(bool forced) const
{
    // These two refusals come first, so forced cannot override them; it skips the caste test
    // alone.
    if (gamemode == GAMEMODE_ADVENTURE || (flags1 & UNIT_FLAGS1_VISITING_GROUP_A)) return false;
    if (forced) return true;
    // A race or caste that does not resolve handles items like any other.
    return !world.raws.creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_CURIOUS_BEAST);
}

// Keeps at most three entries, highest rank first. Ranks 5, 2, 5, 0 leave both fives in random
// order, then the 2. Entries with negative ranks are dropped.
void trim_ranked_entries(unitst &unit)
{
    std::vector<unit_ranked_entryst> &list = unit.ranked_entries;
    std::vector<unit_ranked_entryst> picks;
    while (picks.size() < 3 && !list.empty()) {
        // The best ranked that remain (never below 0), drawn among equals.
        int16_t best = 0;
        std::vector<size_t> best_at;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].rank < best) continue;
            if (list[i].rank > best) {
                best = list[i].rank;
                best_at.clear();
            }
            best_at.push_back(i);
        }
        if (best_at.empty()) break;
        // A lone candidate is taken without drawing a random number.
        const size_t at = best_at[best_at.size() == 1 ? 0 : random_below((uint32_t)best_at.size())];
        picks.push_back(list[at]);
        list.erase(list.begin() + (std::ptrdiff_t)at);
    }
    list = std::move(picks);
}
