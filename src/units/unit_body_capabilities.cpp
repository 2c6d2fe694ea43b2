// Which of a unit's body parts work, the counts of working stance, grasp and
// flight parts with the breathing, sight and spilled-contents marks, and the
// impairment marks shown beside the unit.

#include <algorithm>
#include <cstdint>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "core/random.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// Turns the status word of each body part into a usable mark, counts of standing, grasping and
// flying parts, and summary bits in flags2 and flags3. update_body_capability_flags does this and
// caches it behind a current bit. The impairment, grasp and sight queries call it first, while the
// const breathing query reads the marks as they stand. The destruction test goes back to the
// status words, and the targeting functions draw parts from them at random by weight.
constexpr uint32_t UNIT_FLAGS2_SIGHT_WORKS = 1u << 25;
constexpr uint32_t UNIT_FLAGS2_SIGHT_IMPAIRED = 1u << 26;
constexpr uint32_t UNIT_FLAGS2_BREATHE_WORKS = 1u << 28;
constexpr uint32_t UNIT_FLAGS2_BREATHE_LOST = 1u << 29;
// The shifted 0x1F covers bits 25 to 29, so a rebuild also clears bit 27, which get_sight_level
// reads.
constexpr uint32_t UNIT_FLAGS2_CAPABILITY_MARKS = UNIT_FLAGS2_GUTS_SPILLED | (0x1Fu << 25);
constexpr uint32_t UNIT_FLAGS3_EYES_APART = 1u << 24;
constexpr uint32_t UNIT_FLAGS3_GELDED = 1u << 28;
// A part whose loss leaves the body unable to breed carries this body-part flag.
constexpr int32_t BODY_PART_FLAG_NEEDED_TO_BREED = 38;
constexpr uint32_t BROKEN_OR_IMMOBILE = BODY_PART_STATUS_MOTION_LOST | BODY_PART_STATUS_STRUCTURE_BROKEN;

} // namespace

void unitst::update_body_capability_flags()
{
    update_body_part_status();
    if (flags2 & UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT) return;
    const size_t n = body ? body->body_parts.size() : 0;
    body_part_status.resize(n, 0);
    body_part_usable.assign(n, 0);
    // Undead, ghosts and castes with the no-connections flag have each part judged alone: no limb
    // is walked, and lost motion does not count.
    const bool connected = !undead_info && !(flags3 & UNIT_FLAGS3_GHOST) &&
                           !has_caste_flag(CASTE_RAW_FLAG_NO_CONNECTIONS_FOR_MOVEMENT);
    auto part_at = [&](size_t i) -> const caste_body_partst & { return *body->body_parts[i]; };
    auto status = [&](size_t i) { return body_part_status[i]; };

    // A part that breeding needs, missing, severed or gelded, leaves the body
    // unable to breed.
    reproductive_part_lost = false;
    for (size_t i = 0; i < n; ++i)
        if (part_at(i).flags.is_set(BODY_PART_FLAG_NEEDED_TO_BREED) &&
            (status(i) & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_SEVERED | BODY_PART_STATUS_GELDED)))
            reproductive_part_lost = true;

    for (size_t i = n; i-- > 0;) {
        if (status(i) & BODY_PART_STATUS_MISSING) continue;
        bool usable = true;
        // A grasping part fails when it still has digits and none of them works. Missing digits
        // are not counted: with three missing and one broken, digits is 1 and good is 0. On an
        // unconnected body each digit found counts as good.
        if (part_at(i).flags.is_set(BODY_PART_FLAG_GRASP)) {
            int32_t digits = 0, good = 0;
            for (size_t c = 0; c < n; ++c) {
                if (part_at(c).parent != (int16_t)i || (status(c) & BODY_PART_STATUS_MISSING) ||
                    !part_at(c).flags.is_set(BODY_PART_FLAG_DIGIT))
                    continue;
                ++digits;
                if (!connected || !(status(c) & BROKEN_OR_IMMOBILE)) ++good;
            }
            if (digits > 0 && good == 0) usable = false;
        }
        if (usable && !connected) {
            usable = !(status(i) & BODY_PART_STATUS_STRUCTURE_BROKEN);
        } else if (usable) {
            // Up the limb: a broken joint or a part that cannot move takes
            // everything below it along.
            size_t b = i;
            // The walk starts at the part itself, so its own status, motor value and joints are
            // tested before those of its parents. The step limit ends the walk even if the parent
            // links form a loop.
            for (size_t steps = 0; steps <= n; ++steps) {
                if ((status(b) & BROKEN_OR_IMMOBILE) || (b < body_part_motor.size() && body_part_motor[b] == 0)) {
                    usable = false;
                    break;
                }
                bool joint_broken = false;
                for (size_t c = 0; c < n; ++c)
                    if (part_at(c).parent == (int16_t)b && part_at(c).flags.is_set(BODY_PART_FLAG_JOINT) &&
                        (status(c) & BROKEN_OR_IMMOBILE))
                        joint_broken = true;
                if (joint_broken) {
                    usable = false;
                    break;
                }
                // The first parent without the limb flag ends the walk before its own status is
                // tested, so damage to that parent does not disable the parts hanging from it.
                const int16_t parent = part_at(b).parent;
                if (parent < 0 || (size_t)parent >= n || !part_at((size_t)parent).flags.is_set(BODY_PART_FLAG_LIMB))
                    break;
                b = (size_t)parent;
            }
        }
        body_part_usable[i] = usable ? 1 : 0;
    }

    // The loop below only adds bits, so marks from the previous rebuild must be cleared first or a
    // healed part would stay marked.
    flags2 &= ~UNIT_FLAGS2_CAPABILITY_MARKS;
    flags3 &= ~(UNIT_FLAGS3_EYES_APART | UNIT_FLAGS3_GELDED);
    stance_part_count = usable_stance_count = 0;
    grasp_part_count = usable_grasp_count = 0;
    flight_part_count = usable_flight_count = 0;
    int32_t first_eye_parent = -2;
    bool eyes_compared = false;
    for (size_t j = 0; j < n; ++j) {
        const caste_body_partst &part = part_at(j);
        const uint32_t s = status(j);
        const bool usable = body_part_usable[j] != 0;
        if (part.flags.is_set(BODY_PART_FLAG_STANCE)) {
            ++stance_part_count;
            if (usable) ++usable_stance_count;
        }
        if (part.flags.is_set(BODY_PART_FLAG_GRASP)) {
            ++grasp_part_count;
            if (usable) ++usable_grasp_count;
        }
        if (part.flags.is_set(BODY_PART_FLAG_FLIER)) {
            ++flight_part_count;
            if (usable) ++usable_flight_count;
        }
        if ((s & BODY_PART_STATUS_SPILLED) && !(s & BODY_PART_STATUS_MISSING)) flags2 |= UNIT_FLAGS2_GUTS_SPILLED;
        if (part.flags.is_set(BODY_PART_FLAG_GELDABLE) &&
            (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_SEVERED | BODY_PART_STATUS_GELDED)))
            flags3 |= UNIT_FLAGS3_GELDED;
        if (part.flags.is_set(BODY_PART_FLAG_BREATHE)) {
            // Each breathing part sets one of two bits, so with several parts both can be set;
            // get_breathing_state reads that mix as 1.
            const bool lost = (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_FUNCTION_LOST)) ||
                              (j < body_part_motor.size() && body_part_motor[j] <= 0);
            flags2 |= lost ? UNIT_FLAGS2_BREATHE_LOST : UNIT_FLAGS2_BREATHE_WORKS;
        }
        if (part.flags.is_set(BODY_PART_FLAG_SIGHT) &&
            !(s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_FUNCTION_LOST))) {
            // Lost eyes never get here, so the apart mark needs two working ones with different
            // parents.
            if (first_eye_parent == -2) first_eye_parent = part.parent;
            else if (!eyes_compared && part.parent != first_eye_parent) {
                flags3 |= UNIT_FLAGS3_EYES_APART;
                eyes_compared = true;
            }
            flags2 |= (s & BODY_PART_STATUS_FUNCTION_IMPAIRED) ? UNIT_FLAGS2_SIGHT_IMPAIRED : UNIT_FLAGS2_SIGHT_WORKS;
        }
    }
    if (body_dependent_cache == 2) body_dependent_cache = -1;
    // Set last; the early return above then holds until the bit is cleared.
    flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
}

// Looks for lost function in circulation, throat and breathing parts, then at the spilled-guts
// mark. It does not refresh that mark itself, so get_body_impairment updates the flags before
// calling it.
bool unitst::has_vital_function_loss() const
{
    if (body)
        for (size_t i = 0; i < body->body_parts.size() && i < body_part_status.size(); ++i) {
            if (!(body_part_status[i] & BODY_PART_STATUS_FUNCTION_LOST)) continue;
            const flagarrayst &f = body->body_parts[i]->flags;
            if (f.is_set(BODY_PART_FLAG_CIRCULATION) || f.is_set(BODY_PART_FLAG_THROAT) ||
                f.is_set(BODY_PART_FLAG_BREATHE))
                return true;
        }
    return (flags2 & UNIT_FLAGS2_GUTS_SPILLED) != 0;
}

// At most one of the two results is nonzero on return: severe is 1 or 2, light is 1. Ghosts get 0
// for both.
void unitst::get_body_impairment(int32_t &severe, int32_t &light)
{
    severe = light = 0;
    if (flags3 & UNIT_FLAGS3_GHOST) return;
    update_body_capability_flags();
    if (usable_grasp_count < grasp_part_count) light = 1;
    // With two grasping parts, one lost gives light and both lost give severe. With a single one,
    // its loss stays light, as 0 is not below 0.
    if (usable_grasp_count < grasp_part_count - 1) severe = 1;
    if (blood < blood_max / 2) light = 1;
    if (blood < blood_max / 4) severe = 1;
    if (stance_part_count > 0) {
        const int32_t crutch = (flags3 & UNIT_FLAGS3_CRUTCH) && stance_part_count > 1 ? 1 : 0;
        // Severe once half or fewer of the stance parts work. With two parts and one usable, 1 >=
        // 1 holds; a crutch makes it 1 >= 2, which does not.
        if (stance_part_count / 2 >= usable_stance_count + crutch) severe = 1;
    }
    if (has_vital_function_loss()) severe = 2;
    if (severe && light) light = 0;
}

namespace {

constexpr uint32_t UNIT_FLAGS1_CANNOT_BREATHE = 1u << 5;
constexpr uint32_t UNIT_FLAGS2_SIGHT_BIT27 = 1u << 27;
constexpr int16_t HOLD_CHOKE = 3;
constexpr int32_t HOLD_FLAG_CHOKING = 1 << 7;

// Undead, ghosts and units flagged as equipment skip the organ checks: the callers give them full
// breathing and sight.
bool special_body(const unitst &u)
{
    return u.undead_info != nullptr || (u.flags3 & (UNIT_FLAGS3_GHOST | UNIT_FLAGS3_EQUIPMENT)) != 0;
}

// How much a part draws a blow or the ground: grasping parts twice their
// size, stance parts half plus one.
int32_t target_weight(const caste_body_partst &part)
{
    int32_t w = part.relsize;
    if (part.flags.is_set(BODY_PART_FLAG_GRASP)) w *= 2;
    // The order matters when a part has both flags: size 100 becomes 200, then 101. The plus one
    // gives a stance part of size 0 a weight of 1.
    if (part.flags.is_set(BODY_PART_FLAG_STANCE)) w = w / 2 + 1;
    return w;
}

// A part without a status entry counts as unharmed. Internal parts can be hit only once they have
// spilled out.
bool may_be_targeted(const unitst &u, size_t i)
{
    const uint32_t s = i < u.body_part_status.size() ? u.body_part_status[i] : 0;
    if (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_EXCLUDED_TARGET)) return false;
    return !u.body->body_parts[i]->flags.is_set(BODY_PART_FLAG_INTERNAL) || (s & BODY_PART_STATUS_SPILLED);
}

// The weighted draw over the candidate parts, walked from the last part to
// the first; -1 when no candidate has any weight.
template <typename Pred>
int16_t weighted_part(const unitst &u, Pred candidate)
{
    if (!u.body) return -1;
    const size_t n = u.body->body_parts.size();
    int64_t total = 0;
    for (size_t i = 0; i < n; ++i)
        if (candidate(i)) total += std::max(0, target_weight(*u.body->body_parts[i]));
    if (total <= 0) return -1;
    // r is a point on the summed weights, and the walk back stops at the part that covers it. With
    // weights 10, 30 and 60 the sums run 60, 90, 100, so r = 70 picks the middle part. A total of
    // 1 uses no random number.
    const int64_t r = total == 1 ? 0 : (int64_t)random_below((uint32_t)std::min<int64_t>(total, INT32_MAX));
    int64_t sum = 0;
    for (size_t i = n; i-- > 0;) {
        if (!candidate(i)) continue;
        sum += std::max(0, target_weight(*u.body->body_parts[i]));
        if (sum > r) return (int16_t)i;
    }
    return -1;
}

} // namespace

int32_t unitst::get_part_target_weight(int16_t part) const
{
    if (!body || part < 0 || size_t(part) >= body->body_parts.size() || !body->body_parts[size_t(part)]) return 0;
    return target_weight(*body->body_parts[size_t(part)]);
}

int16_t unitst::count_stance_parts() const
{
    int16_t count = 0;
    if (body)
        for (const caste_body_partst *part : body->body_parts)
            if (part->flags.is_set(BODY_PART_FLAG_STANCE)) ++count;
    return count;
}

int16_t unitst::get_usable_grasp_count()
{
    update_body_capability_flags();
    return usable_grasp_count;
}

// 2 is free breathing, 1 means some breathing parts have failed, and 0 that none works or that
// something stops the breath. Exempt bodies are answered before the choke holds, so a hold does
// not affect them.
int32_t unitst::get_breathing_state() const
{
    if (has_caste_flag(CASTE_RAW_FLAG_NOBREATHE) || special_body(*this)) return 2;
    if (flags1 & UNIT_FLAGS1_CANNOT_BREATHE) return 0;
    for (const unit_hold_entryst &hold : holds)
        if (hold.kind == HOLD_CHOKE && (hold.flags & HOLD_FLAG_CHOKING)) return 0;
    if (flags2 & UNIT_FLAGS2_BREATHE_WORKS) return (flags2 & UNIT_FLAGS2_BREATHE_LOST) ? 1 : 2;
    // A body without any breathing part breathes freely.
    return (flags2 & UNIT_FLAGS2_BREATHE_LOST) ? 0 : 2;
}

// Runs from 0 for no working eye to 3 for full sight. One impaired eye beside a good one gives 2,
// because the impaired bit is tested before the full result. A soldier_mood of 0 gives 3 even
// without eyes.
int32_t unitst::get_sight_level()
{
    if (has_caste_flag(CASTE_RAW_FLAG_EXTRAVISION) || special_body(*this) || soldier_mood == 0) return 3;
    update_body_capability_flags();
    if (!(flags2 & (UNIT_FLAGS2_SIGHT_WORKS | UNIT_FLAGS2_SIGHT_IMPAIRED))) return 0;
    if (flags2 & UNIT_FLAGS2_SIGHT_BIT27) return 1;
    if (flags2 & UNIT_FLAGS2_SIGHT_IMPAIRED) return 2;
    return 3;
}

int32_t unitst::get_sight_kind()
{
    if (flags3 & UNIT_FLAGS3_GHOST) return 0;
    const int32_t level = get_sight_level();
    if (level == 0) return 2;
    return caste_flags.is_set(CASTE_RAW_FLAG_MAGMA_VISION) ? 0 : 1;
}

bool unitst::is_body_destroyed()
{
    if (flags3 & UNIT_FLAGS3_GHOST) return false;
    if (blood <= 0 && has_blood()) return true;
    update_body_part_status();
    if (!body) return false;
    const size_t n = std::min(body->body_parts.size(), body_part_status.size());
    auto present = [&](size_t i) { return !(body_part_status[i] & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_SEVERED)); };
    auto whole = [&](size_t i) {
        return !(body_part_status[i] &
                 (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_FUNCTION_LOST | BODY_PART_STATUS_SEVERED));
    };
    if (undead_info) {
        if (!body->body_is_intact(body_part_status)) return true;
        int32_t heads = 0, grasps = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!present(i)) continue;
            if (body->body_parts[i]->flags.is_set(BODY_PART_FLAG_HEAD)) ++heads;
            if (body->body_parts[i]->flags.is_set(BODY_PART_FLAG_GRASP)) ++grasps;
        }
        // For undead, one remaining head settles it. Without one, the unit is destroyed if
        // undead_info has a head_count above 0 or a grasp_count above the grasps left; otherwise
        // the common test below decides.
        if (heads > 0) return false;
        if (undead_info->head_count > 0 || grasps < undead_info->grasp_count) return true;
    }
    const bool thinking = !undead_info && !has_caste_flag(CASTE_RAW_FLAG_NOTHOUGHT);
    bool root_whole = true, other_than_root = false;
    struct kindst {
        int32_t flag;
        bool exists = false, intact = false;
    } kinds[] = {{BODY_PART_FLAG_UPPERBODY}, {BODY_PART_FLAG_HEAD}, {BODY_PART_FLAG_LOWERBODY}, {BODY_PART_FLAG_THOUGHT}};
    for (size_t i = 0; i < n; ++i) {
        const caste_body_partst &part = *body->body_parts[i];
        const bool root = part.parent < 0;
        if (root && !whole(i)) root_whole = false;
        for (kindst &k : kinds) {
            if (!part.flags.is_set(k.flag)) continue;
            if (k.flag == BODY_PART_FLAG_THOUGHT && !thinking) continue;
            k.exists = true;
            // One good part of a kind is enough, so a body with two heads outlives the loss of
            // one. A thought part must also still function; for the other kinds being attached
            // will do.
            if (k.flag == BODY_PART_FLAG_THOUGHT ? whole(i) : present(i)) k.intact = true;
            if (!root) other_than_root = true;
        }
    }
    for (const kindst &k : kinds)
        if (k.exists && !k.intact) return true;
    // Covers bodies whose key parts all sit on the root: a one-part body flagged UPPERBODY that
    // has lost its function passes the loop above, being still attached, yet counts as destroyed
    // here.
    return !root_whole && !other_than_root;
}

int16_t unitst::choose_random_body_part()
{
    const int16_t part = weighted_part(*this, [&](size_t i) { return may_be_targeted(*this, i); });
    // 0 also stands in when no part can be drawn, as with a null body, so the result does not
    // prove that part 0 is a valid target.
    return part < 0 ? 0 : part;
}

// For a unit that cannot fly now and is not prone, the draw is limited to stance parts and parts
// marked as touching the ground. Otherwise, or when none of those qualifies, it is open to the
// other targetable parts too.
int16_t unitst::choose_ground_contact_part()
{
    if (!can_fly_now() && !(flags1 & UNIT_FLAGS1_PRONE)) {
        const int16_t part = weighted_part(*this, [&](size_t i) {
            const uint32_t s = i < body_part_status.size() ? body_part_status[i] : 0;
            return may_be_targeted(*this, i) &&
                   (body->body_parts[i]->flags.is_set(BODY_PART_FLAG_STANCE) || (s & BODY_PART_STATUS_GROUND_CONTACT));
        });
        if (part >= 0) return part;
    }
    return choose_random_body_part();
}
