#pragma once
// The personality place of a historical figure's profile: the figure's
// personality, kept while it has no unit, and the mood world generation gave
// it.
#include <cstdint>

#include "units/personality.h"

class compressed_filest;

struct history_figure_personality_profilest {
    personalityst personality;
    int16_t wg_mood = -1;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t version);
};
