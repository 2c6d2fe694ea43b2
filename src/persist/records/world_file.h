#pragma once
// world.dat, the exported world: a generated world as a new game adopts it.
// After the version and compressed-flag words it holds the region header, the
// definitions in use, the record directory (every collection's count and ids,
// so that a record may name one that comes later), the items, buildings,
// entities, the world data, the civilized populations, the world's history
// and its tables, the generation parameters, artifacts, nemeses, the
// remaining collections and the time of year. The writer and the reader are
// split where the adoption loads the world's definitions: between the head
// (up to the definitions in use) and the body.

#include <cstdint>
#include <filesystem>
#include <string>

class compressed_filest;
struct raw_characterisationst;
struct region_headerst;

// First version whose world file holds the chunk fill positions and the
// civilized populations after the world data, the three world tables after
// the history, and the generation parameters; older files lack them.
inline constexpr int32_t WORLD_FILE_TABLES_VERSION = 3551;

// The collections of the record directory, in file order.
inline constexpr int32_t WORLD_FILE_DIRECTORY_GROUPS = 29;

// Fills the world file header from the running world: its name, the folder
// and its full path, the identity with the title given, the year and tick, 37
// last ids (each next-id counter minus 1) and the world data's flag bytes.
void fill_world_file_header(region_headerst &header, const std::string &folder, const std::string &title);

// Writes the directory from the world's lists and rebuilds the load-order
// lists that the record writers walk. Activities have no stored form: a
// world still holding any fails the stream (the export dissolves them first).
void write_record_directory(compressed_filest &file);
// Creates every listed record empty with its id, in its id-sorted list and its
// load-order list, and as many empty coin batches as the count says (the coin
// section after the entities fills them). Activities, which this program
// never stores, read only when empty; anything else, a repeated id, an
// unknown item kind or a count past the stream's end damages the stream.
bool read_record_directory(compressed_filest &file, int32_t file_version);

// Writes the whole file at `path` through a new stream (compressed when the
// setting says so). False with the stream's message in `error` when the file
// cannot be opened or a write fails.
bool write_world_file(const std::filesystem::path &path, const region_headerst &header, std::string &error);

// Opens `path` and reads the version words, the header and the definitions in
// use. False with the reason in `error`.
bool read_world_file_head(compressed_filest &file, const std::filesystem::path &path, int32_t &file_version,
                          region_headerst &header, raw_characterisationst &raw, std::string &error);
// Reads the rest into the reset world (definitions loaded), then closes the
// file. False with the reason in `error`; the world may then be half-filled
// and must be reset.
bool read_world_file_body(compressed_filest &file, int32_t file_version, std::string &error);

// Sets the 37 counters of the header to their stored value plus 1, and the
// counters an exported world never carries (jobs, schedules, projectiles,
// flow guides) to 0.
void restore_world_file_counters(const region_headerst &header);
