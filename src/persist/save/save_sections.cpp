/*
 * Turns a save stage number into the bytes of its section in the open save file.
 * write_save_section first looks the stage up in the table of plain collections and falls back to
 * a switch over the sections with writers of their own. The art form stage is special: it is
 * called once per list, and the crash phase text passed along selects the list. Nothing here
 * opens, checks or closes the stream; run_save_stage does that around these calls.
 */
#include "persist/save/save_sections.h"

#include <string_view>

#include "adventure/adventure_state.h"
#include "core/compressed_file.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/saved_definitions.h"
#include "keepstead/plotinfo.h"
#include "objects/job.h"
#include "persist/records/announcements_section.h"
#include "persist/records/coins_section.h"
#include "persist/records/general_variables.h"
#include "persist/records/object_sections.h"
#include "persist/records/play_sections.h"
#include "persist/records/world_collection_sections.h"
#include "persist/records/world_list_sections.h"
#include "persist/records/map_events_section.h"
#include "persist/records/meeting_state_section.h"
#include "persist/records/work_orders_section.h"
#include "persist/records/raw_characterisation.h"
#include "persist/save/space_allocation.h"
#include "units/projectile.h"
#include "world/world.h"

// A fresh record filled from the world's definitions and its content sets.
void write_raw_characterisation_section(compressed_filest &file)
{
    // The definition lists are built from what is in use, while the content set lists are copied
    // as the object loader holds them.
    raw_characterisationst record;
    build_definition_save_lists(record);
    const object_loadst &load = world.object_load;
    record.content_ids = load.content_set_ids;
    record.content_versions = load.content_set_numeric_versions;
    record.content_earliest_compatible = load.content_set_earliest_compatible_versions;
    record.content_paths = load.content_set_folders;
    record.content_names = load.content_set_names;
    record.content_displayed_versions = load.content_set_displayed_versions;
    record.write_file(file);
}

namespace {

// The art form stage's five lists, by the phase its caller names.
constexpr struct {
    // This text is the key by which the list is found, so it must match the phase in
    // save_stage.cpp letter for letter. A phase changed in one place alone would match no row, and
    // its list would be left out without an error.
    const char *phase;
    world_collection collection;
} ART_FORM_LISTS[] = {
    {"Crash while saving poetic forms", world_collection::poetic_forms},
    {"Crash while saving musical forms", world_collection::musical_forms},
    {"Crash while saving dance forms", world_collection::dance_forms},
    {"Crash while saving scales", world_collection::scales},
    {"Crash while saving rhythms", world_collection::rhythms},
};

void write_art_form_list(compressed_filest &file, const char *phase)
{
    // Tested first because a string_view must not be made from a null pointer.
    if (!phase) return;
    // Compared by content, since equal literals in two source files need not share an address.
    for (const auto &list : ART_FORM_LISTS)
        if (std::string_view(list.phase) == phase) write_collection_bodies(file, list.collection);
}

} // namespace

// Leaves `collection` untouched when it returns false. Stage 24 yields squads; stage 30 yields
// false, because incidents have a writer of their own.
bool save_section_collection(int32_t stage, world_collection &collection)
{
    for (const auto &entry : COLLECTION_SECTIONS)
        if (entry.stage == stage) {
            collection = entry.collection;
            return true;
        }
    return false;
}

void write_save_section(int32_t stage, compressed_filest &file, const char *art_form_phase)
{
    world_collection collection{};
    if (save_section_collection(stage, collection)) {
        write_collection_bodies(file, collection);
        return;
    }
    // The cases need not stand in file order: the order in the file comes from the caller counting
    // the stages up. Schedules, for example, are stage 11 and are written before projectiles,
    // stage 12.
    switch (stage) {
    case SAVE_SECTION_ART_FORMS:
        // One call writes one list, so a full art form section takes five calls with five
        // different phases.
        write_art_form_list(file, art_form_phase);
        break;
    case SAVE_SECTION_RAW_CHARACTERISATION:
        write_raw_characterisation_section(file);
        break;
    case SAVE_SECTION_SPACE_ALLOCATION:
        write_space_allocation(file);
        break;
    case SAVE_SECTION_ITEMS:
        write_items_section(file);
        break;
    case SAVE_SECTION_UNITS:
        write_units_section(file);
        break;
    case SAVE_SECTION_JOBS:
        write_jobs_section(file);
        break;
    case SAVE_SECTION_PROJECTILES:
        write_projectiles_section(file);
        break;
    case SAVE_SECTION_BUILDINGS:
        write_buildings_section(file);
        break;
    case SAVE_SECTION_FLOW_GUIDES:
        write_flow_guides_section(file);
        break;
    case SAVE_SECTION_ENTITIES:
        write_entities_section(file);
        break;
    case SAVE_SECTION_MAP_EVENTS:
        write_map_events_section(file);
        break;
    case SAVE_SECTION_WORK_ORDERS:
        write_work_orders_section(file);
        break;
    case SAVE_SECTION_COINS:
        write_coins_section(file);
        break;
    case SAVE_SECTION_ANNOUNCEMENTS:
        write_announcements_section(file);
        break;
    case SAVE_SECTION_KEEPSTEAD:
        // Two records share this section, and their order is part of the file's layout: the
        // meeting state follows directly after the keepstead data.
        plotinfo.write_file(file);
        write_meeting_state(file, plotinfo.meeting);
        break;
    case SAVE_SECTION_SCHEDULES:
        write_schedules_section(file);
        break;
    case SAVE_SECTION_INCIDENTS:
        write_incidents_section(file);
        break;
    case SAVE_SECTION_OCCUPATIONS:
        write_occupations_section(file);
        break;
    case SAVE_SECTION_WORLD:
        write_world_section(file);
        break;
    case SAVE_SECTION_ARTIFACTS:
        write_artifacts_section(file);
        break;
    case SAVE_SECTION_NEMESES:
        write_nemeses_section(file);
        break;
    case SAVE_SECTION_ADVENTURE:
        write_adventure_section(file, adventure.record);
        break;
    case SAVE_SECTION_GENERAL_VARIABLES:
        general_variables::write_file(file);
        break;
    // A number with neither a table row nor a case adds no bytes and raises no error, so the
    // caller moves on to the next stage as usual.
    default:
        break;
    }
}
