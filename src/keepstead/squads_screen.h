#pragma once
// The squads screen of the keepstead: the sidebar listing the keepstead's
// squads, where the player selects squads (or single soldiers of one squad)
// and gives them their orders: a station clicked on the map, kill targets
// picked on the map, a patrol route chosen in the route panel, or burrows
// marked in the defend-burrows panel. Every order reaches the soldiers
// through the one delivery rule of squad_order_delivery.h.

#include <cstdint>
#include <vector>

#include "ui/abstract_interface.h"

struct game_interfacest;
struct main_input_framest;
struct squadst;
struct squads_panelst;
enum main_input_result : int32_t;

// Where the screen's parts stand, for the area's right column W and the grid's
// rows H; the drawing and the input share it. The frame covers rows 18 to
// H-4 and columns W-27 to W (W-47 while a routine takes the orders).
struct squads_screen_layoutst {
  int32_t frame_left, W, H;
  int32_t x0;          // content column
  int32_t R;           // right content column (two further left with a scroll bar)
  int32_t L;           // the list's bottom row
  int32_t B;           // the order buttons' row
  int32_t first_row;   // the list's first row: 20 for squads, 26 for soldiers
  int32_t row_height;  // 6 a squad, 3 a soldier
  int32_t visible, count;
  bool bar;

  static squads_screen_layoutst at(const squads_panelst &panel, const game_interfacest &gi, int32_t W, int32_t H);
};

// The order buttons of row B, four columns each from the content column:
// kill, station, patrol, burrow defence, training, cancel.
enum squads_order_button : int32_t {
  SQUADS_BUTTON_KILL = 0,
  SQUADS_BUTTON_STATION,
  SQUADS_BUTTON_PATROL,
  SQUADS_BUTTON_BURROWS,
  SQUADS_BUTTON_TRAIN,
  SQUADS_BUTTON_CANCEL,
  SQUADS_BUTTON_COUNT
};
// Whether the button is offered: kill and cancel are not while a routine
// takes the orders.
bool squads_order_button_shown(const game_interfacest &gi, int32_t button);

// Opens the screen on the squads of the keepstead's government (the world's
// list is sorted by id, so they are listed by id). A squad still listed keeps
// its selection; the member view and every order being chosen are dropped.
void open_squads_screen(game_interfacest &gi, const std::vector<squadst *> &squads, int32_t entity_id);
// Closes the screen and whatever it opened to choose an order's target.
void close_squads_screen(game_interfacest &gi);
// Ends every order being chosen: the station click, the kill targets picked
// so far, the patrol route panel and the defend-burrows panel.
void end_order_choice(game_interfacest &gi);

// Whether an order given now reaches anyone: a routine target, selected
// soldiers of the listed squad, or a selected squad.
bool squads_screen_has_target(const game_interfacest &gi);

// The screen's input of a frame (panel record, keys, pointer cell, area
// columns): the squad or soldier rows, the order buttons and the panel of the
// order being chosen. Leaving ends the order being chosen; with none it is
// left to the keepstead screen. A left click on the frame that nothing took
// is swallowed; clicks elsewhere go on to the map and the panels the screen
// opened. True when the input was used.
bool squads_panel_input(squads_panelst &panel, ui_key_set &keys, int32_t col, int32_t row, int32_t L, int32_t R);
main_input_result squads_panel_link(main_input_framest &frame, ui_key_set &keys);

// Draws the open screen from the area's right column.
void render_squads_screen(const squads_panelst &panel, uint32_t now, int32_t L, int32_t R);
