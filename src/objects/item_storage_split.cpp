// Where a part split off a stack goes: it keeps the marks of what it is made
// of and who may touch it, and, when it keeps the stack's place, lies, sits
// or is held wherever the stack is.

#include "objects/item_storage.h"

#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/item_move_into_container.h"
#include "units/unit.h"

void place_split_part(item_actualst &source, item_actualst &part, bool place)
{
    part.age = source.age;
    part.pos = source.pos;
    // Whose remains, rot, webbing, the mood's claim, furnishing, trade goods,
    // the forbid mark and fire go with every piece.
    constexpr uint32_t carried = ITEM_FLAG_CITIZEN_REMAINS | ITEM_FLAG_ROTTEN | ITEM_FLAG_WEB | ITEM_FLAG_MOOD_REMAINS |
                                 ITEM_FLAG_SITE_FURNISHING | ITEM_FLAG_TRADER | ITEM_FLAG_FORBID | ITEM_FLAG_BURNING;
    part.flags = source.flags & carried;
    part.flags2 = (source.flags2 & ITEM_FLAG2_GROWN) ? uint32_t(ITEM_FLAG2_GROWN) : 0u;
    if (place) {
        part.flags |= source.flags & (ITEM_FLAG_ENCASED | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_IN_BUILDING);
        part.flags2 |= source.flags2 & ITEM_FLAG2_KEPT_IN_PLACE;
        if (source.flags & ITEM_FLAG_ON_GROUND) part.move_to_ground(source.pos.x, source.pos.y, source.pos.z);
        if (source.flags & ITEM_FLAG_REMOVED) part.flags |= ITEM_FLAG_REMOVED;
    }
    // A copy of the list: putting the part into a container adds references
    // to the source's container, never to the source.
    const std::vector<general_refst *> refs = source.general_refs;
    for (general_refst *ref : refs) {
        switch (ref->get_type()) {
        case GENERAL_REF_CONTAINED_IN_ITEM:
            if (place)
                if (itemst *container = ref->get_item()) move_item_into_container(part, *container);
            break;
        case GENERAL_REF_UNIT_ITEMOWNER:
            if (unitst *owner = ref->get_unit()) {
                part.add_general_ref(GENERAL_REF_UNIT_ITEMOWNER, owner->id);
                part.flags |= ITEM_FLAG_OWNED;
                owner->owned_item_ids.push_back(part.id);
            }
            break;
        case GENERAL_REF_BUILDING_CIVZONE_ASSIGNED:
            if (auto *zone = dynamic_cast<building_civzonest *>(ref->get_building())) {
                zone->assigned_items.push_back(part.id);
                part.add_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, zone->id);
            }
            break;
        case GENERAL_REF_BUILDING_HOLDER:
            // The building's own entry; the part already lies where the
            // stack lies, so it is not moved to the building's centre.
            if (place)
                if (buildingst *holder = ref->get_building()) {
                    part.add_general_ref(GENERAL_REF_BUILDING_HOLDER, holder->id);
                    holder->contained_items.push_back(new building_itemst{&part, 0});
                }
            break;
        case GENERAL_REF_ENTITY_STOLEN:
        case GENERAL_REF_ENTITY_OFFERED:
        case GENERAL_REF_ENTITY_ITEMOWNER: part.add_general_ref(ref->get_type(), ref->get_id()); break;
        default: break;
        }
    }
    part.tile_record_id = source.tile_record_id;
    part.tile_record_number = source.tile_record_number;
    source.flags &= ~ITEM_FLAG_WEIGHT_VALID;
}
