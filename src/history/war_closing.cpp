/*
 * Ends a war collection by going through the relation records of the entities that name it,
 * letting go of those no longer at war and dating the end if none still fights.
 */
#include "history/war_closing.h"

#include "core/id_vector.h"
#include "history/entity.h"
#include "history/history_collection.h"
#include "history/world_history.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

bool at_war(const entity_diplomacy_statest &state) { return state.state == 1 || state.state == 5; }

}  // namespace

void close_war_if_no_party_fighting(worldst &world, int32_t collection_id)
{
  history_event_collectionst *war = get_from_global_id_vector(collection_id, world.history.collections);
  if (!war) return;
  bool fought = false;
  for (historical_entityst *entity : world.entities) {
    if (!entity) continue;
    bool party = false;
    for (const entity_diplomacy_statest *state : entity->diplomacy_states)
      if (state && state->war == collection_id) party = true;
    if (!party) continue;
    // This needs a second pass: a record that comes before the one naming the war must be handled
    // too.
    for (entity_diplomacy_statest *state : entity->diplomacy_states) {
      if (!state) continue;
      if (!at_war(*state)) state->war = -1;
      else if (state->war == collection_id) fought = true;
    }
  }
  // An end year of -1 means still running, so a repeated call keeps the first end date.
  if (fought || war->end_year != -1) return;
  war->end_year = year;
  war->end_seconds72 = season_count;
}
