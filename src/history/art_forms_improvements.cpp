/*
 * Adds one decoration to a constructed item: the kind is taken from the request or drawn by the
 * culture's weights, then material, shape, maker and quality are filled in. The draw rejects and
 * retries, so a kind's weight acts as its chance of being accepted once picked. Quality comes from
 * a fixed value, a ready roll or the maker's skill, in that order of precedence for work that has
 * a maker. The finished decoration joins the item's list, which later draws consult to avoid
 * repeating a kind in the same material.
 */
#include "history/art_forms_improvements.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/material_vocab.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/unit.h"
#include "world/material_properties.h"
#include "world/world.h"

namespace {

constexpr int32_t KIND_COUNT = 15;
// A culture that weighs every kind at 0 still gets its image after this many
// draws, so the draw always ends.
constexpr int32_t DRAWS_BEFORE_ANY_IMAGE = 1000;
// One above the highest weight_draw, so a kind of this weight is accepted whenever it is picked.
constexpr int32_t FULL_WEIGHT = 256;
constexpr int32_t GIVEN_QUALITY_RATING = 15;
constexpr int32_t DEFAULT_RATING = 10;
constexpr int32_t SKILL_BASE_CAP = 20;

// A draw of 0 to 255: the top eight bits of a 31-bit value.
int32_t weight_draw() { return int32_t((mt_genrand() & 0x7fffffffu) >> 23); }

bool has_kind_in_material(const item_constructedst &item, int32_t kind, int16_t type, int32_t index)
{
    for (const itemimprovementst *i : item.improvements)
        if (i && i->get_type() == kind && i->mat_type == type && i->mat_index == index) return true;
    return false;
}

// Without a culture or its raw, kinds get full weight and so are equally likely, apart from those
// ruled out by the caller.
int32_t entity_weight(const historical_entityst *entity, int32_t kind)
{
    if (!entity || !entity->entity_raw) return FULL_WEIGHT;
    return entity->entity_raw->item_improvement_modifier[kind];
}

int32_t draw_kind(const item_constructedst &item, const item_improvement_requestst &r, int16_t specific_weight,
                  bool has_specific)
{
    // Each pass picks a kind evenly, then keeps it with chance weight in 256: a weight of 64
    // survives one pick in four. A kind that no branch below covers stays at 0 and cannot be
    // drawn.
    for (int32_t draws = 1;; ++draws) {
        const int32_t kind = random_below_int(KIND_COUNT);
        int32_t weight = 0;
        if (kind == IMPROVEMENT_ART_IMAGE)
            weight = draws > DRAWS_BEFORE_ANY_IMAGE ? FULL_WEIGHT : entity_weight(r.entity, kind);
        else if (kind <= IMPROVEMENT_SPIKES)
            weight = has_kind_in_material(item, kind, r.mat_type, r.mat_index) ? 0 : entity_weight(r.entity, kind);
        else if (kind == IMPROVEMENT_ITEMSPECIFIC)
            weight = has_specific ? specific_weight : 0;
        if (weight_draw() < weight) return kind;
    }
}

// An explicit shape wins; -1 means no shape was chosen.
int32_t pick_shape(const item_improvement_requestst &r)
{
    if (r.shape != -1 || !r.entity || !r.entity->entity_raw || r.no_entity_shape) return r.shape;
    const entity_rawst &def = *r.entity->entity_raw;
    const std::vector<int32_t> *shapes = nullptr;
    // Tested before stone, so a material flagged as both takes its shape from the gem list.
    if ((r.mat_type >= 3 && r.mat_type <= 5) || material_has_flag(world, MATERIAL_FLAG_IS_GEM, r.mat_type, r.mat_index))
        shapes = &def.gem_shapes;
    else if (material_has_flag(world, MATERIAL_FLAG_IS_STONE, r.mat_type, r.mat_index))
        shapes = &def.stone_shapes;
    if (!shapes || shapes->empty()) return -1;
    return (*shapes)[size_t(random_below_int(int32_t(shapes->size())))];
}

void set_shape(itemimprovementst &decoration, int32_t shape)
{
    if (auto *covered = dynamic_cast<itemimprovement_coveredst *>(&decoration)) covered->shape = shape;
    if (auto *bands = dynamic_cast<itemimprovement_bandsst *>(&decoration)) bands->shape = shape;
}

// The maker's rolled quality: each of five draws under the base adds one,
// the last only on one chance in three.
int16_t rolled_quality(itemimprovementst &decoration, const item_improvement_requestst &r)
{
    int32_t base = 0;
    // Without a job the base stays 0 and the draws below all fail, giving quality 0. With a base
    // of 10, the limits 5 and 10 are sure to add one, 15 does so two times in three and 20 every
    // second time. The maker must not be null here.
    if (r.job) {
        decoration.skill_rating = r.maker->get_effective_skill(get_job_skill(*r.job, true));
        base = std::min(decoration.skill_rating, SKILL_BASE_CAP);
    }
    if (r.quality_from_roll) return improvement_quality_from_roll(r.roll);
    int32_t q = 0;
    for (int32_t limit : {5, 10, 15, 20})
        if (random_below_int(limit) < base) ++q;
    if (random_below_int(25) < base && random_one_in(3)) ++q;
    return int16_t(q);
}

}  // namespace

// Bands are closed below and open above: 29 gives 1 and 30 gives 2. From 55 up the result is 4 two
// times in three, otherwise 5.
int16_t improvement_quality_from_roll(int32_t roll)
{
    if (roll < 23) return 0;
    if (roll < 30) return 1;
    if (roll < 35) return 2;
    if (roll < 45) return 3;
    if (roll < 55) return 4;
    return random_below(3) < 2 ? 4 : 5;
}

// Returns null and leaves the list unchanged when the item is not a constructed one or the kind
// yields no improvement.
itemimprovementst *make_item_improvement(itemst &item, const item_improvement_requestst &r)
{
    auto *made = dynamic_cast<item_constructedst *>(&item);
    if (!made) return nullptr;
    std::vector<int16_t> specific_kinds, specific_weights;
    int16_t specific_weight = 0;
    item.get_specific_improvement_options(specific_kinds, specific_weights, specific_weight);
    const bool has_specific = !specific_kinds.empty();

    const int32_t kind = r.kind != -1 ? r.kind : draw_kind(*made, r, specific_weight, has_specific);
    itemimprovementst *decoration = new_improvement(kind);
    if (!decoration) return nullptr;

    // Only a drawn kind gets its specific kind here; one named by the request keeps what
    // new_improvement set.
    if (r.kind == -1 && has_specific)
        if (auto *specific = dynamic_cast<itemimprovement_itemspecificst *>(decoration)) {
            size_t at = 0;
            for (;;) {
                at = size_t(random_below_int(int32_t(specific_kinds.size())));
                // Weights here are percentages. A lone candidate is taken whatever its weight, as
                // a weight of 0 would otherwise never pass.
                if (random_below_int(100) < specific_weights[at] || specific_kinds.size() == 1) break;
            }
            specific->specific_kind = specific_kinds[at];
        }

    decoration->mat_type = r.mat_type;
    decoration->mat_index = r.mat_index;
    set_shape(*decoration, pick_shape(r));
    decoration->maker = r.maker ? r.maker->hist_figure_id : -1;
    // Set before the quality is worked out, because rolled_quality replaces it with the maker's
    // real skill when there is a job.
    decoration->skill_rating = DEFAULT_RATING;
    if (r.quality != -1) {
        decoration->quality = int16_t(std::clamp(r.quality, 0, 5));
        decoration->skill_rating = GIVEN_QUALITY_RATING;
    } else if (r.maker) {
        decoration->quality = rolled_quality(*decoration, r);
    } else {
        // Work no one did is ordinary.
        decoration->quality = 0;
    }

    // An image is composed when the item is first looked at, for the culture
    // and site it was made in (itemimprovementst::get_art_image).
    if (auto *image = dynamic_cast<itemimprovement_art_imagest *>(decoration)) {
        image->image.entity = r.entity ? r.entity->id : -1;
        image->image.site = r.site ? r.site->id : -1;
    }
    made->improvements.push_back(decoration);
    return decoration;
}
