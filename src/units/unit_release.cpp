// Letting a creature out of what holds it: the cage or container it sits in,
// and the chain it is bound with.

#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

// Frees the unit from each item that holds it. With no such reference and no caged flag it returns
// early, leaving path and cached pair values alone.
void unitst::release_from_container()
{
    bool was_held = false;
    // Walking from the back means erasing entry i shifts only entries already visited. The
    // holder's reference to this unit is removed before this one is deleted, so neither side keeps
    // a stale link.
    for (size_t i = general_refs.size(); i-- > 0;) {
        general_refst *ref = general_refs[i];
        if (!ref || ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *container = ref->get_item()) container->remove_general_ref(GENERAL_REF_CONTAINS_UNIT, id);
        delete ref;
        general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
        was_held = true;
    }
    if (!was_held && !(flags1 & UNIT_FLAGS1_CAGED)) return;
    flags1 &= ~UNIT_FLAGS1_CAGED;
    clear_path();
    if (pair_cache_slot >= 0 && pair_cache_slot < UNIT_PAIR_SLOTS) {
        // Both the unit's row and its column are set to -1, because the two orders of a pair have
        // separate cells.
        unit_pair_cachest &cache = world.unit_pair_cache;
        for (int32_t other = 0; other < UNIT_PAIR_SLOTS; ++other)
            cache.cells[pair_cache_slot][other] = cache.cells[other][pair_cache_slot] = -1;
    }
}

void unitst::unchain()
{
    for (size_t i = general_refs.size(); i-- > 0;) {
        general_refst *ref = general_refs[i];
        if (!ref || ref->get_type() != GENERAL_REF_BUILDING_CHAIN) continue;
        // A chain that holds some other unit by now keeps it.
        if (auto *chain = dynamic_cast<building_chainst *>(ref->get_building()); chain && chain->chained_unit == this)
            chain->chained_unit = nullptr;
        delete ref;
        general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
    }
    flags1 &= ~UNIT_FLAGS1_CHAINED;
}
