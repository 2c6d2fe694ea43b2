#pragma once
// forced_appearancest: the ranges a caller imposes on the appearance genes of a
// creature made without parents (a population's gene pool, a described unit);
// unit_genesst: the genes of one creature or figure.

#include <cstdint>
#include <vector>

class compressed_filest;

// A byte range (0 to 255) for one appearance modifier, named by its gene id.
struct appearance_rangest {
    int32_t id = -1;
    int32_t min = 0;
    int32_t max = 0;
};

// A fixed pattern choice for one colour modifier; a negative value leaves the
// choice to the modifier's weights.
struct appearance_color_pickst {
    int32_t id = -1;
    int32_t value = -1;
};

// Each list is sorted by id, one entry per id; a record read out of order is
// refused.
struct forced_appearancest {
    std::vector<appearance_rangest> body_ranges;
    std::vector<appearance_rangest> part_ranges;
    std::vector<appearance_color_pickst> color_picks;
};

// The genes of one creature: per appearance gene slot of its caste a byte
// (0 to 255), and per colour modifier two colour choices (indices into the
// modifier's colours, -1 for none). Made by creature_rawst::inherit_genes.
struct unit_genesst {
    std::vector<uint8_t> app_mod_selection;
    std::vector<int16_t> color_selection;
};

// The record in a save: each list as a count and its entries.
void write_appearance(const forced_appearancest &appearance, compressed_filest &file);
bool read_appearance(forced_appearancest &appearance, compressed_filest &file);
