#pragma once
// spatterst: a substance lying on an item, a body part or a plant (blood,
// vomit, mud, powder ...): its material and state, amount and temperature;
// its save form and the words that describe it ("spatter", "smear" ...).
// Items and units keep a body part and flags of their own after it.

#include <cstdint>
#include <string>

class compressed_filest;

struct spatterst {
    int16_t mat_type = -1;  // never -1 in a loaded record
    int32_t mat_index = -1;
    int16_t mat_state = 0;  // 0 solid, 1 liquid, 3 powder ...
    uint16_t temperature = 10050;
    uint16_t temperature_fraction = 0;  // the part of a degree gained or lost so far
    int32_t amount = 0;
    uint16_t flags = 0;  // bit 0: the material evaporates

    void write_file(compressed_filest &file) const;
    // A record without a material becomes water, with one error-log line.
    bool read_file(compressed_filest &file);
    // "<material> spatter" ... "<material> covering", or for a figure's body
    // "coating of <figure>'s <material>".
    void get_description(std::string &out) const;
};
