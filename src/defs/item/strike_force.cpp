/*
 * Turns one blow of a unit into the wear a building takes. building_strike_force describes the
 * striker, from the unit's weapon or else from a random natural attack, decodes the target's
 * material and hands both to the registered resolution. The resolution's results and then a
 * separate fracture test can only raise one running level, which is finally clamped and scaled by
 * the base. Several answers come through one shared set of function pointers, so
 * register_building_strike_services has to run before the first blow for them to count; a null
 * pointer gives a fallback.
 */
#include "defs/item/strike_force.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Replaced as a whole on registration, so a pointer left null in a later call drops the one set
// before.
building_strike_servicesst services;

// Ceiling of the level while it is raised. It lies above the final clamp of 100000, so a level at
// this cap wears no more than one of 100000.
constexpr int64_t LEVEL_CAP = 806400;
constexpr int32_t TARGET_SIZE_WITHOUT_ITEM = 600;
constexpr int32_t WEAPON_STRIKE_ACTION = 8;

int32_t item_size(itemst &item) { return services.item_size ? services.item_size(item) : 0; }

int32_t body_size_of(unitst &unit)
{
  // Without the service the caste's last body_size entry stands in, or 0 when the caste is unknown
  // or lists no sizes.
  if (services.body_size) return services.body_size(unit);
  const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste);
  return caste && !caste->body_size.empty() ? caste->body_size.back() : 0;
}

int32_t velocity_of(unitst &unit, itemst *item, int32_t skill, int32_t multiplier)
{
  // Without the service the multiplier itself is the velocity: a modifier of 1250 strikes at 1250,
  // whatever the skill.
  return services.strike_velocity ? services.strike_velocity(unit, item, skill, multiplier) : multiplier;
}

// The attacks of an item's subtype definition, or null.
const itemdef_attack_listst *item_attacks(const itemst &item)
{
  const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(item.get_type());
  const int16_t subtype = item.get_subtype();
  if (!list || subtype < 0 || size_t(subtype) >= list->size()) return nullptr;
  const itemdefst *def = (*list)[size_t(subtype)];
  // Only strikers and tools are asked for attacks. Siege ammunition, which derives straight from
  // itemdefst, ends with null.
  if (const auto *striker = dynamic_cast<const itemdef_strikerst *>(def)) return &striker->attack;
  if (const auto *tool = dynamic_cast<const itemdef_toolst *>(def)) return &tool->attack;
  return nullptr;
}

// What strikes, as far as the strike record needs it.
struct strikerst {
  const materialst *material = nullptr;  // null: nothing strikes
  int32_t size = 0;
  int32_t mass = 0;
  int32_t momentum = 0;
  int32_t edge = 0;
  int32_t contact_area = 0;
  int32_t penetration = 0;
};

// Leaves the material null when it cannot be decoded, which the caller takes as no strike; size,
// mass and momentum are then still 0.
strikerst weapon_striker(unitst &unit, itemst &item)
{
  strikerst s;
  const int32_t skill = services.skill_roll ? services.skill_roll(unit, WEAPON_STRIKE_ACTION, &item) : 0;
  const int32_t size = item_size(item);
  int32_t velocity;
  const itemdef_attack_listst *attacks = item_attacks(item);
  if (attacks && !attacks->empty()) {
    std::vector<int32_t> weights;
    // Edged attacks are strongly preferred: with one edged and one blunt attack the edged one is
    // drawn 100 times in 101.
    for (const auto &attack : *attacks) weights.push_back(attack->edge ? 100 : 1);
    const itemdef_attackst &attack = *(*attacks)[size_t(weighted_random_index(weights))];
    velocity = velocity_of(unit, &item, skill, attack.velocity_modifier);
    // A blunt attack keeps edge 0 even when the weapon has an edge of its own.
    s.edge = attack.edge && services.item_edge ? services.item_edge(item) : 0;
    s.contact_area = attack.contact_area;
    s.penetration = attack.penetration_size;
  } else {
    velocity = velocity_of(unit, &item, skill, 1000);
    // With no attack to read, the blow's shape follows from the size alone: size 100 gives
    // penetration 99 and contact area 21.
    s.penetration = int32_t(std::pow(10.0 * size, 0.333) * 10.0);
    s.contact_area = int32_t(std::pow(double(size), 0.666));
  }
  s.material = decode_material(world, item.get_mat_type(), item.get_mat_index());
  if (!s.material) return s;
  s.size = size;
  int32_t units = 0, fraction = 0;
  if (services.item_weight) services.item_weight(item, units, fraction);
  // Whole units and millionths become thousandths: 2 units and 500000 millionths make 2500.
  s.mass = units * 1000 + fraction / 1000;
  if (s.mass < 1 && s.material->solid_density > 0) s.mass = 1;
  // At velocity 1000 a mass of 2500 gives 2501. The product is taken in 64 bits because it can
  // exceed 32 before the division.
  s.momentum = int32_t(int64_t(velocity) * s.mass / 1000 + 1);
  return s;
}

int32_t layer_yield(const materialst &m, bool edged)
{
  return m.yield[edged ? STRAIN_TYPE_SHEAR : STRAIN_TYPE_IMPACT];
}

// The layer of a part that strikes: the one the attack names, else the intact
// one whose material resists the blow best.
const strike_layerst *striking_layer(const std::vector<strike_layerst> &layers, int16_t named, bool edged,
                                     const materialst *&material)
{
  material = nullptr;
  // A named layer is taken whether or not it is intact. An index past the end gives null and no
  // search for another layer.
  if (named >= 0) {
    if (size_t(named) >= layers.size()) return nullptr;
    material = decode_material(world, layers[size_t(named)].mat_type, layers[size_t(named)].mat_index);
    return material ? &layers[size_t(named)] : nullptr;
  }
  const strike_layerst *best = nullptr;
  for (const strike_layerst &layer : layers) {
    if (!layer.intact) continue;
    const materialst *m = decode_material(world, layer.mat_type, layer.mat_index);
    // Equal yields keep the earlier layer, since only a strictly greater one replaces it.
    if (!m || (material && layer_yield(*m, edged) <= layer_yield(*material, edged))) continue;
    best = &layer;
    material = m;
  }
  return best;
}

int32_t layer_density(const materialst &m, int16_t state)
{
  if (state == MATERIAL_STATE_LIQUID) return m.liquid_density;
  // The added 1 keeps a light gas from having density 0: a molar mass of 500 gives 1.
  if (state == MATERIAL_STATE_GAS) return m.molar_mass / 1000 + 1;
  return m.solid_density;
}

// Answers false when the body gives nothing to strike with.
bool body_striker(unitst &unit, strikerst &s)
{
  const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste);
  if (!caste || caste->body_info.attacks.empty()) return false;
  const std::vector<caste_attackst *> &attacks = caste->body_info.attacks;
  const caste_attackst &attack = *attacks[random_below(uint32_t(attacks.size()))];
  const bool edged = (attack.flags & CASTE_ATTACK_FLAG_EDGE) != 0;
  // A natural attack makes no skill roll; it strikes at the fixed skill 100.
  const int32_t velocity = velocity_of(unit, nullptr, 100, attack.velocity_modifier);
  const int32_t part_count = int32_t(caste->body_info.body_parts.size());
  const strike_layerst *chosen = nullptr;
  bool first = true;
  std::vector<strike_layerst> layers;
  // Parts are walked from the last to the first. Each usable one adds its size to the striker,
  // while the material comes from the part whose layer yields last.
  for (size_t i = attack.body_parts.size(); i-- > 0;) {
    const int16_t part = attack.body_parts[i];
    const bool usable = services.part_can_strike ? services.part_can_strike(unit, part) : part >= 0 && part < part_count;
    if (!usable) continue;
    layers.clear();
    if (services.part_layers) services.part_layers(unit, part, layers);
    const int16_t named = i < attack.layers.size() ? attack.layers[i] : int16_t(-1);
    const materialst *material = nullptr;
    const strike_layerst *layer = striking_layer(layers, named, edged, material);
    // The first usable part decides whether the attack works at all: without a material there the
    // blow fails. Later parts without one still add their size.
    if (first && !material) return false;
    first = false;
    if (material && (!s.material || layer_yield(*material, edged) > layer_yield(*s.material, edged))) {
      s.material = material;
      chosen = layer;
    }
    s.size += services.part_size ? services.part_size(unit, part) : 0;
    if (edged && s.material) s.edge = s.material->max_edge;
    const double area = std::pow(double(s.size), 0.666);
    // Worked out again after each part from the size summed so far, so the last pass holds for all
    // of them. Size 1000 at 50 percent gives area 99 and contact 49.
    s.contact_area = std::max(1, int32_t(int64_t(area) * attack.contact_perc / 100));
    s.penetration = std::max(1, int32_t(int64_t(s.size) * attack.penetration_perc / 100));
  }
  if (!s.material) return false;
  const int32_t density = layer_density(*s.material, chosen ? chosen->state : 0);
  s.mass = int32_t(int64_t(s.size) * density / 100);
  if (s.mass < 1 && s.size > 0 && density > 0) s.mass = 1;
  // Must come before added_mass is read, so that the sum below uses the refreshed figure.
  unit.update_added_mass();
  s.mass += unit.added_mass;
  s.momentum = int32_t(int64_t(velocity) * s.mass / 1000 + 1);
  return true;
}

int64_t raise_level(int64_t level, int64_t value, int64_t scale)
{
  // Never lowers the level, and a value of 0 or less leaves it alone. A value of 100 at scale
  // 10000 would be 1000000 and stops at the cap.
  return value > 0 ? std::max(level, std::min(value * scale, LEVEL_CAP)) : level;
}

// The fracture test: a blow of u breaks through a strength mode it passes.
int64_t fracture_level(const materialst &target, int64_t u, int64_t level)
{
  for (int32_t mode : {STRAIN_TYPE_BENDING, STRAIN_TYPE_TORSION, STRAIN_TYPE_TENSILE, STRAIN_TYPE_COMPRESSIVE}) {
    const int64_t y = target.yield[mode], f = target.fracture[mode], strain = target.elasticity[mode];
    if (u < y) continue;
    int64_t e = strain;
    // Between yield and fracture the strain grows linearly, and beyond fracture it stays at its
    // value there. With yield 100, fracture 200 and elasticity 1000, a blow of 150 gives 1500,
    // which is level 60000. The condition also keeps both divisors above zero.
    if (y < f && y > 0) {
      const int64_t at_fracture = f * strain / y;
      e = std::min(at_fracture, ((u - y) * at_fracture + (f - u) * strain) / (f - y));
    }
    if (u >= f && level < LEVEL_CAP) level = LEVEL_CAP;
    level = raise_level(level, std::min<int64_t>(e, 100000000), 40);
  }
  return level;
}

}  // namespace

void register_building_strike_services(const building_strike_servicesst &s) { services = s; }

int32_t building_strike_force(unitst &unit, itemst *target_item, int16_t mat_type, int32_t mat_index, int32_t base)
{
  itemst *weapon = services.weapon_item ? services.weapon_item(unit) : nullptr;
  strikerst striker;
  bool struck = false;
  if (weapon) {
    striker = weapon_striker(unit, *weapon);
    // A weapon without a known material counts as no strike; the natural attacks are not tried in
    // its place.
    struck = striker.material != nullptr;
  } else {
    struck = body_striker(unit, striker);
  }

  const materialst *target =
      target_item ? decode_material(world, target_item->get_mat_type(), target_item->get_mat_index())
                  : decode_material(world, mat_type, mat_index);
  // Without a strike the level starts at the final clamp's floor, and the fracture test below can
  // still raise it by body size.
  int64_t level = struck ? 0 : 1000;
  if (!target) {
    level = 1000;
  } else {
    if (struck) {
      material_strikest strike;
      strike.striker_material = striker.material;
      strike.target_material = target;
      strike.striker_size = strike.striker_size_again = striker.size;
      strike.striker_mass = striker.mass;
      strike.momentum = striker.momentum;
      strike.edge = striker.edge;
      strike.contact_area = striker.contact_area;
      strike.penetration = striker.penetration;
      strike.target_size = strike.target_size_again = target_item ? item_size(*target_item) : TARGET_SIZE_WITHOUT_ITEM;
      int64_t target_mass = int64_t(target->solid_density) * strike.target_size / 1000;
      // Rounding down must not leave a solid target of some size without mass.
      if (target_mass < 1 && target->solid_density > 0 && strike.target_size > 0) target_mass = 1;
      strike.target_mass = int32_t(target_mass);
      const material_strike_resultst r = services.resolve ? services.resolve(strike) : material_strike_resultst();
      // Summed in 64 bits so that four large results cannot overflow. The passed shares weigh
      // 10000 a point and the strains 40.
      if (int64_t(r.first_strain) + r.first_passed + r.second_strain + r.second_passed > 0) {
        level = raise_level(level, r.first_passed, 10000);
        level = raise_level(level, r.first_strain, 40);
        level = raise_level(level, r.second_passed, 10000);
        level = raise_level(level, r.second_strain, 40);
      }
    }
    int64_t u = int64_t(body_size_of(unit)) * 100;
    // The heavier of body and weapon blow is tested: body size 700 gives 70000, but a weapon
    // momentum of 2501 gives 250100 and wins. A natural attack's momentum is not used here.
    if (weapon && int64_t(striker.momentum) * 100 > 0) u = std::max(u, int64_t(striker.momentum) * 100);
    level = fracture_level(*target, u, level);
  }

  // The clamp keeps the wear between 10 and 1000 times a positive base: base 5 gives 50 to 5000.
  int64_t force = int64_t(base) * std::clamp<int64_t>(level, 1000, 100000) / 100;
  if (services.weakened && services.weakened(unit)) force /= 10;
  // Even a base of 0 wears by 1, and large results stop at the 32-bit limit.
  return int32_t(std::clamp<int64_t>(force, 1, INT32_MAX));
}
