/*
 * Creates a nemesis record, ties it to a history figure and, when asked, gives that figure a unit.
 * The record gets its id and flag space first, because both ways of tying it to a figure need
 * them. An existing figure is adopted: its flags and entity links are carried over to the record
 * and the entities. Without one, a figure is rolled from race, caste and profession. Record and
 * figure point at each other, by pointer and by id. The unit comes last and is shaped from the
 * figure's stored skills, jobs and personality.
 */
#include "history/nemesis_making.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature/creature_traits.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/name.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// Record flags 4 to 8 stand for figure flags 11 to 15 (brag on kill, kill
// quest, chat worthy, flashes, do not cull).
constexpr int32_t FIRST_MIRRORED_RECORD_FLAG = 4;
// One offset k is used on both sides, so the two runs of flags must keep the same order: k = 2
// carries figure flag 13 to record flag 6.
constexpr int32_t MIRRORED_FLAGS = 5;

// Flag arrays are sized in bytes, and a bit past the end is dropped without growing the array. Two
// bytes hold bits 0 to 15.
void set_if_room(flagarrayst &flags, int32_t bit)
{
  if (bit < flags.byte_count * 8) flags.set_flag(bit);
}

// Adds bits to the record and clears none, so flags it already carries survive.
void copy_figure_flags(nemesis_recordst &record, const history_figurest &figure)
{
  for (int32_t k = 0; k < MIRRORED_FLAGS; ++k) {
    // A figure's array may be too short to hold these flags; with one byte it ends at bit 7, and
    // the missing bits count as not set.
    const int32_t from = HISTFIG_FLAG_BRAG_ON_KILL + k;
    if (from < figure.flags.byte_count * 8 && figure.flags.is_set(from))
      set_if_room(record.flags, FIRST_MIRRORED_RECORD_FLAG + k);
  }
}

// The marks a position's flags give the holder: the record flag and the
// figure flag of each.
struct position_markst {
  int32_t position_flag, record_flag, figure_flag;
};
// The pairs must agree with copy_figure_flags: the record flag is 4 plus the figure flag's
// distance from brag on kill, so chat worthy, two further on, is 6.
constexpr position_markst POSITION_MARKS[] = {
    {POSITION_FLAG_FLASHES, 7, HISTFIG_FLAG_FLASHES},
    {POSITION_FLAG_KILL_QUEST, 5, HISTFIG_FLAG_KILL_QUEST},
    {POSITION_FLAG_BRAG_ON_KILL, 4, HISTFIG_FLAG_BRAG_ON_KILL},
    {POSITION_FLAG_CHAT_WORTHY, 6, HISTFIG_FLAG_CHAT_WORTHY},
    {POSITION_FLAG_DO_NOT_CULL, 8, HISTFIG_FLAG_DO_NOT_CULL},
};

// Follows the link to the assignment whose id it holds, then to the position that assignment
// names, both within the same entity. If either lookup fails, record and figure stay as they were.
void mark_position(nemesis_recordst &record, history_figurest &figure, historical_entityst &entity,
                   const histfig_entity_linkst &link)
{
  const entity_position_assignmentst *assignment =
      get_from_global_id_vector(link.added[0], entity.positions.assignments);
  if (!assignment) return;
  const entity_positionst *position = get_from_global_id_vector(assignment->position_id, entity.positions.own);
  if (!position) return;
  for (const position_markst &mark : POSITION_MARKS) {
    if (mark.position_flag >= position->flags.byte_count * 8 || !position->flags.is_set(mark.position_flag)) continue;
    // Both sides are written here because copy_figure_flags has already run; a mark put on the
    // figure alone would not reach the record.
    set_if_room(record.flags, mark.record_flag);
    set_if_room(figure.flags, mark.figure_flag);
  }
}

// Flags are copied first, then the entity links add to them. The figure's race, caste and name are
// left alone.
void adopt_figure(nemesis_recordst &record, history_figurest &figure)
{
  record.figure = &figure;
  figure.nemesis_id = record.id;
  copy_figure_flags(record, figure);
  // Counts down from the end; testing before the decrement keeps the unsigned index from wrapping
  // when there are no links.
  for (size_t i = figure.entity_links.size(); i-- > 0;) {
    const histfig_entity_linkst &link = *figure.entity_links[i];
    historical_entityst *entity = find_entity_by_id(world.entities, link.entity_id);
    if (!entity) continue;
    switch (link.get_type()) {
    case HISTFIG_ENTITY_LINK_MEMBER:
    case HISTFIG_ENTITY_LINK_MERCENARY:
    case HISTFIG_ENTITY_LINK_SLAVE:
    case HISTFIG_ENTITY_LINK_PRISONER:
    case HISTFIG_ENTITY_LINK_SQUAD:
      // The id and the pointer are pushed together so that the entity's two lists stay in step.
      entity->nemesis_ids.push_back(record.id);
      entity->nemesis.push_back(&record);
      break;
    case HISTFIG_ENTITY_LINK_POSITION: mark_position(record, figure, *entity, link); break;
    default: break;
    }
  }
}

// The age a new figure is rolled at, from its profession.
int32_t age_mode(int16_t profession)
{
  // The letters are modes for roll_age_birth_and_death. Any profession besides baby and child,
  // including an unset -1, gets the last one.
  if (profession == PROFESSION_BABY) return 'h';
  if (profession == PROFESSION_CHILD) return 'g';
  return 'a';
}

// Race and caste are settled early because the orientation and the age are rolled from them. The
// entity, population and name steps are each skipped when the request gives nothing for them.
void make_new_figure(nemesis_recordst &record, const nemesis_requestst &request)
{
  history_figurest *figure = history_figurest_create(world.history);
  record.figure = figure;
  figure->nemesis_id = record.id;

  const creature_handlerst &creatures = world.raws.creatures;
  figure->race = request.race;
  int16_t caste = request.caste;
  if (caste == -1) {
    // The draw fills both caste and sex. A sex of 255 turns into -1 in the signed gender field.
    uint8_t sex = 255;
    creatures.pick_random_caste(request.race, caste, sex, -2, -1);
    figure->gender = (int8_t)sex;
  } else {
    // A caste that can't be found gives the same -1 gender instead of asking for the sex of a
    // missing caste.
    figure->gender = (int8_t)(creatures.get_caste(request.race, caste) ? creatures.get_caste_sex(request.race, caste) : 255);
  }
  figure->caste = caste;
  uint32_t orientation = 0;
  creatures.roll_orientation(request.race, caste, orientation);
  figure->sexual_orientation_flag = (int32_t)orientation;

  figure->breed_id = request.breed_id;
  figure->inherited_group_id = request.second_origin_id;
  figure->entity_population_id = request.population_id;
  // A new figure is its own family source, so this needs the id it got on creation.
  figure->family_source_hfid = figure->global_id;

  if (request.population_id != -1) {
    // The person leaves the population's first count on becoming a figure. An unknown population,
    // or one without counts, is passed over.
    entity_populationst *population = find_entity_by_id(world.entity_populations, request.population_id);
    if (population && !population->counts.empty()) --population->counts[0];
  }
  // A plain membership: the figure is made into the entity, no event tells of
  // it joining.
  if (request.member_entity_id != -1) figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, request.member_entity_id, 100);

  // The roll takes death before birth, each as year and then tick; keep this order, since all four
  // are plain int32_t and a swap would still compile.
  int32_t death_year = -1, death_tick = -1, birth_year = -1, birth_tick = -1;
  roll_age_birth_and_death(death_year, death_tick, birth_year, birth_tick, request.race, caste, age_mode(request.profession));
  if (request.entity) request.entity->make_name(figure->name, 0);

  figure->u_type = request.profession;
  // There is no unit yet; make_nemesis_from_spec asks for one after the figure is complete.
  figure->unit_id = -1;
  figure->birth_year = birth_year;
  figure->birth_season_count = birth_tick;
  figure->age_death_year = death_year;
  figure->age_death_season_count = death_tick;
  figure->appeared = year;
  figure->quick_entity_id = request.entity ? request.entity->id : -1;
}

// Skill-profile flag bits a new unit inherits.
constexpr int32_t SKILL_PROFILE_MOOD_SPENT = 1 << 0, SKILL_PROFILE_MOOD_SUCCEEDED = 1 << 2;
// The unit's mark of a figure whose mood bore fruit.
constexpr uint32_t UNIT_FLAGS4_MADE_MOOD_ARTIFACT = 1u << 11;
// Lowest value a facet gets when the figure's job history marks it, and the lower end of the roll
// that raises it.
constexpr int32_t MARKED_FACET_FLOOR = 90;

// The two ranges lean on the numeric order of the profession constants, ends included; a
// profession inserted between them would carry over too.
bool profession_carries_over(int16_t p)
{
  return p == PROFESSION_ENGINEER || p == PROFESSION_DOCTOR || p == PROFESSION_MERCHANT ||
         (p >= PROFESSION_PERFORMER && p <= PROFESSION_SCRIBE) ||
         (p >= PROFESSION_TAVERN_KEEPER && p <= PROFESSION_MESSENGER);
}

// These jobs are not copied to the unit. They mark it as a fighter, which can make it a recruit.
bool fighting_profession(int16_t p)
{
  return p == PROFESSION_MONSTER_SLAYER || p == PROFESSION_SCOUT || p == PROFESSION_BEAST_HUNTER ||
         p == PROFESSION_MERCENARY;
}

// The profession is held by both unit and figure; setting it through here keeps the two equal.
void set_profession(unitst &unit, history_figurest &figure, int16_t profession)
{
  unit.profession = profession;
  figure.u_type = profession;
}

// What the figure's past gives the new unit: its mood marks, the profession
// of its trade (a fighter's when it fought for a living or for a wandering
// band), its skills and the personality it was known by.
void shape_unit_from_figure(unitst &unit, history_figurest &figure)
{
  // Null when the figure has no info or no skill profile, which the steps below test before using
  // it.
  const history_figure_skill_profilest *skills = figure.info ? figure.info->skills.get() : nullptr;
  bool fighter = false;
  if (skills) {
    if (skills->flags & SKILL_PROFILE_MOOD_SPENT) unit.flags1 |= UNIT_FLAGS1_HAD_A_STRANGE_MOOD;
    if (skills->flags & SKILL_PROFILE_MOOD_SUCCEEDED) {
      unit.flags4 |= UNIT_FLAGS4_MADE_MOOD_ARTIFACT;
      // The first artifact in world order that the figure holds lends its name to the unit; later
      // ones are not looked at.
      for (const artifact_recordst *artifact : world.artifacts)
        if (artifact && artifact->holder_hfid == figure.global_id) {
          namest_copy(unit.artifact_name, artifact->name);
          break;
        }
    }
    // Trades are taken over as they are, a snatcher becomes a thief, and fighting jobs wait for
    // the test below.
    const int16_t job = skills->current_job;
    if (profession_carries_over(job)) set_profession(unit, figure, job);
    else if (job == PROFESSION_THIEF || job == PROFESSION_SNATCHER) set_profession(unit, figure, PROFESSION_THIEF);
    else if (fighting_profession(job)) fighter = true;
  }
  if (const historical_entityst *civ = find_entity_by_id(world.entities, unit.civ_id))
    if (civ->type == 4 || civ->type == 6 || civ->type == 7) fighter = true;
  // Recruit replaces only the standard profession, so a trade set just above wins over a fighting
  // past.
  if (fighter && figure.quick_entity_id != -1 && unit.profession == PROFESSION_STANDARD)
    set_profession(unit, figure, PROFESSION_RECRUIT);

  unit_soulst *soul = unit.current_soul;
  if (skills && soul) {
    // Quietly: a grown figure's skills are no news to it.
    unit.flags2 |= UNIT_FLAGS2_QUIET_SETUP;
    // Skills and experience are parallel lists; the shorter one sets the count, so an uneven pair
    // can't be read past its end.
    const size_t n = std::min(skills->skills.size(), skills->experience.size());
    for (size_t i = n; i-- > 0;) unit.add_skill_experience(skills->skills[i], skills->experience[i]);
    // Natural ratings come after the skills are added, since they are written onto skills the soul
    // already has; a natural skill it lacks is not created here.
    if (const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste)) {
      const size_t natural = std::min(caste->natural_skill_id.size(), caste->natural_skill_lvl.size());
      for (unit_skill *skill : soul->skills)
        for (size_t i = 0; skill && i < natural; ++i)
          if (caste->natural_skill_id[i] == skill->skill) skill->natural_rating = caste->natural_skill_lvl[i];
    }
    // The figure takes the unit's profession again because this update works on the unit alone.
    // The quiet flag is cleared right after, with no return between setting and clearing it.
    unit.update_profession(false);
    figure.u_type = unit.profession;
    unit.flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
  }

  // A stored personality replaces the soul's and ends the function, so the facet rolls from old
  // jobs apply only to figures without one. A stored mood of -1 leaves the unit's mood alone.
  if (const history_figure_personality_profilest *profile = figure.info ? figure.info->personality.get() : nullptr) {
    if (profile->wg_mood != -1) unit.mood = profile->wg_mood;
    if (soul) {
      soul->personality.copy_from(profile->personality);
      return;
    }
  }
  if (!soul) return;
  // A life on the road makes the curious and the thrill seekers.
  bool curious = false, thrill = false;
  // Past jobs count here, not just the current one; without a skill profile the list is empty and
  // nothing is marked.
  for (int16_t job : skills ? skills->job_history : std::vector<int16_t>{}) {
    if (job == PROFESSION_MERCHANT || job == PROFESSION_SCOUT) curious = true;
    if (job == PROFESSION_THIEF || job == PROFESSION_MONSTER_SLAYER || job == PROFESSION_SNATCHER ||
        job == PROFESSION_MERCENARY)
      curious = thrill = true;
    if (job == PROFESSION_BEAST_HUNTER) thrill = true;
  }
  if (!curious && !thrill) return;
  int16_t *facets = soul->personality.facets;
  const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste);
  for (const auto &[marked, facet] : {std::pair{curious, FACET_CURIOUS}, std::pair{thrill, FACET_EXCITEMENT_SEEKING}}) {
    if (marked && facets[facet] < MARKED_FACET_FLOOR) {
      // The top never drops below 90, so the roll has at least one outcome. A caste maximum of 95
      // gives 90 to 95; a maximum of 70 gives 90, which the cap below brings down to 70. Without a
      // caste the top is 100.
      const int32_t top = caste ? std::max<int32_t>(caste->personality_max[facet], MARKED_FACET_FLOOR) : 100;
      facets[facet] = int16_t(MARKED_FACET_FLOOR + int32_t(random_below(uint32_t(top - MARKED_FACET_FLOOR + 1))));
    }
  }
  // Both facets are capped at the caste's maximum, also the one that was not marked.
  if (caste)
    for (const personality_facet facet : {FACET_CURIOUS, FACET_EXCITEMENT_SEEKING})
      facets[facet] = std::min(facets[facet], caste->personality_max[facet]);
}

}  // namespace

nemesis_recordst *make_nemesis_from_spec(const nemesis_requestst &request)
{
  // Without a record from the pool, nothing has changed yet: no id is used up and the world list
  // is untouched.
  nemesis_recordst *record = nemesis_pool_new_record();
  if (!record) return nullptr;
  record->id = next_nem_global_id++;
  // Record flags go up to 8, which takes two bytes; with one byte set_if_room would drop the
  // do-not-cull mark.
  if (record->flags.byte_count < 2) record->flags.resize(16);
  // The list is kept ascending by id, so the record goes in at its sorted place; an id above all
  // others lands at the end.
  auto at = std::lower_bound(world.nemesis.all.begin(), world.nemesis.all.end(), record->id,
                             [](const nemesis_recordst *r, int32_t id) { return r->id < id; });
  world.nemesis.all.insert(at, record);

  // With a given figure, the request's race, caste, profession and population fields are not read.
  if (request.figure) adopt_figure(*record, *request.figure);
  else make_new_figure(*record, request);
  // Shaping needs both figure and unit, so it follows make_unit and is skipped when that leaves no
  // unit.
  if (request.make_unit && record->figure) {
    record->make_unit(request.equip);
    if (record->unit) shape_unit_from_figure(*record->unit, *record->figure);
  }
  return record;
}
