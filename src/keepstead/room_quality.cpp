/*
 * Grades a room's value by fixed thresholds and picks the print colour that compares it with a
 * required value.
 */
#include "keepstead/room_quality.h"

#include "render/screen.h"

// The thresholds fall from left to right, so the first one reached gives the band: 600 for kind 1
// stops at 500, band 4, "Decent Quarters". A value below 1 reaches none and keeps band 8.
std::string get_room_quality_name(int32_t value, int32_t kind) {
  static constexpr const char *NAMES[9][4] = {
      {"Royal Throne Room", "Royal Bedroom", "Royal Dining Room", "Royal Mausoleum"},
      {"Opulent Throne Room", "Grand Bedroom", "Grand Dining Room", "Grand Mausoleum"},
      {"Throne Room", "Great Bedroom", "Great Dining Room", "Mausoleum"},
      {"Splendid Study", "Fine Quarters", "Fine Dining Room", "Fine Tomb"},
      {"Decent Study", "Decent Quarters", "Decent Dining Room", "Tomb"},
      {"Study", "Quarters", "Dining Room", "Burial Chamber"},
      {"Modest Study", "Modest Quarters", "Modest Dining Room", "Servant's Burial Chamber"},
      {"Meager Study", "Meager Quarters", "Meager Dining Room", "Grave"},
      {"No Study", "No Quarters", "No Dining Room", "No Tomb"},
  };
  static constexpr int32_t LOWER[8] = {10000, 2500, 1500, 1000, 500, 250, 100, 1};
  if (kind < 0 || kind > 3) return std::string();
  int band = 8;
  for (int i = 0; i < 8; ++i)
    if (value >= LOWER[i]) {
      band = i;
      break;
    }
  return NAMES[band][kind];
}

// A requirement of 0 is tested first, or any value from 0 up would count as good enough. With 500
// required, 200 gives 6 and 0 gives 4.
void set_room_need_color(int32_t value, int32_t required) {
  int8_t fg = 7;
  if (required == 0) fg = 3;
  else if (value >= required) fg = 7;
  else if (value > 0) fg = 6;
  else fg = 4;
  gps.set_color(fg, 0, true);
}
