// What a unit holds, kept consistent with its body: taking an entry out of the
// inventory with the effects of medical and walking aids, letting go of what
// the body can no longer hold, the hauled item, the best armour, the items
// that can block or parry, getting up, and trampling grass.
#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/history_event_artifacts.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/combat/wrestling.h"
#include "units/item_theft.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/standing_orders.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// These three bits live in the status word of a body part. add_inventory_item sets them when the
// matching aid goes on a part, and remove_inventory_item clears them again, so the item type and
// mode tested in the two methods must stay paired.
constexpr uint32_t BODY_PART_SPLINTED = 1u << 12;
constexpr uint32_t BODY_PART_BANDAGED = 1u << 13;
constexpr uint32_t BODY_PART_IN_CAST = 1u << 14;
// Both bits are cleared together whenever a worn or wrapped entry is added or removed.
constexpr uint32_t UNIT_FLAGS2_WORN_CACHES = (1u << 21) | (1u << 24);
constexpr int16_t ANNOUNCEMENT_LOSE_HOLD_OF_ITEM = 118;

// Jobs a unit goes on with even when it can hold nothing.
bool job_survives_losing_grasp(int16_t type)
{
    switch (type) {
    case 17:   // Eat
    case 19:   // Drink
    case 20:
    case 23:   // Sleep
    case 27:   // Hunt for small creature
    case 50:   // Rest
    case 206:  // Clean self
        return true;
    // A type that is not listed, a newly added one included, is cancelled as too injured by
    // drop_unholdable_items once no usable grasp is left.
    default:
        return false;
    }
}

// The id lists are kept ascending without duplicates, because every lookup here is a binary
// search. Inserting 5 into {3, 7} gives {3, 5, 7}; inserting 7 changes nothing.
void sorted_insert_unique(std::vector<int32_t> &list, int32_t id)
{
    auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end() || *at != id) list.insert(at, id);
}

// An id that is absent leaves the list as it was, so callers need not check first.
void sorted_erase(std::vector<int32_t> &list, int32_t id)
{
    auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at != list.end() && *at == id) list.erase(at);
}

// Needs an ascending list; on an unsorted one the binary search can miss an id that is there.
bool sorted_contains(const std::vector<int32_t> &list, int32_t id)
{
    return std::binary_search(list.begin(), list.end(), id);
}

// Shared by blocking and parrying. It appends to both vectors without clearing them, so rolls[i]
// belongs to items[i] as long as the caller passes them in with equal length. The excluded ids
// must be sorted.
void collect_rolls(unitst &u, std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                   const std::vector<int32_t> &excluded, bool parry)
{
    if (u.counters_over_limits() || u.undead_info) return;
    for (unit_inventory_itemst *entry : u.inventory) {
        // Only what is held in a grasp counts, so a shield that is worn or hauled gives no roll.
        if (entry->mode != INVENTORY_WEAPON || !entry->item) continue;
        itemst *item = entry->item;
        const int32_t value = parry ? item->get_parry_value() : item->get_block_value();
        if (value <= 0 || sorted_contains(excluded, item->id)) continue;
        // A block value goes into the roll one higher than the item reports, a parry value as it
        // is: a value of 1 is rolled as 2 for a block and as 1 for a parry.
        rolls.push_back(u.compute_skill_roll(parry ? 8 : 7, parry ? value : value + 1, 15, 20, 0, item, nullptr, 3, -1, -1));
        items.push_back(item);
        // Each item that gives a roll is counted as used here, whether or not the caller ends up
        // picking its roll.
        item->add_use_count();
        u.count_item_use(item);
    }
}

// Whether another unit than `self` holds the item (a unit-holder reference
// naming it).
bool item_held_by_other(const unitst &self, const itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != self.id) return true;
    return false;
}

} // namespace

// Deletes the entry but not the item, which is left in no inventory of this unit and in no place
// on the map. The methods that drop things call release_item afterwards to finish the job. Indexes
// above the removed one shift down by one, so loops that call this run from the end.
void unitst::remove_inventory_item(int32_t index)
{
    if (index < 0 || index >= (int32_t)inventory.size() || world.items.all_items.empty()) return;
    unit_inventory_itemst *entry = inventory[(size_t)index];
    itemst *item = entry->item;
    // The flag also stands for being held by a unit, so it has to stay while a second unit still
    // has a grip on the same item.
    if (item && !item_held_by_other(*this, *item)) item->flags &= ~ITEM_FLAG_IN_CONTAINER;
    if (entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_WRAPPED) flags2 &= ~UNIT_FLAGS2_WORN_CACHES;
    if (entry->mode == INVENTORY_STUCK_IN) flags3 &= ~UNIT_FLAGS3_WORN_CHANGED;
    flags3 &= ~UNIT_FLAGS3_INVENTORY_CHANGED;
    flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED;
    if (item) item->remove_general_ref(GENERAL_REF_UNIT_HOLDER, id);

    // A medical or walking aid leaves its mark only when it was the last one
    // of its kind on the part.
    const int16_t type = item ? item->get_type() : (int16_t)ITEM_TYPE_NONE;
    // The entry being removed is still in the list at this point and is skipped by its index. This
    // check therefore has to come before the erase below.
    auto another_of_kind = [&](int16_t mode, bool same_part) {
        for (size_t i = 0; i < inventory.size(); ++i) {
            const unit_inventory_itemst *other = inventory[i];
            if ((int32_t)i == index || other->mode != mode || !other->item) continue;
            if (other->item->get_type() != type) continue;
            if (same_part && other->body_part_id != entry->body_part_id) continue;
            return true;
        }
        return false;
    };
    const int16_t part = entry->body_part_id;
    // With two splints on part 4, taking off the first finds the other and keeps the splinted bit;
    // taking off the second finds none and clears it. A splint on part 5 would not count for part
    // 4.
    if (part >= 0 && (size_t)part < body_part_status.size() && !another_of_kind(entry->mode, true)) {
        if (type == ITEM_TYPE_SPLINT && entry->mode == INVENTORY_WORN) body_part_status[(size_t)part] &= ~BODY_PART_SPLINTED;
        if (type == ITEM_TYPE_CLOTH && entry->mode == INVENTORY_WRAPPED) body_part_status[(size_t)part] &= ~BODY_PART_BANDAGED;
        if (type == ITEM_TYPE_ORTHOPEDIC_CAST && entry->mode == INVENTORY_WRAPPED)
            body_part_status[(size_t)part] &= ~BODY_PART_IN_CAST;
    }
    // Unlike the aids above, a crutch is looked for on the whole body: one in the other hand keeps
    // the crutch flag up.
    if (part >= 0 && type == ITEM_TYPE_CRUTCH && entry->mode == INVENTORY_WEAPON &&
        !another_of_kind(INVENTORY_WEAPON, false)) {
        flags3 &= ~UNIT_FLAGS3_CRUTCH;
        flags3 |= UNIT_FLAGS3_BODY_CACHES_STALE;
    }

    // Copied because the entry is gone after the next line and the set bookkeeping below still
    // needs its mode.
    const int16_t mode = entry->mode;
    delete entry;
    inventory.erase(inventory.begin() + index);

    // Equipment that leaves is booked against the current item set: an item of the set becomes
    // missing, any other stops being an extra. Hauled things and things stuck in or sewn into the
    // body are no equipment, so they change neither list.
    if (item && mode != INVENTORY_HAULED && mode != INVENTORY_STUCK_IN && mode != INVENTORY_SEWN_INTO) {
        bool still_carried = false;
        for (const unit_inventory_itemst *other : inventory)
            if (other->item == item && other->mode != INVENTORY_HAULED && other->mode != INVENTORY_STUCK_IN &&
                other->mode != INVENTORY_SEWN_INTO)
                still_carried = true;
        // One item can have several entries; the lists change when its last equipment entry goes.
        if (!still_carried) {
            // The mask keeps the index within 0 to 3, so an index of 5 reads set 1.
            const std::vector<int32_t> &set = item_sets[item_set_index & 3];
            if (sorted_contains(set, item->id)) sorted_insert_unique(missing_set_items, item->id);
            else sorted_erase(extra_item_ids, item->id);
        }
    }
    flags3 &= ~UNIT_FLAGS3_INVENTORY_CHANGED;
}

// Takes out every entry of the item and puts it on the ground at the unit's position, unless
// another unit holds it too. The item must not be null; drop_inventory_item does the same and
// accepts null.
void unitst::move_inventory_item(itemst *item)
{
    for (int32_t i = (int32_t)inventory.size() - 1; i >= 0; --i)
        if (inventory[(size_t)i]->item == item) remove_inventory_item(i);
    release_item(item, true, true);
}

// Picks the usable grasping part that holds the fewest things, or -1 if there is none. With
// allow_busy off, a part that already holds something is passed over. It relies on
// body_part_usable being current and, being const, does not refresh it; callers run
// update_body_capability_flags first.
int16_t unitst::choose_body_part_for_item(bool allow_busy, itemst *item, int16_t excluded) const
{
    if (!body) return -1;
    const size_t n = body->body_parts.size();
    std::vector<int32_t> held(n, 0);
    for (const unit_inventory_itemst *entry : inventory)
        if (entry->mode == INVENTORY_WEAPON && entry->body_part_id >= 0 && (size_t)entry->body_part_id < n)
            ++held[(size_t)entry->body_part_id];
    std::vector<int16_t> least;
    int32_t lowest = INT32_MAX;
    for (size_t i = n; i-- > 0;) {
        if ((int16_t)i == excluded || !body->body_parts[i]->flags.is_set(BODY_PART_FLAG_GRASP)) continue;
        if (i >= body_part_usable.size() || !body_part_usable[i]) continue;
        if (!allow_busy && held[i] > 0) continue;
        // A lower count throws away the candidates gathered so far, and an equal count joins them.
        // With counts of 1, 0 and 0 on three grasps, the two empty ones remain.
        if (held[i] < lowest) {
            lowest = held[i];
            least.clear();
        }
        if (held[i] == lowest) least.push_back((int16_t)i);
    }
    if (item) {
        // A weapon goes to the preferred hand, anything else to another one.
        const bool weapon = item->get_type() == ITEM_TYPE_WEAPON;
        // The filter applies among the least loaded parts only. If it leaves nothing, the
        // unfiltered list stands, so a weapon still goes to the other hand when the preferred one
        // is fuller or unusable.
        std::vector<int16_t> preferred;
        for (int16_t part : least)
            if ((part == preferred_grasp_part) == weapon) preferred.push_back(part);
        if (!preferred.empty()) least = std::move(preferred);
    }
    if (least.empty()) return -1;
    // A single candidate is returned without a random draw, so the random sequence advances only
    // when there is a real tie.
    return least.size() == 1 ? least[0] : least[(size_t)random_below((uint32_t)least.size())];
}

// Checks each entry against the present state of the body. An entry stays, moves to a free hand,
// or is dropped with its message, forbid order and list upkeep. The job is cancelled at the end.
void unitst::drop_unholdable_items()
{
    if (flags3 & UNIT_FLAGS3_GHOST) return;
    update_body_capability_flags();
    // Read after the refresh above and kept for the whole pass, so every entry and the job are
    // judged by the same count.
    const int16_t grasps = usable_grasp_count;
    const bool cancel = current_job && !job_survives_losing_grasp(current_job->job_type) && grasps == 0;

    // Runs from the end because letting go erases entries.
    for (int32_t i = (int32_t)inventory.size() - 1; i >= 0; --i) {
        unit_inventory_itemst *entry = inventory[(size_t)i];
        const int16_t part = entry->body_part_id;
        auto part_missing = [&](int16_t p) {
            return p >= 0 && (size_t)p < body_part_status.size() && (body_part_status[(size_t)p] & BODY_PART_STATUS_MISSING);
        };
        bool let_go = false, forbid_orders = false;
        switch (entry->mode) {
        case INVENTORY_HAULED:
            // Losing all grasps does not part these three kinds of creature from what they haul.
            let_go = grasps == 0 && !has_caste_flag(CASTE_RAW_FLAG_PACK_ANIMAL) &&
                     !has_caste_flag(CASTE_RAW_FLAG_CURIOUS_BEAST) &&
                     !has_caste_flag(CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER);
            break;
        case INVENTORY_WORN:
        case INVENTORY_PIERCING:
        case INVENTORY_FLASK:
        case INVENTORY_WRAPPED:
        case INVENTORY_STUCK_IN:
        case INVENTORY_SEWN_INTO:
        case INVENTORY_STRAPPED: {
            let_go = part_missing(part);
            // A flask also needs something worn or wrapped on the same part to hang from, so it
            // falls even from a sound part once that is bare.
            if (!let_go && entry->mode == INVENTORY_FLASK) {
                bool under = false;
                for (const unit_inventory_itemst *other : inventory)
                    if ((other->mode == INVENTORY_WORN || other->mode == INVENTORY_WRAPPED) &&
                        other->body_part_id == part)
                        under = true;
                let_go = !under;
            }
            forbid_orders = true;
            break;
        }
        case INVENTORY_WEAPON: {
            // A hand that still works keeps its item, however many things it holds.
            const bool usable = part >= 0 && (size_t)part < body_part_usable.size() && body_part_usable[(size_t)part];
            if (usable) break;
            // Looks for an empty hand only. A sword in a crippled right hand passes to the left if
            // that is free; if the left holds a shield, its count is 1, no part is found and the
            // sword falls.
            const int16_t other = choose_body_part_for_item(false, entry->item, -1);
            if (other >= 0) {
                entry->body_part_id = other;
                break;
            }
            let_go = true;
            forbid_orders = true;
            break;
        }
        default:
            break;
        }
        if (!let_go) continue;
        itemst *item = entry->item;
        // Things stuck in or sewn into a lost part go with it without a message.
        if (item && entry->mode != INVENTORY_STUCK_IN && entry->mode != INVENTORY_SEWN_INTO &&
            is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_LOSE_HOLD_OF_ITEM)) {
            std::string text, item_name;
            get_name_for_text(text);
            // The verb has to agree with the name put in front of it, which for the player's own
            // adventurer takes the plain form.
            text += (gamemode == GAMEMODE_ADVENTURE && world.adventurer == this) ? " lose" : " loses";
            text += " hold of the ";
            item->get_full_name(item_name, 0, -1);
            text += item_name;
            text += ".";
            announcement_requestst request;
            request.type = ANNOUNCEMENT_LOSE_HOLD_OF_ITEM;
            request.color = 6;
            request.pos = {pos.x, pos.y, pos.z};
            request.display_time = 2000;
            request.unit_a = this;
            add_announcement(world.reports, text, request);
        }
        // Hauled items do not set forbid_orders, so a load that slips from a hauler stays free for
        // others to pick up.
        if (item && gamemode == GAMEMODE_KEEPSTEAD && forbid_orders) {
            const uint8_t order = is_player_civ_member() ? standingorder_autoforbid_your_items
                                                         : standingorder_autoforbid_other_items;
            if (forbid_order_applies(order)) item->forbid();
        }
        if (item) {
            // The list cleanup has to follow this call: removing the entry can put the item into
            // missing_set_items, and the unit would then count as missing something it has given
            // up for good.
            move_inventory_item(item);
            sorted_erase(missing_set_items, item->id);
            sorted_erase(pending_item_ids, item->id);
            for (auto &set : item_sets) sorted_erase(set, item->id);
        } else {
            // An entry without an item cannot go through move_inventory_item, whose release step
            // dereferences the item, so it is deleted here directly.
            delete entry;
            inventory.erase(inventory.begin() + i);
        }
        item_list_flags |= 1;
        // The call above may have removed several entries of the same item. Capping the index at
        // the new size makes the next step land on the last entry at most. Some entries may be
        // looked at twice, but none is skipped.
        i = std::min(i, (int32_t)inventory.size());
    }
    // Decided before the loop but carried out after it, when the items have already been let go.
    if (cancel) {
        job_cancel_reasonst reason;
        reason.kind = JOB_CANCEL_TOO_INJURED;
        cancel_job(false, 0, true, &reason);
    }
}

// Returns the item of the first hauled entry; further hauled entries are not looked at.
itemst *unitst::get_hauled_item() const
{
    for (const unit_inventory_itemst *entry : inventory)
        if (entry->mode == INVENTORY_HAULED) return entry->item;
    return nullptr;
}

// Counts worn and wrapped entries, so armour that is hauled or held in a hand adds nothing. The
// result is 0 without armour.
int16_t unitst::get_best_armor_level() const
{
    int16_t best = 0;
    for (const unit_inventory_itemst *entry : inventory)
        if ((entry->mode == INVENTORY_WORN || entry->mode == INVENTORY_WRAPPED) && entry->item)
            best = std::max(best, entry->item->get_armor_level());
    return best;
}

void unitst::collect_block_rolls(std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                                 const std::vector<int32_t> &excluded)
{
    collect_rolls(*this, rolls, items, excluded, false);
}

void unitst::collect_parry_rolls(std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                                 const std::vector<int32_t> &excluded)
{
    collect_rolls(*this, rolls, items, excluded, true);
}

// A unit with stance parts needs more than half of them usable, rounded down. With 2 it needs
// both, or one and a crutch (1 + 1 > 1); with 4 it needs 3. A unit with no stance parts at all
// passes, and a ghost passes before its body is looked at.
bool unitst::can_stand_up()
{
    if (profession == PROFESSION_BABY || counters_over_limits()) return false;
    if (flags3 & UNIT_FLAGS3_GHOST) return true;
    update_body_capability_flags();
    const int32_t a = stance_part_count;
    int32_t b = usable_stance_count;
    if (a == 0) return true;
    // The crutch stands in for one lost part, but not for a creature with a single stance part.
    if ((flags3 & UNIT_FLAGS3_CRUTCH) && a >= 2) ++b;
    return b > a / 2;
}

// Gathering plants or being hidden leaves the grass unharmed; otherwise the caste decides, and an
// unknown caste gives 0.
int16_t unitst::get_grass_trample() const
{
    if ((current_job && current_job->job_type == JOB_GATHER_PLANTS) || (flags1 & UNIT_FLAGS1_HIDDEN)) return 0;
    const caste_rawst *raw = world.raws.creatures.get_caste(race, caste);
    return raw ? raw->grasstrample : 0;
}

namespace {

// The upper half of one SplitMix64 output: a fixed draw per seed, so that a
// pet sits on the same spot whoever carries it.
uint32_t splitmix_upper(int64_t seed)
{
    // The arithmetic is meant to wrap around in 64 bits, hence the unsigned type. A different
    // constant or shift would move carried pets to other spots.
    uint64_t z = (uint64_t)seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (uint32_t)(z >> 32);
}

// remove_inventory_item tests the same three modes inline. The two have to agree, or an item could
// enter the set lists on pickup and not leave them on removal.
bool counts_as_equipment(int16_t mode)
{
    return mode != INVENTORY_HAULED && mode != INVENTORY_STUCK_IN && mode != INVENTORY_SEWN_INTO;
}

// The part's name as the inventory shows it: plural for a counted part,
// "body part" without a name or a part.
std::string inventory_part_name(const unitst &u, int16_t part)
{
    if (!u.body || part < 0 || (size_t)part >= u.body->body_parts.size()) return "body part";
    const caste_body_partst &p = *u.body->body_parts[(size_t)part];
    // A counted part without a plural name falls back to its singular name, and the generic words
    // are used only when it has neither.
    if (p.number > 1 && !p.name_plural.empty()) return p.name_plural[0];
    if (!p.name_singular.empty()) return p.name_singular[0];
    return p.number >= 2 ? "body parts" : "body part";
}

} // namespace

// Creates the entry, which the inventory owns: the returned pointer is good until
// remove_inventory_item deletes it. The item must not be null. An insert position that is negative
// or past the end appends.
unit_inventory_itemst *unitst::add_inventory_item(itemst *item, int16_t mode, int16_t body_part, int32_t insert_at,
                                                  bool notify)
{
    (void)notify;
    // A held item without a given part gets the least loaded usable hand, even a busy one. With no
    // usable hand it is hauled instead and its part stays -1, which also keeps it out of the
    // held-item steps below.
    if (mode == INVENTORY_WEAPON && body_part == -1) {
        update_body_capability_flags();
        body_part = choose_body_part_for_item(true, item, -1);
        if (body_part == -1) mode = INVENTORY_HAULED;
    }
    // A web taken up is a made thread from now on.
    item->flags &= ~ITEM_FLAG_WEB;
    item->flags |= ITEM_FLAG_IN_CONTAINER;
    // Both artifact notes come before the holder reference and the entry are added, so the held-by
    // check in note_artifact_taken sees the state from before the pickup.
    if (item->flags & ITEM_FLAG_ARTIFACT) note_artifact_taken(item);
    if (item->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) note_artifacts_in_container_taken(item);
    item->add_general_ref(GENERAL_REF_UNIT_HOLDER, id);

    auto *entry = new unit_inventory_itemst();
    entry->item = item;
    entry->mode = mode;
    entry->body_part_id = body_part;
    if (mode == INVENTORY_PET) {
        // The seed depends on the item's id alone, and describe_inventory_entry derives the spot
        // from it.
        entry->pet_seed = (int32_t)splitmix_upper((int64_t)item->id);
        flags4 |= UNIT_FLAGS4_CARRIES_PET;
    }
    if (insert_at >= 0 && (size_t)insert_at < inventory.size()) inventory.insert(inventory.begin() + insert_at, entry);
    else inventory.push_back(entry);

    const int16_t type = item->get_type();
    // Set for a splint, bandage, cast or crutch in use, which keeps medical aids out of the item
    // set lists below.
    bool aid = false;
    if (body_part >= 0 && (size_t)body_part < body_part_status.size()) {
        uint32_t &status = body_part_status[(size_t)body_part];
        if (type == ITEM_TYPE_SPLINT && mode == INVENTORY_WORN) status |= BODY_PART_SPLINTED, aid = true;
        if (type == ITEM_TYPE_CLOTH && mode == INVENTORY_WRAPPED) status |= BODY_PART_BANDAGED, aid = true;
        if (type == ITEM_TYPE_ORTHOPEDIC_CAST && mode == INVENTORY_WRAPPED) status |= BODY_PART_IN_CAST, aid = true;
    }
    if (type == ITEM_TYPE_CRUTCH && mode == INVENTORY_WEAPON) {
        flags3 |= UNIT_FLAGS3_BODY_CACHES_STALE | UNIT_FLAGS3_CRUTCH;
        aid = true;
    }
    // A goblet in the hand gets its own flag and, like the aids, is not booked as an extra item.
    if (type == ITEM_TYPE_GOBLET && mode == INVENTORY_WEAPON) {
        flags4 |= UNIT_FLAGS4_HOLDS_GOBLET;
    } else if (counts_as_equipment(mode) && !aid) {
        // The counterpart of the bookkeeping in remove_inventory_item: an item now carried is no
        // longer missing, and it is an extra if the current set does not name it.
        sorted_erase(missing_set_items, item->id);
        if (!sorted_contains(item_sets[item_set_index & 3], item->id)) sorted_insert_unique(extra_item_ids, item->id);
    }
    if (item->flags & ITEM_FLAG_ON_GROUND) item->leave_ground(true, true);
    item->flags &= ~ITEM_FLAG_IN_TILE_RECORD;
    if (mode == INVENTORY_WORN || mode == INVENTORY_WRAPPED) flags2 &= ~UNIT_FLAGS2_WORN_CACHES;
    if (mode == INVENTORY_STUCK_IN) flags3 &= ~UNIT_FLAGS3_WORN_CHANGED;
    flags3 &= ~UNIT_FLAGS3_INVENTORY_CHANGED;
    if (gamemode == GAMEMODE_ADVENTURE) flags3 |= UNIT_FLAGS3_ADVENTURE_INVENTORY;
    flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED | UNIT_FLAGS4_INVENTORY_ADDED;
    if (const auto *grants = item->get_interaction_grants(); grants && !grants->empty())
        flags4 |= UNIT_FLAGS4_ITEM_GRANTS_ADDED;
    return entry;
}

// Ends the item's other ties to this unit: its container, ammunition nocked in it and wrestling
// grips made with it. It does not touch the item's inventory entries, so the callers here remove
// those first. The item goes to the ground only if both flags are set.
void unitst::release_item(itemst *item, bool place_on_ground, bool release_fully)
{
    item->remove_from_container();
    // Ammunition nocked in a weapon that is let go stays in the hand.
    if (item->get_type() == ITEM_TYPE_WEAPON)
        for (unit_inventory_itemst *entry : inventory)
            if (entry->mode == INVENTORY_NOCKED && entry->wound_id == item->id) {
                // For a nocked entry wound_id holds the id of the weapon it is nocked in. With
                // that weapon gone the entry turns into an ordinary held one.
                entry->mode = INVENTORY_WEAPON;
                flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED;
            }
    for (size_t i = holds.size(); i-- > 0;) {
        // The size is checked again because releasing a grip changes the list while it is being
        // walked.
        if (i >= holds.size() || holds[i].own_item_id != item->id) continue;
        // A copy, not a reference, since the releases below can alter the list it comes from. The
        // other unit's matching record is released before this unit's own, so neither side keeps
        // half a grip.
        const unit_hold_entryst hold = holds[i];
        if (unitst *other = find_unit_by_id(world.units_all, hold.target_id); other && other != this)
            for (size_t j = other->holds.size(); j-- > 0;)
                if (grip_records_mirror(hold, id, other->holds[j], other->id)) release_hold(*other, (int32_t)j);
        release_hold(*this, (int32_t)i);
    }
    if (!release_fully || !place_on_ground) return;
    // An item that a second unit still holds stays with that unit.
    if (!item_held_by_other(*this, *item)) {
        item->flags &= ~ITEM_FLAG_IN_CONTAINER;
        item->move_to_ground(pos.x, pos.y, pos.z);
    }
}

void unitst::drop_inventory_item(itemst *item)
{
    if (!item) return;
    for (size_t i = inventory.size(); i-- > 0;)
        if (inventory[i]->item == item) remove_inventory_item((int32_t)i);
    release_item(item, true, true);
}

// Removes this one entry, even if the item has others. With place_on_ground false the item is
// released but put nowhere, and the caller has to find it a place.
void unitst::drop_inventory_entry(int32_t index, bool place_on_ground)
{
    if (index < 0 || index >= (int32_t)inventory.size()) return;
    // Read before the removal, which deletes the entry.
    itemst *item = inventory[(size_t)index]->item;
    remove_inventory_item(index);
    if (item) release_item(item, place_on_ground, true);
}

void unitst::drop_hauled_items()
{
    for (size_t i = inventory.size(); i-- > 0;) {
        if (i >= inventory.size()) i = inventory.size() - 1;
        if (inventory.empty()) break;
        if (inventory[i]->mode != INVENTORY_HAULED || !inventory[i]->item) continue;
        itemst *item = inventory[i]->item;
        // Every entry of the hauled item goes, whatever its mode, because the item is about to lie
        // on the ground.
        for (size_t j = inventory.size(); j-- > 0;)
            if (inventory[j]->item == item) remove_inventory_item((int32_t)j);
        release_item(item, true, true);
        if (inventory.empty()) break;
        // Several entries may have gone at once; the cap makes the loop go on from the last
        // remaining one.
        if (i > inventory.size()) i = inventory.size();
    }
}

// Writes the short label that says how and where an entry is carried. The text is emptied first,
// so a mode without a case gives an empty label.
void unitst::describe_inventory_entry(const unit_inventory_itemst &entry, std::string &out) const
{
    out.clear();
    auto part_text = [&] {
        std::string name = inventory_part_name(*this, entry.body_part_id);
        capitalize_string_first_word(name);
        return name;
    };
    switch (entry.mode) {
    case INVENTORY_HAULED:
        out = gamemode == GAMEMODE_KEEPSTEAD && has_caste_flag(CASTE_RAW_FLAG_RETURNS_VERMIN_KILLS_TO_OWNER)
                  ? "In Mouth"
                  : "Hauled";
        break;
    case INVENTORY_WEAPON:
    case INVENTORY_WORN:
    case INVENTORY_IN_MOUTH: out = part_text(); break;
    case INVENTORY_PIERCING: out = "In " + part_text(); break;
    case INVENTORY_FLASK: {
        // A flask is labelled with the garment it hangs from, and with the body part only when
        // nothing is worn or wrapped there.
        for (const unit_inventory_itemst *other : inventory)
            if (other->item && other->body_part_id == entry.body_part_id &&
                (other->mode == INVENTORY_WORN || other->mode == INVENTORY_WRAPPED)) {
                other->item->get_full_name(out, 0, 0);
                capitalize_string_first_word(out);
                return;
            }
        out = part_text();
        break;
    }
    case INVENTORY_WRAPPED: out = "Wrapped around " + part_text(); break;
    case INVENTORY_STUCK_IN: out = "Stuck in " + part_text(); break;
    case INVENTORY_PET: {
        // The remainder is 0, 1 or 2, one for each spot. The seed is hashed again here, so the
        // stored seed modulo 3 does not tell the spot.
        const uint32_t spot = splitmix_upper((int64_t)entry.pet_seed) % 3;
        if (spot == 0) out = "Right shoulder";
        else if (spot == 1) out = "Left shoulder";
        else out = "On head";
        break;
    }
    case INVENTORY_SEWN_INTO: out = "Sewn into " + part_text(); break;
    case INVENTORY_STRAPPED: out = "Strapped to " + part_text(); break;
    case INVENTORY_NOCKED: {
        out = "Nocked";
        // If the weapon can no longer be found, the label stays at the bare word.
        if (itemst *weapon = find_item_by_id(world.items.all_items, entry.wound_id)) {
            std::string name;
            weapon->get_full_name(name, 0, 0);
            capitalize_string_first_word(name);
            out += " in " + name;
        }
        break;
    }
    default: break;
    }
}

void unitst::note_artifact_taken(itemst *item)
{
    // Set before the early returns, so it goes up in every game mode and also for an item without
    // an artifact record.
    flags4 |= UNIT_FLAGS4_TOOK_ARTIFACT;
    // The keepstead keeps its own account of its artifacts.
    if (!item || gamemode == GAMEMODE_KEEPSTEAD) return;
    artifact_recordst *record = artifact_record_of(*item);
    if (!record) return;
    // Its holder taking it up again is no news.
    if (record->holder_hfid != -1) {
        const unitst *holder = get_unit_by_figure_id(world.units_all, record->holder_hfid);
        // The pickup is ignored only if the recorded holder really has the item; a holder on
        // record who has lost it does not stop the new entry.
        if (holder && item->is_held_by_unit(*holder)) return;
    }
    // Kept ahead of every use of hist_figure_id below, since the events and the record store that
    // id.
    get_or_make_nemesis(false, true, false);
    const world_sitest *here = get_current_site();
    const int32_t site_id = here ? here->id : -1;
    constexpr int32_t ARTIFACT_FLAG_LOST = 1;
    // An artifact that is lost or recorded at a site or structure counts as found; one with no
    // such place on record is booked as a theft.
    if (record->flags.is_set(ARTIFACT_FLAG_LOST) || record->site_id != -1 || record->structure_local_id != -1) {
        history_event_artifact_foundst *found =
            record_artifact_found(world.history, record->id, id, hist_figure_id, site_id);
        if (gamemode == GAMEMODE_ADVENTURE) found->flags.clear_flag(0);
    } else {
        record_item_theft(hist_figure_id, site_id, *item);
    }
    // From here on the record names a holder and no place at all. If another unit takes the
    // artifact next, site and structure are -1 and the lost flag is clear, so that pickup goes
    // down the theft branch.
    record->holder_hfid = hist_figure_id;
    record->site_id = record->structure_local_id = record->location_value = -1;
    record->subregion_id = record->feature_layer_id = -1;
    record->flags.clear_flag(ARTIFACT_FLAG_LOST);
    record->abs_tile_x = record->abs_tile_y = record->abs_tile_z = -1000000;
    record->position_value = -1;
}

// Walks outwards from the container through a growing list and notes each artifact inside. The
// container itself is not noted here; add_inventory_item does that by its own flag.
void unitst::note_artifacts_in_container_taken(itemst *container)
{
    std::vector<itemst *> pending{container};
    // Containers inside containers, with a guard against a broken loop.
    for (size_t at = 0; at < pending.size() && at < 4096; ++at)
        for (general_refst *ref : pending[at]->general_refs) {
            if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
            itemst *inner = ref->get_item();
            // A container already on the list is passed over, so two that refer to each other are
            // opened once each.
            if (!inner || std::find(pending.begin(), pending.end(), inner) != pending.end()) continue;
            if (inner->flags & ITEM_FLAG_ARTIFACT) note_artifact_taken(inner);
            // Only containers flagged as holding an artifact are opened, so an artifact inside an
            // unflagged one is not reached.
            if (inner->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) pending.push_back(inner);
        }
}
