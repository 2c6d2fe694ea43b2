/*
 * Makes a small batch of crafts from one material. Every round picks a kind, creates the item,
 * decorates it and enters it in the world lists, then grades it, gives it its image, announces and
 * tallies it, and last puts it in the building. The source lends its looks to the decoration and
 * is not used up here.
 */
#include "objects/products/craft_items.h"

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/material.h"
#include "history/entity.h"
#include "objects/building.h"
#include "objects/craft_quality.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "objects/production_tally.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A thread or cloth source is worked into the craft as a decoration of its
// own (the thread keeps its dye, the cloth its maker and grade); any other
// source leaves the craft its standard decorations for the entity.
void take_decorations(itemst &item, itemst *source, historical_entityst *entity)
{
    auto *made = dynamic_cast<item_constructedst *>(&item);
    const int16_t source_type = source ? source->get_type() : -1;
    // An item that is not a constructed one has no improvement list to add to, so it takes the
    // standard path even with a thread or cloth source.
    if (!made || (source_type != ITEM_TYPE_THREAD && source_type != ITEM_TYPE_CLOTH)) {
        item.add_default_improvements(entity);
        return;
    }
    itemimprovementst *decoration =
        new_improvement(source_type == ITEM_TYPE_THREAD ? IMPROVEMENT_THREAD : IMPROVEMENT_CLOTH);
    decoration->mat_type = source->get_mat_type();
    decoration->mat_index = source->get_mat_index();
    if (const auto *thread = dynamic_cast<const item_threadst *>(source))
        static_cast<itemimprovement_threadst *>(decoration)->dye = thread->dye;
    // Grade, skill and maker are those of the source, not of whoever makes the craft.
    if (const auto *cloth = dynamic_cast<const item_craftedst *>(source)) {
        decoration->quality = cloth->quality;
        decoration->skill_rating = cloth->skill_rating;
        decoration->maker = cloth->maker;
    }
    made->improvements.push_back(decoration);
}

}  // namespace

itemst *make_craft_items(buildingst *building, int16_t mat_type, int32_t mat_index, int32_t entity_id,
                         itemst *source, int16_t styling, unitst *maker, jobst *job, int32_t site_id)
{
    (void)styling;
    const materialst *material = decode_material(world, mat_type, mat_index);
    // The draw gives 0 to 2, so the count is 1 to 3. It is made before the glass and gem test, so
    // those materials use up a random number too; moving it would shift the draws that follow.
    int32_t count = (int32_t)random_below(3) + 1;
    if (material && (material->flags.is_set(MATERIAL_FLAG_IS_GLASS) || material->flags.is_set(MATERIAL_FLAG_IS_GEM)))
        count = 1;
    historical_entityst *entity = entity_id == -1 ? nullptr : find_entity_by_id(world.entities, entity_id);
    for (int32_t n = 0; n < count; ++n) {
        int16_t type = -1, subtype = -1;
        // The kind is drawn anew in every round, so one batch can mix kinds.
        choose_random_item_kind_for_material(world, type, subtype, mat_type, mat_index, false);
        itemst *item = item_handlerst_create_item(type, subtype, mat_type, mat_index, entity_id, false);
        // A failed creation still uses up its round.
        if (!item) continue;
        take_decorations(*item, source, entity);
        item->add_to_world_lists(true);
        if (maker) {
            if (job) {
                const int16_t quality = grade_made_item(*item, *maker, get_job_skill(*job, false));
                store_product_quality(*job, quality);
            }
            // The maker is stamped even without a job, when no grade is rolled.
            if (auto *made = dynamic_cast<item_craftedst *>(item)) {
                made->maker = maker->hist_figure_id;
                made->maker_race = (int16_t)maker->race;
            }
        }
        // Figurines get their image as they are made.
        const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
        item->create_art_image(maker, entity, site, true, true, nullptr);
        // Follows the grading and the image, so the item is finished when it is announced.
        item->announce_masterpiece(maker);
        if (gamemode == GAMEMODE_KEEPSTEAD && maker && job) {
            record_created_item(type, -1, -1, -1, false);
            record_created_item(type, subtype, mat_type, mat_index, true);
            item->note_equipment_item_a();
        }
        // Without a building the first item made ends the batch, whatever the count. Null can then
        // only mean that every creation failed.
        if (!building) return item;
        building->add_contained_item(item);
    }
    return nullptr;
}
