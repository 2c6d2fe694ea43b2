/*
 * Cooks a job's ingredients into a single prepared meal. The ingredients are gathered first,
 * directly or out of the job's containers, and a definition is picked by level; the meal is
 * created only when both exist, so an early return uses nothing up. Each ingredient then leaves a
 * record with its own quality roll, may hand its material to the meal, adds its stack to the total
 * and is destroyed. Stack size, world lists, grading and the place in the kitchen follow once the
 * last ingredient is in.
 */
#include "objects/products/meals.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/craft_quality.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "objects/masterwork_records.h"
#include "objects/production_tally.h"
#include "objects/products/product_helpers.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int16_t UNIT_PREFERENCE_FOOD_KIND = 2;
constexpr uint16_t HEAT_CAP = 60000;

// Applies only to things found inside a container; a loose job item needs no more than to be
// cookable.
bool may_be_held_ingredient(int16_t type)
{
    return type == ITEM_TYPE_VERMIN || type == ITEM_TYPE_PLANT_GROWTH || type == ITEM_TYPE_DRINK ||
           type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_CHEESE || type == ITEM_TYPE_LIQUID_MISC ||
           type == ITEM_TYPE_GLOB;
}

std::vector<itemst *> collect_ingredients(const jobst &job)
{
    std::vector<itemst *> out;
    // An item may be reached twice, as a job item and as the content of one. A second entry would
    // make the cooking loop read and destroy it again.
    auto take = [&out](itemst *item) {
        if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
    };
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *item = job.items[i]->item;
        // The test covers containers as well: one that fails it is passed over together with its
        // contents.
        if (!item || !item->is_cookable(true, true, false)) continue;
        std::vector<itemst *> contents;
        contained_items_of(*item, contents);
        // A filled container gives only its contents and is not itself an ingredient; other
        // cookable items are taken as they are.
        if (holds_goods_for_kitchen(item->get_type()) && !contents.empty()) {
            for (itemst *content : contents)
                if (may_be_held_ingredient(content->get_type()) && content->is_cookable(true, true, false))
                    take(content);
        } else {
            take(item);
        }
    }
    return out;
}

// The lowest heat the material stands, at most 60000; 60000 for a material
// that does not decode.
int32_t heat_limit(int16_t mat_type, int32_t mat_index)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    if (!m) return HEAT_CAP;
    uint16_t w = HEAT_CAP;
    // Unset points are skipped: boiling at 12000, melting at 10500 and nothing else gives 10500. A
    // material with no points set keeps the cap of 60000.
    for (uint16_t point : {m->temp_boiling_point, m->temp_melting_point, m->temp_ignite_point, m->temp_heatdam_point})
        if (point != TEMPERATURE_NONE) w = std::min(w, point);
    return w;
}

// -1 on either side matches anything, so a meal that has no material yet meets a liking for any
// material.
bool id_matches(int32_t liked, int32_t value) { return liked == -1 || value == -1 || liked == value; }

// 2 for the first food liking that matches the meal so far, marked as met.
int32_t food_liking_bonus(unitst &cook, const item_foodst &meal)
{
    if (!cook.current_soul) return 0;
    for (unit_preference *p : cook.current_soul->preferences) {
        if (p->type != UNIT_PREFERENCE_FOOD_KIND) continue;
        if (!id_matches(p->ids[0], meal.get_type()) || !id_matches(p->ids[1], meal.get_subtype()) ||
            !id_matches(p->ids[2], meal.mat_type) || !id_matches(p->ids[3], meal.mat_index))
            continue;
        p->flags |= UNIT_PREFERENCE_NOTICED;
        return 2;
    }
    return 0;
}

// Vermin are recorded as fish or meat according to their caste; a caste that is not found counts
// as meat.
int16_t recorded_type(const itemst &ingredient)
{
    if (ingredient.get_type() != ITEM_TYPE_VERMIN) return ingredient.get_type();
    const caste_rawst *c = world.raws.creatures.get_caste(ingredient.get_race(), ingredient.get_caste());
    return c && c->caste_flags.is_set(CASTE_RAW_FLAG_FISHITEM) ? ITEM_TYPE_FISH : ITEM_TYPE_MEAT;
}

}  // namespace

itemdefst *pick_meal_definition(int32_t level)
{
    std::vector<itemdefst *> *defs = kinds_subtype_list(ITEM_TYPE_FOOD);
    if (!defs) return nullptr;
    std::vector<itemdefst *> nearest;
    int32_t best = -1;
    for (itemdefst *def : *defs) {
        const auto *food = dynamic_cast<const itemdef_foodst *>(def);
        if (!food) continue;
        const int32_t d = std::abs(food->level - level);
        // Asked for level 3 with definitions of level 1, 2 and 4: the first is kept at distance 2,
        // the second clears it with distance 1, and the third joins at the same distance, leaving
        // 2 and 4 to draw from.
        if (best != -1 && d > best) continue;
        if (d < best || best == -1) nearest.clear();
        best = d;
        nearest.push_back(def);
    }
    if (nearest.empty()) return nullptr;
    return nearest.size() == 1 ? nearest[0] : nearest[random_below((uint32_t)nearest.size())];
}

void complete_prepare_meal(jobst &job, buildingst *kitchen, unitst &cook)
{
    const std::vector<itemst *> ingredients = collect_ingredients(job);
    if (ingredients.empty()) return;
    itemdefst *def = pick_meal_definition(job.mat_type);
    if (!def) return;
    auto *meal = dynamic_cast<item_foodst *>(item_handlerst_create_item(ITEM_TYPE_FOOD, -1, -1, -1, -1, false));
    if (!meal) return;
    // The material stays -1 until an ingredient supplies it, which the liking test below reads as
    // "any".
    meal->food_def = def;
    meal->mat_type = -1;
    meal->mat_index = -1;

    const int16_t skill = get_job_skill(job, false);
    // A job without a skill is cooked at level 0.
    const int32_t level = skill >= 0 ? cook.get_effective_skill(skill) : 0;
    int32_t best_heat = 0;
    int16_t best_quality = 0;
    int32_t total = 0;
    for (itemst *ingredient : ingredients) {
        auto *record = new item_food_ingredientst();
        record->ingredient_index = 0;
        record->item_type = recorded_type(*ingredient);
        record->item_subtype = ingredient->get_subtype();
        record->mat_type = ingredient->get_mat_type();
        record->mat_index = ingredient->get_mat_index();
        record->skill_rating = level;
        record->maker = cook.hist_figure_id;
        record->ingredient_extra = -1;

        const int16_t body_type = ingredient->get_actual_mat_type();
        const int32_t body_index = ingredient->get_actual_mat_index();
        const int32_t w = heat_limit(body_type, body_index);
        // Strictly greater, so on a tie the earlier ingredient keeps its place: limits of 10500,
        // 60000 and 60000 leave the meal with the second one's material.
        if (w > best_heat) {
            best_heat = w;
            meal->mat_type = body_type;
            meal->mat_index = body_index;
        }
        // The roll caps the level at 20, while the record keeps the full level. The liking is
        // tested after the material update above, so an ingredient that has just given the meal
        // its material can satisfy it, and the result depends on ingredient order.
        record->quality = roll_craft_quality(std::min(level, 20), food_liking_bonus(cook, *meal));
        best_quality = std::max(best_quality, record->quality);
        meal->ingredients.push_back(record);
        // Has to be read before the ingredient is destroyed below; stacks of 2, 3 and 5 end as one
        // meal stack of 10.
        total += ingredient->get_stack_size();
        // Ingredients taken out of a container need not be attached to the job themselves, hence
        // the check.
        if (job.has_item(ingredient)) job.detach_item(ingredient);
        item_list_remove_and_destroy(ingredient, false);
    }
    // One ingredient rolled at 5 or more is enough, however poor the others came out.
    if (best_quality >= 5) record_cooked_masterpiece(cook, *meal, level);

    meal->set_stack_size(total);
    meal->add_to_world_lists(true);
    record_created_item(ITEM_TYPE_FOOD, -1, -1, -1, true);
    const int16_t quality = grade_made_item(*meal, cook, skill);
    store_product_quality(job, quality);
    meal->maker = cook.hist_figure_id;
    if (kitchen) kitchen->add_contained_item(meal);
    meal->announce_masterpiece(&cook);
}
