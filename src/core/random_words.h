#pragma once
// Several draws of the current generator at once, for a caller that makes a
// known number of draws in a row (a planned skill roll): the words come
// straight from the generator's buffer when they lie in it together, and one
// by one across a regeneration otherwise. Either way the words, their order
// and the generator's state afterwards are those of as many mt_genrand calls.

#include <cstdint>

#include "core/random.h"

// The next `count` raw words (at most 16). Points into the generator's buffer
// or at `spare`; valid until the next draw.
inline const uint32_t *mt_take_words(int32_t count, uint32_t (&spare)[16])
{
    if (count <= 0) return spare;
    const int k = mt_cur_buffer;
    if (mt_index[k] >= MT_EXHAUSTED) {
        mt_regenerate();
        mt_index[k] = 0;
    }
    const int32_t at = mt_index[k];
    if (at + 4 * count <= MT_EXHAUSTED) {
        mt_index[k] = at + 4 * count;
        return &mt_buffer[k * MT_STATE_WORDS + at / 4];
    }
    for (int32_t i = 0; i < count && i < 16; ++i) spare[i] = mt_genrand();
    return spare;
}
