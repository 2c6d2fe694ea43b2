/*
 * Builds the Lua tables that describe a colour, a shape or a colour pattern. Each push function
 * creates a table and fills it with fields, and the small helpers expect that table on the stack
 * top and leave it there. Colours are clamped first and then passed through color_hsv, so a script
 * gets the same colour both as components and as hue, saturation and value.
 */
#include "defs/converters/material_value_converters.h"
#include "defs/scripting/descriptor_lua.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>

#include "defs/misc/descriptors.h"
#include "defs/scripting/lua_tables.h"

namespace {

void set_number_field(lua_State *state, const char *key, float value)
{
  lua_pushnumber(state, lua_Number(value));
  lua_setfield(state, -2, key);
}

void set_string_array_field(lua_State *state, const char *key, const std::vector<std::string> &strings)
{
  push_lua_string_array(state, strings);
  lua_setfield(state, -2, key);
}

}  // namespace

// The largest component picks the sector of the hue circle and the other two give the offset
// within it. Pure green gives 0 + 2, so 120 degrees; (1, 0, 0.5) gives fmod(-0.5, 6) = -0.5, so
// -30.
void color_hsv(float r, float g, float b, float &h, float &s, float &v)
{
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float spread = max - min;
  // Black has a maximum of 0, and the test avoids dividing by it. Greys have no spread, so their
  // hue stays 0.
  s = max == 0.0f ? 0.0f : spread / max;
  float sector = 0.0f;
  if (spread != 0.0f) {
    if (max == r)
      sector = std::fmod((g - b) / spread, 6.0f);
    else if (max == g)
      sector = (b - r) / spread + 2.0f;
    else
      sector = (r - g) / spread + 4.0f;
  }
  h = 60.0f * sector;
  v = max;
}

void push_lua_color(const descriptor_color_rawst &color, lua_State *state)
{
  lua_createtable(state, 0, 6);
  set_lua_field(state, "token", color.token);
  set_string_array_field(state, "word_token", color.word_token);
  set_lua_field(state, "name", color.name);
  // Narrowed to a signed byte before widening, so a stored 255 reaches the script as -1.
  set_lua_field(state, "col_f", int64_t(int8_t(color.col_f)));
  set_lua_field(state, "col_br", int64_t(int8_t(color.col_br)));
  // color_hsv needs components within 0..1, and the "col" array and the single fields below use
  // these same clamped values.
  const float r = std::clamp(color.r, 0.0f, 1.0f);
  const float g = std::clamp(color.g, 0.0f, 1.0f);
  const float b = std::clamp(color.b, 0.0f, 1.0f);
  lua_createtable(state, 3, 0);
  const float rgb[3] = {r, g, b};
  for (int i = 0; i < 3; ++i) {
    lua_pushnumber(state, lua_Number(rgb[i]));
    lua_rawseti(state, -2, i + 1);
  }
  lua_setfield(state, -2, "col");
  set_number_field(state, "r", r);
  set_number_field(state, "g", g);
  set_number_field(state, "b", b);
  float h = 0.0f, s = 0.0f, v = 0.0f;
  color_hsv(r, g, b, h, s, v);
  set_number_field(state, "h", h);
  set_number_field(state, "s", s);
  set_number_field(state, "v", v);
}

void push_lua_shape(const descriptor_shape_rawst &shape, lua_State *state)
{
  lua_createtable(state, 0, 9);
  set_lua_field(state, "token", shape.token);
  set_string_array_field(state, "word_token", shape.word_token);
  set_lua_field(state, "name", shape.name);
  set_lua_field(state, "name_plural", shape.name_plural);
  set_string_array_field(state, "adj", shape.adj);
  set_string_array_field(state, "category", shape.category);
  // A shape with a face count of 0 or less is shown with one face.
  set_lua_field(state, "face_count", int64_t(std::max(shape.face_count, 1)));
}

void push_lua_color_pattern(const descriptor_pattern_rawst &pattern, lua_State *state)
{
  lua_createtable(state, 0, 3);
  lua_createtable(state, int(pattern.color.size()), 0);
  for (size_t i = 0; i < pattern.color.size(); ++i) {
    // Both the value and its place are shifted: a colour index of 0 in the first slot becomes the
    // value 1 at key 1.
    lua_pushinteger(state, lua_Integer(pattern.color[i]) + 1);
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
  lua_setfield(state, -2, "color");
  set_lua_field(state, "token", pattern.token);
  set_lua_field(state, "pattern", pattern_token(pattern.pattern));
}
