// A unit placed for an entity's position takes its seat and joins the squad
// the seat commands.
#include <cstdint>

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/squad.h"
#include "units/unit.h"
#include "world/world.h"

void unitst::take_entity_position(int32_t entity_id, int32_t assignment_id)
{
  if (entity_id == -1) return;
  // Stored before the lookups, so the unit keeps these ids even when the entity, seat or position
  // is not found or the squad is full.
  position_entity_id = entity_id;
  position_assignment_id = assignment_id;

  historical_entityst *entity = find_entity_by_id(world.entities, entity_id);
  if (!entity) return;
  entity_position_assignmentst *seat = find_in_id_vector_or_null(entity->positions.assignments, assignment_id);
  if (!seat) return;
  const entity_positionst *position = find_in_id_vector_or_null(entity->positions.own, seat->position_id);
  if (!position) return;

  // A reference into the seat, so the -1 written below clears the seat's own link to a squad that
  // no longer exists.
  int32_t &squad_id = seat->values[0];
  if (squad_id != -1) {
    if (const squadst *squad = find_in_id_vector_or_null(world.squads, squad_id)) {
      bool free_place = false;
      for (const squad_positionst *place : squad->positions)
        if (place && place->occupant == -1) free_place = true;
      // A full squad stops here, before a figure is made for the unit.
      if (!free_place) return;
    } else {
      squad_id = -1;
    }
  }

  // The squad takes a history figure, so a unit without one is given it first and hist_figure_id
  // is read again afterwards.
  if (hist_figure_id == -1) get_or_make_nemesis(false, false, false);
  history_figurest *figure = hist_figure_id == -1 ? nullptr : world.history.find_figure(hist_figure_id);
  if (figure) entity->add_to_office_squad(*figure, *seat, *position);
}
