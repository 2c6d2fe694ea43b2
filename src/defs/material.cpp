/*
 * Manages what a material and its syndromes own, and copies their values from one to another. The
 * values shared with a template travel as one block, the material_valuesst base, while syndromes
 * are copied one by one with cloned effects, because each material deletes its own in its
 * destructor. copy_from leaves the syndromes alone; apply_template deletes the old ones before it
 * copies the template's.
 */
#include "defs/material.h"

#include "defs/material/material_template.h"
#include "units/creature_interaction_effect.h"

syndromest::~syndromest() { clear(); }

// Leaves name, identifier, flags, concentrations and id as they are; assign overwrites all of
// these but id.
void syndromest::clear()
{
  while (!effects.empty()) {
    delete effects.back();
    effects.pop_back();
  }
  affected_classes.clear();
  affected_creatures.clear();
  affected_castes.clear();
  immune_classes.clear();
  immune_creatures.clear();
  immune_castes.clear();
  syndrome_classes.clear();
}

void syndromest::assign(const syndromest &source)
{
  // Without this test, clear would delete the very effects that are about to be cloned.
  if (&source == this) return;
  clear();
  name = source.name;
  identifier = source.identifier;
  for (const creature_interaction_effectst *effect : source.effects)
    if (effect) effects.push_back(effect->clone());
  affected_classes = source.affected_classes;
  affected_creatures = source.affected_creatures;
  affected_castes = source.affected_castes;
  immune_classes = source.immune_classes;
  immune_creatures = source.immune_creatures;
  immune_castes = source.immune_castes;
  syndrome_classes = source.syndrome_classes;
  flags = source.flags;
  concentration_added[0] = source.concentration_added[0];
  concentration_added[1] = source.concentration_added[1];
}

void clear_syndrome_list(std::vector<syndromest *> &list)
{
  while (!list.empty()) {
    delete list.back();
    list.pop_back();
  }
}

materialst::materialst()
{
  // The array has no initialiser in the struct; -1 stands until register_uses records a position.
  for (int32_t &position : use_list_position) position = -1;
}

materialst::~materialst() { clear_syndrome_list(syndrome); }

void materialst::copy_from(const materialst &source)
{
  if (&source == this) return;
  // The copy is a new material of its own: it keeps its names as a stone and
  // a gem.
  std::string own_gem_name = std::move(gem_name), own_gem_plural = std::move(gem_plural);
  std::string own_stone_name = std::move(stone_name);
  // This assignment overwrites the whole base, gem and stone names included, hence the moves
  // before and after it.
  static_cast<material_valuesst &>(*this) = source;
  gem_name = std::move(own_gem_name);
  gem_plural = std::move(own_gem_plural);
  stone_name = std::move(own_stone_name);
  prefix = source.prefix;
}

void materialst::apply_template(const material_templatest &source)
{
  // Unlike copy_from, this replaces the gem and stone names too.
  static_cast<material_valuesst &>(*this) = source;
  clear_syndrome_list(syndrome);
  for (const syndromest *from : source.syndrome) {
    if (!from) continue;
    auto *copy = new syndromest();
    copy->assign(*from);
    syndrome.push_back(copy);
  }
}

uint16_t materialst::get_temperature_point(int32_t kind) const
{
  switch (kind) {
  case 0: return temp_spec_heat;
  case 1: return temp_boiling_point;
  case 2: return temp_melting_point;
  case 3: return temp_heatdam_point;
  case 4: return temp_colddam_point;
  case 5: return temp_ignite_point;
  case 6: return temp_fixed;
  default: return TEMPERATURE_NONE;
  }
}
