// A unit's profession kept in step with its skills: civilians take the
// profession their skills give, recruits become soldiers of their best
// weapon, soldiers whose best weapon changed start over as recruits, and
// well-rated soldiers become masters.

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/job.h"
#include "units/soldier_professions.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// This type and the next two go through announce_profession, which checks the unit and the
// player's settings first. The two CITIZEN types go through announce_about_unit instead.
constexpr int16_t ANNOUNCEMENT_PROFESSION_CHANGES = 236;
constexpr int16_t ANNOUNCEMENT_RECRUIT_PROMOTED = 237;
constexpr int16_t ANNOUNCEMENT_SOLDIER_BECOMES_MASTER = 238;
constexpr int16_t ANNOUNCEMENT_CITIZEN_BECOMES_SOLDIER = 282;
constexpr int16_t ANNOUNCEMENT_CITIZEN_BECOMES_NONSOLDIER = 283;

// One row links a skill to its ordinary and its master profession. It is searched by skill to find
// a profession, and by profession to find the skill that must support it.
struct soldier_rowst {
  int16_t skill;
  int16_t soldier, master;
};

// The wrestler's row stands for every unarmed skill.
constexpr soldier_rowst SOLDIERS[] = {
    {SKILL_AXE, PROFESSION_AXEMAN, PROFESSION_MASTER_AXEMAN},
    {SKILL_SWORD, PROFESSION_SWORDSMAN, PROFESSION_MASTER_SWORDSMAN},
    {SKILL_MACE, PROFESSION_MACEMAN, PROFESSION_MASTER_MACEMAN},
    {SKILL_HAMMER, PROFESSION_HAMMERMAN, PROFESSION_MASTER_HAMMERMAN},
    {SKILL_SPEAR, PROFESSION_SPEARMAN, PROFESSION_MASTER_SPEARMAN},
    {SKILL_CROSSBOW, PROFESSION_CROSSBOWMAN, PROFESSION_MASTER_CROSSBOWMAN},
    {SKILL_PIKE, PROFESSION_PIKEMAN, PROFESSION_MASTER_PIKEMAN},
    {SKILL_WHIP, PROFESSION_LASHER, PROFESSION_MASTER_LASHER},
    {SKILL_BOW, PROFESSION_BOWMAN, PROFESSION_MASTER_BOWMAN},
    {SKILL_BLOWGUN, PROFESSION_BLOWGUNMAN, PROFESSION_MASTER_BLOWGUNMAN},
    {SKILL_WRESTLING, PROFESSION_WRESTLER, PROFESSION_MASTER_WRESTLER},
};

bool is_unarmed(int16_t skill)
{
  return skill == SKILL_WRESTLING || skill == SKILL_BITE || skill == SKILL_GRASP_STRIKE || skill == SKILL_STANCE_STRIKE;
}

// The table row a weapon skill gives, or null (the dagger is none).
const soldier_rowst *row_of_skill(int16_t skill)
{
  // Biting and striking have no row of their own, so they are folded into wrestling before the
  // search: SKILL_BITE gives the wrestler's row.
  if (is_unarmed(skill)) skill = SKILL_WRESTLING;
  for (const soldier_rowst &r : SOLDIERS)
    if (r.skill == skill) return &r;
  return nullptr;
}

// The first record with the highest rating above 0 among the weapon skills.
const unit_skill *best_weapon_skill(const unit_soulst &soul)
{
  // Only a strictly higher rating replaces the best, so on a tie the record earlier in the soul's
  // list wins. choose_soldier_profession breaks ties by its own fixed order instead.
  const unit_skill *best = nullptr;
  for (const unit_skill *s : soul.skills)
    if (row_of_skill(s->skill) && s->rating > 0 && (!best || s->rating > best->rating)) best = s;
  return best;
}

// The professions that follow a unit's civilian skills.
bool is_civilian_choice(int16_t p)
{
  // The two range tests rely on the order of the profession values: a profession inserted between
  // the end points becomes one that update_profession replaces by skill.
  return (p >= PROFESSION_MINER && p <= PROFESSION_SURGEON) || p == PROFESSION_STANDARD ||
         (p >= PROFESSION_GELDER && p <= PROFESSION_TAVERN_KEEPER) || p == PROFESSION_MESSENGER;
}

void announce_profession(unitst &unit, int16_t type)
{
  if (unit.flags2 & UNIT_FLAGS2_QUIET_SETUP || !unit.is_player_civ_member()) return;
  if (!is_announcement_shown(d_init.announcement_flags, type)) return;
  std::string text, noun;
  unit.name.get_native_name(text);
  // The unit must already hold its new profession here, which is why profession_changed assigns it
  // before announcing.
  unit.get_name_for_label(noun, false);
  text += " has become a " + noun + ".";
  announcement_requestst request;
  request.type = type;
  request.color = 7;
  request.bright = type == ANNOUNCEMENT_SOLDIER_BECOMES_MASTER;
  request.pos = {unit.pos.x, unit.pos.y, unit.pos.z};
  request.unit_a = &unit;
  add_announcement(world.reports, text, request);
}

void profession_changed(unitst &unit, int16_t profession, int16_t type)
{
  // An unchanged profession stops here, so repeated updates neither announce again nor ask for a
  // new texture.
  if (unit.profession == profession) return;
  unit.profession = profession;
  unit.flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED;
  announce_profession(unit, type);
}

// The fighting skills in the order in which they compete for the soldier's
// profession.
constexpr int16_t SOLDIER_SKILL_ORDER[] = {SKILL_AXE,      SKILL_SWORD,     SKILL_MACE,      SKILL_HAMMER,
                                           SKILL_SPEAR,    SKILL_CROSSBOW,  SKILL_PIKE,      SKILL_WHIP,
                                           SKILL_BOW,      SKILL_BLOWGUN,   SKILL_WRESTLING, SKILL_BITE,
                                           SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE};

// The jobs a unit keeps when it becomes a soldier: its bodily needs.
bool survives_soldiering(int16_t job_type)
{
  // A job type missing from this list is cancelled by apply_soldier_profession.
  switch (job_type) {
  case 17: case 19: case 20: case 23: case 27: case 46: case 50: case 206: return true;
  default: return false;
  }
}

// Applies a chosen profession: announced ("<name> has become a <label>.")
// only when it really changed.
void apply_profession(unitst &u, int16_t chosen, int16_t announcement)
{
  if (u.profession == chosen) return;
  // Set before the label is built, so that the message is worded from the new profession.
  u.profession = chosen;
  std::string text, label;
  u.get_current_name().get_native_name(text);
  u.get_name_for_label(label, false);
  text += " has become a " + label + ".";
  announce_about_unit(u, announcement, text, 7, false, 0);
  u.flags4 |= UNIT_FLAGS4_REBUILD_TEXTURE | UNIT_FLAGS4_APPEARANCE_CHANGED;
}

}  // namespace

// Compares the skill as given, without folding the unarmed ones: wrestling gives the wrestler, but
// biting gives -1, as does any other skill without a row.
int16_t soldier_profession_of_weapon_skill(int16_t skill)
{
  for (const soldier_rowst &r : SOLDIERS)
    if (r.skill == skill) return r.soldier;
  return -1;
}

// Goes through the skills in the fixed order and reads the first record of each. With axe and
// sword both at 12 the axe comes first and the equal sword does not replace it, so the result is
// master axeman. Without a soul or a rating above 0 it is recruit.
int16_t unitst::choose_soldier_profession() const
{
  if (!current_soul) return PROFESSION_RECRUIT;
  int16_t best = -1;
  int32_t rating = 0;
  for (int16_t skill : SOLDIER_SKILL_ORDER)
    for (const unit_skill *s : current_soul->skills)
      if (s && s->skill == skill) {
        if (s->rating > rating) best = skill, rating = s->rating;
        break;
      }
  // The best skill may be an unarmed one such as biting; row_of_skill turns it into the wrestler's
  // row.
  const soldier_rowst *row = best == -1 ? nullptr : row_of_skill(best);
  if (!row) return PROFESSION_RECRUIT;
  // Above 10 means 11 and up, the same threshold update_profession uses for masters; change both
  // together.
  return rating > 10 ? row->master : row->soldier;
}

void unitst::apply_soldier_profession()
{
  // Bodily needs are left running. Other work is cancelled first, and then the hauled goods are
  // put down.
  if (current_job && !survives_soldiering(current_job->job_type)) {
    cancel_job(false, 0, false, nullptr);
    drop_hauled_items();
  }
  // The route is cleared even when the profession turns out to be the same.
  group_route.reset();
  apply_profession(*this, choose_soldier_profession(), ANNOUNCEMENT_CITIZEN_BECOMES_SOLDIER);
}

void unitst::apply_civilian_profession()
{
  apply_profession(*this, choose_civilian_profession(), ANNOUNCEMENT_CITIZEN_BECOMES_NONSOLDIER);
}

// Three steps run in order, each working on the profession the last one left. A swordsman whose
// best weapon skill is axe 12 is made a recruit, promoted to axeman and then raised to master
// axeman, all in one call. A unit without a soul or a civilisation is left as it is.
void unitst::update_profession(bool may_join_guild)
{
  (void)may_join_guild;  // the craft guilds join with the keepstead's guild records
  if (!current_soul || civ_id == -1) return;
  const unit_soulst &soul = *current_soul;

  for (const soldier_rowst &r : SOLDIERS) {
    // Only the ordinary soldier column is compared, so a master is not sent back to recruit here.
    if (profession != r.soldier || soul.skills.empty()) continue;
    const unit_skill *best = best_weapon_skill(soul);
    // Assigned directly, without an announcement, because the recruit step below promotes the unit
    // in the same call and announces that. If no weapon skill is rated above 0, the soldier keeps
    // its profession.
    if (best && row_of_skill(best->skill)->soldier != profession) profession = PROFESSION_RECRUIT;
    break;
  }

  if (is_civilian_choice(profession)) {
    profession_changed(*this, choose_civilian_profession(), ANNOUNCEMENT_PROFESSION_CHANGES);
  } else if (profession == PROFESSION_RECRUIT) {
    // A recruit with no rated weapon skill stays a recruit. The row cannot be null, since
    // best_weapon_skill accepts only skills that have one.
    if (const unit_skill *best = best_weapon_skill(soul))
      profession_changed(*this, row_of_skill(best->skill)->soldier, ANNOUNCEMENT_RECRUIT_PROMOTED);
  }

  for (const soldier_rowst &r : SOLDIERS) {
    if (profession != r.soldier) continue;
    for (const unit_skill *s : soul.skills) {
      // For a wrestler, a record of any of the four unarmed skills counts; for other soldiers it
      // must be the row's own skill. The first match settles the matter.
      if (r.skill == SKILL_WRESTLING ? !is_unarmed(s->skill) : s->skill != r.skill) continue;
      if (s->rating >= 11) profession_changed(*this, r.master, ANNOUNCEMENT_SOLDIER_BECOMES_MASTER);
      break;
    }
    break;
  }
}

int32_t unitst::get_soldier_grade() const
{
  if (profession == PROFESSION_RECRUIT) return 0;
  // Masters return 2 before their ratings are looked at, except the master lasher, who is graded
  // by rating below.
  for (const soldier_rowst &r : SOLDIERS)
    if (profession == r.master && r.master != PROFESSION_MASTER_LASHER) return 2;
  // The highest weapon or unarmed rating, whatever the unit's profession: 0 gives grade 0, 1 to 10
  // gives 1, 11 to 14 gives 2, and 15 or more gives 3. Without a soul it stays 0.
  int32_t best = 0;
  if (current_soul)
    for (const unit_skill *s : current_soul->skills)
      if (row_of_skill(s->skill)) best = std::max(best, s->rating);
  if (best >= 15) return 3;
  if (best >= 11) return 2;
  return best >= 1 ? 1 : 0;
}
