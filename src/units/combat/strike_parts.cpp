// The body parts a strike is turned to: the parts covering the struck one and
// the parts lying next to it, weighted as blows are, and the caste's scaling of
// a striking material's force.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Finds the parts around a struck body part by walking the relation lists of its definition, and
// looks up how strongly a material acts on the unit's caste. The covering search follows
// surrounding parts recursively, rolling a chance for each link, and appends to the caller's list.
// The adjacent and related searches share one weighted pick and differ only in which relations
// they accept. Both searches skip related parts that have no definition or are marked missing.
const caste_body_partst *strike_part_def(const unitst &u, int16_t part)
{
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return nullptr;
    return u.body->body_parts[size_t(part)];
}

bool strike_part_missing(const unitst &u, int16_t part)
{
    return part >= 0 && size_t(part) < u.body_part_status.size() &&
           (u.body_part_status[size_t(part)] & BODY_PART_STATUS_MISSING);
}

// `in_progress` holds the parts whose covering parts are being gathered, so a
// body whose parts surround each other cannot recurse without end.
void collect_covering_parts(const unitst &u, int16_t part, std::vector<int16_t> &parts, std::vector<int16_t> &in_progress)
{
    const caste_body_partst *bp = strike_part_def(u, part);
    if (!bp) return;
    in_progress.push_back(part);
    // The relation lists are parallel, so only indexes present in all three are read.
    const size_t n = std::min({bp->relation_type.size(), bp->relation_part.size(), bp->relation_extent.size()});
    for (size_t i = n; i-- > 0;) {
        if (bp->relation_type[i] != BODY_PART_RELATION_SURROUNDED_BY) continue;
        // The extent acts as a percent chance: at 30, rolls 0 to 29 follow the link and 30 or more
        // skip it. The roll comes before the checks below, so even a missing part uses up a random
        // number.
        if (int32_t(random_below(100)) >= bp->relation_extent[i]) continue;
        const int16_t other = bp->relation_part[i];
        if (!strike_part_def(u, other) || strike_part_missing(u, other)) continue;
        if (std::find(parts.begin(), parts.end(), other) != parts.end()) continue;
        if (std::find(in_progress.begin(), in_progress.end(), other) != in_progress.end()) continue;
        collect_covering_parts(u, other, parts, in_progress);
    }
    in_progress.pop_back();
    // Added after the recursion, so covering parts precede what they cover and the struck part
    // comes last. If A is surrounded by B and B by C, and both rolls succeed, the list gains C, B,
    // A.
    parts.push_back(part);
}

bool is_adjacent_part_relation(int16_t relation)
{
    return relation == BODY_PART_RELATION_ABOVE || relation == BODY_PART_RELATION_BELOW ||
           relation == BODY_PART_RELATION_IN_FRONT || relation == BODY_PART_RELATION_BEHIND;
}

template <typename Accept>
void pick_weighted_related_part(const unitst &u, int16_t part, int16_t &out_part, int16_t &out_relation, Accept accept)
{
    // Both outputs stay -1 when the part has no definition or no candidate has a positive weight.
    out_part = -1;
    out_relation = -1;
    const caste_body_partst *bp = strike_part_def(u, part);
    if (!bp) return;
    const size_t n = std::min(bp->relation_type.size(), bp->relation_part.size());
    auto candidate = [&](size_t i) {
        const int16_t other = bp->relation_part[i];
        return accept(bp->relation_type[i]) && strike_part_def(u, other) && !strike_part_missing(u, other);
    };
    int64_t sum = 0;
    // Negative weights count as zero here and in the walk below; the two must agree, or the draw
    // could miss every candidate.
    for (size_t i = 0; i < n; ++i)
        if (candidate(i)) sum += std::max(0, u.get_part_target_weight(bp->relation_part[i]));
    if (sum <= 0) return;
    const int64_t r = sum < 2 ? 0 : int64_t(random_below(uint32_t(std::min<int64_t>(sum, INT32_MAX))));
    int64_t running = 0;
    // With weights 10 at index 0 and 30 at index 1, the sum is 40. The walk starts at index 1, so
    // draws 0 to 29 choose it and 30 to 39 choose index 0. A candidate of weight zero is never
    // chosen, because it cannot push the running total past the draw.
    for (size_t i = n; i-- > 0;) {
        if (!candidate(i)) continue;
        running += std::max(0, u.get_part_target_weight(bp->relation_part[i]));
        if (running > r) {
            out_part = bp->relation_part[i];
            out_relation = bp->relation_type[i];
            return;
        }
    }
}

} // namespace

void unitst::find_covering_parts(int16_t part, std::vector<int16_t> &parts)
{
    // The caller's list is not cleared, and parts already in it are not gathered again as covering
    // parts.
    std::vector<int16_t> in_progress;
    collect_covering_parts(*this, part, parts, in_progress);
}

void unitst::pick_adjacent_part(int16_t part, int16_t &out_part, int16_t &out_relation)
{
    pick_weighted_related_part(*this, part, out_part, out_relation, is_adjacent_part_relation);
}

void unitst::pick_related_part(int16_t part, int16_t &out_part, int16_t relation)
{
    int16_t ignored = -1;
    pick_weighted_related_part(*this, part, out_part, ignored, [relation](int16_t r) { return r == relation; });
}

// The tag's first number divides the target's resistance and its second
// multiplies it: a caste weak to a material names it with a large first
// number.
void unitst::get_material_force_multiplier(int32_t &divisor, int32_t &multiplier, int16_t mat_type,
                                           int32_t mat_index) const
{
    divisor = 1;
    multiplier = 1;
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    if (!c) return;
    divisor = c->general_material_force_multiplier;
    multiplier = c->general_material_force_divisor;
    // A negative material type matches no specific entry, so the caste's general pair stands.
    if (mat_type < 0) return;
    for (const caste_material_force_multiplierst *m : c->material_force_multipliers) {
        // Type and index must both match exactly, and the first match replaces the general pair
        // rather than combining with it.
        if (m->mat_type != mat_type || m->mat_index != mat_index) continue;
        divisor = m->multiplier;
        multiplier = m->divisor;
        return;
    }
}
