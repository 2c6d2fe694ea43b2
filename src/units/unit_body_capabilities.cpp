// Which of a unit's body parts work, the counts of working stance, grasp and
// flight parts with the breathing, sight and spilled-contents marks, and the
// impairment marks shown beside the unit.

#include <cstdint>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "units/unit.h"

namespace {

constexpr uint32_t UNIT_FLAGS2_SPILLED = 1u << 14;
constexpr uint32_t UNIT_FLAGS2_SIGHT_WORKS = 1u << 25;
constexpr uint32_t UNIT_FLAGS2_SIGHT_IMPAIRED = 1u << 26;
constexpr uint32_t UNIT_FLAGS2_BREATHE_WORKS = 1u << 28;
constexpr uint32_t UNIT_FLAGS2_BREATHE_LOST = 1u << 29;
constexpr uint32_t UNIT_FLAGS2_CAPABILITY_MARKS = UNIT_FLAGS2_SPILLED | (0x1Fu << 25);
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
                const int16_t parent = part_at(b).parent;
                if (parent < 0 || (size_t)parent >= n || !part_at((size_t)parent).flags.is_set(BODY_PART_FLAG_LIMB))
                    break;
                b = (size_t)parent;
            }
        }
        body_part_usable[i] = usable ? 1 : 0;
    }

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
        if ((s & BODY_PART_STATUS_SPILLED) && !(s & BODY_PART_STATUS_MISSING)) flags2 |= UNIT_FLAGS2_SPILLED;
        if (part.flags.is_set(BODY_PART_FLAG_GELDABLE) &&
            (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_SEVERED | BODY_PART_STATUS_GELDED)))
            flags3 |= UNIT_FLAGS3_GELDED;
        if (part.flags.is_set(BODY_PART_FLAG_BREATHE)) {
            const bool lost = (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_FUNCTION_LOST)) ||
                              (j < body_part_motor.size() && body_part_motor[j] <= 0);
            flags2 |= lost ? UNIT_FLAGS2_BREATHE_LOST : UNIT_FLAGS2_BREATHE_WORKS;
        }
        if (part.flags.is_set(BODY_PART_FLAG_SIGHT) &&
            !(s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_FUNCTION_LOST))) {
            if (first_eye_parent == -2) first_eye_parent = part.parent;
            else if (!eyes_compared && part.parent != first_eye_parent) {
                flags3 |= UNIT_FLAGS3_EYES_APART;
                eyes_compared = true;
            }
            flags2 |= (s & BODY_PART_STATUS_FUNCTION_IMPAIRED) ? UNIT_FLAGS2_SIGHT_IMPAIRED : UNIT_FLAGS2_SIGHT_WORKS;
        }
    }
    if (body_dependent_cache == 2) body_dependent_cache = -1;
    flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
}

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
    return (flags2 & UNIT_FLAGS2_SPILLED) != 0;
}

void unitst::get_body_impairment(int32_t &severe, int32_t &light)
{
    severe = light = 0;
    if (flags3 & UNIT_FLAGS3_GHOST) return;
    update_body_capability_flags();
    if (usable_grasp_count < grasp_part_count) light = 1;
    if (usable_grasp_count < grasp_part_count - 1) severe = 1;
    if (blood < blood_max / 2) light = 1;
    if (blood < blood_max / 4) severe = 1;
    if (stance_part_count > 0) {
        const int32_t crutch = (flags3 & UNIT_FLAGS3_CRUTCH) && stance_part_count > 1 ? 1 : 0;
        if (stance_part_count / 2 >= usable_stance_count + crutch) severe = 1;
    }
    if (has_vital_function_loss()) severe = 2;
    if (severe && light) light = 0;
}
