// The exports of a world generated unattended: the common file-name stem,
// the world map picture and the parameter set's text.

#include "worldgen/world_exports.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "render/renderer_offscreen.h"
#include "render/screen.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_appearance.h"
#include "worldgen/world_map_area.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_history_texts.h"

namespace {

// Names and writes the files that describe a finished world. export_world_map_and_info makes one
// stem from the save folder and the calendar, tries the map drawn with the font, and falls back on
// one pixel per square under the same file name. The parameter text and the history texts then
// follow with that stem. Rendering borrows the screen grid, so whatever it held before is lost.
std::string two_digits(int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Writes the lowest byte first whatever the machine's own order, as BMP fields require: 54 in four
// bytes becomes 54, 0, 0, 0.
void put_le(std::vector<uint8_t> &out, uint32_t v, int bytes)
{
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::string export_file_stem(const std::string &folder, int32_t year_value, int32_t season_value, int32_t timer)
{
  std::string stem = folder.substr(0, 20) + "-";
  const std::string digits = std::to_string(year_value);
  // Year 250 becomes 00250; a negative year is left unpadded, so no zeros come before its sign.
  if (year_value >= 0 && digits.size() < 5) stem += std::string(5 - digits.size(), '0');
  stem += digits + "-";
  if (timer < 0) return stem + "01-01";
  // A month is 28 days of 120 ticks, 3360 in all. Season 2 with timer 7000 gives month 2 * 3 + 2 +
  // 1 = 9 and day 58 % 28 + 1 = 3, written 09-03.
  return stem + two_digits(season_value * 3 + timer / 3360 + 1) + "-" + two_digits((timer / 120) % 28 + 1);
}

bool write_bmp_file(const std::string &path, int32_t width, int32_t height, const std::vector<uint8_t> &rgb_top_down)
{
  // The exact size test is what keeps the pixel reads below inside the buffer.
  if (width <= 0 || height <= 0 || rgb_top_down.size() != size_t(width) * size_t(height) * 3) return false;
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16.
  const uint32_t row = (uint32_t(width) * 3 + 3) & ~3u;
  const uint32_t image = row * uint32_t(height);
  std::vector<uint8_t> out;
  out.reserve(54 + image);
  out.push_back('B');
  out.push_back('M');
  put_le(out, 54 + image, 4);
  put_le(out, 0, 4);
  put_le(out, 54, 4);
  put_le(out, 40, 4);
  put_le(out, uint32_t(width), 4);
  put_le(out, uint32_t(height), 4);  // positive: the rows run bottom up
  put_le(out, 1, 2);
  put_le(out, 24, 2);
  put_le(out, 0, 4);
  put_le(out, image, 4);
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  put_le(out, 0, 4);
  put_le(out, 0, 4);
  // The file stores its lowest row first while the buffer starts with the top one, hence the
  // countdown; each pixel is also turned from red, green, blue to blue, green, red.
  for (int32_t y = height - 1; y >= 0; --y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t *p = &rgb_top_down[(size_t(y) * size_t(width) + size_t(x)) * 3];
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
    for (uint32_t pad = uint32_t(width) * 3; pad < row; ++pad) out.push_back(0);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
  return bool(file);
}

std::vector<uint8_t> world_map_picture(const world_datast &data)
{
  std::vector<uint8_t> rgb(size_t(data.width) * size_t(data.height) * 3, 0);
  // The export's view of the map: no snow, no cursor, rivers, lakes, peaks
  // and roads over the terrain.
  for (int32_t y = 0; y < data.height; ++y)
    for (int32_t x = 0; x < data.width; ++x) {
      const world_map_cellst look = world_map_square_cell(data, x, y, WORLD_MAP_VIEW_EXPORT, false, false, 0, -1, -1);
      uint8_t *p = &rgb[(size_t(y) * size_t(data.width) + size_t(x)) * 3];
      // An undrawn square keeps the black of the zeroed buffer.
      if (!look.drawn) continue;
      // A black sign is drawn bright, so that it shows on the black ground.
      const int32_t colour = look.foreground + 8 * (look.bright || look.foreground == 0 ? 1 : 0);
      world_map_palette_colour(colour, p);
    }
  return rgb;
}

bool render_world_map_picture(const world_datast &data, const std::string &path)
{
  const int32_t cols = gps.columns, rows = gps.rows;
  if (cols <= 0 || rows <= 0 || data.width <= 0 || data.height <= 0 || !gps.main_grid.cells) return false;
  renderer_offscreen offscreen(data.width, data.height);
  if (!offscreen.can_draw()) return false;
  // The extra block covers the remainder: width 129 with 80 columns needs blocks at 0 and 80. When
  // the width divides evenly, the extra block starts at the edge and is skipped.
  for (int32_t i = 0; i < data.width / cols + 1; ++i)
    for (int32_t j = 0; j < data.height / rows + 1; ++j) {
      const int32_t left = i * cols, top = j * rows;
      if (left >= data.width || top >= data.height) continue;
      // Cleared for each block so that no cell of the previous one shows through.
      gps.clear();
      draw_world_map_area(data, int16_t(left), int16_t(top), 0, 0, cols, rows, true, WORLD_MAP_VIEW_EXPORT, false,
                          nullptr);
      for (int32_t k = 0; k < cols && left + k < data.width; ++k)
        for (int32_t l = 0; l < rows && top + l < data.height; ++l)
          offscreen.draw_screen_cell_at(k, l, left + k, top + l);
    }
  gps.clear();
  return offscreen.save_picture_bmp(path);
}

void export_world_map_and_info(const world_datast &data)
{
  const world_gen_statest &state = world.worldgen;
  const std::string stem = export_file_stem(state.save_folder, year, season, season_timer);
  const std::string map_path = stem + "-world_map.bmp";
  // The fallback also runs when the rendered picture could not be saved.
  if (!render_world_map_picture(data, map_path))
    write_bmp_file(map_path, data.width, data.height, world_map_picture(data));
  std::ofstream text(stem + "-world_gen_param.txt", std::ios::trunc);
  if (text) {
    text << "Created in DV " << state.version_text << ".\n\n";
    world.world_gen_params.write_text(text);
  }
  text.close();
  export_history_texts(data, stem);
}
