// The adventurer's ears: every noise made on the local map is filed in a
// ring of the last hundred, marked heard or not, with a position that blurs
// with distance.

#include <cstdlib>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Also the offset that shifts differences of -26 to 26 into indices 0 to 52 of the distance table,
// so the two must change together.
constexpr int32_t HEARING_REACH = 26;
constexpr uint32_t DESIGNATION_BIT_3 = 1u << 3;

// Where the adventurer listens from: its tile, or that of the item it is in.
bool listener_position(const unitst &adv, int16_t &x, int16_t &y, int16_t &z)
{
    if (!(adv.flags1 & UNIT_FLAGS1_CAGED)) {
        x = adv.pos.x, y = adv.pos.y, z = adv.pos.z;
        return x != -30000;
    }
    // A caged adventurer takes the position of the first holding item found, and hears nothing
    // when there is none.
    for (general_refst *ref : adv.general_refs) {
        if (!ref || ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        itemst *holder = ref->get_item();
        if (!holder) continue;
        holder->get_map_position(x, y, z);
        return x != -30000;
    }
    return false;
}

} // namespace

void add_heard_noise(adventurest &state, int32_t kind, int16_t x, int16_t y, int16_t z, int16_t loudness)
{
    if (gamemode != GAMEMODE_ADVENTURE) return;
    // The second modulo keeps the slot in range even for a negative counter: -1 becomes the last
    // slot.
    const int32_t index = ((state.next_noise % NOISE_RING_SIZE) + NOISE_RING_SIZE) % NOISE_RING_SIZE;
    state.next_noise = (index + 1) % NOISE_RING_SIZE;
    noise_recordst &noise = state.noises[index];
    noise.kind = kind;
    noise.x = x, noise.y = y, noise.z = z;
    // The noise is filed before anyone is known to hear it; each early return below leaves it with
    // no shown position and flags 0.
    noise.shown_x = noise.shown_y = noise.shown_z = -30000;
    noise.loudness = loudness;
    noise.countdown = 100;
    noise.flags = 0;

    if (world.units_active.empty() || !world.adventurer) return;
    int16_t lx, ly, lz;
    if (!listener_position(*world.adventurer, lx, ly, lz)) return;
    const int32_t dx = x - lx, dy = y - ly;
    // Must come before the table lookup, which would otherwise be indexed out of range.
    if (std::abs(dx) > HEARING_REACH || std::abs(dy) > HEARING_REACH) return;
    int32_t d = world.geometry_tables.distance[dx + HEARING_REACH][dy + HEARING_REACH];
    // The larger of the flat and the vertical distance counts, not their sum.
    if (std::abs(z - lz) > d) d = std::abs(z - lz);

    int32_t blur = 0;
    if (d >= 20) {
        blur = 3;
        if (loudness <= 6) return;
    } else if (d >= 10) {
        blur = 2;
    } else if (d >= 5) {
        blur = 1;
    }
    // From distance 5 on, a loudness of 1 or less is lost; from 20 on, 6 or less already is.
    if (d >= 5 && loudness <= 1) return;

    noise.flags = 1;
    const map_blockst *block = world.get_map_block(x, y, z);
    if (block && !(block->designation[x & 15][y & 15] & DESIGNATION_BIT_3)) noise.flags |= 2;
    noise.shown_x = x, noise.shown_y = y, noise.shown_z = z;
    if (blur) {
        const uint32_t span = uint32_t(2 * blur + 1);
        // Each axis is drawn separately: at distance 12 blur is 2 and span 5, so the shift runs
        // from -2 to +2. The level stays exact.
        noise.shown_x = int16_t(x - blur + (int32_t)random_below(span));
        noise.shown_y = int16_t(y - blur + (int32_t)random_below(span));
    }
}
