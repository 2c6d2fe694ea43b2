#pragma once
// How a flying projectile looks: the character of a missile in text display
// by its direction of flight, the direction code of its texture in graphics,
// and the flicker frame of a ball of flames.

#include <cstdint>

struct projst;

// The text character of a projectile of the item type: a spinning weapon
// alternates "\\" and "/", an arrow or bolt points along its flight; 0 for
// the types drawn with their own character.
uint8_t projectile_text_char(int16_t item_type, const projst &projectile);
// The character of a missile flying by (dx, dy) (y grows downwards): 179
// mostly vertical, 196 mostly horizontal, else "\\" or "/" by the diagonal.
uint8_t missile_direction_char(int32_t dx, int32_t dy);
// The direction code of a missile's texture: 256 north, 1536 south, 768 west,
// 1024 east, 0 north-west (and no direction), 512 north-east, 1792 south-east,
// 1280 south-west.
int32_t missile_texture_direction(int32_t dx, int32_t dy);
// Which of the two flame textures a ball of flames shows at the view's
// animation clock; each ball flickers at its own phase.
int32_t flame_frame(int32_t projectile_id, uint32_t clock);

// The three cells of a flying siege missile along its flight (dx, dy from
// origin to target): the shaft on the projectile's tile, the head ahead and
// the tail behind, each a character and its offset from the shaft.
struct siege_missile_figurest {
    uint8_t shaft = 196;
    uint8_t head = 17, tail = 174;
    int8_t head_dx = -1, head_dy = 0, tail_dx = 1, tail_dy = 0;
};
siege_missile_figurest siege_missile_figure(int32_t dx, int32_t dy);
