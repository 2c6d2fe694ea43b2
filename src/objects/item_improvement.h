#pragma once
// itemimprovementst: one decoration or part of a made item (a gem
// encrusting, a glaze, a handle, the cloth it is sewn from), with its own
// material, maker and quality. The made kinds own a list of them.

#include <cstdint>

struct itemimprovementst {
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t maker = -1;  // historical figure id
    int32_t masterpiece_event = -1;
    int16_t quality = 0;  // 0 ordinary to 5 masterful
    int32_t skill_rating = 0;
    int32_t age = 0;  // of the item it was taken from

    itemimprovementst() = default;
    virtual ~itemimprovementst() = default;
    itemimprovementst &operator=(const itemimprovementst &) = delete;

    // The improvement kind (0 to 14).
    virtual int32_t get_type() const = 0;
    // A new improvement equal to this one, for the parts a stack splits into.
    virtual itemimprovementst *clone() const = 0;

protected:
    itemimprovementst(const itemimprovementst &) = default;
};
