#pragma once
// specific_refst: a direct link from an item, unit, job or building to another
// object by pointer, typed by its kind (1 unit, 2 job, 3 activity slot, 4 item,
// 8 entity ...). Saved as the target's id or position and resolved on load
// (persist/records/reference_lists.h).

#include <cstdint>

// Kind numbers, as the save files store them.
enum specific_ref_type : int32_t {
    SPECIFIC_REF_NONE = -1,
    SPECIFIC_REF_BUILDING_HOLDER = 0,  // old files only: read as a general reference
    SPECIFIC_REF_UNIT = 1,
    SPECIFIC_REF_JOB = 2,
    SPECIFIC_REF_ACTIVITY = 3,
    SPECIFIC_REF_ITEM = 4,
    SPECIFIC_REF_EFFECT = 5,
    SPECIFIC_REF_VERMIN_EVENT = 6,
    SPECIFIC_REF_VERMIN_ESCAPED_PET = 7,
    SPECIFIC_REF_ENTITY = 8,
    SPECIFIC_REF_PLOTINFO = 9,
    SPECIFIC_REF_VIEWSCREEN = 10,
    SPECIFIC_REF_UNIT_ITEM_WRESTLE = 11,
    SPECIFIC_REF_NULL_REF = 12,
};

struct specific_refst {
    int32_t kind = -1;
    void *object = nullptr;
    // A second word some kinds use (an item pairing of a unit); never saved.
    void *object2 = nullptr;
};
