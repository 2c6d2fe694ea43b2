#pragma once
// tissue_stylesst: how a creature's styleable tissues (hair, a beard ...) are
// groomed, one entry per styleable tissue unit of its caste. Units and the
// bodies rolled before a unit exists keep the same record.

#include <cstdint>
#include <vector>

// Parallel lists: the style kind (-1 none), the civilisation whose customs
// chose it, its style preference, the caste's style slot and the length
// (-30000 none).
struct tissue_stylesst {
    std::vector<int16_t> kinds;
    std::vector<int32_t> civs, preference_ids, slot_ids, lengths;
};
