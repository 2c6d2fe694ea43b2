// The offices that settle meeting requests and the test that one is held.

#include "objects/meeting_request_office.h"

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// The first position of the religion whose code is "PRIEST", held at the
// player's site: true when there is one.
bool priest_serves_here(const historical_entityst &religion)
{
  const entity_positionst *priest = nullptr;
  // The search ends at the first match, so holders of a later position with the same code are not
  // considered.
  for (const entity_positionst *p : religion.positions.own)
    if (p && p->code == "PRIEST") {
      priest = p;
      break;
    }
  if (!priest) return false;
  for (const entity_position_assignmentst *a : religion.positions.assignments)
    if (a && a->position_id == priest->id && a->values[ASSIGNMENT_SITE_VALUE] == plotinfo.site_id && a->histfig != -1)
      return true;
  return false;
}

}  // namespace

void request_office(const unit_meeting_requestst &request, const unitst *unit, int32_t &entity_id,
                    int16_t &responsibility)
{
  // Both outputs are set before the first return, so a null unit, an unknown code or a visitor
  // without a figure yields the player's group with -1.
  entity_id = plotinfo.group_id;
  responsibility = -1;
  if (!unit) return;
  switch (request.code) {
  case 25: responsibility = RESPONSIBILITY_MANAGE_PRODUCTION; break;
  case 26: case 27: case 28: case 29: case 48: responsibility = RESPONSIBILITY_MEET_WORKERS; break;
  case 92:
  case 93: {
    const history_figurest *figure = world.history.find_figure(unit->hist_figure_id);
    if (!figure) return;
    // Member links are tried in their order and the first religion with a priest at the site wins.
    // One without a priest is passed over, and when none qualifies the defaults stay.
    for (const histfig_entity_linkst *link : figure->entity_links) {
      if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
      const historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
      if (!entity || entity->type != ENTITY_TYPE_RELIGION || !priest_serves_here(*entity)) continue;
      entity_id = entity->id;
      responsibility = RESPONSIBILITY_RELIGION;
      return;
    }
    break;
  }
  default: break;
  }
}

bool unitst::request_has_receiver() const
{
  if (request_entity_id == -1 || request_responsibility == -1 || world.entities.empty()) return false;
  // The responsibility indexes the seat table below, so a value outside it must stop here.
  if (request_responsibility < 0 || request_responsibility >= ENTITY_RESPONSIBILITY_COUNT) return false;
  const historical_entityst *entity = find_entity_by_id(world.entities, request_entity_id);
  if (!entity) return false;
  const auto &seats = entity->assignments_by_responsibility[request_responsibility];
  for (size_t i = seats.size(); i-- > 0;) {
    const entity_position_assignmentst *seat = seats[i];
    if (!seat || seat->histfig == -1) continue;
    const unitst *holder = get_unit_by_figure_id(world.units_all, seat->histfig);
    // One seat is enough, but its holder must be another active unit of the player's civilisation;
    // a unit cannot receive its own request.
    if (holder && holder != this && !(holder->flags1 & UNIT_FLAGS1_INACTIVE) && holder->is_player_civ_member())
      return true;
  }
  return false;
}
