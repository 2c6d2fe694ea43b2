#pragma once
// decode_material: the material definition a material reference (type and
// index) names in the loaded definitions: 0 the inorganic of that index, 19 to
// 418 a creature's or a figure's creature's material, 419 to 618 a plant's
// material. Built-in materials (1 to 18, 619 to 658) join with their table;
// until then they, and any reference that names nothing, give null.

#include <cstdint>

struct materialst;

materialst *decode_material(int16_t mat_type, int32_t mat_index);
