/*
 * Fills the colour table of the symbol chooser from hue, saturation and value, and opens the
 * chooser for a squad or a burrow with its view state reset.
 */
#include "keepstead/military/symbol_chooser.h"

namespace {

struct value_saturationst {
  int32_t value;       // percent
  int32_t saturation;  // percent
};

// One entry per coloured row; the last table row is left out because it holds greys.
constexpr value_saturationst row_shades[SYMBOL_COLOR_ROWS - 1] = {
    {100, 100}, {100, 75}, {100, 50}, {67, 100}, {67, 75}, {67, 50}, {33, 100}, {33, 75}, {33, 50},
};

}  // namespace

void build_symbol_color_table(symbol_color_table &table)
{
  for (int32_t c = 0; c < SYMBOL_COLOR_COLUMNS; ++c) {
    const int32_t hue = 10 * c;
    for (int32_t r = 0; r < SYMBOL_COLOR_ROWS - 1; ++r) {
      // k is the range between the weakest and strongest channel, m the weakest. Saturation 75
      // gives k = 191 and m = 64; hue 20 then gives 255, 127, 64, which value 67 darkens to 170,
      // 85, 42.
      const int32_t k = row_shades[r].saturation * 255 / 100;  // floor(2.55 S) without rounding error
      const int32_t m = 255 - k;
      int32_t red, green, blue;
      if (hue < 60) {
        red = 255, green = m + k * hue / 60, blue = m;
      } else if (hue < 120) {
        red = m + k * (120 - hue) / 60, green = 255, blue = m;
      } else if (hue < 180) {
        red = m, green = 255, blue = m + k * (hue - 120) / 60;
      } else if (hue < 240) {
        red = m, green = m + k * (240 - hue) / 60, blue = 255;
      } else if (hue < 300) {
        red = m + k * (hue - 240) / 60, green = m, blue = 255;
      } else {
        red = 255, green = m, blue = m + k * (360 - hue) / 60;
      }
      const int32_t v = row_shades[r].value;
      const int32_t i = symbol_color_table::index(c, r);
      table.red[i] = (uint8_t)(red * v / 100);
      table.green[i] = (uint8_t)(green * v / 100);
      table.blue[i] = (uint8_t)(blue * v / 100);
    }
    const int32_t i = symbol_color_table::index(c, SYMBOL_COLOR_ROWS - 1);
    // Runs from black in the first column to 255 in the last.
    const uint8_t grey = (uint8_t)(255 * c / (SYMBOL_COLOR_COLUMNS - 1));
    table.red[i] = table.green[i] = table.blue[i] = grey;
  }
}

void symbol_chooser_interfacest::open(int32_t chooser_kind, int32_t target_id)
{
  is_open = true;
  kind = chooser_kind;
  // Only the id for the chosen kind is set, so the other keeps its old value and must be read
  // together with kind.
  if (chooser_kind == SYMBOL_CHOOSER_SQUAD)
    squad_id = target_id;
  else
    burrow_id = target_id;
  image_scroll = 0;
  image_dragging = false;
  background_tab = false;
}
