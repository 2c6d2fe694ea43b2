#pragma once
// Numbers by which jobs and work orders name where to look: the list id of an
// item type, the world's kind list of a type, and the building list whose
// workshops or furnaces could hold a work order's jobs.

#include <cstdint>
#include <vector>

struct buildingst;
struct itemst;

// The list id jobs keep for the item type's world list; 1 for a type value
// outside the item types.
int16_t get_item_list_id(int16_t item_type);

// The world's list that holds exactly the items of the type; null for a value
// outside the item types.
std::vector<itemst *> *get_item_type_list(int16_t item_type);

// The world's building list to search for the jobs of a work order with this
// job type, item subtype, material and material-category flags: workshops or
// furnaces of the kinds that make the thing, every building for a custom
// reaction, or null when no building does such work.
std::vector<buildingst *> *workshop_list_for_work_order(int16_t job_type, int16_t item_subtype, int16_t mat_type,
                                                        int32_t mat_index, uint32_t category_flags);
