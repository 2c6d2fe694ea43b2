/*
 * Severing runs in a fixed order around one idea: the pieces are copied from the unit while it is
 * still whole, then the unit's parts are marked missing, and then each piece is trimmed to the
 * parts the unit has just lost. The unit's part and layer status lists carry this state between
 * the steps, so marking before copying would leave pieces with nothing on them. The stump wound,
 * the transfer of wounds, the release of holds and the dropping of items come after the marking.
 */
#include "units/unit_severing.h"

#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

constexpr uint32_t PART_MISSING = 1u << 1;
constexpr uint32_t PART_LINKED = 1u << 20, PART_LINK_MARK = 1u << 19;
constexpr uint32_t UNIT_FLAGS3_EQUIPMENT_STATE = 1u << 10;
constexpr int32_t TISSUE_FLAG_MAJOR_ARTERIES = 2;
constexpr uint32_t WOUND_FLAG_STUMP = 1u << 0;
constexpr uint32_t WOUND_PART_ARTERY_CUT = 1u << 30, WOUND_PART_GUSHING = 1u << 14;

// Prefers the unit's own body and falls back to its caste's; null when neither is found, which
// callers must handle.
const caste_body_infost *body_of(const unitst &u)
{
    if (u.body) return u.body;
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    return caste ? &caste->body_info : nullptr;
}

// Sets the low n bits: 5 gives 31 and 0 gives 0. Shifting a 32-bit value by 32 is undefined, hence
// the separate case.
uint32_t full_mask(int32_t n) { return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u; }

// Marks the part and its tissue layers as gone. A part beyond the status list is ignored, so the
// caller sizes that list first. `had_link` is only ever raised, which lets one variable gather the
// answer over many parts.
void mark_part_missing(unitst &u, const caste_body_infost &body, size_t part, bool &had_link)
{
    if (part >= u.body_part_status.size()) return;
    if (u.body_part_status[part] & PART_LINKED) had_link = true;
    u.body_part_status[part] |= PART_MISSING;
    for (const caste_tissue_layerst *layer : body.body_parts[part]->layers)
        if (layer && layer->global_index >= 0 && (size_t)layer->global_index < u.layer_status.size())
            u.layer_status[(size_t)layer->global_index] |= 1;
}

// The piece of the unit's body that was cut off: the unit as it is, to be
// trimmed to the lost parts once they are marked.
item_body_componentst *make_piece(unitst &u)
{
    auto *piece = dynamic_cast<item_body_componentst *>(
        item_handlerst_create_item(ITEM_TYPE_CORPSEPIECE, -1, u.race, u.caste, -1, false));
    if (!piece) return nullptr;
    piece->copy_from_unit(u, false);
    piece->unit_id = u.id;
    if (u.counts_as_person()) piece->flags |= ITEM_FLAG_CITIZEN_REMAINS;
    // The piece is recorded with the unit named as corpse owner, or with this unit when no owner
    // is set or it can't be found.
    unitst *owner = u.corpse_owner_id != -1 ? find_unit_by_id(world.units_all, u.corpse_owner_id) : nullptr;
    (owner ? owner : &u)->corpse_item_ids.push_back(piece->id);
    piece->add_to_world_lists(true);
    return piece;
}

void fling(unitst &u, itemst &piece)
{
    proj_itemst *p = new_item_projectile();
    p->origin_pos = p->cur_pos = p->prev_pos = {u.pos.x, u.pos.y, u.pos.z};
    int16_t tx = u.pos.x, ty = u.pos.y, tz = u.pos.z;
    // If a draw stays below 2^31, the division gives 0 to 14 and the offset runs from -7 to 7.
    // Likewise the range further down becomes 2 to 11.
    auto offset = []() { return (int16_t)(random_draw() / 143165577u) - 7; };
    // Draws again while the target lies in the unit's own column, even at another height, so the
    // piece always has a horizontal direction to fly in.
    do {
        tx = int16_t(u.pos.x + offset());
        ty = int16_t(u.pos.y + offset());
        tz = int16_t(u.pos.z + offset());
    } while (tx == u.pos.x && ty == u.pos.y);
    p->target_pos = {tx, ty, tz};
    p->distance_flown = 0;
    p->max_range = 2 + (int32_t)(random_draw() / 214748365u);
    p->flags = PROJ_FLAG_LANDING_DONE | PROJ_FLAG_FRIENDLY_FIRE_OK;
    p->hit_min_distance = 10;
    p->accuracy = random_below_int(11);
    p->item = &piece;
    piece.pos.x = u.pos.x;
    piece.pos.y = u.pos.y;
    piece.pos.z = u.pos.z;
    piece.add_general_ref(GENERAL_REF_PROJECTILE, p->id);
    piece.flags |= ITEM_FLAG_CLAIMED;
}

void stump_wound(unitst &u, const caste_body_infost &body, size_t part, unitst *attacker, int32_t severity)
{
    const caste_body_partst &bp = *body.body_parts[part];
    unit_woundst *wound = u.add_wound();
    if (!wound) return;
    if (attacker) {
        wound->attacker_unit_id = attacker->id;
        wound->attacker_figure_id = attacker->hist_figure_id;
    }
    wound->flags |= WOUND_FLAG_STUMP;
    // The part's percentage of the whole body, held to 1 to 10: a relsize of 300 out of 6000 gives
    // 5. With 5 pain receptors a layer then gets 5 * 5 * 300 / 1000 = 7 pain. The total is checked
    // to avoid dividing by zero.
    int32_t share = body.total_relsize > 0 ? bp.relsize * 100 / body.total_relsize : 1;
    share = std::clamp(share, 1, 10);
    const int32_t size = u.get_body_part_size((int32_t)part);
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    const bool small = bp.flags.is_set(BODY_PART_FLAG_SMALL);
    for (size_t i = bp.layers.size(); i-- > 0;) {
        const caste_tissue_layerst *layer = bp.layers[i];
        if (!layer || layer->relative_thickness <= 0 || !layer->flags.is_set(0)) continue;
        auto *entry = new unit_wound_partst();
        entry->global_layer_id = layer->global_index;
        entry->body_part = (int32_t)part;
        entry->layer = (int32_t)i;
        entry->bleeding = 3 * layer->vascular;
        entry->pain = share * layer->pain_receptors * 300 / 1000;
        const tissuest *tissue = creature && layer->tissue >= 0 && (size_t)layer->tissue < creature->tissue.size()
                                     ? creature->tissue[(size_t)layer->tissue]
                                     : nullptr;
        // An artery adds bleeding by part size: with vascular 2 and size 100, the base 6 grows by
        // 21 to 27. Small parts and blows of severity 50 or more are left out. A negative severity
        // passes this test and the one below.
        if (tissue && tissue->flags.is_set(TISSUE_FLAG_MAJOR_ARTERIES) && !small && severity < 50) {
            entry->bleeding += size * layer->vascular / 10 + 1;
            entry->flags1 = WOUND_PART_ARTERY_CUT;
        }
        if (layer->flags.is_set(1) && severity < 75) {
            // Gushing adds twice as steep a share and has a floor of one hundredth of full blood.
            // Going on from 27, it reaches 27 + 41 = 68, but a blood_max of 10000 lifts that to
            // 100.
            entry->bleeding = std::max(entry->bleeding + size * layer->vascular / 5 + 1, u.blood_max / 100);
            entry->flags1 |= WOUND_PART_GUSHING;
        }
        wound->parts.push_back(entry);
        // Gushing layers keep their full bleeding. For others a severity of 45 takes off 4, never
        // going below 0.
        if (severity >= 0 && !(entry->flags1 & WOUND_PART_GUSHING))
            entry->bleeding = std::max(0, entry->bleeding - severity / 10);
    }
}

}  // namespace

uint32_t part_instance_mask(const unitst &u, int32_t part)
{
    const caste_body_infost *body = body_of(u);
    if (!body || part < 0 || (size_t)part >= body->body_parts.size()) return 0;
    const caste_body_partst &bp = *body->body_parts[(size_t)part];
    const int32_t group = bp.numbered_group;
    // A stored mask counts only for a part of several instances whose group has a slot; otherwise
    // all instances are taken as present. A stored 0 therefore means that none are left.
    if (bp.number < 2 || group < 0 || (size_t)group >= u.part_instance_masks.size()) return full_mask(bp.number);
    return u.part_instance_masks[(size_t)group];
}

void sever_body_part(unitst &u, int32_t part, bool fling_pieces, unitst *attacker, std::vector<itemst *> &pieces,
                     int32_t severity)
{
    const caste_body_infost *body = body_of(u);
    if (!body || part < 0 || (size_t)part >= body->body_parts.size()) return;
    // Grown before any marking, since mark_part_missing skips parts outside the list.
    if (u.body_part_status.size() < body->body_parts.size()) u.body_part_status.resize(body->body_parts.size(), 0);
    const caste_body_partst &bp = *body->body_parts[(size_t)part];
    const bool leaves_pieces = !(u.flags3 & (UNIT_FLAGS3_GHOST | UNIT_FLAGS3_EQUIPMENT_STATE));

    std::vector<item_body_componentst *> made;
    if (leaves_pieces) {
        const int32_t n = bp.number;
        uint32_t mask = part_instance_mask(u, part);
        const int32_t group = bp.numbered_group;
        // Makes one piece per instance still present; a part with a number below 2 gives a single
        // piece without looking at the mask.
        for (int32_t d = 0; d < std::max(n, 1); ++d) {
            if (n >= 2 && !(mask & (1u << (d & 31)))) continue;
            item_body_componentst *piece = make_piece(u);
            if (!piece) continue;
            if (n >= 2 && group >= 0) {
                if (piece->body_vector_2.size() <= (size_t)group) piece->body_vector_2.resize((size_t)group + 1, 0);
                // The piece stands for this one instance: instance 3 is stored as 8. The same bit
                // leaves the unit's mask, so a later cut can't yield it again.
                piece->body_vector_2[(size_t)group] = (int32_t)(1u << (d & 31));
                mask &= ~(1u << (d & 31));
                if (u.part_instance_masks.size() <= (size_t)group) {
                    const size_t old = u.part_instance_masks.size();
                    u.part_instance_masks.resize((size_t)group + 1, 0);
                    // New slots can't stay 0, which would read as every instance lost. Each group
                    // gets its full mask, such as 255 for a part of 8, before this part's own slot
                    // is overwritten with the reduced mask.
                    for (size_t g = old; g < u.part_instance_masks.size(); ++g)
                        for (const caste_body_partst *other : body->body_parts)
                            if (other && other->numbered_group == (int32_t)g) u.part_instance_masks[g] = full_mask(other->number);
                }
                u.part_instance_masks[(size_t)group] = mask;
            }
            made.push_back(piece);
            pieces.push_back(piece);
        }
        if (fling_pieces)
            for (size_t i = made.size(); i-- > 0;) fling(u, *made[i]);
    }

    // The part and everything that hangs from it go missing.
    bool had_link = false;
    mark_part_missing(u, *body, (size_t)part, had_link);
    // A single pass reaches all descendants as long as parents stand before their children in the
    // list: the upper arm marks the lower arm, which then marks the hand.
    for (size_t i = 0; i < body->body_parts.size(); ++i) {
        const int16_t parent = body->body_parts[i]->parent;
        if (parent < 0 || (size_t)parent >= u.body_part_status.size()) continue;
        if (!(u.body_part_status[(size_t)parent] & PART_MISSING) || (u.body_part_status[i] & PART_MISSING)) continue;
        mark_part_missing(u, *body, i, had_link);
    }
    // Losing one linked part ends the link for the whole body, so the marks go from all parts
    // along with the index.
    if (had_link) {
        for (uint32_t &s : u.body_part_status) s &= ~(PART_LINK_MARK | PART_LINKED);
        u.part_link_index = -1;
    }

    // Each piece keeps only what the unit lost.
    for (item_body_componentst *piece : made) {
        // What the unit still has is marked missing on the piece. After an arm is cut off, the
        // legs are marked on the piece, while the newly lost hand is not and so stays part of it.
        for (size_t i = 0; i < u.body_part_status.size() && i < piece->part_status.size(); ++i)
            if (!(u.body_part_status[i] & PART_MISSING)) piece->part_status[i] |= (int32_t)PART_MISSING;
        for (size_t i = 0; i < u.layer_status.size() && i < piece->layer_status.size(); ++i)
            if (!(u.layer_status[i] & 1)) piece->layer_status[i] |= 1;
        piece->update_composition();
    }
    u.flags2 &= ~((1u << 4) | (1u << 5));

    // A part without a parent leaves nothing to carry a stump.
    if (bp.parent >= 0) stump_wound(u, *body, (size_t)part, attacker, severity);

    std::vector<itemst *> as_items(made.begin(), made.end());
    transfer_wounds_to_body_items(u, as_items);
    u.release_holds_of_lost_parts();
    u.drop_unholdable_items();

    if (gamemode == GAMEMODE_KEEPSTEAD) {
        const bool ours = u.is_player_civ_member();
        // The order is chosen by whose body it was. Only pieces made by this call are forbidden,
        // not others the caller already had in `pieces`.
        if (forbid_order_applies(ours ? standingorder_autoforbid_your_corpse : standingorder_autoforbid_other_corpse))
            for (size_t i = made.size(); i-- > 0;) made[i]->forbid();
    }
}
