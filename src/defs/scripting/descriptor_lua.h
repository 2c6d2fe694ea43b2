#pragma once
// The script tables of one colour, shape or colour pattern descriptor, as the
// views `world.descriptor.color`, `.shape` and `.color_pattern` hand them to
// the generator scripts: copies built on each read, never read back.

struct descriptor_color_rawst;
struct descriptor_pattern_rawst;
struct descriptor_shape_rawst;
struct lua_State;

// Each pushes one new table and leaves it on the stack top.
void push_lua_color(const descriptor_color_rawst &color, lua_State *state);
void push_lua_shape(const descriptor_shape_rawst &shape, lua_State *state);
// The pattern's colours are numbered from 1, so that they index the colour
// view directly.
void push_lua_color_pattern(const descriptor_pattern_rawst &pattern, lua_State *state);

// Hue in degrees, saturation and value of a colour whose components lie in
// 0..1. A red-led colour with more blue than green gets a negative hue: the
// hue is not wrapped into 0..360, and scripts compare against that.
void color_hsv(float r, float g, float b, float &h, float &s, float &v);
