/*
 * Records the outcome of a blow as a mark in the adventure state's fixed list and picks the sound
 * number and blood colour that go with it. Callers choose a sound and a colour beforehand; the
 * mark is tried first, and its success decides whether the sound plays, so a full list silences
 * the swing too. Slots fill from the front and are given up all together, which is why one time
 * for the newest mark is enough.
 */
#include "units/combat/swing_marks.h"

#include <cstdlib>

#include "adventure/adventure_state.h"
#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "platform/tick.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The designation bit by which the adventure map shows a tile.
constexpr uint32_t DESIG_SHOWN_IN_ADVENTURE = 0x10;

// The values are the column numbers of the table in swing_sound, so the order here and there must
// change together.
enum swing_material { SWING_NONE, SWING_WHIP, SWING_GLASS, SWING_METAL, SWING_BONE, SWING_OTHER };

// The first test that fits wins: whip, then glass, metal and bone. The whip test comes before the
// material, so a whip made of metal is still a whip when whip_counts is set.
swing_material material_class(const itemst *item, bool whip_counts)
{
    if (!item) return SWING_NONE;
    if (whip_counts)
        if (const auto *w = dynamic_cast<const item_weaponst *>(item))
            if (const auto *def = dynamic_cast<const itemdef_weaponst *>(w->subtype_def))
                if (def->melee_skill == SKILL_WHIP) return SWING_WHIP;
    const int16_t type = item->get_mat_type();
    const int32_t index = item->get_mat_index();
    if (material_has_flag(world, MATERIAL_FLAG_IS_GLASS, type, index)) return SWING_GLASS;
    if (material_has_flag(world, MATERIAL_FLAG_IS_METAL, type, index)) return SWING_METAL;
    if (material_has_flag(world, MATERIAL_FLAG_BONE, type, index)) return SWING_BONE;
    return SWING_OTHER;
}

}  // namespace

void combat_swing_mark_listst::expire(uint32_t now)
{
    // The unsigned difference stays right when the tick counter wraps: newest 4294967000 and now
    // 100 give 396, so the marks stay a little longer.
    if (count > 0 && now - newest_time >= 400) count = 0;
}

int32_t swing_direction(int32_t dx, int32_t dy)
{
    // An attacker one tile west, (-1, 0), reads codes[0][1] = 2. The centre holds -1, so an
    // attacker on the defender's own tile gets no mark either.
    static const int8_t codes[3][3] = {{4, 2, 6}, {0, -1, 1}, {5, 3, 7}};  // [dx + 1][dy + 1]
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return -1;
    return codes[dx + 1][dy + 1];
}

bool add_swing_mark(const unitst *attacker, const unitst &defender, int16_t kind, int32_t colour)
{
    combat_swing_mark_listst &marks = adventure.combat_swing_marks;
    if (gamemode != GAMEMODE_ADVENTURE || !attacker || marks.count >= SWING_MARK_CAPACITY) return false;
    if (!init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS)) return false;
    if (!(get_tile_designation(world, defender.pos.x, defender.pos.y, defender.pos.z) & DESIG_SHOWN_IN_ADVENTURE))
        return false;
    const int32_t direction = swing_direction(attacker->pos.x - defender.pos.x, attacker->pos.y - defender.pos.y);
    if (direction < 0) return false;
    // The index is in range because a full list was turned away above.
    combat_swing_markst &m = marks.marks[marks.count++];
    m.kind = kind;
    m.x = defender.pos.x;
    m.y = defender.pos.y;
    m.z = defender.pos.z;
    m.direction = int16_t(direction);
    m.colour = colour;
    // A new mark also prolongs the older ones, since expire looks at this one time for the whole
    // list.
    marks.newest_time = get_tick_count();
    return true;
}

// Rows follow swing_sound_event and columns swing_material: a miss with a metal weapon is
// sounds[0][3] = 5503. The 0 in the parry row is not reached, because a parry asks for the class
// without the whip test.
int32_t swing_sound(swing_sound_event event, const itemst *weapon)
{
    // By material: none, whip, glass, metal, bone, other.
    static const int32_t sounds[4][6] = {
        {5501, 5504, 5502, 5503, 5500, 5505},
        {5514, 5517, 5515, 5516, 5513, 5518},
        {5514, 0, 5556, 5557, 5555, 5558},
        {5507, 5510, 5508, 5509, 5506, 5511},
    };
    // A whip's parry sounds by its material like any other item.
    return sounds[event][material_class(weapon, event != SWING_SOUND_PARRY)];
}

// Metal and bone have sounds of their own; glass, other materials and a null missile share the
// last pair.
int32_t missile_sound(bool wounding, const itemst *missile)
{
    const swing_material m = material_class(missile, false);
    if (m == SWING_METAL) return wounding ? 5538 : 5537;
    if (m == SWING_BONE) return wounding ? 5535 : 5534;
    return wounding ? 5541 : 5540;
}

void swing_mark_with_sound(const unitst *attacker, const unitst &defender, int16_t kind, int32_t colour,
                           int32_t sound)
{
    if (add_swing_mark(attacker, defender, kind, colour)) dispatchSoundEvent(sound);
}

int32_t blood_mark_colour(const unitst &defender)
{
    if (!defender.has_caste_flag(CASTE_RAW_FLAG_HAS_BLOOD)) return SWING_MARK_PLAIN_COLOUR;
    int16_t type = -1, state = -1;
    int32_t index = -1;
    world.raws.creatures.get_blood_material(defender.race, defender.caste, type, index, state);
    const materialst *m = decode_material(world, type, index);
    // A failed lookup from here on gives colour 0, not the plain colour, which is kept for castes
    // without blood.
    if (!m || state < 0 || state >= MATERIAL_STATE_COUNT) return 0;
    const int32_t pattern = m->state_color[state];
    const auto &patterns = world.raws.descriptors.color_patterns;
    if (pattern < 0 || size_t(pattern) >= patterns.size() || !patterns[size_t(pattern)]) return 0;
    const auto &colours = patterns[size_t(pattern)]->color;
    const int32_t first = colours.empty() ? 0 : colours[0];
    return first < 255 ? first : 0;
}
