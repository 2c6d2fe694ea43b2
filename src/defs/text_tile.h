#pragma once
// The packed character cell of the graphics definitions' text-mode fall-backs
// (`text_tile`): bits 0-7 character, 8-10 foreground, 11-13 background,
// 14 bright, the rest 0.

#include <cstdint>

using text_tile = int32_t;

// A foreground or background above 7 becomes 7; any bright value but 0 becomes 1.
text_tile pack_text_tile(uint8_t character, uint8_t foreground, uint8_t background,
                         uint8_t bright);
