// Filling a new unit's soul.
#include "units/unit_soul_setup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_culture.h"
#include "history/figure_personality_profile.h"
#include "history/histfig.h"
#include "keepstead/work_details.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_preference_generation.h"
#include "units/unit_soul.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// Builds up what a new unit's soul holds, in steps that feed one another.
// unit_set_up_soul_contents first decides whether a personality and skills are still to be rolled,
// then writes both into the unit's current soul. grant_skills lays down the caste's natural skills
// and adds profession, background and social experience on top, all through the same unit. Labors
// follow, and the last steps read the finished skill list to set the hardening before the
// preferences are generated. The results depend on random draws, so moving a step also changes the
// rolls that later steps receive.
constexpr int16_t STATUS_SINCE_ALCOHOL = 13;
constexpr int32_t NEED_DRINK_ALCOHOL_KIND = 1;
constexpr int32_t SKILL_CAP = 3000;
constexpr int16_t SKILL_TABLE_SIZE = 149;

bool civilisation_practises(const historical_entityst &civ, int16_t skill)
{
  return entity_practises_skill(civ, skill);
}

// The skills of the weapons the civilisation's people use.
void civilisation_weapon_skills(const historical_entityst &civ, std::vector<int16_t> &out)
{
  const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
  for (int16_t subtype : civ.weapon_types) {
    if (subtype < 0 || size_t(subtype) >= weapons.size() || !weapons[size_t(subtype)]) continue;
    const auto *def = static_cast<const itemdef_weaponst *>(weapons[size_t(subtype)]);
    // A weapon with a ranged skill counts by that alone, even if it has a melee skill too. The
    // search that follows keeps each skill once, so several weapon types sharing a skill do not
    // make it likelier to be picked.
    const int16_t skill = def->range_skill != -1 ? def->range_skill : def->melee_skill;
    if (skill != SKILL_NONE && std::find(out.begin(), out.end(), skill) == out.end()) out.push_back(skill);
  }
}

bool in_range(int16_t v, int16_t lo, int16_t hi) { return v >= lo && v <= hi; }

// Skills that a background never gives by itself: the fighting skills (the
// civilisation's weapons add theirs), and a few that come only from work.
bool left_out_of_background(int16_t s)
{
  // Skills 37 to 45 and 49 to 52 can still reach the background pool through the civilisation's
  // weapons in grant_skills. The others listed here cannot.
  return in_range(s, 37, 45) || in_range(s, 49, 53) || s == 55 || s == 83 || in_range(s, 86, 94) || s == 97 ||
         s == 98 || in_range(s, 103, 105) || s == 114 || in_range(s, 116, 130);
}

// One draw from the bag, refilled from the list when empty.
int16_t draw_from_bag(std::vector<int16_t> &bag, const std::vector<int16_t> &list)
{
  // Drawing without putting back spreads the experience: from a list of three entries, five draws
  // give every entry once and two of them a second time. The list must not be empty, or there
  // would be nothing to draw from after the refill; grant_skills checks this in its loops.
  if (bag.empty()) bag = list;
  const size_t i = random_below(uint32_t(bag.size()));
  const int16_t skill = bag[i];
  bag.erase(bag.begin() + std::ptrdiff_t(i));
  return skill;
}

void add_natural_skills(unitst &unit, unit_soulst &soul)
{
  const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste);
  if (!caste) return;
  // The ids and levels are parallel lists, so only the length they share is read. With no entries
  // the countdown below ends at once, without stepping an unsigned index below zero.
  const size_t n = std::min(caste->natural_skill_id.size(), caste->natural_skill_lvl.size());
  for (size_t i = n; i-- > 0;) {
    const int16_t skill = caste->natural_skill_id[i];
    const int32_t rating = caste->natural_skill_lvl[i];
    if (rating < 0 || skill == SKILL_NONE) continue;
    // The cap applies to the caste's rating and again to the sum: an existing 2900 with a natural
    // 200 ends at 3000, not 3100.
    const int32_t capped = std::min(rating, SKILL_CAP);
    unit_skill *record = nullptr;
    for (unit_skill *s : soul.skills)
      if (s && s->skill == skill) record = s;
    if (record) {
      record->rating = std::min(record->rating + capped, SKILL_CAP);
    } else if (capped != 0) {
      auto *fresh = new unit_skill();
      fresh->skill = skill;
      fresh->rating = capped;
      // The soul takes over the record only when the call succeeds; otherwise it still belongs to
      // this function and must be freed.
      if (!unit_soulst::add_skill_record(fresh, soul.skills)) delete fresh;
    }
    // A second search is needed because the record may have just been added. It stores the rating
    // before the cap, and a natural rating of 0 for a skill the soul lacks leaves no record to
    // mark.
    for (unit_skill *s : soul.skills)
      if (s && s->skill == skill) s->natural_rating = rating;
  }
}

// Background experience of a weapon carries into the skills of a fight.
void background_follow_up(unitst &unit, int16_t skill, int32_t amount, int32_t v)
{
  if (in_range(skill, 37, 42) || skill == 49 || skill == 50) {
    for (int16_t s : {SKILL_MELEE_COMBAT, SKILL_SITUATIONAL_AWARENESS, SKILL_CLIMBING, SKILL_DISCIPLINE, SKILL_DODGING,
                      SKILL_SHIELD, SKILL_ARMOR})
      unit.add_skill_experience(s, amount);
  } else if (skill == 43 || skill == 51 || skill == 52) {
    for (int16_t s : {SKILL_RANGED_COMBAT, SKILL_SITUATIONAL_AWARENESS, SKILL_CLIMBING, SKILL_DISCIPLINE})
      unit.add_skill_experience(s, amount);
    // Dodging and armor grow at about half the pace here: with v = 4 the other skills get 2000
    // while these get (4 / 2 + 1) * 500 = 1500. With v = 1 both amounts are 500.
    for (int16_t s : {SKILL_DODGING, SKILL_ARMOR}) unit.add_skill_experience(s, (v / 2 + 1) * 500);
  } else if (in_range(skill, 99, 102)) {
    for (int16_t s : {SKILL_MELEE_COMBAT, SKILL_SITUATIONAL_AWARENESS, SKILL_CLIMBING, SKILL_DISCIPLINE, SKILL_DODGING,
                      SKILL_ARMOR})
      unit.add_skill_experience(s, amount);
  }
}

void grant_skills(unitst &unit, unit_soulst &soul, const historical_entityst *civ, bool with_background)
{
  add_natural_skills(unit, soul);

  const int16_t profession = unit.profession2;
  int32_t background = 3;
  if (profession == PROFESSION_CHILD || profession == PROFESSION_BABY || !with_background) background = 0;
  int32_t main_draws = 0, secondary_draws = 0;
  profession_skill_draws(profession, main_draws, secondary_draws);
  // A negative count means the profession leaves the amount to chance. One number k serves both
  // lists, and the background is usually redrawn but held to three quarters of k, rounded down: k
  // = 3 allows 2, k = 10 allows 7 and k = 30 allows 22.
  if (main_draws < 0) {
    const int32_t k = random_below(10) == 0 ? 3 : std::array<int32_t, 4>{10, 10, 20, 30}[random_below(4)];
    main_draws = secondary_draws = k;
    if (random_below(10) != 0) {
      background = std::array<int32_t, 8>{10, 10, 10, 10, 15, 15, 20, 30}[random_below(8)];
      background = std::min(background, 3 * k / 4);
    }
  }
  if (profession == PROFESSION_MERCHANT) soul.seed_social_skills();

  std::vector<int16_t> main_list, secondary_list;
  if (profession >= 0 && profession < PROFESSION_COUNT) {
    // These are copies, because the filter below erases entries and the world's tables are shared
    // by all units.
    main_list = world.geometry_tables.profession_skills[profession];
    secondary_list = world.geometry_tables.profession_skills_secondary[profession];
  }
  if (civ)
    for (auto *list : {&main_list, &secondary_list})
      std::erase_if(*list, [&](int16_t s) { return !civilisation_practises(*civ, s); });
  std::vector<int16_t> bag;
  for (int32_t i = 0; i < main_draws && !main_list.empty(); ++i)
    unit.add_skill_experience(draw_from_bag(bag, main_list), 500);
  // What is left in the bag belongs to the main list; without the clear, those skills would be
  // drawn as secondary ones.
  bag.clear();
  for (int32_t i = 0; i < secondary_draws && !secondary_list.empty(); ++i)
    unit.add_skill_experience(draw_from_bag(bag, secondary_list), 500);

  // Without a civilisation there is neither background nor social experience, and no swimming.
  if (!civ) return;
  std::vector<int16_t> pool;
  for (int16_t s = SKILL_TABLE_SIZE - 1; s >= 0; --s)
    if (civilisation_practises(*civ, s) && !left_out_of_background(s)) pool.push_back(s);
  std::vector<int16_t> weapon_skills;
  civilisation_weapon_skills(*civ, weapon_skills);
  // The filter above kept these skills out and the weapon list has no repeats, so every skill
  // stands in the pool once and has equal odds.
  for (int16_t s : weapon_skills)
    if (in_range(s, 37, 45) || in_range(s, 49, 52)) pool.push_back(s);
  // The background is a budget of points worth 500 experience each. A budget of 3 may go as v = 2
  // (1000) and then v = 1 (500). As v is at least 1, the loop must end.
  while (background > 0 && !pool.empty()) {
    const int32_t v = 1 + int32_t(random_below(uint32_t(background)));
    const int16_t skill = pool[random_below(uint32_t(pool.size()))];
    unit.add_skill_experience(skill, 500 * v);
    background_follow_up(unit, skill, 500 * v, v);
    background -= v;
  }

  if (!with_background) return;
  static constexpr int16_t SOCIAL[] = {SKILL_PERSUASION, SKILL_NEGOTIATION,     SKILL_LYING,  SKILL_INTIMIDATION,
                                       SKILL_JUDGING_INTENT, SKILL_CONVERSATION, SKILL_COMEDY, SKILL_FLATTERY,
                                       SKILL_CONSOLE,    SKILL_PACIFY};
  // Between 5 and 250 draws, in steps of five, so 500 to 25000 experience in total. The index
  // range of 10 must match the length of SOCIAL.
  const int32_t social_draws = (int32_t(random_below(50)) + 1) * 5;
  for (int32_t i = 0; i < social_draws; ++i) unit.add_skill_experience(SOCIAL[random_below(10)], 100);
  if (random_below(10) != 0 && world.raws.creatures.caste_has_flag(unit.race, unit.caste, CASTE_RAW_FLAG_CAN_SWIM) &&
      !world.raws.creatures.caste_has_flag(unit.race, unit.caste, CASTE_RAW_FLAG_CAN_SWIM_INNATE))
    unit.add_skill_experience(SKILL_SWIMMING, 500);
}

}  // namespace

void profession_skill_draws(int16_t profession, int32_t &main_draws, int32_t &secondary_draws)
{
  int32_t n = -1, m = -1;
  switch (profession) {
    case 74: n = m = 5; break;
    case 75: case 77: case 79: case 83: case 85: case 87: case 89: case 91: case 93: case 95: n = m = 6; break;
    case 76: case 78: case 80: case 84: case 86: case 88: case 90: case 92: case 94: case 96: n = m = 60; break;
    case 81: n = 4, m = 2; break;
    case 82: case 100: n = m = 25; break;
    case 97: case 98: case 99: case 102: case 103: case 104: case 105: case 106: case 107: case 108: case 109:
    case 110: n = m = 0; break;
    // A valid profession without a case gets -1 for both counts, which is why grant_skills tests
    // only the main one. A number outside the table gets 0, matching the empty lists it has there.
    default: n = m = (profession >= 0 && profession < PROFESSION_COUNT) ? -1 : 0; break;
  }
  main_draws = n;
  secondary_draws = m;
}

void unit_set_up_soul_contents(unitst &unit, bool with_background, bool stop_after_labors, bool from_template)
{
  const historical_entityst *civ = get_entity_by_id(world.entities, unit.civ_id);
  history_figurest *figure = unit.get_historical_figure();
  bool grant = true;
  // A figure that was someone already keeps the skills and the character
  // history gave it.
  bool make_personality = !(figure && figure->info && figure->info->personality);
  // Personality and skills are judged apart: a figure with recorded skills but no personality
  // still gets a personality rolled.
  if (figure && figure->info && figure->info->skills) grant = false;
  if (from_template) grant = make_personality = false;
  unit_soulst *soul = unit.current_soul;

  if (make_personality && soul) {
    personalityst &p = soul->personality;
    p.roll_from_caste(unit.race, unit.caste);
    p.ethic_value_default_enid = unit.civ_id;
    p.ethic_value_default_cultural_identity_id = unit.cultural_identity;
    if (world.raws.creatures.caste_has_flag(soul->race, soul->caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS))
      p.roll_personal_values();
    if (figure) {
      // The worship needs go in before the copy below, so that the figure's profile includes them.
      figure->add_worship_needs(p);
      // History remembers the figure by the character its unit was given.
      if (!figure->info) figure->info = new histfig_infost();
      if (!figure->info->personality) {
        figure->info->personality = std::make_unique<history_figure_personality_profilest>();
        figure->info->personality->personality.copy_from(p);
      }
    }
  }

  if (soul && grant) {
    grant_skills(unit, *soul, civ, with_background);
    if (civ) unit_seed_form_knowledge(unit, civ, grant);
  }

  // Units without a soul reach this too. In keepstead mode anyone who is not a member has every
  // labor cleared.
  if (gamemode != GAMEMODE_KEEPSTEAD || unit.is_player_civ_member()) apply_work_details_to_unit(unit);
  else std::fill(std::begin(unit.labors), std::end(unit.labors), uint8_t(0));
  if (stop_after_labors) return;

  if (world.raws.creatures.caste_has_flag(unit.race, unit.caste, CASTE_RAW_FLAG_ALCOHOL_DEPENDENT)) {
    unit.set_status_counter(STATUS_SINCE_ALCOHOL, 0);
    if (soul) soul->personality.raise_need(NEED_DRINK_ALCOHOL_KIND, -1, 10);
  }
  if (!soul) return;
  // One in three is used to the open: one in nine hardened to it.
  if (random_below(3) == 0) soul->personality.mountain = random_below(3) == 0 ? 2 : 1;
  // How hardened to fighting the unit is follows its best fighting skill.
  int32_t best = 0;
  for (const unit_skill *s : soul->skills)
    if (s && (in_range(s->skill, 37, 45) || in_range(s->skill, 49, 53) || in_range(s->skill, 97, 104)))
      best = std::max(best, s->rating);
  // Ten points for each rating step, at most 100: a best rating of 7 gives 70, and 10 or more
  // gives 100. With no rated fighting skill the soul keeps its value.
  if (best > 0) soul->hardening = std::min(10 * best, 100);
  unit_generate_preferences(unit, with_background);
}

void unit_seed_form_knowledge(unitst &unit, const historical_entityst *civ, bool grant)
{
  if (!grant || !civ || !unit.current_soul) return;
  unit_soulst &soul = *unit.current_soul;
  // The instruments its people play, then their poetic, musical and dance
  // forms, one list each.
  for (int16_t instrument : civ->instrument_types) soul.add_knowledge_progress(0, instrument, 500);
  const std::vector<int32_t> *forms[3] = {&civ->poetic_form_ids, &civ->musical_form_ids, &civ->dance_form_ids};
  // Kind 0 is taken by the instruments, so the lists go in as 1 poetic, 2 musical and 3 dance;
  // their order in the array fixes these numbers.
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t form : *forms[k]) soul.add_knowledge_progress(k + 1, form, 500);
}

void learn_entity_culture(history_figurest &figure, const historical_entityst &entity)
{
  histfig_knowledgest &known = figure.ensure_knowledge();
  // Each entity list is paired with the figure's list of the same kind. New forms go at the end
  // and known ones are skipped, so a repeated call adds nothing.
  const std::pair<const std::vector<int32_t> *, std::vector<int32_t> *> lists[] = {
      {&entity.poetic_form_ids, &known.known_poetic_forms},
      {&entity.musical_form_ids, &known.known_musical_forms},
      {&entity.dance_form_ids, &known.known_dance_forms}};
  for (const auto &[from, into] : lists)
    for (int32_t form : *from)
      if (form != -1 && std::find(into->begin(), into->end(), form) == into->end()) into->push_back(form);
}
