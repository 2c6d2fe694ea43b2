// How the graphics map draws a unit: the flag word of its sprite (under
// water, burning, flashing for a legend, the adventurer, a ghost, the
// animated dead), its sprite by the state mark of its figure, and the trail
// of spilled guts toward where it came from.

#include <cstdint>
#include <string>

#include "core/game_mode.h"
#include "core/init.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/nemesis.h"
#include "platform/tick.h"
#include "render/creature_textures.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/unit_graphics_set.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The sprite's flag word is the creature texture request of the renderer,
// bit for bit.
static_assert(UNIT_SPRITE_UNDER_WATER == CREATURE_TEXTURE_GREY && UNIT_SPRITE_FLASH == CREATURE_TEXTURE_GREY_2 &&
              UNIT_SPRITE_ANIMATED_DEAD == CREATURE_TEXTURE_ANIMATED &&
              UNIT_SPRITE_ADVENTURER == CREATURE_TEXTURE_ADVENTURER &&
              UNIT_SPRITE_FLASH_WHITE == CREATURE_TEXTURE_GREY_3 && UNIT_SPRITE_BURNING == CREATURE_TEXTURE_GREY_4 &&
              UNIT_SPRITE_GHOST == CREATURE_TEXTURE_GHOST);

constexpr int32_t FULL_WATER = 7;
constexpr int32_t LEGENDARY_RATING = 15;
constexpr int32_t NEMESIS_FLAG_FLASHES = 7;
constexpr uint32_t FLAGS2_SURFACED = 1u << 0;

bool has_legendary_skill(const unitst &u)
{
    if (!u.current_soul) return false;
    for (const unit_skill *skill : u.current_soul->skills)
        if (skill && skill->skill != SKILL_CLIMBING && skill->rating >= LEGENDARY_RATING) return true;
    return false;
}

bool under_water(const unitst &u)
{
    if (u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) return false;
    if (world.get_water_level(u.pos.x, u.pos.y, u.pos.z) != FULL_WATER) return false;
    return u.has_caste_flag(CASTE_RAW_FLAG_AQUATIC_UNDERSWIM) || !(u.flags2 & FLAGS2_SURFACED) ||
           world.get_water_level(u.pos.x, u.pos.y, int16_t(u.pos.z + 1)) > 0;
}

// The trail piece pointing from the unit to the first remembered position a
// step away: north, south, west, east, north-west, south-west, north-east,
// south-east; west when neither is.
int32_t trail_direction(const unitst &u)
{
    for (const map_posst &p : u.remembered_pos) {
        const int32_t dx = p.x - u.pos.x, dy = p.y - u.pos.y;
        if (p.x == -30000 || dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) continue;
        if (dx == 0) return dy < 0 ? 0 : 1;
        if (dy == 0) return dx < 0 ? 2 : 3;
        if (dx < 0) return dy < 0 ? 4 : 5;
        return dy < 0 ? 6 : 7;
    }
    return 2;
}

}  // namespace

uint16_t unitst::get_map_sprite_flags(uint32_t ticks) const
{
    uint16_t word = 0;
    if (under_water(*this)) word |= UNIT_SPRITE_UNDER_WATER;
    if (is_on_fire()) word |= UNIT_SPRITE_BURNING;
    const uint32_t ms = ticks % 1000u;
    const bool citizen = gamemode == GAMEMODE_KEEPSTEAD && is_player_civ_member();
    bool flash = citizen && ms < 333 && has_legendary_skill(*this);
    if (!flash && !citizen && (flags1 & UNIT_FLAGS1_IMPORTANT) && ms < 500) {
        const nemesis_recordst *nemesis = get_nemesis_record();
        flash = nemesis && nemesis->flags.is_set(NEMESIS_FLAG_FLASHES);
    }
    if (flash) {
        select_display_colors(0);
        word |= (gps.foreground == 7 && gps.bright) ? UNIT_SPRITE_FLASH_WHITE : UNIT_SPRITE_FLASH;
    }
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == this) word |= UNIT_SPRITE_ADVENTURER;
    if (flags3 & UNIT_FLAGS3_GHOST) word |= UNIT_SPRITE_GHOST;
    else if (undead_info) word |= UNIT_SPRITE_ANIMATED_DEAD;
    return word;
}

void unitst::draw_map_sprite(map_layer_bufferst &buffer)
{
    if (!init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS)) return;
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    if (!creature) return;
    std::string position_token;
    int16_t state_mark = -1, profession_shown = -1;
    unit_graphic_request(*this, position_token, state_mark, profession_shown);
    draw_unit_graphic(*creature, buffer, position_token, state_mark, -1, profession_shown,
                      get_map_sprite_flags(get_tick_count()), *this, caste);
    if ((flags2 & UNIT_FLAGS2_GUTS_SPILLED) && buffer.cursor_in_clip())
        buffer.set_layer(MAP_LAYER_SPATTER, gps.texture_indices.slot[TS_GUTS + 2 * trail_direction(*this)]);
}
