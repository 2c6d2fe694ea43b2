/*
 * Holds the behaviour items share: ageing, searching lists by id, checks on contents, volume and
 * weight sums, finding where an item is, and how well it fits a wearer. Items know their
 * containers, holders and contents only through their references, so position and content queries
 * walk those lists. The id functions rely on lists sorted by ascending id.
 */
#include "objects/item.h"
#include "objects/item_texture_hook.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_size_fit.h"
#include "persist/specific_ref.h"
#include "render/screen.h"
#include "units/unit_position.h"
#include "world/map_event_lists.h"
#include "world/map_block.h"
#include "world/world.h"

itemst::~itemst() { destroy(); }

// The sum is made in 64 bits so it cannot overflow before the cap is applied.
bool itemst::add_age(int32_t ticks)
{
    const int64_t grown = (int64_t)age + ticks;
    age = (int32_t)std::min<int64_t>(grown, ITEM_AGE_CAP);
    return false;
}

bool itemst::is_stackable_kind() const { return item_type_is_stackable(get_type(), get_mat_type()); }

// A fixed list of item types; a new type counts as not storable until it is added here.
bool itemst::is_storable_good() const
{
    switch (get_type()) {
        case ITEM_TYPE_BAR: case ITEM_TYPE_SMALLGEM: case ITEM_TYPE_BLOCKS: case ITEM_TYPE_ROUGH:
        case ITEM_TYPE_CHAIN: case ITEM_TYPE_FLASK: case ITEM_TYPE_GOBLET: case ITEM_TYPE_INSTRUMENT:
        case ITEM_TYPE_TOY: case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES:
        case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_FIGURINE:
        case ITEM_TYPE_AMULET: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_AMMO: case ITEM_TYPE_CROWN:
        case ITEM_TYPE_RING: case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_GEM:
        case ITEM_TYPE_SKIN_TANNED: case ITEM_TYPE_CLOTH: case ITEM_TYPE_TOTEM: case ITEM_TYPE_PANTS:
        case ITEM_TYPE_BACKPACK: case ITEM_TYPE_QUIVER: case ITEM_TYPE_BALLISTAARROWHEAD:
        case ITEM_TYPE_TRAPCOMP: case ITEM_TYPE_COIN: case ITEM_TYPE_SPLINT: case ITEM_TYPE_CRUTCH:
        case ITEM_TYPE_BOOK: case ITEM_TYPE_SHEET: return true;
        default: return false;
    }
}

// Returns the index of the new entry, or -1 without inserting when the id is already present. The
// list must be sorted and hold no null entries.
int32_t insert_item_sorted_by_id(itemst *item, std::vector<itemst *> &vector)
{
    // New items take the highest ids, so most insertions append.
    if (vector.empty() || vector.back()->id < item->id) {
        // The comparison is strict, so an item with the same id as the last one goes on to the
        // search and is reported as a duplicate.
        vector.push_back(item);
        return (int32_t)vector.size() - 1;
    }
    const int32_t at = sorted_vector_lower_bound(vector, (int64_t)item->id, record_id_key());
    if ((size_t)at < vector.size() && vector[(size_t)at]->id == item->id) return -1;
    vector.insert(vector.begin() + at, item);
    return at;
}

int32_t get_index_of_item_by_id(int32_t id, const std::vector<itemst *> &vector)
{
    return id_vector_search(vector, id);
}

// Item ids are nearly dense, so a probe placed by interpolation lands at or
// next to the item at once; a few such probes, then plain bisection, keep
// skewed id ranges from degrading the search. Each probe reads one item, so
// the fewer probes the fewer cache misses among 100,000 items.
itemst *find_item_by_id(const std::vector<itemst *> &vector, int32_t id)
{
    if (vector.empty() || id == -1) return nullptr;
    size_t low = 0, high = vector.size() - 1;
    for (int probes = 0; low <= high; ++probes) {
        const int32_t low_id = vector[low]->id, high_id = vector[high]->id;
        // Besides ending the search early, this keeps the interpolation below inside low to high.
        if (id < low_id || id > high_id) return nullptr;
        // With ids 100 to 200 over positions 0 to 10, id 150 probes 50 * 10 / 100 = 5. Equal end
        // ids go to bisection, which avoids dividing by zero.
        size_t mid;
        if (probes < 4 && high_id > low_id)
            mid = low + (size_t)((int64_t)(id - low_id) * (int64_t)(high - low) / ((int64_t)high_id - low_id));
        else
            mid = low + (high - low) / 2;
        const int32_t at = vector[mid]->id;
        if (at == id) return vector[mid];
        // The test for position 0 matters because the bounds are unsigned: 0 - 1 would wrap to a
        // huge index.
        if (at < id) low = mid + 1;
        else if (mid == 0) return nullptr;
        else high = mid - 1;
    }
    return nullptr;
}

// Judges by the kind of reference alone, without looking up the item or unit it points to.
bool item_has_no_contents(const itemst &item)
{
    for (const general_refst *ref : item.general_refs) {
        const int32_t type = ref->get_type();
        if (type == GENERAL_REF_CONTAINS_ITEM || type == GENERAL_REF_CONTAINS_UNIT) return false;
    }
    return true;
}

int32_t get_item_stack_volume(const itemst &item)
{
    int64_t volume = (int64_t)item.get_base_volume() * item.get_stack_size();
    const int32_t shift = item.get_volume_shift();
    // A positive volume stays at least 1 after the shift: 5 shifted by 3 would be 0 and becomes 1.
    // Zero and negative volumes are left unshifted.
    if (shift >= 1 && volume > 0) volume = std::max<int64_t>(volume >> shift, 1);
    return (int32_t)std::clamp<int64_t>(volume, INT32_MIN, INT32_MAX);
}

// Keeps the millionths within 0 to 999999, even when a negative weight is added.
void add_weight_amount(int32_t &whole, int32_t &millionths, int32_t add_whole, int32_t add_millionths)
{
    whole += add_whole;
    int64_t m = (int64_t)millionths + add_millionths;
    int64_t carry = m / 1000000;
    m %= 1000000;
    // Division rounds toward zero, so a negative remainder borrows one whole. Adding -1 and
    // -500000 to 2 and 300000 leaves -200000, which becomes 800000 with a carry of -1: 0 whole,
    // 800000 millionths.
    if (m < 0) {
        m += 1000000;
        --carry;
    }
    whole += (int32_t)carry;
    millionths = (int32_t)m;
}


void itemst::get_map_position(int16_t &x, int16_t &y, int16_t &z) const
{
    // This x means no position; y and z may then be unset, so callers must test x first.
    x = -30000;
    // Holders nest only a few deep; the bound keeps a damaged chain that loops
    // back on itself (through containers or through the units that carry them)
    // from hanging the game.
    static thread_local int nesting = 0;
    // Lowers the count on every way out of the function, including the early returns.
    struct nesting_guard {
        nesting_guard() { ++nesting; }
        ~nesting_guard() { --nesting; }
    } guard;
    if (nesting > 64) return;
    const itemst *item = this;
    for (int depth = 0; depth < 64 && item; ++depth) {
        // Tested at each step, so an item inside a removed container has no position either.
        if (item->flags & ITEM_FLAG_REMOVED) return;
        if (!(item->flags & ITEM_FLAG_IN_CONTAINER)) {
            x = item->pos.x;
            y = item->pos.y;
            z = item->pos.z;
            return;
        }
        const itemst *container = nullptr;
        for (general_refst *ref : item->general_refs) {
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                container = ref->get_item();
                // A container that cannot be found does not end the scan; a later reference may
                // still give a container or a holder.
                if (container) break;
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (unitst *holder = ref->get_unit()) {
                    get_unit_position(*holder, x, y, z);
                    return;
                }
            }
        }
        // The last resort for an item marked as contained but with neither container nor holder
        // found: the place of its vermin, if it has one.
        if (!container) {
            if (const verminst *population = item->get_population()) {
                x = population->x;
                y = population->y;
                z = population->z;
            }
            return;
        }
        item = container;
    }
}

verminst *itemst::get_population() const
{
    // The cast relies on the kind, which tells what the untyped object pointer leads to.
    for (const specific_refst *ref : specific_refs)
        if (ref && ref->kind == SPECIFIC_REF_VERMIN_ESCAPED_PET) return static_cast<verminst *>(ref->object);
    return nullptr;
}

bool itemst::is_tile_bit16_clear() const
{
    int16_t x, y, z;
    get_map_position(x, y, z);
    // An item without a position answers false, and y and z must not be read in that case. A
    // position without a map block answers true.
    if (x == -30000) return false;
    const map_blockst *block = world.get_map_block(x, y, z);
    return !block || !(block->designation[x & 15][y & 15] & DESIG_OUTSIDE);
}

// Returns the first content that is a liquid or powder. The flag is tested first, so an item
// without it is answered without a walk through its references.
itemst *itemst::find_flagged_content() const
{
    if (!(flags & ITEM_FLAG_HAS_CONTENTS)) return nullptr;
    for (general_refst *ref : general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *content = ref->get_item(); content && content->is_liquid_or_powder()) return content;
    return nullptr;
}

// Null until other code installs a function; get_texture gives 0 in the meantime.
int32_t (*item_texture_hook)(const itemst &item, uint32_t tick) = nullptr;

int32_t itemst::get_texture(uint32_t tick) const { return item_texture_hook ? item_texture_hook(*this, tick) : 0; }

int32_t average_adult_size(int32_t race)
{
    const creature_rawst *creature = race >= 0 ? world.raws.creatures.get_creature(race) : nullptr;
    // A race that is negative, unknown or without castes counts as size 7000, so fit can still be
    // worked out.
    if (!creature || creature->caste.empty()) return 7000;
    int64_t sum = 0;
    // Takes the last entry of each caste's size list; two castes ending in 60000 and 70000 average
    // 65000.
    for (const caste_rawst *c : creature->caste)
        if (c && !c->body_size.empty()) sum += c->body_size.back();
    return (int32_t)(sum / (int64_t)creature->caste.size());
}

int32_t get_size_fit_by_kind(int16_t type, int16_t subtype, int32_t maker_race, int32_t wearer_race)
{
    switch (type) {
        case ITEM_TYPE_WEAPON: {
            const auto &weapons = world.raws.itemdefs.weapons;
            // A weapon subtype without a definition counts as fitting.
            if (subtype < 0 || (size_t)subtype >= weapons.size() || !weapons[(size_t)subtype]) return 0;
            const auto *def = static_cast<const itemdef_weaponst *>(weapons[(size_t)subtype]);
            return def->size_lim > average_adult_size(wearer_race) ? 2 : 0;
        }
        case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_PANTS: {
            // For a maker of size 7000, a wearer up to 6000 gets 2, one from 8000 up gets 1, and
            // those between get 0. The products are made in 64 bits.
            const int64_t maker = average_adult_size(maker_race), wearer = average_adult_size(wearer_race);
            if (maker * 6 / 7 >= wearer) return 2;
            if (wearer >= maker * 8 / 7) return 1;
            return 0;
        }
        default:
            return 0;
    }
}

int32_t itemst::get_size_fit(int32_t wearer_race) const
{
    // Only crafted items record a maker; others pass -1, which average_adult_size turns into 7000.
    const auto *crafted = dynamic_cast<const item_craftedst *>(this);
    return get_size_fit_by_kind(get_type(), get_subtype(), crafted ? crafted->maker_race : -1, wearer_race);
}
