// The wound's sorted part list, its whole-part entries and the unit's new
// wounds.

#include "units/combat/wound_record.h"

#include <algorithm>

#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// Both tables are indexed by stress mode and repeat flag values from the header, so a new mode or
// a changed bit has to be entered here as well.
constexpr uint32_t THROUGH_BITS[6] = {0x2000000, 0x1, 0x400000, 0x2, 0x10000, 0x80000};
constexpr uint32_t STRAIN_BITS[6] = {0x8000000, 0x1000, 0x1000000, 0x2000, 0x40000, 0x200000};

// The first position whose id is not below the wanted one: halving while a
// long stretch remains, a scan for the short rest.
size_t lower_position(const unit_woundst &wound, int32_t id)
{
    // Entries before lo are below the wanted id and entries from hi on are not. This needs the
    // parts sorted by global_layer_id and free of null pointers.
    size_t lo = 0, hi = wound.parts.size();
    while (hi - lo > 64) {
        const size_t mid = lo + (hi - lo) / 2;
        if (wound.parts[mid]->global_layer_id < id) lo = mid + 1;
        else hi = mid;
    }
    while (lo < hi && wound.parts[lo]->global_layer_id < id) ++lo;
    // When all ids are below the wanted one this is the list's size, so callers test the bound
    // before they read.
    return lo;
}

}  // namespace

uint32_t wound_through_bit(int32_t mode) { return mode >= 0 && mode < 6 ? THROUGH_BITS[mode] : 0; }
uint32_t wound_strain_bit(int32_t mode) { return mode >= 0 && mode < 6 ? STRAIN_BITS[mode] : 0; }

unit_wound_partst *find_wound_part(const unit_woundst &wound, int32_t global_layer_id)
{
    const size_t at = lower_position(wound, global_layer_id);
    return at < wound.parts.size() && wound.parts[at]->global_layer_id == global_layer_id ? wound.parts[at] : nullptr;
}

bool insert_wound_part(unit_woundst &wound, unit_wound_partst *entry)
{
    // A null entry is refused with the same false as a duplicate.
    if (!entry) return false;
    const size_t at = lower_position(wound, entry->global_layer_id);
    if (at < wound.parts.size() && wound.parts[at]->global_layer_id == entry->global_layer_id) return false;
    wound.parts.insert(wound.parts.begin() + std::ptrdiff_t(at), entry);
    return true;
}

unit_wound_partst *make_burst_wound_part(int32_t body_part)
{
    auto *entry = new unit_wound_partst();
    entry->body_part = body_part;
    entry->layer = -1;
    // The base keeps whole-part entries apart from layer entries and from each other: part 7 gets
    // 1000007 here and 2000007 when gelded, so one wound can hold both.
    entry->global_layer_id = body_part + WOUND_BURST_PART_LAYER_BASE;
    entry->flags1 = WOUND_PART_BURST;
    return entry;
}

unit_wound_partst *make_gelding_wound_part(int32_t body_part)
{
    auto *entry = new unit_wound_partst();
    entry->body_part = body_part;
    entry->layer = -1;
    entry->global_layer_id = body_part + WOUND_GELDED_PART_LAYER_BASE;
    entry->flags2 = WOUND_PART2_WHOLE_PART;
    entry->pain = 100;
    return entry;
}

void set_wound_contact_area(unit_wound_partst &entry, int32_t area, int32_t part_area)
{
    if (part_area >= 1) area = std::min(area, part_area);
    entry.contact_area = area;
    if (part_area < 1) {
        entry.contact_percent = 100;
        return;
    }
    // The product is formed in 64 bits so a large area cannot overflow. An area of 3 on a part of
    // 1000 works out as 0 and is raised to 1; an area of 0 stays at 0.
    const int64_t percent = int64_t(area) * 100 / part_area;
    entry.contact_percent = int16_t(std::clamp<int64_t>(percent, area > 0 ? 1 : 0, 100));
}

unit_woundst *unitst::add_wound()
{
    auto *wound = new unit_woundst();
    // Ids rise and the wound goes to the end, so the vector stays in id order for find_wound.
    wound->id = next_wound_id++;
    wounds.push_back(wound);
    // The status tick looks for these two marks to take the new wound in.
    flags3 |= UNIT_FLAGS3_BODY_CACHES_STALE;
    flags3 &= ~(1u << 30);
    return wound;
}
