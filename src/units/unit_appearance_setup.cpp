// Setting up a new unit's looks.
#include "units/unit_appearance_setup.h"

#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/creature_traits.h"
#include "defs/creature_genes.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "units/creature_body.h"
#include "units/physical_form.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS4_DANGEROUS_BEAST = 1u << 2;
constexpr uint32_t UNIT_FLAGS4_CANNOT_LEARN = 1u << 3;

// The age in days as new units count it: whole years and days when a tick is
// unknown or outside keepstead and adventure play.
int32_t age_in_days_for_setup(const unitst &unit)
{
  if (unit.birth_time == -1 || season_count == -1 || gamemode > GAMEMODE_ADVENTURE)
    return (year - unit.birth_year) * 336 + season_count / 1200;
  return (year - unit.birth_year - 1) * 336 + (season_count - unit.birth_time + 403200) / 1200;
}

// The size for the age, the body caches and the marks of a creature that
// cannot learn or is a dangerous beast, whatever the looks came from.
void finish_appearance(unitst &unit, const caste_rawst *caste)
{
  const creature_handlerst &creatures = world.raws.creatures;
  unit.update_body_size(age_in_days_for_setup(unit), true);
  unit.flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
  unit.update_body_capability_flags();

  unit.flags4 &= ~(UNIT_FLAGS4_DANGEROUS_BEAST | UNIT_FLAGS4_CANNOT_LEARN);
  if (!caste) return;
  if (!caste->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) unit.flags4 |= UNIT_FLAGS4_CANNOT_LEARN;
  const bool big_beast = !creatures.creature_has_flag(unit.race, CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS) &&
                         !caste->body_size.empty() && caste->body_size.back() > 6999;
  if (!caste->caste_flags.is_set(CASTE_RAW_FLAG_COMMON_DOMESTIC) &&
      (big_beast || caste->caste_flags.is_set(CASTE_RAW_FLAG_LARGE_PREDATOR)))
    unit.flags4 |= UNIT_FLAGS4_DANGEROUS_BEAST;
}

}  // namespace

void unit_set_up_appearance(unitst &unit, const creature_bodyst &prepared)
{
  unit.body_modifiers = prepared.body_modifiers;
  unit.part_modifiers = prepared.part_modifiers;
  unit.tissue_styles = prepared.tissue_styles;
  unit.genes = prepared.genes;
  unit.gene_race = unit.race;
  unit.gene_caste = unit.caste;
  unit.appearance_colors = prepared.colors;
  unit.preferred_grasp_part = prepared.weapon_grasp_part;
  // New modifiers: the size modifier is worked out again.
  unit.flags3 &= ~UNIT_FLAGS3_SIZE_MODIFIER_CURRENT;
  finish_appearance(unit, world.raws.creatures.get_caste(unit.race, unit.caste));
}

void unit_set_up_appearance(unitst &unit)
{
  const creature_handlerst &creatures = world.raws.creatures;
  const caste_rawst *caste = creatures.get_caste(unit.race, unit.caste);
  if (unit.birth_year == -1) {
    const int32_t mode = unit.profession == PROFESSION_BABY ? 'h' : unit.profession == PROFESSION_CHILD ? 'g' : 'a';
    roll_age_birth_and_death(unit.old_year, unit.old_time, unit.birth_year, unit.birth_time, unit.race, unit.caste,
                             mode);
  }
  // A caste the unit wore before gives its looks back; otherwise they are
  // drawn, the genes first.
  const physical_form_recordst *kept = nullptr;
  if (caste)
    for (const auto &form : unit.body_forms)
      if (form->name_a == caste->combined_id) kept = form.get();
  if (kept) {
    unit.body_modifiers = kept->list_a;
    unit.part_modifiers = kept->list_b;
    unit.tissue_styles.kinds = kept->short_list;
    unit.tissue_styles.civs = kept->list_c;
    unit.tissue_styles.preference_ids = kept->list_d;
    unit.tissue_styles.slot_ids = kept->list_e;
    unit.tissue_styles.lengths = kept->list_f;
    unit.genes.app_mod_selection = kept->appearance.bytes ? *kept->appearance.bytes : std::vector<uint8_t>{};
    unit.genes.color_selection = kept->appearance.shorts ? *kept->appearance.shorts : std::vector<int16_t>{};
    unit.appearance_colors = kept->list_g;
  } else {
    // Genes made for this race and caste stay (a unit set up again keeps
    // its inheritance); genes of another body are no guide to this one.
    if (unit.gene_race != unit.race || unit.gene_caste != unit.caste) unit.genes = unit_genesst{};
    creatures.select_appearance(unit.race, unit.caste, unit.body_modifiers, unit.part_modifiers,
                                unit.appearance_colors, &unit.genes, unit.get_age_in_days(), nullptr);
  }
  unit.gene_race = unit.race;
  unit.gene_caste = unit.caste;

  std::vector<int16_t> grasps;
  if (unit.body)
    for (size_t i = unit.body->body_parts.size(); i-- > 0;)
      if (unit.body->body_parts[i] && unit.body->body_parts[i]->flags.is_set(BODY_PART_FLAG_GRASP))
        grasps.push_back(int16_t(i));
  unit.preferred_grasp_part = grasps.empty() ? int16_t(-1) : grasps[random_below(uint32_t(grasps.size()))];
  // Fresh looks are groomed as the unit's civilisation wears its hair.
  if (caste && !kept) roll_tissue_styles_for(unit.tissue_styles, unit.part_modifiers, *caste, unit.civ_id);
  finish_appearance(unit, caste);
}
