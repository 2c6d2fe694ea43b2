// The graphics-mode world map: the frame, the per-square pass, the
// drawn-style picker, the square terrain with its big sprites and the site
// markers.

#include "worldgen/graphic_world_map.h"

#include <algorithm>

#include "defs/geology_vocab.h"
#include "history/entity.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "platform/tick.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "worldgen/graphic_world_map_edges.h"
#include "worldgen/graphic_world_map_overlays.h"
#include "worldgen/graphic_world_map_water.h"
#include "worldgen/map_draw_params.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_map_area.h"
#include "worldgen/world_map_marks.h"
#include "worldgen/world_map_terrain.h"

namespace {

// The texture a graphics token filled, 0 when it names no slot.
int32_t token_texture(const char *name)
{
  const texture_tokenst *token = find_texture_token(name);
  return token ? gps.texture_indices.slot[token->first] : 0;
}


// The drawn kind of a biome, -1 for the pools and rivers that draw nothing.
int32_t drawn_kind_of_biome(const world_datast &data, int32_t x, int32_t y, int32_t biome)
{
  // Several biomes share one picture: swamps are drawn as broadleaf forest and tundra as
  // grassland. Only the open grass, savanna and shrub biomes look further than the biome number.
  switch (biome) {
  case BIOME_TYPE_MOUNTAIN: return MAP_DRAWN_KIND_MOUNTAINS;
  case BIOME_TYPE_GLACIER: return MAP_DRAWN_KIND_GLACIER;
  case BIOME_TYPE_TUNDRA: return MAP_DRAWN_KIND_GRASSLAND;
  case BIOME_TYPE_SWAMP_TEMPERATE_FRESHWATER:
  case BIOME_TYPE_SWAMP_TEMPERATE_SALTWATER:
  case BIOME_TYPE_SWAMP_TROPICAL_FRESHWATER:
  case BIOME_TYPE_SWAMP_TROPICAL_SALTWATER:
  case BIOME_TYPE_SWAMP_MANGROVE:
  case BIOME_TYPE_FOREST_TEMPERATE_BROADLEAF:
  case BIOME_TYPE_FOREST_TROPICAL_DRY_BROADLEAF:
  case BIOME_TYPE_FOREST_TROPICAL_MOIST_BROADLEAF: return MAP_DRAWN_KIND_FOREST_BROADLEAF;
  case BIOME_TYPE_MARSH_TEMPERATE_FRESHWATER:
  case BIOME_TYPE_MARSH_TEMPERATE_SALTWATER:
  case BIOME_TYPE_MARSH_TROPICAL_FRESHWATER:
  case BIOME_TYPE_MARSH_TROPICAL_SALTWATER: return MAP_DRAWN_KIND_MARSH;
  case BIOME_TYPE_FOREST_TAIGA:
  case BIOME_TYPE_FOREST_TEMPERATE_CONIFER:
  case BIOME_TYPE_FOREST_TROPICAL_CONIFER: return MAP_DRAWN_KIND_FOREST_CONIFER;
  case BIOME_TYPE_GRASSLAND_TEMPERATE:
  case BIOME_TYPE_SAVANNA_TEMPERATE:
  case BIOME_TYPE_SHRUBLAND_TEMPERATE:
  case BIOME_TYPE_GRASSLAND_TROPICAL:
  case BIOME_TYPE_SAVANNA_TROPICAL:
  case BIOME_TYPE_SHRUBLAND_TROPICAL:
    // Drainage splits open land into flat and hilly: 49 is drawn as grassland, 50 as hills.
    return data.value(x, y, WORLD_SQUARE_DRAINAGE) < 50 ? MAP_DRAWN_KIND_GRASSLAND : MAP_DRAWN_KIND_HILLS;
  case BIOME_TYPE_DESERT_BADLAND: return MAP_DRAWN_KIND_DESERT_BADLANDS;
  case BIOME_TYPE_DESERT_ROCK: return MAP_DRAWN_KIND_DESERT_ROCK;
  case BIOME_TYPE_DESERT_SAND: return MAP_DRAWN_KIND_DESERT_SAND;
  default: return world_biome_is_ocean(biome) || world_biome_is_lake(biome) ? MAP_DRAWN_KIND_OCEAN : -1;
  }
}

// The world feature pieces are cut per picture in the order plain, evil,
// evil and savage, good, good and savage; the flavours count plain, evil
// and savage, evil, good and savage, good.
constexpr int32_t PIECE_FLAVOUR[5] = {0, 2, 1, 4, 3};
// Forest kinds (tropical moist, tropical dry, temperate broadleaf, taiga,
// temperate conifer, tropical conifer) by their place among the pictures.
constexpr int32_t PIECE_FOREST[6] = {5, 6, 7, 10, 9, 8};

// The first piece of variant v of feature picture f (five flavours each).
int32_t feature_piece(int32_t picture, int32_t flavour, int32_t variant)
{
  // Slots nest as picture, flavour, variant, piece: 9 pieces to a variant, 8 variants to a
  // flavour, 5 flavours to a picture. Picture 5, flavour 1 and variant 3 give ((25 + 2) * 8 + 3) *
  // 9 = 1971 past the base. The flavour must be 0 to 4 and the variant 0 to 7, or the result lands
  // in another picture's pieces.
  return TS_WORLD_FEATURE_PIECES + ((picture * 5 + PIECE_FLAVOUR[flavour]) * 8 + variant) * 9;
}

// Row by row from the north-west; the cursor ends on the centre's cell.
void put_big_sprite(world_layer_bufferst &buffer, int32_t first_piece)
{
  // Each of the nine positions has its own layer, so the sprites of adjoining squares can overlap:
  // a cell holds its own centre piece next to, say, the north-west piece of the square to its
  // south-east.
  static constexpr int PIECE_LAYER[9] = {WORLD_SPRITE_NW, WORLD_SPRITE_N,  WORLD_SPRITE_NE,
                                         WORLD_SPRITE_W,  WORLD_SPRITE_C,  WORLD_SPRITE_E,
                                         WORLD_SPRITE_SW, WORLD_SPRITE_S,  WORLD_SPRITE_SE};
  const int32_t row = buffer.cursor_row, column = buffer.cursor_column;
  for (int32_t q = 0; q < 9; ++q) {
    // For q = 5 this is the same row and one column to the right, matching WORLD_SPRITE_E in the
    // table. The table order and this arithmetic must change together.
    buffer.set_cursor(row - 1 + q / 3, column - 1 + q % 3);
    buffer.set_fixed(PIECE_LAYER[q], gps.texture_indices.slot[first_piece + q]);
  }
  // Callers go on writing to the square after the sprite, so the cursor has to be back on its
  // cell.
  buffer.set_cursor(row, column);
}

int32_t site_population_count(const world_sitest &site)
{
  // Residents listed one by one are added to the counts of those population entries whose link_id
  // is -1; other entries are left out. The sum is kept in 64 bits and capped at INT32_MAX, so
  // large counts cannot wrap to a negative number.
  int64_t total = int64_t(site.resident_nemesis_ids.size());
  for (const site_population_entryst &entry : site.population_entries)
    if (entry.link_id == -1) total += entry.count;
  return total > INT32_MAX ? INT32_MAX : int32_t(total);
}

// An owner flag: the owner keeps the site whatever its population.
constexpr uint32_t ENTITY_KEEPS_SITES = 1u << 26;

}  // namespace

void set_drawn_variant(world_layer_bufferst &buffer, int32_t kind, int32_t x, int32_t y)
{
  // A kind outside the range of drawn lists, -1 included, draws nothing.
  if (kind < 0 || kind >= TL_MAP_DRAWN_LAST_ - TL_MAP_DRAWN + 1) return;
  const std::vector<int32_t> &variants = gps.texture_indices.list[TL_MAP_DRAWN + kind];
  // An empty list must stop here, as its size is the divisor below.
  if (variants.empty()) return;
  // The seed depends only on kind and square, so a square keeps its variant from one frame to the
  // next. Kind 2 at x 7, y 30 gives (20000 + 30) * 10000 + 7 = 200300007; coordinates below 10000
  // never share a seed.
  const int64_t seed = (10000 * int64_t(kind) + y) * 10000 + x;
  const int32_t texture = variants[map_hash(seed) % uint32_t(variants.size())];
  // The background goes on the base layer and other kinds on WORLD_DRAWN, so a symbol can stand on
  // a background drawn in the same cell.
  if (kind == MAP_DRAWN_KIND_BACKGROUND) buffer.set_base(texture);
  else buffer.set_fixed(WORLD_DRAWN, texture);
}

void draw_world_square_terrain(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y,
                               bool drawn_style, bool early_phase)
{
  if (!data.in_map(x, y)) return;
  const int32_t moisture = data.value(x, y, WORLD_SQUARE_VEGETATION);
  if (drawn_style) {
    const int32_t biome = early_phase ? data.get_biome_type_no_lake(x, y)
                                      : data.get_biome_type_with_moisture(x, y, moisture);
    const int32_t kind = drawn_kind_of_biome(data, x, y, biome);
    if (kind >= 0) set_drawn_variant(buffer, kind, x, y);
    return;
  }
  // The square stands for its own tile here, and -1 is passed where the embark-area map gives a
  // tile's elevation.
  const square_terrain_pickst pick = pick_square_terrain(data, x, y, moisture, x, y, early_phase, -1);
  // Leaving here keeps the terrain class as it was, which is 0 when draw_world_map is the caller.
  if (pick.texture_slot < 0) return;
  buffer.set_base(gps.texture_indices.slot[pick.texture_slot]);
  // A mountain pick wins over a forest one, so a square gets at most one big sprite from this
  // function.
  if (pick.mountain >= 0) {
    // These are the multipliers draw_world_peak uses, so both derive a square's variant from the
    // same seed.
    const int32_t v = int32_t(map_hash(int64_t(x) * 372 + int64_t(y) * 534000) & 7);
    put_big_sprite(buffer, feature_piece(pick.mountain, pick.flavour, v));
  } else if (pick.forest >= 0 && pick.forest < 6) {
    const int32_t v = int32_t(map_hash(int64_t(x) * 272 + int64_t(y) * 234000) & 7);
    put_big_sprite(buffer, feature_piece(PIECE_FOREST[pick.forest], pick.flavour, v));
  }
  buffer.set_terrain_class(pick.terrain_class);
}

void draw_world_peak(const world_datast &data, world_layer_bufferst &buffer, int32_t x, int32_t y, bool drawn_style)
{
  if (drawn_style) {
    set_drawn_variant(buffer, MAP_DRAWN_KIND_MOUNTAINS, x, y);
    return;
  }
  const int32_t v = int32_t(map_hash(int64_t(x) * 372 + int64_t(y) * 534000) % 8);
  const int32_t flavour =
      terrain_flavour_of(data.value(x, y, WORLD_SQUARE_EVILNESS), data.value(x, y, WORLD_SQUARE_SAVAGERY));
  // One volcano record on the square is enough, even among several peaks. A square with no
  // matching record gets the ordinary peak picture.
  bool volcano = false;
  for (const mountain_peakst *peak : data.mountain_peaks)
    volcano = volcano || (peak->x == x && peak->y == y && peak->is_volcano());
  put_big_sprite(buffer, feature_piece(volcano ? MOUNTAIN_HEIGHT_VOLCANO : MOUNTAIN_HEIGHT_PEAK, flavour, v));
}

const world_sitest *find_shown_site(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y)) return nullptr;
  // The first site in list order wins when several share a square; hidden ones are passed over
  // without ending the search.
  for (const world_sitest *site : data.sites) {
    if (site->pos_x != x || site->pos_y != y) continue;
    if ((site->flags & 0x81u) != 0 || site->type == 6) continue;
    return site;
  }
  return nullptr;
}

void draw_site_marker(const world_sitest &site, world_layer_bufferst &buffer, bool drawn_style, int32_t viewer_civ,
                      int32_t mode, const map_draw_paramst *view)
{
  // The clock is read afresh for each call; a caller drawing one site over several cells should
  // use the tick version so that the cells agree.
  draw_site_marker_at_tick(site, buffer, drawn_style, viewer_civ, mode, view, get_tick_count());
}

void draw_site_marker_at_tick(const world_sitest &site, world_layer_bufferst &buffer, bool drawn_style,
                              int32_t viewer_civ, int32_t mode, const map_draw_paramst *view, uint32_t tick)
{
  site_marker_factsst facts;
  facts.type = site.type;
  facts.population = site_population_count(site);
  const historical_entityst *owner = get_site_owner(site);
  // A site without an owner counts as empty whoever lives there. An owner with the flag also gives
  // 0, but sets kept so that site_marker_for can tell the two cases apart.
  if (!owner) {
    facts.population = 0;
  } else if (owner->flags & ENTITY_KEEPS_SITES) {
    facts.population = 0;
    facts.kept = true;
  }
  // The player's own site counts as populated in these two views, replacing a 0 set above.
  if ((mode == WORLD_MAP_VIEW_KEEPSTEAD || mode == WORLD_MAP_VIEW_POLITICAL) && site.id == plotinfo.site_id)
    facts.population = 1;
  // The override comes last and so beats all the rules above. The two lists run in parallel; a
  // site listed without a matching population keeps the number worked out so far.
  if (view && view->population_override && (view->flags & MAP_DRAW_POPULATION_OVERRIDE)) {
    const map_population_overridest &o = *view->population_override;
    for (size_t i = 0; i < o.site_ids.size(); ++i)
      if (o.site_ids[i] == site.id) {
        if (i < o.populations.size()) facts.population = o.populations[i];
        break;
      }
  }
  facts.large = (site.flags & WORLD_SITE_LARGER_FORM) != 0;
  facts.first_layer = site.top_layer;
  facts.last_layer = site.bottom_layer;
  // Sites carry no castle, monument or lair kind yet: each type shows its
  // plain form.
  const site_markerst marker = site_marker_for(facts);
  if (drawn_style) {
    set_drawn_variant(buffer, MAP_DRAWN_KIND_BACKGROUND, site.pos_x, site.pos_y);
    set_drawn_variant(buffer, marker.drawn_kind, site.pos_x, site.pos_y);
  } else {
    buffer.set_fixed(WORLD_DRAWN, token_texture(marker.texture_token));
  }
  if ((mode == 5 || mode == 6) && viewer_civ != -1) {
    const historical_entityst *civ = get_site_civilization(site);
    if (civ && civ->id == viewer_civ) buffer.set_marker(token_texture("MAP_YOUR_CIV"));
  }
  if (view && view->marked_ids) {
    const historical_entityst *civ = view->marks_are_sites ? nullptr : get_site_civilization(site);
    // A site without a civilization gives -1, which the test below rejects, so it is never marked
    // even if the list holds -1.
    const int32_t id = view->marks_are_sites ? site.id : civ ? civ->id : -1;
    const std::vector<int32_t> &marks = *view->marked_ids;
    if (id != -1 && std::find(marks.begin(), marks.end(), id) != marks.end())
      buffer.set_marker(token_texture(view->marks_are_sites ? "MAP_CURSOR" : "MAP_YOUR_CIV"));
  }
  // Lit for the first half of every 1000 ticks: 2300 leaves 300 and shows the cursor, 2700 leaves
  // 700 and does not.
  if (view && view->blink_site_id == site.id && tick % 1000 < 500) buffer.set_marker(token_texture("MAP_CURSOR"));
}

void draw_world_map(const world_datast &data, world_layer_bufferst *buffer, int32_t centre_x, int32_t centre_y,
                    int32_t mode, int32_t viewer_civ, bool early_phase, const map_draw_paramst *view,
                    int32_t shift_x)
{
  if (!buffer || !buffer->base) return;
  world_layer_bufferst &b = *buffer;
  b.clear();
  const size_t cells = size_t(b.columns) * size_t(b.rows);
  for (int i = 0; i < WORLD_SCRATCH_LAYERS; ++i) std::fill_n(b.scratch[i], cells, 0);
  // A positive shift_x moves the window west, so the centre square appears further right: 80
  // columns, centre 100 and shift 5 start at 55 and put square 100 in column 45 instead of 40.
  const int16_t x0 = int16_t(centre_x - b.columns / 2 - shift_x);
  const int16_t y0 = int16_t(centre_y - b.rows / 2);
  // Rivers are drawn square by square inside the loop, so this call and end_world_map_rivers must
  // enclose it.
  begin_world_map_rivers(data);
  const bool finder = view && (view->flags & MAP_DRAW_SHOW_FINDER_RESULTS);
  const int32_t find_full = finder ? gps.texture_indices.slot[TS_EMBARK_OVERLAY_FIND_RESULT] : 0;
  const int32_t find_partial = finder ? gps.texture_indices.slot[TS_EMBARK_OVERLAY_FIND_RESULT_PARTIAL] : 0;
  const uint32_t tick = get_tick_count();
  for (int32_t column = 0; column < b.columns; ++column) {
    const int32_t x = x0 + column;
    if (x < 0 || x >= data.width) continue;
    for (int32_t row = 0; row < b.rows; ++row) {
      const int32_t y = y0 + row;
      if (y < 0 || y >= data.height) continue;
      b.set_cursor(row, column);
      // Set before any of the early exits below, so squares that are skipped hold class 0 when the
      // edges are blended.
      b.set_terrain_class(0);
      const world_squarest &square = data.square(x, y);
      if (mode == WORLD_MAP_VIEW_ADVENTURE_LOG && !square.flags.is_set(WORLD_SQUARE_DISCOVERED)) continue;
      if (finder && square.finder_value >= 0) b.set_marker(square.finder_value >= 10000000 ? find_full : find_partial);
      // The adventure log uses the drawn style throughout, while the travel view decides it square
      // by square from the sight result, which can also end the square.
      bool drawn = mode == WORLD_MAP_VIEW_ADVENTURE_LOG;
      if (mode == WORLD_MAP_VIEW_POLITICAL) draw_site_relation_marker(data, b, x, y);
      if (mode == WORLD_MAP_VIEW_TRAVEL) {
        const travel_sight_result sight = travel_sight_step(data, b, x, y, centre_x, centre_y, tick);
        if (sight == TRAVEL_SIGHT_END) continue;
        drawn = sight == TRAVEL_SIGHT_DRAWN;
      }
      if (square.flags.is_set(WORLD_SQUARE_HAS_SITE)) {
        if (const world_sitest *site = find_shown_site(data, x, y)) {
          bool listed = true;
          if (view && (view->flags & MAP_DRAW_POPULATION_OVERRIDE) && view->population_override) {
            // With an override in force, only the sites it names are shown; an unlisted site
            // leaves its square to the road and terrain steps.
            listed = false;
            for (int32_t id : view->population_override->site_ids) listed = listed || id == site->id;
          }
          if (listed) {
            draw_site_marker(*site, b, drawn, viewer_civ, mode, view);
            // In the drawn style one symbol fills the square, so a site replaces road and terrain.
            // In the sprite style the marker has its own layer and the terrain is still drawn.
            if (drawn) continue;
          }
        }
      }
      // The road is drawn in both styles, but only a drawn-style road that was really placed ends
      // the square.
      if (square.flags.is_set(WORLD_SQUARE_HAS_CONSTRUCTION) && draw_world_road(data, b, x, y, drawn) && drawn)
        continue;
      if (drawn) set_drawn_variant(b, MAP_DRAWN_KIND_BACKGROUND, x, y);
      draw_world_square_terrain(data, b, x, y, drawn, early_phase);
      // Squares colder than -4 show no river, and neither does any square in the early phase.
      if (!early_phase && data.value(x, y, WORLD_SQUARE_TEMPERATURE) >= -4) draw_world_river(data, b, x, y, drawn);
      if (square.flags.is_set(WORLD_SQUARE_IS_LAKE)) draw_world_lake(data, b, x, y, drawn);
      // Peaks follow the terrain because both write the same nine sprite layers, and the peak's
      // picture is meant for the square.
      if (square.flags.is_set(WORLD_SQUARE_IS_PEAK)) draw_world_peak(data, b, x, y, drawn);
    }
  }
  end_world_map_rivers();
  // Blending waits until the loop has been over the whole window, since a square's base and
  // terrain class are set only when its turn comes. Armies and overlays then follow on the
  // finished map.
  blend_world_map_edges(data, b, x0, y0);
  if (mode == WORLD_MAP_VIEW_TRAVEL) draw_travel_armies(data, b, x0, y0, centre_x, centre_y);
  if (view) draw_world_map_overlays(*view, b, mode, x0, y0, tick);
}
