// Container storage: capacity, storage keys and how many of a class a
// container accepts.

#include "objects/item_storage.h"

#include <algorithm>

#include "defs/d_init.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

constexpr int16_t MAT_LYE = 11;

// Index -1 stands for the class as a whole, so two such keys match whenever their tables do.
item_storage_keyst fixed(int16_t table) { return {table, -1}; }
item_storage_keyst entry(int16_t table, int32_t index) { return {table, index}; }

// Gives the key that decides which liquids may share a container. The null key at the end means
// the liquid fits no class, and count_container_acceptance then refuses it.
item_storage_keyst liquid_key(const itemst &item)
{
    const int16_t type = item.get_mat_type();
    const int32_t index = item.get_mat_index();
    if (is_plant_material_type(type)) return entry(STORAGE_TABLE_PLANT_LIQUID, index);
    // The index is the race here and the material type is dropped, so types 20 and 25 of race 12
    // both get the creature liquid key 12.
    if (type >= 19 && type <= 218) return entry(STORAGE_TABLE_CREATURE_LIQUID, index);
    // These materials name a historical figure instead of a race. The figure's race is used, so a
    // liquid from a figure of race 12 shares the key of that race's ordinary liquid. An unknown
    // figure gives no key.
    if (type >= 219 && type <= 418) {
        const history_figurest *figure = world.history.find_figure(index);
        return figure ? entry(STORAGE_TABLE_CREATURE_LIQUID, figure->race) : item_storage_keyst{};
    }
    if (type == MAT_LYE) return entry(STORAGE_TABLE_BUILTIN_LIQUID, MAT_LYE);
    const materialst *m = decode_material(world, type, index);
    if (m && m->flags.is_set(MATERIAL_FLAG_LIQUID_MISC_OTHER)) return entry(STORAGE_TABLE_BUILTIN_LIQUID, type);
    return {};
}

item_storage_keyst glob_key(const itemst &item)
{
    const auto *glob = dynamic_cast<const item_globst *>(&item);
    // The order matters: a glob with both bits set counts as pressed, and either bit outranks the
    // material's reaction classes.
    if (glob && (glob->glob_flags & 2)) return fixed(STORAGE_KEY_GLOB_PRESSED);
    if (glob && (glob->glob_flags & 4)) return fixed(STORAGE_KEY_GLOB_PASTE);
    const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
    if (m) {
        const auto &classes = m->reaction_class;
        if (std::find(classes.begin(), classes.end(), "FAT") != classes.end()) return fixed(STORAGE_KEY_FAT);
        if (std::find(classes.begin(), classes.end(), "TALLOW") != classes.end()) return fixed(STORAGE_KEY_TALLOW);
    }
    return {};
}

// The nested flag is set only by the recursive call for a container's content. It lets
// first_level_unmixed hold for the item asked about but not for what lies inside it.
item_storage_keyst key_of(const itemst &item, bool first_level_unmixed, bool containers_keyless, bool nested)
{
    if (item.flags & ITEM_FLAG_WEB) return {};
    // With the standing order on and first_level_unmixed set, loose meat of race 5 is keyed by its
    // race, while the same meat inside a bag gives the bag the any-meat key.
    const bool mixed = standingorder_mixfoods && (nested || !first_level_unmixed);
    const int32_t index = item.get_mat_index();
    switch (item.get_type()) {
    case ITEM_TYPE_BAR:
    case ITEM_TYPE_BLOCKS: return fixed(STORAGE_KEY_BARS_BLOCKS);
    case ITEM_TYPE_SMALLGEM:
    case ITEM_TYPE_ROUGH: return fixed(STORAGE_KEY_GEMS);
    case ITEM_TYPE_WEAPON:
    case ITEM_TYPE_TRAPCOMP: return fixed(STORAGE_KEY_WEAPONS);
    case ITEM_TYPE_SHIELD: return fixed(STORAGE_KEY_ARMOR);
    case ITEM_TYPE_ARMOR:
    case ITEM_TYPE_SHOES:
    case ITEM_TYPE_HELM:
    case ITEM_TYPE_GLOVES:
    case ITEM_TYPE_PANTS:
        // Clothing and armour share these item types, and only the armour level tells them apart;
        // at level 0 the piece goes with the finished goods.
        return fixed(item.get_armor_level() > 0 ? STORAGE_KEY_ARMOR : STORAGE_KEY_FINISHED_GOODS);
    case ITEM_TYPE_AMMO:
    case ITEM_TYPE_SIEGEAMMO:
    case ITEM_TYPE_BALLISTAARROWHEAD: return fixed(STORAGE_KEY_AMMO);
    case ITEM_TYPE_SKIN_TANNED: return fixed(STORAGE_KEY_LEATHER);
    case ITEM_TYPE_THREAD:
    case ITEM_TYPE_CLOTH: return fixed(STORAGE_KEY_CLOTH);
    case ITEM_TYPE_COIN: return fixed(STORAGE_KEY_COINS);
    case ITEM_TYPE_SHEET: return fixed(STORAGE_KEY_SHEETS);
    case ITEM_TYPE_FOOD: return fixed(STORAGE_KEY_FOOD);
    case ITEM_TYPE_MEAT: return mixed ? fixed(STORAGE_KEY_MEAT_ANY) : entry(STORAGE_TABLE_CREATURE, item.get_race());
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW:
        return mixed ? fixed(STORAGE_KEY_FISH_ANY) : entry(STORAGE_TABLE_CREATURE, item.get_race());
    case ITEM_TYPE_SEEDS: return mixed ? fixed(STORAGE_KEY_SEEDS_ANY) : entry(STORAGE_TABLE_SEED, index);
    case ITEM_TYPE_PLANT: return mixed ? fixed(STORAGE_KEY_PLANTS_ANY) : entry(STORAGE_TABLE_PLANT, index);
    case ITEM_TYPE_PLANT_GROWTH: return mixed ? fixed(STORAGE_KEY_GROWTHS_ANY) : entry(STORAGE_TABLE_GROWTH, index);
    case ITEM_TYPE_POWDER_MISC:
        if (mixed) return fixed(STORAGE_KEY_POWDERS_ANY);
        // Once powders are kept apart, only those from plants have a key, so any other powder is
        // refused.
        return is_plant_material_type(item.get_mat_type()) ? entry(STORAGE_TABLE_PLANT_POWDER, index) : item_storage_keyst{};
    case ITEM_TYPE_CHEESE: return mixed ? fixed(STORAGE_KEY_CHEESES_ANY) : entry(STORAGE_TABLE_CHEESE, index);
    case ITEM_TYPE_EGG: return mixed ? fixed(STORAGE_KEY_EGGS_ANY) : entry(STORAGE_TABLE_EGG, item.get_race());
    // Drinks are keyed as the other liquids are: a barrel of one wine takes
    // only that wine.
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_LIQUID_MISC: return liquid_key(item);
    case ITEM_TYPE_GLOB: return glob_key(item);
    case ITEM_TYPE_BARREL:
    case ITEM_TYPE_BAG:
    case ITEM_TYPE_BIN: break;
    case ITEM_TYPE_TOOL:
        // A tool made for food storage is treated like a barrel and keyed by what it holds; any
        // other tool is an ordinary finished good.
        if (!item.is_food_storage()) return fixed(STORAGE_KEY_FINISHED_GOODS);
        break;
    case ITEM_TYPE_CHAIN:
    case ITEM_TYPE_FLASK:
    case ITEM_TYPE_GOBLET:
    case ITEM_TYPE_INSTRUMENT:
    case ITEM_TYPE_TOY:
    case ITEM_TYPE_FIGURINE:
    case ITEM_TYPE_AMULET:
    case ITEM_TYPE_SCEPTER:
    case ITEM_TYPE_CROWN:
    case ITEM_TYPE_RING:
    case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET:
    case ITEM_TYPE_GEM:
    case ITEM_TYPE_TOTEM:
    case ITEM_TYPE_BACKPACK:
    case ITEM_TYPE_QUIVER:
    case ITEM_TYPE_SPLINT:
    case ITEM_TYPE_CRUTCH:
    case ITEM_TYPE_BOOK: return fixed(STORAGE_KEY_FINISHED_GOODS);
    default: return {};
    }
    // A container takes the class of its first resolvable content.
    if (containers_keyless || !(item.flags & ITEM_FLAG_HAS_CONTENTS)) return {};
    // A barrel that holds a bag of seeds takes the key of the seeds. The first content that can be
    // found decides, even when its own key is null.
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *content = ref->get_item()) return key_of(*content, false, false, true);
    return {};
}

// A negative setting counts as 0.
int16_t acceptance_limit() { return (int16_t)std::max(0, d_init.store_dist[D_INIT_STORE_DIST_ITEM_DECREASE]); }

}  // namespace

item_storage_keyst get_item_storage_key(const itemst &item, bool first_level_unmixed, bool containers_keyless)
{
    return key_of(item, first_level_unmixed, containers_keyless, false);
}

// Containers inside are asked for keylessly, so a bag of seeds in a bin does not count, while
// loose seeds do.
bool item_has_keyed_contents(const itemst &item)
{
    if (!(item.flags & ITEM_FLAG_HAS_CONTENTS)) return false;
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *content = ref->get_item())
                if (!get_item_storage_key(*content, false, true).is_null()) return true;
    return false;
}

// Finds the one class that all contents share. An empty container, a unit inside, or two contents
// of different classes give the null key.
item_storage_keyst get_contents_storage_key(const itemst &container)
{
    item_storage_keyst running;
    for (size_t i = container.general_refs.size(); i-- > 0;) {
        general_refst *ref = container.general_refs[i];
        if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) return {};
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        const itemst *content = ref->get_item();
        if (!content) continue;
        const item_storage_keyst key = get_item_storage_key(*content, false, false);
        if (key == running) continue;
        if (!running.is_null()) return {};
        running = key;
    }
    return running;
}

// Returns 0 when the container refuses the item. Otherwise it returns how many of the class it
// would hold with this one included, capped at the limit, so a higher number marks a container
// already in use for that class.
int16_t count_container_acceptance(const itemst &container, const itemst &item, bool first_level_unmixed,
                                   bool with_job_items, const storage_jobs_indexst *index)
{
    const int16_t type = container.get_type();
    if (type != ITEM_TYPE_BAG && type != ITEM_TYPE_BIN && !container.is_food_storage()) return 0;
    const item_storage_keyst key = get_item_storage_key(item, first_level_unmixed, false);
    if (key.is_null()) return 0;
    const int16_t limit = acceptance_limit();
    // Starts at 1 for the item itself. With a limit of 5, an empty container gives 1, three
    // matching contents give 4 and eight give 5. A limit of 0 still gives 1, so accepting never
    // looks like refusing.
    int16_t n = 1;
    if (container.flags & ITEM_FLAG_HAS_CONTENTS)
        for (size_t i = container.general_refs.size(); i-- > 0;) {
            general_refst *ref = container.general_refs[i];
            if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) return 0;
            if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
            const itemst *content = ref->get_item();
            if (!content) continue;
            // One content of another class, or of none, is enough to refuse.
            if (get_item_storage_key(*content, first_level_unmixed, false) != key) return 0;
            if (n < limit) ++n;
        }
    if (with_job_items) {
        bool mixed = false;
        // Items on their way already use up room and may differ in class, so they count as if they
        // had arrived. With 100 free and 60 and 30 coming, 10 are left and an item of 20 is
        // refused. The room may fall below zero, which simply refuses as well.
        int64_t room = container.get_free_room();
        for_each_item_bound_for(
            container,
            [&](const itemst &coming) {
                room -= coming.get_storage_volume();
                if (get_item_storage_key(coming, first_level_unmixed, false) != key)
                    mixed = true;
                else if (n < limit)
                    ++n;
            },
            index);
        if (mixed || room < item.get_storage_volume()) return 0;
        return n;
    }
    if (container.get_free_room() < item.get_storage_volume()) return 0;
    return n;
}

// Adds up the acceptance of each content of the source, always with the coming items counted.
// Contents that are refused add nothing, so 0 means that none would be taken.
int16_t count_container_acceptance_of_contents(const itemst &container, const itemst &source,
                                               const storage_jobs_indexst *index)
{
    if (!(source.flags & ITEM_FLAG_HAS_CONTENTS)) return 0;
    const int16_t limit = acceptance_limit();
    int32_t sum = 0;
    // Stops once the limit is reached, but the last addition is not cut: at a limit of 5, a sum of
    // 4 plus 5 returns 9. With a limit of 0 the loop does not run and the result is 0.
    for (size_t i = source.general_refs.size(); i-- > 0 && sum < limit;) {
        general_refst *ref = source.general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        // Each content is tested against the container as it stands, not as it would be after the
        // others had gone in.
        if (const itemst *content = ref->get_item())
            sum += count_container_acceptance(container, *content, false, true, index);
    }
    return (int16_t)sum;
}
