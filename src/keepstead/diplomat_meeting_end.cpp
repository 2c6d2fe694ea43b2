/*
 * Settles the outcome of a diplomat's meeting with the keepstead. On conclusion, queued contacts
 * and agreements become history events, then each term is handled by kind: peace changes the
 * relations of both sides, land terms give a citizen the seat that holds the keepstead's land, and
 * other results move to the sending entity's pending requests. The lists are emptied on the way,
 * so a second conclusion has nothing to repeat. Voiding the meeting instead marks it and records a
 * lost diplomat or a failed first contact. The keepstead's own civilization, group and site come
 * from plotinfo throughout.
 */
#include "keepstead/diplomat_meeting_end.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "defs/d_init.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/entity_site_government.h"
#include "history/figure_positions.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_collection.h"
#include "history/history_event_diplomacy.h"
#include "history/nemesis.h"
#include "history/position_site_suffix.h"
#include "history/war_closing.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

land_status_music_service land_music = nullptr;

constexpr int16_t TERM_MADE = 0, TERM_REJECTED = 1, TERM_PEACE_ACCEPTED = 2, TERM_PEACE_REJECTED = 3;
constexpr int16_t TOPIC_LAND_GRANT = 3, TOPIC_LAND_ELEVATION = 4;
constexpr int32_t THOUGHT_LAND_ELEVATED = 79, THOUGHT_LAND_GRANTED = 80;
constexpr int16_t ANNOUNCEMENT_LAND_GAINS_STATUS = 254, ANNOUNCEMENT_LAND_ELEVATED_STATUS = 255;
constexpr int16_t SITE_GOVERNMENT = 1;
// A mask of two bits in a relation's flags, whereas RELATION_OVERLORD, also 3, is compared with
// the whole state field. The two are not interchangeable.
constexpr int32_t RELATION_HOSTILE = 0x3;
constexpr int32_t RELATION_OVERLORD = 3;
// Site-link bits: the entity holds the site (0), the site is its economic
// seat (3), a seat rules the site (9), the land is held by that seat (11).
constexpr int32_t SITE_LINK_HELD = 1 << 0, SITE_LINK_ECONOMIC = 1 << 3, SITE_LINK_LAND_HELD = 1 << 11;
constexpr uint32_t SITE_FLAG_ECONOMIC = 1u << 3;
// A seat's reference to another seat, (entity id, seat id), in the two
// values after its squad, site and structure.
constexpr int SEAT_REFERENCE_ENTITY = 3, SEAT_REFERENCE_SEAT = 4;

historical_entityst *entity_of(int32_t id) { return id == -1 ? nullptr : get_from_global_id_vector(id, world.entities); }

// Finds what one entity records about the other; the reverse record belongs to the other entity,
// so peace has to change both. A null entity gives null, which lets the result of entity_of be
// passed straight in.
entity_diplomacy_statest *relation_about(historical_entityst *entity, int32_t other)
{
  if (!entity) return nullptr;
  for (entity_diplomacy_statest *state : entity->diplomacy_states)
    if (state && state->other_entity_id == other) return state;
  return nullptr;
}

entity_site_linkst *site_link(historical_entityst &entity, int32_t site_id)
{
  for (entity_site_linkst *link : entity.site_links)
    if (link && link->site_id == site_id) return link;
  return nullptr;
}

entity_site_linkst *first_site_link_with(historical_entityst &entity, int32_t bits)
{
  for (entity_site_linkst *link : entity.site_links)
    if (link && (link->flags & bits)) return link;
  return nullptr;
}

// Alive, neither child nor baby, and a member of the keepstead's own group.
bool is_keepstead_citizen(const unitst *unit)
{
  // Accepts null, so the result of unit_of can be tested directly. A true answer for that unit
  // also means the figure was not null, which the land functions rely on when they dereference it.
  if (!unit || (unit->flags1 & UNIT_FLAGS1_INACTIVE)) return false;
  if (unit->profession == PROFESSION_CHILD || unit->profession == PROFESSION_BABY) return false;
  return plotinfo.group_id != -1 && unit->figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id) != 0;
}

unitst *unit_of(const history_figurest *figure)
{
  return figure && figure->unit_id != -1 ? find_unit_by_id(world.units_all, figure->unit_id) : nullptr;
}

// Keeps the war's event ids ascending and free of repeats: adding 7 to {4, 9} gives {4, 7, 9}, and
// adding 9 changes nothing. The binary search depends on the list being sorted already.
void record_peace_in_war(int32_t war_id, int32_t event_id)
{
  if (war_id == -1) return;
  if (history_event_collectionst *war = get_from_global_id_vector(war_id, world.history.collections)) {
    auto at = std::lower_bound(war->events.begin(), war->events.end(), event_id);
    if (at == war->events.end() || *at != event_id) war->events.insert(at, event_id);
  }
}

// The last vacant seat of the position, or a new one (which marks the
// position as having received seats).
entity_position_assignmentst *vacant_or_new_seat(historical_entityst &entity, entity_positionst &position)
{
  std::vector<entity_position_assignmentst *> &seats = entity.positions.assignments;
  for (size_t i = seats.size(); i-- > 0;)
    if (seats[i] && seats[i]->position_id == position.id && seats[i]->histfig == -1) return seats[i];
  auto *seat = new entity_position_assignmentst();
  // Ids come from a counter of the entity itself, so a seat id means something only together with
  // its entity.
  seat->id = entity.positions.next_assignment_id++;
  seat->position_id = position.id;
  seats.push_back(seat);
  position.flags.set_flag(POSITION_FLAG_HAS_RECEIVED_POSITIONS);
  return seat;
}

void open_seat(entity_positionst &position, entity_position_assignmentst &seat)
{
  seat.flags.set_flag_growing(0);
  position.flags.set_flag(POSITION_FLAG_ACTIVE);
}

// The keepstead's site link of the entity names the seat as its land holder.
void hold_keepstead_land(historical_entityst &entity, const entity_position_assignmentst &seat)
{
  if (entity_site_linkst *link = site_link(entity, plotinfo.site_id)) {
    // Here first_value holds a seat id; elevate_land starts from it to find the seat that holds
    // the keepstead.
    link->first_value = seat.id;
    link->second_value = 0;
    link->flags |= ENTITY_SITE_LINK_RULED_BY_SEAT | SITE_LINK_LAND_HELD;
  }
}

// The holder takes the seat: its office, a record in office and its
// reaction, and a thought of the honour.
void seat_holder(history_figurest &figure, unitst &unit, entity_position_assignmentst &seat, int32_t entity_id,
                 historical_entityst *reacting, entity_positionst &position, int32_t thought)
{
  assign_position(figure, seat.id, entity_id, 100, true, -1, -1);
  // A figure without a nemesis record still gets the office and the thought, but neither the entry
  // in in_office nor the entity's reaction.
  if (nemesis_recordst *record = figure.nemesis_id == -1 ? nullptr
                                                           : get_from_global_id_vector(figure.nemesis_id, world.nemesis.all)) {
    id_vector_insert(record, world.nemesis.in_office);
    if (reacting) on_position_taken(reacting, &position, record);
  }
  thought_circumstancest circumstance;
  circumstance.kind = thought;
  circumstance.subject = -1;
  circumstance.subject2 = 100;
  unit.add_emotion(circumstance);
}

// The announcement and its music need a known site and a type that is set to be shown. The head
// count below runs in either case, so the group's positions are updated even when nothing is
// announced.
void announce_land(int16_t type, const std::string &title)
{
  const world_sitest *site = world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr;
  if (site && is_announcement_shown(d_init.announcement_flags, type)) {
    std::string name;
    site->name.get_native_name(name);
    announcement_requestst request;
    init_map_pos_spec(request);
    request.type = type;
    request.color = 5;
    request.bright = 0;
    add_announcement(world.reports, name + " and the surrounding lands have been made " + title + ".", request);
    if (land_music) land_music();
  }
  if (historical_entityst *group = entity_of(plotinfo.group_id)) {
    int32_t members = 0;
    for (const unitst *unit : world.units_active)
      if (unit && !(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->is_player_civ_member()) ++members;
    update_positions_by_population(*group, members);
  }
}

// The term's first_ids are position ids and its second_ids the figures to seat in them, matched by
// index; an unpaired tail is ignored. The title announced is the land name of the last position
// filled that has one, otherwise LAND_GRANT_TITLE.
void grant_land(historical_entityst *entity, const meeting_termst &term)
{
  std::string title = LAND_GRANT_TITLE;
  for (size_t i = 0; entity && i < term.first_ids.size() && i < term.second_ids.size(); ++i) {
    entity_positionst *position = get_from_global_id_vector(term.first_ids[i], entity->positions.own);
    if (!position) continue;
    // Set before the candidate is checked, so the position counts as having met both requirements
    // even if nobody can be seated.
    position->flags.set_flag(POSITION_FLAG_HAS_MET_POP_REQ);
    position->flags.set_flag(POSITION_FLAG_HAS_MET_MARKET_REQ);
    history_figurest *figure = world.history.find_figure(term.second_ids[i]);
    unitst *unit = unit_of(figure);
    if (!is_keepstead_citizen(unit)) continue;
    if (!position->land_name.empty()) title = position->land_name;
    entity_position_assignmentst *seat = vacant_or_new_seat(*entity, *position);
    open_seat(*position, *seat);
    hold_keepstead_land(*entity, *seat);
    // The entity's other ruled lands whose owner belongs to it and keeps its
    // economic seat at the keepstead are held by the same seat.
    for (entity_site_linkst *link : entity->site_links) {
      // Sites flagged economic are passed over. For the rest, the owner's first economic link
      // decides: only when it points to the keepstead's site does the new seat take the land over.
      if (!link || !(link->flags & ENTITY_SITE_LINK_RULED_BY_SEAT)) continue;
      const world_sitest *site = world.world_data ? world.world_data->find_site(link->site_id) : nullptr;
      if (!site || (site->flags & SITE_FLAG_ECONOMIC)) continue;
      historical_entityst *owner = get_site_owner(*site);
      if (!owner || owner->get_civilization() != entity) continue;
      const entity_site_linkst *seat_link = first_site_link_with(*owner, SITE_LINK_ECONOMIC);
      if (seat_link && seat_link->site_id == plotinfo.site_id) link->first_value = seat->id;
    }
    // So are the lands of the site governments the keepstead's group rules over.
    if (historical_entityst *group = entity_of(plotinfo.group_id)) {
      // The land is found through the ruled government's first held site, and then the granting
      // entity's own link to that site is changed. A link that no seat rules yet stays as it is.
      for (const entity_diplomacy_statest *state : group->diplomacy_states) {
        if (!state || state->state != RELATION_OVERLORD) continue;
        historical_entityst *ruled = entity_of(state->other_entity_id);
        if (!ruled || ruled->type != SITE_GOVERNMENT) continue;
        const entity_site_linkst *held = first_site_link_with(*ruled, SITE_LINK_HELD);
        if (!held) continue;
        entity_site_linkst *link = site_link(*entity, held->site_id);
        if (link && (link->flags & ENTITY_SITE_LINK_RULED_BY_SEAT)) link->first_value = seat->id;
      }
    }
    seat_holder(*figure, *unit, *seat, plotinfo.civ_id, entity_of(plotinfo.civ_id), *position, THOUGHT_LAND_GRANTED);
  }
  announce_land(ANNOUNCEMENT_LAND_GAINS_STATUS, title);
}

// Follows a chain of ids: the site link names the old seat, the seat its position, and the
// position's replaced_by the higher one. If the link names seat 7 of position 3 and position 3 is
// replaced by 4, the holder moves to a seat of position 4, say seat 12, and the entity's
// references to 7 become 12. A break in the chain leaves the seats unchanged, and only the
// announcement follows, with the default title.
void elevate_land(historical_entityst *entity)
{
  std::string title = LAND_ELEVATION_TITLE;
  entity_site_linkst *link = entity ? site_link(*entity, plotinfo.site_id) : nullptr;
  entity_position_assignmentst *old_seat =
      link && link->entity_id == entity->id ? get_from_global_id_vector(link->first_value, entity->positions.assignments)
                                            : nullptr;
  entity_positionst *old_position =
      old_seat ? get_from_global_id_vector(old_seat->position_id, entity->positions.own) : nullptr;
  if (old_position) {
    std::vector<entity_positionst *> &positions = entity->positions.own;
    for (size_t p = positions.size(); p-- > 0;) {
      if (!positions[p] || positions[p]->id != old_position->id) continue;
      entity_positionst *higher = get_from_global_id_vector(positions[p]->replaced_by, positions);
      if (!higher) continue;
      if (!higher->land_name.empty()) title = higher->land_name;
      higher->flags.set_flag(POSITION_FLAG_HAS_MET_POP_REQ);
      higher->flags.set_flag(POSITION_FLAG_HAS_MET_MARKET_REQ);
      old_seat->flags.clear_flag(0);
      history_figurest *holder = old_seat->histfig == -1 ? nullptr : world.history.find_figure(old_seat->histfig);
      unitst *unit = unit_of(holder);
      if (!is_keepstead_citizen(unit)) continue;
      // Kept so that links and references to the old seat can still be matched once the new seat
      // is in place.
      const int32_t old_id = old_seat->id;
      remove_position_links(*holder, old_id, entity->id, false, true);
      entity_position_assignmentst *seat = vacant_or_new_seat(*entity, *higher);
      open_seat(*higher, *seat);
      hold_keepstead_land(*entity, *seat);
      for (entity_site_linkst *other : entity->site_links)
        if (other && other->first_value == old_id) other->first_value = seat->id;
      // Both entity and seat must match, since another entity may have a seat with the same
      // number.
      for (entity_position_assignmentst *any : entity->positions.assignments)
        if (any && any->values[SEAT_REFERENCE_ENTITY] == entity->id && any->values[SEAT_REFERENCE_SEAT] == old_id)
          any->values[SEAT_REFERENCE_SEAT] = seat->id;
      seat_holder(*holder, *unit, *seat, entity->id, entity, *higher, THOUGHT_LAND_ELEVATED);
      break;
    }
  }
  announce_land(ANNOUNCEMENT_LAND_ELEVATED_STATUS, title);
}

// A result not settled here passes to the sending entity's pending
// agreements. The entity's record keeps every plain field; the trade price
// records have no place in it yet and stay behind.
void hand_on(historical_entityst *entity, std::unique_ptr<meeting_termst> &term)
{
  if (!entity) return;
  auto pending = std::make_unique<entity_agreement_requestst>();
  // The names shift here: the term's kind becomes the request's state, while the request's kind is
  // the topic, the term's first value.
  pending->state = term->kind;
  pending->kind = term->values[0];
  pending->value = term->values[1];
  // Moved, not copied, so the term's id lists are not to be read after this.
  pending->list1 = std::move(term->first_ids);
  pending->list2 = std::move(term->second_ids);
  pending->target_value = term->numbers[0];
  pending->achieved_value = term->numbers[1];
  pending->value3 = term->numbers[2];
  pending->value4 = term->numbers[3];
  entity->agreement_requests.push_back(std::move(pending));
}

template <class Event>
void date(Event *event, int32_t event_year, int32_t event_tick)
{
  event->year = event_year;
  event->seconds = event_tick;
}

}  // namespace

void set_land_status_music_service(land_status_music_service service) { land_music = service; }

void diplomat_meetingst::conclude(unitst &unit)
{
  // Only the meeting's own diplomat can conclude it. Without the test for -1, a unit with no
  // historical figure would match a meeting whose diplomat_id is also -1.
  if (unit.hist_figure_id == -1 || unit.hist_figure_id != diplomat_id) return;
  const int32_t civ = plotinfo.civ_id, site = plotinfo.site_id, group = plotinfo.group_id;
  // The three lists are parallel: entry i is the contacting entity, the year and the tick. The
  // shortest one sets the limit, so an incomplete last entry is dropped.
  for (size_t i = 0; i < ids22.size() && i < ids23.size() && i < ids24.size(); ++i) {
    auto *event = history_event_first_contactst::create(world.history);
    date(event, ids23[i], ids24[i]);
    event->contactor_enid = ids22[i];
    event->contacted_enid = civ;
    event->site_id = site;
    note_event_in_relations(world, event->id, event->contactor_enid, civ);
  }
  ids22.clear(), ids23.clear(), ids24.clear();
  // Five parallel lists, in the order entity, topic, year, tick and outcome; the events get the
  // recorded date, not the present one.
  for (size_t i = 0; i < ids17.size() && i < values18.size() && i < ids19.size() && i < ids20.size() &&
                     i < values21.size();
       ++i) {
    auto *event = history_event_topicagreement_concludedst::create(world.history);
    date(event, ids19[i], ids20[i]);
    event->source_enid = ids17[i];
    event->destination_enid = civ;
    event->site_id = site;
    event->topic = values18[i];
    event->outcome = values21[i];
    note_event_in_relations(world, event->id, event->source_enid, civ);
  }
  ids17.clear(), values18.clear(), ids19.clear(), ids20.clear(), values21.clear();

  historical_entityst *entity = entity_of(civ_id);
  for (std::unique_ptr<meeting_termst> &term : terms) {
    const int32_t when_year = term->numbers[MEETING_TERM_YEAR], when_tick = term->numbers[MEETING_TERM_TICK];
    // The source is civ_id in each case, but the other side varies: agreements are with the
    // keepstead's civilization, peace is with its group.
    auto fill = [&](history_event_topic_layoutst *event, int32_t destination) {
      date(event, when_year, when_tick);
      event->topic = term->values[0];
      event->source_enid = civ_id;
      event->destination_enid = destination;
      event->site_id = site;
    };
    switch (term->kind) {
    case TERM_REJECTED: {
      auto *event = history_event_topicagreement_rejectedst::create(world.history);
      fill(event, civ);
      note_event_in_relations(world, event->id, civ_id, civ);
      break;
    }
    case TERM_PEACE_ACCEPTED: {
      auto *event = history_event_war_peace_acceptedst::create(world.history);
      fill(event, group);
      entity_diplomacy_statest *ours = relation_about(entity, group);
      entity_diplomacy_statest *theirs = relation_about(entity_of(group), civ_id);
      // The states are reset on both sides or on neither, so one entity is not left at peace while
      // the other still counts as hostile.
      if (ours && theirs) {
        ours->state = theirs->state = 0;
        ours->flags &= ~RELATION_HOSTILE;
        theirs->flags &= ~RELATION_HOSTILE;
      }
      // Follows the reset above, so the war is asked to close only after this pair's states and
      // hostile bits have been cleared.
      if (ours && ours->war != -1) {
        record_peace_in_war(ours->war, event->id);
        close_war_if_no_party_fighting(world, ours->war);
      }
      break;
    }
    case TERM_PEACE_REJECTED: {
      auto *event = history_event_war_peace_rejectedst::create(world.history);
      fill(event, group);
      // The relations stay untouched, and only the refusal is added to the war's events. A war id
      // of -1 is turned away inside record_peace_in_war.
      if (entity_diplomacy_statest *ours = relation_about(entity, group)) record_peace_in_war(ours->war, event->id);
      break;
    }
    case TERM_MADE: {
      auto *event = history_event_topicagreement_madest::create(world.history);
      fill(event, civ);
      note_event_in_relations(world, event->id, civ_id, civ);
      // The event is recorded whatever the topic; the two land topics are then carried out at
      // once, and others wait as requests of the entity.
      if (term->values[0] == TOPIC_LAND_GRANT) grant_land(entity, *term);
      else if (term->values[0] == TOPIC_LAND_ELEVATION) elevate_land(entity);
      else hand_on(entity, term);
      break;
    }
    default: hand_on(entity, term); break;
    }
  }
  // Destroys the terms, including those that hand_on left alone because there was no entity to
  // take them.
  terms.clear();
}

// Writes history only for kinds 0 and 1; a meeting of another kind just has its flags changed.
// Voided replaces answered, so the two are not left set together.
void diplomat_meetingst::void_agreements()
{
  value15 |= MEETING_FLAG_VOIDED;
  value15 &= ~MEETING_FLAG_ANSWERED;
  const int32_t group = plotinfo.group_id;
  if (values[MEETING_KIND_VALUE] == 0) {
    auto *lost = history_event_diplomat_lostst::create(world.history);
    lost->loser_enid = civ_id;
    lost->suspect_enid = group;
    lost->site_id = plotinfo.site_id;
    note_event_in_relations(world, lost->id, civ_id, group);
    historical_entityst *entity = entity_of(civ_id);
    // A voiding event is written only if there were pending requests to throw away; the loss of
    // the diplomat is recorded either way.
    if (entity && !entity->agreement_requests.empty()) {
      while (!entity->agreement_requests.empty()) entity->agreement_requests.pop_back();
      auto *voided = history_event_agreements_voidedst::create(world.history);
      voided->voider_enid = civ_id;
      voided->other_enid = group;
    }
  } else if (values[MEETING_KIND_VALUE] == 1) {
    auto *failed = history_event_first_contact_failedst::create(world.history);
    failed->contactor_enid = civ_id;
    failed->rejector_enid = group;
    failed->site_id = plotinfo.site_id;
    note_event_in_relations(world, failed->id, civ_id, group);
  }
}
