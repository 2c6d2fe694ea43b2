/*
 * Sends a finished job to the code that makes its products, chosen by job type. Two switches have
 * to agree: one tells callers whether a type is handled, the other does the work. Makers that
 * receive the whole job decide for themselves what to use up. For butchery, melting, plant
 * processing and crafts the loops here hand over one item at a time and destroy it afterwards,
 * once its material and contents have been read.
 */
#include "objects/products/product_makers.h"

#include <vector>

#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/products/butchery.h"
#include "objects/products/cheese.h"
#include "objects/products/craft_items.h"
#include "objects/products/dyeing.h"
#include "objects/products/furnace_products.h"
#include "objects/products/meals.h"
#include "objects/products/plant_byproducts.h"
#include "objects/products/sewn_images.h"
#include "objects/products/small_creatures.h"
#include "objects/reaction_host.h"
#include "units/unit.h"

namespace {

// Compared directly with `job.job_type`, so each number must stay equal to the one jobs carry.
enum : int16_t {
    JOB_MAKE_CRAFTS = 82,
    JOB_MELT_METAL_OBJECT = 90,
    JOB_BUTCHER_ANIMAL = 104,
    JOB_MAKE_CHEESE = 109,
    JOB_PROCESS_PLANTS = 110,
    JOB_PREPARE_MEAL = 114,
    JOB_EXTRACT_FROM_RAW_FISH = 150,
    JOB_EXTRACT_FROM_LAND_ANIMAL = 151,
    JOB_TAME_SMALL_ANIMAL = 152,
    JOB_MAKE_LYE = 186,
    JOB_MAKE_POTASH_FROM_LYE = 187,
    JOB_DYE_THREAD = 190,
    JOB_DYE_CLOTH = 191,
    JOB_SEW_IMAGE = 192,
    JOB_CUSTOM_REACTION = 209,
    JOB_MIX_DYE = 243,
    JOB_DYE_LEATHER = 244,
};

// Detaches first, so that the job is not left pointing at a destroyed item.
void use_up(jobst &job, itemst *item)
{
    job.detach_item(item);
    item_list_remove_and_destroy(item, false);
}

// A separate list is needed because use_up takes entries out of `job.items` while the callers
// loop; walking the job's own list would then skip or overrun entries.
std::vector<itemst *> job_items_last_first(const jobst &job)
{
    std::vector<itemst *> items;
    for (size_t i = job.items.size(); i-- > 0;)
        if (job.items[i]->item) items.push_back(job.items[i]->item);
    return items;
}

}  // namespace

bool job_type_has_product_maker(int16_t job_type)
{
    // A type added here needs a case in run_product_maker as well, or a job reported as handled
    // would come back false with nothing done.
    switch (job_type) {
    case JOB_MAKE_CRAFTS:
    case JOB_MELT_METAL_OBJECT:
    case JOB_BUTCHER_ANIMAL:
    case JOB_MAKE_CHEESE:
    case JOB_PROCESS_PLANTS:
    case JOB_PREPARE_MEAL:
    case JOB_EXTRACT_FROM_RAW_FISH:
    case JOB_EXTRACT_FROM_LAND_ANIMAL:
    case JOB_TAME_SMALL_ANIMAL:
    case JOB_MAKE_LYE:
    case JOB_MAKE_POTASH_FROM_LYE:
    case JOB_DYE_THREAD:
    case JOB_DYE_CLOTH:
    case JOB_MIX_DYE:
    case JOB_DYE_LEATHER:
    case JOB_SEW_IMAGE:
    case JOB_CUSTOM_REACTION: return true;
    default: return false;
    }
}

bool run_product_maker(unitst &worker, jobst &job, buildingst &building)
{
    switch (job.job_type) {
    case JOB_BUTCHER_ANIMAL: {
        std::vector<itemst *> bodies;
        collect_butcher_bodies(job, bodies);
        for (itemst *body : bodies) {
            butcher_body_item(*body, &building, nullptr);
            // The collected bodies need not all be attached to the job, so each is checked before
            // it is detached.
            if (job.has_item(body)) job.detach_item(body);
            item_list_remove_and_destroy(body, false);
        }
        return true;
    }
    case JOB_MELT_METAL_OBJECT: {
        // Null at a building that is not a furnace; the items are then used up without adding to a
        // remainder.
        auto *furnace = building.get_type() == BUILDING_TYPE_FURNACE ? dynamic_cast<building_furnacest *>(&building)
                                                                     : nullptr;
        for (itemst *item : job_items_last_first(job)) {
            // Must come before use_up, since it moves the item's contents out and reads its metal.
            if (furnace) add_melted_item(*furnace, *item);
            use_up(job, item);
        }
        return true;
    }
    // True means that the type has a maker, not that something was made: a lye job without a
    // bucket makes nothing and still returns true.
    case JOB_MAKE_LYE: complete_make_lye(job); return true;
    case JOB_MAKE_POTASH_FROM_LYE: complete_make_potash_from_lye(job, &building); return true;
    case JOB_MAKE_CHEESE: complete_make_cheese(job, &building); return true;
    case JOB_PROCESS_PLANTS:
        for (itemst *plant : job_items_last_first(job)) {
            // Other items attached to the job yield nothing here but are used up along with the
            // plants.
            if (plant->get_type() == ITEM_TYPE_PLANT) make_plant_thread(building, *plant);
            use_up(job, plant);
        }
        return true;
    case JOB_PREPARE_MEAL: complete_prepare_meal(job, &building, worker); return true;
    case JOB_EXTRACT_FROM_RAW_FISH:
    case JOB_EXTRACT_FROM_LAND_ANIMAL:
        // One maker serves both extraction jobs; the last argument is true for raw fish and false
        // for land animals.
        complete_extract_from_creature(job, &building, job.job_type == JOB_EXTRACT_FROM_RAW_FISH);
        return true;
    case JOB_TAME_SMALL_ANIMAL: complete_tame_small_creature(job, &building); return true;
    case JOB_MAKE_CRAFTS:
        // Each source is worked separately in its own material, and destroyed only after the maker
        // has had it.
        for (itemst *source : job_items_last_first(job)) {
            make_craft_items(&building, source->get_mat_type(), source->get_mat_index(), worker.civ_id, source, 0,
                             &worker, &job, plotinfo.site_id);
            use_up(job, source);
        }
        return true;
    case JOB_DYE_THREAD:
    case JOB_DYE_CLOTH:
    case JOB_DYE_LEATHER: complete_dye(job, &building, &worker); return true;
    case JOB_MIX_DYE: complete_mix_dye(job, &building, &worker); return true;
    case JOB_SEW_IMAGE: complete_sew_image(job, &building, &worker); return true;
    case JOB_CUSTOM_REACTION: complete_reaction_job(worker, job, building); return true;
    default: return false;
    }
}
