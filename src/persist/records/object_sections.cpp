/*
 * Streams the items, units and buildings of the local map by walking the world's saved lists and
 * letting each object write or read itself. The readers create no objects: they fill those already
 * in the lists, so the lists must be complete and in the written order before a reader runs. The
 * first object that fails ends its section with false.
 */
#include "persist/records/object_sections.h"

#include <string>

#include "core/compressed_file.h"
#include "objects/building.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// A record that refused itself without failing the stream still ends the
// section: every later record would be read out of step.
bool record_failed(compressed_filest &file, const char *what, int32_t id)
{
    // An earlier stream failure keeps its own message; the record is named only when the stream
    // still counts as good.
    if (!file.failed()) file.fail_damaged(std::string(what) + " " + std::to_string(id) + " record damaged");
    return false;
}

}  // namespace

void write_items_section(compressed_filest &file)
{
    for (const itemst *item : world.items_saved) item->write_file(file);
}

bool read_items_section(compressed_filest &file, int32_t version)
{
    for (itemst *item : world.items_saved)
        if (!item->read_file(file, version)) return record_failed(file, "Item", item->id);
    return !file.failed();
}

void write_units_section(compressed_filest &file)
{
    for (const unitst *unit : world.units_saved) unit->write_file(file, true);
}

bool read_units_section(compressed_filest &file, int32_t version)
{
    for (unitst *unit : world.units_saved)
        if (!unit->read_file(file, version, true)) return record_failed(file, "Unit", unit->id);
    return !file.failed();
}

void write_buildings_section(compressed_filest &file)
{
    for (const buildingst *building : world.buildings_saved) building->write_file(file);
}

bool read_buildings_section(compressed_filest &file, int32_t version)
{
    for (buildingst *building : world.buildings_saved)
        if (!building->read_file(file, version)) return record_failed(file, "Building", building->id);
    return !file.failed();
}
