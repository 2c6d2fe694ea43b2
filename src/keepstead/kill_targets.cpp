/*
 * Turns a left click on the map into a change of the squads panel's picked target ids. The click
 * handler gathers the pickable units on the level shown, at one tile or within a rectangle, and
 * passes them to `toggle_picked_target`. In rectangle mode the first corner waits in the shared
 * `point` between two clicks, with x at -30000 meaning no corner yet. A click that finds several
 * units also calls the replaceable `open_target_selector`.
 */
#include "keepstead/kill_targets.h"

#include <algorithm>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"

std::function<void(int32_t mode, const std::vector<unitst *> &units)> open_target_selector =
    [](int32_t mode, const std::vector<unitst *> &units) {
      game_interfacest &gi = game.main_interface;
      gi.unit_selector.reset_context();
      gi.unit_selector.open(mode);
      gi.unit_selector.build_target_list(units);
      gi.clear_selection_anchor();
    };

namespace {

constexpr uint32_t UNIT_INACTIVE = 0x2;     // first flag word: dead or gone
constexpr uint32_t UNIT_GHOSTLY = 0x1000;   // third flag word

}  // namespace

bool unit_is_pickable_target(const unitst &unit)
{
  if (unit.flags1 & UNIT_INACTIVE) return false;
  if (unit.is_player_civ_member() || unit.is_hidden_from_player()) return false;
  if (unit.flags3 & UNIT_GHOSTLY) return false;
  // The sentinel must be set before the call: an x of -30000 afterwards is read as having no place
  // on the map.
  int16_t x = -30000, y = -30000, z = -30000;
  get_unit_position(unit, x, y, z);
  return x != -30000;
}

void toggle_picked_target(game_interfacest &gi, const unitst &unit, bool chosen)
{
  std::vector<int32_t> &ids = gi.squads_panel.picked_target_ids;
  // Inserting at the lower bound keeps the ids ascending and free of duplicates, which the binary
  // search in the click handler relies on. Adding a present id or removing an absent one changes
  // nothing.
  auto at = std::lower_bound(ids.begin(), ids.end(), unit.id);
  const bool present = at != ids.end() && *at == unit.id;
  if (chosen && !present) ids.insert(at, unit.id);
  if (!chosen && present) ids.erase(at);
}

bool pick_kill_target_click(game_interfacest &gi, worldst &world, bool tile_valid, int32_t x, int32_t y)
{
  squads_panelst &panel = gi.squads_panel;
  if (!panel.open || !panel.squads_choosing_targets || !tile_valid || !enabler.mouse_left_click) return false;
  enabler.mouse_left_click = false;
  std::vector<unitst *> picked;
  const auto on_level = [&](unitst *unit, auto &&inside) {
    if (!unit || !unit_is_pickable_target(*unit)) return;
    int16_t ux = 0, uy = 0, uz = 0;
    get_unit_position(*unit, ux, uy, uz);
    if (uz == scrollz && inside(ux, uy)) picked.push_back(unit);
  };
  if (panel.target_pick_rectangle) {
    if (point.x == -30000) {
      point.x = x;
      point.y = y;
      point.z = scrollz;
      return true;
    }
    // The corners may be clicked in either order: (12, 5) then (8, 9) covers x 8 to 12 and y 5 to
    // 9, edges included.
    const int32_t xa = std::min(point.x, x), xb = std::max(point.x, x);
    const int32_t ya = std::min(point.y, y), yb = std::max(point.y, y);
    for (unitst *unit : world.units_active)
      on_level(unit, [&](int16_t ux, int16_t uy) { return ux >= xa && ux <= xb && uy >= ya && uy <= yb; });
    point = map_cursorst{};
  } else {
    for (unitst *unit : world.units_active)
      on_level(unit, [&](int16_t ux, int16_t uy) { return ux == x && uy == y; });
  }
  // One unit flips its picked state, while several are all added, so those already picked stay
  // picked. Finding none changes no ids, yet the click still counts as taken.
  if (picked.size() == 1) {
    const std::vector<int32_t> &ids = panel.picked_target_ids;
    toggle_picked_target(gi, *picked.front(), !std::binary_search(ids.begin(), ids.end(), picked.front()->id));
    point = map_cursorst{};
  } else if (picked.size() > 1) {
    for (unitst *unit : picked) toggle_picked_target(gi, *unit, true);
    if (open_target_selector) open_target_selector(UNIT_SELECTOR_KILL_TARGETS, picked);
    point = map_cursorst{};
  }
  return true;
}
