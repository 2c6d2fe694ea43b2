/*
 * Turns vermin items gathered by a job into fish, butchery products, extracts, pets or milk. Each
 * of the three job functions first calls collect_creatures, whose test picks the creatures while
 * its callback picks the flasks, cage or bucket out of the same walk. The function then works
 * through the returned list, so the job's items can change without disturbing the walk. Liquids
 * are made by make_liquid_item and moved into the container found. Extraction and taming end by
 * using up the creature, while milking leaves it alive with its timer set again.
 */
#include "objects/products/small_creatures.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/production_tally.h"
#include "objects/products/butchery.h"
#include "objects/products/product_helpers.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Multiplied by the creature's stack size: a stack of 3 gives an extract with a stack of 15.
constexpr int32_t EXTRACT_PER_CREATURE = 5;
constexpr int32_t WHOLE_LIQUID = 150;

using creature_testt = std::function<bool(const itemst &)>;

bool holds_creatures(int16_t type) { return type == ITEM_TYPE_CAGE || type == ITEM_TYPE_ANIMALTRAP; }

// The job's creatures that pass the test, last item first, each once; a cage
// or trap that passes gives the vermin inside that pass.
std::vector<item_critterst *> collect_creatures(const jobst &job, const creature_testt &passes,
                                                const std::function<void(itemst &)> &also_seen = nullptr)
{
    std::vector<item_critterst *> out;
    auto take = [&out](itemst &item) {
        auto *critter = dynamic_cast<item_critterst *>(&item);
        // A vermin can be reached both as a job item and as the content of a caged job item;
        // listed twice, it would be used again after it was destroyed.
        if (critter && std::find(out.begin(), out.end(), critter) == out.end()) out.push_back(critter);
    };
    // The decrement inside the test keeps the unsigned index valid down to 0 and skips an empty
    // list. Because the walk runs backwards, a callback that overwrites one pointer ends with the
    // matching item nearest the front.
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *item = job.items[i]->item;
        if (!item) continue;
        // Called before the test, so callers also see items that are no creatures, such as flasks
        // and buckets.
        if (also_seen) also_seen(*item);
        if (!passes(*item)) continue;
        if (holds_creatures(item->get_type())) {
            if (!(item->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
            std::vector<itemst *> inside;
            contained_items_of(*item, inside);
            for (itemst *content : inside)
                if (content->get_type() == ITEM_TYPE_VERMIN && passes(*content)) take(*content);
        } else if (item->get_type() == ITEM_TYPE_VERMIN) {
            take(*item);
        }
    }
    return out;
}


void use_up_creature(jobst &job, itemst &creature)
{
    // A creature from inside a cage need not be a job item itself. One that is must be detached
    // first, or the job would keep a link to a destroyed item.
    if (job.has_item(&creature)) job.detach_item(&creature);
    item_list_remove_and_destroy(&creature, false);
}

}  // namespace

itemst *make_liquid_item(int16_t mat_type, int32_t mat_index, int32_t stack)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    // A material that cannot be decoded counts as not alcoholic and gives ITEM_TYPE_LIQUID_MISC.
    const int16_t type = m && m->flags.is_set(MATERIAL_FLAG_ALCOHOL) ? ITEM_TYPE_DRINK : ITEM_TYPE_LIQUID_MISC;
    itemst *liquid = item_handlerst_create_item(type, -1, mat_type, mat_index, -1, false);
    if (!liquid) return nullptr;
    liquid->set_dimension(WHOLE_LIQUID);
    liquid->set_stack_size(stack);
    // The liquid is listed in the world but has no place yet; the caller must put it into a
    // container.
    liquid->add_to_world_lists(true);
    // Recorded twice, once by type alone and once with its material.
    record_created_item(type, -1, -1, -1, false);
    record_created_item(type, -1, mat_type, mat_index, true);
    return liquid;
}

void complete_extract_from_creature(jobst &job, buildingst *building, bool from_fish)
{
    std::vector<itemst *> flasks;
    const creature_testt test = [from_fish](const itemst &i) {
        return from_fish ? i.is_extract_fish() : i.is_extract_vermin();
    };
    const auto creatures = collect_creatures(job, test, [&flasks](itemst &item) {
        // A flask is listed once, so that it cannot be given two extracts.
        if (item.get_type() == ITEM_TYPE_FLASK && std::find(flasks.begin(), flasks.end(), &item) == flasks.end())
            flasks.push_back(&item);
    });
    // Leaves before any creature is touched, so none is lost when there is nothing to fill.
    if (flasks.empty()) return;
    for (item_critterst *creature : creatures) {
        // Creatures not reached when the last flask is filled stay with the job unharmed.
        if (flasks.empty()) break;
        const caste_rawst *caste = world.raws.creatures.get_caste(creature->race, creature->caste);
        const int32_t stack = creature->get_stack_size();
        if (caste && caste->caste_flags.is_set(CASTE_RAW_FLAG_FISHITEM)) {
            // For this item type the creature's race and caste go in the places of material type
            // and index.
            itemst *fish =
                item_handlerst_create_item(ITEM_TYPE_FISH, -1, creature->race, creature->caste, -1, false);
            if (fish) {
                fish->set_stack_size(stack);
                fish->add_to_world_lists(true);
                if (building) building->add_contained_item(fish);
            }
        } else if (creature->is_butcherable(false, false)) {
            butcher_body_item(*creature, building, nullptr);
        }
        if (caste)
            for (size_t e = 0; e < caste->extract_mat_type.size() && !flasks.empty(); ++e) {
                // The index list may be shorter than the type list; a type without a partner gets
                // -1.
                const int32_t index = e < caste->extract_mat_index.size() ? caste->extract_mat_index[e] : -1;
                itemst *extract = make_liquid_item(caste->extract_mat_type[e], index, EXTRACT_PER_CREATURE * stack);
                // A failed creation leaves the flask free for the next extract.
                if (!extract) continue;
                move_item_into_container(*extract, *flasks.front());
                // A filled flask leaves the list at once. With two flasks and a caste of three
                // extracts, the first two extracts are made and the third is not.
                flasks.erase(flasks.begin());
            }
        use_up_creature(job, *creature);
    }
}

void complete_tame_small_creature(jobst &job, buildingst *building)
{
    itemst *cage = nullptr;
    const creature_testt tameable = [](const itemst &i) { return i.is_pettable(); };
    const auto creatures = collect_creatures(job, tameable, [&cage, &tameable](itemst &item) {
        if (holds_creatures(item.get_type()) && tameable(item)) cage = &item;
    });
    for (item_critterst *vermin : creatures) {
        // The cast also passes a null from the factory through, so one check on pet covers both
        // failures.
        auto *pet = dynamic_cast<item_petst *>(
            item_handlerst_create_item(ITEM_TYPE_PET, -1, vermin->race, vermin->caste, -1, false));
        if (pet) {
            pet->race = vermin->race;
            pet->caste = vermin->caste;
            pet->critter_timer = vermin->critter_timer;
            pet->set_stack_size(vermin->get_stack_size());
            pet->pet_owner = -1;
            pet->pet_extra = 0;
            pet->add_to_world_lists(true);
        }
        // The vermin leaves the cage before the pet goes in.
        use_up_creature(job, *vermin);
        if (!pet) continue;
        // The cage is the one the callback saw last, which is the first suitable one in the job's
        // order.
        if (cage)
            move_item_into_container(*pet, *cage);
        else if (building)
            building->add_contained_item(pet);
    }
}

void milk_small_creatures(jobst &job, unitst &milker)
{
    itemst *bucket = nullptr;
    const creature_testt milkable = [](const itemst &i) { return i.is_milkable(true, true); };
    const auto creatures = collect_creatures(job, milkable, [&bucket](itemst &item) {
        if (item.get_type() == ITEM_TYPE_BUCKET) bucket = &item;
    });
    if (!bucket) return;
    // Emptied before the loop so that the bucket holds the new milk alone; this happens even when
    // no creature was collected.
    bucket->move_contents_to(milker.pos.x, milker.pos.y, milker.pos.z, false, nullptr);
    for (item_critterst *vermin : creatures) {
        const caste_rawst *caste = world.raws.creatures.get_caste(vermin->race, vermin->caste);
        // Set before the milk check, so a creature whose caste names no milk material still has to
        // wait. An unknown caste gives 0.
        vermin->milk_timer = caste ? caste->milkcounter : 0;
        if (!caste || caste->milk_mat_type == -1) continue;
        if (itemst *milk = make_liquid_item(caste->milk_mat_type, caste->milk_mat_index, 1))
            move_item_into_container(*milk, *bucket);
    }
}
