/*
 * Turns drawing calls at a shared cursor into entries of the per-cell arrays that the renderer
 * owns. Callers place the cursor, choose colours and then write; each write asks cell_index for a
 * position and silently drops what is clipped. The clip rectangle starts as the single cell (0,
 * 0), so it has to be widened before drawing. Character writes move the cursor, while the tile and
 * rectangle writes leave it in place. The tile setters branch on graphics mode, storing a texture
 * index or unpacking the same argument into a coloured character.
 */
#include "render/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/enabler.h"
#include "core/init.h"
#include "core/text_helpers.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/renderer.h"

screenst gps;

// --- cached_texturest ------------------------------------------------------

// The SDL renderer frees every texture it made when it is destroyed, and the
// global screen object outlives it; so a slot never destroys on its own, and
// the engine releases the slots explicitly while the renderer still exists.
cached_texturest::~cached_texturest() = default;

// Once SDL video has shut down the texture is already gone, so the pointer is only dropped. A
// surface still waiting for upload stays in the slot, and calling this twice does no harm.
void cached_texturest::release() {
  if (texture != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_DestroyTexture(texture);
  texture = nullptr;
}

// A missing renderer or a failed upload leaves the surface in place, so the next call tries again.
// After release() an uploaded slot has neither payload and yields null until it is given a new
// surface.
SDL_Texture *cached_texturest::get_texture() {
  if (texture != nullptr) return texture;
  if (surface == nullptr || !enabler.renderer) return nullptr;
  SDL_Renderer *sdl = enabler.renderer->get_sdl_renderer();
  if (sdl == nullptr) return nullptr;
  texture = SDL_CreateTextureFromSurface(sdl, surface);
  if (texture != nullptr) {
    // The loader hands the surface to the slot; once uploaded it is not needed.
    SDL_FreeSurface(surface);
    // Without this the slot would keep a pointer to freed memory, which a call after release()
    // would try to upload.
    surface = nullptr;
  }
  return texture;
}

// --- screenst --------------------------------------------------------------

screenst::screenst()
    : ascii_interface_icons(715 * 12, 0), ascii_env_icons(76 * 12, 0), ascii_alert_icons(37 * 12, 0),
      ascii_moon_panel(10 * 12, 0), ascii_adv_travel_dir(21, 0)
{
  // The array has no initialiser in the class, so this is what gives its 18 colours a defined
  // value: 128 in every channel, a mid grey.
  std::memset(default_recolor_palette, 128, sizeof(default_recolor_palette));
}

// Only the lists are walked, because the slot pointers refer to the same buffers. A buffer added
// twice would be deleted twice.
screenst::~screenst() {
  for (map_layer_bufferst *b : map_layer_buffers) delete b;
  for (world_layer_bufferst *b : world_layer_buffers) delete b;
}

// A slot number out of range still hands over ownership, but apply_map_zoom will not reach that
// buffer. Reusing a slot replaces the pointer, and the earlier buffer lives on in the list until
// destruction.
void screenst::add_map_layer_buffer(int slot, map_layer_bufferst *buffer) {
  map_layer_buffers.push_back(buffer);
  if (slot >= 0 && slot < MAP_LAYER_BUFFER_SLOTS) map_layer_buffer[slot] = buffer;
}

void screenst::add_world_layer_buffer(world_layer_bufferst *buffer) {
  world_layer_buffers.push_back(buffer);
  world_layer_buffer = buffer;
}

void screenst::release_image_slots() {
  for (cached_texturest &slot : image_slots) slot.release();
}

bool screenst::graphics_mode() {
  return init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
}

void screenst::set_color(int8_t fg, int8_t bg, bool br) {
  foreground = fg;
  background = bg;
  bright = br;
  use_palette = true;
}

// Leaves palette mode for both colours at once: after set_color, calling this alone makes the
// background come from the last bg_rgb, not from the palette index.
void screenst::set_fg_rgb(uint8_t r, uint8_t g, uint8_t b) {
  fg_rgb[0] = r;
  fg_rgb[1] = g;
  fg_rgb[2] = b;
  use_palette = false;
}

void screenst::set_bg_rgb(uint8_t r, uint8_t g, uint8_t b) {
  bg_rgb[0] = r;
  bg_rgb[1] = g;
  bg_rgb[2] = b;
  use_palette = false;
}

void screenst::store_colors(screen_cellst &cell) const {
  if (use_palette) {
    // Indexes are 0-7; masking keeps a stray value inside the palette.
    const uint8_t *f = palette[(foreground & 7) + (bright ? 8 : 0)];
    // Brightness applies to the foreground only: foreground 3 with bright reads entry 11, while a
    // background stays within 0-7.
    const uint8_t *b = palette[background & 7];
    std::memcpy(cell.fg, f, 3);
    std::memcpy(cell.bg, b, 3);
  } else {
    std::memcpy(cell.fg, fg_rgb, 3);
    std::memcpy(cell.bg, bg_rgb, 3);
  }
}

int32_t screenst::cell_index(int32_t column, int32_t row) const {
  if (main_grid.cells == nullptr || !passes_clip(column, row)) return -1;
  // With 50 rows, column 3 and row 7 give 157. The 64-bit product cannot overflow before the range
  // test. That test bounds the index and not the row, so a row at or past `rows` would land in the
  // next column; clip_bottom has to stay below `rows`.
  const int64_t index = int64_t(column) * rows + row;
  if (index < 0 || index >= main_grid.cells_end - main_grid.cells) return -1;
  return int32_t(index);
}

void screenst::put_char(uint8_t ch, int8_t step) {
  const int32_t i = cell_index(cursor_column, cursor_row);
  if (i >= 0) {
    screen_cellst &cell = main_grid.cells[i];
    cell.ch = ch;
    store_colors(cell);
    // A non-zero texture would be drawn in place of the character in graphics mode. The cell's
    // flag word is left as it was.
    main_grid.texture[i] = 0;
  }
  // The cursor moves even when the cell was clipped, so the visible rest of a text keeps its
  // position.
  cursor_column += step;
}

void screenst::put_char_top(uint8_t ch, int8_t step) {
  // cell_index tests against the main grid, so nothing is written here without one; the top grid's
  // own end is checked separately below.
  const int32_t i = top_grid.cells == nullptr ? -1 : cell_index(cursor_column, cursor_row);
  if (i >= 0 && top_grid.cells + i < top_grid.cells_end) {
    screen_cellst &cell = top_grid.cells[i];
    cell.ch = ch;
    store_colors(cell);
    top_grid.texture[i] = 0;
  }
  cursor_column += step;
}

void screenst::put_char_flagged(uint8_t ch, int32_t flag_word) {
  const int32_t i = cell_index(cursor_column, cursor_row);
  if (i >= 0) {
    screen_cellst &cell = main_grid.cells[i];
    cell.ch = ch;
    store_colors(cell);
    main_grid.texture[i] = 0;
    main_grid.flags[i] = flag_word;
  }
  cursor_column += 1;
}

// The loop every print shares: stops at the right edge, skips the part of
// the text left of column 0, never wraps.
template <typename Put>
static void print_loop(screenst &s, const char *text, size_t length, Put put) {
  const int32_t grid_columns = init.grid_columns;
  for (size_t i = 0; i < length; ++i) {
    if (s.cursor_column >= grid_columns) return;
    // Can only hold on the first pass, since `put` has to advance the cursor by one each time.
    // From column -3 the index jumps to 3 and the fourth character lands in column 0. Because i
    // still counts from the start of the text, print_colored keeps picking the matching colour
    // byte.
    if (s.cursor_column < 0) {
      i += size_t(-int64_t(s.cursor_column));
      s.cursor_column = 0;
      if (i >= length) return;
    }
    put(i, uint8_t(text[i]));
  }
}

void screenst::print_string(const std::string &s, int32_t max_length) {
  if (s.empty()) return;
  std::string copy = s;
  // Zero means no limit. A negative limit becomes a huge unsigned number, so it does not shorten
  // the text either.
  if (max_length != 0 && copy.size() > size_t(uint32_t(max_length)))
    abbreviate_string(copy, max_length);
  print_loop(*this, copy.data(), copy.size(), [this](size_t, uint8_t ch) { put_char(ch, 1); });
}

void screenst::print_string_flagged(const std::string &s, int32_t max_length, int32_t flag_word) {
  if (s.empty()) return;
  std::string copy = s;
  if (max_length != 0 && copy.size() > size_t(uint32_t(max_length)))
    abbreviate_string(copy, max_length);
  print_loop(*this, copy.data(), copy.size(),
             [this, flag_word](size_t, uint8_t ch) { put_char_flagged(ch, flag_word); });
}

void screenst::print_string_top(const std::string &s) {
  if (s.empty()) return;
  print_loop(*this, s.data(), s.size(), [this](size_t, uint8_t ch) { put_char_top(ch, 1); });
}

void screenst::print_string_top(const std::string &s, int32_t max_length, int32_t cell_value) {
  if (s.empty()) return;
  std::string copy = s;
  if (max_length != 0 && copy.size() > size_t(uint32_t(max_length)))
    abbreviate_string(copy, max_length);
  print_loop(*this, copy.data(), copy.size(), [this, cell_value](size_t, uint8_t ch) {
    // The index has to be taken before put_char_top moves the cursor, or the flag word would go to
    // the next cell.
    const int32_t i = top_grid.cells == nullptr ? -1 : cell_index(cursor_column, cursor_row);
    put_char_top(ch, 1);
    if (i >= 0 && top_grid.cells + i < top_grid.cells_end && top_grid.flags != nullptr)
      top_grid.flags[i] = cell_value;
  });
}

// `colors` needs a byte for each character up to the terminator. The colours of the last character
// drawn stay selected afterwards.
void screenst::print_colored(const char *text, const uint8_t *colors) {
  if (text == nullptr || colors == nullptr) return;
  print_loop(*this, text, std::strlen(text), [this, colors](size_t i, uint8_t ch) {
    // For example 0x4A gives foreground 2, background 1 and bright; bit 7 is ignored.
    const uint8_t c = colors[i];
    foreground = int8_t(c & 7);
    background = int8_t((c >> 3) & 7);
    bright = (c >> 6) & 1;
    use_palette = true;
    put_char(ch, 1);
  });
}

// The index is not checked here, so it must come from cell_index. Colours are taken from the
// palette whatever use_palette says: 0x4C41 is character 0x41 in palette entry 12 on entry 1.
void screenst::write_packed_tile(int32_t packed, int32_t index) {
  screen_cellst &cell = main_grid.cells[index];
  cell.ch = uint8_t(packed & 0xff);
  const int fg = (packed >> 8) & 7;
  const int bg = (packed >> 11) & 7;
  const int br = (packed >> 14) & 1;
  std::memcpy(cell.fg, palette[fg + 8 * br], 3);
  std::memcpy(cell.bg, palette[bg], 3);
  main_grid.texture[index] = 0;
}

void screenst::set_tile_texture(int32_t value) {
  const int32_t i = cell_index(cursor_column, cursor_row);
  if (i < 0) return;
  // In graphics mode only the layer beneath changes, so a glyph or texture already in the cell
  // stays on top. In ASCII mode the character itself is replaced.
  if (graphics_mode())
    main_grid.lower_texture[i] = value;
  else
    write_packed_tile(value, i);
}

// The index is checked against the main grid only, so the top grid's arrays must be at least as
// long. The same holds for set_top_graphic_tile.
void screenst::set_top_tile_texture(int32_t value) {
  const int32_t i = cell_index(cursor_column, cursor_row);
  if (i < 0) return;
  if (!graphics_mode())
    write_packed_tile(value, i);  // classic ASCII mode has no top textures
  else if (top_grid.lower_texture != nullptr)
    top_grid.lower_texture[i] = value;
}

void screenst::set_graphic_tile(int32_t value, bool tint) {
  const int32_t i = cell_index(cursor_column, cursor_row);
  if (i < 0) return;
  if (graphics_mode()) {
    main_grid.texture[i] = value;
    // Replaces the whole flag word, which also drops covered and half-glyph marks left by earlier
    // writes.
    main_grid.flags[i] = tint ? SCREEN_FLAG_TINT_BG : 0;
  } else {
    write_packed_tile(value, i);
  }
}

void screenst::set_top_graphic_tile(int32_t value) {
  const int32_t i = cell_index(cursor_column, cursor_row);
  if (i < 0) return;
  if (!graphics_mode()) {
    write_packed_tile(value, i);
  } else if (top_grid.texture != nullptr) {
    top_grid.texture[i] = value;
    top_grid.flags[i] = 0;
  }
}

// The cell at the cursor is the anchor, and the others record how far they lie from it. Clipped
// cells are skipped one by one, so the rest of the rectangle is still marked when the anchor falls
// outside. Zero or negative sizes write nothing.
void screenst::fill_layered_rect(int32_t texture, int32_t x_offset, int32_t y_offset,
                                 int32_t width, int32_t height, bool use_colors) {
  for (int32_t dx = 0; dx < width; ++dx) {
    for (int32_t dy = 0; dy < height; ++dy) {
      const int32_t i = cell_index(cursor_column + dx, cursor_row + dy);
      if (i < 0) continue;
      main_grid.layered_texture[i] = texture;
      main_grid.layered_x_offset[i] = x_offset;
      main_grid.layered_y_offset[i] = y_offset;
      int32_t &flags = main_grid.flags[i];
      if (dx == 0 && dy == 0) {
        flags &= ~SCREEN_FLAG_COVERED;
      } else {
        // Each offset has 6 bits, so a distance above 63 is stored as 0 rather than spilling into
        // the neighbouring field. For dx 2 and dy 1 the word is 4 + 128 + 4096 = 4228.
        const int32_t ox = dx <= 63 ? dx : 0;
        const int32_t oy = dy <= 63 ? dy : 0;
        flags = SCREEN_FLAG_COVERED | (ox << SCREEN_FLAG_COLUMN_SHIFT) |
                (oy << SCREEN_FLAG_ROW_SHIFT);
      }
      if (use_colors) {
        // These are the cell's only colours, so its glyph takes them too.
        store_colors(main_grid.cells[i]);
        flags |= SCREEN_FLAG_LAYERED_TINT;
      } else {
        flags &= ~SCREEN_FLAG_LAYERED_TINT;
      }
    }
  }
}

void screenst::add_overlay_image(uint8_t image) {
  overlay_marks.push_back({cursor_column, cursor_row, image});
}

// Limits are inclusive, so an 80-column grid clamps the right side to 79. If left ends up beyond
// right, or top beyond bottom, no cell passes and all writes are dropped.
void screenst::set_clip(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  clip_left = std::max(left, 0);
  clip_right = std::min(right, init.grid_columns - 1);
  clip_top = std::max(top, 0);
  clip_bottom = std::min(bottom, init.grid_rows - 1);
}

static void blank_grid(screen_gridst &g) {
  if (g.cells == nullptr) return;
  const size_t n = size_t(g.cells_end - g.cells);
  // Character 32 is the space. The layered offsets are not reset below, since fill_layered_rect
  // writes them anew together with each texture.
  for (size_t i = 0; i < n; ++i) g.cells[i] = screen_cellst{32, {0, 0, 0}, {0, 0, 0}, 0};
  const size_t bytes = n * sizeof(int32_t);
  if (g.texture) std::memset(g.texture, 0, bytes);
  if (g.lower_texture) std::memset(g.lower_texture, 0, bytes);
  if (g.layered_texture) std::memset(g.layered_texture, 0, bytes);
  if (g.flags) std::memset(g.flags, 0, bytes);
}

void screenst::clear() {
  blank_grid(main_grid);
  if (top_in_use) blank_grid(top_grid);
}

void screenst::apply_map_zoom(int32_t zoom) {
  // Every slot must appear here exactly once. If the slot count grew without this list, the extra
  // entries would be 0 and slot 0 would be resized again.
  static const int order[MAP_LAYER_BUFFER_SLOTS] = {0, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int slot : order) {
    if (map_layer_buffer[slot] != nullptr)
      map_layer_buffer[slot]->resize_pixels(window_width, window_height, zoom);
  }
  world_layer_bufferst *w = world_layer_buffer;
  if (w == nullptr) return;
  const int32_t width = w->width_percent * window_width / 100;
  const int32_t height = w->height_percent * window_height / 100;
  // Rounds up so that a partly covered tile still counts: if tiles were 16 pixels wide, 100 pixels
  // would need (100 + 15) / 16 = 7.
  const int32_t tiles_x = width > 0 ? (width + WORLD_TILE_PIXELS - 1) / WORLD_TILE_PIXELS : 0;
  const int32_t tiles_y = height > 0 ? (height + WORLD_TILE_PIXELS - 1) / WORLD_TILE_PIXELS : 0;
  // Below full width the area sits against the right side with a 16-pixel gap. Using the rounded
  // tile count keeps the last column whole.
  w->x_origin = w->width_percent == 100 ? 0 : window_width - WORLD_TILE_PIXELS * tiles_x - 16;
  w->y_origin = w->height_percent == 100 ? 0 : 104;
  w->resize_tiles(tiles_x, tiles_y);
}

// --- free functions --------------------------------------------------------

void get_display_grid_size(int32_t &width, int32_t &height) {
  width = init.grid_columns;
  height = init.grid_rows;
  // Slot 0 may still be empty in graphics mode; the character grid's size then stands.
  if (screenst::graphics_mode() && gps.map_layer_buffer[0] != nullptr) {
    width = gps.map_layer_buffer[0]->columns;
    height = gps.map_layer_buffer[0]->rows;
  }
}

// The cell that shows map offsets (a, b) under the view's rotation; false
// for a rotation outside 0-3.
static bool rotated_cell(int16_t a, int16_t b, const map_viewportst &view, int32_t &column,
                         int32_t &row) {
  // right and bottom are exclusive, hence the -1. For a view from (0, 0) to (10, 8) with a = 2 and
  // b = 3, rotations 0 to 3 give column and row (7, 3), (3, 2), (2, 4) and (6, 5). In rotations 1
  // and 3, a runs along the rows instead of the columns.
  switch (view.rotation) {
    case 0:
      column = view.right - 1 - a;
      row = view.top + b;
      return true;
    case 1:
      column = view.left + b;
      row = view.top + a;
      return true;
    case 2:
      column = view.left + a;
      row = view.bottom - 1 - b;
      return true;
    case 3:
      column = view.right - 1 - b;
      row = view.bottom - 1 - a;
      return true;
    default:
      return false;
  }
}

void set_screen_cursor_rotated(int16_t a, int16_t b, const map_viewportst &view) {
  int32_t column, row;
  // set_cursor takes the row first, the reverse of rotated_cell's output order. An unknown
  // rotation leaves the cursor where it was, so a following write goes to the old cell.
  if (rotated_cell(a, b, view, column, row)) gps.set_cursor(row, column);
}

void set_layer_cursor_rotated(map_layer_bufferst &buffer, int16_t a, int16_t b,
                              const map_viewportst &view) {
  int32_t column, row;
  if (rotated_cell(a, b, view, column, row)) buffer.set_cursor(row, column);
}
