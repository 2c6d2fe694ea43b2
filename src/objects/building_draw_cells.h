#pragma once
// What the per-kind building draws share: one cell's character and colours,
// the colour rules they are taken from (the building's display colour, a
// material's colour and its shade, an item's or a creature's own look), the
// palette codes that colour composed pictures, and the draw of each family
// of kinds that `building_actualst::draw` hands a building to.

#include <cstddef>
#include <cstdint>

struct building_actualst;
struct building_draw_gridst;
struct buildingst;
struct itemst;
struct unitst;

struct building_cell_lookst {
  uint8_t ch = ' ', fore = 0, back = 0, bright = 0;
};

// The planned look of text mode: black on light grey.
inline building_cell_lookst planned_cell_look(uint8_t ch) { return {ch, 0, 7, 0}; }

// The building's display colour with the character.
building_cell_lookst building_display_look(const buildingst &building, uint8_t ch);
// The item's character in its colour over the background.
building_cell_lookst item_display_look(const itemst &item, int8_t background = 0);
building_cell_lookst unit_display_look(const unitst &unit);
// A material's colour m: its display colour over black, bright forced on for
// a black material.
building_cell_lookst material_cell_look(int16_t mat_type, int32_t mat_index, uint8_t ch);
// The shade colour of the shade glyphs 176 and 178: m, except that a light
// grey material shades on grey (7/7/1 bright, 0/7/1 not).
building_cell_lookst material_shade_look(int16_t mat_type, int32_t mat_index, uint8_t ch);

void put_building_cell(building_draw_gridst &grid, int32_t i, int32_t j, const building_cell_lookst &look);
// `texture_above` of the building's own columns back to 0.
void clear_drawn_columns(const buildingst &building, building_draw_gridst &grid);

// The building's contained item at the index, or null.
itemst *building_item_at(const building_actualst &building, size_t index);
// The palette code of the item's material (0 without an item).
int32_t item_palette_code(const itemst *item);
// Of the building's first contained item.
int32_t building_item_palette_code(const building_actualst &building);
// The texture of a slot of the texture table.
int32_t texture_slot_texture(int32_t slot);
// The animation phase (0 to 5) of the building's machine; 0 without one.
int32_t building_machine_phase(int32_t machine_id);
// The contained item that stands for the building's material in its
// composed pictures: structural items first, then boulders, blocks and bars,
// the first of the best; null when it holds nothing.
const itemst *representative_building_item(const building_actualst &building);

// The draws of the kind families (true when the kind is one of theirs).
bool draw_machine_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid);
bool draw_closure_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid);
bool draw_bridge_or_road(building_actualst &building, uint32_t clock, building_draw_gridst &grid);
bool draw_structure_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid);
bool draw_goods_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid);
bool draw_siege_or_trap(building_actualst &building, uint32_t clock, building_draw_gridst &grid);
bool draw_workshop_building(building_actualst &building, building_draw_gridst &grid);

// The statue picture key of a statue building and the statue item it shows
// (its own, or the one a construction job brings): the item's picture
// number, its material class, the first contained item's palette code and
// quality (or, for an artifact, its picture choice), and the planned bit.
int64_t statue_texture_key(const building_actualst &statue, itemst &subject, bool planned);
// The drawn area of kinds that draw beyond their own tiles (the chain's
// ring, a raised bridge's edge line); false for the others.
bool drawn_extents_of_kind(const building_actualst &building, building_draw_gridst &grid);

struct map_layer_bufferst;
struct map_viewportst;
// Cursors on a map tile's screen cell under the view's rotation; the text one
// answers false when the rotation puts the tile nowhere.
bool place_building_text_cursor(int16_t x, int16_t y, const map_viewportst &view);
void place_building_layer_cursor(map_layer_bufferst &buffer, int16_t x, int16_t y, const map_viewportst &view);
// The layer buffer of a building's depth below the view level (the deepest
// for nine levels or more); null without one.
map_layer_bufferst *building_layer_buffer(int32_t z, const map_viewportst &view);
// Activity zones and stockpiles are drawn straight from their area mask
// (true when the building is one of them).
bool draw_zone_or_stockpile(buildingst &building, const map_viewportst &view);
// Whether the keepstead's zone tools show the zone this frame.
bool zone_visible_in_view(const buildingst &zone, const map_viewportst &view);
