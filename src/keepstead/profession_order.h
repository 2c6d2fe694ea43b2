#pragma once
// The order in which lists of creatures group professions: each general
// profession opens a group of its own, numbered by hundreds in profession
// order (Miner 0, Woodworker 100, Stoneworker 200 ...), and its specialised
// professions follow it in alphabetical order (Bowyer 101, Carpenter 102 ...).
#include <cstdint>

// The list order of a profession; 50000 for one outside the profession table.
int32_t get_profession_sort_key(int32_t profession);
