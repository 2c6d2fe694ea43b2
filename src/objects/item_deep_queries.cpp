#include "objects/item_deep_queries.h"

#include <vector>

#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"

namespace {

// The container a record's contained-in-item links name, from the last link;
// null when none resolves.
itemst *last_container(const std::vector<general_refst *> &refs)
{
    for (size_t i = refs.size(); i-- > 0;)
        if (refs[i]->get_type() == GENERAL_REF_CONTAINED_IN_ITEM)
            if (itemst *container = refs[i]->get_item()) return container;
    return nullptr;
}

// Containers and holders are walked upward; a damaged save could make a
// cycle, so the walk stops after this many steps.
constexpr int MAX_DEPTH = 1000;

}  // namespace

bool item_contains_item_deep(const itemst &outer, const itemst &item)
{
    const itemst *at = &item;
    for (int depth = 0; at && depth < MAX_DEPTH; ++depth) {
        const itemst *next = nullptr;
        for (size_t i = at->general_refs.size(); i-- > 0 && !next;) {
            general_refst *ref = at->general_refs[i];
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                if (itemst *container = ref->get_item()) {
                    if (container == &outer) return true;
                    next = container;
                }
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (unitst *holder = ref->get_unit()) {
                    const itemst *container = last_container(holder->general_refs);
                    if (!container) return false;
                    if (container == &outer) return true;
                    next = container;
                }
            }
        }
        at = next;
    }
    return false;
}

bool item_contains_unit_deep(const itemst &outer, const unitst &unit)
{
    const itemst *container = last_container(unit.general_refs);
    if (!container) return false;
    return container == &outer || item_contains_item_deep(outer, *container);
}
