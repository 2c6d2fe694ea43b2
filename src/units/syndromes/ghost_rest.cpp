/*
 * Saves and loads the ghost record, words a ghost's kind, and decides whether the dead are at
 * rest. That decision joins two independent searches: a finished slab building engraved for the
 * unit's figure, or enough body items lying in coffins. The searches keep no result and walk the
 * world's lists again on each call, so an answer holds only until a building or item changes.
 */
#include "units/syndromes/ghost_rest.h"

#include "core/compressed_file.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_list_ids.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"
#include "world/world.h"

// The sequence and widths must stay matched with read_file, since no field is tagged: a field
// added to one only would shift the fields after it.
void unit_ghost_infost::write_file(compressed_filest &file) const
{
    file.write_int16(kind);
    file.write_int16(kind_at_rising);
    file.write_int16(action);
    file.write_int32(target_id);
    for (int16_t v : item_origin) file.write_int16(v);
    file.write_int32(rest_timer);
    file.write_int32(countdown);
    file.write_uint32(flags);
    for (int32_t v : death_place) file.write_int32(v);
}

// Failure is asked for once, after the last field, so on false the record may be partly
// overwritten and should not be used.
bool unit_ghost_infost::read_file(compressed_filest &file)
{
    file.read_int16(kind);
    file.read_int16(kind_at_rising);
    file.read_int16(action);
    file.read_int32(target_id);
    for (int16_t &v : item_origin) file.read_int16(v);
    file.read_int32(rest_timer);
    file.read_int32(countdown);
    file.read_int32(flags);
    for (int32_t &v : death_place) file.read_int32(v);
    return !file.failed();
}

void append_ghost_description(const unitst &unit, std::string &text)
{
    if (!unit.ghost_info) return;
    static const char *const kinds[] = {
        "A murderous ghost.",
        "A sadistic ghost.",
        "A secretive poltergeist.",
        "An energetic poltergeist.",
        "An angry ghost.",
        "A violent ghost.",
        "A moaning spirit returned from the dead.  It will generally trouble one unfortunate at a time.",
        "A howling spirit.  The ceaseless noise is making sleep difficult.",
        "A troublesome poltergeist.",
        "A restless haunt, generally troubling past acquaintances and relatives.",
        "A forlorn haunt, seeking out known locations or drifting around the place of death.",
    };
    const int16_t kind = unit.ghost_info->kind;
    // The range check keeps a kind of -1, the record's default, from indexing outside the table;
    // the closing sentence is still added.
    if (kind >= 0 && kind <= GHOST_KIND_FORLORN_HAUNT) text += kinds[kind];
    text += "  This spirit has not been properly memorialized or buried.";
}

bool is_memorialized(const unitst &unit)
{
    // Without this, a unit with no figure would match a slab whose target is also -1.
    if (unit.hist_figure_id == -1) return false;
    for (buildingst *building : world.building_handler.lists[BUILDING_LIST_SLAB]) {
        if (!building || building->get_type() != BUILDING_TYPE_SLAB) continue;
        if (!building->is_complete() || building->contained_items.empty()) continue;
        // Only the first contained item is examined, so a slab further back in the list does not
        // count.
        const building_itemst *first = building->contained_items.front();
        const itemst *item = first ? first->item : nullptr;
        if (!item || item->get_type() != ITEM_TYPE_SLAB) continue;
        const auto *slab = static_cast<const item_slabst *>(item);
        if (slab->engraving_type == 0 && slab->slab_target == unit.hist_figure_id) return true;
    }
    return false;
}

bool is_entombed(const unitst &unit)
{
    int32_t total = 0, in_coffin = 0;
    for (int32_t id : unit.corpse_item_ids) {
        if (id == -1) continue;
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (!item) continue;
        const int16_t type = item->get_type();
        if (type != ITEM_TYPE_CORPSE && type != ITEM_TYPE_CORPSEPIECE) continue;
        // Ids that no longer resolve and items that are not body parts never reach this count, so
        // they do not raise the share needed.
        ++total;
        constexpr uint32_t held = ITEM_FLAG_IN_BUILDING | ITEM_FLAG_CITIZEN_REMAINS;
        if ((item->flags & held) != held) continue;
        for (general_refst *ref : item->general_refs) {
            if (!ref || ref->get_type() != GENERAL_REF_BUILDING_HOLDER) continue;
            const buildingst *building = ref->get_building();
            if (building && building->get_type() == BUILDING_TYPE_COFFIN) ++in_coffin;
            // Stop at the first building holder, so that one item adds at most one to the coffin
            // count.
            break;
        }
    }
    // Half is rounded up: of three body items two must be in coffins, of one item that one. With
    // no body item found the answer is false.
    return total > 0 && in_coffin >= (total + 1) / 2;
}

bool is_laid_to_rest(const unitst &unit)
{
    return is_memorialized(unit) || is_entombed(unit);
}

int32_t count_memorial_slab_items(int32_t figure_id)
{
    // Looks at items rather than slab buildings, so a slab still in store counts here although
    // is_memorialized ignores it.
    const std::vector<itemst *> *slabs = get_item_type_list(ITEM_TYPE_SLAB);
    if (!slabs || figure_id == -1) return 0;
    int32_t n = 0;
    for (const itemst *item : *slabs) {
        if (!item || item->get_type() != ITEM_TYPE_SLAB) continue;
        const auto *slab = static_cast<const item_slabst *>(item);
        if (slab->engraving_type == 0 && slab->slab_target == figure_id) ++n;
    }
    return n;
}
