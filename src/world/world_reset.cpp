// The world reset: the world object is never rebuilt, it is emptied in place.
// Mode 0 empties everything of a game, mode 2 everything of the local map,
// mode 1 only what the moved loaded area left outside the map.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/itemdef.h"
#include "defs/loading/object_loader.h"
#include "defs/material/material_registry.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "defs/interaction_raw.h"
#include "history/agreement.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "history/art_image.h"
#include "history/cultural_identity.h"
#include "history/art_forms.h"
#include "history/scale_rhythm.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "history/entity_population.h"
#include "history/identity.h"
#include "history/crime.h"
#include "history/culture_records.h"
#include "world/world_records.h"
#include "history/incident.h"
#include "history/interrogation_report.h"
#include "history/language.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/mandate.h"
#include "keepstead/military_records.h"
#include "keepstead/report.h"
#include "keepstead/squad.h"
#include "keepstead/work_order.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/coin_batch.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "units/combat/attack_options.h"
#include "units/activity.h"
#include "units/interaction_instance.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_store.h"
#include "units/vehicle.h"
#include "world/flows.h"
#include "world/square_grass_lists.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/next_ids.h"
#include "world/plant.h"
#include "world/pooled_stores.h"
#include "world/support_columns.h"
#include "world/fishing_marks.h"
#include "world/world.h"
#include "world/world_cleanup.h"
#include "world/world_lists.h"
#include "world/world_records.h"
#include "world/block_square_events.h"
#include "worldgen/world_data.h"

namespace {

// A unit's place on the map: its holder item's for a carried unit.
bool unit_inside_map(const worldst &world, const unitst &unit)
{
    // The three coordinates are filled by the call below and hold nothing usable before it.
    int16_t x, y, z;
    get_unit_position(unit, x, y, z);
    return world.get_map_block(x, y, z) != nullptr;
}

bool position_inside_map(const worldst &world, int32_t x, int32_t y, int32_t z)
{
    // The coordinates are narrowed to 16 bits for the lookup, so callers must pass values within
    // that range. A place with no map block counts as outside.
    return world.get_map_block((int16_t)x, (int16_t)y, (int16_t)z) != nullptr;
}

// The two-phase removal of the item collection: every item of the list leaves
// the world first, then the whole batch is freed.
void remove_items_two_phase(worldst &world, std::vector<itemst *> list)
{
    // The parameter is a copy on purpose: one caller passes play_items itself, and the loop must
    // not run over a list that its own calls can shorten.
    for (size_t i = list.size(); i-- > 0;) {
        itemst *item = list[i];
        // The flag is set before the call, so an item that has left already is not taken out of
        // the world lists a second time.
        if (!(item->flags & ITEM_FLAG_REMOVED)) {
            item->flags |= ITEM_FLAG_REMOVED;
            item->remove_from_world_lists();
        }
        // The batch is a set, so an item that is listed twice, or was put in the batch earlier, is
        // freed once.
        world.items.pending_deletion.insert(item);
        // The search goes by id, so the pointer is compared as well: the place found is erased
        // only when it holds this very item.
        const int32_t at = id_vector_search(world.items.all_items, item->id);
        if (at >= 0 && world.items.all_items[(size_t)at] == item)
            world.items.all_items.erase(world.items.all_items.begin() + at);
    }
    // Freeing waits until the whole list has been walked, so the memory of each item is still
    // valid while the others leave.
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
}

// A pooled record whose slot is in its store is released there; one made
// outside the store is destroyed at once.
template <class T, class L>
void release_or_delete(record_poolst<T, L> &pool, T *record, const std::function<void(uint64_t)> &release)
{
    // The slot means something only when the pool claims the record. Pool memory must go back
    // through the release function, as delete would hand the heap a block it did not give out.
    uint64_t slot = 0;
    if (pool_owns_record(pool, record, slot)) release(slot);
    else delete record;
}

// The full clear of the item collection: each item, last first, leaves the
// world while the memory of every item is still valid (an artifact item takes
// its artifact record with it), then the whole batch is freed together.
void clear_all_items(worldst &world)
{
    std::vector<itemst *> &all = world.items.all_items;
    // The last item is read anew in each round, because destroy() can itself shorten the list. The
    // pop at the end of the round is for the case where the item is still there, without which the
    // loop would not end.
    while (!all.empty()) {
        itemst *item = all.back();
        // An item flagged as unlisted skips both calls and goes straight to its teardown.
        if (!(item->flags & ITEM_FLAG_UNLISTED)) {
            item->remove_all_refs(0);
            item->remove_from_world_lists();
        }
        world.items.pending_deletion.insert(item);
        item->destroy();
        // The teardown finds the item by id; a damaged list must shrink anyway.
        if (!all.empty() && all.back() == item) all.pop_back();
    }
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
}

// Each record destroys the item it is still bound to and leaves the list.
void clear_artifacts(worldst &world)
{
    while (!world.artifacts.empty()) delete_artifact_record(world.artifacts.back());
    // The records were destroyed through the main list above, so the saved list is emptied without
    // touching what it points at.
    world.artifacts_saved.clear();
}

// Gives a vector's memory back at once: clear() would keep the capacity, while the swapped
// temporary takes the buffer and frees it at the end of the statement. Pointers in the list are
// not followed, so owned records must be freed beforehand.
template <class T>
void release_storage(std::vector<T> &list)
{
    std::vector<T>().swap(list);
}

// A null definition counts as not generated, so list entries can be passed in unchecked.
template <class T>
bool generated(const T *definition, int32_t bit)
{
    return definition && definition->flags.is_set(bit);
}

// Removes, last first, the definitions of a list that world generation made.
template <class T>
void remove_generated(std::vector<T *> &list, const std::function<bool(const T *)> &is_generated,
                      const std::function<void(T *)> &unlink = nullptr)
{
    // Walking backwards means that an erase shifts only places already visited. The definition
    // leaves its main list first, then unlink takes it out of the secondary lists, and it is freed
    // last, so these lists are free of it before the memory goes. The test gets list entries as
    // they are and has to cope with null.
    for (size_t i = list.size(); i-- > 0;) {
        T *definition = list[i];
        if (!is_generated(definition)) continue;
        list.erase(list.begin() + (std::ptrdiff_t)i);
        // An unlink left at its default null tests false here, which suits definitions that stand
        // in one list only.
        if (unlink) unlink(definition);
        delete definition;
    }
}

// The words, symbols and translations world generation made go, last first.
// Later words move down a place: the symbols' word lists and the
// translations' spellings follow them, and the naming contexts are made
// again from what is left.
void remove_generated_language(language_tablesst &tables)
{
    // Remembers whether anything went, so that the naming contexts are built again once at the
    // end, not after each removal.
    bool removed = false;
    for (size_t i = tables.words.size(); i-- > 0;) {
        language_wordst *word = tables.words[i];
        if (!word || !(word->flags & LANGUAGE_WORD_GENERATED)) continue;
        removed = true;
        delete word;
        tables.words.erase(tables.words.begin() + (std::ptrdiff_t)i);
        // A word's id is its place in the word list. Going from the end, the ids of the words
        // still to be looked at have not moved yet.
        const int32_t id = (int32_t)i;
        for (language_symbolst *symbol : tables.symbols) {
            if (!symbol) continue;
            // The removed id goes and the higher ones drop by one: with word 5 removed, a symbol's
            // list of 3, 5 and 7 first becomes 3 and 7, then 3 and 6.
            std::vector<int32_t> &ids = symbol->words;
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
            for (int32_t &later : ids)
                if (later > id) --later;
        }
        for (language_translationst *translation : tables.translations)
            if (translation && i < translation->spellings.size())
                translation->spellings.erase(translation->spellings.begin() + (std::ptrdiff_t)i);
    }
    // The parameter type is left open because the symbol and translation lists hold different
    // types that share the same flag.
    auto remove_objects = [&removed](auto &list) {
        for (size_t i = list.size(); i-- > 0;) {
            if (!list[i] || !(list[i]->flags & LANGUAGE_OBJECT_GENERATED)) continue;
            removed = true;
            delete list[i];
            list.erase(list.begin() + (std::ptrdiff_t)i);
        }
    };
    remove_objects(tables.symbols);
    remove_objects(tables.translations);
    if (removed) build_naming_contexts(tables);
}

// Takes the definitions made by world generation out of the raws and leaves the others. It is the
// last step of clear_game_records, when the items, units and entities that could name these
// definitions are gone. Lists that hold a second pointer to a definition, or its position, have to
// be mended in the same step, so a new list of that sort needs its own handling here.
void remove_generated_definitions(worldst &world)
{
    // The cheap list holds positions in the inorganic list: a removed one
    // goes, the later ones move down.
    auto &inorganics = world.raws.inorganics;
    for (size_t i = inorganics.inorganics.size(); i-- > 0;) {
        if (!generated(inorganics.inorganics[i], INORGANIC_GENERATED)) continue;
        delete inorganics.inorganics[i];
        inorganics.inorganics.erase(inorganics.inorganics.begin() + (std::ptrdiff_t)i);
        // Positions are corrected after each single removal: with inorganic 4 gone, a cheap list
        // of 2, 4 and 9 becomes 2 and 8. The outer loop runs from the end, so positions still to
        // be tested are unaffected.
        auto &cheap = inorganics.cheap_inorganics;
        cheap.erase(std::remove(cheap.begin(), cheap.end(), (int32_t)i), cheap.end());
        for (auto &position : cheap)
            if (position > (int32_t)i) --position;
    }
    // A finalised plant also stands in its category list.
    plant_listst &plants = world.raws.plants;
    remove_generated<plant_rawst>(
        plants.plants, [](const plant_rawst *d) { return generated(d, PLANT_GENERATED); },
        [&](plant_rawst *d) {
            // Each category list is paired with an index list that runs parallel to it, so what is
            // erased at one place must be erased at the same place in the other.
            for (auto [category, indexes] : {std::pair{&plants.trees, &plants.tree_indexes},
                                             std::pair{&plants.shrubs, &plants.shrub_indexes},
                                             std::pair{&plants.grasses, &plants.grass_indexes}}) {
                for (size_t i = category->size(); i-- > 0;) {
                    if ((*category)[i] != d) continue;
                    category->erase(category->begin() + (std::ptrdiff_t)i);
                    // The size check covers an index list that is shorter than its category list.
                    if (i < indexes->size()) indexes->erase(indexes->begin() + (std::ptrdiff_t)i);
                }
            }
        });
    itemdef_handlerst &itemdefs = world.raws.itemdefs;
    // Item definitions are told apart by bit 0 of their base flags, which does here what the named
    // generated flags do for the other kinds.
    remove_generated<itemdefst>(
        itemdefs.all, [](const itemdefst *d) { return d && d->base_flags.is_set(0); },
        [&](itemdefst *d) {
            // The definition is not asked for its kind; its pointer is looked for in each of the
            // kind lists, so a new kind list must be added here as well or it would keep a pointer
            // to freed memory.
            for (std::vector<itemdefst *> *list :
                 {&itemdefs.weapons, &itemdefs.trapcomps, &itemdefs.toys, &itemdefs.tools, &itemdefs.instruments,
                  &itemdefs.armor, &itemdefs.ammo, &itemdefs.siegeammo, &itemdefs.gloves, &itemdefs.shoes,
                  &itemdefs.shields, &itemdefs.helms, &itemdefs.pants, &itemdefs.food})
                remove_pointer_from_vector(d, *list);
        });
    world.raws.creatures.remove_generated_creatures();
    remove_generated<entity_rawst>(world.raws.entity_definitions,
                                   [](const entity_rawst *d) { return generated(d, ENTITY_RAW_FLAG_GENERATED); });
    remove_generated<reactionst>(world.raws.reactions.reactions,
                                 [](const reactionst *d) { return generated(d, REACTION_GENERATED); });
    remove_generated<interactionst>(world.raws.interactions.definitions,
                                    [](const interactionst *d) { return d && d->generated(); });
    remove_generated_language(world.language);
    // The use lists and the syndrome index named the deleted materials.
    world.raws.material_registry.prune_missing_definitions();
}

void clear_nemesis_group(worldst &world)
{
    // The loop walks the list while the records are being released, so a release must not change
    // the list itself. The clearing mark spans this time, and the list is emptied in one go
    // afterwards.
    world.nemesis.clearing = 1;
    for (nemesis_recordst *record : world.nemesis.all)
        release_or_delete<nemesis_recordst, nemesis_recordst>(nemesis_pool(), record, nemesis_pool_release_slot);
    world.nemesis.all.clear();
    world.nemesis.in_office.clear();
    // The pool is cleared after each record has been released and both lists that point into it
    // are empty.
    nemesis_pool_clear();
    world.nemesis.clearing = 0;
    world.nemesis.unit_chunk_id = -1;
    world.nemesis.unit_chunk_counter = 0;
}

void clear_local_populations(worldst &world)
{
    // Each population leaves the list before it is deleted, so nothing its destructor runs can
    // find it there half gone.
    while (!world.local_populations.empty()) {
        local_populationst *p = world.local_populations.back();
        world.local_populations.pop_back();
        delete p;
    }
    clear_owned_pointer_list(world.population_changes);
}

// Every projectile of the world's list, in list order.
std::vector<projst *> all_projectiles(const worldst &world)
{
    // The pointers are copied out because a projectile takes its own link off the list when
    // deleted; a caller that deleted while walking the links would lose its place. The walk starts
    // behind the list head, and links without a projectile are passed over.
    std::vector<projst *> out;
    for (const proj_list_linkst *link = world.proj_list.next; link; link = link->next)
        if (link->projectile) out.push_back(link->projectile);
    return out;
}

// What lies outside the map after the loaded area moved goes; the rest stays.
// A building filed with its embark tile's record while its area is out of
// play (marked so and no longer in play) is the record's to bring back.
bool kept_by_tile_record(const worldst &world, const buildingst &b)
{
    constexpr uint32_t BUILDING_FLAG_TILE_RECORD = 1u << 6;
    if (!(b.flags & BUILDING_FLAG_TILE_RECORD)) return false;
    const std::vector<buildingst *> &in_play = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
    const int32_t at = id_vector_search(in_play, b.id);
    // A different building found under the same id does not count: this one is kept unless the
    // in-play list holds this very pointer.
    return at < 0 || in_play[(size_t)at] != &b;
}

// The work of mode 1: each kind of map object is judged by whether its own position still has a
// map block, and those without one are removed. The loops that can shorten their list run from the
// end, so that an erase does not move the places still to be visited.
void drop_outside_map(worldst &world)
{
    auto &machines = world.machine_handler.all;
    for (size_t i = machines.size(); i-- > 0;) {
        machinest *machine = machines[i];
        if (position_inside_map(world, machine->x, machine->y, machine->z)) continue;
        machines.erase(machines.begin() + (std::ptrdiff_t)i);
        delete machine;
    }
    auto &buildings = world.building_handler.all;
    for (size_t i = buildings.size(); i-- > 0;) {
        buildingst *b = buildings[i];
        if (kept_by_tile_record(world, *b)) continue;
        // The centre square alone decides, so a building that merely reaches over the new edge
        // stays.
        if (!position_inside_map(world, b->centerx, b->centery, b->z)) b->remove_from_world(false, false, false);
    }
    for (size_t i = world.plants.size(); i-- > 0;) {
        plantst *plant = world.plants[i];
        if (position_inside_map(world, plant->pos.x, plant->pos.y, plant->pos.z)) continue;
        world.plants.erase(world.plants.begin() + (std::ptrdiff_t)i);
        delete plant;
    }
    for (size_t i = world.flows.size(); i-- > 0;) {
        flowst *flow = world.flows[i];
        if (position_inside_map(world, flow->x, flow->y, flow->z)) continue;
        world.flows.erase(world.flows.begin() + (std::ptrdiff_t)i);
        delete flow;
    }
    // The projectiles go before the items: a flying item's projectile lets go
    // of its item when deleted, and the item must still be there.
    for (projst *projectile : all_projectiles(world))
        if (!position_inside_map(world, projectile->cur_pos.x, projectile->cur_pos.y, projectile->cur_pos.z))
            delete projectile;
    // The items are gathered first and removed afterwards, since a removal inside the loop could
    // change play_items under its iterator.
    std::vector<itemst *> outside;
    for (itemst *item : world.items.play_items) {
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        if (!position_inside_map(world, x, y, z)) outside.push_back(item);
    }
    remove_items_two_phase(world, outside);
    // A second look at the units: reset has already sent off those outside the map, so this meets
    // only the ones that still stand outside after the clean-up.
    for (size_t i = world.units_active.size(); i-- > 0;) {
        unitst *unit = world.units_active[i];
        if (!unit_inside_map(world, *unit)) unit_pool_release_unit(unit);
    }
    cull_map_event_lists(world);
    for (size_t i = world.effects.size(); i-- > 0;) {
        effect_recordst *effect = world.effects[i];
        // remove_effect both erases and frees the effect, so there is no erase here.
        if (!position_inside_map(world, effect->x, effect->y, effect->z)) world.remove_effect(effect);
    }
}

// Takes the local map apart in an order that keeps lookups working: machines, buildings,
// projectiles, jobs and items leave while the blocks and the map index still exist, and the ground
// under them goes last. Used by modes 0 and 2.
void empty_local_map(worldst &world)
{
    world.machine_handler.clear();
    clear_owned_pointer_list(world.flow_guides);
    // Saved lists like this one are emptied without freeing anything, here and in the rest of the
    // reset: the records have been freed through the main list, and freeing them again would be a
    // double delete.
    world.flow_guides_saved.clear();
    auto &buildings = world.building_handler.all;
    for (size_t i = buildings.size(); i-- > 0;) {
        // Removing one building can take others off the list with it, so the index may lie past
        // the new end by now.
        if (i >= buildings.size()) continue;
        buildingst *b = buildings[i];
        if (kept_by_tile_record(world, *b)) continue;
        b->remove_from_world(false, false, false);
        // One held back by its own update goes too: nothing of the map stays.
        if (i < buildings.size() && buildings[i] == b) discard_building(b);
    }
    // Each projectile leaves the list itself when deleted.
    while (world.proj_list.next) delete world.proj_list.next->projectile;
    world.job_handler.clear();
    remove_items_two_phase(world, world.items.play_items);
    // The blocks only refer to their flows. The flows themselves are freed by reset from the
    // world's own flow list once this function has returned.
    for (map_blockst *block : world.map_blocks) block->flows.clear();
    world.map_blocks.clear();
    // The blocks belong to the pool, which is why the list above is cleared without a delete for
    // each block.
    map_block_pool_clear();
    clear_owned_pointer_list(world.block_columns);
    free_map_index(world);
    // The sizes drop to zero together with the index, so code that loops up to them or checks
    // against them finds an empty map.
    world.block_count_x = world.block_count_y = world.block_count_z = 0;
    world.map_size_x = world.map_size_y = world.map_size_z = 0;
}

// Runs in mode 0 only, between the emptying of the local map and clear_game_records. After a mode
// 2 reset the armies, the world data and the history are therefore still there.
void clear_world_level_records(worldst &world)
{
    // The released pointers stay in the list until the clear below, so a release must neither
    // change the list nor look at the other armies through it.
    for (armyst *army : world.armies)
        release_or_delete<armyst, armyst>(army_pool(), army, army_pool_release_slot);
    world.armies.clear();
    world.armies_saved.clear();
    army_pool_clear();
    delete world.world_data;
    // Set to null at once, since later steps may test the pointer; a second reset then deletes
    // null, which does nothing.
    world.world_data = nullptr;
    world.history.clear();
    // The arrays have a fixed size, so just the lists inside them are emptied and each index stays
    // valid for the next world.
    for (auto &array : world.world_lists.int_lists)
        for (std::vector<int32_t> &list : array) list.clear();
    world.world_lists.clear_id_list_records();
    clear_owned_pointer_list(world.entity_populations);
    clear_owned_pointer_list(world.stored_spoor.events);
    world.stored_spoor.block_x.clear();
    world.stored_spoor.block_y.clear();
    world.stored_spoor.block_z.clear();
    clear_owned_pointer_list(world.world_lists.texts);
}

// The world section's values of a finished game: none of them may reach the
// next world.
void clear_world_values(worldst &world)
{
    // Holds just the values that must outlive a mode 2 reset; first_values, second_values,
    // named_values and pointers are emptied by reset itself in modes 0 and 2.
    world_valuesst &values = world.world_values;
    values.value_byte = 0;
    values.value_a = values.value_b = 0;
    std::fill(std::begin(values.table_a), std::end(values.table_a), int16_t(0));
    std::fill(std::begin(values.table_b), std::end(values.table_b), int16_t(0));
    values.value_c = 0;
    for (std::vector<int16_t> &list : values.lists) list.clear();
    values.world_flags.resize(world_valuesst::WORLD_FLAG_BYTES * 8);
    values.value_d = 0;
    values.text.clear();
    values.value_e = values.value_f = 0;
    values.value_e_extra = values.value_f_extra = 0;
    values.section_flag = 0;
    clear_owned_pointer_list(values.population_links);
    values.id_list.clear();
}

// Frees what is left of a finished game, in mode 0 only. Pooled kinds such as units, nemesis
// records, entities and army controllers have their lists emptied and then their pool cleared,
// while plain records are freed straight from their list. Entities outlast the items and the
// artifacts, and the generated definitions go at the very end, because earlier steps may still
// reach them.
void clear_game_records(worldst &world)
{
    // What others hold of an entity's lists names places in the world that
    // goes now.
    for (historical_entityst *entity : world.entities)
        if (entity)
            for (int32_t *hint : entity->index_hints)
                if (hint) *hint = -1;
    world.building_handler.clear();
    world.units_all.clear();
    world.units_saved.clear();
    unit_pool_clear();
    // The adventurer pointed at a unit of the pool just cleared, so it is set to null before the
    // item teardown runs any further code.
    world.adventurer = nullptr;
    // empty_local_map took the items in play; this takes the remaining ones, whatever list they
    // stand in.
    clear_all_items(world);
    while (!world.unit_chunks.empty())
        world.delete_unit_chunk(world.unit_chunks, (int32_t)world.unit_chunks.size() - 1);
    // An artifact item took its record along in the step above, so this deals with the records
    // that are left.
    clear_artifacts(world);
    clear_nemesis_group(world);
    world.art_images.chunks.clear();
    world.art_images.current_chunk_id = -1;
    world.art_images.next_slot = 0;
    world.entities.clear();
    world.entities_saved.clear();
    entity_pool_clear();
    clear_owned_pointer_list(world.squads);
    clear_owned_pointer_list(world.formations);
    world.formations_saved.clear();
    clear_owned_pointer_list(world.activities);
    world.reports.reports.clear();
    world.reports.announcements.clear();
    world.reports.clear_mega_announcements();
    clear_owned_pointer_list(world.reports.interrogation_reports);
    world.reports.new_report_flags = 0;
    clear_owned_pointer_list(world.written_contents);
    clear_owned_pointer_list(world.identities);
    clear_owned_pointer_list(world.interaction_instances);
    world.interaction_instances_saved.clear();
    clear_owned_pointer_list(world.incidents);
    world.incidents_saved.clear();
    clear_owned_pointer_list(world.crimes);
    world.crimes_saved.clear();
    clear_owned_pointer_list(world.coin_batches);
    // All five lists, so that they stay parallel.
    world.map_features.features.clear();
    world.map_features.square_x.clear();
    world.map_features.square_y.clear();
    world.map_features.feature_index.clear();
    world.map_features.layer.clear();
    clear_owned_pointer_list(world.vehicles);
    for (army_controllerst *c : world.army_controllers)
        release_or_delete<army_controllerst, army_controllerst>(army_controller_pool(), c,
                                                               army_controller_pool_release_slot);
    world.army_controllers.clear();
    world.army_controllers_saved.clear();
    army_controller_pool_clear();
    clear_owned_pointer_list(world.army_tracking_info);
    clear_owned_pointer_list(world.cultural_identities);
    world.army_tracking_info_saved.clear();
    clear_owned_pointer_list(world.agreements);
    world.agreements_saved.clear();
    clear_owned_pointer_list(world.poetic_forms);
    clear_owned_pointer_list(world.musical_forms);
    clear_owned_pointer_list(world.dance_forms);
    clear_owned_pointer_list(world.scales);
    clear_owned_pointer_list(world.rhythms);
    clear_owned_pointer_list(world.occupations);
    world.occupations_saved.clear();
    clear_owned_pointer_list(world.belief_systems);
    world.belief_systems_saved.clear();
    clear_owned_pointer_list(world.image_sets);
    world.image_sets_saved.clear();
    clear_owned_pointer_list(world.divination_sets);
    world.divination_sets_saved.clear();
    // The ids start over once the records numbered with them are gone, so that records of the next
    // world cannot clash with old ones.
    reset_next_global_ids();
    world.square_candidates.count = 0;
    clear_world_values(world);
    clear_owned_pointer_list(world.world_lists.named_records);
    remove_generated_definitions(world);
}

} // namespace

// All modes start alike: units are marked, the marked ones leave, and periodic_cleanup then
// destroys what was marked for removal, while the map still stands. Mode 1 ends after dropping
// what lies outside the map. Modes 0 and 2 go on to empty the map and the lists that depend on it,
// and mode 0 adds two steps: the world-level records right after the map, and the game records
// near the end, when the map's lists are already empty.
void worldst::reset(int32_t mode)
{
    for (size_t i = units_active.size(); i-- > 0;) {
        unitst *unit = units_active[i];
        // Mode 1 spares the units whose place still has a map block; in the other modes each
        // active unit is marked.
        if (mode == 1 && unit_inside_map(*this, *unit)) continue;
        // The loop only sets marks. The list is shortened by the call after it, which acts on
        // these flags.
        unit->flags2 |= UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_RELEASE_TO_POOL;
    }
    remove_departing_units();
    // Ending the open events here lets the clean-up that follows find them finished, delete them
    // and then drop the activity as empty. Mode 0 can do without this, as clear_game_records frees
    // the activities whatever their state.
    if (mode == 2) {
        for (activity_entryst *activity : activities) {
            if (activity->type != 5) continue;
            for (activity_eventst *event : activity->events)
                if (!(event->flags & ACTIVITY_EVENT_FINISHED)) event->end();
        }
    }
    periodic_cleanup(*this);
    if (mode == 1) {
        drop_outside_map(*this);
        return;
    }
    // From here on a mode is either 0 or 2, and both lose the whole local map.
    empty_local_map(*this);
    if (mode == 0) clear_world_level_records(*this);
    clear_owned_pointer_list(plants);
    clear_owned_pointer_list(flows);
    destroy_map_event_lists(*this);
    clear_owned_pointer_list(effects);
    clear_local_populations(*this);
    // The fishing marks are reached through a function and are not a member of the world, so they
    // have to be emptied by name.
    fishing_marks().clear();
    clear_owned_pointer_list(square_grass_lists);
    world_values.first_values.clear();
    world_values.second_values.clear();
    clear_owned_pointer_list(world_values.named_values);
    // The places still to populate and the stock lists belong to the map
    // that just went.
    pending_populations.clear();
    // These lists merely point at items, and the items in play have been freed with the map, so
    // the entries are dropped without being read. The counts go to zero with them to stay in step.
    for (std::vector<itemst *> &list : stock_tracking.lists) list.clear();
    std::fill(std::begin(stock_tracking.counts), std::end(stock_tracking.counts), 0);
    units_active.clear();
    // The index describes the active list, so the two are emptied together; an old index would
    // point at places that no longer exist.
    active_unit_index = active_unit_indexst{};
    units_led.clear();
    units_babies.clear();
    // The unit it pointed at has left with the active units, in mode 2 as well as in mode 0.
    adventurer = nullptr;
    clear_owned_pointer_list(schedules);
    schedules_saved.clear();
    for (work_orderst *order : work_orders) delete order;
    work_orders.clear();
    // Numbering can restart at 0 because the order list has just been emptied.
    next_work_order_id = 0;
    clear_owned_pointer_list(mandates);
    summons_by_race.clear();
    world_values.pointers.clear();
    if (mode == 0) clear_game_records(*this);
    // A generation that restarts at 1 could match stamps left over from before, so each restart is
    // paired with a flag that asks for a reset. The counter and its flag must be set together,
    // here and for the path search and the room sharing below.
    tile_stamp_generation = 1;
    tile_stamp_reset_pending = true;
    path_search_generation = 1;
    path_search_reset_pending = true;
    room_sharing_base = 1;
    room_sharing_reset = true;
    building_handler.check_bridges = true;
    building_handler.check_machines = true;
}

// Ends the life of the world object: reset(0) frees the records, then the definitions go, and at
// last the emptied lists give their memory back. The order matters, since tearing down records may
// still read the definitions, and release_storage frees no record.
void worldst::destroy()
{
    reset(0);
    // The attack choice lists go first, as the last member would.
    attack_choices.destroy();
    // The definitions go with the world, the built-in materials last.
    clear_loaded_definitions();
    raws.material_registry.delete_builtin_materials();
    // Each projectile leaves the list itself when deleted.
    while (proj_list.next) delete proj_list.next->projectile;
    // reset(0) has emptied this list already, so as a rule nothing is left to free and the call is
    // harmless.
    clear_owned_pointer_list(flow_guides);
    flow_guides_saved.clear();
    release_storage(sight_state.buffer);
    // What reset(0) emptied gives its storage back, in reverse member order.
    for (std::vector<artifact_recordst *> *list : {&artifacts_saved, &artifacts}) release_storage(*list);
    for (auto &list : items.numbered) release_storage(list);
    // The lists are named by address here and below: braces holding the vectors themselves would
    // make copies, and the storage of the copies would be released instead of the members'.
    for (std::vector<itemst *> *list : {&items.critters, &items.encased_items, &items.play_items, &items.all_items})
        release_storage(*list);
    release_storage(items.cleanup_marked);
    // release_storage takes vectors only, so the same swap is written out for the set; a mere
    // clear() may keep its table of buckets.
    std::unordered_set<itemst *>().swap(items.pending_deletion);
    for (std::vector<divination_setst *> *list : {&divination_sets_saved, &divination_sets}) release_storage(*list);
    for (std::vector<image_setst *> *list : {&image_sets_saved, &image_sets}) release_storage(*list);
    for (std::vector<belief_systemst *> *list : {&belief_systems_saved, &belief_systems}) release_storage(*list);
    for (std::vector<crimest *> *list : {&crimes_saved, &crimes}) release_storage(*list);
    for (std::vector<interaction_instancest *> *list : {&interaction_instances_saved, &interaction_instances})
        release_storage(*list);
    for (std::vector<formationst *> *list : {&formations_saved, &formations}) release_storage(*list);
    for (std::vector<schedulest *> *list : {&schedules_saved, &schedules}) release_storage(*list);
    for (std::vector<flow_guidest *> *list : {&flow_guides_saved, &flow_guides}) release_storage(*list);
    release_storage(mandates);
    release_storage(coin_batches);
    release_storage(effects);
    release_storage(squads);
    release_storage(activities);
    release_storage(occupations);
    release_storage(cultural_identities);
    release_storage(identities);
    release_storage(dance_forms);
    release_storage(musical_forms);
    release_storage(poetic_forms);
    release_storage(written_contents);
    release_storage(agreements_saved);
    release_storage(agreements);
    release_storage(army_tracking_info_saved);
    release_storage(army_tracking_info);
    release_storage(vehicles);
    release_storage(incidents);
    release_storage(units_babies);
    release_storage(units_led);
    release_storage(units_active);
    release_storage(units_all);
    release_storage(work_orders);
    release_storage(local_populations);
}

// Deletes the chunk at a place in the list passed in, but takes it off the world's own
// unit_chunks. If the caller passes another list, the entry there still holds the freed pointer
// and the caller must drop it. The slots hold plain pointers, so the units and items they name are
// not freed with the chunk. A bad index or an empty entry does nothing.
void worldst::delete_unit_chunk(std::vector<unit_chunkst *> &chunks, int32_t index)
{
    if (index < 0 || (size_t)index >= chunks.size()) return;
    unit_chunkst *chunk = chunks[(size_t)index];
    if (!chunk) return;
    for (size_t i = unit_chunks.size(); i-- > 0;) {
        if (unit_chunks[i] != chunk) continue;
        unit_chunks.erase(unit_chunks.begin() + (std::ptrdiff_t)i);
        break;
    }
    // The chunk is freed even when the search above did not find it among unit_chunks.
    delete chunk;
}

// One place still to populate is spread over these lists, with its values at the same position in
// each, so they must be emptied together. A list added to the struct needs its line here, or its
// old entries would be paired with new ones.
void pending_populationsst::clear()
{
    feature.clear();
    square_x.clear();
    square_y.clear();
    mid_x.clear();
    mid_y.clear();
    feature_index.clear();
    layer_id.clear();
    layer_square_index.clear();
    x0.clear();
    y0.clear();
    z1.clear();
    z2.clear();
    place_value.clear();
    entry_value.clear();
    keep.clear();
}

void worldst::remove_effect(effect_recordst *effect)
{
    // Null is accepted and ignored. The pointer leaves the list before the effect is freed, so the
    // list does not keep a dangling entry.
    if (!effect) return;
    remove_pointer_from_vector(effect, effects);
    delete effect;
}

void worldst::delete_mandate_at(int32_t index)
{
    // An index outside the list is ignored. The place is turned into a pointer, and delete_mandate
    // searches for it again, which keeps the erasing in one spot.
    if (index < 0 || (size_t)index >= mandates.size()) return;
    delete_mandate(mandates[(size_t)index]);
}

void worldst::delete_mandate(mandatest *mandate)
{
    if (!mandate) return;
    // The search runs from the end and erases one entry, so a mandate must not be listed twice, or
    // the other entry would point at freed memory. One that is not listed at all is still freed
    // below.
    for (size_t i = mandates.size(); i-- > 0;) {
        if (mandates[i] != mandate) continue;
        mandates.erase(mandates.begin() + (std::ptrdiff_t)i);
        break;
    }
    delete mandate;
}
