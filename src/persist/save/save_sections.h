#pragma once
// The sections of world.sav after the header, by the stage that writes them
// (6 to 49): the raw characterisation, the space allocation, the collections
// and the general variables. A stage whose collection is not saved yet writes
// nothing, and the load reads the same list.

#include <cstdint>

#include "persist/records/world_collection_sections.h"

class compressed_filest;

// The stages of the sections this file's owners write.
inline constexpr int32_t SAVE_SECTION_RAW_CHARACTERISATION = 6;
inline constexpr int32_t SAVE_SECTION_SPACE_ALLOCATION = 7;
inline constexpr int32_t SAVE_SECTION_ITEMS = 8;
inline constexpr int32_t SAVE_SECTION_UNITS = 9;
inline constexpr int32_t SAVE_SECTION_JOBS = 10;
inline constexpr int32_t SAVE_SECTION_SCHEDULES = 11;
inline constexpr int32_t SAVE_SECTION_PROJECTILES = 12;
inline constexpr int32_t SAVE_SECTION_BUILDINGS = 13;
inline constexpr int32_t SAVE_SECTION_FLOW_GUIDES = 15;
inline constexpr int32_t SAVE_SECTION_ENTITIES = 17;
inline constexpr int32_t SAVE_SECTION_MAP_EVENTS = 19;
inline constexpr int32_t SAVE_SECTION_WORK_ORDERS = 21;
inline constexpr int32_t SAVE_SECTION_COINS = 23;
inline constexpr int32_t SAVE_SECTION_INCIDENTS = 30;
inline constexpr int32_t SAVE_SECTION_ART_FORMS = 38;
inline constexpr int32_t SAVE_SECTION_OCCUPATIONS = 39;
inline constexpr int32_t SAVE_SECTION_ANNOUNCEMENTS = 43;
inline constexpr int32_t SAVE_SECTION_KEEPSTEAD = 44;
inline constexpr int32_t SAVE_SECTION_WORLD = 45;
inline constexpr int32_t SAVE_SECTION_ARTIFACTS = 46;
inline constexpr int32_t SAVE_SECTION_NEMESES = 47;
inline constexpr int32_t SAVE_SECTION_ADVENTURE = 48;
inline constexpr int32_t SAVE_SECTION_GENERAL_VARIABLES = 49;

// The stages that hold one record collection each (the art form stage holds
// five), in file order; a load stage is its save stage minus 5.
struct collection_sectionst {
    int32_t stage;
    world_collection collection;
};
inline constexpr collection_sectionst COLLECTION_SECTIONS[] = {
    {24, world_collection::squads},
    {25, world_collection::formations},
    {26, world_collection::activities},
    {27, world_collection::interaction_instances},
    {28, world_collection::written_contents},
    {29, world_collection::identities},
    {31, world_collection::crimes},
    {32, world_collection::vehicles},
    {33, world_collection::armies},
    {34, world_collection::army_controllers},
    {35, world_collection::army_tracking_info},
    {36, world_collection::cultural_identities},
    {37, world_collection::agreements},
    {40, world_collection::belief_systems},
    {41, world_collection::image_sets},
    {42, world_collection::divination_sets},
};
inline constexpr world_collection ART_FORM_COLLECTIONS[] = {
    world_collection::poetic_forms, world_collection::musical_forms, world_collection::dance_forms,
    world_collection::scales,       world_collection::rhythms,
};
// The collection that the stage's section holds alone; false for any other stage.
bool save_section_collection(int32_t stage, world_collection &collection);

// The definitions in use and the content sets (also the world file's).
void write_raw_characterisation_section(compressed_filest &file);

// Writes the section of the stage; `art_form_phase` names the list of stage
// 38 being written (one of its five crash phases), null otherwise.
void write_save_section(int32_t stage, compressed_filest &file, const char *art_form_phase);
