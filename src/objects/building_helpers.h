#pragma once
// Small helpers the building code shares with the building behaviour and a
// few other subsystems: the straight reading of track tiles, the roll the
// traps use, the keepstead's note of planted crops, and three item and
// zone-kind tests.

#include <cstdint>
#include <string>
#include <vector>

struct itemst;

// Direction bits of a track (occupancy word): north, south, east, west.
enum : uint32_t {
  TRACK_NORTH = 0x40000,
  TRACK_SOUTH = 0x80000,
  TRACK_EAST = 0x100000,
  TRACK_WEST = 0x200000,
};

// The directions of a track tile type (515 to 694), a dead end read as the
// straight track through it; 0 for other types.
uint32_t tiletype_track_axis_directions(int32_t tiletype);
// A draw below a (none for 0 or 1) plus two draws below (5 b) / 2 + 1 (none
// when that is 1).
int32_t roll_base_plus_two_dice(int32_t a, int32_t b);
// Worn out, an unclaimed body or remains, or rotten food.
bool item_is_refuse(const itemst &item);
// Whether the item holds water.
bool item_holds_water(const itemst &item);
// In the map, of a shape things can lie on or pass, no fortification, and no
// solid building nor a closed door, wall grate or vertical bars centred on it.
bool tile_not_walled_off(int16_t x, int16_t y, int16_t z);
// The room kinds the player paints: 79 to 97 but 81.
bool is_room_zone_kind(int32_t kind);
// Notes that the plant was sown in the season (0-3) for the keepstead's crop
// lists; a pair already noted is not added again.
void note_planted_crop(int32_t plant_id, int32_t season);
// The index of the last entry equal to the text; -1 when none.
int32_t find_string_index(const std::vector<std::string *> &list, const std::string &text);
