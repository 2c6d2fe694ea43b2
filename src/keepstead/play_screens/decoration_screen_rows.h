#pragma once
// The names the decoration screen's lists show and sort by.

#include <cstdint>
#include <string>

// A material's prefix and solid name; "unknown material" for one that does
// not decode.
std::string decoration_material_row_name(int16_t type, int32_t index);
// A plant definition's name; empty outside the plants.
std::string decoration_plant_name(int32_t plant);
// A colour definition's name; empty outside the colours.
std::string decoration_color_name(int32_t color);
// Whether one of the seven blends of colours a and b is the target.
bool decoration_blend_gives(int32_t a, int32_t b, int32_t target);
