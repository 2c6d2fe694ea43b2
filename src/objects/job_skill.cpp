/*
 * Answers two questions about a job: which skill it trains and how many work steps it takes. Most
 * types get their skill from the fixed table in fixed_skill. One type reads it from the reaction
 * raws, and the making jobs run through chains of material tests in which the first match decides.
 * The work time starts from a base per type, is stretched by a status counter and by the burden,
 * and is then cut by the unit's effective skill in the skill found here. The raws and materials
 * come from the shared world, which is only read.
 */
#include "objects/job_skill.h"

#include <algorithm>
#include <initializer_list>

#include "core/version.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Both groups are tested with a plain bitwise and, so one matching bit is enough to put a job in
// the group.
constexpr uint32_t CAT_BONE_LIKE = JOB_MATERIAL_BONE | JOB_MATERIAL_SHELL | JOB_MATERIAL_TOOTH | JOB_MATERIAL_HORN | JOB_MATERIAL_PEARL;
constexpr uint32_t CAT_SOFT = JOB_MATERIAL_PLANT | JOB_MATERIAL_CLOTH | JOB_MATERIAL_SILK | JOB_MATERIAL_YARN;

// Skills by number.
enum : int16_t {
  SK_MINING = 0, SK_WOODCUTTING = 1, SK_CARPENTRY = 2, SK_ENGRAVE_STONE = 3, SK_ANIMALTRAIN = 5,
  SK_DISSECT_FISH = 7, SK_DISSECT_VERMIN = 8, SK_PROCESSFISH = 9, SK_BUTCHER = 10, SK_TRAPPING = 11,
  SK_WEAVING = 13, SK_CLOTHESMAKING = 15, SK_MILLING = 16, SK_PROCESSPLANTS = 17, SK_CHEESEMAKING = 18, SK_MILK = 19,
  SK_COOK = 20, SK_PLANT = 21, SK_HERBALISM = 22, SK_FISH = 23, SK_SMELT = 24, SK_EXTRACT_STRAND = 25,
  SK_FORGE_WEAPON = 26, SK_FORGE_ARMOR = 27, SK_FORGE_FURNITURE = 28, SK_CUTGEM = 29, SK_ENCRUSTGEM = 30,
  SK_WOODCRAFT = 31, SK_STONECRAFT = 32, SK_METALCRAFT = 33, SK_GLASSMAKER = 34, SK_LEATHERWORK = 35,
  SK_BONECARVE = 36, SK_SIEGECRAFT = 46, SK_SIEGEOPERATE = 47, SK_BOWYER = 48, SK_MECHANICS = 54, SK_SNEAK = 56,
  SK_DRESS_WOUNDS = 57, SK_DIAGNOSE = 58, SK_SURGERY = 59, SK_SET_BONE = 60, SK_SUTURE = 61, SK_WOOD_BURNING = 63,
  SK_LYE_MAKING = 64, SK_POTASH_MAKING = 66, SK_DYER = 67, SK_OPERATE_PUMP = 68, SK_ORGANIZATION = 74,
  SK_RECORD_KEEPING = 75, SK_SHEARING = 107, SK_SPINNING = 108, SK_BEEKEEPING = 112, SK_GELD = 115,
  SK_CUT_STONE = 135, SK_CARVE_STONE = 136,
};

bool in(int16_t t, std::initializer_list<int16_t> list) { return std::find(list.begin(), list.end(), t) != list.end(); }
bool in_range(int16_t t, int16_t a, int16_t b) { return t >= a && t <= b; }

// The inorganic and plant facts come from the material number alone, while glass, metal and stone
// need the decoded material.
struct material_factsst {
  bool glass = false, metal = false, stone = false;
  bool inorganic = false, plant = false;
};

material_factsst facts_of(int16_t mat_type, int32_t mat_index)
{
  material_factsst f;
  f.inorganic = mat_type == 0;
  // Both ends count: 419 and 618 are plant materials, 619 is not.
  f.plant = mat_type >= 419 && mat_type <= 618;
  // If decoding yields nothing, the three flags stay false. A type 0 material then counts as
  // inorganic but not metal, so job type 82 would give SK_STONECRAFT.
  if (const materialst *m = decode_material(world, mat_type, mat_index)) {
    f.glass = m->flags.is_set(MATERIAL_FLAG_IS_GLASS);
    f.metal = m->flags.is_set(MATERIAL_FLAG_IS_METAL);
    f.stone = m->flags.is_set(MATERIAL_FLAG_IS_STONE);
  }
  return f;
}

// No type stands in two rows, so the order of the rows is free. A row here is final, because
// get_job_skill asks this table first: adding a type that also has a material chain below would
// switch that chain off.
int16_t fixed_skill(int16_t t)
{
  if (in(t, {0, 1, 2, 225})) return SK_CUT_STONE;
  if (in(t, {3, 4, 211})) return SK_ENGRAVE_STONE;
  if (in_range(t, 5, 10) || t == 13 || t == 200) return SK_MINING;
  if (t == 11) return SK_WOODCUTTING;
  if (in(t, {12, 149})) return SK_HERBALISM;
  if (in(t, {14, 115})) return SK_WEAVING;
  if (in(t, {25, 34})) return SK_FISH;
  if (in(t, {26, 28, 220})) return SK_SNEAK;
  if (in(t, {33, 107, 124})) return SK_TRAPPING;
  if (in(t, {84, 85, 111})) return SK_CUTGEM;
  if (in(t, {86, 87, 145})) return SK_ENCRUSTGEM;
  if (in(t, {89, 90})) return SK_SMELT;
  if (t == 91) return SK_EXTRACT_STRAND;
  if (in(t, {92, 93, 188})) return SK_PLANT;
  if (in(t, {94, 95, 152, 153, 224})) return SK_ANIMALTRAIN;
  if (in(t, {98, 99, 134, 245})) return SK_SIEGECRAFT;
  if (t == 103) return SK_METALCRAFT;
  if (in(t, {104, 183})) return SK_BUTCHER;
  if (t == 105) return SK_PROCESSFISH;
  if (t == 106) return SK_MILLING;
  if (t == 108) return SK_MILK;
  if (t == 109) return SK_CHEESEMAKING;
  if (in(t, {110, 112, 113})) return SK_PROCESSPLANTS;
  if (t == 114) return SK_COOK;
  if (in(t, {128, 130})) return SK_BONECARVE;
  if (in_range(t, 135, 138) || in(t, {246, 247})) return SK_SIEGEOPERATE;
  if (in(t, {139, 141, 142, 143, 146, 205})) return SK_MECHANICS;
  if (t == 150) return SK_DISSECT_FISH;
  if (t == 151) return SK_DISSECT_VERMIN;
  if (t == 165) return SK_DIAGNOSE;
  if (in(t, {166, 171, 172, 208})) return SK_SET_BONE;
  if (t == 167) return SK_DRESS_WOUNDS;
  if (t == 169) return SK_SURGERY;
  if (t == 170) return SK_SUTURE;
  if (in(t, {184, 185})) return SK_WOOD_BURNING;
  if (t == 186) return SK_LYE_MAKING;
  if (in(t, {187, 189})) return SK_POTASH_MAKING;
  if (in(t, {190, 191, 243, 244})) return SK_DYER;
  if (t == 194) return SK_OPERATE_PUMP;
  if (t == 195) return SK_ORGANIZATION;
  if (t == 196) return SK_RECORD_KEEPING;
  if (t == 212) return SK_SHEARING;
  if (t == 213) return SK_SPINNING;
  if (in(t, {218, 219})) return SK_BEEKEEPING;
  if (t == 229) return SK_GELD;
  // This must differ from -1, which callers of get_job_skill read as "no skill"; -2 only sends the
  // lookup on to the material chains.
  return -2;  // not a fixed row
}

// Furniture and the like: glass, leather, wood or cloth, metal or stone.
int16_t furniture_skill(const material_factsst &m, uint32_t cat, int16_t inorganic_stone)
{
  // Glass is tested before the inorganic split, so it wins whatever the material number or
  // category says.
  if (m.glass) return SK_GLASSMAKER;
  if (!m.inorganic) {
    if (cat & JOB_MATERIAL_LEATHER) return SK_LEATHERWORK;
    // A plant material such as type 419 goes to SK_CARPENTRY only with the wood bit, and to
    // SK_CLOTHESMAKING without it. A material of type -1 with no category bits at all ends as
    // SK_CARPENTRY.
    if ((cat & JOB_MATERIAL_WOOD) || (!m.plant && !(cat & CAT_SOFT))) return SK_CARPENTRY;
    return SK_CLOTHESMAKING;
  }
  // The caller supplies the skill for inorganic material that is not metal, which is the one point
  // where the two furniture families differ.
  return m.metal ? int16_t(SK_FORGE_FURNITURE) : inorganic_stone;
}

}  // namespace

int16_t get_job_skill(int16_t t, int16_t item_subtype, int16_t mat_type, int32_t mat_index, uint32_t cat,
                      const std::string &reaction_name)
{
  const int16_t fixed = fixed_skill(t);
  if (fixed != -2) return fixed;
  if (t == 209) {
    // The first reaction with an equal code gives its skill, and null entries are passed over. An
    // unknown code means no skill.
    for (const reactionst *r : world.raws.reactions.reactions)
      if (r && r->code == reaction_name) return r->skill;
    return -1;
  }
  const material_factsst m = facts_of(mat_type, mat_index);
  if (in_range(t, 67, 79) || in(t, {97, 119, 125, 126, 127, 193, 198, 199, 210}) || in_range(t, 201, 204))
    return furniture_skill(m, cat, SK_CARVE_STONE);
  // Same chain as the family above, but stone leads to SK_CUT_STONE instead of SK_CARVE_STONE.
  if (in(t, {80, 81})) return furniture_skill(m, cat, SK_CUT_STONE);
  // The crafts. Where several category bits are set, bone and its like win over leather, and
  // leather over wood.
  if (in(t, {82, 83}) || in_range(t, 120, 123) || in_range(t, 230, 237)) {
    if (m.glass) return SK_GLASSMAKER;
    if (!m.inorganic) {
      if (cat & CAT_BONE_LIKE) return SK_BONECARVE;
      if (cat & JOB_MATERIAL_LEATHER) return SK_LEATHERWORK;
      if (cat & JOB_MATERIAL_WOOD) return SK_WOODCRAFT;
      // The plant test has to follow the wood test: material type 420 with the wood bit is
      // SK_WOODCRAFT, and without any bit it is SK_CLOTHESMAKING.
      if (m.plant || (cat & CAT_SOFT)) return SK_CLOTHESMAKING;
      return SK_WOODCRAFT;
    }
    return m.metal ? SK_METALCRAFT : SK_STONECRAFT;
  }
  if (t == 96) {
    if (m.glass) return SK_GLASSMAKER;
    if (!m.inorganic) {
      const auto *def = static_cast<const itemdef_weaponst *>(find_weapon_def(item_subtype));
      // A weapon that names ammunition is the bowyer's work. A subtype without a definition counts
      // as one that names none and goes to SK_CARPENTRY.
      return def && !def->ammo_token.empty() ? SK_BOWYER : SK_CARPENTRY;
    }
    return m.metal ? SK_FORGE_WEAPON : SK_STONECRAFT;
  }
  // Metal and glass are settled by their flags and the rest by category bits alone, without asking
  // whether the material is inorganic.
  if (in_range(t, 100, 102) || in_range(t, 116, 118) || in(t, {131, 132, 192})) {
    if (m.metal) return SK_FORGE_ARMOR;
    if (m.glass) return SK_GLASSMAKER;
    if (cat & JOB_MATERIAL_WOOD) return SK_CARPENTRY;
    if (cat & CAT_BONE_LIKE) return SK_BONECARVE;
    if (cat & JOB_MATERIAL_LEATHER) return SK_LEATHERWORK;
    return SK_CLOTHESMAKING;
  }
  if (t == 129) {
    if (!m.inorganic) return m.glass ? SK_GLASSMAKER : (cat & JOB_MATERIAL_BONE) ? SK_BONECARVE : SK_WOODCRAFT;
    return m.metal ? SK_FORGE_WEAPON : SK_STONECRAFT;
  }
  if (in(t, {133, 140})) {
    // Plant, wood and cloth are caught before glass and metal here, so one of these bits decides
    // even for an inorganic material.
    if (m.plant || (cat & (JOB_MATERIAL_PLANT | JOB_MATERIAL_WOOD | JOB_MATERIAL_CLOTH))) return SK_CARPENTRY;
    if (m.glass) return SK_GLASSMAKER;
    if (m.inorganic) return m.metal ? SK_FORGE_WEAPON : SK_STONECRAFT;
    // Neither inorganic nor plant: the nearest rows of the crafts.
    if (cat & CAT_BONE_LIKE) return SK_BONECARVE;
    if (cat & JOB_MATERIAL_LEATHER) return SK_LEATHERWORK;
    return SK_WOODCRAFT;
  }
  if (t == 216) {
    const auto *def = static_cast<const itemdef_toolst *>(find_tool_def(item_subtype));
    // The furniture flag matters only for the wood bit and for inorganic materials; bone, leather
    // and cloth tools get the same skill either way. A missing definition counts as not furniture.
    const bool furniture = def && def->flags.is_set(ITEMDEF_TOOL_FLAG_FURNITURE);
    if (m.glass) return SK_GLASSMAKER;
    if (!m.inorganic) {
      if (cat & CAT_BONE_LIKE) return SK_BONECARVE;
      if (cat & JOB_MATERIAL_LEATHER) return SK_LEATHERWORK;
      if (cat & JOB_MATERIAL_WOOD) return furniture ? SK_CARPENTRY : SK_WOODCRAFT;
      if (m.plant || (cat & CAT_SOFT)) return SK_CLOTHESMAKING;
      return SK_WOODCRAFT;
    }
    if (furniture) return m.metal ? SK_FORGE_FURNITURE : SK_CARVE_STONE;
    return m.metal ? SK_METALCRAFT : SK_STONECRAFT;
  }
  return -1;
}

int16_t get_job_skill(const jobst &job, bool for_work)
{
  // The -1 returned here makes get_job_work_time skip its skill step, so these jobs keep their
  // time as burden and status left it.
  if (job.job_type == JOB_CONSTRUCT_BUILDING || job.job_type == 88) return -1;
  (void)for_work;
  return get_job_skill(job.job_type, job.item_subtype, job.mat_type, job.mat_index, job.material_category,
                       job.reaction_name);
}

// The steps run in a fixed order on whole numbers, each rounding down, so swapping them can change
// the result. A base of 0 stays 0 throughout.
int32_t get_job_work_time(const jobst &job, unitst &unit, bool use_skill, int32_t burden)
{
  if (debug_megafast && unit.is_player_civ_member()) return 1;
  const int16_t t = job.job_type;
  // The base for types that no branch below names.
  int32_t time = 100;
  if (in(t, {0, 1, 2, 136, 146, 246}) || in_range(t, 141, 144)) time = 50;
  else if (in_range(t, 5, 10) || t == 200) time = 1200;
  else if (t == 13) time = 4;
  else if (t == 11) time = 4000;
  else if (t == 12) time = 400;
  else if (in(t, {25, 47, 189, 240})) time = 200;
  else if (t == 91) time = 500;
  else if (t == 106) time = 1000;
  else if (in(t, {135, 225})) time = 25;
  else if (in_range(t, 14, 20) || t == 23 || in_range(t, 26, 32) || in_range(t, 35, 46) || in_range(t, 48, 66) ||
           in(t, {88, 137, 138, 147, 148, 194, 196, 197, 206, 207, 238, 239, 241, 242, 247}) ||
           in_range(t, 220, 223) || in_range(t, 226, 228))
    time = 0;
  if (const int32_t *v = unit.get_status_counter(13); v && *v >= 100800) {
    // The factor runs from 1 at 100800 to its cap at 403200. There (302400 >> 2) + 25000 is
    // 100600, and a base of 100 becomes 100 * 100600 / 25000 = 402.
    const int32_t capped = std::min(*v, 403200);
    time = (int32_t)((int64_t)time * (((capped - 100800) >> 2) + 25000) / 25000);
  }
  // Each point of burden adds an eighth: a burden of 8 doubles the time. At 24 the formula would
  // reach exactly 4, so the fixed factor joins without a jump and caps heavier loads.
  if (burden > 0) time = burden < 24 ? (time * (burden + 8)) >> 3 : time * 4;
  if (use_skill) {
    const int16_t skill = get_job_skill(job, true);
    if (skill != -1) {
      const int32_t e = unit.get_effective_skill(skill);
      // Mining gains less from skill than other work. At level 14 a time of 1200 becomes 1200 * 16
      // / 30 = 640, and from 15 on it is halved to 600.
      if (skill == SK_MINING) {
        if (e >= 15) time /= 2;
        else if (e > 0) time = time * (30 - e) / 30;
      } else if (e >= 15) {
        // This continues the sliding rule below, which at 15 would leave one sixteenth: a time of
        // 100 is 12 at level 14 and 6 from 15 on. Levels of 0 or less change nothing.
        time /= 16;
      } else if (e > 0) {
        time = (time * (16 - e)) >> 4;
      }
    }
  }
  return time;
}
