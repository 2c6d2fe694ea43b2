#pragma once
// specific_refst: a direct link from an item, unit, job or building to another
// object by pointer, typed by its kind (1 unit, 2 job, 3 activity slot, 4 item,
// 8 entity ...). Saved as the target's id or position and resolved on load.

#include <cstdint>

struct specific_refst {
    int32_t kind = -1;
    void *object = nullptr;
    // A second word some kinds use (an item pairing of a unit); never saved.
    void *object2 = nullptr;
};
