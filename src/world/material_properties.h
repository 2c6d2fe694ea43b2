#pragma once
// The small questions code everywhere asks of a material named by type and
// index: its flags, reaction classes and products, its temperature points,
// and the character and colours it is drawn with (the colour setters set the
// screen's current colour for the caller's next character).
#include <cstdint>
#include <string>

struct worldst;

bool material_has_flag(worldst &world, int32_t bit, int16_t type, int32_t index);
bool material_has_reaction_class(worldst &world, const std::string &name, int16_t type, int32_t index);
bool material_has_reaction_product(worldst &world, const std::string &id, int16_t type, int32_t index);

// Each 60001 (none) for a material that does not decode.
uint16_t get_material_spec_heat(worldst &world, int16_t type, int32_t index);
uint16_t get_material_heatdam_point(worldst &world, int16_t type, int32_t index);
uint16_t get_material_colddam_point(worldst &world, int16_t type, int32_t index);
uint16_t get_material_ignite_point(worldst &world, int16_t type, int32_t index);
uint16_t get_material_melting_point(worldst &world, int16_t type, int32_t index);
uint16_t get_material_boiling_point(worldst &world, int16_t type, int32_t index);

// The drawing answers read only a plant's, a creature's or an inorganic's
// own material; built-in materials take fixed answers.
uint8_t get_material_tile_char(worldst &world, int16_t type, int32_t index);  // 219 for none
void get_material_display_color(worldst &world, int16_t type, int32_t index, int16_t &foreground, int16_t &bright);
// Sets the colour over the background (bright when the two would match) and
// answers the bright value used.
int16_t get_material_color_on_background(worldst &world, int16_t type, int32_t index, int16_t background);
void get_material_build_color(worldst &world, int16_t type, int32_t index);
void get_material_tile_color(worldst &world, int16_t type, int32_t index);
void get_material_state_color(worldst &world, int16_t type, int32_t index, int16_t state);
void get_material_state_color_on_background(worldst &world, int16_t type, int32_t index, int16_t state,
                                            int16_t background);
int16_t get_material_color_descriptor(worldst &world, int16_t type, int32_t index);  // -1 for none
// The TEMP_DIET_INFO kind (65535 for none), or -1 for a material that does
// not decode.
int32_t get_material_temp_diet_info(worldst &world, int16_t type, int32_t index);
