#pragma once
// The world-level records of a culture beside its art forms: its belief
// systems, its image sets and its divination sets, and the save records of
// the image and divination sets.
#include <cstdint>
#include <vector>

class compressed_filest;

struct belief_systemst {
    int32_t id = -1;
};

// One face of a die: what it bears (0 an image, 1 a symbol, 2 a shape, 3
// pips, 4 a numeral), two references (an image: its chunk and slot; a
// symbol: the language and the word; a shape: the shape and adjective) and
// the number pips and numerals show.
struct image_set_facest {
    int32_t mode = 3;
    int32_t ref1 = -1, ref2 = -1;
    int32_t number = 1;
};

// The faces of one die of a divination set, and the tool uses it serves.
struct image_setst {
    int32_t id = -1;
    int32_t state = -1;  // 0 when made in play or by the history
    std::vector<image_set_facest> faces;
    std::vector<int16_t> tool_uses;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// One throw of the dice: the face of each die (from 0), and what it tells:
// kinds 0 to 3 an interaction made for the set (`value` its index, -1 until
// one is given), kind 4 a neutral reading (`value` 0 to 119).
struct divination_outcomest {
    std::vector<int32_t> faces;
    int32_t kind = -1, value = -1;
};

// A way of telling the future: the dice of a deity or of a religion, and the
// outcome of every combination of their faces.
struct divination_setst {
    int32_t id = -1;
    int32_t deity_hfid = -1, entity_id = -1;
    std::vector<int32_t> image_set_ids;  // one per die
    std::vector<divination_outcomest> outcomes;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
