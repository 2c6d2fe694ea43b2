// What the map view and the player's lists need of an item: the designation
// mark drawn over its picture, and whether it is hidden from the player (by a
// hidden holder or an unrevealed tile).

#include "core/game_mode.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "persist/specific_ref.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// The interface modes in which hidden items are marked.
bool marks_hidden(int32_t interface_mode) { return interface_mode == 20 || interface_mode == 21; }

}  // namespace

// Picks one mark by priority, since an item can carry several flags at once. Hidden comes first,
// then forbidden, melt and dump; -1 means no mark.
int32_t item_designation_mark(uint32_t flags, int32_t interface_mode)
{
    // Outside this game mode or interface modes 20 and 21 the hidden flag is passed over, and the
    // item can still show one of the marks below.
    if ((flags & ITEM_FLAG_HIDDEN) && gamemode == GAMEMODE_KEEPSTEAD && marks_hidden(interface_mode))
        return TS_DESIGNATION_ITEM_HIDDEN;
    if (flags & ITEM_FLAG_FORBID) {
        // Melt outranks dump, here and below: an item with forbid, melt and dump set shows the
        // forbidden-melt mark.
        if (flags & ITEM_FLAG_MELT) return TS_DESIGNATION_ITEM_FORBIDDEN_MELT;
        if (flags & ITEM_FLAG_DUMP) return TS_DESIGNATION_ITEM_FORBIDDEN_DUMP;
        return TS_DESIGNATION_ITEM_FORBIDDEN;
    }
    if (flags & ITEM_FLAG_MELT) return TS_DESIGNATION_ITEM_MELT;
    if (flags & ITEM_FLAG_DUMP) return TS_DESIGNATION_ITEM_DUMP;
    return -1;
}

void itemst::get_map_textures(uint32_t tick, int32_t interface_mode, int32_t &texture, int32_t &mark) const
{
    texture = get_texture(tick);
    mark = -1;
    // An item without a picture carries no mark either.
    if (texture == 0) return;
    mark = item_designation_mark(flags, interface_mode);
}

// Climbs from container to container until a unit holds the chain, and then gives that unit's
// answer. For an item in a bag in a chest on the floor, it visits the bag and the chest and
// returns false, as no unit is involved.
bool itemst::is_holder_hidden() const
{
    const itemst *current = this;
    // The limit of 64 levels ends the walk even if containers refer to each other in a circle.
    for (int depth = 0; depth < 64; ++depth) {
        if (!(current->flags & ITEM_FLAG_IN_CONTAINER) || (current->flags & ITEM_FLAG_REMOVED)) return false;
        const itemst *next = nullptr;
        for (general_refst *ref : current->general_refs) {
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                // A reference that resolves to nothing is skipped, so a later one can still supply
                // the holder.
                if ((next = ref->get_item())) break;
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (const unitst *unit = ref->get_unit()) return unit->is_hidden_from_player();
            }
        }
        if (!next) return false;
        current = next;
    }
    return false;
}

bool itemst::is_hidden_from_player() const
{
    // Pending deletion is tested before the removed flag, so an item with both counts as hidden.
    if ((flags & ITEM_FLAG_PENDING_DELETION) || is_holder_hidden()) return true;
    if (flags & ITEM_FLAG_REMOVED) return false;
    int16_t x = pos.x, y = pos.y, z = pos.z;
    if (flags & ITEM_FLAG_IN_CONTAINER) {
        // -30000 marks a position not found yet. The item's own pos isn't used while it is inside
        // something.
        x = -30000;
        for (general_refst *ref : general_refs) {
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                if (const itemst *container = ref->get_item()) {
                    container->get_map_position(x, y, z);
                    break;
                }
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (const unitst *unit = ref->get_unit()) {
                    get_unit_position(*unit, x, y, z);
                    break;
                }
            }
        }
        // An escaped pet's item stands where its vermin is.
        if (x == -30000)
            for (const specific_refst *ref : specific_refs)
                if (ref && ref->kind == SPECIFIC_REF_VERMIN_ESCAPED_PET && ref->object) {
                    // The object's type is known only from the reference kind, so the kind test
                    // above has to precede this cast.
                    const verminst &vermin = *static_cast<const verminst *>(ref->object);
                    x = vermin.x, y = vermin.y, z = vermin.z;
                    break;
                }
        // With no place found there is no tile to ask about, and the item counts as visible.
        if (x == -30000) return false;
    }
    const map_blockst *block = world.get_map_block(x, y, z);
    if (!block) return false;
    // The low four bits give the place within a 16 by 16 block: x 37 is column 5.
    return (block->designation[x & 15][y & 15] & DESIG_HIDDEN) != 0;
}
