#pragma once
// jobst: one piece of work posted for a unit. Only its identity and type are
// declared so far.

#include <cstdint>

enum job_type : int16_t {
    JOB_SLEEP = 23,
    JOB_REST = 50,
};

struct jobst {
    int32_t id = -1;
    int16_t job_type = -1;
};
