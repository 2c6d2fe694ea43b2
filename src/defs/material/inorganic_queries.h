#pragma once
// Picking inorganics at random by their flags and their materials' flags
// (any, or among the cheap ones), for world generation, sites and generator
// scripts; and a temperature test on plants that region code asks. The list
// operations (the cheap list, the filtered pick, the uses of an inorganic)
// are members of inorganic_listst (defs/inorganic_raw.h).
//
// Every pick collects the qualifying indices in list order and draws among
// them only when there are two or more.

#include <cstdint>

struct inorganic_listst;

// An inorganic qualifies when it has inorganic flag `required_inorganic` and
// its material has material flag `required_material` (-1: no condition; any
// other negative number qualifies nothing), and it does not have
// `forbidden_inorganic` nor its material `forbidden_material` (negative: no
// condition). The index of the chosen inorganic, or -1.
int32_t pick_random_inorganic(const inorganic_listst &list, int32_t required_inorganic, int32_t required_material,
                              int32_t forbidden_inorganic, int32_t forbidden_material);
// The same among the cheap inorganics (rebuilding the cheap list when it is
// empty); the answer is the last inorganic with the chosen one's identifier.
int32_t pick_cheap_random_inorganic(inorganic_listst &list, int32_t required_inorganic, int32_t required_material,
                                    int32_t forbidden_inorganic, int32_t forbidden_material);

// Whether the plant stands the temperature: not when it reaches the ignition,
// boiling, melting or heat damage point of the plant's first material, and
// only above its cold damage point when it has one.
bool plant_tolerates_temperature(int32_t plant_index, uint16_t temperature);
