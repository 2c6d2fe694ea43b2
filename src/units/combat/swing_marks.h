#pragma once
// The marks an exchange of blows leaves on the adventure map for a moment
// (a hit, a miss, a block, a parry beside the defender) and the swing sounds
// that go with them. The adventure state holds the marks; its screen
// empties them once 400 ms have passed since the newest.

#include <cstdint>

struct itemst;
struct unitst;

enum swing_mark_kind : int16_t { SWING_MARK_HIT = 0, SWING_MARK_MISS = 1, SWING_MARK_BLOCK = 2, SWING_MARK_PARRY = 3 };

inline constexpr int32_t SWING_MARK_CAPACITY = 10;
inline constexpr int32_t SWING_MARK_PLAIN_COLOUR = 256;
// A blow that left no wound, or a grab on a body that cannot fight back.
inline constexpr int32_t SWING_MARK_NO_WOUND_COLOUR = 257;

struct combat_swing_markst {
    int16_t kind = SWING_MARK_HIT;
    int16_t x = -30000, y = -30000, z = -30000;
    int16_t direction = 0;  // where the attacker stands: 0 north .. 7 south-east
    int32_t colour = SWING_MARK_PLAIN_COLOUR;
};

struct combat_swing_mark_listst {
    combat_swing_markst marks[SWING_MARK_CAPACITY];
    int32_t count = 0;
    uint32_t newest_time = 0;  // milliseconds

    void clear() { count = 0; }
    // Empties the list once 400 ms have passed since the newest mark.
    void expire(uint32_t now);
};

// The direction code of an attacker standing (dx, dy) from the defender;
// -1 off the eight neighbours.
int32_t swing_direction(int32_t dx, int32_t dy);
// Adds a mark when one can be shown: adventure mode, an attacker on a
// neighbouring tile, room in the list, map pictures on and the defender's
// tile shown. True when it did; only then does the swing sound play.
bool add_swing_mark(const unitst *attacker, const unitst &defender, int16_t kind, int32_t colour);

// The sound of a swing by the strike weapon (null unarmed), by its event.
enum swing_sound_event { SWING_SOUND_MISS, SWING_SOUND_BLOCK, SWING_SOUND_PARRY, SWING_SOUND_HIT };
int32_t swing_sound(swing_sound_event event, const itemst *weapon);
// A missile's sound on a shown tile: after a wounding hit or not.
int32_t missile_sound(bool wounding, const itemst *missile);
// A mark with its swing sound, the sound only when the mark was added.
void swing_mark_with_sound(const unitst *attacker, const unitst &defender, int16_t kind, int32_t colour,
                           int32_t sound);
// The mark colour of a wounding hit: the first colour of the defender's
// blood, 0 past 254, plain for a bloodless caste.
int32_t blood_mark_colour(const unitst &defender);
