// Settling an item held by several units at once.

#include "objects/item_owner_possession.h"

#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_body_part_name.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t ANN_RESOLVE_SHARED_ITEMS = 239;
constexpr int16_t ROLL_WRESTLING = 6;

// The first entry of the unit's inventory in which the item is stuck.
const unit_inventory_itemst *stuck_entry(const unitst &unit, const itemst &item)
{
    for (const unit_inventory_itemst *entry : unit.inventory)
        if (entry && entry->item == &item && entry->mode == INVENTORY_STUCK_IN) return entry;
    return nullptr;
}

std::string part_name(const unitst &unit, const unit_inventory_itemst &entry)
{
    std::string out;
    unit_body_part_name(unit, out, entry.body_part_id, -1, BODY_PART_NAME_AS_COUNTED);
    return out;
}

}  // namespace

// Settles the holding whatever the report arguments say; they affect only the announcement at the
// end.
void report_possession_change(itemst &item, bool gained, bool report, bool report_uninvolved)
{
    std::vector<unitst *> holders;
    unitst *adventurer = nullptr;
    // Holders are gathered in a list of their own first, so the letting go further down does not
    // depend on walking the item's references.
    for (size_t i = item.general_refs.size(); i-- > 0;) {
        general_refst *ref = item.general_refs[i];
        if (ref->get_type() != GENERAL_REF_UNIT_HOLDER) continue;
        unitst *unit = ref->get_unit();
        if (!unit) continue;
        holders.push_back(unit);
        // Set only if the adventurer is among the holders, so null later means "not involved".
        if (gamemode == GAMEMODE_ADVENTURE && unit == world.adventurer) adventurer = unit;
    }
    if (holders.empty()) return;

    std::vector<int32_t> scores;
    int32_t best = -1;
    for (unitst *unit : holders) {
        // A unit the item is stuck in makes no roll and scores 0, so it keeps the item only if
        // nobody rolls higher, and then perhaps by a tie.
        const int32_t score = stuck_entry(*unit, item)
                                  ? 0
                                  : unit->compute_skill_roll(ROLL_WRESTLING, 31, 15, 50, 3, nullptr, nullptr, 9, -1, -1);
        scores.push_back(score);
        if (score > best) best = score;
    }
    // Scores of 0, 14 and 14 leave two candidates, and chance picks one. A clear winner is taken
    // directly, without drawing a random number.
    std::vector<unitst *> best_holders;
    for (size_t i = 0; i < holders.size(); ++i)
        if (scores[i] == best) best_holders.push_back(holders[i]);
    unitst *keeper = best_holders.size() == 1 ? best_holders[0]
                                              : best_holders[random_below((uint32_t)best_holders.size())];

    // Where the item was stuck in the adventurer, read before letting go.
    std::string adventurer_part;
    if (adventurer)
        if (const unit_inventory_itemst *entry = stuck_entry(*adventurer, item))
            adventurer_part = part_name(*adventurer, *entry);
    unitst *loser = nullptr;
    // The keeper never lets go, so its inventory entry stays as it was. With several losers, only
    // the last one is remembered for the announcement.
    for (unitst *unit : holders) {
        if (unit == keeper) continue;
        unit->move_inventory_item(&item);
        loser = unit;
    }
    // Noted only after the others have let go. The two tests are separate because an item can be
    // an artifact, contain one, or both.
    if (item.flags & ITEM_FLAG_ARTIFACT) keeper->note_artifact_taken(&item);
    if (item.flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) keeper->note_artifacts_in_container_taken(&item);

    // With reporting on, a case involving the adventurer passes regardless of report_uninvolved;
    // that argument matters only for other units.
    if (!report || (!adventurer && !report_uninvolved)) return;
    if (!is_announcement_shown(d_init.announcement_flags, ANN_RESOLVE_SHARED_ITEMS)) return;
    std::string name;
    item.get_full_name(name, 0, 0);
    std::string text;
    if (adventurer) {
        // The order sets the priority: a gain is reported as such even if the item was also stuck
        // in the adventurer.
        if (keeper == adventurer) {
            if (gained) text = "You gain possession of the " + name + ".";
            else if (!adventurer_part.empty()) text = "The " + name + " remains stuck in your " + adventurer_part + ".";
            else text = "You maintain possession of the " + name + ".";
        } else if (!adventurer_part.empty()) {
            text = "The " + name + " is torn from your " + adventurer_part + ".";
        } else {
            text = "You've lost possession of the " + name + ".";
        }
    } else {
        std::string who;
        keeper->get_name_for_text(who, true, true);
        // Can be looked up this late because the keeper still has the item. The adventurer's body
        // part had to be read earlier, as a losing adventurer no longer has the entry by now.
        const unit_inventory_itemst *stuck = stuck_entry(*keeper, item);
        if (gained) {
            text = who + " gains possession of the " + name + ".";
        } else if (stuck) {
            std::string inner;
            keeper->get_name_for_text(inner, true, false);
            text = "The " + name + " remains stuck in " + inner + "'s " + part_name(*keeper, *stuck) + ".";
        } else {
            text = who + " maintains possession of the " + name + ".";
        }
    }
    announcement_requestst request;
    request.type = ANN_RESOLVE_SHARED_ITEMS;
    request.color = 5;
    request.bright = 1;
    request.pos = {keeper->pos.x, keeper->pos.y, keeper->pos.z};
    request.unit_a = keeper;
    // Null when the item had a single holder, as then nobody lost it.
    request.unit_d = loser;
    add_announcement(world.reports, text, request);
}
