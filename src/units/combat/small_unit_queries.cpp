// Small unit queries that the status tick, the behaviour choice and the job
// assignment pass ask: a body part's grime and whether another part keeps it
// clean, whether the current job may give way to another, and whether the
// unit can work with its hands.

#include <cstdint>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "objects/job.h"
#include "units/unit.h"

namespace {

constexpr int32_t GRIME_SHIFT = 15;
constexpr uint32_t GRIME_MASK = 7u << GRIME_SHIFT;
constexpr uint32_t JOB_FLAG_NOT_REPLACEABLE = 1u << 18;

// Eating, drinking, sleep, resting, moods, care given and received, and the
// handling of animals: work that must not be broken off for another job.
bool job_type_is_fixed(int16_t type)
{
    switch (type) {
    case 17: case 19: case 20: case 23: case 30: case 45: case 46: case 50: case 154:
    case 164: case 165: case 166: case 167: case 168: case 169: case 170: case 171: case 172:
    case 176: case 177: case 181: case 182: case 207: case 208: case 214: case 215:
        return true;
    default:
        return (type >= 53 && type <= 65) || (type >= 160 && type <= 163);
    }
}

} // namespace

int32_t unitst::get_part_grime(int16_t part) const
{
    if (part < 0 || size_t(part) >= body_part_status.size()) return 0;
    return int32_t((body_part_status[size_t(part)] & GRIME_MASK) >> GRIME_SHIFT);
}

void unitst::add_part_grime(int16_t part)
{
    if (part < 0 || size_t(part) >= body_part_status.size()) return;
    uint32_t &status = body_part_status[size_t(part)];
    const uint32_t grime = (status & GRIME_MASK) >> GRIME_SHIFT;
    if (grime < 7) status = (status & ~GRIME_MASK) | ((grime + 1) << GRIME_SHIFT);
}

bool unitst::part_is_cleaned(int16_t part) const
{
    if (!body || part < 0 || size_t(part) >= body->body_parts.size()) return false;
    const caste_body_partst &raw = *body->body_parts[size_t(part)];
    for (size_t i = raw.relation_type.size(); i-- > 0;) {
        if (raw.relation_type[i] != BODY_PART_RELATION_CLEANED_BY || i >= raw.relation_part.size()) continue;
        const int16_t cleaner = raw.relation_part[i];
        if (cleaner >= 0 && size_t(cleaner) < body_part_status.size() &&
            !(body_part_status[size_t(cleaner)] & BODY_PART_STATUS_MISSING))
            return true;
    }
    return false;
}

bool unitst::job_may_be_replaced() const
{
    if (!current_job) return true;
    if (current_job->flags & JOB_FLAG_NOT_REPLACEABLE) return false;
    return !job_type_is_fixed(current_job->job_type);
}

bool unitst::can_work_with_hands()
{
    if (undead_info || !can_learn()) return false;
    update_body_capability_flags();
    return usable_grasp_count > 0 && !counters_over_limits() && !opponent;
}
