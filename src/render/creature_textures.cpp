#include "render/creature_textures.h"

// No creature graphics sets are read yet, so no creature has a composed
// picture and every one draws as its character.
int32_t get_creature_texture(int32_t race, int32_t caste, int32_t profession, uint32_t flags, const unitst *unit)
{
    (void)race;
    (void)caste;
    (void)profession;
    (void)flags;
    (void)unit;
    return 0;
}
