// The butcher products of a small creature handled as an item: its meat and
// the corpse pieces of the parts that come away whole.
#include <algorithm>
#include <cmath>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Added to a status just set to zero, so a missing part ends at 2 while the kept part stays at 0.
constexpr int32_t PART_GONE = 2;
constexpr int32_t LAYER_GONE = 1;
// A corpse piece keeps the stored energy a fresh body has.
constexpr int32_t FRESH_BODY_ENERGY = 50000;

// Every part but `kept` gone, and every layer but the kept part's.
// The caste's appearance, drawn once for every piece of one butchering.
struct piece_appearancest {
  std::vector<int32_t> body, parts, colors;
};

// Describes a whole body of the caste in `piece`, marked gone everywhere except at part `kept`.
// Nothing is rolled here, so pieces of one butchering differ only in which part is left. Both
// indexes are narrowed to 16 bits, which relies on the range check in the caller.
void set_up_piece(item_body_snapshotst &piece, const caste_rawst &caste, int32_t race, int32_t caste_index,
                  size_t kept, const piece_appearancest &appearance)
{
  const std::vector<caste_body_partst *> &parts = caste.body_info.body_parts;
  piece.race = piece.normal_race = int16_t(race);
  piece.caste = piece.normal_caste = int16_t(caste_index);
  piece.sex = caste.sex;
  piece.part_status.assign(parts.size(), 0);
  piece.part_size.clear();
  piece.layer_status.clear();
  // Layer statuses form one flat list in part order, so layers of missing parts need entries too.
  // With parts of 2, 3 and 1 layers and the middle one kept, it reads 1, 1, 0, 0, 0, 1. A null
  // part adds no layers but still gets size 0, which keeps part_size in step with part_status.
  for (size_t p = 0; p < parts.size(); ++p) {
    const caste_body_partst *part = parts[p];
    if (p != kept) piece.part_status[p] += PART_GONE;
    piece.part_size.push_back(part ? part->relsize : 0);
    if (!part) continue;
    for (size_t l = 0; l < part->layers.size(); ++l) piece.layer_status.push_back(p == kept ? 0 : LAYER_GONE);
  }
  // One zero per layer, so this has to follow the loop that fills layer_status.
  for (std::vector<int32_t> *list :
       {&piece.body_vector_5, &piece.body_vector_6, &piece.body_vector_7, &piece.body_vector_8})
    list->assign(piece.layer_status.size(), 0);
  piece.appearance_values = appearance.body;
  piece.body_vector_10 = appearance.parts;
  piece.body_vector_12 = appearance.colors;
  for (int32_t a = 0; a < 6; ++a) {
    piece.attribute_value[a] = caste.phys_att_range[a][3];
    piece.attribute_loss[a] = 0;
  }
  const int32_t size = caste.body_size.empty() ? 0 : caste.body_size.back();
  // For a size of 100, 1000 to the power 0.333 is about 9.977, which gives length 99; the area
  // comes to 21. A caste without sizes gets 0 for all six.
  const int32_t length = int32_t(std::pow(10.0 * size, 0.333) * 10.0);
  const int32_t area = int32_t(std::pow(double(size), 0.666));
  const int32_t sizes[6] = {size, size, area, area, length, length};
  std::copy(std::begin(sizes), std::end(sizes), piece.size_info);
  piece.custom_body = false;
  piece.stored_energy = FRESH_BODY_ENERGY;
}

}  // namespace

void creature_handlerst::make_vermin_butcher_items(int32_t race, int32_t caste_index, std::vector<itemst *> &items) const
{
  if (race < 0 || caste_index < 0 || race > 0x7fff || caste_index > 0x7fff) return;
  const caste_rawst *caste = get_caste(race, caste_index);
  if (!caste) return;

  // The shorter list sets the bound, so an unpaired type or index is ignored.
  for (size_t i = std::min(caste->butcher_mat_type.size(), caste->butcher_mat_index.size()); i-- > 0;) {
    const int16_t mat_type = caste->butcher_mat_type[i];
    const int32_t mat_index = caste->butcher_mat_index[i];
    const materialst *material = decode_material(world, mat_type, mat_index);
    if (!material || !material->flags.is_set(MATERIAL_FLAG_MEAT)) continue;
    itemst *meat = item_handlerst_create_item(ITEM_TYPE_MEAT, -1, mat_type, mat_index, -1, false);
    if (!meat) continue;
    meat->set_stack_size(1);
    items.push_back(meat);
  }

  const std::vector<caste_body_partst *> &parts = caste->body_info.body_parts;
  piece_appearancest appearance;
  bool drawn = false;
  for (size_t p = parts.size(); p-- > 0;) {
    if (!parts[p] || !parts[p]->flags.is_set(BODY_PART_FLAG_VERMIN_BUTCHER_ITEM)) continue;
    // Race and caste go where the meat call above passes its material type and index.
    itemst *item = item_handlerst_create_item(ITEM_TYPE_CORPSEPIECE, -1, int16_t(race), caste_index, -1, false);
    auto *piece = dynamic_cast<item_corpsepiecest *>(item);
    if (!piece) {
      // An item of another class cannot be set up as a piece, so it is destroyed here instead of
      // reaching the caller's list.
      if (item) item_list_remove_and_destroy(item, false);
      continue;
    }
    // Drawn only once a first piece exists, then reused so that all pieces of this body look
    // alike.
    if (!drawn) {
      const int32_t age = caste->maxage_min > 1 ? caste->maxage_min - 1 : caste->maxage_min;
      select_appearance(race, caste_index, appearance.body, appearance.parts, appearance.colors, nullptr, age,
                        nullptr);
      drawn = true;
    }
    set_up_piece(*piece, *caste, race, caste_index, p, appearance);
    items.push_back(piece);
  }
}
