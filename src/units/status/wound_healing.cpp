// How wounds mend and sour with time: swollen flesh rots, a wound that no
// longer bleeds heals at its tissue's pace (faster when treated, slower when
// infected) and may leave scars, open wounds catch infections, and the body
// fights infection and makes new blood day by day.

#include <algorithm>
#include <cstdint>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/rot_pass.h"
#include "units/combat/health_care.h"
#include "units/combat/wound_record.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/world.h"

namespace wound_healing_parts {

// The first two bits stop mend_wound_part from healing the wound at all; the suture bit shortens
// healing and lowers the infection odds, and the infected bit makes healing four times slower.
constexpr uint32_t WOUND_BLEEDING_HOLDS = 1u << 1, WOUND_LODGED_ITEM = 1u << 2, WOUND_SUTURED = 1u << 4,
                   WOUND_INFECTED = 1u << 5;
// Cleared, not set, whenever healing changes something: these flags2 bits mean that the body's
// status is current, so a healing step that left them alone would leave the old status standing.
constexpr uint32_t BODY_STATUS_BITS = (1u << 4) | (1u << 5);
constexpr uint32_t FLAGS3_WOUNDS_CHANGED = 1u << 3;
constexpr int16_t EFFECT_BRUISE = 0, EFFECT_ROT = 8, EFFECT_BLISTER = 9;
constexpr uint32_t PART_OVERLAPPING_FRACTURE = 1u << 31;
constexpr uint32_t PART2_NEEDS_SETTING = 1u << 0;
// The open kinds of damage, each with its scar bit.
constexpr struct {
    uint32_t damage, scar;
} SCARS[] = {{1u << 0, 1u << 2}, {1u << 1, 1u << 3}, {1u << 19, 1u << 20},
             {1u << 16, 1u << 17}, {1u << 25, 1u << 26}, {1u << 22, 1u << 23}};
// Must stay the union of the damage bits in SCARS. heal_breach first turns them into scar bits one
// by one and later clears them all through this mask.
constexpr uint32_t OPEN_DAMAGE = (1u << 0) | (1u << 1) | (1u << 16) | (1u << 19) | (1u << 22) | (1u << 25);
// What keeps a part entry alive besides its effects, dent and breach: scars,
// tendon and ligament damage, spilling.
constexpr uint32_t LASTING_MARKS = (0xFFu << 2) | (1u << 15) | (1u << 17) | (1u << 20) | (1u << 23) | (1u << 26);
constexpr uint32_t LEAKS_STALE = 1u << 13;  // second flag word: the leaking layers want a new look
constexpr uint32_t STATUS_CARED_A = 1u << 12, STATUS_CARED_B = 1u << 13, STATUS_CARED_C = 1u << 14;
// A counter of three bits packed into the part's status word, from 0 to 7. advance_daily_body
// raises it and advance_wound_infection multiplies by it.
constexpr uint32_t STATUS_EXPOSURE_SHIFT = 15, STATUS_EXPOSURE_MASK = 7u << STATUS_EXPOSURE_SHIFT;
constexpr uint32_t STATUS_SPILLED = 1u << 11;
// A part kind whose rot and exposure do not count, unless spilled open.
constexpr int32_t BODY_PART_FLAG_SHELTERED = 5;
// Part entries with a global layer id from here up are kept for good by nothing_left, even with no
// damage on them.
constexpr int32_t GELDED_LAYER_BASE = 2000000;
constexpr int16_t JOB_REST = 50;
constexpr int16_t MATERIAL_TYPE_EXCLUDED_FROM_INFECTION = 6;
constexpr uint32_t DESIGNATION_OUTSIDE = 1u << 15;

// Null when the unit has no body or the index is out of range, -1 included, so callers have to
// test the result.
const caste_body_partst *body_part_of(const unitst &u, int32_t part)
{
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return nullptr;
    return u.body->body_parts[size_t(part)];
}

const caste_tissue_layerst *layer_of(const unitst &u, int32_t part, int32_t layer)
{
    const caste_body_partst *p = body_part_of(u, part);
    if (!p || layer < 0 || size_t(layer) >= p->layers.size()) return nullptr;
    return p->layers[size_t(layer)];
}

bool tissue_has(const unitst &u, const caste_tissue_layerst &layer, int32_t flag)
{
    const creature_rawst *c = world.raws.creatures.get_creature(u.race);
    if (!c || layer.tissue < 0 || size_t(layer.tissue) >= c->tissue.size()) return false;
    return c->tissue[size_t(layer.tissue)]->flags.is_set(flag);
}

uint32_t status_of(const unitst &u, int32_t part)
{
    return part >= 0 && size_t(part) < u.body_part_status.size() ? u.body_part_status[size_t(part)] : 0;
}

// A sheltered part (unless spilled open) neither rots openly nor is exposed.
bool sheltered(const unitst &u, int32_t part)
{
    const caste_body_partst *p = body_part_of(u, part);
    return p && p->flags.is_set(BODY_PART_FLAG_SHELTERED) && !(status_of(u, part) & STATUS_SPILLED);
}

// Gives a reference that can be written through. An id outside the list gets a shared dummy,
// zeroed again on each call, so such a write is simply lost. Don't keep the reference across
// another call.
int32_t &layer_total(std::vector<int32_t> &totals, int32_t global_layer)
{
    static int32_t none = 0;
    none = 0;
    return global_layer >= 0 && size_t(global_layer) < totals.size() ? totals[size_t(global_layer)] : none;
}

// The sum is done in 64 bits and stops at 0, so taking off more than the total holds cannot drive
// it negative.
void lower_total(std::vector<int32_t> &totals, int32_t global_layer, int64_t by)
{
    int32_t &t = layer_total(totals, global_layer);
    t = int32_t(std::max<int64_t>(0, t - by));
}

// Whether some wound part of the unit has the layer cut through.
bool layer_cut_through(const unitst &u, int32_t global_layer)
{
    // Looks through all wounds, not just the one being handled, since another wound may have
    // opened the same layer.
    for (const unit_woundst *w : u.wounds)
        for (const unit_wound_partst *p : w->parts)
            if (p->global_layer_id == global_layer && p->penetration_percent >= 100) return true;
    return false;
}

// A patient resting on the traction bench its rest job names.
bool in_traction(const unitst &u) { return is_in_traction(u); }

// Rot starts at 1 percent and grows by 1 each time the wound's age is a multiple of 10, up to 100,
// while swelling is at least 100. It does not grow where the layer is cut through by some wound.
void rot_swollen_part(unitst &u, const unit_woundst &w, unit_wound_partst &p)
{
    if (p.swelling < 100 || w.age % 10 != 0 || p.layer == -1 || layer_cut_through(u, p.global_layer_id)) return;
    // The kinds are kept in ascending order, so this finds either the rot entry or the place to
    // insert it. The two percent lists run parallel by index, hence the insertion at the same
    // position in all three.
    auto at = std::lower_bound(p.effect_kinds.begin(), p.effect_kinds.end(), EFFECT_ROT);
    const size_t i = size_t(at - p.effect_kinds.begin());
    bool grew = false;
    if (at == p.effect_kinds.end() || *at != EFFECT_ROT) {
        p.effect_kinds.insert(at, EFFECT_ROT);
        p.effect_percents.insert(p.effect_percents.begin() + ptrdiff_t(std::min(i, p.effect_percents.size())), 1);
        p.effect_max_percents.insert(p.effect_max_percents.begin() + ptrdiff_t(std::min(i, p.effect_max_percents.size())),
                                     1);
        grew = true;
    } else if (i < p.effect_percents.size() && p.effect_percents[i] < 100) {
        ++p.effect_percents[i];
        if (i < p.effect_max_percents.size()) p.effect_max_percents[i] = std::max(p.effect_max_percents[i], p.effect_percents[i]);
        grew = true;
    }
    // The layer total counts contact area once per percent point: an area of 40 with 3 percent rot
    // has added 120. heal_effects takes the same product off for the effects that it heals.
    if (grew && p.contact_area > 0) {
        int32_t &t = layer_total(u.layer_effect_damage, p.global_layer_id);
        t = int32_t(std::min<int64_t>(1000000000, int64_t(t) + p.contact_area));
    }
}

// Erases from all three parallel lists, allowing for percent lists that are shorter than the list
// of kinds.
void remove_effect(unit_wound_partst &p, size_t i)
{
    p.effect_kinds.erase(p.effect_kinds.begin() + ptrdiff_t(i));
    if (i < p.effect_percents.size()) p.effect_percents.erase(p.effect_percents.begin() + ptrdiff_t(i));
    if (i < p.effect_max_percents.size()) p.effect_max_percents.erase(p.effect_max_percents.begin() + ptrdiff_t(i));
}

void heal_effects(unitst &u, unit_wound_partst &p, bool scars)
{
    // Runs backwards because remove_effect shifts the later entries down. Rot is passed over and
    // never shrinks here; other effects lose up to 10 points a call, so 25 goes to 15, 5 and then
    // 0.
    for (size_t i = p.effect_kinds.size(); i-- > 0;) {
        if (p.effect_kinds[i] == EFFECT_ROT || i >= p.effect_percents.size()) continue;
        const int16_t loss = std::min<int16_t>(p.effect_percents[i], 10);
        if (loss > 0) {
            p.effect_percents[i] = int16_t(p.effect_percents[i] - loss);
            if (p.contact_area > 0) lower_total(u.layer_effect_damage, p.global_layer_id, int64_t(loss) * p.contact_area);
            u.flags2 &= ~BODY_STATUS_BITS;
        }
        if (p.effect_percents[i] > 0) continue;
        // On scarring tissue an effect other than a bruise or blister stays in the list at 0
        // percent. That empty entry is the scar: it keeps nothing_left from reporting the part as
        // healed.
        const bool leaves_a_mark = scars && p.effect_kinds[i] != EFFECT_BRUISE && p.effect_kinds[i] != EFFECT_BLISTER;
        if (!leaves_a_mark) remove_effect(p, i);
    }
}

// Closes the breach by one point each time the wound's age is a multiple of period. The period
// must be above zero, which mend_wound_part ensures by calling only when heal is positive.
void heal_breach(unitst &u, const unit_woundst &w, unit_wound_partst &p, int32_t period, bool scars)
{
    if (p.penetration_percent <= 0) return;
    if ((p.flags1 & PART_OVERLAPPING_FRACTURE) && !in_traction(u)) {
        // Bone ends that overlap never knit until they are pulled straight.
        p.penetration_percent = 100;
        return;
    }
    if (w.age % period != 0 || (p.flags2 & PART2_NEEDS_SETTING)) return;
    --p.penetration_percent;
    // No longer right through: the layer's open area is worked out again when
    // this hole set it, and whether what the layer held in still leaks in any
    // case (a loaded unit keeps no open areas).
    if (p.penetration_percent == 99 && p.global_layer_id >= 0) {
        const size_t g = size_t(p.global_layer_id);
        if (g < u.layer_open_area.size() && u.layer_open_area[g] == p.contact_area)
            u.update_layer_open_area(p.global_layer_id);
        else
            u.flags2 |= LEAKS_STALE;
    }
    // Has to come before the clearing below, because the scar bits are derived from damage bits
    // that are dropped once the breach is under 25 percent. A breach of 100 gets there after 76
    // steps, at 24.
    if (scars)
        for (const auto &s : SCARS)
            if (p.flags1 & s.damage) p.flags1 |= s.scar;
    if (p.penetration_percent < 25) {
        p.flags1 &= ~OPEN_DAMAGE;
        if (p.flags1 & PART_OVERLAPPING_FRACTURE) {
            p.flags1 &= ~PART_OVERLAPPING_FRACTURE;
            u.flags3 |= FLAGS3_WOUNDS_CHANGED;
        }
    }
    u.flags2 &= ~BODY_STATUS_BITS;
}

// Each kind has three damage bits that clear separately, when the wound's age is a multiple of 8,
// 32 or 64 times the caste's value. With a value of 5 that means multiples of 40, 160 and 320. A
// value of zero or less never heals.
void heal_tendons(const caste_rawst *caste, const unit_woundst &w, unit_wound_partst &p)
{
    if (!caste) return;
    const struct {
        int32_t period;
        uint32_t first;
    } kinds[] = {{caste->tendons_value, 1u << 4}, {caste->ligaments_value, 1u << 7}};
    for (const auto &k : kinds) {
        if (k.period <= 0) continue;
        const int32_t multiples[] = {8, 32, 64};
        for (int b = 0; b < 3; ++b)
            if (w.age % (multiples[b] * k.period) == 0) p.flags1 &= ~(k.first << b);
    }
}

bool nothing_left(const unit_wound_partst &p)
{
    return p.effect_kinds.empty() && p.strain == 0 && p.penetration_percent == 0 &&
           p.global_layer_id < GELDED_LAYER_BASE && !(p.flags1 & LASTING_MARKS);
}

}  // namespace wound_healing_parts

// Ticks since the unit's last birthday, so that units born at different times do their daily work
// on different ticks. The second addition and modulo keep it from going negative: season_count 100
// with birth_time 300 gives TICKS_PER_YEAR - 200. Without a usable birth time, or with a frozen
// age, the calendar value itself is used.
int32_t unit_day_phase(const unitst &u)
{
    if (u.birth_time < 0 || u.frozen_age_year != -1) return season_count;
    return ((season_count - u.birth_time) % TICKS_PER_YEAR + TICKS_PER_YEAR) % TICKS_PER_YEAR;
}

// Returns true when nothing is left of the part, but does not erase the entry; that is up to the
// caller. Swelling and healing move only on long ticks, while the rot section at the end also runs
// on other ticks.
bool mend_wound_part(unitst &u, unit_woundst &w, unit_wound_partst &p, const status_tick_statest &state)
{
    using namespace wound_healing_parts;
    if (state.long_tick) {
        rot_swollen_part(u, w, p);
        if (w.syndrome_id == -1 && p.swelling > 0 && fast_random_below(30) == 0) --p.swelling;
    }
    bool removed = false;
    // A part heals only once it has stopped bleeding, belongs to no syndrome, lies on a real layer
    // and has nothing stuck in it.
    const bool gate = p.bleeding <= 0 && state.long_tick && w.syndrome_id == -1 &&
                      !(w.flags & (WOUND_BLEEDING_HOLDS | WOUND_LODGED_ITEM)) && p.fragment_layer_id == -1 &&
                      !(p.flags1 & WOUND_PART_FRAGMENTS_DRIVEN_IN) && p.layer != -1;
    if (gate) {
        const caste_tissue_layerst *layer = layer_of(u, p.body_part, p.layer);
        // The healing rate is an interval in ticks, so a larger one heals more slowly. A missing
        // layer or a rate of 0 gives 0, which means that the tissue never heals.
        const int32_t heal = layer ? std::max(layer->healing_rate, 0) * ((w.flags & WOUND_INFECTED) ? 4 : 1) : 0;
        int32_t period = p.penetration_percent >= 75 ? heal * 2 : heal;
        const uint32_t status = status_of(u, p.body_part);
        // Each reduction adds 1 so that integer division cannot bring the period to 0, which the
        // modulos below could not take. For a rate of 100, infected and breached to 80 percent:
        // 800, then 601 with care bit B, 301 when sutured, and 101 if splintable with care bit C.
        // Bit C takes precedence over bit A; the two do not add up.
        if (period != 0) {
            if (status & STATUS_CARED_B) period = period * 3 / 4 + 1;
            if (w.flags & WOUND_SUTURED) period = period / 2 + 1;
            if (layer && tissue_has(u, *layer, TISSUE_FLAG_SPLINTABLE)) {
                if (status & STATUS_CARED_C)
                    period = period / 3 + 1;
                else if (status & STATUS_CARED_A)
                    period = period / 2 + 1;
            }
        }
        const bool scars = layer && tissue_has(u, *layer, TISSUE_FLAG_SCARS);
        if (heal > 0) {
            // Effects heal by the plain rate, so neither treatment nor a deep breach changes their
            // pace; strain and the breach follow the adjusted period.
            if (w.age % heal == 0) heal_effects(u, p, scars);
            if (p.strain > 0 && w.age % period == 0) {
                // Takes off 100 at a time without passing zero: 250 becomes 150, 50, then 0.
                p.strain -= p.strain < 100 ? p.strain : 100;
                u.flags2 &= ~BODY_STATUS_BITS;
            }
            heal_breach(u, w, p, period, scars);
        }
        // Outside the test for heal, since tendons and ligaments mend by the caste's values even
        // where the tissue itself does not.
        heal_tendons(world.raws.creatures.get_caste(u.race, u.caste), w, p);
        removed = nothing_left(p);
    }
    if (!u.undead_info) {
        const bool rot_infects = state.infection_tick && u.has_caste_flag(CASTE_RAW_FLAG_GETS_INFECTIONS_FROM_ROT);
        int32_t smell = 0;
        for (size_t i = 0; i < p.effect_kinds.size() && i < p.effect_percents.size(); ++i) {
            if (p.effect_kinds[i] != EFFECT_ROT) continue;
            const int32_t strength = p.effect_percents[i];
            if (rot_infects) u.infection_level += strength;
            // Both the odds in 1000 and the smell added are strength / 10 + 1: rot of 45 percent
            // has 5 chances in 1000 to add 5. Any smell must then pass a further one in ten draw
            // below.
            if (!sheltered(u, p.body_part) && fast_random_below(1000) < strength / 10 + 1) smell += strength / 10 + 1;
        }
        if (smell > 0 && fast_random_below(10) == 0 &&
            (get_tile_designation(world, u.pos.x, u.pos.y, u.pos.z) & DESIGNATION_OUTSIDE))
            add_miasma_at(u.pos.x, u.pos.y, u.pos.z, fast_random_below(10) + 1);
    }
    if (removed) u.flags2 &= ~BODY_STATUS_BITS;
    return removed;
}

void advance_wound_infection(unitst &u, unit_woundst &w, const status_tick_statest &state)
{
    using namespace wound_healing_parts;
    // Young wounds are left alone; the age needed is far shorter in adventure mode.
    if (!state.infection_tick || w.age < (gamemode == GAMEMODE_ADVENTURE ? 50 : 8400)) return;
    if (w.flags & WOUND_INFECTED) {
        // An infected wound feeds the unit's infection level with its deepest breach, at least 1,
        // and needs no further roll.
        int32_t worst = 1;
        for (const unit_wound_partst *p : w.parts)
            if (p->body_part != -1) worst = std::max<int32_t>(worst, p->penetration_percent);
        u.infection_level += worst;
        return;
    }
    if (!u.has_caste_flag(CASTE_RAW_FLAG_GETS_WOUND_INFECTIONS)) return;
    int32_t exposure = 0;
    std::vector<int32_t> open_parts;
    for (const unit_wound_partst *p : w.parts) {
        if (p->body_part == -1 || sheltered(u, p->body_part)) continue;
        const uint32_t status = status_of(u, p->body_part);
        // The deepest product of breach and exposure counter counts, not the sum. A part whose
        // counter is still 0 adds nothing, and if that holds for all parts the wound cannot become
        // infected yet.
        exposure = std::max<int32_t>(exposure, p->penetration_percent * int32_t((status & STATUS_EXPOSURE_MASK) >>
                                                                                STATUS_EXPOSURE_SHIFT));
        if (p->penetration_percent > 0 && !(status & (STATUS_CARED_B | STATUS_CARED_C))) open_parts.push_back(p->body_part);
    }
    if (exposure <= 0) return;
    // Worked through: a breach of 60 percent at counter 3 gives exposure 180 and chance 19. If the
    // part is uncovered and carries dirt of 40, chance becomes 18 + 2 + 2 = 22; unsutured that is
    // 88, and the uncovered part makes it 352 in 1000.
    int32_t chance = exposure / 10 + 1;
    if (!open_parts.empty()) {
        int32_t dirt = 0;
        // Only contaminants on the uncovered parts count. A part listed twice does no harm, as the
        // list is only searched for membership.
        for (const body_contaminantst *c : u.body_contaminants)
            if (c && (c->placement & 1) && c->mat_type != MATERIAL_TYPE_EXCLUDED_FROM_INFECTION &&
                std::find(open_parts.begin(), open_parts.end(), c->body_part) != open_parts.end())
                dirt += c->amount;
        if (dirt >= 1) chance = exposure / 10 + dirt / 16 + 2;
    }
    int32_t odds = (w.flags & WOUND_SUTURED) ? chance : chance * 4;
    if (!open_parts.empty()) odds *= 4;
    if (fast_random_below(1000) < odds) w.flags |= WOUND_INFECTED;
}

// Infection fades or grows first, then blood follows from the new level, so the order matters on a
// tick that does both. When infection kills the unit, the exposure counters and growth are
// skipped.
bool advance_daily_body(unitst &u, const status_tick_statest &state)
{
    using namespace wound_healing_parts;
    if (state.infection_tick) {
        const int32_t d = u.get_physical_attribute(5);
        // Three straight pieces that meet at 1000 (4000) and 2000 (2000). Divided by 4000 below,
        // an attribute of 1000 leaves the level as it is, 2000 halves it, and 500 raises it by
        // half.
        const int64_t f = d <= 1000 ? (2000 - d) * 4 : d <= 2000 ? 6000 - 2 * d : (2000 - d) * 2 / 3 + 2000;
        u.infection_level = int32_t(int64_t(u.infection_level) * f / 4000);
    }
    if (!state.long_tick) return false;
    const int32_t phase = unit_day_phase(u);
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    if (phase % (adventure ? 50 : 1200) == 0) {
        // About a 64th of full blood and at least 1: a maximum of 6400 gives 101. Below an
        // infection level of 300 it is gained, otherwise lost.
        const int32_t step = u.blood_max / 64 + 1;
        if (u.infection_level < 300) {
            if (u.blood < u.blood_max) u.blood = std::min(u.blood_max, u.blood + step);
        } else {
            u.blood -= step;
            if (u.is_body_destroyed()) return kill_unit_in_tick(u, DEATH_CAUSE_INFECTION);
        }
    }
    if (phase % (adventure ? 1200 : 8400) == 0) {
        for (size_t part = u.body_part_status.size(); part-- > 0;) {
            uint32_t &status = u.body_part_status[part];
            if ((status & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_EXCLUDED_TARGET)) || sheltered(u, int32_t(part)))
                continue;
            const uint32_t count = (status & STATUS_EXPOSURE_MASK) >> STATUS_EXPOSURE_SHIFT;
            // Stops at 7, the most that three bits hold; one more would carry into the
            // neighbouring status bit.
            if (count < 7) status = (status & ~STATUS_EXPOSURE_MASK) | ((count + 1) << STATUS_EXPOSURE_SHIFT);
        }
    }
    advance_daily_growth(u, phase);
    return false;
}
