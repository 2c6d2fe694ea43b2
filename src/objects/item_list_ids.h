#pragma once
// Numbers by which jobs and work orders name where to look: the list id of an
// item type, the world's kind list of a type, and the building list whose
// workshops or furnaces could hold a work order's jobs. Also the reading of a
// unit's inventory entry, which turns a saved item id back into a link.

#include <cstdint>
#include <vector>

struct buildingst;
struct compressed_filest;
struct itemst;
struct unit_inventory_itemst;
struct world_item_listsst;

// The list id jobs keep for the item type's world list; 1 for a type value
// outside the item types.
int16_t get_item_list_id(int16_t item_type);

// The world's list that holds exactly the items of the type; null for a value
// outside the item types.
std::vector<itemst *> *get_item_type_list(int16_t item_type);

// The world's item list of the category (0 to 135, each its own list); any
// other value gives the first list, every item, so a caller always has one.
std::vector<itemst *> &get_world_item_list(world_item_listsst &lists, int32_t category);

// The world's building list to search for the jobs of a work order with this
// job type, item subtype, material and material-category flags: workshops or
// furnaces of the kinds that make the thing, every building for a custom
// reaction, or null when no building does such work.
std::vector<buildingst *> *workshop_list_for_work_order(int16_t job_type, int16_t item_subtype, int16_t mat_type,
                                                        int32_t mat_index, uint32_t category_flags);

// Reads one inventory entry: whether an item is linked, its id (looked up
// among all items), the mode, the body part and the two values. A missing
// item leaves the link null and writes a line to the error log. False when
// the file ends early.
bool read_unit_inventory_entry(unit_inventory_itemst &entry, compressed_filest &file);
