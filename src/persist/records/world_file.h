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

// The export writes the file one stage per frame: the open stage writes the
// version words and the header, each stage from the first section stage up
// to the close stage writes one section (stages 6 and 20 write nothing: the
// export then drops the sites' held items, and activities are never stored),
// and the close stage writes the time of year and closes the file.
inline constexpr int32_t WORLD_FILE_OPEN_STAGE = 4;
inline constexpr int32_t WORLD_FILE_FIRST_SECTION_STAGE = 5;
inline constexpr int32_t WORLD_FILE_CLOSE_STAGE = 37;

// Opens `path` for writing (compressed when the setting says so) and writes
// the version words, the int16 0 and the header. False with the reason in
// `error` when the file cannot be opened; nothing is then written.
bool open_world_file_for_writing(compressed_filest &file, const std::filesystem::path &path,
                                 const region_headerst &header, std::string &error);
// Writes the section of `stage`; a stage without a section writes nothing.
void write_world_file_stage(compressed_filest &file, int32_t stage);
// Writes the time of year and closes the file. False with the stream's
// message in `error` when a write failed or the close did not reach the disk.
bool close_world_file(compressed_filest &file, std::string &error);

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
