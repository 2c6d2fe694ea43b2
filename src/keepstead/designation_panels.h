#pragma once
// The drawing side of an active designation tool: the title box naming what
// the tool does, and the options bar above the toolbar (the tool's variants,
// rectangle or free paint, the advanced toggle and, while it is open, the
// mine filter, priorities and blueprint buttons, or the traffic cost panel
// with its sliders and typed values), and the toolbar's buttons themselves. Every button over the mouse registers
// its help entry; the rectangles are those the option row's input uses.

#include <cstdint>
#include <string>

// The title of the tool, "" for a value that is no tool.
std::string designation_title(int32_t tool, int32_t dig_filter, bool blueprint);

// The traffic slider's knob in eighths of a cell for a cost of 1 to 100,
// the slider starting at column `slider_left`.
int32_t traffic_knob_eighths(int32_t slider_left, int32_t cost);

// The toolbar's designation buttons (dig, chop, gather, smooth, item marks,
// traffic, erase) with their borders, and the main-mode buttons (buildings,
// stockpiles, zones, burrows, hauling) with the last border; an active
// button shows the lowered picture and its active help entry, an inactive
// one blinks while the tutorial asks for it.
void draw_designation_toolbar(int32_t area_left, int32_t area_right, uint32_t now);
void draw_main_mode_buttons(int32_t area_left, int32_t area_right, uint32_t now);

// The title box (while a tool is active), at rows 8 to 10 past area_left.
void draw_designation_title(int32_t area_left);
// The options bar of the active tool's family on rows H-6 to H-4.
void draw_designation_options(int32_t area_left, int32_t area_right, uint32_t now);
