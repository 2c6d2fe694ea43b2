#pragma once
// The exports of a finished world generated from the command line: the file
// name stem they share (<folder>-<year>-<month>-<day>), the world map picture
// (the map as the map screen draws it, one font tile per world square, as a
// BMP) and the text of the parameter set that made the world, written in the
// working folder.

#include <cstdint>
#include <string>
#include <vector>

struct world_datast;

// The folder cut to 20 characters, the year in at least five digits, the
// month and the day; month and day 01 while the season timer is negative.
std::string export_file_stem(const std::string &folder, int32_t year_value, int32_t season_value, int32_t timer);
// A 24-bit BMP of rows given top first as red, green, blue; false when it
// could not be written.
bool write_bmp_file(const std::string &path, int32_t width, int32_t height, const std::vector<uint8_t> &rgb_top_down);
// The picture of the world map, rows top first, 3 bytes a square: each
// square in the colour of its map sign. The export falls back on it when no
// font is loaded to draw the map with.
std::vector<uint8_t> world_map_picture(const world_datast &data);
// The world map drawn block by block into the screen object in the export
// view and rendered off screen, one font tile per square, saved as a BMP;
// false when nothing could be drawn (no font, no screen grid) or written.
bool render_world_map_picture(const world_datast &data, const std::string &path);
// S-world_map.bmp and S-world_gen_param.txt for the current world, then the
// history texts (worldgen/world_history_texts.h).
void export_world_map_and_info(const world_datast &data);
