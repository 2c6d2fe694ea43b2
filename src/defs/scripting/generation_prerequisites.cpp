/*
 * Checks that the raws define the pieces random creatures are built from and logs each one that is
 * missing. The constant tables list the required tokens, check_table compares one of them with one
 * list of loaded records, and a public function exists for each kind of record.
 * check_random_creature_prerequisites runs them all on the world's raws and returns true if
 * nothing is missing, so the raws must be loaded before it is called.
 */
#include "defs/scripting/generation_prerequisites.h"

#include <string>

#include "core/errorlog.h"
#include "defs/creature/body_detail_plan.h"
#include "defs/creature/body_raw.h"
#include "defs/creature/creature_variation.h"
#include "defs/creature/tissue_template.h"
#include "defs/material/material_template.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// The identifiers the program's own random creatures are made of; the base
// content and every mod that replaces it must define them, byte for byte.
constexpr std::string_view REQUIRED_BODIES[] = {
    "RCP_BASIC_BODY", "RCP_BASIC_BODY_STANCE", "RCP_BASIC_BODY_STANCE_WITH_HEAD_FLAG", "RCP_UPPER_BODY",
    "RCP_LOWER_BODY", "RCP_THORAX", "RCP_ABDOMEN", "RCP_CEPHALOTHORAX", "RCP_HEAD", "RCP_NECK", "RCP_TWO_PART_ARMS",
    "RCP_PINCERS", "RCP_CLAW_ARMS", "RCP_FIRST_SIMPLE_LEGS", "RCP_FIRST_SIMPLE_LEGS_GRASP",
    "RCP_SECOND_SIMPLE_LEGS", "RCP_THIRD_SIMPLE_LEGS", "RCP_FOURTH_SIMPLE_LEGS", "RCP_FIFTH_SIMPLE_LEGS",
    "RCP_SIMPLE_FRONT_LEGS", "RCP_SIMPLE_FRONT_LEGS_GRASP", "RCP_SIMPLE_REAR_LEGS", "RCP_TWO_PART_LEGS",
    "RCP_FRONT_FLIPPER", "RCP_REAR_FLIPPER", "RCP_TWO_FLIGHTLESS_WINGS", "RCP_TWO_WINGS", "RCP_TAIL", "RCP_2_TAILS",
    "RCP_3_TAILS", "RCP_TAIL_STINGER", "RCP_LOWER_BODY_STINGER", "RCP_PROBOSCIS", "RCP_TRUNK", "RCP_SHELL",
    "RCP_ANTENNAE", "RCP_1_HEAD_HORN", "RCP_2_HEAD_HORNS", "RCP_3_HEAD_HORNS", "RCP_4_HEAD_HORNS",
    "RCP_LARGE_MANDIBLES", "RCP_5_FINGERS", "RCP_4_FINGERS", "RCP_3_FINGERS", "RCP_2_FINGERS", "RCP_5_TOES",
    "RCP_4_TOES", "RCP_3_TOES", "RCP_2_TOES", "RCP_5_FRONT_TOES", "RCP_4_FRONT_TOES", "RCP_3_FRONT_TOES",
    "RCP_2_FRONT_TOES", "RCP_5_REAR_TOES", "RCP_4_REAR_TOES", "RCP_3_REAR_TOES", "RCP_2_REAR_TOES", "RCP_1_EYE",
    "RCP_2_EYES", "RCP_3_EYES", "RCP_BEAK", "RCP_NOSE", "RCP_CHEEKS", "RCP_LUNGS", "RCP_HEART", "RCP_GUTS",
    "RCP_THROAT", "RCP_SPINE", "RCP_UPPER_SPINE", "RCP_BRAIN", "RCP_SKULL", "RCP_MOUTH", "RCP_TEETH", "RCP_RIBS",
    "RCP_RIBS_EXTERNAL", "RCP_LIPS", "RCP_1_EYELID", "RCP_2_EYELIDS", "RCP_3_EYELIDS",
};
// Kept apart from the bodies because these tokens are looked up among the body glosses, a separate
// list of records.
constexpr std::string_view REQUIRED_BODY_GLOSSES[] = {
    "RCP_GLOSS_HOOF", "RCP_GLOSS_PAW",
};
constexpr std::string_view REQUIRED_BODY_DETAIL_PLANS[] = {
    "STANDARD_MATERIALS", "STANDARD_TISSUES", "CHITIN_MATERIALS", "CHITIN_TISSUES", "FACIAL_HAIR_TISSUES",
    "HEAD_HAIR_TISSUE_LAYERS", "FACIAL_HAIR_TISSUE_LAYERS", "BODY_HAIR_TISSUE_LAYERS", "BODY_FEATHER_TISSUE_LAYERS",
    "VERTEBRATE_TISSUE_LAYERS", "EXOSKELETON_TISSUE_LAYERS", "STANDARD_HEAD_POSITIONS", "HUMANOID_HEAD_POSITIONS",
    "HUMANOID_RIBCAGE_POSITIONS", "SHELL_POSITIONS", "HUMANOID_RELSIZES",
};
// Looked up among the material templates. Many of these tokens, such as SKIN_TEMPLATE, also stand
// in the tissue table below; the two are checked against different lists, so defining the material
// does not satisfy the tissue check.
constexpr std::string_view REQUIRED_MATERIAL_TEMPLATES[] = {
    "SKIN_TEMPLATE", "FAT_TEMPLATE", "MUSCLE_TEMPLATE", "SINEW_TEMPLATE", "BONE_TEMPLATE", "CARTILAGE_TEMPLATE",
    "HAIR_TEMPLATE", "FEATHER_TEMPLATE", "SCALE_TEMPLATE", "NAIL_TEMPLATE", "TOOTH_TEMPLATE", "EYE_TEMPLATE",
    "NERVE_TEMPLATE", "BRAIN_TEMPLATE", "LUNG_TEMPLATE", "HEART_TEMPLATE", "LIVER_TEMPLATE", "GUT_TEMPLATE",
    "STOMACH_TEMPLATE", "PANCREAS_TEMPLATE", "SPLEEN_TEMPLATE", "KIDNEY_TEMPLATE", "LEATHER_TEMPLATE",
    "HORN_TEMPLATE", "PEARL_TEMPLATE", "SILK_TEMPLATE", "BLOOD_TEMPLATE", "ICHOR_TEMPLATE", "GOO_TEMPLATE",
    "SLIME_TEMPLATE", "SHELL_TEMPLATE", "SOAP_TEMPLATE", "TALLOW_TEMPLATE", "CHITIN_TEMPLATE", "MILK_TEMPLATE",
    "CREATURE_CHEESE_TEMPLATE", "STRUCTURAL_PLANT_TEMPLATE", "SEED_TEMPLATE", "LEAF_TEMPLATE",
    "THREAD_PLANT_TEMPLATE", "PLANT_ALCOHOL_TEMPLATE", "PLANT_POWDER_TEMPLATE", "PLANT_EXTRACT_TEMPLATE",
    "CREATURE_EXTRACT_TEMPLATE", "FLAME_TEMPLATE",
};
// Not a copy of the material table: CLAW_TEMPLATE and EYEBROW_TEMPLATE, for instance, are required
// as tissues but not as materials, while BLOOD_TEMPLATE is required as a material alone.
constexpr std::string_view REQUIRED_TISSUE_TEMPLATES[] = {
    "SKIN_TEMPLATE", "FAT_TEMPLATE", "MUSCLE_TEMPLATE", "BONE_TEMPLATE", "SHELL_TEMPLATE", "HORN_TEMPLATE",
    "CARTILAGE_TEMPLATE", "HAIR_TEMPLATE", "CHEEK_WHISKERS_TEMPLATE", "CHIN_WHISKERS_TEMPLATE",
    "MOUSTACHE_TEMPLATE", "SIDEBURNS_TEMPLATE", "EYEBROW_TEMPLATE", "EYELASH_TEMPLATE", "FEATHER_TEMPLATE",
    "SCALE_TEMPLATE", "NAIL_TEMPLATE", "CLAW_TEMPLATE", "TALON_TEMPLATE", "TOOTH_TEMPLATE", "EYE_TEMPLATE",
    "NERVE_TEMPLATE", "BRAIN_TEMPLATE", "LUNG_TEMPLATE", "HEART_TEMPLATE", "LIVER_TEMPLATE", "GUT_TEMPLATE",
    "STOMACH_TEMPLATE", "PANCREAS_TEMPLATE", "SPLEEN_TEMPLATE", "KIDNEY_TEMPLATE", "FLAME_TEMPLATE",
};
// Gaits have no list of their own here; these tokens are searched for among the creature
// variations, and the log message speaks of a missing creature variation.
constexpr std::string_view REQUIRED_GAITS[] = {
    "STANDARD_BIPED_GAITS", "STANDARD_QUADRUPED_GAITS", "STANDARD_WALKING_GAITS", "STANDARD_CLIMBING_GAITS",
    "STANDARD_SWIMMING_GAITS", "STANDARD_CRAWLING_GAITS", "STANDARD_FLYING_GAITS", "STANDARD_WALK_CRAWL_GAITS",
};

// The table is walked from its end, so its lines come out in reverse order.
template <class T, size_t N>
bool check_table(const std::vector<T *> &list, const std::string_view (&required)[N], const char *prefix,
                 bool ok = true)
{
  // The test compares before it decrements, so an N of 2 visits 1 and then 0 and stops. A
  // condition of i >= 0 would not end the loop, since size_t cannot go below zero. If both glosses
  // are missing, RCP_GLOSS_PAW is logged before RCP_GLOSS_HOOF.
  for (size_t i = N; i-- > 0;) {
    bool found = false;
    // A plain search through the list for each token. Empty slots are passed over, and the
    // comparison is exact, so a difference in case counts as missing. With an empty list every
    // required token is reported.
    for (const T *record : list)
      if (record && record->token == required[i]) {
        found = true;
        break;
      }
    if (found) continue;
    // The string_view is turned into a std::string because the two cannot be joined with +
    // directly.
    errorlog_write_string(std::string(prefix) + std::string(required[i]));
    // The loop goes on after a miss, so one run logs all the missing tokens of the table and not
    // just the first.
    ok = false;
  }
  return ok;
}

}  // namespace

bool check_random_creature_body_parts(const std::vector<body_rawst *> &bodies,
                                      const std::vector<body_glossst *> &glosses)
{
  // The result is handed to the second check as its starting value. check_table can turn it to
  // false but not back to true, so a missing body still counts when both glosses are found.
  const bool ok = check_table(bodies, REQUIRED_BODIES, "Cannot generate random creatures -- missing body ");
  return check_table(glosses, REQUIRED_BODY_GLOSSES, "Cannot generate random creatures -- missing body gloss ", ok);
}

bool check_random_creature_body_detail_plans(const std::vector<body_detail_planst *> &plans)
{
  return check_table(plans, REQUIRED_BODY_DETAIL_PLANS,
                     "Cannot generate random creatures -- missing body detail plan ");
}

bool check_random_creature_material_templates(const std::vector<material_templatest *> &templates)
{
  return check_table(templates, REQUIRED_MATERIAL_TEMPLATES,
                     "Cannot generate random creatures -- missing material template ");
}

bool check_random_creature_tissue_templates(const std::vector<tissue_templatest *> &templates)
{
  return check_table(templates, REQUIRED_TISSUE_TEMPLATES,
                     "Cannot generate random creatures -- missing tissue template ");
}

bool check_random_creature_gaits(const std::vector<creature_variationst *> &variations)
{
  return check_table(variations, REQUIRED_GAITS, "Cannot generate random creatures -- missing creature variation ");
}

// Runs the five checks on the world's raws and combines their results. Each check writes its own
// log lines, so all of them have to run even after one has failed.
bool check_random_creature_prerequisites()
{
  const world_rawsst &raws = world.raws;
  bool ok = check_random_creature_body_parts(raws.body_defs.bodies, raws.body_defs.body_glosses);
  // The call stands to the left of && on purpose: with ok first, a failed body check would skip
  // this one and its missing plans would not be logged. The same holds for the lines below,
  // including the return.
  ok = check_random_creature_body_detail_plans(raws.body_detail_plans.definitions) && ok;
  ok = check_random_creature_material_templates(raws.material_templates.templates) && ok;
  ok = check_random_creature_tissue_templates(raws.tissue_templates.definitions) && ok;
  return check_random_creature_gaits(raws.creature_variations.definitions) && ok;
}
