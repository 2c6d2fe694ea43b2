#pragma once
// work_orderst: a standing request of the player for a job kind to be done a
// number of times once its conditions hold; the world keeps them in priority
// order. Also the conditions on stocks and on other orders, the record of an
// order in a save and its destruction.

#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;
struct job_item_requirementst;

struct work_order_item_conditionst {
    int32_t comparison = 0;  // 0 at least, 1 at most, 2 greater, 3 less, 4 exactly, 5 not
    int32_t value = 0;
    int16_t item_type = -1, item_subtype = -1;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0, flags5 = 0;
    std::string reaction_class, reaction_product;
    int32_t metal_ore = -1;
    int32_t min_dimension = 0;
    std::vector<int32_t> contains;
    int32_t reaction_id = -1;
    int16_t tool_use = -1;
    int32_t dye_color = -1;
};

struct work_order_order_conditionst {
    int32_t order_id = -1;
    int32_t kind = 1;  // 0 the other order must be active first, 1 completed
    uint32_t flags = 0;  // bit 0 satisfied
};

// The item requirements of an order's job kind, built once when first needed.
struct work_order_requirementsst {
    std::vector<job_item_requirementst *> list;  // owned

    work_order_requirementsst() = default;
    ~work_order_requirementsst();
    work_order_requirementsst(const work_order_requirementsst &) = delete;
    work_order_requirementsst &operator=(const work_order_requirementsst &) = delete;
};

struct work_orderst {
    int32_t id = -1;
    int16_t job_type = -1;
    int16_t item_type = -1, item_subtype = -1;
    std::string reaction_name;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    uint32_t item_category = 0;
    int32_t dye_color = -1;
    uint32_t material_category = 0;
    int32_t specifier = -1;
    int32_t color_a = -1, color_b = -1;
    int16_t amount_left = 0, amount_total = 0;
    uint32_t status = 0;  // bit 0 validated, bit 1 active
    int32_t workshop_id = -1;
    int32_t max_workshops = 0;
    std::vector<work_order_item_conditionst *> item_conditions;    // owned
    int32_t frequency = 0;
    int32_t next_check_year = -1, next_check_tick = -1;
    std::vector<work_order_order_conditionst *> order_conditions;  // owned
    work_order_requirementsst *requirements_cache = nullptr;       // owned

    work_orderst() = default;
    ~work_orderst();
    work_orderst(const work_orderst &) = delete;
    work_orderst &operator=(const work_orderst &) = delete;
};

void work_order_write(const work_orderst &order, compressed_filest &file);
// False, with the stream's failure set, for a damaged record.
bool work_order_read(work_orderst &order, compressed_filest &file, int32_t version);
void work_order_item_condition_write(const work_order_item_conditionst &condition, compressed_filest &file);
bool work_order_item_condition_read(work_order_item_conditionst &condition, compressed_filest &file,
                                    int32_t version);
// The order's place in the world's list, -1 when it has none. The list is
// kept in priority order, not by id, so it is searched from the front.
int32_t work_order_index(int32_t id);
work_orderst *find_work_order(int32_t id);
// Takes the order out of the world's list, drops the conditions of other
// orders that name it and frees it.
void work_order_destroy(work_orderst *order);
