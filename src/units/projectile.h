#pragma once
// projst: something in flight over the local map (a thrown or shot item, a
// unit flung through the air). A projectile joins the world's list when it is
// made and leaves it when it is deleted. The kinds derive from it.
#include <cstdint>

struct projst {
    int32_t id = -1;

    projst();
    virtual ~projst();
    projst(const projst &) = delete;
    projst &operator=(const projst &) = delete;

    // 0 an item, 1 a unit, 2 a magic missile; -1 for the base.
    virtual int32_t get_type() const { return -1; }
};
