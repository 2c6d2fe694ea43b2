#pragma once
// Container storage: the room a container has, the storage key that decides
// which goods may share a bin, barrel, bag or food-storage tool, and how many
// more of a kind a container takes.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

struct item_actualst;
struct itemst;

// The storage class of an item: a fixed class (index -1), or an entry of a
// per-creature, per-plant or per-material table. Two keys match when table
// and index are equal; the null key (table -1) is no class at all.
enum item_storage_table : int16_t {
    STORAGE_KEY_NONE = -1,
    STORAGE_KEY_BARS_BLOCKS,
    STORAGE_KEY_GEMS,
    STORAGE_KEY_FINISHED_GOODS,
    STORAGE_KEY_WEAPONS,
    STORAGE_KEY_ARMOR,
    STORAGE_KEY_AMMO,
    STORAGE_KEY_LEATHER,
    STORAGE_KEY_CLOTH,
    STORAGE_KEY_COINS,
    STORAGE_KEY_SHEETS,
    STORAGE_KEY_FOOD,
    STORAGE_KEY_MEAT_ANY,
    STORAGE_KEY_FISH_ANY,
    STORAGE_KEY_SEEDS_ANY,
    STORAGE_KEY_PLANTS_ANY,
    STORAGE_KEY_GROWTHS_ANY,
    STORAGE_KEY_POWDERS_ANY,
    STORAGE_KEY_CHEESES_ANY,
    STORAGE_KEY_EGGS_ANY,
    STORAGE_KEY_GLOB_PRESSED,
    STORAGE_KEY_GLOB_PASTE,
    STORAGE_KEY_FAT,
    STORAGE_KEY_TALLOW,
    // Tables, indexed.
    STORAGE_TABLE_CREATURE,  // meat and fish of one race share an entry
    STORAGE_TABLE_SEED,
    STORAGE_TABLE_PLANT,
    STORAGE_TABLE_GROWTH,
    STORAGE_TABLE_PLANT_POWDER,
    STORAGE_TABLE_CHEESE,
    STORAGE_TABLE_EGG,
    STORAGE_TABLE_PLANT_LIQUID,
    STORAGE_TABLE_CREATURE_LIQUID,
    STORAGE_TABLE_BUILTIN_LIQUID,
};

struct item_storage_keyst {
    int16_t table = STORAGE_KEY_NONE;
    int32_t index = -1;

    bool is_null() const { return table == STORAGE_KEY_NONE; }
    bool operator==(const item_storage_keyst &o) const { return table == o.table && index == o.index; }
    bool operator!=(const item_storage_keyst &o) const { return !(*this == o); }
};

// Run by a stack split once the part holds its share: the part takes the
// stack's age, place and lasting marks and the references that travel with
// goods (owner, assigned zone, entity claims). With `place` it also lies,
// sits in the same container or is held by the same building as the stack.
void place_split_part(item_actualst &source, item_actualst &part, bool place);

// The storage class of the item. `first_level_unmixed` keeps food apart by
// kind even with mixed foods ordered; `containers_keyless` gives containers
// no key of their contents.
item_storage_keyst get_item_storage_key(const itemst &item, bool first_level_unmixed, bool containers_keyless);
// Whether the item holds something with a storage class.
bool item_has_keyed_contents(const itemst &item);
// The one class shared by everything in the container (keyless items before
// the first keyed one ignored); null for a mix or a unit inside.
item_storage_keyst get_contents_storage_key(const itemst &container);
// How many of the item's class the container would hold with it (the item
// counted, up to the item-decrease storage setting); 0 when it may not take
// it: not a bag, bin or food storage, another class inside, a unit inside, or
// no room.
// The items the open storage jobs are bringing to each container, gathered
// from the job list once so that a storage decision need not walk it for
// every container it weighs.
struct storage_jobs_indexst {
    std::unordered_map<const itemst *, std::vector<const itemst *>> coming;
    void build();
};
// With `with_job_items`, what open storage jobs are bringing the container
// counts as already inside it (from `index` when given, else from the job
// list).
int16_t count_container_acceptance(const itemst &container, const itemst &item, bool first_level_unmixed,
                                   bool with_job_items = false, const storage_jobs_indexst *index = nullptr);
// The acceptance of each item in `source`, added up to the same limit.
int16_t count_container_acceptance_of_contents(const itemst &container, const itemst &source,
                                               const storage_jobs_indexst *index = nullptr);
// Visits each item an open storage job is bringing to the container: every
// item gathered into a bag or barrel job, the last gathered item of any
// other job that refers to the container.
void for_each_item_bound_for(const itemst &container, const std::function<void(const itemst &)> &visit,
                             const storage_jobs_indexst *index = nullptr);
