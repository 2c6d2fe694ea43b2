/*
 * Hands this code's functions to the crash reports and to the construction route check, and sets
 * up the sources for titles. The two line writers run only when a report calls them back, after
 * register_objects_callbacks has registered them.
 */
#include "objects/callbacks.h"

#include <string>

#include "core/crash_context.h"
#include "objects/building.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/title_composer.h"
#include "world/construction_route.h"

namespace {

void building_crash_lines(std::string &out, const void *object, const creature_handlerst *)
{
    auto *b = static_cast<const buildingst *>(object);
    // The id is written before the name is asked for, so it is already in the report should
    // building the name fail.
    out += "Building #" + std::to_string(b->id) + '\n';
    std::string text;
    b->get_name(text);
    out += text + '\n';
}

void item_crash_lines(std::string &out, const void *object, const creature_handlerst *)
{
    auto *item = static_cast<const itemst *>(object);
    out += "Item #" + std::to_string(item->id) + '\n';
    std::string text;
    item->get_full_name(text, 0, -1);
    out += text + '\n';
}

} // namespace

void register_objects_callbacks()
{
    register_crash_object_lines(crash_phase::building, building_crash_lines);
    register_crash_object_lines(crash_phase::item, item_crash_lines);
    register_building_tile_check(building_route_tile_check);
    // Written works are titled from the loaded text sets, words and eras.
    use_world_title_sources();
}
