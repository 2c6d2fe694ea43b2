#pragma once
// The finishing of a caste's body, in the three caste passes of creature
// finalisation: numbered parts and marks on parents; the tissue layers
// (tissue lookup, indices, thickness fractions, insulation, derived part
// flags and the caste's tissue materials); then the safe temperatures, the
// body part size table and the butcher materials. Problems are error lines
// under the creature's pending context line.

#include <cstdint>

struct caste_rawst;
struct creature_rawst;

// First caste pass: numbered parts (a numbered part with children becomes a
// single part, with a line) and the marks parts leave on their parents.
void number_caste_body_parts(caste_rawst &caste);

// Second caste pass: every layer gets its tissue and its derived values,
// every part its thicknesses and insulation, the caste its totals, tissue
// materials and forced material.
void finalize_caste_layers(const creature_rawst &creature, caste_rawst &caste);

// Third caste pass: the temperatures each part and the caste stand.
void set_caste_temperatures(const creature_rawst &creature, caste_rawst &caste);
// Third caste pass: the adult sizes of the upper and lower body, head,
// grasping and standing parts.
void fill_body_size_table(caste_rawst &caste);
// Third caste pass: the materials butchery yields, their amounts and kinds,
// and the caste's main meat.
void find_butcher_materials(const creature_rawst &creature, caste_rawst &caste);

// A layer's thickness for a strength and a stored energy, when its tissue
// thickens on either; strength counts up to 5000 and energy up to 999999.
int32_t layer_thickness(int32_t base, int32_t strength, int32_t energy, bool on_strength, bool on_energy);
