// The outfit plan, the layer fit of a planned piece and the issue of a plan.
#include "history/entity_outfit_plan.h"

#include <algorithm>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/entity_outfit_makers.h"
#include "history/entity_records.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/worn_item_planning.h"

namespace {

// Keeps an outfit as parallel lists of planned pieces and then turns that plan into worn items.
// Planners ask outfit_piece_fits whether a piece can go on a body part and record it with
// add_entry, whose layer order measure_part relies on when it adds up sizes. Once planning is
// done, issue_outfit walks the lists from the front, making, matching and putting on one piece
// before it starts the next. The fit is not tested again at that stage, so a plan should be issued
// to the unit it was measured against.
constexpr uint8_t HANDEDNESS_RIGHT = 1, HANDEDNESS_LEFT = 2;

// The list must already be in ascending order, because the place is found by binary search. An id
// already present is left as it is, so adding it twice changes nothing.
void add_sorted_unique(std::vector<int32_t> &list, int32_t id)
{
  const auto at = std::lower_bound(list.begin(), list.end(), id);
  if (at == list.end() || *at != id) list.insert(at, id);
}

// Replaces the target's improvements with clones, so each item owns its own. Nothing happens
// unless both are constructed items. The two must be different items, since the target's
// improvements are deleted before the source's are read.
void copy_improvements(itemst &to, const itemst &from)
{
  auto *target = dynamic_cast<item_constructedst *>(&to);
  const auto *source = dynamic_cast<const item_constructedst *>(&from);
  if (!target || !source) return;
  for (itemimprovementst *old : target->improvements) delete old;
  target->improvements.clear();
  for (const itemimprovementst *improvement : source->improvements)
    if (improvement) target->improvements.push_back(improvement->clone());
}

// Calls the plain makers, so the piece comes back without the entity's style, which issue_outfit
// adds. A type outside these five gives null.
itemst *make_piece(historical_entityst &entity, int16_t item_type, int16_t subtype, const outfit_item_specst &request)
{
  switch (item_type) {
  case ITEM_TYPE_ARMOR: return make_armor(entity, subtype, request);
  case ITEM_TYPE_SHOES: return make_shoes(entity, subtype, request);
  case ITEM_TYPE_HELM: return make_helm(entity, subtype, request);
  case ITEM_TYPE_GLOVES: return make_gloves(entity, subtype, request);
  case ITEM_TYPE_PANTS: return make_pants(entity, subtype, request);
  default: return nullptr;
  }
}

}  // namespace

void outfit_planst::add_entry(int16_t item_type, int16_t subtype, int32_t layer, int32_t body_part,
                              uint8_t armor_level, const uniform_templatest *uniform, int16_t uniform_slot,
                              int16_t spec_index)
{
  // The position is settled before the first insertion, because size() reads item_types and would
  // already be one larger for the lists that follow. With layers 0 and 2 planned on a part, a new
  // layer 1 goes before the 2, while another layer 2 goes to the end of the lists.
  size_t at = size();
  for (size_t i = 0; i < size(); ++i)
    if (body_parts[i] == body_part && layers[i] > layer) {
      at = i;
      break;
    }
  const auto pos = [at](auto &list) { return list.begin() + std::ptrdiff_t(at); };
  item_types.insert(pos(item_types), item_type);
  subtypes.insert(pos(subtypes), subtype);
  layers.insert(pos(layers), layer);
  body_parts.insert(pos(body_parts), body_part);
  armor_levels.insert(pos(armor_levels), armor_level);
  uniforms.insert(pos(uniforms), uniform);
  uniform_slots.insert(pos(uniform_slots), uniform_slot);
  uniform_spec_indexes.insert(pos(uniform_spec_indexes), spec_index);
}

// Relies on the ascending layers within a part: one pass sums sizes up to the layer, then checks
// how much each higher piece still permits over all that lies under it. For example, with a layer
// 0 piece of size 10 and a layer 2 piece of permit 30, asking at layer 1 gives below 10 and room
// 30 - 10 = 20.
void outfit_planst::measure_part(int32_t body_part, int32_t layer, int32_t &below, int32_t &room, bool &shaped) const
{
  below = 0;
  room = 10000;
  shaped = false;
  int32_t running = 0;
  bool above = false;
  for (size_t i = 0; i < size(); ++i) {
    if (body_parts[i] != body_part) continue;
    const item_wear_datast wear = get_item_wear_data(item_types[i], subtypes[i]);
    if (wear.shaped) shaped = true;
    if (!above && layers[i] > layer) above = true;
    if (!above) {
      running += wear.size;
      below = running;
    } else {
      // The room is taken before this piece's own size is added, since a piece has to enclose only
      // what lies under it. Its size then counts against the pieces further out.
      room = std::min(room, wear.permit - running);
      running += wear.size;
    }
  }
}

bool outfit_piece_fits(const outfit_planst &plan, const unitst *unit, int32_t body_part, int16_t item_type,
                       int16_t subtype)
{
  const item_wear_datast piece = get_item_wear_data(item_type, subtype);
  int32_t below = 0, room = 10000;
  bool shaped = false;
  plan.measure_part(body_part, piece.layer, below, room, shaped);
  // Planned and worn pieces are measured separately and then joined: the sizes below add up, the
  // tighter room wins, and one shaped piece on either side is enough to bar another.
  if (unit) {
    int32_t worn_below = 0, worn_room = 10000;
    bool worn_shaped = false;
    unit->get_layer_room(int16_t(body_part), piece.layer, worn_below, worn_room, worn_shaped);
    below += worn_below;
    room = std::min(room, worn_room);
    shaped = shaped || worn_shaped;
  }
  // With 10 below and room 20, a piece of size 15 needs a permit of at least 10. A size of exactly
  // 20 still fits, and 21 does not.
  return piece.size <= room && piece.permit >= below && !(piece.shaped && shaped);
}

void issue_outfit(historical_entityst &entity, unitst &unit, const outfit_planst &plan, bool register_items)
{
  for (size_t i = 0; i < plan.size(); ++i) {
    outfit_item_specst request;
    request.armor_level = int8_t(plan.armor_levels[i]);
    request.maker_race = int16_t(unit.race);
    // Stays -1, leaving the material to the maker, unless a uniform's request below supplies one.
    request.mat_type = -1;
    const uniform_templatest *uniform = plan.uniforms[i];
    const int16_t slot = plan.uniform_slots[i], spec_index = plan.uniform_spec_indexes[i];
    if (uniform) {
      request.use_style = false;
      // The spec index comes from the uniform's subtype list, which can be longer than its list of
      // choices or meet a null choice. The piece is then still made, only without the uniform's
      // colour, image and material.
      if (slot >= 0 && slot < UNIFORM_ITEM_GROUPS && spec_index >= 0 &&
          size_t(spec_index) < uniform->choices[slot].size() && uniform->choices[slot][size_t(spec_index)]) {
        const outfit_item_specst &from = *uniform->choices[slot][size_t(spec_index)];
        request.color = from.color;
        request.art_image_id = from.art_image_id;
        request.art_image_subid = from.art_image_subid;
        request.image_thread_color = from.image_thread_color;
        request.image_material_kind = from.image_material_kind;
        request.choice_flags = from.choice_flags;
        request.mat_type = from.mat_type;
        request.mat_index = from.mat_index;
        request.material_kind = from.material_kind;
      }
    }
    const int16_t type = plan.item_types[i], subtype = plan.subtypes[i];
    itemst *item = make_piece(entity, type, subtype, request);
    if (!item) continue;
    if (request.use_style) style_item(entity, item, 50);

    const int32_t part = plan.body_parts[i];
    const bool part_valid = unit.body && part >= 0 && size_t(part) < unit.body->body_parts.size();
    if (part_valid)
      if (auto *gloves = dynamic_cast<item_glovesst *>(item)) {
        const auto &flags = unit.body->body_parts[size_t(part)]->flags;
        // The left flag is tested first, so a part with both flags gives a left glove. A part with
        // neither leaves the handedness as the maker set it.
        if (flags.is_set(BODY_PART_FLAG_LEFT)) gloves->handedness = HANDEDNESS_LEFT;
        else if (flags.is_set(BODY_PART_FLAG_RIGHT)) gloves->handedness = HANDEDNESS_RIGHT;
      }
    const auto *actual = dynamic_cast<const item_actualst *>(item);
    // In keepstead mode a unit outside the player's civilisation still wears the piece but does
    // not become its owner. Ownership and the two item sets are changed together, so keep them
    // under the same condition.
    if (actual && actual->is_usable_by_current_civ() &&
        (gamemode != GAMEMODE_KEEPSTEAD || unit.is_player_civ_member())) {
      item->set_owner(unit);
      add_sorted_unique(unit.item_sets[0], item->id);
      add_sorted_unique(unit.item_sets[1], item->id);
    }
    const int32_t layer = get_item_wear_layer(type, subtype);
    // This search runs before the new piece is put on, so the piece cannot match itself. Because
    // pieces are worn one at a time, the second glove of a plan can take its material and
    // improvements from the first one just made.
    if (type == ITEM_TYPE_SHOES || type == ITEM_TYPE_GLOVES)
      for (const unit_inventory_itemst *e : unit.inventory)
        if (e && e->item && e->mode == INVENTORY_WORN && e->item->get_type() == type &&
            e->item->get_subtype() == subtype && get_item_wear_layer(type, e->item->get_subtype()) == layer) {
          item->set_mat_type(e->item->get_mat_type());
          item->set_mat_index(e->item->get_mat_index());
          copy_improvements(*item, *e->item);
          break;
        }
    // Finds the inventory index of the first worn piece on this part with a higher layer, so the
    // new piece goes under it. With worn layers 0 and 3, a layer 1 piece takes the index of the 3;
    // with no higher layer the value stays -1.
    int32_t insert_at = -1;
    for (size_t k = 0; k < unit.inventory.size(); ++k) {
      const unit_inventory_itemst *e = unit.inventory[k];
      if (e && e->item && e->mode == INVENTORY_WORN && e->body_part_id == part &&
          get_item_wear_layer(e->item->get_type(), e->item->get_subtype()) > layer) {
        insert_at = int32_t(k);
        break;
      }
    }
    unit.add_inventory_item(item, INVENTORY_WORN, int16_t(part), insert_at, register_items);
    if (register_items) item->add_to_world_lists(true);
    item->flags |= ITEM_FLAG_SITE_FURNISHING;
  }
}
