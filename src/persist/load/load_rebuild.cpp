#include "persist/load/load_rebuild.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/occupation_links.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

template <class T> void append_once(std::vector<T *> &list, T *record)
{
    if (std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
}

// A loaded adventure picks up its adventurer: the player's unit stays the
// first unit in play when the loader named one, and the last nemesis record
// marked as the active adventurer, when there is one, names the selected
// adventurer and its unit.
void rebuild_adventure_state(worldst &w)
{
    if (gamemode != GAMEMODE_ADVENTURE) return;
    adventure.player_id = 0;
    w.adventurer = w.units_active.empty() || !w.adventurer ? nullptr : w.units_active.front();
    const std::vector<nemesis_recordst *> &records = w.nemesis.all;
    for (size_t i = records.size(); i-- > 0;) {
        nemesis_recordst *record = records[i];
        if (!record || !record->flags.is_set(NEMESIS_FLAG_ACTIVE_ADVENTURER)) continue;
        adventure.player_id = int32_t(i);
        w.adventurer = record->unit;
        break;
    }
}

// The units that ride another unit are listed apart so mounting and the
// rider checks need not walk every unit. The list is made whole from the
// loaded units: the world's reset leaves it, and what it held belonged to
// the game before.
void rebuild_rider_list(worldst &w)
{
    w.riders.clear();
    for (unitst *unit : w.units_active)
        if (unit->flags1 & UNIT_FLAGS1_RIDING) w.riders.push_back(unit);
}

// A flow is found through its map block; one outside the map or over a block
// that is not allocated stays in the world's list only.
void file_flows_in_blocks(worldst &w)
{
    for (size_t i = w.flows.size(); i-- > 0;) {
        flowst *flow = w.flows[i];
        if (!flow) continue;
        if (map_blockst *block = w.get_map_block(flow->x, flow->y, flow->z)) append_once(block->flows, flow);
    }
}

void add_owned_zone(unitst *unit, buildingst *zone)
{
    if (unit) append_once(unit->owned_buildings, zone);
}

// The kind lists of the buildings in play, and the zones their owners hold.
void rebuild_building_lists(worldst &w)
{
    // Copied: the kind lists include the list walked here.
    const std::vector<buildingst *> in_play = w.building_handler.lists[BUILDING_LIST_IN_PLAY];
    for (buildingst *building : in_play) {
        if (!building) continue;
        building->add_to_kind_lists(false);
        // Derived from the map, and missing from games saved before bridges
        // were anchored: without it every loaded bridge would fall.
        if (auto *bridge = dynamic_cast<building_bridgest *>(building)) bridge->update_anchored_flag();
        if (building->get_type() != BUILDING_TYPE_CIVZONE) continue;
        auto *zone = static_cast<building_civzonest *>(building);
        if (zone->owner_id == -1) continue;
        unitst *owner = find_unit_by_id(w.units_all, zone->owner_id);
        if (!owner) continue;
        add_owned_zone(owner, zone);
        if (owner->relationship_ids[1] != -1 && zone->shared_with_spouse())
            add_owned_zone(find_unit_by_id(w.units_all, owner->relationship_ids[1]), zone);
    }
}

void rebuild_item_lists(worldst &w)
{
    // Copied: the kind lists may include the list walked here.
    const std::vector<itemst *> in_play = w.items.play_items;
    for (itemst *item : in_play)
        if (item && !(item->flags & ITEM_FLAG_PENDING_DELETION)) item->add_to_world_lists(false);
}

// The flood stamps are scratch: a loaded map starts every flood afresh.
void restart_floods(worldst &w)
{
    for (size_t i = w.map_blocks.size(); i-- > 0;)
        if (map_blockst *block = w.map_blocks[i])
            for (auto &column : block->flood_stamp) std::fill(std::begin(column), std::end(column), 0u);
    w.tile_stamp_generation = 1;
}

// An item stored with the embark tile it was left on and also in play would
// be put down a second time by that tile's next build: the stored entry is
// the corruption and goes, the item in play stays.
void drop_stored_items_in_play(worldst &w)
{
    if (!w.world_data) return;
    for (midmap_tile_recordst *record : w.world_data->midmap_tile_records) {
        if (!record) continue;
        std::vector<midmap_tile_stored_itemst> &stored = record->stored_items;
        for (size_t i = stored.size(); i-- > 0;) {
            const itemst *item = stored[i].item;
            if (!item || !find_item_by_id(w.items.play_items, item->id)) continue;
            std::string text = "patching corruption: item off-loaded and also in play: ";
            item->get_display_name(text, 0);
            errorlog_write_string(text);
            stored.erase(stored.begin() + std::ptrdiff_t(i));
        }
    }
}

}  // namespace

// Burrow membership needs no rebuild: units keep no burrow lists, and who
// belongs to a burrow is read from the burrow's own member list.
void rebuild_loaded_game()
{
    rebuild_adventure_state(world);
    rebuild_rider_list(world);
    file_flows_in_blocks(world);
    rebuild_building_lists(world);
    rebuild_item_lists(world);
    restart_floods(world);
    rebuild_occupation_lists(world);
    drop_stored_items_in_play(world);
    // A loaded game must not replay the draws of the session that saved it.
    seed_random_from_clock();
}
