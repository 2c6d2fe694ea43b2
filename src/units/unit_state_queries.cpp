// Small rules over one unit: how far it sees, where it stands in health care,
// whether it counts as a fighter, whether it is free to hold an office, the
// matters it wants to raise with an office holder, and its dated entries.
#include <algorithm>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/combat/health_care.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Answers small questions about a unit from its flags, job, profession, soul and history, and
// keeps its meeting requests and dated entries in order. The longer rules are chains of early
// returns in which an earlier match overrides all later ones. Whether a citizen is free for office
// also depends on the offices recorded in the entities its historical figure is linked to.
bool bit(uint32_t word, int n) { return (word >> n) & 1; }

// Professions that fight for a living: the soldier and hunter ranks, and the
// few others the rules name.
bool fighting_profession(int16_t p)
{
    return (p >= 75 && p <= 99) || p == 105 || p == 106 || p == 108 || p == 110;
}

constexpr int32_t CIRCUMSTANCE_IN_OTHER_ACTIVITY = 8;
constexpr int32_t CIRCUMSTANCE_CONFLICT = 238;
constexpr int32_t POSITION_FLAG_NOT_A_CITIZEN_DUTY = 26;
constexpr int32_t GROUP_MEMBERSHIP_NON_FIGHTING_A = 17;
constexpr int32_t GROUP_MEMBERSHIP_NON_FIGHTING_B = 24;

// Whether the figure holds an office (of the entity, or of any entity for -1)
// whose position carries flag 26.
bool holds_flagged_position(const history_figurest &figure, int32_t entity_id)
{
    for (const histfig_entity_linkst *link : figure.entity_links) {
        if (link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
        if (entity_id != -1 && link->entity_id != entity_id) continue;
        const historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
        if (!entity) continue;
        for (const entity_position_assignmentst *a : entity->positions.assignments) {
            // The figure's link alone is not enough: the entity must also have an assignment
            // naming this figure, and the position's flag is read through that assignment.
            if (a->histfig != figure.global_id) continue;
            const entity_positionst *p = get_from_global_id_vector(a->position_id, entity->positions.own);
            if (p && p->flags.is_set(POSITION_FLAG_NOT_A_CITIZEN_DUTY)) return true;
        }
    }
    return false;
}

} // namespace

int32_t unitst::get_view_range() const
{
    const caste_rawst *raw = world.raws.creatures.get_caste(race, caste);
    // The short range needs the whole pattern, two bits set and three clear, and applies only in
    // keepstead mode. It returns before the hunter's bonus can raise it.
    if (gamemode == GAMEMODE_KEEPSTEAD && raw && raw->caste_flags.is_set(CASTE_RAW_FLAG_AMBUSHPREDATOR) &&
        bit(flags1, 18) && bit(flags1, 22) && !bit(flags1, 17) && !bit(flags1, 19) && !bit(flags1, 21))
        return 1;
    int32_t range = raw ? raw->viewrange : 0;
    // Half as much again, rounded down: 25 becomes 75 >> 1 = 37. A missing caste has range 0 and
    // stays there.
    if (profession == PROFESSION_TRAINED_HUNTER) range = range * 3 >> 1;
    return range;
}

int32_t unitst::get_health_care_state() const
{
    if (!health_record) return -1;
    const uint32_t f = health_record->flags;
    // The lowest state wins when several needs are set: recovery together with immobilization
    // gives 0. Traction is asked about only when no need is set, and not at all without a health
    // record.
    if (f & HEALTH_NEEDS_RECOVERY) return 0;
    if (f & HEALTH_NEEDS_IMMOBILIZATION) return 1;
    if (f & (HEALTH_NEEDS_DIAGNOSIS | 0x7F8u)) return 2;  // bit 0 and bits 3 to 10
    return is_in_traction(*this) ? 2 : -1;
}

bool unitst::counts_as_fighter(int32_t activity_id) const
{
    // These cases come first, so a berserk thief in hiding is still a fighter despite the
    // exemptions below.
    if ((gametype >= 4 && gametype <= 6) || mood == UNIT_MOOD_BERSERK ||
        (soldier_mood >= 0 && soldier_mood <= 2) || has_caste_flag(CASTE_RAW_FLAG_CRAZED))
        return true;
    if (flags1 & UNIT_FLAGS1_HIDDEN) {
        if (profession == PROFESSION_MASTER_THIEF || profession == PROFESSION_THIEF) return false;
        if (has_caste_flag(CASTE_RAW_FLAG_MISCHIEVOUS)) return false;
    }
    // The flag bit matters only for a unit without a job; with one, the job type alone decides.
    if (current_job ? current_job->job_type == 220 : bit(flags3, 17)) return false;
    if (activity_id != -1 && current_soul) {
        for (const personality_circumstancest *c : current_soul->personality.circumstances) {
            // Being in the activity asked about proves nothing, but being in another one does. A
            // conflict counts whatever its subject.
            if (c->kind == CIRCUMSTANCE_IN_OTHER_ACTIVITY && c->subject != activity_id) return true;
            if (c->kind == CIRCUMSTANCE_CONFLICT) return true;
        }
    }
    if (gamemode != GAMEMODE_KEEPSTEAD) {
        if (!is_in_ordinary_state()) return true;
        if (has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE)) return true;
        if (group_leader_id != -1) return true;
        if (fighting_profession(profession)) return true;
        if (profession == PROFESSION_STANDARD) return has_caste_flag(CASTE_RAW_FLAG_LARGE_PREDATOR);
        return false;
    }
    if (bit(flags2, 19) || bit(flags2, 22) || bit(flags4, 12) || !is_in_ordinary_state()) return true;
    if (has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE)) return true;
    // Membership of these kinds overrides the job and profession rules that follow, but not the
    // tests above it.
    if (group_membership && (group_membership->kind == GROUP_MEMBERSHIP_NON_FIGHTING_A ||
                             group_membership->kind == GROUP_MEMBERSHIP_NON_FIGHTING_B))
        return false;
    if (current_job) {
        const int16_t t = current_job->job_type;
        if ((t >= 135 && t <= 138) || t == 246 || t == 247) return true;
    }
    if (profession == PROFESSION_MINER || profession == PROFESSION_SIEGE_ENGINEER) return keepstead_group_id != -1;
    if (profession == PROFESSION_SIEGE_OPERATOR || fighting_profession(profession)) return true;
    // Ordinary units fight here unless benign, whereas outside keepstead mode they need to be
    // large predators.
    if (profession == PROFESSION_STANDARD) return !has_caste_flag(CASTE_RAW_FLAG_BENIGN);
    return false;
}

bool unitst::is_available_citizen(bool check_excluded_list) const
{
    // Positions are filled only once the keepstead has its civilisation.
    if (plotinfo.civ_id == -1) return false;
    if ((flags1 & UNIT_FLAGS1_INACTIVE) || mood != UNIT_MOOD_NONE || !not_child_or_baby() || undead_info ||
        !can_learn() || !is_settled_citizen())
        return false;
    // Only an office in the player's civilisation can rule the unit out; a flagged position held
    // elsewhere does not matter. A unit without a figure skips the test.
    if (hist_figure_id != -1) {
        const history_figurest *figure = world.history.find_figure(hist_figure_id);
        if (figure && holds_flagged_position(*figure, plotinfo.civ_id)) return false;
    }
    if (check_excluded_list) {
        const auto &list = plotinfo.excluded_citizen_ids;
        if (std::find(list.begin(), list.end(), id) != list.end()) return false;
    }
    return true;
}

void unitst::add_meeting_request(int32_t code, bool unique)
{
    if ((flags1 & UNIT_FLAGS1_INACTIVE) || undead_info || !can_learn() || !is_player_civ_member()) return;
    // With unique set, a waiting request with the same code makes this call do nothing; otherwise
    // the same matter can be queued several times.
    if (unique)
        for (const unit_meeting_requestst *r : meeting_requests)
            if (r->code == code) return;
    auto *r = new unit_meeting_requestst();
    r->code = code;
    meeting_requests.push_back(r);
}

void unitst::expire_dated_entries()
{
    if (!dated_record) return;
    // The sum is made in 64 bits because a year counts 403200 ticks, and a 32-bit value would
    // overflow from year 5327 on.
    const int64_t now = (int64_t)year * 403200 + season_count;
    for (int set = 0; set < 2; ++set) {
        auto &ids = dated_record->ids[set];
        auto &years = dated_record->years[set];
        auto &ticks = dated_record->ticks[set];
        // Going backwards keeps the indexes still to be visited valid after an erase. The three
        // lists are parallel, so an entry must leave all of them at the same index.
        for (int32_t i = (int32_t)ids.size() - 1; i >= 0; --i) {
            const int64_t stamp = (int64_t)years[(size_t)i] * 403200 + ticks[(size_t)i];
            // Entries last just under two years: one stamped at year 100, tick 0 is 806400 ticks
            // old at year 102, tick 0, and goes then; one tick earlier it stays.
            if (now - stamp <= 806399) continue;
            ids.erase(ids.begin() + i);
            years.erase(years.begin() + i);
            ticks.erase(ticks.begin() + i);
        }
    }
}
