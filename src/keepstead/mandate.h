#pragma once
// mandatest: what a noble of the keepstead demands: an export ban or an order
// for goods, with its time limit and whether it is over.
#include <cstdint>

struct unitst;

enum : uint32_t {
    MANDATE_FLAG_OVER = 1u << 0,
};

struct mandatest {
    unitst *unit = nullptr;  // the noble
    int16_t mode = 0;        // 0 export ban, 1 production
    int16_t item_type = -1, item_subtype = -1, mat_type = -1;
    int32_t mat_index = -1;
    int16_t amount_total = 1, amount_remaining = 1;  // production only
    int32_t timeout_limit = 0;                        // ticks
    int32_t punishment_value[2] = {0, 0};
    uint32_t punishment_flags = 0;
    uint32_t flags = 0;  // MANDATE_FLAG_ bits
};
