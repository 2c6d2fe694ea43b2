#pragma once
// What a revealed tile tells the player: the map feature it belongs to the
// first time any of its tiles is seen, the mineral vein or special metal
// struck there (and the same mineral's veins nearby, now known), and the
// civilisations living in a layer the tile opens onto.

#include <cstdint>

struct map_blockst;
struct worldst;

// Bit of block_square_event_mineralst::vein_flags: the vein has been seen.
inline constexpr uint32_t MINERAL_VEIN_DISCOVERED = 0x1;

// Announcements go out only with `announce`, outside adventure mode and
// while the world allows them; the marks are made either way. The result
// is 1 when the tile's feature was discovered by this call.
uint8_t discover_at(worldst &world, int16_t x, int16_t y, int16_t z, bool announce);
// False when discover_at can do nothing at the tile (lx, ly) of the block:
// the tile belongs to no map feature and holds no vein to strike. The reveal
// flood asks it first of the many tiles it opens, nearly all plain rock.
bool discovery_possible_at(const worldst &world, const map_blockst &block, int lx, int ly);

// What raises the music for a newly found cavern, magma sea or underworld;
// registered at start-up by the audio side, none until then.
using discovery_cue_service = void (*)();
void set_discovery_cue_service(discovery_cue_service service);
