// The entity's clothing and shield makers and its style of dye and cut.
#include "history/entity_outfit_makers.h"

#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/color_mixing.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_material_choice.h"
#include "history/entity_outfit_candidates.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/products/dyeing.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Stored for the first dye of a recipe, which is mixed into nothing before it. It lies outside the
// mixing steps 0 to 6 that build_dye_recipes stores for the dyes joined later.
constexpr uint8_t FIRST_DYE_STEP = 255;
constexpr int16_t PLANT_MATERIAL_FIRST = 419, PLANT_MATERIAL_LAST = 618;

// Only loose dyeable goods take a dye here (thread, cloth, tanned skins),
// and only while undyed.
bool can_be_dyed(itemst &item)
{
  const int16_t type = item.get_type();
  if (type != ITEM_TYPE_THREAD && type != ITEM_TYPE_CLOTH && type != ITEM_TYPE_SKIN_TANNED) return false;
  // An item without a dye block counts as undyed, and so does one whose block names no dye
  // material.
  const dye_blockst *block = dye_block_of(item, false);
  return !block || block->dye_mat_type == -1;
}

// Types 419 to 618 pass on the number alone; anything else must decode to a material flagged as
// silk or yarn.
bool is_thread_material(int16_t type, int32_t index)
{
  if (type >= PLANT_MATERIAL_FIRST && type <= PLANT_MATERIAL_LAST) return true;
  const materialst *material = decode_material(world, type, index);
  return material && (material->flags.is_set(MATERIAL_FLAG_SILK) || material->flags.is_set(MATERIAL_FLAG_YARN));
}

// The material kind of a clothing piece when the request names none.
int16_t decide_material_kind(const armor_definition_infost &def, const outfit_item_specst &request)
{
  const bool has_flags = def.props != nullptr;
  auto flag = [&](int32_t f) { return has_flags && def.props->flags.is_set(f); };
  const bool soft = flag(ARMOR_PROPERTY_FLAG_MAT_SOFT), leather = flag(ARMOR_PROPERTY_FLAG_MAT_LEATHER),
             metal = flag(ARMOR_PROPERTY_FLAG_MAT_METAL);
  const bool any_flag = soft || leather || metal || flag(ARMOR_PROPERTY_FLAG_MAT_HARD) ||
                        flag(ARMOR_PROPERTY_FLAG_MAT_BARRED) || flag(ARMOR_PROPERTY_FLAG_MAT_SCALED);
  if (request.color != -1 && soft) return ENTITY_MATERIAL_THREAD_CLOTH;
  // An image makes leather or cloth win over metal when the piece allows them. A piece that is
  // neither soft nor leather falls through to the metal test.
  if (request.art_image_id != -1 && any_flag) {
    if (leather && !soft) return ENTITY_MATERIAL_LEATHER;
    if (leather && soft) return ENTITY_MATERIAL_CLOTH_OR_LEATHER;
    if (soft) return ENTITY_MATERIAL_THREAD_CLOTH;
  }
  if (!any_flag) return ENTITY_MATERIAL_THREAD_CLOTH;
  if (metal) {
    const int16_t level = def.armor_level, wanted = request.armor_level;
    // METAL_ARMOR_LEVELS raises a metal piece by one level. At level 1 with the flag, a request
    // for 2 gives metal and a request for 1 does not; without the flag it is the other way round.
    // A request of -1 takes metal at any level.
    if (wanted == -1 || (level == wanted && !def.metal_armor_levels) ||
        (level + 1 == wanted && def.metal_armor_levels))
      return ENTITY_MATERIAL_ARMOR;
  }
  if (leather && !soft) return ENTITY_MATERIAL_LEATHER;
  if (leather && soft) return ENTITY_MATERIAL_CLOTH_OR_LEATHER;
  return ENTITY_MATERIAL_THREAD_CLOTH;
}

// Common last steps of worn pieces and shields. The default improvements go on before the
// requested look, so a requested image is added after them.
void finish_made_item(historical_entityst &entity, itemst &item, const outfit_item_specst &request)
{
  item.add_default_improvements(&entity);
  apply_item_spec_look(entity, &item, request);
  item.set_maker_race(request.maker_race);
}

// A material in the request is used as it stands, and the material kind is then ignored. Otherwise
// the request's kind decides, and failing that the definition does. Returns null when the factory
// makes no item.
itemst *make_worn(historical_entityst &entity, int16_t item_type, int16_t subtype, const outfit_item_specst &request)
{
  int16_t mat_type = request.mat_type;
  int32_t mat_index = request.mat_index;
  if (mat_type == -1) {
    int16_t kind = request.material_kind;
    if (kind == -1) {
      armor_definition_infost def;
      // The result can be ignored: a failed lookup leaves the definition info empty, and
      // decide_material_kind turns that into thread cloth.
      get_armor_definition_info(item_type, subtype, def);
      kind = decide_material_kind(def, request);
    }
    // Drops an index given without a type, so that a kind out of range, which leaves the outputs
    // untouched, ends as (-1, -1).
    mat_index = -1;
    pick_entity_material(&entity, mat_type, mat_index, kind, false);
  }
  itemst *item = item_handlerst_create_item(item_type, subtype, mat_type, mat_index, entity.id, false);
  if (!item) return nullptr;
  finish_made_item(entity, *item, request);
  return item;
}

// The colour descriptor of a dye material; -1 for none.
int32_t dye_colour(int16_t type, int32_t index) { return get_material_color_descriptor(world, type, index); }

}  // namespace

itemst *make_armor(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request)
{
  return make_worn(entity, ITEM_TYPE_ARMOR, subtype, request);
}
itemst *make_shoes(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request)
{
  return make_worn(entity, ITEM_TYPE_SHOES, subtype, request);
}
itemst *make_pants(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request)
{
  return make_worn(entity, ITEM_TYPE_PANTS, subtype, request);
}
itemst *make_gloves(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request)
{
  return make_worn(entity, ITEM_TYPE_GLOVES, subtype, request);
}
itemst *make_helm(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request)
{
  return make_worn(entity, ITEM_TYPE_HELM, subtype, request);
}

// Differs from make_worn in reading no definition: without a material or kind in the request, the
// armour kind is drawn from.
itemst *make_shield(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request)
{
  int16_t mat_type = request.mat_type;
  int32_t mat_index = request.mat_index;
  if (mat_type == -1) {
    mat_index = -1;
    pick_entity_material(&entity, mat_type, mat_index,
                         request.material_kind != -1 ? request.material_kind : ENTITY_MATERIAL_ARMOR, false);
  }
  itemst *item = item_handlerst_create_item(ITEM_TYPE_SHIELD, subtype, mat_type, mat_index, entity.id, false);
  if (!item) return nullptr;
  finish_made_item(entity, *item, request);
  return item;
}

// Handles the five worn types; any other, shields included, gives null. Styling comes after the
// maker has applied the requested look, and dyeing there passes over goods already dyed.
itemst *make_clothing_item(historical_entityst &entity, int16_t item_type, int16_t subtype,
                           const outfit_item_specst &request)
{
  itemst *item = nullptr;
  switch (item_type) {
  case ITEM_TYPE_ARMOR: item = make_armor(entity, subtype, request); break;
  case ITEM_TYPE_SHOES: item = make_shoes(entity, subtype, request); break;
  case ITEM_TYPE_HELM: item = make_helm(entity, subtype, request); break;
  case ITEM_TYPE_GLOVES: item = make_gloves(entity, subtype, request); break;
  case ITEM_TYPE_PANTS: item = make_pants(entity, subtype, request); break;
  default: return nullptr;
  }
  if (item && request.use_style) style_item(entity, item, 50);
  return item;
}

// The dye and the image are independent: a colour the entity cannot produce leaves the item
// undyed, and the image is still tried.
void apply_item_spec_look(historical_entityst &entity, itemst *item, const outfit_item_specst &request)
{
  if (!item) return;
  if (request.color != -1 && can_be_dyed(*item)) {
    int16_t type = -1;
    int32_t index = -1;
    find_dye_of_colour(entity, request.color, type, index);
    // The type stays -1 when none of the entity's dyes has the colour.
    if (type != -1) dye_item(*item, type, index, nullptr, nullptr, nullptr, DYE_MODE_LAY_ON);
  }
  if (request.art_image_id == -1) return;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  pick_entity_material(&entity, mat_type, mat_index, request.image_material_kind, false);
  auto *made = dynamic_cast<item_constructedst *>(item);
  int16_t thread_type = -1;
  int32_t thread_index = -1;
  // Thread images need goods that accept sewing and may get a dyed thread. Images of other
  // materials need just a valid material and a constructed item, and their thread dye stays at -1.
  if (is_thread_material(mat_type, mat_index)) {
    // Sewn images go on made goods of fibre or leather without one already.
    if (!made || !made->accepts_sewn_image()) return;
    find_dye_of_colour(entity, request.image_thread_color, thread_type, thread_index);
  } else if (mat_type == -1 || !made) {
    return;
  }
  // add_sewn_image may add nothing. Comparing the count keeps the code below from dyeing an older
  // improvement, or from reading the back of an empty list.
  const size_t before = made->improvements.size();
  made->add_sewn_image(request.art_image_id, request.art_image_subid, mat_type, mat_index, nullptr, 0, 0, -1);
  if (thread_type == -1 || made->improvements.size() == before) return;
  if (auto *sewn = dynamic_cast<itemimprovement_sewn_imagest *>(made->improvements.back())) {
    sewn->dye.dye_mat_type = thread_type;
    sewn->dye.dye_mat_index = thread_index;
    sewn->dye.dye_colors.color = dye_colour(thread_type, thread_index);
  }
}

// Both outputs are -1 when no dye matches. Several matches are drawn among evenly by index, while
// a single match uses up no random draw.
void find_dye_of_colour(const historical_entityst &entity, int32_t colour, int16_t &out_type, int32_t &out_index)
{
  out_type = -1;
  out_index = -1;
  const entity_material_listst &dyes = entity.dye_materials;
  std::vector<size_t> found;
  // The two lists are parallel, so the shorter one sets the bound. The walk runs backwards, so the
  // matches stand in descending order, and reversing it would change which dye a given draw picks.
  for (size_t i = std::min(dyes.mat_type.size(), dyes.mat_index.size()); i-- > 0;)
    if (dye_colour(dyes.mat_type[i], dyes.mat_index[i]) == colour) found.push_back(i);
  if (found.empty()) return;
  const size_t at = found.size() == 1 ? found[0] : found[random_below(uint32_t(found.size()))];
  out_type = dyes.mat_type[at];
  out_index = dyes.mat_index[at];
}

// Dyes loose goods by a random recipe and gives gems a random shape; the two parts do not depend
// on each other. Of dye_switch only the sign counts: any value above zero allows the dye.
void style_item(historical_entityst &entity, itemst *item, int16_t dye_switch)
{
  if (!item) return;
  if (!entity.dye_materials.mat_type.empty() && dye_switch > 0 && can_be_dyed(*item)) {
    // Recipes are built on first need and kept by the entity. They are not rebuilt while the list
    // is non-empty, so a later change to the dye materials does not show until it is emptied.
    if (entity.dye_recipes.empty()) build_dye_recipes(entity);
    if (!entity.dye_recipes.empty()) {
      const size_t n = entity.dye_recipes.size();
      const dye_color_recordst &recipe = *entity.dye_recipes[n == 1 ? 0 : random_below(uint32_t(n))];
      // The first dye is passed as the item's dye material, and the whole recipe goes along for
      // the mixed colour.
      dye_item(*item, int16_t(recipe.dye_mat_types[0]), recipe.dye_mat_indices[0], nullptr, nullptr, &recipe,
               DYE_MODE_LAY_ON);
    }
  }
  const int16_t type = item->get_type();
  if (type != ITEM_TYPE_GEM && type != ITEM_TYPE_SMALLGEM) return;
  const entity_rawst *def = entity.entity_raw;
  const std::vector<int32_t> *shapes = nullptr;
  // Gem materials and stones have separate shape lists. With no definition or an empty list the
  // shape is set to -1.
  if (def) shapes = item->is_gem_material() ? &def->gem_shapes : &def->stone_shapes;
  if (!shapes || shapes->empty()) {
    item->set_shape(-1);
    return;
  }
  item->set_shape((*shapes)[shapes->size() == 1 ? 0 : random_below(uint32_t(shapes->size()))]);
}

// Finds the colours the entity can reach, pass by pass: first its plain dyes, then mixes of what
// was found so far. It appends without clearing, so the recipe list should be empty beforehand.
// The loop ends because every mixed recipe marks a new colour and the colours are finite.
void build_dye_recipes(historical_entityst &entity)
{
  const auto &colours = world.raws.descriptors.colors;
  if (colours.empty()) return;
  std::vector<bool> known_colour(colours.size(), false);
  auto mark = [&](int32_t c) {
    if (c >= 0 && size_t(c) < known_colour.size()) known_colour[size_t(c)] = true;
  };
  // An index outside the colour list counts as known, so the mixing loop makes no recipe for it.
  auto is_known = [&](int32_t c) { return c < 0 || size_t(c) >= known_colour.size() || known_colour[size_t(c)]; };

  // Borrowed pointers to records owned by entity.dye_recipes. They stay valid as that list grows,
  // because it holds the records through unique_ptr.
  std::vector<const dye_color_recordst *> frontier, known;
  const entity_material_listst &dyes = entity.dye_materials;
  for (size_t i = 0; i < std::min(dyes.mat_type.size(), dyes.mat_index.size()); ++i) {
    // Each dye with a colour gets a recipe of its own, even if another dye has the same colour;
    // only mixes are limited to new colours.
    const int32_t c = dye_colour(dyes.mat_type[i], dyes.mat_index[i]);
    if (c < 0) continue;
    auto recipe = std::make_unique<dye_color_recordst>();
    recipe->color = c;
    recipe->dye_mat_types.push_back(dyes.mat_type[i]);
    recipe->dye_mat_indices.push_back(dyes.mat_index[i]);
    recipe->extra_bytes.push_back(FIRST_DYE_STEP);
    // The first dye joins no earlier one, hence -1.
    recipe->extra_values.push_back(-1);
    frontier.push_back(recipe.get());
    entity.dye_recipes.push_back(std::move(recipe));
    mark(c);
  }
  while (!frontier.empty()) {
    // The frontier is added before mixing, so its colours are paired with each other as well as
    // with all older ones.
    known.insert(known.end(), frontier.begin(), frontier.end());
    std::vector<const dye_color_recordst *> next;
    for (const dye_color_recordst *a : frontier) {
      // `known` grows only between passes, so this walk sees a fixed list.
      const size_t known_count = known.size();
      for (size_t j = 0; j < known_count; ++j) {
        const dye_color_recordst *b = known[j];
        if (b->color == a->color) continue;
        int32_t steps[7];
        find_mixed_colour_steps(world.raws.descriptors, a->color, b->color, steps);
        for (int32_t k = 0; k < 7; ++k) {
          // Negative steps are unused slots. Known colours are skipped, so the first mix to reach
          // a colour is the one kept.
          if (steps[k] < 0 || is_known(steps[k])) continue;
          // Starts as a copy of a's recipe, to which b's dyes are then appended.
          auto recipe = std::make_unique<dye_color_recordst>(*a);
          recipe->color = steps[k];
          const int32_t shift = int32_t(a->dye_mat_types.size());
          for (size_t d = 0; d < b->dye_mat_types.size(); ++d) {
            recipe->dye_mat_types.push_back(b->dye_mat_types[d]);
            recipe->dye_mat_indices.push_back(b->dye_mat_indices[d]);
            // b's first dye takes the step k and points at entry 0, a's first dye. The rest of b
            // keeps its steps, and its links move by a's length. With two dyes in each, links {-1,
            // 0} and {-1, 0} become {-1, 0, 0, 2}, and at step 4 the third step byte is 4.
            recipe->extra_bytes.push_back(d == 0 ? uint8_t(k) : b->extra_bytes[d]);
            recipe->extra_values.push_back(d == 0 ? 0 : b->extra_values[d] + shift);
          }
          // The plain pointer has to be taken before the next line moves the recipe away.
          next.push_back(recipe.get());
          entity.dye_recipes.push_back(std::move(recipe));
          mark(steps[k]);
        }
      }
    }
    // Colours found in this pass are mixed in the next one; an empty list ends the loop.
    frontier = std::move(next);
  }
}
