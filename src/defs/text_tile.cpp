// Packing of text-mode cells.
#include "defs/text_tile.h"

// Bits 0 to 7 hold the character, 8 to 10 the foreground, 11 to 13 the background and 14 the
// bright flag. Colours above 7 are clamped so they cannot spill into the next field. Character 65
// with foreground 9, background 1 and bright 1 gives 65 + 1792 + 2048 + 16384 = 20289.
text_tile pack_text_tile(uint8_t character, uint8_t foreground, uint8_t background,
                         uint8_t bright)
{
    int32_t fg = foreground > 7 ? 7 : foreground;
    int32_t bg = background > 7 ? 7 : background;
    int32_t br = bright != 0 ? 1 : 0;
    return character | fg << 8 | bg << 11 | br << 14;
}
