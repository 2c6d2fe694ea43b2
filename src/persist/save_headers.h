#pragma once
// The short headers at the start of a save (world.sav) and of an exported world
// (world.dat), which the save lists read without loading the rest, and the
// world identity every header carries. The listed entries are these headers
// with the folder they were found in.

#include <cstdint>
#include <filesystem>
#include <string>

#include "history/name.h"

class compressed_filest;

// Files from this version on carry the world identity; older ones make it up.
inline constexpr int32_t WORLD_IDENTITY_VERSION = 2072;
inline constexpr int32_t SAVE_HEADER_LAST_IDS = 41;
inline constexpr int32_t REGION_HEADER_LAST_IDS = 37;
inline constexpr int32_t REGION_WORLD_FLAG_BYTES = 15;

// Values of world_identityst::kind.
enum world_file_kind : int32_t {
    WORLD_FILE_ACTIVE_SAVE = 0,
    WORLD_FILE_EXPORTED_WORLD = 1,
    WORLD_FILE_MANUAL_SAVE = 2,
    WORLD_FILE_AUTOSAVE = 3,
};

struct world_identityst {
    int32_t world_id = 0;     // drawn when the world was generated
    int32_t world_stamp = 0;  // from the clock when the world was generated
    std::string world_title;  // the world's name, ", " and the translated name in quotes
    std::string timeline_name;
    std::string extra_text;   // set by the saver; empty for exported worlds
    int32_t kind = -1;        // world_file_kind
    int32_t year = 0;         // when the file was written
    int32_t year_tick = 0;
    int32_t keepstead_games = 0;
    int32_t adventure_games = 0;

    // Two identities belong to the same world when id, stamp, title and
    // timeline agree; the date, kind and counts play no part.
    bool same_world(const world_identityst &other) const;

    bool read_file(compressed_filest &file);
    bool write_file(compressed_filest &file) const;
};

// The made-up id of a file older than the identity: 1 multiplied in turn by
// (signed byte + 256 x position) for each byte of the name, wrapping as 32 bits;
// 0 for an empty name.
int32_t world_id_from_name(const std::string &world_name);

// The world.sav header, and an entry of the save list.
struct save_game_headerst {
    int32_t last_ids[SAVE_HEADER_LAST_IDS];  // each next-id counter minus one
    int16_t game_type = 0;
    std::string game_title;   // the site, adventurer or world the game is about
    std::string world_name;
    int32_t year = 0;         // also where no year applies ("Error 1", "Error 2")
    world_identityst identity;
    // Not in the file: where the entry was found.
    std::string folder_name;
    std::filesystem::path folder_path;
    bool portable = false;    // found under the install folder

    save_game_headerst();

    // Fills a fresh header from the running game when a save opens its file:
    // the world's identity completed with the date, the two texts and the
    // kind, the last-used ids, the game type and the site text, world name and
    // year by game type (persist/save/save_header_fill.cpp).
    void fill(const std::string &folder, const std::string &first_text, const std::string &second_text,
              int32_t kind);

    // Reads the header of a file of the given version; files older than the
    // identity get one made up from the rest. False when a read fails.
    bool read_file(compressed_filest &file, int32_t file_version);
    // Stops at the first write the stream refuses and answers false.
    bool write_file(compressed_filest &file) const;
};

// The world.dat header, and an entry of the world list.
struct region_headerst {
    namest world_name_record;
    std::string world_name;
    uint8_t world_flags[REGION_WORLD_FLAG_BYTES] = {};  // copied as they are
    int32_t last_ids[REGION_HEADER_LAST_IDS];
    world_identityst identity;
    std::string folder_name;
    std::filesystem::path folder_path;
    bool portable = false;

    region_headerst();

    bool read_file(compressed_filest &file, int32_t file_version);
    bool write_file(compressed_filest &file) const;
};

