/*
 * Names the equipment categories and manages what a character record owns. Its destructor goes
 * through destroy(), which hands kit items to the item list's own removal and deletes archetypes
 * and animals directly. Borrowed pointers such as home_sites are left alone.
 */
#include "screens/character_setup.h"

#include <algorithm>

#include "objects/item.h"

namespace {

// The position is the category number, so the order is fixed: entry 51 is "Miscellaneous", as
// EQUIPMENT_CATEGORY_MISCELLANEOUS requires.
const char *const category_names[EQUIPMENT_CATEGORY_NAMED] = {
    "Leather",          "Cloth (Plant)",     "Cloth (Silk)",      "Crafts",          "Wood",
    "Metal Bars",       "Small Cut Gems",    "Large Cut Gems",    "Stone Blocks",    "Seeds",
    "Anvils",           "Weapons",           "Training Weapons",  "Ammo",            "Trap Components",
    "Digging Implements", "Bodywear",        "Headwear",          "Handwear",        "Footwear",
    "Legwear",          "Shields",           "Toys",              "Instruments",     "Pets",
    "Drinks",           "Cheeses",           "Powders",           "Extracts",        "Meat",
    "Fish",             "Plants",            "Fruit and Nuts",    "Garden Vegetables", "Meat/Fish Recipes",
    "Other Recipes",    "Stone",             "Cages",             "Bags (Leather)",  "Bags (Plant)",
    "Bags (Silk)",      "Thread (Plant)",    "Thread (Silk)",     "Ropes (Plant)",   "Ropes (Silk)",
    "Barrels",          "Flasks/Waterskins", "Quivers",           "Backpacks",       "Sand",
    "Glass",            "Miscellaneous",     "Buckets",           "Splints",         "Crutches",
    "Eggs",             "Bags (Yarn)",       "Ropes (Yarn)",      "Cloth (Yarn)",    "Thread (Yarn)",
    "Tools",            "Clay",              "Sheet",             "Cups/Mugs/Goblets",
};

template <typename T>
void delete_all(std::vector<T *> &list)
{
  // The test lowers i before the body runs, so 3 entries are deleted as 2, 1, 0 and an empty list
  // is not entered.
  for (size_t i = list.size(); i-- > 0;) delete list[i];
  list.clear();
}

}  // namespace

const char *get_equipment_category_name(int32_t category)
{
  return category >= 0 && category < EQUIPMENT_CATEGORY_NAMED ? category_names[category] : "";
}

character_setupst::character_setupst()
{
  // The header gives this array no initial value; every category starts expanded.
  std::fill(std::begin(category_expanded), std::end(category_expanded), uint8_t(1));
}

void character_setupst::destroy()
{
  for (std::vector<itemst *> &list : kit_items) {
    for (itemst *item : list) item_list_remove_and_destroy(item, false);
    // The destructor calls destroy() again after an explicit call, so no pointer to a destroyed
    // item may remain.
    list.clear();
  }
  available_items.destroy();
  delete_all(archetypes);
  delete_all(animals);
}

void free_character_setup(character_setupst *setup)
{
  delete setup;
}
