#pragma once
// Small world-level records of the local map that live in world lists: the
// positioned effects, the flow guides that steer moving flows, and the work
// record of the line-of-sight test.
#include <cstdint>
#include <vector>

struct effect_recordst {
    int16_t kind = -1;
    int32_t timer = 0;  // kind 2 counts it down and ends at 0
    int16_t x = -30000, y = -30000, z = -30000;
};

// The base of the flow guide kinds (a trailing flow, an item cloud).
struct flow_guidest {
    int32_t id = -1;

    flow_guidest() = default;
    virtual ~flow_guidest() = default;
    flow_guidest(const flow_guidest &) = delete;
    flow_guidest &operator=(const flow_guidest &) = delete;

    virtual int32_t get_type() const { return -1; }
};

struct sight_statest {
    std::vector<uint8_t> buffer;  // owned work space
};
