#pragma once
// The seed source of a generation start: SplitMix64 draws, the characters of
// generated seed texts, and the save folder a new world takes.

#include <cstdint>
#include <string>

// One SplitMix64 step of state; the upper 32 bits of the result.
uint32_t splitmix64_draw(uint64_t &state);
// A character of a generated seed text: the draw mod 62 as A-Z, a-z, 0-9.
char seed_text_character(uint32_t draw);
// "region" and the command line's region number, or else the first number
// from 1 up whose save/region<n> does not exist.
std::string choose_region_folder(int32_t command_line_region);
