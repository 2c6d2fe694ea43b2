#pragma once
// What the world creation screen tells the player about a rejected map: the
// heading of each rejection code, how many rejections of a code pass between
// two prompts, and the explanation text.

#include <cstdint>
#include <string>

// The heading in capitals; empty for codes without one (and outside 0..52).
const char *rejection_heading(int32_t code);
// The prompt opens at every multiple of this count of rejections of the code;
// 0 for codes outside 0..52.
int32_t rejection_prompt_interval(int32_t code);
// The explanation as one text; the two preset flags say whether the running
// set paints elevation or volcanism.
std::string rejection_explanation(int32_t code, bool elevation_preset, bool volcanism_preset);
// The codes sharing one family (and one waiver) with code: [first, ...]; the
// family's index, or -1 outside 0..52.
int32_t rejection_family(int32_t code);
