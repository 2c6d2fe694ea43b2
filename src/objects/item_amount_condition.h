#pragma once
// Whether the items available for a requirement add up to an amount, as the
// work orders' item conditions and the civilisation events ask: "at least 10
// iron bars". The count stops at the first item that settles the answer.

#include <cstdint>

struct item_match_criteriast;
struct itemst;

// The comparisons, with the words the work-order screen shows for them.
enum item_amount_condition_kind : int16_t {
    AMOUNT_AT_LEAST = 0,     // "at least"
    AMOUNT_AT_MOST = 1,      // "at most"
    AMOUNT_GREATER_THAN = 2,  // "greater than"
    AMOUNT_LESS_THAN = 3,    // "less than"
    AMOUNT_EXACTLY = 4,      // "exactly"
    AMOUNT_NOT = 5,          // "not"
};

// How much one item adds: its stack, counted in whole bars, doses, threads or
// cloths for the kinds kept in fractions of a unit.
int32_t item_condition_amount(const itemst &item);

// Counts the loose, available items of the requirement's item list that it
// matches (and, with an origin set, that share its walk group) against the
// comparison.
bool check_item_amount_condition(const item_match_criteriast &requirement, int16_t kind, int32_t value);
