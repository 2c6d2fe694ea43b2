#pragma once
// The composed building pictures of the graphics map: machines, furniture,
// bridges, bars, traps, wagons and siege engines in the colours of their
// materials, merged from their layers and made half transparent when only
// planned, and the per-tile picture tables of workshops, furnaces and trade
// depots. Each look is composed once on its first request and kept under a
// 32-bit key in its composer's cache, sorted by key; a key whose pictures are
// missing is kept with texture 0 so that it is never tried again.
//
// Palette codes in the keys: 0 keeps a picture's colours, c + 1 recolours the
// key colours with the shades of colour definition c.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "render/sprites/map_sprite_caches.h"

// The pictures of a workshop, furnace or trade depot: per construction stage
// and column, entry 0 is the tile of the row before the building's first row
// and entry r + 1 that of row r; 0 where nothing is drawn.
struct building_texture_tablest {
  int32_t key = 0;
  int32_t texture[4][31][32] = {};
};

using building_texture_cachet = std::vector<std::unique_ptr<building_texture_tablest>>;

struct building_sprite_cachesst {
  sprite_cachet axle_ns, axle_we, axle_vertical, gear_assembly, rollers, screw_pump, water_wheel, windmill, support,
      bridge, bars, weapon_rack, armor_stand, trap, track_stop, wagon, ballista, catapult, bolt_thrower, window;
  building_texture_cachet building_tables;

  // Axles. Bit 0 the second frame; bits 1-8 palette code; bit 9 planned.
  // The fittings are never recoloured. When nothing can be composed the
  // plain axle picture is answered.
  int32_t get_composed_axle_ns_texture(int32_t key);
  int32_t get_composed_axle_we_texture(int32_t key);
  int32_t get_composed_axle_vertical_texture(int32_t key);
  // Bit 0 second frame; bits 1-8 gear, 9-16 south axle, 17-24 west-east axle
  // palette codes; bit 25 shows the south axle, bit 26 the west-east axle.
  int32_t get_composed_gear_assembly_texture(int32_t key);
  // Bits 0-7 palette code; 8 planned; 9 wood (else stone); 10-13 joined on
  // the north, south, west, east; 14 second frame (rollers only).
  int32_t get_composed_rollers_texture(int32_t key);
  int32_t get_composed_track_stop_texture(int32_t key);
  // Bit 0 second frame; 1-8 body, 9-16 axle palette codes; 17 the pump has
  // an axle; 18 planned; 19-20 facing (north, south, west, east); 21 second
  // tile of the pump.
  int32_t get_composed_screw_pump_texture(int32_t key);
  // Bits 0-7 palette code; 8 second frame; 9-10 and 11-12 the tile; 13
  // planned; 14 north-south.
  int32_t get_composed_water_wheel_texture(int32_t key);
  // Bits 0-7 palette code; 8 second frame; 9-10 tile column; 11-12 tile row;
  // 13 planned; 14-16 facing 0 S, 1 SW, 2 W, 3 NW, 4 N, 5 NE, 6 E, 7 SE.
  int32_t get_composed_windmill_texture(int32_t key);
  // Bits 0-7 palette code; 8 planned; 9 wood, else 10 metal, else stone
  // (racks and stands: 11 full).
  int32_t get_composed_support_texture(int32_t key);
  int32_t get_composed_weapon_rack_texture(int32_t key);
  int32_t get_composed_armor_stand_texture(int32_t key);
  // Bits 0-7 palette code; 8-15 picture 0-76; 16-17 wood, stone, metal,
  // glass; 18 planned.
  int32_t get_composed_bridge_texture(int32_t key);
  // Bits 0-7 palette code; 8 planned; 9-12 shape (0 the lone upright bar,
  // 1-10 the joined shapes, 11 floor bars, 12-15 as 10).
  int32_t get_composed_bars_texture(int32_t key);
  // Bits 0-7 palette code; 8-11 the trap or lever picture; 12 no picture.
  int32_t get_composed_trap_texture(int32_t key);
  // Bits 0-7 palette code; 8-10 view (0 standing, 1 N, 2 S, 3 W, 4 E);
  // 11-12 tile column; 13-14 tile row (0 the row above the footprint);
  // 15-17 goods 0 (none) to 4.
  int32_t get_composed_wagon_texture(int32_t key);
  // Bits 0-7 palette code; 9-10 tile column; 11-12 tile row; 13 planned;
  // 14-17 facing 0 N .. 7 NW clockwise, or construction stage 0-3 as 8-11;
  // 18 firing.
  int32_t get_composed_ballista_texture(int32_t key);
  int32_t get_composed_catapult_texture(int32_t key);
  // Bits 0-7 body palette code; 8 planned; 9-11 facing 0 N .. 7 NW; 12-14
  // ammunition level; 15-22 ammunition palette code; 23 firing.
  int32_t get_composed_bolt_thrower_texture(int32_t key);

  // Windows: bit 0 gem (else glass), bit 1 planned, bits 2-9 palette code;
  // 0 when the picture is missing.
  int32_t get_window_texture(int32_t key);

  // The tile table of a workshop (kind 13), furnace (5) or trade depot (6);
  // every other kind answers an empty table. Never null. `flags` bit 27
  // shows a millstone turning.
  building_texture_tablest *get_composed_building_textures(int32_t kind, int32_t type, int32_t custom_id,
                                                           int32_t mat_type, int32_t mat_index, int32_t flags,
                                                           bool planned);

  // Forgets every composed look; the textures stay in the texture table.
  void clear();
};

// The palette code of a material in the building keys: its colour byte
// (`material_color_byte`), the same tint its items take.
int32_t material_palette_code(int32_t mat_type, int32_t mat_index);

// The place of a bridge picture name (such as "RAISE_W_N") in the bridge
// key's picture field; -1 for a name that is none.
int32_t bridge_picture_index(std::string_view name);

// Inserts a table at its key's place unless one with that key is there; the
// table kept for the key is answered.
building_texture_tablest *insert_building_texture_table(building_texture_cachet &cache,
                                                        std::unique_ptr<building_texture_tablest> table);

// The building pictures of the map in play; cleared with the graphics and
// with the custom building definitions.
extern building_sprite_cachesst building_sprite_caches;
