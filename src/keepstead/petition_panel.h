#pragma once
// The petitions panel: the waiting petitions listed on the left, the chosen
// one told in full on the right with Approve and Deny, and for residency and
// citizenship the standing order for future petitions of the kind. Its state
// lives in `game_interfacest` (`petitions_open` and the members after it).

#include <cstdint>
#include <string>

#include "keepstead/main_input.h"
#include "ui/abstract_interface.h"

struct agreementst;
struct game_interfacest;

// The panel's columns and rows for the area x0..x1 on a grid of H rows.
struct petition_layoutst {
    int32_t left = 0, right = 0, top = 4, bottom = 0;  // the frame
    int32_t split = 0;    // S: the list lies left of it, the details right
    int32_t visible = 0;  // T: entries on screen, three rows each
    int32_t list_right = 0;  // E
    bool scroll_bar = false;
};
petition_layoutst petition_layout(int32_t x0, int32_t x1, int32_t grid_rows, int32_t listed);

// Closes the other panels (the info window's closing answers by the standing
// orders first), then lists the waiting petitions when an official who meets
// workers is present; ids whose agreement is gone or empty leave the list.
void open_petition_panel();

// The entry's label on the list, uncut: "Status of ", "Citizenship of ",
// "Parley with " or the location request's words, with the name.
std::string petition_label(const agreementst &agreement);

// Takes the answered agreement off the panel's list and shows the one that
// followed it (or the one before the last).
void petition_list_answered(game_interfacest &gi, int32_t agreement_id);

// The mouse and keys while the panel is open; true when they were used.
bool petition_panel_mouse(game_interfacest &gi, ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t x0,
                          int32_t x1);
main_input_result petitions_link(main_input_framest &frame, ui_key_set &keys);

void render_petition_panel(const game_interfacest &gi, int32_t x0, int32_t x1);
