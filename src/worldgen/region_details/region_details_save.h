#pragma once
// The region details section of a game save: every cached record with its
// feature layer entries, then the loaded region's position and the
// adventurer's free box. The exported world file does not carry it.

class compressed_filest;
struct feature_layer_entryst;
struct region_detailsst;
struct world_datast;

// False, with the stream's failure set, when a count does not fit the
// section's 16-bit counts or a write fails.
bool write_region_details_section(compressed_filest &file, const world_datast &data);
// Replaces the cached records. On a damaged section (a negative count, a
// short stream) the stream's failure is set, the records read so far are
// freed and the cache is left empty; false.
bool read_region_details_section(compressed_filest &file, world_datast &data);

bool write_region_details_record(compressed_filest &file, const region_detailsst &record);
bool read_region_details_record(compressed_filest &file, region_detailsst &record);
bool write_feature_layer_entry(compressed_filest &file, const feature_layer_entryst &entry);
bool read_feature_layer_entry(compressed_filest &file, feature_layer_entryst &entry);
