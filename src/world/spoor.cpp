/*
 * Decides whether one step leaves a mark and builds the record for it. The tile type picks the
 * road: ground that takes marks gets a plain track, and other tiles may get a foot print. Both put
 * direction and strength bits into the same flags and hand the record to the tile's block. The
 * roads take different numbers of random draws, so adding or removing one shifts the results that
 * follow.
 */
#include "world/spoor.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/army_tracking.h"
#include "units/spoor_maker.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr uint16_t STRENGTH_LOW = 1 << 7;
constexpr uint16_t STRENGTH_HIGH = 1 << 8;

// Both ends of a range count, so a single type is written with the same number twice.
bool in_ranges(uint16_t t, std::initializer_list<std::pair<uint16_t, uint16_t>> ranges)
{
    for (const auto &r : ranges)
        if (t >= r.first && t <= r.second)
            return true;
    return false;
}


// A race or caste number outside its table gives null, which leave_spoor and plain_track both
// accept.
const caste_rawst *caste_of(int16_t race, int16_t caste)
{
    const auto &creatures = world.raws.creatures.creatures;
    if (race < 0 || race >= int16_t(creatures.size()))
        return nullptr;
    const creature_rawst &c = *creatures[size_t(race)];
    if (caste < 0 || caste >= int16_t(c.caste.size()))
        return nullptr;
    return c.caste[size_t(caste)];
}

// The remainder keeps a draw between 0 and 2147483646, so bit 31 is never set.
uint32_t draw() { return mt_genrand() % 2147483647u; }

// Bits 7 and 8 from the top three bits of a draw: 1 both, 2 bit 8, 3 bit 7.
uint16_t marks_from_top_bits(uint32_t r)
{
    // With bit 31 clear the shift yields 0 to 3, each about a quarter of the time: 0x40000000
    // gives 2, hence bit 8 alone. The default covers 0.
    switch (r >> 29) {
    case 1: return STRENGTH_LOW | STRENGTH_HIGH;
    case 2: return STRENGTH_HIGH;
    case 3: return STRENGTH_LOW;
    default: return 0;
    }
}

// The largest amount of material spatter of state 0, 3 or 4 on the tile, or
// -1 when there is none (or no block).
int32_t largest_spatter(int16_t x, int16_t y, int16_t z)
{
    const map_blockst *block = world.get_map_block(x, y, z);
    if (!block)
        return -1;
    int32_t largest = -1;
    for (const block_square_eventst *e : block->block_events) {
        // The kind must be checked before the cast below, which does no checking itself.
        if (e->get_type() != BLOCK_EVENT_MATERIAL_SPATTER)
            continue;
        const auto &spatter = static_cast<const block_square_event_material_spatterst &>(*e);
        if (spatter.mat_state == 0 || spatter.mat_state == 3 || spatter.mat_state == 4)
            largest = std::max(largest, int32_t(spatter.amount[x & 15][y & 15]));
    }
    return largest;
}

void hand_to_block(int16_t x, int16_t y, int16_t z, const spoor_makerst &print)
{
    // Where no block exists the print is dropped.
    if (map_blockst *block = world.get_map_block(x, y, z))
        block->add_spoor(int16_t(x & 15), int16_t(y & 15), print);
}

void foot_print(uint8_t caller_flags, int32_t actor, const caste_rawst &caste, int16_t px,
                int16_t py, int16_t x, int16_t y, int16_t z, uint16_t tiletype)
{
    if (map_get_liquid_depth(world, x, y, z) > 0)
        return;
    std::vector<int32_t> feet;
    const auto &parts = caste.body_info.body_parts;
    // Parts flagged for stance count as feet; the list stops at 100, and a caste with none leaves
    // no print.
    for (int32_t i = 0; i < int32_t(parts.size()) && feet.size() < 100; ++i)
        if (parts[size_t(i)]->flags.is_set(BODY_PART_FLAG_STANCE))
            feet.push_back(i);
    if (feet.empty())
        return;
    const int32_t foot = feet[random_below(uint32_t(feet.size()))];
    const uint8_t direction = step_direction_code(px, py, x, y);
    const int32_t spatter = largest_spatter(x, y, z);
    // The spatter must reach 99: (99 - 55) / 2 is 22, while 98 gives 21. It then takes a print on
    // a tile type that otherwise would not.
    const bool through_spatter = spatter >= 0 && std::max(1, (spatter - 55) / 2) >= 22;
    if (!through_spatter && !tiletype_takes_prints(tiletype))
        return;
    // A foot print records the actor, the caste's running number and the foot.
    spoor_makerst print;
    // Bit 0 is set on every print, and the caller's mark is carried over as 32. A plain track
    // writes the same two as 33 or 1.
    print.flags = uint16_t(direction | 1 | ((caller_flags & SPOOR_CALLER_MARK) ? 32 : 0));
    print.kind = 1;
    print.values[0] = actor;
    print.values[1] = caste.combined_id;
    print.values[2] = foot;
    print.flags |= marks_from_top_bits(draw());
    hand_to_block(x, y, z, print);
}

void plain_track(uint8_t caller_flags, const caste_rawst *caste, int16_t px, int16_t py, int16_t x,
                 int16_t y, int16_t z)
{
    if (caste && caste->caste_flags.is_set(CASTE_RAW_FLAG_NO_VEGETATION_PERTURB))
        return;
    const int32_t clarity = caste ? caste->print_value : 0;
    // Both draws are taken before either is used, so their number does not depend on the outcome.
    const uint32_t first = draw();
    const uint32_t second = draw();
    // The division spreads the draw over 0 to 19, so clarity 5 succeeds in about 5 of 20 cases, 0
    // never and 20 or more always.
    const bool strong = int32_t(second / (2147483647u / 20u + 1u)) < clarity;
    // A step that fails the clarity test still leaves a faint track about a quarter of the time.
    if (!strong && first >= 0x20000000u)
        return;
    uint8_t direction = step_direction_code(px, py, x, y);
    // Code 2 also covers a step that did not move, where x and y both equal the previous ones.
    if (x == px && y >= py)
        direction = 2;
    spoor_makerst print;  // a plain track records no maker
    print.values[0] = print.values[1] = print.values[2] = 0;
    print.flags = uint16_t(((caller_flags & SPOOR_CALLER_MARK) ? 33 : 1) | direction);
    if (!strong) {
        print.flags |= STRENGTH_LOW;
    } else if (clarity > 49) {
        print.flags |= STRENGTH_LOW | STRENGTH_HIGH;
    } else if (clarity < 10) {
        print.flags |= marks_from_top_bits(draw());
    } else if (clarity < 20) {
        // For clarity 10 to 19 the quotient is 0, 1 or 2, about a third each; 0 leaves both
        // strength bits clear.
        switch (draw() / 715827883u) {
        case 1: print.flags |= STRENGTH_LOW | STRENGTH_HIGH; break;
        case 2: print.flags |= STRENGTH_HIGH; break;
        default: break;
        }
    } else if ((draw() >> 30) != 0) {
        // For clarity 20 to 49, about half the draws set both bits and the rest set neither.
        print.flags |= STRENGTH_LOW | STRENGTH_HIGH;
    }
    hand_to_block(x, y, z, print);
}

} // namespace

bool tiletype_takes_ground_marks(uint16_t t)
{
    return in_ranges(t, {{34, 34}, {227, 227}, {388, 389}, {49, 54}, {229, 229}, {231, 232},
                         {344, 347}, {383, 386}, {390, 397}});
}

bool tiletype_takes_prints(uint16_t t)
{
    return in_ranges(t, {{39, 41}, {237, 240}, {257, 257}, {348, 355}});
}

// A type in neither list still reaches foot_print, where only heavy spatter lets it take a print.
void leave_spoor(uint8_t caller_flags, int32_t actor, int16_t race, int16_t caste, int16_t prev_x,
                 int16_t prev_y, int16_t x, int16_t y, int16_t z)
{
    const uint16_t tiletype = world.get_tiletype(x, y, z);
    const caste_rawst *c = caste_of(race, caste);
    if (tiletype_takes_ground_marks(tiletype)) {
        plain_track(caller_flags, c, prev_x, prev_y, x, y, z);
        return;
    }
    // The caller guarantees an existing caste on this road; without one there
    // is no foot to leave a print with.
    if (c)
        foot_print(caller_flags, actor, *c, prev_x, prev_y, x, y, z, tiletype);
}
