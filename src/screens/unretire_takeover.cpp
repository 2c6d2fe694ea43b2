// Unretiring a keepstead: the retired site becomes the player's keepstead
// again, its own people answer to the player once more, the view is centred
// on the map, and the game starts at once.
#include <algorithm>
#include <string>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/entity.h"
#include "history/history_event_sites.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/side_menu_columns.h"
#include "render/screen.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "world/standing.h"
#include "world/loaded_area.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// The unit answers to whoever holds the keepstead: no longer a visitor or
// a stranger.
constexpr uint32_t UNIT_FLAGS2_STRANGER_MARKS = (1u << 19) | (1u << 23);
constexpr uint32_t UNIT_FLAGS3_STRANGER_MARK = 1u << 31;

// The civilisation of the site's holder; a civilisation is its own.
historical_entityst *civilisation_of(historical_entityst *owner)
{
  if (!owner || owner->type == 0) return owner;
  return owner->get_parent_civilization();
}

void centre_view_on_map()
{
  menuposition[0] = menuposition[1] = 3;
  const int16_t cx = int16_t(world.map_size_x / 2), cy = int16_t(world.map_size_y / 2);
  scrollx = cx - gps.columns / 2;
  scrolly = cy - gps.rows / 2;
  scrollz = 0;
  for (int32_t z = world.map_size_z - 1; z >= 0; --z)
    if (tile_is_standable(cx, cy, int16_t(z))) {
      scrollz = z;
      break;
    }
  cursor.x = cursor.y = cursor.z = -30000;
}

}  // namespace

bool unretire_keepstead(viewscreen_setupstoutlinggamest &screen)
{
  world_sitest *site = world.world_data ? world.world_data->find_site(screen.location.site_id) : nullptr;
  historical_entityst *owner = site ? get_site_owner(*site) : nullptr;
  historical_entityst *civ = civilisation_of(owner);
  if (!site || !civ) {
    // Nobody is left to hand the keepstead back: the expedition is prepared
    // as for a new keepstead.
    errorlog_write_string("Unretire: " + std::string(site ? "the owners of site " : "site ") +
                          std::to_string(screen.location.site_id) +
                          " no longer exist; a new keepstead is prepared instead");
    gametype = START_NEW_KEEPSTEAD;
    return false;
  }
  seed_random_from_clock();
  plotinfo_new_game_reset(plotinfo);
  plotinfo.site_id = site->id;
  plotinfo.site = site;
  plotinfo.group_id = owner->id;
  plotinfo.site_government = owner;
  plotinfo.civ_id = civ->id;
  plotinfo.race_id = civ->race;
  if (owner != civ) copy_entity_knowledge(*owner, *civ);
  record_site_reclaimed(world.history, plotinfo.civ_id, plotinfo.group_id, site->id, true);
  // The retired site's own area becomes the local map.
  delete_all_region_details(*world.world_data);
  load_site_area(world, site);

  for (unitst *unit : world.units_active) {
    if (!unit) continue;
    if (plotinfo.group_id != -1 && unit->figure_has_entity_link(0, plotinfo.group_id)) {
      unit->flags2 &= ~UNIT_FLAGS2_STRANGER_MARKS;
      unit->flags3 &= ~UNIT_FLAGS3_STRANGER_MARK;
    }
  }
  centre_view_on_map();
  world.walk_groups_dirty = true;
  world.unit_pair_cache.reset();
  start_keepstead_game(screen, false);
  return true;
}
