#pragma once
// Pictures of creatures composed from the loaded graphics sets: the texture
// that shows a creature kind, or one unit in its own state, for portraits,
// lists, sheets and corpses; the unit's graphic written into the map's layer
// buffer; and the joining of a block of up to 3 x 2 tiles into one image.

#include <cstdint>
#include <string>

struct creature_handlerst;
struct creature_rawst;
struct item_body_componentst;
struct map_layer_bufferst;
struct unitst;

// Flag bits of a request. Any of the four grey bits asks for the grey tiles;
// DEFAULT is always allowed but under the corpse bit, which tries CORPSE alone.
enum : uint32_t {
    CREATURE_TEXTURE_GREY = 0x1,
    CREATURE_TEXTURE_LAW_ENFORCE = 0x2,
    CREATURE_TEXTURE_TAX_ESCORT = 0x4,
    CREATURE_TEXTURE_GREY_2 = 0x8,
    CREATURE_TEXTURE_ANIMATED = 0x10,
    CREATURE_TEXTURE_CORPSE = 0x20,
    CREATURE_TEXTURE_ADVENTURER = 0x40,
    CREATURE_TEXTURE_GREY_3 = 0x80,
    CREATURE_TEXTURE_GREY_4 = 0x100,
    CREATURE_TEXTURE_GHOST = 0x200,
    CREATURE_TEXTURE_PORTRAIT = 0x400,
    CREATURE_TEXTURE_LARGE_IMAGE = 0x800,  // a multi-tile graphic answers its joined image
};

// The texture showing the creature: from the caste's graphics record, then
// the creature's (for caste -1 the first caste's that has one), by texture
// state, then by the named entry of `key`, the entity link (0 to 17), the
// site link (0 to 9), the profession (0 to 134) and the plain state tile, a
// matching layer set composing the unit's (or a preview's) layered picture.
// 0 when there is nothing to show. `large`, when given, is cleared and set
// when the answer is a joined 96 x 64 image.
int32_t get_creature_texture(const creature_rawst &creature, int16_t caste, const std::string &key,
                             int16_t entity_link, int16_t site_link, int16_t profession, uint32_t flags,
                             const unitst *unit, const item_body_componentst *body = nullptr, bool *large = nullptr);

// The same by race index into the handler's creatures; 0 for an invalid race.
int32_t get_creature_sprite(const creature_handlerst &handler, const std::string &key, int16_t race,
                            int16_t caste, int16_t entity_link, int16_t site_link, int16_t profession,
                            uint32_t flags, const unitst *unit, const item_body_componentst *body = nullptr,
                            bool *large = nullptr);

// Draws the unit into the buffer with the cursor on its cell: a single tile
// into the unit layer, a larger graphic over the neighbouring cells' unit
// part layers, and a burning unit's flicker into the link words of its row.
// The site link is not consulted; the cursor ends where it started.
void draw_unit_graphic(const creature_rawst &creature, map_layer_bufferst &buffer, const std::string &key,
                       int16_t entity_link, int16_t site_link, int16_t profession, uint32_t flags, unitst &unit,
                       int16_t caste);

// The burn phase bits (28-30 of a link word) of a cell at that map position
// at the tick count: four phases of 125 ms, shifted per cell.
int32_t unit_burn_phase_bits(int32_t x, int32_t y, int32_t z, uint32_t ticks);

// Joins up to six 32 x 32 tiles, given in screen order (top row left to
// right, then the bottom row), into one 96 x 64 image: a graphic without a
// bottom-row tile sits on the bottom row, one without a right column is
// centred. Draws into `target` when it names a surface, else into a new
// texture; answers the texture drawn into, or 0 when none could be had.
int32_t compose_tile_block_texture(const int32_t (&tiles)[6], int32_t target);

// Forgets every composed creature picture (the joined images and previews
// in the creature and caste graphics records, every unit's layered picture)
// when the images they were made from go with a graphics reload.
void forget_composed_creature_pictures();
