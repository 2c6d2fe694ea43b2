#include "history/figure_positions.h"

#include <algorithm>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_vocab.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "units/combat/squad_training.h"
#include "units/unit.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

bool position_flag(const entity_positionst &position, int32_t flag) { return position.flags.is_set(flag); }

const caste_rawst *figure_caste(const history_figurest &figure)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (figure.race < 0 || size_t(figure.race) >= creatures.size() || !creatures[size_t(figure.race)]) return nullptr;
  const creature_rawst &creature = *creatures[size_t(figure.race)];
  if (figure.caste < 0 || size_t(figure.caste) >= creature.caste.size()) return nullptr;
  return creature.caste[size_t(figure.caste)];
}

bool listed(const std::vector<std::string> &names, const std::vector<std::string> &classes)
{
  for (const std::string &c : classes)
    if (std::find(names.begin(), names.end(), c) != names.end()) return true;
  return false;
}

// The seat and position a position link names, when both still exist.
bool held_seat(const histfig_entity_linkst &link, historical_entityst *&entity, entity_position_assignmentst *&seat,
               entity_positionst *&position)
{
  if (link.get_type() != HISTFIG_ENTITY_LINK_POSITION) return false;
  entity = get_from_global_id_vector(link.entity_id, world.entities);
  seat = entity ? get_from_global_id_vector(link.added[0], entity->positions.assignments) : nullptr;
  position = seat ? find_in_id_vector_or_null(entity->positions.own, seat->position_id) : nullptr;
  return seat != nullptr;
}

bool first_link_binds(const history_figurest &figure, histfig_entity_link_type kind)
{
  for (const histfig_entity_linkst *link : figure.entity_links)
    if (link && link->get_type() == kind) return link->link_strength != 0;
  return false;
}

void insert_seat(std::vector<entity_position_assignmentst *> &list, entity_position_assignmentst *seat)
{
  const auto at = std::lower_bound(list.begin(), list.end(), seat->id,
                                   [](const entity_position_assignmentst *a, int32_t id) { return a->id < id; });
  if (at == list.end() || *at != seat) list.insert(at, seat);
}

void erase_seat(std::vector<entity_position_assignmentst *> &list, const entity_position_assignmentst *seat)
{
  list.erase(std::remove(list.begin(), list.end(), seat), list.end());
}

}  // namespace

bool can_hold_position(const history_figurest &figure, const entity_positionst *position,
                       const historical_entityst *entity, const std::vector<int32_t> *required, bool waive)
{
  if (!position || !entity) return false;
  if (figure.died_year != -1 || figure.flags.is_set(HISTFIG_FLAG_GHOST)) return false;
  if (figure.u_type == PROFESSION_CHILD || figure.u_type == PROFESSION_BABY) return false;
  const bool heir = position_flag(*position, POSITION_FLAG_SUCCESSION_BY_HEIR);
  if (!waive) {
    const historical_entityst *of = heir ? entity->get_civilization() : entity;
    if (!of || figure.get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, of->id) == 0) return false;
  }
  if (position_flag(*position, POSITION_FLAG_FORCED_GENDER_MALE) && figure.gender != 1) return false;
  if (position_flag(*position, POSITION_FLAG_FORCED_GENDER_FEMALE) && figure.gender != 0) return false;
  const caste_rawst *caste = figure_caste(figure);
  if (!caste || !caste->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) ||
      caste->caste_flags.is_set(CASTE_RAW_FLAG_SLOW_LEARNER))
    return false;
  const auto &rejected = position->rejected_creature, &allowed = position->allowed_creature;
  if (std::find(rejected.begin(), rejected.end(), figure.race) != rejected.end()) return false;
  if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), figure.race) == allowed.end()) return false;
  if (listed(position->rejected_class, caste->creature_class)) return false;
  if (!position->allowed_class.empty() && !listed(position->allowed_class, caste->creature_class)) return false;
  bool holds_required = false;
  // The player's own keepstead government may seat one figure in several
  // offices of any rank.
  const bool own_keepstead = gamemode == GAMEMODE_KEEPSTEAD && entity->id == plotinfo.group_id;
  for (const histfig_entity_linkst *link : figure.entity_links) {
    historical_entityst *held_entity = nullptr;
    entity_position_assignmentst *seat = nullptr;
    entity_positionst *held = nullptr;
    if (!link || !held_seat(*link, held_entity, seat, held) || !held) continue;
    if (position->squad_size > 0 &&
        (position_flag(*held, POSITION_FLAG_SUCCESSION_BY_HEIR) || !held->succession_by_position.empty()))
      return false;
    if (required && std::find(required->begin(), required->end(), held->id) != required->end()) {
      holds_required = true;
      continue;
    }
    if (own_keepstead) continue;
    if (held_entity == entity && held->id == position->id) return false;
    if (held->precedence <= position->precedence) return false;
  }
  if (required && !holds_required) return false;
  if (waive || heir) return true;
  if (first_link_binds(figure, HISTFIG_ENTITY_LINK_PRISONER) || first_link_binds(figure, HISTFIG_ENTITY_LINK_SLAVE))
    return false;
  for (const histfig_hf_linkst *link : figure.histfig_links)
    if (link && link->get_type() == HISTFIG_HF_LINK_IMPRISONER) return link->link_strength == 0;
  return true;
}

void assign_position(history_figurest &figure, int32_t assignment_id, int32_t entity_id, int16_t strength)
{
  for (histfig_entity_linkst *link : figure.entity_links)
    if (link && link->get_type() == HISTFIG_ENTITY_LINK_POSITION && link->entity_id == entity_id &&
        link->added[0] == assignment_id) {
      link->link_strength = std::max(link->link_strength, strength);
      return;
    }
  // A seat taken again leaves no former link of itself behind.
  auto &links = figure.entity_links;
  for (size_t i = links.size(); i-- > 0;) {
    histfig_entity_linkst *link = links[i];
    if (!link || link->entity_id != entity_id || link->added[0] != assignment_id) continue;
    const histfig_entity_link_type kind = link->get_type();
    if (kind != HISTFIG_ENTITY_LINK_FORMER_POSITION && kind != HISTFIG_ENTITY_LINK_POSITION_CLAIM) continue;
    delete link;
    links.erase(links.begin() + std::ptrdiff_t(i));
  }
  historical_entityst *entity = entity_id == -1 ? nullptr : get_from_global_id_vector(entity_id, world.entities);
  entity_position_assignmentst *seat =
      entity ? get_from_global_id_vector(assignment_id, entity->positions.assignments) : nullptr;
  if (histfig_entity_linkst *link = figure.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, entity_id, strength)) {
    link->added[0] = assignment_id;
    link->added[1] = ::year;
  }
  if (!seat) return;
  const entity_positionst *position = find_in_id_vector_or_null(entity->positions.own, seat->position_id);
  if (position && seat->histfig == -1)
    for (int32_t r = 0; r < ENTITY_RESPONSIBILITY_COUNT; ++r)
      if (position->responsibilities[r]) insert_seat(entity->assignments_by_responsibility[r], seat);
  seat->histfig = figure.global_id;
  seat->value2 = figure.global_id;
  for (auto &vacancies : entity->positions.assignment_links) erase_seat(vacancies, seat);
}

void end_position_link(history_figurest &figure, size_t index, bool leave_squad)
{
  auto &links = figure.entity_links;
  if (index >= links.size() || !links[index]) return;
  histfig_entity_linkst *link = links[index];
  historical_entityst *entity = nullptr;
  entity_position_assignmentst *seat = nullptr;
  entity_positionst *position = nullptr;
  if (held_seat(*link, entity, seat, position)) {
    if (position) {
      for (int32_t r = 0; r < ENTITY_RESPONSIBILITY_COUNT; ++r)
        if (position->responsibilities[r]) erase_seat(entity->assignments_by_responsibility[r], seat);
      if (seat->flags.is_set(0)) insert_seat(entity->positions.assignment_links[0], seat);
    }
    seat->histfig = -1;
    if (leave_squad && seat->values[0] != -1) {
      if (squad_positionst *first = find_squad_position(seat->values[0], 0)) first->occupant = -1;
      if (unitst *unit = find_unit_by_id(world.units_all, figure.unit_id)) remove_from_squad(*unit);
    }
  }
  const int32_t entity_id = link->entity_id, assignment_id = link->added[0], start = link->added[1];
  const int16_t strength = link->link_strength;
  delete link;
  links.erase(links.begin() + std::ptrdiff_t(index));
  if (histfig_entity_linkst *former = figure.add_entity_link(HISTFIG_ENTITY_LINK_FORMER_POSITION, entity_id, strength)) {
    former->added[0] = assignment_id;
    former->added[1] = start;
    former->added[2] = ::year;
  }
}

void remove_position_links(history_figurest &figure, int32_t assignment_id, int32_t entity_id, bool leave_squad)
{
  for (size_t i = figure.entity_links.size(); i-- > 0;) {
    const histfig_entity_linkst *link = figure.entity_links[i];
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
    if (assignment_id != -1 && link->added[0] != assignment_id) continue;
    if (entity_id != -1 && link->entity_id != entity_id) continue;
    end_position_link(figure, i, leave_squad);
  }
}

void get_responsibility_skills(const entity_positionst &position, std::vector<int16_t> &skills)
{
  skills.clear();
  auto add = [&skills](std::initializer_list<int16_t> list) {
    for (int16_t s : list) {
      const auto at = std::lower_bound(skills.begin(), skills.end(), s);
      if (at == skills.end() || *at != s) skills.insert(at, s);
    }
  };
  const std::initializer_list<int16_t> social = {SKILL_PERSUASION, SKILL_NEGOTIATION, SKILL_JUDGING_INTENT,
                                                 SKILL_LYING,      SKILL_INTIMIDATION, SKILL_CONVERSATION,
                                                 SKILL_COMEDY,     SKILL_FLATTERY,    SKILL_CONSOLE,
                                                 SKILL_PACIFY};
  auto has = [&position](int16_t r) { return position.responsibilities[r] != 0; };
  for (int16_t r : {POSITION_RESPONSIBILITY_RECEIVE_DIPLOMATS, POSITION_RESPONSIBILITY_MEET_WORKERS,
                    POSITION_RESPONSIBILITY_ESTABLISH_COLONY_TRADE_AGREEMENTS, POSITION_RESPONSIBILITY_MAKE_INTRODUCTIONS,
                    POSITION_RESPONSIBILITY_MAKE_PEACE_AGREEMENTS, POSITION_RESPONSIBILITY_MAKE_TOPIC_AGREEMENTS,
                    POSITION_RESPONSIBILITY_RELIGION})
    if (has(r)) add(social);
  if (has(POSITION_RESPONSIBILITY_TRADE)) {
    add(social);
    add({SKILL_APPRAISAL});
  }
  if (has(POSITION_RESPONSIBILITY_MANAGE_PRODUCTION)) add({SKILL_ORGANIZATION});
  if (has(POSITION_RESPONSIBILITY_ACCOUNTING)) add({SKILL_RECORD_KEEPING});
  if (has(POSITION_RESPONSIBILITY_TAME_EXOTICS)) add({SKILL_ANIMALTRAIN});
  if (has(POSITION_RESPONSIBILITY_HEALTH_MANAGEMENT)) add({SKILL_DIAGNOSE});
  if (has(POSITION_RESPONSIBILITY_ESPIONAGE)) add({SKILL_INTRIGUE});
  if (has(POSITION_RESPONSIBILITY_DELIVER_MESSAGES)) {
    add(social);
    add({SKILL_SPEAKING, SKILL_SNEAK, SKILL_SITUATIONAL_AWARENESS});
  }
  if (position.squad_size > 0) add({SKILL_LEADERSHIP, SKILL_MILITARY_TACTICS});
}
