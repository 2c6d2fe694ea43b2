// Tracks a unit leaves on a tile for trackers to read: marks in soft ground,
// traces of what clings to its feet or to the item covering them, and
// prints where it stepped in something.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/spoor_maker.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/spoor.h"
#include "world/world.h"

namespace {

// Layout of the track flags: bit 0 present, bit 1 directed, bits 2 to 4 the heading code, bit 5
// party, bit 6 trace, bits 7 and 8 the strength.
constexpr uint16_t TRACK_PRESENT = 1u << 0;
constexpr uint16_t TRACK_DIRECTED = 1u << 1;
constexpr uint16_t TRACK_PARTY = 1u << 5;
constexpr uint16_t TRACK_TRACE = 1u << 6;
constexpr int32_t TRACE_COST = 30;

// Gives 0 to 2147483646, so a test against 1073741824 passes about half the time and one against
// 536870912 about a quarter.
uint32_t track_draw() { return mt_genrand() % 2147483647u; }

uint16_t strength_bits(int32_t strength) { return uint16_t((strength & 3) << 7); }

// The heading from the tile left to the unit's tile, 0 north to 7 south-west;
// -1 when x and y did not change (a straight north for ground marks).
int32_t heading_code(int32_t dx, int32_t dy)
{
    // The codes do not run round the compass: 0 north, 1 south, 2 east, 3 north-east, 4 west, 5
    // north-west, 6 south-east, 7 south-west. A move from (10, 10) to (11, 9) has dx 1 and dy -1,
    // giving 3.
    if (dx == 0) return dy == 0 ? -1 : (dy > 0 ? 1 : 0);
    if (dx > 0) return dy < 0 ? 3 : (dy > 0 ? 6 : 2);
    return dy < 0 ? 5 : (dy > 0 ? 7 : 4);
}

// North is code 0, so the directed bit is what tells it from no heading: 0 gives 2, 3 gives 14,
// and -1 gives 0.
uint16_t heading_bits(int32_t code) { return code < 0 ? 0 : uint16_t(TRACK_DIRECTED | (code << 2)); }

// Picks evenly among the first `choices` entries: three choices can give 0, 3 or 2, and four add
// 1. `choices` must be 1 to 4 to stay inside the table.
int32_t equal_chance_strength(int32_t choices)
{
    static constexpr int32_t order[4] = {0, 3, 2, 1};
    return order[random_below((uint32_t)choices)];
}

// The adventurer and those whose group leader is the adventurer; without an adventurer nobody
// leaves the mark.
bool leaves_party_mark(const unitst &u)
{
    const unitst *adv = world.adventurer;
    return adv && (&u == adv || u.group_leader_id == adv->id);
}

// The low four bits place the tile in its 16 by 16 block: x 37 becomes 5. Where there is no block
// the track is dropped.
void hand_to_block(int16_t x, int16_t y, int16_t z, const spoor_makerst &track)
{
    if (map_blockst *block = world.get_map_block(x, y, z)) block->add_spoor(int16_t(x & 15), int16_t(y & 15), track);
}

// The parts that touch the ground; -1 when none.
int16_t choose_ground_part(const unitst &u)
{
    // One of the touching parts is drawn with equal chance. A prone unit touches with any outer
    // part, and with an inner one that is spilled or on the ground; an upright one with its stance
    // parts and whatever is spilled. The count limit keeps the list inside its 100 entries.
    if (!u.body) return -1;
    const auto &parts = u.body->body_parts;
    const bool crawls = u.flags1 & UNIT_FLAGS1_PRONE;
    int16_t found[100];
    int32_t count = 0;
    for (size_t p = 0; p < parts.size() && count < 100; ++p) {
        const uint32_t status = p < u.body_part_status.size() ? u.body_part_status[p] : 0;
        if (status & BODY_PART_STATUS_EXCLUDED_TARGET) continue;
        const bool internal = parts[p]->flags.is_set(BODY_PART_FLAG_INTERNAL);
        const bool touches =
            crawls ? (!internal || (status & (BODY_PART_STATUS_SPILLED | BODY_PART_STATUS_GROUND_CONTACT)))
                   : (parts[p]->flags.is_set(BODY_PART_FLAG_STANCE) || (status & BODY_PART_STATUS_SPILLED));
        if (touches) found[count++] = (int16_t)p;
    }
    return count ? found[random_below((uint32_t)count)] : (int16_t)-1;
}

// What the part touches the ground through: the item worn over it (a small
// part is covered as its parent is), or now and then the crutch it leans on.
itemst *contact_item(const unitst &u, int16_t part)
{
    if (u.body && part >= 0 && (size_t)part < u.body->body_parts.size()) {
        const caste_body_partst &bp = *u.body->body_parts[(size_t)part];
        // This changes the local copy only: the caller still matches contaminants and records
        // prints by the small part itself.
        if (bp.flags.is_set(BODY_PART_FLAG_SMALL) && bp.parent >= 0) part = bp.parent;
    }
    itemst *worn = nullptr;
    // When several worn items cover the part, the last in the inventory counts.
    for (const unit_inventory_itemst *e : u.inventory)
        if (e->item && e->mode == INVENTORY_WORN && e->body_part_id == part) worn = e->item;
    // In about half the draws an upright crutch user touches with the crutch, whichever part was
    // chosen.
    if (!(u.flags1 & UNIT_FLAGS1_PRONE) && (u.flags3 & UNIT_FLAGS3_CRUTCH) && track_draw() < 1073741824u) {
        for (const unit_inventory_itemst *e : u.inventory)
            if (e->item && e->mode == INVENTORY_WEAPON && e->item->get_type() == ITEM_TYPE_CRUTCH) return e->item;
    }
    return worn;
}

// Takes the trace off the largest liquid that leaves one: every such liquid
// pays for the trace, and the spent ones go. The amount the largest had, or
// 0 with none; its material in mt, mi.
template <class T, class Keep>
int32_t take_trace(std::vector<T *> &list, Keep keep, int16_t &mt, int32_t &mi)
{
    T *largest = nullptr;
    for (T *c : list)
        if (keep(*c) && (!largest || c->amount > largest->amount)) largest = c;
    if (!largest) return 0;
    // Amount and material are copied before the charge, because the largest liquid may itself be
    // deleted in the loop.
    const int32_t amount = largest->amount;
    mt = largest->mat_type, mi = largest->mat_index;
    // Running backwards keeps the unvisited indexes valid after an erase. With liquids of 100 and
    // 25 the result is 100; the first drops to 70 and the second is deleted.
    for (size_t i = list.size(); i-- > 0;) {
        T *c = list[i];
        if (!keep(*c)) continue;
        c->amount -= TRACE_COST;
        if (c->amount <= 0) {
            delete c;
            list.erase(list.begin() + (ptrdiff_t)i);
        }
    }
    return amount;
}

// Judged by the amount before the charge: 900 gives 3, 300 gives 2, 40 gives 1.
int32_t trace_strength(int32_t amount)
{
    if (amount >= 750) return 3;
    if (amount >= 250) return 2;
    return 1;
}

// The largest amount on the tile among spatters in the accepted states, or -1 when there is no
// block or no such spatter.
int32_t strongest_solid_spatter(int16_t x, int16_t y, int16_t z)
{
    const map_blockst *block = world.get_map_block(x, y, z);
    if (!block) return -1;
    int32_t best = -1;
    for (const block_square_eventst *event : block->block_events) {
        const auto *s = dynamic_cast<const block_square_event_material_spatterst *>(event);
        if (!s || (s->mat_state != 0 && s->mat_state != 3 && s->mat_state != 4)) continue;
        best = std::max<int32_t>(best, s->amount[x & 15][y & 15]);
    }
    return best;
}

// The meaning of `values` depends on `kind`: for 2 it is item type, item subtype and 0, naming no
// creature; for 1 it is historical figure, combined caste id (-1 without a caste) and body part.
// Ground marks use kind 0 with all values zero.
void describe_maker(spoor_makerst &track, const unitst &u, const itemst *item, int16_t part)
{
    if (item) {
        track.kind = 2;
        track.values[0] = item->get_type();
        track.values[1] = item->get_subtype();
        track.values[2] = 0;
        return;
    }
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    track.kind = 1;
    track.values[0] = u.hist_figure_id;
    track.values[1] = caste ? caste->combined_id : -1;
    track.values[2] = part;
}

} // namespace

// Tries a ground mark, then a liquid trace, then a print, and leaves at most one of them. (x, y,
// z) is the tile being marked, while `pos` must already be the unit's new place, since the heading
// is the difference. `forced` gives full strength without a heading and skips the chance of
// leaving no ground mark; a `body_part` of 0 or more replaces the random choice.
void unitst::leave_tracks(int16_t x, int16_t y, int16_t z, bool forced, int16_t body_part)
{
    const uint16_t party = leaves_party_mark(*this) ? uint16_t(TRACK_PRESENT | TRACK_PARTY) : TRACK_PRESENT;
    const int32_t heading = forced ? -1 : heading_code(pos.x - x, pos.y - y);
    const uint16_t t = world.get_tiletype(x, y, z);
    spoor_makerst track;
    track.values[0] = track.values[1] = track.values[2] = 0;

    if (tiletype_takes_ground_marks(t)) {
        if (has_caste_flag(CASTE_RAW_FLAG_NO_VEGETATION_PERTURB)) return;
        const int32_t trample = get_grass_trample();
        // The division yields 0 to 19, so a trample value of 5 succeeds in 5 of 20 cases and one
        // of 20 or more every time. After a failure, an unforced mark still has a chance of one in
        // four, at strength 1.
        const bool tramples = int32_t(track_draw() / 107374183u) < trample;
        if (!tramples && !forced && track_draw() >= 536870912u) return;
        if (forced) {
            track.flags = uint16_t(party | strength_bits(3));
        } else {
            const uint16_t dir = heading_bits(heading < 0 ? 0 : heading);
            int32_t strength = 1;
            if (tramples) {
                if (trample >= 50) strength = 3;
                else if (trample >= 20) strength = random_below(2) ? 0 : 3;
                else if (trample >= 10) strength = equal_chance_strength(3);
                else strength = equal_chance_strength(4);
            }
            track.flags = uint16_t(party | dir | strength_bits(strength));
        }
        track.kind = 0;
        hand_to_block(x, y, z, track);
        return;
    }

    // Liquid on the tile rules out traces and prints; the ground marks above are decided without
    // this test.
    if (map_get_liquid_depth(world, x, y, z) > 0) return;
    const int16_t part = body_part >= 0 ? body_part : choose_ground_part(*this);
    if (part < 0) return;
    const uint16_t dir = heading_bits(heading);
    itemst *item = contact_item(*this, part);

    int16_t mt = -1;
    int32_t mi = -1;
    int32_t amount = 0;
    // A covered part leaves what clings to the item, and the body's own contaminants stay
    // untouched.
    if (!item) {
        amount = take_trace(
            body_contaminants,
            [part](const body_contaminantst &c) { return c.body_part == part && (c.flags & 1) && c.mat_state == 1; },
            mt, mi);
    } else if (auto *actual = dynamic_cast<item_actualst *>(item); actual && !actual->contaminants.empty()) {
        amount = take_trace(
            actual->contaminants, [](const contaminantst &c) { return (c.flags & 1) && c.mat_state == 1; }, mt, mi);
    }
    if (amount > 0) {
        if (map_blockst *block = world.get_map_block(x, y, z))
            block->add_material_spatter(int16_t(x & 15), int16_t(y & 15), mt, mi, 1, 1, false);
        describe_maker(track, *this, item, part);
        track.flags = uint16_t(party | TRACK_TRACE | dir | strength_bits(forced ? 3 : trace_strength(amount)));
        hand_to_block(x, y, z, track);
        return;
    }

    // Spatter takes a print from 99 upwards: (99 - 55) / 2 is 22, while 98 gives 21. Below that
    // the tile type itself must take prints.
    const int32_t spatter = strongest_solid_spatter(x, y, z);
    const bool deep = spatter >= 0 && std::max(1, (spatter - 55) / 2) >= 22;
    if (!deep && !tiletype_takes_prints(t)) return;
    describe_maker(track, *this, item, part);
    track.flags = uint16_t(party | dir | strength_bits(forced ? 3 : equal_chance_strength(4)));
    hand_to_block(x, y, z, track);
}
