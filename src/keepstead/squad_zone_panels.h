#pragma once
// The two list panels that serve the military on the keepstead screen: the
// defend-burrows panel (which burrows a squad order defends) and the
// training-space panel (how each squad uses a barracks or whether it trains
// at an archery range).

#include <cstdint>
#include <functional>

#include "ui/abstract_interface.h"

struct main_input_framest;
struct squadst;
enum main_input_result : int32_t;

// Flips one use bit (1 sleep, 2 train, 4 individual equipment, 8 squad
// equipment) of a squad in a zone; kept by the squad records.
extern std::function<void(squadst &squad, int32_t zone_id, uint32_t bit)> toggle_squad_room_use;

// The use buttons of a training-space row from the right edge leftwards,
// four columns each: squad equipment, individual equipment, train, sleep in
// layout 0; train alone in layout 1; none in other layouts. Answers the bit
// of the button at `col` (0 none) for a row whose list ends at `right`.
uint32_t training_space_button_bit(int32_t layout_mode, int32_t right, int32_t col);

struct defend_burrows_panelst;
struct training_space_panelst;
// Draw the open panels: the keepstead's burrows with their marks, from the
// area's right column; the listed squads with the zone's uses they have,
// from the area's columns.
void render_defend_burrows_panel(const defend_burrows_panelst &panel, int32_t right);
void render_training_space_panel(const training_space_panelst &panel, int32_t left, int32_t right);

main_input_result defend_burrows_panel_link(main_input_framest &frame, ui_key_set &keys);
main_input_result training_space_panel_link(main_input_framest &frame, ui_key_set &keys);
