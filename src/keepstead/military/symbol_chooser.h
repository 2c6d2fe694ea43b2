#pragma once
// The symbol chooser's state (the panel in which a squad's or burrow's symbol
// picture and its two colours are picked) and the table of 360 colours that
// symbols draw their colours from, built once at start-up.

#include <cstdint>

inline constexpr int32_t SYMBOL_COLOR_COLUMNS = 36;  // hues, 10 degrees apart
inline constexpr int32_t SYMBOL_COLOR_ROWS = 10;     // nine value/saturation pairs, then grey
inline constexpr int32_t SYMBOL_COLOR_COUNT = SYMBOL_COLOR_COLUMNS * SYMBOL_COLOR_ROWS;

// Three planes of 360 bytes; column c, row r is at 10 c + r of each.
struct symbol_color_table {
  uint8_t red[SYMBOL_COLOR_COUNT] = {};
  uint8_t green[SYMBOL_COLOR_COUNT] = {};
  uint8_t blue[SYMBOL_COLOR_COUNT] = {};

  static int32_t index(int32_t column, int32_t row) { return column * SYMBOL_COLOR_ROWS + row; }
};

enum symbol_chooser_kind : int32_t {
  SYMBOL_CHOOSER_BURROW = 0,
  SYMBOL_CHOOSER_BURROW_EMBEDDED = 1,
  SYMBOL_CHOOSER_WORK_DETAIL = 2,
  SYMBOL_CHOOSER_SQUAD = 3,
};

struct symbol_chooser_interfacest {
  bool is_open = false;
  int32_t kind = SYMBOL_CHOOSER_BURROW;
  int32_t burrow_id = -1;
  int32_t squad_id = -1;
  int32_t image_scroll = 0;  // first image row shown
  bool image_dragging = false;
  bool background_tab = false;  // the colour table sets the background, else the foreground
  symbol_color_table colors;

  // Opens on a burrow (kinds 0 to 2) or a squad (kind 3) with the image list
  // at its top and the symbol colour's tab chosen.
  void open(int32_t chooser_kind, int32_t target_id);
};

void build_symbol_color_table(symbol_color_table &table);
