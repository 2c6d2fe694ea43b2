/*
 * Turns numbers into the lists to search: an item type into a list id or a world item list, and a
 * work order into the buildings that can take it. An order first passes a lookup on its job number
 * alone; jobs left undecided there are settled by material, category bits and, for two jobs, the
 * item subtype. The building and item lists belong to the world, so callers hold pointers or
 * references to live data and must not free them. The inventory reader also depends on the world:
 * it resolves saved ids against items already listed there.
 */
#include "objects/item_list_ids.h"

#include <initializer_list>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"

#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/job_item.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// List ids by item type; their order is the jobs' own numbering, not the
// order of the world's lists.
constexpr int16_t LIST_IDS[] = {
    91,  92,  93,  94,  19,  18,  40,  41,  54,  56,  52,  45,  47,  48,  49,  46,  44,  51,  50,
    53,  58,  57,  59,  95,  3,   120, 121, 9,   122, 123, 62,  134, 63,  64,  65,  66,  96,  97,
    98,  17,  99,  100, 101, 102, 103, 67,  104, 105, 106, 107, 108, 82,  83,  109, 110, 111, 112,
    113, 114, 115, 116, 16,  12,  68,  69,  70,  119, 71,  90,  76,  79,  117, 118, 78,  85,  86,
    20,  73,  42,  43,  60,  61,  13,  15,  55,  14,  124, 125, 126, 129, 132, 133, 136,
};

bool in(int16_t value, std::initializer_list<int16_t> values)
{
    for (int16_t v : values)
        if (v == value) return true;
    return false;
}

// Both ends count, so in_range(80, 67, 80) is true.
bool in_range(int16_t value, int16_t low, int16_t high) { return value >= low && value <= high; }

}  // namespace

int16_t get_item_list_id(int16_t item_type)
{
    // The negative test must come first, because the cast to size_t would turn -1 into a huge
    // index. The table has 93 entries: type 0 gives 91, type 92 gives 136, and type 93 already
    // falls back to 1.
    if (item_type < 0 || (size_t)item_type >= std::size(LIST_IDS)) return 1;
    return LIST_IDS[item_type];
}

std::vector<itemst *> *get_item_type_list(int16_t item_type)
{
    const int32_t number = item_type_list_number(item_type);
    // A negative number means the type has no list, and it must not reach list(), whose result is
    // passed on as it is.
    return number < 0 ? nullptr : world.items.list(number);
}

std::vector<itemst *> &get_world_item_list(world_item_listsst &lists, int32_t category)
{
    // The fallback is a reference to the shared list of all items, not an empty list, so a caller
    // that expects one kind must still check what it finds there.
    std::vector<itemst *> *list = lists.list(category);
    return list ? *list : lists.all_items;
}

namespace {

std::vector<buildingst *> *building_list(int32_t list) { return &world.building_handler.lists[list]; }

// Workshops by their workshop type number.
std::vector<buildingst *> *workshops(int32_t workshop_type)
{
    // Numbers without a case, such as 5, 6, 12 and 17, give null rather than a neighbouring
    // workshop's list.
    switch (workshop_type) {
        case 0: return building_list(BUILDING_LIST_WORKSHOP_CARPENTER);
        case 1: return building_list(BUILDING_LIST_WORKSHOP_FARMER);
        case 2: return building_list(BUILDING_LIST_WORKSHOP_STONEWORKER);
        case 3: return building_list(BUILDING_LIST_WORKSHOP_CRAFTSMAN);
        case 4: return building_list(BUILDING_LIST_WORKSHOP_JEWELER);
        case 7: return building_list(BUILDING_LIST_WORKSHOP_BOWYER);
        case 8: return building_list(BUILDING_LIST_WORKSHOP_MECHANIC);
        case 9: return building_list(BUILDING_LIST_WORKSHOP_SIEGE);
        case 10: return building_list(BUILDING_LIST_WORKSHOP_BUTCHER);
        case 11: return building_list(BUILDING_LIST_WORKSHOP_LEATHER);
        case 13: return building_list(BUILDING_LIST_WORKSHOP_CLOTHIER);
        case 14: return building_list(BUILDING_LIST_WORKSHOP_FISHERY);
        case 15: return building_list(BUILDING_LIST_WORKSHOP_STILL);
        case 16: return building_list(BUILDING_LIST_WORKSHOP_LOOM);
        case 18: return building_list(BUILDING_LIST_WORKSHOP_VERMIN_CATCHER);
        case 19: return building_list(BUILDING_LIST_WORKSHOP_KITCHEN);
        case 20: return building_list(BUILDING_LIST_WORKSHOP_ASHERY);
        case 21: return building_list(BUILDING_LIST_WORKSHOP_DYER);
        default: return nullptr;
    }
}

std::vector<buildingst *> *forges() { return building_list(BUILDING_LIST_WORKSHOP_FORGE); }
std::vector<buildingst *> *glass_furnaces() { return building_list(BUILDING_LIST_FURNACE_GLASS); }

// Where a rule ends by the order's material category.
std::vector<buildingst *> *by_category(uint32_t category)
{
    // The bits are tested in order, so the first match wins: category 18 has both 2 and 16 set and
    // goes to workshops(0). A category with neither bit, including 0, ends at workshops(13).
    if (category & 2u) return workshops(0);
    if (category & 16u) return workshops(11);
    return workshops(13);
}

// Holds a borrowed material that may be null. Both tests answer false for null, so the rules below
// can ask about metal and glass without checking the pointer first.
struct order_materialst {
    const materialst *mat;
    bool metal() const { return mat && mat->flags.is_set(MATERIAL_FLAG_IS_METAL); }
    bool glass() const { return mat && mat->flags.is_set(MATERIAL_FLAG_IS_GLASS); }
};

// A weapon counts as ranged when its definition names ammunition. A subtype outside the weapon
// list, or an entry of another class, answers false instead of failing.
bool ranged_weapon(int16_t subtype)
{
    const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
    if (subtype < 0 || (size_t)subtype >= weapons.size()) return false;
    const auto *def = dynamic_cast<const itemdef_weaponst *>(weapons[(size_t)subtype]);
    return def && !def->ammo_token.empty();
}

bool furniture_tool(int16_t subtype)
{
    const std::vector<itemdefst *> &tools = world.raws.itemdefs.tools;
    if (subtype < 0 || (size_t)subtype >= tools.size()) return false;
    const auto *def = dynamic_cast<const itemdef_toolst *>(tools[(size_t)subtype]);
    return def && def->flags.is_set(ITEMDEF_TOOL_FLAG_FURNITURE);
}

// Settles the jobs whose building doesn't depend on material. Null here means only that the job
// isn't decided by number, and the caller goes on to its material rules. No job number appears in
// two rows, so the order of the rows doesn't affect the result.
std::vector<buildingst *> *fixed_list(int16_t job)
{
    if (in(job, {14, 115})) return workshops(16);
    if (in(job, {24, 81, 127})) return glass_furnaces();
    if (job == 33) return workshops(18);
    if (in(job, {34, 105, 150})) return workshops(14);
    if (in(job, {84, 85, 86, 87, 111, 145})) return workshops(4);
    if (in(job, {89, 90})) return building_list(BUILDING_LIST_FURNACE_SMELTER);
    if (in(job, {91, 128, 130})) return workshops(3);
    if (in(job, {98, 99, 134, 245})) return workshops(9);
    if (job == 103) return forges();
    if (in(job, {104, 151})) return workshops(10);
    if (job == 106) return building_list(BUILDING_LIST_WORKSHOP_MILL);
    if (in(job, {108, 109, 110, 112, 113, 212, 213})) return workshops(1);
    if (job == 114) return workshops(19);
    if (in(job, {139, 205})) return workshops(8);
    if (job == 149) return workshops(15);
    if (in(job, {184, 185})) return building_list(BUILDING_LIST_FURNACE_WOOD);
    if (in(job, {186, 187, 189})) return workshops(20);
    if (in(job, {190, 191, 243, 244})) return workshops(21);
    if (job == 209) return &world.building_handler.all;
    if (job == 211) return workshops(2);
    if (job == 217) return building_list(BUILDING_LIST_FURNACE_KILN);
    return nullptr;
}

}  // namespace

std::vector<buildingst *> *workshop_list_for_work_order(int16_t job, int16_t subtype, int16_t mat_type,
                                                        int32_t mat_index, uint32_t category)
{
    // The job groups below share no number with fixed_list or with each other, so each job meets
    // one rule. A job added to two places would silently follow the earlier one.
    if (std::vector<buildingst *> *list = fixed_list(job)) return list;
    const order_materialst m{decode_material(world, mat_type, mat_index)};
    // Furniture and building parts.
    if (in_range(job, 67, 80) || in(job, {97, 119, 193, 198, 199, 210}) || in_range(job, 201, 204)) {
        // Metal is looked at only for mat_type 0. Job 70 with mat_type 0 and a metal goes to the
        // forges, and with a non-metal to workshops(2); with another mat_type it is glass first,
        // then the category bits.
        if (mat_type == 0) return m.metal() ? forges() : workshops(2);
        return m.glass() ? glass_furnaces() : by_category(category);
    }
    // Goods.
    if (in(job, {83, 100, 101, 102, 116, 117, 118, 120, 121, 124, 125, 126, 131, 132, 133, 140, 192})) {
        if (m.metal()) return forges();
        // The mask 0xe60 covers bits 0x20, 0x40, 0x200, 0x400 and 0x800. It is tested before
        // by_category, so category 0x42 goes to workshops(3) here, although bit 2 alone would lead
        // to workshops(0).
        if (mat_type == 0 || (category & 0xe60u)) return workshops(3);
        return m.glass() ? glass_furnaces() : by_category(category);
    }
    // Crafts and jewellery.
    if (in(job, {82, 122, 123, 129}) || in_range(job, 230, 237)) {
        if (m.glass()) return glass_furnaces();
        // An undecoded material goes to the same workshop as one that is neither glass nor metal;
        // the category bits play no part in this group.
        if (!m.mat) return workshops(3);
        return m.metal() ? forges() : workshops(3);
    }
    if (job == 96) {
        if (mat_type == 0) return m.metal() ? forges() : workshops(3);
        if (m.glass()) return glass_furnaces();
        // This mask is 0xe60 with bit 2 added. Within it the subtype is asked first: category 2
        // with a ranged weapon gives workshops(7), with another subtype workshops(0), while
        // category 0x40 without a ranged weapon gives workshops(3).
        if (category & 0xe62u) {
            if (subtype != -1 && ranged_weapon(subtype)) return workshops(7);
            return (category & 2u) ? workshops(0) : workshops(3);
        }
        if (category & 16u) return workshops(11);
        // Either the material number, from 419 to 618 inclusive, or one of the bits 0x1, 0x4, 0x8
        // and 0x1000 is enough, so an order that carries only one of the two is still placed.
        if (in_range(mat_type, 419, 618) || (category & 0x100du)) return workshops(13);
        return workshops(3);
    }
    if (job == 216) {
        if (m.glass()) return glass_furnaces();
        if (m.metal()) return forges();
        // Bit 16 is tested before bit 2 here, the reverse of by_category: category 18 gives
        // workshops(11) in this rule but workshops(0) there.
        if (category & 16u) return workshops(11);
        const bool furniture = furniture_tool(subtype);
        if (category & 2u) return furniture ? workshops(0) : workshops(3);
        return furniture ? workshops(2) : workshops(3);
    }
    return nullptr;
}

bool read_unit_inventory_entry(unit_inventory_itemst &entry, compressed_filest &file)
{
    uint8_t linked = 0;
    if (!file.read_byte(linked)) return false;
    entry.item = nullptr;
    // Only the value 1 is followed by an id in the stream. Reading an id for other values would
    // shift every later field by four bytes.
    if (linked == 1) {
        int32_t id = -1;
        if (!file.read_int32(id)) return false;
        entry.item = find_item_by_id(world.items.all_items, id);
        // An unknown id is logged but isn't a read failure: the remaining fields are still in the
        // stream and must be consumed to keep the next record aligned.
        if (!entry.item) errorlog_write_string("NULL inventory item on load: id #" + std::to_string(id));
    } else {
        errorlog_write("NULL inventory pointer on load");
    }
    // The && chain fixes the read order, two int16 and then two int32, and stops at the first
    // short read, leaving the later fields as they were.
    return file.read_int16(entry.mode) && file.read_int16(entry.body_part_id) && file.read_int32(entry.pet_seed) &&
           file.read_int32(entry.wound_id);
}
