/*
 * Creates the seeds, growths and thread left over when plants are processed. Thread making drives
 * the rest: it turns the stack into thread items, then calls for the growths and finally the
 * seeds. Each new item is entered in the world lists, placed, and then recorded as made. Seed
 * making counts the listed seeds to respect the cap, so listing each new seed is what keeps the
 * cap across calls. The plant item is only read and stays with the caller.
 */
#include "objects/products/plant_byproducts.h"

#include <vector>

#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_move_into_container.h"
#include "objects/item_world_lists.h"
#include "objects/job_item.h"
#include "objects/production_tally.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Both ends are inclusive. Within this range of material types the material index is the plant's
// index.
constexpr int16_t FIRST_PLANT_MAT = 419, LAST_PLANT_MAT = 618;
constexpr uint32_t DRAW_RANGE = 2147483647u;

// Null for a negative or too large index, which the callers below use as their test for a valid
// plant.
const plant_rawst *plant_at(int32_t index)
{
    const auto &plants = world.raws.plants.plants;
    return index >= 0 && (size_t)index < plants.size() ? plants[(size_t)index] : nullptr;
}

void record_made(const itemst &item)
{
    record_created_item(item.get_type(), -1, -1, -1, false);
    record_created_item(item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index(), true);
}

bool material_has(int16_t type, int32_t index, int32_t flag)
{
    const materialst *m = decode_material(world, type, index);
    return m && m->flags.is_set(flag);
}

}  // namespace

int32_t count_plant_seeds(int32_t plant)
{
    const std::vector<itemst *> *seeds = world.items.list(item_type_list_number(ITEM_TYPE_SEEDS));
    if (!seeds) return 0;
    int32_t n = 0;
    // Counts items, not stack sizes. The type range is needed because the same index under another
    // material type means something other than this plant.
    for (const itemst *s : *seeds)
        n += s->get_mat_index() == plant && s->get_mat_type() >= FIRST_PLANT_MAT && s->get_mat_type() <= LAST_PLANT_MAT;
    return n;
}

void make_plant_seeds(int32_t plant, int32_t plants, buildingst *building, itemst *container, int16_t x, int16_t y,
                      int16_t z)
{
    const plant_rawst *raw = plant_at(plant);
    if (!raw || !raw->flags.is_set(PLANT_SEED)) return;
    int64_t n = 0;
    for (int32_t i = 0; i < plants; ++i) {
        // With even draws half the plants give 2 seeds; of the other half seven in eight give 1
        // and one in eight gives 3. That averages 1.625 seeds a plant.
        if (random_draw() % DRAW_RANGE > 1073741823u)
            n += random_draw() % DRAW_RANGE > 268435455u ? 1 : 3;
        else
            n += 2;
    }
    const int64_t have = count_plant_seeds(plant);
    // With a cap of 200 and 195 seeds present, a roll of 8 is cut to 5. When the world already
    // holds more than the cap, n turns negative and the loop below makes nothing.
    if (have + n > d_init.specific_seed_cap) n = d_init.specific_seed_cap - have;
    for (int64_t k = 0; k < n; ++k) {
        itemst *seed = item_handlerst_create_item(ITEM_TYPE_SEEDS, -1, raw->material_types[PLANT_MAT_SEED],
                                                  raw->material_indexes[PLANT_MAT_SEED], -1, false);
        if (!seed) return;
        seed->add_to_world_lists(true);
        if (building)
            building->add_contained_item(seed);
        else if (container)
            move_item_into_container(*seed, *container);
        else
            seed->move_to_ground(x, y, z);
        record_made(*seed);
    }
}

void make_plant_byproducts(buildingst &building, const itemst &plant_item)
{
    // The material index is taken as a plant index without a look at the item's type, so callers
    // must pass a plant item.
    const plant_rawst *raw = plant_at(plant_item.get_mat_index());
    if (!raw) return;
    for (const plant_growthst *growth : raw->growths) {
        if (growth->item_type == ITEM_TYPE_SEEDS) {
            // Seeds that can be eaten neither raw nor cooked are skipped here; seeds for planting
            // come from make_plant_seeds.
            if (!material_has(growth->mat_type, growth->mat_index, MATERIAL_FLAG_EDIBLE_RAW) &&
                !material_has(growth->mat_type, growth->mat_index, MATERIAL_FLAG_EDIBLE_COOKED))
                continue;
        } else if (growth->item_type == ITEM_TYPE_PLANT_GROWTH) {
            if (!material_has(growth->mat_type, growth->mat_index, MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH)) continue;
        } else {
            continue;
        }
        itemst *made = item_handlerst_create_item(growth->item_type, growth->item_subtype, growth->mat_type,
                                                  growth->mat_index, -1, false);
        if (!made) continue;
        // A stack of 5 plants gives one growth item with a stack of 5, unlike thread, which is
        // made one item per plant.
        made->set_stack_size(plant_item.get_stack_size());
        // Picks the last print: with three prints that is index 2. A growth without prints leaves
        // the item's print as created.
        if (!growth->prints.empty()) made->set_growth_print((int32_t)growth->prints.size() - 1);
        made->add_to_world_lists(true);
        building.add_contained_item(made);
        record_made(*made);
    }
}

void make_plant_thread(buildingst &building, const itemst &plant_item)
{
    const int32_t plant = plant_item.get_mat_index();
    const plant_rawst *raw = plant_at(plant);
    if (raw && raw->material_types[PLANT_MAT_THREAD] != -1)
        for (int32_t n = plant_item.get_stack_size(); n > 0; --n) {
            itemst *thread = item_handlerst_create_item(ITEM_TYPE_THREAD, -1, raw->material_types[PLANT_MAT_THREAD],
                                                        raw->material_indexes[PLANT_MAT_THREAD], -1, false);
            // Ends only the thread; the growths and seeds below are still made.
            if (!thread) break;
            thread->set_stack_size(1);
            thread->add_to_world_lists(true);
            building.add_contained_item(thread);
            record_made(*thread);
        }
    make_plant_byproducts(building, plant_item);
    // The coordinates are placeholders: with a building given, the ground position is not read.
    make_plant_seeds(plant, plant_item.get_stack_size(), &building, nullptr, -30000, -30000, -30000);
}
