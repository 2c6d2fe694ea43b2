// Assigning a new coin to the batch of its minting: the same civilisation,
// material and year (or ruler, for civilisations that do not date coins).

#include "objects/coin_batch.h"

#include <memory>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/material.h"
#include "defs/site_world_vocab.h"
#include "history/art_image.h"
#include "history/art_image_generation.h"
#include "history/art_image_text.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Compared with `link->type` in the climb below; links of other types are not followed.
constexpr int32_t ENTITY_LINK_PARENT = 0;

// The civilisation above an entity: itself when it is one, else the first
// civilisation up its parent links.
historical_entityst *civilization_of(historical_entityst *entity)
{
    // The bound covers the entity itself and up to 15 ancestors, so parent links that form a ring
    // end in null instead of looping forever. A null entity also falls straight through to the
    // null answer.
    for (int depth = 0; entity && depth < 16; ++depth) {
        if (entity->type == 0) return entity;
        historical_entityst *parent = nullptr;
        // A parent link whose target cannot be found leaves `parent` null and the scan tries the
        // next one; the first that resolves is followed and its siblings are ignored.
        for (const entity_entity_linkst *link : entity->entity_links)
            if (link->type == ENTITY_LINK_PARENT)
                if ((parent = get_entity_by_id(world.entities, link->target))) break;
        entity = parent;
    }
    return nullptr;
}

// Joins the assignments to the civilisation's own positions by position id. The first assignment,
// in list order, to a position with the coin design flag decides, and its figure id is returned as
// stored; -1 means no such assignment exists.
int32_t coin_ruler(const historical_entityst &civ)
{
    for (const entity_position_assignmentst *a : civ.positions.assignments)
        for (const entity_positionst *p : civ.positions.own)
            if (p->id == a->position_id && p->flags.is_set(POSITION_FLAG_DETERMINES_COIN_DESIGN)) return a->histfig;
    return -1;
}

}  // namespace

// Reads the coin's own `mat_type` and `mat_index`, so the material must be set before this is
// called. A null entity leaves `coin_batch` as it was.
void item_coinst::assign_coin_batch(historical_entityst *entity)
{
    if (!entity) return;
    // A lone entity outside any civilisation mints in its own name.
    historical_entityst *civ = civilization_of(entity);
    if (!civ) civ = entity;
    const int32_t ruler = coin_ruler(*civ);
    // A civilisation without a raw definition counts as undated, so its batches are told apart by
    // ruler.
    const bool dated = civ->entity_raw && civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR);
    std::vector<coin_batchst *> &batches = world.coin_batches;
    for (size_t i = 0; i < batches.size(); ++i) {
        const coin_batchst &b = *batches[i];
        // Only one of year and ruler is compared. For a dated civilisation in year 105, a batch of
        // year 104 fails and a new one is opened, while a change of ruler alone makes no
        // difference. Undated coins struck with no ruler compare -1 with -1 and so share one batch
        // per material.
        if ((dated ? b.year == ::year : b.ruler == ruler) && b.mat_type == mat_type && b.mat_index == mat_index &&
            b.entity_id == civ->id) {
            // The coin keeps a position in the world's list, not a pointer or an id, so removing
            // or reordering batches would make existing coins name the wrong one.
            coin_batch = (int16_t)i;
            return;
        }
    }
    auto *batch = new coin_batchst();
    // The key that is not used stays at -1, which the label and description read as unknown.
    if (dated)
        batch->year = ::year;
    else
        batch->ruler = ruler;
    batch->mat_type = mat_type;
    batch->mat_index = mat_index;
    batch->entity_id = civ->id;
    // The entity keeps no face designs of its own yet, so no image is chosen;
    // the draw that would decide whether a face is struck stays in the stream.
    (void)random_draw();
    // The batch must be in the list before its index is taken from the new size: the first batch
    // ever made gets index 0.
    batches.push_back(batch);
    coin_batch = (int16_t)(batches.size() - 1);
}

// Adds to whatever `out` already holds and never clears it. Each part brings its own trailing
// blank, so the caller can put the next word straight after it.
void coin_batch_label(const coin_batchst &batch, std::string &out)
{
    if (batch.entity_id == -1) return;
    const historical_entityst *entity = get_entity_by_id(world.entities, batch.entity_id);
    if (!entity) return;
    std::string word;
    entity->name.get_native_name(word);
    out += word;
    out += ' ';
    // Chooses between year and ruler by the same flag that `assign_coin_batch` keyed the batch on,
    // so the part read here is the one that was filled in.
    if (entity->entity_raw && entity->entity_raw->flags.is_set(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR)) {
        if (batch.year != -1) out += std::to_string(batch.year) + ' ';
        return;
    }
    if (batch.ruler == -1) return;
    if (const history_figurest *ruler = world.history.find_figure(batch.ruler)) {
        word.clear();
        ruler->name.get_native_name(word);
        out += word;
        out += ' ';
    }
}

namespace {

bool currency_by_year(const historical_entityst &entity)
{
    return entity.entity_raw && entity.entity_raw->flags.is_set(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR);
}

// The face image of the batch, made on first need for its entity: context
// kind 17 or 18, the batch's year, a quality drawn from 0 to 5 and a name
// from the entity's name maker, tied to the batch.
void make_face_image(int32_t &image_id, int16_t &image_subid, int16_t context, const historical_entityst &entity,
                     const coin_batchst &batch, int32_t batch_index)
{
    // The id parameters are references to the batch's own face fields, so what the allocation
    // writes there is what later marks the face as made. When it yields nothing, the function
    // leaves before any quality is drawn.
    art_imagest *image = allocate_art_image(world.art_images, image_id, image_subid);
    if (!image) return;
    // Drawn once and used twice, for the generation and for the record on the image, so the two
    // agree.
    const int16_t quality = int16_t(random_below(6));
    generate_art_image(*image, nullptr, &entity, nullptr, quality, true, true, true, batch.year, context, -1, -1, -1);
    entity.make_name(image->name, 11);
    image->source_kind = context;
    image->mat_type = -1;
    image->mat_index = -1;
    image->quality = quality;
    // Ties the image back to the batch by its list position, the same number that coins carry.
    auto ref = std::make_unique<general_ref_coinbatchst>();
    ref->batch_id = batch_index;
    image->source_ref = std::move(ref);
}

}  // namespace

// Takes the batch as mutable because the first description of it makes the missing faces, which
// also uses up random draws. Without a known entity the opening sentence and the making of faces
// are skipped, but faces that already exist are still described.
void describe_coin_batch(coin_batchst &batch, int32_t batch_index, std::string &out, bool show_history,
                         int32_t link_flags)
{
    out.clear();
    const bool links = (link_flags & 2) != 0;
    const historical_entityst *entity =
        batch.entity_id == -1 ? nullptr : get_entity_by_id(world.entities, batch.entity_id);
    if (entity) {
        out += "This is the ";
        std::string material;
        get_material_class_word(world, material, batch.mat_type, batch.mat_index, 0, true, MATERIAL_STATE_SOLID);
        out += material;
        out += " currency of ";
        if (links) out += "[LPAGE:ENT:" + std::to_string(entity->id) + "]";
        std::string word;
        entity->name.get_native_name(word);
        out += word;
        if (links) out += "[/LPAGE]";
        if (currency_by_year(*entity)) {
            out += batch.year == -1 ? " from an unknown year" : " from the year " + std::to_string(batch.year);
        } else if (batch.ruler == -1) {
            out += " from a period of no rule";
        } else if (const history_figurest *ruler = world.history.find_figure(batch.ruler)) {
            out += " under ";
            if (links) out += "[LPAGE:HF:" + std::to_string(ruler->global_id) + "]";
            word.clear();
            ruler->name.get_native_name(word);
            out += word;
            if (links) out += "[/LPAGE]";
        } else {
            out += " under an obscure ruler";
        }
        out += ".  ";
        // -1 marks a face not yet made, so a face with an id is kept. The obverse comes first,
        // which fixes the order of the random draws.
        if (batch.front_image_id == -1)
            make_face_image(batch.front_image_id, batch.front_image_subid, ART_IMAGE_SOURCE_COIN_OBVERSE, *entity,
                            batch, batch_index);
        if (batch.back_image_id == -1)
            make_face_image(batch.back_image_id, batch.back_image_subid, ART_IMAGE_SOURCE_COIN_REVERSE, *entity,
                            batch, batch_index);
    }
    // Copies the ids, so it has to be built after the faces are made; built earlier it would still
    // hold -1 for new ones and leave them out of the text.
    const struct {
        int32_t id;
        int16_t subid;
        int32_t context;
    } faces[] = {{batch.front_image_id, batch.front_image_subid, ART_IMAGE_SOURCE_COIN_OBVERSE},
                 {batch.back_image_id, batch.back_image_subid, ART_IMAGE_SOURCE_COIN_REVERSE}};
    for (const auto &face : faces) {
        if (face.id == -1) continue;
        const art_imagest *image = get_art_image(world.art_images, face.id, face.subid);
        if (!image) continue;
        std::string text;
        describe_art_image(*image, text, false, true, show_history, face.context, 0, -1, false, links);
        out += text;
    }
}
