#pragma once
// The screen object: the one drawing surface (global `gps`) that every screen
// and widget writes characters, colours and tile textures into during the
// render step, with its cursor, colours, clip rectangle and palette; the
// per-cell texture layers of graphics mode; the slots of the map and world
// layer buffers; the texture-index table; and the standard screen border.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "render/texture_indices.h"

struct SDL_Surface;
struct SDL_Texture;
struct map_layer_bufferst;
struct world_layer_bufferst;
struct map_viewportst;

// One grid cell. Cells are stored column by column: cell (x, y) is at
// x * rows + y, and that index addresses every per-cell array of the grid.
struct screen_cellst {
  uint8_t ch = 0;                  // code page 437
  uint8_t fg[3] = {0, 0, 0};       // red, green, blue
  uint8_t bg[3] = {0, 0, 0};
  uint8_t spare = 0;               // never written; stays 0
};
static_assert(sizeof(screen_cellst) == 8, "a screen cell is 8 bytes");

// Cell flag word bits.
enum : int32_t {
  SCREEN_FLAG_TINT_FG = 1,         // bits 0/1: tint the texture with the cell colours
  SCREEN_FLAG_TINT_BG = 2,
  SCREEN_FLAG_COVERED = 4,         // part of a multi-cell image, not its anchor
  SCREEN_FLAG_UPPER_HALF = 8,      // glyph from the font's upper-half table
  SCREEN_FLAG_LOWER_HALF = 16,     // glyph from the lower-half table (bit 3 clear)
  SCREEN_FLAG_LAYERED_TINT = 32,   // the layered texture takes the cell colours
  SCREEN_FLAG_COLUMN_SHIFT = 6,    // with COVERED: column offset from the anchor, 6 bits
  SCREEN_FLAG_ROW_SHIFT = 12,      // with COVERED: row offset from the anchor, 6 bits
};

// The arrays of one character grid. The renderer allocates them and swaps
// them with its previous-frame copies; the screen object only points at the
// current frame's set. `cells_end` is one past the last cell.
struct screen_gridst {
  screen_cellst *cells = nullptr;
  screen_cellst *cells_end = nullptr;
  int32_t *texture = nullptr;          // drawn as the cell in graphics mode; 0 shows the glyph
  int32_t *lower_texture = nullptr;    // drawn beneath the glyph or texture
  int32_t *layered_texture = nullptr;  // multi-cell image, drawn once from its anchor
  int32_t *layered_x_offset = nullptr; // pixel offset of that image from the anchor's left edge
  int32_t *layered_y_offset = nullptr; // ... and top edge
  int32_t *flags = nullptr;            // SCREEN_FLAG_* word
};

// One loaded picture: a surface not yet uploaded, or a renderer texture.
struct cached_texturest {
  int32_t width = -1;
  int32_t height = -1;
  SDL_Surface *surface = nullptr;      // payload before the first get_texture
  SDL_Texture *texture = nullptr;      // payload after it

  cached_texturest() = default;
  cached_texturest(const cached_texturest &) = delete;
  cached_texturest &operator=(const cached_texturest &) = delete;
  ~cached_texturest();

  // Uploads the surface on first use; none while no renderer exists.
  SDL_Texture *get_texture();
  // Destroys a texture payload; only while its SDL renderer exists.
  void release();
};

struct overlay_markst {
  int32_t column;
  int32_t row;
  uint8_t image;
};

// A picture drawn over the map view: its scale across and down in percent,
// and the pair of switches that ask for it to be shown (the second follows
// the first when the picture is brought back).
struct image_layerst {
  int32_t scale_x = 100, scale_y = 100;
  uint8_t shown = 0, redraw = 0;
};

constexpr int MAP_LAYER_BUFFER_SLOTS = 9;
constexpr int SCREEN_IMAGE_SLOTS = 12;

class screenst {
 public:
  screenst();
  ~screenst();
  screenst(const screenst &) = delete;
  screenst &operator=(const screenst &) = delete;

  // Layer buffers (created by the initial preparation; owned here once added).
  std::vector<map_layer_bufferst *> map_layer_buffers;
  map_layer_bufferst *map_layer_buffer[MAP_LAYER_BUFFER_SLOTS] = {};
  std::vector<world_layer_bufferst *> world_layer_buffers;
  world_layer_bufferst *world_layer_buffer = nullptr;
  // The picture the adventure log lays over the map while it is open; not
  // owned, null when there is none.
  image_layerst *image_layer = nullptr;

  int32_t map_zoom = 192;             // map tile side is map_zoom * 32 / 128 pixels

  int32_t cursor_column = 0;
  int32_t cursor_row = 0;
  int8_t foreground = 0;              // palette indexes 0-7
  int8_t background = 0;
  bool bright = false;
  bool use_palette = false;
  uint8_t fg_rgb[3] = {0, 0, 0};      // explicit colours, used while !use_palette
  uint8_t bg_rgb[3] = {0, 0, 0};
  float colors[16][3] = {};           // the palette as fractions 0-1
  uint8_t palette[16][3] = {};        // 0-7 plain, 8-15 bright
  uint8_t default_recolor_palette[18][3];

  int32_t mouse_column = -1;          // grid cell under the mouse; -1 outside
  int32_t mouse_row = -1;
  int32_t mouse_pixel_x = -1;         // relative to the grid's top-left corner
  int32_t mouse_pixel_y = -1;

  int32_t window_width = 0;
  int32_t window_height = 0;
  int32_t tile_width = 0;
  int32_t tile_height = 0;

  screen_gridst main_grid;
  bool top_in_use = false;            // the top grid is drawn and cleared only while set
  screen_gridst top_grid;

  bool show_logo = false;
  int32_t background_image = -1;      // image slot drawn behind the grid this frame
  int32_t chosen_background_image = -1;

  int32_t *draw_stamps = nullptr;     // kept by the renderer
  int32_t draw_counter = 0;

  bool zoom_change_pending = false;

  int32_t clip_left = 0;              // inclusive on all four sides
  int32_t clip_right = 0;
  int32_t clip_top = 0;
  int32_t clip_bottom = 0;

  cached_texturest image_slots[SCREEN_IMAGE_SLOTS];
  std::vector<overlay_markst> overlay_marks; // emptied at every buffer swap

  bool show_fps = false;
  int32_t fps_column = 40;
  int32_t fps_rows_from_bottom = 1;

  int16_t redraw_level = 4;           // the renderer redraws everything while non-zero
  // Raised by the definition loader on the simulation thread and served and
  // lowered by the main thread while the simulation may be running.
  std::atomic<bool> texture_reset_requested{false};
  std::atomic<bool> texture_release_requested{false};

  int32_t columns = 0;                // size of both grids in cells
  int32_t rows = 0;

  int32_t black_background_texture = 0;
  // The two marks of a marked floor tile in graphics mode (occupancy bit 12
  // chooses), made with the derived textures after every graphics load.
  int32_t floor_marker_textures[2] = {};

  texture_index_tablest texture_indices; // filled by the graphics definitions
  // The other form of the interface slots: the packed character cells while
  // graphics are shown, the texture indices while the classic glyphs are.
  // Not part of the reset.
  interface_tile_setst interface_tile_set;
  // Set after the display mode changed; the renderer rebuilds what it drew
  // from the old form.
  bool texture_refresh_requested = false;
  // Packed character cells of the text-mode entries of the graphics
  // definitions that have no twin among the interface slots: 4 x 3 cells per
  // element, column by column. Only the alert and moon panel elements go
  // back to 0 when the definitions are cleared.
  std::vector<int32_t> ascii_interface_icons; // 715 elements
  std::vector<int32_t> ascii_env_icons;       // 76 elements
  std::vector<int32_t> ascii_alert_icons;     // 37 elements, one per announcement alert
  std::vector<int32_t> ascii_moon_panel;      // 10 elements: the moon phases, snow, rain
  std::vector<int32_t> ascii_adv_travel_dir;  // 21 cells: 9 directions yes, 9 no, up/down, up, down

  // --- writing ---------------------------------------------------------
  void set_cursor(int32_t row, int32_t column) {
    cursor_row = row;
    cursor_column = column;
  }
  void set_color(int8_t fg, int8_t bg, bool br);
  void set_fg_rgb(uint8_t r, uint8_t g, uint8_t b);
  void set_bg_rgb(uint8_t r, uint8_t g, uint8_t b);

  void put_char(uint8_t ch, int8_t step);
  void put_char_top(uint8_t ch, int8_t step);
  void put_char_flagged(uint8_t ch, int32_t flag_word);

  void print_string(const std::string &s, int32_t max_length = 0);
  void print_string_flagged(const std::string &s, int32_t max_length, int32_t flag_word);
  void print_string_top(const std::string &s);
  // Into the top grid, abbreviated to max_length (0: the whole text) as
  // print_string does, with cell_value as the flag word of every cell written.
  void print_string_top(const std::string &s, int32_t max_length, int32_t cell_value);
  // One colour byte per character: bits 0-2 fg, 3-5 bg, 6 bright.
  void print_colored(const char *text, const uint8_t *colors);

  // Graphics mode takes a texture index, classic ASCII mode a packed tile
  // (bits 0-7 character, 8-10 foreground, 11-13 background, 14 bright).
  void set_tile_texture(int32_t value);
  void set_top_tile_texture(int32_t value);
  void set_graphic_tile(int32_t value, bool tint);
  void set_top_graphic_tile(int32_t value);
  void fill_layered_rect(int32_t texture, int32_t x_offset, int32_t y_offset,
                         int32_t width, int32_t height, bool use_colors);
  void add_overlay_image(uint8_t image);

  void set_clip(int32_t left, int32_t right, int32_t top, int32_t bottom);
  void clear();
  void request_redraw(int16_t level) {
    if (redraw_level < level) redraw_level = level;
  }

  void get_mouse_pos(int32_t &column, int32_t &row) const {
    column = mouse_column;
    row = mouse_row;
  }
  void get_precise_mouse_pos(int32_t &x, int32_t &y) const {
    x = mouse_pixel_x;
    y = mouse_pixel_y;
  }

  // Resizes every map layer buffer and the world layer buffer for a zoom.
  void apply_map_zoom(int32_t zoom);
  void reset_texture_indices() { texture_indices.reset(); }
  // Makes the textures that no graphics token names (shadows, fades,
  // translucent buildings, combinations, tints, designation marks and the
  // world-map pieces and edges) from the loaded ones. Runs once after every
  // load of the graphics definitions, after the palettes are read.
  void build_derived_textures();

  // Graphics mode: bit 0 of the display flags of the settings.
  static bool graphics_mode();

  bool passes_clip(int32_t column, int32_t row) const {
    return column >= clip_left && column <= clip_right && row >= clip_top &&
           row <= clip_bottom;
  }

  // Appends a buffer to its list and stores it in its slot; the screen
  // object owns it from then on.
  void add_map_layer_buffer(int slot, map_layer_bufferst *buffer);
  void add_world_layer_buffer(world_layer_bufferst *buffer);

  // Destroys the image slots' textures; the engine calls it before it
  // destroys the renderer, which owns them.
  void release_image_slots();

  // Index of a main-grid cell that passes the clip test and lies inside the
  // grid, else -1.
  int32_t cell_index(int32_t column, int32_t row) const;

 private:
  void write_packed_tile(int32_t packed, int32_t index);
  void store_colors(screen_cellst &cell) const;
};

extern screenst gps;

// The grid size, or in graphics mode the first map layer buffer's size.
void get_display_grid_size(int32_t &width, int32_t &height);
// Places the cursor (of gps, or of a map layer buffer) on the cell that
// shows a map tile at offsets (a, b) from the view origin.
void set_screen_cursor_rotated(int16_t a, int16_t b, const map_viewportst &view);
void set_layer_cursor_rotated(map_layer_bufferst &buffer, int16_t a, int16_t b,
                              const map_viewportst &view);

// Blanks the grids, draws the keepstead frame and centres the title on the
// top row. mode: -1 transparent, no frame; 0 frame; 1 frame with panels.
void clear_screen_with_border(const char *title, int8_t mode);
