/*
 * Turns a job's inputs into bars and lye. Melting keeps a running remainder per metal on the
 * furnace itself, so the yields of separate items add up to whole bars, and it leaves the melted
 * item for the caller to destroy. The lye and potash makers consume their sources themselves,
 * detaching each from the job before destroying it. New items get their dimension and stack size
 * before they enter the world lists, and only then a place in a building or container.
 */
#include "objects/products/furnace_products.h"

#include <algorithm>
#include <vector>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/production_tally.h"
#include "objects/products/product_helpers.h"

namespace {

constexpr int16_t MAT_POTASH_BAR = 8, MAT_LYE_LIQUID = 11;
constexpr int32_t TENTHS_PER_BAR = 10;
constexpr int32_t WHOLE_UNIT = 150;

itemst *make_bar(int16_t mat_type, int32_t mat_index)
{
    itemst *bar = item_handlerst_create_item(ITEM_TYPE_BAR, -1, mat_type, mat_index, -1, false);
    if (!bar) return nullptr;
    bar->set_dimension(WHOLE_UNIT);
    bar->set_stack_size(1);
    bar->add_to_world_lists(true);
    return bar;
}

}  // namespace

void add_melted_item(building_furnacest &furnace, itemst &item)
{
    // Runs before the material checks, so the contents are saved even from an item that yields no
    // metal.
    item.move_contents_to((int16_t)furnace.centerx, (int16_t)furnace.centery, (int16_t)furnace.z, false, nullptr);
    const int32_t index = item.get_mat_index();
    std::vector<int32_t> &remainders = furnace.furnace_ids;
    // The material index doubles as the slot in the remainder table, so both ends are checked
    // before it is used.
    if (item.get_mat_type() != 0 || index < 0 || (size_t)index >= remainders.size()) return;
    const auto *actual = dynamic_cast<const item_actualst *>(&item);
    if (!actual) return;
    int32_t &left = remainders[(size_t)index];
    left += actual->get_melt_yield();
    // With 7 tenths left over and a yield of 15, the 22 make two bars and 2 stay for the next
    // item.
    while (left >= TENTHS_PER_BAR) {
        if (itemst *bar = make_bar(0, index)) furnace.add_contained_item(bar);
        left -= TENTHS_PER_BAR;
    }
}

void complete_make_lye(jobst &job)
{
    itemst *bucket = nullptr;
    std::vector<itemst *> ash;
    // Walks from the back and overwrites, so of several buckets the one nearest the front of the
    // list is used.
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *item = job.items[i]->item;
        if (!item) continue;
        // Whatever is not a bucket counts as ash, once each: a second entry for the same item
        // would destroy it twice.
        if (item->get_type() == ITEM_TYPE_BUCKET)
            bucket = item;
        else if (std::find(ash.begin(), ash.end(), item) == ash.end())
            ash.push_back(item);
    }
    if (!bucket) return;
    for (itemst *source : ash) {
        itemst *lye = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, MAT_LYE_LIQUID, 0, -1, false);
        if (lye) {
            lye->set_dimension(WHOLE_UNIT);
            lye->set_stack_size(1);
            lye->add_to_world_lists(true);
            move_item_into_container(*lye, *bucket);
            record_created_item(ITEM_TYPE_LIQUID_MISC, -1, -1, -1, false);
            record_created_item(ITEM_TYPE_LIQUID_MISC, -1, MAT_LYE_LIQUID, 0, true);
        }
        job.detach_item(source);
        item_list_remove_and_destroy(source, false);
    }
}

void complete_make_potash_from_lye(jobst &job, buildingst *building)
{
    itemst *lye = nullptr;
    // The `!lye` test ends the outer walk too, once the inner loop has found its lye.
    for (size_t i = job.items.size(); i-- > 0 && !lye;) {
        itemst *container = job.items[i]->item;
        if (!container) continue;
        if (container->get_type() != ITEM_TYPE_BARREL && !container->is_food_storage()) continue;
        std::vector<itemst *> contents;
        contained_items_of(*container, contents);
        if (contents.empty()) break;
        for (itemst *content : contents)
            if (content->get_type() == ITEM_TYPE_LIQUID_MISC && content->get_mat_type() == MAT_LYE_LIQUID) {
                lye = content;
                break;
            }
    }
    if (!lye) return;
    // A lye stack of 3 gives three separate bars, not one bar with a stack of 3.
    for (int32_t n = lye->get_stack_size(); n > 0; --n) {
        itemst *bar = make_bar(MAT_POTASH_BAR, -1);
        if (bar && building) building->add_contained_item(bar);
    }
    job.detach_item(lye);
    item_list_remove_and_destroy(lye, false);
}
