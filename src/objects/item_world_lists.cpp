// Filing an item in the world's kind and category lists and taking it out of
// them: which lists each kind joins and by what state; and the list of the
// items marked for the clean-up.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/itemdef_flags.h"
#include "defs/item/itemdef_tool.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/general_ref.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_equipment_lists.h"
#include "objects/building_job_types.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

static_assert(WORLD_ITEM_LIST_COUNT <= 64 * 3, "itemst::world_list_bits holds a bit per list");

void lists_mark(itemst *item, int32_t number)
{
    item->world_list_bits[number >> 6] |= uint64_t(1) << (number & 63);
}

void lists_insert(itemst *item, int32_t number)
{
    if (std::vector<itemst *> *list = world.items.list(number)) {
        insert_item_sorted_by_id(item, *list);
        lists_mark(item, number);
    }
}

// Takes the item out of the list; the newest item, the usual one to come and
// go, is found at the end at once.
void lists_erase(itemst *item, std::vector<itemst *> &list)
{
    if (list.empty()) return;
    if (list.back() == item) {
        list.pop_back();
        return;
    }
    const int32_t id = item->id;
    if (list.back()->id < id || list.front()->id > id) return;
    const int32_t at = id_vector_search(list, id);
    if (at >= 0 && list[(size_t)at] == item) list.erase(list.begin() + at);
}

// Lists that code outside this file fills or empties directly (the items in
// play on a load, the new ground items, the melt list, the encased items and
// the critters read with the game): an item may be in them without its bit.
constexpr int32_t LISTS_FILLED_DIRECTLY[] = {WORLD_ITEM_LIST_PLAY, WORLD_ITEM_LIST_ENCASED, WORLD_ITEM_LIST_CRITTERS,
                                             WORLD_ITEM_LIST_NEW_GROUND, WORLD_ITEM_LIST_MELT};

void lists_insert_all(itemst *item, std::initializer_list<int32_t> numbers)
{
    for (int32_t number : numbers) lists_insert(item, number);
}

bool lists_material_has(const itemst &item, material_flag flag)
{
    const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
    return m && m->flags.is_set(flag);
}

// Rotten food is refuse; fresh food fresh organics.
void lists_insert_by_rot(itemst *item)
{
    lists_insert(item, (item->flags & ITEM_FLAG_ROTTEN) ? WORLD_ITEM_LIST_REFUSE : WORLD_ITEM_LIST_FRESH_ORGANICS);
}

int32_t lists_armored_list(int16_t type)
{
    switch (type) {
        case ITEM_TYPE_ARMOR: return WORLD_ITEM_LIST_ARMORED_BODY;
        case ITEM_TYPE_HELM: return WORLD_ITEM_LIST_ARMORED_HEAD;
        case ITEM_TYPE_SHOES: return WORLD_ITEM_LIST_ARMORED_FEET;
        case ITEM_TYPE_GLOVES: return WORLD_ITEM_LIST_ARMORED_HANDS;
        default: return WORLD_ITEM_LIST_ARMORED_LEGS;
    }
}

// The lists a kind joins beyond its kind list.
void lists_insert_kind(itemst *item)
{
    const int16_t type = item->get_type();
    const bool claimed = item->flags & ITEM_FLAG_MOOD_REMAINS;
    switch (type) {
        case ITEM_TYPE_WEAPON:
        case ITEM_TYPE_TRAPCOMP:
            lists_insert(item, WORLD_ITEM_LIST_TRAP_WEAPONS);
            if (item_is_spike(*item)) lists_insert(item, WORLD_ITEM_LIST_SPIKES);
            lists_insert(item, WORLD_ITEM_LIST_WEAPON_STOCK);
            break;
        case ITEM_TYPE_SIEGEAMMO: lists_insert(item, WORLD_ITEM_LIST_WEAPON_STOCK); break;
        case ITEM_TYPE_ARMOR:
        case ITEM_TYPE_HELM:
        case ITEM_TYPE_SHOES:
        case ITEM_TYPE_GLOVES:
        case ITEM_TYPE_PANTS:
            if (item->get_armor_level() <= 0) {
                const bool worn_out = !(item->flags & ITEM_FLAG_ARTIFACT) && item->get_wear() == 3;
                lists_insert(item, worn_out ? WORLD_ITEM_LIST_REFUSE : WORLD_ITEM_LIST_CLOTHING);
            } else {
                lists_insert_all(item, {lists_armored_list(type), WORLD_ITEM_LIST_ARMOR_STOCK});
            }
            break;
        case ITEM_TYPE_SHIELD: lists_insert(item, WORLD_ITEM_LIST_ARMOR_STOCK); break;
        case ITEM_TYPE_BALLISTAARROWHEAD: case ITEM_TYPE_AMMO: case ITEM_TYPE_SPLINT: case ITEM_TYPE_CHAIN:
        case ITEM_TYPE_TOY: case ITEM_TYPE_BAR: case ITEM_TYPE_SMALLGEM: case ITEM_TYPE_BLOCKS:
        case ITEM_TYPE_SKIN_TANNED: case ITEM_TYPE_BOOK: case ITEM_TYPE_FIGURINE: case ITEM_TYPE_AMULET:
        case ITEM_TYPE_SCEPTER: case ITEM_TYPE_CROWN: case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET:
        case ITEM_TYPE_GEM: case ITEM_TYPE_CLOTH: case ITEM_TYPE_SHEET: case ITEM_TYPE_TOTEM:
        case ITEM_TYPE_ROUGH: case ITEM_TYPE_RING: case ITEM_TYPE_COIN:
            lists_insert(item, WORLD_ITEM_LIST_SMALL_GOODS);
            break;
        case ITEM_TYPE_BACKPACK:
        case ITEM_TYPE_QUIVER:
        case ITEM_TYPE_GOBLET: lists_insert_all(item, {WORLD_ITEM_LIST_SMALL_GOODS, WORLD_ITEM_LIST_CONTAINERS}); break;
        case ITEM_TYPE_FLASK:
            lists_insert_all(item, {WORLD_ITEM_LIST_SMALL_GOODS, WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_CONTAINERS});
            break;
        case ITEM_TYPE_TOOL:
            lists_insert_all(item, {WORLD_ITEM_LIST_SMALL_GOODS, WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_CONTAINERS,
                                    WORLD_ITEM_LIST_TOOL_USE_GOODS});
            break;
        case ITEM_TYPE_INSTRUMENT:
            if (item_is_building_instrument(*item)) lists_insert(item, WORLD_ITEM_LIST_BUILDING_INSTRUMENTS);
            lists_insert(item, WORLD_ITEM_LIST_SMALL_GOODS);
            break;
        case ITEM_TYPE_THREAD:
            lists_insert(item, (item->flags & ITEM_FLAG_WEB) ? WORLD_ITEM_LIST_WEBS : WORLD_ITEM_LIST_SMALL_GOODS);
            break;
        case ITEM_TYPE_CAGE:
        case ITEM_TYPE_ANIMALTRAP:
            lists_insert_all(item, {WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_LIVE_GOODS, WORLD_ITEM_LIST_BUTCHERY_CANDIDATES,
                                    WORLD_ITEM_LIST_CONTAINERS});
            break;
        case ITEM_TYPE_BARREL:
            lists_insert_all(item, {WORLD_ITEM_LIST_VERMIN_TARGETS, WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_CONTAINERS,
                                    WORLD_ITEM_LIST_TOOL_USE_GOODS});
            break;
        case ITEM_TYPE_BUCKET: lists_insert_all(item, {WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_CONTAINERS}); break;
        case ITEM_TYPE_BAG:
            lists_insert_all(item, {WORLD_ITEM_LIST_VERMIN_TARGETS, WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_BAG_STOCK,
                                    WORLD_ITEM_LIST_FRESH_ORGANICS, WORLD_ITEM_LIST_CONTAINERS});
            break;
        case ITEM_TYPE_COFFIN: case ITEM_TYPE_BIN: case ITEM_TYPE_BOX: case ITEM_TYPE_ARMORSTAND:
        case ITEM_TYPE_WEAPONRACK: case ITEM_TYPE_CABINET:
            lists_insert(item, WORLD_ITEM_LIST_CONTAINERS);
            break;
        case ITEM_TYPE_VERMIN:
            lists_insert_all(item, {WORLD_ITEM_LIST_LIVE_GOODS, WORLD_ITEM_LIST_BUTCHERY_CANDIDATES, WORLD_ITEM_LIST_KITCHEN_GOODS,
                                    WORLD_ITEM_LIST_CRITTERS});
            break;
        case ITEM_TYPE_PET: lists_insert(item, WORLD_ITEM_LIST_CRITTERS); break;
        case ITEM_TYPE_FOOD:
            lists_insert_by_rot(item);
            lists_insert(item, WORLD_ITEM_LIST_PERISHABLES);
            break;
        case ITEM_TYPE_FISH: case ITEM_TYPE_EGG: case ITEM_TYPE_MEAT: case ITEM_TYPE_PLANT_GROWTH:
        case ITEM_TYPE_CHEESE:
            lists_insert_by_rot(item);
            lists_insert_all(item, {WORLD_ITEM_LIST_PERISHABLES, WORLD_ITEM_LIST_KITCHEN_GOODS});
            break;
        case ITEM_TYPE_FISH_RAW:
        case ITEM_TYPE_PLANT:
            lists_insert_by_rot(item);
            lists_insert_all(item, {WORLD_ITEM_LIST_LIVE_GOODS, WORLD_ITEM_LIST_PERISHABLES, WORLD_ITEM_LIST_KITCHEN_GOODS});
            break;
        case ITEM_TYPE_SEEDS:
            lists_insert_by_rot(item);
            lists_insert(item, WORLD_ITEM_LIST_KITCHEN_GOODS);
            break;
        case ITEM_TYPE_CORPSE:
        case ITEM_TYPE_CORPSEPIECE:
            if (claimed) lists_insert(item, WORLD_ITEM_LIST_CLAIMED_REMAINS);
            else lists_insert_all(item, {WORLD_ITEM_LIST_REFUSE, WORLD_ITEM_LIST_BUTCHERY_CANDIDATES, WORLD_ITEM_LIST_PERISHABLES});
            break;
        case ITEM_TYPE_REMAINS:
            if (claimed) lists_insert(item, WORLD_ITEM_LIST_CLAIMED_REMAINS);
            else lists_insert_all(item, {WORLD_ITEM_LIST_REFUSE, WORLD_ITEM_LIST_PERISHABLES});
            break;
        case ITEM_TYPE_DRINK:
            lists_insert_all(item, {WORLD_ITEM_LIST_DRINK_STOCK, WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_LIQUIDS_AND_POWDERS});
            break;
        case ITEM_TYPE_LIQUID_MISC:
            lists_insert(item, WORLD_ITEM_LIST_KITCHEN_GOODS);
            if (!lists_material_has(*item, MATERIAL_FLAG_EVAPORATES)) lists_insert(item, WORLD_ITEM_LIST_LIQUIDS_AND_POWDERS);
            break;
        case ITEM_TYPE_POWDER_MISC:
            lists_insert_all(item, {WORLD_ITEM_LIST_KITCHEN_GOODS, WORLD_ITEM_LIST_LIQUIDS_AND_POWDERS});
            break;
        case ITEM_TYPE_GLOB:
            lists_insert(item, WORLD_ITEM_LIST_PERISHABLES);
            if (lists_material_has(*item, MATERIAL_FLAG_EDIBLE_COOKED)) lists_insert(item, WORLD_ITEM_LIST_KITCHEN_GOODS);
            else if (!lists_material_has(*item, MATERIAL_FLAG_DO_NOT_CLEAN_GLOB))
                lists_insert_all(item, {WORLD_ITEM_LIST_LIQUIDS_AND_POWDERS, WORLD_ITEM_LIST_REFUSE});
            break;
        default: break;
    }
}

}  // namespace

bool itemst::is_furniture(bool check_contents) const
{
    const int16_t type = get_type();
    if (check_contents && (type == ITEM_TYPE_BUCKET || type == ITEM_TYPE_BIN || type == ITEM_TYPE_BOX) &&
        !item_has_no_contents(*this))
        return false;
    switch (type) {
        case ITEM_TYPE_DOOR: case ITEM_TYPE_FLOODGATE: case ITEM_TYPE_BED: case ITEM_TYPE_CHAIR:
        case ITEM_TYPE_WINDOW: case ITEM_TYPE_TABLE: case ITEM_TYPE_COFFIN: case ITEM_TYPE_STATUE:
        case ITEM_TYPE_ARMORSTAND: case ITEM_TYPE_WEAPONRACK: case ITEM_TYPE_CABINET: case ITEM_TYPE_ANVIL:
        case ITEM_TYPE_CATAPULTPARTS: case ITEM_TYPE_BALLISTAPARTS: case ITEM_TYPE_TRAPPARTS:
        case ITEM_TYPE_PIPE_SECTION: case ITEM_TYPE_HATCH_COVER: case ITEM_TYPE_GRATE: case ITEM_TYPE_QUERN:
        case ITEM_TYPE_MILLSTONE: case ITEM_TYPE_TRACTION_BENCH: case ITEM_TYPE_SLAB:
        case ITEM_TYPE_BOLT_THROWER_PARTS:
            return !(flags & ITEM_FLAG_CITIZEN_REMAINS);
        case ITEM_TYPE_BUCKET: case ITEM_TYPE_BOX: case ITEM_TYPE_BIN: return true;
        case ITEM_TYPE_BAG:
        case ITEM_TYPE_BARREL: {
            // A bag or barrel of fresh food is a store, not furniture.
            if (!check_contents) return true;
            for (const general_refst *ref : general_refs)
                if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
                    if (const itemst *content = const_cast<general_refst *>(ref)->get_item();
                        content && content->is_edible(-1))
                        return false;
            return true;
        }
        case ITEM_TYPE_TOOL: {
            const auto *tool = dynamic_cast<const item_toolst *>(this);
            const auto *def = tool ? dynamic_cast<const itemdef_toolst *>(tool->subtype_def) : nullptr;
            return def && def->flags.is_set(ITEMDEF_TOOL_FLAG_FURNITURE);
        }
        default: return false;
    }
}

bool itemst::is_usable_trap() const
{
    const int16_t type = get_type();
    return (type == ITEM_TYPE_CAGE || type == ITEM_TYPE_ANIMALTRAP) && !(flags & ITEM_FLAG_CITIZEN_REMAINS);
}

void itemst::add_to_world_lists(bool in_play)
{
    if (in_play) lists_insert(this, WORLD_ITEM_LIST_PLAY);
    if (const auto *actual = dynamic_cast<const item_actualst *>(this); actual && actual->special_records)
        lists_insert(this, WORLD_ITEM_LIST_SPECIAL_RECORDS);
    if (flags & ITEM_FLAG_ARTIFACT) lists_insert(this, WORLD_ITEM_LIST_ARTIFACTS);
    if (flags & ITEM_FLAG_ENCASED) lists_insert(this, WORLD_ITEM_LIST_ENCASED);
    if (flags & ITEM_FLAG_IN_CONSTRUCTION) lists_insert(this, WORLD_ITEM_LIST_CONSTRUCTION);
    if (flags & ITEM_FLAG_CITIZEN_REMAINS) lists_insert(this, WORLD_ITEM_LIST_CITIZEN_REMAINS);
    if (is_furniture(false)) lists_insert(this, WORLD_ITEM_LIST_FURNITURE);
    if (is_usable_trap()) lists_insert(this, WORLD_ITEM_LIST_USABLE_CAGES_AND_TRAPS);
    const int16_t type = get_type();
    if (type != ITEM_TYPE_SEEDS) {
        if (is_edible(-1)) lists_insert(this, WORLD_ITEM_LIST_EDIBLE);
        if (is_edible_by_carnivore(-1)) lists_insert(this, WORLD_ITEM_LIST_CARNIVORE_FOOD);
        if (is_edible_by_bonecarn(-1)) lists_insert(this, WORLD_ITEM_LIST_BONECARN_FOOD);
    }
    if (is_edible_by_vermin()) lists_insert_all(this, {WORLD_ITEM_LIST_VERMIN_FOOD, WORLD_ITEM_LIST_VERMIN_TARGETS});
    // Body components join their list before their kind list.
    if (type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE) lists_insert(this, WORLD_ITEM_LIST_BODY_COMPONENTS);
    register_kind_lists(*this);
}

void register_kind_lists(itemst &item)
{
    const int32_t kind_list = item_type_list_number(item.get_type());
    if (kind_list > 0) lists_insert(&item, kind_list);
    lists_insert_kind(&item);
}

// Out of every list the item was filed in, whatever its state now says: an
// item whose state changed without being taken out first must not be left
// behind in a list it no longer belongs to, where it would outlive its
// destruction. Only those lists are visited, so the cost does not grow with
// the number of lists.
//
// Once taken out, the item keeps the bit of the list of all items (which it
// leaves only when destroyed): from then on its bits are exact, every filing
// by hand noting itself too, so a second removal (the clean-up's, after the
// marker took the item out) visits no list the item is not in. An item made
// or read since has no such bit: the lists filled directly are looked at.
void itemst::remove_from_world_lists()
{
    if (!(world_list_bits[0] | world_list_bits[1] | world_list_bits[2])) {
        // Never filed here, yet perhaps put into lists by hand: every list is
        // looked at.
        for (int32_t number = 1; number < WORLD_ITEM_LIST_COUNT; ++number) lists_erase(this, *world.items.list(number));
        forget_equipment_item(*this);
        lists_mark(this, WORLD_ITEM_LIST_ALL);
        return;
    }
    if (!(world_list_bits[0] & 1))
        for (int32_t number : LISTS_FILLED_DIRECTLY) lists_erase(this, *world.items.list(number));
    for (int32_t word = 0; word < 3; ++word) {
        for (uint64_t bits = world_list_bits[word]; bits; bits &= bits - 1) {
            const int32_t number = word * 64 + std::countr_zero(bits);
            if (number == WORLD_ITEM_LIST_ALL) continue;
            if (std::vector<itemst *> *list = world.items.list(number)) lists_erase(this, *list);
        }
        world_list_bits[word] = 0;
    }
    forget_equipment_item(*this);
    lists_mark(this, WORLD_ITEM_LIST_ALL);
}

void note_item_listed_by_hand(itemst &item, int32_t number)
{
    if (world.items.list(number)) lists_mark(&item, number);
}

bool itemst::cancel_melting()
{
    std::vector<itemst *> &melt = *world.items.list(WORLD_ITEM_LIST_MELT);
    for (size_t i = melt.size(); i-- > 0;) {
        if (melt[i] != this) continue;
        // The melt jobs that work this item go with its mark.
        for (job_list_linkst *link = world.job_handler.list.next; link;) {
            job_list_linkst *next = link->next;
            jobst *job = link->item;
            if (job && job->job_type == JOB_TYPE_MELT_METAL_OBJECT && !job->items.empty() && job->items[0]->item == this)
                delete_job(job);
            link = next;
        }
        flags &= ~ITEM_FLAG_MELT;
        melt.erase(melt.begin() + (std::ptrdiff_t)i);
        return true;
    }
    return false;
}

void itemst::toggle_melt_designation()
{
    if (cancel_melting()) return;
    lists_insert(this, WORLD_ITEM_LIST_MELT);
    flags &= ~ITEM_FLAG_DUMP;
    flags |= ITEM_FLAG_MELT;
}

namespace {

void lists_write_ids(compressed_filest &file, const std::vector<itemst *> &list)
{
    std::vector<int32_t> ids;
    ids.reserve(list.size());
    for (const itemst *item : list) ids.push_back(item->id);
    file.write_int_vector(ids);
}

}  // namespace

void write_world_item_lists(compressed_filest &file)
{
    lists_write_ids(file, world.items.play_items);
    lists_write_ids(file, *world.items.list(WORLD_ITEM_LIST_NEW_GROUND));
    lists_write_ids(file, *world.items.list(WORLD_ITEM_LIST_MELT));
}

bool read_world_item_lists(compressed_filest &file)
{
    std::vector<int32_t> play, ground, melt;
    if (!file.read_int_vector(play) || !file.read_int_vector(ground) || !file.read_int_vector(melt)) return false;
    for (int32_t id : play) {
        if (itemst *item = find_item_by_id(world.items.all_items, id)) insert_item_sorted_by_id(item, world.items.play_items);
        else errorlog_write_string("NULL play item on load: id #" + std::to_string(id));
    }
    for (int32_t id : ground)
        if (itemst *item = find_item_by_id(world.items.all_items, id)) lists_insert(item, WORLD_ITEM_LIST_NEW_GROUND);
    for (int32_t id : melt)
        if (itemst *item = find_item_by_id(world.items.all_items, id)) lists_insert(item, WORLD_ITEM_LIST_MELT);
    return true;
}

void rebuild_world_item_lists()
{
    // Walks a copy: filing an item never changes the play list, but the copy
    // keeps the walk safe whatever a kind's filing does.
    const std::vector<itemst *> play = world.items.play_items;
    for (itemst *item : play)
        if (!(item->flags & ITEM_FLAG_PENDING_DELETION)) item->add_to_world_lists(false);
}

// The items marked for removal, listed for the clean-up
// (objects/item_cleanup_marks.h).
namespace {

// The last of the item's filing bits lies past every list.
constexpr int32_t LEFT_ALL_ITEMS_BIT = 3 * 64 - 1;
static_assert(WORLD_ITEM_LIST_COUNT <= LEFT_ALL_ITEMS_BIT, "the filing bits keep one past the lists");

}  // namespace

std::vector<itemst *> &items_marked_for_cleanup(worldst &world) { return world.items.cleanup_marked; }

void mark_item_for_cleanup(itemst &item)
{
    item.flags |= ITEM_FLAG_REMOVED | ITEM_FLAG_PENDING_DELETION;
    items_marked_for_cleanup(world).push_back(&item);
}

void list_item_if_marked_for_cleanup(itemst &item)
{
    if (item.flags & ITEM_FLAG_PENDING_DELETION) items_marked_for_cleanup(world).push_back(&item);
}

void forget_cleanup_mark(const itemst &item)
{
    std::vector<itemst *> &marked = items_marked_for_cleanup(world);
    if (marked.empty()) return;
    marked.erase(std::remove(marked.begin(), marked.end(), &item), marked.end());
}

void note_left_all_items(itemst &item)
{
    item.world_list_bits[LEFT_ALL_ITEMS_BIT >> 6] |= uint64_t(1) << (LEFT_ALL_ITEMS_BIT & 63);
}

bool has_left_all_items(const itemst &item)
{
    return item.world_list_bits[LEFT_ALL_ITEMS_BIT >> 6] & (uint64_t(1) << (LEFT_ALL_ITEMS_BIT & 63));
}
