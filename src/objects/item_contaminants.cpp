// What sticks to an item: adding a contaminant (water washing other
// materials onto the tile, spreading materials displacing smaller ones),
// taking some away, dousing, and sharing spatters with other items and with
// the bodies that grip or are struck with the item.

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "objects/item_actual.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// add_contaminant clamps to this after merging, so adding 300 to a record of 900 leaves 1000, not
// 1200.
constexpr int32_t CONTAMINANT_AMOUNT_CAP = 1000;

// Where spatter washed off the item lands: nowhere for an item out of play,
// else where whatever holds it is.
void wash_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z)
{
  // Marks "no position". On the early return y and z stay unset, so a caller must test x against
  // -30000 before reading them.
  x = -30000;
  if (item.flags & ITEM_FLAG_REMOVED) return;
  item.get_map_position(x, y, z);
}

}  // namespace

// Only records with the same body part and the same spread flags take part. The walk looks for a
// record of the same material to merge into. With bit 1 of spread_flags set it also clears or is
// stopped by the other materials. Nothing is added for material -1 or an amount below 1.
void item_actualst::add_contaminant(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                                    int32_t amount, int16_t body_part_id, int16_t spread_flags)
{
  if (mat_type == -1 || amount < 1) return;
  int16_t x, y, z;
  wash_position(*this, x, y, z);
  contaminantst *target = nullptr;
  bool refused = false;
  for (size_t i = contaminants.size(); i-- > 0;) {
    if (i >= contaminants.size()) continue;
    contaminantst *c = contaminants[i];
    // A record on another body part or with other flags neither merges nor competes, so one
    // material can appear in several records.
    if (c->body_part_id != body_part_id || c->spread_flags != spread_flags) continue;
    if (c->mat_type == mat_type && c->mat_index == mat_index) {
      target = c;
      continue;
    }
    if (!(spread_flags & 1)) continue;
    if (mat_type == MATERIAL_TYPE_WATER && c->mat_type != MATERIAL_TYPE_WATER) {
      // Bit 1 of a record's flags marks a material that evaporates (set below when the record is
      // made). Such a record is washed off without leaving a spatter.
      if (!(c->flags & 1) && x != -30000)
        if (map_blockst *b = world.get_map_block(x, y, z))
          b->add_material_spatter(x & 15, y & 15, c->mat_type, c->mat_index, c->mat_state,
                                  std::min(c->amount, amount), false);
      // This may delete the record, so the spatter has to be laid first. Adding 300 of water over
      // 500 of mud puts 300 on the tile and leaves 200 on the item; over 200 of mud, all 200 goes
      // to the tile. The water's own amount is not used up.
      remove_contaminant_amount((int32_t)i, amount);
    } else if (c->amount > amount) {
      // A larger record of another material keeps the newcomer off. The walk still goes on, so
      // smaller records met before or after it are removed all the same.
      refused = true;
    } else {
      // The record is no larger than the amount here, so it goes entirely. An equal amount is
      // displaced too.
      remove_contaminant_amount((int32_t)i, amount);
    }
  }
  if (refused) return;
  if (!target) {
    target = new contaminantst();
    target->mat_type = mat_type;
    target->mat_index = mat_index;
    const materialst *m = decode_material(world, mat_type, mat_index);
    if (m && m->flags.is_set(MATERIAL_FLAG_EVAPORATES)) target->flags = 1;
    target->body_part_id = body_part_id;
    target->spread_flags = spread_flags;
    contaminants.push_back(target);
    contaminant_list_made = true;
  }
  // The newest arrival sets state and temperature for the whole record; nothing is averaged with
  // what was there.
  target->mat_state = mat_state;
  target->temperature = temperature;
  target->amount = std::min(target->amount + amount, CONTAMINANT_AMOUNT_CAP);
}

// A record that falls to 0 or below is deleted and the later ones move down by one. Callers walk
// from the end for that reason, and must not use a pointer to the record afterwards.
void item_actualst::remove_contaminant_amount(int32_t index, int32_t amount)
{
  if (index < 0 || (size_t)index >= contaminants.size()) return;
  contaminantst *c = contaminants[(size_t)index];
  c->amount -= amount;
  if (c->amount > 0) return;
  delete c;
  contaminants.erase(contaminants.begin() + index);
}

bool item_actualst::has_water_contaminant() const
{
  for (const contaminantst *c : contaminants)
    if (c->mat_type == MATERIAL_TYPE_WATER) return true;
  return false;
}

// The fire is put out even when no material is given (-1). The amount equals the cap, so no record
// kept within the cap is larger and able to refuse it.
void item_actualst::douse(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature)
{
  extinguish();
  if (mat_type != -1) add_contaminant(mat_type, mat_index, mat_state, temperature, 1000, -1, 1);
}

// Takes from the last matching record only, whatever its body part or flags. If that record holds
// less than the amount, the rest is not sought in other records.
void item_actualst::reduce_contaminant_of_material(int16_t mat_type, int32_t mat_index, int32_t amount)
{
  for (size_t i = contaminants.size(); i-- > 0;)
    if (contaminants[i]->mat_type == mat_type && contaminants[i]->mat_index == mat_index) {
      remove_contaminant_amount((int32_t)i, amount);
      return;
    }
}

namespace {

// Moves a quarter and one of every record of `from` larger than 1 onto `to`.
void contaminants_pass_share(item_actualst &from, item_actualst &to)
{
  for (size_t i = from.contaminants.size(); i-- > 0;) {
    if (i >= from.contaminants.size()) continue;
    const contaminantst c = *from.contaminants[i];
    if (c.amount <= 1) continue;
    // A record of 10 passes 3 and keeps 7; one of 2 passes 1 and keeps 1. Records of 1 are
    // skipped, so sharing thins a record but never uses it up.
    const int32_t share = c.amount / 4 + 1;
    // The share always arrives as a spreading record with body part -1, whatever the source record
    // had. `from` gives it up even if a larger material on `to` refuses it.
    to.add_contaminant(c.mat_type, c.mat_index, c.mat_state, c.temperature, share, -1, 1);
    from.remove_contaminant_amount((int32_t)i, share);
  }
}

}  // namespace

void item_actualst::trade_contaminants_with_item(item_actualst &other)
{
  // Sharing with itself would change the list being walked.
  if (&other == this) return;
  // Order matters, as the second pass also shares what the first has just handed over. With 10
  // here and a clean other item, the first pass gives 7 and 3, the second 8 and 2.
  contaminants_pass_share(*this, other);
  contaminants_pass_share(other, *this);
}

void item_actualst::exchange_contaminants_with_item(item_actualst &other)
{
  // The other side does the sharing, both ways.
  other.trade_contaminants_with_item(*this);
}

namespace {

// Takes the amount from the unit's entry; an entry at 0 or below goes.
void reduce_body_contaminant(unitst &unit, size_t index, int32_t amount)
{
  // The index is not checked here, unlike in remove_contaminant_amount, so the caller must pass a
  // valid one.
  body_contaminantst *c = unit.body_contaminants[index];
  c->amount -= amount;
  if (c->amount > 0) return;
  delete c;
  unit.body_contaminants.erase(unit.body_contaminants.begin() + (std::ptrdiff_t)index);
}

constexpr int16_t BODY_SURFACE = 1;

}  // namespace

// The body gives first, then the item, so part of what the item has just picked up goes straight
// back. Only entries on the given body part give, while the item shares all its records larger
// than 1.
void item_actualst::exchange_contaminants_with_body_part(unitst &unit, int16_t body_part)
{
  for (size_t i = unit.body_contaminants.size(); i-- > 0;) {
    if (i >= unit.body_contaminants.size()) continue;
    const body_contaminantst c = *unit.body_contaminants[i];
    if (c.body_part != body_part || c.amount <= 1) continue;
    const int32_t share = c.amount / 4 + 1;
    add_contaminant(c.mat_type, c.mat_index, c.mat_state, c.temperature, share, -1, 1);
    reduce_body_contaminant(unit, i, share);
  }
  for (size_t i = contaminants.size(); i-- > 0;) {
    if (i >= contaminants.size()) continue;
    const contaminantst c = *contaminants[i];
    if (c.amount <= 1) continue;
    const int32_t share = c.amount / 4 + 1;
    unit.add_body_contaminant(c.mat_type, c.mat_index, c.mat_state, c.temperature, share, body_part, BODY_SURFACE, -1);
    remove_contaminant_amount((int32_t)i, share);
  }
}

// The item sheds onto the struck parts first; then, unless body_part is -1, it picks up from that
// part of the same unit. The shift sets the share both ways: with shift 2 a record of 10 gives (10
// >> 2) + 1 = 3.
void item_actualst::transfer_contaminants_on_strike(unitst &unit, const std::vector<contaminant_strike_partst> &struck,
                                                    int32_t shift, int16_t body_part)
{
  std::vector<int16_t> parts;
  bool cut = false;
  for (size_t i = struck.size(); i-- > 0;) {
    // One cut anywhere counts for the whole strike, even from an entry whose part is -1.
    cut |= struck[i].cut_depth > 0;
    const int16_t part = struck[i].body_part_id;
    if (part != -1 && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  }
  // Without a struck part the item gives nothing, but the pick-up below still runs.
  if (!parts.empty())
    for (size_t i = contaminants.size(); i-- > 0;) {
      if (i >= contaminants.size()) continue;
      const contaminantst c = *contaminants[i];
      if (c.amount <= 1) continue;
      const int32_t share = (c.amount >> shift) + 1;
      int32_t onto_part = share;
      if (cut) {
        const materialst *m = decode_material(world, c.mat_type, c.mat_index);
        if (m && m->flags.is_set(MATERIAL_FLAG_ENTERS_BLOOD)) {
          // Splits the share between the body as a whole (part -1) and the struck part. A share of
          // 10 puts 10 - 5 - 1 = 4 on each, and the item still loses 10.
          onto_part = share - (share >> 1) - 1;
          unit.add_body_contaminant(c.mat_type, c.mat_index, c.mat_state, c.temperature, onto_part, -1, 0, -1);
        }
      }
      // Drawn anew for each record, so two materials from one blow can land on different parts.
      const int16_t part = parts[(size_t)random_below_int((int32_t)parts.size())];
      unit.add_body_contaminant(c.mat_type, c.mat_index, c.mat_state, c.temperature, onto_part, part, BODY_SURFACE, -1);
      remove_contaminant_amount((int32_t)i, share);
    }
  if (body_part == -1) return;
  for (size_t i = unit.body_contaminants.size(); i-- > 0;) {
    if (i >= unit.body_contaminants.size()) continue;
    const body_contaminantst c = *unit.body_contaminants[i];
    if (c.body_part != body_part || c.amount <= 1) continue;
    const int32_t share = (c.amount >> shift) + 1;
    add_contaminant(c.mat_type, c.mat_index, c.mat_state, c.temperature, share, -1, 1);
    reduce_body_contaminant(unit, i, share);
  }
}
