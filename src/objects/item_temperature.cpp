// Item temperature: the material's points an item keeps, the heat step that
// moves a temperature toward a target, setting and updating an item's
// temperature with its contents and contaminants, heat damage, fire, boiling
// away, rain, and the heat test that decides which items a heat source
// touches.

#include <algorithm>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "defs/material_vocab.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// A point equal to NONE is unset, so each comparison with a point tests for NONE first; without
// that test the marker itself would be taken for a temperature.
constexpr uint16_t NONE = TEMPERATURE_NONE;

bool temperature_on() { return d_init.play_flag(D_INIT_PLAY_TEMPERATURE); }

// The contained items, through the item's contains-item references.
template <class F>
void for_each_content(itemst &item, bool from_end, F &&f)
{
  // The pointers are gathered before the first call of f, so a callback that changes the item's
  // reference list does not disturb the walk.
  std::vector<itemst *> inside;
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *content = ref->get_item()) inside.push_back(content);
  if (from_end) std::reverse(inside.begin(), inside.end());
  for (itemst *content : inside) f(*content);
}

// Copies a material's heat points into the form an item caches. A null material gives the
// default-constructed points.
item_temperature_pointsst points_of(const materialst *m)
{
  item_temperature_pointsst p;
  if (!m) return p;
  p.spec_heat = m->temp_spec_heat;
  p.ignite = m->temp_ignite_point;
  p.heatdam = m->temp_heatdam_point;
  p.colddam = m->temp_colddam_point;
  p.boiling = m->temp_boiling_point;
  p.melting = m->temp_melting_point;
  p.fixed = m->temp_fixed;
  return p;
}

// A material is safe at t when none of its set heat points lies at or below t
// and its cold damage point, when set, lies below t.
bool material_safe_at(const materialst *m, uint16_t t)
{
  // With no material there is nothing to harm, so is_heat_affected answers false for a material
  // that cannot be decoded.
  if (!m) return true;
  for (uint16_t point : {m->temp_ignite_point, m->temp_heatdam_point, m->temp_melting_point, m->temp_boiling_point})
    if (point != NONE && point <= t) return false;
  // The bounds are inclusive on the harmful side: at t = 11000 an ignition point of 11000 already
  // fails above, and a cold damage point of 11000 fails here, while 10999 passes.
  return m->temp_colddam_point == NONE || m->temp_colddam_point < t;
}

// Fire immunity of a creature's caste: 2 fully immune, 1 immune, 0 none.
int32_t caste_fire_immunity(int32_t race, int32_t caste)
{
  // The stronger flag is asked first, so a caste that carries both answers 2 and not 1.
  const creature_handlerst &creatures = world.raws.creatures;
  if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_FIREIMMUNE_SUPER)) return 2;
  if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_FIREIMMUNE)) return 1;
  return 0;
}

// One in ten: a burning item starts a fire flow of 10 to 19 on its tile.
constexpr uint32_t FIRE_FLOW_CHANCE = 214748365u;

// The tile warms to at least `heat`.
void heat_tile(int16_t x, int16_t y, int16_t z, uint16_t heat)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  // The low four bits pick the tile within its 16 by 16 block: x = 35 gives column 3.
  uint16_t &t = b->temperature[x & 15][y & 15];
  // The tile is only ever raised here. A tile already as hot returns early, so the block is marked
  // pending only after a real change.
  if (t >= heat) return;
  t = heat;
  b->mark_temperatures_pending();
}

// A burning item heats its tile, the eight around it, and the tiles above
// and below through open space.
void heat_surroundings(int16_t x, int16_t y, int16_t z, uint16_t heat)
{
  // The offsets include 0,0, so the item's own tile is heated along with its eight neighbours.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) heat_tile((int16_t)(x + dx), (int16_t)(y + dy), z, heat);
  for (const int dz : {1, -1}) {
    const int16_t level = (int16_t)(z + dz);
    // The block is checked before the tile type is read, and a level whose tile is not open space
    // gets no heat.
    if (world.get_map_block(x, y, level) && tiletype_is_open_space(world.get_tiletype(x, y, level)))
      heat_tile(x, y, level, heat);
  }
}

// The body part of the wearer whose inventory holds the item on it, or -1.
int16_t worn_body_part(const itemst &item, unitst *&wearer)
{
  // The wearer is handed back even when the result is -1, as for a unit that holds the item
  // without an inventory entry for it. Callers must therefore test both the unit and the part.
  wearer = item.get_ref_unit(GENERAL_REF_UNIT_HOLDER);
  if (!wearer) return -1;
  for (const unit_inventory_itemst *entry : wearer->inventory)
    if (entry && entry->item == &item) return entry->body_part_id;
  return -1;
}

// Molten rock freezes into some stone that can be had as a plain rock.
int32_t random_frozen_magma_inorganic()
{
  // Indices are collected instead of pointers, because the result becomes a material index. With
  // no eligible stone the result is -1.
  std::vector<int32_t> choices;
  const std::vector<inorganic_rawst *> &all = world.raws.inorganics.inorganics;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] && all[i]->flags.byte_count > 0 && all[i]->flags.is_set(0)) choices.push_back((int32_t)i);
  if (choices.empty()) return -1;
  return choices[random_below((uint32_t)choices.size())];
}

}  // namespace

// Moves value toward target by an amount of heat proportional to the gap. True means that heat was
// to flow, not that value changed: a small amount may end up in the remainder alone, and a
// material without a specific heat keeps its value.
bool heat_step(uint16_t &value, uint16_t &remainder, uint16_t target, uint16_t specific_heat, int32_t rate)
{
  // A gap of one degree counts as settled, which keeps two temperatures from chasing each other
  // over rounding.
  if (std::abs((int32_t)target - (int32_t)value) <= 1) return false;
  // With a gap of 200 and a rate of 10 the heat is 2000; at a specific heat of 500 that warms the
  // value by 4 degrees. A target below the value makes the heat negative and cools it.
  const int32_t delta = rate * ((int32_t)target - (int32_t)value);
  if (delta == 0) return false;
  if (specific_heat == NONE) return true;
  heat_add(value, remainder, delta, specific_heat);
  return true;
}

// Treats value times specific heat plus remainder as the stored heat, adds the amount and splits
// the sum again. At 10000 degrees and specific heat 500, adding 750 gives 10001 with 250 left
// over; adding 750 once more gives 10003 with nothing left. The caller must keep value and
// remainder together, or slow heating is lost.
void heat_add(uint16_t &value, uint16_t &remainder, int32_t amount, uint16_t specific_heat)
{
  if (specific_heat == NONE) return;
  // A specific heat of 0 would divide by zero below, and 1 leaves no fraction, so the amount is
  // added as whole degrees within 0 to 60000.
  if (specific_heat <= 1) {
    remainder = 0;
    value = (uint16_t)std::clamp((int32_t)value + amount, 0, 60000);
    return;
  }
  // The product needs 64 bits: 60000 times 60000 already exceeds a 32-bit integer. Cooling past
  // zero stops at 0.
  const int64_t sum = std::max<int64_t>(0, (int64_t)value * specific_heat + amount + remainder);
  remainder = (uint16_t)(sum % specific_heat);
  value = (uint16_t)std::min<int64_t>(sum / specific_heat, 60000);
}

// Tells whether a heat source of the given strength touches this item. Callers should pass a level
// from 0 to 2: the threshold lookup clamps it, but the comparisons further down use it as given.
bool itemst::is_heat_affected(int32_t level) const
{
  static constexpr uint16_t THRESHOLD[3] = {11000, 12000, 50000};
  const uint16_t t = THRESHOLD[std::clamp(level, 0, 2)];
  const int16_t type = get_type();
  // Bodies and live creatures burn unless their caste is immune; the
  // creature-made kinds name their race and caste as their material.
  switch (type) {
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE: {
      // A body answers for whom it was: its unit while known, else its race
      // and caste.
      int16_t race = -1, caste = -1;
      // The identity lookup fills these in. The unit, when there is one, answers for itself, and
      // race and caste serve only without it.
      history_figurest *figure = nullptr;
      unitst *unit = nullptr;
      static_cast<const item_body_componentst *>(this)->get_creature_identity(race, caste, figure, unit);
      const int32_t immunity = unit ? unit->get_fire_immunity_level() : caste_fire_immunity(race, caste);
      // Immunity 1 still yields to level 2, while immunity 2 holds at each level.
      return immunity == 0 || (immunity == 1 && level == 2);
    }
    case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW:
    case ITEM_TYPE_VERMIN:
    case ITEM_TYPE_PET:
    case ITEM_TYPE_EGG: {
      const creature_handlerst &creatures = world.raws.creatures;
      // At level 2 only the stronger immunity protects, matching the rule for bodies above.
      if (level == 2) return !creatures.caste_has_flag(get_mat_type(), get_mat_index(), CASTE_RAW_FLAG_FIREIMMUNE_SUPER);
      return !creatures.caste_has_flag(get_mat_type(), get_mat_index(), CASTE_RAW_FLAG_FIREIMMUNE);
    }
    case ITEM_TYPE_SIEGEAMMO:
    case ITEM_TYPE_FOOD:
      return true;
    default:
      break;
  }
  // The kinds handled above have returned by now. For the rest, material type and index mean a
  // material only if the kind has a plain one.
  if (!item_type_has_plain_material(type)) return false;
  const int16_t mat_type = get_mat_type();
  const int32_t mat_index = get_mat_index();
  // Creature and plant materials carry their own points, so they are compared with the threshold
  // of the level.
  if ((mat_type >= MATERIAL_TYPE_CREATURE_FIRST && mat_type < MATERIAL_TYPE_FIGURE_FIRST) ||
      (mat_type >= MATERIAL_TYPE_PLANT_FIRST && mat_type <= MATERIAL_TYPE_PLANT_LAST))
    return !material_safe_at(decode_material(world, mat_type, mat_index), t);
  if (mat_type >= MATERIAL_TYPE_FIGURE_FIRST && mat_type < MATERIAL_TYPE_PLANT_FIRST) {
    // In this range the index is a historical figure's id, so the figure must exist before its
    // material is decoded.
    if (!world.history.find_figure(mat_index)) return false;
    return !material_safe_at(decode_material(world, mat_type, mat_index), t);
  }
  // The remaining material types answer by type and level alone, without looking at their heat
  // points.
  switch (mat_type) {
    case 14:  // SALT
      return false;
    case MATERIAL_TYPE_INORGANIC:
    case MATERIAL_TYPE_COAL:
    case 8:  // POTASH
    case MATERIAL_TYPE_ASH:
    case 10:  // PEARLASH
      return level == 2;
    case 1: case 2: case 3: case 4: case 5:  // amber, coral and the glasses
    case MATERIAL_TYPE_MUD:
      return level >= 1;
    case MATERIAL_TYPE_WATER:
    case 11: case 13: case 15: case 16: case 17: case 18:
      return true;
    default:
      return false;
  }
}

// By default contact with a liquid puts the fire out, whatever the liquid and its temperature.
void itemst::douse(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature)
{
  extinguish();
}

// The points are decoded on first use and kept until the cached flag is cleared. Code that changes
// the item's material must clear that flag, or the old material's points stay in force. The
// reference is to the item's own member and lives no longer than the item.
const item_temperature_pointsst &item_actualst::get_temperature_points()
{
  if (!(flags & ITEM_FLAG_TEMPERATURES_CACHED)) {
    temperature_points = points_of(decode_material(world, get_actual_mat_type(), get_actual_mat_index()));
    flags |= ITEM_FLAG_TEMPERATURES_CACHED;
  }
  return temperature_points;
}

// Takes one step toward target for this item alone: contents, the tick stamp and heat effects are
// left to update_temperature. An item of fixed temperature does not move.
bool item_actualst::exchange_heat(uint16_t target, int32_t rate)
{
  if (!temperature_on()) return false;
  const item_temperature_pointsst &p = get_temperature_points();
  if (p.fixed != NONE) return false;
  return heat_step(temperature, temperature_fraction, target, p.spec_heat, rate);
}

// Sets a temperature outright, without heat steps or damage checks. A fixed point overrides the
// value asked for.
void item_actualst::set_temperature(uint16_t value, bool now, bool contents)
{
  if (!temperature_on() || value == NONE) return;
  const uint16_t fixed = get_temperature_points().fixed;
  const uint16_t used = fixed != NONE ? fixed : value;
  // Without this flag the item keeps its own temperature, yet its contents may still be set below.
  // The fraction is cleared because it belonged to the old value.
  if (now) {
    temperature = used;
    temperature_fraction = 0;
    reset_temperature_stamp();
  }
  // Contents receive the value used, not the one asked for: a container fixed at 10000 and asked
  // for 11000 passes on 10000.
  if (contents) for_each_content(*this, false, [&](itemst &inside) { inside.set_temperature(used, true, true); });
}

void item_actualst::set_temperature_from_tile_at(int16_t x, int16_t y, int16_t z, bool now, bool contents)
{
  set_temperature(world.get_tile_temperature(x, y, z), now, contents);
}

void item_actualst::set_temperature_from_location(bool now, bool contents)
{
  int16_t x, y, z;
  get_map_position(x, y, z);
  set_temperature_from_tile_at(x, y, z, now, contents);
}

// Works from the inside out: contents take their own step, then contents and container move toward
// the contents' mean, and last the item moves toward the ambient temperature and suffers the
// effects. The result tells whether anything changed.
bool item_actualst::update_temperature(uint16_t ambient, bool self, bool contents, bool full, int32_t rate)
{
  if (!temperature_on()) return false;
  bool changed = false;
  // The flag spares items without contents the walk over their references, so it has to be kept in
  // step with those references.
  if (contents && (flags & ITEM_FLAG_HAS_CONTENTS)) {
    int64_t sum = 0;
    int32_t count = 0;
    std::vector<itemst *> inside;
    for_each_content(*this, true, [&](itemst &content) {
      // Temperatures are sampled before each content takes its own step, so the mean describes the
      // state before this update.
      if (full && content.get_temperature() != NONE) {
        sum += content.get_temperature();
        ++count;
      }
      if (auto *actual = dynamic_cast<item_actualst *>(&content))
        changed |= actual->update_temperature(ambient, true, true, full, rate);
      inside.push_back(&content);
    });
    if (full && count > 0) {
      // Contents at 10000 and 10040 give a mean of 10020, toward which both of them and the
      // container then move.
      const uint16_t mean = (uint16_t)(sum / count);
      // The contents were gathered from the last to the first, so walking them in reverse visits
      // them in reference order.
      for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        if (auto *actual = dynamic_cast<item_actualst *>(*it)) changed |= actual->exchange_heat(mean, rate);
      changed |= exchange_heat(mean, rate);
    }
  }
  if (!self) return changed;
  if (full) {
    // A full update of the item itself runs at most once per stamp value; a second call with the
    // same stamp returns here, after its contents were handled. Partial updates neither test nor
    // set the stamp.
    if (temperature_stamp >= world.tick_stamp_counter) return changed;
    temperature_stamp = world.tick_stamp_counter;
  }
  const item_temperature_pointsst &p = get_temperature_points();
  if (p.fixed == NONE) changed |= heat_step(temperature, temperature_fraction, ambient, p.spec_heat, rate);
  if (full) changed |= check_temperature_effects();
  return changed;
}

bool item_actualst::update_temperature_at_location(bool self, bool contents, bool full, int32_t rate)
{
  int16_t x, y, z;
  get_map_position(x, y, z);
  return update_temperature(world.get_tile_temperature(x, y, z), self, contents, full, rate);
}

bool item_actualst::update_contaminant_temperatures(int16_t x, int16_t y, int16_t z)
{
  if (contaminants.empty()) return false;
  // The value -30000 stands for no position given, and the item's own is looked up. It is needed
  // only for the vapour started below.
  if (x == -30000) get_map_position(x, y, z);
  bool dried = false;
  // Walking from the end lets an entry be erased without shifting those still to be visited. The
  // item owns its contaminants, so each one erased is deleted too.
  for (size_t i = contaminants.size(); i-- > 0;) {
    contaminantst *c = contaminants[i];
    // Contaminants with this flag lose one unit on each call and vanish at zero. This drying alone
    // decides the return value; heat changes and other removals do not.
    if (c->flags & 1) {
      --c->amount;
      dried = true;
    }
    if (c->amount <= 0) {
      delete c;
      contaminants.erase(contaminants.begin() + (std::ptrdiff_t)i);
      continue;
    }
    const materialst *m = decode_material(world, c->mat_type, c->mat_index);
    if (!m || c->temperature == NONE) continue;
    if (m->temp_fixed != NONE) {
      c->temperature = m->temp_fixed;
      continue;
    }
    heat_step(c->temperature, c->temperature_fraction, temperature, m->temp_spec_heat, 1);
    if (c->temperature != temperature) {
      // The quotient runs from 0 to 99, so the amount acts as a percentage: 30 units affect the
      // item about 30 times in 100, and 100 or more do so each time.
      const int32_t r = (int32_t)((random_draw() % 2147483647u) / 21474837u);
      if (r < c->amount)
        heat_step(temperature, temperature_fraction, c->temperature, get_temperature_points().spec_heat, 10);
    }
    const uint16_t t = c->temperature;
    const bool harmed = (m->temp_heatdam_point != NONE && t >= m->temp_heatdam_point) ||
                        (m->temp_colddam_point != NONE && t <= m->temp_colddam_point) ||
                        (m->temp_ignite_point != NONE && t >= m->temp_ignite_point);
    if (harmed) {
      delete c;
      contaminants.erase(contaminants.begin() + (std::ptrdiff_t)i);
      continue;
    }
    // Boiling is tested first because a temperature past the boiling point is usually past the
    // melting point as well. The result uses the numbers of mat_state: 0 solid, 1 liquid, 2 gas.
    const int16_t o = (m->temp_boiling_point != NONE && t >= m->temp_boiling_point)   ? 2
                      : (m->temp_melting_point != NONE && t >= m->temp_melting_point) ? 1
                                                                                      : 0;
    // States 3 to 5 count as solid and melt like state 0, but what freezes again returns as 0, not
    // in its former state.
    const bool solid = c->mat_state == 0 || (c->mat_state >= 3 && c->mat_state <= 5);
    if (c->mat_state == 2) {
      c->mat_state = o;
    } else if ((solid || c->mat_state == 1) && o == 2) {
      // With this flag the boiled contaminant leaves as a flow sized by its amount; without it the
      // contaminant stays on the item as gas and may condense in a later call.
      if (c->spread_flags & 1) {
        add_material_flow(world, x, y, z, c->mat_type, c->mat_index, c->amount);
        delete c;
        contaminants.erase(contaminants.begin() + (std::ptrdiff_t)i);
      } else {
        c->mat_state = 2;
      }
    } else if (solid && o == 1) {
      c->mat_state = 1;
    } else if (c->mat_state == 1 && o == 0) {
      c->mat_state = 0;
    }
  }
  return dried;
}

// Wear grows with the distance past a damage point: at a heat damage point of 10250 a temperature
// of 10260 gives 10 * 20 + 20 = 220, and the point itself gives 20. True means that wear was
// applied, so the caller must check for itself whether the item survived.
bool item_actualst::apply_temperature_damage()
{
  if (flags & ITEM_FLAG_ARTIFACT) return false;
  const item_temperature_pointsst &p = get_temperature_points();
  int32_t amount = 0;
  if (p.heatdam != NONE && temperature >= p.heatdam) amount += (temperature - p.heatdam) * 20 + 20;
  if (p.colddam != NONE && temperature <= p.colddam) amount += (p.colddam - temperature) * 20 + 20;
  if (amount <= 0) return false;
  add_wear_and_check(amount, true, true);
  return true;
}

// Lights the item if the given temperature reaches its ignition point, the tile's ignition state
// allows it and no water clings to it.
void item_actualst::try_ignite(uint16_t value)
{
  const uint16_t ignite = get_temperature_points().ignite;
  if (ignite == NONE || value < ignite || (flags & ITEM_FLAG_BURNING)) return;
  int16_t x, y, z;
  get_map_position(x, y, z);
  if (get_tile_ignition_state(world, x, y, z) != 3 || has_water_contaminant()) return;
  // The flag is changed while the item is off the world lists, so that it is entered again as a
  // burning item.
  remove_from_world_lists();
  flags |= ITEM_FLAG_BURNING;
  add_to_world_lists(true);
}

bool item_actualst::check_temperature_effects()
{
  bool affected = apply_temperature_damage();
  // Wear may have finished the item, in which case the later steps must not run on it.
  if (flags & ITEM_FLAG_PENDING_DELETION) return true;
  const item_temperature_pointsst &p = get_temperature_points();
  if (p.ignite != NONE && temperature >= p.ignite && !(flags & ITEM_FLAG_BURNING)) try_ignite(temperature);
  if (flags & ITEM_FLAG_BURNING) {
    // Burning adds wear on each check. Artifacts skip the wear but still heat themselves and their
    // surroundings.
    if (!(flags & ITEM_FLAG_ARTIFACT) && add_wear_and_check(10, true, true)) return true;
    // With an ignition point of 11000 the fire drives item and tiles toward 11200. The item only
    // warms toward this value here and is not cooled down to it.
    const uint16_t hottest = (uint16_t)std::min<int32_t>(p.ignite + 200, 60000);
    if (temperature < hottest) heat_step(temperature, temperature_fraction, hottest, p.spec_heat, 10);
    int16_t x, y, z;
    get_map_position(x, y, z);
    if (x != -30000) {
      heat_surroundings(x, y, z, hottest);
      if (random_draw() % MT_RANDOM_MODULUS < FIRE_FLOW_CHANCE)
        create_flow(world, FLOW_FIRE, x, y, z, -1, -1,
                    (int16_t)(10 + (random_draw() % MT_RANDOM_MODULUS) / FIRE_FLOW_CHANCE));
    }
    affected = true;
  }
  // The state check stands first because || would skip it whenever the item was already affected.
  return check_state_change() || affected;
}

namespace {

// Boiling: steam for water, a vapour of the material for the rest, then the
// item leaves play where it was.
bool temperature_boil_away(item_actualst &item)
{
  // The position is read before removal, as the vapour and the removal both need it. Without a map
  // position (-30000) no vapour is made.
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  if (x != -30000) {
    const int16_t mat_type = item.get_actual_mat_type();
    if (mat_type == MATERIAL_TYPE_WATER) add_steam(world, x, y, z, 100, false);
    else add_material_flow(world, x, y, z, mat_type, item.get_actual_mat_index(), 100);
  }
  item.remove_from_play(x == -30000, x, y, z, true);
  return true;
}

// The item that takes the place of one that melted or froze: its marks, age,
// stack, contaminants and rot, at its temperature, where it was.
void temperature_replace(item_actualst &item, item_actualst &product, int32_t stack)
{
  product.flags |= item.flags & (ITEM_FLAG_ROTTEN | ITEM_FLAG_FORBID);
  product.age = item.age;
  product.stack_size = stack;
  // Swapping hands the contaminants over to the product, so they do not go with the old item.
  product.contaminants.swap(item.contaminants);
  product.set_rot_timer(item.get_rot_timer());
  product.add_to_world_lists(true);
  // The product takes its place from the item, so this must come before the item is removed from
  // play.
  product.place_like(item);
  product.set_temperature(item.temperature, true, true);
  // If the product's material has a fixed temperature, the call above used that instead; this line
  // gives the product the item's own temperature all the same.
  product.temperature = item.temperature;
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  item.remove_from_play(x == -30000, x, y, z, true);
}

}  // namespace

bool item_actualst::check_state_change()
{
  const item_temperature_pointsst &p = get_temperature_points();
  // Boiling comes before melting, so an item heated past both points at once turns to vapour and
  // leaves no liquid.
  if (p.boiling != NONE && temperature >= p.boiling) return temperature_boil_away(*this);
  if (p.melting == NONE || temperature < p.melting) return false;
  // Molten goods on a wearer's body coat it instead; anywhere else a liquid
  // takes the item's place.
  const int16_t mat_type = get_actual_mat_type();
  const int32_t mat_index = get_actual_mat_index();
  unitst *wearer = nullptr;
  const int16_t part = worn_body_part(*this, wearer);
  // A unit that holds the item without a known body part is not coated; the item then becomes a
  // liquid like any other.
  if (wearer && part != -1) {
    wearer->add_body_contaminant(mat_type, mat_index, 1, temperature, 100, part, 1, -1);
    int16_t x, y, z;
    get_map_position(x, y, z);
    remove_from_play(x == -30000, x, y, z, true);
    return true;
  }
  const materialst *m = decode_material(world, mat_type, mat_index);
  item_liquidst *liquid = m && m->flags.is_set(MATERIAL_FLAG_ALCOHOL) ? static_cast<item_liquidst *>(new item_drinkst(false))
                                                                        : new item_liquid_miscst(false);
  liquid->mat_type = mat_type;
  liquid->mat_index = mat_index;
  // A glob passes on its own dimension, and other kinds yield 150.
  liquid->dimension = get_type() == ITEM_TYPE_GLOB ? get_dimension() : 150;
  // Coins melt down by the hundred, plus one: 250 coins give a stack of 3. Other kinds keep their
  // stack size.
  temperature_replace(*this, *liquid, get_type() == ITEM_TYPE_COIN ? stack_size / 100 + 1 : stack_size);
  return true;
}

// The counterpart for liquids: they boil alike, but change when they fall below the melting point,
// becoming a glob. At the point itself a liquid stays liquid and a solid melts, so no temperature
// sends an item back and forth.
bool item_liquidst::check_state_change()
{
  const item_temperature_pointsst &p = get_temperature_points();
  if (p.boiling != NONE && temperature >= p.boiling) return temperature_boil_away(*this);
  if (p.melting == NONE || temperature >= p.melting) return false;
  auto *glob = new item_globst(false);
  glob->mat_type = mat_type;
  // Inorganic liquid without an index has no stone to turn into, so one is drawn at random; a
  // known material keeps its index.
  glob->mat_index = mat_index == -1 && mat_type == 0 ? random_frozen_magma_inorganic() : mat_index;
  glob->dimension = dimension;
  temperature_replace(*this, *glob, stack_size);
  return true;
}

// Applies rain to an item under the open sky. Webs, drinks, powders and loose liquids are washed
// away, and the rest is doused with water at the tile's temperature. True means that the rain
// reached the item.
bool item_actualst::weather_contact()
{
  int16_t x, y, z;
  get_map_position(x, y, z);
  if (!(get_tile_designation(world, x, y, z) & DESIG_OUTSIDE) || get_tile_weather(world, x, y, z) != 1) return false;
  const int16_t type = get_type();
  if ((type == ITEM_TYPE_THREAD && (flags & ITEM_FLAG_WEB)) || type == ITEM_TYPE_DRINK ||
      type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_LIQUID_MISC) {
    remove_from_play(true, -30000, -30000, -30000, true);
    return true;
  }
  douse(MATERIAL_TYPE_WATER, -1, 1, world.get_tile_temperature(x, y, z));
  return true;
}
