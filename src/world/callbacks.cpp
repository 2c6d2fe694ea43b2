/*
 * Connects the world's plants, creature definitions and feature files to core services through
 * function pointers, so that code can reach them without knowing the world's types.
 */
#include "world/callbacks.h"

#include <string>

#include "core/crash_context.h"
#include "defs/world_raws.h"
#include "world/local_populations.h"
#include "world/plant.h"
#include "world/world.h"
#include "worldgen/feature_blocks.h"

namespace {

void plant_crash_lines(std::string &out, const void *object, const creature_handlerst *)
{
    // The pointer arrives untyped; the cast holds because this function is registered for the
    // vegetation phase alone.
    auto *plant = static_cast<const plantst *>(object);
    std::string text;
    plant->append_part_name(text, 3);
    text += " at " + std::to_string(plant->pos.x) + ", " + std::to_string(plant->pos.y) + ", " +
            std::to_string(plant->pos.z);
    out += text + '\n';
}

const creature_handlerst *world_creatures()
{
    return &world.raws.creatures;
}

} // namespace

void register_world_callbacks()
{
    register_crash_object_lines(crash_phase::advancing_vegetation, plant_crash_lines);
    register_crash_creature_source(world_creatures);
    // Groups that leave the kept area go to their feature files.
    register_feature_group_save(save_feature_file);
}
