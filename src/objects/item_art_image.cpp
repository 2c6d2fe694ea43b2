// The image a statue or figurine bears: taken from the maker's job or the
// caller, or composed for the maker, the entity and the site; deferred in
// adventure mode and whenever it is not wanted yet.

#include <memory>
#include <string>

#include "core/game_mode.h"
#include "history/art_image.h"
#include "history/art_image_generation.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int16_t IMAGE_NAME_KIND = 11;
// The specification kind that names a finished image by its id and subid instead of asking for a
// new one.
constexpr int32_t SPEC_EXISTING_IMAGE = 3;

// What the image is on: the artifact an artifact is, else the item's kind
// and material.
std::unique_ptr<general_refst> bearer_ref(itemst &item)
{
    // An artifact whose record cannot be found falls through to the reference by kind and
    // material, so the result is not null.
    if (item.flags & ITEM_FLAG_ARTIFACT)
        for (general_refst *ref : item.general_refs)
            if (ref->get_type() == GENERAL_REF_IS_ARTIFACT && find_artifact_record(ref->get_id())) {
                auto artifact = std::make_unique<general_ref_artifactst>();
                artifact->artifact_id = ref->get_id();
                return artifact;
            }
    auto kind = std::make_unique<general_ref_item_typest>();
    kind->item_type = item.get_type();
    kind->item_subtype = item.get_subtype();
    kind->mat_type = item.get_mat_type();
    kind->mat_index = int16_t(item.get_mat_index());
    return kind;
}

}  // namespace

// The image is composed on the first request and looked up on later ones. Null comes back for
// improvement kinds that carry no image and when no image can be allocated.
art_imagest *itemimprovementst::get_art_image(itemst &item)
{
    improvement_imagest *fields = nullptr;
    switch (get_type()) {
        case IMPROVEMENT_ART_IMAGE: fields = &static_cast<itemimprovement_art_imagest *>(this)->image; break;
        case IMPROVEMENT_SEWN_IMAGE: fields = &static_cast<itemimprovement_sewn_imagest *>(this)->image; break;
        case IMPROVEMENT_ILLUSTRATION: fields = &static_cast<itemimprovement_illustrationst *>(this)->image; break;
        default: return nullptr;
    }
    // An image_id of -1 means not composed yet. The allocation is handed the improvement's own id
    // fields, which the lookup at the end then reads.
    if (fields->image_id == -1) {
        art_imagest *image = allocate_art_image(world.art_images, fields->image_id, fields->image_subid);
        if (!image) return nullptr;
        const historical_entityst *entity =
            fields->entity == -1 ? nullptr : get_entity_by_id(world.entities, fields->entity);
        // A missing site or entity is passed on as null; without an entity the image also stays
        // unnamed.
        const world_sitest *site = world.world_data ? world.world_data->find_site(fields->site) : nullptr;
        generate_art_image(*image, nullptr, entity, site, quality, true, true, true, ::year,
                           ART_IMAGE_SOURCE_DECORATION, -1, -1, -1);
        if (entity) entity->make_name(image->name, IMAGE_NAME_KIND);
        image->source_kind = ART_IMAGE_SOURCE_DECORATION;
        image->mat_type = mat_type;
        image->mat_index = mat_index;
        image->quality = quality;
        image->source_ref = bearer_ref(item);
        // The changed item is stored again with its region.
        if (item.flags & ITEM_FLAG_IN_TILE_RECORD) {
            remove_item_from_tile_record(&item);
            item.flags &= ~ITEM_FLAG_IN_TILE_RECORD;
        }
    }
    return ::get_art_image(world.art_images, fields->image_id, fields->image_subid);
}

// Does nothing for an item without image reference fields. The specification comes from the caller
// first, then from the maker's current job; with neither, the default one goes to the generator.
void itemst::create_art_image(unitst *maker, const historical_entityst *entity, const world_sitest *site,
                              bool image_option, bool make_now, const art_image_specst *wanted)
{
    int32_t *image_id = nullptr;
    int16_t *image_subid = nullptr;
    get_image_ref(image_id, image_subid);
    if (!image_id || !image_subid) return;

    art_image_specst chosen;
    if (wanted) {
        chosen = *wanted;
    } else if (maker) {
        if (const jobst *job = maker->current_job)
            chosen = {job->art_spec_kind, job->art_spec_id, job->art_spec_subid};
    }
    // Deferring stores just the entity and site ids (-1 for none) and composes nothing. A
    // specification given by the caller is carried out at once, even in adventure mode or with
    // make_now false.
    if (!wanted && (gamemode == GAMEMODE_ADVENTURE || !make_now)) {
        set_image_origin(entity ? entity->id : -1, site ? site->id : -1);
        return;
    }

    art_imagest *image = nullptr;
    // An existing image is shared: the item points at it, and it is neither generated again nor
    // renamed.
    if (chosen.kind == SPEC_EXISTING_IMAGE) {
        *image_id = chosen.id;
        *image_subid = int16_t(chosen.subid);
        image = get_art_image(world.art_images, chosen.id, chosen.subid);
        if (!image) return;
    } else {
        image = allocate_art_image(world.art_images, *image_id, *image_subid);
        if (!image) return;
        generate_art_image(*image, maker, entity, site, get_quality(), image_option, make_now, true, ::year,
                           ART_IMAGE_SOURCE_ITEM, chosen.kind, chosen.id, int16_t(chosen.subid));
        // The maker names it in the language of its people, else the entity
        // in its own.
        const historical_entityst *namer = entity;
        // The maker's civilisation takes precedence over the given entity, which stays the namer
        // when that civilisation is not found.
        if (maker)
            if (const historical_entityst *own = get_entity_by_id(world.entities, maker->civ_id)) namer = own;
        if (namer) namer->make_name(image->name, IMAGE_NAME_KIND);
    }

    // A set source_ref means the image already has a recorded bearer. Another item using the same
    // existing image must not overwrite its material, quality and artist.
    if (!image->source_ref) {
        image->source_kind = ART_IMAGE_SOURCE_ITEM;
        image->mat_type = get_actual_mat_type();
        image->mat_index = get_actual_mat_index();
        image->quality = get_quality();
        if (maker) image->artist_hf_id = maker->hist_figure_id;
        if (gamemode == GAMEMODE_KEEPSTEAD) image->site_id = plotinfo.site_id;
        image->source_ref = bearer_ref(*this);
    }

    // The item's cached text and subjects are refreshed from the image for new and existing images
    // alike. Kinds without these fields return null and are skipped.
    std::string *description = get_description();
    int32_t *subject_a = get_subject_ref_a(), *subject_b = get_subject_ref_b();
    if (description || (subject_a && subject_b)) {
        if (description) {
            // Cleared first, so that an image without elements leaves an empty description and not
            // the previous one.
            description->clear();
            if (!image->elements.empty() && image->elements[0])
                image->elements[0]->get_description(*description, false, false, false);
        }
        if (subject_a && subject_b) image->get_subject_key(*subject_a, *subject_b);
    }
}
