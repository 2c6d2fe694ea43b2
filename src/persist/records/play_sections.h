#pragma once
// The sections of a save after the world information: every artifact, every
// figure-unit link record, and the adventure's play state with its topic
// memory and the party's four figure lists. Artifacts and link records carry no count here: the space
// allocation section listed them, and the reader walks the load-order lists
// it filled.
#include <cstdint>

class compressed_filest;
struct adventure_recordst;

// Adventure state codes: a game saved in the second is loaded in the first.
inline constexpr int16_t ADVENTURE_STATE_PLAYING = 25;
inline constexpr int16_t ADVENTURE_STATE_PLAYING_SAVED = 26;
// Versions that changed the adventure section.
inline constexpr int32_t ADVENTURE_EXTRA_BYTE_LAST_VERSION = 3001;
inline constexpr int32_t ADVENTURE_LIST_C4_VERSION = 3005;
inline constexpr int32_t ADVENTURE_VALUES_G_VERSION = 3009;
inline constexpr int32_t ADVENTURE_PAIR_A_VERSION = 3012;
inline constexpr int32_t ADVENTURE_VALUE_H_VERSION = 3013;
inline constexpr int32_t ADVENTURE_PARTY_LISTS_VERSION = 3558;

void write_artifacts_section(compressed_filest &file);
bool read_artifacts_section(compressed_filest &file);
void write_nemeses_section(compressed_filest &file);
bool read_nemeses_section(compressed_filest &file, int32_t file_version);
void write_adventure_section(compressed_filest &file, const adventure_recordst &record);
bool read_adventure_section(compressed_filest &file, adventure_recordst &record, int32_t file_version);
// The topic memory list: a count, then per entry the topic and fifteen values.
// An entry of a kind outside 0..33 is read and dropped, with one errorlog line
// per list.
void write_topic_memory(compressed_filest &file, const adventure_recordst &record);
bool read_topic_memory(compressed_filest &file, adventure_recordst &record);
