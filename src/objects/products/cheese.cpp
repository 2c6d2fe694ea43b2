/*
 * Turns the milk-like inputs of a job into cheese in three passes. The first gathers the usable
 * items, the second adds their stack sizes to a tally by cheese material and uses them up, and the
 * third creates the cheeses from that tally. Material and amount must be read before an input is
 * destroyed, since the last pass has nothing but the tally to go by.
 */
#include "objects/products/cheese.h"

#include <algorithm>
#include <string>
#include <vector>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/production_tally.h"
#include "objects/products/product_helpers.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int32_t CHEESE_PER_ITEM = 5;

struct cheese_tallyst {
    int16_t mat_type;
    int32_t mat_index;
    int32_t amount;
};

// The cheese the material names, searched from its last product; false when
// it names none.
bool cheese_material_of(const itemst &item, int16_t &type, int32_t &index)
{
    const materialst *m = decode_material(world, item.get_actual_mat_type(), item.get_actual_mat_index());
    if (!m) return false;
    for (size_t i = m->reaction_product_class.size(); i-- > 0;) {
        if (m->reaction_product_class[i] != "CHEESE_MAT") continue;
        // The class, type and index lists run in parallel. A cheese class with no product type
        // ends the search with false, and earlier entries are not tried; a missing index only
        // becomes -1.
        if (i >= m->reaction_product_mat_type.size() || m->reaction_product_mat_type[i] == -1) return false;
        type = m->reaction_product_mat_type[i];
        index = i < m->reaction_product_mat_index.size() ? m->reaction_product_mat_index[i] : -1;
        return true;
    }
    return false;
}

bool may_hold_cheese_input(int16_t type)
{
    return type == ITEM_TYPE_VERMIN || type == ITEM_TYPE_DRINK || type == ITEM_TYPE_POWDER_MISC ||
           type == ITEM_TYPE_CHEESE || type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_GLOB;
}

// A forbidden item fails together with what it holds. A liquid must name a cheese itself; anything
// else passes through its contents at any depth, so an empty container fails.
bool passes_cheese_input_test(const itemst &item)
{
    if (item.flags & ITEM_FLAG_FORBID) return false;
    if (item.get_type() == ITEM_TYPE_LIQUID_MISC) {
        int16_t t;
        int32_t i;
        return cheese_material_of(item, t, i);
    }
    std::vector<itemst *> contents;
    contained_items_of(item, contents);
    return std::any_of(contents.begin(), contents.end(),
                       [](const itemst *c) { return passes_cheese_input_test(*c); });
}

}  // namespace

void complete_make_cheese(jobst &job, buildingst *building)
{
    std::vector<itemst *> inputs;
    auto take = [&inputs](itemst *item) {
        // The same item can be reached twice, on its own and through its container, and must not
        // be destroyed twice.
        if (std::find(inputs.begin(), inputs.end(), item) == inputs.end()) inputs.push_back(item);
    };
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *item = job.items[i]->item;
        if (!item || !passes_cheese_input_test(*item)) continue;
        std::vector<itemst *> contents;
        contained_items_of(*item, contents);
        if (holds_goods_for_kitchen(item->get_type()) && !contents.empty()) {
            for (itemst *content : contents)
                if (may_hold_cheese_input(content->get_type()) && passes_cheese_input_test(*content)) take(content);
        } else {
            take(item);
        }
    }

    std::vector<cheese_tallyst> tally;
    for (itemst *input : inputs) {
        int16_t type = -1;
        int32_t index = -1;
        // A holder taken whole for its contents is dropped here if its own material names no
        // cheese, and so it survives.
        if (!cheese_material_of(*input, type, index)) continue;
        auto found = std::find_if(tally.rbegin(), tally.rend(), [&](const cheese_tallyst &e) {
            return e.mat_type == type && e.mat_index == index;
        });
        if (found != tally.rend())
            found->amount += input->get_stack_size();
        else
            tally.push_back({type, index, input->get_stack_size()});
        // Contents of a container need not be job items themselves, hence the test. The job lets
        // go of the item before it is destroyed.
        if (job.has_item(input)) job.detach_item(input);
        item_list_remove_and_destroy(input, false);
    }

    for (size_t e = tally.size(); e-- > 0;) {
        // An amount of 12 gives cheeses of 5, 5 and 2.
        for (int32_t n = tally[e].amount; n > 0; n -= CHEESE_PER_ITEM) {
            itemst *cheese =
                item_handlerst_create_item(ITEM_TYPE_CHEESE, -1, tally[e].mat_type, tally[e].mat_index, -1, false);
            if (!cheese) break;
            cheese->set_stack_size(std::min(n, CHEESE_PER_ITEM));
            cheese->add_to_world_lists(true);
            if (building) building->add_contained_item(cheese);
            record_created_item(ITEM_TYPE_CHEESE, -1, -1, -1, false);
            record_created_item(ITEM_TYPE_CHEESE, -1, tally[e].mat_type, tally[e].mat_index, true);
        }
    }
}
