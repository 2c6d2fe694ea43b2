// Blood spilled by a wound and the coatings two body parts trade in a blow.

#include "units/wounds/body_contaminant_exchange.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_small_queries.h"
#include "units/unit_sub_records.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace contaminant_exchange {

constexpr int16_t ON_SURFACE = 1, INSIDE = 0;
constexpr uint32_t PART_EXCLUDED = 1u << 19;

// The sign test comes before the cast, since a negative part turned into size_t would be huge; a
// unit without a body has no valid part at all.
bool part_valid(const unitst &u, int32_t part)
{
    return u.body && part >= 0 && size_t(part) < u.body->body_parts.size();
}

bool part_missing(const unitst &u, int32_t part)
{
    return size_t(part) < u.body_part_status.size() && (u.body_part_status[size_t(part)] & BODY_PART_STATUS_MISSING);
}

// A failed cast, or an id that finds no item, gives null and the share is dropped quietly. The
// caller lowers its own amount in either case, so such a layer still holds back what it was meant
// to take.
void give_to_item(int32_t item_id, int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                  int32_t amount)
{
    if (auto *item = dynamic_cast<item_actualst *>(find_item_by_id(world.items.all_items, item_id)))
        item->add_contaminant(mat_type, mat_index, mat_state, temperature, amount, -1, ON_SURFACE);
}

// A part outside the temperature list gets the fixed fallback, so callers can pass a part without
// checking it first.
uint16_t part_temperature(const unitst &u, int16_t part)
{
    if (part >= 0 && size_t(part) < u.body_part_temperatures.size())
        return u.body_part_temperatures[size_t(part)].temperature;
    return 9999;
}

// Takes `amount` off the entry and drops it once below 1, so an entry never
// lingers with nothing in it.
void lower_entry(unitst &u, body_contaminantst *entry, int32_t amount)
{
    entry->amount -= amount;
    if (entry->amount >= 1) return;
    // The pointer leaves the unit's list before the delete, so the list never holds a freed entry.
    // Callers must read what they need from the entry before calling this, as it may be gone
    // afterwards.
    auto at = std::find(u.body_contaminants.begin(), u.body_contaminants.end(), entry);
    if (at != u.body_contaminants.end()) u.body_contaminants.erase(at);
    delete entry;
}

// The entries on the part's surface and inside it worth sharing (above 1),
// copied out first: adding to the other unit cannot touch this list, but a
// lowered entry may go.
std::vector<body_contaminantst *> shareable_entries(const unitst &u, int16_t part)
{
    std::vector<body_contaminantst *> out;
    // Walks from the end of the list to its start. Surface and inner entries are both taken,
    // because the position is not tested here.
    for (size_t i = u.body_contaminants.size(); i-- > 0;) {
        body_contaminantst *c = u.body_contaminants[i];
        if (c && c->body_part == part && c->amount > 1) out.push_back(c);
    }
    return out;
}

// Lets the worn layers draw their shares from the outermost in, then puts the remainder on the
// skin. The shares come from random draws, so two equal splashes can end differently.
void add_material_through_clothing_impl(unitst &u, int16_t mat_type, int32_t mat_index, int16_t mat_state,
                                   uint16_t temperature, int32_t amount, int16_t body_part)
{
    if (mat_type == -1 || amount < 1) return;
    u.build_coverage_index();
    // Only the lookup of clothing moves to the parent of a small part; the remainder still lands
    // on the part that was passed in.
    int16_t dressed = body_part;
    if (part_valid(u, body_part)) {
        const caste_body_partst &bp = *u.body->body_parts[size_t(body_part)];
        if (bp.flags.is_set(BODY_PART_FLAG_SMALL) && part_valid(u, bp.parent)) dressed = bp.parent;
    }
    const unit_coverage_indexst *index = u.coverage.get();
    if (index && dressed >= 0 && size_t(dressed) < index->start.size()) {
        const size_t begin = size_t(index->start[size_t(dressed)]);
        // The start list holds offsets into item_ids, and the last part runs to the end of that
        // list. With starts 0, 2, 5 and seven items, part 1 owns items 2 to 4 and part 2 owns
        // items 5 and 6.
        const size_t end = size_t(dressed) + 1 < index->start.size() ? size_t(index->start[size_t(dressed) + 1])
                                                                      : index->item_ids.size();
        // The index lists the innermost first; a splash meets the outermost.
        for (size_t k = std::min(end, index->item_ids.size()); k-- > begin && amount > 0;) {
            const int32_t coverage = index->amounts[k];
            if (coverage <= 0) continue;
            // Full coverage stops everything; below that, half the coverage is the percent chance
            // to stop everything. A coverage of 60 takes the whole splash on draws 0 to 29.
            if (coverage >= 100 || int32_t(random_below(100)) < coverage / 2) {
                give_to_item(index->item_ids[k], mat_type, mat_index, mat_state, temperature, amount);
                amount = 0;
                break;
            }
            if (int32_t(random_below(100)) < coverage) {
                // The larger of two draws is the percentage taken. With coverage 60, amount 40 and
                // draws of 20 and 45, the item takes 45 * 40 / 100 = 18 and 22 goes on inwards.
                // Coverage is below 100 here, so the percentage stays at 99 or less and at least 1
                // gets past.
                const int32_t a = int32_t(random_below(100));
                const int32_t b = int32_t(random_below(uint32_t(coverage) + 1));
                const int32_t taken = int32_t(int64_t(std::max(a, b)) * amount / 100);
                if (taken > 0) {
                    give_to_item(index->item_ids[k], mat_type, mat_index, mat_state, temperature, taken);
                    amount -= taken;
                }
            }
        }
    }
    if (amount >= 1) u.add_body_contaminant(mat_type, mat_index, mat_state, temperature, amount, body_part, ON_SURFACE, -1);
}

void spatter_random_part_impl(unitst &u, int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                         int32_t amount)
{
    if (!u.body) return;
    std::vector<int16_t> parts;
    for (size_t p = 0; p < u.body->body_parts.size(); ++p) {
        // A part beyond the end of the status list counts as present and unopened.
        const uint32_t status = p < u.body_part_status.size() ? u.body_part_status[p] : 0;
        if (status & (BODY_PART_STATUS_MISSING | PART_EXCLUDED)) continue;
        if (u.body->body_parts[p]->flags.is_set(BODY_PART_FLAG_INTERNAL) && !(status & BODY_PART_STATUS_SPILLED))
            continue;
        parts.push_back(int16_t(p));
    }
    if (parts.empty()) return;
    // The draw needs a non-empty list, which the return above ensures.
    const int16_t part = parts[random_below(uint32_t(parts.size()))];
    add_material_through_clothing_impl(u, mat_type, mat_index, mat_state, temperature, amount, part);
}

// Takes the blood from the unit first and then spreads it. The coatings are drawn separately from
// the same amount, so together they may come to more than the unit lost.
void spill_blood_impl(unitst &u, int16_t body_part, int32_t bleeding_total, const strike_infost *strike, unitst *attacker)
{
    int16_t type = -1, state = -1;
    int32_t index = -1;
    u.get_blood_material(type, index, state);
    // Without a blood material the unit loses nothing either, because the return comes before the
    // blood is lowered.
    if (type == -1) return;
    int32_t amount = bleeding_total / 4 + 1;
    // A unit can lose no more than it has. A bleeding total of 10 asks for 10 / 4 + 1 = 3; with 2
    // blood left the spill is 2 and the blood ends at 0.
    if (u.blood - amount < 0) {
        amount = std::max(u.blood, 0);
        u.blood = 0;
    } else {
        u.blood -= amount;
    }
    int16_t x = u.pos.x, y = u.pos.y;
    const int16_t z = u.pos.z;
    // Shifts each axis by -1, 0 or 1 and keeps the result on the map, so the unit's own tile can
    // be drawn too.
    x = int16_t(std::clamp<int32_t>(x + int32_t(random_below(3)) - 1, 0, std::max(world.map_size_x - 1, 0)));
    y = int16_t(std::clamp<int32_t>(y + int32_t(random_below(3)) - 1, 0, std::max(world.map_size_y - 1, 0)));
    const uint16_t temperature = part_temperature(u, body_part);
    // An empty unit stops here; the draws below need an amount of at least 1.
    if (amount < 1) return;
    // Gaseous blood becomes a flow of at most 100 and coats neither the fighters nor the weapon.
    if (state == MATERIAL_STATE_GAS) {
        add_material_flow(world, x, y, z, type, index, std::min(amount, 100));
        return;
    }
    if (map_blockst *b = world.get_map_block(x, y, z))
        b->add_material_spatter(x & 15, y & 15, type, index, state, amount, false);
    // Each call makes a new draw from 1 to the full amount.
    auto upto = [amount] { return 1 + int32_t(random_below(uint32_t(amount))); };
    if (attacker && amount > 1) {
        const int32_t times = int32_t(random_below(3)) + 1;
        for (int32_t i = 0; i < times; ++i) spatter_random_part_impl(*attacker, type, index, state, temperature, upto());
    }
    // The wounded part is coated twice: once straight on the skin, and once by a splash that its
    // clothing may catch.
    u.add_body_contaminant(type, index, state, temperature, upto(), body_part, ON_SURFACE, -1);
    add_material_through_clothing_impl(u, type, index, state, temperature, upto(), body_part);
    if (amount > 1) {
        const int32_t times = int32_t(random_below(3)) + 1;
        for (int32_t i = 0; i < times; ++i) spatter_random_part_impl(u, type, index, state, temperature, upto());
    }
    if (strike && strike->weapon && random_below(3) == 0)
        if (auto *item = dynamic_cast<item_actualst *>(strike->weapon))
            item->add_contaminant(type, index, state, temperature, upto(), -1, ON_SURFACE);
}

// Both loops walk entries of one unit while adding to the other, which is why a unit wounding
// itself is turned away first.
void exchange_contaminants_on_wound_impl(unitst &attacker, int16_t striking_part, unitst &victim, const unit_woundst &wound,
                                    int32_t shift, int16_t struck_part)
{
    if (&attacker == &victim) return;
    // Keeps the shift below the width of a 32-bit amount, beyond which the shift would be
    // undefined.
    shift &= 31;
    std::vector<int16_t> parts;
    bool bleeds = false;
    for (const unit_wound_partst *wp : wound.parts) {
        if (!wp) continue;
        bleeds |= wp->bleeding > 0;
        const int16_t p = int16_t(wp->body_part);
        // A part with several wounded layers is listed once, so the draw below favours no part for
        // the number of its layers.
        if (p >= 0 && std::find(parts.begin(), parts.end(), p) == parts.end()) parts.push_back(p);
    }
    if (!parts.empty()) {
        for (body_contaminantst *c : shareable_entries(attacker, striking_part)) {
            // With shift 2, an amount of 10 gives 10 / 4 + 1 = 3.
            const int32_t k = (c->amount >> shift) + 1;
            int32_t given = k;
            const materialst *m = decode_material(world, c->mat_type, c->mat_index);
            if (bleeds && m && m->flags.is_set(MATERIAL_FLAG_ENTERS_BLOOD)) {
                // Splits the share between blood and wound, losing one in the rounding for odd
                // shares: 5 gives 5 - 2 - 1 = 2 to each, while the striking part still loses all
                // 5.
                given = k - k / 2 - 1;
                victim.add_body_contaminant(c->mat_type, c->mat_index, c->mat_state, c->temperature, given, -1, INSIDE,
                                            wound.id);
            }
            const int16_t into = parts[random_below(uint32_t(parts.size()))];
            victim.add_body_contaminant(c->mat_type, c->mat_index, c->mat_state, c->temperature, given, into, INSIDE,
                                        wound.id);
            // Comes last because the entry may be deleted here, and the lines above still read its
            // material.
            lower_entry(attacker, c, k);
        }
    }
    if (!part_valid(victim, struck_part)) return;
    // The list is read after the first loop, so material that just went into the struck part can
    // partly come back.
    for (body_contaminantst *c : shareable_entries(victim, struck_part)) {
        const int32_t k = (c->amount >> shift) + 1;
        add_material_through_clothing_impl(attacker, c->mat_type, c->mat_index, c->mat_state, c->temperature, k,
                                      striking_part);
        lower_entry(victim, c, k);
    }
}

// Unlike the wounding trade, both directions go through clothing, so a dressed part may get little
// of what is passed.
void exchange_contaminants_on_contact_impl(unitst &attacker, int16_t striking_part, unitst &victim, int16_t struck_part)
{
    if (&attacker == &victim) return;
    for (body_contaminantst *c : shareable_entries(attacker, striking_part)) {
        // An amount of 9 gives 3 and keeps 6. For the amounts above 1 that arrive here at least 1
        // stays behind, so the entry survives the trade.
        const int32_t k = c->amount / 4 + 1;
        add_material_through_clothing_impl(victim, c->mat_type, c->mat_index, c->mat_state, c->temperature, k, struck_part);
        lower_entry(attacker, c, k);
    }
    for (body_contaminantst *c : shareable_entries(victim, struck_part)) {
        const int32_t k = c->amount / 4 + 1;
        add_material_through_clothing_impl(attacker, c->mat_type, c->mat_index, c->mat_state, c->temperature, k,
                                      striking_part);
        lower_entry(victim, c, k);
    }
}

}  // namespace contaminant_exchange

void add_material_through_clothing(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t mat_state,
                                   uint16_t temperature, int32_t amount, int16_t body_part)
{
    contaminant_exchange::add_material_through_clothing_impl(unit, mat_type, mat_index, mat_state, temperature, amount,
                                                             body_part);
}

void spatter_random_part(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                         int32_t amount)
{
    contaminant_exchange::spatter_random_part_impl(unit, mat_type, mat_index, mat_state, temperature, amount);
}

void spill_blood(unitst &unit, int16_t body_part, int32_t bleeding_total, const strike_infost *strike, unitst *attacker)
{
    contaminant_exchange::spill_blood_impl(unit, body_part, bleeding_total, strike, attacker);
}

void exchange_contaminants_on_wound(unitst &attacker, int16_t striking_part, unitst &victim, const unit_woundst &wound,
                                    int32_t shift, int16_t struck_part)
{
    contaminant_exchange::exchange_contaminants_on_wound_impl(attacker, striking_part, victim, wound, shift, struck_part);
}

void exchange_contaminants_on_contact(unitst &attacker, int16_t striking_part, unitst &victim, int16_t struck_part)
{
    contaminant_exchange::exchange_contaminants_on_contact_impl(attacker, striking_part, victim, struck_part);
}
