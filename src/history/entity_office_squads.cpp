// The squads an entity's offices command: made the first time somebody
// joins, with the office holder in the first place.
#include <cstdint>

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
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

void join_on_map(unitst &unit, squadst &squad, int32_t place)
{
  unit.squad_id = squad.id;
  unit.squad_position = place;
  squad.order_flags |= SQUAD_ORDER_FLAGS_ALL;
  squad_change_flags |= SQUAD_ORDER_FLAGS_ALL;
}

}  // namespace

unitst *historical_entityst::add_to_office_squad(history_figurest &figure, entity_position_assignmentst &assignment,
                                                 const entity_positionst &position)
{
  int32_t &squad_id = assignment.values[0];
  squadst *squad = world.squads.empty() || squad_id == -1 ? nullptr : find_in_id_vector_or_null(world.squads, squad_id);
  if (!squad) {
    squad = make_entity_squad(*this, position.squad_size, position.id, assignment.id, NAME_KIND_SQUAD);
    // A position without places makes a squad without a first place: the
    // holder then has nowhere to stand in it.
    if (!squad->positions.empty()) {
      squad->positions[0]->occupant = assignment.histfig;
      if (const history_figurest *holder = assignment.histfig == -1 ? nullptr : world.history.find_figure(assignment.histfig))
        if (unitst *unit = unit_of(*holder)) join_on_map(*unit, *squad, 0);
    }
    squad_id = squad->id;
  }

  int32_t place = -1;
  for (size_t i = 1; i < squad->positions.size(); ++i)
    if (squad->positions[i] && squad->positions[i]->occupant == -1) {
      place = int32_t(i);
      break;
    }
  if (place == -1) return nullptr;

  squad->positions[size_t(place)]->occupant = figure.global_id;
  if (histfig_entity_linkst *link = figure.add_entity_link(HISTFIG_ENTITY_LINK_SQUAD, id, 100)) {
    link->added[0] = squad->id;
    link->added[1] = place;
    link->added[2] = ::year;
  }
  unitst *unit = unit_of(figure);
  if (unit) join_on_map(*unit, *squad, place);
  return unit;
}
