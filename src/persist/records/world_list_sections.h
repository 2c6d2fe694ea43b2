#pragma once
// The sections of world.sav for schedules, entities, incidents and
// occupations, and the world history of the world information section. The
// lists carry no count here: the space allocation section listed them, the
// writers walk the lists
// it wrote from and the readers walk the load-order lists it filled. A record
// that cannot be read marks the stream damaged, and the load fails.
#include <cstdint>

class compressed_filest;

void write_schedules_section(compressed_filest &file);
bool read_schedules_section(compressed_filest &file);
void write_incidents_section(compressed_filest &file);
bool read_incidents_section(compressed_filest &file, int32_t file_version);
void write_entities_section(compressed_filest &file);
bool read_entities_section(compressed_filest &file, int32_t file_version);
void write_occupations_section(compressed_filest &file);
bool read_occupations_section(compressed_filest &file, int32_t file_version);

// The world's own members: the local map, the settings around it, the world
// data section (its region details and feature blocks included), the stored
// spoor, the entity populations, the world history, the world lists and the
// closing values. The world's information block is not part of it yet. The
// world data read replaces the world's; files from before the world data
// section read only its embark-tile records, and files older still none,
// leaving the world's records as they are.
void write_world_section(compressed_filest &file);
// First version whose world section holds the embark-tile records.
inline constexpr int32_t TILE_RECORDS_VERSION = 3549;
bool read_world_section(compressed_filest &file, int32_t file_version);
