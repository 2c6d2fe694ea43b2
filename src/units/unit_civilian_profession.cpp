// The civilian side of a unit's profession: the profession its skills and
// occupation give, by the groups of related skills.

#include <algorithm>

#include "defs/professions.h"
#include "defs/skills.h"
#include "history/occupation.h"
#include "units/unit.h"
#include "units/unit_civilian_profession.h"
#include "units/unit_soul.h"

namespace {

// A skill with its own profession, in a group whose general profession a
// unit takes when another member is nearly as good.
struct civilian_rowst {
  // `own` is what the unit becomes when this skill stands well above the rest of its group;
  // `general` is both the group's shared profession and the key that ties its rows together.
  int16_t skill, own;
  int16_t general;  // -1: a group of its own
};

// Rows belong together by an equal `general`, not by position, so a group may be scattered over
// the table. Each skill has one row, since the lookup stops at the first match. The -1 rows are
// not a group: miner, trader, administrator and clerk do not weigh on each other.
constexpr civilian_rowst CIVILIAN_SKILLS[] = {
    {SKILL_MINING, PROFESSION_MINER, -1},
    {SKILL_WOODCUTTING, PROFESSION_WOODCUTTER, PROFESSION_WOODWORKER},
    {SKILL_CARPENTRY, PROFESSION_CARPENTER, PROFESSION_WOODWORKER},
    {SKILL_BOWYER, PROFESSION_BOWYER, PROFESSION_WOODWORKER},
    {SKILL_ENGRAVE_STONE, PROFESSION_ENGRAVER, PROFESSION_STONEWORKER},
    {SKILL_MASONRY, PROFESSION_MASON, PROFESSION_STONEWORKER},
    {SKILL_CUT_STONE, PROFESSION_STONECUTTER, PROFESSION_STONEWORKER},
    {SKILL_CARVE_STONE, PROFESSION_STONE_CARVER, PROFESSION_STONEWORKER},
    {SKILL_ANIMALTRAIN, PROFESSION_ANIMAL_TRAINER, PROFESSION_RANGER},
    {SKILL_ANIMALCARE, PROFESSION_ANIMAL_CARETAKER, PROFESSION_RANGER},
    {SKILL_DISSECT_VERMIN, PROFESSION_ANIMAL_DISSECTOR, PROFESSION_RANGER},
    {SKILL_TRAPPING, PROFESSION_TRAPPER, PROFESSION_RANGER},
    {SKILL_SNEAK, PROFESSION_HUNTER, PROFESSION_RANGER},
    {SKILL_DISSECT_FISH, PROFESSION_FISH_DISSECTOR, PROFESSION_FISHERY_WORKER},
    {SKILL_PROCESSFISH, PROFESSION_FISH_CLEANER, PROFESSION_FISHERY_WORKER},
    {SKILL_FISH, PROFESSION_FISHERMAN, PROFESSION_FISHERY_WORKER},
    {SKILL_BUTCHER, PROFESSION_BUTCHER, PROFESSION_FARMER},
    {SKILL_TANNER, PROFESSION_TANNER, PROFESSION_FARMER},
    {SKILL_BREWING, PROFESSION_BREWER, PROFESSION_FARMER},
    {SKILL_MILLING, PROFESSION_MILLER, PROFESSION_FARMER},
    {SKILL_PROCESSPLANTS, PROFESSION_THRESHER, PROFESSION_FARMER},
    {SKILL_CHEESEMAKING, PROFESSION_CHEESE_MAKER, PROFESSION_FARMER},
    {SKILL_MILK, PROFESSION_MILKER, PROFESSION_FARMER},
    {SKILL_COOK, PROFESSION_COOK, PROFESSION_FARMER},
    {SKILL_PLANT, PROFESSION_PLANTER, PROFESSION_FARMER},
    {SKILL_HERBALISM, PROFESSION_HERBALIST, PROFESSION_FARMER},
    {SKILL_WOOD_BURNING, PROFESSION_WOOD_BURNER, PROFESSION_FARMER},
    {SKILL_LYE_MAKING, PROFESSION_LYE_MAKER, PROFESSION_FARMER},
    {SKILL_SOAP_MAKING, PROFESSION_SOAP_MAKER, PROFESSION_FARMER},
    {SKILL_POTASH_MAKING, PROFESSION_POTASH_MAKER, PROFESSION_FARMER},
    {SKILL_DYER, PROFESSION_DYER, PROFESSION_FARMER},
    {SKILL_SHEARING, PROFESSION_SHEARER, PROFESSION_FARMER},
    {SKILL_SPINNING, PROFESSION_SPINNER, PROFESSION_FARMER},
    {SKILL_PRESSING, PROFESSION_PRESSER, PROFESSION_FARMER},
    {SKILL_BEEKEEPING, PROFESSION_BEEKEEPER, PROFESSION_FARMER},
    {SKILL_GELD, PROFESSION_GELDER, PROFESSION_FARMER},
    {SKILL_WEAVING, PROFESSION_WEAVER, PROFESSION_CRAFTSMAN},
    {SKILL_CLOTHESMAKING, PROFESSION_CLOTHIER, PROFESSION_CRAFTSMAN},
    {SKILL_EXTRACT_STRAND, PROFESSION_STRAND_EXTRACTOR, PROFESSION_CRAFTSMAN},
    {SKILL_WOODCRAFT, PROFESSION_WOODCRAFTER, PROFESSION_CRAFTSMAN},
    {SKILL_STONECRAFT, PROFESSION_STONECRAFTER, PROFESSION_CRAFTSMAN},
    {SKILL_GLASSMAKER, PROFESSION_GLASSMAKER, PROFESSION_CRAFTSMAN},
    {SKILL_LEATHERWORK, PROFESSION_LEATHERWORKER, PROFESSION_CRAFTSMAN},
    {SKILL_BONECARVE, PROFESSION_BONE_CARVER, PROFESSION_CRAFTSMAN},
    {SKILL_POTTERY, PROFESSION_POTTER, PROFESSION_CRAFTSMAN},
    {SKILL_GLAZING, PROFESSION_GLAZER, PROFESSION_CRAFTSMAN},
    {SKILL_WAX_WORKING, PROFESSION_WAX_WORKER, PROFESSION_CRAFTSMAN},
    {SKILL_PAPERMAKING, PROFESSION_PAPERMAKER, PROFESSION_CRAFTSMAN},
    {SKILL_BOOKBINDING, PROFESSION_BOOKBINDER, PROFESSION_CRAFTSMAN},
    {SKILL_SMELT, PROFESSION_FURNACE_OPERATOR, PROFESSION_METALSMITH},
    {SKILL_FORGE_WEAPON, PROFESSION_WEAPONSMITH, PROFESSION_METALSMITH},
    {SKILL_FORGE_ARMOR, PROFESSION_ARMORER, PROFESSION_METALSMITH},
    {SKILL_FORGE_FURNITURE, PROFESSION_BLACKSMITH, PROFESSION_METALSMITH},
    {SKILL_METALCRAFT, PROFESSION_METALCRAFTER, PROFESSION_METALSMITH},
    {SKILL_CUTGEM, PROFESSION_GEM_CUTTER, PROFESSION_JEWELER},
    {SKILL_ENCRUSTGEM, PROFESSION_GEM_SETTER, PROFESSION_JEWELER},
    {SKILL_SIEGECRAFT, PROFESSION_SIEGE_ENGINEER, PROFESSION_ENGINEER},
    {SKILL_SIEGEOPERATE, PROFESSION_SIEGE_OPERATOR, PROFESSION_ENGINEER},
    {SKILL_MECHANICS, PROFESSION_MECHANIC, PROFESSION_ENGINEER},
    {SKILL_OPERATE_PUMP, PROFESSION_PUMP_OPERATOR, PROFESSION_ENGINEER},
    {SKILL_DIAGNOSE, PROFESSION_DIAGNOSER, PROFESSION_DOCTOR},
    {SKILL_SURGERY, PROFESSION_SURGEON, PROFESSION_DOCTOR},
    {SKILL_SET_BONE, PROFESSION_BONE_SETTER, PROFESSION_DOCTOR},
    {SKILL_APPRAISAL, PROFESSION_TRADER, -1},
    {SKILL_ORGANIZATION, PROFESSION_ADMINISTRATOR, -1},
    {SKILL_RECORD_KEEPING, PROFESSION_CLERK, -1},
};

// Gives null for a skill without a row, which choose_civilian_profession() turns into the standard
// profession. The pointer leads into the constant table, so it stays valid and is not to be freed.
const civilian_rowst *civilian_row(int16_t skill)
{
  for (const civilian_rowst &r : CIVILIAN_SKILLS)
    if (r.skill == skill) return &r;
  return nullptr;
}

// Gives 0 when the soul does not list the skill, so an unlearned skill and one at rating 0 compare
// alike. The first entry found counts, and the list must hold no null entries.
int32_t rating_of(const unit_soulst &soul, int16_t skill)
{
  for (const unit_skill *s : soul.skills)
    if (s->skill == skill) return s->rating;
  return 0;
}

// Treats singing, general music and the four kinds of instrument as one art, so that any of them
// as the best art can make a bard.
bool is_music_skill(int16_t skill)
{
  return skill == SKILL_MAKE_MUSIC || skill == SKILL_SING || skill == SKILL_PLAY_KEYBOARD_INSTRUMENT ||
         skill == SKILL_PLAY_STRINGED_INSTRUMENT || skill == SKILL_PLAY_WIND_INSTRUMENT ||
         skill == SKILL_PLAY_PERCUSSION_INSTRUMENT;
}

// Finds the best art, then compares certain arts of other kinds with half of it: one above half
// makes a general performer, otherwise the unit is a poet, dancer or bard. Poetry 6 with dance 3
// gives a poet, since 3 is not above 6 / 2; with dance 4 it gives a performer.
int16_t performer_profession(const unit_soulst &soul)
{
  constexpr int16_t ARTS[] = {SKILL_POETRY,
                              SKILL_DANCE,
                              SKILL_MAKE_MUSIC,
                              SKILL_SING,
                              SKILL_PLAY_KEYBOARD_INSTRUMENT,
                              SKILL_PLAY_STRINGED_INSTRUMENT,
                              SKILL_PLAY_WIND_INSTRUMENT,
                              SKILL_PLAY_PERCUSSION_INSTRUMENT};
  int16_t top = -1;
  int32_t m = 0;
  // The strict comparison lets the earlier art in the list win a tie, so poetry 5 and dance 5 make
  // poetry the top. A rating of 0 does not pass it, and a soul without any of these arts leaves
  // the top at -1.
  for (int16_t skill : ARTS)
    if (const int32_t r = rating_of(soul, skill); r > m) top = skill, m = r;
  // Poetry is not tested when it is itself the top, as it would exceed half of its own rating.
  // Halves round down: against a top of 7 a poetry rating of 4 is enough, because 7 / 2 is 3.
  if (top != SKILL_POETRY && m / 2 < rating_of(soul, SKILL_POETRY)) return PROFESSION_PERFORMER;
  // From here on m is half the top rating, no longer the top rating itself.
  m /= 2;
  if (top != SKILL_DANCE && m < rating_of(soul, SKILL_DANCE)) return PROFESSION_PERFORMER;
  // Music is tested only against a top of poetry or dance. When a music skill is the top, a second
  // one changes nothing: strings 8 and wind 7 still give a bard.
  if (top == SKILL_DANCE || top == SKILL_POETRY)
    for (int16_t skill : {SKILL_MAKE_MUSIC, SKILL_PLAY_KEYBOARD_INSTRUMENT, SKILL_PLAY_STRINGED_INSTRUMENT,
                          SKILL_PLAY_WIND_INSTRUMENT, SKILL_PLAY_PERCUSSION_INSTRUMENT})
      if (m < rating_of(soul, skill)) return PROFESSION_PERFORMER;
  if (top == SKILL_POETRY) return PROFESSION_POET;
  if (top == SKILL_DANCE) return PROFESSION_DANCER;
  if (is_music_skill(top)) return PROFESSION_BARD;
  // Reached only with the top at -1: a performer by occupation who has none of the arts.
  return PROFESSION_PERFORMER;
}

// The professions a visitor or guest keeps whatever its skills.
bool is_kept_visitor_profession(int16_t p)
{
  // The ranges go by the numeric order of the profession constants, so a profession inserted
  // between two bounds is kept as well.
  return p == PROFESSION_ENGINEER || p == PROFESSION_DOCTOR || p == PROFESSION_MERCHANT || p == PROFESSION_THIEF ||
         (p >= PROFESSION_MONSTER_SLAYER && p <= PROFESSION_MERCENARY) ||
         (p >= PROFESSION_PERFORMER && p <= PROFESSION_SCRIBE) ||
         (p >= PROFESSION_TAVERN_KEEPER && p <= PROFESSION_MESSENGER);
}

}  // namespace

// Decides which skills may be a unit's top skill. One accepted here without a row in
// CIVILIAN_SKILLS gives the standard profession when it is the best. One with a row but not
// accepted here cannot lead, yet still counts when its group is compared. The two lists have to be
// changed together.
bool is_civilian_profession_skill(int16_t skill)
{
  return (skill >= 0 && skill <= 36) || (skill >= 46 && skill <= 48) || skill == 54 || skill == 56 ||
         (skill >= 58 && skill <= 61) || (skill >= 63 && skill <= 68) || (skill >= 73 && skill <= 75) ||
         (skill >= 107 && skill <= 113) || skill == 115 || skill == 131 || skill == 132 || skill == 135 ||
         skill == 136;
}

// Tries the sources in a fixed order: the first occupation, the profession a guest keeps, then the
// best civilian skill. The unit itself is not changed, so the caller has to store the result.
int16_t unitst::choose_civilian_profession() const
{
  if (!current_soul) return PROFESSION_STANDARD;
  const unit_soulst &soul = *current_soul;
  const unit_skill *top = nullptr;
  // Only a higher rating replaces the top, so a tie goes to the skill listed earlier in the soul.
  // Ratings of 0 are passed over, which leaves no top for a unit that has learned nothing.
  for (const unit_skill *s : soul.skills)
    if (is_civilian_profession_skill(s->skill) && s->rating > 0 && (!top || s->rating > top->rating)) top = s;

  // An occupation outranks the skills, and only the first one is looked at. A type without a case
  // below goes on to the guest and skill rules.
  if (!occupations.empty() && occupations[0]) {
    switch (occupations[0]->type) {
    case 0: return PROFESSION_TAVERN_KEEPER;
    case 1: return performer_profession(soul);
    // The fields of learning are read from the figure's knowledge once that
    // keeps its topics by field; until then a scholar is a scholar.
    case 2: return PROFESSION_SCHOLAR;
    case 3: return PROFESSION_MERCENARY;
    case 4: return PROFESSION_MONSTER_SLAYER;
    case 5: return PROFESSION_SCRIBE;
    case 7: return PROFESSION_DOCTOR;
    case 8: return PROFESSION_DIAGNOSER;
    case 9: return PROFESSION_SURGEON;
    case 10: return PROFESSION_BONE_SETTER;
    default: break;
    }
  }
  // Has to come before the skill rules, which would otherwise rename a visiting merchant after
  // their best craft.
  if ((flags3 & UNIT_FLAGS3_GUEST) && is_kept_visitor_profession(profession)) return profession;
  if (!top) return PROFESSION_STANDARD;
  const civilian_rowst *row = civilian_row(top->skill);
  if (!row) return PROFESSION_STANDARD;
  // Leaves before the group search, where the -1 rows would match each other: a miner with some
  // appraisal skill would get -1 as a profession.
  if (row->general == -1) return row->own;
  // The other skill must be above the rounded-down half. With masonry 7 the half is 3: engraving 4
  // gives the general stoneworker, while engraving 3 leaves a mason. With a top rating of 1 the
  // half is 0, so another skill of the group at 1 is enough.
  const int32_t half = top->rating / 2;
  for (const civilian_rowst &other : CIVILIAN_SKILLS)
    if (other.general == row->general && other.skill != row->skill && rating_of(soul, other.skill) > half)
      return row->general;
  return row->own;
}
