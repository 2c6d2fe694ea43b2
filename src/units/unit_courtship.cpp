// Meetings of units: family talk, divorce, and the courtship of others
// through the records their figures keep of each other, up to romance,
// break-up and marriage.

#include <algorithm>
#include <cmath>

#include "defs/personality_vocab.h"
#include "core/random.h"
#include "history/histfig.h"
#include "keepstead/plotinfo.h"
#include "objects/job.h"
#include "units/personality.h"
#include "units/personality_compare.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_relationship.h"
#include "units/unit_soul.h"
#include "units/unit_thought.h"
#include "world/map_block.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t THOUGHT_NEW_ROMANCE = 12;
constexpr int32_t THOUGHT_TALK = 165;
constexpr int32_t THOUGHT_MARRIED = 160;
constexpr int32_t THOUGHT_BREAK_UP = 264;
constexpr int32_t THOUGHT_DIVORCED = 265;
constexpr int32_t TALK_SPOUSE = 1, TALK_MOTHER = 2, TALK_FATHER = 3, TALK_SIBLING = 11, TALK_CHILD = 12;
// Bounds for chance() on a scale of 2147483647, so 107374183 / 2147483647 is 5%. A new chance is
// its share of that number.
constexpr uint32_t CHANCE_5 = 107374183, CHANCE_20 = 429496730, CHANCE_50 = 1073741824, CHANCE_1 = 21474837;
// Job kinds a wedding does not interrupt.
constexpr int16_t WEDDING_BLOCKING_JOBS[] = {17, 19, 20, 23, 45, 46, 50, 154, 161, 162, 181, 206, 214};

bool chance(uint32_t bound) { return random_draw() % 2147483647u < bound; }

// How the speaker regards the listener, as a thought strength: never 0.
int32_t regard(unitst &speaker, unitst &listener)
{
    relationship_resultst r;
    value_contextst context;
    speaker.evaluate_relationship_with(r, -1, -1, listener.hist_figure_id, listener.id, 0, context);
    return r.score == 0 ? 1 : r.score;
}

void talk(unitst &a, unitst &b, int32_t a_kind, int32_t b_kind)
{
    give_thought(a, THOUGHT_TALK, a_kind, 0, regard(a, b));
    give_thought(b, THOUGHT_TALK, b_kind, 0, regard(b, a));
}

bool blocks_wedding(const unitst &u)
{
    if (!u.current_job) return false;
    return std::find(std::begin(WEDDING_BLOCKING_JOBS), std::end(WEDDING_BLOCKING_JOBS), u.current_job->job_type) !=
           std::end(WEDDING_BLOCKING_JOBS);
}

} // namespace

// The score moves a pair both ways: meet_unit and court_unit may part couples below -74, and
// courtship_may_fall_in_love asks for 100 or more. The 0 given when a soul is lacking lies between
// the two and brings about neither.
int32_t personality_compatibility(const unitst &a, const unitst &b)
{
    // Without two souls there is nothing to compare.
    if (!a.current_soul || !b.current_soul) return 0;
    const unit_soulst &sa = *a.current_soul, &sb = *b.current_soul;
    personality_comparisonst result;
    compare_personalities(result, sa.personality, sa.skills, sa.preferences, sb.personality, sb.skills,
                          sb.preferences);
    return result.score;
}

// All three tests must hold. A compatibility of 100 needs 180 - 100 = 80 meetings, one of 120
// needs 60, and from 150 upward the floor of 30 meetings decides. At 99 no number of meetings is
// enough.
bool courtship_may_fall_in_love(int32_t meeting_count, int32_t compatibility)
{
    return meeting_count >= 30 && compatibility >= 100 && meeting_count >= 180 - compatibility;
}

// The count covers the whole acquaintance and does not start again with the romance. Lovers who
// needed 80 meetings are past 50 already, while a pair joined at 30 has twenty more to go.
bool courtship_may_marry(int32_t meeting_count) { return meeting_count >= 50; }

void unitst::divorce(unitst &a, unitst &b)
{
    const int32_t fa = a.hist_figure_id, fb = b.hist_figure_id;
    a.remove_figure_hf_links(HISTFIG_HF_LINK_SPOUSE, fb);
    b.remove_figure_hf_links(HISTFIG_HF_LINK_SPOUSE, fa);
    // The link is added only when there is none yet, so a pair that divorces a second time does
    // not gather a second one. A unit without a figure has id -1 and cannot be linked to.
    if (a.get_figure_hf_link_strength(HISTFIG_HF_LINK_FORMER_SPOUSE, fb) == 0 && fb != -1)
        a.add_figure_hf_link(HISTFIG_HF_LINK_FORMER_SPOUSE, fb, 100);
    if (b.get_figure_hf_link_strength(HISTFIG_HF_LINK_FORMER_SPOUSE, fa) == 0 && fa != -1)
        b.add_figure_hf_link(HISTFIG_HF_LINK_FORMER_SPOUSE, fa, 100);
    give_thought(a, THOUGHT_DIVORCED, fb, 0, 100);
    give_thought(b, THOUGHT_DIVORCED, fa, 0, 100);
    // Divorced units are no longer each other's spouse: a slot left behind
    // would keep them kin in every later judgement.
    if (a.relationship_ids[1] == b.id) a.relationship_ids[1] = -1;
    if (b.relationship_ids[1] == a.id) b.relationship_ids[1] = -1;
    a.clear_pair_cache_entries();
    b.clear_pair_cache_entries();
}

bool unitst::wed(unitst &a, unitst &b)
{
    // Both are asked before anything changes, so a refused wedding leaves jobs and links as they
    // were. The pair stay lovers and a later meeting may draw the wedding again.
    if (blocks_wedding(a) || blocks_wedding(b)) return false;
    for (unitst *u : {&a, &b})
        if (u->current_job) u->cancel_job(false, 0, false, nullptr);
    // court_unit reads this link to tell lovers. Left in place, it would make the two lovers again
    // as soon as a divorce sent their meetings back there.
    if (history_figurest *f = a.get_historical_figure()) f->remove_hf_links(HISTFIG_HF_LINK_LOVER, b.hist_figure_id);
    if (history_figurest *f = b.get_historical_figure()) f->remove_hf_links(HISTFIG_HF_LINK_LOVER, a.hist_figure_id);
    a.relationship_ids[1] = b.id;
    b.relationship_ids[1] = a.id;
    a.add_figure_hf_link(HISTFIG_HF_LINK_SPOUSE, b.hist_figure_id, 100);
    b.add_figure_hf_link(HISTFIG_HF_LINK_SPOUSE, a.hist_figure_id, 100);
    a.clear_pair_cache_entries();
    b.clear_pair_cache_entries();
    give_thought(a, THOUGHT_MARRIED, TALK_SPOUSE, 0, 100);
    give_thought(b, THOUGHT_MARRIED, TALK_SPOUSE, 0, 100);
    // The purse is shared from now on: setting one spouse's sets the other's.
    const int64_t sum = (int64_t)a.money + b.money;
    // Added in 64 bits and clamped, since two purses of 2000000000 and 1000000000 exceed what an
    // int32_t holds; the result is then 2147483647.
    a.set_money((int32_t)std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    return true;
}

// Kinship is settled first, from the relationship slots, and each such branch returns, so spouses,
// parents, children and siblings do not reach court_unit. The rest goes by the records of the
// historical figures.
void unitst::meet_unit(unitst &a, unitst &b)
{
    if (a.relationship_ids[1] == b.id) {
        if (personality_compatibility(a, b) < -74 && chance(CHANCE_5)) divorce(a, b);
        else talk(a, b, TALK_SPOUSE, TALK_SPOUSE);
        return;
    }
    if (a.relationship_ids[2] == b.id) return talk(a, b, TALK_MOTHER, TALK_CHILD);
    if (a.relationship_ids[3] == b.id) return talk(a, b, TALK_FATHER, TALK_CHILD);
    if (b.relationship_ids[2] == a.id) return talk(a, b, TALK_CHILD, TALK_MOTHER);
    if (b.relationship_ids[3] == a.id) return talk(a, b, TALK_CHILD, TALK_FATHER);
    // Two units without a known mother both hold -1, so without the first test they would pass for
    // siblings. One shared parent is enough.
    const bool same_mother = a.relationship_ids[2] != -1 && a.relationship_ids[2] == b.relationship_ids[2];
    const bool same_father = a.relationship_ids[3] != -1 && a.relationship_ids[3] == b.relationship_ids[3];
    if (same_mother || same_father) return talk(a, b, TALK_SIBLING, TALK_SIBLING);

    history_figurest *fa = a.get_historical_figure(), *fb = b.get_historical_figure();
    if (!fa || !fb || !a.current_soul || !b.current_soul) return;
    histfig_relationshipst *ra = fa->get_relationship(fb->global_id, false);
    histfig_relationshipst *rb = fb->get_relationship(fa->global_id, false);
    if (!ra || !rb) {
        // Strangers speak only when one of them is not too shy to begin.
        if (!a.current_soul->personality.roll_facet_below(FACET_BASHFUL, 90) &&
            !b.current_soul->personality.roll_facet_below(FACET_BASHFUL, 90))
            return;
        ra = fa->get_relationship(fb->global_id, true);
        rb = fb->get_relationship(fa->global_id, true);
    }
    court_unit(a, *ra, b, *rb);
}

void unitst::court_unit(unitst &a, histfig_relationshipst &ra, unitst &b, histfig_relationshipst &rb)
{
    const int32_t c = personality_compatibility(a, b);
    // Read once, before the passes. The outcome is only carried out after them, so both talk
    // thoughts rest on how the two stood when they met.
    const bool lovers = a.get_figure_hf_link_strength(HISTFIG_HF_LINK_LOVER, b.hist_figure_id) > 0;
    enum { NONE, ROMANCE, BREAK_UP, WEDDING } outcome = NONE;
    struct passst {
        unitst *speaker, *listener;
        histfig_relationshipst *record;
    } passes[] = {{&a, &b, &ra}, {&b, &a, &rb}};
    for (size_t p = 0; p < 2; ++p) {
        histfig_relationshipst &r = *passes[p].record;
        // Ticks since this record's last meeting, at 403200 to the year. From tick 403150 of one
        // year to tick 50 of the next is 403200 + 50 - 403150 = 100, just enough; at 99 or fewer
        // the meeting is not counted again.
        const int64_t since = (int64_t)(year - r.last_meeting_year) * 403200 + (season_count - r.last_meeting_tick);
        if (r.last_meeting_year != -1 && since <= 99) continue;
        ++r.meeting_count;
        // Only the first pass, over a's record, decides the outcome, so a meeting is drawn for
        // once. If that pass is skipped as too recent, b's pass can still bring talk but no change
        // between them.
        if (p == 0) {
            if (!lovers) {
                if (courtship_may_fall_in_love(r.meeting_count, c) &&
                    a.current_soul->personality.roll_facet_above(FACET_LOVE_PROPENSITY, 25) &&
                    b.current_soul->personality.roll_facet_above(FACET_LOVE_PROPENSITY, 25) &&
                    a.get_figure_hf_link_strength(HISTFIG_HF_LINK_SPOUSE, b.hist_figure_id) == 0)
                    outcome = ROMANCE;
            } else if (chance(CHANCE_20)) {
                // Within the one-in-five gate, a pair below -74 parts about 50.5% of the time and
                // others 1%, which makes roughly 10.1% and 0.2% of the counted meetings. A wedding
                // is considered only when no break-up was drawn.
                if ((c < -74 && chance(CHANCE_50)) || chance(CHANCE_1)) outcome = BREAK_UP;
                else if (courtship_may_marry(r.meeting_count)) outcome = WEDDING;
            }
        }
        if (outcome == NONE) {
            unitst &speaker = *passes[p].speaker, &listener = *passes[p].listener;
            const int32_t s = regard(speaker, listener);
            if (lovers) give_thought(speaker, THOUGHT_TALK, 10, 0, s);
            else give_thought(speaker, THOUGHT_TALK, r.meeting_count < 30 ? 17 : 16, 0, s);
        }
        r.last_meeting_year = year;
        r.last_meeting_tick = season_count;
    }
    switch (outcome) {
    case BREAK_UP:
        a.remove_figure_hf_links(HISTFIG_HF_LINK_LOVER, b.hist_figure_id);
        b.remove_figure_hf_links(HISTFIG_HF_LINK_LOVER, a.hist_figure_id);
        give_thought(a, THOUGHT_BREAK_UP, b.hist_figure_id, 0, 100);
        give_thought(b, THOUGHT_BREAK_UP, a.hist_figure_id, 0, 100);
        break;
    case ROMANCE:
        a.add_figure_hf_link(HISTFIG_HF_LINK_LOVER, b.hist_figure_id, 100);
        b.add_figure_hf_link(HISTFIG_HF_LINK_LOVER, a.hist_figure_id, 100);
        give_thought(a, THOUGHT_NEW_ROMANCE, b.hist_figure_id, 0, 100);
        give_thought(b, THOUGHT_NEW_ROMANCE, a.hist_figure_id, 0, 100);
        break;
    case WEDDING: wed(a, b); break;
    default: break;
    }
}

bool unitst::meet_neighbouring_unit()
{
    // A quick look at the eight tiles around before any unit is walked.
    uint32_t around = 0;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && world.tile_in_map((int16_t)(pos.x + dx), (int16_t)(pos.y + dy), pos.z))
                around |= world.get_occupancy((int16_t)(pos.x + dx), (int16_t)(pos.y + dy), pos.z);
    if (!(around & (OCC_UNIT | OCC_UNIT_PRONE))) return false;
    const bool guest_only_citizens = (flags3 & UNIT_FLAGS3_GUEST) != 0;
    unitst *choice = nullptr;
    uint32_t seen = 0;
    for (unitst *u : world.units_active) {
        if ((u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) || u == this) continue;
        if (u->pos.z != pos.z || u->undead_info || !u->can_speak() || !u->can_learn()) continue;
        if (!u->is_friendly_to_player()) continue;
        if (u->mood != -1 || u->soldier_mood == 3 || u->soldier_mood == 4 || u->unconscious > 0 || u->webbed >= 10 ||
            u->paralysis >= 100)
            continue;
        if (guest_only_citizens && !u->is_player_civ_member()) continue;
        const double dx = u->pos.x - pos.x, dy = u->pos.y - pos.y;
        // Truncation lets the diagonal in: its 1.41 becomes 1, while two tiles away stays 2.
        if ((int32_t)std::sqrt(dx * dx + dy * dy) > 1) continue;
        ++seen;
        // Picks evenly in one walk without a list: the nth candidate replaces the choice one time
        // in n. Of three, the second survives with 1/2 * 2/3 = 1/3, the same as the others.
        if (seen == 1 || random_below(seen) == 0) choice = u;
    }
    if (!choice) return false;
    meet_unit(*this, *choice);
    return true;
}

int32_t unitst::count_following_offspring() const
{
    // Without this flag the list is not walked at all. A led unit counts when its mother slot and
    // slot 8 both name this one.
    if (!(flags4 & UNIT_FLAGS4_YOUNG_IN_TOW)) return 0;
    int32_t n = 0;
    for (size_t i = world.units_led.size(); i-- > 0;)
        if (world.units_led[i]->relationship_ids[2] == id && world.units_led[i]->relationship_ids[8] == id) ++n;
    return n;
}
