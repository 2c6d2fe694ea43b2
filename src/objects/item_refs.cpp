// An item's own operations on its lists and its general references: leaving
// the kind lists, removing one reference, stripping them all, and forbidding
// the item with what it contains.
#include "core/id_vector.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "world/world.h"

void itemst::remove_from_world_lists()
{
    for (int32_t number = 1; number < WORLD_ITEM_LIST_COUNT; ++number) {
        std::vector<itemst *> &list = *world.items.list(number);
        const int32_t at = id_vector_search(list, id);
        if (at >= 0 && list[(size_t)at] == this) list.erase(list.begin() + at);
    }
}

bool itemst::remove_general_ref(int32_t type, int32_t id)
{
    for (auto it = general_refs.begin(); it != general_refs.end(); ++it) {
        if ((*it)->get_type() != type || (*it)->get_id() != id) continue;
        delete *it;
        general_refs.erase(it);
        return true;
    }
    return false;
}

void itemst::remove_all_refs(int32_t mode)
{
    // No activity links are kept on items yet, so mode 3 has nothing to take.
    if (mode == 3) return;
    // An artifact stays bound to its record through a full strip.
    for (size_t i = general_refs.size(); i-- > 0;) {
        if (mode == 0 && general_refs[i]->get_type() == GENERAL_REF_IS_ARTIFACT) continue;
        delete general_refs[i];
        general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
    }
}

void itemst::forbid()
{
    flags |= ITEM_FLAG_FORBID;
    remove_all_refs(3);
    // Contents are found through the item's contains-item references; the
    // depth bound keeps a damaged chain that loops from hanging the game.
    static thread_local int depth = 0;
    if (depth > 64) return;
    ++depth;
    for (general_refst *ref : general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *inner = ref->get_item()) inner->forbid();
    --depth;
}
