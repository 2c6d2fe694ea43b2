// The squads an entity's offices command: made the first time somebody
// joins, with the office holder in the first place; and the special burials
// its dead office holders await.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/id_vector.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/pending_burials.h"
#include "history/world_history.h"
#include "keepstead/squad.h"
#include "keepstead/squad_making.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

unitst *unit_of(const history_figurest &figure)
{
  return figure.unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, figure.unit_id);
}

// Writes the unit's side of the membership and raises the order flags on both the squad and the
// global set. The squad's own side, the occupant of the place, is set by the caller, and the two
// must agree.
void join_on_map(unitst &unit, squadst &squad, int32_t place)
{
  unit.squad_id = squad.id;
  unit.squad_position = place;
  squad.order_flags |= SQUAD_ORDER_FLAGS_ALL;
  squad_change_flags |= SQUAD_ORDER_FLAGS_ALL;
}

}  // namespace

// Null has two meanings here: the squad had no free place, or the figure joined but has no unit to
// be found. Callers that must tell them apart have to look at the squad or the figure's links.
unitst *historical_entityst::add_to_office_squad(history_figurest &figure, entity_position_assignmentst &assignment,
                                                 const entity_positionst &position)
{
  // Taken by reference, since a newly made squad's id is written back through it; that is what
  // makes the next call find the same squad.
  int32_t &squad_id = assignment.values[0];
  // An id that no longer resolves is handled like -1: a new squad is made and replaces it.
  squadst *squad = world.squads.empty() || squad_id == -1 ? nullptr : find_in_id_vector_or_null(world.squads, squad_id);
  if (!squad) {
    squad = make_entity_squad(*this, position.squad_size, position.id, assignment.id, NAME_KIND_SQUAD);
    // A position without places makes a squad without a first place: the
    // holder then has nowhere to stand in it.
    if (!squad->positions.empty()) {
      // A vacant office has histfig -1, which leaves the first place unoccupied. A holder without
      // a unit still takes the place, but no unit fields are set.
      squad->positions[0]->occupant = assignment.histfig;
      if (const history_figurest *holder = assignment.histfig == -1 ? nullptr : world.history.find_figure(assignment.histfig))
        if (unitst *unit = unit_of(*holder)) join_on_map(*unit, *squad, 0);
    }
    squad_id = squad->id;
  }

  // Starts at 1 because place 0 belongs to the office holder, even while it is vacant. The lowest
  // free place wins: with 1 and 2 taken and 3 free, the figure gets 3.
  int32_t place = -1;
  for (size_t i = 1; i < squad->positions.size(); ++i)
    if (squad->positions[i] && squad->positions[i]->occupant == -1) {
      place = int32_t(i);
      break;
    }
  // A squad made above stays with the office even when the figure finds no place in it.
  if (place == -1) return nullptr;

  squad->positions[size_t(place)]->occupant = figure.global_id;
  if (histfig_entity_linkst *link = figure.add_entity_link(HISTFIG_ENTITY_LINK_SQUAD, id, 100)) {
    // For a squad link the added values are squad id, place and year of joining; for a position
    // link the first one is the assignment id, as note_pending_burials reads it.
    link->added[0] = squad->id;
    link->added[1] = place;
    link->added[2] = ::year;
  }
  unitst *unit = unit_of(figure);
  if (unit) join_on_map(*unit, *squad, place);
  return unit;
}

namespace {

// The first record whose figure id is not below `figure_id`: halving while
// many remain, then a scan.
size_t lower_burial_index(const std::vector<std::unique_ptr<pending_burialst>> &records, int32_t figure_id)
{
  size_t lo = 0, hi = records.size();
  while (hi - lo > 64) {
    const size_t mid = lo + (hi - lo) / 2;
    if (records[mid]->figure_id < figure_id)
      lo = mid + 1;
    else
      hi = mid;
  }
  while (lo < hi && records[lo]->figure_id < figure_id) ++lo;
  // Equals the record count when every id is lower, so callers test the bound before reading.
  return lo;
}

}  // namespace

// The entity keeps ownership of the record. Adding other burials does not move it, since the list
// holds pointers, not the records themselves.
pending_burialst *historical_entityst::find_pending_burial(int32_t figure_id)
{
  const size_t at = lower_burial_index(pending_burials, figure_id);
  return at < pending_burials.size() && pending_burials[at]->figure_id == figure_id ? pending_burials[at].get()
                                                                                     : nullptr;
}

// Returns the place the assignment took in the figure's list, or -1 if it was already there. With
// 3 and 9 listed, adding 5 returns 1, and adding 5 again returns -1.
int32_t historical_entityst::add_pending_burial(int32_t figure_id, int32_t assignment_id)
{
  const size_t at = lower_burial_index(pending_burials, figure_id);
  if (at == pending_burials.size() || pending_burials[at]->figure_id != figure_id) {
    auto record = std::make_unique<pending_burialst>();
    record->figure_id = figure_id;
    // Inserting at the searched position keeps the order that lower_burial_index depends on.
    pending_burials.insert(pending_burials.begin() + std::ptrdiff_t(at), std::move(record));
  }
  std::vector<int32_t> &seats = pending_burials[at]->assignment_ids;
  const auto place = std::lower_bound(seats.begin(), seats.end(), assignment_id);
  if (place != seats.end() && *place == assignment_id) return -1;
  // Worked out before the insertion, which invalidates the iterator.
  const int32_t index = int32_t(place - seats.begin());
  seats.insert(place, assignment_id);
  return index;
}

// Follows each position link from entity to assignment to position and skips it as soon as one of
// them is not found. Running it twice for a figure adds nothing new, as add_pending_burial refuses
// duplicates.
void note_pending_burials(const history_figurest &figure)
{
  for (const histfig_entity_linkst *link : figure.entity_links) {
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
    historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
    if (!entity) continue;
    const int32_t seat_id = link->added[0];
    const entity_position_assignmentst *seat = find_in_id_vector_or_null(entity->positions.assignments, seat_id);
    if (!seat) continue;
    const entity_positionst *position = find_in_id_vector_or_null(entity->positions.own, seat->position_id);
    if (position && position->flags.is_set(POSITION_FLAG_SPECIAL_BURIAL))
      entity->add_pending_burial(figure.global_id, seat_id);
  }
}
