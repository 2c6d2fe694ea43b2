/*
 * Picks the interface picture for a body part and works out the trade list's rectangle. A part's
 * own flags are tried first, in a fixed order. A limb without such a flag is then classed by what
 * hangs from it, found by walking up the parent links, and whatever is left gets the internal
 * picture.
 */
#include "adventure/combat_panels.h"

#include "defs/caste_body.h"
#include "render/screen.h"
#include "units/unit.h"

namespace {

using icon = interface_icon;

// Whether a part with `flag` hangs, through limbs only, from `limb`.
bool hangs_from(const std::vector<caste_body_partst *> &parts, int32_t limb, int32_t flag)
{
    const int32_t n = int32_t(parts.size());
    // Parts are followed through their parent links, so the search starts at the flagged parts and
    // climbs. For a grasping hand on a lower arm on an upper arm, asking about the upper arm
    // passes the lower arm, a limb, and succeeds at the next step.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (!parts[size_t(i)]->flags.is_set(flag))
            continue;
        // A chain of parents is bounded by the body: no walk goes round a loop.
        int32_t at = i;
        for (int32_t steps = 0; steps < n; ++steps) {
            const int32_t parent = parts[size_t(at)]->parent;
            if (parent == limb)
                return true;
            // The root or a parent that is no limb ends this climb, but the next flagged part is
            // still tried.
            if (parent < 0 || parent >= n || !parts[size_t(parent)]->flags.is_set(BODY_PART_FLAG_LIMB))
                break;
            at = parent;
        }
    }
    return false;
}

} // namespace

interface_icon get_body_part_combat_icon(const unitst &unit, int16_t body_part)
{
    if (!unit.body || body_part < 0 || body_part >= int32_t(unit.body->body_parts.size()))
        return icon::COMBAT_ICON_BP_INTERNAL;
    const std::vector<caste_body_partst *> &parts = unit.body->body_parts;
    const flagarrayst &flags = parts[size_t(body_part)]->flags;
    static const struct {
        int32_t flag;
        icon picture;
    } by_flag[] = {
        {BODY_PART_FLAG_HEAD, icon::COMBAT_ICON_BP_HEAD},
        {BODY_PART_FLAG_UPPERBODY, icon::COMBAT_ICON_BP_UPPERBODY},
        {BODY_PART_FLAG_LOWERBODY, icon::COMBAT_ICON_BP_LOWERBODY},
        {BODY_PART_FLAG_GRASP, icon::COMBAT_ICON_BP_GRASP},
        {BODY_PART_FLAG_STANCE, icon::COMBAT_ICON_BP_STANCE},
        {BODY_PART_FLAG_THOUGHT, icon::COMBAT_ICON_BP_THOUGHT},
        {BODY_PART_FLAG_CIRCULATION, icon::COMBAT_ICON_BP_CIRCULATION},
        {BODY_PART_FLAG_BREATHE, icon::COMBAT_ICON_BP_BREATHE},
        {BODY_PART_FLAG_NERVOUS, icon::COMBAT_ICON_BP_NERVOUS},
        {BODY_PART_FLAG_GUTS, icon::COMBAT_ICON_BP_GUTS},
        {BODY_PART_FLAG_THROAT, icon::COMBAT_ICON_BP_THROAT},
        {BODY_PART_FLAG_SIGHT, icon::COMBAT_ICON_BP_SIGHT},
        {BODY_PART_FLAG_SMELL, icon::COMBAT_ICON_BP_SMELL},
        {BODY_PART_FLAG_HEAR, icon::COMBAT_ICON_BP_HEAR},
        {BODY_PART_FLAG_DIGIT, icon::COMBAT_ICON_BP_DIGIT},
        {BODY_PART_FLAG_JOINT, icon::COMBAT_ICON_BP_JOINT},
        {BODY_PART_FLAG_FLIER, icon::COMBAT_ICON_BP_FLIER},
    };
    // The first match wins, so the table's order is the priority: a part flagged both GRASP and
    // DIGIT shows the grasp picture.
    for (const auto &f : by_flag)
        if (flags.is_set(f.flag))
            return f.picture;
    if (!flags.is_set(BODY_PART_FLAG_LIMB))
        return icon::COMBAT_ICON_BP_INTERNAL;
    // A limb that carries both kinds of part counts as a grasping one.
    if (hangs_from(parts, body_part, BODY_PART_FLAG_GRASP))
        return icon::COMBAT_ICON_BP_LIMB_GRASP;
    if (hangs_from(parts, body_part, BODY_PART_FLAG_STANCE))
        return icon::COMBAT_ICON_BP_LIMB_STANCE;
    return icon::COMBAT_ICON_BP_INTERNAL;
}

void get_trade_list_rect(int32_t a, int32_t b, int32_t &left, int32_t &right, int32_t &top,
                         int32_t &bottom)
{
    // With a = 10, b = 100 and 60 rows the list spans columns 25 to 96 and rows 4 to 55.
    left = a + 15;
    right = b - 4;
    top = 4;
    bottom = gps.rows - 5;
}
