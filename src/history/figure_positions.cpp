/*
 * Decides whether a figure may take an office, and moves it into and out of one. can_hold_position
 * just answers the question; assign_position neither asks it nor calls on_position_taken, so a
 * caller that wants the check or the scheming reaction runs them itself. An office is stored
 * twice, as a link on the figure and as the holder's id on the entity's seat. assign_position and
 * end_position_link therefore change both sides, along with the responsibility lists, the vacancy
 * lists and the first place of the seat's squad.
 */
#include "history/figure_positions.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_vocab.h"
#include "defs/histfig_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_plots.h"
#include "history/figure_profiles.h"
#include "history/figure_personality_profile.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/history_event_hf_entity_links.h"
#include "history/histfig_links.h"
#include "history/intrigue_plot.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_making.h"
#include "units/combat/squad_training.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Value indices of the personality (defs/personality_vocab.cpp).
constexpr int32_t VALUE_POWER = 4, VALUE_CUNNING = 6;
// The entity type whose office holders react_to_office sets scheming without testing their
// personality.
constexpr int16_t ENTITY_TYPE_OUTCAST = 7;
// Entity bits: an adventurer's entity, and offices changed since the
// entity's lists were last refreshed.
constexpr uint32_t ENTITY_FLAG_ADVENTURER = 1u << 3, ENTITY_FLAG_VACANCIES_PENDING = 1u << 6,
                   ENTITY_FLAG_POSITIONS_CHANGED = 1u << 11;

// Tells the history's position passes that some entity has work for them.
void mark_world_summary(int32_t bit) { world.world_values.world_flags.set_flag_growing(bit); }

bool position_flag(const entity_positionst &position, int32_t flag) { return position.flags.is_set(flag); }

// Null when the race or caste index is negative or past the end of the raws, which
// can_hold_position takes as a refusal.
const caste_rawst *figure_caste(const history_figurest &figure)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (figure.race < 0 || size_t(figure.race) >= creatures.size() || !creatures[size_t(figure.race)]) return nullptr;
  const creature_rawst &creature = *creatures[size_t(figure.race)];
  if (figure.caste < 0 || size_t(figure.caste) >= creature.caste.size()) return nullptr;
  return creature.caste[size_t(figure.caste)];
}

// True when at least one class appears among the names. An empty name list gives false, so an
// empty rejected list turns nobody away, while an empty allowed list has to be tested by the
// caller first.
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
  // On this early return the three outputs are left untouched, so callers set them to null
  // beforehand. A true result promises an entity and a seat, but the position can still be null
  // and needs its own test.
  if (link.get_type() != HISTFIG_ENTITY_LINK_POSITION) return false;
  entity = get_from_global_id_vector(link.entity_id, world.entities);
  seat = entity ? get_from_global_id_vector(link.added[0], entity->positions.assignments) : nullptr;
  position = seat ? find_in_id_vector_or_null(entity->positions.own, seat->position_id) : nullptr;
  return seat != nullptr;
}

// The first link of the kind settles the answer, and a strength of 0 means it no longer binds.
// Later links of the same kind are not looked at.
bool first_link_binds(const history_figurest &figure, histfig_entity_link_type kind)
{
  for (const histfig_entity_linkst *link : figure.entity_links)
    if (link && link->get_type() == kind) return link->link_strength != 0;
  return false;
}

void insert_seat(std::vector<entity_position_assignmentst *> &list, entity_position_assignmentst *seat)
{
  // The list must already be sorted by seat id. With seats 3 and 7 listed, seat 5 goes in before
  // 7, and adding 7 again changes nothing because the same pointer is found at its place.
  const auto at = std::lower_bound(list.begin(), list.end(), seat->id,
                                   [](const entity_position_assignmentst *a, int32_t id) { return a->id < id; });
  if (at == list.end() || *at != seat) list.insert(at, seat);
}

// Keeps the order of the remaining seats, so insert_seat can go on searching the list. A seat that
// is not listed is no error, and the seat itself is not freed.
void erase_seat(std::vector<entity_position_assignmentst *> &list, const entity_position_assignmentst *seat)
{
  list.erase(std::remove(list.begin(), list.end(), seat), list.end());
}

// The five marks an office lends its holder, on the figure and on its
// nemesis record (bits 4 to 8 there, in the same order).
void mark_office_holder(history_figurest &figure, const entity_positionst &position, nemesis_recordst *record)
{
  static constexpr struct {
    int32_t position_flag, figure_flag, record_flag;
  } MARKS[] = {
      {POSITION_FLAG_BRAG_ON_KILL, HISTFIG_FLAG_BRAG_ON_KILL, 4}, {POSITION_FLAG_KILL_QUEST, HISTFIG_FLAG_KILL_QUEST, 5},
      {POSITION_FLAG_CHAT_WORTHY, HISTFIG_FLAG_CHAT_WORTHY, 6},   {POSITION_FLAG_FLASHES, HISTFIG_FLAG_FLASHES, 7},
      {POSITION_FLAG_DO_NOT_CULL, HISTFIG_FLAG_DO_NOT_CULL, 8},
  };
  // A mark the position lacks is skipped rather than cleared, so one lent by an earlier office
  // stays on the figure.
  for (const auto &mark : MARKS) {
    if (!position.flags.is_set(mark.position_flag)) continue;
    figure.flags.set_flag_growing(mark.figure_flag);
    if (record) record->flags.set_flag(mark.record_flag);
  }
}

void realize_rank_goal(personalityst &personality)
{
  // Stops at the first goal of this type. Setting the bit again on a goal already realized does no
  // harm.
  for (personality_goalst *goal : personality.goal)
    if (goal && goal->type == GOAL_ATTAIN_RANK_IN_SOCIETY) {
      goal->flags |= PERSONALITY_GOAL_REALIZED;
      return;
    }
}

// The figure gives up the first place of every squad its offices command.
void leave_position_squads(const history_figurest &figure)
{
  for (const histfig_entity_linkst *link : figure.entity_links) {
    historical_entityst *entity = nullptr;
    entity_position_assignmentst *seat = nullptr;
    entity_positionst *position = nullptr;
    if (!link || !held_seat(*link, entity, seat, position) || seat->values[0] == -1) continue;
    squad_positionst *first = find_squad_position(seat->values[0], 0);
    // The place is emptied just when this figure still fills it, since someone else may have been
    // put there while the link remained.
    if (first && first->occupant == figure.global_id) first->occupant = -1;
  }
}

}  // namespace

// With `waive` set, the membership and captivity tests are skipped, but life, age, gender, caste,
// creature and rank rules still apply. `required`, when given, lists position ids of which the
// figure must already hold at least one.
bool can_hold_position(const history_figurest &figure, const entity_positionst *position,
                       const historical_entityst *entity, const std::vector<int32_t> *required, bool waive)
{
  if (!position || !entity) return false;
  // A death year of -1 marks a living figure.
  if (figure.died_year != -1 || figure.flags.is_set(HISTFIG_FLAG_GHOST)) return false;
  if (figure.u_type == PROFESSION_CHILD || figure.u_type == PROFESSION_BABY) return false;
  // A holy wanderer serves no worldly office, only a religion's.
  if (const history_figure_skill_profilest *skills = figure.info ? figure.info->skills.get() : nullptr) {
    const int16_t job = skills->current_job;
    if ((job == PROFESSION_PROPHET || job == PROFESSION_PILGRIM || job == PROFESSION_MONK) &&
        entity->type != ENTITY_TYPE_RELIGION)
      return false;
  }
  const bool heir = position_flag(*position, POSITION_FLAG_SUCCESSION_BY_HEIR);
  if (!waive) {
    // For an office passed on by heirs, membership is looked for in the entity's civilization
    // instead of the entity itself. No civilization means refusal, and a member link of strength 0
    // counts as no membership.
    const historical_entityst *of = heir ? entity->get_civilization() : entity;
    if (!of || figure.get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, of->id) == 0) return false;
  }
  // Gender 1 passes the male rule and 0 the female one, so a figure with any other value fails
  // whichever rule the position sets.
  if (position_flag(*position, POSITION_FLAG_FORCED_GENDER_MALE) && figure.gender != 1) return false;
  if (position_flag(*position, POSITION_FLAG_FORCED_GENDER_FEMALE) && figure.gender != 0) return false;
  const caste_rawst *caste = figure_caste(figure);
  if (!caste || !caste->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) ||
      caste->caste_flags.is_set(CASTE_RAW_FLAG_SLOW_LEARNER))
    return false;
  // An animated corpse holds no office.
  if (const histfig_curse_infost *curse = figure.get_curse_info(); curse && !curse->name.empty()) return false;
  const auto &rejected = position->rejected_creature, &allowed = position->allowed_creature;
  // Rejection is tested before permission, so a race named in both lists is refused. An empty
  // allowed list admits every race not rejected.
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
    // A squad-leading office is closed to whoever holds an office filled by heirs or by succession
    // from another position. This comes before the `required` test, so holding a required office
    // gives no exemption here.
    if (position->squad_size > 0 &&
        (position_flag(*held, POSITION_FLAG_SUCCESSION_BY_HEIR) || !held->succession_by_position.empty()))
      return false;
    if (required && std::find(required->begin(), required->end(), held->id) != required->end()) {
      holds_required = true;
      // A required office is expected to be held already, so it is spared the rank comparison
      // below, which could otherwise refuse the very figures the caller asks for.
      continue;
    }
    if (own_keepstead) continue;
    // Compares position ids and not seats, so a figure cannot take a second seat of the same
    // position in the same entity.
    if (held_entity == entity && held->id == position->id) return false;
    // A lower precedence is a higher rank, and a figure may only move up, whichever entity the
    // held office belongs to. Holding precedence 20, it can take an office of 10, but one of 20 or
    // 30 is refused.
    if (held->precedence <= position->precedence) return false;
  }
  // A `required` list that is given but empty can never be met, so it refuses everyone; pass null
  // for no requirement.
  if (required && !holds_required) return false;
  // Captivity does not bar an heir or a waived candidate.
  if (waive || heir) return true;
  if (first_link_binds(figure, HISTFIG_ENTITY_LINK_PRISONER) || first_link_binds(figure, HISTFIG_ENTITY_LINK_SLAVE))
    return false;
  // The first imprisoner link decides, and it bars the figure unless its strength has dropped to
  // 0.
  for (const histfig_hf_linkst *link : figure.histfig_links)
    if (link && link->get_type() == HISTFIG_HF_LINK_IMPRISONER) return link->link_strength == 0;
  return true;
}

void assign_position(history_figurest &figure, int32_t assignment_id, int32_t entity_id, int16_t strength,
                     bool with_event, int32_t appointer_hfid, int32_t promise_to_hfid)
{
  for (histfig_entity_linkst *link : figure.entity_links)
    if (link && link->get_type() == HISTFIG_ENTITY_LINK_POSITION && link->entity_id == entity_id &&
        link->added[0] == assignment_id) {
      // Taking a seat the figure already holds just raises the link to the stronger value: 40 then
      // 70 gives 70, and 70 then 40 stays 70. Nothing else is touched and no event is recorded.
      link->link_strength = std::max(link->link_strength, strength);
      return;
    }
  // An office is the figure's living: it gives up its occupations and trade.
  for (size_t i = figure.site_links.size(); i-- > 0;)
    if (figure.site_links[i] && figure.site_links[i]->get_type() == HISTFIG_SITE_LINK_OCCUPATION)
      figure.remove_site_link(i);
  if (history_figure_skill_profilest *skills = figure.info ? figure.info->skills.get() : nullptr)
    skills->current_job = PROFESSION_STANDARD;
  // A seat taken again leaves no former link of itself behind.
  auto &links = figure.entity_links;
  // Walks backwards because erasing an entry shifts those after it. The list holds plain pointers,
  // so the link is deleted before its slot is erased.
  for (size_t i = links.size(); i-- > 0;) {
    histfig_entity_linkst *link = links[i];
    if (!link || link->entity_id != entity_id || link->added[0] != assignment_id) continue;
    const histfig_entity_link_type kind = link->get_type();
    if (kind != HISTFIG_ENTITY_LINK_FORMER_POSITION && kind != HISTFIG_ENTITY_LINK_POSITION_CLAIM) continue;
    delete link;
    links.erase(links.begin() + std::ptrdiff_t(i));
  }
  // The entity or seat may be missing. The figure still gets its link, and its event if asked for,
  // while the work on the seat is skipped.
  historical_entityst *entity = entity_id == -1 ? nullptr : get_from_global_id_vector(entity_id, world.entities);
  entity_position_assignmentst *seat =
      entity ? get_from_global_id_vector(assignment_id, entity->positions.assignments) : nullptr;
  const entity_positionst *position =
      seat ? find_in_id_vector_or_null(entity->positions.own, seat->position_id) : nullptr;
  unitst *unit = figure.unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, figure.unit_id);
  // A squad's commander commands that squad alone.
  if (seat && seat->values[0] != -1 && unit) {
    // Both calls must come before the new link and the new squad place are set. Run later, they
    // would find the new seat's squad among the figure's commands and empty the place it has just
    // been given.
    leave_position_squads(figure);
    remove_from_squad(*unit);
  }
  if (histfig_entity_linkst *link = figure.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, entity_id, strength)) {
    // The link stores the seat id and the starting year; end_position_link copies both into the
    // former link.
    link->added[0] = assignment_id;
    link->added[1] = ::year;
  }
  nemesis_recordst *record =
      figure.nemesis_id == -1 ? nullptr : find_in_id_vector(world.nemesis.all, figure.nemesis_id);
  if (seat) {
    if (position) mark_office_holder(figure, *position, record);
    // Tested before the holder is written below, while -1 still shows the seat as vacant. A seat
    // passing straight from one holder to another is not entered in the responsibility lists
    // again.
    if (position && seat->histfig == -1)
      for (int32_t r = 0; r < ENTITY_RESPONSIBILITY_COUNT; ++r)
        if (position->responsibilities[r]) insert_seat(entity->assignments_by_responsibility[r], seat);
    seat->histfig = figure.global_id;
    seat->value2 = figure.global_id;
    // The seat is filled, so it leaves each list of vacancies.
    for (auto &vacancies : entity->positions.assignment_links) erase_seat(vacancies, seat);
    entity->flags |= ENTITY_FLAG_POSITIONS_CHANGED;
    mark_world_summary(WORLD_SUMMARY_POSITIONS_CHANGED);
    if (squadst *squad = seat->values[0] == -1 ? nullptr : find_in_id_vector(world.squads, seat->values[0])) {
      // The squad's first place goes to the figure even when it has no unit. When there is one,
      // its squad id and place are set to agree with that entry.
      if (!squad->positions.empty() && squad->positions[0]) squad->positions[0]->occupant = figure.global_id;
      if (unit) {
        unit->squad_id = squad->id;
        unit->squad_position = 0;
      }
      squad->order_flags = SQUAD_ORDER_FLAGS_ALL;
      squad_change_flags |= SQUAD_ORDER_FLAGS_ALL;
    }
    // A rank in society is a dream come true.
    if (position && position->precedence <= 50) {
      // The dream can be kept both in the unit's soul and in the figure's own profile, so both are
      // marked. Precedence 50 still counts as rank, 51 does not.
      if (unit && unit->current_soul) realize_rank_goal(unit->current_soul->personality);
      if (figure.info && figure.info->personality) realize_rank_goal(figure.info->personality->personality);
    }
  }
  if (entity && gamemode == GAMEMODE_ADVENTURE && record && record->flags.is_set(NEMESIS_FLAG_ACTIVE_ADVENTURER))
    entity->flags |= ENTITY_FLAG_ADVENTURER;
  if (!with_event) return;
  auto *event = history_event_add_hf_entity_linkst::create(world.history);
  event->civ_id = entity_id;
  event->hfid = figure.global_id;
  event->link_type = HISTFIG_ENTITY_LINK_POSITION;
  event->appointer_hfid = appointer_hfid;
  event->promise_to_hfid = promise_to_hfid;
  // Without a seat the event stands, but it names no position.
  if (!seat) return;
  event->position_id = seat->position_id;
  // A busy entity's highest appointments are the ones history tells of.
  const bool busy = std::any_of(std::begin(entity->activity_counts), std::end(entity->activity_counts),
                                [](int32_t count) { return count > ENTITY_NOTABLE_ACTIVITY; });
  // Just precedence 1 qualifies, and only in an entity with at least one activity count above the
  // threshold.
  if (!busy || !position || position->precedence != 1) return;
  if (!entity->notable_appointments) entity->notable_appointments = std::make_unique<entity_notable_appointmentsst>();
  entity->notable_appointments->add(event->id);
}

namespace {

// The new holder's reaction shared by play and world generation: its plots
// refreshed by its temperament, and a spymaster's counterintelligence for
// the entity. True when it schemes from now on.
bool react_to_office(history_figurest &figure, historical_entityst &entity, const entity_positionst &position,
                     bool history_simulation)
{
  const bool spymaster = position.responsibilities[POSITION_RESPONSIBILITY_ESPIONAGE] != 0;
  // An outcast band's chief schemes whatever its temperament.
  bool schemes = true;
  if (entity.type == ENTITY_TYPE_OUTCAST) {
    update_figure_plots(figure, 1, history_simulation);
  } else {
    // The personality is fetched through ensure_personality, since the figure may not have one at
    // hand.
    const personalityst &personality = figure.ensure_personality();
    const int32_t cunning = personality.get_value_strength(VALUE_CUNNING);
    const int32_t power = personality.get_value_strength(VALUE_POWER);
    // Power above 10 is enough unless cunning is below -10, and cunning above 25 is enough by
    // itself. Cunning 0 with power 11 schemes, cunning -11 with power 50 does not, and cunning 26
    // does at any power.
    if ((cunning >= -10 && power > 10) || cunning > 25) {
      update_figure_plots(figure, 1, history_simulation);
      update_figure_plots(figure, 1, history_simulation);
    } else if (spymaster) {
      // A spymaster without the temperament still gets plot information and counts as scheming,
      // because the office itself calls for it.
      update_figure_plots(figure, 0, history_simulation);
    } else {
      schemes = false;
    }
  }
  if (spymaster) {
    // The plot information is made when missing, without refreshing it again.
    history_figure_relationship_profilest &profile = ensure_relationship_profile(figure);
    if (!profile.intrigue) profile.intrigue = std::make_unique<intrigue_recordst>();
    intrigue_recordst &plots = *profile.intrigue;
    // One counterintelligence plot per entity is enough, so taking the office again adds no second
    // one. A plot aimed at a different entity does not count.
    const bool watching = std::any_of(plots.plots.begin(), plots.plots.end(), [&entity](const auto &plot) {
      return plot && plot->type == INTRIGUE_PLOT_COUNTERINTELLIGENCE && plot->target_id == entity.id;
    });
    if (!watching) add_figure_plot(plots, INTRIGUE_PLOT_COUNTERINTELLIGENCE).target_id = entity.id;
  }
  return schemes;
}

} // namespace

// The form for play, which works from the nemesis record. A missing argument, or a record without
// a figure, makes it do nothing.
void on_position_taken(historical_entityst *entity, const entity_positionst *position, nemesis_recordst *record)
{
  if (!entity || !position || !record || !record->figure) return;
  if (!react_to_office(*record->figure, *entity, *position, false)) return;
  // The politics step of the season walks the scheming records.
  id_vector_insert(record, world.nemesis.role_lists[NEMESIS_ROLE_INTRIGUE_ACTIVE]);
  if (record->flags.byte_count > 1) record->flags.set_flag(NEMESIS_FLAG_INTRIGUE);
}

// The form for world generation. It lists the schemer by figure id in the history, where the other
// form lists the nemesis record.
void on_position_taken(world_historyst &history, historical_entityst *entity, const entity_positionst *position,
                       history_figurest *figure)
{
  if (!entity || !position || !figure) return;
  if (react_to_office(*figure, *entity, *position, true))
    add_unique_to_binary_vector(figure->global_id, history.intrigue_figures);
}

// The index must name a position link, as remove_position_links makes sure, because whatever link
// stands there is replaced by a former position link. An index out of range or an empty slot is
// ignored.
void end_position_link(history_figurest &figure, size_t index, bool with_event, bool leave_squad)
{
  auto &links = figure.entity_links;
  if (index >= links.size() || !links[index]) return;
  histfig_entity_linkst *link = links[index];
  historical_entityst *entity = nullptr;
  entity_position_assignmentst *seat = nullptr;
  entity_positionst *position = nullptr;
  if (held_seat(*link, entity, seat, position)) {
    if (position) {
      // Undoes the listing assign_position made, using the same responsibilities of the position.
      for (int32_t r = 0; r < ENTITY_RESPONSIBILITY_COUNT; ++r)
        if (position->responsibilities[r]) erase_seat(entity->assignments_by_responsibility[r], seat);
      // Only a seat with this flag returns to the first vacancy list, and the entity and world are
      // then told that a vacancy waits.
      if (seat->flags.is_set(0)) {
        insert_seat(entity->positions.assignment_links[0], seat);
        entity->flags |= ENTITY_FLAG_VACANCIES_PENDING;
        mark_world_summary(WORLD_SUMMARY_VACANCIES_PENDING);
      }
    }
    // Marks the seat vacant, which is what assign_position tests before listing it under its
    // responsibilities again.
    seat->histfig = -1;
    entity->flags |= ENTITY_FLAG_POSITIONS_CHANGED;
    mark_world_summary(WORLD_SUMMARY_POSITIONS_CHANGED);
    if (leave_squad && seat->values[0] != -1) {
      if (squad_positionst *first = find_squad_position(seat->values[0], 0)) first->occupant = -1;
      if (unitst *unit = find_unit_by_id(world.units_all, figure.unit_id)) remove_from_squad(*unit);
    }
  }
  // Copied now because the link is deleted before the former link is made from these values.
  const int32_t entity_id = link->entity_id, assignment_id = link->added[0], start = link->added[1];
  if (with_event) {
    auto *event = history_event_remove_hf_entity_linkst::create(world.history);
    event->civ_id = entity_id;
    event->hfid = figure.global_id;
    event->link_type = HISTFIG_ENTITY_LINK_POSITION;
    if (seat) event->position_id = seat->position_id;
  }
  const int16_t strength = link->link_strength;
  delete link;
  links.erase(links.begin() + std::ptrdiff_t(index));
  // The former link keeps the old strength, the seat, and the years of start and end. An office
  // taken in 120 and ended in 135 leaves 120 and 135 beside the seat id.
  if (histfig_entity_linkst *former = figure.add_entity_link(HISTFIG_ENTITY_LINK_FORMER_POSITION, entity_id, strength)) {
    former->added[0] = assignment_id;
    former->added[1] = start;
    former->added[2] = ::year;
  }
}

// An id of -1 matches anything: an entity alone ends all the figure's offices there, and -1 for
// both ends every office it holds.
void remove_position_links(history_figurest &figure, int32_t assignment_id, int32_t entity_id, bool with_event,
                           bool leave_squad)
{
  // Goes from the last link down, since end_position_link erases the entry at `i` and the lower
  // ones still to be visited keep their indices.
  for (size_t i = figure.entity_links.size(); i-- > 0;) {
    const histfig_entity_linkst *link = figure.entity_links[i];
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
    if (assignment_id != -1 && link->added[0] != assignment_id) continue;
    if (entity_id != -1 && link->entity_id != entity_id) continue;
    end_position_link(figure, i, with_event, leave_squad);
  }
}

void get_responsibility_skills(const entity_positionst &position, std::vector<int16_t> &skills)
{
  // Whatever the caller had in the list is dropped, and the result comes out sorted and without
  // repeats.
  skills.clear();
  auto add = [&skills](std::initializer_list<int16_t> list) {
    for (int16_t s : list) {
      // Responsibilities share skills, so each is inserted at its sorted place unless present. A
      // position that both trades and receives diplomats adds the social set twice but lists each
      // skill once.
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
  // Leading a squad is judged by the squad size and not by a responsibility, so it is added
  // separately.
  if (position.squad_size > 0) add({SKILL_LEADERSHIP, SKILL_MILITARY_TACTICS});
}
