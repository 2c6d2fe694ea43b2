#pragma once
// One happening between the keepstead and another entity that the
// civilisation events keep until they deal with it: its id (-1 none) and the
// values that describe it, all 0 when made.

#include <array>
#include <cstdint>

struct keepstead_entity_eventst {
    int32_t id = -1;
    std::array<int32_t, 11> values{};
};
