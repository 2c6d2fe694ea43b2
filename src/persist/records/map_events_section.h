#pragma once
// The map events section of world.sav (labelled events): the world's
// eighteen lists of local-map records (barriers, breaches, pockets, tomb
// triggers, engravings, constructions, vermin, watched water tiles, flows,
// wave sources and waves, campfires, hidden webs, plants, fires, marked areas
// and column spans), each record in list order with no counts: the space
// allocation section carried them and made the records the reader fills.

#include <cstdint>

class compressed_filest;

// Files of earlier versions hold no records here.
inline constexpr int32_t MAP_EVENTS_SECTION_VERSION = 3550;

void write_map_events_section(compressed_filest &file);
bool read_map_events_section(compressed_filest &file, int32_t version);

// The flow guides' own section: every guide's body, in the order of the
// list counts that carried their ids and kinds (and made the blank guides).
void write_flow_guides_section(compressed_filest &file);
bool read_flow_guides_section(compressed_filest &file);

// Files every plant read from the save under its map area and its kind; the
// map's block columns come later in the file than the plants.
void file_loaded_plants();
