/*
 * Draws a rectangle of the world map onto the character screen. The area drawer derives scale and
 * top left square from the view mode, asks for one cell per square or block and writes it; map
 * marks, travel paths and lines go on top afterwards. The cell for a square comes from a chain of
 * helpers, many of which fill an out parameter and return false to let the next layer try. One
 * tick count taken at the start of a draw drives the blinking, so the cells of a frame agree.
 */
#include "worldgen/world_map_area.h"

#include <algorithm>
#include <cstdlib>

#include "history/army.h"
#include "adventure/adventure_state.h"
#include "core/id_vector.h"
#include "history/entity.h"
#include "history/entity_presence_grid.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "world/line_of_sight.h"
#include "world/material_properties.h"
#include "world/open_list.h"
#include "world/world.h"
#include "worldgen/world_appearance.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// The box-drawing character joining the sides named (north, south, east,
// west), single or double lines; a single side is a dot.
uint8_t joining_character(bool n, bool s, bool e, bool w, bool double_line)
{
  static constexpr uint8_t SINGLE[16] = {0,   196, 196, 196, 179, 218, 191, 194,
                                         179, 192, 217, 193, 179, 195, 180, 197};
  static constexpr uint8_t DOUBLE[16] = {0,   205, 205, 205, 186, 201, 187, 203,
                                         186, 200, 188, 202, 186, 204, 185, 206};
  const int32_t k = (n ? 8 : 0) + (s ? 4 : 0) + (e ? 2 : 0) + (w ? 1 : 0);
  if (k == 0) return 0;
  // One side alone returns before the tables are read, so their entries for 1, 2, 4 and 8 are not
  // used. North with south gives 8 + 4 = 12 and reads entry 12. Callers take a result of 0 to mean
  // that there is nothing to draw.
  if (k == 1 || k == 2 || k == 4 || k == 8) return 7;
  return double_line ? DOUBLE[k] : SINGLE[k];
}

// Builds a cell that counts as drawn; a default cell stands for nothing to show. Brightness is
// kept apart from the foreground colour.
world_map_cellst cell(uint8_t character, int8_t fg, int8_t bg, int8_t bright)
{
  world_map_cellst c;
  c.drawn = true;
  c.character = character;
  c.foreground = fg;
  c.background = bg;
  c.bright = bright;
  return c;
}

// Collects the arms of the roads through the square by looking at the squares before and after it
// on each road's path, then picks one character for them together. Returns false, leaving out
// untouched, when there is no road or the road has no neighbouring square.
bool road_cell(const world_datast &data, int32_t x, int32_t y, bool parchment, world_map_cellst &out)
{
  if (!data.constructions || !data.constructions->has_grid()) return false;
  world_constructionsst &holder = *data.constructions;
  const std::vector<world_construction_squarest *> *list = holder.cell_of(x, y);
  if (!list) return false;
  bool n = false, s = false, e = false, w = false, material = false;
  int32_t material_index = -1;
  for (size_t i = list->size(); i-- > 0;) {
    const world_construction_squarest *sq = (*list)[i];
    if (!sq || sq->x != x || sq->y != y || sq->get_type() != WORLD_CONSTRUCTION_ROAD) continue;
    const world_constructionst *c = holder.find_world_construction(sq->construction_id);
    if (!c) continue;
    for (size_t k = 0; k < c->square_x.size(); ++k) {
      if (c->square_x[k] != x || c->square_y[k] != y) continue;
      // For the first square k - 1 wraps to the largest size_t, so the one bounds test below
      // rejects both a missing predecessor and a missing successor.
      for (size_t j : {k - 1, k + 1}) {
        if (j >= c->square_x.size()) continue;
        if (c->square_x[j] < x) w = true;
        if (c->square_x[j] > x) e = true;
        if (c->square_y[j] < y) n = true;
        if (c->square_y[j] > y) s = true;
      }
      // A path that crosses the same square twice gives the arms of its first visit alone.
      break;
    }
    // The walk runs from the last entry to the first, so among several road squares with mat_type
    // 0 the material of the one nearest the front of the list stays.
    if (sq->mat_type == 0) material = true, material_index = sq->mat_index;
  }
  const uint8_t ch = joining_character(n, s, e, w, false);
  if (!ch) return false;
  if (!material) out = parchment ? cell(ch, 0, 6, 0) : cell(ch, 6, 0, 0);
  else if (parchment) out = cell(ch, 7, 6, 0);
  else {
    int16_t fg = 7, bright = 0;
    get_material_display_color(world, 0, material_index, fg, bright);
    // Black stone would vanish on the black map, plain brown reads as mud.
    if (fg == 0) bright = 1;
    else if (fg == 6 && !bright) fg = 7;
    out = cell(ch, int8_t(fg & 7), 0, int8_t(bright != 0));
  }
  return true;
}

// Tries the lake mouth first and then the ordinary line. Flow decides three things: below 1000
// nothing is drawn, from 10000 a mouth sign is possible, and from 20000 the line is double.
bool river_cell(const world_datast &data, int32_t x, int32_t y, bool parchment, world_map_cellst &out)
{
  // Without the chunk index a river is found only by walking every path,
  // far too slow for a frame: until the index is made the rivers wait.
  if (data.chunk_index.empty()) return false;
  int16_t at = -1;
  const world_riverst *river = data.find_river_of_square(x, y, at);
  if (!river || at < 0 || size_t(at) >= river->flow.size()) return false;
  const int32_t flow = river->flow[size_t(at)];
  if (flow < 1000) return false;
  const int32_t evil = data.value(x, y, WORLD_SQUARE_EVILNESS);
  auto colours = [&](int8_t &fg, int8_t &bg, int8_t &br) {
    bg = 0;
    br = 0;
    // Evilness comes before flow, and parchment overrides both. At evilness 50, flow 2000 gives a
    // bright 3, flow 6000 a bright 1 and flow 12000 a plain 1.
    if (evil >= 95) fg = 4;
    else if (evil >= 66) fg = 6;
    else if (flow >= 10000) fg = 1;
    else if (flow >= 5000) fg = 1, br = 1;
    else fg = 3, br = 1;
    if (parchment) fg = 1, bg = 6, br = 0;
  };
  // A mouth into a lake below the coast, for a large river.
  if (size_t(at) + 1 == river->path_x.size() && flow >= 10000) {
    bool lake = false;
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy)
        if ((dx || dy) && data.in_map(x + dx, y + dy) && data.flag(x + dx, y + dy, WORLD_SQUARE_IS_LAKE) &&
            data.value(x + dx, y + dy, WORLD_SQUARE_ELEVATION) < 100)
          lake = true;
    if (lake) {
      int8_t fg = evil >= 95 ? 4 : evil >= 66 ? 6 : 1, bg = 0;
      if (parchment && evil < 66) bg = 6;
      // The triangle toward the end point; of two, the first keeps the cell.
      uint8_t ch = 0;
      if (river->end_x < x) ch = 16;
      else if (river->end_x > x) ch = 17;
      else if (river->end_y > y) ch = 30;
      else if (river->end_y < y) ch = 31;
      // An end point on this very square leaves ch at 0, and the mouth is then drawn as an
      // ordinary river line.
      if (ch) {
        out = cell(ch, fg, bg, 0);
        return true;
      }
    }
  }
  // A side counts when its bit is set, except where the neighbour is a branch river square: those
  // are not drawn as rivers, and the arm would lead to nothing. A neighbour beyond the map keeps
  // the arm, so a river can run off the edge.
  auto arm = [&](int32_t bit, int32_t dx, int32_t dy) {
    if (!data.flag(x, y, bit)) return false;
    const int32_t nx = x + dx, ny = y + dy;
    return !(data.in_map(nx, ny) && data.flag(nx, ny, WORLD_SQUARE_HAS_RIVER) &&
             data.flag(nx, ny, WORLD_SQUARE_RIVER_BRANCH));
  };
  const uint8_t ch = joining_character(arm(WORLD_SQUARE_RIVER_NORTH, 0, -1), arm(WORLD_SQUARE_RIVER_SOUTH, 0, 1),
                                       arm(WORLD_SQUARE_RIVER_EAST, 1, 0), arm(WORLD_SQUARE_RIVER_WEST, -1, 0),
                                       flow >= 20000);
  if (!ch) return false;
  int8_t fg = 0, bg = 0, br = 0;
  colours(fg, bg, br);
  out = cell(ch, fg, bg, br);
  return true;
}

bool mode_shows_snow(int32_t mode) { return mode != WORLD_MAP_VIEW_EXPORT && (mode < 1 || mode > 5); }

// Declared early because the area drawer calls it before its definition at the end of the file;
// the unnamed namespace blocks there and here are one namespace.
void draw_travel_paths(const world_map_draw_optionsst &options, int32_t left, int32_t top, int32_t cw, int32_t ch,
                       int32_t x0, int32_t y0, int32_t width, int32_t height);

// The overview's sign of a site by its type and kind; 0 for none.
uint8_t overview_site_character(const world_sitest &site)
{
  // May be null; types 7, 8 and 10 then use the general sign at the end of their case.
  const site_type_detailsst *kind = site.type_details.get();
  switch (site.type) {
  case 0:
  case 3: return 234;
  case 1: return 227;
  case 2: return 7;
  case 4: return 140;
  case 5: return 35;
  case 6: return 88;
  case 7:
    if (kind && kind->lair_kind == SITE_LAIR_LABYRINTH) return 35;
    if (kind && kind->lair_kind == SITE_LAIR_SHRINE) return 143;
    return 7;
  case 8:
    if (kind && kind->stronghold_kind == SITE_STRONGHOLD_TOWER) return 73;
    if (kind && kind->stronghold_kind == SITE_STRONGHOLD_VODA) return 10;
    return 9;
  case 9: return 15;
  case 10:
    if (kind && (kind->monument_kind == SITE_MONUMENT_VAULT || kind->monument_kind == SITE_MONUMENT_MYSTERIOUS))
      return 254;
    return 48;
  default: return 0;
  }
}

// The first site in the overview cell's block of squares held by one of the
// chosen civilisations, drawn by its type.
bool overview_site_cell(const world_datast &data, int32_t x, int32_t y, int32_t cw, int32_t ch, bool parchment,
                        const std::vector<int32_t> &civilisations, world_map_cellst &out)
{
  // The block is centred on x, y and clipped to the map: with cw 4 and x 6 it covers 4 to 7.
  // draw_world_map_area starts at cw / 2 and steps by cw, so neighbouring blocks meet without
  // overlapping. overview_claim_cell and the cursor test use the same block, and the three must
  // change together.
  const int32_t x1 = std::max(x - cw / 2, 0), y1 = std::max(y - ch / 2, 0);
  const int32_t x2 = std::min(x - cw / 2 + cw, data.width), y2 = std::min(y - ch / 2 + ch, data.height);
  for (int32_t bx = x1; bx < x2; ++bx)
    for (int32_t by = y1; by < y2; ++by) {
      if (!data.flag(bx, by, WORLD_SQUARE_HAS_SITE)) continue;
      const world_sitest *site = data.get_square_display_site(bx, by);
      const historical_entityst *civilisation = site ? get_site_civilization(*site) : nullptr;
      // The list must be in ascending order for the binary search. The first site that passes
      // settles the block, even if its type has no sign.
      if (!civilisation || !std::binary_search(civilisations.begin(), civilisations.end(), civilisation->id)) continue;
      const uint8_t character = overview_site_character(*site);
      if (!character) return false;
      out = cell(character, 1, parchment ? 6 : 0, 1);
      return true;
    }
  return false;
}

}  // namespace

world_map_cellst draw_site_map_character(const world_sitest &site, bool parchment, int32_t mode)
{
  (void)mode;
  const uint8_t character = overview_site_character(site);
  if (!character) return {};
  if (parchment) return cell(character, 0, 6, 0);
  // The player's own site stands out in yellow.
  if (site.id == plotinfo.site_id && site.id != -1) return cell(character, 6, 0, 1);
  return cell(character, 7, 0, 1);
}

namespace {

// The kind of the relation `from` holds toward entity `to_id`, -1 for none.
int32_t relation_kind(const historical_entityst *from, int32_t to_id)
{
  if (!from) return -1;
  const std::vector<entity_diplomacy_statest *> &list = from->diplomacy_states;
  // The search needs the states sorted by other_entity_id and free of null entries; an entry out
  // of order could make an existing relation look absent.
  auto it = std::lower_bound(list.begin(), list.end(), to_id, [](const entity_diplomacy_statest *d, int32_t id) {
    return d->other_entity_id < id;
  });
  return it != list.end() && (*it)->other_entity_id == to_id ? (*it)->state : -1;
}

bool hostile_kind(int32_t kind) { return kind == 1 || kind == 5; }

// The entity's link to the site, or null; the links are kept by site id.
const entity_site_linkst *civ_site_link(const historical_entityst &entity, int32_t site_id)
{
  const std::vector<entity_site_linkst *> &links = entity.site_links;
  auto it = std::lower_bound(links.begin(), links.end(), site_id,
                             [](const entity_site_linkst *l, int32_t id) { return l->site_id < id; });
  return it != links.end() && (*it)->site_id == site_id ? *it : nullptr;
}

// Gathers for the caller the distinct entities whose symbol was drawn, in drawing order. Past the
// capacity further ones are dropped silently. Nothing here empties the list, so options used for a
// second draw keep the earlier entries.
void note_drawn_owner(world_map_draw_optionsst *options, int32_t id)
{
  if (!options || options->drawn_owner_count >= world_map_draw_optionsst::DRAWN_OWNER_CAPACITY) return;
  for (int32_t i = 0; i < options->drawn_owner_count; ++i)
    if (options->drawn_owners[i] == id) return;
  options->drawn_owners[options->drawn_owner_count++] = id;
}

// The keepstead's political map on a square claimed by a site: who holds
// the claiming site, seen from the player's government and civilisation;
// the site's own square carries the holder's sign, the rest of its claim a
// solid block in the holder's colour. False when the claiming site is gone.
bool political_cell(const world_datast &data, int32_t x, int32_t y, int32_t value, world_map_draw_optionsst *options,
                    world_map_cellst &out)
{
  // Values from 1000000000 up are a site id with that amount added: 1000000042 and 42 both mean
  // site 42.
  const int32_t site_id = value >= 1000000000 ? value - 1000000000 : value;
  const world_sitest *site = data.find_site(site_id);
  if (!site) return false;
  const historical_entityst *owner = get_site_owner(*site);
  if (!owner) {
    out = cell(88, 4, 4, 1);
    return true;
  }
  const bool here = data.get_square_display_site(x, y) == site;
  const historical_entityst *government = plotinfo.site_government;
  const historical_entityst *player_civ = find_entity_by_id(world.entities, plotinfo.civ_id);
  const historical_entityst *owner_civ = owner->get_civilization();
  const bool occupied = (owner->flags & 2u) != 0;
  // The cases from here on are tried in order and the first that fits returns, so a general case
  // moved up would hide the special ones after it.
  if (government && owner == government) {
    out = here ? get_entity_symbol(*government) : cell(219, 3, 0, 1);
    return true;
  }
  // Sites the player's civilisation holds under the same government as the
  // keepstead, or under a group that government rules.
  const entity_site_linkst *home = player_civ ? civ_site_link(*player_civ, plotinfo.site_id) : nullptr;
  // Stays -1 when the player's civilisation or its link to the keepstead is missing, or when the
  // link names another entity. That switches off the shared rule test below, and it also ensures
  // that player_civ is not null where the next line follows it.
  const int32_t ruler = home && home->entity_id == player_civ->id ? home->first_value : -1;
  const entity_site_linkst *claimed = ruler != -1 ? civ_site_link(*player_civ, site->id) : nullptr;
  if (claimed && government) {
    const int32_t governing = claimed->first_value;
    if (governing == ruler) {
      out = here ? get_entity_symbol(*government) : occupied ? cell(219, 5, 0, 1) : cell(219, 3, 0, 1);
      return true;
    }
    // A different governing entity still counts when the owner's civilisation records it as a
    // group of the player's civilisation under the same ruler.
    const entity_group_recordst *record =
        governing != -1 && owner_civ ? owner_civ->find_group_record(governing) : nullptr;
    if (record && record->civ_id == plotinfo.civ_id && record->government_id == ruler) {
      out = here ? get_entity_symbol(*government) : cell(219, 3, 0, 0);
      return true;
    }
  }
  if (government && relation_kind(government, owner->id) == 3) {
    if (owner_civ && owner_civ->id == plotinfo.civ_id && occupied) out = here ? cell(79, 0, 5, 0) : cell(219, 5, 0, 0);
    else out = here ? cell(84, 0, 7, 0) : cell(219, 7, 0, 0);
    return true;
  }
  // The first link carrying this flag decides alone: if it leads to the player's site the square
  // is marked, and if it leads elsewhere the loop stops without looking further.
  for (const entity_site_linkst *link : owner->site_links)
    if (link && (link->flags & 8)) {
      if (link->site_id == plotinfo.site_id && plotinfo.site_id != -1) {
        out = here ? cell(69, 0, 2, 0) : cell(219, 2, 0, 0);
        return true;
      }
      break;
    }
  if (here) {
    // The civilisation's symbol stands in for its member entities, and the id noted is that of the
    // symbol shown rather than of the owner.
    const historical_entityst *shown = owner_civ ? owner_civ : owner;
    out = get_entity_symbol(*shown);
    note_drawn_owner(options, shown->id);
    return true;
  }
  if (owner_civ && owner_civ->id == plotinfo.civ_id && plotinfo.civ_id != -1) {
    out = cell(219, 1, 0, 1);
    return true;
  }
  // Four pairs are tried, the player's civilisation and government each against the owner and its
  // civilisation, and one hostile relation is enough. The relation is read as held by the player's
  // side. A missing player entity yields -1, which is not hostile.
  bool hostile = false;
  for (const historical_entityst *from : {player_civ, government})
    for (const historical_entityst *to : {owner_civ, owner})
      if (to) hostile = hostile || hostile_kind(relation_kind(from, to->id));
  out = hostile ? cell(219, 4, 0, 1) : cell(219, 2, 0, 1);
  return true;
}

// The clouds over a square whose sky is in sight, by its cumulus, cirrus
// and stratus; the heavy clouds blink between their kinds.
bool cloud_cell(uint16_t sky, uint32_t tick, world_map_cellst &out)
{
  const uint32_t t = tick % 500;
  // Bits 2 and 3 hold cumulus, bit 4 cirrus, bits 5 and 6 stratus: a sky of 44 gives cumulus 3,
  // cirrus 0 and stratus 1. Such a square shows character 20 for the first 250 ticks of each 500
  // and character 219 for the rest.
  const int32_t cumulus = (sky >> 2) & 3, cirrus = (sky >> 4) & 1, stratus = (sky >> 5) & 3;
  if (stratus > 0) {
    if (t < 250 && cumulus == 3) out = cell(20, 0, 0, 1);
    else if (stratus == 3) out = cell(219, 0, 0, 1);
    else if (stratus == 2) out = cell(219, 7, 0, 0);
    else out = cell(219, 7, 0, 1);
    return true;
  }
  // Cirrus alone is steady; together with cumulus it takes the second half of the period and
  // leaves the first to the cumulus below.
  if (cirrus && (t >= 250 || cumulus == 0)) {
    out = cell(240, 7, 0, 1);
    return true;
  }
  if (cumulus == 3) out = cell(20, 0, 0, 1);
  else if (cumulus == 2) out = cell(225, 7, 0, 0);
  else if (cumulus == 1) out = cell(224, 7, 0, 1);
  else return false;
  return true;
}

// The sign of the first owner of the square, cycling through several: the
// first for half a second, then the others in equal slices.
bool owner_cell(const world_datast &data, int32_t x, int32_t y, const world_map_draw_optionsst &options, uint32_t tick,
                world_map_cellst &out)
{
  const int32_t biome = data.get_biome_type(x, y);
  if (biome >= 27 && biome <= 47) return false;
  world_map_id_setst owners;
  collect_square_owners(*options.owner_source->grid, x, y, owners);
  // Replaces each owner by its civilisation. The sorted set drops repeats, so two groups of one
  // civilisation take one slice of the cycle; entities without a civilisation drop out.
  if (options.flags & WORLD_MAP_OPTION_OWNER_CIVILISATIONS) {
    world_map_id_setst civilisations;
    for (int32_t i = 0; i < owners.count; ++i) {
      const historical_entityst *entity = find_entity_by_id(world.entities, owners.ids[i]);
      const historical_entityst *civilisation = entity ? entity->get_civilization() : nullptr;
      if (civilisation) insert_sorted_id(civilisation->id, civilisations);
    }
    owners = civilisations;
  }
  if (owners.count == 0) return false;
  const uint32_t t = tick % 1000;
  // With four owners index 0 shows for t 0 to 499 and the rest share the other 500: t 500 gives 0
  // * 3 / 500 + 1 = 1, t 700 gives 200 * 3 / 500 + 1 = 2, and t 999 gives 3.
  const int32_t index = t < 500 || owners.count == 1 ? 0 : int32_t((t - 500) * uint32_t(owners.count - 1) / 500) + 1;
  const historical_entityst *entity = find_entity_by_id(world.entities, owners.ids[std::min(index, owners.count - 1)]);
  out = entity ? get_entity_symbol(*entity) : cell(88, 4, 4, 1);
  return true;
}

bool listed_site(const world_map_draw_optionsst *options, int32_t id)
{
  // Without the flag every site passes; with the flag but no owner source none does. site_ids must
  // be sorted, as make_world_owner_source leaves them.
  if (!options || !(options->flags & WORLD_MAP_OPTION_LISTED_SITES_ONLY)) return true;
  if (!options->owner_source) return false;
  const std::vector<int32_t> &ids = options->owner_source->site_ids;
  return std::binary_search(ids.begin(), ids.end(), id);
}

// The square's cell; `ends` is set when the square shows nothing further
// and takes no cursor (the travel map beyond sight).
world_map_cellst area_square_cell(const world_datast &data, int32_t x, int32_t y, int32_t mode, bool parchment,
                             bool early_generation, uint32_t tick, int32_t focus_x, int32_t focus_y,
                             world_map_draw_optionsst *options, bool &ends)
{
  // Layers are tried from the top down and the first with something to show returns: claims,
  // political colours, clouds, fog, sites, owners, armies, roads, peaks, lakes, rivers and last
  // the terrain. Moving a step changes what hides what.
  ends = false;
  world_map_cellst out;
  if (!data.in_map(x, y)) return out;
  const world_squarest &sq = data.square(x, y);
  const int16_t *v = sq.values;
  const int32_t evil = v[WORLD_SQUARE_EVILNESS];
  const int32_t score = sq.site_score_value();

  // The overview is left out here because overview_claim_cell judges a whole block for it.
  if (options && (options->flags & WORLD_MAP_OPTION_CLAIMS) && mode != WORLD_MAP_VIEW_OVERVIEW && score >= 0)
    return cell(88, score >= 10000000 ? 2 : 4, 0, 1);

  if (mode == WORLD_MAP_VIEW_POLITICAL && score != -1 && political_cell(data, x, y, score, options, out)) return out;

  if (mode == WORLD_MAP_VIEW_TRAVEL) {
    if (sq.flags.is_set(WORLD_SQUARE_IN_FAR_VIEW) && adventure.travel_show_clouds && cloud_cell(sq.sky, tick, out))
      return out;
    // Fog over the squares in sight.
    if (sq.flags.is_set(WORLD_SQUARE_IN_VIEW)) {
      const uint32_t t = tick % 500;
      const int32_t dx = std::abs(x - focus_x), dy = std::abs(y - focus_y);
      const bool discovered = sq.flags.is_set(WORLD_SQUARE_DISCOVERED);
      const int32_t fog = data.get_fog_level(x, y);
      // In the first half of each 500 ticks fog shows as character 175 + fog, so level 2 is 177.
      // In the second half it lifts within one square of the focus, and within two for level 1;
      // farther off a discovered square shows its map in parchment and an undiscovered one stays
      // fogged.
      if (!(dx <= 1 && dy <= 1 && t >= 250) && fog > 0) {
        const bool spared = fog == 1 && dx <= 2 && dy <= 2 && t >= 250;
        if (!spared) {
          if (t < 250 || !discovered) return cell(uint8_t(175 + fog), 7, 0, 1);
          parchment = true;
        }
      }
    }
    if (!sq.flags.is_set(WORLD_SQUARE_DISCOVERED) && !sq.flags.is_set(WORLD_SQUARE_IN_VIEW)) {
      ends = true;
      return out;
    }
  }

  // A site draws itself; the overview marks only the chosen civilisations'
  // sites, by blocks of squares (the caller's step).
  if (sq.flags.is_set(WORLD_SQUARE_HAS_SITE) && mode != WORLD_MAP_VIEW_OVERVIEW)
    if (const world_sitest *site = data.get_square_display_site(x, y))
      if (listed_site(options, site->id)) {
        // A site type without a sign yields an undrawn cell, and the square then falls through to
        // the layers below.
        out = draw_site_map_character(*site, parchment, mode);
        if (out.drawn) return out;
      }

  if (options && options->owner_source && options->owner_source->grid && (options->flags & WORLD_MAP_OPTION_PARCHMENT) &&
      owner_cell(data, x, y, *options, tick, out))
    return out;

  // An army in sight on the travel map, by its number of members.
  if (mode == WORLD_MAP_VIEW_TRAVEL && sq.flags.is_set(WORLD_SQUARE_ARMIES_SHOWN) &&
      sq.flags.is_set(WORLD_SQUARE_IN_VIEW))
    for (const armyst *army : world.armies) {
      // Army positions count 48 steps to a map square, so pos_x 100 lies in column 2. The first
      // army in the list that fits gives the sign: 30 members draw character 61.
      if (!army || army->pos_x / 48 != x || army->pos_y / 48 != y || army->members.empty()) continue;
      if (army->flags.is_set(0) || army->flags.is_set(1)) continue;
      const size_t members = army->members.size();
      return cell(members < 25 ? 45 : members < 100 ? 61 : 240, 7, 0, 0);
    }

  if (sq.flags.is_set(WORLD_SQUARE_HAS_CONSTRUCTION) && mode != WORLD_MAP_VIEW_OVERVIEW &&
      road_cell(data, x, y, parchment, out))
    return out;

  if (sq.flags.is_set(WORLD_SQUARE_IS_PEAK)) {
    const bool snow = v[WORLD_SQUARE_SNOW_COVER] > 0 && mode_shows_snow(mode);
    const int32_t top = early_generation ? 400 : 250;
    int8_t fg = 7, br = 0, bg = 0;
    // Evilness decides first, so in this chain snow matters only for values from 33 to 65.
    // Parchment then replaces the result, and a peak with flag 0 set is recoloured last.
    if (evil >= 95) fg = 5, br = 1;
    else if (evil >= 66) fg = 5;
    else if (evil < 33) fg = 6, br = 1;
    else if (snow) fg = v[WORLD_SQUARE_ELEVATION] == top ? 3 : 7, br = 1;
    if (parchment) fg = 0, bg = 6, br = 0;
    const mountain_peakst *peak = data.find_peak_at(x, y);
    if (peak && peak->flags.is_set(0)) {
      if (parchment) fg = 4, bg = 6, br = 0;
      else if (snow) fg = 4, br = 0;
      else fg = 4, br = 1;
    }
    return cell(94, fg, bg, br);
  }

  if (sq.flags.is_set(WORLD_SQUARE_IS_LAKE)) {
    if (parchment) return cell(126, 1, 6, 0);
    if (evil >= 95) return cell(126, 4, 0, 0);
    if (evil >= 66) return cell(126, 6, 0, 0);
    if (evil < 33) return cell(126, 3, 0, 1);
    return cell(126, 1, 0, 1);
  }

  // Branch rivers, a temperature of -5 or lower, the overview and early generation fall through to
  // the terrain, as does a river that river_cell declines.
  if (sq.flags.is_set(WORLD_SQUARE_HAS_RIVER) && !sq.flags.is_set(WORLD_SQUARE_RIVER_BRANCH) &&
      v[WORLD_SQUARE_TEMPERATURE] > -5 && mode != WORLD_MAP_VIEW_OVERVIEW && !early_generation &&
      river_cell(data, x, y, parchment, out))
    return out;

  square_appearance_argsst args;
  args.moisture = v[WORLD_SQUARE_VEGETATION];
  args.parchment = parchment;
  args.early_generation = early_generation;
  args.view_mode = mode;
  const square_appearancest look = get_square_terrain_appearance(data, x, y, args);
  if (look.drawn) out = cell(look.character, look.foreground, look.background, look.bright);
  return out;
}

// The overview's claim mark for a cell's block: green when any square is a
// full match, red when any has a score at all.
bool overview_claim_cell(const world_datast &data, int32_t x, int32_t y, int32_t cw, int32_t ch, world_map_cellst &out)
{
  const int32_t x1 = std::max(x - cw / 2, 0), y1 = std::max(y - ch / 2, 0);
  const int32_t x2 = std::min(x - cw / 2 + cw, data.width), y2 = std::min(y - ch / 2 + ch, data.height);
  bool any = false, full = false;
  for (int32_t bx = x1; bx < x2; ++bx)
    for (int32_t by = y1; by < y2; ++by) {
      const int32_t score = data.square(bx, by).site_score_value();
      any = any || score >= 0;
      full = full || score >= 10000000;
    }
  if (!any) return false;
  out = cell(88, full ? 2 : 4, 0, 1);
  return true;
}

}  // namespace

world_map_cellst world_map_square_cell(const world_datast &data, int32_t x, int32_t y, int32_t mode, bool parchment,
                                       bool early_generation, uint32_t tick, int32_t focus_x, int32_t focus_y)
{
  return world_map_square_cell(data, x, y, mode, parchment, early_generation, tick, focus_x, focus_y, nullptr);
}

world_map_cellst world_map_square_cell(const world_datast &data, int32_t x, int32_t y, int32_t mode, bool parchment,
                                       bool early_generation, uint32_t tick, int32_t focus_x, int32_t focus_y,
                                       world_map_draw_optionsst *options)
{
  // The mark matters to the cursor in draw_world_map_area; a caller asking for a single cell does
  // not get it.
  bool ends = false;
  return area_square_cell(data, x, y, mode, parchment, early_generation, tick, focus_x, focus_y, options, ends);
}

int32_t insert_sorted_id(int32_t id, world_map_id_setst &set)
{
  int32_t *end = set.ids + set.count;
  int32_t *at = std::lower_bound(set.ids, end, id);
  // Returns the index taken, or -1 for an id already present or a full set. Putting 5 into 3, 8
  // moves 8 up one place and returns 1; the capacity test must come before the move, which writes
  // one past the old end.
  if ((at != end && *at == id) || set.count >= world_map_id_setst::CAPACITY) return -1;
  std::move_backward(at, end, end + 1);
  *at = id;
  ++set.count;
  return int32_t(at - set.ids);
}

void collect_square_owners(const entity_presence_grid &grid, int32_t x, int32_t y, world_map_id_setst &set)
{
  if (x < 0 || y < 0) return;
  const entity_presence_cell *c = grid.cell_of(int16_t(x), int16_t(y));
  if (!c) return;
  // A grid cell spans 16 by 16 squares with one byte for each: x 18, y 5 gives 2 * 16 + 5 = 37.
  // Each layer's block holds eight entities, one bit apiece, so bit 2 of layer 1 stands for
  // entity_ids[10].
  const size_t byte = size_t((x & 15) * 16 + (y & 15));
  for (size_t layer = 0; layer < c->blocks.size(); ++layer) {
    if (!c->blocks[layer]) continue;
    const uint8_t bits = (*c->blocks[layer])[byte];
    for (size_t k = 0; k < 8; ++k) {
      const size_t index = layer * 8 + k;
      if ((bits >> k) & 1 && index < c->entity_ids.size()) insert_sorted_id(c->entity_ids[index], set);
    }
  }
}

world_map_cellst get_entity_symbol(const historical_entityst &entity)
{
  // The shortest list sets the limit, so one index is valid in all five.
  const size_t n = std::min({entity.map_symbol_excluded.size(), entity.map_symbol_glyphs.size(),
                             entity.map_symbol_colours[0].size(), entity.map_symbol_colours[1].size(),
                             entity.map_symbol_colours[2].size()});
  std::vector<size_t> candidates;
  for (size_t i = 0; i < n; ++i)
    if (entity.map_symbol_excluded[i] == 0) candidates.push_back(i);
  // With no usable symbol the same mark is used as for an unknown entity, and the modulo below is
  // kept from dividing by zero. Otherwise id 7 with three candidates takes 7 % 3 = 1, the second
  // of them.
  if (candidates.empty()) return cell(88, 4, 4, 1);
  // Drawing draws nothing from the game's random numbers: the entity's id
  // picks among its symbols.
  const size_t chosen = candidates[size_t(uint32_t(entity.id)) % candidates.size()];
  return cell(entity.map_symbol_glyphs[chosen], int8_t(entity.map_symbol_colours[0][chosen] & 7),
              int8_t(entity.map_symbol_colours[1][chosen] & 7), int8_t(entity.map_symbol_colours[2][chosen] != 0));
}

world_map_owner_sourcest make_world_owner_source(const world_datast &data)
{
  world_map_owner_sourcest source;
  // The source points into data and must not outlive it. The pointer is set only when the
  // territory grid has columns, and area_square_cell skips the owner layer without it.
  if (!data.territory_grid.columns.empty()) source.grid = &data.territory_grid;
  for (const world_sitest *site : data.sites)
    if (site && get_site_owner(*site)) source.site_ids.push_back(site->id);
  std::sort(source.site_ids.begin(), source.site_ids.end());
  return source;
}

void draw_world_map_area(const world_datast &data, int16_t cx, int16_t cy, int32_t x0, int32_t y0, int32_t width,
                         int32_t height, bool no_cursor, int32_t mode, bool early_generation,
                         world_map_draw_optionsst *options)
{
  if (data.width <= 0 || data.height <= 0 || width < 1 || height < 1) return;
  int32_t cw = 1, ch = 1;
  if (mode == WORLD_MAP_VIEW_OVERVIEW) {
    // Fits the map less one square into the width, rounding up: 129 squares on 80 columns give
    // (127 + 80) / 80 = 2 squares to a cell. A single column uses plain division instead, and the
    // clamp below keeps the step from becoming 0, which would stall the loops.
    cw = width < 2 ? data.width / width : (data.width - 2 + width) / width;
    ch = width < 2 ? data.height / height : (data.height - 2 + height) / height;
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
  }
  int32_t left = 0, top = 0;
  // The overview starts in the middle of the first block so that the block begins at square 0. The
  // export and keepstead views take cx, cy as the top left corner; the others centre on it.
  if (mode == WORLD_MAP_VIEW_OVERVIEW) {
    left = cw / 2;
    top = ch / 2;
  } else if (mode == WORLD_MAP_VIEW_EXPORT || mode == WORLD_MAP_VIEW_KEEPSTEAD) {
    left = cx;
    top = cy;
  } else {
    left = cx - width / 2;
    top = cy - height / 2;
  }
  // The modes listed start plain and others start as parchment. The option can force parchment on
  // but not off, and the travel view decides again for each square.
  static constexpr int32_t PLAIN_MODES[] = {1, 2, 3, 4, 5, 7, 18, 23};
  bool parchment = std::find(std::begin(PLAIN_MODES), std::end(PLAIN_MODES), mode) == std::end(PLAIN_MODES);
  if (options && (options->flags & WORLD_MAP_OPTION_PARCHMENT)) parchment = true;
  const uint32_t tick = get_tick_count();
  const bool cursor_shown = !no_cursor && tick % 500 < 250;
  int32_t cursor_column = -1, cursor_row = -1;

  // A centred view can begin left of or above the map; those positions are skipped but still
  // count, so square 0 keeps its proper place. With left -5 and a step of 1, x 0 lands in column
  // x0 + 5.
  for (int32_t x = left; x < left + width * cw && x < data.width; x += cw) {
    if (x < 0) continue;
    for (int32_t y = top; y < top + height * ch && y < data.height; y += ch) {
      if (y < 0) continue;
      const int32_t column = (x - left) / cw + x0, row = (y - top) / ch + y0;
      const world_squarest &sq = data.square(x, y);
      bool square_parchment = parchment;
      if (mode == WORLD_MAP_VIEW_TRAVEL) {
        if (!sq.flags.is_set(WORLD_SQUARE_DISCOVERED) && !sq.flags.is_set(WORLD_SQUARE_IN_VIEW) &&
            !sq.flags.is_set(WORLD_SQUARE_IN_FAR_VIEW))
          continue;
        square_parchment = !sq.flags.is_set(WORLD_SQUARE_IN_VIEW);
      }
      if (mode == WORLD_MAP_VIEW_ADVENTURE_LOG && !sq.flags.is_set(WORLD_SQUARE_DISCOVERED)) continue;
      world_map_cellst look;
      bool ends = false;
      const bool overview = mode == WORLD_MAP_VIEW_OVERVIEW;
      // The two empty branches have done their work in the condition, which fills look. Claims win
      // over sites, and the square itself is asked for when neither has anything.
      if (overview && options && (options->flags & WORLD_MAP_OPTION_CLAIMS) &&
          overview_claim_cell(data, x, y, cw, ch, look)) {
      } else if (overview && options && options->civilisation_ids &&
                 overview_site_cell(data, x, y, cw, ch, square_parchment, *options->civilisation_ids, look)) {
      } else {
        look = area_square_cell(data, x, y, mode, square_parchment, early_generation, tick, cx, cy, options, ends);
      }
      if (look.drawn) {
        gps.set_cursor(row, column);
        gps.set_color(look.foreground, look.background, look.bright != 0);
        gps.put_char(look.character, 1);
      }
      // The travel map shows nothing more of a square neither seen nor in sight.
      if (ends) continue;
      if (!cursor_shown) continue;
      // In the overview the cursor belongs to the block that holds cx, cy, since the exact square
      // may not be one that the loop visits.
      const bool focus = mode == WORLD_MAP_VIEW_OVERVIEW
                             ? cx >= x - cw / 2 && cx < x - cw / 2 + cw && cy >= y - ch / 2 && cy < y - ch / 2 + ch
                             : x == cx && y == cy;
      if (!focus) continue;
      static constexpr int32_t X_MODES[] = {1, 2, 3, 4, 5, 8, 23, 24};
      const bool x_mark = std::find(std::begin(X_MODES), std::end(X_MODES), mode) != std::end(X_MODES) ||
                          (options && options->owner_source);
      gps.set_cursor(row, column);
      gps.set_color(x_mark ? 6 : 7, 0, x_mark);
      gps.put_char(x_mark ? 88 : 64, 1);
      // Kept so that the map marks and travel lines drawn later leave the cursor visible.
      cursor_column = column;
      cursor_row = row;
    }
  }
  if (!options) return;

  // A square's cell, false outside the view.
  auto cell_of = [&](int32_t sx, int32_t sy, int32_t &column, int32_t &row) {
    // Tested before dividing, because division rounds toward zero: with cw 4 a square one left of
    // the view would give -1 / 4 = 0 and land in the first column.
    if (sx < left || sy < top) return false;
    column = (sx - left) / cw + x0;
    row = (sy - top) / ch + y0;
    return column < x0 + width && row < y0 + height;
  };
  auto put = [&](int32_t column, int32_t row, uint8_t character, int32_t fg, int32_t bg, int32_t bright) {
    gps.set_cursor(row, column);
    gps.set_color(int8_t(fg), int8_t(bg), bright != 0);
    gps.put_char(character, 1);
  };
  auto on_cursor = [&](int32_t column, int32_t row) { return column == cursor_column && row == cursor_row; };

  if ((options->flags & WORLD_MAP_OPTION_MAP_MARKS) && tick % 1000 < 500)
    for (const world_map_markst &mark : data.map_marks) {
      int32_t column = 0, row = 0;
      if (!cell_of(mark.x, mark.y, column, row) || on_cursor(column, row)) continue;
      // The colour packs brightness above the eight base colours: 12 gives foreground 4 and bright
      // 1.
      put(column, row, mark.character, mark.colour % 8, mark.background, mark.colour / 8);
    }

  // The travel paths up to the one being followed.
  if (options->paths) draw_travel_paths(*options, left, top, cw, ch, x0, y0, width, height);

  if (const world_map_linesst *lines = options->travel_lines) {
    const uint32_t pulse = tick / 300;
    const int32_t right = left + width * cw - 1, bottom = top + height * ch - 1;
    for (const world_map_linesst::linest &line : lines->lines) {
      // Skips a line whose bounding box misses the view, which saves tracing it; lines that pass
      // are still tested point by point.
      if (std::max(line.x1, line.x2) < left || std::min(line.x1, line.x2) > right ||
          std::max(line.y1, line.y2) < top || std::min(line.y1, line.y2) > bottom)
        continue;
      // The traced points are read from the shared world.path_state, so they must be used before
      // the next line is computed.
      compute_line_2d(world, int16_t(line.x1), int16_t(line.y1), int16_t(line.x2), int16_t(line.y2));
      const point_bufferst &buffer = world.path_state.points();
      const int32_t n = buffer.count[0];
      for (int32_t k = 0; k < n; ++k) {
        int32_t column = 0, row = 0;
        if (!cell_of(buffer.entries[0][k].x, buffer.entries[0][k].y, column, row) || on_cursor(column, row)) continue;
        // The last point shows steadily, and up to three dots run along the rest: with n 10 and
        // tick 1500 the pulse is 5 and points 4, 5 and 6 are lit. An n of 0 never enters the loop,
        // so the modulo has no zero divisor.
        if (k == n - 1) put(column, row, line.end_character, line.foreground, line.background, line.bright);
        else if (std::abs(k - int32_t(pulse % uint32_t(n))) <= 1)
          put(column, row, 250, line.foreground, line.background, line.bright);
      }
    }
    for (const world_map_linesst::pointst &point : lines->points) {
      int32_t column = 0, row = 0;
      if (!cell_of(point.x, point.y, column, row) || on_cursor(column, row)) continue;
      put(column, row, point.character, point.foreground, point.background, point.bright);
    }
  }
}

// A full list refuses the line and returns false, which bounds the work of a frame.
bool world_map_linesst::add_line(const linest &line)
{
  if (lines.size() >= CAPACITY) return false;
  lines.push_back(line);
  return true;
}

// Points are counted apart from lines against the same capacity, so a full list of lines does not
// stop them.
bool world_map_linesst::add_point(const pointst &point)
{
  if (points.size() >= CAPACITY) return false;
  points.push_back(point);
  return true;
}

namespace {

void draw_travel_paths(const world_map_draw_optionsst &options, int32_t left, int32_t top, int32_t cw, int32_t ch,
                       int32_t x0, int32_t y0, int32_t width, int32_t height)
{
  const std::vector<world_map_pathst> &paths = *options.paths;
  // Paths before the current one are drawn whatever current_point is, later ones not at all; a
  // current_path of -1 draws nothing.
  for (int32_t p = 0; p < int32_t(paths.size()) && p <= options.current_path; ++p) {
    const world_map_pathst &path = paths[size_t(p)];
    // The last point is left out and at most 64 are considered, so a path of 10 points draws
    // indexes 0 to 8. On the current path current_point can shorten it further: 4 draws 0 to 3,
    // with 3 bright.
    int32_t n = std::min(path.count, 64) - 1;
    if (p == options.current_path) n = std::min(n, options.current_point);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t column = (path.x[k] - left) / cw + x0, row = (path.y[k] - top) / ch + y0;
      if (path.x[k] < left || path.y[k] < top || column >= x0 + width || row >= y0 + height) continue;
      const bool last = p == options.current_path && k == n - 1;
      gps.set_cursor(row, column);
      gps.set_color(4, 0, last);
      gps.put_char(19, 1);
    }
  }
}

}  // namespace
